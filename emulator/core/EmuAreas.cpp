// The device areas of the virtual cash register; each registers its methods.
#include "EmuCall.h"
#include "EmuClock.h"
#include "EmuDump.h"
#include "EmuService.h"
#include "EmuConnection.h"
#include "EmuExchange.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuFNArchiveExport.h"
#include "EmuFNRegistration.h"
#include "EmuLink.h"
#include "EmuPortLock.h"
#include "EmuMarking.h"
#include "EmuOFD.h"
#include "EmuPrinting.h"
#include "EmuReceipts.h"
#include "EmuRegisters.h"
#include "EmuReports.h"
#include "EmuReset.h"
#include "EmuShift.h"
#include "EmuStatus.h"
#include "EmuTables.h"
#include "EmuTags.h"
#include "EmuUi.h"
#include "EmuVirtualPort.h"

void RegisterEmuAreas(TEmuMethodTable &table)
{
    RegisterEmuConnection(table);
    RegisterEmuPrinting(table);
    RegisterEmuExchange(table);
    RegisterEmuStatus(table);
    RegisterEmuTables(table);
    RegisterEmuTags(table);
    RegisterEmuUi(table);
    RegisterEmuFN(table);
    RegisterEmuFNArchive(table);
    RegisterEmuFNArchiveExport(table);
    RegisterEmuOFD(table);
    RegisterEmuFNRegistration(table);
    RegisterEmuShift(table);
    RegisterEmuRegisters(table);
    RegisterEmuReset(table);
    RegisterEmuLink(table);
    RegisterEmuVirtualPort(table);
    RegisterEmuReceipts(table);
    RegisterEmuReports(table);
    RegisterEmuPortLock(table);
    RegisterEmuMarking(table);
    RegisterEmuClock(table);
    RegisterEmuService(table);
    RegisterEmuDump(table);
}
