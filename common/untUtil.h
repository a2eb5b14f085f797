#pragma once
// Small routines shared by many pages: amount parsing and rounding, field
// checks, yes/no texts, fallbacks for empty device values, Unix time and the
// TCP port code of the connection parameters.

#include "BinUtils.h"
#include "driver/TarvoCurrency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Two upper-case hex digits per byte, each followed by one space when
// AddSpaces is true (so the text then ends with a space).
QString StrToHex(const QByteArray &S, bool AddSpaces);

// The translatable "[да]" or "[нет]".
QString BoolToYesNo(bool Flag);
// BoolToYesNo of bit Bit (0 = lowest) of Value.
QString GetBitStr(qint64 Value, int Bit);

// The device value, or a translatable "not set" text when it is empty.
QString GetINN(const QString &Value);
QString GetRNM(const QString &Value);
QString GetSerialNumber(const QString &Value);

// The amount typed in a field: commas become points, spaces are dropped, the
// value is rounded to 0.01 half away from zero and must not exceed
// 10995116277. Raises EDriverError "Некорректное значение в поле" + line
// break + the field name in double quotes on any failure.
TCurrency GetSumm(const QString &Text, const QString &FieldName);
// Raises EDriverError "Некорректное значение в поле" + space + the field name
// in double quotes when Text is longer than 1024 characters.
void CheckIntStr(const QString &Text, const QString &FieldName);
// Value rounded to a multiple of Step, halves away from zero (a tolerance of
// 0.00001 absorbs binary representation error). A Step of 0 or less leaves
// Value as it is.
double ExRound(double Step, double Value);

// A decimal whole number, or EDriverError "'<text>' is not a valid integer
// value" (the conversion error the programs show for a field or a driver
// value that is not a number).
int StrToInt(const QString &Text);
qint64 StrToInt64(const QString &Text);
// A real number written with the current locale's decimal separator or a
// point (no group separators, blanks around it allowed), or EDriverError "'<text>' is
// not a valid floating point value" (the conversion error for a quantity or
// a percent typed in a field).
double StrToFloat(const QString &Text);
// The same number as an amount (four decimals, half away from zero), with
// the same error, also for an amount the currency type cannot hold.
TCurrency StrToCurr(const QString &Text);

// Seconds since 1970-01-01 of the date and time as written (no time-zone
// shift: the wall-clock fields are taken as they are), rounded to a second.
qint64 DateTimeToUnix(const QDateTime &DT);
// The inverse: a local date and time whose fields are those of the Unix time.
QDateTime UnixToDateTime(qint64 Seconds);

// The device keeps its TCP port as a one-byte code: the high four bits are
// the port's bits 12..15, the low four bits its bits 0..3, and the bits in
// between are always 0x030.
int DecodeTCPPort(int Code);
int EncodeTCPPort(int Port);
