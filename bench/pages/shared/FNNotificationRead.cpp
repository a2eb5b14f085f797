#include "FNNotificationRead.h"

#include "driver/untDriver.h"

namespace {
constexpr int NoData = 8; // the FN has no more of the requested data
} // namespace

TNotificationRead ReadNotification(TDriver &Driver)
{
    TNotificationRead read;
    int size = -1;
    for (;;) {
        const int result = Driver.FNReadNotificationBlock();
        if (result == NoData) {
            read.Complete = size >= 0;
            break;
        }
        TDriver::Check(result);
        if (read.Data.isEmpty() && Driver.DataOffset() != 0)
            break; // joined in the middle of a notification: nothing to compute
        size = Driver.NotificationSize();
        read.Number = Driver.NotificationNumber();
        const QByteArray block = Driver.DataBlock().toLatin1();
        if (block.isEmpty() && read.Data.size() < size)
            break; // an empty block would never complete the notification
        read.Data += block;
        if (read.Data.size() >= size) {
            read.Complete = true;
            break;
        }
    }
    if (!read.Complete) {
        read.Number = 0;
        read.Data.clear();
    }
    return read;
}
