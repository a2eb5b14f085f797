// The device areas of the virtual cash register; each registers its methods.
#include "EmuCall.h"
#include "EmuConnection.h"

void RegisterEmuAreas(TEmuMethodTable &table)
{
    RegisterEmuConnection(table);
}
