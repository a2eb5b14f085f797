#pragma once
// What the device status page tests share: the recording driver set up as a
// device with or without FN, and the report blocks to write expected memos
// with (the line formats are the page tests' own, PageTestSupport.h).

#include "PageTestSupport.h"

#include <QDate>
#include <QMap>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTime>
#include <QWidget>

namespace DeviceTest {

// The devices the recording driver plays:
//   "fn"   a model with FN (252), no cash core, no SKNO, last print result;
//   "fm"   an old model without FN (6) with fiscal memory, EKLZ, cash core and SKNO;
//   "keys" the model with key updates (254), with FN; its keys need an urgent update.
inline QMap<int, QVariant> ModelParams(const QString &device)
{
    if (device == QLatin1String("fm"))
        return {{71, false}, {28, true}, {57, true}, {32, 6}, {50, false}};
    if (device == QLatin1String("keys"))
        return {{71, true}, {28, false}, {57, false}, {32, 254}, {50, true}};
    return {{71, true}, {28, false}, {57, false}, {32, 252}, {50, true}};
}

inline void PresetDevice(TRecordingDriver &d, const QString &device)
{
    using M = TarvoMember;
    const bool fm = device == QLatin1String("fm");
    const QMap<int, QVariant> params = ModelParams(device);
    d.onCall(M::ReadModelParamValue, [params](TRecordingDriver &drv) {
        drv.preset(M::ModelParamValue, params.value(drv.GetProperty(M::ModelParamNumber).toInt()));
        return TRecordingDriver::KeepCode;
    });

    d.preset(M::ECRMode, 4);
    d.preset(M::ECRModeDescription, QStringLiteral("Закрытая смена"));
    d.preset(M::ECRModeStatus, 0);
    d.preset(M::ECRAdvancedMode, 0);
    d.preset(M::ECRAdvancedModeDescription, QStringLiteral("Бумага есть"));
    d.preset(M::ECRSoftVersion, fm ? QStringLiteral("B.2") : QStringLiteral("C.4"));
    d.preset(M::ECRBuild, fm ? 8471 : 27614);
    d.preset(M::ECRSoftDate, fm ? QDate(2018, 11, 15) : QDate(2023, 4, 12));
    d.preset(M::LogicalNumber, 1);
    d.preset(M::OpenDocumentNumber, 17);
    d.preset(M::PortNumber, fm ? 0 : 1);
    d.preset(M::SessionNumber, 3);
    d.preset(M::Date, QDate(2024, 2, 1));
    d.preset(M::Time, QTime(9, 5, 7));
    d.preset(M::SerialNumber, fm ? QString() : QStringLiteral("0499000000012345"));
    d.preset(M::INN, fm ? QStringLiteral("7700000000") : QString());
    // Receipt roll, two decimals, receipt lever down (+ EKLZ on the old model).
    d.preset(M::ECRFlags, fm ? 0x0232 : 0x0212);
    d.preset(M::ReceiptRibbonIsPresent, true);
    d.preset(M::PointPosition, true);
    d.preset(M::ReceiptRibbonLever, true);
    d.preset(M::EKLZIsPresent, fm);

    d.preset(M::QuantityOfOperations, 2);
    d.preset(M::BatteryVoltage, 3.12);
    d.preset(M::PowerSourceVoltage, 24.3);
    d.preset(M::PreviousECRMode, 2);
    d.preset(M::PrinterHeadTemperature, 31);
    d.preset(M::LastPrintResult, 0);
    d.preset(M::UpdateKeysResultCode, 0);
    d.preset(M::UpdateKeysStatus, 6);

    if (fm) {
        d.preset(M::FMSoftVersion, QStringLiteral("B.1"));
        d.preset(M::FMBuild, 812);
        d.preset(M::FMSoftDate, QDate(2018, 10, 24));
        d.preset(M::RegistrationNumber, 2);
        d.preset(M::FreeRegistration, 14);
        d.preset(M::FreeRecordInFM, 2097);
        d.preset(M::FMFlags, 0x45);
        d.preset(M::FMFlagsEx, 3);
        d.preset(M::FM1IsPresent, true);
        d.preset(M::IsFMSessionOpen, true);
        d.preset(M::IsBatteryLow, false);
        d.preset(M::IsBlockedByWrongTaxPassword, true);
        d.preset(M::LastFMRecordType, 1);
        d.preset(M::SKNOStatus, 0x0844);
        d.preset(M::FMResultCode, 0);
        d.preset(M::EKLZResultCode, 0);
    }
}

// Recording drivers as the component of Driver(), each one with the
// administrator's password; Start gives a fresh one playing a device.
class TDriverFixture : public TRecordingDriverFixture
{
public:
    TDriverFixture() : TRecordingDriverFixture([](TRecordingDriver &d) { d.preset(TarvoMember::Password, 30); }) {}

    TRecordingDriver &Start(const QString &device)
    {
        TRecordingDriver &d = Restart();
        PresetDevice(d, device);
        return d;
    }
};

// --- report lines -----------------------------------------------------------

inline QString Flag(const QString &label, bool on)
{
    return ReportLine(label, on ? QStringLiteral("[да]") : QStringLiteral("[нет]"), 33);
}
inline QStringList Header(const QString &text, int separator)
{
    return {QStringLiteral(" "), ReportSeparator(separator), QLatin1Char(' ') + text, ReportSeparator(separator)};
}

// The device flag block of the presets above.
inline QStringList DeviceFlags(const QString &device, int width, int separator)
{
    const bool fm = device == QLatin1String("fm");
    QStringList lines = {ReportSeparator(separator),
                         ReportLine(QStringLiteral("Флаги кассовой техники"),
                                    fm ? QStringLiteral("0232h, 562") : QStringLiteral("0212h, 530"), width),
                         ReportSeparator(separator),
                         Flag(QStringLiteral("Увеличенная точность количества"), false),
                         Flag(QStringLiteral("Бумага на выходе из накопителя"), false),
                         Flag(QStringLiteral("Бумага на входе в накопитель"), false)};
    if (fm)
        lines << Flag(QStringLiteral("ЭКЛЗ почти заполнена"), false);
    lines << Flag(QStringLiteral("Денежный ящик открыт"), false)
          << Flag(QStringLiteral("Крышка корпуса поднята"), false)
          << Flag(QStringLiteral("Рычаг термоголовки чека опущен"), true)
          << Flag(QStringLiteral("Рычаг термоголовки журнала опущен"), false)
          << Flag(QStringLiteral("Оптический датчик чека"), false)
          << Flag(QStringLiteral("Оптический датчик журнала"), false);
    if (fm)
        lines << Flag(QStringLiteral("ЭКЛЗ есть"), true);
    lines << Flag(QStringLiteral("2 знака после запятой в цене"), true)
          << Flag(QStringLiteral("Нижний датчик ПД"), false) << Flag(QStringLiteral("Верхний датчик ПД"), false)
          << Flag(QStringLiteral("Рулон чековой ленты"), true)
          << Flag(QStringLiteral("Рулон контрольной ленты"), false);
    return lines;
}

} // namespace DeviceTest
