/*
 * Keeps the FN's notifications of sale of marked goods in the device memory and answers the
 * commands that report, read and acknowledge them. While a receipt is open, IncludeInNotification
 * collects one composite record per code sold. FormNotification frames those records with the
 * receipt's FN serial, number, fiscal sign and time, numbers the result one past the last formed,
 * and clears the collected records. Reading runs beginRead, then readBlock repeatedly along a
 * stored [number, offset] cursor, and confirmRead removes one notification when its checksum
 * matches. Each function rereads and rewrites the device values instead of holding them between
 * calls.
 */
#include "EmuMarkingNotifications.h"

#include "EmuBytes.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuMarking.h"
#include "EmuState.h"
#include "EmuTags.h"
#include "common/Checksums.h"

#include <QVariantList>
#include <QtEndian>

namespace EmuMarking {

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// Tags of a notification's body: the FN, the receipt, and per code sold a
// record with the code and its check.
constexpr int kTagFNSerial = 1041;
constexpr int kTagDocumentNumber = 1040;
constexpr int kTagFiscalSign = 1077;
constexpr int kTagSaleTime = 1012;
constexpr int kTagSaleRecord = 2007;
constexpr int kTagCode = 2000;
constexpr int kTagCodeType = 2100;
constexpr int kTagPlannedStatus = 2003;
constexpr int kTagCheckResult = 2106;

// The body's length is two bytes; the tags before the records (the FN
// serial, the document number, its fiscal sign and the time) take at most
// this much of it.
constexpr int kMaxBody = 0xFFFF;
// Records may take at most kMaxBody minus this, 65471 bytes, leaving room for the head tags inside
// the two-byte length.
constexpr int kBodyHeadRoom = 64;

// One notification kept by the FN.
struct TNotification
{
    int number = 0;
    QDateTime made;
    QByteArray data;
};

QVector<TNotification> notifications(const TEmuDevice &dev)
{
    QVector<TNotification> out;
    for (const QVariant &entry : dev.value(key(Key::Notifications)).toList()) {
        const QVariantList parts = entry.toList();
        // A malformed entry reads as number 0, an invalid time and empty data, since QList::value
        // falls back to defaults.
        out.append({parts.value(0).toInt(), parts.value(1).toDateTime(), parts.value(2).toByteArray()});
    }
    return out;
}

void storeNotifications(TEmuDevice &dev, const QVector<TNotification> &list)
{
    // Removing the key, rather than storing an empty list, makes NotificationCount read 0 and
    // readState report Idle.
    if (list.isEmpty()) {
        dev.removeValue(key(Key::Notifications));
        return;
    }
    QVariantList entries;
    for (const TNotification &n : list)
        entries.append(QVariant(QVariantList{n.number, n.made, n.data}));
    dev.setValue(key(Key::Notifications), entries);
}

// The first notification numbered `number` or later; -1 when none.
int indexFrom(const QVector<TNotification> &list, int number)
{
    for (int i = 0; i < list.size(); ++i) {
        // Relies on the list being in number order, so an acknowledged number resolves to the next
        // notification kept.
        if (list.at(i).number >= number)
            return i;
    }
    return -1;
}

// The reading position: the notification number and the offset in it.
void readCursor(const TEmuDevice &dev, int *number, int *offset)
{
    const QVariantList cursor = dev.value(key(Key::ReadCursor)).toList();
    *number = cursor.value(0).toInt();
    *offset = cursor.value(1).toInt();
}

void setReadCursor(TEmuDevice &dev, int number, int offset)
{
    dev.setValue(key(Key::ReadCursor), QVariantList{number, offset});
}

int readState(const TEmuDevice &dev)
{
    // With nothing kept, the reading is Idle whatever state was stored last.
    return NotificationCount(dev) == 0 ? MessageState::Idle : dev.intValue(key(Key::ReadState));
}

QVariantList includedRecords(const TEmuDevice &dev) { return dev.value(key(Key::Sale)).toList(); }

QByteArray saleRecord(const TSale &sale)
{
    // The planned quantity TLV is appended raw, so a record without one simply ends after the
    // check result.
    return EmuTlv(kTagSaleRecord, EmuTlv(kTagCode, sale.code) + EmuFNTlvByte(kTagCodeType, sale.markingType2) +
                                      EmuFNTlvByte(kTagPlannedStatus, sale.itemStatus) +
                                      EmuFNTlvByte(kTagCheckResult, sale.checkingStatus) + sale.quantityTlv);
}

// The notification of a receipt: the FN, the receipt's own document number
// and fiscal sign as its document holds them, the time of sale, the records.
QByteArray notificationData(TEmuDevice &dev, const TEmuFNDocument &receipt, const QByteArray &records)
{
    const QByteArray body =
        EmuFNTlvString(kTagFNSerial, EmuFNSerial(dev)) + EmuFNTlvFindWhole(receipt.tlv, kTagDocumentNumber) +
        EmuFNTlvFindWhole(receipt.tlv, kTagFiscalSign) + EmuFNTlvTime(kTagSaleTime, receipt.made) + records;
    QByteArray data;
    // Two zero bytes reserve the checksum's place; once the buffer is complete, the checksum is
    // written over them little-endian at offset 2.
    EmuAppendLE(data, body.size(), 2);
    data += QByteArray(2, '\0') + body;
    qToLittleEndian(NotificationChecksum(data), data.data() + 2);
    return data;
}

// --- Commands ----------------------------------------------------------------

int getExchangeStatus(TEmuCall &call)
{
    const QVector<TNotification> list = notifications(call.dev);
    // With no notification kept, this is a default entry: number 0 and an invalid date and time.
    const TNotification first = list.value(0);
    call.set(TarvoMember::MessageState, readState(call.dev));
    call.set(TarvoMember::MessageCount, int(list.size()));
    call.set(TarvoMember::MessageNumber, first.number);
    call.set(TarvoMember::Date, first.made.date());
    call.set(TarvoMember::Time, first.made.time());
    call.set(TarvoMember::FreeMemorySize, StorageFillPercent(call.dev));
    return EmuCode::Ok;
}

int beginRead(TEmuCall &call)
{
    const QVector<TNotification> list = notifications(call.dev);
    const TNotification first = list.value(0);
    call.set(TarvoMember::NotificationCount, int(list.size()));
    call.set(TarvoMember::NotificationNumber, first.number);
    call.set(TarvoMember::NotificationSize, int(first.data.size()));
    setReadCursor(call.dev, first.number, 0);
    // Starting over always resets the cursor to the first kept notification, offset 0, even
    // mid-way through a previous reading.
    call.dev.setValue(key(Key::ReadState), list.isEmpty() ? MessageState::Idle : MessageState::Reading);
    return EmuCode::Ok;
}

int readBlock(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (readState(dev) == MessageState::Idle)
        return Code::Sequence;
    int number = 0;
    int offset = 0;
    readCursor(dev, &number, &offset);
    const QVector<TNotification> list = notifications(dev);
    const int index = indexFrom(list, number);
    if (index < 0)
        return EmuCode::FnNoData;
    const TNotification &n = list.at(index);
    // The notification at the cursor was acknowledged, so reading restarts at the start of the
    // next one kept.
    if (n.number != number)
        offset = 0; // the notification at the cursor was acknowledged meanwhile
    // A cursor already past the data yields no block.
    if (offset >= n.data.size())
        return EmuCode::FnNoData;
    const QByteArray block = n.data.mid(offset, NotificationBlock);
    call.set(TarvoMember::NotificationNumber, n.number);
    call.set(TarvoMember::DataOffset, offset);
    call.set(TarvoMember::NotificationSize, int(n.data.size()));
    // Latin-1 maps each byte to one character, so the block's bytes survive as a string.
    call.set(TarvoMember::DataBlock, QString::fromLatin1(block));
    dev.setValue(key(Key::ReadState), MessageState::Reading);

    // Example: a 300-byte notification gives blocks at 0, 128 and 256. The last is 44 bytes, after
    // which the cursor moves to the next notification at offset 0.
    offset += int(block.size());
    if (offset < n.data.size())
        setReadCursor(dev, n.number, offset);
    else if (index + 1 < list.size())
        setReadCursor(dev, list.at(index + 1).number, 0);
    else {
        // Past the last notification the cursor points at a number not yet formed. The next
        // readBlock answers FnNoData until such a notification appears.
        setReadCursor(dev, n.number + 1, 0);
        dev.setValue(key(Key::ReadState), MessageState::AwaitingReceipt);
    }
    return EmuCode::Ok;
}

int confirmRead(TEmuCall &call)
{
    QVector<TNotification> list = notifications(call.dev);
    const int number = call.i(TarvoMember::NotificationNumber);
    const int index = indexFrom(list, number);
    // Only the exact number is acknowledged; a later one found by indexFrom does not count.
    if (index < 0 || list.at(index).number != number)
        return EmuCode::FnNoData;
    // CheckSum must equal the stored data's checksum, so a wrong value leaves the notification
    // kept.
    if (call.i(TarvoMember::CheckSum) != NotificationChecksum(list.at(index).data))
        return EmuCode::FnBadParameter;
    list.removeAt(index);
    storeNotifications(call.dev, list);
    return EmuCode::Ok;
}

} // namespace

int IncludeInNotification(TEmuDevice &device, const TSale &sale)
{
    QVariantList records = includedRecords(device);
    const QByteArray record = saleRecord(sale);
    // Example: records taking 65400 bytes and a new 80-byte record total 65480, above 65471, so
    // the code is refused and the records stay as they were.
    qsizetype size = record.size();
    for (const QVariant &r : std::as_const(records))
        size += r.toByteArray().size();
    if (size > kMaxBody - kBodyHeadRoom)
        return EmuCode::FnTlvTooLarge;
    records.append(record);
    device.setValue(key(Key::Sale), records);
    return EmuCode::Ok;
}

int IncludedCount(const TEmuDevice &device) { return int(includedRecords(device).size()); }

int FormNotification(TEmuDevice &device, const TEmuFNDocument &receipt)
{
    const QVariantList included = includedRecords(device);
    if (included.isEmpty())
        return 0;
    QByteArray records;
    for (const QVariant &r : included)
        records += r.toByteArray();
    QVector<TNotification> list = notifications(device);
    // Numbering continues from the last number formed, not from the list. If the last was 7 and
    // all were acknowledged, the next is still 8.
    const int number = device.intValue(key(Key::LastNotification)) + 1;
    list.append({number, receipt.made, notificationData(device, receipt, records)});
    storeNotifications(device, list);
    device.setValue(key(Key::LastNotification), number);
    // Clears the collected records so the next receipt starts empty.
    DropNotification(device);
    return number;
}

void DropNotification(TEmuDevice &device) { device.removeValue(key(Key::Sale)); }

int NotificationCount(const TEmuDevice &device) { return int(device.value(key(Key::Notifications)).toList().size()); }

int CurrentNotificationSize(const TEmuDevice &device) { return int(notifications(device).value(0).data.size()); }

int StorageUsed(const TEmuDevice &device)
{
    int used = 0;
    for (const TNotification &n : notifications(device))
        used += int(n.data.size());
    return used;
}

int StorageFillPercent(const TEmuDevice &device)
{
    // Widened before multiplying by 100. For example, 59637 bytes gives 90 per cent, not yet
    // blocking, and 59638 gives 91, which blocks.
    return int(qint64(StorageUsed(device)) * 100 / NotificationStorage);
}

int StorageBand(int percent)
{
    // Examples: 49 gives 0, 50 and 80 give 1, 81 and 90 give 2, 91 gives 3.
    if (percent < 50)
        return 0;
    if (percent <= 80)
        return 1;
    if (percent <= BlockingFill)
        return 2;
    return 3;
}

quint16 NotificationChecksum(const QByteArray &data) { return NotificationCRC(data); }

void RegisterNotifications(TEmuMethodTable &table)
{
    // Each command passes through Command, which answers the availability code when marking is
    // unavailable and writes the FN frame with its sub-code; only the status query is registered
    // read-only.
    table.add(TarvoMember::FNGetKMServerExchangeStatus, &Command<0x70, &getExchangeStatus>, EmuReadOnly);
    table.add(TarvoMember::FNBeginReadNotifications, &Command<0x71, &beginRead>);
    table.add(TarvoMember::FNReadNotificationBlock, &Command<0x72, &readBlock>);
    table.add(TarvoMember::FNConfirmNotificationRead, &Command<0x73, &confirmRead>);
}

} // namespace EmuMarking
