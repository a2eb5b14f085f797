/*
 * Writes and reads back the notification archive file. TFNNotificationArchive gathers
 * notifications through Add, which stores only those whose own checksum matches their data.
 * SaveToBytes lays down the fixed header, appends the records, and then patches the whole-file
 * CRC-32 into its field. ParseNotificationArchive walks the same layout back in a set order: the
 * header size, the title, the file CRC, the header fields, each record, and finally the header's
 * count and number range against the records found. Every kind of damage ends in EDriverError
 * through Damaged.
 */
#include "untFNNotificationArchive.h"

#include "common/BinUtils.h"
#include "common/Checksums.h"
#include "common/CodePages.h"
#include "common/FileUtils.h"
#include "common/Gettext.h"
#include "driver/TarvoError.h"

using namespace NotificationArchive;

namespace {

// The first field of the file: what the file is, for the marking system
// (the same in every language).
const QString Title = QStringLiteral("Отчет о реализации маркированного товара");
// Every header number is this many bytes, the CRC field included.
constexpr int NumberSize = 4;

// Bytes padded with blanks to Size, or cut to it.
QByteArray Field(QByteArray Bytes, int Size)
{
    // Cutting comes first so that the padding count Size - size() is never negative: "ABC" with
    // Size 5 becomes "ABC" plus two blanks, and seven bytes with Size 5 keep the first five.
    if (Bytes.size() > Size)
        Bytes.truncate(Size);
    return Bytes + QByteArray(Size - Bytes.size(), ' ');
}

// The text is encoded before padding, so Size counts encoded bytes; CP866 uses one byte per
// character.
QByteArray OEMField(const QString &Text, int Size) { return Field(EncodeCodePage(Text, TCodePage::Ibm866), Size); }

// A text field read back: the bytes as the writer encoded them, without the
// padding.
QString ReadField(const QByteArray &Bytes, int Offset, int Size, bool OEM)
{
    // Only trailing blanks are removed, so a text that itself ended in blanks comes back shorter.
    QByteArray field = Bytes.mid(Offset, Size);
    while (field.endsWith(' '))
        field.chop(1);
    return OEM ? DecodeCodePage(field, TCodePage::Ibm866) : QString::fromLatin1(field);
}

// BinToInt is given Offset + 1, the same one-based position the record loop uses for a record's
// tag and length.
quint32 ReadNumber(const QByteArray &Bytes, int Offset) { return quint32(BinToInt(Bytes, Offset + 1, NumberSize)); }

// Never returns, so the checks that call it need no else branch.
[[noreturn]] void Damaged(const QString &Name, const QString &Reason)
{
    throw EDriverError(_("Архив уведомлений \"%1\" поврежден: %2").arg(Name, Reason));
}

} // namespace

TFNNotificationArchive::TFNNotificationArchive(const QString &AProgName, const QString &ARNM, const QString &AFNSerial,
                                               quint8 AFFDVersion)
    : FProgName(AProgName), FRNM(ARNM), FFNSerial(AFNSerial), FFFDVersion(AFFDVersion)
{}

void TFNNotificationArchive::Add(int ANumber, const QByteArray &AData)
{
    // The number only labels the message and is stored with the data.
    if (StoredNotificationCRC(AData) != NotificationCRC(AData))
        throw EDriverError(QStringLiteral("Notification %1: Invalid CRC").arg(ANumber));
    FNotifications.Add(ANumber, AData);
}

QByteArray TFNNotificationArchive::SaveToBytes() const
{
    // The header's first and last numbers come from the first and last items, which need at least
    // one notification.
    if (FNotifications.Count() == 0)
        throw EDriverError(_("Нет ни одного уведомления"));
    QByteArray bytes;
    bytes += OEMField(Title, TitleSize);
    bytes += OEMField(FProgName, ProgNameSize);
    bytes += Field(FRNM.toLatin1(), RNMSize);
    bytes += Field(FFNSerial.toLatin1(), FNSerialSize);
    bytes += char(FFFDVersion);
    // First and last are the list's first and last entries in list order, not its smallest and
    // largest numbers.
    bytes += IntToBin(quint32(FNotifications.Items(0)->Number), NumberSize);
    bytes += IntToBin(quint32(FNotifications.Items(FNotifications.Count() - 1)->Number), NumberSize);
    bytes += IntToBin(quint32(FNotifications.Count()), NumberSize);
    // The CRC is computed over the file with zero in its own field, the same thing the parser
    // recomputes.
    bytes += IntToBin(0, NumberSize); // the checksum, computed with 0 here
    for (int i = 0; i < FNotifications.Count(); ++i)
        bytes += FNotifications.Items(i)->GetData();
    // This runs after the records are appended, so the CRC at offset 371 covers the whole file.
    bytes.replace(CRCOffset, NumberSize, IntToBin(CRC32(bytes), NumberSize));
    return bytes;
}

void TFNNotificationArchive::SaveToFile(const QString &FileName) const { WriteFileData(FileName, SaveToBytes()); }

TNotificationArchiveFile ReadNotificationArchive(const QString &FileName)
{
    return ParseNotificationArchive(ReadFileData(FileName), FileName);
}

TNotificationArchiveFile ParseNotificationArchive(const QByteArray &Bytes, const QString &Name)
{
    // Checked before any fixed-offset read: a file of 374 bytes stops here.
    if (Bytes.size() < HeaderSize)
        Damaged(Name, _("заголовок короче %1 байт").arg(HeaderSize));
    TNotificationArchiveFile file;
    file.Title = ReadField(Bytes, 0, TitleSize, true);
    if (file.Title != Title)
        Damaged(Name, _("это не архив уведомлений о реализации"));
    // The CRC field is zeroed in a copy to repeat the writer's computation; the stored value is
    // read from the original.
    QByteArray zeroed = Bytes;
    zeroed.replace(CRCOffset, NumberSize, QByteArray(NumberSize, '\0'));
    const quint32 stored = ReadNumber(Bytes, CRCOffset);
    const quint32 computed = CRC32(zeroed);
    if (stored != computed)
        Damaged(Name, _("контрольная сумма файла %1 не совпадает с записанной %2")
                          .arg(computed, 8, 16, QLatin1Char('0'))
                          .arg(stored, 8, 16, QLatin1Char('0')));
    file.ProgName = ReadField(Bytes, ProgNameOffset, ProgNameSize, true);
    file.RNM = ReadField(Bytes, RNMOffset, RNMSize, false);
    file.FNSerial = ReadField(Bytes, FNSerialOffset, FNSerialSize, false);
    // The cast to quint8 keeps a byte above 127 from turning into a negative value.
    file.FFDVersion = quint8(Bytes.at(FFDVersionOffset));
    file.FirstNumber = ReadNumber(Bytes, FirstNumberOffset);
    file.LastNumber = ReadNumber(Bytes, LastNumberOffset);
    const quint32 count = ReadNumber(Bytes, CountOffset);

    // Each record takes 4 header bytes plus its length, so the loop either ends exactly at the end
    // of the file or raises.
    for (qsizetype at = HeaderSize; at < Bytes.size();) {
        const int record = file.Records.size() + 1;
        if (Bytes.size() - at < RecordHeaderSize)
            Damaged(Name, _("запись %1 выходит за конец файла").arg(record));
        const int tag = int(BinToInt(Bytes, int(at) + 1, 2));
        const int length = int(BinToInt(Bytes, int(at) + 3, 2));
        if (tag != RecordTag)
            Damaged(Name, _("запись %1 имеет тег %2 вместо %3").arg(record).arg(tag).arg(RecordTag));
        at += RecordHeaderSize;
        // For example, 10 bytes left after the record header with a length of 12 is damage.
        if (Bytes.size() - at < length)
            Damaged(Name, _("запись %1 выходит за конец файла").arg(record));
        const QByteArray data = Bytes.mid(at, length);
        if (StoredNotificationCRC(data) != NotificationCRC(data))
            Damaged(Name, _("запись %1: неверная контрольная сумма уведомления").arg(record));
        file.Records << data;
        at += length;
    }
    if (file.Records.isEmpty())
        Damaged(Name, _("нет ни одного уведомления"));
    // The header's count must equal the number of records actually found.
    if (quint32(file.Records.size()) != count)
        Damaged(Name, _("в заголовке %1 уведомлений, в файле %2").arg(count).arg(file.Records.size()));
    // Numbers rise from the first to the last: one notification has one
    // number, several need as many numbers.
    const bool single = file.FirstNumber == file.LastNumber;
    // Gaps are allowed, but exactly one notification must have first equal to last. For example, 5
    // to 10 with count 3 passes, and 5 to 5 with count 1 passes, but 5 to 6 with count 1 fails.
    // The quint64 arithmetic keeps 0 to 0xFFFFFFFF from wrapping to 0.
    if (file.FirstNumber > file.LastNumber || quint64(file.LastNumber) - file.FirstNumber + 1 < count ||
        single != (count == 1))
        Damaged(Name, _("номера уведомлений с %1 по %2 не вмещают %3 уведомлений")
                          .arg(file.FirstNumber)
                          .arg(file.LastNumber)
                          .arg(count));
    return file;
}
