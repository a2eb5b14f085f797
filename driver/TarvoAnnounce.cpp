/*
 * Accepts the variable only as a decimal port number, otherwise the default.
 */
#include "TarvoAnnounce.h"

#include <QByteArray>

quint16 TarvoAnnouncePort()
{
    const QByteArray value = qgetenv(TarvoAnnouncePortVariable);
    // Five digits at most keep toInt within range.
    bool digits = !value.isEmpty() && value.size() <= 5;
    for (const char c : value)
        digits = digits && c >= '0' && c <= '9';
    const int port = digits ? value.toInt() : 0;
    return port >= 1 && port <= 65535 ? quint16(port) : TarvoDefaultAnnouncePort;
}
