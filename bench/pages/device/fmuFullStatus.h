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

#include "untPages.h"

#include <QElapsedTimer>

class QPlainTextEdit;
class QPushButton;
class TDriver;
class TStatusReport;
struct TStatusCaps;

class TfmFullStatus : public TPage
{
    Q_OBJECT

public:
    explicit TfmFullStatus(QWidget *parent = nullptr);

    // Writes the memo's lines to FileName, whole or not at all; a file that
    // cannot be written raises EDriverError with the reason.
    void SaveToFile(const QString &FileName);

private:
    void btnGetClick();
    void btnStopClick();
    void btnSaveClick();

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
    // loops now and then), then stops the report when the user pressed
    // "Прервать".
    void ProcessMessages(bool Always = false);

    QPlainTextEdit *Memo;
    QPushButton *btnGet;
    QPushButton *btnStop;
    QPushButton *btnSave;
    bool FStopFlag = false;
    int FPointsSinceEvents = 0;
    QElapsedTimer FSinceEvents;
};
