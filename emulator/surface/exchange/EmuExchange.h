#pragma once
// Raw exchange area: ExchangeBytes sends the bytes in TransferBytes to the
// device as one protocol command and puts the device's answer back into
// TransferBytes. BinaryConversion 1: both are hex text (answer: two upper-case
// digits per byte, one space between bytes); 0: 8-bit text, one character per
// byte. The result code is the device's error byte (0 on success) or a
// driver code (negative) when the request could not be sent at all.
//
// A command is its code (one byte; two for the FE and FF groups) followed by
// its arguments; most arguments start with the 4-byte password. The answer
// is the code, the error byte and the answer data; an unknown code is
// answered by the code and 37h (55, command not supported). The FE service
// group answers its data alone on success (see docs/virtual-register.md).
//
// Each device area adds its raw commands with one EmuRegisterRawCommand call
// from its Register function.

#include "EmuBytes.h"
#include "EmuCall.h"

#include <functional>

struct TEmuRawCommand
{
    TEmuCall &call;
    QByteArray code;   // the command code as registered
    QByteArray args;   // the bytes after the code
    QByteArray answer; // answer data, sent after the code and the error byte
    bool bare = false; // on success the answer is the data alone

    // The password at the start of the arguments; false when too short.
    bool password(int *value) const;
};

// Returns the device's error byte (0 on success) or a negative driver code.
using TEmuRawHandler = int (*)(TEmuRawCommand &raw);

// Adds a raw command; a later registration of the same code replaces the
// earlier one. The longest registered code that starts the request wins.
void EmuRegisterRawCommand(const QByteArray &code, TEmuRawHandler handler);

// Runs the handler of a driver method as part of a raw command, with the
// command's password, and lets `collect` read the properties it produced;
// afterwards the driver object's properties are exactly as before, so a raw
// command changes nothing but TransferBytes. `frame` receives the bytes the
// method exchanged. Returns the method's code, or 55 when no area handles it.
int EmuRunMethodForRaw(TEmuRawCommand &raw, TarvoMember method, int password, QByteArray *frame,
                       const std::function<void(const TEmuCall &)> &collect = {});

void RegisterEmuExchange(TEmuMethodTable &table);
