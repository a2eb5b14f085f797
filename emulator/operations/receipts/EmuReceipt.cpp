#include "EmuReceipt.h"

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

// The draft record: its values one after another as 64-bit little-endian
// numbers, in the order visited here.
template <typename F> void forEachSlot(TDraft &d, F visit)
{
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
}

constexpr int kSlots = 1 + 8 + Departments * 2 + TaxGroups + 1;
// The record of a receipt opened before groups 7-10 were kept: the same
// slots without their turnovers (they are the last ones).
constexpr int kSlotsSixGroups = kSlots - (TaxGroups - TableTaxGroups);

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

int cashSign(int type) { return (type == 0 || type == 3) ? 1 : -1; }

} // namespace

bool ToKopecks(const TCurrency &amount, qint64 *kopecks)
{
    const qint64 raw = amount.raw();
    if (raw < 0)
        return false;
    *kopecks = (raw + 50) / 100;
    return *kopecks <= MaxAmount;
}

bool ToThousandths(double quantity, qint64 *thousandths)
{
    if (!std::isfinite(quantity) || quantity <= 0 || quantity > double(MaxQuantity) / 1000)
        return false;
    *thousandths = std::llround(quantity * 1000);
    return *thousandths > 0;
}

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
    if (quantityThousandths > 0 && priceKopecks > (MaxAmount * 1000 + 999) / quantityThousandths)
        return false;
    *amount = (priceKopecks * quantityThousandths + 500) / 1000;
    return *amount <= MaxAmount;
}

TCurrency FromKopecks(qint64 kopecks) { return TCurrency::fromRaw(kopecks * 100); }

QString AmountText(qint64 kopecks)
{
    const QString sign = kopecks < 0 ? QStringLiteral("-") : QString();
    const qint64 a = std::abs(kopecks);
    return sign + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool IsOpen(const TEmuDevice &device) { return device.boolValue(EmuKey::ReceiptOpen); }

TDraft Load(const TEmuDevice &device)
{
    TDraft d;
    const QByteArray b = device.value(QLatin1String(kDraftKey)).toByteArray();
    if (b.size() != kSlots * 8 && b.size() != kSlotsSixGroups * 8) {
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
    QByteArray b(kSlots * 8, Qt::Uninitialized);
    int k = 0;
    TDraft d = draft;
    forEachSlot(d, [&](qint64 &v) { qToLittleEndian<qint64>(v, b.data() + 8 * k++); });
    device.setValue(QLatin1String(kDraftKey), b);
}

void Open(TEmuDevice &device, int type)
{
    TDraft d;
    d.type = type;
    Save(device, d);
    device.setValue(EmuKey::ReceiptOpen, true);
    device.setValue(EmuKey::ReceiptType, type);
    device.setValue(EmuKey::ReceiptOperations, 0);
    device.removeValue(QLatin1String(ItemsKey));
    device.removeValue(QLatin1String(CorrectionKey));
}

void Forget(TEmuDevice &device)
{
    device.setValue(EmuKey::ReceiptOpen, false);
    device.setValue(EmuKey::ReceiptOperations, 0);
    device.removeValue(QLatin1String(kDraftKey));
    device.removeValue(QLatin1String(ItemsKey));
    device.removeValue(QLatin1String(CorrectionKey));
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
    const qint64 tax = MulDivRound(a, rate, 10000 + rate);
    return amount < 0 ? -tax : tax;
}

QString TaxName(const TEmuDevice &device, int group)
{
    if (group > TableTaxGroups && group <= TaxGroups)
        return QString::fromUtf8(kFfd12Rates[group - TableTaxGroups - 1].name);
    return EmuTableStr(device, EmuTableNo::Taxes, group, 2).trimmed();
}

int Counter32(const TEmuDevice &device, int low)
{
    return EmuOperationRegister(device, low) | (EmuOperationRegister(device, low + 1) << 16);
}

void AddCounter32(TEmuDevice &device, int low, qint64 count) { EmuAddOperationRegister(device, low, int(count)); }

int ReceiptCounterLow(const TEmuDevice &device)
{
    return EmuFNModelHasFN(device) ? EmuRegNo::OpReceiptsLowFN : EmuRegNo::OpReceiptsLow;
}

int ZReportCounterLow(const TEmuDevice &device)
{
    return EmuFNModelHasFN(device) ? EmuRegNo::OpZReportsLowFN : EmuRegNo::OpZReportsLow;
}

void ApplyClosing(TEmuDevice &device, const TDraft &d, const TPayments &payments, const TClosing &closing)
{
    using namespace EmuRegNo;
    const int t = d.type;
    for (int k = 0; k < Departments; ++k) {
        if (d.department[k] == 0 && d.departmentCount[k] == 0)
            continue;
        EmuAddCashRegister(device, Department + t * DepartmentCount + k, FromKopecks(d.department[k]));
        EmuAddOperationRegister(device, Department + t * DepartmentCount + k, int(d.departmentCount[k]));
    }
    // A discount at the closing counts with the discounts, a charge with the
    // charges.
    const qint64 discount = d.discount + std::max<qint64>(closing.checkDiscount, 0);
    const qint64 charge = d.charge + std::max<qint64>(-closing.checkDiscount, 0);
    const qint64 discountCount = d.discountCount + (closing.checkDiscount > 0 ? 1 : 0);
    const qint64 chargeCount = d.chargeCount + (closing.checkDiscount < 0 ? 1 : 0);
    const struct
    {
        int base;
        qint64 sum, count;
    } byType[] = {
        {DiscountByType, discount, discountCount},
        {ChargeByType, charge, chargeCount},
        {StornoByType, d.storno, d.stornoCount},
        {ReceiptByType, closing.total, 1},
    };
    for (const auto &b : byType) {
        if (b.sum == 0 && b.count == 0)
            continue;
        EmuAddCashRegister(device, b.base + t, FromKopecks(b.sum));
        EmuAddOperationRegister(device, b.base + t, int(b.count));
    }
    // Payments by type 1..4; the extended types count with type 4. Cash is
    // what stays in the drawer: paid less the change.
    qint64 byPayment[PaymentTypeCount] = {};
    bool used[PaymentTypeCount] = {};
    for (int p = 0; p < 16; ++p) {
        const int slot = std::min(p, PaymentTypeCount - 1);
        byPayment[slot] += payments.sum[p];
        used[slot] = used[slot] || payments.sum[p] != 0;
    }
    byPayment[0] -= closing.change;
    for (int p = 0; p < PaymentTypeCount; ++p) {
        if (!used[p])
            continue;
        EmuAddCashRegister(device, Payment + t * PaymentTypeCount + p, FromKopecks(byPayment[p]));
        EmuAddOperationRegister(device, Payment + t * PaymentTypeCount + p, 1);
    }
    for (int g = 1; g <= TableTaxGroups; ++g) {
        if (d.turnover[g] == 0)
            continue;
        EmuAddCashRegister(device, TaxByType + t * TaxCount + g - 1, FromKopecks(closing.tax[g]));
        EmuAddOperationRegister(device, TaxByType + t * TaxCount + g - 1, 1);
        EmuAddCashRegister(device, TurnoverByTax + t * TaxCount + g - 1, FromKopecks(d.turnover[g]));
    }
    for (int g = TableTaxGroups + 1; g <= TaxGroups; ++g) {
        if (d.turnover[g] == 0)
            continue;
        const int n = t * Ffd12TaxCount + g - Ffd12FirstTaxGroup;
        EmuAddCashRegister(device, Ffd12TaxByType + n, FromKopecks(closing.tax[g]));
        EmuAddCashRegister(device, Ffd12TurnoverByTax + n, FromKopecks(d.turnover[g]));
    }
    if (closing.change != 0)
        EmuAddCashRegister(device, ChangeByType + t, FromKopecks(closing.change));
    EmuAddCashRegister(device, CashInDrawer, FromKopecks(cashSign(t) * byPayment[0]));
    if (t == 0 || t == 2)
        EmuAddCashRegister(device, Revenue, FromKopecks(t == 0 ? closing.total : -closing.total));
    // The non-clearable total, split by payment type as the FN keeps it:
    // each non-cash payment under its own type, the rest of the total as
    // cash (type 1), so the total stays exactly the receipt's.
    qint64 nonCash = 0;
    for (int p = 1; p < 16; ++p) {
        if (payments.sum[p] == 0)
            continue;
        EmuAddNonClearableSum(device, t, p + 1, FromKopecks(payments.sum[p]));
        nonCash += payments.sum[p];
    }
    EmuAddNonClearableSum(device, t, 1, FromKopecks(closing.total - nonCash));
    // The running totals of extended group 1, with the types in the FN's
    // order (sale, sale return, purchase, purchase return).
    static const int exTypeIndex[ReceiptTypeCount] = {0, 2, 1, 3};
    EmuAddCashRegisterEx(device, ExByType + exTypeIndex[t], FromKopecks(closing.total));
    for (int g = 1; g <= TableTaxGroups; ++g)
        if (closing.tax[g] != 0)
            EmuAddCashRegisterEx(device, ExTax + g - 1, FromKopecks(closing.tax[g]));
    EmuAddCashRegisterEx(device, ExCash, FromKopecks(closing.total - nonCash));
    EmuAddCashRegisterEx(device, ExNonCash, FromKopecks(nonCash));
    EmuAddCashRegisterEx(device, ExTotal, FromKopecks(closing.total));
    AddCounter32(device, ReceiptCounterLow(device), 1);
}

void ApplyCancel(TEmuDevice &device, const TDraft &d)
{
    EmuAddCashRegister(device, EmuRegNo::CancelledByType + d.type, FromKopecks(d.subtotal));
    EmuAddOperationRegister(device, EmuRegNo::CancelledByType + d.type, 1);
}

void Cancel(TEmuDevice &device)
{
    if (!IsOpen(device))
        return;
    ApplyCancel(device, Load(device));
    Forget(device);
    if (EmuFNModelHasFN(device) && EmuFNOpenDocument(device) == EmuFNOpenDoc::Receipt)
        EmuFNSetOpenDocument(device, EmuFNOpenDoc::None);
    EmuClearDocumentTags(device); // the tags sent for the receipt go with it
}

QString Columns(const TEmuDevice &device, const QString &left, const QString &right)
{
    const int width = std::max(EmuFontChars(device, 1), 1);
    const int gap = width - int(left.size()) - int(right.size());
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
