/*
 * Gives each of the device's own settings a default and reads and writes them in device memory
 * under "settings." plus the name, with the table's default returned while nothing is stored.
 */
#include "EmuSettings.h"

#include "EmuDevice.h"

// Built once, on the first call, as a function-local static; each default's QVariant type (int,
// bool, double or text) is what a reader gets until the setting is written.
const QVector<TEmuSettingInfo> &EmuSettingsTable()
{
    // The Model default equals EmuDefaultModelId.
    static const QVector<TEmuSettingInfo> table = {
        {EmuSetting::Model, 252, "Модель ККТ"},
        {EmuSetting::SerialNumber, QStringLiteral("0499000000012345"), "Заводской номер ККТ"},
        {EmuSetting::FNPresent, true, "ФН установлен"},
        {EmuSetting::FFDVersion, 4, "Версия ФФД (2 - 1.05, 3 - 1.1, 4 - 1.2)"},
        {EmuSetting::LinkDelayMs, 0, "Задержка связи, мс"},
        {EmuSetting::ComNumber, 1, "Номер виртуального COM-порта"},
        {EmuSetting::BaudRate, 1, "Скорость виртуального порта (код)"},
        {EmuSetting::TcpHost, QStringLiteral("127.0.0.1"), "IP-адрес ККТ"},
        {EmuSetting::TcpPort, 7778, "TCP-порт ККТ"},
        {EmuSetting::Announce, true, "Оповещение о себе по UDP"},
        {EmuSetting::PrintSpeed, 0, "Скорость печати, строк в секунду (0 - мгновенно)"},
        {EmuSetting::BatteryVoltage, 3.12, "Напряжение батареи, В"},
        {EmuSetting::PowerSourceVoltage, 24.3, "Напряжение источника питания, В"},
        {EmuSetting::PrinterHeadTemperature, 31, "Температура печатающей головки, °C"},
        {EmuSetting::SensorDrift, true, "Колебания показаний датчиков"},
        {EmuSetting::FMFlagsEx, 0, "Дополнительные флаги кассового ядра"},
        {EmuSetting::KMServerAnswer, 0,
         "Ответ онлайн-проверки КМ (0 - действителен, 1 - недействителен, 2 - нет ответа)"},
        {EmuSetting::RebootMs, 1500, "Время перезагрузки, мс"},
        {EmuSetting::DrawerOpenSecs, 5, "Денежный ящик закрывается через, с (0 - остается открытым)"},
        {EmuSetting::OFDMode, 0, "ОФД (0 - подтверждает сам, 1 - по запросу, 2 - нет связи)"},
        {EmuSetting::OFDDelaySecs, 2, "ОФД подтверждает документ через, с"},
        {EmuSetting::OFDError, 0, "Ошибка ОФД (0 - нет, 1-6 - код ошибки)"},
    };
    return table;
}

QVariant EmuSettingValue(const TEmuDevice &device, const QString &name)
{
    // Linear, case-sensitive search; a name absent from the table leaves the fallback an invalid
    // QVariant.
    QVariant defaultValue;
    for (const auto &info : EmuSettingsTable()) {
        if (name == QLatin1String(info.name)) {
            defaultValue = info.defaultValue;
            break;
        }
    }
    return device.value(QStringLiteral("settings.") + name, defaultValue);
}

void EmuSetSettingValue(TEmuDevice &device, const QString &name, const QVariant &value)
{
    // Any name is accepted, listed or not, and the value keeps the type it is given rather than
    // the default's.
    device.setValue(QStringLiteral("settings.") + name, value);
}
