/*
 * Checks TfmReasonCodes from outside: a 32-bit mask set with SetCode comes back from GetCode
 * holding only the bits that have boxes, and each box is found both by its chk name and through
 * BoxForBit. A dialog built with true as its second argument writes its box states to the bench's
 * QSettings and reads them back in a new dialog. initTestCase points XDG_CONFIG_HOME at a
 * temporary folder once, and init clears the bench settings before each test. The dialogs that are
 * shown check that the wheel scrolls the list and that wrapped captions fit its width.
 */
#include "common/fmuReasonCodes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The reason-code dialog: the mask round trip, its boxes and their tags,
// the saved box states of the test bench's dialog, the wheel scrolling and
// the captions shown whole without sideways scrolling.
class TestReasonCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void roundTrip_data();
    void roundTrip();
    void boxesAndTexts();
    void savedBoxStatesSurviveANewDialog();
    void dialogWithoutPersistenceNeitherLoadsNorSaves();
    void wheelScrolls_data();
    void wheelScrolls();
    void captionsShowWhole_data();
    void captionsShowWhole();

private:
    // Each call opens the same organisation and application pair, so it reaches the file the
    // persisting dialog writes, as savedBoxStatesSurviveANewDialog checks.
    QSettings BenchSettings() const { return QSettings(QStringLiteral("QV"), QStringLiteral("Tests")); }

    // Lives as long as the test object, so the folder set as XDG_CONFIG_HOME stays on disk for
    // every test.
    QTemporaryDir configDir;
};

void TestReasonCodes::initTestCase()
{
    // Keep the settings written by these tests out of the user's folder.
    QVERIFY(configDir.isValid());
    // Must come before any bench QSettings is made; the next check proves the file name now lands
    // in the temporary folder.
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    QVERIFY(BenchSettings().fileName().startsWith(configDir.path()));
}

void TestReasonCodes::init()
{
    // Clearing before each test keeps the states saved by one test from being loaded by the dialog
    // of the next.
    QSettings settings = BenchSettings();
    settings.clear();
}

void TestReasonCodes::roundTrip_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("expected");

    // Each row gives a mask and what GetCode must return: bits 0 to 21 and bit 31 survive and bits
    // 22 to 30 drop, so 0xFFFFFFFF comes back as 0x803FFFFF.
    QTest::newRow("none") << 0u << 0u;
    QTest::newRow("first reason") << 1u << 1u;
    QTest::newRow("bits 0-21") << 0x003FFFFFu << 0x003FFFFFu;
    QTest::newRow("bit 31 alone") << 0x80000000u << 0x80000000u;
    QTest::newRow("mixed") << 0x80200005u << 0x80200005u;
    QTest::newRow("bits 22-30 have no box") << 0x7FC00000u << 0u;
    QTest::newRow("all bits") << 0xFFFFFFFFu << 0x803FFFFFu;
}

void TestReasonCodes::roundTrip()
{
    QFETCH(quint32, code);
    QFETCH(quint32, expected);

    TfmReasonCodes dialog;
    // Starting with every box checked means a row such as none, 0 expecting 0, fails if SetCode
    // only ever checks boxes.
    dialog.SetCode(0xFFFFFFFFu);
    dialog.SetCode(code); // clears the boxes of unset bits too
    QCOMPARE(dialog.GetCode(), expected);
}

void TestReasonCodes::boxesAndTexts()
{
    TfmReasonCodes dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("fmReasonCodes"));
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Коды причин изменения сведений о ККТ"));
    QCOMPARE(dialog.ScrollBox()->objectName(), QStringLiteral("scrlbx"));

    // Box chk i stands for bit bits[i]; 23 entries give chk0 to chk22, and chk22 is bit 31, as
    // checked below.
    const QList<int> &bits = ReasonCodeExBits();
    QCOMPARE(bits.size(), 23);
    for (int i = 0; i < bits.size(); ++i) {
        QCheckBox *box = dialog.findChild<QCheckBox *>(QStringLiteral("chk%1").arg(i));
        QVERIFY(box);
        QCOMPARE(box, dialog.BoxForBit(bits.at(i)));
        QCOMPARE(box->text(), ReasonCodeExCaption(bits.at(i)));
    }
    QCOMPARE(dialog.BoxForBit(31)->objectName(), QStringLiteral("chk22"));
    QCOMPARE(dialog.BoxForBit(31)->text(), QString::fromUtf8("32. Иные причины"));
    QCOMPARE(dialog.BoxForBit(0)->text(), QString::fromUtf8("1. Замена фискального накопителя"));
    // Bit 22 lies in the range with no box, so BoxForBit gives null rather than some other box.
    QVERIFY(!dialog.BoxForBit(22));

    // Report texts drop the leading number.
    QCOMPARE(ReasonCodeExText(0), QString::fromUtf8("Замена фискального накопителя"));
    QCOMPARE(ReasonCodeExText(9),
             QString::fromUtf8(
                 "Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)"));
    QCOMPARE(ReasonCodeExText(21), QString::fromUtf8("Изменение версии ФФД"));
    QCOMPARE(ReasonCodeExText(31), QString::fromUtf8("Иные причины"));
    // A bit with no box, here 22, gives an empty report text.
    QVERIFY(ReasonCodeExText(22).isEmpty());

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
    QVERIFY(ok);
    QVERIFY(ok->isDefault());
}

void TestReasonCodes::savedBoxStatesSurviveANewDialog()
{
    {
        // The settings are read only after this scope ends and the dialog is gone.
        TfmReasonCodes dialog(nullptr, true);
        dialog.SetCode(0x80000005u);
    }
    {
        QSettings settings = BenchSettings();
        // Keys join the dialog, scroll area and box names; 0x80000005 sets bits 0, 2 and 31, so
        // chk0 and chk22 are true and chk1 false.
        settings.beginGroup(QStringLiteral("Kelvar/A4/Param"));
        QCOMPARE(settings.value(QStringLiteral("fmReasonCodes.scrlbx.chk0")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("fmReasonCodes.scrlbx.chk1")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("fmReasonCodes.scrlbx.chk22")).toBool(), true);
    }
    // A new persisting dialog starts from the saved states, so GetCode returns the mask set in the
    // earlier one.
    TfmReasonCodes again(nullptr, true);
    QCOMPARE(again.GetCode(), 0x80000005u);
}

void TestReasonCodes::dialogWithoutPersistenceNeitherLoadsNorSaves()
{
    {
        TfmReasonCodes bench(nullptr, true);
        bench.SetCode(0x6u);
    }
    {
        // With default arguments the dialog starts empty although 0x6 is saved, and its own
        // SetCode leaves that saved state alone, as the last dialog shows.
        TfmReasonCodes wizard;
        QCOMPARE(wizard.GetCode(), 0u);
        wizard.SetCode(0x80000000u);
    }
    TfmReasonCodes bench(nullptr, true);
    QCOMPARE(bench.GetCode(), 0x6u);
}

void TestReasonCodes::wheelScrolls_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("overBox");

    QTest::newRow("over the list") << false << false;
    QTest::newRow("over a box") << false << true;
    // The captions wrap, so the list has no sideways direction to scroll:
    // Shift+wheel scrolls it down and up as well.
    QTest::newRow("with shift") << true << false;
}

void TestReasonCodes::wheelScrolls()
{
    QFETCH(bool, shift);
    QFETCH(bool, overBox);

    TfmReasonCodes dialog;
    // A small height leaves most of the 23 boxes out of view, so the vertical bar has room to
    // scroll.
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QScrollBar *vertical = dialog.ScrollBox()->verticalScrollBar();
    QScrollBar *horizontal = dialog.ScrollBox()->horizontalScrollBar();
    // Waits for the layout to settle after showing; 240 is the room the two notches downward need.
    QTRY_VERIFY(vertical->maximum() >= 240);

    // Sending to a box checks that a wheel over a caption still scrolls the list, not only a wheel
    // over its empty space.
    QWidget *target = overBox ? static_cast<QWidget *>(dialog.BoxForBit(0)) : dialog.ScrollBox()->viewport();
    const QPointF pos(5, 5);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    auto wheel = [&](int delta) {
        // The delta is always vertical; in the Shift row the list must still move down and up
        // while the horizontal bar stays at 0.
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };

    wheel(-120); // one notch towards the end
    // One notch of 120 moves the list by 120 pixels, so two reach 240 and one back returns to 120.
    QCOMPARE(vertical->value(), 120);
    wheel(-120);
    QCOMPARE(vertical->value(), 240);
    wheel(120);
    QCOMPARE(vertical->value(), 120);
    QCOMPARE(horizontal->value(), 0);
}

// Every caption shows whole, however long, in the dialog's own size and in
// a narrow one: each box is as tall as its wrapped caption needs, no wider
// than the list, and the list never needs sideways scrolling.
void TestReasonCodes::captionsShowWhole_data()
{
    QTest::addColumn<int>("width");
    // 0 keeps the size the dialog gives itself; 320 forces a width at which long captions have to
    // wrap.
    QTest::newRow("own size") << 0;
    QTest::newRow("narrow") << 320;
}

void TestReasonCodes::captionsShowWhole()
{
    QFETCH(int, width);

    TfmReasonCodes dialog;
    if (width > 0)
        dialog.resize(width, dialog.height());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog must fit within 1366 by 738; on failure the message shows its actual size.
    QVERIFY2(dialog.width() <= 1366 && dialog.height() <= 738,
             qPrintable(QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height())));

    const QWidget *viewport = dialog.ScrollBox()->viewport();
    // QTRY waits for the layout; the inner widget matching the viewport width is what leaves the
    // horizontal bar a maximum of 0.
    QTRY_COMPARE(dialog.ScrollBox()->widget()->width(), viewport->width());
    QCOMPARE(dialog.ScrollBox()->horizontalScrollBar()->maximum(), 0);
    // The first box's font stands for every box when a caption is measured on one line.
    const QFontMetrics metrics = dialog.BoxForBit(0)->fontMetrics();
    for (const int bit : ReasonCodeExBits()) {
        QCheckBox *box = dialog.BoxForBit(bit);
        QVERIFY(box->hasHeightForWidth());
        QVERIFY(box->width() <= viewport->width());
        // heightForWidth gives the height the wrapped caption needs at the box's width, so a
        // shorter box would cut off text.
        QVERIFY2(box->height() >= box->heightForWidth(box->width()), qPrintable(box->text()));
        // A caption wider than the list takes more than one line.
        if (metrics.horizontalAdvance(box->text()) > viewport->width())
            QVERIFY2(box->height() >= 2 * metrics.lineSpacing(), qPrintable(box->text()));
    }
}

// The dialog tests show widgets, so they need the full GUI application that QTEST_MAIN makes.
QTEST_MAIN(TestReasonCodes)
#include "tst_reasoncodes.moc"
