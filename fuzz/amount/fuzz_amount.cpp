// Amounts: the currency type's text, real and integer conversions and the
// amount fields' parser GetSumm. An amount is accepted exactly or refused,
// never wrapped; what is accepted prints and reads back as the same amount.

#include "FuzzSupport.h"
#include "common/untUtil.h"
#include "driver/TarvoCurrency.h"
#include "driver/TarvoError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void checkText(const QString &text)
{
    TCurrency c;
    if (TCurrency::tryParse(text, &c)) {
        TCurrency back;
        FUZZ_CHECK(TCurrency::tryParse(c.toString(4), &back));
        FUZZ_CHECK(back == c);
    }
    try {
        const TCurrency amount = GetSumm(text, QStringLiteral("Summ1"));
        FUZZ_CHECK(amount.raw() <= qint64(109951162770000));
        // Rounded to 0.01 within the range a real number holds to the cent.
        if (amount.raw() >= -qint64(109951162770000))
            FUZZ_CHECK(amount.raw() % 100 == 0);
    } catch (const EDriverError &) {
    }
}

void checkNumbers(const QByteArray &bytes)
{
    if (bytes.size() < 8)
        return;
    qint64 units;
    double real;
    std::memcpy(&units, bytes.constData(), 8);
    std::memcpy(&real, bytes.constData(), 8);
    TCurrency c;
    if (TCurrency::tryFromUnits(units, &c))
        FUZZ_CHECK(c.raw() / TCurrency::Scale == units);
    else
        FUZZ_CHECK(units > TCurrency::MaxUnits || units < -TCurrency::MaxUnits);
    if (TCurrency::tryFromDouble(real, &c))
        FUZZ_CHECK(std::abs(c.toDouble() - real) <= 1e-4 * std::max(1.0, std::abs(real)));
    for (const QVariant &v : {QVariant(units), QVariant(quint64(units)), QVariant(real)}) {
        try {
            TCurrency::fromVariant(v);
        } catch (const EDriverError &) {
            FUZZ_CHECK(!TCurrency::tryFromVariant(v, nullptr));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    checkText(QString::fromUtf8(bytes));
    checkNumbers(bytes);
    return 0;
}
