/*
 * Shows the FN's exchange with the OFD as report lines on the page's memo, and lets the user print
 * or save that report. Each button runs one driver request through RunReport or RunCommand and
 * turns the driver's result properties into labelled lines. The extended status adds lines read
 * from device tables 16, 18, 19 and 20, row 1, plus the state of a service on this computer. The
 * ticket and operator-confirmation requests first copy the №ФД edit into the driver's
 * DocumentNumber, so that edit must hold the number before either button is pressed.
 */
#include "fmuFNOFD.h"

#include "CommandButtons.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "common/BinUtils.h"
#include "common/Gettext.h"
#include "common/ServiceManager.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The device tables the extended status reads (row 1 each).
constexpr int TableNetwork = 16; // the device's own IP and the Socks5 client
constexpr int TableFN = 18;      // FN and registration data
constexpr int TableOFD = 19;     // the OFD server
constexpr int TableExchangeLog = 20;
constexpr int FirstLogTextField = 8;
constexpr int LastLogTextField = 17;
// The printer font of the printed report.
constexpr int PrintFont = 5;
// The service that carries the OFD exchange on the computer.
const QString ExchangeService = QStringLiteral("tormavel");

// One known OFD answer code and its message; the table below is searched by code.
struct TOFDError
{
    int Code;
    const char *Text;
};

// Codes missing from this table are reported as "Неизвестный код ошибки" by OFDErrorText.
const TOFDError OFDErrors[] = {
    {1, "Неверный фискальный признак"},
    {2, "Неверный формат квитанции"},
    {3, "Неверный номер ФД"},
    {4, "Неверный номер ФН"},
    {5, "Неверный CRC"},
    {6, "Неверный ИНН ОФД"},
};

// The bits of InfoExchangeStatus, bit 0 first.
const char *const ExchangeStatusBits[] = {
    "Транспортное соединение установлено",   "Есть сообщение для передачи в ОФД",
    "Ожидание ответного сообщения от ОФД",   "Есть команда от ОФД",
    "Изменились настройки соединения с ОФД", "Ожидание ответа на команду от ОФД",
};

// The widths of the connection settings' labels.
constexpr int SettingWidth = 11;
// Used only for the exchange service's line, whose label is the service name.
constexpr int ServiceWidth = 12;

// Four address fields of table 16, row 1, joined by ".".
QString IPAddress(TDriver &Driver, int FirstField)
{
    QStringList parts;
    for (int field = FirstField; field < FirstField + 4; ++field)
        parts << QString::number(Driver.ReadTableInt(TableNetwork, 1, field));
    return parts.join(QLatin1Char('.'));
}

QString ServiceStateText(const QString &Name)
{
    // A service that is not installed is never asked whether it runs.
    if (!ServiceInstalled(Name))
        return _("Служба не установлена");
    return ServiceRunning(Name) ? _("Служба запущена") : _("Служба остановлена");
}

} // namespace

QString OFDErrorText(int ErrorFlag, int ErrorCode)
{
    // When the flag is 0 the code is ignored, whatever it holds.
    if (ErrorFlag == 0)
        return QStringLiteral("0, ") + _("Нет ошибок");
    // The loop does not stop at a match, so the last entry with the code wins. For example, flag 1
    // with code 5 gives "5, Неверный CRC", and code 9 gives "9, Неизвестный код ошибки".
    QString name = _("Неизвестный код ошибки");
    for (const TOFDError &error : OFDErrors)
        if (error.Code == ErrorCode)
            name = _(error.Text);
    return QString::number(ErrorCode) + QStringLiteral(", ") + name;
}

TfmFNOFD::TfmFNOFD(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFNOFD"));
    setWindowTitle(QStringLiteral("ОФД"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // The hint names the driver method a button exercises.
    static const TCommandButton<TfmFNOFD> buttons[] = {
        {"btnFNGetInfoExchangeStatus", "Получить статус инф. обмена", "FNGetInfoExchangeStatus",
         &TfmFNOFD::btnFNGetInfoExchangeStatusClick},
        {"btnFNGetInfoExchangeStatusEx", "Получить статус инф. обмена (расш.)", "FNGetInfoExchangeStatus",
         &TfmFNOFD::btnFNGetInfoExchangeStatusExClick},
        {"btnFNGetUnconfirmedDocCount", "Запрос кол-ва неподтвержденных ФД", "FNGetUnconfirmedDocCount",
         &TfmFNOFD::btnFNGetUnconfirmedDocCountClick},
        {"btnFNGetOFDTicketByDocNumber", "Получить квитанцию ОФД по номеру ФД", "FNGetOFDTicketByDocNumber",
         &TfmFNOFD::btnFNGetOFDTicketByDocNumberClick},
        {"btnFNPrintOperatorConfirm", "Распечатать подтв. оператора по номеру ФД", "FNPrintOperatorConfirm",
         &TfmFNOFD::btnFNPrintOperatorConfirmClick},
        {"btnFNGetKMServerExchangeStatus", "Получить сост. передачи уведомлений", "FNGetKMServerExchangeStatus",
         &TfmFNOFD::btnFNGetKMServerExchangeStatusClick},
        {"btnPrint", "Печать", "PrintText, FinishDocument", &TfmFNOFD::btnPrintClick},
        {"btnSaveAs", "Сохранить...", nullptr, &TfmFNOFD::SaveAs},
    };
    AddCommandButtons(this, grid, buttons, 3);

    auto *inputs = new QGridLayout;
    layout->addLayout(inputs);
    edtDocumentNumber = NewEdit(this, "edtDocumentNumber", QStringLiteral("0"));
    SetNumberKeyPress(edtDocumentNumber);
    AddRow(inputs, 0, "lblDocumentNumber", QStringLiteral("№ФД:"), edtDocumentNumber);
    inputs->setColumnStretch(2, 1);

    CreateMemo()->setMinimumHeight(160);
    layout->addWidget(Memo, 1);
}

void TfmFNOFD::AddInfoExchangeStatus(TFNReport &Report, TDriver &Driver)
{
    // Check comes before any line is added, so a failed request leaves the report without status
    // lines.
    Check(Driver.FNGetInfoExchangeStatus());
    const int status = Driver.InfoExchangeStatus();
    Report.AddSeparator();
    // "%.1X" prints at least one upper-case hex digit, so 5 shows as "5h" and 0x25 as "25h".
    Report.AddLine(_("Статус инф. обмена"), QString::asprintf("%.1Xh", unsigned(status)));
    Report.AddSeparator();
    // Only the six named bits are listed. For example, status 0x05 marks the first and third lines
    // true and the rest false.
    for (int bit = 0; bit < int(std::size(ExchangeStatusBits)); ++bit)
        Report.AddBool(_(ExchangeStatusBits[bit]), (status >> bit) & 1);
    Report.AddSeparator();
    Report.AddBool(_("Состояние чтения сообщения"), Driver.MessageState() == 1);
    Report.AddLine(_("Количество сообщений для ОФД"), Driver.MessageCount());
    Report.AddLine(_("Номер документа для ОФД первого в очереди"), UnsignedInt(Driver.DocumentNumber()));
    Report.AddLine(_("Дата и время документа для ОФД первого в очереди"),
                   FNDateTimeToStr(Driver.Date(), Driver.Time()));
}

void TfmFNOFD::AddExtendedStatus(TFNReport &Report, TDriver &Driver)
{
    Report.AddSeparator();
    Report.AddMemoLine(_("Лог обмена с ОФД"));
    Report.AddSeparator();
    // Field 6 is the error flag and field 7 the code; OFDErrorText reads the code only when the
    // flag is not 0.
    const int errorFlag = Driver.ReadTableInt(TableExchangeLog, 1, 6);
    const int errorCode = Driver.ReadTableInt(TableExchangeLog, 1, 7);
    Report.AddLineWidth(_("Код ответа ОФД"), OFDErrorText(errorFlag, errorCode), 0);
    // Fields 8 to 17 inclusive make ten text fields; only those that are not blank after trimming
    // reach the report.
    for (int field = FirstLogTextField; field <= LastLogTextField; ++field) {
        const QString text = Driver.ReadTableStr(TableExchangeLog, 1, field);
        if (!text.trimmed().isEmpty())
            Report.AddText(text);
    }

    Report.AddSeparator();
    Report.AddMemoLine(_("Параметры обмена с ОФД"));
    Report.AddSeparator();
    Report.AddLineWidth(_("ИНН ОФД"), Driver.ReadTableStr(TableFN, 1, 12), SettingWidth);
    Report.AddLineWidth(_("Сервер ОФД"), Driver.ReadTableStr(TableOFD, 1, 1), SettingWidth);
    Report.AddLineWidth(_("Порт ОФД"), QString::number(Driver.ReadTableInt(TableOFD, 1, 2)), SettingWidth);
    Report.AddText(QString());

    const bool staticIP = Driver.ReadTableInt(TableNetwork, 1, 1) != 0;
    Report.AddLineWidth(QStringLiteral("IP KKT"), staticIP ? _("Статический") : _("Динамический"), SettingWidth);
    // Fields 3 to 6 of table 16 form the device's address; the Socks5 address below uses fields 20
    // to 23.
    Report.AddLineWidth(_("IP ККТ"), IPAddress(Driver, 3), SettingWidth);
    Report.AddText(QString());

    const bool socks = Driver.ReadTableInt(TableNetwork, 1, 19) != 0;
    Report.AddLineWidth(_("Socks5 клиент"), socks ? _("Включен") : _("Выключен"), 0);
    Report.AddLineWidth(QStringLiteral("IP Socks5"), IPAddress(Driver, 20), SettingWidth);
    Report.AddLineWidth(_("Порт Socks5"), QString::number(Driver.ReadTableInt(TableNetwork, 1, 24)), SettingWidth);
    Report.AddText(QString());

    Report.AddLineWidth(ExchangeService, ServiceStateText(ExchangeService), ServiceWidth);
}

void TfmFNOFD::btnFNGetInfoExchangeStatusClick()
{
    RunReport([](TFNReport &report) { AddInfoExchangeStatus(report, Driver()); });
}

void TfmFNOFD::btnFNGetInfoExchangeStatusExClick()
{
    // Unlike the other reports, this one builds its own TFNReport and writes the memo itself.
    RunReport([this] {
        // Written to the memo once, at the end (or where a failed read ended it).
        TFNReport report;
        // The guard runs however the lambda is left, normal return or exception, so the lines
        // gathered before a failed read still reach the memo.
        const auto show = qScopeGuard([&] { SetMemoText(report.Text()); });
        TDriver &driver = Driver();
        AddInfoExchangeStatus(report, driver);
        // The device tables are read only when CapCashCore is false; otherwise the report ends
        // after the basic status.
        if (!driver.CapCashCore())
            AddExtendedStatus(report, driver);
    });
}

void TfmFNOFD::btnFNGetUnconfirmedDocCountClick()
{
    RunReport([](TFNReport &report) {
        Check(Driver().FNGetUnconfirmedDocCount());
        report.AddLine(_("Кол-во неподтвержденных документов"), Driver().DocumentCount());
    });
}

void TfmFNOFD::btnFNGetOFDTicketByDocNumberClick()
{
    RunReport([this](TFNReport &report) {
        TDriver &driver = Driver();
        // DocumentNumber must be set before the request, because the driver sends the document
        // number held in that property.
        driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
        Check(driver.FNGetOFDTicketByDocNumber());
        report.AddSeparator();
        report.AddMemoLine(_("Квитанция"));
        report.AddSeparator();
        report.AddLine(_("Дата и время"), FNDateTimeToStr(driver.Date(), driver.Time()));
        // The sign is taken as Latin-1 bytes and shown in hex.
        report.AddLine(_("Фискальный признак ОФД"), BytesToHex(driver.FiscalSignOFD().toLatin1()));
        report.AddLine(_("Номер ФД"), UnsignedInt(driver.DocumentNumber()));
    });
}

void TfmFNOFD::btnFNPrintOperatorConfirmClick()
{
    // The memo stays as it is and the result is not checked.
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
        // No Check here: a failed print raises nothing on this page.
        driver.FNPrintOperatorConfirm();
    });
}

void TfmFNOFD::btnFNGetKMServerExchangeStatusClick()
{
    RunReport([](TFNReport &report) {
        for (const QString &line : KMServerExchangeStatusLines(Driver()))
            report.AddText(line);
    });
}

void TfmFNOFD::btnPrintClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // The memo is printed as it stands, in printer font 5. Only FinishDocument's result is
        // checked.
        driver.PrintText(Memo->toPlainText(), PrintFont);
        Check(driver.FinishDocument());
    });
}
