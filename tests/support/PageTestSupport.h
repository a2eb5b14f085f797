#pragma once
// What the tests of the test bench's pages share (header only; the tests
// that use it link the page libraries, which bring bench_driver and common):
// controls by object name, the report memo's lines and the report line
// formats, a window that takes the focus, the question hook answered, one
// modal dialog answered, a file dialog answered whenever it opens, the
// recording driver installed as the component of
// Driver(), and a throw-away home (and, if asked, a laptop's screen) for a
// whole test program.

#include "Questions.h"
#include "RecordingDriver.h"
#include "TarvoComponent.h"
#include "untDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QPlainTextEdit>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// The child of root named name; ends the test program when there is none
// (a renamed control breaks saved values, so it must not go unnoticed).
template <class W>
W *Child(QWidget *root, const char *name)
{
    W *w = root->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

// Clicks the button (push button or check box) named name.
inline void Click(QWidget *root, const char *name)
{
    Child<QAbstractButton>(root, name)->click();
}

// The lines of the page's memo ("Memo"); none for an empty memo.
inline QStringList MemoLines(QWidget *page)
{
    const QString text = Child<QPlainTextEdit>(page, "Memo")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A labelled report line: a space, the label padded to width, ": ", value.
inline QString ReportLine(const QString &label, const QString &value, int width = 24)
{
    return QLatin1Char(' ') + label.leftJustified(width) + QStringLiteral(": ") + value;
}

// A report separator: a space and length hyphens.
inline QString ReportSeparator(int length = 40)
{
    return QLatin1Char(' ') + QString(length, QLatin1Char('-'));
}

// Shows a top-level widget and makes it the active window, so focus works
// under the offscreen platform.
inline bool ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Answers every question (common/Questions.h) asked while it lives with
// answer, in place of the user, and keeps what each one showed.
class TQuestionAnswerer
{
public:
    explicit TQuestionAnswerer(bool answer = true)
    {
        SetQuestionHook([this, answer](const TQuestion &question) {
            Asked << question;
            return answer;
        });
    }
    ~TQuestionAnswerer() { SetQuestionHook({}); }
    TQuestionAnswerer(const TQuestionAnswerer &) = delete;
    TQuestionAnswerer &operator=(const TQuestionAnswerer &) = delete;

    QList<TQuestion> Asked;
};

// Runs action on the modal dialog that the code run next opens (its exec
// loop starts the zero timer); the action must close it. The dialog is null
// when none opened.
inline void OnNextModalDialog(QObject *context, std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, context, [action] { action(QApplication::activeModalWidget()); });
}

// Answers the next file dialog the code run next opens, whenever it opens
// (a page that lets events through while it works would fire the one-shot
// timer of OnNextModalDialog too early): the file name typed and the filter
// chosen (its position), or cancels. Keeps the name the dialog proposed;
// Opened tells whether one opened at all.
class TSaveDialogAnswer
{
public:
    TSaveDialogAnswer(const QString &FileName, int Filter = 0, bool Accept = true)
    {
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, [this, FileName, Filter, Accept] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            FTimer.stop();
            Opened = true;
            Proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (!Accept) {
                dialog->reject();
                return;
            }
            dialog->selectNameFilter(dialog->nameFilters().value(Filter));
            dialog->selectFile(FileName);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        FTimer.start();
    }

    TSaveDialogAnswer(const TSaveDialogAnswer &) = delete;
    TSaveDialogAnswer &operator=(const TSaveDialogAnswer &) = delete;

    bool Opened = false;
    QString Proposed;

private:
    QTimer FTimer;
};

// Installs recording drivers as the component of Driver(): every driver
// object created from then on is a new recording driver, set up by setup
// first (its initial state). Destroying the fixture frees the driver object
// and restores the component.
class TRecordingDriverFixture
{
public:
    explicit TRecordingDriverFixture(std::function<void(TRecordingDriver &)> setup = {})
    {
        TarvoComponent::SetFactoryOverride([this, setup]() -> ITarvo51 * {
            FRecorder = new TRecordingDriver;
            if (setup)
                setup(*FRecorder);
            return FRecorder;
        });
    }
    ~TRecordingDriverFixture()
    {
        FreeDriver();
        TarvoComponent::SetFactoryOverride({});
    }
    TRecordingDriverFixture(const TRecordingDriverFixture &) = delete;
    TRecordingDriverFixture &operator=(const TRecordingDriverFixture &) = delete;

    // The recording driver behind Driver() (created when there is none).
    TRecordingDriver &Recorder()
    {
        Driver();
        return *FRecorder;
    }
    // A fresh driver object: the current one is freed, the next created.
    TRecordingDriver &Restart()
    {
        FreeDriver();
        return Recorder();
    }

private:
    TRecordingDriver *FRecorder = nullptr;
};

// The screen a test program runs on: the offscreen platform's own, or the
// work area of a laptop's screen, 1366 x 768 less a task bar of 30 pixels,
// for tests of what windows show at their first size.
enum class TTestScreen { Default, Laptop };
inline const QSize LaptopWorkArea(1366, 738);

// Before the application object: under the offscreen platform the screen
// becomes the laptop's work area (its description is written to
// configFile, which must live as long as the application object).
inline void UseLaptopScreen(const QString &configFile)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(LaptopWorkArea.width())
                   .arg(LaptopWorkArea.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configFile));
}

// The main function of a test program that writes the user's files (saved
// values, the language file): the config and data folders are a throw-away
// home for the whole run.
//   int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestMainWindow>(argc, argv); }
template <class TestObject>
int RunInThrowAwayHome(int argc, char *argv[], TTestScreen screen = TTestScreen::Default)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    if (screen == TTestScreen::Laptop)
        UseLaptopScreen(home.filePath(QStringLiteral("screen.json")));
    QApplication app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}
