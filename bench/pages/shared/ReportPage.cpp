/*
 * Gives a report page its read-only memo and the command bracket that fills it. A command clears
 * the memo, runs its body and can scroll back to the first line. The builder overload wraps the
 * body with a TFNReport made on the same memo, so its lines land there. SetMemoText, SaveToFile
 * and SaveAs all read or write that one memo, so CreateMemo must come first.
 */
#include "ReportPage.h"

#include "FNReport.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "driver/TarvoError.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

TReportPage::TReportPage(QWidget *parent) : TPage(parent) {}

QPlainTextEdit *TReportPage::CreateMemo()
{
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return Memo;
}

void TReportPage::RunReport(const std::function<void()> &Body, TReportView View)
{
    // If Body throws, the lambda stops before ShowMemoTop, so the memo keeps the lines written so
    // far and the scroll position the writing left.
    RunCommand([&] {
        Memo->clear();
        Body();
        if (View == TReportView::FromTop)
            ShowMemoTop();
    });
}

void TReportPage::RunReport(const std::function<void(TFNReport &)> &Body, TReportView View)
{
    RunReport(
        [&] {
            // A fresh builder is made for each command and lives only for that command's body.
            TFNReport report(Memo);
            Body(report);
        },
        View);
}

void TReportPage::SetMemoText(const QString &Text)
{
    QString text = Text;
    // This runs before the memo gets the text, so "\r\n" pairs do not show as doubled breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A marking code's group separators are invisible characters: shown as
    // a mark, the parts of the code stay apart.
    text.replace(QChar(0x1D), QLatin1String("<GS>"));
    Memo->setPlainText(text);
}

void TReportPage::ShowMemoTop()
{
    Memo->moveCursor(QTextCursor::Start);
    Memo->ensureCursorVisible();
}

void TReportPage::SaveToFile(const QString &FileName)
{
    QString error;
    // A final newline is added after the memo's last line, and the Text flag is passed on for the
    // file's line ends.
    if (!SaveFileData(FileName, (Memo->toPlainText() + QLatin1Char('\n')).toUtf8(), &error, QIODevice::Text))
        throw EDriverError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, error));
}

void TReportPage::SaveAs()
{
    // A cancelled file dialog saves nothing; an error from SaveToFile is reported by Guarded and
    // not raised further.
    Guarded([this] {
        QString fileName;
        if (AskSaveFileName(this, fileName, {QStringLiteral("*.txt"), QStringLiteral("*.*")}, QStringLiteral("txt")))
            SaveToFile(fileName);
    });
}
