#pragma once
// Run-time loading of the driver component. The library that plays the part
// of the driver's registered class is, in order: the TARVO_COMPONENT
// environment variable, the setting "Component/Library" (organisation "QV",
// application "Tarvo"), the bundled virtual cash register beside the program.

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

// Tests replace the component with their own (an empty function restores
// loading from the library).
using Factory = std::function<ITarvo51 *()>;
void SetFactoryOverride(Factory factory);

} // namespace TarvoComponent
