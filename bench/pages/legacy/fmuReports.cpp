/*
 * Builds the reports page: twelve buttons in two columns above the result memo supplied by
 * TReportPage, each button calling one driver method through RunReport. Plain reports go through
 * PrintReport and show nothing themselves. Opening a shift and the calculation-state report also
 * write lines to the memo through the TFNReport passed to their lambda.
 */
#include "fmuReports.h"

#include "CommandButtons.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The model whose device updates its check keys when a shift opens.
constexpr int KeyUpdateModel = 254;

} // namespace

TfmReports::TfmReports(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmReports"));
    setWindowTitle(QStringLiteral("Отчеты"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // The hint names the driver method a button calls.
    static const TCommandButton<TfmReports> buttons[] = {
        {"btnOpenSession", "Открыть смену", "OpenSession", &TfmReports::btnOpenSessionClick},
        {"btnPrintReportWithCleaning", "Закрыть смену", "PrintReportWithCleaning",
         &TfmReports::btnPrintReportWithCleaningClick},
        {"btnPrintReportWithoutCleaning", "Снять отчёт без гашения", "PrintReportWithoutCleaning",
         &TfmReports::btnPrintReportWithoutCleaningClick},
        {"btnPrintZReportInBuffer", "Снять отчёт с гашением в буфер", "PrintZReportInBuffer",
         &TfmReports::btnPrintZReportInBufferClick},
        {"btnPrintZReportFromBuffer", "Распечатать отчёт с гашением из буфера", "PrintZReportFromBuffer",
         &TfmReports::btnPrintZReportFromBufferClick},
        {"btnPrintDepartmentReport", "Снять отчёт по отделам", "PrintDepartmentReport",
         &TfmReports::btnPrintDepartmentReportClick},
        {"btnPrintTaxReport", "Снять отчет по налогам", "PrintTaxReport", &TfmReports::btnPrintTaxReportClick},
        {"btnPrintCashierReport", "Снять отчёт по кассирам", "PrintCashierReport",
         &TfmReports::btnPrintCashierReportClick},
        {"btnPrintHourlyReport", "Снять отчёт почасовой", "PrintHourlyReport", &TfmReports::btnPrintHourlyReportClick},
        {"btnPrintWareReport", "Снять отчёт по товарам", "PrintWareReport", &TfmReports::btnPrintWareReportClick},
        {"btnPrintOperationReg", "Печать операционных регистров", "PrintOperationReg",
         &TfmReports::btnPrintOperationRegClick},
        {"btnBuildCalculationStateReport", "Отчет о состоянии расчетов", "FNBuildCalculationStateReport",
         &TfmReports::btnBuildCalculationStateReportClick},
    };
    // The returned button list is ignored, since no caption on this page changes later.
    AddCommandButtons(this, grid, buttons, 2);
    // CreateMemo sets Memo, which the next line adds with stretch 1 so it takes the height left
    // below the buttons.
    CreateMemo()->setObjectName(QStringLiteral("memResult"));
    layout->addWidget(Memo, 1);
}

// The method's result code is not passed to Check here.
void TfmReports::PrintReport(int (TDriver::*Method)())
{
    // The memo is cleared; the result shows in the main window's panel.
    RunReport([Method] { (Driver().*Method)(); });
}

void TfmReports::btnOpenSessionClick()
{
    // The shift is opened first. The key-update lines are added only on model 254, after
    // GetShortECRStatus fills UpdateKeysResultCode and UpdateKeysStatus.
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.OpenSession());
        // Any other model ends the command once the shift is open, with nothing added to the memo.
        if (driver.GetModelID() != KeyUpdateModel)
            return;
        Check(driver.GetShortECRStatus());
        report.AddMemoLine(_("Состояние обновления ключей:"));
        // GetUpdateKeysResult turns the code and status into one memo line.
        report.AddMemoLine(GetUpdateKeysResult(driver.UpdateKeysResultCode(), driver.UpdateKeysStatus()));
    });
}

void TfmReports::btnPrintReportWithCleaningClick() { PrintReport(&TDriver::PrintReportWithCleaning); }
void TfmReports::btnPrintReportWithoutCleaningClick() { PrintReport(&TDriver::PrintReportWithoutCleaning); }
void TfmReports::btnPrintZReportInBufferClick() { PrintReport(&TDriver::PrintZReportInBuffer); }
void TfmReports::btnPrintZReportFromBufferClick() { PrintReport(&TDriver::PrintZReportFromBuffer); }
void TfmReports::btnPrintDepartmentReportClick() { PrintReport(&TDriver::PrintDepartmentReport); }
void TfmReports::btnPrintTaxReportClick() { PrintReport(&TDriver::PrintTaxReport); }
void TfmReports::btnPrintCashierReportClick() { PrintReport(&TDriver::PrintCashierReport); }
void TfmReports::btnPrintHourlyReportClick() { PrintReport(&TDriver::PrintHourlyReport); }
void TfmReports::btnPrintWareReportClick() { PrintReport(&TDriver::PrintWareReport); }
void TfmReports::btnPrintOperationRegClick() { PrintReport(&TDriver::PrintOperationReg); }

void TfmReports::btnBuildCalculationStateReportClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        // The four lines read the driver properties this call filled. Counts are shown as
        // unsigned, and the date line combines Date and Time through FNDateTimeToStr.
        Check(driver.FNBuildCalculationStateReport());
        report.AddLine(_("Номер ФД"), UnsignedInt(driver.DocumentNumber()));
        report.AddLine(_("Фискальный признак"), UnsignedInt(driver.FiscalSign()));
        report.AddLine(_("Кол-во неподтвержденных документов"), UnsignedInt(driver.DocumentCount()));
        report.AddLine(_("Дата первого неподтвержденного документа"), FNDateTimeToStr(driver.Date(), driver.Time()));
    });
}
