#pragma once
// The wizard's driver layer: its one shared driver object and the small
// driver operations that every wizard page uses.
//
// Unlike the test bench, a failed driver call here is an error with a
// message: Check raises EDriverError("Ошибка <code>, <description>"), and
// the main window shows it while the user stays on the page. Pages raise
// EDriverError for their own validation messages too, and EAbort for a
// silent stop.
//
// The test bench's facade (driver/untDriver.h) defines Driver() and
// FreeDriver() as well; a program links one of the two layers, never both.

#include "driver/Tarvo.h"
#include "driver/TarvoError.h"

#include <QString>

#include <functional>

// The shared driver object. Created by the start page through CreateDriver;
// a use before that creates it the same way (a failure raises EDriverError
// with the system's message).
TTarvo &Driver();
bool DriverExists();

// Creates the driver object unless it exists, and suspends its OFD exchange
// (the wizard's commands must not be delayed by documents being sent).
void CreateDriver();
// Destroys the driver object (the main window does this when it closes).
void FreeDriver();

// Zero: nothing. Non-zero: raises EDriverError with "Ошибка " + the code +
// ", " + the driver's ResultCodeDescription.
void Check(int ResultCode);

// The device's own number for the tables that move between models
// (TableNumber.h: 18, 19 and 24), the model parameter read as a whole
// number; others stay.
int CorrectTableNumber(int Table);

// One cell of a device table (the table number corrected as above).
int ReadTableInt(int Table, int Row, int Field);
QString ReadTableStr(int Table, int Row, int Field);
// As above, but result code 93 (no such table or field) gives 0 or "".
int ReadTableIntOrZero(int Table, int Row, int Field);
QString ReadTableStrOrEmpty(int Table, int Row, int Field);

void WriteTableStr(int Table, int Row, int Field, const QString &Text);
// Asks the device for the field's type first: a string field gets the
// value as decimal text, a number field the value itself.
void WriteTableValue(int Table, int Row, int Field, int Value);
// Writes a number into row 1 without asking for the field's type.
void WriteTableIntRow1(int Table, int Field, int Value);

// The device's busy answers: it is still printing the previous command's
// output (80) or its print buffer is full (75). The call may be repeated.
bool IsBusyCode(int ResultCode);
// Calls Call until it answers anything but busy, at most MaxRepeats further
// times, pausing PauseMs milliseconds before each repeat (0: at once).
// Returns the last answer; the caller decides what to do with it (Check).
int RepeatWhileBusy(const std::function<int()> &Call, int MaxRepeats, int PauseMs = 0);

// Sends one tag of the fiscal document (string, type 7; byte, type 0),
// repeating the call at once while the device answers busy, at most
// MaxBusyRepeats further times; the final code goes to Check.
constexpr int MaxBusyRepeats = 100;
void SendTagStr(int Tag, const QString &Text);
void SendTagByte(int Tag, int Value);

// The device uses the alternative table layout (model parameter 28).
bool CapCashCore();
// The device is model 19.
bool IsModel19();

// FFD version codes: 0 "ФФД 1.0 beta", 1 "ФФД 1.0 new", 2 "ФФД 1.05",
// 3 "ФФД 1.1", 4 "ФФД 1.2"; 255 means not chosen yet.
constexpr int FFDNotChosen = 255;
int GetFFDVersion();
void SetFFDVersion(int Code);
