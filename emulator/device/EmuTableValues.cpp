/*
 * Reads and writes the settings-table cells of a device, checking each value against its field
 * before it is stored. A read finds the table in the layout of the device's model. It then takes
 * the value from the device setting or named value the field is bound to, or else from the cell
 * kept under the table's storedAs() number, falling back to the field's default, and turns the
 * result into qint64 or QString. A write runs EmuLocateCell, then EmuConvertFieldValue, then
 * EmuStoreTableCell, which sends bound fields back to their setting or named value. EmuInitTables
 * clears each table of the schema but puts back the read-only cells that were written.
 */
#include "EmuTableValues.h"

#include "EmuErrors.h"
#include "EmuModels.h"
#include "EmuSettings.h"

#include <limits>

namespace {

// Added to a negative 32-bit input for a wide unsigned field, so that -1 becomes 4294967295.
constexpr qint64 kTwoPow32 = qint64(1) << 32;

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
    // A bool, the form a flag setting is kept in, becomes 0 or 1. Anything else goes through
    // toLongLong, which gives 0 for an invalid QVariant or a value it cannot convert.
    if (f.isString)
        return raw.toString();
    if (raw.typeId() == QMetaType::Bool)
        return qint64(raw.toBool() ? 1 : 0);
    return raw.toLongLong();
}

QVariant boundValue(const TEmuDevice &device, const TEmuFieldInfo &f, int row)
{
    // A setting-bound field ignores the row and the field default and takes whatever
    // EmuSettingValue returns. A key-bound field falls back to the row's default when the named
    // value is absent.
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
    // A named value keeps a number as int when it fits and as qint64 only above INT_MAX, so
    // 4294967295 stays qint64.
    if (f.key) {
        const qint64 n = value.toLongLong();
        device.setValue(QLatin1String(f.key),
                        f.isString ? value : (n <= std::numeric_limits<int>::max() ? QVariant(int(n)) : QVariant(n)));
        return;
    }
    const QString name = QLatin1String(f.setting);
    const QVariant current = EmuSettingValue(device, name);
    if (f.octet) {
        QVector<int> bytes = ipv4Bytes(current.toString());
        bytes[f.octet - 1] = int(value.toLongLong());
        EmuSetSettingValue(device, name,
                           QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]));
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
    // Removing the stored value lets the setting or named value fall back to its own default. A
    // setting is removed under the "settings." prefix, a named value under its bare key.
    device.removeValue(f.setting ? QStringLiteral("settings.") + QLatin1String(f.setting) : QLatin1String(f.key));
}

} // namespace

// Does no location check, so t and f must come from the device's current schema and row must lie
// in 1..t.rows.
QVariant EmuTableCellValue(const TEmuDevice &device, const TEmuTableInfo &t, const TEmuFieldInfo &f, int row)
{
    if (f.isBound())
        return boundValue(device, f, row);
    // Cells are looked up under storedAs(), so tables that share cells between the layouts read
    // the same data.
    const QVariant v = device.cell(t.storedAs(), row, f.number);
    return storedForm(f, v.isValid() ? v : f.defaultFor(row));
}

void EmuStoreTableCell(TEmuDevice &device, const TEmuTableInfo &t, const TEmuFieldInfo &f, int row,
                       const QVariant &value)
{
    if (f.isBound())
        writeBound(device, f, value);
    else
        device.setCell(t.storedAs(), row, f.number, value);
}

QVariant EmuTableValue(const TEmuDevice &device, int table, int row, int field)
{
    // The location is checked first, so the dereferences below never meet a null table or field.
    if (EmuLocateCell(device, table, row, field) != EmuCode::Ok)
        return QVariant();
    const TEmuTableInfo &t = *EmuDeviceTables::FindTable(device, table);
    return EmuTableCellValue(device, t, *t.field(field), row);
}

qint64 EmuTableInt(const TEmuDevice &device, int table, int row, int field)
{
    const QVariant v = EmuTableValue(device, table, row, field);
    // A string field holding a number reads as that number, with surrounding spaces ignored. A
    // text that is not a number reads as 0.
    return v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong() : v.toLongLong();
}

QString EmuTableStr(const TEmuDevice &device, int table, int row, int field)
{
    return EmuTableValue(device, table, row, field).toString();
}

int EmuSetTableValue(TEmuDevice &device, int table, int row, int field, const QVariant &value)
{
    // The location code comes first, then the conversion code, and nothing is stored unless both
    // are 0. The readOnly flag is not consulted.
    if (const int code = EmuLocateCell(device, table, row, field))
        return code;
    const TEmuTableInfo &t = *EmuDeviceTables::FindTable(device, table);
    const TEmuFieldInfo &f = *t.field(field);
    QVariant stored;
    if (const int code = EmuConvertFieldValue(f, value, &stored))
        return code;
    EmuStoreTableCell(device, t, f, row, stored);
    return EmuCode::Ok;
}

// A missing table or field gives TableNotDefined and wins over a bad row, which gives
// FieldNotDefined.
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
    // Text is accepted for either kind of field. A number given for a string field is stored as
    // its decimal text, e.g. 42 becomes "42".
    const bool isText = value.typeId() == QMetaType::QString;
    if (f.isString) {
        const QString text = isText ? value.toString() : QString::number(value.toLongLong());
        // The length is counted in QString characters against size, so a field of size 64 takes at
        // most 64 characters.
        if (text.size() > f.size)
            return refuse(EmuCode::ValueOutOfRange, QStringLiteral("строка длиннее %1 символов").arg(f.size));
        *out = text;
        return EmuCode::Ok;
    }
    qint64 n = 0;
    // The text must be a whole integer after trimming; "12.5" or "" is refused with BadArgument.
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
    // The range check runs after the unsigned conversion. On a 0..4294967295 field -1 passes as
    // 4294967295, while on a 0..255 field -1 is refused.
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

// For each table, bound fields that are not read-only are reset to their own defaults, and bound
// read-only fields are left untouched. Written read-only cells are collected, the table's storage
// is cleared under storedAs(), and the collected cells are written back. Everything else then
// reads as its default.
void EmuInitTables(TEmuDevice &device)
{
    for (const TEmuTableInfo &t : EmuDeviceTables::Schema(device)) {
        struct TKept
        {
            int row;
            int field;
            QVariant value;
        };
        QVector<TKept> kept;
        for (const TEmuFieldInfo &f : t.fields) {
            if (f.isBound()) {
                if (!f.readOnly)
                    resetBound(device, f);
                continue;
            }
            if (!f.readOnly)
                continue;
            for (int row = 1; row <= t.rows; ++row) {
                const QVariant v = device.cell(t.storedAs(), row, f.number);
                if (v.isValid())
                    kept.append({row, f.number, v});
            }
        }
        // Clearing must follow the collection of this table's read-only cells, or those cells
        // would be lost.
        device.clearTable(t.storedAs());
        for (const TKept &k : std::as_const(kept))
            device.setCell(t.storedAs(), k.row, k.field, k.value);
    }
}
