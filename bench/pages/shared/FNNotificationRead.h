#pragma once
// One notification of sale read whole out of the FN, block by block
// (FNReadNotificationBlock after FNBeginReadNotifications): the marking code
// page reads one at a time, the archive page reads them all for the
// notification archive.

#include <QByteArray>

class TDriver;

struct TNotificationRead
{
    bool Complete = false; // a whole notification was read
    int Number = 0;        // 0 and no data unless complete
    QByteArray Data;
};

// Reads the blocks of the next notification until it is whole or the FN has
// no more data (08h). A result other than 0 and 8 goes to Check. Nothing is
// read when the FN has no more notifications, when the first block starts
// inside a notification (a reading begun elsewhere) or when the FN answers
// with an empty block before the notification is whole.
TNotificationRead ReadNotification(TDriver &Driver);
