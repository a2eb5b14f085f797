/*
 * Ties the marking area to the fiscal books. A formed receipt turns its collected codes into a
 * kept notification and frees the held results. A cancelled receipt discards both.
 */
#include "EmuMarkingFollower.h"

#include "EmuBooks.h"
#include "EmuFNArchive.h"
#include "EmuMarking.h"
#include "EmuMarkingNotifications.h"

namespace {

class TMarkingFollower : public TEmuBooksListener
{
public:
    int documentFormed(TEmuCall &call, const TEmuFNDocument &doc) override
    {
        if (EmuFNIsReceipt(doc.type)) {
            // FormNotification reads only the collected records and clears them itself, so it must
            // run while the receipt document is at hand.
            EmuMarking::FormNotification(call.dev, doc);
            EmuMarking::ForgetSavedResults(call.dev);
        }
        return EmuCode::Ok;
    }

    void receiptCancelled(TEmuDevice &device) override
    {
        EmuMarking::DropNotification(device);
        EmuMarking::ForgetSavedResults(device);
    }

    // The held results and the notifications are the FN's: another FN has
    // none of them.
    void fnForgotten(TEmuDevice &device) override
    {
        // Every device value under the "mark." prefix goes, including kept notifications and the
        // read cursor.
        for (const QString &key : device.keys(QStringLiteral("mark.")))
            device.removeValue(key);
    }
};

} // namespace

TEmuBooksListener &EmuMarkingFollower()
{
    static TMarkingFollower follower;
    return follower;
}
