#pragma once
// What the test receipt pages share: the device's port lock around a run
// and the repetition of a command the device answers busy.

#include <functional>

class TDriver;

// Busy answers the runs repeat at once: the printer still printing, and the
// FN still busy with the previous document.
constexpr int CodePrinting = 80;
constexpr int CodeFNBusy = 50;

// Runs Body, whose own first command is LockPort; UnlockPort follows
// however the body ends. A run that failed keeps its failing result code as
// the driver's ResultCode, so the result panel shows why it ended rather
// than the unlock's success.
void RunLockingPort(TDriver &Driver, const std::function<void()> &Body);

// Calls Method, and again at once while it answers BusyCode; BeforeRepeat
// (when given) runs before each repetition and may end the run by raising.
// Returns the last answer.
int RepeatWhileBusy(TDriver &Driver, int (TDriver::*Method)(), int BusyCode,
                    const std::function<void()> &BeforeRepeat = {});

// The start of a run: LockPort, the device's state, and a document left
// open (a run stopped in the middle of a receipt) cancelled; each checked.
void LockPortAndCancelDocument(TDriver &Driver);
