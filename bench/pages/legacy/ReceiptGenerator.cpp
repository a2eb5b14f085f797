/*
 * Runs the test receipt run. Run locks the port, cancels any open document and, when asked, reads
 * the FN document number; it then goes down through RunShifts, RunShift, IssueReceipt and
 * IssueItem. Each level checks the stop flag and checks every driver answer with TDriver::Check.
 * Values come from Choose, and one generator seeded in the constructor serves every random choice.
 * FDocumentNumber is kept locally by adding one after each receipt and each closing report. The
 * TRunStopped thrown by CheckStop is caught in Run, so a stop ends the run without an error.
 */
#include "ReceiptGenerator.h"

#include "PageHelpers.h"
#include "ReceiptRun.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"

namespace {

constexpr int MaxNameLength = 128;
constexpr int RandomReceiptsMax = 100;
constexpr int RandomItemsMax = 20;
constexpr int DepartmentMax = 15;
constexpr int TaxMax = 6;
constexpr int ItemTypeMax = 7;
constexpr int PaymentTypeMax = 16;
// Random receipt types leave out "возврат расхода".
constexpr int RandomReceiptTypeMax = 3;
// Random tax systems: the first five (bits 0 to 4).
constexpr int RandomTaxSystemBits = 5;
// A random price: 1 to just below 1001, to four decimals.
constexpr qint64 RandomPriceSteps = 1000 * TCurrency::Scale;
// Each item's barcode is drawn from 0 up to one below this limit.
constexpr int RandomBarcodeLimit = 1234567890;

// Ends the run quietly when the stop flag is seen.
struct TRunStopped
{};

// For example, mask 4 gives 2; mask 0 gives 0, the same as mask 1.
int LowestBit(int Mask)
{
    for (int bit = 0; bit < 32; ++bit)
        if (Mask & (1 << bit))
            return bit;
    return 0;
}

} // namespace

const TCodedItem *ItemSigns() { return GeneratorItemSigns().data(); }

int ItemSignCount() { return int(GeneratorItemSigns().size()); }

// A linear search; an unknown code falls back to the list's first entry.
int ItemSignIndex(int Code)
{
    for (int i = 0; i < ItemSignCount(); ++i)
        if (ItemSigns()[i].Code == Code)
            return i;
    return 0;
}

// The start time is taken when the object is built, not when Run is called.
TReceiptGenerator::TReceiptGenerator(TDriver &Driver, const TTestReceiptParams &Params, quint32 Seed)
    : FDriver(Driver), FParams(Params), FReceiptText(_("Чек")), FRandom(Seed), FStartTime(QDateTime::currentDateTime())
{}

// For example, R = 5 and N = 3 gives (4 mod 3) + 1 = 2.
int TReceiptGenerator::CycleValue(int R, int N) { return N > 0 ? (R - 1) % N + 1 : N; }

int TReceiptGenerator::LegacyCheckType(int ReceiptType)
{
    switch (ReceiptType) {
    case 2:
        return 2; // возврат прихода: return of a sale
    case 3:
        return 1; // расход: a purchase
    case 4:
        return 3; // возврат расхода: return of a purchase
    default:
        return 0; // приход: a sale
    }
}

// Both bounds are included.
int TReceiptGenerator::Random(int First, int Last) { return std::uniform_int_distribution<int>(First, Last)(FRandom); }

int TReceiptGenerator::Choose(int ApplyType, int Exact, int R, int RandomFirst, int RandomLast)
{
    switch (ApplyType) {
    case atRandom:
        return Random(RandomFirst, RandomLast);
    case atCycle:
        // Exact becomes the top of the cycle, so with an exact department of 0 cycling always
        // gives 0.
        return CycleValue(R, Exact);
    default:
        return Exact;
    }
}

void TReceiptGenerator::CheckStop() const
{
    if (FStopFlag)
        throw TRunStopped();
}

int TReceiptGenerator::RepeatWhileBusy(int (TDriver::*Method)(), int BusyCode)
{
    // CheckStop runs before each repetition, so a stop also ends a busy wait.
    return ::RepeatWhileBusy(FDriver, Method, BusyCode, [this] { CheckStop(); });
}

void TReceiptGenerator::Run()
{
    FDayCount = 0;
    FRecCount = 0;
    // The counters and the result are reset so that a second Run starts fresh.
    FResult = {};
    RunLockingPort(
        FDriver,
        [this] {
            // This runs inside the body, so a failed lock still passes through RunLockingPort's
            // unlock.
            LockPortAndCancelDocument(FDriver);
            TDriver::Check(FDriver.WaitForPrinting());
            if (FParams.GetExchangeStatus) {
                TDriver::Check(FDriver.FNGetStatus());
                // This is the base number that later increments start from; it is read only when
                // exchange status is requested.
                FDocumentNumber = UnsignedInt(FDriver.DocumentNumber());
            }
            // Only a stop is caught here; any other error leaves the body after the unlock.
            try {
                RunShifts();
            } catch (const TRunStopped &) {
            }
        },
        FResult);
}

void TReceiptGenerator::RunShifts()
{
    // Without CloseDay there is one shift, and the unlimited setting is ignored.
    const int shifts = FParams.CloseDay ? FParams.DayCount : 1;
    const bool unlimited = FParams.CloseDay && FParams.UnlimitedDayCount;
    while (unlimited || FDayCount < shifts) {
        CheckStop();
        RunShift();
        ++FDayCount;
    }
}

void TReceiptGenerator::RunShift()
{
    CheckStop();
    const int count = FParams.RandomReceiptCount ? Random(1, RandomReceiptsMax) : FParams.ReceiptCount;
    for (int r = 1; r <= count; ++r) {
        // Checked before the receipt opens, so a stop between receipts
        // leaves none open.
        CheckStop();
        IssueReceipt(r, ReceiptType(r));
        ++FRecCount;
    }
    if (FParams.CloseDay) {
        // The closing report also takes a document number.
        TDriver::Check(RepeatWhileBusy(&TDriver::PrintReportWithCleaning, CodePrinting));
        ++FDocumentNumber;
    }
    TDriver::Check(FDriver.WaitForPrinting());
}

int TReceiptGenerator::ReceiptType(int R)
{
    return Choose(FParams.ReceiptTypeApplyType, FParams.ReceiptType, R, 1, RandomReceiptTypeMax);
}

int TReceiptGenerator::TaxSystem(int R)
{
    switch (FParams.SNOApplyType) {
    case atRandom:
        return 1 << Random(0, RandomTaxSystemBits - 1);
    case atCycle:
        // Cycling goes from bit 0 up to SNO's lowest bit. For example, with SNO = 4, receipts 1,
        // 2, 3, 4 get 1, 2, 4, 1.
        return 1 << (CycleValue(R, LowestBit(FParams.SNO) + 1) - 1);
    default:
        return FParams.SNO;
    }
}

void TReceiptGenerator::IssueReceipt(int R, int T)
{
    // OpenCheck gets the legacy code, while WriteItem later sets CheckType to the FN type T for
    // each item operation.
    FDriver.setCheckType(LegacyCheckType(T));
    TDriver::Check(FDriver.OpenCheck());
    const int items = FParams.RandomOperationCount ? Random(1, RandomItemsMax) : FParams.OperationCount;
    for (int k = 1; k <= items; ++k) {
        CheckStop();
        IssueItem(k, R, T);
    }
    FDriver.setStringForPrinting(QStringLiteral("%1 #%2 ").arg(FReceiptText).arg(R));
    TDriver::Check(RepeatWhileBusy(&TDriver::CheckSubTotal, CodePrinting));
    // Summ1, read after CheckSubTotal, is taken as the subtotal to pay.
    WritePayment(R, FDriver.Summ1());
    // The taxes, rounding, tax values and discount are cleared so that values set for the items do
    // not carry into the close.
    FDriver.setTax1(0);
    FDriver.setTax2(0);
    FDriver.setTax3(0);
    FDriver.setTax4(0);
    FDriver.setRoundingSumm(0);
    for (int number = 1; number <= TaxValueCount; ++number)
        SetTaxValue(FDriver, number, TCurrency());
    FDriver.setDiscountOnCheck(0);
    FDriver.setTaxType(TaxSystem(R));
    TDriver::Check(RepeatWhileBusy(&TDriver::FNCloseCheckEx, CodeFNBusy));
    if (FParams.GetExchangeStatus) {
        // The closed receipt is taken as the next document number, which is then looked up for its
        // exchange status.
        ++FDocumentNumber;
        FDriver.setDocumentNumber(int(FDocumentNumber));
        TDriver::Check(FDriver.FNFindDocument());
        TDriver::Check(FDriver.FNGetInfoExchangeStatus());
    }
    TDriver::Check(FDriver.WaitForPrinting());
}

void TReceiptGenerator::WritePayment(int R, const TCurrency &Subtotal)
{
    // Every payment slot is zeroed first so that the previous receipt's payment does not linger.
    for (int number = 1; number <= SummCount; ++number)
        SetSumm(FDriver, number, TCurrency());
    // The whole amount in one payment type.
    SetSumm(FDriver, Choose(FParams.PaymentApplyType, FParams.PaymentType, R, 1, PaymentTypeMax), Subtotal);
}

void TReceiptGenerator::IssueItem(int K, int R, int T)
{
    WriteItem(K, R, T);
    TDriver::Check(RepeatWhileBusy(&TDriver::FNOperation, CodePrinting));
}

void TReceiptGenerator::WriteItem(int K, int R, int T)
{
    // The raw draw is added to Scale: a draw of 0 gives 1, and the largest draw gives 1001 minus
    // one step.
    FDriver.setPrice(FParams.RandomPrice ? TCurrency::fromRaw(TCurrency::Scale + std::uniform_int_distribution<qint64>(
                                                                                     0, RandomPriceSteps - 1)(FRandom))
                                         : FParams.Price);
    // The quantity is a real number from 1 up to just below 11.
    FDriver.setQuantity(FParams.RandomQuantity ? std::uniform_real_distribution<double>(1, 11)(FRandom)
                                               : FParams.Quantity);
    FDriver.setDepartment(Choose(FParams.DepartmentApplyType, FParams.Department, R, 0, DepartmentMax));
    FDriver.setTax1(Choose(FParams.TaxApplyType, FParams.Tax, R, 1, TaxMax));
    FDriver.setPaymentTypeSign(Choose(FParams.ItemTypeApplyType, FParams.ItemType, R, 1, ItemTypeMax));
    int sign = FParams.ItemSign;
    if (FParams.ItemSignApplyType == atRandom)
        sign = ItemSigns()[Random(0, ItemSignCount() - 1)].Code;
    else if (FParams.ItemSignApplyType == atCycle)
        sign = ItemSigns()[(R - 1) % (ItemSignIndex(FParams.ItemSign) + 1)].Code;
    FDriver.setPaymentItemSign(sign);
    FDriver.setTax2(0);
    FDriver.setTax3(0);
    FDriver.setTax4(0);
    FDriver.setSumm1(TCurrency());
    FDriver.setSumm2(TCurrency());
    FDriver.setBarCode(QString::number(Random(0, RandomBarcodeLimit - 1)));
    FDriver.setSumm1Enabled(false);
    FDriver.setTaxValueEnabled(false);
    FDriver.setCheckType(T);
    const QString name =
        FParams.PositionAddNumber ? QStringLiteral("%1 %2").arg(K).arg(FParams.PositionName) : FParams.PositionName;
    // The name is cut to 128 characters.
    FDriver.setStringForPrinting(name.left(MaxNameLength));
}
