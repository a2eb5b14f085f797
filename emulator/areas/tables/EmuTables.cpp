/*
 * Gives the device's settings tables to the driver and to other areas, cell by cell, and saves or
 * loads them as a CSV file. A field either keeps its values in the device's table cells or is
 * bound: it shows a device setting or a named device value, or one byte of an IPv4 address held
 * there. Every read goes through fieldValue and every write through storeValue. Each incoming
 * value first passes EmuConvertFieldValue, which checks it against the field's kind, size and
 * range. Import checks every record before it stores any of them, and it refuses a file exported
 * from another model.
 */
#include "EmuTables.h"

#include "EmuModels.h"
#include "EmuOFD.h"
#include "EmuSettings.h"
#include "VirtualTarvo.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace {

// 2^32, added to a negative 32-bit input so its bits read as an unsigned value.
constexpr qint64 kTwoPow32 = qint64(1) << 32;
// First cell of the tables file's first line, which names the model.
const char *const kModelMarker = "Модель ККТ";

// The four numbers of a dotted IPv4 address; all zero when the text is not one.
QVector<int> ipv4Bytes(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    QVector<int> bytes(4, 0);
    if (parts.size() != 4)
        return bytes;
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        const int b = parts[k].toInt(&ok);
        if (!ok || b < 0 || b > 255)
            return QVector<int>(4, 0);
        bytes[k] = b;
    }
    return bytes;
}

// A raw value in the field's own form: qint64 or QString.
QVariant storedForm(const TEmuFieldInfo &f, const QVariant &raw)
{
    // Number fields always come out as qint64: a bool reads as 0 or 1, and a numeric string is
    // parsed.
    if (f.isString)
        return raw.toString();
    if (raw.typeId() == QMetaType::Bool)
        return qint64(raw.toBool() ? 1 : 0);
    return raw.toLongLong();
}

QVariant boundValue(const TEmuDevice &device, const TEmuFieldInfo &f, int row)
{
    const QVariant raw = f.setting ? EmuSettingValue(device, QLatin1String(f.setting))
                                   : device.value(QLatin1String(f.key), f.defaultFor(row));
    if (f.octet)
        return qint64(ipv4Bytes(raw.toString()).at(f.octet - 1));
    return storedForm(f, raw);
}

// Stores a checked value into the setting or named value a field shows,
// keeping that value's own type (a flag stays a bool, a port an int).
void writeBound(TEmuDevice &device, const TEmuFieldInfo &f, const QVariant &value)
{
    // Numbers up to INT_MAX are kept as int and larger ones as qint64; strings are stored as
    // given.
    if (f.key) {
        const qint64 n = value.toLongLong();
        device.setValue(QLatin1String(f.key),
                        f.isString ? value : (n <= std::numeric_limits<int>::max() ? QVariant(int(n)) : QVariant(n)));
        return;
    }
    const QString name = QLatin1String(f.setting);
    const QVariant current = EmuSettingValue(device, name);
    // Only the chosen byte changes; the other three come from the current address, or are 0 when
    // it isn't a valid IPv4 text.
    if (f.octet) {
        QVector<int> bytes = ipv4Bytes(current.toString());
        bytes[f.octet - 1] = int(value.toLongLong());
        EmuSetSettingValue(device, name, QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]));
    } else if (current.typeId() == QMetaType::Bool) {
        EmuSetSettingValue(device, name, value.toLongLong() != 0);
    } else if (f.isString) {
        EmuSetSettingValue(device, name, value.toString());
    } else {
        EmuSetSettingValue(device, name, int(value.toLongLong()));
    }
}

void resetBound(TEmuDevice &device, const TEmuFieldInfo &f)
{
    // Removing the stored value makes later reads fall back to the default; settings sit under the
    // "settings." prefix among the device's values.
    device.removeValue(f.setting ? QStringLiteral("settings.") + QLatin1String(f.setting) : QLatin1String(f.key));
}

// An unbound cell that was never written reads as the field's per-row default; both paths return
// the field's own form.
QVariant fieldValue(const TEmuDevice &device, const TEmuTableInfo &t, const TEmuFieldInfo &f, int row)
{
    if (f.isBound())
        return boundValue(device, f, row);
    const QVariant v = device.cell(t.storedAs(), row, f.number);
    return storedForm(f, v.isValid() ? v : f.defaultFor(row));
}

void storeValue(TEmuDevice &device, const TEmuTableInfo &t, const TEmuFieldInfo &f, int row, const QVariant &value)
{
    if (f.isBound())
        writeBound(device, f, value);
    else
        device.setCell(t.storedAs(), row, f.number, value);
}

// Keeps the low 32 bits as a signed int, so 4294967295 reports as -1.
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
    // An unknown field reports TableNotDefined like an unknown table; only a row outside 1..rows
    // gives FieldNotDefined, and that check runs only when withRow is set.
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
    // True for a string field.
    call.set(TarvoMember::FieldType, f.isString);
    call.set(TarvoMember::FieldSize, f.size);
    call.set(TarvoMember::MINValueOfField, f.isString ? 0 : int32Of(f.minValue));
    call.set(TarvoMember::MAXValueOfField, f.isString ? 0 : int32Of(f.maxValue));
}

void putValue(TEmuCall &call, const TEmuFieldInfo &f, const QVariant &value)
{
    if (f.isString) {
        // A string field also reports its trimmed text as an integer, 0 when it is not one.
        call.set(TarvoMember::ValueOfFieldInteger, value.toString().trimmed().toInt());
        call.set(TarvoMember::ValueOfFieldString, value.toString());
    } else {
        // The integer output holds the low 32 bits, while the text keeps the full 64-bit value.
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
        if (const int code = EmuOFDUpdate(call.dev))
            return code;
    putFieldStruct(call, *c.field);
    putValue(call, *c.field, fieldValue(call.dev, *c.table, *c.field, c.row));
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
    // The later write stamp wins: text stamped after the integer is used even for a number field.
    // Equal stamps, as when neither was written, follow the field's kind.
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
    // The field's structure is already reported when a read-only field refuses.
    if (c.field->readOnly)
        return EmuCode::NotSupportedInMode;
    QVariant value;
    QString reason;
    if (const int code = EmuConvertFieldValue(*c.field, valueToWrite(call, *c.field), &value, &reason)) {
        call.setDetail(reason);
        return code;
    }
    // Read back after storing so the caller sees the kept form, e.g. text " 0042" for a number
    // field returns 42 and "42".
    storeValue(call.dev, *c.table, *c.field, c.row, value);
    putValue(call, *c.field, fieldValue(call.dev, *c.table, *c.field, c.row));
    return EmuCode::Ok;
}

int getTableStruct(TEmuCall &call)
{
    const TEmuTableInfo *t = EmuDeviceTables::FindTable(call.dev, call.i(TarvoMember::TableNumber));
    if (!t)
        return EmuCode::TableNotDefined;
    call.set(TarvoMember::TableName, QString::fromUtf8(t->name));
    // Here RowNumber and FieldNumber are outputs: the table's row count and its field count.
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
    // Written to a temporary file and renamed over the target only when
    // complete, so a failure never leaves a half-written tables file.
    QSaveFile file(path);
    // Export writes nothing when the target can't be opened; the file's error text becomes the
    // detail.
    const QByteArray data = EmuTablesToCsv(call.dev);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        call.setDetail(file.errorString());
        return EmuCode::FileError;
    }
    return EmuCode::Ok;
}

int importTables(TEmuCall &call)
{
    const QString path = call.s(TarvoMember::FileName);
    if (path.trimmed().isEmpty())
        return EmuCode::BadArgument;
    QFile file(path);
    // A file that fails to open leaves data empty and its error set, which the next check reports.
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        call.setDetail(file.errorString());
        return EmuCode::FileError;
    }
    QString reason;
    // The detail is set even on success, when reason stays empty.
    const int code = EmuTablesFromCsv(call.dev, data, &reason);
    call.setDetail(reason);
    return code;
}

// --- the tables file -------------------------------------------------------

QString csvQuoted(const QString &text)
{
    // Every value is quoted and inner quotes are doubled, e.g. ab"c becomes "ab""c".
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
    // recordLine is where the current record began, and quoteLine where the last quote opened;
    // both are used for error messages.
    int recordLine = 1;
    int quoteLine = 1;
    auto endRecord = [&] {
        record << cell;
        cell.clear();
        // A record that is one blank cell (an empty or whitespace-only line) is dropped.
        if (!(record.size() == 1 && record.first().trimmed().isEmpty()))
            records->append({recordLine, record});
        record.clear();
    };
    for (int k = 0; k < text.size(); ++k) {
        const QChar ch = text.at(k);
        // Counted before the character is handled, so breaks inside quotes still advance the line
        // number.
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
            // line was already advanced for this break, so the next record starts on the new line.
            recordLine = line;
        } else if (ch != QLatin1Char('\r')) {
            cell += ch;
        }
    }
    if (quoted) {
        *openLine = quoteLine;
        return false;
    }
    // Ends a last record that has no trailing line break.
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

// Returns Ok (0) or FileFormatBad, so callers can test the result as a failure flag.
int parseNumber(const QString &text, int *out)
{
    bool ok = false;
    *out = text.trimmed().toInt(&ok);
    return ok ? EmuCode::Ok : EmuCode::FileFormatBad;
}

} // namespace

// Gives an invalid QVariant when the table, field or row doesn't exist.
QVariant EmuTableValue(const TEmuDevice &device, int table, int row, int field)
{
    if (EmuLocateCell(device, table, row, field) != EmuCode::Ok)
        return QVariant();
    const TEmuTableInfo &t = *EmuDeviceTables::FindTable(device, table);
    return fieldValue(device, t, *t.field(field), row);
}

qint64 EmuTableInt(const TEmuDevice &device, int table, int row, int field)
{
    const QVariant v = EmuTableValue(device, table, row, field);
    // A string value is trimmed and parsed, giving 0 when it isn't a number.
    return v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong() : v.toLongLong();
}

QString EmuTableStr(const TEmuDevice &device, int table, int row, int field)
{
    return EmuTableValue(device, table, row, field).toString();
}

int EmuSetTableValue(TEmuDevice &device, int table, int row, int field, const QVariant &value)
{
    if (const int code = EmuLocateCell(device, table, row, field))
        return code;
    const TEmuTableInfo &t = *EmuDeviceTables::FindTable(device, table);
    const TEmuFieldInfo &f = *t.field(field);
    QVariant stored;
    if (const int code = EmuConvertFieldValue(f, value, &stored))
        return code;
    storeValue(device, t, f, row, stored);
    return EmuCode::Ok;
}

// Same checks and codes as locate, with the row always checked.
int EmuLocateCell(const TEmuDevice &device, int table, int row, int field)
{
    const TEmuTableInfo *t = EmuDeviceTables::FindTable(device, table);
    if (!t || !t->field(field))
        return EmuCode::TableNotDefined;
    if (row < 1 || row > t->rows)
        return EmuCode::FieldNotDefined;
    return EmuCode::Ok;
}

int EmuConvertFieldValue(const TEmuFieldInfo &f, const QVariant &value, QVariant *out, QString *reason)
{
    auto refuse = [&](int code, const QString &why) {
        if (reason)
            *reason = why;
        return code;
    };
    const bool isText = value.typeId() == QMetaType::QString;
    if (f.isString) {
        // A number for a string field becomes its decimal text, and that text is checked against
        // the field's size in characters.
        const QString text = isText ? value.toString() : QString::number(value.toLongLong());
        if (text.size() > f.size)
            return refuse(EmuCode::ValueOutOfRange, QStringLiteral("строка длиннее %1 символов").arg(f.size));
        *out = text;
        return EmuCode::Ok;
    }
    qint64 n = 0;
    // Text for a number field must parse as a whole integer after trimming; "12.5" or "" is
    // refused with BadArgument.
    if (isText) {
        bool ok = false;
        n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return refuse(EmuCode::BadArgument, QStringLiteral("требуется целое число"));
    } else if (value.typeId() == QMetaType::Bool) {
        n = value.toBool() ? 1 : 0;
    } else {
        n = value.toLongLong();
    }
    // A negative 32-bit integer given for a field that holds unsigned 32-bit
    // values stands for the same bits read as unsigned.
    if (n < 0 && n >= std::numeric_limits<qint32>::min() && f.maxValue > std::numeric_limits<qint32>::max())
        n += kTwoPow32;
    // A bool counts as 1 or 0 here, so it too must lie within the field's range.
    if (n < f.minValue || n > f.maxValue)
        return refuse(EmuCode::ValueOutOfRange,
                      QStringLiteral("значение вне диапазона %1..%2").arg(f.minValue).arg(f.maxValue));
    *out = n;
    return EmuCode::Ok;
}

QString EmuFieldText(const TEmuFieldInfo &f, const QVariant &value)
{
    return f.isString ? value.toString() : QString::number(value.toLongLong());
}

QString EmuFieldDescription(const TEmuFieldInfo &f)
{
    if (f.isString)
        return QStringLiteral("строка, %1 байт").arg(f.size);
    return QStringLiteral("число, %1 байт, %2..%3").arg(f.size).arg(f.minValue).arg(f.maxValue);
}

// Writable bound fields lose their stored value. Each unbound table is cleared, except its
// read-only cells that were written, which are kept.
void EmuInitTables(TEmuDevice &device)
{
    for (const TEmuTableInfo &t : EmuDeviceTables::Schema(device)) {
        struct TKept { int row; int field; QVariant value; };
        QVector<TKept> kept;
        for (const TEmuFieldInfo &f : t.fields) {
            if (f.isBound()) {
                if (!f.readOnly)
                    resetBound(device, f);
                continue;
            }
            if (!f.readOnly)
                continue;
            // Read-only values are collected before clearTable erases them and written back
            // afterwards.
            for (int row = 1; row <= t.rows; ++row) {
                const QVariant v = device.cell(t.storedAs(), row, f.number);
                if (v.isValid())
                    kept.append({row, f.number, v});
            }
        }
        device.clearTable(t.storedAs());
        for (const TKept &k : std::as_const(kept))
            device.setCell(t.storedAs(), k.row, k.field, k.value);
    }
}

// First line names the model, second is the header, then one record per table, row and field in
// schema order, with CRLF endings. Names and string values are quoted; numbers are not.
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
                const QVariant v = fieldValue(device, t, f, row);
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
    QByteArray data = csv;
    // Exported files start with a byte order mark, which would otherwise stick to the first cell.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    // Invalid UTF-8 decodes to replacement characters, so their presence means the file isn't
    // UTF-8.
    if (text.contains(QChar::ReplacementCharacter))
        return refuse(EmuCode::FileFormatBad, 0, QStringLiteral("файл не в кодировке UTF-8"));
    QVector<TCsvRecord> records;
    int openLine = 0;
    if (!splitCsv(text, &records, &openLine))
        return refuse(EmuCode::FileFormatBad, openLine, QStringLiteral("кавычка не закрыта"));
    // The model line of an exported file: a file of another model is refused.
    if (!records.isEmpty() && records.first().cells.value(0).trimmed() == QString::fromUtf8(kModelMarker)) {
        const TCsvRecord model = records.takeFirst();
        int id = 0;
        if (parseNumber(model.cells.value(1), &id) != EmuCode::Ok)
            return refuse(EmuCode::FileFormatBad, model.line, QStringLiteral("нет номера модели"));
        const TEmuModel &current = EmuCurrentModel(device);
        // This refusal carries no line number (0), so the reason has no "строка" prefix.
        if (id != current.id)
            return refuse(EmuCode::FileFormatBad, 0,
                          QStringLiteral("таблицы модели %1 (%2), а ККТ - модель %3 (%4)")
                              .arg(id)
                              .arg(model.cells.value(2).trimmed())
                              .arg(current.id)
                              .arg(QString::fromUtf8(current.name)));
    }
    int dummy = 0;
    // A first record whose first cell isn't a number is taken for the header and skipped; a file
    // without a header goes straight to cell records.
    if (!records.isEmpty() && parseNumber(records.first().cells.value(0), &dummy) != EmuCode::Ok)
        records.removeFirst(); // the header line
    QVector<TImportedCell> cells;
    for (const TCsvRecord &r : std::as_const(records)) {
        const QStringList &record = r.cells;
        int table = 0, row = 0, field = 0;
        // Each record needs at least five cells; only the first three and the fifth are used, and
        // the name cell is ignored.
        if (record.size() < 5 || parseNumber(record[0], &table) || parseNumber(record[1], &row)
            || parseNumber(record[2], &field))
            return refuse(EmuCode::FileFormatBad, r.line,
                          QStringLiteral("ожидается таблица;ряд;поле;наименование;значение"));
        if (const int code = EmuLocateCell(device, table, row, field))
            return refuse(code, r.line, QStringLiteral("нет ячейки %1.%2.%3").arg(table).arg(row).arg(field));
        const TEmuTableInfo *t = EmuDeviceTables::FindTable(device, table);
        const TEmuFieldInfo *f = t->field(field);
        // Read-only cells in the file are skipped without error, so an exported file can be
        // imported back unchanged.
        if (f->readOnly)
            continue;
        QVariant value;
        if (const int code = EmuConvertFieldValue(*f, record[4], &value, &why))
            return refuse(code, r.line, QStringLiteral("ячейка %1.%2.%3: %4").arg(table).arg(row).arg(field).arg(why));
        // Held until every record has passed, so any failure above leaves all tables unchanged.
        cells.append({t, f, row, value});
    }
    // Stored in file order, so a cell listed twice keeps its last value.
    for (const TImportedCell &c : std::as_const(cells))
        storeValue(device, *c.table, *c.field, c.row, c.value);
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
