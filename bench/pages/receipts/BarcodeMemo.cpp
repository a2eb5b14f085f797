/*
 * Converts between the group separator character and its visible six-character mark in the
 * marking-code memo. The input paths (a key press, and a paste or drop) turn separators into
 * marks. CodeText turns marks back into separators when the code is read out.
 */
#include "BarcodeMemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

namespace {
const QChar GroupSeparator(0x1D);
const QString SeparatorMark = QStringLiteral("<0x1D>");
} // namespace

QString GroupSeparatorsToMarks(const QString &Text)
{
    QString result = Text;
    return result.replace(GroupSeparator, SeparatorMark);
}

TBarcodeMemo::TBarcodeMemo(QWidget *parent) : QPlainTextEdit(parent) {}

QString TBarcodeMemo::PlainCode() const
{
    QString text = toPlainText();
    // Both carriage returns and line feeds are removed, so a code wrapped or split over lines
    // reads as one string.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString TBarcodeMemo::CodeText() const
{
    QString text = PlainCode();
    // For example, "01<0x1d>21" becomes "01", the separator character, then "21".
    return text.replace(SeparatorMark, QString(GroupSeparator), Qt::CaseInsensitive);
}

void TBarcodeMemo::keyPressEvent(QKeyEvent *event)
{
    // The editor intercepts only a key whose text is exactly the separator; every other key goes
    // to the base editor.
    if (event->text() == QString(GroupSeparator)) {
        insertPlainText(SeparatorMark); // the caret ends after the mark
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TBarcodeMemo::insertFromMimeData(const QMimeData *source)
{
    // Null or non-text data goes to the base handler unchanged.
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = GroupSeparatorsToMarks(source->text());
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is rewritten only when the pasted data is the clipboard's own and the
    // conversion changed it, so a drop from elsewhere leaves the clipboard alone.
    if (clipboard && source == clipboard->mimeData() && text != source->text())
        clipboard->setText(text);
    insertPlainText(text);
}
