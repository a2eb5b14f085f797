#pragma once
// Reports area: the shift reports the device prints from its registers and
// its per-shift statistics.
//
// - PrintReportWithoutCleaning (X report): the shift's totals, nothing
//   cleared; counts in operation register 144.
// - PrintDepartmentReport, PrintTaxReport, PrintCashierReport,
//   PrintHourlyReport, PrintWareReport: the shift's totals by department, by
//   tax group, by cashier (operator number), by hour of the device clock and
//   by ware code (items registered with UseWareCode).
// - PrintOperationReg: every operation register that is not 0, with its name.
// - PrintZReportInBuffer closes the shift as PrintReportWithCleaning does,
//   but keeps the totals part of the report in the device (state key
//   "report.zBuffer") instead of printing it; PrintZReportFromBuffer prints
//   the kept report and forgets it (34h "Нет данных" when none is kept).
//
// Each report is a document: it advances the document number and prints
// its number at the end, then cuts. A report with a receipt open answers 4Ah;
// while the device waits for its date to be confirmed or is blocked, 73h.
//
// The statistics behind the cashier, hourly and ware reports are named values
// "rep.cashier.<n>", "rep.hour.<h>" and "rep.ware.<code>", cleared by the
// closing of the shift like the shift's registers.

#include "EmuCall.h"

#include <QDateTime>
#include <QStringList>

// Notes a closed receipt for the cashier and hourly reports.
void EmuReportsNoteReceipt(TEmuDevice &device, int operatorNumber, int type, qint64 totalKopecks,
                           const QDateTime &when);
// Notes an item registered with a ware code (storno with a negative amount).
void EmuReportsNoteWare(TEmuDevice &device, int wareCode, qint64 quantityThousandths, qint64 amountKopecks);

// The closing of a shift (EmuShift): prints the shift's register totals
// before the closing report (or keeps them for PrintZReportFromBuffer), and
// once the registers are cleared counts the closed shift, clears the
// statistics and brings the document counter up to date.
int EmuReportsShiftTotals(TEmuDevice &device);
void EmuReportsShiftClosed(TEmuDevice &device);

// The totals lines of the X and Z reports.
QStringList EmuReportsTotalsLines(const TEmuDevice &device);

void RegisterEmuReports(TEmuMethodTable &table);
