#pragma once
// The printer follows the fiscal books: every document is printed on the
// tape in the FN's font, and cut, before the FN stores it, so a printer that
// cannot print (no paper, busy) stops the document.

class TEmuBooksListener;
TEmuBooksListener &EmuDocumentPrintingFollower();
