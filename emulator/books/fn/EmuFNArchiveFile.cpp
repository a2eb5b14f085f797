/*
 * Converts the FN archive between its in-memory form and the two file kinds, and reads a binary
 * file back with every structural check. The writer lays the header fields out in the offset order
 * the format fixes, appends each record's 20-byte head and its TLV, then patches the CRC-32 into
 * offset 76. The reader recomputes that CRC through the same zeroing helper, so both sides sum
 * exactly the same bytes. Dates pass through stampOf and madeOf, which keep the wall-clock time
 * with no zone shift.
 */
#include "EmuFNArchiveFile.h"

#include "common/Checksums.h"

#include <QtEndian>

namespace {

namespace Fmt = EmuFNArchiveFormat;

constexpr int kMagicSize = 8;
constexpr int kSerialSize = 16;
constexpr int kRnmSize = 20;
constexpr int kInnSize = 12;
constexpr quint32 kMarkingOnlyFlag = 0x01;
constexpr quint16 kConfirmedFlag = 0x01;

// Latin-1 bytes are cut to `size` and padded with spaces to exactly `size`, so every header text
// field keeps its fixed width. text() trims the padding off again on reading.
QByteArray padded(const QString &text, int size)
{
    QByteArray bytes = text.toLatin1().left(size);
    return bytes + QByteArray(size - bytes.size(), ' ');
}

template <typename T> void append(QByteArray *out, T value)
{
    // Serialises `value` little-endian whatever the host's byte order. sizeof(T) fixes how many
    // bytes the field takes, so the template argument at each call decides the layout.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out->append(bytes, sizeof(T));
}

template <typename T> T read(const QByteArray &data, qsizetype offset)
{
    // There is no bounds check: callers must know that offset + sizeof(T) lies inside `data`.
    return qFromLittleEndian<T>(data.constData() + offset);
}

QString text(const QByteArray &data, int offset, int size)
{
    return QString::fromLatin1(data.mid(offset, size)).trimmed();
}

// Time stamps as the FN's tags keep them: the local date and time read as UTC.
quint32 stampOf(const QDateTime &made)
{
    // This reinterprets the time rather than converting it: local 10:00 becomes the stamp of 10:00
    // UTC, so the stored number does not depend on the device's time zone.
    return quint32(QDateTime(made.date(), made.time(), Qt::UTC).toSecsSinceEpoch());
}

QDateTime madeOf(quint32 stamp)
{
    // The inverse of stampOf: the UTC date and time are rebuilt as a local QDateTime with the same
    // wall clock.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(stamp, Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

quint32 fileCrc(const QByteArray &data)
{
    // The stored checksum is left out by summing a copy whose four bytes at CrcOffset are set to
    // 0. That is the state they had when EmuFNArchiveFileBytes computed it.
    QByteArray zeroed = data;
    qToLittleEndian(quint32(0), zeroed.data() + Fmt::CrcOffset);
    return CRC32(zeroed);
}

QString hex32(quint32 value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

// Always returns false, so a check can end with `return fail(...)`. The reason is dropped when
// `why` is null.
bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

QByteArray EmuFNArchiveFileBytes(const TEmuFNArchiveFile &file)
{
    const auto &docs = file.documents;
    // The first and last numbers of the header come from the vector's ends, not its minimum and
    // maximum, so the documents must already be in number order.
    QByteArray out(Fmt::Magic, kMagicSize);
    append<quint16>(&out, Fmt::Version);
    append<quint16>(&out, Fmt::HeaderSize);
    out += padded(file.fnSerial, kSerialSize) + padded(file.rnm, kRnmSize) + padded(file.inn, kInnSize);
    append<quint32>(&out, quint32(docs.size()));
    append<quint32>(&out, docs.isEmpty() ? 0 : quint32(docs.first().number));
    append<quint32>(&out, docs.isEmpty() ? 0 : quint32(docs.last().number));
    append<quint32>(&out, file.markingOnly ? kMarkingOnlyFlag : 0);
    append<quint32>(&out, 0); // the checksum, below
    for (const TEmuFNDocument &doc : docs) {
        append<quint32>(&out, quint32(doc.number));
        append<quint16>(&out, quint16(doc.type));
        append<quint16>(&out, doc.confirmed ? kConfirmedFlag : 0);
        append<quint32>(&out, stampOf(doc.made));
        append<quint32>(&out, doc.fiscalSign);
        append<quint32>(&out, quint32(doc.tlv.size()));
        out += doc.tlv;
    }
    // Computed last, over the whole file while the field is still 0, then written in place at
    // offset 76.
    qToLittleEndian(CRC32(out), out.data() + Fmt::CrcOffset);
    return out;
}

QByteArray EmuFNArchiveFileText(const TEmuFNArchiveFile &file)
{
    const auto &docs = file.documents;
    QStringList lines{QStringLiteral("Архив ФН %1").arg(file.fnSerial), QStringLiteral("РНМ ККТ: %1").arg(file.rnm),
                      QStringLiteral("ИНН: %1").arg(file.inn)};
    QString count = QStringLiteral("Документов: %1").arg(docs.size());
    if (!docs.isEmpty())
        count += QStringLiteral(", с %1 по %2").arg(docs.first().number).arg(docs.last().number);
    lines << count;
    if (file.markingOnly)
        lines << QStringLiteral("Только чеки с кодами маркировки");
    for (const TEmuFNDocument &doc : docs) {
        QString head = QStringLiteral("Документ %1 от %2, ФП %3")
                           .arg(doc.number)
                           .arg(doc.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                           .arg(doc.fiscalSign);
        if (doc.confirmed)
            head += QStringLiteral(", подтвержден ОФД");
        // An empty line separates each document from the one before. Its text carries tag numbers
        // because showTags is true.
        lines << QString() << head << EmuFNDocumentLines(doc, true);
    }
    // The lines are joined with CR LF, one more CR LF follows the last line, and the result is
    // encoded as UTF-8.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool EmuFNArchiveFileRead(const QByteArray &data, TEmuFNArchiveFile *file, QString *why)
{
    // At least the 80 header bytes must be present, so every fixed offset read below, up to 72 +
    // 4, stays inside the data.
    if (data.size() < Fmt::HeaderSize)
        return fail(why, QStringLiteral("файл короче заголовка (%1 байт из %2)").arg(data.size()).arg(Fmt::HeaderSize));
    if (data.left(kMagicSize) != QByteArray(Fmt::Magic, kMagicSize))
        return fail(why, QStringLiteral("это не архив ФН (нет сигнатуры %1)").arg(QLatin1String(Fmt::Magic)));
    const int version = read<quint16>(data, 8);
    if (version != Fmt::Version)
        return fail(why, QStringLiteral("версия формата %1 не поддерживается").arg(version));
    // A header larger than 80 bytes is accepted and its extra bytes are skipped, because the
    // records start at headerSize.
    const int headerSize = read<quint16>(data, 10);
    if (headerSize < Fmt::HeaderSize || headerSize > data.size())
        return fail(why, QStringLiteral("неверный размер заголовка: %1").arg(headerSize));
    const quint32 stored = read<quint32>(data, Fmt::CrcOffset);
    const quint32 computed = fileCrc(data);
    if (stored != computed)
        return fail(why, QStringLiteral("контрольная сумма не совпадает: в файле %1, по данным %2")
                             .arg(hex32(stored), hex32(computed)));

    // Parsed into a local copy, so *file is written only after every check has passed and is left
    // untouched on any failure.
    TEmuFNArchiveFile out;
    out.fnSerial = text(data, 12, kSerialSize);
    out.rnm = text(data, 28, kRnmSize);
    out.inn = text(data, 48, kInnSize);
    const quint32 count = read<quint32>(data, 60);
    const quint32 first = read<quint32>(data, 64);
    const quint32 last = read<quint32>(data, 68);
    out.markingOnly = read<quint32>(data, 72) & kMarkingOnlyFlag;
    // Every record takes at least its header: a count the data cannot hold
    // is refused before anything is allocated for it.
    if (count > quint32((data.size() - headerSize) / Fmt::RecordHeaderSize))
        return fail(why, QStringLiteral("записей в заголовке %1, а в файле места не больше чем для %2")
                             .arg(count)
                             .arg((data.size() - headerSize) / Fmt::RecordHeaderSize));
    out.documents.reserve(int(count));
    qsizetype pos = headerSize;
    // pos walks the records in turn. Each one needs its 20-byte head and then `length` TLV bytes
    // before the next record may start.
    for (quint32 k = 0; k < count; ++k) {
        if (data.size() - pos < Fmt::RecordHeaderSize)
            return fail(why, QStringLiteral("запись %1 обрезана").arg(k + 1));
        TEmuFNDocument doc;
        doc.number = int(read<quint32>(data, pos));
        doc.type = read<quint16>(data, pos + 4);
        doc.confirmed = read<quint16>(data, pos + 6) & kConfirmedFlag;
        doc.made = madeOf(read<quint32>(data, pos + 8));
        doc.fiscalSign = read<quint32>(data, pos + 12);
        const quint32 length = read<quint32>(data, pos + 16);
        pos += Fmt::RecordHeaderSize;
        // Compared as quint64 so that a huge stored length cannot wrap when set against the count
        // of remaining bytes.
        if (length > quint64(data.size() - pos))
            return fail(why, QStringLiteral("данные документа %1 обрезаны: %2 байт из %3")
                                 .arg(quint32(doc.number))
                                 .arg(data.size() - pos)
                                 .arg(length));
        doc.tlv = data.mid(pos, length);
        pos += length;
        out.documents.append(doc);
    }
    // The records must end exactly at the end of the data. For example, 2 spare bytes fail, and
    // the reason reports 2.
    if (pos != data.size())
        return fail(why, QStringLiteral("после последней записи лишние данные: %1 байт").arg(data.size() - pos));
    const quint32 firstRecord = count ? quint32(out.documents.first().number) : 0;
    const quint32 lastRecord = count ? quint32(out.documents.last().number) : 0;
    // First and last are checked against the records' positions in the file, the same way the
    // writer fills them. An empty file needs both to be 0.
    if (first != firstRecord || last != lastRecord)
        return fail(why, QStringLiteral("в заголовке документы с %1 по %2, а в записях с %3 по %4")
                             .arg(first)
                             .arg(last)
                             .arg(firstRecord)
                             .arg(lastRecord));
    *file = out;
    return true;
}
