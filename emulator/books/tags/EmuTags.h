#pragma once
// Tags area: the TLV tags that the programs add to the fiscal document being
// formed.
//
// A tag travels as TLV: tag number (2 bytes, little-endian), value length
// (2 bytes, little-endian), value. The driver encodes the value from the
// properties TagNumber, TagType and the value property of that type:
//
//   type  name        value from          encoding
//   0     byte        TagValueInt         1 byte, 0..255
//   1     uint16      TagValueInt         2 bytes LE, 0..65535
//   2     uint32      TagValueInt         4 bytes LE (the 32 bits as given)
//   3     VLN         TagValueVLN         unsigned decimal text, LE, fewest bytes
//                     or TagValueBin      raw LE bytes
//   5     bit field   TagValueInt         LE, fewest bytes
//                     or TagValueBin      raw bytes
//   6     unix time   TagValueDateTime    4 bytes LE: seconds since 1970 of the
//                                         local date and time read as UTC, as
//                                         fiscal documents store them
//   7     string      TagValueStr         code page 866 (EmuCp866)
//   8     STLV        the open composite  its members' TLVs
//   9     byte array  TagValueBin         raw bytes (one character = one byte)
//   11    FVLN        TagValueFVLND       1 byte decimal-point position (0..6),
//                                         then the digits as VLN
//
// A text, byte-array or composite tag takes at most the length the tag
// table gives it (EmuTagTable, as FNGetTagDescription tells); a longer
// value is refused with the tag and its limit in the result description,
// whichever way it comes (a single tag, a member, a composite being sent,
// ready TLV data).
//
// Where a type takes one of two properties, the one the caller wrote last
// counts (the pages write one or the other; properties keep their values).
// TagValueLength between 1 and 8 is the minimum width of a VLN, an FVLN or a
// bit field taken from TagValueInt (zero bytes are added at the high end); a
// value that needs more bytes than that is refused.
//
// A composite tag (STLV) is built in the device memory under "doc.stlv"
// (FNBeginSTLVTag opens it with TagNumber, FNAddTag adds members, the two
// FNSendSTLVTag* calls close it). It keeps the tag number it was opened with.
// Tags of the document (FNSendTag, FNSendSTLVTag, FNSendTLV) are kept under
// "doc.tags", tags bound to the current operation (FNSendTagOperation,
// FNSendSTLVTagOperation, FNSendTLVOperation) under "doc.operationTags",
// each a list of complete TLVs in the order they came. The receipt and FN
// areas read them when they close their document and then clear them.

#include "EmuCall.h"
#include "EmuTagTable.h"

#include <QByteArray>
#include <QList>

// Device-memory keys of this area.
namespace EmuTagKey {
inline const char *const DocumentTags = "doc.tags";
inline const char *const OperationTags = "doc.operationTags";
inline const char *const OpenComposite = "doc.stlv";
} // namespace EmuTagKey

// Largest value of one TLV, and the most bytes of tags one document (or one
// operation) may collect; beyond either the FN answers "превышение размеров
// TLV данных".
constexpr int EmuMaxTlvValue = 0xFFFF;
constexpr int EmuMaxDocumentTags = 0xFFFF;

// One TLV: header and value (the value must not exceed EmuMaxTlvValue).
QByteArray EmuTlv(int tag, const QByteArray &value);
// An unsigned number, little-endian, in the fewest bytes (at least one),
// widened with zero bytes to minLength.
QByteArray EmuVLN(quint64 value, int minLength = 0);
// True when `data` is a chain of complete TLVs (at least one).
bool EmuIsTlvChain(const QByteArray &data);
// A chain of TLVs without its TLVs of `tag` (at the top level).
QByteArray EmuTlvChainWithout(const QByteArray &chain, int tag);

// Walks the top level of a chain of TLVs: visit(tag, value, whole TLV) for
// each complete one in order, until it returns false; a TLV cut short ends
// the walk.
template <typename F> void EmuForEachTlv(const QByteArray &chain, F visit)
{
    qsizetype pos = 0;
    while (pos + 4 <= chain.size()) {
        const int tag = quint8(chain[pos]) | (quint8(chain[pos + 1]) << 8);
        const int length = quint8(chain[pos + 2]) | (quint8(chain[pos + 3]) << 8);
        if (pos + 4 + length > chain.size())
            return;
        if (!visit(tag, chain.mid(pos + 4, length), chain.mid(pos, 4 + length)))
            return;
        pos += 4 + length;
    }
}

// The tags collected for the document / the current operation.
QList<QByteArray> EmuDocumentTags(const TEmuDevice &device);
QList<QByteArray> EmuOperationTags(const TEmuDevice &device);
// Forgets the collected document tags, the operation tags and any open
// composite (a document was closed or cancelled).
void EmuClearDocumentTags(TEmuDevice &device);
// Adds TLVs to the current operation's tags (the marking code of an item);
// FnTlvTooLarge beyond the size limit.
int EmuAddOperationTags(TEmuDevice &device, const QByteArray &tlvs);
// Forgets only the operation tags (the receipt area took them for an item).
void EmuClearOperationTags(TEmuDevice &device);

void RegisterEmuTags(TEmuMethodTable &table);
