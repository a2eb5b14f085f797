// The virtual cash register's settings tables, read and written through the
// driver classes the programs use.
#include "FileSizeLimit.h"
#include "VirtualDeviceSupport.h"

#include "common/CodePages.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QtTest>

#include <functional>

namespace {

// One cell a program addresses, as table, row and field numbered from 1 the way the driver takes
// them, with isString the kind the driver's FieldType must report for it.
struct TCellUse
{
    int table;
    int row;
    int field;
    bool isString;
};

// Every cell the programs read or write on the classic layout, with the
// kind they expect.
QVector<TCellUse> cellsInUse()
{
    // The cells that stand alone come first. The loops below add the runs of fields in tables 10,
    // 8, 16, 18, 20 and 22.
    QVector<TCellUse> cells = {
        {1, 1, 16, false},  {1, 1, 29, false},  {2, 30, 2, true},   {14, 1, 1, false},  {17, 1, 3, false},
        {17, 1, 12, false}, {17, 1, 17, false}, {17, 1, 18, false}, {17, 1, 28, false}, {17, 1, 56, false},
        {17, 1, 66, false}, {19, 1, 1, true},   {19, 1, 2, false},  {19, 1, 5, true},   {19, 1, 6, false},
        {20, 1, 6, false},  {20, 1, 7, false},  {21, 1, 3, false},  {21, 1, 4, false},  {21, 1, 6, false},
        {21, 1, 7, true},   {21, 1, 8, true},   {21, 1, 9, false},  {22, 1, 1, false},  {24, 1, 1, true},
    };
    // Table 10's fields in use are scattered, so they are listed one by one rather than given as a
    // range.
    for (int f : {4, 7, 10, 11, 14, 15, 29, 32})
        cells.append({10, 1, f, false});
    // Tables 8 and 16 are used over fields 1 to 24, all numeric, and both tables take the same
    // range.
    for (int f = 1; f <= 24; ++f) {
        cells.append({8, 1, f, false});
        cells.append({16, 1, f, false});
    }
    for (int f = 1; f <= 22; ++f) {
        // Table 18 mixes kinds. Fields 1-4, 7-15 and 18 are text and the rest are numbers: f = 5
        // gives false, f = 9 gives true, f = 18 gives true.
        const bool text = (f >= 1 && f <= 4) || (f >= 7 && f <= 15) || f == 18;
        cells.append({18, 1, f, text});
    }
    // Table 20's fields 8-17 are text. Its numeric fields 6 and 7 are already in the list above.
    for (int f = 8; f <= 17; ++f)
        cells.append({20, 1, f, true});
    // Table 22's fields 2-5 are text. Field 1, a number, is already in the list above.
    for (int f = 2; f <= 5; ++f)
        cells.append({22, 1, f, true});
    return cells;
}

// The cells the wizard's cash-core branch reads and writes (the alternative
// layout): FFD version, layout switch, extended work modes and reasons,
// automat number, registration and OFD data, the administrator's name.
QVector<TCellUse> cashCoreCellsInUse()
{
    // Unlike the classic list, table 16 field 1 is text here and table 13 fields 21 and 22 appear.
    // cashCoreLayout checks that table 18 ends before field 21 in this layout.
    QVector<TCellUse> cells = {
        {10, 1, 4, false},  {10, 1, 29, false}, {10, 1, 32, false}, {13, 1, 21, false},
        {13, 1, 22, false}, {16, 1, 1, true},   {2, 30, 2, true},   {19, 1, 1, true},
        {19, 1, 2, false},  {19, 1, 5, true},   {19, 1, 6, false},
    };
    for (int f = 1; f <= 20; ++f) {
        // Table 18 has the same text and number split as in the classic list, but only up to field
        // 20. Reading 18/1/21 under this layout gives 93 in cashCoreLayout.
        const bool text = (f >= 1 && f <= 4) || (f >= 7 && f <= 15) || f == 18;
        cells.append({18, 1, f, text});
    }
    return cells;
}

} // namespace

// Lets QTest carry the layout enum in the rows that schemaIsConsistent_data adds.
Q_DECLARE_METATYPE(TEmuTableLayout)

class TestEmuTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs once before all tests, and init runs before each one.
    void initTestCase();
    void init();

    // Each slot with a _data partner runs once per row that partner adds, and QFETCH reads the
    // row's columns by name.
    void schemaIsConsistent_data();
    void schemaIsConsistent();
    void cellsInUseExist_data();
    void cellsInUseExist();
    void writeAndReadBack_data();
    void writeAndReadBack();
    void lastWrittenValuePropertyCounts();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void fieldsFollowDeviceSettings();
    void valuesPersist();
    void tableWalkEndsWith93();
    void cashCoreLayout();
    void initTableKeepsDeviceState();
    void exportImportRoundTrip();
    void importIsAllOrNothing_data();
    void importIsAllOrNothing();
    void importRefusesCutFile_data();
    void importRefusesCutFile();
    void importRefusesOversizedFile();
    void importReadsWindows1251();
    void fileErrors();
    void exportOnFullDiskKeepsOldFile_data();
    void exportOnFullDiskKeepsOldFile();

private:
    // Another driver object on the device, not linked.
    std::unique_ptr<TTarvo> driver()
    {
        // A new TTarvo over a new TVirtualTarvo on the same path. Reads through it show what the
        // device stored, not what the first driver object still holds in its properties.
        return std::make_unique<TTarvo>(std::make_shared<TVirtualTarvo>(m_virtual.Path()));
    }
    static int write(TTarvo &d, int table, int row, int field, const QVariant &value);
    // Runs `edit` on the device the way a command does: locked, in a frame.
    void onDevice(const std::function<void(TEmuDevice &)> &edit);
    // Returns the file's path, or an empty QString when the file cannot be opened or not all bytes
    // are written. Callers check for empty before using the path.
    QString writeFile(const QByteArray &content);

    // The emulated device every test works on. init restarts it, so no test sees another's writes.
    TVirtualDevice<> m_virtual;
};

void TestEmuTables::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    // Qt's test mode moves QStandardPaths' writable locations to test folders, away from the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuTables::init()
{
    m_virtual.Start(); // a fresh device memory for every test
}

// Addresses the cell first, then sets the value, then writes. WriteTable's result code is returned
// unchanged, so rows can expect both success and refusal codes.
int TestEmuTables::write(TTarvo &d, int table, int row, int field, const QVariant &value)
{
    d.setTableNumber(table);
    d.setRowNumber(row);
    d.setFieldNumber(field);
    // QVariant(QString()) still has the QString type, so an empty text goes through the string
    // property. Anything else goes through toInt into the integer property.
    if (value.typeId() == QMetaType::QString)
        d.setValueOfFieldString(value.toString());
    else
        d.setValueOfFieldInteger(value.toInt());
    return d.WriteTable();
}

// A non-zero result from Change is recorded as a failure of the running test.
void TestEmuTables::onDevice(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(m_virtual.Change(edit), 0); }

QString TestEmuTables::writeFile(const QByteArray &content)
{
    // Every call writes the same tables.csv. WriteOnly on a QFile truncates, so earlier content
    // never mixes in.
    const QString name = m_virtual.FilePath(QStringLiteral("tables.csv"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return name;
}

void TestEmuTables::schemaIsConsistent_data()
{
    QTest::addColumn<TEmuTableLayout>("layout");
    QTest::newRow("classic") << TEmuTableLayout::Classic;
    QTest::newRow("alternative") << TEmuTableLayout::Alternative;
}

// For each table and each of its fields, checks that the numbers run 1, 2, 3 in order and that
// every size is at least 1. Numeric ranges must not be empty, and each row's default must convert
// without error unless the field is bound.
void TestEmuTables::schemaIsConsistent()
{
    QFETCH(TEmuTableLayout, layout);
    const auto &schema = EmuTableSchema(layout);
    // Both layouts must hold as many tables as EmuTableCount() gives. The table walks in other
    // tests rely on that count.
    QCOMPARE(schema.size(), EmuTableCount());
    for (int t = 0; t < schema.size(); ++t) {
        const TEmuTableInfo &table = schema[t];
        QCOMPARE(table.number, t + 1);
        QVERIFY(table.rows >= 1);
        for (int f = 0; f < table.fieldCount(); ++f) {
            const TEmuFieldInfo &field = table.fields[f];
            // The message names the failing cell as table/field, for example 18/7, so a failure
            // points at the schema entry.
            const QByteArray where = QByteArray::number(table.number) + "/" + QByteArray::number(f + 1);
            QVERIFY2(field.number == f + 1, where);
            QVERIFY2(field.size >= 1, where);
            // A string field has no range to check. A numeric one with minValue above maxValue
            // could take no value at all.
            QVERIFY2(field.isString || field.minValue <= field.maxValue, where);
            for (int row = 1; row <= table.rows; ++row) {
                if (field.isBound())
                    continue;
                QVariant stored;
                // The default is fetched per row, since defaultFor takes the row number and can
                // differ between rows.
                QVERIFY2(EmuConvertFieldValue(field, field.defaultFor(row), &stored) == 0, where);
            }
        }
    }
}

void TestEmuTables::cellsInUseExist_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("isString");
    QTest::addColumn<int>("model");
    for (const TCellUse &c : cellsInUse())
        QTest::addRow("%d/%d/%d", c.table, c.row, c.field)
            << c.table << c.row << c.field << c.isString << EmuDefaultModelId;
    for (const TCellUse &c : cashCoreCellsInUse())
        QTest::addRow("cash core %d/%d/%d", c.table, c.row, c.field)
            << c.table << c.row << c.field << c.isString << EmuCashCoreModelId;
}

// The model is set first and decides which layout the cell is looked up in. The read must then
// succeed, give the expected kind and a non-empty name, and GetFieldStruct must agree with the
// read.
void TestEmuTables::cellsInUseExist()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(bool, isString);
    QFETCH(int, model);
    // Rows from cashCoreCellsInUse switch the device to the cash-core model, and the other rows to
    // the default model, before any read.
    onDevice([model](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::Model), model); });
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(ReadTableCell(d, table, row, field), 0);
    QCOMPARE(d.FieldType(), isString);
    QVERIFY(!d.FieldName().isEmpty());
    QCOMPARE(d.GetFieldStruct(), 0);
    // The kind is checked again after GetFieldStruct, so the structure call and the read report
    // the same kind.
    QCOMPARE(d.FieldType(), isString);
}

void TestEmuTables::writeAndReadBack_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");

    // Each row writes input to row 1 of table/field. It expects text back from ValueOfFieldString
    // and integer back from ValueOfFieldInteger.
    QTest::newRow("string") << 18 << 7 << QVariant(QStringLiteral("ООО \"Ромашка\"")) << "ООО \"Ромашка\"" << 0;
    QTest::newRow("string of full size") << 18 << 12 << QVariant(QStringLiteral("123456789012")) << "123456789012" << 0;
    QTest::newRow("empty string") << 18 << 13 << QVariant(QString()) << "" << 0;
    QTest::newRow("number as integer") << 17 << 66 << QVariant(11) << "11" << 11;
    // The spaces around the number are dropped, and the text reads back as plain 1025.
    QTest::newRow("number as text") << 17 << 28 << QVariant(QStringLiteral(" 1025 ")) << "1025" << 1025;
    // The 32-bit field stores all bits set. As text that is 4294967295; as an int the same bits
    // are -1.
    QTest::newRow("-1 into a 32-bit mask") << 18 << 22 << QVariant(-1) << "4294967295" << -1;
    // Bit 31 alone is 2147483648 as text. As an int it is int(0x80000000u), the lowest int,
    // because the integer property is signed.
    QTest::newRow("bit 31 as text") << 18 << 22 << QVariant(QStringLiteral("2147483648")) << "2147483648"
                                    << int(0x80000000u);
    // A number written into a string field is stored as its text "7", and ValueOfFieldInteger
    // parses it back to 7.
    QTest::newRow("integer into a string field") << 19 << 1 << QVariant(7) << "7" << 7;
    QTest::newRow("port") << 19 << 2 << QVariant(65535) << "65535" << 65535;
    // The print mask of the receipt's requisites has bits up to 18.
    QTest::newRow("print mask with bit 18") << 17 << 12 << QVariant(0x7FFFF) << "524287" << 0x7FFFF;
}

void TestEmuTables::writeAndReadBack()
{
    QFETCH(int, table);
    QFETCH(int, field);
    QFETCH(QVariant, input);
    QFETCH(QString, text);
    QFETCH(int, integer);
    TTarvo &writer = m_virtual.Drv();
    QCOMPARE(write(writer, table, 1, field, input), 0);
    QCOMPARE(writer.ValueOfFieldString(), text); // the value read back

    // A separate driver object reads the cell, so the checks cover what the device holds and not
    // the writer's own properties.
    auto reader = driver();
    QCOMPARE(ReadTableCell(*reader, table, 1, field), 0);
    QCOMPARE(reader->ValueOfFieldString(), text);
    QCOMPARE(reader->ValueOfFieldInteger(), integer);
}

void TestEmuTables::lastWrittenValuePropertyCounts()
{
    TTarvo &d = m_virtual.Drv();
    // After a read both value properties hold the value; an integer written
    // afterwards is what WriteTable takes...
    QCOMPARE(ReadTableCell(d, 17, 1, 12), 0);
    d.setValueOfFieldInteger(5);
    QCOMPARE(d.WriteTable(), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 5);
    // ...and a text written after the integer wins over it.
    d.setValueOfFieldInteger(6);
    d.setValueOfFieldString(QStringLiteral("7"));
    QCOMPARE(d.WriteTable(), 0);
    // 7, not 6, is stored: the text set after the integer replaced it as the value WriteTable
    // takes.
    QCOMPARE(d.ValueOfFieldInteger(), 7);
}

void TestEmuTables::refusedWritesChangeNothing_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<int>("code");

    // code is what both WriteTable and ResultCode must give. The rows use 93 for a table or field
    // past the ends, 94 for a row, 95 for a value out of range or too long, 51 for read-only cells
    // and -22 for text that is not a number.
    QTest::newRow("table 0") << 0 << 1 << 1 << QVariant(1) << 93;
    // Table 25 and field 23 of table 18 lie just past the ends. Row 31 of table 2 lies past its 30
    // rows, which tableWalkEndsWith93 checks.
    QTest::newRow("table after the last") << 25 << 1 << 1 << QVariant(1) << 93;
    QTest::newRow("field 0") << 18 << 1 << 0 << QVariant(1) << 93;
    QTest::newRow("field after the last") << 18 << 1 << 23 << QVariant(1) << 93;
    QTest::newRow("row 0") << 2 << 0 << 2 << QVariant(QStringLiteral("x")) << 94;
    QTest::newRow("row after the last") << 2 << 31 << 2 << QVariant(QStringLiteral("x")) << 94;
    // 17/1/66 takes 11 in writeAndReadBack but refuses 13 and -1 here, so both sides of its range
    // are tried.
    QTest::newRow("above the range") << 17 << 1 << 66 << QVariant(13) << 95;
    QTest::newRow("negative into a byte") << 17 << 1 << 66 << QVariant(-1) << 95;
    QTest::newRow("port above 65535") << 19 << 1 << 2 << QVariant(QStringLiteral("70000")) << 95;
    QTest::newRow("print mask bit 19") << 17 << 1 << 12 << QVariant(0x80000) << 95;
    // Thirteen characters into 18/1/12 is refused, while twelve characters are accepted in
    // writeAndReadBack.
    QTest::newRow("string too long") << 18 << 1 << 12 << QVariant(QStringLiteral("1234567890123")) << 95;
    QTest::newRow("text that is no number") << 17 << 1 << 28 << QVariant(QStringLiteral("abc")) << -22;
    QTest::newRow("read-only INN") << 18 << 1 << 2 << QVariant(QStringLiteral("7707083893")) << 51;
    QTest::newRow("read-only DHCP state") << 16 << 1 << 2 << QVariant(0) << 51;
}

void TestEmuTables::refusedWritesChangeNothing()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QVariant, input);
    QFETCH(int, code);
    // The cell is read from device memory before the write. When the address exists, it must read
    // back the same text afterwards, so a refusal leaves the cell as it was. When before is
    // invalid, only the codes are checked.
    const QVariant before = EmuTableValue(m_virtual.Device(), table, row, field);
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(write(d, table, row, field, input), code);
    QCOMPARE(d.ResultCode(), code);
    if (before.isValid()) {
        QCOMPARE(ReadTableCell(d, table, row, field), 0);
        QCOMPARE(d.ValueOfFieldString(), before.toString());
    }
}

void TestEmuTables::fieldsFollowDeviceSettings()
{
    TTarvo &d = m_virtual.Drv();
    TEmuDevice &dev = m_virtual.Device();
    // The device's TCP port and address are table 21 field 4 and table 16
    // fields 3-6; the FFD version is table 17 field 17 (and 10/4).
    QCOMPARE(write(d, 21, 1, 4, 7790), 0);
    QCOMPARE(EmuSettingValue(dev, QLatin1String(EmuSetting::TcpPort)).toInt(), 7790);
    const int address[] = {192, 168, 1, 50};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(write(d, 16, 1, 3 + k, address[k]), 0);
    QCOMPARE(EmuSettingValue(dev, QLatin1String(EmuSetting::TcpHost)).toString(), QStringLiteral("192.168.1.50"));
    QCOMPARE(write(d, 17, 1, 17, 3), 0);
    QCOMPARE(EmuSettingValue(dev, QLatin1String(EmuSetting::FFDVersion)).toInt(), 3);
    // The FFD version written to 17/1/17 must show in 10/1/4 as well.
    QCOMPARE(ReadTableCell(d, 10, 1, 4), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 3);
    // Writing 0 to 21/1/2 must leave the Announce setting false.
    QCOMPARE(write(d, 21, 1, 2, 0), 0);
    QCOMPARE(EmuSettingValue(dev, QLatin1String(EmuSetting::Announce)), QVariant(false));

    // This checks the other direction: a setting changed on the device shows in table 18 field 1
    // on the next read.
    onDevice([](TEmuDevice &device) {
        EmuSetSettingValue(device, QLatin1String(EmuSetting::SerialNumber), QStringLiteral("0499000000054321"));
    });
    QCOMPARE(ReadTableCell(d, 18, 1, 1), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("0499000000054321"));
}

void TestEmuTables::valuesPersist()
{
    {
        TTarvo &writer = m_virtual.Drv();
        QCOMPARE(write(writer, 18, 1, 9, QStringLiteral("г. Тверь, ул. Советская, 1")), 0);
        auto other = driver(); // another driver object on the same device
        QCOMPARE(ReadTableCell(*other, 18, 1, 9), 0);
        QCOMPARE(other->ValueOfFieldString(), QStringLiteral("г. Тверь, ул. Советская, 1"));
    }
    // A device instance of its own on the same file, as another program has.
    TEmuDevice fresh(m_virtual.Path());
    // Reading needs these steps in order: lock the device's recursive mutex, call beginCommand,
    // read, then call endCommand. Both calls must answer 0.
    std::lock_guard<std::recursive_mutex> lock(fresh.mutex());
    QCOMPARE(fresh.beginCommand(false), 0);
    const QString address = EmuTableStr(fresh, 18, 1, 9);
    QCOMPARE(fresh.endCommand(0), 0);
    QCOMPARE(address, QStringLiteral("г. Тверь, ул. Советская, 1"));
}

// Walks the tables from 1 upward until GetTableStruct fails. For each table, its last row and
// field must read, one row past must give 94 and one field past must give 93.
void TestEmuTables::tableWalkEndsWith93()
{
    TTarvo &d = m_virtual.Drv();
    int n = 1;
    for (;; ++n) {
        d.setTableNumber(n);
        if (d.GetTableStruct() != 0)
            break;
        const int rows = d.RowNumber(), fields = d.FieldNumber();
        QVERIFY(!d.TableName().isEmpty());
        QCOMPARE(ReadTableCell(d, n, rows, fields), 0);
        QCOMPARE(ReadTableCell(d, n, rows + 1, fields), 94);
        QCOMPARE(ReadTableCell(d, n, rows, fields + 1), 93);
    }
    // The GetTableStruct call that ended the walk leaves 93 in ResultCode, and exactly
    // EmuTableCount() tables came before it.
    QCOMPARE(d.ResultCode(), 93);
    QCOMPARE(n - 1, EmuTableCount());
    // Table 2 has 30 rows of 2 fields, so 2/30/2 in the cell lists is its last cell.
    d.setTableNumber(2);
    QCOMPARE(d.GetTableStruct(), 0);
    QCOMPARE(d.RowNumber(), 30);
    QCOMPARE(d.FieldNumber(), 2);
}

// The cash core's tables: the FFD version set through table 10 field 29
// (what the wizard's cash-core branch writes) is the device's, the fields
// that moved to table 13 are gone from table 18, and tables of the same
// structure keep their cells across the layouts while table 13 does not.
void TestEmuTables::cashCoreLayout()
{
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(write(d, 24, 1, 1, QStringLiteral("A-17")), 0); // the classic automat table
    QCOMPARE(write(d, 13, 1, 1, 2), 0);                      // the classic peripherals
    QCOMPARE(write(d, 16, 1, 7, 192), 0);                    // the classic network: gateway
    // From here on the device uses the cash-core model. The cells written above stay in device
    // memory.
    onDevice([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::Model), EmuCashCoreModelId); });

    QCOMPARE(write(d, 10, 1, 29, 2), 0);
    QCOMPARE(ReadTableCell(d, 10, 1, 4), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 2);
    QCOMPARE(ReadTableCell(d, 17, 1, 17), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 2);
    QCOMPARE(write(d, 10, 1, 4, 3), 51); // shows the version, read only

    // Field 21 lies past table 18's end in this layout, hence 93.
    QCOMPARE(ReadTableCell(d, 18, 1, 21), 93);
    // In this layout 13/1/22 takes -1 the way 18/1/22 does in the classic one, and it reads back
    // as 4294967295.
    QCOMPARE(write(d, 13, 1, 22, -1), 0);
    QCOMPARE(ReadTableCell(d, 13, 1, 22), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("4294967295"));

    // The cells move with their tables. The text written to classic 24/1/1 reads from 16/1/1, and
    // the 192 written to classic 16/1/7 reads from 24/1/7.
    QCOMPARE(ReadTableCell(d, 16, 1, 1), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("A-17"));
    QCOMPARE(ReadTableCell(d, 24, 1, 7), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 192);
    QCOMPARE(ReadTableCell(d, 13, 1, 1), 0);
    // Table 13 does not keep its cell: the 2 written before the switch is not what 13/1/1 gives
    // now.
    QCOMPARE(d.ValueOfFieldInteger(), 1); // the core's default, not the peripherals' cell

    int n = 1;
    // This is the same walk as in tableWalkEndsWith93, and it must stop at the same table count in
    // this layout too.
    for (d.setTableNumber(n); d.GetTableStruct() == 0; d.setTableNumber(++n)) {
    }
    QCOMPARE(d.ResultCode(), 93);
    QCOMPARE(n - 1, EmuTableCount());
}

void TestEmuTables::initTableKeepsDeviceState()
{
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(write(d, 1, 1, 29, 2), 0);
    QCOMPARE(write(d, 2, 30, 2, QStringLiteral("Иванов И.И., директор")), 0);
    QCOMPARE(write(d, 21, 1, 4, 7790), 0);
    onDevice([](TEmuDevice &dev) { QCOMPARE(EmuSetTableValue(dev, 18, 1, 3, QStringLiteral("0000000001012345")), 0); });

    // InitTable puts 1/1/29, 2/30/2 and 21/1/4 back to the values read below, replacing the writes
    // above. 18/1/3, set on the device side, survives.
    QCOMPARE(d.InitTable(), 0);
    QCOMPARE(ReadTableCell(d, 1, 1, 29), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 4);
    QCOMPARE(ReadTableCell(d, 2, 30, 2), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("СИСТЕМНЫЙ АДМИНИСТРАТОР"));
    QCOMPARE(ReadTableCell(d, 21, 1, 4), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 7778);
    QCOMPARE(ReadTableCell(d, 18, 1, 3), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("0000000001012345"));
}

void TestEmuTables::exportImportRoundTrip()
{
    // The name holds quotes and a semicolon, the separator the import lines use. Export must quote
    // it and import must undo the quoting.
    const QString tricky = QStringLiteral("ООО \"Кавычки; и точка с запятой\"");
    const QString file = m_virtual.FilePath(QStringLiteral("export.csv"));
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(write(d, 18, 1, 7, tricky), 0);
    QCOMPARE(write(d, 18, 1, 22, -1), 0);
    QCOMPARE(write(d, 17, 1, 12, 0x40001), 0);
    onDevice([](TEmuDevice &dev) { QCOMPARE(EmuSetTableValue(dev, 18, 1, 3, QStringLiteral("1111")), 0); });
    // Export, then overwrite the same cells, then import from that file. The three cells written
    // through the driver must come back; 18/1/3 keeps its later value.
    d.setFileName(file);
    QCOMPARE(d.ExportTables(), 0);

    QCOMPARE(write(d, 18, 1, 7, QStringLiteral("другое")), 0);
    QCOMPARE(write(d, 18, 1, 22, 0), 0);
    QCOMPARE(write(d, 17, 1, 12, 0), 0);
    onDevice([](TEmuDevice &dev) { QCOMPARE(EmuSetTableValue(dev, 18, 1, 3, QStringLiteral("2222")), 0); });
    QCOMPARE(d.ImportTables(), 0);

    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
    QCOMPARE(d.ValueOfFieldString(), tricky);
    QCOMPARE(ReadTableCell(d, 18, 1, 22), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("4294967295"));
    QCOMPARE(ReadTableCell(d, 17, 1, 12), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 0x40001);
    QCOMPARE(ReadTableCell(d, 18, 1, 3), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("2222")); // device state is not imported

    // The exported file's model and header lines without any cell load
    // nothing and are refused.
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = exported.readAll().split('\n');
    exported.close();
    QVERIFY(lines.size() > 2);
    // Only the first two lines go into the new file, so the import finds no cell and answers -61.
    const QString heads = writeFile(lines[0] + '\n' + lines[1] + '\n');
    QVERIFY(!heads.isEmpty());
    d.setFileName(heads);
    QCOMPARE(d.ImportTables(), -61);
    QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("нет ни одной ячейки")),
             qPrintable(d.ResultCodeDescription()));
}

void TestEmuTables::importIsAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason"); // part of the result's description
    // good sets 18/1/7, and each row adds a bad line after it. An import that applied lines one by
    // one would change 18/1/7 before failing.
    const QByteArray good = "18;1;7;\"Наименование\";\"Новое имя\"\r\n";
    QTest::newRow("value out of range") << good + "17;1;66;\"Зона\";99\r\n" << 95 << QString();
    QTest::newRow("no such table") << good + "30;1;1;\"?\";1\r\n" << 93 << QString();
    QTest::newRow("no such row") << good + "2;31;1;\"?\";1\r\n" << 94 << QString();
    // Lines that cannot be read as the five columns of good get -61. The range, table and row
    // faults get the same codes as a refused single write.
    QTest::newRow("too few columns") << good + "17;1;66\r\n" << -61 << QString();
    QTest::newRow("quote left open") << good + "18;1;8;\"Кассир\";\"Петров\r\n" << -61 << QString();
    // A file without cell lines loads nothing and says so.
    const QString noCells = QStringLiteral("нет ни одной ячейки");
    QTest::newRow("empty file") << QByteArray() << -61 << noCells;
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << -61 << noCells;
    QTest::newRow("header line alone") << QByteArray("Таблица;Ряд;Поле;Наименование;Значение\r\n") << -61 << noCells;
}

void TestEmuTables::importIsAllOrNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QString file = writeFile(content);
    QVERIFY(!file.isEmpty());
    TTarvo &d = m_virtual.Drv();
    d.setFileName(file);
    QCOMPARE(d.ImportTables(), code);
    QVERIFY2(d.ResultCodeDescription().contains(reason), qPrintable(d.ResultCodeDescription()));
    // 18/1/7 still reads empty afterwards, so the good line before the fault was not applied.
    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
    QCOMPARE(d.ValueOfFieldString(), QString());
}

void TestEmuTables::importRefusesCutFile_data()
{
    QTest::addColumn<int>("keptLines"); // of the exported file; negative: all but that many
    QTest::newRow("model and header lines and one cell") << 3;
    QTest::newRow("cut after the first tables") << 200;
    QTest::newRow("last cell missing") << -1;
}

// An exported file names its model: cut at a line end it lacks cells of that
// model, and it is refused whole instead of loading the first tables and
// answering success.
void TestEmuTables::importRefusesCutFile()
{
    QFETCH(int, keptLines);
    TTarvo &d = m_virtual.Drv();
    const QString exported = m_virtual.FilePath(QStringLiteral("export.csv"));
    d.setFileName(exported);
    QCOMPARE(d.ExportTables(), 0);
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting text that ends in a newline leaves an empty last item. Taking it off leaves one
    // entry per line.
    QVERIFY(lines.takeLast().isEmpty()); // the last line's end
    QVERIFY(lines.size() > 200);
    const QByteArray firstCell = lines[2];
    // Set after the export and checked at the end: the refused import must leave this value in
    // place.
    QCOMPARE(write(d, 18, 1, 7, QStringLiteral("после выгрузки")), 0);
    // mid(0, n) keeps the first n lines. A negative keptLines counts back from the end.
    lines = lines.mid(0, keptLines > 0 ? keptLines : lines.size() + keptLines);
    QVERIFY(lines.contains(firstCell));
    const QString cut = writeFile(lines.join('\n') + '\n');
    QVERIFY(!cut.isEmpty());
    d.setFileName(cut);
    QCOMPARE(d.ImportTables(), -61);
    QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("файл неполон: нет ячейки")),
             qPrintable(d.ResultCodeDescription()));
    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("после выгрузки"));
}

// A file over the limit is refused before it is split into cells (a file of
// separators alone would take many times its size in memory).
void TestEmuTables::importRefusesOversizedFile()
{
    // One byte over kEmuTablesFileMaxSize, all separators.
    const QString file = writeFile(QByteArray(kEmuTablesFileMaxSize + 1, ';'));
    QVERIFY(!file.isEmpty());
    TTarvo &d = m_virtual.Drv();
    d.setFileName(file);
    QCOMPARE(d.ImportTables(), -61);
    QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("файл больше 4 МиБ")),
             qPrintable(d.ResultCodeDescription()));

    // Every model's export is well under the limit.
    for (const TEmuModel &model : EmuModels()) {
        onDevice([&](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::Model), model.id); });
        QByteArray csv;
        onDevice([&](TEmuDevice &dev) { csv = EmuTablesToCsv(dev); });
        QVERIFY2(csv.size() < kEmuTablesFileMaxSize / 4, model.name);
    }
}

// A file saved by a spreadsheet program on a Windows machine is in
// windows-1251: it is read as such, a UTF-8 file (with or without its byte
// order mark) as UTF-8.
void TestEmuTables::importReadsWindows1251()
{
    const QString line = QStringLiteral("18;1;7;\"Наименование\";\"ООО Ромашка\"\r\n");
    TTarvo &d = m_virtual.Drv();
    for (const QByteArray &content :
         {EncodeCodePage(line, TCodePage::Windows1251), line.toUtf8(), QByteArray("\xEF\xBB\xBF") + line.toUtf8()}) {
        // 18/1/7 is cleared before each round, so a passing read can only come from that round's
        // import.
        QCOMPARE(write(d, 18, 1, 7, QString()), 0);
        d.setFileName(writeFile(content));
        QCOMPARE(d.ImportTables(), 0);
        QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
        QCOMPARE(d.ValueOfFieldString(), QStringLiteral("ООО Ромашка"));
    }
}

void TestEmuTables::fileErrors()
{
    TTarvo &d = m_virtual.Drv();
    // A folder that does not exist makes both export and import answer -60, the code a full disk
    // gives in exportOnFullDiskKeepsOldFile.
    d.setFileName(m_virtual.FilePath(QStringLiteral("no/such/folder/tables.csv")));
    QCOMPARE(d.ExportTables(), -60);
    QCOMPARE(d.ImportTables(), -60);
    // With no file name at all, export answers -22.
    d.setFileName(QString());
    QCOMPARE(d.ExportTables(), -22);
}

void TestEmuTables::exportOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<qint64>("limit");
    // limit goes to TFileSizeLimit. As the row names say, 0 lets nothing fit and 4096 lets part of
    // the export fit.
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("part of the file fits") << qint64(4096);
}

// On a full disk the export fails with the system's reason and the earlier
// tables file stays as it was (not an empty or a cut one).
void TestEmuTables::exportOnFullDiskKeepsOldFile()
{
    QFETCH(qint64, limit);
    const QByteArray old("earlier tables");
    const QString file = writeFile(old);
    QVERIFY(!file.isEmpty());
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0); // the device's memory opened before the disk is full
    d.setFileName(file);
    int code = 0;
    {
        // The limit holds only inside this block. It ends before the old file is read back, and
        // the test is skipped where no limit can be set.
        TFileSizeLimit full(limit);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        code = d.ExportTables();
    }
    QCOMPARE(code, -60);
    // The description carries the system's error text for a file over the size limit.
    QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("File too large")),
             qPrintable(d.ResultCodeDescription()));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), old);
}

QTEST_MAIN(TestEmuTables)
#include "tst_emu_tables.moc"
