/*
 * A form page for receipt operations on the FN. It lays out its fields three label/field pairs to
 * a grid row, then the command buttons four to a row, then a read-only result memo. Each button
 * runs a driver call through RunCommand. The item buttons copy fields into driver properties
 * through WriteItem, and closing goes through WriteClose, which also takes the extended payment
 * sums 3 to 13 from the extended payments dialog. Properties set on the object returned by
 * Driver() are read by the next driver call, so each Write step must come before its command.
 */
#include "fmuFNOperation.h"

#include "CommandButtons.h"
#include "FNAgentData.h"
#include "PageHelpers.h"
#include "ReceiptLists.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "fmuExPayments.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The number after each name is the code passed to setTax1, from 1 to 10 in list order.
const TCodedItem Taxes[] = {
    {"1. НДС 22%", 1},    {"2. НДС 10%", 2}, {"3. НДС 0%", 3}, {"4. БЕЗ НДС", 4},   {"5. НДС 22/122", 5},
    {"6. НДС 10/110", 6}, {"7. НДС 5%", 7},  {"8. НДС 7%", 8}, {"9. НДС 5/105", 9}, {"10.НДС 7/107", 10},
};

// Codes 1 to 7 go unchanged to setPaymentTypeSign.
const TCodedItem PaymentTypeSigns[] = {
    {"1. Предоплата 100%", 1}, {"2. Частичная предоплата", 2},      {"3. Аванс", 3},
    {"4. Полный расчет", 4},   {"5. Частичный расчет и кредит", 5}, {"6. Передача в кредит", 6},
    {"7. Оплата кредита", 7},
};

// Code 0 and code 255 sit outside the 1 to 6 run. A code is only sent while the list is enabled
// (payment item signs 30 to 33); otherwise WriteItem sends 0.
const TCodedItem ProductStatuses[] = {
    {"0. Автоматический выбор", 0},
    {"1. Штучный товар реализован", 1},
    {"2. Мерный товар в стадии реализации", 2},
    {"3. Штучный товар возвращен", 3},
    {"4. Часть товара возвращена", 4},
    {"5. Штучный товар, в стадии реализации", 5},
    {"6. Мерный товар, реализован", 6},
    {"255. Статус товара не изменился", 255},
};

// The codes are not consecutive. SelectedCode gives the code rather than the index, so ЕСХН sends
// 16 to setTaxType, not 3.
const TCodedItem TaxSystems[] = {
    {"ОСН", 1}, {"УСНД", 2}, {"УСНДМР", 4}, {"ЕСХН", 16}, {"ПСН", 32},
};

// Indexed like edtTaxValues, so caption i labels the edit for tax value i + 1, in the same order
// as the Taxes list.
const char *const TaxValueCaptions[TaxValueCount] = {
    "НДС 22%, сумма:",    "НДС 10%, сумма:", "НДС 0%, сумма:", "БЕЗ НДС, сумма:",   "НДС 22/122, сумма:",
    "НДС 10/110, сумма:", "НДС 5%, сумма:",  "НДС 7%, сумма:", "НДС 5/105, сумма:", "НДС 7/107, сумма:",
};

// The maximum length of every money edit made by NewMoneyEdit.
constexpr int MoneyLength = 16;
// Extended payment sums 3 through 13 inclusive, eleven values, come from the dialog. Sums 1, 2 and
// 14 to 16 have their own edits on this page.
constexpr int FirstExSumm = 3;
constexpr int LastExSumm = 13;
// Each field takes two grid columns (label and field), so a row spans six columns.
constexpr int FieldColumns = 3;
// The buttons are laid out in rows of this many.
constexpr int ButtonColumns = 4;

// A money field starts at "0" unless text is given.
QLineEdit *NewMoneyEdit(QWidget *parent, const QString &name, const QString &text = QStringLiteral("0"))
{
    QLineEdit *edit = NewEdit(parent, qPrintable(name), text);
    edit->setMaxLength(MoneyLength);
    return edit;
}

// The range is inclusive: payment item sign 29 gives false, and 30 to 33 give true.
bool HasAssignedStatus(int subject) { return subject >= 30 && subject <= 33; }

} // namespace

// Fields must be created before UpdateControls runs. The memo gets stretch 1, so it takes the
// height left over by the two grids.
TfmFNOperation::TfmFNOperation(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNOperation"));
    setWindowTitle(QStringLiteral("Операции ФН"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);
    CreateFields(fields);
    auto *buttons = new QGridLayout;
    layout->addLayout(buttons);
    CreateButtons(buttons);
    memResult = NewControl<QPlainTextEdit>(this, "memResult");
    memResult->setReadOnly(true);
    memResult->setMinimumHeight(40);
    layout->addWidget(memResult, 1);
    // The initial enabled states must match the default check box and list selection.
    UpdateControls();
}

void TfmFNOperation::CreateFields(QGridLayout *grid)
{
    edtName = NewEdit(this, "edtName", _("Товар"));
    edtName->setMaxLength(4096);
    edtPrice = NewMoneyEdit(this, "edtPrice", QStringLiteral("100"));
    edtQuantity = NewEdit(this, "edtQuantity", QStringLiteral("1"));
    chbTaxValue = NewCheckBox(this, "chbTaxValue", QStringLiteral("Налог:"));
    edtTaxValue = NewMoneyEdit(this, "edtTaxValue");
    chkSumm1EnabledPosition = NewCheckBox(this, "chkSumm1EnabledPosition", QStringLiteral("Сумма:"));
    edtSumm1Position = NewMoneyEdit(this, "edtSumm1Position");
    cbTax1 = NewCodedList(this, "cbTax1", Taxes);
    cbPaymentTypeSign = NewCodedList(this, "cbPaymentTypeSign", PaymentTypeSigns);
    cbPaymentItemSign = NewCodedList(this, "cbPaymentItemSign", PaymentItemSigns);
    cbProductAssignedStatus = NewCodedList(this, "cbProductAssignedStatus", ProductStatuses);
    cbMeasureUnit = NewCodedList(this, "cbMeasureUnit", MeasureUnits);
    chkDivisionalQuantity = NewCheckBox(this, "chkDivisionalQuantity", QString());
    edtNumerator = NewEdit(this, "edtNumerator", QStringLiteral("1"));
    SetNumberKeyPress(edtNumerator);
    edtDenominator = NewEdit(this, "edtDenominator", QStringLiteral("1"));
    SetNumberKeyPress(edtDenominator);
    // The item index equals the department number (0 to 16), and WriteItem sends currentIndex
    // directly.
    cbDepartment = NewControl<QComboBox>(this, "cbDepartment");
    for (int department = 0; department <= 16; ++department)
        cbDepartment->addItem(_("%1 отдел").arg(department));
    cbCheckType = NewCodedList(this, "cbCheckType", FNCheckTypes);

    edtSumm1 = NewMoneyEdit(this, "edtSumm1");
    edtSumm2 = NewMoneyEdit(this, "edtSumm2");
    edtSumm14 = NewMoneyEdit(this, "edtSumm14");
    edtSumm15 = NewMoneyEdit(this, "edtSumm15");
    edtSumm16 = NewMoneyEdit(this, "edtSumm16");
    // Appended in order, so edtTaxValues[0] is tax value 1 and edtTaxValues[TaxValueCount - 1] is
    // the last.
    for (int number = 1; number <= TaxValueCount; ++number)
        edtTaxValues << NewMoneyEdit(this, QStringLiteral("edtTaxValue%1").arg(number));
    chkAddTaxes = NewCheckBox(this, "chkAddTaxes", QStringLiteral("Передавать НДС: 5%, 7%, 5/105, 7/107  "));
    edtRoundingSumm = NewMoneyEdit(this, "edtRoundingSumm");
    cbTaxSystem = NewCodedList(this, "cbTaxSystem", TaxSystems);
    edtStringForPrint = NewEdit(this, "edtStringForPrint", _("Строка для печати"));

    // A row either gets a label made from LabelName and Caption, or puts Box in the label column
    // when Box is set.
    struct TField
    {
        const char *LabelName; // nullptr: Caption is a check box
        const char *Caption;
        QWidget *Field;
        QCheckBox *Box;
    };
    QList<TField> rows = {
        {"lblName", "Наименов.:", edtName, nullptr},
        {"lblPrice", "Цена:", edtPrice, nullptr},
        {"lblQuantity", "Кол-во:", edtQuantity, nullptr},
        {nullptr, nullptr, edtTaxValue, chbTaxValue},
        {nullptr, nullptr, edtSumm1Position, chkSumm1EnabledPosition},
        {"lblTax1", "Налог:", cbTax1, nullptr},
        {"lblPaymentTypeSign", "Призн. способа расч.:", cbPaymentTypeSign, nullptr},
        {"lblPaymentItemSign", "Призн. предм. расч.:", cbPaymentItemSign, nullptr},
        {"lblProductAssignedStatus", "Присв. статус товара:", cbProductAssignedStatus, nullptr},
        {"lblMeasureUnit", "Мера кол-ва (ФФД 1.2):", cbMeasureUnit, nullptr},
        {"lblDivisionalQuantity", "Дробное кол-во (ФФД 1.2):", chkDivisionalQuantity, nullptr},
        {"lblNumerator", "Числитель:", edtNumerator, nullptr},
        {"lblDenominator", "Знаменатель:", edtDenominator, nullptr},
        {"lblDepartment", "Отдел:", cbDepartment, nullptr},
        {"lblCheckType", "Тип:", cbCheckType, nullptr},
        {"lblSumm1", "Наличн.:", edtSumm1, nullptr},
        {"lblSumm2", "Безнал.:", edtSumm2, nullptr},
        {"lblSumm14", "Аванс:", edtSumm14, nullptr},
        {"lblSumm15", "Кредит:", edtSumm15, nullptr},
        {"lblSumm16", "ВП:", edtSumm16, nullptr},
    };
    static const char *const TaxLabelNames[TaxValueCount] = {
        "lblTaxValue1", "lblTaxValue2", "lblTaxValue3", "lblTaxValue4", "lblTaxValue5",
        "lblTaxValue6", "lblTaxValue7", "lblTaxValue8", "lblTaxValue9", "lblTaxValue10",
    };
    for (int i = 0; i < TaxValueCount; ++i)
        rows << TField{TaxLabelNames[i], TaxValueCaptions[i], edtTaxValues[i], nullptr};
    rows << TField{"lblRoundingSumm", "Округление до рубля, коп.:", edtRoundingSumm, nullptr}
         << TField{"lblTaxSystem", "СНО:", cbTaxSystem, nullptr}
         << TField{"lblStringForPrint", "Текст:", edtStringForPrint, nullptr};

    // Row-major placement: i = 4 goes to row 1, grid column 2; i = 5 goes to row 1, column 4.
    for (int i = 0; i < rows.size(); ++i) {
        const int row = i / FieldColumns;
        const int column = 2 * (i % FieldColumns);
        if (rows[i].Box) {
            grid->addWidget(rows[i].Box, row, column);
            grid->addWidget(rows[i].Field, row, column + 1);
        } else {
            AddRow(grid, row, rows[i].LabelName, QString::fromUtf8(rows[i].Caption), rows[i].Field, column);
        }
    }
    // The check box fills the cell after the last field and spans the label and field columns.
    // With ten tax rows there are 33 rows, so it lands in row 11, column 0.
    grid->addWidget(chkAddTaxes, int(rows.size()) / FieldColumns, 2 * (int(rows.size()) % FieldColumns), 1, 2);
    // Only the field columns (odd indices) stretch; the label columns keep their natural width.
    for (int column = 0; column < FieldColumns; ++column)
        grid->setColumnStretch(2 * column + 1, 1);
    // Long list entries must not widen the page beyond a laptop's screen.
    for (QComboBox *list : findChildren<QComboBox *>()) {
        // The list stays about six characters wide whatever its longest entry.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(6);
    }

    // clicked fires only on user action, so setting the box in code does not refresh the enabled
    // states until UpdatePage runs.
    connect(chkDivisionalQuantity, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    // A change of payment item sign can enable or disable the assigned status list.
    connect(cbPaymentItemSign, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { UpdateControls(); });
}

void TfmFNOperation::CreateButtons(QGridLayout *grid)
{
    static const TCommandButton<TfmFNOperation> buttons[] = {
        {"btnOpenCheck", "Открыть чек", "OpenCheck", &TfmFNOperation::btnOpenCheckClick},
        {"btnOpenCheckNDS20", "Открыть чек с НДС 20", "OpenCheckNDS20", &TfmFNOperation::btnOpenCheckNDS20Click},
        {"btnFNOpenCorrectionReceipt", "Открыть чек коррекции", "FNOpenCheckCorrection",
         &TfmFNOperation::btnFNOpenCorrectionReceiptClick},
        {"btnFNOpenCorrectionReceiptNDS20", "Открыть чек коррекции с НДС 20", "FNOpenCheckCorrectionNDS20",
         &TfmFNOperation::btnFNOpenCorrectionReceiptNDS20Click},
        {"btnFNOperation", "Добавить позицию v2", "FNOperation", &TfmFNOperation::btnFNOperationClick},
        {"btnFNOperationAgent", "Добавить позицию v2 + Агент*", "FNOperation",
         &TfmFNOperation::btnFNOperationAgentClick},
        {"btnFNCloseCheckEx", "Закрытие чека расширенное v2", "FNCloseCheckEx",
         &TfmFNOperation::btnFNCloseCheckExClick},
        {"btnSubtotal", "Подытог чека", "CheckSubTotal", &TfmFNOperation::btnSubtotalClick},
        {"btnCashIncome", "Внесение", "CashIncome", &TfmFNOperation::btnCashIncomeClick},
        {"btnCashOutcome", "Выплата", "CashOutcome", &TfmFNOperation::btnCashOutcomeClick},
        {"btnContinuePrint", "Продолжить печать", "ContinuePrint", &TfmFNOperation::btnContinuePrintClick},
        {"btnRepeatDocument", "Печать копии последнего документа", "RepeatDocument",
         &TfmFNOperation::btnRepeatDocumentClick},
        {"btnCancelCheck", "Адм. отмена чека", "SysAdminCancelCheck", &TfmFNOperation::btnCancelCheckClick},
        {"btnFNGetClearableSumm", "Запрос необнуляемых сумм", "FNGetNonClearableSumm",
         &TfmFNOperation::btnFNGetClearableSummClick},
        {"btnSummEx", "Расширен. типы оплат...", nullptr, &TfmFNOperation::btnSummExClick},
    };
    // The buttons are placed in the order of the array, ButtonColumns to a row.
    AddCommandButtons(this, grid, buttons, ButtonColumns);
}

void TfmFNOperation::UpdatePage() { UpdateControls(); }

// Only one of the two quantity forms is editable: the plain quantity when the box is clear,
// numerator and denominator when it is set.
void TfmFNOperation::UpdateControls()
{
    const bool divisional = chkDivisionalQuantity->isChecked();
    edtQuantity->setEnabled(!divisional);
    edtNumerator->setEnabled(divisional);
    edtDenominator->setEnabled(divisional);
    // Disabling the list also decides what WriteItem sends for the status.
    cbProductAssignedStatus->setEnabled(HasAssignedStatus(SelectedCode(cbPaymentItemSign)));
}

void TfmFNOperation::AddLine(const QString &Line) { memResult->appendPlainText(Line); }

// Copies the item fields into driver properties only; the caller runs FNOperation afterwards.
void TfmFNOperation::WriteItem(TDriver &Driver)
{
    Driver.setTaxValueEnabled(chbTaxValue->isChecked());
    Driver.setSumm1Enabled(chkSumm1EnabledPosition->isChecked());
    Driver.setCheckType(cbCheckType->currentIndex() + 1);
    // The quantity text is checked first, so a bad value stops the command before the remaining
    // properties are set.
    CheckIntStr(edtQuantity->text(), _("Количество"));
    Driver.setTaxValue(GetSumm(edtTaxValue->text(), QStringLiteral("TaxValue")));
    Driver.setTax1(SelectedCode(cbTax1));
    Driver.setSumm1(GetSumm(edtSumm1Position->text(), QStringLiteral("Summ1")));
    Driver.setPaymentTypeSign(SelectedCode(cbPaymentTypeSign));
    Driver.setPaymentItemSign(SelectedCode(cbPaymentItemSign));
    // With payment item sign 1 the list is disabled, so 0 is sent whatever entry it shows.
    Driver.setProductAssignedStatus(cbProductAssignedStatus->isEnabled() ? SelectedCode(cbProductAssignedStatus) : 0);
    Driver.setDepartment(cbDepartment->currentIndex());
    Driver.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    Driver.setQuantity(StrToFloat(edtQuantity->text()));
    Driver.setStringForPrinting(edtName->text());
    Driver.setMeasureUnit(SelectedCode(cbMeasureUnit));
    Driver.setDivisionalQuantity(chkDivisionalQuantity->isChecked());
    // Numerator and denominator are sent as text even when the divisional box is clear;
    // DivisionalQuantity above tells them apart.
    Driver.setNumerator(edtNumerator->text());
    Driver.setDenominator(edtDenominator->text());
}

// Sets every payment sum, the tax values and the closing options; the caller then runs
// FNCloseCheckEx.
void TfmFNOperation::WriteClose(TDriver &Driver)
{
    QList<TCurrency> exSumms;
    // Sums are read from the dialog first. If there is no dialog, exSumms stays empty and each of
    // sums 3 to 13 is set to a default TCurrency.
    if (TfmExPayments *dialog = ExPaymentsDialog())
        for (int number = FirstExSumm; number <= LastExSumm; ++number)
            exSumms << dialog->Summ(number);
    Driver.setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
    Driver.setSumm2(GetSumm(edtSumm2->text(), QStringLiteral("Summ2")));
    for (int number = FirstExSumm; number <= LastExSumm; ++number)
        SetSumm(Driver, number, exSumms.isEmpty() ? TCurrency() : exSumms.at(number - FirstExSumm));
    Driver.setSumm14(GetSumm(edtSumm14->text(), QStringLiteral("Summ14")));
    Driver.setSumm15(GetSumm(edtSumm15->text(), QStringLiteral("Summ15")));
    Driver.setSumm16(GetSumm(edtSumm16->text(), QStringLiteral("Summ16")));
    for (int number = 1; number <= TaxValueCount; ++number)
        SetTaxValue(Driver, number,
                    GetSumm(edtTaxValues[number - 1]->text(), QStringLiteral("TaxValue%1").arg(number)));
    Driver.setAddTaxesEnabled(chkAddTaxes->isChecked());
    // The rounding amount is read as a whole number of kopecks, as the field's caption says.
    Driver.setRoundingSumm(StrToInt(edtRoundingSumm->text()));
    Driver.setTaxType(SelectedCode(cbTaxSystem));
    Driver.setStringForPrinting(edtStringForPrint->text());
}

// Shared by the four open buttons. The check type must be set before the open method named by the
// member pointer is called on the same driver.
void TfmFNOperation::OpenCommand(int (TDriver::*Method)())
{
    RunCommand([this, Method] {
        memResult->clear();
        TDriver &driver = Driver();
        driver.setCheckType(SelectedCode(cbCheckType));
        (driver.*Method)();
    });
}

void TfmFNOperation::btnOpenCheckClick() { OpenCommand(&TDriver::OpenCheck); }
void TfmFNOperation::btnOpenCheckNDS20Click() { OpenCommand(&TDriver::OpenCheckNDS20); }
void TfmFNOperation::btnFNOpenCorrectionReceiptClick() { OpenCommand(&TDriver::FNOpenCheckCorrection); }
void TfmFNOperation::btnFNOpenCorrectionReceiptNDS20Click() { OpenCommand(&TDriver::FNOpenCheckCorrectionNDS20); }

// The result of FNOperation is not inspected here.
void TfmFNOperation::btnFNOperationClick()
{
    RunCommand([this] {
        memResult->clear();
        WriteItem(Driver());
        Driver().FNOperation();
    });
}

void TfmFNOperation::btnFNOperationAgentClick()
{
    RunCommand([this] {
        memResult->clear();
        WriteItem(Driver());
        Check(Driver().FNOperation());
        // The item is in the receipt by now; without the agent page
        // (FNAgentData raises "Cannot find Agent page") it stays there
        // without agent data.
        SendAgentPosition(Driver(), FNAgentData());
    });
}

// Change, document number and fiscal sign are read only after a zero result. Any other result
// leaves the memo empty.
void TfmFNOperation::btnFNCloseCheckExClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &driver = Driver();
        WriteClose(driver);
        if (driver.FNCloseCheckEx() != 0)
            return;
        AddLine(_("Сдача: ") + driver.AmountToStr(driver.Change()));
        // UnsignedInt shows the document number as unsigned instead of as a possibly negative int.
        AddLine(QStringLiteral("№ ФД : ") + QString::number(UnsignedInt(driver.DocumentNumber())));
        AddLine(QStringLiteral("ФП   : ") + QString::number(UnsignedInt(driver.FiscalSign())));
    });
}

// The subtotal is read from Summ1 after CheckSubTotal has run.
void TfmFNOperation::btnSubtotalClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &driver = Driver();
        Check(driver.CheckSubTotal());
        AddLine(_("Подытог чека: ") + driver.AmountToStr(driver.Summ1()));
    });
}

// Cash income uses the cash sum field edtSumm1 and leaves the memo as it is.
void TfmFNOperation::btnCashIncomeClick()
{
    RunCommand([this] {
        // The text is checked before it is converted, so invalid input stops before CashIncome.
        CheckIntStr(edtSumm1->text(), _("Сумма 1"));
        Driver().setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
        Driver().CashIncome();
    });
}

// Same steps as cash income, ending in CashOutcome.
void TfmFNOperation::btnCashOutcomeClick()
{
    RunCommand([this] {
        CheckIntStr(edtSumm1->text(), _("Сумма 1"));
        Driver().setSumm1(GetSumm(edtSumm1->text(), QStringLiteral("Summ1")));
        Driver().CashOutcome();
    });
}

void TfmFNOperation::btnContinuePrintClick()
{
    RunCommand([] { Driver().ContinuePrint(); });
}

void TfmFNOperation::btnRepeatDocumentClick()
{
    RunCommand([] { Driver().RepeatDocument(); });
}

void TfmFNOperation::btnCancelCheckClick()
{
    RunCommand([this] {
        memResult->clear();
        Driver().SysAdminCancelCheck();
        Driver().setOperationBlockFirstString(0);
    });
}

// Reads the four sums filled by FNGetNonClearableSumm; the call's result is not inspected.
void TfmFNOperation::btnFNGetClearableSummClick()
{
    RunCommand([this] {
        memResult->clear();
        TDriver &driver = Driver();
        driver.FNGetNonClearableSumm();
        const TCurrency summs[] = {driver.Summ1(), driver.Summ2(), driver.Summ3(), driver.Summ4()};
        for (int i = 0; i < 4; ++i)
            AddLine(_("Сумма %1: ").arg(i + 1) +
                    QLocale().toString(summs[i].toDouble(), 'f', QLocale::FloatingPointShortest));
    });
}

// The dialog may not exist; the values it keeps are read later by WriteClose.
void TfmFNOperation::btnSummExClick()
{
    if (TfmExPayments *dialog = ExPaymentsDialog())
        dialog->exec();
}
