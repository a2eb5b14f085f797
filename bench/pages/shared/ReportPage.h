#pragma once
// TReportPage: a page whose commands write a report into its memo (the FN
// pages, the status pages and the later report pages). A command clears the
// memo, writes its lines inside the command bracket and shows the memo from
// its first line:
//
//   void TfmBeep::btnStatusClick()
//   {
//       RunReport([](TFNReport &report) {
//           Check(Driver().GetShortECRStatus());
//           report.AddLine(_("Режим"), Driver().ECRMode());
//       });
//   }
//
// A command that ends early (Check, an error) leaves the memo as far as it
// got, scrolled to the lines written last.

#include "untPages.h"

#include <functional>

class QPlainTextEdit;
class TFNReport;

// Where the memo shows its report when the command ends normally.
enum class TReportView {
    FromTop,  // the first line (a report starts with its heading)
    AsWritten // where the writing left it: the last lines
};

class TReportPage : public TPage
{
    Q_OBJECT

public:
    explicit TReportPage(QWidget *parent = nullptr);

    // Writes the memo's lines to FileName (UTF-8, platform line ends), whole
    // or not at all; a file that cannot be written raises EDriverError with
    // the system's reason.
    void SaveToFile(const QString &FileName);

protected:
    // Creates the report memo "Memo" (read-only, fixed-pitch font, no line
    // wrapping); called where the memo belongs in the page's tab order.
    QPlainTextEdit *CreateMemo();

    // The command bracket of a report: the memo cleared, Body, the memo
    // shown as View says. The builder's lines go into the memo.
    void RunReport(const std::function<void(TFNReport &)> &Body, TReportView View = TReportView::FromTop);
    void RunReport(const std::function<void()> &Body, TReportView View = TReportView::FromTop);

    // Sets the memo's whole text (a document's text); "\r\n" line breaks
    // become the memo's own and a group separator (0x1D) of a marking code
    // shows as "<GS>".
    void SetMemoText(const QString &Text);
    // Moves the memo's caret to its first line and scrolls there.
    void ShowMemoTop();

    // The "save as" command: asks for a file name (default extension
    // ".txt", filters "*.txt" and "*.*", overwrite prompt) and saves the
    // memo there; a failure goes to the general error report.
    void SaveAs();

    QPlainTextEdit *Memo = nullptr;
};
