/*
 * Stores the paper tape as rows of one SQL table. The device-side writers pack their lines, feeds,
 * cuts and pictures into pending records. append first asks EmuPrinter for printing time, then
 * inserts the records and trims the tape to its length limit. The store-side readers select
 * records or count them by id. Every entry point first makes sure the table and its index exist,
 * so a fresh memory file reads as an empty tape.
 */
#include "EmuTape.h"

#include "EmuDevice.h"
#include "EmuErrors.h"
#include "EmuPrinter.h"

#include <algorithm>

namespace {

const char *const kSchema = "CREATE TABLE IF NOT EXISTS tape ("
                            " id INTEGER PRIMARY KEY AUTOINCREMENT," // never reused, so readers can follow by id
                            " document INTEGER NOT NULL DEFAULT 0,"
                            " font INTEGER NOT NULL DEFAULT 0,"
                            " text TEXT NOT NULL DEFAULT '',"
                            " kind INTEGER NOT NULL DEFAULT 0,"
                            " time TEXT NOT NULL)";

// Must list the columns in the order recordOf reads them.
const char *const kColumns = "id, document, font, text, kind, time";

struct TPendingRecord
{
    int kind;
    int font;
    int document;
    QString text;
};

// A setting of 0 or below still keeps one record.
int maxLines(const TEmuDevice &device)
{
    return std::max(1, device.intValue(QStringLiteral("tape.MaxLines"), EmuTapeDefaultMaxLines));
}

// Appends the records and trims the oldest beyond the length limit. The
// device's command transaction makes the whole batch atomic.
int append(TEmuDevice &device, const QVector<TPendingRecord> &records)
{
    // A printer still printing what another command gave it takes nothing.
    if (const int code = EmuPrinter::Take(device, int(records.size())))
        return code;
    TEmuStore &store = device.store();
    if (!EmuTapeEnsureSchema(store))
        return EmuCode::DatabaseError;
    // The whole batch shares one timestamp.
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const QString insert = QStringLiteral("INSERT INTO tape (document, font, text, kind, time) VALUES (?, ?, ?, ?, ?)");
    // Every record is inserted before trimming, so a batch longer than the limit keeps only its
    // own last records: with MaxLines 3 and ids reaching 10, the records up to id 7 go.
    for (const TPendingRecord &r : records) {
        if (!store.exec(insert, {r.document, r.font, r.text, r.kind, now}))
            return EmuCode::DatabaseError;
    }
    // Ids are never reused, so the newest N records are those within N of the
    // largest id.
    if (!store.exec(QStringLiteral("DELETE FROM tape WHERE id <= (SELECT MAX(id) FROM tape) - ?"), {maxLines(device)}))
        return EmuCode::DatabaseError;
    return EmuCode::Ok;
}

// Reads a row in kColumns order; the time text is the ISO form that append wrote.
TEmuTapeRecord recordOf(const QVariantList &row)
{
    TEmuTapeRecord r;
    r.id = row.value(0).toLongLong();
    r.document = row.value(1).toInt();
    r.font = row.value(2).toInt();
    r.text = row.value(3).toString();
    r.kind = row.value(4).toInt();
    r.time = QDateTime::fromString(row.value(5).toString(), Qt::ISODateWithMs);
    return r;
}

QVector<TEmuTapeRecord> select(TEmuStore &store, const QString &sql, const QVariantList &params, bool *ok)
{
    QVector<QVariantList> rows;
    // When the schema or the query fails, rows stays empty, so callers get an empty list and must
    // check *ok to tell failure from an empty tape.
    const bool done = EmuTapeEnsureSchema(store) && store.exec(sql, params, &rows);
    if (ok)
        *ok = done;
    QVector<TEmuTapeRecord> out;
    out.reserve(rows.size());
    for (const auto &row : std::as_const(rows))
        out.append(recordOf(row));
    return out;
}

} // namespace

bool EmuTapeEnsureSchema(TEmuStore &store)
{
    // The index finds the last cut without scanning the whole tape.
    return store.ensureSchema(QString::fromLatin1(kSchema)) &&
           store.ensureSchema(QStringLiteral("CREATE INDEX IF NOT EXISTS tape_kind ON tape (kind, id)"));
}

int EmuTapePrint(TEmuDevice &device, const QString &line, int font, int document)
{
    return append(device, {{EmuTapeKind::Line, font, document, line}});
}

int EmuTapePrintLines(TEmuDevice &device, const QStringList &lines, int font, int document)
{
    QVector<TPendingRecord> records;
    records.reserve(lines.size());
    for (const QString &line : lines)
        records.append({EmuTapeKind::Line, font, document, line});
    return append(device, records);
}

// A feed of 0 or fewer lines writes nothing and never asks the printer for time.
int EmuTapeFeed(TEmuDevice &device, int lines)
{
    if (lines <= 0)
        return EmuCode::Ok;
    // Each fed line is its own record, so a feed of 15 takes 15 line-times of the printer.
    return append(device, QVector<TPendingRecord>(lines, TPendingRecord{EmuTapeKind::Feed, 0, 0, QString()}));
}

int EmuTapeCut(TEmuDevice &device, bool partial)
{
    return append(device, {{EmuTapeKind::Cut, 0, 0, partial ? QStringLiteral("partial") : QStringLiteral("full")}});
}

int EmuTapePicture(TEmuDevice &device, const QString &caption, int document)
{
    return append(device, {{EmuTapeKind::Picture, 0, document, caption}});
}

QVector<TEmuTapeRecord> EmuTapeReadLast(TEmuStore &store, int count, qint64 afterId, bool *ok)
{
    // DESC with LIMIT picks the newest records, and the reverse puts them back in order: ids 1 to
    // 10 with count 3 give 10, 9, 8, returned as 8, 9, 10. A negative count reads nothing.
    QVector<TEmuTapeRecord> out = select(
        store, QStringLiteral("SELECT %1 FROM tape WHERE id > ? ORDER BY id DESC LIMIT ?").arg(QLatin1String(kColumns)),
        {afterId, std::max(0, count)}, ok);
    std::reverse(out.begin(), out.end());
    return out;
}

bool EmuTapeIdRange(TEmuStore &store, qint64 *first, qint64 *last)
{
    QVector<QVariantList> rows;
    if (!EmuTapeEnsureSchema(store)
        // Two subqueries: SQLite finds MIN and MAX of the key at once only
        // when each stands alone; together they scan the whole tape.
        || !store.exec(
               QStringLiteral("SELECT IFNULL((SELECT MIN(id) FROM tape), 0), IFNULL((SELECT MAX(id) FROM tape), 0)"),
               {}, &rows) ||
        rows.isEmpty())
        return false;
    *first = rows.first().value(0).toLongLong();
    *last = rows.first().value(1).toLongLong();
    return true;
}

bool EmuTapeClear(TEmuStore &store)
{
    return EmuTapeEnsureSchema(store) && store.exec(QStringLiteral("DELETE FROM tape"));
}

qint64 EmuTapeLastId(TEmuStore &store)
{
    qint64 first = 0, last = 0;
    // Returns 0 both for an empty tape and for a failed read.
    return EmuTapeIdRange(store, &first, &last) ? last : 0;
}

int EmuTapeCountLines(TEmuStore &store, qint64 afterId, bool *ok)
{
    QVector<QVariantList> rows;
    const bool done = EmuTapeEnsureSchema(store) &&
                      store.exec(QStringLiteral("SELECT COUNT(*) FROM tape WHERE kind = ? AND id > ?"),
                                 {EmuTapeKind::Line, afterId}, &rows) &&
                      !rows.isEmpty();
    if (ok)
        *ok = done;
    return done ? rows.first().value(0).toInt() : 0;
}

bool EmuTapeLineAt(TEmuStore &store, qint64 afterId, int index, TEmuTapeRecord *record)
{
    bool ok = false;
    const QVector<TEmuTapeRecord> found =
        select(store,
               QStringLiteral("SELECT %1 FROM tape WHERE kind = ? AND id > ? ORDER BY id LIMIT 1 OFFSET ?")
                   .arg(QLatin1String(kColumns)),
               {EmuTapeKind::Line, afterId, index}, &ok);
    // An index past the last line and a failed read both give false, and *record stays untouched.
    if (!ok || found.isEmpty())
        return false;
    *record = found.first();
    return true;
}

qint64 EmuTapeLastCutId(TEmuStore &store)
{
    QVector<QVariantList> rows;
    // MAX over the rows of one kind is served by the (kind, id) index; the result is 0 when there
    // is no cut or the read fails.
    if (!EmuTapeEnsureSchema(store) ||
        !store.exec(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM tape WHERE kind = ?"), {EmuTapeKind::Cut}, &rows) ||
        rows.isEmpty())
        return 0;
    return rows.first().value(0).toLongLong();
}
