#pragma once
// The port lock: LockPort and UnlockPort as a real lock between driver
// objects, in one program and across programs.
//
// A port is the device's serial port (ComNumber) or its TCP address
// (IPAddress or ComputerName, and TCPPort), of one device: each memory file
// is a device of its own, so two devices never share a port. The lock is a
// lock file per port in the user's runtime folder (XDG_RUNTIME_DIR; the
// temporary folder when there is none), "TarvoVirtual-<device>-<port>.lock",
// held through QLockFile: a program that ends without unlocking (or
// crashes) leaves a stale file that the next locker takes over.
//
// - LockPort takes the lock for the driver object. Over a serial connection
//   only the device's own port can be locked; any other COM number answers
//   -3 "Порт недоступен" at once, as a driver does for a port that is not
//   there. A port locked by another driver object (of this program or
//   another) is waited for up to the object's ConnectionTimeout (ms, at most
//   60 s); after that LockPort answers -2 "Порт занят другим приложением".
//   Locking again a port the object holds answers 0; locking another port
//   lets the first one go.
// - UnlockPort lets the lock go (0 also when the object holds none). A
//   driver object that is destroyed lets its lock go too.
// - While another driver object holds the port, every device command of an
//   object on that port waits the same way and then answers -2; the
//   holder's commands go on. Commands of the driver's own (no device) never
//   wait.
//
// The waiting happens before the command takes the device, so the holder is
// never held up by the objects waiting for it.

#include "EmuCall.h"

// Called by the dispatcher before a method takes the device: takes or lets go
// the lock for LockPort / UnlockPort, waits for the port for a device
// command. Returns 0 or the code to answer instead of running the method.
int EmuPortLockGate(TEmuDriverObject &drv, TarvoMember method, const TEmuMethod &entry);
// Lets go whatever lock the driver object holds (its destruction).
void EmuPortLockRelease(TEmuDriverObject &drv);

void RegisterEmuPortLock(TEmuMethodTable &table);
