#include "EmuDocumentPrinting.h"

#include "EmuBooks.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuTags.h"

namespace {

class TDocumentPrinting : public TEmuBooksListener
{
public:
    // A receipt has printed its items already, line by line as they came:
    // its document adds what the FN made of it without repeating them.
    int documentForming(TEmuCall &call, const TEmuFNDocument &doc) override
    {
        if (!isReceipt(doc.type))
            return EmuFNPrint(call.dev, EmuFNPrintedLines(doc));
        TEmuFNDocument rest = doc;
        rest.tlv = EmuTlvChainWithout(doc.tlv, kItemTag);
        return EmuFNPrint(call.dev, EmuFNPrintedLines(rest));
    }

private:
    static constexpr int kItemTag = 1059;
    static bool isReceipt(int type) { return type == EmuFNDocType::Receipt || type == EmuFNDocType::CorrectionReceipt; }
};

} // namespace

TEmuBooksListener &EmuDocumentPrintingFollower()
{
    static TDocumentPrinting follower;
    return follower;
}
