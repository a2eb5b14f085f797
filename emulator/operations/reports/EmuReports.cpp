/*
 * Builds and prints the shift reports from the device's registers and from per-shift statistics
 * records kept as named device values, and binds the report commands in the method table. Each
 * report handler gathers its body lines and hands them to printReport, which checks the device
 * state, adds title, shift and document number, prints, cuts and counts the document. Receipts and
 * ware items feed the statistics through EmuReportsNoteReceipt and EmuReportsNoteWare. The shift
 * closing calls EmuReportsShiftTotals before the ledger clears the registers and
 * EmuReportsShiftClosed after, which wipes the statistics. A thread-local flag, set only while
 * zReportInBuffer runs the closing handler, turns the printed totals into a stored list that
 * zReportFromBuffer prints later.
 */
#include "EmuReports.h"

#include "EmuFN.h"
#include "EmuLedger.h"
#include "EmuModels.h"
#include "EmuReceipt.h"
#include "EmuRegisters.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTape.h"

#include <algorithm>

namespace EmuReports {

namespace {

using namespace EmuReceipt;
using namespace EmuRegNo;

// Each statistics key is one of these prefixes plus the record number in decimal, so "rep.hour."
// with hour 9 gives the hour-9 record; statNumbers reads the number back from the tail of the key.
const char *const kCashierKey = "rep.cashier.";
const char *const kHourKey = "rep.hour.";
const char *const kWareKey = "rep.ware.";
// Holds the lines of a closing report kept by zReportInBuffer; zReportFromBuffer prints whatever
// list is stored here.
const char *const kZBufferKey = "report.zBuffer";

// Set while PrintZReportInBuffer runs the closing of the shift: the totals
// go into the device's buffer instead of onto paper.
thread_local bool t_totalsToBuffer = false;

// A statistics record: a fixed number of 64-bit values.
QVector<qint64> loadStat(const TEmuDevice &dev, const QString &key, int size)
{
    // A missing or short stored list is padded with zeros and stored items past size are ignored,
    // so a key never written reads as size zeros.
    QVector<qint64> v(size, 0);
    const QVariantList stored = dev.value(key).toList();
    for (int k = 0; k < size && k < stored.size(); ++k)
        v[k] = stored[k].toLongLong();
    return v;
}

void saveStat(TEmuDevice &dev, const QString &key, const QVector<qint64> &v)
{
    // Each value goes in as a qint64 QVariant, which loadStat reads back with toLongLong.
    QVariantList list;
    for (qint64 x : v)
        list << x;
    dev.setValue(key, list);
}

// The numbers of the statistics records under a prefix, ascending.
QVector<int> statNumbers(const TEmuDevice &dev, const char *prefix)
{
    QVector<int> numbers;
    const QString p = QLatin1String(prefix);
    // The prefix is cut off and the rest parsed as a number; a tail that is not a number becomes
    // 0.
    for (const QString &key : dev.keys(p))
        numbers << key.mid(p.size()).toInt();
    // Numeric sorting lists records in ascending order whatever order keys() returns; text order
    // would put "10" before "9".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QString statKey(const char *prefix, int number) { return QLatin1String(prefix) + QString::number(number); }

// Every amount line carries "=" in front of the AmountText form.
QString amount(qint64 kopecks) { return QStringLiteral("=") + AmountText(kopecks); }
// The register's raw value divided by 100 gives kopecks, e.g. raw 1250000 gives 12500, which
// amount then formats.
qint64 cashKopecks(const TEmuDevice &dev, int n) { return EmuCashRegister(dev, n).raw() / 100; }

// The order of checks fixes which code wins: FN availability first, only on a model with an FN,
// then the blocked and date-confirmation modes, then an open receipt.
int checkReport(const TEmuCall &call)
{
    if (EmuFNModelHasFN(call.dev)) {
        if (const int code = EmuFNAvailable(call))
            return code;
    }
    if (call.dev.boolValue(EmuKey::TaxPasswordBlocked) || call.dev.boolValue(EmuKey::DateConfirmPending))
        return EmuCode::WrongMode; // modes 5 and 6
    if (IsOpen(call.dev))
        return EmuCode::ReceiptOpenWrongCommand;
    return EmuCode::Ok;
}

// Prints a report as a document of its own: title, shift, lines, the
// document number, the cut.
int printReport(TEmuCall &call, const QString &title, const QStringList &body)
{
    if (const int code = checkReport(call))
        return code;
    TEmuDevice &dev = call.dev;
    // The number is taken before printing but counted by EmuLedgerCountPlainDocument only after
    // both the print and the cut succeed; a failed print or cut returns its code without counting.
    const int number = EmuLedgerNextPlainNumber(dev);
    // The title and the shift number come first, then the body, and the document number closes the
    // report.
    QStringList lines{title, Columns(dev, QStringLiteral("СМЕНА"), QString::number(dev.intValue(EmuKey::ShiftNumber)))};
    lines << body << Columns(dev, QStringLiteral("ДОК. №"), QString::number(number));
    if (const int code = Print(dev, lines))
        return code;
    if (const int code = EmuTapeCut(dev))
        return code;
    EmuLedgerCountPlainDocument(dev, number);
    return EmuCode::Ok;
}

// --- The reports ------------------------------------------------------------

int xReport(TEmuCall &call)
{
    // The X-report operation register grows only when the report printed.
    const int code = printReport(call, QStringLiteral("ОТЧЕТ БЕЗ ГАШЕНИЯ"), EmuReportsTotalsLines(call.dev));
    if (code == EmuCode::Ok)
        EmuAddOperationRegister(call.dev, OpXReports, 1);
    return code;
}

int departmentReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    QStringList lines;
    for (int t = 0; t < ReceiptTypeCount; ++t) {
        lines << TypeTitle(t);
        for (int k = 0; k < DepartmentCount; ++k) {
            // Registers are laid out by receipt type first: type t, department index k sits at
            // Department + t * DepartmentCount + k, so type 1, department index 2 is Department +
            // DepartmentCount + 2.
            const int n = Department + t * DepartmentCount + k;
            // The name is field 1 of row k + 1 of the Departments table, trimmed of padding.
            const QString name = EmuTableStr(dev, EmuTableNo::Departments, k + 1, 1).trimmed();
            // Each line shows the name, the operation count in parentheses and the cash total.
            lines << Columns(dev, QStringLiteral("%1 (%2)").arg(name).arg(EmuOperationRegister(dev, n)),
                             amount(cashKopecks(dev, n)));
        }
    }
    return printReport(call, QStringLiteral("ОТЧЕТ ПО ОТДЕЛАМ"), lines);
}

int taxReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    QStringList lines;
    for (int t = 0; t < ReceiptTypeCount; ++t) {
        lines << TypeTitle(t);
        for (int g = 0; g < TaxCount; ++g) {
            // The group name is field 2 of row g + 1 of the Taxes table; turnover and tax are read
            // at base + t * TaxCount + g.
            const QString name = EmuTableStr(dev, EmuTableNo::Taxes, g + 1, 2).trimmed();
            lines << Columns(dev, name + QStringLiteral(" ОБОРОТ"),
                             amount(cashKopecks(dev, TurnoverByTax + t * TaxCount + g)))
                  << Columns(dev, name, amount(cashKopecks(dev, TaxByType + t * TaxCount + g)));
        }
        // The FFD 1.2 rates (groups 7-10) from their own registers.
        for (int n = 0; n < Ffd12TaxCount; ++n) {
            // These groups have their own register blocks, indexed the same way with
            // Ffd12TaxCount, and their names come from TaxName.
            const QString name = TaxName(dev, Ffd12FirstTaxGroup + n);
            lines << Columns(dev, name + QStringLiteral(" ОБОРОТ"),
                             amount(cashKopecks(dev, Ffd12TurnoverByTax + t * Ffd12TaxCount + n)))
                  << Columns(dev, name, amount(cashKopecks(dev, Ffd12TaxByType + t * Ffd12TaxCount + n)));
        }
    }
    return printReport(call, QStringLiteral("ОТЧЕТ ПО НАЛОГАМ"), lines);
}

// Cashier and hourly records: receipts, then the totals by receipt type.
constexpr int kReceiptStatSize = 1 + ReceiptTypeCount;

QStringList receiptStatLines(const TEmuDevice &dev, const QVector<qint64> &v)
{
    // v[0] is the receipt count and v[1 + t] the kopecks for receipt type t; types whose total is
    // 0 get no line.
    QStringList lines{Columns(dev, QStringLiteral("ЧЕКОВ"), QString::number(v[0]))};
    for (int t = 0; t < ReceiptTypeCount; ++t)
        if (v[1 + t] != 0)
            lines << Columns(dev, TypeTitle(t), amount(v[1 + t]));
    return lines;
}

int cashierReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    QStringList lines;
    // Only operators that had a receipt noted this shift have a record; the name is field 2 of the
    // operator's row of the Operators table.
    for (int op : statNumbers(dev, kCashierKey)) {
        lines << QStringLiteral("%1 %2").arg(op).arg(EmuTableStr(dev, EmuTableNo::Operators, op, 2).trimmed());
        lines << receiptStatLines(dev, loadStat(dev, statKey(kCashierKey, op), kReceiptStatSize));
    }
    return printReport(call, QStringLiteral("ОТЧЕТ ПО КАССИРАМ"), lines);
}

int hourlyReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    QStringList lines;
    for (int h : statNumbers(dev, kHourKey)) {
        // The hour is printed with two digits, e.g. 9 gives "09:00 - 09:59".
        lines << QStringLiteral("%1:00 - %1:59").arg(h, 2, 10, QLatin1Char('0'));
        lines << receiptStatLines(dev, loadStat(dev, statKey(kHourKey, h), kReceiptStatSize));
    }
    return printReport(call, QStringLiteral("ПОЧАСОВОЙ ОТЧЕТ"), lines);
}

int wareReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    QStringList lines;
    for (int code : statNumbers(dev, kWareKey)) {
        // v[0] is the quantity in thousandths, v[1] the amount in kopecks.
        const QVector<qint64> v = loadStat(dev, statKey(kWareKey, code), 2);
        // The quantity is split into whole units and a zero-padded three-digit fraction, e.g. 2500
        // gives "2.500" and 1050 gives "1.050".
        lines << Columns(dev,
                         QStringLiteral("КОД %1: %2.%3")
                             .arg(code)
                             .arg(v[0] / 1000)
                             .arg(std::abs(v[0] % 1000), 3, 10, QLatin1Char('0')),
                         amount(v[1]));
    }
    return printReport(call, QStringLiteral("ОТЧЕТ ПО ТОВАРАМ"), lines);
}

int operationRegReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    // The register names differ for models with an FN.
    const bool withFN = EmuFNModelHasFN(dev);
    QStringList lines;
    for (int n = 0; n < OperationCount; ++n) {
        const int value = EmuOperationRegister(dev, n);
        // Registers at 0 get no line.
        if (value != 0)
            lines << Columns(dev, QStringLiteral("%1 %2").arg(n).arg(EmuOperationRegisterName(n, withFN)),
                             QString::number(value));
    }
    return printReport(call, QStringLiteral("ОПЕРАЦИОННЫЕ РЕГИСТРЫ"), lines);
}

int zReportInBuffer(TEmuCall &call)
{
    // Runs the handler bound to PrintReportWithCleaning (closeSession in EmuShift) so the whole
    // shift closing happens unchanged; without one the command answers UnknownCommand.
    const TEmuMethod *close = call.findMethod(TarvoMember::PrintReportWithCleaning);
    if (!close)
        return EmuCode::UnknownCommand;
    // The guard sets the flag for the handler's duration and clears it when the scope is left, by
    // return or by exception, so only this closing stores its totals instead of printing them.
    struct TToBuffer
    {
        TToBuffer() { t_totalsToBuffer = true; }
        ~TToBuffer() { t_totalsToBuffer = false; }
    } toBuffer;
    return close->handler(call);
}

int zReportFromBuffer(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    // Only an open receipt refuses this command; unlike printReport there is no FN or mode check
    // and no document number.
    if (IsOpen(dev))
        return EmuCode::ReceiptOpenWrongCommand;
    const QStringList lines = dev.value(QLatin1String(kZBufferKey)).toStringList();
    // With nothing kept the answer is NoData.
    if (lines.isEmpty())
        return EmuCode::NoData;
    if (const int code = Print(dev, lines))
        return code;
    if (const int code = EmuTapeCut(dev))
        return code;
    // The kept report is forgotten only after the print and the cut succeeded, so after a failure
    // the same report can be printed again.
    dev.removeValue(QLatin1String(kZBufferKey));
    return EmuCode::Ok;
}

} // namespace

} // namespace EmuReports

using namespace EmuReports;

void EmuReportsNoteReceipt(TEmuDevice &device, int operatorNumber, int type, qint64 totalKopecks, const QDateTime &when)
{
    // Each receipt updates two records: its operator's and that of the hour of when.
    for (const QString &key : {statKey(kCashierKey, operatorNumber), statKey(kHourKey, when.time().hour())}) {
        QVector<qint64> v = loadStat(device, key, kReceiptStatSize);
        v[0] += 1;
        // An out-of-range type is clamped, so -1 lands on type 0 and a too large type on the last
        // one; the receipt count grows in every case.
        v[1 + qBound(0, type, ReceiptTypeCount - 1)] += totalKopecks;
        saveStat(device, key, v);
    }
}

void EmuReportsNoteWare(TEmuDevice &device, int wareCode, qint64 quantityThousandths, qint64 amountKopecks)
{
    const QString key = statKey(kWareKey, wareCode);
    QVector<qint64> v = loadStat(device, key, 2);
    // The quantity takes the sign of the amount, so selling 2000 thousandths and a storno of them
    // with a negative amount nets 0.
    v[0] += amountKopecks < 0 ? -quantityThousandths : quantityThousandths;
    v[1] += amountKopecks;
    saveStat(device, key, v);
}

QStringList EmuReportsTotalsLines(const TEmuDevice &dev)
{
    QStringList lines;
    auto countedLine = [&](const QString &title, int count, qint64 kopecks) {
        lines << Columns(dev, QStringLiteral("%1 (%2)").arg(title).arg(count), amount(kopecks));
    };
    // A receipt type's count and amount come from the operation and cash registers with the same
    // index ReceiptByType + t.
    for (int t = 0; t < ReceiptTypeCount; ++t)
        countedLine(TypeTitle(t), EmuOperationRegister(dev, ReceiptByType + t), cashKopecks(dev, ReceiptByType + t));
    const struct
    {
        int base;
        const char *title;
    } perType[] = {{DiscountByType, "СКИДКИ"},
                   {ChargeByType, "НАДБАВКИ"},
                   {StornoByType, "СТОРНО"},
                   {CancelledByType, "АННУЛИРОВАНО"}};
    // Discounts, charges, storno and cancellations are each summed over all receipt types into one
    // line.
    for (const auto &p : perType) {
        int count = 0;
        qint64 sum = 0;
        for (int t = 0; t < ReceiptTypeCount; ++t) {
            count += EmuOperationRegister(dev, p.base + t);
            sum += cashKopecks(dev, p.base + t);
        }
        countedLine(QString::fromUtf8(p.title), count, sum);
    }
    countedLine(QStringLiteral("ВНЕСЕНИЯ"), EmuOperationRegister(dev, OpCashIncomes), cashKopecks(dev, CashIncome));
    countedLine(QStringLiteral("ВЫПЛАТЫ"), EmuOperationRegister(dev, OpCashOutcomes), cashKopecks(dev, CashOutcome));
    lines << Columns(dev, QStringLiteral("НАЛИЧНОСТЬ В КАССЕ"), amount(cashKopecks(dev, CashInDrawer)));
    lines << Columns(dev, QStringLiteral("ВЫРУЧКА"), amount(cashKopecks(dev, Revenue)));
    for (int t = 0; t < ReceiptTypeCount; ++t)
        lines << Columns(dev, QStringLiteral("НЕОБНУЛ. СУММА ") + TypeTitle(t),
                         amount(cashKopecks(dev, NonClearableByType + t)));
    return lines;
}

int EmuReportsShiftTotals(TEmuDevice &device)
{
    // Unlike printReport, no document number and no cut are added here.
    QStringList lines{QStringLiteral("ОТЧЕТ С ГАШЕНИЕМ"),
                      Columns(device, QStringLiteral("СМЕНА"), QString::number(device.intValue(EmuKey::ShiftNumber)))};
    lines << EmuReportsTotalsLines(device);
    // While zReportInBuffer runs, these lines replace any report kept before and nothing is
    // printed.
    if (t_totalsToBuffer) {
        device.setValue(QLatin1String(kZBufferKey), lines);
        return EmuCode::Ok;
    }
    return Print(device, lines);
}

void EmuReportsShiftClosed(TEmuDevice &device)
{
    // Counts the closed shift in the register that EmuZReportCounterLow picks.
    EmuAddOperationRegister(device, EmuZReportCounterLow(device), 1);
    // Removing every statistics key makes the next shift's cashier, hourly and ware reports start
    // empty.
    for (const char *prefix : {kCashierKey, kHourKey, kWareKey})
        for (const QString &key : device.keys(QLatin1String(prefix)))
            device.removeValue(key);
    EmuSyncDocumentCounter(device);
}

void RegisterEmuReports(TEmuMethodTable &table)
{
    // Each report command is bound to its handler as a writing command with its command code.
    table.add(TarvoMember::PrintReportWithoutCleaning, &xReport, EmuWrites, 0x40);
    table.add(TarvoMember::PrintDepartmentReport, &departmentReport, EmuWrites, 0x42);
    table.add(TarvoMember::PrintTaxReport, &taxReport, EmuWrites, 0x43);
    table.add(TarvoMember::PrintCashierReport, &cashierReport, EmuWrites, 0x44);
    table.add(TarvoMember::PrintHourlyReport, &hourlyReport, EmuWrites, 0x45);
    table.add(TarvoMember::PrintWareReport, &wareReport, EmuWrites, 0x46);
    table.add(TarvoMember::PrintOperationReg, &operationRegReport, EmuWrites, 0x47);
    table.add(TarvoMember::PrintZReportInBuffer, &zReportInBuffer, EmuWrites, 0xC6);
    table.add(TarvoMember::PrintZReportFromBuffer, &zReportFromBuffer, EmuWrites, 0xC7);
}
