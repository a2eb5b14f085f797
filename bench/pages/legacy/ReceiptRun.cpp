#include "ReceiptRun.h"

#include "driver/untDriver.h"

namespace {

// ECRMode of a device with a document open.
constexpr int ModeDocumentOpen = 8;

// Never raises: it runs while the body's error is on its way out.
void UnlockKeepingResult(TDriver &Driver) noexcept
{
    try {
        const int code = Driver.ResultCode();
        const QString description = Driver.ResultCodeDescription();
        Driver.UnlockPort();
        if (code != 0 && Driver.ResultCode() == 0) {
            Driver.setResultCode(code);
            Driver.setResultCodeDescription(description);
        }
    } catch (...) {
    }
}

class TUnlockAtEnd
{
public:
    explicit TUnlockAtEnd(TDriver &Driver) : FDriver(Driver) {}
    ~TUnlockAtEnd() { UnlockKeepingResult(FDriver); }
    TUnlockAtEnd(const TUnlockAtEnd &) = delete;
    TUnlockAtEnd &operator=(const TUnlockAtEnd &) = delete;

private:
    TDriver &FDriver;
};

} // namespace

void RunLockingPort(TDriver &Driver, const std::function<void()> &Body)
{
    TUnlockAtEnd unlock(Driver);
    Body();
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
