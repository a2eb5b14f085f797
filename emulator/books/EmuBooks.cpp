/*
 * Keeps one list of book followers for the whole program and passes each book event to them in the
 * order they were added. commandBegins and documentForming stop at the first follower that answers
 * a nonzero code, so later followers never hear of a refused command or document. documentFormed
 * asks every follower because the document is already stored. The cancellation and FN-reset
 * notices go to all followers and expect no answer.
 */
#include "EmuBooks.h"

#include <QVector>

namespace {

QVector<TEmuBooksListener *> &listeners()
{
    // The function-local static is built on first use, so listeners can be added before any other
    // static state of this file exists.
    static QVector<TEmuBooksListener *> list;
    return list;
}

} // namespace

void EmuBooksAddListener(TEmuBooksListener *listener)
{
    // A follower added twice is kept once and so is told each event only once.
    if (!listeners().contains(listener))
        listeners().append(listener);
}

int EmuBooksCommandBegins(TEmuCall &call)
{
    for (TEmuBooksListener *l : std::as_const(listeners()))
        if (const int code = l->commandBegins(call))
            return code;
    return EmuCode::Ok;
}

int EmuBooksDocumentForming(TEmuCall &call, const TEmuFNDocument &doc)
{
    for (TEmuBooksListener *l : std::as_const(listeners()))
        if (const int code = l->documentForming(call, doc))
            return code;
    return EmuCode::Ok;
}

int EmuBooksDocumentFormed(TEmuCall &call, const TEmuFNDocument &doc)
{
    // Every follower runs even after one answers a code; only the first nonzero code is kept for
    // the command to answer.
    int first = EmuCode::Ok;
    for (TEmuBooksListener *l : std::as_const(listeners())) {
        const int code = l->documentFormed(call, doc);
        if (first == EmuCode::Ok)
            first = code;
    }
    return first;
}

void EmuBooksReceiptCancelled(TEmuDevice &device)
{
    for (TEmuBooksListener *l : std::as_const(listeners()))
        l->receiptCancelled(device);
}

void EmuBooksFNForgotten(TEmuDevice &device)
{
    for (TEmuBooksListener *l : std::as_const(listeners()))
        l->fnForgotten(device);
}
