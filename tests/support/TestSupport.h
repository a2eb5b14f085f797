#pragma once
// What every widget test shares (header only; the tests that use it link
// common, directly or through emulator_ui or the page libraries): the source's
// texts, controls by object name, a window that takes the focus, the user's answers to questions,
// notices, error reports and file dialogs (through the hooks of
// common/Questions.h and common/FileDialogs.h), a modal dialog of the
// program's own answered when it opens, and a throw-away home (and, if asked,
// a laptop's screen) for a whole test program.
//
// The answerers put back the hook they replaced when they go, so they nest:
// a test object's TErrorReports records the error reports of every test while
// a test's own TQuestionAnswerer answers its questions.

#include "common/FileDialogs.h"
#include "common/Gettext.h"
#include "common/Questions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <clocale>
#include <functional>
#include <libintl.h>

// A text of the source (UTF-8), such as the Russian texts the programs show.
inline QString R(const char *text) { return QString::fromUtf8(text); }

// Makes _() answer in a language ("en" or "ru") from the catalogue the build
// compiles beside the test programs, as the test bench does when it starts.
// Returns false when the English catalogue is not there.
inline bool UseCatalogueLanguage(const char *language)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/locale");
    bindtextdomain(KelvarTextDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(KelvarTextDomain, "UTF-8");
    // glibc ignores LANGUAGE under the plain "C" message locale.
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    qputenv("LANGUAGE", language);
    textdomain(KelvarTextDomain); // forgets translations looked up before
    return QFileInfo::exists(folder + QStringLiteral("/en/LC_MESSAGES/KelvarTst.mo"));
}

// Whether text holds a Cyrillic letter (a text left untranslated).
inline bool HasCyrillic(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

// The child of root named name; ends the test program when there is none
// (a renamed control breaks saved values, so it must not go unnoticed).
template <class W> W *Child(QWidget *root, const char *name)
{
    W *w = root->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

// Clicks the button (push button or check box) named name.
inline void Click(QWidget *root, const char *name) { Child<QAbstractButton>(root, name)->click(); }

// Shows a top-level widget and makes it the active window, so focus works
// under the offscreen platform.
inline bool ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Answers every question and notice (common/Questions.h) asked while it
// lives with Answer, in place of the user, and keeps what each one showed.
// Error notices (the general error report) go on to the hook it replaced when
// there was one (a TErrorReports of the test object), else they are kept too.
class TQuestionAnswerer
{
public:
    explicit TQuestionAnswerer(bool answer = true) : Answer(answer)
    {
        FEarlier = SetQuestionHook([this](const TQuestion &question) {
            if (question.Kind == TQuestionKind::Critical && FEarlier)
                return FEarlier(question);
            Asked << question;
            return Answer;
        });
    }
    ~TQuestionAnswerer() { SetQuestionHook(FEarlier); }
    TQuestionAnswerer(const TQuestionAnswerer &) = delete;
    TQuestionAnswerer &operator=(const TQuestionAnswerer &) = delete;

    bool Answer;
    QList<TQuestion> Asked;

private:
    TQuestionHook FEarlier;
};

// Records what the general error report (common/ErrorReport.h) shows while it
// lives, in place of its message box. Other questions and notices go on to
// the hook it replaced; with none, nothing would answer them, and the test
// fails.
class TErrorReports
{
public:
    explicit TErrorReports(std::function<void(const QString &)> onReport)
    {
        FEarlier = SetQuestionHook([this, onReport](const TQuestion &question) {
            if (question.Kind == TQuestionKind::Critical) {
                onReport(question.Text);
                return true;
            }
            if (FEarlier)
                return FEarlier(question);
            QTest::qFail(qPrintable(QStringLiteral("a question nobody answers: ") + question.Text), __FILE__, __LINE__);
            return false;
        });
    }
    // Appends each report to into.
    explicit TErrorReports(QStringList *into) : TErrorReports([into](const QString &text) { *into << text; }) {}
    ~TErrorReports() { SetQuestionHook(FEarlier); }
    TErrorReports(const TErrorReports &) = delete;
    TErrorReports &operator=(const TErrorReports &) = delete;

private:
    TQuestionHook FEarlier;
};

// Answers every file dialog (common/FileDialogs.h) opened while it lives: the
// file name typed and the filter chosen (its position), or Cancel. Opened
// tells whether one opened, Proposed is the name it offered first (with its
// default suffix, as the dialog shows it), Asked what each one showed.
class TFileDialogAnswer
{
public:
    explicit TFileDialogAnswer(const QString &fileName, int filter = 0, bool accept = true)
    {
        FEarlier = SetFileDialogHook(
            [this, fileName, filter, accept](const TFileDialogRequest &request, QString &name, int &chosen) {
                Opened = true;
                Proposed = WithDefaultSuffix(QFileInfo(request.Proposed).fileName(), request.Suffix);
                Asked << request;
                name = fileName;
                chosen = filter;
                return accept;
            });
    }
    ~TFileDialogAnswer() { SetFileDialogHook(FEarlier); }
    TFileDialogAnswer(const TFileDialogAnswer &) = delete;
    TFileDialogAnswer &operator=(const TFileDialogAnswer &) = delete;

    bool Opened = false;
    QString Proposed;
    QList<TFileDialogRequest> Asked;

private:
    TFileDialogHook FEarlier;
};

// Runs action on the next modal dialog of the program's own (not a question
// box or a file dialog: those have their hooks above) that opens while it
// lives, once the dialog's own event loop runs; the action must close it.
// Opened tells whether one opened.
class TModalDialogAnswer : public QObject
{
public:
    explicit TModalDialogAnswer(std::function<void(QWidget *)> action) : FAction(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~TModalDialogAnswer() override { qApp->removeEventFilter(this); }
    TModalDialogAnswer(const TModalDialogAnswer &) = delete;
    TModalDialogAnswer &operator=(const TModalDialogAnswer &) = delete;

    bool Opened() const { return FOpened; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || FOpened || !window || !window->isWindow() || !window->isModal())
            return false;
        FOpened = true;
        qApp->removeEventFilter(this);
        // Queued: the dialog's exec loop runs it, after show() returned.
        QPointer<QWidget> dialog(window);
        QMetaObject::invokeMethod(
            this, [this, dialog] { FAction(dialog.data()); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget *)> FAction;
    bool FOpened = false;
};

// A temporary folder that holds the user's home for a whole test program:
// Use() points the settings and data folders (XDG_CONFIG_HOME,
// XDG_DATA_HOME) at folders in it, so nothing the test writes stays;
// false when the folder could not be made.
class TThrowAwayHome : public QTemporaryDir
{
public:
    bool Use() const
    {
        if (!isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(filePath(QStringLiteral("data"))));
        return true;
    }
};

// The screen a test program runs on: the offscreen platform's own, the
// work area of a laptop's screen, 1366 x 768 less a task bar of 30 pixels,
// for tests of what windows show at their first size, or a wide screen of
// 1920 x 1080, for tests of how pages use room to spare.
enum class TTestScreen { Default, Laptop, Wide };
inline const QSize LaptopWorkArea(1366, 738);
inline const QSize WideScreen(1920, 1080);

// Before the application object: under the offscreen platform the screen
// takes the given size (its description is written to configFile, which
// must live as long as the application object).
inline void UseScreenOfSize(const QString &configFile, const QSize &size)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configFile));
}

// The laptop's work area as the screen (see UseScreenOfSize).
inline void UseLaptopScreen(const QString &configFile) { UseScreenOfSize(configFile, LaptopWorkArea); }

// The main function of a test program that writes the user's files (saved
// values, the language file): the config and data folders are a throw-away
// home for the whole run.
//   int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestMainWindow>(argc, argv); }
template <class TestObject> int RunInThrowAwayHome(int argc, char *argv[], TTestScreen screen = TTestScreen::Default)
{
    TThrowAwayHome home;
    home.Use();
    if (screen != TTestScreen::Default)
        UseScreenOfSize(home.filePath(QStringLiteral("screen.json")),
                        screen == TTestScreen::Laptop ? LaptopWorkArea : WideScreen);
    QApplication app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}
