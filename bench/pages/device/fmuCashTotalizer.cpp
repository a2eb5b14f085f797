/*
 * Reads the device's cash registers one at a time into the page's memo, through the base page's
 * register loop. Two ranges are read: 0–255 and the extended range 4096–4522. For each register
 * the loop sets the driver's register number, calls the read, and turns the contents into one
 * aligned line. A nonzero read result throws ErrorStop and ends the loop. Extended registers
 * listed in CountRegisters are printed as rounded whole numbers instead of amounts. A third button
 * runs the synchronisation command on its own.
 */
#include "fmuCashTotalizer.h"

#include "CommandButtons.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

constexpr int NameWidth = 56;
constexpr int CashCount = 256;
constexpr int CashExFirst = 4096;
constexpr int CashExLast = 4522;

// Must stay in ascending order, because IsCountRegister looks numbers up with std::binary_search.
// There are 27 entries, all inside the extended range.
const int CountRegisters[] = {
    4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285, 4287, 4289, 4291, 4292, 4293,
    4306, 4319, 4332, 4345, 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361,
};

// A count kept in a currency register, rounded to a whole number (half away
// from zero).
qint64 WholeNumber(const TCurrency &Value)
{
    const qint64 raw = Value.raw();
    const qint64 half = TCurrency::Scale / 2;
    // Negative values are rounded on their magnitude, so both signs round half away from zero. For
    // example, with a Scale of 100, raw 250 gives (250+50)/100 = 3 and raw -250 gives -3.
    return raw >= 0 ? (raw + half) / TCurrency::Scale : -((-raw + half) / TCurrency::Scale);
}

} // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget *parent) : TRegisterReadPage(parent)
{
    setObjectName(QStringLiteral("fmCashTotalizer"));
    setWindowTitle(QStringLiteral("Денежные регистры"));

    QWidget *memo = CreateMemo();
    static const TCommandButton<TfmCashTotalizer> buttons[] = {
        {"btnRead", "Прочитать денежные регистры", "GetCashReg", &TfmCashTotalizer::btnReadClick},
        {"btnReadEx", "Прочитать расширенные регистры (К)", "GetCashRegEx", &TfmCashTotalizer::btnReadExClick},
        {"btnCountersSync", "Синхронизировать регистры с счетчиками ФН", "FNCountersSync",
         &TfmCashTotalizer::btnCountersSyncClick},
        {"btnStop", "Прервать", nullptr, &TfmCashTotalizer::btnStopClick},
    };
    // The memo is added with stretch 1 next to the buttons, so it takes the remaining space.
    AddButtonColumn(this, buttons)->addWidget(memo, 1);
    // The lookup uses the object name from the button table, so the two names must match. The
    // button stays disabled until a loop runs.
    btnStop = findChild<QPushButton *>(QStringLiteral("btnStop"));
    btnStop->setEnabled(false);
}

bool TfmCashTotalizer::IsCountRegister(int Number)
{
    return std::binary_search(std::begin(CountRegisters), std::end(CountRegisters), Number);
}

void TfmCashTotalizer::btnReadClick()
{
    RunRegisterLoop(_(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"), [this](TDriver &Driver) {
        for (int number = 0; number < CashCount; ++number) {
            NextRegister();
            Driver.setRegisterNumber(number);
            // The first register the device refuses ends the loop, so no later register is read.
            if (Driver.GetCashReg() != 0)
                throw ErrorStop(Driver);
            AddLine(RegisterLine(number, Driver.NameCashReg(), NameWidth,
                                 Driver.AmountToStr(Driver.ContentsOfCashRegister())));
        }
    });
}

void TfmCashTotalizer::btnReadExClick()
{
    RunRegisterLoop(_(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"), [this](TDriver &Driver) {
        // The bound is inclusive, giving 427 registers from 4096 to 4522.
        for (int number = CashExFirst; number <= CashExLast; ++number) {
            NextRegister();
            Driver.setRegisterNumber(number);
            if (Driver.GetCashRegEx() != 0)
                throw ErrorStop(Driver);
            const TCurrency value = Driver.ContentsOfCashRegister();
            AddLine(RegisterLine(number, Driver.NameCashRegEx(), NameWidth,
                                 IsCountRegister(number) ? QString::number(WholeNumber(value))
                                                         : Driver.AmountToStr(value)));
        }
    });
}

void TfmCashTotalizer::btnCountersSyncClick()
{
    // The synchronisation's result code goes straight to Check; no value is read back.
    RunCommand([] { Check(Driver().FNCountersSync()); });
}
