/*
 * Drives the marking code commands for a receipt item. One group checks a code against a planned
 * status and quantity, or sends it for recognition. Others accept or decline the result, clear the
 * buffer and query the work and exchange status. The last group reads notifications and confirms
 * them. Each button runs through RunCommand: it clears memResult, sets driver properties, calls
 * one driver command and appends the interpreted results. UpdateControls keeps the quantity inputs
 * consistent with the planned status. Reading a whole notification fills the number and CRC fields
 * that the confirm button later sends back, so reading comes before confirming.
 */
#include "fmuFNKTN2.h"

#include "BarcodeMemo.h"
#include "CommandButtons.h"
#include "FNNotificationRead.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "ReceiptLists.h"
#include "common/Checksums.h"
#include "common/Gettext.h"
#include "common/gs1_parser.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// ItemStatus turns the list index into the status code, so entry n here is sent as code n, from 1
// to 6.
const char *const ItemStatuses[] = {
    "1. Штучный товар, реализован", "2. Мерный товар, в стадии реализации",  "3. Штучный товар, возвращен",
    "4. Часть товара, возвращена",  "5. Штучный товар, в стадии реализации", "6. Мерный товар, реализован",
};

// Initial memo content, written in the memo's <0x1D> notation described by the page's hint.
const QString SampleCode =
    QStringLiteral("010460406000600021N4N57RSCBUZTQ<0x1D>2403004002910161218<0x1D>1724010191ffd0<0x1D>92"
                   "tIAF/YVoU4roQS3M/m4z78yFq0fc/WsSmLeX5QkF/YVWwy8IMYAeiQ91Xa2z/fFSJcOkb2N+uUUmfr4n0mOX0Q==");

// Tag numbers and tag type codes that PlannedQuantityTLV passes to setTagNumber and setTagType.
constexpr int TagMeasureUnit = 2108;
constexpr int TagQuantity = 1023;
constexpr int TagFraction = 1291;
constexpr int TagNumerator = 1293;
constexpr int TagDenominator = 1294;
constexpr int TagTypeByte = 0;
constexpr int TagTypeVLN = 3;
constexpr int TagTypeSTLV = 8;
constexpr int TagTypeFVLN = 11;
constexpr int AnswerError = 32; // the FN found the server's answer wrong

// Indents by two spaces and quotes the text. Used for the explanatory lines printed under a
// numeric status.
QString Quoted(const QString &Text) { return QStringLiteral("  \"") + Text + QLatin1Char('"'); }

// Any value outside the list, including a negative one, gives the unknown-value text. For example,
// a storage value of 4 against the four-entry storage list gives that text.
QString StatusName(int Value, const QStringList &Names)
{
    return Value >= 0 && Value < Names.size() ? Names.at(Value) : _("неизвестное значение");
}

// For example, 2 and "x" give "2, x".
QString ValueAndName(int Value, const QString &Name) { return QString::number(Value) + QStringLiteral(", ") + Name; }

// Only used for the GS1 DataMatrix subtype. Unlisted values give an empty name, so the line ends
// with ": ".
QString MarkingTypeExName(int Value)
{
    switch (Value) {
    case 0:
        return _("КМ-88");
    case 1:
        return _("Симметричный");
    case 2:
        return _("Табачный");
    case 3:
        return _("КМ-44");
    case 255:
        return _("GS-1 без маркировки");
    default:
        return QString();
    }
}

QString MarkingType2Name(int Value)
{
    switch (Value) {
    case 0:
        return _("Тип КМ не идентифицирован");
    case 1:
        return _("Короткий КМ");
    case 2:
        return _("КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН");
    case 3:
        return _("КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН");
    case 4:
        return _("КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН");
    case 5:
        return _("КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН");
    case 255:
        return _("КМ не подлежит проверке");
    default:
        return _("неизвестное значение");
    }
}

// Values 0 to 4 map to the listed texts in order; anything else is unknown.
QString LocalErrorName(int Value)
{
    return StatusName(Value, {_("КМ проверен в ФН"), _("КМ данного типа не подлежит проверке в ФН"),
                              _("ФН не содержит ключ проверки кода проверки этого КМ"),
                              _("Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный"),
                              _("Внутренняя ошибка в ФН при проверке этого КМ")});
}

// Only 0 and 255 have names. Every other code, AnswerError included, shows as the number followed
// by an empty name, such as "32, ".
QString ServerErrorName(int Value)
{
    if (Value == 0)
        return _("Ошибок нет");
    if (Value == 255)
        return _("Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась");
    return QString();
}

// Value 6 has no entry and falls to the unknown-value text.
QString AnswerErrorReason(int Value)
{
    switch (Value) {
    case 1:
        return _("Неверный фискальный признак");
    case 2:
        return _("Неверный формат ответа");
    case 3:
        return _("Неверный номер запроса в ответе");
    case 4:
        return _("Неверный номер ФН");
    case 5:
        return _("Неверный CRC блока данных");
    case 7:
        return _("Неверная длина ответа");
    default:
        return _("неизвестное значение");
    }
}

// Why a code gives no GTIN, from parse_gs1's result.
QString ParseFailure(int Result)
{
    // Called only after GetGTIN has failed, so any result not listed is reported as a missing AI
    // 01.
    switch (Result) {
    case GS1Result::BadAI:
        return _("неверный идентификатор применения");
    case GS1Result::BadValue:
        return _("пустое или неполное значение идентификатора применения");
    case GS1Result::BadFurCode:
        return _("нет дефисов кода мехового изделия");
    default:
        return _("нет идентификатора применения 01");
    }
}

} // namespace

TfmFNKTN2::TfmFNKTN2(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNKTN2"));
    setWindowTitle(QStringLiteral("КТ 2"));
    // The page is a vertical layout with the hint label on top. Below it, a horizontal split holds
    // the left input grid at stretch 1 and the right buttons and result column at stretch 2.
    auto *page = new QVBoxLayout(this);
    auto *layout = new QHBoxLayout;
    auto *left = new QGridLayout;

    memBarcode = new TBarcodeMemo(this);
    memBarcode->setObjectName(QStringLiteral("memBarcode"));
    memBarcode->setPlainText(SampleCode);
    memBarcode->setMinimumHeight(40);
    // The long hint spans the page above both columns.
    page->addWidget(NewLabel(this, "lblBarcode",
                             QStringLiteral("Код маркировки (символ 0x1D пишется как <0x1D>, при вставке заменяется "
                                            "автоматически):"),
                             memBarcode));
    page->addLayout(layout, 1);
    layout->addLayout(left, 1);
    // The memo sits on grid row 1 across all four columns, and row 1 is the row that stretches.
    left->addWidget(memBarcode, 1, 0, 1, 4);
    rbASCII = NewControl<QRadioButton>(this, "rbASCII");
    rbASCII->setText(QStringLiteral("Интерпретировать как ASCII"));
    rbASCII->setChecked(true);
    rbHEX = NewControl<QRadioButton>(this, "rbHEX");
    rbHEX->setText(QStringLiteral("Интерпретировать как HEX"));
    left->addWidget(rbASCII, 2, 0, 1, 2);
    left->addWidget(rbHEX, 2, 2, 1, 2);

    cbItemStatus = NewControl<QComboBox>(this, "cbItemStatus");
    for (const char *status : ItemStatuses)
        cbItemStatus->addItem(QString::fromUtf8(status));
    cbMeasureUnit = NewCodedList(this, "cbMeasureUnit", MeasureUnits);
    // Both lists size to a minimum of 16 characters instead of their longest caption, so long
    // entries do not widen the left column.
    for (QComboBox *list : {cbItemStatus, cbMeasureUnit}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(16);
    }
    edtQuantity = NewEdit(this, "edtQuantity", QStringLiteral("1"));
    chkDivisionalQuantity = NewCheckBox(this, "chkDivisionalQuantity", QStringLiteral("Дробное кол-во (ФФД 1.2):"));
    edtNumerator = NewEdit(this, "edtNumerator", QStringLiteral("1"));
    edtDenominator = NewEdit(this, "edtDenominator", QStringLiteral("1"));
    chkOSUSign = NewCheckBox(this, "chkOSUSign", QStringLiteral("Признак ОСУ"));
    chkSeparateKT = NewCheckBox(this, "chkSeparateKT", QStringLiteral("Выделять КТ из КМ"));
    edtNotificationNumber = NewEdit(this, "edtNotificationNumber", QStringLiteral("1"));
    edtCheckSum = NewEdit(this, "edtCheckSum", QStringLiteral("1"));

    AddRow(left, 3, "lblItemStatus", QStringLiteral("Планируемый статус:"), cbItemStatus, 0, 3);
    AddRow(left, 4, "lblMeasureUnit", QStringLiteral("Мера количества:"), cbMeasureUnit, 0, 3);
    AddRow(left, 5, "lblQuantity", QStringLiteral("Количество:"), edtQuantity, 0, 3);
    left->addWidget(chkDivisionalQuantity, 6, 0, 1, 4);
    // The numerator and denominator share row 7, at columns 0 and 2.
    AddRow(left, 7, "lblNumerator", QStringLiteral("Числитель:"), edtNumerator, 0);
    AddRow(left, 7, "lblDenominator", QStringLiteral("Знаменатель:"), edtDenominator, 2);
    left->addWidget(chkOSUSign, 8, 0, 1, 2);
    left->addWidget(chkSeparateKT, 8, 2, 1, 2);
    AddRow(left, 9, "lblNotificationNumber", QStringLiteral("№"), edtNotificationNumber, 0);
    AddRow(left, 9, "lblCheckSum", QStringLiteral("CRC"), edtCheckSum, 2);
    left->setRowStretch(1, 1);

    auto *right = new QVBoxLayout;
    layout->addLayout(right, 2);
    auto *buttons = new QGridLayout;
    right->addLayout(buttons);
    static const TCommandButton<TfmFNKTN2> table[] = {
        {"btnFNCheckItemBarcode", "Проверить код маркировки", "FNCheckItemBarcode",
         &TfmFNKTN2::btnFNCheckItemBarcodeClick},
        {"btnFNSendItemBarcode", "Передать и распознать КТ", "FNSendItemBarcode",
         &TfmFNKTN2::btnFNSendItemBarcodeClick},
        {"btnFNAcceptMakringCode", "Принять КМ", "FNAcceptMakringCode", &TfmFNKTN2::btnFNAcceptMakringCodeClick},
        {"btnFNDeclineMarkingCode", "Отвергнуть КМ", "FNDeclineMarkingCode", &TfmFNKTN2::btnFNDeclineMarkingCodeClick},
        {"btnFNMarkingClearBuffer", "Очистить рез-ты проверок КМ", "FNMarkingClearBuffer",
         &TfmFNKTN2::btnFNMarkingClearBufferClick},
        {"btnFNGetMarkingCodeWorkStatus", "Запрос статуса по работе с КМ", "FNGetMarkingCodeWorkStatus",
         &TfmFNKTN2::btnFNGetMarkingCodeWorkStatusClick},
        {"btnFNGetKMServerExchangeStatus", "Получить сост. передачи увед.", "FNGetKMServerExchangeStatus",
         &TfmFNKTN2::btnFNGetKMServerExchangeStatusClick},
        {"btnFNBeginReadNotifications", "Начать чтение уведомлений", "FNBeginReadNotifications",
         &TfmFNKTN2::btnFNBeginReadNotificationsClick},
        {"btnFNReadNotificationBlock", "Прочитать блок уведомления", "FNReadNotificationBlock",
         &TfmFNKTN2::btnFNReadNotificationBlockClick},
        {"btnReadNotification", "Прочитать уведомление", "FNReadNotificationBlock",
         &TfmFNKTN2::btnReadNotificationClick},
        {"btnFNConfirmNotificationRead", "Подтвердить выгрузку", "FNConfirmNotificationRead",
         &TfmFNKTN2::btnFNConfirmNotificationReadClick},
    };
    AddCommandButtons(this, buttons, table, 2);
    memResult = NewControl<QPlainTextEdit>(this, "memResult");
    memResult->setReadOnly(true);
    memResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    memResult->setMinimumHeight(40);
    right->addWidget(memResult, 1);

    // Three triggers run UpdateControls: a status change, a click on the fractional box and a
    // toggle of the OSU box. UpdateControls changes the fractional box with setChecked, which does
    // not emit clicked, and it never changes the OSU box, so it does not call itself again.
    connect(cbItemStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { UpdateControls(); });
    connect(chkDivisionalQuantity, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(chkOSUSign, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    UpdateControls();
}

// List index 0 to 5 gives status 1 to 6; an empty list gives 0.
int TfmFNKTN2::ItemStatus() const { return cbItemStatus->currentIndex() + 1; }

void TfmFNKTN2::UpdatePage() { UpdateControls(); }

// Statuses 2 and 4 count as measured. Status 5 forces the fractional box on and locks it. Status
// 5, for example, enables the numerator and denominator but leaves the quantity and unit disabled.
// Status 2 without the fractional box enables the unit and quantity only, and status 1 enables
// none of them. The separate-KT box is cleared whenever OSU is off, so a tick that cannot be
// changed never reaches the send command.
void TfmFNKTN2::UpdateControls()
{
    const int status = ItemStatus();
    const bool measured = status == 2 || status == 4;
    if (status == 5)
        chkDivisionalQuantity->setChecked(true);
    chkDivisionalQuantity->setEnabled(status != 5);
    const bool divisional = chkDivisionalQuantity->isChecked();
    cbMeasureUnit->setEnabled(measured);
    edtQuantity->setEnabled(measured && !divisional);
    edtNumerator->setEnabled(divisional && (measured || status == 5 || status == 6));
    edtDenominator->setEnabled(edtNumerator->isEnabled());
    chkSeparateKT->setEnabled(chkOSUSign->isChecked());
    if (!chkSeparateKT->isEnabled())
        chkSeparateKT->setChecked(false);
}

// Only the GS1 DataMatrix name adds the extended subtype; every other type ignores MarkingTypeEx.
QString TfmFNKTN2::MarkingTypeName(int MarkingType, int MarkingTypeEx)
{
    switch (MarkingType) {
    case MarkingCodeType::Unknown:
        return _("Нераспознанный код");
    case MarkingCodeType::EAN8:
        return _("Код EAN-8, UPC-E");
    case MarkingCodeType::EAN13:
        return _("Код EAN-13, UPC-A");
    case MarkingCodeType::ITF14:
        return _("Код ITF-14");
    case MarkingCodeType::GS1DataMatrix:
        return _("Код GS1 Data Matrix") + QStringLiteral(": ") + MarkingTypeExName(MarkingTypeEx);
    case MarkingCodeType::Fur:
        return _("Код мехового изделия");
    case MarkingCodeType::EGAIS20:
        return _("Код EGAIS 2.0 PDF14");
    case MarkingCodeType::EGAIS30:
        return _("Код EGAIS 3.0 Data Matrix");
    case MarkingCodeType::OSUEAN8:
        return _("ОСУ EAN-8");
    case MarkingCodeType::OSUEAN13:
        return _("ОСУ EAN-13");
    case MarkingCodeType::OSUITF14:
        return _("ОСУ GTIN ITF14");
    default:
        return _("Неизвестный тип");
    }
}

void TfmFNKTN2::AddLine(const QString &Line) { memResult->appendPlainText(Line); }

// HEX mode hands PlainCode to setBarcodeHex, and ASCII mode hands CodeText to setBarCode.
void TfmFNKTN2::WriteCode(TDriver &Driver)
{
    if (rbHEX->isChecked())
        Driver.setBarcodeHex(memBarcode->PlainCode());
    else
        Driver.setBarCode(memBarcode->CodeText());
}

// Returns the hex of the planned quantity tags in this order: the measure unit as a byte, the
// quantity as FVLN, then the fraction composite only in fractional mode. Each tag is converted on
// its own with GetTagAsTLV, its result goes through Check, and its TLVDataHex is appended.
QString TfmFNKTN2::PlannedQuantityTLV(TDriver &Driver)
{
    QString tlv;
    // TagNumber, TagType, the value, then the conversion of that one tag.
    auto piece = [&Driver, &tlv](int number, int type, const std::function<void()> &setValue) {
        Driver.setTagNumber(number);
        Driver.setTagType(type);
        setValue();
        Check(Driver.GetTagAsTLV());
        tlv += Driver.TLVDataHex();
    };
    piece(TagMeasureUnit, TagTypeByte, [&] { Driver.setTagValueInt(SelectedCode(cbMeasureUnit)); });
    const bool divisional = chkDivisionalQuantity->isChecked();
    piece(TagQuantity, TagTypeFVLN,
          [&] { Driver.setTagValueFVLND(divisional ? 1.0 : StrToFloat(edtQuantity->text())); });
    if (divisional) {
        // The sub-tags are not checked: the composite's own conversion is.
        Driver.setTagNumber(TagFraction);
        Driver.setTagType(TagTypeSTLV);
        // FNBeginSTLVTag opens composite 1291, and each FNAddTag adds one sub-tag from the edit
        // text. The final piece has an empty setter because the sub-tags already make up the
        // value.
        Driver.FNBeginSTLVTag();
        Driver.setTagNumber(TagNumerator);
        Driver.setTagType(TagTypeVLN);
        Driver.setTagValueVLN(edtNumerator->text());
        Driver.FNAddTag();
        Driver.setTagNumber(TagDenominator);
        Driver.setTagType(TagTypeVLN);
        Driver.setTagValueVLN(edtDenominator->text());
        Driver.FNAddTag();
        piece(TagFraction, TagTypeSTLV, [] {});
    }
    return tlv;
}

// Each of bits 0 to 4 of Status picks the first text of its pair when set and the second when
// clear. For example, status 3 gives the positive texts for bits 0 and 1 and the second texts for
// bits 2 to 4. Higher bits are ignored.
void TfmFNKTN2::AddOnlineResultLines(int Status)
{
    static const char *const Texts[5][2] = {
        {"код маркировки проверен", "код маркировки не был проверен ФН и (или) ОИСМ"},
        {"результат проверки КП КМ положительный",
         "результат проверки КП КМ отрицательный или код маркировки не был проверен"},
        {"проверка статуса ОИСМ выполнена", "сведения о статусе товара от ОИСМ не получены"},
        {"от ОИСМ получены сведения, что планируемый статус товара корректен",
         "от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от "
         "ОИСМ не получены"},
        {"результат проверки КП КМ сформирован ККТ, работающей в автономном режиме",
         "результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных"},
    };
    for (int bit = 0; bit < 5; ++bit)
        AddLine(Quoted(_(Texts[bit][(Status >> bit) & 1 ? 0 : 1])));
}

// A local result of -1 skips the local part, and a server code of -1 stops there. Local bit 0
// means checked and bit 1 means positive; with bit 0 set and bit 1 clear the line says negative.
// Server code 0 prints the status bits and the server's answer tags, AnswerError prints the status
// as a reason, and any other code prints only its own line. Callers pass their own ReasonLabel to
// keep the columns aligned.
void TfmFNKTN2::AddCheckResult(TDriver &Driver, const QString &ReasonLabel)
{
    const int local = Driver.CheckItemLocalResult();
    if (local != -1) {
        AddLine(_("Статус локальной проверки    : ") + QString::number(local));
        AddLine(Quoted(local & 1
                           ? _("код маркировки проверен фискальным накопителем с использованием ключа проверки КП")
                           : _("код маркировки не может быть проверен фискальным накопителем с использованием "
                               "ключа проверки КП")));
        if (local & 2)
            AddLine(Quoted(_("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП "
                             "положительный")));
        else if (local & 1)
            AddLine(Quoted(_("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП "
                             "отрицательный")));
        const int error = Driver.CheckItemLocalError();
        AddLine(_("Результат локальной проверки : ") + ValueAndName(error, LocalErrorName(error)));
        const int type2 = Driver.MarkingType2();
        AddLine(_("Распознанный тип КМ          : ") + ValueAndName(type2, MarkingType2Name(type2)));
    }
    const int server = Driver.KMServerErrorCode();
    if (server == -1)
        return;
    AddLine(_("Код ответа ФН на команду онлайн-проверки: ") + ValueAndName(server, ServerErrorName(server)));
    const int status = Driver.KMServerCheckingStatus();
    if (server == 0) {
        AddLine(_("Результат проверки КМ        : ") + QString::number(status));
        AddOnlineResultLines(status);
        AddLine(_("Реквизиты ответа сервера     : ") + Driver.TLVDataHex());
    } else if (server == AnswerError) {
        AddLine(ReasonLabel + ValueAndName(status, AnswerErrorReason(status)));
    }
}

void TfmFNKTN2::btnFNCheckItemBarcodeClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &driver = Driver();
        driver.setItemStatus(ItemStatus());
        // The TLV is cleared first so that one built by an earlier check is not sent with a status
        // that carries no quantity.
        driver.setTLVDataHex(QString());
        const int status = ItemStatus();
        if (status == 2 || status == 4) // only these carry a planned quantity
            driver.setTLVDataHex(PlannedQuantityTLV(driver));
        driver.setMCCheckWithOSU(chkOSUSign->isChecked());
        // Status, TLV and OSU flag are set before the code and the check command, which uses all
        // of them.
        WriteCode(driver);
        Check(driver.FNCheckItemBarcode());
        AddCheckResult(driver, _("Причина ошибки             : "));
    });
}

// Reads back the code the driver now holds and replaces it with its GTIN when GetGTIN succeeds. On
// failure the code stays whole, and the parse_gs1 result code goes into FSeparationNote with its
// reason.
void TfmFNKTN2::SeparateGTIN(TDriver &Driver)
{
    FSeparationNote.clear();
    const QString code = Driver.BarCode();
    QString gtin;
    if (GetGTIN(code, gtin)) {
        Driver.setBarCode(gtin);
        return;
    }
    // The code goes whole; the page tells why it could not be cut.
    const QByteArray bytes = code.toLatin1();
    TMarkingDesc desc;
    const int result =
        parse_gs1(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), desc);
    FSeparationNote = _("КТ не выделен из КМ (%1): %2").arg(result).arg(ParseFailure(result));
}

void TfmFNKTN2::btnFNSendItemBarcodeClick()
{
    RunCommand([this] {
        memResult->clear();
        // Cleared here as well because SeparateGTIN does not always run, and an older note would
        // otherwise be printed.
        FSeparationNote.clear();
        TDriver &driver = Driver();
        driver.setMCOSUSign(chkOSUSign->isChecked());
        WriteCode(driver);
        // The GTIN is cut out only when OSU and separate-KT are both ticked.
        if (chkOSUSign->isChecked() && chkSeparateKT->isChecked()) {
            try {
                SeparateGTIN(driver);
            } catch (...) { // any failure here leaves the code whole
            }
        }
        // A nonzero result from FNSendItemBarcode ends the command without printing any lines.
        if (driver.FNSendItemBarcode() != 0)
            return;
        // setPlainText makes the recognised type the first line; the check result follows, and the
        // separation note comes last.
        memResult->setPlainText(_("Распознанный тип КТ: ") +
                                MarkingTypeName(driver.MarkingType(), driver.MarkingTypeEx()));
        AddCheckResult(driver, _("Причина ошибки               : "));
        if (!FSeparationNote.isEmpty())
            AddLine(FSeparationNote);
    });
}

void TfmFNKTN2::btnFNAcceptMakringCodeClick()
{
    RunCommand([this] {
        memResult->clear();
        // After accepting, the driver's saved check status is printed with the same bit decoding
        // as a check.
        Check(Driver().FNAcceptMakringCode());
        const int status = Driver().KMServerCheckingStatus();
        AddLine(_("Сохраненный результат проверки КМ: ") + QString::number(status));
        AddOnlineResultLines(status);
    });
}

void TfmFNKTN2::btnFNDeclineMarkingCodeClick()
{
    RunCommand([this] {
        memResult->clear();
        // After declining, the saved status is printed the same way as after accepting.
        Check(Driver().FNDeclineMarkingCode());
        const int status = Driver().KMServerCheckingStatus();
        AddLine(_("Сохраненный результат проверки КМ: ") + QString::number(status));
        AddOnlineResultLines(status);
    });
}

void TfmFNKTN2::btnFNMarkingClearBufferClick()
{
    RunCommand([this] {
        memResult->clear();
        Check(Driver().FNMarkingClearBuffer());
    });
}

void TfmFNKTN2::btnFNGetMarkingCodeWorkStatusClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &d = Driver();
        Check(d.FNGetMarkingCodeWorkStatus());
        // Each code is shown with the entry of its list, and a value outside a list is shown as
        // unknown.
        const QStringList checkStatus = {_("работа с КМ временно заблокирована"), _("нет КМ на проверке"),
                                         _("передан КМ в команде B1h"),
                                         _("сформирован запрос о статусе КМ в команде B5h"),
                                         _("получен ответ на запрос о статусе КМ в команде B6h")};
        const QStringList notificationStatus = {_("уведомление о реализации не формируется"),
                                                _("начато формирование уведомления о реализации")};
        const QStringList storage = {_("менее чем 50%"), _("от 50 до 80%"), _("от 80 до 90%"), _("более чем 90%")};
        AddLine(_("Состояние проверки КМ               : ") +
                ValueAndName(d.MCCheckStatus(), StatusName(d.MCCheckStatus(), checkStatus)));
        AddLine(_("Сост. по форм. уведомления          : ") +
                ValueAndName(d.MCNotificationStatus(), StatusName(d.MCNotificationStatus(), notificationStatus)));
        AddLine(_("Флаги разрешения команд работы с КМ : ") + QString::number(d.MCCommandFlags()));
        AddLine(_("Кол-во сохр. результатов проверки КМ: ") + QString::number(d.MCCheckResultSavedCount()));
        AddLine(_("Кол-во КМ, вкл. в уведомление о реализации: ") + QString::number(d.MCRealizationCount()));
        AddLine(_("Заполнение области хранения уведомлений   : ") +
                ValueAndName(d.MCStorageSize(), StatusName(d.MCStorageSize(), storage)));
        AddLine(_("Количество уведомлений в очереди: ") + QString::number(d.MessageCount()));
    });
}

void TfmFNKTN2::btnFNGetKMServerExchangeStatusClick()
{
    RunCommand([this] {
        memResult->clear();
        // The lines come from the shared KMServerExchangeStatusLines helper and are appended
        // unchanged.
        for (const QString &line : KMServerExchangeStatusLines(Driver()))
            AddLine(line);
    });
}

void TfmFNKTN2::btnFNBeginReadNotificationsClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &d = Driver();
        Check(d.FNBeginReadNotifications());
        // Shows the queue count and the number and size of the first notification, as reported
        // after FNBeginReadNotifications.
        AddLine(_("Количество уведомлений    : ") + QString::number(d.NotificationCount()));
        AddLine(_("Номер первого уведомления : ") + QString::number(d.NotificationNumber()));
        AddLine(_("Размер первого уведомления: ") + QString::number(d.NotificationSize()));
    });
}

void TfmFNKTN2::btnFNReadNotificationBlockClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &d = Driver();
        Check(d.FNReadNotificationBlock());
        AddLine(_("Номер текущего уведомления   : ") + QString::number(d.NotificationNumber()));
        AddLine(_("Смещение текущего уведомления: ") + QString::number(d.DataOffset()));
        AddLine(_("Размер текущего уведомления  : ") + QString::number(d.NotificationSize()));
        AddLine(_("Блок данных                  : "));
        // The block is turned into Latin-1 bytes and printed as hex.
        AddLine(StrToHex(d.DataBlock().toLatin1(), true).trimmed());
    });
}

void TfmFNKTN2::btnReadNotificationClick()
{
    RunCommand([this] {
        memResult->clear();
        const TNotificationRead read = ReadNotification(Driver());
        // The CRC is computed only when the whole notification was read; otherwise 0 is shown and
        // stored. The number and CRC fields are filled for the confirm button.
        const quint16 crc = read.Complete ? NotificationCRC(read.Data) : 0;
        edtNotificationNumber->setText(QString::number(read.Number));
        edtCheckSum->setText(QString::number(crc));
        AddLine(_("Уведомление: ") + QString::number(read.Number));
        AddLine(QStringLiteral("CRC: ") + QString::number(crc));
        AddLine(_("Данные:"));
        AddLine(StrToHex(read.Data, true).trimmed());
    });
}

void TfmFNKTN2::btnFNConfirmNotificationReadClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &d = Driver();
        // The notification number and checksum are taken from the edit fields, which the
        // whole-notification read fills or the user types.
        d.setNotificationNumber(StrToInt(edtNotificationNumber->text()));
        d.setCheckSum(StrToInt(edtCheckSum->text()));
        Check(d.FNConfirmNotificationRead());
    });
}
