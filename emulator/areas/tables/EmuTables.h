#pragma once
// Tables area: the device's settings tables (structure in EmuTableSchema).
//
// Driver methods: ReadTable, WriteTable, GetTableStruct, GetFieldStruct,
// InitTable, ExportTables, ImportTables and ShowTablesDlg (the table editor,
// EmuTablesDialog). A table, row and field are given by TableNumber,
// RowNumber and FieldNumber. Answers: 93 for a table or a field that does
// not exist, 94 for a row outside the table, 95 for a number outside the
// field's range or a string longer than the field, 51 for a write to a field
// that only the device itself changes, -22 for a text that is not a number
// given for a number field.
//
// Number fields hold unsigned values up to 32 bits. ValueOfFieldInteger and
// MINValueOfField/MAXValueOfField carry them as 32-bit integers (so
// 4294967295 reads as -1 there); a negative integer written to a 4-byte
// field is taken as its unsigned counterpart. ValueOfFieldString carries a
// number field's value in decimal.
//
// The helpers below let other areas keep device state in table cells (the
// registration data in table 18, the OFD exchange state in table 20). They
// work on the device's memory and must run inside a command frame, on the
// tables of the device's model (classic or alternative layout, see
// EmuTableSchema.h).

#include "EmuCall.h"
#include "EmuTableSchema.h"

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

// The tables file of ExportTables / ImportTables: UTF-8 CSV (with a byte
// order mark), ';' between columns. The first line names the model
// ("Модель ККТ;252;"ВИРТУАЛ-01Ф""), a header line follows, then one line per
// cell: table;row;field;"name";value (string values in double quotes, a
// quote inside doubled).
QByteArray EmuTablesToCsv(const TEmuDevice &device);
// Checks the whole file first and writes nothing when any line is refused:
// a file of another model, a line that is not a cell, an unknown cell, a
// value its field does not take. Read-only fields in the file are skipped; a
// file without the model line is taken for the device's model. Returns 0 or
// the code, with the refused line and the reason in *reason.
int EmuTablesFromCsv(TEmuDevice &device, const QByteArray &csv, QString *reason = nullptr);

void RegisterEmuTables(TEmuMethodTable &table);
