#pragma once
// TDisconnectGuard: ends a handler's device work with the shared driver
// disconnected, on every path out of the handler (return or exception), so
// the device port is free between the wizard's steps.
//
//   void TfmSome::Next()
//   {
//       TDisconnectGuard disconnect;
//       Check(Driver().GetECRStatus());
//       ...
//   }
//
// The registration and closing sequences keep the connection from one step
// to the next: they switch the guard off (SetEnabled(false)) once the
// connection is to stay, or create it switched off.

class TDisconnectGuard
{
public:
    explicit TDisconnectGuard(bool Enabled = true) : FEnabled(Enabled) {}
    // Disconnects the shared driver, when it exists and the guard is on. A
    // failing disconnect is not reported: the handler's own outcome counts.
    ~TDisconnectGuard();

    TDisconnectGuard(const TDisconnectGuard &) = delete;
    TDisconnectGuard &operator=(const TDisconnectGuard &) = delete;

    void SetEnabled(bool Enabled) { FEnabled = Enabled; }
    bool Enabled() const { return FEnabled; }

private:
    bool FEnabled;
};
