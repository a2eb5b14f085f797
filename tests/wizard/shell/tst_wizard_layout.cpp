// What the wizard's window shows on a laptop's screen (1366 x 768 less a
// task bar): the window fits with room for its title bar, every page fits
// the window's page frame, and the time-zone hint of the work-mode page
// shows whole for every zone, on the page as a re-registration shows it
// (its tallest state).

#include "RecordingDriver.h"
#include "WizardTestSupport.h"
#include "driver/TarvoComponent.h"
#include "wizard/registration/fmuWorkMode.h"
#include "wizard/shell/untWizardDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

namespace {

// The most the window may be tall: the laptop's work area less a title bar.
constexpr int MaxWindowHeight = 680;

QString SizeText(const QSize &Size) { return QStringLiteral("%1x%2").arg(Size.width()).arg(Size.height()); }

} // namespace

class TestWizardLayout : public QObject, private TWizardTestBase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowFitsTheScreen();
    void everyPageFitsTheFrame();
    void timeZoneHintShowsWhole_data();
    void timeZoneHintShowsWhole();

private:
    QWidget *Site() const { return FWindow->findChild<QWidget *>(QStringLiteral("pnlSite")); }
};

void TestWizardLayout::initTestCase()
{
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TRecordingDriver; });
}

void TestWizardLayout::init()
{
    OpenWizard(WizardPageList());
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
}

void TestWizardLayout::cleanup() { CloseWizard(); }

void TestWizardLayout::windowFitsTheScreen()
{
    const QSize screen = FWindow->screen()->availableSize();
    QCOMPARE(screen, LaptopWorkArea);
    QVERIFY2(FWindow->height() <= MaxWindowHeight && FWindow->width() <= screen.width(),
             qPrintable(SizeText(FWindow->size())));
    QVERIFY2(FWindow->minimumSizeHint().height() <= MaxWindowHeight, qPrintable(SizeText(FWindow->minimumSizeHint())));
}

void TestWizardLayout::everyPageFitsTheFrame()
{
    const QSize site = Site()->size();
    for (int i = 0; i < FWindow->Pages().GetCount(); ++i) {
        const QWidget *page = FWindow->Pages().GetItem(i);
        const QSize needed = page->minimumSizeHint();
        QVERIFY2(needed.width() <= site.width() && needed.height() <= site.height(),
                 qPrintable(page->objectName() + QStringLiteral(" needs ") + SizeText(needed) + QStringLiteral(" in ") +
                            SizeText(site)));
    }
}

void TestWizardLayout::timeZoneHintShowsWhole_data()
{
    QTest::addColumn<int>("entry");
    const QStringList zones = TfmWorkMode::TimeZoneNames();
    for (int entry = 0; entry < zones.size(); ++entry)
        QTest::addRow("entry %d", entry) << entry;
}

void TestWizardLayout::timeZoneHintShowsWhole()
{
    QFETCH(int, entry);
    TRegParams &p = Controller().RegParams;
    p.FirstTime = false;
    p.NewFN = false;
    p.FFD = 4;
    // The model parameters answer 18: the FN table keeps its number.
    static_cast<TRecordingDriver *>(Driver().Component())
        ->setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, 18);
    const int index = FWindow->Pages().PageIndexByClass(&TfmWorkMode::staticMetaObject);
    FWindow->ShowPage(index);
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
    QWidget *page = Shown();
    QVERIFY(Child<QComboBox>(page, "cbReasonCode")->isVisible());

    Child<QComboBox>(page, "cbTimeZone")->setCurrentIndex(entry);
    auto *hint = Child<QLabel>(page, "lblTimeZoneHint");
    QCOMPARE(hint->text(), TfmWorkMode::TimeZoneHint(entry));
    QTRY_VERIFY2(hint->height() >= hint->heightForWidth(hint->width()),
                 qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                .arg(hint->text())
                                .arg(hint->heightForWidth(hint->width()))
                                .arg(hint->height())));
    QVERIFY(page->rect().contains(hint->geometry().translated(hint->parentWidget()->mapTo(page, QPoint()))));
}

int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestWizardLayout>(argc, argv, TTestScreen::Laptop); }
#include "tst_wizard_layout.moc"
