#pragma once
// The report lines of the device status pages ("Запросы" and "Полное
// состояние"): the answers of the status requests turned into labelled
// lines, flag lines and blocks. Both pages use the report-line format the
// FN pages use too (FNReport.h, shared pages) with their own widths:
//
//   page            labelled line  flag line  separator
//   device status        26            33         40
//   full status          24            33         52
//
// The full report differs in a few lines as well (see TStatusLayout).

#include "FNReport.h"

#include <QString>

class QPlainTextEdit;
class TTarvo;

enum class TStatusLayout {
    DeviceStatus, // the request buttons of TfmDeviceStatus
    FullStatus    // the sections of the full report of TfmFullStatus
};

// What the status lines depend on besides the answer itself: model
// parameters, read once per command right after the request succeeded.
struct TStatusCaps
{
    bool FN = false;              // CapFN: the fiscal-memory and EKLZ lines are left out
    bool CashCore = false;        // CapCashCore (model parameter 28)
    bool SKNO = false;            // CapSKNO
    bool LastPrintResult = false; // CapLastPrintResult
    int ModelID = 0;              // GetModelID: 254 shows the key-update lines
};

// Interface the device is connected through (PortNumber).
QString PortNumToStr(int PortNumber);
// Type of the last fiscal-memory record (LastFMRecordType).
QString FMRecordTypeToStr(int RecordType);
// Key update of the marking-code check keys (model 254): the result code
// with its text, the status with its text and the number of keys.
QString UpdateKeysErrorCodeToStr(int Code, int Status);
QString UpdateKeysStatusToStr(int Status);
int GetKeysCount(int Status);
// "%.4xh, %d": at least four upper-case hex digits, "h", the decimal value.
QString HexDec4(int Value);

class TStatusReport
{
public:
    // Lines go to Memo as they are made.
    TStatusReport(QPlainTextEdit *Memo, TStatusLayout Layout);

    TStatusLayout Layout() const { return FLayout; }
    bool IsFull() const { return FLayout == TStatusLayout::FullStatus; }

    // A space, then the text.
    void AddMemoLine(const QString &Text) { FReport.AddMemoLine(Text); }
    // The empty line that opens a header: a memo line without text.
    void AddEmptyLine() { FReport.AddMemoLine(QString()); }
    void AddSeparator() { FReport.AddSeparator(); }
    // The page's labelled line; the width is the page's.
    void AddLine(const QString &Label, const QString &Value) { FReport.AddLine(Label, Value); }
    void AddLine(const QString &Label, qint64 Value) { FReport.AddLine(Label, Value); }
    void AddLineWidth(const QString &Label, const QString &Value, int Width)
    {
        FReport.AddLineWidth(Label, Value, Width);
    }
    // Flag line: the label padded to 33 and "[да]"/"[нет]".
    void AddBool(const QString &Label, bool Flag) { FReport.AddBool(Label, Flag); }
    // Empty line, separator, a space and the text, separator.
    void AddHeader(const QString &Text);

    // The answer of GetECRStatus ("Длинный запрос"; the full report's
    // status section).
    void AddLongStatus(TTarvo &Driver, const TStatusCaps &Caps);
    // The answer of GetShortECRStatus ("Краткий запрос"; the full report's
    // short section).
    void AddShortStatus(TTarvo &Driver, const TStatusCaps &Caps);
    // The answer of GetDeviceMetrics: the printer header and seven lines.
    void AddDeviceMetrics(TTarvo &Driver);

    // The blocks the requests are made of.
    void AddModeLines(TTarvo &Driver, bool LongRequest);
    void AddAdvancedMode(TTarvo &Driver);
    void AddDeviceFlags(TTarvo &Driver, bool CapFN);
    void AddFMFlags(TTarvo &Driver, bool ShowFlagsEx);
    void AddCashCoreFlags(TTarvo &Driver, bool CapFN);
    void AddSKNOStatus(int Status);

private:
    // Dates in the locale's short date format, times in its time format.
    static QString DateToStr(const QDate &Date);
    static QString TimeToStr(const QTime &Time);
    // Voltages: "%.2f" on the request page, a plain real number in the
    // full report.
    QString VoltageToStr(double Value) const;

    TFNReport FReport;
    TStatusLayout FLayout;
};
