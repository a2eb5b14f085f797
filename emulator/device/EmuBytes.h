#pragma once
// The bytes of the device's protocol, in one place for every area: numbers
// little-endian, dates as day, month and two-digit year, the caller's
// password and the operator the device reports for it, the frames of a
// request and of an answer, and bytes written as hex text.

#include <QByteArray>
#include <QDate>
#include <QString>

// Appends the low `count` bytes of value, least significant first.
void EmuAppendLE(QByteArray &bytes, qint64 value, int count);
// Appends a date as day, month and year within the century (one byte each).
void EmuAppendDate(QByteArray &bytes, const QDate &date);
QByteArray EmuDateBytes(const QDate &date);
// A password as the protocol sends it: 4 bytes, little-endian.
QByteArray EmuPasswordBytes(int password);
// The operator the device reports for a password: operators 1-30 log in
// with their number, everyone else (the administrator 30, the system
// administrator) is reported as 30.
int EmuOperatorNumber(int password);
// A request: the command code, the password, then its data.
QByteArray EmuRequestFrame(int command, int password, const QByteArray &data = QByteArray());
// The head of a successful answer: the command code, error byte 0 and the
// operator number.
QByteArray EmuAnswerHeader(int command, int operatorNumber);

// Hex text to bytes: tokens separated by white space, each a single digit
// or pairs of digits ("1", "0A", "0a1b2c"); false for anything else.
bool EmuParseHex(const QString &text, QByteArray *bytes);
// Bytes as upper-case hex pairs separated by spaces ("0A 1B").
QString EmuBytesToHex(const QByteArray &bytes);
// Text that carries bytes one character per byte (as the driver's string
// properties for binary data do) to those bytes; false when a character is
// beyond one byte.
bool EmuCharsToBytes(const QString &text, QByteArray *bytes);
