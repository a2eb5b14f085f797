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
};

} // namespace

TEmuBooksListener &EmuMarkingFollower()
{
    static TMarkingFollower follower;
    return follower;
}
