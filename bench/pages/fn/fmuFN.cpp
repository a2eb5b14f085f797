/*
 * Builds the FN service page: a grid of command buttons, a document number field, a request code
 * field and the report memo. Each handler hands a lambda to RunReport or RunCommand. Inside it a
 * driver request runs first, and only then are the driver's answer properties read and written as
 * report lines, so each line shows what that request returned. The document number field feeds
 * FNFindDocument and FNReadFiscalBarcode, and the request code field feeds FNResetState.
 */
#include "fmuFN.h"

#include "CommandButtons.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "common/Gettext.h"
#include "common/InterfaceLanguage.h"
#include "common/Questions.h"
#include "driver/untDriver.h"
#include "untControls.h"
#include "untFNDecode.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The key update of the marking-code check keys: command FEh E1h and its
// four fixed argument bytes.
const QByteArray UpdateOKPKeysCommand("\xFE\xE1\x00\x00\x00\x00", 6);

} // namespace

// Lays the page out top to bottom: the button grid, then one row with the two numeric fields side
// by side, then the memo.
TfmFN::TfmFN(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFN"));
    setWindowTitle(QStringLiteral("Состояние ФН"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    CreateButtons(grid);

    auto *inputs = new QGridLayout;
    layout->addLayout(inputs);
    // Both fields start at 0 and are read only when their button is clicked, so the text at that
    // moment is what the driver gets.
    edtDocumentNumber = NewEdit(this, "edtDocumentNumber", QStringLiteral("0"));
    SetNumberKeyPress(edtDocumentNumber);
    AddRow(inputs, 0, "lblDocumentNumber", QStringLiteral("№ документа:"), edtDocumentNumber);
    edtRequestType = NewEdit(this, "edtRequestType", QStringLiteral("0"));
    SetNumberKeyPress(edtRequestType);
    // Passing 2 puts the request code on row 0 beside the document number; columns 1 and 3 then
    // share the spare width equally.
    AddRow(inputs, 0, "lblRequestType", QStringLiteral("Код запроса:"), edtRequestType, 2);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnStretch(3, 1);

    // A stretch of 1 gives the memo all the height left under the buttons and fields.
    CreateMemo()->setMinimumHeight(160);
    layout->addWidget(Memo, 1);
}

// Each entry holds the object name, the caption, the hint and the handler. The array is static, so
// it is built once and shared by every page, and AddCommandButtons lays it out with 3 as its last
// argument.
void TfmFN::CreateButtons(QGridLayout *grid)
{
    // The hint names the driver method a button exercises.
    static const TCommandButton<TfmFN> buttons[] = {
        {"btnFNGetStatus", "Запрос статуса ФН", "FNGetStatus", &TfmFN::btnFNGetStatusClick},
        {"btnFNGetSerial", "Запрос номера ФН", "FNGetSerial", &TfmFN::btnFNGetSerialClick},
        {"btnFNGetExpirationTime", "Запрос срока действ. ФН", "FNGetExpirationTime",
         &TfmFN::btnFNGetExpirationTimeClick},
        {"btnFNGetVersion", "Запрос версии ФН", "FNGetVersion", &TfmFN::btnFNGetVersionClick},
        {"btnFNGetImplementation", "Запрос исполнения ФН", "FNGetImplementation", &TfmFN::btnFNGetImplementationClick},
        {"btnFNGetDocumentSize", "Запрос размера док-та в ФН", "FNGetDocumentSize", &TfmFN::btnFNGetDocumentSizeClick},
        {"btnFNGetOSUSupportStatus", "Запрос статуса поддержки ОСУ", "FNGetOSUSupportStatus",
         &TfmFN::btnFNGetOSUSupportStatusClick},
        {"btnFNGetFreeMemoryResource", "Запр. ресурса своб. памяти ФН", "FNGetFreeMemoryResource",
         &TfmFN::btnFNGetFreeMemoryResourceClick},
        {"btnFNCountersSync", "Синхр регистры со счетч. ФН", "FNCountersSync", &TfmFN::btnFNCountersSyncClick},
        {"btnFNBeginOpenSessioin", "Начать откр. смены в ФН", "FNBeginOpenSession", &TfmFN::btnFNBeginOpenSessionClick},
        {"btnFNOpenSession", "Открыть смену в ФН", "OpenSession", &TfmFN::btnFNOpenSessionClick},
        {"btnFNBeginCloseSession", "Начать закр. смены в ФН", "FNBeginCloseSession",
         &TfmFN::btnFNBeginCloseSessionClick},
        {"btnFNCloseSession", "Закрыть смену в ФН", "PrintReportWithCleaning", &TfmFN::btnFNCloseSessionClick},
        {"btnFNGetCurrentSessionParams", "Параметры текущей смены", "FNGetCurrentSessionParams",
         &TfmFN::btnFNGetCurrentSessionParamsClick},
        {"btnBeginCalculationStateReport", "Начать отчет о сост. расчетов", "FNBeginCalculationStateReport",
         &TfmFN::btnBeginCalculationStateReportClick},
        {"btnBuildCalculationStateReport", "Сформ. отчет о сост. расчетов", "FNBuildCalculationStateReport",
         &TfmFN::btnBuildCalculationStateReportClick},
        {"btnFNBeginCloseFiscalMode", "Начать закр. фиск. режима", "FNBeginCloseFiscalMode",
         &TfmFN::btnFNBeginCloseFiscalModeClick},
        {"btnFNCloseFiscalMode", "Закрыть фиск. режим", "FNCloseFiscalMode", &TfmFN::btnFNCloseFiscalModeClick},
        {"btnFNResetState", "Сбросить состояние ФН", "FNResetState", &TfmFN::btnFNResetStateClick},
        {"btnFNCancelDocument", "Отменить документ в ФН", "FNCancelDocument", &TfmFN::btnFNCancelDocumentClick},
        {"btnFNFindDocument", "Найти фиск. документ", "FNFindDocument", &TfmFN::btnFNFindDocumentClick},
        {"btnFNReadFiscalBarcode", "Прочитать QR чека", "FNReadFiscalBarcode", &TfmFN::btnFNReadFiscalBarcodeClick},
        {"btnFNUpdateOKPKeys", "Обновление ключей ОКП", "Требуется прошивка 13.02.23 и новее",
         &TfmFN::btnFNUpdateOKPKeysClick},
        {"btnSaveAs", "Сохранить...", nullptr, &TfmFN::SaveAs},
    };
    // The key-update entry carries a firmware note as its hint instead of a driver method, and
    // "Сохранить..." has no hint at all.
    AddCommandButtons(this, grid, buttons, 3);
}

void TfmFN::btnFNGetStatusClick()
{
    // FNGetStatus is checked before AddFNStatus reads the status fields, so those fields always
    // come from this request.
    RunReport([](TFNReport &report) {
        Check(Driver().FNGetStatus());
        report.AddFNStatus(Driver());
    });
}

void TfmFN::btnFNGetSerialClick()
{
    RunReport([](TFNReport &report) {
        Check(Driver().FNGetSerial());
        // SerialNumber is read only after FNGetSerial has been checked.
        report.AddLine(_("Номер ФН"), Driver().SerialNumber());
    });
}

void TfmFN::btnFNGetExpirationTimeClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.FNGetExpirationTime());
        // FNGetExpirationTime leaves the expiry in the driver's shared Date property, which other
        // requests also fill, so it has to be read straight after the call.
        report.AddLine(_("Срок действия ФН"), InterfaceDateText(driver.Date()));
        report.AddLine(_("Кол-во оставшихся отчетов о перерегистрации"), driver.FreeRegistration());
        report.AddLine(_("Выполнено отчетов о перерегистрации"), driver.RegistrationNumber());
    });
}

void TfmFN::btnFNGetVersionClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.FNGetVersion());
        report.AddLine(_("Версия ПО ФН"), driver.FNSoftVersion());
        const int type = driver.FNSoftType();
        // FNHexText joins the raw type code with the name FNVersionTypeToStr gives it, so the line
        // shows the number as well as its meaning.
        report.AddLine(_("Тип ПО ФН"), FNHexText(type, FNVersionTypeToStr(type)));
    });
}

// The next four requests are not checked: they write their lines only when
// the driver answered 0.

void TfmFN::btnFNGetImplementationClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        driver.FNGetImplementation();
        // With a nonzero ResultCode nothing is written, and no error is raised here.
        if (driver.ResultCode() == 0)
            report.AddLine(_("Исполнение ФН:"), driver.FNImplementation());
    });
}

void TfmFN::btnFNGetDocumentSizeClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        driver.FNGetDocumentSize();
        // On failure the lambda returns before either size line is written.
        if (driver.ResultCode() != 0)
            return;
        report.AddLine(_("Размер текущего документа для ОФД, байт"), driver.DocumentSize());
        report.AddLine(_("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"),
                       driver.NotificationSize());
    });
}

void TfmFN::btnFNGetOSUSupportStatusClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        driver.FNGetOSUSupportStatus();
        if (driver.ResultCode() != 0)
            return;
        const int status = driver.FNOSUSupportStatus();
        // A status of 2, for example, is shown as "2, " followed by the text
        // FNOSUSupportStatusToStr gives for 2.
        report.AddLine(_("Статус поддержки ОСУ:"),
                       QString::number(status) + QLatin1String(", ") + FNOSUSupportStatusToStr(status));
    });
}

void TfmFN::btnFNGetFreeMemoryResourceClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        driver.FNGetFreeMemoryResource();
        if (driver.ResultCode() != 0)
            return;
        const QString space = QStringLiteral(" ");
        // The five-year resource counts documents and the thirty-day resource counts kilobytes, so
        // each unit is appended to its number.
        report.AddLine(_("Ресурс данных 5 летнего хранения"),
                       QString::number(driver.FN5YearResource()) + space + _("документов"));
        report.AddLine(_("Ресурс данных 30 дневного хранения"),
                       QString::number(driver.FN30DayResource()) + space + _("Кб"));
        // A negative percentage: the FN does not report it.
        const int percentage = driver.FNMarkingFillPercentage();
        // A percentage of -1, for example, writes no line, while 0 writes "0 %".
        if (percentage >= 0)
            report.AddLine(_("Процент заполнения оласти хранения увед. о реализации маркир. товара"),
                           QString::number(percentage) + space + QStringLiteral("%"));
    });
}

void TfmFN::btnFNCountersSyncClick()
{
    // Neither clears the memo nor checks the result.
    RunCommand([] { Driver().FNCountersSync(); });
}

void TfmFN::btnFNBeginOpenSessionClick()
{
    // The begin steps of opening and closing a session, of the calculation-state report and of
    // closing the fiscal mode write nothing; a failed check is all they can report.
    RunReport([](TFNReport &) { Check(Driver().FNBeginOpenSession()); });
}

void TfmFN::btnFNOpenSessionClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        // Opening the session has to succeed before GetShortECRStatus runs; the key-update code
        // and status are read only after that second request.
        Check(driver.OpenSession());
        Check(driver.GetShortECRStatus());
        report.AddMemoLine(_("Состояние обновления ключей:"));
        // GetUpdateKeysResult turns the code and the status into one line of text.
        report.AddMemoLine(GetUpdateKeysResult(driver.UpdateKeysResultCode(), driver.UpdateKeysStatus()));
    });
}

void TfmFN::btnFNBeginCloseSessionClick()
{
    RunReport([](TFNReport &) { Check(Driver().FNBeginCloseSession()); });
}

void TfmFN::btnFNCloseSessionClick()
{
    // Closing the session goes through PrintReportWithCleaning, which is the method the button's
    // hint names.
    RunReport([](TFNReport &) { Check(Driver().PrintReportWithCleaning()); });
}

void TfmFN::btnFNGetCurrentSessionParamsClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.FNGetCurrentSessionParams());
        report.AddLine(_("Номер смены"), driver.SessionNumber());
        report.AddLine(_("Состояние смены"), driver.FNSessionState());
        report.AddLine(_("Номер чека"), driver.ReceiptNumber());
    });
}

void TfmFN::btnBeginCalculationStateReportClick()
{
    RunReport([](TFNReport &) { Check(Driver().FNBeginCalculationStateReport()); });
}

void TfmFN::btnBuildCalculationStateReportClick()
{
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.FNBuildCalculationStateReport());
        // The document number and fiscal sign go through UnsignedInt before they are shown, here
        // and after closing the fiscal mode.
        report.AddLine(_("Номер ФД"), UnsignedInt(driver.DocumentNumber()));
        report.AddLine(_("Фискальный признак"), UnsignedInt(driver.FiscalSign()));
        report.AddLine(_("Кол-во неподтвержденных документов"), driver.DocumentCount());
        // The date and time of the first unconfirmed document come in two properties that
        // FNDateTimeToStr joins into one value.
        report.AddLine(_("Дата первого неподтвержденного документа"), FNDateTimeToStr(driver.Date(), driver.Time()));
    });
}

void TfmFN::btnFNBeginCloseFiscalModeClick()
{
    RunReport([](TFNReport &) { Check(Driver().FNBeginCloseFiscalMode()); });
}

void TfmFN::btnFNCloseFiscalModeClick()
{
    // Closing the fiscal mode cannot be undone: Cancel is the default answer.
    if (!AskOkCancel(this, _("Закрытие фискального режима?"),
                     _("Вы уверены, что хотите произвести закрытие фискального режима?\r\n"
                       "Данное действие необратимо."),
                     true))
        return;
    // Runs only when the user has confirmed; otherwise nothing is sent to the driver.
    RunReport([](TFNReport &report) {
        TDriver &driver = Driver();
        Check(driver.FNCloseFiscalMode());
        report.AddLine(_("Номер ФД"), UnsignedInt(driver.DocumentNumber()));
        report.AddLine(_("Фискальный признак"), UnsignedInt(driver.FiscalSign()));
    });
}

void TfmFN::btnFNResetStateClick()
{
    RunReport([this](TFNReport &) {
        TDriver &driver = Driver();
        // The request type has to be set before FNResetState, because the call takes it from the
        // driver's property; StrToInt reads the field's text at the moment of the click.
        driver.setRequestType(StrToInt(edtRequestType->text()));
        Check(driver.FNResetState());
    });
}

void TfmFN::btnFNCancelDocumentClick()
{
    RunReport([](TFNReport &) { Check(Driver().FNCancelDocument()); });
}

void TfmFN::btnFNFindDocumentClick()
{
    RunReport([this](TFNReport &report) {
        const int number = StrToInt(edtDocumentNumber->text());
        TDriver &driver = Driver();
        // FNFindDocument looks up the number set here; AddFoundDocument then writes whatever
        // document fields the driver filled.
        driver.setDocumentNumber(number);
        Check(driver.FNFindDocument());
        report.AddFoundDocument(driver);
    });
}

void TfmFN::btnFNReadFiscalBarcodeClick()
{
    RunReport([this](TFNReport &) {
        const int number = StrToInt(edtDocumentNumber->text());
        TDriver &driver = Driver();
        driver.setDocumentNumber(number);
        Check(driver.FNReadFiscalBarcode());
        // Replaces the memo text with the barcode instead of adding report lines.
        SetMemoText(driver.BarCode());
    });
}

void TfmFN::btnFNUpdateOKPKeysClick()
{
    RunReport([](TFNReport &report) {
        QByteArray answer;
        // Sends the fixed command as raw bytes; the answer's first byte is the result code of the
        // key update.
        Check(Driver().SendCommand(UpdateOKPKeysCommand, answer));
        // An empty answer writes nothing, so reading byte 0 below never goes out of range.
        if (answer.isEmpty())
            return;
        // The cast to quint8 keeps a byte of 0x80 or more from turning into a negative char before
        // it is converted to text.
        report.AddMemoLine(_("Результат обновления ключей ОКП: ") + OKPKeysUpdateAnswerToStr(quint8(answer.at(0))));
    });
}
