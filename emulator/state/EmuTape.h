#pragma once
// The paper tape of the virtual cash register: every printed line, paper
// feed, cut and picture is one record in the device's memory file, so the
// tape survives restarts and every program on the same device sees it.
//
// Writers (the print commands of every area) go through TEmuDevice: their
// records land in the running command's transaction, so a command that fails
// to save leaves nothing on the tape. Readers with a connection of their own
// (the tape window) use the TEmuStore overloads.
//
// One record is one line of paper: a feed of 15 lines is 15 records. The
// tape keeps its last "tape.MaxLines" device value records (default
// EmuTapeDefaultMaxLines); older ones are trimmed as new ones arrive.
//
// Each record takes the printer's time (EmuPrinter.h): while the printer is
// busy with another command's records, the writers answer 50h and write
// nothing.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TEmuDevice;
class TEmuStore;

namespace EmuTapeKind {
constexpr int Line = 0;    // a printed text line
constexpr int Feed = 1;    // an empty line of paper fed
constexpr int Cut = 2;     // the cutter: text "full" or "partial"
constexpr int Picture = 3; // a graphic or barcode: text is its caption
} // namespace EmuTapeKind

constexpr int EmuTapeDefaultMaxLines = 20000;

struct TEmuTapeRecord
{
    qint64 id = 0;
    int document = 0; // number of the document the line belongs to, 0 when none
    int font = 0;
    QString text;
    int kind = EmuTapeKind::Line;
    QDateTime time;
};

// Creates the tape's table when the memory file has none yet.
bool EmuTapeEnsureSchema(TEmuStore &store);

// Each returns EmuCode::Ok, EmuCode::PrinterBusy or EmuCode::DatabaseError.
int EmuTapePrint(TEmuDevice &device, const QString &line, int font, int document = 0);
int EmuTapePrintLines(TEmuDevice &device, const QStringList &lines, int font, int document = 0);
int EmuTapeFeed(TEmuDevice &device, int lines);
int EmuTapeCut(TEmuDevice &device, bool partial = false);
int EmuTapePicture(TEmuDevice &device, const QString &caption, int document = 0);

// The newest `count` records with an id above `afterId`, oldest first. An
// empty result with *ok false means the memory could not be read.
QVector<TEmuTapeRecord> EmuTapeReadLast(TEmuStore &store, int count, qint64 afterId = 0, bool *ok = nullptr);
// Smallest and largest id on the tape (both 0 when it is empty).
bool EmuTapeIdRange(TEmuStore &store, qint64 *first, qint64 *last);
// Removes every record.
bool EmuTapeClear(TEmuStore &store);
// The largest id on the tape, 0 when empty (used to mark a position).
qint64 EmuTapeLastId(TEmuStore &store);

// Text lines after `afterId` (the print buffer starts after the last cut
// or buffer clearing): how many there are, and the one at a 0-based index.
int EmuTapeCountLines(TEmuStore &store, qint64 afterId, bool *ok = nullptr);
bool EmuTapeLineAt(TEmuStore &store, qint64 afterId, int index, TEmuTapeRecord *record);
// The id of the newest cut record, 0 when there is none.
qint64 EmuTapeLastCutId(TEmuStore &store);
