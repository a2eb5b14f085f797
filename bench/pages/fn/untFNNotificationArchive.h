#pragma once
// The notification archive: the file of notifications of sale read out of
// the FN, for the marking system. TFNNotificationArchive collects the
// notifications (each checked against its checksum) and writes the file;
// ReadNotificationArchive reads such a file back and refuses a damaged one.
//
// The file (numbers little-endian):
//
//   offset size
//     0     66  "Отчет о реализации маркированного товара", blank-padded, CP866
//    66    256  the program's name, blank-padded, CP866
//   322     20  the registration number, blank-padded, one byte per character
//   342     16  the FN serial number, the same
//   358      1  the FFD version setting
//   359      4  the number of the first notification in the file
//   363      4  the number of the last one
//   367      4  how many notifications the file holds
//   371      4  CRC-32 (zlib's) of the whole file with 0 in this field
//   375    ...  the notifications in list order: tag 201 (2), length (2), data
//
// A text longer than its field is cut to the field. The file is written
// whole or not at all.

#include "Notifications.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace NotificationArchive {
constexpr int TitleSize = 66;
constexpr int ProgNameOffset = 66;
constexpr int ProgNameSize = 256;
constexpr int RNMOffset = 322;
constexpr int RNMSize = 20;
constexpr int FNSerialOffset = 342;
constexpr int FNSerialSize = 16;
constexpr int FFDVersionOffset = 358;
constexpr int FirstNumberOffset = 359;
constexpr int LastNumberOffset = 363;
constexpr int CountOffset = 367;
constexpr int CRCOffset = 371;
constexpr int HeaderSize = 375;
constexpr int RecordTag = 201;
constexpr int RecordHeaderSize = 4;
} // namespace NotificationArchive

class TFNNotificationArchive
{
public:
    TFNNotificationArchive(const QString &AProgName, const QString &ARNM, const QString &AFNSerial, quint8 AFFDVersion);

    // Appends a notification; refuses one whose stored checksum (bytes 3-4)
    // differs from the one computed over its data with EDriverError
    // "Notification <number>: Invalid CRC".
    void Add(int ANumber, const QByteArray &AData);

    const TNotifications &Notifications() const { return FNotifications; }
    int Count() const { return FNotifications.Count(); }

    // The file's bytes; EDriverError "Нет ни одного уведомления" when the
    // archive holds none.
    QByteArray SaveToBytes() const;
    // Writes the file whole or not at all (a failure raises EDriverError and
    // leaves what was there).
    void SaveToFile(const QString &FileName) const;

private:
    QString FProgName;
    QString FRNM;
    QString FFNSerial;
    quint8 FFFDVersion;
    TNotifications FNotifications;
};

// A notification archive as read back: the header's values (texts without
// their padding) and the records' data in file order.
struct TNotificationArchiveFile
{
    QString Title;
    QString ProgName;
    QString RNM;
    QString FNSerial;
    int FFDVersion = 0;
    quint32 FirstNumber = 0;
    quint32 LastNumber = 0;
    QList<QByteArray> Records;
};

// Reads a notification archive file. A file that cannot be read raises the
// system's reason; a damaged one (short header, checksum mismatch, a record
// beyond the end of the file or with another tag, a count or numbers that
// do not fit the records, a notification whose checksum does not match its
// data) raises EDriverError naming the file and the damage.
TNotificationArchiveFile ReadNotificationArchive(const QString &FileName);
// The same for the file's bytes; Name is the file's name for the message.
TNotificationArchiveFile ParseNotificationArchive(const QByteArray &Bytes, const QString &Name);
