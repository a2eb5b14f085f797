/*
 * Lets the user send one tag of a chosen type to the driver, either on its own or bound to the
 * operation, and read a tag number's description back. The chosen type decides which value fields
 * are enabled. That enabled state is the one rule WriteTagProperties follows later: it reads,
 * range-checks and writes only the values of enabled fields. TagBinValue packs binary values into
 * little-endian byte strings. Getting a description refreshes the type list, the length field and
 * the description text from the driver.
 */
#include "fmuFNTag.h"

#include "CodedList.h"
#include "CommandButtons.h"
#include "FNTagValues.h"
#include "PageHelpers.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimeEdit>

#include <limits>

namespace {

// The codes follow the driver's type numbers, not list order; code 11 sits fifth, for example.
// Entries are therefore located with findData rather than by index.
const TCodedItem TagTypes[] = {
    {"0. Тип Byte", 0},   {"1. Тип Uint16", 1},           {"2. Тип UInt32", 2},     {"3. Тип VLN", 3},
    {"11. Тип FVLN", 11}, {"5. Тип \"битовое поле\"", 5}, {"6. Тип UnixTime\"", 6}, {"7. Тип \"строка\"\"", 7},
    {"8. Тип STLV", 8},   {"9. Тип ByteArray", 9},
};

// The largest value of the integer types 0, 1 and 2.
qint64 IntTypeMax(int type) { return type == 0 ? 0xFF : type == 1 ? 0xFFFF : qint64(0xFFFFFFFFu); }

// A disabled edit takes the button-face colour, an enabled one the window
// colour, so the fields the type does not use stand out.
void SetFieldEnabled(QWidget *field, bool enabled)
{
    field->setEnabled(enabled);
    // The base colour comes from the style's standard palette rather than the field's current one.
    // Repeated toggling therefore always returns to the same two colours.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     field->style()->standardPalette().color(enabled ? QPalette::Base : QPalette::Button));
    field->setPalette(palette);
}

} // namespace

QString TagBinValue(qint64 Value, int Length)
{
    // Example: Value 0x0102 with Length 2 gives two characters, code 2 then code 1. Each character
    // holds one byte, 0 to 255.
    if (Length < 1 || Length > 8)
        return QString();
    QString text;
    for (int i = 0; i < Length; ++i)
        text += QChar(ushort((quint64(Value) >> (8 * i)) & 0xFF));
    return text;
}

TfmFNTag::TfmFNTag(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNTag"));
    setWindowTitle(QStringLiteral("Теги ОФД"));

    auto *grid = new QGridLayout(this);
    int row = 0;
    edtTagNumber = NewEdit(this, "edtTagNumber", QStringLiteral("1008"));
    AddRow(grid, row++, "lblTagNumber", QStringLiteral("Номер тега:"), edtTagNumber);
    cbTagType = NewCodedList(this, "cbTagType", TagTypes);
    // Starts on the string type (code 7). Its index is found by code because codes are not
    // positions.
    cbTagType->setCurrentIndex(cbTagType->findData(7));
    AddRow(grid, row++, "lblTagType", QStringLiteral("Тип тега:"), cbTagType);
    edtTagValueInt = NewEdit(this, "edtTagValueInt", QStringLiteral("0"));
    AddRow(grid, row++, "lblTagValueInt", QStringLiteral("Целое значение:"), edtTagValueInt);
    edtTagValueStr = NewEdit(this, "edtTagValueStr");
    AddRow(grid, row++, "lblTagValueStr", QStringLiteral("Строковое значение:"), edtTagValueStr);
    edtTagValueFVLN = NewEdit(this, "edtTagValueFVLN", QStringLiteral("0"));
    AddRow(grid, row++, "lblTagValueFVLN", QStringLiteral("Значение FVLN:"), edtTagValueFVLN);
    edtTagValueBin = NewEdit(this, "edtTagValueBin", QStringLiteral("0"));
    AddRow(grid, row++, "lblTagValueBin", QStringLiteral("Двоичное значение:"), edtTagValueBin);
    edtTagValueLength = NewEdit(this, "edtTagValueLength", QStringLiteral("1"));
    AddRow(grid, row++, "lblTagValueLength", QStringLiteral("Длина значения:"), edtTagValueLength);
    dtpDate = NewDateEdit(this, "dtpDate");
    AddRow(grid, row++, "lblTagDate", QStringLiteral("Дата:"), dtpDate);
    dtpTime = NewControl<QTimeEdit>(this, "dtpTime");
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    AddRow(grid, row++, "lblTagTime", QStringLiteral("Время:"), dtpTime);
    edtTagDescription = NewEdit(this, "edtTagDescription", QString(), true);
    AddRow(grid, row++, "lblTagDescription", QStringLiteral("Описание тега:"), edtTagDescription);
    // A width of forty digits keeps the value column wide enough for long integer and binary
    // entries.
    edtTagValueInt->setMinimumWidth(edtTagValueInt->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('0'))));

    static const TCommandButton<TfmFNTag> buttons[] = {
        {"btnFNSendTag", "Отправить тег", "FNSendTag", &TfmFNTag::btnFNSendTagClick},
        {"btnSendTagOperation", "Отпр. тег привязанный к операции", "FNSendTagOperation",
         &TfmFNTag::btnSendTagOperationClick},
        {"btnFNGetTagDescription", "Получить описание тега", "FNGetTagDescription",
         &TfmFNTag::btnFNGetTagDescriptionClick},
        {"btnSetCurrent", "Текущие дата и время", nullptr, &TfmFNTag::btnSetCurrentClick},
    };
    AddCommandButtons(this, grid, buttons, 1, 0, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    btnSetCurrentClick();
    connect(cbTagType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TfmFNTag::UpdateValueFields);
    // Date and time are filled with now first. UpdateValueFields is called here by hand because
    // the initial type choice was made before the signal was connected.
    UpdateValueFields();
}

int TfmFNTag::TagTypeCode() const { return cbTagType->currentData().toInt(); }

void TfmFNTag::UpdateValueFields()
{
    const int type = TagTypeCode();
    // Only types 3, 5 and 11 in the list use the length edit.
    const bool lengthUsed = type == 3 || type == 5 || type == 11 || type == 4;
    // Types 0 to 2 share the integer edit, and type 6 enables date and time together.
    SetFieldEnabled(edtTagValueInt, type >= 0 && type <= 2);
    SetFieldEnabled(edtTagValueStr, type == 7);
    SetFieldEnabled(edtTagValueFVLN, type == 11 || type == 4);
    SetFieldEnabled(edtTagValueBin, type == 3 || type == 5);
    SetFieldEnabled(edtTagValueLength, lengthUsed);
    SetFieldEnabled(dtpDate, type == 6);
    SetFieldEnabled(dtpTime, type == 6);
}

void TfmFNTag::WriteTagProperties()
{
    // Everything is read and checked first, so a refused value sends nothing.
    const int tag = StrToInt(edtTagNumber->text());
    const int type = TagTypeCode();
    qint64 intValue = 0;
    if (edtTagValueInt->isEnabled())
        intValue = TagValueInRange(tag, edtTagValueInt->text(), 0, IntTypeMax(type));
    double fvln = 0;
    if (edtTagValueFVLN->isEnabled())
        fvln = StrToFloat(edtTagValueFVLN->text());
    int length = 0;
    if (edtTagValueLength->isEnabled())
        length = StrToInt(edtTagValueLength->text());
    QString bin;
    if (edtTagValueBin->isEnabled()) {
        // A value must fit in the bytes sent; a length outside 1 to 8 sends
        // an empty value.
        const qint64 max =
            length >= 1 && length < 8 ? (qint64(1) << (8 * length)) - 1 : std::numeric_limits<qint64>::max();
        const qint64 min = length >= 1 && length < 8 ? 0 : std::numeric_limits<qint64>::min();
        // Example: length 2 bounds the value to 0..65535. Length 8 allows any qint64, negatives
        // included. Length 0 or 9 passes the range check, but TagBinValue then returns an empty
        // string.
        bin = TagBinValue(TagValueInRange(tag, edtTagValueBin->text(), min, max), length);
    }

    // Driver properties are written only from here on, after every conversion above has passed.
    TDriver &driver = Driver();
    driver.setTagNumber(tag);
    driver.setTagType(type);
    if (edtTagValueInt->isEnabled())
        driver.setTagValueInt(int(quint32(intValue)));
    if (edtTagValueStr->isEnabled())
        driver.setTagValueStr(edtTagValueStr->text());
    if (edtTagValueFVLN->isEnabled())
        driver.setTagValueFVLND(fvln);
    if (edtTagValueBin->isEnabled())
        driver.setTagValueBin(bin);
    if (dtpDate->isEnabled()) {
        const QTime time = dtpTime->time();
        // Rebuilding the time from hours, minutes and seconds drops the time edit's milliseconds.
        driver.setTagValueDateTime(QDateTime(dtpDate->date(), QTime(time.hour(), time.minute(), time.second())));
    }
    if (edtTagValueLength->isEnabled())
        driver.setTagValueLength(length);
}

void TfmFNTag::btnFNSendTagClick()
{
    RunCommand([this] {
        // WriteTagProperties can raise before FNSendTag runs, and then no tag property has been
        // written.
        WriteTagProperties();
        Driver().FNSendTag();
    });
}

void TfmFNTag::btnSendTagOperationClick()
{
    RunCommand([this] {
        WriteTagProperties();
        // Writes the same properties as the plain send; only the driver call differs.
        Driver().FNSendTagOperation();
    });
}

void TfmFNTag::btnFNGetTagDescriptionClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setTagNumber(StrToInt(edtTagNumber->text()));
        Check(driver.FNGetTagDescription());
        // A type code missing from the list leaves the previous choice in place. UpdateValueFields
        // is called directly because setting an unchanged index emits no change signal.
        const int index = cbTagType->findData(driver.TagType());
        if (index >= 0)
            cbTagType->setCurrentIndex(index);
        UpdateValueFields();
        edtTagValueLength->setText(QString::number(driver.TagValueLength()));
        edtTagDescription->setText(driver.TagDescription());
    });
}

void TfmFNTag::btnSetCurrentClick()
{
    // Both edits take one timestamp, so the date and time cannot straddle midnight.
    const QDateTime now = QDateTime::currentDateTime();
    dtpDate->setDate(now.date());
    dtpTime->setTime(now.time());
}
