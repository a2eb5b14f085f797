#pragma once
// Tag values typed in by the user: telephone lists split into numbers, and
// whole numbers checked against the range of their tag type before anything
// is sent.

#include <QStringList>

// "a, b ,c" -> "a", "b", "c": the numbers in the order written, trimmed of
// blanks; empty entries are dropped.
QStringList SplitPhones(const QString &Text);

// Text as a whole number from Min to Max; EDriverError naming the tag and
// the range when it is outside (a non-number raises the conversion error).
// Value itself when it is from Min to Max, else the same error.
qint64 CheckTagRange(int Tag, qint64 Value, qint64 Min, qint64 Max);
qint64 TagValueInRange(int Tag, const QString &Text, qint64 Min, qint64 Max);
