/*
 * Keeps the open receipt of the emulated device in its key-value memory: a fixed-layout draft
 * record of running totals and one value per FN item. Load and Save pack and unpack the draft
 * through one visitor, so both always agree on the order of its slots. Open writes an empty draft
 * and the status keys, and Forget clears them again. AppendItem reads the draft, stores the item
 * under the current count and saves the raised count. Alongside are the kopeck arithmetic (range
 * checks, rounding, the tax an amount holds), the booking handed to the ledger at closing, the
 * cancellation path and the font-1 print helpers.
 */
#include "EmuReceipt.h"

#include "EmuBooks.h"
#include "EmuFN.h"
#include "EmuPrinting.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTags.h"

#include <QtEndian>

#include <cmath>

namespace EmuReceipt {

namespace {

const char *const kDraftKey = "receipt.draft";

QString itemKey(int index) { return QStringLiteral("receipt.item.%1").arg(index); }

// The draft record: its values one after another as 64-bit little-endian
// numbers, in the order visited here.
template <typename F> void forEachSlot(TDraft &d, F visit)
{
    // The type is an int in TDraft but a 64-bit slot in the record; it is widened for the visit
    // and narrowed back, so Load and Save treat it like every other slot.
    qint64 type = d.type;
    visit(type);
    d.type = int(type);
    for (qint64 *v : {&d.subtotal, &d.discount, &d.discountCount, &d.charge, &d.chargeCount, &d.storno, &d.stornoCount,
                      &d.firstTapeId})
        visit(*v);
    for (qint64 &v : d.department)
        visit(v);
    for (qint64 &v : d.departmentCount)
        visit(v);
    for (qint64 &v : d.turnover)
        visit(v);
    visit(d.itemCount);
}

// Type, the eight scalars from subtotal to firstTapeId, two per-department arrays, TaxGroups + 1
// turnovers (index 0 included) and the item count.
constexpr int kSlots = 1 + 8 + Departments * 2 + TaxGroups + 1 + 1;
// The record of a receipt opened by an older device: the same slots without
// the last ones (the turnovers of groups 7-10, the item count), which read
// as 0.
constexpr int kSlotsSixGroups = kSlots - (TaxGroups - TableTaxGroups) - 1;

const char *const kTypeTitles[EmuRegNo::ReceiptTypeCount] = {"ПРОДАЖА", "ПОКУПКА", "ВОЗВРАТ ПРОДАЖИ",
                                                             "ВОЗВРАТ ПОКУПКИ"};

// The FFD 1.2 rates of groups 7-10, hundredths of a percent, and the
// group's name. The calculated rates 5/105 and 7/107 are held as the rates
// they are calculated from, as table 6 holds 22/122 and 10/110.
struct TFixedRate
{
    qint64 rate;
    const char *name;
};
const TFixedRate kFfd12Rates[TaxGroups - TableTaxGroups] = {
    {500, "НДС 5%"}, {700, "НДС 7%"}, {500, "НДС 5/105"}, {700, "НДС 7/107"}};

} // namespace

// raw is in hundredths of a kopeck (FromKopecks multiplies by 100), rounded half up: raw 12349
// gives 123 kopecks, raw 12350 gives 124. Negative amounts are refused.
bool ToKopecks(const TCurrency &amount, qint64 *kopecks)
{
    const qint64 raw = amount.raw();
    if (raw < 0)
        return false;
    *kopecks = (raw + 50) / 100;
    return *kopecks <= MaxAmount;
}

// 1.2345 becomes llround(1234.5) = 1235. A quantity such as 0.0004 rounds to 0 and is refused by
// the final check.
bool ToThousandths(double quantity, qint64 *thousandths)
{
    if (!std::isfinite(quantity) || quantity <= 0 || quantity > double(MaxQuantity) / 1000)
        return false;
    *thousandths = std::llround(quantity * 1000);
    return *thousandths > 0;
}

// Only (a / c) * b and r * b are formed, never a * b. For example, a = 1000, b = 500, c = 10500
// gives q = 0 and part = 500000, and (500000 + 5250) / 10500 = 48.
qint64 MulDivRound(qint64 a, qint64 b, qint64 c)
{
    // a * b may not fit in 64 bits for the largest amounts: split a.
    const qint64 q = a / c, r = a % c;
    const qint64 whole = q * b;
    const qint64 part = r * b; // r < c: small in every use (rates, percentages)
    return whole + (part + c / 2) / c;
}

bool ItemAmount(qint64 priceKopecks, qint64 quantityThousandths, qint64 *amount)
{
    // The bound refuses any price whose product would round above MaxAmount, before the product is
    // formed, so the multiplication below stays in 64 bits. Price 1000 times quantity 1500 gives
    // (1500000 + 500) / 1000 = 1500 kopecks.
    if (quantityThousandths > 0 && priceKopecks > (MaxAmount * 1000 + 999) / quantityThousandths)
        return false;
    *amount = (priceKopecks * quantityThousandths + 500) / 1000;
    return *amount <= MaxAmount;
}

TCurrency FromKopecks(qint64 kopecks) { return TCurrency::fromRaw(kopecks * 100); }

QString AmountText(qint64 kopecks)
{
    // -5 kopecks prints as "-0.05", 12345 as "123.45".
    const QString sign = kopecks < 0 ? QStringLiteral("-") : QString();
    const qint64 a = std::abs(kopecks);
    return sign + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool IsOpen(const TEmuDevice &device) { return device.boolValue(EmuKey::ReceiptOpen); }

TDraft Load(const TEmuDevice &device)
{
    TDraft d;
    const QByteArray b = device.value(QLatin1String(kDraftKey)).toByteArray();
    // A missing key reads as an empty array and falls here. A record shorter than the current
    // layout but at least six groups long is accepted, and its missing trailing slots keep their
    // default 0.
    if (b.size() % 8 != 0 || b.size() < kSlotsSixGroups * 8 || b.size() > kSlots * 8) {
        d.type = device.intValue(EmuKey::ReceiptType);
        return d; // a receipt opened by an older device state: empty totals
    }
    const int stored = int(b.size() / 8);
    int k = 0;
    forEachSlot(d, [&](qint64 &v) {
        if (k < stored)
            v = qFromLittleEndian<qint64>(b.constData() + 8 * k);
        ++k;
    });
    return d;
}

void Save(TEmuDevice &device, const TDraft &draft)
{
    // Always writes the full current layout, so a short record from an older device grows to full
    // size on its next save. The draft is copied because the visitor needs mutable slots.
    QByteArray b(kSlots * 8, Qt::Uninitialized);
    int k = 0;
    TDraft d = draft;
    forEachSlot(d, [&](qint64 &v) { qToLittleEndian<qint64>(v, b.data() + 8 * k++); });
    device.setValue(QLatin1String(kDraftKey), b);
}

void Open(TEmuDevice &device, int type)
{
    // firstTapeId stays 0 here; the caller that opens the receipt stores it afterwards.
    TDraft d;
    d.type = type;
    Save(device, d);
    device.setValue(EmuKey::ReceiptOpen, true);
    device.setValue(EmuKey::ReceiptType, type);
    device.setValue(EmuKey::ReceiptOperations, 0);
    // Clears a correction flag left by an earlier receipt; a correction opening sets it again
    // after Open returns.
    device.removeValue(QLatin1String(CorrectionKey));
}

void Forget(TEmuDevice &device)
{
    device.setValue(EmuKey::ReceiptOpen, false);
    device.setValue(EmuKey::ReceiptOperations, 0);
    device.removeValue(QLatin1String(kDraftKey));
    device.removeValue(QLatin1String(CorrectionKey));
}

int ItemCount(const TEmuDevice &device) { return int(Load(device).itemCount); }

QByteArray Item(const TEmuDevice &device, int index) { return device.value(itemKey(index)).toByteArray(); }

void SetItem(TEmuDevice &device, int index, const QByteArray &members) { device.setValue(itemKey(index), members); }

void AppendItem(TEmuDevice &device, const QByteArray &members)
{
    TDraft d = Load(device);
    SetItem(device, int(d.itemCount), members);
    ++d.itemCount;
    Save(device, d);
}

int LastItem(const TEmuDevice &device)
{
    // Steps back over items emptied by storno.
    for (int k = ItemCount(device) - 1; k >= 0; --k)
        if (!Item(device, k).isEmpty())
            return k;
    return -1;
}

void CountOperation(TEmuDevice &device)
{
    device.setValue(EmuKey::ReceiptOperations, device.intValue(EmuKey::ReceiptOperations) + 1);
}

qint64 TaxOf(const TEmuDevice &device, int group, qint64 amount)
{
    if (group < 1 || group > TaxGroups || amount == 0)
        return 0;
    // Hundredths of a percent.
    const qint64 rate = group <= TableTaxGroups ? EmuTableInt(device, EmuTableNo::Taxes, group, 1)
                                                : kFfd12Rates[group - TableTaxGroups - 1].rate;
    const qint64 a = std::abs(amount);
    // For a group at rate 500, an amount of 10500 gives 10500 * 500 / 10500 = 500 kopecks of tax.
    // A negative amount gets the same tax with a minus sign.
    const qint64 tax = MulDivRound(a, rate, 10000 + rate);
    return amount < 0 ? -tax : tax;
}

QString TaxName(const TEmuDevice &device, int group)
{
    if (group > TableTaxGroups && group <= TaxGroups)
        return QString::fromUtf8(kFfd12Rates[group - TableTaxGroups - 1].name);
    return EmuTableStr(device, EmuTableNo::Taxes, group, 2).trimmed();
}

TEmuReceiptBooking Booking(const TDraft &d, const TPayments &payments, const TClosing &closing, bool correction)
{
    TEmuReceiptBooking b;
    b.type = d.type;
    b.correction = correction;
    b.total = closing.total;
    b.change = closing.change;
    std::copy(std::begin(payments.sum), std::end(payments.sum), std::begin(b.payments));
    // A discount at the closing counts with the discounts, a charge with the
    // charges.
    b.discount = d.discount + std::max<qint64>(closing.checkDiscount, 0);
    b.charge = d.charge + std::max<qint64>(-closing.checkDiscount, 0);
    b.discountCount = d.discountCount + (closing.checkDiscount > 0 ? 1 : 0);
    b.chargeCount = d.chargeCount + (closing.checkDiscount < 0 ? 1 : 0);
    b.storno = d.storno;
    b.stornoCount = d.stornoCount;
    std::copy(std::begin(d.department), std::end(d.department), std::begin(b.department));
    std::copy(std::begin(d.departmentCount), std::end(d.departmentCount), std::begin(b.departmentCount));
    std::copy(std::begin(closing.tax), std::end(closing.tax), std::begin(b.tax));
    std::copy(std::begin(d.turnover), std::end(d.turnover), std::begin(b.turnover));
    return b;
}

int CalculationSign(int type)
{
    // Indexed by receipt type 0..3. An out-of-range type is clamped to the nearest end, so the
    // lookup never leaves the table.
    static const int kSign[EmuRegNo::ReceiptTypeCount] = {1, 3, 2, 4};
    return kSign[qBound(0, type, EmuRegNo::ReceiptTypeCount - 1)];
}

void ApplyCancel(TEmuDevice &device, const TDraft &d)
{
    // The cancelled registers sit one per receipt type from CancelledByType; the subtotal at that
    // moment is what is counted.
    EmuAddCashRegister(device, EmuRegNo::CancelledByType + d.type, FromKopecks(d.subtotal));
    EmuAddOperationRegister(device, EmuRegNo::CancelledByType + d.type, 1);
}

void Cancel(TEmuDevice &device)
{
    if (!IsOpen(device))
        return;
    // The draft must be read before Forget removes it.
    ApplyCancel(device, Load(device));
    Forget(device);
    if (EmuFNModelHasFN(device) && EmuFNOpenDocument(device) == EmuFNOpenDoc::Receipt)
        EmuFNSetOpenDocument(device, EmuFNOpenDoc::None);
    EmuClearDocumentTags(device); // the tags sent for the receipt go with it
    EmuBooksReceiptCancelled(device);
}

QString Columns(const TEmuDevice &device, const QString &left, const QString &right)
{
    const int width = std::max(EmuFontChars(device, 1), 1);
    const int gap = width - int(left.size()) - int(right.size());
    // A width of 32 with texts of 20 and 10 characters leaves a gap of 2. When the gap drops below
    // 1, the right text moves to its own line, right-justified.
    if (gap < 1)
        return left + QLatin1Char('\n') + right.rightJustified(width);
    return left + QString(gap, QLatin1Char(' ')) + right;
}

int Print(TEmuDevice &device, const QStringList &lines)
{
    return EmuPrintText(device, lines.join(QLatin1Char('\n')), 1, true);
}

QString TypeTitle(int type) { return QString::fromUtf8(kTypeTitles[qBound(0, type, EmuRegNo::ReceiptTypeCount - 1)]); }

} // namespace EmuReceipt
