// The device areas of the virtual cash register, each registering its
// methods, and the followers of the fiscal books, in the order they learn of
// a document: the document counter, the printer (which may still stop it),
// the OFD queue, the notifications of sale of marked goods.
#include "EmuAreas.h"

#include "EmuBooks.h"
#include "EmuClock.h"
#include "EmuConnection.h"
#include "EmuDocumentPrinting.h"
#include "EmuDump.h"
#include "EmuExchange.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuFNArchiveExport.h"
#include "EmuFNRegistration.h"
#include "EmuFNService.h"
#include "EmuLink.h"
#include "EmuMarking.h"
#include "EmuMarkingFollower.h"
#include "EmuOFD.h"
#include "EmuPortLock.h"
#include "EmuPrinting.h"
#include "EmuReceipts.h"
#include "EmuRegisters.h"
#include "EmuReports.h"
#include "EmuReset.h"
#include "EmuService.h"
#include "EmuShift.h"
#include "EmuStatus.h"
#include "EmuTables.h"
#include "EmuTags.h"
#include "EmuUi.h"
#include "EmuVirtualPort.h"

namespace {

void registerAreas(TEmuMethodTable &table)
{
    EmuBooksAddListener(&EmuDocumentCounterFollower());
    EmuBooksAddListener(&EmuDocumentPrintingFollower());
    EmuBooksAddListener(&EmuOFDFollower());
    EmuBooksAddListener(&EmuMarkingFollower());

    RegisterEmuConnection(table);
    RegisterEmuPrinting(table);
    RegisterEmuExchange(table);
    RegisterEmuStatus(table);
    RegisterEmuTables(table);
    RegisterEmuTags(table);
    RegisterEmuUi(table);
    RegisterEmuFN(table);
    RegisterEmuFNService(table);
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

} // namespace

const TEmuMethodTable &EmuMethods()
{
    static const TEmuMethodTable table = [] {
        TEmuMethodTable t;
        registerAreas(t);
        return t;
    }();
    return table;
}
