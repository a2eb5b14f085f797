#include "EmuReceipts.h"

#include "EmuBooks.h"
#include "EmuCp866.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuLedger.h"
#include "EmuPrinting.h"
#include "EmuReceipt.h"
#include "EmuRegisters.h"
#include "EmuReports.h"
#include "EmuShift.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTags.h"
#include "EmuTape.h"

#include <cmath>

namespace EmuReceipts {

namespace {

using namespace EmuReceipt;

namespace Code {
constexpr int BadParameters = EmuCode::NotSupportedInMode; // 33h
constexpr int PaymentsBelowTotal = 0x45;
constexpr int NotEnoughCash = 0x46;
constexpr int TotalOverflow = 0x48;
constexpr int OtherReceiptType = 0x49;
constexpr int NonCashAboveTotal = 0x4D;
constexpr int ShiftOver24Hours = 0x4E;
constexpr int ReceiptClosed = 0x55;
constexpr int NothingToRepeat = 0x56;
constexpr int DiscountAboveTotal = 0x5A;
constexpr int MultiplyOverflow = 0x60;
constexpr int NotEnoughInDepartment = 0x65;
constexpr int NotEnoughTaxTurnover = 0x68;
constexpr int NegativeCharge = 0x8C;
constexpr int NegativeDiscount = 0x8D;
} // namespace Code

const char *const kLastTapeKey = "receipt.lastTape";

// The state every receipt command needs: an FN to take it (on a model with
// one) and the device in a working mode.
int checkWorkingMode(const TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    if (EmuFNModelHasFN(dev)) {
        if (const int code = EmuFNAvailable(call))
            return code;
    }
    if (dev.boolValue(EmuKey::TaxPasswordBlocked) || dev.boolValue(EmuKey::DateConfirmPending))
        return EmuCode::WrongMode; // modes 5 and 6
    return EmuCode::Ok;
}

// ... and the shift open.
int checkShift(const TEmuCall &call)
{
    if (const int code = checkWorkingMode(call))
        return code;
    if (!call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftClosedWrongCommand;
    return EmuCode::Ok;
}

// A new receipt opens a closed shift first, with its opening document.
int openShiftForReceipt(TEmuCall &call)
{
    if (call.dev.boolValue(EmuKey::ShiftOpen) || IsOpen(call.dev))
        return EmuCode::Ok;
    if (const int code = checkWorkingMode(call))
        return code;
    return EmuShiftOpenForReceipt(call);
}

// What a new receipt, ordinary or correction, needs: a shift open for
// less than 24 hours and no receipt open.
int checkShiftTakesReceipt(const TEmuCall &call)
{
    if (const int code = checkShift(call))
        return code;
    if (IsOpen(call.dev))
        return EmuCode::ReceiptOpenWrongCommand;
    if (EmuShiftExpired(call.dev))
        return Code::ShiftOver24Hours;
    return EmuCode::Ok;
}

int checkCanOpen(const TEmuCall &call)
{
    if (const int code = checkShiftTakesReceipt(call))
        return code;
    if (EmuFNModelHasFN(call.dev) && EmuFNOpenDocument(call.dev) != EmuFNOpenDoc::None)
        return EmuCode::FnBadState; // another FN document is begun
    return EmuCode::Ok;
}

int checkOpenReceipt(const TEmuCall &call)
{
    if (const int code = checkShift(call))
        return code;
    return IsOpen(call.dev) ? EmuCode::Ok : Code::ReceiptClosed;
}

qint64 lastTapeId(TEmuDevice &dev) { return EmuTapeLastId(dev.store()); }

int openReceipt(TEmuCall &call, int type)
{
    if (const int code = openShiftForReceipt(call))
        return code;
    if (const int code = checkCanOpen(call))
        return code;
    TEmuDevice &dev = call.dev;
    Open(dev, type);
    TDraft d = Load(dev);
    d.firstTapeId = lastTapeId(dev) + 1;
    Save(dev, d);
    return Print(dev, {TypeTitle(type)});
}

// --- Inputs -----------------------------------------------------------------

int amountOf(const TEmuCall &call, TarvoMember m, qint64 *kopecks)
{
    TCurrency c;
    if (!TCurrency::tryFromVariant(call.v(m), &c) || !ToKopecks(c, kopecks))
        return Code::BadParameters;
    return EmuCode::Ok;
}

struct TItemInput
{
    qint64 price = 0;
    qint64 quantity = 0; // thousandths
    TItem item;
    QString name;
};

// Department 1..16 (0 counts as 1), tax groups 0..maxGroup.
int placeOf(const TEmuCall &call, TItem *item, int taxCount, int maxGroup = TableTaxGroups)
{
    const int department = call.i(TarvoMember::Department);
    if (department < 0 || department > Departments)
        return Code::BadParameters;
    item->department = std::max(department, 1) - 1;
    const TarvoMember taxes[] = {TarvoMember::Tax1, TarvoMember::Tax2, TarvoMember::Tax3, TarvoMember::Tax4};
    for (int k = 0; k < taxCount; ++k) {
        const int g = call.i(taxes[k]);
        if (g < 0 || g > maxGroup)
            return Code::BadParameters;
        item->taxes[k] = g;
    }
    return EmuCode::Ok;
}

int readItem(const TEmuCall &call, double quantity, TItemInput *in)
{
    if (const int code = amountOf(call, TarvoMember::Price, &in->price))
        return code;
    if (!ToThousandths(quantity, &in->quantity))
        return Code::BadParameters;
    if (const int code = placeOf(call, &in->item, 4))
        return code;
    if (!ItemAmount(in->price, in->quantity, &in->item.amount))
        return Code::MultiplyOverflow;
    in->name = call.s(TarvoMember::StringForPrinting);
    return EmuCode::Ok;
}

// The tax groups an amount goes to: those given, once each, or none.
QVector<int> groupsOf(const int (&taxes)[4])
{
    QVector<int> groups;
    for (int g : taxes)
        if (g > 0 && !groups.contains(g))
            groups << g;
    if (groups.isEmpty())
        groups << 0;
    return groups;
}

QString quantityText(qint64 thousandths)
{
    return QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

// --- Items ------------------------------------------------------------------

enum class TItemKind { Registration, Storno };

int addToDraft(TDraft &d, const TItem &item, TItemKind kind)
{
    const QVector<int> groups = groupsOf(item.taxes);
    if (kind == TItemKind::Registration) {
        if (d.subtotal + item.amount > MaxAmount)
            return Code::TotalOverflow;
        d.subtotal += item.amount;
        d.department[item.department] += item.amount;
        d.departmentCount[item.department] += 1;
        for (int g : groups)
            d.turnover[g] += item.amount;
        return EmuCode::Ok;
    }
    if (d.department[item.department] < item.amount)
        return Code::NotEnoughInDepartment;
    for (int g : groups)
        if (d.turnover[g] < item.amount)
            return Code::NotEnoughTaxTurnover;
    if (d.subtotal < item.amount)
        return Code::DiscountAboveTotal;
    d.subtotal -= item.amount;
    d.department[item.department] -= item.amount;
    d.storno += item.amount;
    d.stornoCount += 1;
    for (int g : groups)
        d.turnover[g] -= item.amount;
    return EmuCode::Ok;
}

int registerItem(TEmuCall &call, int type, TItemKind kind, const TItemInput &in, const QStringList &extraLines = {})
{
    TEmuDevice &dev = call.dev;
    if (!IsOpen(dev)) {
        if (kind == TItemKind::Storno) {
            if (const int code = checkShift(call))
                return code;
            return Code::ReceiptClosed;
        }
        if (const int code = openReceipt(call, type))
            return code;
    } else {
        if (const int code = checkShift(call))
            return code;
        if (dev.intValue(EmuKey::ReceiptType) != type)
            return Code::OtherReceiptType;
    }
    TDraft d = Load(dev);
    if (const int code = addToDraft(d, in.item, kind))
        return code;
    Save(dev, d);
    CountOperation(dev);
    if (call.b(TarvoMember::UseWareCode))
        EmuReportsNoteWare(dev, call.i(TarvoMember::WareCode), in.quantity,
                           kind == TItemKind::Storno ? -in.item.amount : in.item.amount);
    QStringList lines;
    if (kind == TItemKind::Storno)
        lines << QStringLiteral("СТОРНО");
    if (!in.name.isEmpty())
        lines << in.name;
    lines << extraLines;
    lines << Columns(dev, QStringLiteral("%1 X %2").arg(quantityText(in.quantity), AmountText(in.price)),
                     QStringLiteral("=") + AmountText(in.item.amount));
    return Print(dev, lines);
}

// --- FN items ---------------------------------------------------------------
//
// An FN item keeps its data as the member TLVs of tag 1059 (EmuReceipt's
// items).
// Item-level tags (FNSendTagOperation and the like) sent after an item
// belong to it: they wait with the tags area until the next item or the
// closing takes them into the last item. Tags sent before the receipt's
// first item go into that item.

// Tax group of the device -> the rate code of tag 1199 (1 22 %, 2 10 %,
// 3 22/122, 4 10/110, 5 0 %, 6 no VAT, 7 5 %, 8 7 %, 9 5/105, 10 7/107).
const int kRateCode[TaxGroups + 1] = {0, 1, 2, 5, 6, 3, 4, 7, 8, 9, 10};

QByteArray pendingOperationTags(const TEmuDevice &dev)
{
    QByteArray out;
    for (const QByteArray &tlv : EmuOperationTags(dev))
        out += tlv;
    return out;
}

// An item's members with item-level tags added. An item has one assigned
// status (2110): its own from FNOperation wins over the one a marking code
// brings with it.
QByteArray withItemTags(const QByteArray &item, const QByteArray &tags)
{
    constexpr int kTagAssignedStatus = 2110;
    bool hasStatus = false;
    EmuFNTlvFind(item, kTagAssignedStatus, &hasStatus);
    return item + (hasStatus ? EmuTlvChainWithout(tags, kTagAssignedStatus) : tags);
}

// Takes the waiting item-level tags into the last item; FnTlvTooLarge when
// that item would outgrow one TLV. Nothing when there is no item yet.
int bindPendingTags(TEmuDevice &dev)
{
    const QByteArray pending = pendingOperationTags(dev);
    const int last = LastItem(dev);
    if (pending.isEmpty() || last < 0)
        return EmuCode::Ok;
    const QByteArray item = withItemTags(Item(dev, last), pending);
    if (item.size() > EmuMaxTlvValue)
        return EmuCode::FnTlvTooLarge;
    SetItem(dev, last, item);
    EmuClearOperationTags(dev);
    return EmuCode::Ok;
}

// The quantity in thousandths as FVLN: the decimal-point position, then the
// digits without trailing zeros.
QByteArray quantityFvln(qint64 thousandths)
{
    int decimals = 3;
    while (decimals > 0 && thousandths % 10 == 0) {
        thousandths /= 10;
        --decimals;
    }
    return char(decimals) + EmuVLN(quint64(thousandths));
}

bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The fractional quantity 1291 (numerator 1293, denominator 1294): both
// whole numbers, the numerator at most the denominator.
int fractionTlv(const TEmuCall &call, QByteArray *out)
{
    const QString numText = call.s(TarvoMember::Numerator).trimmed();
    const QString denText = call.s(TarvoMember::Denominator).trimmed();
    bool okNum = false, okDen = false;
    const quint64 num = numText.toULongLong(&okNum);
    const quint64 den = denText.toULongLong(&okDen);
    if (!digitsOnly(numText) || !digitsOnly(denText) || !okNum || !okDen || num == 0 || den == 0 || num > den)
        return Code::BadParameters;
    *out = EmuTlv(1291, EmuTlv(1293, EmuVLN(num)) + EmuTlv(1294, EmuVLN(den)));
    return EmuCode::Ok;
}

// What an FN item says of itself besides its amounts.
struct TItemSigns
{
    int paymentItem = 0; // 1212, 0 none
    int paymentType = 0; // 1214, 0 none
    int measure = 0;     // 2108
    int status = 0;      // 2110, 0 none
    bool taxGiven = false;
    qint64 tax = 0;
    QByteArray fraction; // 1291, empty none
};

// The members of an FN item (tag 1059).
int itemTlv(const TEmuDevice &dev, const TItemInput &in, const TItemSigns &signs, QByteArray *out)
{
    QByteArray name;
    if (!EmuToCp866(in.name, &name) || name.size() > 128)
        return Code::BadParameters;
    const int group = in.item.taxes[0];
    const qint64 tax = signs.taxGiven ? signs.tax : (group > 0 ? TaxOf(dev, group, in.item.amount) : 0);
    QByteArray m;
    if (!name.isEmpty())
        m += EmuTlv(1030, name);
    m += EmuTlv(1079, EmuVLN(quint64(in.price))) + EmuTlv(1023, quantityFvln(in.quantity));
    if (group > 0)
        m += EmuFNTlvByte(1199, kRateCode[group]);
    if (signs.paymentType > 0)
        m += EmuFNTlvByte(1214, signs.paymentType);
    if (signs.paymentItem > 0)
        m += EmuFNTlvByte(1212, signs.paymentItem);
    m += EmuTlv(1043, EmuVLN(quint64(in.item.amount)));
    if (group > 0 && group != 3 && group != 4)
        m += EmuTlv(1200, EmuVLN(quint64(tax)));
    m += EmuFNTlvByte(2108, signs.measure);
    m += signs.fraction;
    if (signs.status > 0)
        m += EmuFNTlvByte(2110, signs.status);
    *out = m;
    return EmuCode::Ok;
}

// The members of an FN item from the call.
int itemMembers(const TEmuCall &call, const TItemInput &in, QByteArray *out)
{
    TItemSigns signs;
    signs.paymentItem = call.i(TarvoMember::PaymentItemSign);
    if (signs.paymentItem < 0 || signs.paymentItem > 33)
        return Code::BadParameters;
    signs.measure = call.i(TarvoMember::MeasureUnit);
    signs.status = call.i(TarvoMember::ProductAssignedStatus);
    if (signs.measure < 0 || signs.measure > 255 || signs.status < 0 || signs.status > 255)
        return Code::BadParameters;
    signs.paymentType = call.i(TarvoMember::PaymentTypeSign);
    signs.taxGiven = call.b(TarvoMember::TaxValueEnabled);
    if (signs.taxGiven) {
        if (const int code = amountOf(call, TarvoMember::TaxValue, &signs.tax))
            return code;
    }
    if (call.b(TarvoMember::DivisionalQuantity)) {
        if (const int code = fractionTlv(call, &signs.fraction))
            return code;
    }
    return itemTlv(call.dev, in, signs, out);
}

// Adds an item to the open receipt's FN items; the item-level tags waiting
// go into the item before it, or into this one when it is the first.
int appendItem(TEmuDevice &dev, QByteArray members)
{
    if (const int code = bindPendingTags(dev))
        return code;
    members = withItemTags(members, pendingOperationTags(dev)); // the first item's
    if (members.size() > EmuMaxTlvValue)
        return EmuCode::FnTlvTooLarge;
    AppendItem(dev, members);
    EmuClearOperationTags(dev);
    return EmuCode::Ok;
}

// An item of the legacy commands on a model with an FN is an FN item too:
// a product (1212 = 1) paid in full (1214 = 4) in its first tax group. Its
// storno takes the last such item of the same name and amount out.
int noteLegacyItem(TEmuDevice &dev, TItemKind kind, const TItemInput &in)
{
    if (!EmuFNModelHasFN(dev))
        return EmuCode::Ok;
    TItemSigns signs;
    signs.paymentItem = 1;
    signs.paymentType = 4;
    QByteArray members;
    if (const int code = itemTlv(dev, in, signs, &members))
        return code;
    if (kind == TItemKind::Registration)
        return appendItem(dev, members);
    for (int k = ItemCount(dev) - 1; k >= 0; --k) {
        const QByteArray item = Item(dev, k);
        if (!item.isEmpty() && EmuFNTlvFind(item, 1043) == EmuFNTlvFind(members, 1043) &&
            EmuFNTlvFind(item, 1030) == EmuFNTlvFind(members, 1030)) {
            SetItem(dev, k, QByteArray());
            break;
        }
    }
    return EmuCode::Ok;
}

// --- Legacy items ------------------------------------------------------------

int legacyItem(TEmuCall &call, int type, TItemKind kind, const TItemInput &in, const QStringList &extraLines = {})
{
    if (const int code = registerItem(call, type, kind, in, extraLines))
        return code;
    return noteLegacyItem(call.dev, kind, in);
}

int itemOfType(TEmuCall &call, int type, TItemKind kind)
{
    TItemInput in;
    if (const int code = readItem(call, call.d(TarvoMember::Quantity), &in))
        return code;
    return legacyItem(call, type, kind, in);
}

int sale(TEmuCall &call) { return itemOfType(call, 0, TItemKind::Registration); }
int buy(TEmuCall &call) { return itemOfType(call, 1, TItemKind::Registration); }
int returnSale(TEmuCall &call) { return itemOfType(call, 2, TItemKind::Registration); }
int returnBuy(TEmuCall &call) { return itemOfType(call, 3, TItemKind::Registration); }

int storno(TEmuCall &call) { return itemOfType(call, call.dev.intValue(EmuKey::ReceiptType), TItemKind::Storno); }

int excisableOperation(TEmuCall &call)
{
    const int op = call.i(TarvoMember::OperationType);
    const bool isStorno = op >= 16 && op <= 19;
    if (!(op >= 0 && op <= 3) && !isStorno)
        return Code::BadParameters;
    TItemInput in;
    if (const int code = readItem(call, 1.0, &in))
        return code;
    const QString excise =
        QStringLiteral("АКЦИЗ %1 %2").arg(call.i(TarvoMember::ExciseCode)).arg(call.s(TarvoMember::BarCode));
    return legacyItem(call, isStorno ? op - 16 : op, isStorno ? TItemKind::Storno : TItemKind::Registration, in,
                      {excise});
}

// FN item: CheckType 1 приход, 2 возврат прихода, 3 расход, 4 возврат расхода;
// the total of the caller's with Summ1Enabled.
int fnOperation(TEmuCall &call)
{
    static const int kLegacyType[] = {0, 2, 1, 3};
    const int checkType = call.i(TarvoMember::CheckType);
    if (checkType < 1 || checkType > 4)
        return Code::BadParameters;
    const int sign = call.i(TarvoMember::PaymentTypeSign);
    if (sign < 0 || sign > 7)
        return Code::BadParameters;
    TItemInput in;
    if (const int code = amountOf(call, TarvoMember::Price, &in.price))
        return code;
    if (!ToThousandths(call.d(TarvoMember::Quantity), &in.quantity))
        return Code::BadParameters;
    if (const int code = placeOf(call, &in.item, 1, TaxGroups))
        return code;
    if (call.b(TarvoMember::Summ1Enabled)) {
        if (const int code = amountOf(call, TarvoMember::Summ1, &in.item.amount))
            return code;
    } else if (!ItemAmount(in.price, in.quantity, &in.item.amount)) {
        return Code::MultiplyOverflow;
    }
    in.name = call.s(TarvoMember::StringForPrinting);
    QByteArray members;
    if (const int code = itemMembers(call, in, &members))
        return code;
    if (const int code = registerItem(call, kLegacyType[checkType - 1], TItemKind::Registration, in))
        return code;
    return appendItem(call.dev, members);
}

// --- Discounts and charges ----------------------------------------------------

enum class TAdjust { Discount, Charge, StornoDiscount, StornoCharge };

int adjust(TEmuCall &call, TAdjust kind)
{
    if (const int code = checkOpenReceipt(call))
        return code;
    qint64 s = 0;
    if (const int code = amountOf(call, TarvoMember::Summ1, &s))
        return code;
    TItem item;
    if (const int code = placeOf(call, &item, 4))
        return code;
    TEmuDevice &dev = call.dev;
    TDraft d = Load(dev);
    // What the subtotal and the named groups' turnover change by.
    const bool lowers = kind == TAdjust::Discount || kind == TAdjust::StornoCharge;
    const qint64 delta = lowers ? -s : s;
    if (kind == TAdjust::StornoDiscount && s > d.discount)
        return Code::NegativeDiscount;
    if (kind == TAdjust::StornoCharge && s > d.charge)
        return Code::NegativeCharge;
    if (lowers && s > d.subtotal)
        return Code::DiscountAboveTotal;
    if (!lowers && d.subtotal + s > MaxAmount)
        return Code::TotalOverflow;
    QVector<int> groups;
    for (int g : item.taxes)
        if (g > 0 && !groups.contains(g))
            groups << g;
    for (int g : std::as_const(groups)) {
        if (d.turnover[g] + delta < 0)
            return Code::NotEnoughTaxTurnover;
        d.turnover[g] += delta;
    }
    d.subtotal += delta;
    QString title;
    switch (kind) {
    case TAdjust::Discount:
        d.discount += s;
        d.discountCount += 1;
        title = QStringLiteral("СКИДКА");
        break;
    case TAdjust::Charge:
        d.charge += s;
        d.chargeCount += 1;
        title = QStringLiteral("НАДБАВКА");
        break;
    case TAdjust::StornoDiscount:
        d.discount -= s;
        title = QStringLiteral("СТОРНО СКИДКИ");
        break;
    case TAdjust::StornoCharge:
        d.charge -= s;
        title = QStringLiteral("СТОРНО НАДБАВКИ");
        break;
    }
    Save(dev, d);
    CountOperation(dev);
    return Print(dev, {Columns(dev, title, QStringLiteral("=") + AmountText(s))});
}

int discount(TEmuCall &call) { return adjust(call, TAdjust::Discount); }
int charge(TEmuCall &call) { return adjust(call, TAdjust::Charge); }
int stornoDiscount(TEmuCall &call) { return adjust(call, TAdjust::StornoDiscount); }
int stornoCharge(TEmuCall &call) { return adjust(call, TAdjust::StornoCharge); }

// --- Opening, subtotal ----------------------------------------------------------

int openCheck(TEmuCall &call)
{
    const int type = call.i(TarvoMember::CheckType);
    if (type < 0 || type >= EmuRegNo::ReceiptTypeCount)
        return Code::BadParameters;
    return openReceipt(call, type);
}

int checkSubTotal(TEmuCall &call)
{
    if (const int code = checkOpenReceipt(call))
        return code;
    call.set(TarvoMember::Summ1, FromKopecks(Load(call.dev).subtotal));
    return EmuCode::Ok;
}

// --- Closing ----------------------------------------------------------------

struct TCloseInput
{
    TPayments payments;
    qint64 discountPercent = 0; // hundredths of a percent
    qint64 discountValue = 0;
    qint64 chargeValue = 0;
    qint64 rounding = 0;
    qint64 givenTax[TaxGroups + 1] = {};
    int taxSystem = 0;
    bool fnForm = false; // FNCloseCheckEx: advance, credit, counter-provision as such
    QString text;
};

int readPayments(const TEmuCall &call, int count, TCloseInput *in)
{
    static const TarvoMember kSumm[16] = {
        TarvoMember::Summ1,  TarvoMember::Summ2,  TarvoMember::Summ3,  TarvoMember::Summ4,
        TarvoMember::Summ5,  TarvoMember::Summ6,  TarvoMember::Summ7,  TarvoMember::Summ8,
        TarvoMember::Summ9,  TarvoMember::Summ10, TarvoMember::Summ11, TarvoMember::Summ12,
        TarvoMember::Summ13, TarvoMember::Summ14, TarvoMember::Summ15, TarvoMember::Summ16,
    };
    for (int p = 0; p < count; ++p)
        if (const int code = amountOf(call, kSumm[p], &in->payments.sum[p]))
            return code;
    return EmuCode::Ok;
}

int readDiscountPercent(const TEmuCall &call, TCloseInput *in)
{
    const double pct = call.d(TarvoMember::DiscountOnCheck);
    if (!std::isfinite(pct) || pct < 0 || pct > 99.99)
        return Code::BadParameters;
    in->discountPercent = std::llround(pct * 100);
    return EmuCode::Ok;
}

// The closings take tax groups too (for the discount on the receipt); the
// device checks their range.
int readTaxes(const TEmuCall &call)
{
    for (TarvoMember m : {TarvoMember::Tax1, TarvoMember::Tax2, TarvoMember::Tax3, TarvoMember::Tax4}) {
        const int g = call.i(m);
        if (g < 0 || g > TableTaxGroups)
            return Code::BadParameters;
    }
    return EmuCode::Ok;
}

// The totals of the closing from the draft and the inputs, or the code that
// refuses it.
int computeClosing(const TEmuDevice &dev, TDraft &d, const TCloseInput &in, TClosing *c)
{
    qint64 checkDiscount = 0;
    if (in.discountPercent > 0) {
        checkDiscount = MulDivRound(d.subtotal, in.discountPercent, 10000);
        for (qint64 &t : d.turnover)
            t -= MulDivRound(t, in.discountPercent, 10000);
    }
    if (d.subtotal - checkDiscount < in.discountValue)
        return Code::DiscountAboveTotal;
    checkDiscount += in.discountValue - in.chargeValue;
    if (d.subtotal - checkDiscount > MaxAmount)
        return Code::TotalOverflow;
    if (in.rounding > d.subtotal - checkDiscount)
        return Code::BadParameters;
    checkDiscount += in.rounding;
    c->checkDiscount = checkDiscount;
    c->total = d.subtotal - checkDiscount;
    for (qint64 p : in.payments.sum) {
        if (c->paid + p > MaxAmount * 16)
            return Code::BadParameters;
        c->paid += p;
    }
    const qint64 nonCash = c->paid - in.payments.sum[0];
    if (nonCash > c->total)
        return Code::NonCashAboveTotal;
    if (c->paid < c->total)
        return Code::PaymentsBelowTotal;
    c->change = c->paid - c->total;
    const bool cashGoesOut = d.type == 1 || d.type == 2;
    const qint64 cashNet = in.payments.sum[0] - c->change;
    if (cashGoesOut && cashNet > EmuCashRegister(dev, EmuRegNo::CashInDrawer).raw() / 100)
        return Code::NotEnoughCash;
    for (int g = 1; g <= TaxGroups; ++g)
        c->tax[g] = in.givenTax[g] != 0 ? in.givenTax[g] : TaxOf(dev, g, d.turnover[g]);
    return EmuCode::Ok;
}

QStringList closingLines(const TEmuDevice &dev, const TDraft &d, const TCloseInput &in, const TClosing &c)
{
    QStringList lines;
    if (!in.text.isEmpty())
        lines << in.text;
    auto amountLine = [&](const QString &title, qint64 kopecks) {
        lines << Columns(dev, title, QStringLiteral("=") + AmountText(kopecks));
    };
    if (c.checkDiscount > 0)
        amountLine(QStringLiteral("СКИДКА"), c.checkDiscount);
    else if (c.checkDiscount < 0)
        amountLine(QStringLiteral("НАДБАВКА"), -c.checkDiscount);
    amountLine(QStringLiteral("ИТОГ"), c.total);
    for (int p = 0; p < 16; ++p) {
        if (in.payments.sum[p] == 0)
            continue;
        QString name = EmuTableStr(dev, EmuTableNo::PaymentNames, p + 1, 1).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("ТИП ОПЛАТЫ %1").arg(p + 1);
        amountLine(name, in.payments.sum[p]);
    }
    if (c.change > 0)
        amountLine(QStringLiteral("СДАЧА"), c.change);
    for (int g = 1; g <= TaxGroups; ++g)
        if (d.turnover[g] != 0)
            amountLine(TaxName(dev, g), c.tax[g]);
    return lines;
}

// The receipt's tax totals per tax group: the tax (the turnover for 0 % and
// no VAT, groups 3 and 4). The FFD 1.2 rates of groups 7-10 have tags of
// this device's own numbering (1119-1122) beside the format's 1102-1107.
const int kTaxTotalTags[TaxGroups] = {1102, 1103, 1104, 1105, 1106, 1107, 1119, 1120, 1121, 1122};

QByteArray vln(int tag, qint64 value)
{
    QByteArray b;
    quint64 v = quint64(value);
    do {
        b.append(char(v & 0xFF));
        v >>= 8;
    } while (v != 0);
    return EmuTlv(tag, b);
}

// The receipt's own tags as an FN document: calculation sign, its items,
// total, payments, taxes (the ledger puts the owner's data, the cashier and
// the receipt's number before them).
QByteArray fnReceiptBody(const TDraft &d, const TCloseInput &in, const TClosing &c, const QByteArray &items)
{
    QByteArray body = EmuFNTlvByte(1054, CalculationSign(d.type)) + items + vln(1020, c.total);
    const qint64 cash = in.payments.sum[0] - c.change;
    qint64 cashless = 0;
    for (int p = 1; p < 16; ++p)
        if (!in.fnForm || p < 13)
            cashless += in.payments.sum[p];
    body += vln(1031, cash) + vln(1081, cashless);
    if (in.fnForm)
        body += vln(1215, in.payments.sum[13]) + vln(1216, in.payments.sum[14]) + vln(1217, in.payments.sum[15]);
    if (in.taxSystem != 0)
        body += EmuFNTlvByte(1055, in.taxSystem);
    for (int g = 1; g <= TaxGroups; ++g)
        if (d.turnover[g] != 0)
            body += vln(kTaxTotalTags[g - 1], g == 3 || g == 4 ? d.turnover[g] : c.tax[g]);
    return body;
}

// The ledger counts the receipt and makes its document; a receipt of a
// model without FN ends with its document number.
int bookReceipt(TEmuCall &call, const TDraft &d, const TCloseInput &in, const TClosing &c, const QByteArray &items)
{
    TEmuDevice &dev = call.dev;
    const bool correction = dev.boolValue(QLatin1String(CorrectionKey));
    const QVariantMap fields{{QStringLiteral("OperationType"), CalculationSign(d.type)},
                             {QStringLiteral("Summ1"), AmountText(c.total)}};
    int number = 0;
    const QByteArray body = EmuFNModelHasFN(dev) ? fnReceiptBody(d, in, c, items) : QByteArray();
    if (const int code = EmuLedgerReceipt(call, Booking(d, in.payments, c, correction), body, fields, &number))
        return code;
    if (EmuFNModelHasFN(dev))
        return EmuCode::Ok;
    if (const int code = Print(dev, {Columns(dev, QStringLiteral("ДОК. №"), QString::number(number))}))
        return code;
    return EmuTapeCut(dev);
}

// The FN items of the open receipt as 1059 TLVs, the waiting item-level
// tags in the last one.
int itemsChain(TEmuDevice &dev, QByteArray *chain)
{
    if (const int code = bindPendingTags(dev))
        return code;
    chain->clear();
    const int count = ItemCount(dev);
    for (int k = 0; k < count; ++k)
        if (const QByteArray item = Item(dev, k); !item.isEmpty())
            *chain += EmuTlv(1059, item);
    return EmuCode::Ok;
}

int closeReceipt(TEmuCall &call, const TCloseInput &in)
{
    TEmuDevice &dev = call.dev;
    QByteArray items;
    if (const int code = itemsChain(dev, &items))
        return code;
    if (EmuFNModelHasFN(dev) && items.isEmpty()) {
        // An FN receipt without a single item is no document; the receipt
        // stays open for more items or its cancel.
        call.setDetail(QStringLiteral("в чеке нет ни одной позиции"));
        return Code::BadParameters;
    }
    TDraft d = Load(dev);
    TDraft taxed = d;
    TClosing c;
    if (const int code = computeClosing(dev, taxed, in, &c))
        return code;
    if (const int code = Print(dev, closingLines(dev, taxed, in, c)))
        return code;
    EmuReportsNoteReceipt(dev, call.operatorNumber(), d.type, c.total, EmuDeviceNow(dev));
    if (const int code = bookReceipt(call, taxed, in, c, items))
        return code;
    dev.setValue(QLatin1String(kLastTapeKey), QVariantList{d.firstTapeId, lastTapeId(dev)});
    Forget(dev);
    call.set(TarvoMember::Change, FromKopecks(c.change));
    return EmuCode::Ok;
}

bool oneTaxSystem(int mask) { return mask > 0 && mask <= 0x3F && (mask & (mask - 1)) == 0; }

// The tax systems of the last registration (1062); 0 before the first.
int registeredTaxSystems(TEmuCall &call, int *registered)
{
    QVector<TEmuFNDocument> registrations;
    if (!EmuFNArchiveRegistrations(call.dev, EmuFNSerial(call.dev), &registrations))
        return EmuCode::DatabaseError;
    *registered = registrations.isEmpty() ? 0 : registrations.last().fields.value(QStringLiteral("TaxType")).toInt();
    return EmuCode::Ok;
}

// The tax system of an FN receipt (1055): one of those of the last
// registration (1062). 0 names the registered one when there is only one;
// several systems, or one the registration does not name, are refused.
int receiptTaxSystem(TEmuCall &call, int given, int *taxSystem)
{
    int registered = 0;
    if (const int code = registeredTaxSystems(call, &registered))
        return code;
    *taxSystem = given == 0 ? registered : given;
    if (!oneTaxSystem(*taxSystem)) {
        call.setDetail(
            given == 0
                ? QStringLiteral("система налогообложения не указана, а при регистрации указаны %1").arg(registered)
                : QStringLiteral("нужна одна система налогообложения (бит 0-5), передано %1").arg(given));
        return Code::BadParameters;
    }
    if (!(*taxSystem & registered)) {
        call.setDetail(QStringLiteral("система налогообложения %1 не из указанных при регистрации (%2)")
                           .arg(given)
                           .arg(registered));
        return EmuCode::FnRequisiteMismatch;
    }
    return EmuCode::Ok;
}

// The legacy closings name no tax system: an FN receipt takes the
// registered one when the registration names only one, else none.
int legacyTaxSystem(TEmuCall &call, int *taxSystem)
{
    *taxSystem = 0;
    if (!EmuFNModelHasFN(call.dev))
        return EmuCode::Ok;
    int registered = 0;
    if (const int code = registeredTaxSystems(call, &registered))
        return code;
    if (oneTaxSystem(registered))
        *taxSystem = registered;
    return EmuCode::Ok;
}

int closeCheckWith(TEmuCall &call, int payments)
{
    if (const int code = checkOpenReceipt(call))
        return code;
    TCloseInput in;
    if (const int code = readPayments(call, payments, &in))
        return code;
    if (const int code = readDiscountPercent(call, &in))
        return code;
    if (const int code = readTaxes(call))
        return code;
    in.text = call.s(TarvoMember::StringForPrinting);
    if (const int code = legacyTaxSystem(call, &in.taxSystem))
        return code;
    return closeReceipt(call, in);
}

int closeCheck(TEmuCall &call) { return closeCheckWith(call, 4); }
int closeCheckEx(TEmuCall &call) { return closeCheckWith(call, 16); }

int closeCheckWithKPK(TEmuCall &call)
{
    const int code = closeCheckWith(call, 4);
    if (code == EmuCode::Ok) {
        // The control code of the EKLZ: its number and a check value of the document.
        const int number = call.dev.intValue(EmuKey::DocumentNumber);
        const quint32 check = EmuFNFiscalSign(QStringLiteral("KPK"), QByteArray::number(number)) % 1000000;
        call.set(TarvoMember::KPKStr,
                 QStringLiteral("%1 #%2").arg(number, 8, 10, QLatin1Char('0')).arg(check, 6, 10, QLatin1Char('0')));
    }
    return code;
}

int closeCheckBel(TEmuCall &call)
{
    if (const int code = checkOpenReceipt(call))
        return code;
    TCloseInput in;
    if (const int code = readPayments(call, 4, &in))
        return code;
    if (const int code = readDiscountPercent(call, &in))
        return code;
    if (const int code = amountOf(call, TarvoMember::DiscountValue, &in.discountValue))
        return code;
    if (const int code = amountOf(call, TarvoMember::ChargeValue, &in.chargeValue))
        return code;
    if (const int code = legacyTaxSystem(call, &in.taxSystem))
        return code;
    return closeReceipt(call, in);
}

int fnCloseCheckEx(TEmuCall &call)
{
    if (const int code = checkOpenReceipt(call))
        return code;
    TCloseInput in;
    in.fnForm = true;
    if (const int code = readPayments(call, 16, &in))
        return code;
    const int rounding = call.i(TarvoMember::RoundingSumm);
    if (rounding < 0 || rounding > 99)
        return Code::BadParameters;
    in.rounding = rounding;
    // The taxes of groups 7-10 come with AddTaxesEnabled; without it the
    // device computes them.
    const TarvoMember kTaxValues[TaxGroups] = {TarvoMember::TaxValue1, TarvoMember::TaxValue2, TarvoMember::TaxValue3,
                                               TarvoMember::TaxValue4, TarvoMember::TaxValue5, TarvoMember::TaxValue6,
                                               TarvoMember::TaxValue7, TarvoMember::TaxValue8, TarvoMember::TaxValue9,
                                               TarvoMember::TaxValue10};
    const int given = call.b(TarvoMember::AddTaxesEnabled) ? TaxGroups : TableTaxGroups;
    for (int g = 1; g <= given; ++g)
        if (const int code = amountOf(call, kTaxValues[g - 1], &in.givenTax[g]))
            return code;
    if (const int code = receiptTaxSystem(call, call.i(TarvoMember::TaxType), &in.taxSystem))
        return code;
    in.text = call.s(TarvoMember::StringForPrinting);
    return closeReceipt(call, in);
}

// --- Correction receipts -------------------------------------------------------
//
// FNOpenCheckCorrection opens a receipt that becomes a correction receipt
// (document type 31) at its closing: items and closing as for any receipt.
// FNBeginCorrectionReceipt begins a correction receipt of its own kind, to
// which document tags (the basis 1178, 1179...) may be sent; the two build
// commands make it at once from their sums (begun or not).

int fnOpenCheckCorrection(TEmuCall &call)
{
    const int code = openCheck(call);
    if (code == EmuCode::Ok)
        call.dev.setValue(QLatin1String(CorrectionKey), true);
    return code;
}

int checkCanCorrect(const TEmuCall &call)
{
    if (const int code = checkShiftTakesReceipt(call))
        return code;
    const int open = EmuFNOpenDocument(call.dev);
    if (open != EmuFNOpenDoc::None && open != EmuFNOpenDoc::Correction)
        return EmuCode::FnBadState;
    return EmuCode::Ok;
}

int fnBeginCorrectionReceipt(TEmuCall &call)
{
    if (const int code = openShiftForReceipt(call))
        return code;
    if (const int code = checkCanCorrect(call))
        return code;
    EmuFNSetOpenDocument(call.dev, EmuFNOpenDoc::Correction);
    return EmuCode::Ok;
}

// What a correction receipt carries besides the FN's own tags.
struct TCorrection
{
    int sign = 1;                        // 1054
    int correctionType = -1;             // 1173, -1 none (the first generation)
    int taxSystem = 0;                   // 1055, 0 none
    QVector<QPair<int, qint64>> amounts; // tag, kopecks
};

int makeCorrection(TEmuCall &call, const TCorrection &k)
{
    if (const int code = openShiftForReceipt(call))
        return code;
    if (const int code = checkCanCorrect(call))
        return code;
    TEmuReceiptBooking booking;
    booking.type = EmuNonClearable::ReceiptTypeOf(k.sign);
    booking.correction = true;
    QByteArray body = EmuFNTlvByte(1054, k.sign);
    if (k.correctionType >= 0)
        body += EmuFNTlvByte(1173, k.correctionType);
    for (const auto &[tag, kopecks] : k.amounts) {
        body += vln(tag, kopecks);
        if (tag == 1020)
            booking.total = kopecks;
    }
    if (k.taxSystem != 0)
        body += EmuFNTlvByte(1055, k.taxSystem);
    const QVariantMap fields{{QStringLiteral("OperationType"), k.sign},
                             {QStringLiteral("Summ1"), AmountText(booking.total)}};
    return EmuLedgerReceipt(call, booking, body, fields);
}

// First generation: Summ1 in cash, CheckType the calculation sign 1-4.
int fnBuildCorrectionReceipt(TEmuCall &call)
{
    TCorrection k;
    k.sign = call.i(TarvoMember::CheckType);
    if (k.sign < 1 || k.sign > 4)
        return Code::BadParameters;
    qint64 total = 0;
    if (const int code = amountOf(call, TarvoMember::Summ1, &total))
        return code;
    k.amounts = {{1020, total}, {1031, total}};
    return makeCorrection(call, k);
}

// Second generation: the total, the five payment kinds, the six tax sums
// and turnovers (Summ1..Summ12), CorrectionType, CalculationSign and TaxType
// (one tax system); with AddTaxesEnabled the taxes of the FFD 1.2 rates 5 %,
// 7 %, 5/105 and 7/107 (Summ17..Summ20) too. The tax sums go in when not 0.
int fnBuildCorrectionReceipt2(TEmuCall &call)
{
    static const TarvoMember kSumm[] = {
        TarvoMember::Summ1,  TarvoMember::Summ2,  TarvoMember::Summ3,  TarvoMember::Summ4,
        TarvoMember::Summ5,  TarvoMember::Summ6,  TarvoMember::Summ7,  TarvoMember::Summ8,
        TarvoMember::Summ9,  TarvoMember::Summ10, TarvoMember::Summ11, TarvoMember::Summ12,
        TarvoMember::Summ17, TarvoMember::Summ18, TarvoMember::Summ19, TarvoMember::Summ20,
    };
    constexpr int kPaymentSums = 6;
    static const int kTags[std::size(kSumm)] = {1020, 1031, 1081, 1215, 1216, 1217, 1102, 1103,
                                                1104, 1105, 1106, 1107, 1119, 1120, 1121, 1122};
    TCorrection k;
    k.sign = call.i(TarvoMember::CalculationSign);
    k.correctionType = call.i(TarvoMember::CorrectionType);
    k.taxSystem = call.i(TarvoMember::TaxType);
    if (k.sign < 1 || k.sign > 4 || k.correctionType < 0 || k.correctionType > 1 || !oneTaxSystem(k.taxSystem))
        return Code::BadParameters;
    if (const int code = receiptTaxSystem(call, k.taxSystem, &k.taxSystem))
        return code;
    const int count = call.b(TarvoMember::AddTaxesEnabled) ? int(std::size(kSumm)) : 12;
    for (int i = 0; i < count; ++i) {
        qint64 kopecks = 0;
        if (const int code = amountOf(call, kSumm[i], &kopecks))
            return code;
        if (i < kPaymentSums || kopecks != 0)
            k.amounts.append({kTags[i], kopecks});
    }
    return makeCorrection(call, k);
}

// --- Cancel, repeat, beep ---------------------------------------------------------

// Cancelling works in every state an open receipt can be in (whatever the
// shift's age or the device's mode), so a program stopped in the middle of
// a receipt can always clear it.
int cancelCheck(TEmuCall &call)
{
    if (!IsOpen(call.dev)) {
        if (const int code = checkShift(call))
            return code;
        return Code::ReceiptClosed;
    }
    TEmuDevice &dev = call.dev;
    Cancel(dev);
    if (const int code = Print(dev, {QStringLiteral("ЧЕК АННУЛИРОВАН")}))
        return code;
    return EmuTapeCut(dev);
}

int repeatDocument(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (IsOpen(dev))
        return EmuCode::ReceiptOpenWrongCommand;
    const QVariantList range = dev.value(QLatin1String(kLastTapeKey)).toList();
    if (range.size() != 2)
        return Code::NothingToRepeat;
    QVector<QVariantList> rows;
    if (!dev.store().exec(QStringLiteral("SELECT text FROM tape WHERE id BETWEEN ? AND ? AND kind = ? ORDER BY id"),
                          {range[0], range[1], EmuTapeKind::Line}, &rows))
        return EmuCode::DatabaseError;
    if (rows.isEmpty())
        return Code::NothingToRepeat; // gone from the tape
    QStringList lines{QStringLiteral("КОПИЯ")};
    for (const QVariantList &row : std::as_const(rows))
        lines << row[0].toString();
    if (const int code = EmuPrintText(dev, lines.join(QLatin1Char('\n')), 1, false))
        return code;
    return EmuTapeCut(dev);
}

int beep(TEmuCall &) { return EmuCode::Ok; }

// --- Cash in and out --------------------------------------------------------

int cashMove(TEmuCall &call, bool income)
{
    if (const int code = checkShift(call))
        return code;
    TEmuDevice &dev = call.dev;
    if (IsOpen(dev))
        return EmuCode::ReceiptOpenWrongCommand;
    qint64 s = 0;
    if (const int code = amountOf(call, TarvoMember::Summ1, &s))
        return code;
    const qint64 inDrawer = EmuCashRegister(dev, EmuRegNo::CashInDrawer).raw() / 100;
    if (!income && s > inDrawer)
        return Code::NotEnoughCash;
    const int number = EmuLedgerNextPlainNumber(dev);
    const QStringList lines{income ? QStringLiteral("ВНЕСЕНИЕ") : QStringLiteral("ВЫПЛАТА"),
                            Columns(dev, QStringLiteral("СУММА"), QStringLiteral("=") + AmountText(s)),
                            Columns(dev, QStringLiteral("ДОК. №"), QString::number(number))};
    if (const int code = Print(dev, lines))
        return code;
    if (const int code = EmuTapeCut(dev))
        return code;
    EmuLedgerCountPlainDocument(dev, number);
    EmuAddCashRegister(dev, income ? EmuRegNo::CashIncome : EmuRegNo::CashOutcome, FromKopecks(s));
    EmuAddCashRegister(dev, EmuRegNo::CashInDrawer, FromKopecks(income ? s : -s));
    EmuAddOperationRegister(dev, income ? EmuRegNo::OpCashIncomes : EmuRegNo::OpCashOutcomes, 1);
    return EmuCode::Ok;
}

int cashIncome(TEmuCall &call) { return cashMove(call, true); }
int cashOutcome(TEmuCall &call) { return cashMove(call, false); }

} // namespace

} // namespace EmuReceipts

void RegisterEmuReceipts(TEmuMethodTable &table)
{
    using namespace EmuReceipts;
    table.add(TarvoMember::Sale, &sale, EmuWrites, 0x80);
    table.add(TarvoMember::SaleEx, &sale, EmuWrites, 0x80);
    table.add(TarvoMember::Buy, &buy, EmuWrites, 0x81);
    table.add(TarvoMember::ReturnSale, &returnSale, EmuWrites, 0x82);
    table.add(TarvoMember::ReturnBuy, &returnBuy, EmuWrites, 0x83);
    table.add(TarvoMember::Storno, &storno, EmuWrites, 0x84);
    table.add(TarvoMember::Discount, &discount, EmuWrites, 0x86);
    table.add(TarvoMember::Charge, &charge, EmuWrites, 0x87);
    table.add(TarvoMember::StornoDiscount, &stornoDiscount, EmuWrites, 0x8A);
    table.add(TarvoMember::StornoCharge, &stornoCharge, EmuWrites, 0x8B);
    table.add(TarvoMember::ExcisableOperation, &excisableOperation, EmuWrites, 0x8F);
    table.add(TarvoMember::FNOperation, &EmuFNCommand<0x46, &fnOperation>);
    table.add(TarvoMember::OpenCheck, &openCheck, EmuWrites, 0x8D);
    table.add(TarvoMember::CheckSubTotal, &checkSubTotal, EmuReadOnly, 0x89);
    table.add(TarvoMember::CloseCheck, &closeCheck, EmuWrites, 0x85);
    table.add(TarvoMember::CloseCheckWithKPK, &closeCheckWithKPK, EmuWrites, 0x85);
    table.add(TarvoMember::CloseCheckEx, &closeCheckEx, EmuWrites, 0x8E);
    table.add(TarvoMember::CloseCheckBel, &closeCheckBel, EmuWrites, 0x85);
    table.add(TarvoMember::FNCloseCheckEx, &EmuFNCommand<0x45, &fnCloseCheckEx>);
    table.add(TarvoMember::FNOpenCheckCorrection, &fnOpenCheckCorrection, EmuWrites, 0x8D);
    table.add(TarvoMember::FNBeginCorrectionReceipt, &EmuFNCommand<0x35, &fnBeginCorrectionReceipt>);
    table.add(TarvoMember::FNBuildCorrectionReceipt, &EmuFNCommand<0x36, &fnBuildCorrectionReceipt>);
    table.add(TarvoMember::FNBuildCorrectionReceipt2, &EmuFNCommand<0x4A, &fnBuildCorrectionReceipt2>);
    table.add(TarvoMember::CancelCheck, &cancelCheck, EmuWrites, 0x88);
    table.add(TarvoMember::SysAdminCancelCheck, &cancelCheck, EmuWrites, 0x88);
    table.add(TarvoMember::RepeatDocument, &repeatDocument, EmuWrites, 0x8C);
    table.add(TarvoMember::Beep, &beep, EmuReadOnly, 0x13);
    table.add(TarvoMember::CashIncome, &cashIncome, EmuWrites, 0x50);
    table.add(TarvoMember::CashOutcome, &cashOutcome, EmuWrites, 0x51);
}
