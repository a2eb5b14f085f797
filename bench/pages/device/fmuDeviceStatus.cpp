/*
 * Provides one button per device request. Each one runs a lambda through RunRequest, which wraps
 * it in RunReport and hands it the driver and a TStatusReport that writes into the memo in the
 * device-status layout. Most requests call one driver command, pass its result to Check, and only
 * then read the answer from driver properties into the report. The model-parameter and
 * error-description loops select an index through a setter and stop quietly at the first nonzero
 * read.
 */
#include "fmuDeviceStatus.h"

#include "CommandButtons.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "untControls.h"
#include "untStatusReport.h"

#include <QPlainTextEdit>

namespace {

constexpr int ModelParamWidth = 44;
constexpr int DriverVersionWidth = 14;
constexpr int LastErrorCode = 255;

// A model parameter's value: yes/no for a flag, else its text.
QString ModelParamValueToStr(const QVariant &Value)
{
    // A QVariant holding a bool is shown through BoolToYesNo; any other type uses its toString
    // text.
    if (Value.metaType().id() == QMetaType::Bool)
        return BoolToYesNo(Value.toBool());
    return Value.toString();
}

} // namespace

TfmDeviceStatus::TfmDeviceStatus(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmDeviceStatus"));
    setWindowTitle(QStringLiteral("Запросы"));

    QWidget *memo = CreateMemo();
    static const TCommandButton<TfmDeviceStatus> buttons[] = {
        {"btnGetECRStatus", "Длинный запрос", nullptr, &TfmDeviceStatus::btnLongStatusClick},
        {"btnGetShortECRStatus", "Краткий запрос", nullptr, &TfmDeviceStatus::btnShortStatusClick},
        {"btnGetDeviceMetrics", "Параметры устройства", nullptr, &TfmDeviceStatus::btnDeviceMetricsClick},
        {"btnResetECR", "Сбросить состояние", nullptr, &TfmDeviceStatus::btnResetECRClick},
        {"btnModelParams", "Параметры модели", nullptr, &TfmDeviceStatus::btnModelParamsClick},
        {"btnDriverVersion", "Версия драйвера", nullptr, &TfmDeviceStatus::btnDriverVersionClick},
        {"btnShowTablesDlg", "Таблицы...", nullptr, &TfmDeviceStatus::btnShowTablesClick},
        {"btnErrorDescriptions", "Описания ошибок", nullptr, &TfmDeviceStatus::btnErrorDescriptionsClick},
        {"btnReadSerialNumber", "Заводской номер", nullptr, &TfmDeviceStatus::btnSerialNumberClick},
    };
    AddButtonColumn(this, buttons)->addWidget(memo, 1);
}

void TfmDeviceStatus::RunRequest(const std::function<void(TDriver &, TStatusReport &)> &Body, TReportView View)
{
    RunReport(
        [&] {
            // A new report is built on every run, inside the body that RunReport executes, bound
            // to the memo.
            TStatusReport report(Memo, TStatusLayout::DeviceStatus);
            Body(Driver(), report);
        },
        View);
}

// The long answer is read from its first line on.
void TfmDeviceStatus::btnLongStatusClick()
{
    RunRequest(
        [](TDriver &driver, TStatusReport &report) {
            Check(driver.GetECRStatus());
            // caps carries capability answers to AddLongStatus. Only the three fields set here are
            // filled; the rest keep their TStatusCaps initial values.
            TStatusCaps caps;
            caps.FN = driver.CapFN();
            caps.CashCore = driver.CapCashCore();
            caps.SKNO = driver.CapSKNO();
            report.AddLongStatus(driver, caps);
        },
        TReportView::FromTop);
}

void TfmDeviceStatus::btnShortStatusClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        Check(driver.GetShortECRStatus());
        TStatusCaps caps;
        // The short answer needs a different set of capabilities: model ID, last print result and
        // FN.
        caps.ModelID = driver.GetModelID();
        caps.LastPrintResult = driver.CapLastPrintResult();
        caps.FN = driver.CapFN();
        report.AddShortStatus(driver, caps);
    });
}

void TfmDeviceStatus::btnDeviceMetricsClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        Check(driver.GetDeviceMetrics());
        report.AddDeviceMetrics(driver);
    });
}

void TfmDeviceStatus::btnResetECRClick()
{
    // The report goes unused here; only the reset's result code is checked.
    RunRequest([](TDriver &driver, TStatusReport &) { Check(driver.ResetECR()); });
}

void TfmDeviceStatus::btnModelParamsClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        // Device metrics are requested first; a refusal stops the request before the header is
        // written.
        Check(driver.GetDeviceMetrics());
        report.AddHeader(_("Параметры Модели:"));
        const int count = driver.ModelParamCount();
        for (int index = 0; index < count; ++index) {
            driver.setModelParamIndex(index);
            // The first parameter that can't be read ends the list; lines already written stay.
            if (driver.ReadModelParam() != 0)
                break;
            // The number is right-justified to 4 characters, so parameter 7 gives "   7. "
            // followed by its description.
            const QString label = QString::number(driver.ModelParamNumber()).rightJustified(4, QLatin1Char(' ')) +
                                  QLatin1String(". ") + driver.ModelParamDescription();
            report.AddLineWidth(label, ModelParamValueToStr(driver.ModelParamValue()), ModelParamWidth);
        }
    });
}

void TfmDeviceStatus::btnDriverVersionClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        report.AddHeader(_("Версия драйвера:"));
        report.AddLineWidth(_("Версия"), QString::number(driver.DriverMajorVersion()), DriverVersionWidth);
        report.AddLineWidth(_("Подверсия"), QString::number(driver.DriverMinorVersion()), DriverVersionWidth);
        report.AddLineWidth(_("Релиз"), QString::number(driver.DriverRelease()), DriverVersionWidth);
        report.AddLineWidth(_("Сборка"), QString::number(driver.DriverBuild()), DriverVersionWidth);
        report.AddLineWidth(_("Полная версия"), driver.DriverVersion(), DriverVersionWidth);
    });
}

void TfmDeviceStatus::btnShowTablesClick()
{
    RunRequest([this](TDriver &driver, TStatusReport &) {
        // The driver's table dialog is modal to the test bench's window.
        driver.setParentWnd(int(window()->winId()));
        driver.ShowTablesDlg();
    });
}

void TfmDeviceStatus::btnErrorDescriptionsClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        Check(driver.GetDeviceMetrics());
        report.AddHeader(_("Описания ошибок"));
        // Codes 0 to 255 inclusive, stopping at the first code whose description can't be read.
        for (int code = 0; code <= LastErrorCode; ++code) {
            driver.setErrorCode(code);
            if (driver.ReadErrorDescription() != 0)
                break;
            // Each code is shown as two upper-case hex digits: 10 gives "0A", 255 gives "FF".
            report.AddMemoLine(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                               QLatin1String(": ") + driver.ErrorDescription());
        }
    });
}

void TfmDeviceStatus::btnSerialNumberClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        driver.ReadSerialNumber();
        report.AddLine(_("Заводской номер"), GetSerialNumber(driver.SerialNumber()));
    });
}
