#include "EmuTables.h"

#include "EmuModels.h"
#include "EmuOFD.h"
#include "EmuSettings.h"
#include "EmuTableValues.h"

#include "common/CodePages.h"
#include "common/FileUtils.h"

#include <QFile>
#include <QSet>

namespace {

// First cell of the tables file's first line, which names the model.
const char *const kModelMarker = "Модель ККТ";

int int32Of(qint64 n) { return int(quint32(n)); }

// --- driver methods --------------------------------------------------------

struct TCell
{
    const TEmuTableInfo *table = nullptr;
    const TEmuFieldInfo *field = nullptr;
    int row = 0;
};

// The cell named by TableNumber, FieldNumber and (when `withRow`) RowNumber.
int locate(const TEmuCall &call, bool withRow, TCell *cell)
{
    cell->table = EmuDeviceTables::FindTable(call.dev, call.i(TarvoMember::TableNumber));
    if (!cell->table)
        return EmuCode::TableNotDefined;
    cell->field = cell->table->field(call.i(TarvoMember::FieldNumber));
    if (!cell->field)
        return EmuCode::TableNotDefined;
    cell->row = call.i(TarvoMember::RowNumber);
    if (withRow && (cell->row < 1 || cell->row > cell->table->rows))
        return EmuCode::FieldNotDefined;
    return EmuCode::Ok;
}

void putFieldStruct(TEmuCall &call, const TEmuFieldInfo &f)
{
    call.set(TarvoMember::FieldName, QString::fromUtf8(f.name));
    call.set(TarvoMember::FieldType, f.isString);
    call.set(TarvoMember::FieldSize, f.size);
    call.set(TarvoMember::MINValueOfField, f.isString ? 0 : int32Of(f.minValue));
    call.set(TarvoMember::MAXValueOfField, f.isString ? 0 : int32Of(f.maxValue));
}

void putValue(TEmuCall &call, const TEmuFieldInfo &f, const QVariant &value)
{
    if (f.isString) {
        call.set(TarvoMember::ValueOfFieldInteger, value.toString().trimmed().toInt());
        call.set(TarvoMember::ValueOfFieldString, value.toString());
    } else {
        call.set(TarvoMember::ValueOfFieldInteger, int32Of(value.toLongLong()));
        call.set(TarvoMember::ValueOfFieldString, QString::number(value.toLongLong()));
    }
}

int readTable(TEmuCall &call)
{
    TCell c;
    if (const int code = locate(call, true, &c))
        return code;
    // The state of the OFD exchange as it is now (the simulated OFD catches
    // up lazily).
    if (c.table->number == EmuTableNo::OFDStatus)
        if (const int code = EmuOFDUpdate(call.dev, EmuOFDExchanging(call)))
            return code;
    putFieldStruct(call, *c.field);
    putValue(call, *c.field, EmuTableCellValue(call.dev, *c.table, *c.field, c.row));
    return EmuCode::Ok;
}

// The value to write: a caller sets either ValueOfFieldString or
// ValueOfFieldInteger (the table page writes the text even for number
// fields and lets the driver convert it), so the one written last counts;
// when neither was written, the one matching the field's kind.
QVariant valueToWrite(TEmuCall &call, const TEmuFieldInfo &f)
{
    const quint64 text = call.drv.writeStamp(TarvoMember::ValueOfFieldString);
    const quint64 number = call.drv.writeStamp(TarvoMember::ValueOfFieldInteger);
    const bool useText = text == number ? f.isString : text > number;
    return useText ? QVariant(call.s(TarvoMember::ValueOfFieldString))
                   : QVariant(call.i(TarvoMember::ValueOfFieldInteger));
}

int writeTable(TEmuCall &call)
{
    TCell c;
    if (const int code = locate(call, true, &c))
        return code;
    putFieldStruct(call, *c.field);
    if (c.field->readOnly)
        return EmuCode::NotSupportedInMode;
    QVariant value;
    QString reason;
    if (const int code = EmuConvertFieldValue(*c.field, valueToWrite(call, *c.field), &value, &reason)) {
        call.setDetail(reason);
        return code;
    }
    EmuStoreTableCell(call.dev, *c.table, *c.field, c.row, value);
    putValue(call, *c.field, EmuTableCellValue(call.dev, *c.table, *c.field, c.row));
    return EmuCode::Ok;
}

int getTableStruct(TEmuCall &call)
{
    const TEmuTableInfo *t = EmuDeviceTables::FindTable(call.dev, call.i(TarvoMember::TableNumber));
    if (!t)
        return EmuCode::TableNotDefined;
    call.set(TarvoMember::TableName, QString::fromUtf8(t->name));
    call.set(TarvoMember::RowNumber, t->rows);
    call.set(TarvoMember::FieldNumber, t->fieldCount());
    return EmuCode::Ok;
}

int getFieldStruct(TEmuCall &call)
{
    TCell c;
    if (const int code = locate(call, false, &c))
        return code;
    putFieldStruct(call, *c.field);
    return EmuCode::Ok;
}

int initTable(TEmuCall &call)
{
    EmuInitTables(call.dev);
    return EmuCode::Ok;
}

int exportTables(TEmuCall &call)
{
    const QString path = call.s(TarvoMember::FileName);
    if (path.trimmed().isEmpty())
        return EmuCode::BadArgument;
    // Written whole or not at all, so a failure never leaves a half-written
    // tables file nor an empty one in place of the old.
    QString error;
    if (!SaveFileData(path, EmuTablesToCsv(call.dev), &error)) {
        call.setDetail(error);
        return EmuCode::FileError;
    }
    return EmuCode::Ok;
}

int importTables(TEmuCall &call)
{
    const QString path = call.s(TarvoMember::FileName);
    if (path.trimmed().isEmpty())
        return EmuCode::BadArgument;
    // One byte past the limit is enough to refuse a larger file.
    QFile file(path);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.read(kEmuTablesFileMaxSize + 1) : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        call.setDetail(file.errorString());
        return EmuCode::FileError;
    }
    QString reason;
    const int code = EmuTablesFromCsv(call.dev, data, &reason);
    call.setDetail(reason);
    return code;
}

// --- the tables file -------------------------------------------------------

QString csvQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One record of the tables file and the line it starts on (from 1).
struct TCsvRecord
{
    int line = 0;
    QStringList cells;
};

// Splits CSV text into records of cells: ';' between cells, a cell in
// double quotes may hold ';', line breaks and doubled quotes. Blank lines
// are dropped. False when a quote is left open (*openLine: where it opened).
bool splitCsv(const QString &text, QVector<TCsvRecord> *records, int *openLine)
{
    QStringList record;
    QString cell;
    bool quoted = false;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 1;
    auto endRecord = [&] {
        record << cell;
        cell.clear();
        if (!(record.size() == 1 && record.first().trimmed().isEmpty()))
            records->append({recordLine, record});
        record.clear();
    };
    for (int k = 0; k < text.size(); ++k) {
        const QChar ch = text.at(k);
        if (ch == QLatin1Char('\n'))
            ++line;
        if (quoted) {
            if (ch != QLatin1Char('"'))
                cell += ch;
            else if (k + 1 < text.size() && text.at(k + 1) == QLatin1Char('"'))
                cell += text.at(++k);
            else
                quoted = false;
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
            quoteLine = line;
        } else if (ch == QLatin1Char(';')) {
            record << cell;
            cell.clear();
        } else if (ch == QLatin1Char('\n')) {
            endRecord();
            recordLine = line;
        } else if (ch != QLatin1Char('\r')) {
            cell += ch;
        }
    }
    if (quoted) {
        *openLine = quoteLine;
        return false;
    }
    if (!record.isEmpty() || !cell.isEmpty())
        endRecord();
    return true;
}

struct TImportedCell
{
    const TEmuTableInfo *table;
    const TEmuFieldInfo *field;
    int row;
    QVariant value;
};

// A cell's place: table, row, field.
struct TCellKey
{
    int table = 0;
    int row = 0;
    int field = 0;
    bool operator==(const TCellKey &o) const { return table == o.table && row == o.row && field == o.field; }
};

size_t qHash(const TCellKey &key, size_t seed = 0) { return qHashMulti(seed, key.table, key.row, key.field); }

// The first cell of the device's tables that is not among `present` (table 0
// when every one is).
TCellKey firstMissingCell(const TEmuDevice &device, const QSet<TCellKey> &present)
{
    for (const TEmuTableInfo &t : EmuDeviceTables::Schema(device))
        for (int row = 1; row <= t.rows; ++row)
            for (const TEmuFieldInfo &f : t.fields)
                if (!present.contains({t.number, row, f.number}))
                    return {t.number, row, f.number};
    return {};
}

int parseNumber(const QString &text, int *out)
{
    bool ok = false;
    *out = text.trimmed().toInt(&ok);
    return ok ? EmuCode::Ok : EmuCode::FileFormatBad;
}

} // namespace

QByteArray EmuTablesToCsv(const TEmuDevice &device)
{
    const TEmuModel &model = EmuCurrentModel(device);
    QString text = QStringLiteral("%1;%2;%3\r\n")
                       .arg(QString::fromUtf8(kModelMarker))
                       .arg(model.id)
                       .arg(csvQuoted(QString::fromUtf8(model.name)));
    text += QStringLiteral("Таблица;Ряд;Поле;Наименование;Значение\r\n");
    for (const TEmuTableInfo &t : EmuDeviceTables::Schema(device)) {
        for (int row = 1; row <= t.rows; ++row) {
            for (const TEmuFieldInfo &f : t.fields) {
                const QVariant v = EmuTableCellValue(device, t, f, row);
                text += QStringLiteral("%1;%2;%3;%4;%5\r\n")
                            .arg(t.number)
                            .arg(row)
                            .arg(f.number)
                            .arg(csvQuoted(QString::fromUtf8(f.name)),
                                 f.isString ? csvQuoted(v.toString()) : EmuFieldText(f, v));
            }
        }
    }
    // A byte order mark lets spreadsheet programs recognise UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

int EmuTablesFromCsv(TEmuDevice &device, const QByteArray &csv, QString *reason)
{
    QString why;
    auto refuse = [&](int code, int line, const QString &text) {
        if (reason)
            *reason = line > 0 ? QStringLiteral("строка %1: %2").arg(line).arg(text) : text;
        return code;
    };
    if (csv.size() > kEmuTablesFileMaxSize)
        return refuse(EmuCode::FileFormatBad, 0,
                      QStringLiteral("файл больше %1 МиБ").arg(kEmuTablesFileMaxSize / (1024 * 1024)));
    // UTF-8 as exported, or windows-1251 as a spreadsheet program on a
    // Windows machine saves it.
    const QString text = DecodeTextFile(csv);
    QVector<TCsvRecord> records;
    int openLine = 0;
    if (!splitCsv(text, &records, &openLine))
        return refuse(EmuCode::FileFormatBad, openLine, QStringLiteral("кавычка не закрыта"));
    // The model line of an exported file: a file of another model is refused,
    // and the file must hold every cell of the model (a file cut short is not
    // half loaded).
    const bool exported =
        !records.isEmpty() && records.first().cells.value(0).trimmed() == QString::fromUtf8(kModelMarker);
    if (exported) {
        const TCsvRecord model = records.takeFirst();
        int id = 0;
        if (parseNumber(model.cells.value(1), &id) != EmuCode::Ok)
            return refuse(EmuCode::FileFormatBad, model.line, QStringLiteral("нет номера модели"));
        const TEmuModel &current = EmuCurrentModel(device);
        if (id != current.id)
            return refuse(EmuCode::FileFormatBad, 0,
                          QStringLiteral("таблицы модели %1 (%2), а ККТ - модель %3 (%4)")
                              .arg(id)
                              .arg(model.cells.value(2).trimmed())
                              .arg(current.id)
                              .arg(QString::fromUtf8(current.name)));
    }
    int dummy = 0;
    if (!records.isEmpty() && parseNumber(records.first().cells.value(0), &dummy) != EmuCode::Ok)
        records.removeFirst(); // the header line
    // A file without a single cell line (empty, or the model and header
    // lines alone) is not a tables file that loads: it is refused rather
    // than answered with success and nothing loaded.
    if (records.isEmpty())
        return refuse(EmuCode::FileFormatBad, 0, QStringLiteral("в файле нет ни одной ячейки таблиц"));
    QVector<TImportedCell> cells;
    QSet<TCellKey> present;
    for (const TCsvRecord &r : std::as_const(records)) {
        const QStringList &record = r.cells;
        int table = 0, row = 0, field = 0;
        if (record.size() < 5 || parseNumber(record[0], &table) || parseNumber(record[1], &row) ||
            parseNumber(record[2], &field))
            return refuse(EmuCode::FileFormatBad, r.line,
                          QStringLiteral("ожидается таблица;ряд;поле;наименование;значение"));
        if (const int code = EmuLocateCell(device, table, row, field))
            return refuse(code, r.line, QStringLiteral("нет ячейки %1.%2.%3").arg(table).arg(row).arg(field));
        const TEmuTableInfo *t = EmuDeviceTables::FindTable(device, table);
        const TEmuFieldInfo *f = t->field(field);
        present.insert({table, row, field});
        if (f->readOnly)
            continue;
        QVariant value;
        if (const int code = EmuConvertFieldValue(*f, record[4], &value, &why))
            return refuse(code, r.line, QStringLiteral("ячейка %1.%2.%3: %4").arg(table).arg(row).arg(field).arg(why));
        cells.append({t, f, row, value});
    }
    if (exported)
        if (const TCellKey missing = firstMissingCell(device, present); missing.table)
            return refuse(EmuCode::FileFormatBad, 0,
                          QStringLiteral("файл неполон: нет ячейки %1.%2.%3")
                              .arg(missing.table)
                              .arg(missing.row)
                              .arg(missing.field));
    for (const TImportedCell &c : std::as_const(cells))
        EmuStoreTableCell(device, *c.table, *c.field, c.row, c.value);
    return EmuCode::Ok;
}

void RegisterEmuTables(TEmuMethodTable &table)
{
    table.add(TarvoMember::ReadTable, &readTable, EmuReadOnly, 0x1F);
    table.add(TarvoMember::WriteTable, &writeTable, EmuWrites, 0x1E);
    table.add(TarvoMember::GetTableStruct, &getTableStruct, EmuReadOnly, 0x2D);
    table.add(TarvoMember::GetFieldStruct, &getFieldStruct, EmuReadOnly, 0x2E);
    table.add(TarvoMember::InitTable, &initTable, EmuWrites, 0x24);
    table.add(TarvoMember::ExportTables, &exportTables, EmuReadOnly);
    table.add(TarvoMember::ImportTables, &importTables, EmuWrites);
}
