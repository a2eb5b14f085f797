// The virtual cash register's tape window: the paper tape as a person sees
// it while a driver object prints.
#include "VirtualDeviceSupport.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include "emulator/device/EmuStore.h"
#include "emulator/state/EmuTape.h"
#include "emulator/ui/EmuTapeWindow.h"
#include "emulator/ui/EmuUiInstall.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestEmuTapeWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tapeWindowShowsPrintedLines();
    void connectOpensTapeWindowWhenAsked();
    void saveWritesTheTape_data();
    void saveWritesTheTape();
    void saveOnFullDiskKeepsOldFile();

private:
    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuTapeWindow::initTestCase()
{
    EmuInstallUi(); // the driver's windows, as in the loadable component
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuTapeWindow::init()
{
    m_drv = &m_virtual.Start(); // a fresh device memory for every test
}

void TestEmuTapeWindow::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
}

void TestEmuTapeWindow::tapeWindowShowsPrintedLines()
{
    TEmuTapeWindow window(m_virtual.Path());
    window.show();
    auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("memTape"));
    QVERIFY(memo);
    QVERIFY(memo->toPlainText().isEmpty());

    m_drv->setStringForPrinting(QStringLiteral("Строка для печати"));
    QCOMPARE(m_drv->PrintString(), 0);
    m_drv->setCutType(false);
    QCOMPARE(m_drv->CutCheck(), 0);
    QTRY_VERIFY(memo->toPlainText().contains(QStringLiteral("Строка для печати")));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("- - - -")));

    // "Очистить" empties the tape for every program, and new lines follow.
    auto *clear = window.findChild<QPushButton *>(QStringLiteral("btnClear"));
    QVERIFY(clear);
    clear->click();
    QVERIFY(memo->toPlainText().isEmpty());
    TEmuStore store; // the tape as another program sees it
    QVERIFY(store.open(m_virtual.Path()));
    QVERIFY(EmuTapeReadLast(store, 1).isEmpty());
    m_drv->setStringForPrinting(QStringLiteral("После очистки"));
    QCOMPARE(m_drv->PrintString(), 0);
    QTRY_COMPARE(memo->toPlainText(), QStringLiteral("После очистки"));
}

void TestEmuTapeWindow::connectOpensTapeWindowWhenAsked()
{
    auto tapeWindow = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *tape = qobject_cast<TEmuTapeWindow *>(w); tape && tape->isVisible())
                return tape;
        return static_cast<TEmuTapeWindow *>(nullptr);
    };
    qputenv("TARVO_VIRTUAL_TAPE", "1");
    QCOMPARE(m_drv->Connect(), 0);
    qunsetenv("TARVO_VIRTUAL_TAPE");
    QTRY_VERIFY(tapeWindow());
    QCOMPARE(tapeWindow()->memoryPath(), m_virtual.Path());
    tapeWindow()->close();
}

void TestEmuTapeWindow::saveWritesTheTape_data()
{
    QTest::addColumn<QString>("fileName"); // in the device's folder
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("warning"); // the start of the notice, if any
    QTest::newRow("saved") << "saved.txt" << true << QString();
    QTest::newRow("cancelled") << "cancelled.txt" << false << QString();
    QTest::newRow("folder missing") << "missing/tape.txt" << true << "Не удалось сохранить файл: ";
}

// "Сохранить..." asks for the file (the tape's own title and name, text
// files offered first) and writes the tape as shown, a line end after the
// last line; a file that cannot be written is a warning over the window.
void TestEmuTapeWindow::saveWritesTheTape()
{
    QFETCH(QString, fileName);
    QFETCH(bool, accept);
    QFETCH(QString, warning);
    m_drv->setStringForPrinting(QStringLiteral("Строка для печати"));
    QCOMPARE(m_drv->PrintString(), 0);
    TEmuTapeWindow window(m_virtual.Path());
    window.show();
    auto *memo = Child<QPlainTextEdit>(&window, "memTape");
    QTRY_VERIFY(memo->toPlainText().contains(QStringLiteral("Строка для печати")));

    const QString path = m_virtual.FilePath(fileName);
    TFileDialogAnswer answer(path, 0, accept);
    TQuestionAnswerer answerer;
    Click(&window, "btnSave");

    QCOMPARE(answer.Asked.size(), 1);
    QCOMPARE(answer.Asked[0].Kind, TFileDialogKind::Save);
    QCOMPARE(answer.Asked[0].Title, QStringLiteral("Сохранить ленту"));
    QCOMPARE(answer.Proposed, QStringLiteral("tape.txt"));
    QCOMPARE(answer.Asked[0].Filters.value(0), QStringLiteral("Текстовые файлы (*.txt)"));
    const bool written = accept && warning.isEmpty();
    QCOMPARE(QFile::exists(path), written);
    if (written) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), memo->toPlainText() + QLatin1Char('\n'));
    }
    QCOMPARE(answerer.Asked.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QCOMPARE(answerer.Asked[0].Kind, TQuestionKind::Warning);
        QCOMPARE(answerer.Asked[0].Title, window.windowTitle());
        QVERIFY2(answerer.Asked[0].Text.startsWith(warning), qPrintable(answerer.Asked[0].Text));
    }
}

// On a full disk the save says why and the earlier file stays as it was.
void TestEmuTapeWindow::saveOnFullDiskKeepsOldFile()
{
    m_drv->setStringForPrinting(QStringLiteral("Строка для печати"));
    QCOMPARE(m_drv->PrintString(), 0);
    TEmuTapeWindow window(m_virtual.Path());
    window.show();
    QTRY_VERIFY(Child<QPlainTextEdit>(&window, "memTape")->toPlainText().contains(QStringLiteral("Строка")));
    const QString path = m_virtual.FilePath(QStringLiteral("tape.txt"));
    QString error;
    QVERIFY2(window.saveTo(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    m_drv->setStringForPrinting(QStringLiteral("Ещё строка"));
    QCOMPARE(m_drv->PrintString(), 0);
    QTRY_VERIFY(Child<QPlainTextEdit>(&window, "memTape")->toPlainText().contains(QStringLiteral("Ещё строка")));
    bool saved = true;
    {
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        saved = window.saveTo(path, &error);
    }
    QVERIFY(!saved);
    QCOMPARE(error, QStringLiteral("File too large"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
}

QTEST_MAIN(TestEmuTapeWindow)
#include "tst_emu_tape_window.moc"
