#include "ReceiptRun.h"

#include "driver/untDriver.h"

namespace {

// ECRMode of a device with a document open.
constexpr int ModeDocumentOpen = 8;

// Never raises: it runs while the body's error is on its way out.
TCommandResult Unlock(TDriver &Driver) noexcept
{
    TCommandResult ended;
    try {
        ended = Driver.Result();
        Driver.UnlockPort();
    } catch (...) {
    }
    return ended;
}

} // namespace

void RunLockingPort(TDriver &Driver, const std::function<void()> &Body, TCommandResult &Ended)
{
    try {
        Body();
    } catch (...) {
        Ended = Unlock(Driver);
        throw;
    }
    Ended = Unlock(Driver);
}

int RepeatWhileBusy(TDriver &Driver, int (TDriver::*Method)(), int BusyCode, const std::function<void()> &BeforeRepeat)
{
    int code = (Driver.*Method)();
    while (code == BusyCode) {
        if (BeforeRepeat)
            BeforeRepeat();
        code = (Driver.*Method)();
    }
    return code;
}

void LockPortAndCancelDocument(TDriver &Driver)
{
    TDriver::Check(Driver.LockPort());
    TDriver::Check(Driver.GetECRStatus());
    if (Driver.ECRMode() == ModeDocumentOpen)
        TDriver::Check(Driver.SysAdminCancelCheck());
}
