/*
 * A page that reads one device register chosen by number and shows its name and content. The
 * constructor puts three buttons above a grid holding the number spin box and two edits. Each
 * button calls ReadRegister with its own driver read method, name getter and content function.
 * ReadRegister works inside RunCommand: it sets the register number, runs the read, and then
 * either fills both edits or clears them.
 */
#include "fmuTotalizers.h"

#include "CommandButtons.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Upper bound of the register number spin box.
constexpr int MaxRegisterNumber = 65535;

TCurrency CashContent(TDriver &Driver) { return Driver.ContentsOfCashRegister(); }

// The operation register's count, shown the way amounts are.
TCurrency OperationContent(TDriver &Driver)
{
    // The count is widened to qint64 before it is multiplied by TCurrency::Scale, so the product
    // cannot overflow int. A count of 3 becomes the raw value of 3 whole units, which AmountToStr
    // then formats like a sum.
    return TCurrency::fromRaw(qint64(Driver.ContentsOfOperationRegister()) * TCurrency::Scale);
}

} // namespace

TfmTotalizers::TfmTotalizers(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTotalizers"));
    setWindowTitle(QStringLiteral("Регистры"));

    auto *grid = new QGridLayout;
    seRegisterNumber = NewSpinBox(this, "seRegisterNumber", MaxRegisterNumber);
    edtRegName = NewEdit(this, "edtRegName", QString(), true);
    edtRegContent = NewEdit(this, "edtRegContent", QString(), true);
    AddRow(grid, 0, "lblRegisterNumber", QStringLiteral("Номер регистра:"), seRegisterNumber);
    AddRow(grid, 1, "lblRegName", QStringLiteral("Название регистра:"), edtRegName);
    AddRow(grid, 2, "lblRegContent", QStringLiteral("Содержимое регистра:"), edtRegContent);
    grid->setColumnStretch(1, 1);

    // Built once and shared by every instance of the page. AddButtonColumn turns each entry into a
    // button wired to its member function.
    static const TCommandButton<TfmTotalizers> buttons[] = {
        {"btnOperationReg", "Операционный регистр", "GetOperationReg", &TfmTotalizers::btnOperationRegClick},
        {"btnCashReg", "Денежный регистр", "GetCashReg", &TfmTotalizers::btnCashRegClick},
        {"btnCashRegEx", "Денежный регистр (K)", "GetCashRegEx", &TfmTotalizers::btnCashRegExClick},
    };
    QVBoxLayout *left = AddButtonColumn(this, buttons);
    // The grid goes into the button column after the buttons, so it sits below them.
    left->addLayout(grid);
    left->addStretch(1);
}

void TfmTotalizers::ReadRegister(int (TTarvo::*Read)(), QString (TTarvo::*Name)() const,
                                 TCurrency (*Content)(TDriver &))
{
    RunCommand([&] {
        TDriver &driver = Driver();
        // The read methods take no argument and read the register whose number is set on the
        // driver, so the number must be set first.
        driver.setRegisterNumber(seRegisterNumber->value());
        // A nonzero result clears both edits, so values from an earlier register are never left
        // beside a failed number.
        if ((driver.*Read)() != 0) {
            edtRegName->clear();
            edtRegContent->clear();
            return;
        }
        edtRegName->setText((driver.*Name)());
        edtRegContent->setText(driver.AmountToStr(Content(driver)));
    });
}

void TfmTotalizers::btnOperationRegClick()
{
    // The operation register holds a count, not an amount, so OperationContent scales it before
    // display.
    ReadRegister(&TDriver::GetOperationReg, &TDriver::NameOperationReg, &OperationContent);
}

void TfmTotalizers::btnCashRegClick() { ReadRegister(&TDriver::GetCashReg, &TDriver::NameCashReg, &CashContent); }

void TfmTotalizers::btnCashRegExClick() { ReadRegister(&TDriver::GetCashRegEx, &TDriver::NameCashRegEx, &CashContent); }
