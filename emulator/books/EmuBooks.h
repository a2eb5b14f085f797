#pragma once
// The fiscal books tell whoever follows them what they do: the OFD queue,
// the printing of documents, the register counters and the notifications of
// sale learn through this interface that an FN command begins, that a
// document is formed and that an open receipt was cancelled, so the books
// never call them by name. The core adds the followers once, in a
// fixed order, before the first command runs.

#include "EmuCall.h"

struct TEmuFNDocument;

class TEmuBooksListener
{
public:
    virtual ~TEmuBooksListener() = default;

    // An FN command begins: the follower catches up with the time that has
    // passed (the OFD acknowledges what is due), as far as the driver object
    // that runs the command lets it. Returns 0 or the code that stops the
    // command.
    virtual int commandBegins(TEmuCall &call) { return EmuCode::Ok; }
    // A document is about to be stored: the follower may still refuse it
    // (a printer that cannot print stops the document before the FN has it).
    virtual int documentForming(TEmuCall &call, const TEmuFNDocument &doc) { return EmuCode::Ok; }
    // The document is stored and numbered. Returns 0 or the code the command
    // answers (the document stays made).
    virtual int documentFormed(TEmuCall &call, const TEmuFNDocument &doc) { return EmuCode::Ok; }
    // The open receipt was cancelled: no document is formed for it, and
    // what the follower gathered for it goes.
    virtual void receiptCancelled(TEmuDevice &device) {}
    // Another FN is fitted, or the FN went back to its factory state: what
    // the follower kept of the FN goes with it.
    virtual void fnForgotten(TEmuDevice &device) {}
};

// Adds a follower; listeners live as long as the program.
void EmuBooksAddListener(TEmuBooksListener *listener);

// Each asks every follower in the order they were added and stops at the
// first code that is not 0 (documentFormed asks them all and answers the
// first such code).
int EmuBooksCommandBegins(TEmuCall &call);
int EmuBooksDocumentForming(TEmuCall &call, const TEmuFNDocument &doc);
int EmuBooksDocumentFormed(TEmuCall &call, const TEmuFNDocument &doc);
// Tells every follower that the open receipt was cancelled.
void EmuBooksReceiptCancelled(TEmuDevice &device);
// Tells every follower that the FN's data is gone (EmuFNFactoryState).
void EmuBooksFNForgotten(TEmuDevice &device);
