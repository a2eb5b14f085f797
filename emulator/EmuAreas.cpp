// The device areas of the virtual cash register; each registers its methods.
#include "EmuCall.h"
#include "EmuConnection.h"
#include "EmuExchange.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuFNRegistration.h"
#include "EmuPrinting.h"
#include "EmuPropertiesDialog.h"
#include "EmuShift.h"
#include "EmuStatus.h"
#include "EmuTables.h"
#include "EmuTags.h"

// Lets each device area add its methods to the table, one after another. An area whose
// registration is not called here contributes no methods.
void RegisterEmuAreas(TEmuMethodTable &table)
{
    RegisterEmuConnection(table);
    RegisterEmuPrinting(table);
    RegisterEmuExchange(table);
    RegisterEmuStatus(table);
    RegisterEmuTables(table);
    RegisterEmuTags(table);
    RegisterEmuPropertiesDialog(table);
    RegisterEmuFN(table);
    RegisterEmuFNArchive(table);
    RegisterEmuFNRegistration(table);
    RegisterEmuShift(table);
}
