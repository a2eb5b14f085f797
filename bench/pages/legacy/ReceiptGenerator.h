#pragma once
// TReceiptGenerator: the work of a test receipt run ("Тестовые чеки"). It
// issues receipts through the FN item operation, shift after shift, each
// value of a receipt exact, random or cycling as the parameters say, and
// closes the shifts when asked. The page runs it on a worker thread.
//
// Run() takes the device's port lock for the whole run and releases it
// however the run ends. A checked failure ends it with the silent abort
// (EAbort); the result the run ended with (its failing code, not the
// unlock's) is Result(). Stop()
// may be called from any thread: the run ends before the next receipt or
// item, and also while a command is repeated on a busy answer. A receipt
// stopped after its first item stays open on the device; the next run
// cancels it before its first receipt.
//
// The counters can be read from any thread while the run works.

#include "TestReceiptParams.h"
#include "driver/untDriver.h"

#include <QDateTime>

#include <atomic>
#include <random>

class TReceiptGenerator
{
public:
    // Seed: the random choices of the run (the page seeds from the clock).
    TReceiptGenerator(TDriver &Driver, const TTestReceiptParams &Params, quint32 Seed);

    void Run();
    void Stop() { FStopFlag = true; }
    bool Stopped() const { return FStopFlag; }

    // TReceiptTestState: shifts completed, receipts issued, the start.
    int DayCount() const { return FDayCount; }
    int RecCount() const { return FRecCount; }
    QDateTime StartTime() const { return FStartTime; }
    // The driver's result as the run ended, before the unlock; read it once
    // Run has returned.
    const TCommandResult &Result() const { return FResult; }

    // The value that cycles with receipt number R (from 1) up to N:
    // ((R - 1) mod N) + 1; N itself when N is not above 0.
    static int CycleValue(int R, int N);
    // The FN receipt type (1..4) as a legacy receipt type (CheckType).
    static int LegacyCheckType(int ReceiptType);

private:
    void RunShifts();
    void RunShift();
    void IssueReceipt(int R, int T);
    void IssueItem(int K, int R, int T);
    void WriteItem(int K, int R, int T);
    void WritePayment(int R, const TCurrency &Subtotal);
    int ReceiptType(int R);
    int TaxSystem(int R);
    // A value by its apply type: Exact, Random() or the cycling value of R
    // up to Exact.
    int Choose(int ApplyType, int Exact, int R, int RandomFirst, int RandomLast);
    int Random(int First, int Last);
    // Calls Method again at once while it answers BusyCode; a stop ends
    // the run. Returns the last answer.
    int RepeatWhileBusy(int (TDriver::*Method)(), int BusyCode);
    void CheckStop() const;

    TDriver &FDriver;
    const TTestReceiptParams FParams;
    const QString FReceiptText; // "Чек" in the user's language
    std::mt19937 FRandom;
    std::atomic<bool> FStopFlag{false};
    std::atomic<int> FDayCount{0};
    std::atomic<int> FRecCount{0};
    QDateTime FStartTime;
    qint64 FDocumentNumber = 0;
    TCommandResult FResult;
};
