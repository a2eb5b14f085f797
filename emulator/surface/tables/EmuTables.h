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
// number field's value in decimal. The cells themselves are read and written
// through EmuTableValues.

#include "EmuCall.h"
#include "EmuTableValues.h"

// The tables file of ExportTables / ImportTables: UTF-8 CSV (with a byte
// order mark), ';' between columns. The first line names the model
// ("Модель ККТ;252;"ВИРТУАЛ-01Ф""), a header line follows, then one line per
// cell: table;row;field;"name";value (string values in double quotes, a
// quote inside doubled).
QByteArray EmuTablesToCsv(const TEmuDevice &device);
// The largest tables file imported (an export of any model is far smaller).
constexpr qint64 kEmuTablesFileMaxSize = 4 * 1024 * 1024;
// Checks the whole file first and writes nothing when it is refused: a file
// larger than kEmuTablesFileMaxSize, a file of another model, a file with the
// model line that lacks a cell of the model (cut short), a line that is not
// a cell, an unknown cell, a value its field does not take. Text that is not
// UTF-8 is read as windows-1251. Read-only fields in the file are skipped; a
// file without the model line (written by hand) is taken for the device's
// model and may hold any of its cells. Returns 0 or the code, with the
// refused line and the reason in *reason.
int EmuTablesFromCsv(TEmuDevice &device, const QByteArray &csv, QString *reason = nullptr);

void RegisterEmuTables(TEmuMethodTable &table);
