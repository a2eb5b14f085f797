#pragma once
// TfmFullStatus ("Полное состояние"): one long report of the device — the
// long and short status, the device parameters, every device table and
// every cash and operation register — that the user can interrupt and save
// to a text file.
//
// The report runs on the GUI thread inside the command bracket and lets
// pending window messages run between its steps, before every table field
// and before every register, so "Прервать" can be pressed. Every stop (the
// user, a failing checked call, a failing cash register) ends the report
// quietly with the stop's message as the memo's last line.

#include "ReportPage.h"
#include "untRegisterReport.h"

class QPushButton;
class TDriver;
class TStatusReport;
struct TStatusCaps;

class TfmFullStatus : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFullStatus(QWidget *parent = nullptr);

private:
    void btnGetClick();
    void btnStopClick();

    void BuildReport(TDriver &Driver, TStatusReport &Report);
    TStatusCaps AddStatusSection(TDriver &Driver, TStatusReport &Report);
    void AddShortSection(TDriver &Driver, TStatusReport &Report, const TStatusCaps &Caps);
    void AddParamsSection(TDriver &Driver, TStatusReport &Report);
    void AddTablesSection(TDriver &Driver, TStatusReport &Report);
    // One table's rows; false when the device answered "no such table"
    // (the section's normal end).
    bool AddTable(TDriver &Driver, TStatusReport &Report, int Table);
    void AddCashRegisters(TDriver &Driver, TStatusReport &Report);
    void AddOperationRegisters(TDriver &Driver, TStatusReport &Report);
    // Lets pending window messages run (between sections always, inside the
    // loops as TEventPacer paces them), then stops the report when the user
    // pressed "Прервать".
    void ProcessMessages(bool Always = false);

    QPushButton *btnStop;
    bool FStopFlag = false;
    TEventPacer FPacer;
};
