/*
 * Builds a legacy receipt page: a grid of input fields above a grid of command buttons, where each
 * button runs one driver method inside RunCommand. The Write...Block methods copy fields into
 * driver properties in a fixed order. The helpers ItemOperation, CashOperation, CancelOperation,
 * PlainCommand and CloseOperation each pair such a block with the method to call. The only state
 * kept between commands is FExSumms, which the extended close fills from the TfmExPayments2 dialog
 * and ExSumm reads back. UpdatePage reads model parameter 31 to switch four button captions
 * between storno and correction wording.
 */
#include "fmuReceipt.h"

#include "CommandButtons.h"
#include "PageHelpers.h"
#include "ReceiptLists.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "driver/untDriverOwner.h"
#include "fmuExPayments2.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// One tax list per driver property Tax1 to Tax4; WriteTaxes and the TaxNames table both assume
// exactly four.
constexpr int TaxListCount = 4;
constexpr int SummFieldCount = 4;
// Additional sums 5 to 16, twelve in all, are kept in FExSumms at index Number - FirstExSumm, so
// sum 16 sits at index 11.
constexpr int FirstExSumm = 5;
constexpr int LastExSumm = 16;
// Model parameter 31 reads 3 on devices whose storno commands are
// corrections.
constexpr int CorrectionParam = 31;
constexpr int CorrectionModel = 3;
// Field pairs (label and field) per row of the page.
constexpr int FieldColumns = 3;
// Passed to AddCommandButtons as its column count for the 25 buttons of CreateButtons.
constexpr int ButtonColumns = 5;

// Wraps NewEdit and caps how many characters can be typed, e.g. 16 for the price and sums and 4096
// for the printed strings.
QLineEdit *NewLimitedEdit(QWidget *parent, const char *name, const QString &text, int maxLength)
{
    QLineEdit *edit = NewEdit(parent, name, text);
    edit->setMaxLength(maxLength);
    return edit;
}

// "Сумма N": the field's name in the length check's message.
QString SummLabel(int number) { return _("Сумма %1").arg(number); }

} // namespace

TfmReceipt::TfmReceipt(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReceipt"));
    setWindowTitle(QStringLiteral("Регистрация (устаревш.)"));
    // FExSumms gets one default TCurrency per sum 5 to 16 before anything else, so ExSumm and
    // WriteCloseExBlock can index it without growing it.
    for (int number = FirstExSumm; number <= LastExSumm; ++number)
        FExSumms << TCurrency();

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);
    CreateFields(fields);
    auto *buttons = new QGridLayout;
    layout->addLayout(buttons);
    CreateButtons(buttons);
    // The trailing stretch keeps both grids at the top of a page taller than they need.
    layout->addStretch(1);
}

// Creates every input widget and collects (label name, caption, widget) triples in display order.
// It then lays them out three pairs per grid row, with the ware-code check box in the next free
// slot.
void TfmReceipt::CreateFields(QGridLayout *grid)
{
    edtPrice = NewLimitedEdit(this, "edtPrice", QStringLiteral("100"), 16);
    edtQuantity = NewLimitedEdit(this, "edtQuantity", QStringLiteral("1"), 25);
    seDepartment = NewSpinBox(this, "seDepartment", INT_MAX, 1);
    // The department spin box accepts the whole int range, negatives included, and its value goes
    // to setDepartment unchanged.
    seDepartment->setMinimum(INT_MIN);
    edtName = NewLimitedEdit(this, "edtName", _("Булка"), 4096);
    edtStringForPrint = NewLimitedEdit(this, "edtStringForPrint", _("Строка для печати"), 4096);
    // Unlike cbOperationType, this list is built with LegacyCheckTypeCount as an extra argument;
    // SelectedCode turns the chosen entry into the CheckType written before OpenCheck.
    cbCheckType = NewCodedList(this, "cbCheckType", LegacyOperationTypes, LegacyCheckTypeCount);

    struct TField
    {
        const char *LabelName;
        QString Caption;
        QWidget *Field;
    };
    QList<TField> rows = {
        {"lblPrice", QStringLiteral("Цена:"), edtPrice},
        {"lblQuantity", QStringLiteral("Кол-во:"), edtQuantity},
        {"lblDepartment", QStringLiteral("Отдел:"), seDepartment},
        {"lblName", QStringLiteral("Название:"), edtName},
        {"lblStringForPrint", QStringLiteral("Строка:"), edtStringForPrint},
        {"lblCheckType", QStringLiteral("Тип:"), cbCheckType},
    };
    static const char *const TaxNames[TaxListCount][2] = {
        {"cbTax1", "lblTax1"}, {"cbTax2", "lblTax2"}, {"cbTax3", "lblTax3"}, {"cbTax4", "lblTax4"}};
    for (int i = 0; i < TaxListCount; ++i) {
        auto *list = NewControl<QComboBox>(this, TaxNames[i][0]);
        // Entry 0 is "нет" and entry N is group N, so WriteTaxes can send currentIndex as the tax
        // value directly, e.g. "3 группа" sends 3.
        list->addItem(_("нет"));
        for (int group = 1; group <= 6; ++group)
            list->addItem(_("%1 группа").arg(group));
        cbTaxes << list;
        rows << TField{TaxNames[i][1], _("Налог%1:").arg(i + 1), list};
    }
    static const char *const SummNames[SummFieldCount][2] = {
        {"edtSumm1", "lblSumm1"}, {"edtSumm2", "lblSumm2"}, {"edtSumm3", "lblSumm3"}, {"edtSumm4", "lblSumm4"}};
    for (int i = 0; i < SummFieldCount; ++i) {
        // edtSumms[i] feeds driver property Summ(i + 1); WriteSumms1To4 and CheckSummLengths index
        // it the same way.
        edtSumms << NewLimitedEdit(this, SummNames[i][0], QStringLiteral("0"), 16);
        rows << TField{SummNames[i][1], _("Сумма%1:").arg(i + 1), edtSumms.last()};
    }
    edtDiscountOnCheck = NewLimitedEdit(this, "edtDiscountOnCheck", QStringLiteral("0"), 100);
    // These three fields only show command results: the subtotal, the change after a close, and
    // the KPK line after a close with KPK.
    edtCheckSubTotal = NewEdit(this, "edtCheckSubTotal", QString(), true);
    edtChange = NewEdit(this, "edtChange", QString(), true);
    edtKPKStr = NewEdit(this, "edtKPKStr", QString(), true);
    edtWareCode = NewSpinBox(this, "edtWareCode", INT_MAX, 1);
    cbOperationType = NewCodedList(this, "cbOperationType", LegacyOperationTypes);
    seExciseCode = NewSpinBox(this, "seExciseCode", INT_MAX, 1);
    edtBarcode = NewEdit(this, "edtBarcode", QStringLiteral("0"));
    edtDiscountValue = NewLimitedEdit(this, "edtDiscountValue", QStringLiteral("0"), 25);
    edtChargeValue = NewLimitedEdit(this, "edtChargeValue", QStringLiteral("0"), 25);
    rows << TField{"lblDiscountOnCheck", QStringLiteral("Скидка на чек,%"), edtDiscountOnCheck}
         << TField{"lblCheckSubTotal", QStringLiteral("Подытог:"), edtCheckSubTotal}
         << TField{"lblChange", QStringLiteral("Сдача"), edtChange}
         << TField{"lblKPKStr", QStringLiteral("КПК:"), edtKPKStr}
         << TField{"lblWareCode", QStringLiteral("Код товара:"), edtWareCode}
         << TField{"lblOperationType", QStringLiteral("Операция:"), cbOperationType}
         << TField{"lblExciseCode", QStringLiteral("Акциз:"), seExciseCode}
         << TField{"lblBarcode", QStringLiteral("Штрих-код:"), edtBarcode}
         << TField{"lblDiscountValue", QStringLiteral("Абс. скидка (Бел.):"), edtDiscountValue}
         << TField{"lblChargeValue", QStringLiteral("Абс. надбавка (Бел.):"), edtChargeValue};

    // Entry i goes to grid row i / 3, with its label and field starting at column 2 * (i % 3).
    // With 24 entries, entry 7 lands in row 2 at column 4, and rows 0 to 7 are full.
    for (int i = 0; i < rows.size(); ++i)
        AddRow(grid, i / FieldColumns, rows[i].LabelName, rows[i].Caption, rows[i].Field, 2 * (i % FieldColumns));
    cbUseWareCode = NewCheckBox(this, "cbUseWareCode", QStringLiteral("Исп. код товара"));
    // The check box takes the slot after the last entry: 24 entries give row 8, column 0, spanning
    // two columns.
    grid->addWidget(cbUseWareCode, rows.size() / FieldColumns, 2 * (rows.size() % FieldColumns), 1, 2);
    // Only the field columns 1, 3 and 5 stretch, so labels keep their natural width.
    for (int column = 0; column < FieldColumns; ++column)
        grid->setColumnStretch(2 * column + 1, 1);
}

void TfmReceipt::CreateButtons(QGridLayout *grid)
{
    // The hint names the driver method a button calls.
    static const TCommandButton<TfmReceipt> buttons[] = {
        {"btnSale", "Продажа", "Sale", &TfmReceipt::btnSaleClick},
        {"btnBuy", "Покупка", "Buy", &TfmReceipt::btnBuyClick},
        {"btnReturnSale", "Возврат продажи", "ReturnSale", &TfmReceipt::btnReturnSaleClick},
        {"btnReturnBuy", "Возврат покупки", "ReturnBuy", &TfmReceipt::btnReturnBuyClick},
        {"btnStorno", "Сторно", "Storno", &TfmReceipt::btnStornoClick},
        {"btnSaleEx", "Продажа (Точно)", "SaleEx", &TfmReceipt::btnSaleExClick},
        {"btnCharge", "Надбавка", "Charge", &TfmReceipt::btnChargeClick},
        {"btnStornoCharge", "Сторно надбавки", "StornoCharge", &TfmReceipt::btnStornoChargeClick},
        {"btnDiscount", "Скидка", "Discount", &TfmReceipt::btnDiscountClick},
        {"btnStornoDiscount", "Сторно скидки", "StornoDiscount", &TfmReceipt::btnStornoDiscountClick},
        {"btnCheckSubTotal", "Подытог чека", "CheckSubTotal", &TfmReceipt::btnCheckSubTotalClick},
        {"btnCashInCome", "Внесение", "CashIncome", &TfmReceipt::btnCashInComeClick},
        {"btnCashOutCome", "Выплата", "CashOutcome", &TfmReceipt::btnCashOutComeClick},
        {"btnOpenCheck", "Открыть чек", "OpenCheck", &TfmReceipt::btnOpenCheckClick},
        {"btnCloseCheck", "Закрыть чек", "CloseCheck", &TfmReceipt::btnCloseCheckClick},
        {"btnCloseCheckKPK", "Закр. чека c КПК", "CloseCheckWithKPK", &TfmReceipt::btnCloseCheckKPKClick},
        {"btnCloseCheckEx", "Закрыть чек расш.", "CloseCheckEx", &TfmReceipt::btnCloseCheckExClick},
        {"btnCloseCheckBel", "Закрыть чек Бел.", "CloseCheckBel", &TfmReceipt::btnCloseCheckBelClick},
        {"btnSysAdminCancelCheck", "Адм. отмена чека", "SysAdminCancelCheck", &TfmReceipt::btnSysAdminCancelCheckClick},
        {"btnCancelCheck", "Аннулировать", "CancelCheck", &TfmReceipt::btnCancelCheckClick},
        {"btnRepeatDocument", "Печать копии чека", "RepeatDocument", &TfmReceipt::btnRepeatDocumentClick},
        {"btnContinuePrint", "Продолжить печать", "ContinuePrint", &TfmReceipt::btnContinuePrintClick},
        {"btnBeep", "Гудок", "Beep", &TfmReceipt::btnBeepClick},
        {"btnExciseOperation", "Подакцизн. операция", "ExcisableOperation", &TfmReceipt::btnExciseOperationClick},
        {"btnSummEx", "Сумма5 – Сумма16...", nullptr, &TfmReceipt::btnSummExClick},
    };
    // These indices are positions in the buttons table (Storno 4, StornoCharge 7, StornoDiscount
    // 9, CancelCheck 19). Inserting or moving an entry ahead of them changes which button
    // SetStornoCaptions relabels.
    const QList<QPushButton *> made = AddCommandButtons(this, grid, buttons, ButtonColumns);
    btnStorno = made.at(4);
    btnStornoCharge = made.at(7);
    btnStornoDiscount = made.at(9);
    btnCancelCheck = made.at(19);
}

// Numbers outside 5 to 16 give a default TCurrency without touching the list; e.g. ExSumm(5)
// returns FExSumms[0] and ExSumm(17) a default value.
TCurrency TfmReceipt::ExSumm(int Number) const
{
    return Number >= FirstExSumm && Number <= LastExSumm ? FExSumms.at(Number - FirstExSumm) : TCurrency();
}

void TfmReceipt::UpdatePage()
{
    // The model parameter is a command: not while another page's run holds
    // the driver (the captions follow when the page is shown again).
    if (!DriverExists() || !TDriverOwner::Instance().FreeFor(this))
        return;
    Guarded([this] {
        TDriver &driver = Driver();
        // With ModelIndex() 0 no parameter is read and the captions stay as they are.
        if (driver.ModelIndex() == 0)
            return;
        // The parameter number must be set before ReadModelParamValue; a non-zero answer from the
        // read leaves the captions unchanged.
        driver.setModelParamNumber(CorrectionParam);
        if (driver.ReadModelParamValue() != 0)
            return;
        bool ok = false;
        // The value arrives as text; anything other than the integer 3, including text that
        // doesn't parse, gives the storno captions.
        const int value = driver.ModelParamValue().toInt(&ok);
        SetStornoCaptions(ok && value == CorrectionModel);
    });
}

// Relies on the four button pointers set in CreateButtons; all four captions switch together.
void TfmReceipt::SetStornoCaptions(bool Correction)
{
    btnStorno->setText(Correction ? _("Коррекция") : _("Сторно"));
    btnStornoCharge->setText(Correction ? _("Коррекция надбавки") : _("Сторно надбавки"));
    btnStornoDiscount->setText(Correction ? _("Коррекция скидки") : _("Сторно скидки"));
    btnCancelCheck->setText(Correction ? _("Отменить чек") : _("Аннулировать"));
}

// Blocks of property writes. Each field is checked and converted just
// before its property is written, so a bad field stops the command with
// the properties before it written and no method called.

void TfmReceipt::WriteTaxes(TDriver &Driver)
{
    // Each list index is sent as is: 0 for no tax, 1 to 6 for the group.
    Driver.setTax1(cbTaxes[0]->currentIndex());
    Driver.setTax2(cbTaxes[1]->currentIndex());
    Driver.setTax3(cbTaxes[2]->currentIndex());
    Driver.setTax4(cbTaxes[3]->currentIndex());
}

void TfmReceipt::WriteSumms1To4(TDriver &Driver)
{
    // Written in order Summ1 to Summ4, so a bad Summ3 stops the command with Summ1 and Summ2
    // already set.
    Driver.setSumm1(GetSumm(edtSumms[0]->text(), QStringLiteral("Summ1")));
    Driver.setSumm2(GetSumm(edtSumms[1]->text(), QStringLiteral("Summ2")));
    Driver.setSumm3(GetSumm(edtSumms[2]->text(), QStringLiteral("Summ3")));
    Driver.setSumm4(GetSumm(edtSumms[3]->text(), QStringLiteral("Summ4")));
}

// Runs CheckIntStr on all four sums and the discount before any of them is written, naming each as
// "Сумма N" or "Скидка на чек".
void TfmReceipt::CheckSummLengths()
{
    for (int i = 0; i < SummFieldCount; ++i)
        CheckIntStr(edtSumms[i]->text(), SummLabel(i + 1));
    CheckIntStr(edtDiscountOnCheck->text(), _("Скидка на чек"));
}

void TfmReceipt::WriteItemBlock(TDriver &Driver)
{
    // The quantity is checked before anything is written, so a bad quantity leaves every property
    // as it was.
    CheckIntStr(edtQuantity->text(), _("Количество"));
    Driver.setSumm1(GetSumm(edtSumms[0]->text(), QStringLiteral("Summ1")));
    Driver.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    Driver.setQuantity(StrToFloat(edtQuantity->text()));
    Driver.setDepartment(seDepartment->value());
    WriteTaxes(Driver);
    Driver.setUseWareCode(cbUseWareCode->isChecked());
    Driver.setWareCode(edtWareCode->value());
    // The item commands have always connected first; a failure shows in the
    // item command's own result.
    Driver.Connect();
    // The item name is written after Connect, as the last property before the item method.
    Driver.setStringForPrinting(edtName->text());
}

// Used by the plain close and the close with KPK: the discount is checked first, then sums 1 to 4,
// taxes, discount percentage and the printed line are written.
void TfmReceipt::WriteCloseBlock(TDriver &Driver)
{
    CheckIntStr(edtDiscountOnCheck->text(), _("Скидка на чек"));
    WriteSumms1To4(Driver);
    WriteTaxes(Driver);
    Driver.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck->text()));
    Driver.setStringForPrinting(edtStringForPrint->text());
}

// Refreshes FExSumms from the dialog and checks all lengths. It then writes sums 1 to 4, sums 5 to
// 16, taxes, discount and the printed line.
void TfmReceipt::WriteCloseExBlock(TDriver &Driver)
{
    TfmExPayments2 *dialog = ExPayments2Dialog();
    // FExSumms is overwritten before the checks run, so it keeps the dialog's sums even when the
    // close stops on a bad field; without a dialog all twelve become default values.
    for (int number = FirstExSumm; number <= LastExSumm; ++number)
        FExSumms[number - FirstExSumm] = dialog ? dialog->Summ(number) : TCurrency();
    CheckSummLengths();
    WriteSumms1To4(Driver);
    for (int number = FirstExSumm; number <= LastExSumm; ++number)
        SetSumm(Driver, number, ExSumm(number));
    WriteTaxes(Driver);
    Driver.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck->text()));
    Driver.setStringForPrinting(edtStringForPrint->text());
}

// Writes no taxes and no printed line; the absolute discount and charge come from their own fields
// after sums 1 to 4.
void TfmReceipt::WriteCloseBelBlock(TDriver &Driver)
{
    CheckSummLengths();
    WriteSumms1To4(Driver);
    Driver.setDiscountValue(GetSumm(edtDiscountValue->text(), QStringLiteral("DiscountValue")));
    Driver.setChargeValue(GetSumm(edtChargeValue->text(), QStringLiteral("ChargeValue")));
    Driver.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck->text()));
}

void TfmReceipt::WriteExciseBlock(TDriver &Driver)
{
    // Only the price gets a length check, and it runs before the operation type is written.
    CheckIntStr(edtPrice->text(), _("Цена"));
    Driver.setOperationType(SelectedCode(cbOperationType));
    Driver.setExciseCode(seExciseCode->value());
    Driver.setDepartment(seDepartment->value());
    Driver.setPrice(GetSumm(edtPrice->text(), QStringLiteral("Price")));
    WriteTaxes(Driver);
    Driver.setStringForPrinting(edtStringForPrint->text());
    Driver.setBarCode(edtBarcode->text());
}

// Commands.

void TfmReceipt::ItemOperation(int (TDriver::*Method)())
{
    RunCommand([this, Method] {
        TDriver &driver = Driver();
        WriteItemBlock(driver);
        Check((driver.*Method)());
    });
}

// Cash in and out use only the first sum: it is checked, written as Summ1, and then the method
// runs.
void TfmReceipt::CashOperation(int (TDriver::*Method)())
{
    RunCommand([this, Method] {
        TDriver &driver = Driver();
        CheckIntStr(edtSumms[0]->text(), SummLabel(1));
        driver.setSumm1(GetSumm(edtSumms[0]->text(), QStringLiteral("Summ1")));
        Check((driver.*Method)());
    });
}

// Unlike the other helpers, the method's result code is not passed to Check here.
void TfmReceipt::CancelOperation(int (TDriver::*Method)())
{
    RunCommand([Method] {
        TDriver &driver = Driver();
        (driver.*Method)();
        // Whatever the cancel answered, the next document's operation block
        // starts at its first line.
        driver.setOperationBlockFirstString(0);
    });
}

void TfmReceipt::PlainCommand(int (TDriver::*Method)())
{
    RunCommand([Method] { Check((Driver().*Method)()); });
}

// The block chosen by the button writes the properties. The method's code then decides what the
// result fields show, and it is not passed to Check.
void TfmReceipt::CloseOperation(void (TfmReceipt::*Block)(TDriver &), int (TDriver::*Method)(), bool ShowKPK)
{
    RunCommand([this, Block, Method, ShowKPK] {
        TDriver &driver = Driver();
        (this->*Block)(driver);
        const int code = (driver.*Method)();
        // On code 0 the driver's Change is formatted with AmountToStr; any other code clears the
        // field, so change from an earlier close doesn't stay on screen.
        edtChange->setText(code == 0 ? driver.AmountToStr(driver.Change()) : QString());
        // Only the close with KPK sets ShowKPK, so the other closes leave edtKPKStr as it was.
        if (ShowKPK)
            edtKPKStr->setText(code == 0 ? driver.KPKStr() : QString());
    });
}

void TfmReceipt::btnSaleClick() { ItemOperation(&TDriver::Sale); }
void TfmReceipt::btnBuyClick() { ItemOperation(&TDriver::Buy); }
void TfmReceipt::btnReturnSaleClick() { ItemOperation(&TDriver::ReturnSale); }
void TfmReceipt::btnReturnBuyClick() { ItemOperation(&TDriver::ReturnBuy); }
void TfmReceipt::btnStornoClick() { ItemOperation(&TDriver::Storno); }
void TfmReceipt::btnSaleExClick() { ItemOperation(&TDriver::SaleEx); }
void TfmReceipt::btnChargeClick() { ItemOperation(&TDriver::Charge); }
void TfmReceipt::btnStornoChargeClick() { ItemOperation(&TDriver::StornoCharge); }
void TfmReceipt::btnDiscountClick() { ItemOperation(&TDriver::Discount); }
void TfmReceipt::btnStornoDiscountClick() { ItemOperation(&TDriver::StornoDiscount); }

void TfmReceipt::btnCheckSubTotalClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // After a successful CheckSubTotal the subtotal is read from Summ1; a failing code clears
        // the field.
        const int code = driver.CheckSubTotal();
        edtCheckSubTotal->setText(code == 0 ? driver.AmountToStr(driver.Summ1()) : QString());
    });
}

void TfmReceipt::btnCashInComeClick() { CashOperation(&TDriver::CashIncome); }
void TfmReceipt::btnCashOutComeClick() { CashOperation(&TDriver::CashOutcome); }

void TfmReceipt::btnOpenCheckClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // The check type goes in just before OpenCheck; no other field is written.
        driver.setCheckType(SelectedCode(cbCheckType));
        Check(driver.OpenCheck());
    });
}

void TfmReceipt::btnCloseCheckClick() { CloseOperation(&TfmReceipt::WriteCloseBlock, &TDriver::CloseCheck); }

void TfmReceipt::btnCloseCheckKPKClick()
{
    CloseOperation(&TfmReceipt::WriteCloseBlock, &TDriver::CloseCheckWithKPK, true);
}

void TfmReceipt::btnCloseCheckExClick() { CloseOperation(&TfmReceipt::WriteCloseExBlock, &TDriver::CloseCheckEx); }
void TfmReceipt::btnCloseCheckBelClick() { CloseOperation(&TfmReceipt::WriteCloseBelBlock, &TDriver::CloseCheckBel); }
void TfmReceipt::btnSysAdminCancelCheckClick() { CancelOperation(&TDriver::SysAdminCancelCheck); }
void TfmReceipt::btnCancelCheckClick() { CancelOperation(&TDriver::CancelCheck); }
void TfmReceipt::btnRepeatDocumentClick() { PlainCommand(&TDriver::RepeatDocument); }
void TfmReceipt::btnContinuePrintClick() { PlainCommand(&TDriver::ContinuePrint); }
void TfmReceipt::btnBeepClick() { PlainCommand(&TDriver::Beep); }

void TfmReceipt::btnExciseOperationClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        WriteExciseBlock(driver);
        Check(driver.ExcisableOperation());
    });
}

void TfmReceipt::btnSummExClick()
{
    // The dialog only edits its own sums; they reach FExSumms at the next extended close.
    if (TfmExPayments2 *dialog = ExPayments2Dialog())
        dialog->exec();
}
