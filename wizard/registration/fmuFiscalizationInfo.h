#pragma once
// TfmFiscalizationInfo ("Печать чека о фискализации"): the registration as
// the device reports it, laid out for its paper, to be printed on the
// device for the OFD's personal account or saved to a text file. Back is
// off here: the registration is done and is not made again.

#include "slip.h"
#include "untParamPage.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfmFiscalizationInfo : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmFiscalizationInfo(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

    // Prints the report's lines on the device, feeds and cuts.
    void PrintReport();
    // Writes the report's lines to FileName in windows-1251, whole or not
    // at all; a failure raises EDriverError.
    void SaveReport(const QString &FileName) const;

    // Characters per line of font 1 as the device reports it (40 when it
    // reports no character width or a line under one character).
    static int LineWidth();

private:
    // Shows the report's lines; printing and saving are on only while there
    // are some.
    void ShowReport(const QStringList &Lines);
    void btnSaveClick();

    QLabel *lbl1;
    QLabel *lbl2;
    QLabel *lbl3;
    QPlainTextEdit *Memo;
    QPushButton *btnPrintReceipt;
    QPushButton *btnSave;
    QPushButton *btnSaveZ7;
    TSlip FSlip;
};
