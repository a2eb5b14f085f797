#pragma once
// Helpers of the FN page tests: widgets by object name, the report memo's
// lines and an answerer for the modal boxes and dialogs the pages open.

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The child of root named name; fails the test when there is none.
template <class W>
W *Child(QWidget *root, const char *name)
{
    W *w = root->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

inline void Click(QWidget *root, const char *button)
{
    Child<QPushButton>(root, button)->click();
}

// The memo's lines; none for an empty memo.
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

const QString ReportSeparator = QLatin1Char(' ') + QString(40, QLatin1Char('-'));

// Runs Action on every modal window that opens while it lives (a message
// box or a dialog in its exec loop); the action must close it.
class TModalAnswerer : public QObject
{
public:
    explicit TModalAnswerer(std::function<void(QWidget *)> Action) : FAction(std::move(Action))
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                FLast = nullptr; // the same dialog may open again
                return;
            }
            if (modal == FLast)
                return;
            FLast = modal;
            ++seen;
            FAction(modal);
        });
        FTimer.start(5);
    }

    int seen = 0;

private:
    std::function<void(QWidget *)> FAction;
    QPointer<QWidget> FLast;
    QTimer FTimer;
};

// What a message box showed, and the button that answered it.
struct TBoxAnswer
{
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers message boxes with Button and keeps what the last one showed.
inline std::unique_ptr<TModalAnswerer> AnswerBoxes(QMessageBox::StandardButton Button, TBoxAnswer *Seen)
{
    return std::make_unique<TModalAnswerer>([Button, Seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        Seen->title = box->windowTitle();
        Seen->text = box->text();
        Seen->defaultButton = box->standardButton(box->defaultButton());
        box->button(Button)->click();
    });
}
