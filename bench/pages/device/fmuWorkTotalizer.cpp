/*
 * A page that lists the operation registers 0 to 255 in its memo through RunRegisterLoop. It calls
 * NextRegister before each read, which lets a stop end the loop. Result 51 ends the list quietly;
 * any other nonzero result stops it with the driver's error line. PairHigh and PairTotal add a
 * combined 32-bit total to the second line of each register pair.
 */
#include "fmuWorkTotalizer.h"

#include "CommandButtons.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int NameWidth = 50;
constexpr int RegisterCount = 256;
// The answer after the last register: no such register.
constexpr int NoMoreRegisters = 51;

} // namespace

TfmWorkTotalizer::TfmWorkTotalizer(QWidget *parent) : TRegisterReadPage(parent)
{
    setObjectName(QStringLiteral("fmWorkTotalizer"));
    setWindowTitle(QStringLiteral("Операционные регистры"));

    QWidget *memo = CreateMemo();
    static const TCommandButton<TfmWorkTotalizer> buttons[] = {
        {"btnRead", "Прочитать все", "GetOperationReg", &TfmWorkTotalizer::btnReadClick},
        {"btnStop", "Прервать", nullptr, &TfmWorkTotalizer::btnStopClick},
    };
    AddButtonColumn(this, buttons)->addWidget(memo, 1);
    // The button comes from AddButtonColumn, so the base-class pointer is found by object name. It
    // must be set before any loop runs, because RunRegisterLoop enables and disables it.
    btnStop = findChild<QPushButton *>(QStringLiteral("btnStop"));
    btnStop->setEnabled(false);
}

int TfmWorkTotalizer::PairHigh(int Number, bool WithFN)
{
    // The first register of the middle and last pairs moves up by one when the device has an FN.
    // With an FN, 196 gives 197 and 198 gives 199. Without one, 195 gives 196. Any number that
    // starts no pair gives -1.
    const int lows[] = {185, WithFN ? 196 : 195, WithFN ? 198 : 197};
    for (const int low : lows)
        if (Number == low)
            return low + 1;
    return -1;
}

qint32 TfmWorkTotalizer::PairTotal(int Low, int High)
{
    // Only 16 bits of each register are used. Low 0x1234 with High 0x0001 gives 0x00011234, which
    // is 70196. If bit 15 of High is set, the result is negative.
    return qint32((quint32(High) & 0xFFFF) << 16 | (quint32(Low) & 0xFFFF));
}

void TfmWorkTotalizer::btnReadClick()
{
    RunRegisterLoop(_(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"), [this](TDriver &Driver) {
        // Read once, so the pair layout stays fixed for the whole loop.
        const bool withFN = Driver.CapFN();
        int pairHigh = -1;
        int pairLow = 0;
        for (int number = 0; number < RegisterCount; ++number) {
            NextRegister();
            Driver.setRegisterNumber(number);
            const int code = Driver.GetOperationReg();
            if (code == NoMoreRegisters)
                return;
            if (code != 0)
                throw ErrorStop(Driver);
            const int value = Driver.ContentsOfOperationRegister();
            QString line = RegisterLine(number, Driver.NameOperationReg(), NameWidth, QString::number(value));
            // pairHigh was set while the pair's first register was read, so the total lands on the
            // second register's line.
            if (number == pairHigh)
                line += QStringLiteral(" (Total: %1)").arg(PairTotal(pairLow, value));
            AddLine(line);
            // This check comes after AddLine, so the first register of a pair shows no total of
            // its own.
            if (const int high = PairHigh(number, withFN); high >= 0) {
                pairHigh = high;
                pairLow = value;
            }
        }
    });
}
