#pragma once
// Helpers shared by the shell's tests.

#include <QApplication>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// Answers the next modal message box (pressing its default button) and
// keeps its title and text; the box's exec() then returns normally.
class TMessageBoxCloser : public QObject
{
public:
    QString title;
    QString text;
    int seen = 0;

    TMessageBoxCloser()
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++seen;
            title = box->windowTitle();
            text = box->text();
            box->done(QMessageBox::Ok);
        });
        FTimer.start(5);
    }

private:
    QTimer FTimer;
};

// Shows a top-level widget and makes it the active window, so focus works
// under the offscreen platform.
inline bool ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
