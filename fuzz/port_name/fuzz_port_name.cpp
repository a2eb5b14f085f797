// Serial port names and hardware identifiers, as the system or a driver
// component's settings list them: three lines (display name, hardware
// identifier, device name).

#include "FuzzSupport.h"
#include "WizardParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzParts(data, size, 3);
    const QString friendlyName = QString::fromUtf8(parts[0]);
    const QString hwStr = QString::fromUtf8(parts[1]);
    const TFuzzPortNumbers n = FuzzPortNumbers(friendlyName, hwStr, QString::fromUtf8(parts[2]));
    FUZZ_CHECK(n.com >= -1);
    FUZZ_CHECK(n.vendor >= 0 && n.vendor <= 0xFFFF);
    FUZZ_CHECK(n.product >= 0 && n.product <= 0xFFFF);
    FUZZ_CHECK(n.systemCom == -1 || (n.systemCom >= 1 && n.systemCom <= 160));
    TSerialPorts ports;
    FUZZ_CHECK(FuzzAddPort(ports, friendlyName, hwStr) == (n.com >= 0 ? 1 : 0));
    FUZZ_CHECK(FuzzAddPort(ports, friendlyName, hwStr) == (n.com >= 0 ? 1 : 0)); // a COM number is listed once
    return 0;
}
