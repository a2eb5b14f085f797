/*
 * Sends receipt-level attributes to the fiscal drive through the driver. These are the customer
 * and sender e-mail, a user attribute and correction data, plus composite (STLV) tags: customer
 * data (1256), the operation attribute (1270), the industry attribute of the check or the item
 * (1261, 1260), and cashless payment data (1235). The constructor builds six group boxes in three
 * columns, each with its fields and its own buttons below them. In the composites, a field with a
 * check box is added only when the box is checked. Numbers that must fit a byte or a 6-byte VLN
 * are checked before BeginSTLVTag, so a bad value throws before any composite is started.
 */
#include "fmuFNCheckAttributes.h"

#include "CodedList.h"
#include "CommandButtons.h"
#include "FNAgentData.h" // TFNStrTag
#include "FNTagValues.h"
#include "PageHelpers.h"
#include "driver/TarvoError.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Tag numbers used with a fixed type or referred to more than once; sub-tags used only once appear
// as literals at the call.
constexpr int TagCorrectionType = 1173;
constexpr int TagCorrectionDocNumber = 1179;
constexpr int TagCorrectionDocDate = 1178;
constexpr int TagCustomerData = 1256;
constexpr int TagOperationAttribute = 1270;
constexpr int TagOperationID = 1271;
constexpr int TagCheckIndustryAttribute = 1261;
constexpr int TagItemIndustryAttribute = 1260;
constexpr int TagCashless = 1235;
constexpr int TagCashlessSumm = 1082;
constexpr int TagCashlessPaymentSign = 1236;
// Type codes given to setTagType: 0 for a byte and 3 for a VLN.
constexpr int TagTypeByte = 0;
constexpr int TagTypeVLN = 3;
// Byte length of the amount VLN; it also sets the largest amount CashlessKopecks accepts.
constexpr int CashlessSummLength = 6;

// Two-digit day and month and a four-digit year, the text form sent in date sub-tags 1243 and
// 1263.
const char *const DateFormat = "dd.MM.yyyy";

// Each entry's text starts with its code; the code is the item's data and is what goes into
// sub-tag 1245.
const TCodedItem DocumentCodes[] = {
    {"21. Паспорт гражданина Российской Федерации", 21},
    {"22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие "
     "личность гражданина Российской Федерации за пределами Российской Федерации",
     22},
    {"26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления "
     "паспорта гражданина Российской Федерации",
     26},
    {"27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в возрасте "
     "до 14 лет)",
     27},
    {"28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации в "
     "соответствии с законодательством Российской Федерации",
     28},
    {"31. Паспорт иностранного гражданина", 31},
    {"32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в "
     "соответствии с законодательством Российской Федерации и международным договором Российской Федерации",
     32},
    {"33. Документ, выданный иностранным государством и признаваемый в соответствии с международным договором "
     "Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства.",
     33},
    {"34. Вид на жительство (для лиц без гражданства)", 34},
    {"35. Разрешение на временное проживание (для лиц без гражданства)", 35},
    {"36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории "
     "Российской Федерации по существу",
     36},
    {"37. Удостоверение беженца", 37},
    {"38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в соответствии "
     "с законодательством Российской Федерации и международным договором Российской Федерации",
     38},
    {"40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего "
     "личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в "
     "гражданство Российской Федерации",
     40},
};

// An edit with a character limit and an optional starting text.
QLineEdit *NewLimitedEdit(QWidget *parent, const char *name, int maxLength, const QString &text = QString())
{
    QLineEdit *edit = NewEdit(parent, name, text);
    edit->setMaxLength(maxLength);
    return edit;
}

// A limited edit that also gets SetNumberKeyPress.
QLineEdit *NewDigitsEdit(QWidget *parent, const char *name, int maxLength, const QString &text = QString())
{
    QLineEdit *edit = NewLimitedEdit(parent, name, maxLength, text);
    SetNumberKeyPress(edit);
    return edit;
}

QString DateText(const QDateEdit *edit) { return edit->date().toString(QLatin1String(DateFormat)); }

// The amount in kopecks: commas read as the decimal point whatever the
// locale, rounded to a whole kopeck, and within what the 6-byte VLN holds.
qint64 CashlessKopecks(const QString &Text)
{
    QString text = Text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale reads the point no matter what the system locale is; text that does not parse,
    // or parses to infinity or NaN, throws EDriverError.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        throw EDriverError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    const double kopecks = std::round(value * 100);
    // With 6 bytes, max is 2^48 − 1 = 281474976710655 kopecks.
    const qint64 max = (qint64(1) << (8 * CashlessSummLength)) - 1;
    // Amounts out of range become -1 or max+1 before the integer conversion, so a huge double is
    // never converted to qint64 and CheckTagRange still sees a value outside 0..max. For example,
    // "12,34" becomes 12.34, then 1234 kopecks.
    return CheckTagRange(TagCashlessSumm, kopecks < 0 ? -1 : kopecks > double(max) ? max + 1 : qint64(kopecks), 0, max);
}

// Sends one standalone byte tag and passes the driver's result code to TDriver::Check.
void SendTagByte(TDriver &Driver, int Tag, int Value)
{
    Driver.setTagNumber(Tag);
    Driver.setTagType(TagTypeByte);
    Driver.setTagValueInt(Value);
    TDriver::Check(Driver.FNSendTag());
}

// The group's buttons in a column of their own below its fields, so their
// captions do not widen the label column.
template <std::size_t N>
void AddGroupButtons(TfmFNCheckAttributes *page, QGridLayout *grid,
                     const TCommandButton<TfmFNCheckAttributes> (&buttons)[N])
{
    auto *buttonGrid = new QGridLayout;
    // The nested grid goes in the next free row and spans both the label column and the field
    // column.
    grid->addLayout(buttonGrid, grid->rowCount(), 0, 1, 2);
    AddCommandButtons(page, buttonGrid, buttons);
}

} // namespace

TfmFNCheckAttributes::TfmFNCheckAttributes(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNCheckAttributes"));
    setWindowTitle(QStringLiteral("Атрибуты чека"));

    auto *grid = new QGridLayout(this);
    // Each column stacks two groups with a stretch under them, and all three columns get equal
    // stretch.
    auto column = [grid](int index, QWidget *top, QWidget *bottom) {
        auto *layout = new QVBoxLayout;
        layout->addWidget(top);
        layout->addWidget(bottom);
        layout->addStretch(1);
        grid->addLayout(layout, 0, index);
        grid->setColumnStretch(index, 1);
    };
    // Every group is built before it is placed; each Create function sets the members that its
    // buttons later read.
    QWidget *contact = CreateContactGroup();
    QWidget *correction = CreateCorrectionGroup();
    column(0, contact, correction);
    QWidget *customer = CreateCustomerGroup();
    QWidget *operation = CreateOperationGroup();
    column(1, customer, operation);
    QWidget *industry = CreateIndustryGroup();
    QWidget *cashless = CreateCashlessGroup();
    column(2, industry, cashless);
}

QCheckBox *TfmFNCheckAttributes::AddBoxRow(QGridLayout *grid, const char *boxName, const char *caption, QWidget *field)
{
    // The box gets the field's parent as its own, so it belongs to the same group box. Boxes start
    // checked, so every field is sent until its box is unchecked.
    QCheckBox *box = NewCheckBox(field->parentWidget(), boxName, QString::fromUtf8(caption));
    box->setChecked(true);
    const int row = grid->count() == 0 ? 0 : grid->rowCount(); // an empty grid reports one row
    grid->addWidget(box, row, 0);
    grid->addWidget(field, row, 1);
    return box;
}

QWidget *TfmFNCheckAttributes::CreateContactGroup()
{
    auto *group = NewGroupBox(this, "gbContact", QStringLiteral("Реквизиты чека"));
    auto *grid = new QGridLayout(group);
    edtCustomerEmail = NewEdit(group, "edtCustomerEmail", QStringLiteral("+71234567890"));
    AddRow(grid, 0, "lblCustomerEmail", QStringLiteral("E-mail (тел.) покупателя:"), edtCustomerEmail);
    edtSenderEmail = NewEdit(group, "edtSenderEmail", QStringLiteral("sender@example.com"));
    AddRow(grid, 1, "lblSenderEmail", QStringLiteral("E-mail отправителя:"), edtSenderEmail);
    edtUserAttributeName = NewLimitedEdit(group, "edtUserAttributeName", 64);
    AddRow(grid, 2, "lblUserAttributeName", QStringLiteral("Имя доп. реквизита:"), edtUserAttributeName);
    edtUserAttributeValue = NewLimitedEdit(group, "edtUserAttributeValue", 256);
    AddRow(grid, 3, "lblUserAttributeValue", QStringLiteral("Значение доп. реквизита:"), edtUserAttributeValue);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendCustomerEmail", "Передать e-mail (тел.) покупателя", "FNSendCustomerEmail",
         &TfmFNCheckAttributes::btnSendCustomerEmailClick},
        {"btnSendSenderEmail", "Передать e-mail отправителя", "FNSendSenderEmail",
         &TfmFNCheckAttributes::btnSendSenderEmailClick},
        {"btnSendUserAttribute", "Передать доп. реквизит пользователя", "FNSendUserAttribute",
         &TfmFNCheckAttributes::btnSendUserAttributeClick},
    };
    AddGroupButtons(this, grid, buttons);
    return group;
}

QWidget *TfmFNCheckAttributes::CreateCorrectionGroup()
{
    auto *group = NewGroupBox(this, "gbCorrection", QStringLiteral("Данные коррекции"));
    auto *grid = new QGridLayout(group);
    cbCorrectionType = NewControl<QComboBox>(group, "cbCorrectionType");
    // The combo index is the value sent in byte tag 1173, and only index 1 enables the
    // prescription number.
    cbCorrectionType->addItems({QStringLiteral("0. Cамостоятельно "), QStringLiteral("1. По предписанию")});
    AddRow(grid, 0, "lblCorrectionType", QStringLiteral("Тип коррекции:"), cbCorrectionType);
    edtDocNumber = NewLimitedEdit(group, "edtDocNumber", 32);
    AddRow(grid, 1, "lblDocNumber", QStringLiteral("Номер предписания налог. органа:"), edtDocNumber);
    dtpDate = NewDateEdit(group, "dtpDate");
    AddRow(grid, 2, "lblDate", QStringLiteral("Дата док-та основания корр.:"), dtpDate);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendCorrectionData", "Передать данные коррекции", "FNSendTag",
         &TfmFNCheckAttributes::btnSendCorrectionDataClick},
    };
    AddGroupButtons(this, grid, buttons);
    connect(cbCorrectionType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TfmFNCheckAttributes::CorrectionTypeChanged);
    // Run once so the prescription number starts disabled for the initial type 0.
    CorrectionTypeChanged();
    return group;
}

QWidget *TfmFNCheckAttributes::CreateCustomerGroup()
{
    auto *group = NewGroupBox(this, "gbCustomer", QStringLiteral("Сведения о покупателе (1256)"));
    auto *grid = new QGridLayout(group);
    edtCustomer = NewLimitedEdit(group, "edtCustomer", 256);
    chbCustomer = AddBoxRow(grid, "chbCustomer", "(1227) Покупатель:", edtCustomer);
    edtCustomerINN = NewDigitsEdit(group, "edtCustomerINN", 12);
    chbCustomerINN = AddBoxRow(grid, "chbCustomerINN", "(1228) ИНН:", edtCustomerINN);
    dtpCustomerBirthDate = NewDateEdit(group, "dtpCustomerBirthDate");
    chbCustomerBirthDate = AddBoxRow(grid, "chbCustomerBirthDate", "(1243) Дата рождения:", dtpCustomerBirthDate);
    edtCustomerOrigin = NewDigitsEdit(group, "edtCustomerOrigin", 3, QStringLiteral("643"));
    chbCustomerOrigin = AddBoxRow(grid, "chbCustomerOrigin", "(1244) Гражданство:", edtCustomerOrigin);
    cbCustomerDocumentCode = NewCodedList(group, "cbCustomerDocumentCode", DocumentCodes);
    // The entries are long sentences: the box keeps a modest width and its
    // list shows them whole.
    cbCustomerDocumentCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCustomerDocumentCode->setMinimumContentsLength(12);
    chbCustomerDocumentCode =
        AddBoxRow(grid, "chbCustomerDocumentCode", "(1245) Вид документа:", cbCustomerDocumentCode);
    edtCustomerDocumentData = NewLimitedEdit(group, "edtCustomerDocumentData", 64);
    chbCustomerDocumentData =
        AddBoxRow(grid, "chbCustomerDocumentData", "(1246) Данные док-та:", edtCustomerDocumentData);
    edtCustomerAddress = NewLimitedEdit(group, "edtCustomerAddress", 256);
    chbCustomerAddress = AddBoxRow(grid, "chbCustomerAddress", "(1254) Адрес:", edtCustomerAddress);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendCustomerData", "Передать сведения о покупателе", "FNSendSTLVTag",
         &TfmFNCheckAttributes::btnSendCustomerDataClick},
    };
    AddGroupButtons(this, grid, buttons);
    return group;
}

QWidget *TfmFNCheckAttributes::CreateOperationGroup()
{
    auto *group = NewGroupBox(this, "gbOperation", QStringLiteral("Операционный реквизит (1270)"));
    auto *grid = new QGridLayout(group);
    edtOperationID = NewDigitsEdit(group, "edtOperationID", 3, QStringLiteral("0"));
    chbOperationID = AddBoxRow(grid, "chbOperationID", "(1271) Идент. операции:", edtOperationID);
    edtOperationData = NewLimitedEdit(group, "edtOperationData", 64);
    chbOperationData = AddBoxRow(grid, "chbOperationData", "(1272) Данные:", edtOperationData);
    // Date and time share one holder widget with no margins, so a single check box (1273) controls
    // both.
    auto *dateTime = new QWidget(group);
    auto *dateTimeLayout = new QHBoxLayout(dateTime);
    dateTimeLayout->setContentsMargins(0, 0, 0, 0);
    dtOperationDate = NewDateEdit(dateTime, "dtOperationDate");
    dtOperationTime = NewControl<QTimeEdit>(dateTime, "dtOperationTime");
    dtOperationTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The time starts at the moment the page was built; the date is whatever NewDateEdit sets.
    dtOperationTime->setTime(QTime::currentTime());
    dateTimeLayout->addWidget(dtOperationDate);
    dateTimeLayout->addWidget(dtOperationTime);
    chbOperationDateTime = AddBoxRow(grid, "chbOperationDateTime", "(1273) Дата и время:", dateTime);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendOperationAttribute", "Передать операционный реквизит", "FNSendSTLVTag",
         &TfmFNCheckAttributes::btnSendOperationAttributeClick},
    };
    AddGroupButtons(this, grid, buttons);
    return group;
}

QWidget *TfmFNCheckAttributes::CreateIndustryGroup()
{
    auto *group = NewGroupBox(this, "gbIndustry", QStringLiteral("Отраслевой реквизит (1261, 1260)"));
    auto *grid = new QGridLayout(group);
    // The FOIV edit starts as "001" and is limited to three characters, but it is not limited to
    // digits.
    edtFOIV = NewLimitedEdit(group, "edtFOIV", 3, QStringLiteral("001"));
    chbFOIV = AddBoxRow(grid, "chbFOIV", "(1262) ФОИВ:", edtFOIV);
    dtIndustryDocDate = NewDateEdit(group, "dtIndustryDocDate");
    chbIndustryDocDate = AddBoxRow(grid, "chbIndustryDocDate", "(1263) Дата док-та:", dtIndustryDocDate);
    edtIndustryDocNumber = NewLimitedEdit(group, "edtIndustryDocNumber", 32);
    chbIndustryDocNumber = AddBoxRow(grid, "chbIndustryDocNumber", "(1264) Номер док-та:", edtIndustryDocNumber);
    edtIndustryReqValue = NewLimitedEdit(group, "edtIndustryReqValue", 256);
    chbIndustryReqValue = AddBoxRow(grid, "chbIndustryReqValue", "(1265) Значение:", edtIndustryReqValue);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendCheckIndustryAttribute", "Передать рекв. чека", "FNSendSTLVTag",
         &TfmFNCheckAttributes::btnSendCheckIndustryAttributeClick},
        {"btnSendItemIndustryAttribute", "Передать рекв. предмета расчета", "FNSendSTLVTagOperation",
         &TfmFNCheckAttributes::btnSendItemIndustryAttributeClick},
    };
    AddGroupButtons(this, grid, buttons);
    return group;
}

QWidget *TfmFNCheckAttributes::CreateCashlessGroup()
{
    auto *group = NewGroupBox(this, "gbCashless", QStringLiteral("Сведения безнал. оплаты (1235)"));
    auto *grid = new QGridLayout(group);
    // The amount edit has no digit filter, so it can take a decimal comma or point for
    // CashlessKopecks to read.
    edtCashlessSumm = NewEdit(group, "edtCashlessSumm", QStringLiteral("0"));
    AddRow(grid, 0, "lblCashlessSumm", QStringLiteral("(1082) Сумма:"), edtCashlessSumm);
    edtCashlessPaymentSign = NewDigitsEdit(group, "edtCashlessPaymentSign", 3, QStringLiteral("0"));
    AddRow(grid, 1, "lblCashlessPaymentSign", QStringLiteral("(1236) Способ оплаты:"), edtCashlessPaymentSign);
    edtCashlessID = NewLimitedEdit(group, "edtCashlessID", 256);
    AddRow(grid, 2, "lblCashlessID", QStringLiteral("(1237) Идент. оплаты:"), edtCashlessID);
    edtCashlessDet = NewLimitedEdit(group, "edtCashlessDet", 256);
    // Only 1238 has a check box; the amount, payment sign and identifier are always added.
    chbCashlessDet = AddBoxRow(grid, "chbCashlessDet", "(1238) Доп. сведения:", edtCashlessDet);
    static const TCommandButton<TfmFNCheckAttributes> buttons[] = {
        {"btnSendCashless", "Передать сведения безнал. оплаты", "FNSendSTLVTag",
         &TfmFNCheckAttributes::btnSendCashlessClick},
    };
    AddGroupButtons(this, grid, buttons);
    return group;
}

void TfmFNCheckAttributes::CorrectionTypeChanged() { edtDocNumber->setEnabled(cbCorrectionType->currentIndex() == 1); }

void TfmFNCheckAttributes::btnSendCustomerEmailClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // Each of the three simple sends sets one or two driver properties, then checks the result
        // of a dedicated driver command.
        driver.setCustomerEmail(edtCustomerEmail->text());
        Check(driver.FNSendCustomerEmail());
    });
}

void TfmFNCheckAttributes::btnSendSenderEmailClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setEmailAddress(edtSenderEmail->text());
        Check(driver.FNSendSenderEmail());
    });
}

void TfmFNCheckAttributes::btnSendUserAttributeClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setUserAttributeName(edtUserAttributeName->text());
        driver.setUserAttributeValue(edtUserAttributeValue->text());
        Check(driver.FNSendUserAttribute());
    });
}

void TfmFNCheckAttributes::btnSendCorrectionDataClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // The type is the combo index (0 or 1) and is sent as byte tag 1173.
        const int type = cbCorrectionType->currentIndex();
        SendTagByte(driver, TagCorrectionType, type);
        // The prescription number is sent only for type 1, matching CorrectionTypeChanged.
        if (type == 1)
            driver.SendTagStr(TagCorrectionDocNumber, edtDocNumber->text());
        // The base document date is always sent, as the chosen day at 00:00.
        driver.SendTagUnixTime(TagCorrectionDocDate, QDateTime(dtpDate->date(), QTime(0, 0)));
    });
}

void TfmFNCheckAttributes::btnSendCustomerDataClick()
{
    RunCommand([this] {
        QList<TFNStrTag> tags;
        // Sub-tags are gathered first, in display order, each only if its box is checked; only
        // then is the composite opened.
        auto add = [&tags](const QCheckBox *box, int tag, const QString &value) {
            if (box->isChecked())
                tags << TFNStrTag{tag, value};
        };
        add(chbCustomer, 1227, edtCustomer->text());
        add(chbCustomerINN, 1228, edtCustomerINN->text());
        add(chbCustomerBirthDate, 1243, DateText(dtpCustomerBirthDate));
        add(chbCustomerOrigin, 1244, edtCustomerOrigin->text());
        // The document kind is sent as the decimal text of the entry's code, for example "21".
        add(chbCustomerDocumentCode, 1245, QString::number(cbCustomerDocumentCode->currentData().toInt()));
        add(chbCustomerDocumentData, 1246, edtCustomerDocumentData->text());
        add(chbCustomerAddress, 1254, edtCustomerAddress->text());
        TDriver &driver = Driver();
        // The composite is opened, the sub-tags are added, and it is sent under the same tag
        // number it was opened with.
        driver.BeginSTLVTag(TagCustomerData);
        for (const TFNStrTag &tag : tags)
            driver.AddTagStr(tag.Tag, tag.Value);
        driver.SendSTLVTag(TagCustomerData);
    });
}

void TfmFNCheckAttributes::btnSendOperationAttributeClick()
{
    RunCommand([this] {
        // The identifier is a byte: a larger number is refused before the
        // composite is opened.
        const bool withID = chbOperationID->isChecked();
        const int id = withID ? int(TagValueInRange(TagOperationID, edtOperationID->text(), 0, 255)) : 0;
        TDriver &driver = Driver();
        driver.BeginSTLVTag(TagOperationAttribute);
        if (withID)
            driver.AddTagByte(TagOperationID, id);
        if (chbOperationData->isChecked())
            driver.AddTagStr(1272, edtOperationData->text());
        if (chbOperationDateTime->isChecked()) {
            // The time is rebuilt from hours, minutes and seconds, so any milliseconds in the
            // edit's time are dropped.
            const QTime time = dtOperationTime->time();
            driver.AddTagUnixTime(1273,
                                  QDateTime(dtOperationDate->date(), QTime(time.hour(), time.minute(), time.second())));
        }
        driver.SendSTLVTag(TagOperationAttribute);
    });
}

QList<TFNStrTag> TfmFNCheckAttributes::IndustryTags() const
{
    // Each industry sub-tag is paired with its box; the checked ones come back in the order 1262,
    // 1263, 1264, 1265.
    const QList<QPair<const QCheckBox *, TFNStrTag>> fields = {
        {chbFOIV, {1262, edtFOIV->text()}},
        {chbIndustryDocDate, {1263, DateText(dtIndustryDocDate)}},
        {chbIndustryDocNumber, {1264, edtIndustryDocNumber->text()}},
        {chbIndustryReqValue, {1265, edtIndustryReqValue->text()}},
    };
    QList<TFNStrTag> tags;
    for (const auto &field : fields)
        if (field.first->isChecked())
            tags << field.second;
    return tags;
}

void TfmFNCheckAttributes::btnSendCheckIndustryAttributeClick()
{
    RunCommand([this] {
        // The industry sub-tags go into composite 1261, which is bound to the check.
        const QList<TFNStrTag> tags = IndustryTags();
        TDriver &driver = Driver();
        driver.BeginSTLVTag(TagCheckIndustryAttribute);
        for (const TFNStrTag &tag : tags)
            driver.AddTagStr(tag.Tag, tag.Value);
        driver.SendSTLVTag(TagCheckIndustryAttribute);
    });
}

void TfmFNCheckAttributes::btnSendItemIndustryAttributeClick()
{
    RunCommand([this] {
        // The same sub-tags as the check attribute, but bound to the item through the Operation
        // variants of the send calls.
        const QList<TFNStrTag> tags = IndustryTags();
        TDriver &driver = Driver();
        if (!driver.CapCashCore()) {
            // Without the cash core the device takes the sub-tags one by one.
            for (const TFNStrTag &tag : tags)
                driver.SendTagStrOperation(tag.Tag, tag.Value);
            return;
        }
        // With the cash core, the sub-tags are wrapped in composite 1260 and sent as one
        // item-bound tag.
        driver.BeginSTLVTag(TagItemIndustryAttribute);
        for (const TFNStrTag &tag : tags)
            driver.AddTagStr(tag.Tag, tag.Value);
        driver.SendSTLVTagOperation(TagItemIndustryAttribute);
    });
}

void TfmFNCheckAttributes::btnSendCashlessClick()
{
    RunCommand([this] {
        // Both numbers are checked before the composite is opened.
        const qint64 kopecks = CashlessKopecks(edtCashlessSumm->text());
        const int sign = int(TagValueInRange(TagCashlessPaymentSign, edtCashlessPaymentSign->text(), 0, 255));
        TDriver &driver = Driver();
        driver.BeginSTLVTag(TagCashless);
        // The amount goes through the generic tag setters: tag 1082, VLN type, 6 bytes, with the
        // kopecks as decimal text.
        driver.setTagNumber(TagCashlessSumm);
        driver.setTagType(TagTypeVLN);
        driver.setTagValueLength(CashlessSummLength);
        driver.setTagValueVLN(QString::number(kopecks));
        driver.FNAddTag(); // not checked: the device may refuse the amount and still take the rest
        // The payment sign has already passed the 0..255 check; it and the identifier are always
        // added.
        driver.AddTagByte(TagCashlessPaymentSign, sign);
        driver.AddTagStr(1237, edtCashlessID->text());
        if (chbCashlessDet->isChecked())
            driver.AddTagStr(1238, edtCashlessDet->text());
        driver.SendSTLVTag(TagCashless);
    });
}
