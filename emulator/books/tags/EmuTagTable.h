#pragma once
// The one table of the fiscal tags the virtual cash register knows: every
// tag of the fiscal data formats 1.05, 1.1 and 1.2 that its documents hold
// or that the programs send it (registration and re-registration reports,
// shift reports, receipts and BSO, correction receipts and their basis,
// the calculation-state report, the closing of the fiscal mode, the OFD's
// acknowledgements, marking codes and notifications, agent, supplier,
// customer, industry and operation composites), with the tax totals this
// device numbers itself (1119-1122, the rates 5 %, 7 %, 5/105 and 7/107).
//
// Each tag has its number, its name, its type (EmuTagType), the most bytes
// its value takes, the label the document text prints it under and how it
// shows its value there; a composite (STLV) lists its member tags. What
// reads the table: FNGetTagDescription, the length checks of the tag
// commands (EmuTags), the document text and the printed documents
// (EmuFNArchive), and the nesting of a composite's members
// (EmuTlvNestMembers).

#include <QByteArray>
#include <QString>
#include <QVector>

namespace EmuTagType {
constexpr int Byte = 0;
constexpr int UInt16 = 1;
constexpr int UInt32 = 2;
constexpr int VLN = 3;
constexpr int BitField = 5;
constexpr int UnixTime = 6;
constexpr int String = 7;
constexpr int STLV = 8;
constexpr int ByteArray = 9;
constexpr int FVLN = 11;
} // namespace EmuTagType

// How the document text shows a tag's value.
enum class TEmuTagView {
    String,     // text in code page 866
    Number,     // an unsigned number
    Time,       // a date and time (dd.MM.yyyy hh:mm)
    Flag,       // the label alone: the tag is there only when the flag is set
    Sign,       // the fiscal sign (the last four bytes, big-endian)
    TaxSystems, // the names of the tax systems of a bit mask
    Ffd,        // an FFD version code as its number ("1.2")
    Amount,     // kopecks as roubles with two decimals
    Fvln,       // a decimal number with its point
    Composite,  // its name, then its members one step indented
    Bytes,      // hex bytes
};

struct TEmuTagInfo
{
    int number = 0;
    int type = EmuTagType::ByteArray;
    int length = 0; // the most bytes the value takes
    QString name;   // the tag's name, as FNGetTagDescription gives it
    QString label;  // what the document text prints it under
    TEmuTagView view = TEmuTagView::Bytes;
    QVector<int> members; // a composite's member tags, in their usual order
};

// Every tag of the table, in number order.
const QVector<TEmuTagInfo> &EmuTagTable();
// The tag `number`; nullptr for a tag the table does not hold.
const TEmuTagInfo *EmuFindTag(int number);
// Whether the table holds `number` as a composite (STLV).
bool EmuTagIsComposite(int number);

// Gathers the members of `composite` (as the table lists them) that stand
// at the top level of a chain of TLVs into that composite: in their order,
// placed where the first of them stood. A composite already in the chain
// takes them as further members after its own, at the first of its place
// and theirs. A chain without such members, one that is no chain of
// complete TLVs, or a composite that would outgrow one TLV comes back as
// it was.
QByteArray EmuTlvNestMembers(const QByteArray &chain, int composite);
