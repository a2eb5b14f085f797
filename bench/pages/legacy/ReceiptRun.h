#pragma once
// What the test receipt pages share: the device's port lock around a run
// and the repetition of a command the device answers busy.

#include <functional>

class TDriver;
struct TCommandResult;

// Busy answers the runs repeat at once: the printer still printing, and the
// FN still busy with the previous document.
constexpr int CodePrinting = 80;
constexpr int CodeFNBusy = 50;

// Runs Body, whose own first command is LockPort; UnlockPort follows
// however the body ends. The unlock answers with its own result, so the
// result the run ended with (read before the unlock) goes to Ended: the page
// shows that one (TPage::KeepResult) when it is a failure, rather than the
// unlock's success. The driver's ResultCode is never written: a component
// may hold it read-only.
void RunLockingPort(TDriver &Driver, const std::function<void()> &Body, TCommandResult &Ended);

// Calls Method, and again at once while it answers BusyCode; BeforeRepeat
// (when given) runs before each repetition and may end the run by raising.
// Returns the last answer.
int RepeatWhileBusy(TDriver &Driver, int (TDriver::*Method)(), int BusyCode,
                    const std::function<void()> &BeforeRepeat = {});

// The start of a run: LockPort, the device's state, and a document left
// open (a run stopped in the middle of a receipt) cancelled; each checked.
void LockPortAndCancelDocument(TDriver &Driver);
