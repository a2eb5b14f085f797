// A UDP datagram from anyone on the network, read as a device announcement.

#include "FuzzSupport.h"
#include "WizardParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram = FuzzBytes(data, size);
    QString serial, ip;
    int port = -1;
    if (FuzzParseAnnouncement(datagram, &serial, &ip, &port)) {
        // The values are pieces of the datagram, which holds all three keys.
        FUZZ_CHECK(serial.size() <= datagram.size() && ip.size() <= datagram.size());
        FUZZ_CHECK(datagram.contains("SN") && datagram.contains("IP") && datagram.contains("port"));
    }
    return 0;
}
