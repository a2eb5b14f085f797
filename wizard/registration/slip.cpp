/*
 * Builds the registration report as a list of text lines in Lines. AddStr alone wraps or centres,
 * and the pair and mask helpers are built on it. AddRegistrationReport picks its sections from
 * FirstTime, NewFN and P.FFD. Width, Width2 and RightAligned must be set before any call.
 */
#include "slip.h"

#include "RegParams.h"
#include "common/fmuReasonCodes.h"

#include <QDateTime>

void TSlip::AddStr(const QString &AStr, bool ACentered)
{
    if (ACentered) {
        // Centring never wraps, and a text longer than Width gets a negative pad that is clamped
        // to zero; example: with Width 32, a 19-character title gets 6 spaces in front.
        const int pad = (Width - int(AStr.size())) / 2;
        Lines << QString(qMax(pad, 0), QLatin1Char(' ')) + AStr;
        return;
    }
    // With a Width of zero or less the loop below would never advance, so nothing is added; an
    // empty text skips the loop and adds no line.
    if (Width <= 0)
        return;
    for (int start = 0; start < AStr.size(); start += Width)
        Lines << AStr.mid(start, Width);
}

void TSlip::AddPair(const QString &AStr1, const QString &AStr2)
{
    if (!RightAligned) {
        AddPair2(AStr1, AStr2);
        return;
    }
    // The spaces fill the line up to Width, with at least one; example: Width 32, a 6-character
    // name and a 16-character value get 10 spaces. A longer pair is cut by AddStr into lines of
    // Width.
    const int n = Width - int(AStr1.size()) - int(AStr2.size());
    AddStr(AStr1 + QString(qMax(n, 1), QLatin1Char(' ')) + AStr2);
}

void TSlip::AddPair2(const QString &AStr1, const QString &AStr2)
{
    // Width2 only pads and never cuts, so a name longer than Width2 pushes its colon to the right.
    Lines << AStr1.leftJustified(Width2) + QStringLiteral(": ") + AStr2;
}

void TSlip::AddReasonCodesEx(quint32 Mask)
{
    AddStr(QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"));
    // The shift is done on quint32, so bit 31 is still a defined unsigned shift.
    for (const int bit : ReasonCodeExBits()) {
        if (Mask & (quint32(1) << bit))
            AddStr(QStringLiteral("  %1 [%2]").arg(bit).arg(ReasonCodeExText(bit)));
    }
}

void TSlip::AddBits(int Mask, const QStringList &Captions)
{
    // Only bits that have a caption are tested, and higher bits of Mask are ignored; example: Mask
    // 0x05 with the tax captions adds " [ОСН]" and " [УСН доход минус расход]".
    for (int bit = 0; bit < Captions.size(); ++bit) {
        if (Mask & (1 << bit))
            AddStr(Captions[bit]);
    }
}

QString TSlip::DateTimeText(const QDateTime &DateTime)
{
    return DateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void TSlip::AddRegistrationReport(const TRegParams &P, bool WithHeading)
{
    if (WithHeading) {
        AddStr(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"), true);
        AddPair(QStringLiteral("Дата, Время:"), DateTimeText(P.DateTime));
        AddPair(QStringLiteral("Номер ФД:"), QString::number(P.DocNumber));
        AddPair(QStringLiteral("ФПД:"), P.FiscalSign);
    }
    AddPair(QStringLiteral("РНМ ККТ:"), P.RNM);
    AddPair(QStringLiteral("ЗН ККТ:"), P.KKTSerial);
    AddPair(QStringLiteral("ЗН ФН:"), P.FNSerial);
    AddPair(QStringLiteral("Пользователь:"), P.User);
    AddPair(QStringLiteral("ИНН пользователя:"), P.INN);
    AddPair(QStringLiteral("Кассир:"), P.Cashier);
    if (!P.CashierINN.isEmpty())
        AddPair(QStringLiteral("ИНН кассира:"), P.CashierINN);
    AddPair(QStringLiteral("Адрес расчета:"), P.Address);
    AddPair(QStringLiteral("Место расчета:"), P.PayPlace);
    AddPair(QStringLiteral("E-mail отправит.:"), P.SenderEmail);
    AddPair(QStringLiteral("Сайт налог. органа:"), P.TaxOfficeURL);
    QString ffd;
    FFDVersionToStr(P.FFD, ffd);
    AddPair(QStringLiteral("Версия ФФД:"), ffd);
    // The reason code is printed only for a re-registration without a new FN, while the extended
    // reasons below depend on FirstTime and P.FFD, not on NewFN.
    if (!P.FirstTime && !P.NewFN) {
        QString reason;
        ReasonCodeText(P.ReasonCode, reason);
        AddPair(QStringLiteral("Причина перерегистр.:"), reason);
    }
    if (!P.FirstTime && P.FFD > 2)
        AddReasonCodesEx(P.ReasonCodesEx);
    AddPair(QStringLiteral("Имя ОФД:"), P.OFDName);
    AddPair(QStringLiteral("ИНН ОФД:"), P.OFDINN);
    if (!P.OFDUrl.isEmpty())
        AddPair(QStringLiteral("Сайт ОФД:"), P.OFDUrl);
    AddPair(QStringLiteral("Сервер ОФД:"), P.OFDServer);
    AddPair(QStringLiteral("Порт ОФД:"), QString::number(P.OFDPort));
    // When P.FFD is 4 the KM server and port are added and the agent section further down is left
    // out.
    if (P.FFD == 4) {
        AddPair(QStringLiteral("Сервер КМ:"), P.ServerKM);
        AddPair(QStringLiteral("Порт КМ:"), QString::number(P.PortKM));
    }

    AddStr(QStringLiteral("Системы налогообложения"));
    AddBits(P.TaxSystem,
            {QStringLiteral(" [ОСН]"), QStringLiteral(" [УСН доход]"), QStringLiteral(" [УСН доход минус расход]"),
             QStringLiteral(" [ЕНВД]"), QStringLiteral(" [ЕСХН]"), QStringLiteral(" [ПСН]")});

    AddStr(QStringLiteral("Режим работы"));
    const QStringList workModes = {QStringLiteral(" [Шифрование]"),
                                   QStringLiteral(" [Автономный режим]"),
                                   QStringLiteral(" [Автоматический режим]"),
                                   QStringLiteral(" [Примен. в сф. услуг]"),
                                   QStringLiteral(" [Режим БСО]"),
                                   QStringLiteral(" [Примен. в Интернет]"),
                                   QStringLiteral(" [ККТ в общественном питании]"),
                                   QStringLiteral(" [Оптовая торговля с организациями и ИП]")};
    // The work modes do not use AddBits because bit 2 is followed by the automat's number;
    // example: WorkMode 0x05 prints " [Шифрование]", then " [Автоматический режим]" and the "
    // Номер автомата" pair.
    for (int bit = 0; bit < workModes.size(); ++bit) {
        if (!(P.WorkMode & (1 << bit)))
            continue;
        AddStr(workModes[bit]);
        if (bit == 2) // automatic mode: the automat's number follows
            AddPair(QStringLiteral(" Номер автомата"), P.AutomatNumber);
    }
    AddBits(P.WorkModeEx,
            {QStringLiteral(" [Продажа подакцизного товара]"), QStringLiteral(" [Проведение азартных игр]"),
             QStringLiteral(" [Проведение лотереи]"), QStringLiteral(" [Установка принтера в автомате]"),
             QStringLiteral(" [Торговля маркированными товарами]"), QStringLiteral(" [Ломбардная деятельность]"),
             QStringLiteral(" [Страховая деятельность]"), QStringLiteral(" [ККТ с торговым автоматом]")});

    if (P.FFD != 4) {
        AddStr(QStringLiteral("Признак агента"));
        // A zero agent mask prints " Нет", so the heading always has a line under it.
        if (P.Agent == 0)
            AddStr(QStringLiteral(" Нет"));
        else
            AddBits(P.Agent,
                    {QStringLiteral(" [Банк. плат. агент]"), QStringLiteral(" [Банк. плат. субагент]"),
                     QStringLiteral(" [Плат. агент]"), QStringLiteral(" [Плат. субагент]"),
                     QStringLiteral(" [Поверенный]"), QStringLiteral(" [Комиссионер]"), QStringLiteral(" [Агент]")});
    }
}
