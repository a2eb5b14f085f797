/*
 * Gives the FN pages their shared helpers. A key filter is installed on a line edit and, on each
 * key press, reads a typing limit kept as a dynamic property of that edit, so SetNumberKeyPress
 * and SetTypingLimit can be called in either order. The memo helpers build a read-only report view
 * and load text into it. Saving goes through QSaveFile, so the target is replaced only after a
 * complete write.
 */
#include "untFNPage.h"

#include "TarvoError.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>

namespace {

// An edit without this property reads a limit of 0, which means no limit.
const char *const TypingLimitProperty = "FNTypingLimit";

// Swallows typed characters that are not digits or "." and, with a typing
// limit set, characters beyond it.
class TNumberKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key, and returning false passes it on.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(Watched);
        const QString text = static_cast<QKeyEvent *>(Event)->text();
        // Keys without text, such as arrows and Delete, pass unchanged.
        if (!edit || text.isEmpty())
            return false;
        const QChar ch = text.at(0);
        // Backspace, tab and the control characters of shortcuts.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
        const bool accepted = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.');
        if (!accepted)
            return true;
        const int limit = TypingLimit(edit);
        // Selected text is about to be replaced, so it does not count toward the limit. With limit
        // 4, "1234" and "34" selected gives 2 < 4 and the key is accepted; with nothing selected,
        // 4 >= 4 and the key is swallowed.
        return limit > 0 && edit->text().size() - edit->selectedText().size() >= limit;
    }
};

} // namespace

void SetNumberKeyPress(QLineEdit *Edit)
{
    // The filter is parented to the edit, so it is deleted with the edit.
    Edit->installEventFilter(new TNumberKeyFilter(Edit));
}

void SetTypingLimit(QLineEdit *Edit, int MaxLength)
{
    Edit->setProperty(TypingLimitProperty, MaxLength);
}

int TypingLimit(const QLineEdit *Edit)
{
    return Edit->property(TypingLimitProperty).toInt();
}

QPlainTextEdit *NewReportMemo(QWidget *Parent, const char *Name)
{
    auto *memo = new QPlainTextEdit(Parent);
    memo->setObjectName(QLatin1String(Name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return memo;
}

void ShowMemoTop(QPlainTextEdit *Memo)
{
    Memo->moveCursor(QTextCursor::Start);
    Memo->ensureCursorVisible();
}

void SetMemoText(QPlainTextEdit *Memo, const QString &Text)
{
    QString text = Text;
    // Only "\r\n" pairs are changed; a lone "\r" stays.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo->setPlainText(text);
}

void SaveTextFile(const QString &FileName, const QString &Text)
{
    QSaveFile file(FileName);
    // If open or commit fails, the target file keeps its old contents and the save file's error
    // text goes into the message.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        // Text mode turns "\n" into the platform's line end, and a final line end is added.
        stream << Text << Qt::endl;
        stream.flush();
        if (file.commit())
            return;
    }
    throw EDriverError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

void SaveMemoAs(QWidget *Parent, QPlainTextEdit *Memo)
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("*.txt"), QStringLiteral("*.*")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Cancelling the dialog saves nothing and raises nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveTextFile(dialog.selectedFiles().constFirst(), Memo->toPlainText());
}

bool AskOkCancel(QWidget *Parent, const QString &Title, const QString &Text, bool CancelIsDefault)
{
    QString text = Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(QMessageBox::Warning, Title, text, QMessageBox::Ok | QMessageBox::Cancel, Parent);
    box.setObjectName(QStringLiteral("mbQuestion"));
    // The default button is the one Enter presses.
    box.setDefaultButton(CancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}
