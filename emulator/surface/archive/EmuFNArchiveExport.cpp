/*
 * Implements the archive-export driver methods around one stored session. beginReadArchive stores
 * an empty session for the fitted FN. readArchiveItem looks up each requested document, reports it
 * and adds its number to the session's ranges. saveArchive gathers the documents of those ranges
 * into a file and writes it. sessionOf and storeSession turn the device key into a serial plus
 * ranges and back, and sessionOf refuses once the stored serial no longer matches the fitted FN.
 */
#include "EmuFNArchiveExport.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuFNArchiveFile.h"

#include "common/FileUtils.h"

#include <algorithm>

namespace {

using TRange = std::pair<int, int>;

QString sessionKey() { return QLatin1String(EmuFNArchiveKey::Session); }

struct TSession
{
    QString fn;
    QVector<TRange> ranges; // sorted, neither overlapping nor touching
};

// The session of the fitted FN; 2 (with the reason) when there is none.
int sessionOf(TEmuCall &call, TSession *session)
{
    const QVariantList stored = call.dev.value(sessionKey()).toList();
    session->fn = stored.value(0).toString();
    // Anything but a two-element list counts as no session, as does a session started on another
    // FN.
    if (stored.size() != 2 || session->fn != EmuFNSerial(call.dev)) {
        call.setDetail(QStringLiteral("чтение архива не начато (FNBeginReadArchive)"));
        return EmuCode::FnBadState;
    }
    const QVariantList flat = stored.value(1).toList();
    // Bounds are read in pairs; an odd trailing element is ignored.
    for (int k = 0; k + 1 < flat.size(); k += 2)
        session->ranges.append({flat[k].toInt(), flat[k + 1].toInt()});
    return EmuCode::Ok;
}

void storeSession(TEmuDevice &dev, const TSession &session)
{
    // The ranges are flattened to first, last, first, last, ... to match the key's stored form.
    QVariantList flat;
    for (const TRange &r : session.ranges)
        flat << r.first << r.second;
    dev.setValue(sessionKey(), QVariantList{session.fn, flat});
}

// Adds a number to the ranges, joining the ranges it touches.
void addNumber(QVector<TRange> *ranges, int number)
{
    ranges->append({number, number});
    // Sorting puts the new single range among the others, and the loop then merges neighbours:
    // {1,3},{7,9} plus 4 becomes {1,4},{7,9}. A number already inside a range disappears in the
    // merge, so each is kept once.
    std::sort(ranges->begin(), ranges->end());
    QVector<TRange> joined;
    for (const TRange &r : std::as_const(*ranges)) {
        // Widening keeps second + 1 from overflowing at the largest int.
        if (!joined.isEmpty() && qint64(r.first) <= qint64(joined.last().second) + 1)
            joined.last().second = std::max(joined.last().second, r.second);
        else
            joined.append(r);
    }
    *ranges = joined;
}

int beginReadArchive(TEmuCall &call)
{
    // In the Ready phase the command answers FnBadState and leaves any earlier session as stored.
    if (EmuFNPhaseOf(call.dev) == EmuFNPhase::Ready)
        return EmuCode::FnBadState;
    // Starting again replaces the whole session, with no ranges, for the FN fitted now.
    storeSession(call.dev, TSession{EmuFNSerial(call.dev), {}});
    return EmuCode::Ok;
}

int readArchiveItem(TEmuCall &call)
{
    TSession session;
    if (const int code = sessionOf(call, &session))
        return code;
    const int number = call.i(TarvoMember::DocumentNumber);
    TEmuFNDocument doc;
    bool found = false;
    // A failed lookup is a DatabaseError, and a missing document is FnNoData; neither changes the
    // session.
    if (!EmuFNArchiveFind(call.dev, session.fn, number, &doc, &found))
        return EmuCode::DatabaseError;
    if (!found)
        return EmuCode::FnNoData;
    EmuFNReportDocument(call, doc);
    // The number is recorded only after the document has been reported.
    addNumber(&session.ranges, number);
    storeSession(call.dev, session);
    return EmuCode::Ok;
}

// The file's contents: the session's documents, its FN and the data of the
// FN's last registration.
int collect(TEmuCall &call, const TSession &session, bool markingOnly, TEmuFNArchiveFile *file)
{
    TEmuDevice &dev = call.dev;
    file->fnSerial = session.fn;
    file->markingOnly = markingOnly;
    QVector<TEmuFNDocument> registrations;
    if (!EmuFNArchiveRegistrations(dev, session.fn, &registrations))
        return EmuCode::DatabaseError;
    // Without any registration, the INN and registration number in the header keep their defaults.
    if (!registrations.isEmpty()) {
        file->inn = registrations.last().fields.value(QStringLiteral("INN")).toString();
        file->rnm = registrations.last().fields.value(QStringLiteral("KKTRegistrationNumber")).toString();
    }
    // The ranges are sorted and disjoint, so they are visited in ascending number order.
    for (const TRange &r : session.ranges) {
        QVector<TEmuFNDocument> docs;
        if (!EmuFNArchiveRange(dev, session.fn, r.first, r.second, &docs))
            return EmuCode::DatabaseError;
        // With markingOnly, documents without marking are skipped, and the file may end up with no
        // documents at all.
        for (const TEmuFNDocument &doc : std::as_const(docs))
            if (!markingOnly || EmuFNDocumentHasMarking(doc))
                file->documents.append(doc);
    }
    return EmuCode::Ok;
}

int writeWhole(TEmuCall &call, const QString &name, const QByteArray &data)
{
    QString error;
    if (!SaveFileData(name, data, &error)) {
        // The detail names the path along with the reason the system gave.
        call.setDetail(QStringLiteral("%1: %2").arg(name, error));
        return EmuCode::FileError;
    }
    return EmuCode::Ok;
}

int saveArchive(TEmuCall &call)
{
    const int type = call.i(TarvoMember::FNArchiveType);
    const QString name = call.s(TarvoMember::FileName);
    // The arguments are checked before the session, so a bad type or name answers BadArgument even
    // when no session exists.
    if (type != EmuFNArchiveType::Binary && type != EmuFNArchiveType::Text) {
        call.setDetail(QStringLiteral("тип архива %1: допустимы 0 (двоичный) и 1 (текстовый)").arg(type));
        return EmuCode::BadArgument;
    }
    if (name.trimmed().isEmpty()) {
        call.setDetail(QStringLiteral("не указано имя файла"));
        return EmuCode::BadArgument;
    }
    TSession session;
    if (const int code = sessionOf(call, &session))
        return code;
    // The session must hold at least one number; otherwise the answer is FnNoData.
    if (session.ranges.isEmpty()) {
        call.setDetail(QStringLiteral("не прочитано ни одного документа (FNReadArchiveItem)"));
        return EmuCode::FnNoData;
    }
    TEmuFNArchiveFile file;
    if (const int code = collect(call, session, call.b(TarvoMember::MarkingOnly), &file))
        return code;
    return writeWhole(call, name,
                      type == EmuFNArchiveType::Binary ? EmuFNArchiveFileBytes(file) : EmuFNArchiveFileText(file));
}

} // namespace

void RegisterEmuFNArchiveExport(TEmuMethodTable &table)
{
    table.add(TarvoMember::FNBeginReadArchive, &EmuFNCommand<0x24, &beginReadArchive>);
    table.add(TarvoMember::FNReadArchiveItem, &EmuFNCommand<0x25, &readArchiveItem>);
    // Saving is registered directly rather than through EmuFNCommand, with the EmuReadOnly and
    // EmuOffline flags.
    table.add(TarvoMember::FNSaveArchive, &saveArchive, EmuReadOnly | EmuOffline);
}
