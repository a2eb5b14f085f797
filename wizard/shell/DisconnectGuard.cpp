#include "DisconnectGuard.h"

#include "untWizardDriver.h"

TDisconnectGuard::~TDisconnectGuard()
{
    if (!FEnabled || !DriverExists())
        return;
    try {
        Driver().Disconnect();
    } catch (...) {
        // Raising here could end the program while an error unwinds.
    }
}
