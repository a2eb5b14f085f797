/*
 * Keeps the device's cash, extended and operation registers and its non-clearable sums as keyed
 * device values, names them for the driver, and answers the register-reading commands. Cash and
 * extended registers hold raw currency values. Operation registers hold 16-bit words, and the
 * listed pairs carry from their low into their high register to form 32-bit counters whose low
 * register depends on whether the model has an FN. Names come from per-type blocks, single names
 * and pair names, falling back to the reserved name. Non-clearable sums are kept per receipt type
 * and payment type, with correction totals per type, and are answered through the FN commands
 * registered below.
 */
#include "EmuRegisters.h"

#include "EmuBooks.h"
#include "EmuBytes.h"

#include "EmuFN.h"
#include "EmuModels.h"
#include "EmuState.h"

#include <QVector>

#include <algorithm>
#include <iterator>

namespace {

using namespace EmuRegNo;

// Key prefixes with the register number appended in decimal: cash register 12 is "reg.cash.12".
const char *const kCashKey = "reg.cash.";
const char *const kCashExKey = "reg.cashEx.";
const char *const kOperationKey = "reg.op.";

// Receipt types in the genitive plural, as the register names use them.
const char *const kTypeNames[ReceiptTypeCount] = {"продаж", "покупок", "возвр. продаж", "возвр. покупок"};

// t must be 0..3. blockName derives it from an offset already bounded by the block's span.
QString typeName(int t) { return QString::fromUtf8(kTypeNames[t]); }

// A block of registers repeated per receipt type: `count` registers per
// type from `first`, named by `pattern` with %1 = the type and %2 = the
// number inside the type counted from `firstIndex`.
struct TTypeBlock
{
    // The first register number of the block, which belongs to receipt type 0.
    int first;
    // Registers per receipt type. The block spans perType * ReceiptTypeCount numbers.
    int perType;
    const char *pattern;
    // Added to the index inside the type, so the FFD 1.2 tax blocks number their taxes from
    // Ffd12FirstTaxGroup instead of 1.
    int firstIndex = 1;
};

// blockName searches these in order and the first match wins, so an overlap would hide the later
// block.
const TTypeBlock kCashBlocks[] = {
    {Department, DepartmentCount, "Накопление %1 в отдел %2"},
    {DiscountByType, 1, "Скидки в чеках %1"},
    {ChargeByType, 1, "Надбавки в чеках %1"},
    {StornoByType, 1, "Сторно в чеках %1"},
    {ReceiptByType, 1, "Итог чеков %1"},
    {CancelledByType, 1, "Аннулированные чеки %1"},
    {Payment, PaymentTypeCount, "Оплата типом %2 в чеках %1"},
    {TaxByType, TaxCount, "Налог %2 в чеках %1"},
    {TurnoverByTax, TaxCount, "Оборот по налогу %2 в чеках %1"},
    {ChangeByType, 1, "Сдача в чеках %1"},
    {Ffd12TaxByType, Ffd12TaxCount, "Налог %2 в чеках %1", Ffd12FirstTaxGroup},
    {Ffd12TurnoverByTax, Ffd12TaxCount, "Оборот по налогу %2 в чеках %1", Ffd12FirstTaxGroup},
    {NonClearableByType, 1, "Необнуляемая сумма %1"},
};

// These reuse the cash blocks' start numbers, so the same number names an amount in the cash space
// and a count in the operation space.
const TTypeBlock kOperationBlocks[] = {
    {Department, DepartmentCount, "Количество %1 в отдел %2"},
    {DiscountByType, 1, "Количество скидок в чеках %1"},
    {ChargeByType, 1, "Количество надбавок в чеках %1"},
    {StornoByType, 1, "Количество сторно в чеках %1"},
    {ReceiptByType, 1, "Количество чеков %1"},
    {CancelledByType, 1, "Кол-во аннулированных чеков %1"},
    {Payment, PaymentTypeCount, "Кол-во оплат типом %2 в чеках %1"},
    {TaxByType, TaxCount, "Операций с налогом %2 в чеках %1"},
};

struct TSingleName
{
    int number;
    const char *name;
};

const TSingleName kCashSingles[] = {
    {CashInDrawer, "Наличность в кассе"},
    {CashIncome, "Внесения за смену"},
    {CashOutcome, "Выплаты за смену"},
    {Revenue, "Выручка за смену"},
};

const TSingleName kOperationSingles[] = {
    {OpCashIncomes, "Количество внесений за смену"},
    {OpCashOutcomes, "Количество выплат за смену"},
    {OpNonFiscalDocuments, "Нефискальных документов за смену"},
    {OpXReports, "Количество отчетов без гашения"},
};

// The 32-bit counters, named once; each pair's registers add the word.
struct TPairName
{
    // The pair's low register on a model with an FN. The high register is always the next number.
    int lowWithFN;
    // The pair's low register on a model without FN.
    int lowWithoutFN;
    const char *name;
};

// The document pair sits at the same number on both kinds of model. The receipt and Z report pairs
// move.
const TPairName kOperationPairs[] = {
    {OpDocumentsLow, OpDocumentsLow, "Сквозной номер документа"},
    {OpReceiptsLowFN, OpReceiptsLow, "Всего чеков"},
    {OpZReportsLowFN, OpZReportsLow, "Всего отчетов с гашением"},
};

// Extended registers: groups of 13, one per subject; a fixed list of them
// counts documents instead of summing amounts.
const char *const kExSubjects[] = {
    "приход",  "возврат прихода", "расход",     "возврат расхода", "НДС 22%",      "НДС 10%", "НДС 0%",
    "без НДС", "НДС 22/122",      "НДС 10/110", "наличными",       "безналичными", "итог",
};
// 13 subjects per group, so the group and the subject both follow from the offset past
// CashExFirst.
constexpr int kExGroup = int(std::size(kExSubjects));

// Must stay in ascending order, because EmuCashRegisterExIsCount searches it with
// std::binary_search.
const int kExCountRegisters[] = {
    4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285, 4287, 4289, 4291, 4292, 4293,
    4306, 4319, 4332, 4345, 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361,
};

const char *const kReserved = "Резерв";

QString blockName(const TTypeBlock *blocks, int blockCount, int number)
{
    for (int b = 0; b < blockCount; ++b) {
        const TTypeBlock &block = blocks[b];
        // Example: Department + DepartmentCount + 2 gives offset DepartmentCount + 2, which is
        // type 1 ("покупок") and department 3.
        const int offset = number - block.first;
        if (offset < 0 || offset >= block.perType * ReceiptTypeCount)
            continue;
        const QString pattern = QString::fromUtf8(block.pattern);
        const QString type = typeName(offset / block.perType);
        // Single-register blocks have no %2, so only the type is filled in.
        return block.perType == 1 ? pattern.arg(type)
                                  : pattern.arg(type).arg(offset % block.perType + block.firstIndex);
    }
    // An empty name means no block holds the number, and the callers then try the single names.
    return QString();
}

QString singleName(const TSingleName *names, int count, int number)
{
    for (int k = 0; k < count; ++k)
        if (names[k].number == number)
            return QString::fromUtf8(names[k].name);
    return QString();
}

QString key(const char *prefix, int number) { return QLatin1String(prefix) + QString::number(number); }

// These give the valid numbers of each register space. Reads outside the range return zero and
// writes are ignored.
bool isCash(int n) { return n >= 0 && n < CashCount; }
bool isCashEx(int n) { return n >= CashExFirst && n <= CashExLast; }
bool isOperation(int n) { return n >= 0 && n < OperationCount; }

// The high word of the pair whose low word is `number`, or -1 when it is
// not a pair's first register on this kind of model.
int pairHigh(int number, bool withFN)
{
    // Only a pair's low register yields a high register. A carry out of a high register is passed
    // on only if that register is itself listed as a low one.
    for (const TPairName &p : kOperationPairs)
        if ((withFN ? p.lowWithFN : p.lowWithoutFN) == number)
            return number + 1;
    return -1;
}

bool modelHasFN(const TEmuDevice &device) { return EmuModelFlag(EmuCurrentModel(device), EmuModelParamNo::CapFN); }

// --- exchange bytes --------------------------------------------------------

// Request: command, password, register number; answer: command, 0, the
// operator and the value (amounts in hundredths).
void frame(TEmuCall &call, int command, int number, int numberBytes, qint64 value, int valueBytes)
{
    // The password and register number go into the recorded request, and the operator and value
    // into the answer, each little-endian at the given width.
    call.sent = EmuRequestFrame(command, call.i(TarvoMember::Password));
    EmuAppendLE(call.sent, number, numberBytes);
    call.received = EmuAnswerHeader(command, call.operatorNumber());
    EmuAppendLE(call.received, value, valueBytes);
}

// --- driver methods --------------------------------------------------------

int getCashReg(TEmuCall &call)
{
    const int n = call.i(TarvoMember::RegisterNumber);
    if (!isCash(n))
        return EmuCode::NotSupportedInMode;
    const TCurrency amount = EmuCashRegister(call.dev, n);
    call.set(TarvoMember::NameCashReg, EmuCashRegisterName(n));
    call.set(TarvoMember::ContentsOfCashRegister, amount);
    // raw / 100 gives kopecks in 6 bytes: raw 15000 goes out as 150.
    frame(call, 0x1A, n, 1, amount.raw() / 100, 6);
    return EmuCode::Ok;
}

int getCashRegEx(TEmuCall &call)
{
    const int n = call.i(TarvoMember::RegisterNumber);
    if (!isCashEx(n))
        return EmuCode::NotSupportedInMode;
    const TCurrency amount = EmuCashRegisterEx(call.dev, n);
    call.set(TarvoMember::NameCashRegEx, EmuCashRegisterExName(n));
    call.set(TarvoMember::ContentsOfCashRegister, amount);
    // Extended register numbers take 2 bytes in the request, the plain ones 1.
    frame(call, 0x1A, n, 2, amount.raw() / 100, 6);
    return EmuCode::Ok;
}

int getOperationReg(TEmuCall &call)
{
    const int n = call.i(TarvoMember::RegisterNumber);
    if (!isOperation(n))
        return EmuCode::NotSupportedInMode;
    const int count = EmuOperationRegister(call.dev, n);
    // The name depends on the model because the pair registers sit at different numbers with and
    // without an FN.
    call.set(TarvoMember::NameOperationReg, EmuOperationRegisterName(n, modelHasFN(call.dev)));
    call.set(TarvoMember::ContentsOfOperationRegister, count);
    // The count is sent in 2 bytes, matching the 16-bit words the registers keep.
    frame(call, 0x1B, n, 1, count, 2);
    return EmuCode::Ok;
}

} // namespace

QString EmuCashRegisterName(int number)
{
    if (!isCash(number))
        return QString();
    QString name = blockName(kCashBlocks, int(std::size(kCashBlocks)), number);
    if (name.isEmpty())
        name = singleName(kCashSingles, int(std::size(kCashSingles)), number);
    // Unnamed numbers inside the range are reserved. Numbers outside it get an empty name from the
    // check above.
    return name.isEmpty() ? QString::fromUtf8(kReserved) : name;
}

QString EmuCashRegisterExName(int number)
{
    if (!isCashEx(number))
        return QString();
    const int k = number - CashExFirst;
    // Example: CashExFirst + 14 is group 2, subject "возврат прихода" (14 % 13 = 1).
    const int group = k / kExGroup + 1;
    // Document-count registers take this name instead of their subject's.
    if (EmuCashRegisterExIsCount(number))
        return QStringLiteral("Количество документов, группа %1").arg(group);
    return QStringLiteral("Сумма %1, группа %2")
        .arg(QString::fromUtf8(kExSubjects[k % kExGroup]), QString::number(group));
}

bool EmuCashRegisterExIsCount(int number)
{
    return std::binary_search(std::begin(kExCountRegisters), std::end(kExCountRegisters), number);
}

QString EmuOperationRegisterName(int number, bool withFN)
{
    if (!isOperation(number))
        return QString();
    for (const TPairName &p : kOperationPairs) {
        const int low = withFN ? p.lowWithFN : p.lowWithoutFN;
        // Pair names are checked first, so a pair register is never named by a block that covers
        // the same number.
        if (number == low || number == low + 1)
            return QString::fromUtf8(p.name) +
                   (number == low ? QStringLiteral(", мл. слово") : QStringLiteral(", ст. слово"));
    }
    QString name = blockName(kOperationBlocks, int(std::size(kOperationBlocks)), number);
    if (name.isEmpty())
        name = singleName(kOperationSingles, int(std::size(kOperationSingles)), number);
    return name.isEmpty() ? QString::fromUtf8(kReserved) : name;
}

QVector<int> EmuOperationRegisterPairs(bool withFN)
{
    QVector<int> lows;
    // Returns only the low registers, in kOperationPairs order. The high register of each is the
    // next number.
    for (const TPairName &p : kOperationPairs)
        lows << (withFN ? p.lowWithFN : p.lowWithoutFN);
    return lows;
}

TCurrency EmuCashRegister(const TEmuDevice &device, int number)
{
    return isCash(number) ? TCurrency::fromRaw(device.int64Value(key(kCashKey, number))) : TCurrency();
}

void EmuSetCashRegister(TEmuDevice &device, int number, const TCurrency &amount)
{
    if (isCash(number))
        device.setValue(key(kCashKey, number), amount.raw());
}

void EmuAddCashRegister(TEmuDevice &device, int number, const TCurrency &amount)
{
    // Reads, adds and writes back. Out-of-range numbers read as zero and are not written.
    EmuSetCashRegister(device, number, EmuCashRegister(device, number) + amount);
}

TCurrency EmuCashRegisterEx(const TEmuDevice &device, int number)
{
    return isCashEx(number) ? TCurrency::fromRaw(device.int64Value(key(kCashExKey, number))) : TCurrency();
}

void EmuAddCashRegisterEx(TEmuDevice &device, int number, const TCurrency &amount)
{
    if (isCashEx(number))
        device.setValue(key(kCashExKey, number), (EmuCashRegisterEx(device, number) + amount).raw());
}

int EmuOperationRegister(const TEmuDevice &device, int number)
{
    return isOperation(number) ? device.intValue(key(kOperationKey, number)) : 0;
}

void EmuAddOperationRegister(TEmuDevice &device, int number, int count)
{
    if (!isOperation(number))
        return;
    // Summed in 64 bits so that neither a large count nor a negative one overflows before the
    // split.
    const qint64 sum = qint64(EmuOperationRegister(device, number)) + count;
    // The register keeps only the low 16 bits: 65535 + 1 leaves 0 here with a carry of 1.
    const int word = int(sum & 0xFFFF);
    device.setValue(key(kOperationKey, number), word);
    const int high = pairHigh(number, modelHasFN(device));
    // The division is exact once the kept word is subtracted, so negative sums borrow: 3 - 5 = -2
    // keeps 65534 and carries -1.
    const int carry = int((sum - word) / 0x10000);
    // Registers that are not a pair's low simply wrap at 16 bits, and their carry is dropped.
    if (high >= 0 && carry != 0)
        EmuAddOperationRegister(device, high, carry);
}

void EmuClearShiftRegisters(TEmuDevice &device)
{
    for (int n = 0; n < CashCount; ++n) {
        // The drawer and the per-type non-clearable totals survive a shift close. Every other cash
        // register is removed.
        const bool kept = n == CashInDrawer || (n >= NonClearableByType && n < NonClearableByType + ReceiptTypeCount);
        if (!kept)
            device.removeValue(key(kCashKey, n));
    }
    // Only the operation registers below OpShiftRegistersEnd are cleared with the shift.
    for (int n = 0; n < OpShiftRegistersEnd; ++n)
        device.removeValue(key(kOperationKey, n));
}

int EmuReceiptCounterLow(const TEmuDevice &device) { return modelHasFN(device) ? OpReceiptsLowFN : OpReceiptsLow; }

int EmuZReportCounterLow(const TEmuDevice &device) { return modelHasFN(device) ? OpZReportsLowFN : OpZReportsLow; }

int EmuCounter32(const TEmuDevice &device, int low)
{
    // The low register fills bits 0-15 and the high register bits 16-31.
    return int(quint32(EmuOperationRegister(device, low)) | (quint32(EmuOperationRegister(device, low + 1)) << 16));
}

void EmuSyncDocumentCounter(TEmuDevice &device)
{
    const quint32 wanted = quint32(device.intValue(EmuKey::DocumentNumber));
    const quint32 now = quint32(EmuCounter32(device, OpDocumentsLow));
    // Adding the difference instead of setting lets the carry logic rewrite both words. Nothing is
    // written when they already agree.
    if (wanted != now)
        EmuAddOperationRegister(device, OpDocumentsLow, int(qint64(wanted) - qint64(now)));
}

void EmuClearAllRegisters(TEmuDevice &device)
{
    // Unlike the shift clear, this also removes the drawer; only the per-type non-clearable totals
    // stay.
    for (int n = 0; n < CashCount; ++n)
        if (!(n >= NonClearableByType && n < NonClearableByType + ReceiptTypeCount))
            device.removeValue(key(kCashKey, n));
    for (int n = CashExFirst; n <= CashExLast; ++n)
        device.removeValue(key(kCashExKey, n));
    // Both words of each pair for this kind of model survive: the n - 1 test catches a pair's high
    // register.
    const QVector<int> pairs = EmuOperationRegisterPairs(modelHasFN(device));
    for (int n = 0; n < OperationCount; ++n)
        if (!pairs.contains(n) && !pairs.contains(n - 1))
            device.removeValue(key(kOperationKey, n));
}

int EmuNonClearable::ReceiptTypeOf(int checkType)
{
    // 1 приход = sale, 2 возврат прихода = sale return, 3 расход = purchase,
    // 4 возврат расхода = purchase return.
    static const int types[] = {0, 2, 1, 3};
    // Anything outside 1-4 gives -1, which every non-clearable function here rejects as a receipt
    // type.
    return checkType >= 1 && checkType <= 4 ? types[checkType - 1] : -1;
}

namespace {

bool isReceiptType(int t) { return t >= 0 && t < ReceiptTypeCount; }

// One value per receipt type and payment type, for example "reg.nonClearable.0.2" for sales by
// payment type 2.
QString nonClearableKey(int t, int p) { return QStringLiteral("reg.nonClearable.%1.%2").arg(t).arg(p); }

QString correctionKey(int t) { return QStringLiteral("reg.nonClearableCorrection.%1").arg(t); }

void putSums(TEmuCall &call, const QVector<TCurrency> &sums)
{
    static const TarvoMember members[EmuNonClearable::PaymentTypes] = {
        TarvoMember::Summ1,  TarvoMember::Summ2,  TarvoMember::Summ3,  TarvoMember::Summ4,
        TarvoMember::Summ5,  TarvoMember::Summ6,  TarvoMember::Summ7,  TarvoMember::Summ8,
        TarvoMember::Summ9,  TarvoMember::Summ10, TarvoMember::Summ11, TarvoMember::Summ12,
        TarvoMember::Summ13, TarvoMember::Summ14, TarvoMember::Summ15, TarvoMember::Summ16,
    };
    // All 16 members are set every time. Entries beyond `sums` become zero, so the four-type
    // answers leave Summ5-Summ16 at 0.
    for (int k = 0; k < EmuNonClearable::PaymentTypes; ++k)
        call.set(members[k], k < sums.size() ? sums[k] : TCurrency());
}

// Summ1-Summ4 of the plain request, and of the correction request.
QVector<TCurrency> byCheckType(const TEmuDevice &dev, TCurrency (*read)(const TEmuDevice &, int))
{
    QVector<TCurrency> sums;
    // Summ1-Summ4 follow the check types 1-4, each mapped to the device's receipt type.
    for (int checkType = 1; checkType <= 4; ++checkType)
        sums << read(dev, EmuNonClearable::ReceiptTypeOf(checkType));
    return sums;
}

TCurrency typeTotal(const TEmuDevice &dev, int t)
{
    TCurrency total;
    // Goes through EmuNonClearableSum, so the cash part of an older memory is derived there.
    for (int p = 1; p <= EmuNonClearable::PaymentTypes; ++p)
        total = total + EmuNonClearableSum(dev, t, p);
    return total;
}

int getNonClearableSumm(TEmuCall &call)
{
    putSums(call, byCheckType(call.dev, &typeTotal));
    return EmuCode::Ok;
}

int getNonClearableSummEx(TEmuCall &call)
{
    const int checkType = call.i(TarvoMember::CheckType);
    // The correction request answers with the per-type correction totals instead of payment-type
    // sums.
    if (checkType == EmuNonClearable::CheckTypeCorrection) {
        putSums(call, byCheckType(call.dev, &EmuNonClearableCorrection));
        return EmuCode::Ok;
    }
    const int t = EmuNonClearable::ReceiptTypeOf(checkType);
    // Any other check type outside 1-4 is refused, with a detail for the user.
    if (t < 0) {
        call.setDetail(QStringLiteral("тип чека %1 (допустимы 1-5)").arg(checkType));
        return EmuCode::NotSupportedInMode;
    }
    // For one receipt type, Summ1-Summ16 are payment types 1-16.
    QVector<TCurrency> sums;
    for (int p = 1; p <= EmuNonClearable::PaymentTypes; ++p)
        sums << EmuNonClearableSum(call.dev, t, p);
    putSums(call, sums);
    return EmuCode::Ok;
}

} // namespace

void EmuAddNonClearableSum(TEmuDevice &device, int receiptType, int paymentType, const TCurrency &amount)
{
    // Out-of-range types are ignored without an error.
    if (!isReceiptType(receiptType) || paymentType < 1 || paymentType > EmuNonClearable::PaymentTypes)
        return;
    const QString k = nonClearableKey(receiptType, paymentType);
    device.setValue(k, (TCurrency::fromRaw(device.int64Value(k)) + amount).raw());
}

TCurrency EmuNonClearableSum(const TEmuDevice &device, int receiptType, int paymentType)
{
    if (!isReceiptType(receiptType) || paymentType < 1 || paymentType > EmuNonClearable::PaymentTypes)
        return TCurrency();
    const QString k = nonClearableKey(receiptType, paymentType);
    // Non-cash types, and a cash value that is stored, are read directly. Only an absent cash
    // value falls back to the rule below.
    if (paymentType > 1 || device.value(k).isValid())
        return TCurrency::fromRaw(device.int64Value(k));
    // A memory written before the FN kept its cash part apart: the cash part
    // is what the device's total holds beyond the other payment types.
    TCurrency rest = EmuCashRegister(device, NonClearableByType + receiptType);
    for (int p = 2; p <= EmuNonClearable::PaymentTypes; ++p)
        rest = rest - EmuNonClearableSum(device, receiptType, p);
    return rest;
}

TCurrency EmuNonClearableTotal(const TEmuDevice &device, int receiptType)
{
    return isReceiptType(receiptType) ? typeTotal(device, receiptType) : TCurrency();
}

void EmuForgetNonClearable(TEmuDevice &device)
{
    // Two prefixes are needed: the dot after "reg.nonClearable" keeps the correction keys out of
    // the first prefix's match.
    for (const char *prefix : {"reg.nonClearable.", "reg.nonClearableCorrection."})
        for (const QString &k : device.keys(QLatin1String(prefix)))
            device.removeValue(k);
    // The cash parts held as zero, so no older memory's rule takes them
    // from the device's totals.
    for (int t = 0; t < ReceiptTypeCount; ++t)
        device.setValue(nonClearableKey(t, 1), qint64(0));
}

void EmuAddNonClearableCorrection(TEmuDevice &device, int receiptType, const TCurrency &amount)
{
    // Reads, adds and writes back the single correction total of the type. Out-of-range types are
    // ignored.
    if (isReceiptType(receiptType))
        device.setValue(correctionKey(receiptType), (EmuNonClearableCorrection(device, receiptType) + amount).raw());
}

TCurrency EmuNonClearableCorrection(const TEmuDevice &device, int receiptType)
{
    return isReceiptType(receiptType) ? TCurrency::fromRaw(device.int64Value(correctionKey(receiptType))) : TCurrency();
}

void RegisterEmuRegisters(TEmuMethodTable &table)
{
    // All five commands only read. The two FN ones are wrapped in EmuFNCommand with their command
    // codes, and the register ones take their code as the last argument.
    table.add(TarvoMember::FNGetNonClearableSumm, &EmuFNCommand<0x1B, &getNonClearableSumm>, EmuReadOnly);
    table.add(TarvoMember::FNGetNonClearableSummEx, &EmuFNCommand<0x1C, &getNonClearableSummEx>, EmuReadOnly);
    table.add(TarvoMember::GetCashReg, &getCashReg, EmuReadOnly, 0x1A);
    table.add(TarvoMember::GetCashRegEx, &getCashRegEx, EmuReadOnly, 0x1A);
    table.add(TarvoMember::GetOperationReg, &getOperationReg, EmuReadOnly, 0x1B);
}

namespace {

class TDocumentCounter : public TEmuBooksListener
{
public:
    // Realigns the 32-bit document pair with the stored document number each time a document is
    // formed, and always answers Ok.
    int documentFormed(TEmuCall &call, const TEmuFNDocument &) override
    {
        EmuSyncDocumentCounter(call.dev);
        return EmuCode::Ok;
    }
};

} // namespace

TEmuBooksListener &EmuDocumentCounterFollower()
{
    // A single function-local static instance, built on first use and shared by every caller.
    static TDocumentCounter follower;
    return follower;
}
