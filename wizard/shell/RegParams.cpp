/*
 * Turns re-registration reason and FFD version codes into display texts and checks the taxpayer
 * numbers, registration numbers and e-mail addresses that the pages accept; a code with no text
 * leaves the caller's text unchanged.
 */
#include "RegParams.h"

#include "common/untRNM.h"
#include "common/untUtil.h"

#include <iterator>

void ReasonCodeText(int Code, QString &Text)
{
    switch (Code) {
    case 1:
        Text = QStringLiteral("Замена ФН");
        break;
    case 2:
        Text = QStringLiteral("Замена ОФД");
        break;
    case 3:
        Text = QStringLiteral("Изменение реквизитов");
        break;
    case 4:
        Text = QStringLiteral("Изменение настроек ККТ");
        break;
    default:
        break;
    }
}

void FFDVersionToStr(int Code, QString &Text)
{
    static const char *const names[] = {"ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2"};
    if (Code >= 0 && Code < int(std::size(names)))
        Text = QString::fromUtf8(names[Code]);
}

int CalcINNCheckDigit(int N, const QString &INN)
{
    static const int weights[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    // The N-1 digits take the last N-1 weights: N=10 starts at index 2 (2, 4, 10, …), N=11 at
    // index 1 (7, 2, …), and N=12 at index 0.
    const int first = int(std::size(weights)) - (N - 1);
    int sum = 0;
    for (int i = 0; i < N - 1; ++i)
        sum += StrToInt(INN.mid(i, 1)) * weights[first + i];
    // A sum whose remainder modulo 11 is 10 yields check digit 0.
    return sum % 11 % 10;
}

bool IsDigitsOnly(const QString &Text)
{
    for (const QChar ch : Text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !Text.isEmpty();
}

bool IsINNValid(const QString &Text)
{
    // Because of this guard, every later StrToInt reads only digits.
    if (!IsDigitsOnly(Text))
        return false; // not a number at all, whatever its length
    const auto digitAt = [&Text](int position) { return StrToInt(Text.mid(position - 1, 1)); };
    if (Text.size() == 10)
        return digitAt(10) == CalcINNCheckDigit(10, Text);
    if (Text.size() == 12)
        return digitAt(11) == CalcINNCheckDigit(11, Text) && digitAt(12) == CalcINNCheckDigit(12, Text);
    return false;
}

bool IsRNMValid(const QString &RNM, const QString &INN, const QString &Serial)
{
    return GenerateRNM(RNM.left(10), INN, Serial) == RNM;
}

bool IsEmailValid(const QString &Text)
{
    const int at = Text.indexOf(QLatin1Char('@'));
    // When there is no "@", indexOf gives -1, which fails the first test.
    return at > 0 && at < Text.size() - 1;
}
