#pragma once
// The registration number (RNM) of a cash register: a 10-digit ordinal
// number followed by a 6-digit check value computed from the ordinal number,
// the user's INN and the register's serial number.

#include "Checksums.h"

#include <QString>

// The registration number for an ordinal number, an INN and a serial number
// given as texts. Each input is padded with leading zeros (or cut) to 10, 12
// and 20 characters; the result is the padded ordinal number followed by the
// CRC of the 42 characters in decimal, padded to 6 digits.
QString GenerateRNM(const QString &Number, const QString &INN, const QString &Serial);
