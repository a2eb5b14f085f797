#pragma once
// Run-time loading of the driver component. The library that plays the part
// of the driver's registered class is, in order: the program's --driver
// option, the TARVO_COMPONENT environment variable, the setting
// "Component/Library" (organisation "QV", application "Tarvo"), the bundled
// virtual cash register. A bare name (TarvoVirtual, libTarvoVirtual.so) is
// looked up beside the program, then in the installed component folder
// (<prefix>/lib/kelvar, found relative to the program); a path is taken as
// it is.

#include "ITarvo51.h"
#include "TarvoError.h"

#include <functional>
#include <memory>

namespace TarvoComponent {

// Creates one driver object; throws EDriverError with the system's message
// when the library is missing, broken or built for another member table.
std::shared_ptr<ITarvo51> Create();

QString ConfiguredLibrary();
QString DefaultLibrary();
void SetConfiguredLibrary(const QString &path);
// The library named on the command line, for this run only (not saved).
void SetCommandLineLibrary(const QString &path);

// Tests replace the component with their own (an empty function restores
// loading from the library).
using Factory = std::function<ITarvo51 *()>;
void SetFactoryOverride(Factory factory);

} // namespace TarvoComponent
