#pragma once
// TDriver: the test bench's one shared driver object and the small operations
// that pages would otherwise repeat. It keeps no state of its own.

#include "Tarvo.h"
#include "TarvoError.h"

#include <QByteArray>

// A command's result as the result panel shows it.
struct TCommandResult
{
    int Code = 0;
    QString Description;
};

class TDriver : public TTarvo
{
public:
    TDriver();
    explicit TDriver(std::shared_ptr<ITarvo51> component);

    // Non-zero: the silent abort (EAbort). Zero: nothing.
    static void Check(int resultCode);
    // ResultCode and ResultCodeDescription as they are now.
    TCommandResult Result() { return {ResultCode(), ResultCodeDescription()}; }

    int ReadTableInt(int table, int row, int field);
    QString ReadTableStr(int table, int row, int field);
    int ReadTableDef(int table, int row, int field, int defValue);
    void WriteTableInt(int table, int row, int field, int value);
    // The device's number of a table that moves between models (TableNumber.h).
    int CorrectTableNumber(int table);

    int ReadIntParam(int paramId);
    bool ReadBoolParam(int paramId);
    int GetModelID();
    int FSTableNumber();
    bool IsModelType2();
    // Whether the model numbered ModelID is of the second type.
    static bool IsModelType2(int ModelID);

    void AddTagByte(int tag, int value);
    void AddTagStr(int tag, const QString &value);
    void AddTagUnixTime(int tag, const QDateTime &value);
    void AddTagVLN(int tag, const QString &value);
    void SendTagStr(int tag, const QString &value);
    void SendTagUnixTime(int tag, const QDateTime &value);
    void SendTagStrOperation(int tag, const QString &value);
    void SendTagUnixTimeOperation(int tag, const QDateTime &value);
    void BeginSTLVTag(int tag);
    void SendSTLVTag(int tag);
    void SendSTLVTagOperation(int tag);

    QString AmountToStr(const TCurrency &value);
    int GetPrintStringWidth(int font);
    void PrintText(const QString &text, int font);

    int SendCommand(const QByteArray &bytes);
    int SendCommand(const QByteArray &bytes, QByteArray &answer);

    // Capability flags and model numbers, one model parameter each.
    bool CapJrnSensor() { return ReadBoolParam(1); }
    bool CapJrnOpticalSensor() { return ReadBoolParam(2); }
    bool CapJrnLeverSensor() { return ReadBoolParam(3); }
    bool CapRecSensor() { return ReadBoolParam(4); }
    bool CapRecOpticalSensor() { return ReadBoolParam(5); }
    bool CapRecLeverSensor() { return ReadBoolParam(6); }
    bool CapSlpDocumentHiSensor() { return ReadBoolParam(7); }
    bool CapSlpDocumentLoSensor() { return ReadBoolParam(8); }
    bool CapCoverSensor() { return ReadBoolParam(9); }
    bool CapEKLZOverflowSensor() { return ReadBoolParam(10); }
    bool CapTaxCalc() { return ReadBoolParam(11); }
    int TaxCalcField() { return ReadIntParam(12); }
    bool CapCashDrawerAsPresenter() { return ReadBoolParam(13); }
    bool CapCashDrawerSensor() { return ReadBoolParam(14); }
    bool CapPrsPaperInSensor() { return ReadBoolParam(15); }
    bool CapPrsPaperOutSensor() { return ReadBoolParam(16); }
    bool CapPresenter() { return ReadBoolParam(17); }
    bool CapPresenterCommands() { return ReadBoolParam(18); }
    bool CapBillAcceptor() { return ReadBoolParam(19); }
    bool CapSlip() { return ReadBoolParam(20); }
    bool CapNonfiscalDocument() { return ReadBoolParam(21); }
    bool CapJournal() { return ReadBoolParam(22); }
    bool CapTaxKeyboard() { return ReadBoolParam(23); }
    int Font1Width() { return ReadIntParam(24); }
    int Font2Width() { return ReadIntParam(25); }
    bool SwapLineBytes() { return ReadBoolParam(26); }
    int FirstDrawLine() { return ReadIntParam(27); }
    bool CapCashCore() { return ReadBoolParam(28); }
    int InnDigitCount() { return ReadIntParam(29); }
    int RnmDigitCount() { return ReadIntParam(30); }
    bool CapEJournal() { return ReadBoolParam(34); }
    bool GetCapEJournal() { return ReadBoolParam(34); }
    bool CapCutterPresent() { return ReadBoolParam(35); }
    int DefaultTaxPassword() { return ReadIntParam(36); }
    int DefaultSysPassword() { return ReadIntParam(37); }
    int LongRnmDigitCount() { return ReadIntParam(38); }
    int LongSerialDigitCount() { return ReadIntParam(39); }
    bool CapTaxPasswordLock() { return ReadBoolParam(40); }
    bool CapInnLeadingZeros() { return ReadBoolParam(41); }
    bool CapRnmLeadingZeros() { return ReadBoolParam(42); }
    bool CapAltProtocol() { return ReadBoolParam(44); }
    bool CapWrapNonFiscalString() { return ReadBoolParam(45); }
    bool CapWrapWithFontNonFiscapString() { return ReadBoolParam(46); }
    bool CapWrapFiscalString() { return ReadBoolParam(47); }
    bool CapWrapWithFontFiscalString() { return ReadBoolParam(48); }
    bool CapChiefCashier() { return ReadBoolParam(49); }
    bool CapLastPrintResult() { return ReadBoolParam(50); }
    bool CapLoadBlockGraphics() { return ReadBoolParam(51); }
    bool CapErrorDescription() { return ReadBoolParam(52); }
    int MaxCmdLength() { return ReadIntParam(53); }
    bool CapPrintFlagsGraphics() { return ReadBoolParam(54); }
    int MaxLineWidth() { return ReadIntParam(55); }
    bool CapSKNO() { return ReadBoolParam(57); }
    bool CapFN() { return ReadBoolParam(71); }

private:
    void readTableCell(int table, int row, int field);
    void addTag(int tag, int type);
};

// The one driver object of the process, created on first use. A creation
// failure raises EDriverError with "Ошибка создания объекта драйвера: " in
// front of the system's message and leaves no object behind.
TDriver &Driver();
void FreeDriver();
bool DriverExists();
