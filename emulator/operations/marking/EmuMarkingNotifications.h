#pragma once
// Notifications of sale of marked goods: the FN forms one with every receipt
// that sells marked goods and keeps it until the marking system has
// acknowledged it.
//
// While a receipt is open, each code sent for one of its items that the FN
// holds a check result for is included in the notification being formed
// (IncludeInNotification); the notification is formed with the receipt's
// document (FormNotification, told by the books' follower of this area) and
// dropped with a cancelled receipt (DropNotification). A receipt without
// such a code forms none.
//
//   FNGetKMServerExchangeStatus  the exchange state (MessageState), the
//                           notifications kept (MessageCount), the first of
//                           them (MessageNumber, Date, Time) and how full
//                           the storage is (FreeMemorySize, per cent)
//   FNBeginReadNotifications     starts reading at the first notification:
//                           NotificationCount, NotificationNumber and
//                           NotificationSize of the first one
//   FNReadNotificationBlock      the next block (at most NotificationBlock
//                           bytes) in DataBlock, one character per byte,
//                           with NotificationNumber, DataOffset and
//                           NotificationSize; after the last block of one
//                           notification comes the first of the next, after
//                           the last one 08h "нет запрошенных данных"
//   FNConfirmNotificationRead    the marking system's receipt: removes the
//                           notification NotificationNumber when CheckSum
//                           is its checksum
//
// A notification's data: its body's length (2 bytes, little-endian), its
// checksum (2 bytes, little-endian), then the body, TLVs of the FN serial
// (1041), the receipt's document number (1040) and fiscal sign (1077), the
// time of sale (1012, the receipt's time), then one record per code sold
// (composite 2007): the code (2000), its recognised type (2100), the planned
// status (2003), the check result (2106) and the planned quantity the check
// was given. The checksum is CRC-16/CCITT-FALSE over the first two bytes
// followed by the body (the checksum's own bytes left out).
//
// The storage holds NotificationStorage bytes; filled beyond 90 % it blocks
// the work with marking codes until notifications are acknowledged.
//
// State in the device memory: "mark.sale", the records of the notification
// being formed (a list of composite TLVs); "mark.notifications", a list of
// [number, time of sale, data] in number order; "mark.lastNotification", the
// number of the last one formed; "mark.readCursor", [number, offset] of the
// next block to read; "mark.readState", the MessageState of the reading.

#include "EmuCall.h"

#include <QByteArray>
#include <QDateTime>

struct TEmuFNDocument;

namespace EmuMarking {

namespace Key {
inline const char *const Sale = "mark.sale";
inline const char *const Notifications = "mark.notifications";
inline const char *const LastNotification = "mark.lastNotification";
inline const char *const ReadCursor = "mark.readCursor";
inline const char *const ReadState = "mark.readState";
} // namespace Key

constexpr int NotificationStorage = 65536;
constexpr int NotificationBlock = 128;
// Filled beyond this share (per cent) the storage blocks the marking work.
constexpr int BlockingFill = 90;

// The exchange state of the notifications (MessageState).
namespace MessageState {
constexpr int Idle = 0;
constexpr int Reading = 1;
constexpr int AwaitingReceipt = 2; // everything read, no receipt yet
} // namespace MessageState

// What a notification of sale tells about one code sold.
struct TSale
{
    QByteArray code;
    int markingType2 = 0;
    int itemStatus = 0;
    int checkingStatus = 0;
    QByteArray quantityTlv;
};

// Includes a code sold in the open receipt in the notification being
// formed; FnTlvTooLarge when the notification would outgrow its length.
int IncludeInNotification(TEmuDevice &device, const TSale &sale);
// The codes included in the notification being formed (0: none is).
int IncludedCount(const TEmuDevice &device);
// Forms the notification being formed with the receipt's document and keeps
// it; returns its number, 0 when no code was included.
int FormNotification(TEmuDevice &device, const TEmuFNDocument &receipt);
// Drops the notification being formed (the receipt was cancelled).
void DropNotification(TEmuDevice &device);
// The notifications kept and the bytes they take.
int NotificationCount(const TEmuDevice &device);
// Bytes of the current notification: the first one the marking system has
// not acknowledged (0 when none is kept).
int CurrentNotificationSize(const TEmuDevice &device);
int StorageUsed(const TEmuDevice &device);
// How full the storage is, per cent (rounded down).
int StorageFillPercent(const TEmuDevice &device);
// The fill as MCStorageSize reports it: 0 below 50 %, 1 up to 80 %, 2 up to
// 90 %, 3 beyond.
int StorageBand(int percent);
inline bool StorageBlocked(const TEmuDevice &device) { return StorageFillPercent(device) > BlockingFill; }

// CRC-16/CCITT-FALSE over the notification's first two bytes and the bytes
// from the fifth on.
quint16 NotificationChecksum(const QByteArray &data);

void RegisterNotifications(TEmuMethodTable &table);

} // namespace EmuMarking
