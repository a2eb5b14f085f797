#pragma once
// Archive export of the FN: documents read one by one in a reading session
// and saved to a file (format: EmuFNArchiveFile.h).
//
// Driver methods:
//   FNBeginReadArchive: starts a session on the fitted FN, forgetting the
//     documents of an earlier one; 2 before the first registration (no
//     archive yet).
//   FNReadArchiveItem (DocumentNumber): reads the document into the session
//     and reports it as FNFindDocument does; 8 when there is no such
//     document, 2 without a session (or when another FN was fitted since).
//   FNSaveArchive (FileName, FNArchiveType 0 binary / 1 text, MarkingOnly):
//     writes the documents read in the session, in number order, each once;
//     with MarkingOnly only the receipts that carry a product code (tag
//     1162) or a marking code (tag 2000), in an item or on their own. The
//     header names the FN, and the registration number and INN of its last
//     registration. The file is written whole or not at all (a temporary
//     file renamed at the end): a path that cannot be written answers -60
//     with the system's reason. 2 without a session, 8 when it read no
//     document, -22 for another FNArchiveType or no file name. The session
//     stays, so the same documents may be saved again in the other kind.
//     The driver's own work: no link needed.
//
// State key: fn.archiveRead, [FN serial number, [first, last, first, last,
// ...]] the numbers read in the session as ranges, so a long sequential
// read keeps one range.

#include "EmuCall.h"

namespace EmuFNArchiveKey {
inline const char *const Session = "fn.archiveRead";
} // namespace EmuFNArchiveKey

namespace EmuFNArchiveType {
constexpr int Binary = 0;
constexpr int Text = 1;
} // namespace EmuFNArchiveType

void RegisterEmuFNArchiveExport(TEmuMethodTable &table);
