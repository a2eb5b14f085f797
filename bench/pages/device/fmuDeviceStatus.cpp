#include "fmuDeviceStatus.h"

#include "Gettext.h"
#include "untControls.h"
#include "untDriver.h"
#include "untFNPage.h"
#include "untStatusReport.h"
#include "untUtil.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int ModelParamWidth = 44;
constexpr int DriverVersionWidth = 14;
constexpr int LastErrorCode = 255;

// A model parameter's value: yes/no for a flag, else its text.
QString ModelParamValueToStr(const QVariant &Value)
{
    if (Value.metaType().id() == QMetaType::Bool)
        return BoolToYesNo(Value.toBool());
    return Value.toString();
}

} // namespace

TfmDeviceStatus::TfmDeviceStatus(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDeviceStatus"));
    setWindowTitle(QStringLiteral("Запросы"));

    auto *layout = new QHBoxLayout(this);
    Memo = NewReportMemo(this, "Memo");
    layout->addWidget(Memo, 1);

    pnlButtons = NewControl<QWidget>(this, "pnlButtons");
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlButtons);

    AddButton("btnGetECRStatus", QStringLiteral("Длинный запрос"), &TfmDeviceStatus::btnLongStatusClick);
    AddButton("btnGetShortECRStatus", QStringLiteral("Краткий запрос"), &TfmDeviceStatus::btnShortStatusClick);
    AddButton("btnGetDeviceMetrics", QStringLiteral("Параметры устройства"), &TfmDeviceStatus::btnDeviceMetricsClick);
    AddButton("btnResetECR", QStringLiteral("Сбросить состояние"), &TfmDeviceStatus::btnResetECRClick);
    AddButton("btnModelParams", QStringLiteral("Параметры модели"), &TfmDeviceStatus::btnModelParamsClick);
    AddButton("btnDriverVersion", QStringLiteral("Версия драйвера"), &TfmDeviceStatus::btnDriverVersionClick);
    AddButton("btnShowTablesDlg", QStringLiteral("Таблицы..."), &TfmDeviceStatus::btnShowTablesClick);
    AddButton("btnErrorDescriptions", QStringLiteral("Описания ошибок"), &TfmDeviceStatus::btnErrorDescriptionsClick);
    AddButton("btnReadSerialNumber", QStringLiteral("Заводской номер"), &TfmDeviceStatus::btnSerialNumberClick);
    buttons->addStretch(1);
}

QPushButton *TfmDeviceStatus::AddButton(const char *Name, const QString &Caption,
                                        void (TfmDeviceStatus::*Handler)())
{
    QPushButton *button = NewButton(pnlButtons, Name, Caption);
    pnlButtons->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, Handler);
    return button;
}

template <class F>
void TfmDeviceStatus::RunRequest(F &&Body)
{
    RunCommand([this, &Body] {
        Memo->clear();
        TStatusReport report(Memo, TStatusLayout::DeviceStatus);
        Body(Driver(), report);
    });
}

void TfmDeviceStatus::btnLongStatusClick()
{
    RunRequest([this](TDriver &driver, TStatusReport &report) {
        Check(driver.GetECRStatus());
        TStatusCaps caps;
        caps.FN = driver.CapFN();
        caps.CashCore = driver.CapCashCore();
        caps.SKNO = driver.CapSKNO();
        report.AddLongStatus(driver, caps);
        Memo->moveCursor(QTextCursor::Start);
    });
}

void TfmDeviceStatus::btnShortStatusClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        Check(driver.GetShortECRStatus());
        TStatusCaps caps;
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
    RunRequest([](TDriver &driver, TStatusReport &) { Check(driver.ResetECR()); });
}

void TfmDeviceStatus::btnModelParamsClick()
{
    RunRequest([](TDriver &driver, TStatusReport &report) {
        Check(driver.GetDeviceMetrics());
        report.AddHeader(_("Параметры Модели:"));
        const int count = driver.ModelParamCount();
        for (int index = 0; index < count; ++index) {
            driver.setModelParamIndex(index);
            if (driver.ReadModelParam() != 0)
                break;
            const QString label = QString::number(driver.ModelParamNumber()).rightJustified(4, QLatin1Char(' '))
                + QLatin1String(". ") + driver.ModelParamDescription();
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
        for (int code = 0; code <= LastErrorCode; ++code) {
            driver.setErrorCode(code);
            if (driver.ReadErrorDescription() != 0)
                break;
            report.AddMemoLine(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'))
                               + QLatin1String(": ") + driver.ErrorDescription());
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
