#include "EmuDocumentPrinting.h"

#include "EmuBooks.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"

namespace {

class TDocumentPrinting : public TEmuBooksListener
{
public:
    int documentForming(TEmuCall &call, const TEmuFNDocument &doc) override
    {
        return EmuFNPrint(call.dev, EmuFNPrintedLines(doc));
    }
};

} // namespace

TEmuBooksListener &EmuDocumentPrintingFollower()
{
    static TDocumentPrinting follower;
    return follower;
}
