/*
 * Builds the device status report that the "Запросы" and "Полное состояние" pages show in their
 * memo, writing each line through a TFNReport as soon as it is made. The free functions turn codes
 * from the driver into text. AddLongStatus, AddShortStatus and AddDeviceMetrics each put out a
 * header followed by blocks. TStatusCaps decides which blocks and lines appear. IsFull picks the
 * widths and the few lines that differ between the two pages.
 */
#include "untStatusReport.h"

#include "common/Gettext.h"
#include "common/InterfaceLanguage.h"
#include "common/untUtil.h"
#include "driver/Tarvo.h"
#include "untFNDecode.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <iterator>

namespace {

// The flag-line width is the same in both layouts.
constexpr int FlagWidth = 33;
// The metrics block uses this label width in both layouts.
constexpr int MetricsWidth = 20;
// Only this model ID shows the key-update lines on the request page.
constexpr int KeyUpdateModel = 254;

// One device flag line: an untranslated label, a TTarvo getter, and whether the line is dropped on
// FN devices.
struct TFlagLine
{
    const char *Label;
    bool (TTarvo::*Value)() const;
    bool OnlyWithoutFN;
};

// The device flag block, in the order the pages show it.
const TFlagLine DeviceFlagLines[] = {
    {"Увеличенная точность количества", &TTarvo::QuantityPointPosition, false},
    {"Бумага на выходе из накопителя", &TTarvo::PresenterOut, false},
    {"Бумага на входе в накопитель", &TTarvo::PresenterIn, false},
    {"ЭКЛЗ почти заполнена", &TTarvo::IsEKLZOverflow, true},
    {"Денежный ящик открыт", &TTarvo::IsDrawerOpen, false},
    {"Крышка корпуса поднята", &TTarvo::LidPositionSensor, false},
    {"Рычаг термоголовки чека опущен", &TTarvo::ReceiptRibbonLever, false},
    {"Рычаг термоголовки журнала опущен", &TTarvo::JournalRibbonLever, false},
    {"Оптический датчик чека", &TTarvo::ReceiptRibbonOpticalSensor, false},
    {"Оптический датчик журнала", &TTarvo::JournalRibbonOpticalSensor, false},
    {"ЭКЛЗ есть", &TTarvo::EKLZIsPresent, true},
    {"2 знака после запятой в цене", &TTarvo::PointPosition, false},
    {"Нижний датчик ПД", &TTarvo::SlipDocumentIsPresent, false},
    {"Верхний датчик ПД", &TTarvo::SlipDocumentIsMoving, false},
    {"Рулон чековой ленты", &TTarvo::ReceiptRibbonIsPresent, false},
    {"Рулон контрольной ленты", &TTarvo::JournalRibbonIsPresent, false},
};

// SKNO status bits 0..11.
const char *const SKNOBitLabels[] = {
    "Занят",
    "СКЗИ",
    "Соединение с сервером",
    "Запрет обслуживания по окончанию сертификата СКЗИ",
    "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)",
    "Запрет обслуживания по переполнению памяти СКНО",
    "Идентификация прошла успешно",
    "Смена открыта",
    "Не завершена процедура по переданному документу",
    "Наличие в памяти СКНО не переданных документов",
    "Превышен максимальный размер электронного кассового документа",
    "СКНО исправно",
};

// For example, 2 and "text" give "2, text".
QString NumberWithText(int Value, const QString &Text) { return QString::number(Value) + QLatin1String(", ") + Text; }

} // namespace

QString PortNumToStr(int PortNumber)
{
    // Port codes 0 to 3 have names; any other code gives the unknown-type text.
    switch (PortNumber) {
    case 0:
        return QStringLiteral("RS-232");
    case 1:
        return QStringLiteral("USB vCOM");
    case 2:
        return _("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    case 3:
        return _("I2C (Основная плата)");
    default:
        return _("неизвестный тип");
    }
}

// Only 0 is the fiscalization record; every other value is read as a shift total.
QString FMRecordTypeToStr(int RecordType) { return RecordType == 0 ? _("Фиск./активиз. ЭКЛЗ") : _("Сменный итог"); }

// Bits 0 and 1 are the update flags, and the key count sits above them. A status of 13 (binary
// 1101) gives 3 keys.
int GetKeysCount(int Status) { return Status >> 2; }

QString UpdateKeysErrorCodeToStr(int Code, int Status)
{
    switch (Code) {
    case 0:
        // The placeholder is replaced as text, so a translation only has to keep "%d".
        return _("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ")
            .replace(QLatin1String("%d"), QString::number(GetKeysCount(Status)));
    case 254:
        return _("Обновление не производилось, потому что не требуется");
    case 255:
        return _("Нет связи с сервером АС ОКП");
    default:
        // Every other code uses the FN error descriptions.
        return GetFNErrorDescription(Code);
    }
}

QString UpdateKeysStatusToStr(int Status)
{
    // Bit 1 is tested first, so a status of 3 reads as urgent. With neither bit set the result is
    // empty, and the line shows just "0, ".
    if (Status & 0x02)
        return _("Требуется срочное обновление");
    if (Status & 0x01)
        return _("Требуется обновление");
    return QString();
}

QString HexDec4(int Value)
{
    // For example, 26 gives "001Ah, 26". Going through quint32 makes -1 show as "FFFFFFFFh, -1".
    return QString::number(quint32(Value), 16).toUpper().rightJustified(4, QLatin1Char('0')) + QLatin1String("h, ") +
           QString::number(Value);
}

TStatusReport::TStatusReport(QPlainTextEdit *Memo, TStatusLayout Layout) : FReport(Memo), FLayout(Layout)
{
    // The full report uses a narrower label and a longer separator.
    if (IsFull())
        FReport.SetWidths(24, FlagWidth, 52);
    else
        FReport.SetWidths(26, FlagWidth, 40);
}

void TStatusReport::AddHeader(const QString &Text)
{
    AddEmptyLine();
    AddSeparator();
    AddMemoLine(Text);
    AddSeparator();
}

QString TStatusReport::DateToStr(const QDate &Date) { return InterfaceDateText(Date); }

// The locale's long time format names a time zone, which a bare time of
// the device clock does not have: that part is left out.
QString TStatusReport::TimeToStr(const QTime &Time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removes each "t" token together with the whitespace and parentheses around it; for example,
    // "HH:mm:ss t" becomes "HH:mm:ss". Trimming then drops any spaces left at the ends.
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return QLocale().toString(Time, format.trimmed());
}

QString TStatusReport::VoltageToStr(double Value) const
{
    if (IsFull())
        return QLocale().toString(Value, 'g', QLocale::FloatingPointShortest);
    return QLocale().toString(Value, 'f', 2);
}

void TStatusReport::AddModeLines(TTarvo &Driver, bool LongRequest)
{
    AddMemoLine(_("Режим:") + QLatin1Char(' '));
    // The request page indents the long request's mode by one more space.
    const QString indent = (LongRequest && !IsFull()) ? QStringLiteral(" ") : QString();
    AddMemoLine(indent + NumberWithText(Driver.ECRMode(), Driver.ECRModeDescription()));
    AddSeparator();
}

void TStatusReport::AddAdvancedMode(TTarvo &Driver)
{
    AddLine(_("Подрежим"), NumberWithText(Driver.ECRAdvancedMode(), Driver.ECRAdvancedModeDescription()));
    AddLine(_("Статус режима"), Driver.ECRModeStatus());
}

void TStatusReport::AddLongStatus(TTarvo &Driver, const TStatusCaps &Caps)
{
    AddHeader(_("Запрос состояния:"));
    AddModeLines(Driver, true);
    AddLine(_("Версия ПО"), Driver.ECRSoftVersion());
    AddLine(_("Сборка ПО"), Driver.ECRBuild());
    AddLine(_("Дата ПО"), DateToStr(Driver.ECRSoftDate()));
    // FN devices have no fiscal memory, so its software lines are left out.
    if (!Caps.FN) {
        AddSeparator();
        AddLine(_("Версия ПО ФП"), Driver.FMSoftVersion());
        AddLine(_("Сборка ПО ФП"), Driver.FMBuild());
        AddLine(_("Дата ПО ФП"), DateToStr(Driver.FMSoftDate()));
    }
    AddSeparator();
    AddAdvancedMode(Driver);
    AddLine(_("Номер ККМ в зале"), Driver.LogicalNumber());
    AddLine(_("Номер документа"), Driver.OpenDocumentNumber());
    const int port = Driver.PortNumber();
    AddLine(_("Интерфейс подключения"), NumberWithText(port, PortNumToStr(port)));
    if (!Caps.FN) {
        AddLine(_("Количество фискализаций"), Driver.RegistrationNumber());
        AddLine(_("Осталось фискализаций"), Driver.FreeRegistration());
    }
    AddLine(_("Последняя закрытая смена"), Driver.SessionNumber());
    if (!Caps.FN)
        AddLine(_("Свободных записей в ФП"), Driver.FreeRecordInFM());
    AddLine(_("Дата"), DateToStr(Driver.Date()));
    AddLine(_("Время"), TimeToStr(Driver.Time()));
    // The full report leaves out the factory number only on FN devices; the request page always
    // shows it.
    if (!IsFull() || !Caps.FN)
        AddLine(_("Заводской номер"), GetSerialNumber(Driver.SerialNumber()));
    AddLine(_("ИНН"), GetINN(Driver.INN()));
    AddDeviceFlags(Driver, Caps.FN);
    // The extra fiscal-memory flags appear only in the full report, and only on CashCore devices.
    if (!Caps.FN)
        AddFMFlags(Driver, IsFull() && Caps.CashCore);
    if (Caps.CashCore)
        AddCashCoreFlags(Driver, Caps.FN);
    AddSeparator();
    // The SKNO block appears only on the request page.
    if (!IsFull() && Caps.SKNO)
        AddSKNOStatus(Driver.SKNOStatus());
}

void TStatusReport::AddShortStatus(TTarvo &Driver, const TStatusCaps &Caps)
{
    AddHeader(_("Краткий запрос состояния:"));
    AddModeLines(Driver, false);
    AddAdvancedMode(Driver);
    AddLine(_("Количество операций в чеке"), Driver.QuantityOfOperations());
    AddLine(_("Напряжение батареи, В"), VoltageToStr(Driver.BatteryVoltage()));
    AddLine(_("Напряжение источника, В"), VoltageToStr(Driver.PowerSourceVoltage()));
    // The full report adds the fiscal-memory and EKLZ error codes on devices without an FN. The
    // request page shows its own lines instead.
    if (IsFull()) {
        if (!Caps.FN) {
            AddLine(_("Ошибка ФП"), Driver.FMResultCode());
            AddLine(_("Ошибка ЭКЛЗ"), Driver.EKLZResultCode());
        }
    } else {
        AddLine(_("Предыдущий режим ККТ"), Driver.PreviousECRMode());
        AddLine(_("Температура ТПГ"), Driver.PrinterHeadTemperature());
        if (Caps.ModelID == KeyUpdateModel) {
            const int code = Driver.UpdateKeysResultCode();
            const int status = Driver.UpdateKeysStatus();
            AddLine(_("Код ошибки при обновлении ключей"),
                    NumberWithText(code, UpdateKeysErrorCodeToStr(code, status)));
            AddLine(_("Статус обновления ключей"), NumberWithText(status, UpdateKeysStatusToStr(status)));
            AddLine(_("Кол-во обновленных ключей"), GetKeysCount(status));
        }
        // Shown only when the model reports this capability.
        if (Caps.LastPrintResult)
            AddLine(_("Результат последней печати"), Driver.LastPrintResult());
    }
    AddDeviceFlags(Driver, Caps.FN);
    AddSeparator();
}

void TStatusReport::AddDeviceMetrics(TTarvo &Driver)
{
    AddHeader(_("Параметры принтера:"));
    AddLineWidth(_("Кодовая страница"), NumberWithText(Driver.UCodePage(), Driver.UCodePageText()), MetricsWidth);
    AddLineWidth(_("Описание устройства"), Driver.UDescription(), MetricsWidth);
    AddLineWidth(_("Версия протокола"), QString::number(Driver.UMajorProtocolVersion()), MetricsWidth);
    AddLineWidth(_("Подверсия протокола"), QString::number(Driver.UMinorProtocolVersion()), MetricsWidth);
    AddLineWidth(_("Тип устройства"), QString::number(Driver.UMajorType()), MetricsWidth);
    AddLineWidth(_("Подтип устройства"), QString::number(Driver.UMinorType()), MetricsWidth);
    AddLineWidth(_("Модель устройства"), QString::number(Driver.UModel()), MetricsWidth);
}

void TStatusReport::AddDeviceFlags(TTarvo &Driver, bool CapFN)
{
    AddSeparator();
    // The two words are translated separately and joined with a space.
    AddLine(_("Флаги") + QLatin1Char(' ') + _("кассовой техники"), HexDec4(Driver.ECRFlags()));
    AddSeparator();
    for (const TFlagLine &line : DeviceFlagLines)
        if (!(line.OnlyWithoutFN && CapFN))
            AddBool(_(line.Label), (Driver.*line.Value)());
}

// The battery line says "charged over 80 %": it is the opposite of the
// driver's low-battery flag on both pages.
void TStatusReport::AddFMFlags(TTarvo &Driver, bool ShowFlagsEx)
{
    AddSeparator();
    AddLine(_("Флаги ФП"), FNHexDec(Driver.FMFlags()));
    if (ShowFlagsEx)
        AddLine(_("Доп. Флаги ФП"), FNHexDec(Driver.FMFlagsEx()));
    AddSeparator();
    AddBool(_("24 часа в ФП кончились"), Driver.IsFM24HoursOver());
    AddBool(_("Смена в ФП открыта"), Driver.IsFMSessionOpen());
    AddBool(_("Последняя запись в ФП повреждена"), Driver.IsLastFMRecordCorrupted());
    AddBool(_("Батарея ФП заряжена более 80 %"), !Driver.IsBatteryLow());
    AddBool(_("Переполнение ФП"), Driver.FMOverflow());
    AddBool(_("ФП2 есть"), Driver.FM2IsPresent());
    AddBool(_("ФП1 есть"), Driver.FM1IsPresent());
}

void TStatusReport::AddCashCoreFlags(TTarvo &Driver, bool CapFN)
{
    AddSeparator();
    AddBool(_("Режим АСПД"), Driver.IsASPDMode());
    // On FN devices the block ends after the ASPD line and, on the request page, the
    // password-block line.
    if (!IsFull())
        AddBool(_("Блокировка ККТ по неверному паролю НИ"), Driver.IsBlockedByWrongTaxPassword());
    if (CapFN)
        return;
    AddBool(_("Повреждены 3 или более записей"), Driver.IsCorruptedFMRecords());
    AddBool(_("Повреждена запись фискализации"), Driver.IsCorruptedFiscalizationInfo());
    if (!IsFull())
        AddLine(_("Тип последней записи ФП"), FMRecordTypeToStr(Driver.LastFMRecordType()));
}

void TStatusReport::AddSKNOStatus(int Status)
{
    AddMemoLine(_("Статус СКНО:") + QLatin1Char(' ') +
                QString::number(quint32(Status), 16).toUpper().rightJustified(4, QLatin1Char('0')) + QLatin1Char('h'));
    for (int bit = 0; bit < int(std::size(SKNOBitLabels)); ++bit)
        AddMemoLine(_(SKNOBitLabels[bit]) + QLatin1String(": ") + GetBitStr(Status, bit));
}
