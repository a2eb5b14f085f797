/*
 * Builds correction receipts through the driver in two forms. The v1 call takes only Summ1 and the
 * calculation sign. The v2 call takes every amount in SummFields plus the correction type,
 * calculation sign and tax system. The amount edits are created in SummFields order, so
 * edtSumms[i] pairs with SummFields[i].Number both when reading and when sending. The v2 paths
 * check all inputs through CheckedCorrection2Summs before any device call. BuildCorrection2 then
 * writes the properties, runs the call and reports the receipt number, document number and fiscal
 * sign, and the based-on variant begins the receipt and sends the basis tags first.
 */
#include "fmuFNOperation2.h"

#include "CommandButtons.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "ReceiptLists.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Pairs a driver amount number (the N of SummN) with its caption. The numbers skip 13 to 16, so
// list position and number differ after the twelfth entry: position 12 holds number 17.
struct TSummField
{
    int Number;
    const char *Caption;
};

const TSummField SummFields[] = {
    {1, "Сумма расчета:"},
    {2, "Сумма по чеку нал:"},
    {3, "Сумма по чеку безналичн.:"},
    {4, "Сумма по чеку предопл:"},
    {5, "Сумма по чеку постопл.:"},
    {6, "Сумма по чеку встречн. предост.:"},
    {7, "Сумма НДС 22%:"},
    {8, "Сумма НДС 10%:"},
    {9, "Сумма расч. по ставке 0%:"},
    {10, "Сумма расч. по чеку без НДС:"},
    {11, "Сумма расч. по расч. ст.22/122:"},
    {12, "Сумма расч. по расч. ст.10/110:"},
    {17, "Сумма НДС 5%"},
    {18, "Сумма НДС 7%"},
    {19, "Сумма  рас. рпл расч. ст. 5/105"},
    {20, "Сумма  рас. рпл расч. ст. 7/107"},
};

// The codes equal the list positions (0 and 1), and BuildCorrection2 relies on this by passing
// currentIndex as the correction type.
const TCodedItem CorrectionTypes[] = {{"0. Cамостоятельно ", 0}, {"1. По предписанию", 1}};
// Codes 1 and 3 are sent as they stand: as CalculationSign for the v2 call and as CheckType for
// the v1 call.
const TCodedItem CalculationSigns[] = {{"1. Коррекция прихода", 1}, {"3. Коррекция расхода", 3}};
// Each tax system is one bit of TaxType.
const TCodedItem TaxSystems[] = {
    {"Общая", 1 << 0}, {"УСН доход", 1 << 1}, {"УСН доход - расход", 1 << 2}, {"ЕСН", 1 << 4}, {"ПСН", 1 << 5},
};

// Fields are laid out two per row. A field's running index i goes to grid row i / 2 at label
// column 2 * (i % 2), with its edit one column further right.
constexpr int FieldColumns = 2;
constexpr int BasisDocNumberTag = 1179;
constexpr int BasisDateTag = 1178;
constexpr int TagTypeDateTime = 6;
constexpr int TagTypeString = 7;

} // namespace

TfmFNOperation2::TfmFNOperation2(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFNOperation2"));
    setWindowTitle(QStringLiteral("Чек коррекции (ФФД 1.05)"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);
    CreateFields(fields);
    auto *buttons = new QGridLayout;
    layout->addLayout(buttons);
    static const TCommandButton<TfmFNOperation2> table[] = {
        {"btnFNBeginCorrectionReceipt", "Начать форм. чека коррекции (ФФД 1.05)", "FNBeginCorrectionReceipt",
         &TfmFNOperation2::btnFNBeginCorrectionReceiptClick},
        {"btnFNBuildCorrectionReceipt2", "Сформировать чек коррекции v2 (ФФД 1.05)", "FNBuildCorrectionReceipt2",
         &TfmFNOperation2::btnFNBuildCorrectionReceipt2Click},
        {"btnCorrectionReceiptWithTags", "Сформировать чек коррекции с основанием (ФФД 1.05)", nullptr,
         &TfmFNOperation2::btnCorrectionReceiptWithTagsClick},
        {"btnFNBuildCorrectionReceipt", "Сформировать чек коррекции v1 (устаревш.)", "FNBuildCorrectionReceipt",
         &TfmFNOperation2::btnFNBuildCorrectionReceiptClick},
    };
    AddCommandButtons(this, buttons, table, 2);
    layout->addWidget(CreateMemo(), 1);
    Memo->setMinimumHeight(40);
}

void TfmFNOperation2::CreateFields(QGridLayout *grid)
{
    int index = 0;
    // Worked example: the 16 amount edits take indices 0 to 15 (rows 0 to 7). The correction type
    // lands at index 16 (row 8, column 0) and the basis date at index 20 (row 10, column 0).
    auto place = [&](const QString &labelName, const char *caption, QWidget *field) {
        AddRow(grid, index / FieldColumns, qPrintable(labelName), QString::fromUtf8(caption), field,
               2 * (index % FieldColumns));
        ++index;
    };
    for (const TSummField &summ : SummFields) {
        QLineEdit *edit = NewEdit(this, qPrintable(QStringLiteral("edtSumm%1").arg(summ.Number)), QStringLiteral("0"));
        edit->setMaxLength(16);
        edtSumms << edit;
        place(QStringLiteral("lblSumm%1").arg(summ.Number), summ.Caption, edit);
    }
    cbCorrectionType = NewCodedList(this, "cbCorrectionType", CorrectionTypes);
    place(QStringLiteral("lblCorrectionType"), "Тип коррекции:", cbCorrectionType);
    cbCalculationSign = NewCodedList(this, "cbCalculationSign", CalculationSigns);
    place(QStringLiteral("lblCalculationSign"), "Признак расчета:", cbCalculationSign);
    cbTaxType = NewCodedList(this, "cbTaxType", TaxSystems);
    cbTaxType->setCurrentIndex(-1); // the build refuses to run until one is chosen
    place(QStringLiteral("lblTaxType"), "СНО:", cbTaxType);
    edtDocNumber = NewEdit(this, "edtDocNumber");
    edtDocNumber->setMaxLength(32);
    place(QStringLiteral("lblDocNumber"), "Номер док-та основания:", edtDocNumber);
    dtpDate = NewDateEdit(this, "dtpDate");
    place(QStringLiteral("lblDate"), "Дата док-та основания корр.:", dtpDate);
    // Long list entries must not widen the page beyond a laptop's screen.
    for (QComboBox *list : {cbCorrectionType, cbCalculationSign, cbTaxType}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(12);
    }
    chkAddTaxes = NewCheckBox(this, "chkAddTaxes", QStringLiteral("Передавать суммы НДС: 5%, 7%, 5/105, 7/107  "));
    // The check box takes the next free index, 21 (row 10, column 2), beside the date, and spans
    // both the label and edit columns.
    grid->addWidget(chkAddTaxes, index / FieldColumns, 2 * (index % FieldColumns), 1, 2);
    // Only the edit columns (1 and 3) stretch, so the labels keep their width.
    for (int column = 0; column < FieldColumns; ++column)
        grid->setColumnStretch(2 * column + 1, 1);
}

void TfmFNOperation2::AddResultLines(TDriver &Driver, TFNReport &Report)
{
    Report.AddLine(_("Номер чека"), UnsignedInt(Driver.ReceiptNumber()));
    Report.AddLine(_("Номер ФД"), UnsignedInt(Driver.DocumentNumber()));
    Report.AddLine(_("Фискальный признак"), UnsignedInt(Driver.FiscalSign()));
}

// Every field is parsed in order, so the first amount GetSumm refuses stops the build and names
// its SummN. The tax system check comes only after all amounts pass.
QVector<TCurrency> TfmFNOperation2::CheckedCorrection2Summs() const
{
    QVector<TCurrency> summs;
    for (int i = 0; i < edtSumms.size(); ++i)
        summs << GetSumm(edtSumms[i]->text(), QStringLiteral("Summ%1").arg(SummFields[i].Number));
    if (cbTaxType->currentIndex() < 0)
        throw EDriverError(_("Не выбрана система налогообложения"));
    return summs;
}

void TfmFNOperation2::BuildCorrection2(TDriver &Driver, TFNReport &Report, const QVector<TCurrency> &Summs)
{
    // Amounts are set by their SummFields number, not by position, so Summs must keep the
    // SummFields order that CheckedCorrection2Summs produces.
    for (int i = 0; i < Summs.size(); ++i)
        SetSumm(Driver, SummFields[i].Number, Summs[i]);
    Driver.setAddTaxesEnabled(chkAddTaxes->isChecked());
    Driver.setCorrectionType(cbCorrectionType->currentIndex());
    Driver.setCalculationSign(SelectedCode(cbCalculationSign));
    // The tax system code is one bit per system; the income-minus-expense simplified entry, for
    // example, sends 1 << 2 = 4.
    Driver.setTaxType(SelectedCode(cbTaxType));
    Check(Driver.FNBuildCorrectionReceipt2());
    AddResultLines(Driver, Report);
}

void TfmFNOperation2::SendBasisTags(TDriver &Driver)
{
    // Sends the basis document number as a string tag and its date as a date-time tag at midnight.
    // Each send goes through Check, and the number tag is sent before the date tag.
    Driver.setTagNumber(BasisDocNumberTag);
    Driver.setTagType(TagTypeString);
    Driver.setTagValueStr(edtDocNumber->text());
    Check(Driver.FNSendTag());
    Driver.setTagNumber(BasisDateTag);
    Driver.setTagType(TagTypeDateTime);
    Driver.setTagValueDateTime(QDateTime(dtpDate->date(), QTime(0, 0, 0)));
    Check(Driver.FNSendTag());
}

void TfmFNOperation2::btnFNBeginCorrectionReceiptClick()
{
    // Only opens the correction receipt; the amounts and the build come from the other buttons.
    RunReport([] { Check(Driver().FNBeginCorrectionReceipt()); });
}

void TfmFNOperation2::btnFNBuildCorrectionReceipt2Click()
{
    RunReport([this](TFNReport &report) {
        // All inputs are checked before anything is sent, so a bad amount or a missing tax system
        // leaves the device untouched.
        const QVector<TCurrency> summs = CheckedCorrection2Summs();
        BuildCorrection2(Driver(), report, summs);
    });
}

void TfmFNOperation2::btnCorrectionReceiptWithTagsClick()
{
    RunReport([this](TFNReport &report) {
        const QVector<TCurrency> summs = CheckedCorrection2Summs();
        TDriver &driver = Driver();
        // The sequence is begin, basis tags, then build. A Check that fails at any step skips the
        // steps after it.
        Check(driver.FNBeginCorrectionReceipt());
        SendBasisTags(driver);
        BuildCorrection2(driver, report, summs);
    });
}

void TfmFNOperation2::btnFNBuildCorrectionReceiptClick()
{
    RunReport([this](TFNReport &report) {
        TDriver &driver = Driver();
        // The v1 call uses only the first edit (Summ1) and the calculation sign as CheckType. The
        // other amounts, correction type and tax system are ignored here, and no tax system check
        // runs.
        driver.setSumm1(GetSumm(edtSumms[0]->text(), QStringLiteral("Summ1")));
        driver.setCheckType(SelectedCode(cbCalculationSign));
        Check(driver.FNBuildCorrectionReceipt());
        AddResultLines(driver, report);
    });
}
