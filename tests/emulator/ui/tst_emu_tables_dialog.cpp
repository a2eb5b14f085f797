// The virtual cash register's table editor (ShowTablesDlg), driven by object
// names against a device of the test's own.
#include "VirtualDeviceSupport.h"

#include "TestSupport.h"

#include "emulator/device/EmuModels.h"
#include "emulator/surface/tables/EmuTables.h"
#include "emulator/ui/EmuTablesDialog.h"
#include "emulator/ui/EmuUiInstall.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <thread>

// Each test slot runs after init(), so every test gets a freshly started virtual device; the
// dialog is reached only through the object names lbTables, sgTable, btnSave and btnCancel.
class TestEmuTablesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void dialogEditsAndSaves();
    void dialogRefusesBadValue();
    void dialogShowsCashCoreTables();
    void tableNamesShowWhole_data();
    void tableNamesShowWhole();
    void showTablesDlgAnswers();

private:
    // One virtual device serves the whole test case; initTestCase checks it once, and init
    // restarts it before each test.
    TVirtualDevice<> m_virtual;
};

void TestEmuTablesDialog::initTestCase()
{
    EmuInstallUi(); // the driver's windows, as in the loadable component
    QVERIFY(m_virtual.IsValid());
    // Qt's test mode sends QStandardPaths to test-only folders, so whatever the device or dialogs
    // store does not touch a user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuTablesDialog::init()
{
    m_virtual.Start(); // a fresh device memory for every test
}

void TestEmuTablesDialog::dialogEditsAndSaves()
{
    TEmuTablesDialog dialog(m_virtual.Device());
    dialog.show();
    auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"));
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("sgTable"));
    QVERIFY(tables && grid);
    QCOMPARE(tables->count(), EmuTableCount());

    // List rows are zero-based while table numbers start at 1, so row 17 is table 18; that table
    // has one row, so its 22 fields each get a grid line in column 0.
    tables->setCurrentRow(18 - 1);
    QCOMPARE(grid->rowCount(), 22);                                 // a one-row table reads down: a line per field
    QVERIFY(!(grid->item(2 - 1, 0)->flags() & Qt::ItemIsEditable)); // INN: device state
    grid->item(7 - 1, 0)->setText(QStringLiteral("ИП Петров"));
    tables->setCurrentRow(17 - 1); // edits survive switching tables
    grid->item(66 - 1, 0)->setText(QStringLiteral("5"));
    // Table 2 is shown the other way round: grid row 29, column 1 is the table's row 30, field 2.
    tables->setCurrentRow(2 - 1); // more rows than fields: a line per row
    QCOMPARE(grid->rowCount(), 30);
    grid->item(30 - 1, 2 - 1)->setText(QStringLiteral("Иванов И.И."));
    tables->setCurrentRow(18 - 1);
    QCOMPARE(grid->item(7 - 1, 0)->text(), QStringLiteral("ИП Петров"));

    dialog.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    TTarvo &d = m_virtual.Drv();
    // ReadTableCell returns 0 on success and leaves the cell in ValueOfFieldString or
    // ValueOfFieldInteger, depending on the field's type.
    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("ИП Петров"));
    QCOMPARE(ReadTableCell(d, 17, 1, 66), 0);
    QCOMPARE(d.ValueOfFieldInteger(), 5);
    QCOMPARE(ReadTableCell(d, 2, 30, 2), 0);
    QCOMPARE(d.ValueOfFieldString(), QStringLiteral("Иванов И.И."));
}

void TestEmuTablesDialog::dialogRefusesBadValue()
{
    TEmuTablesDialog dialog(m_virtual.Device());
    dialog.show();
    auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"));
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("sgTable"));
    tables->setCurrentRow(18 - 1);
    grid->item(7 - 1, 0)->setText(QStringLiteral("ИП Петров"));
    tables->setCurrentRow(17 - 1);
    // Field 66 of table 17 took "5" in the save test; "13" here is the value the dialog must
    // refuse.
    grid->item(66 - 1, 0)->setText(QStringLiteral("13"));

    // The answerer catches the warning box, so the click returns instead of blocking on it.
    TQuestionAnswerer answerer;
    dialog.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();

    QCOMPARE(answerer.Asked.size(), 1);
    QCOMPARE(answerer.Asked[0].Kind, TQuestionKind::Warning);
    const QString message = answerer.Asked[0].Text;
    QVERIFY2(message.contains(QStringLiteral("Таблица 17, ряд 1, поле 66")), qPrintable(message));
    QVERIFY(dialog.isVisible());
    // Both pending edits are kept after the refusal, so the user can correct the bad one and save
    // again.
    QCOMPARE(dialog.editCount(), 2);
    TTarvo &d = m_virtual.Drv();
    QCOMPARE(ReadTableCell(d, 18, 1, 7), 0);
    // A save with one bad value writes nothing, so table 18 still reads as an empty string.
    QCOMPARE(d.ValueOfFieldString(), QString()); // the valid edit was not written either
}

// On the cash core the editor shows the alternative layout's tables.
void TestEmuTablesDialog::dialogShowsCashCoreTables()
{
    // The model is switched before the dialog is built, because the dialog reads the table layout
    // when it is constructed; table 18 then has 20 fields instead of 22.
    QCOMPARE(m_virtual.SetModel(EmuCashCoreModelId), 0);
    TEmuTablesDialog dialog(m_virtual.Device());
    auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"));
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("sgTable"));
    QCOMPARE(tables->item(13 - 1)->text(), QStringLiteral("13. Параметры кассового ядра"));
    tables->setCurrentRow(18 - 1);
    QCOMPARE(grid->rowCount(), 20);
}

void TestEmuTablesDialog::tableNamesShowWhole_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::newRow("classic tables") << false;
    QTest::newRow("cash-core tables") << true;
}

// At the dialog's own size the list of tables is as wide as its longest
// name: no name is cut and nothing scrolls sideways.
void TestEmuTablesDialog::tableNamesShowWhole()
{
    QFETCH(bool, cashCore);
    if (cashCore)
        QCOMPARE(m_virtual.SetModel(EmuCashCoreModelId), 0);
    TEmuTablesDialog dialog(m_virtual.Device());
    dialog.show();
    // Waiting for the window to be exposed lets the layout settle, so the viewport width is real
    // when it is compared.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"));
    // sizeHintForColumn(0) is the width the widest table name needs.
    const int widest = tables->sizeHintForColumn(0);
    QVERIFY2(tables->viewport()->width() >= widest,
             qPrintable(QStringLiteral("%1 < %2").arg(tables->viewport()->width()).arg(widest)));
    QVERIFY(!tables->horizontalScrollBar()->isVisible());
}

void TestEmuTablesDialog::showTablesDlgAnswers()
{
    TTarvo &d = m_virtual.Drv();
    // The canceller presses btnCancel as soon as the modal dialog opens, and a cancelled dialog
    // returns -23.
    TModalDialogAnswer canceller([](QWidget *dialog) { Click(dialog, "btnCancel"); });
    QCOMPARE(d.ShowTablesDlg(), -23);
    QVERIFY(canceller.Opened());

    int fromWorker = 0;
    // The same call made from a thread other than the GUI thread must return -45.
    std::thread worker([&] { fromWorker = d.ShowTablesDlg(); });
    worker.join();
    QCOMPARE(fromWorker, -45);
}

QTEST_MAIN(TestEmuTablesDialog)
#include "tst_emu_tables_dialog.moc"
