#pragma once
// The cells of the device's settings tables (structure in EmuTableSchema):
// reading and writing values in the device's memory. The tables area
// (ReadTable, WriteTable, ...) and every area that keeps device state in
// table cells (the registration data in table 18, the OFD exchange state in
// table 20) use these. They work on the device's memory and must run inside
// a command frame, on the tables of the device's model (classic or
// alternative layout, see EmuTableSchema.h).

#include "EmuDevice.h"
#include "EmuTableSchema.h"

#include <QString>
#include <QVariant>

// The value a cell holds (its default when never written): qint64 for a
// number field, QString for a string field; an invalid QVariant when the
// table, row or field does not exist.
QVariant EmuTableValue(const TEmuDevice &device, int table, int row, int field);
qint64 EmuTableInt(const TEmuDevice &device, int table, int row, int field);
QString EmuTableStr(const TEmuDevice &device, int table, int row, int field);

// Writes a cell after checking the value against the field (type, range,
// size), read-only fields included. Returns 0 or the device's code.
int EmuSetTableValue(TEmuDevice &device, int table, int row, int field, const QVariant &value);

// Whether table, row and field exist in the device's tables: 0, 93 (table
// or field) or 94 (row).
int EmuLocateCell(const TEmuDevice &device, int table, int row, int field);

// Converts a value given for a field (a number, or a text for either kind
// of field) into the form EmuTableValue returns. Returns 0, or the code of
// the refusal with a short Russian reason in *reason.
int EmuConvertFieldValue(const TEmuFieldInfo &field, const QVariant &value, QVariant *out, QString *reason = nullptr);

// A value as shown to people: numbers in unsigned decimal, strings as they are.
QString EmuFieldText(const TEmuFieldInfo &field, const QVariant &value);
// "число, 1 байт, 0..255" / "строка, 64 байт".
QString EmuFieldDescription(const TEmuFieldInfo &field);

// Every table back to its defaults, except the fields that hold device state.
void EmuInitTables(TEmuDevice &device);

// A cell's value and its storing without any check, for a table and field
// already located (the tables area checks before it stores).
QVariant EmuTableCellValue(const TEmuDevice &device, const TEmuTableInfo &table, const TEmuFieldInfo &field, int row);
void EmuStoreTableCell(TEmuDevice &device, const TEmuTableInfo &table, const TEmuFieldInfo &field, int row,
                       const QVariant &value);
