/*
 * Builds the archive record of a sale notification and keeps each notification in at most one
 * owning list, which it joins and leaves itself through SetOwner.
 */
#include "Notifications.h"

#include "common/BinUtils.h"
#include "common/Checksums.h"

namespace {
constexpr int RecordTag = 201;
constexpr int NumberSize = 2; // tag and length in a record
} // namespace

TNotification::TNotification(TNotifications *Owner, int Number, const QByteArray &Data) : Number(Number), Data(Data)
{
    SetOwner(Owner);
}

TNotification::~TNotification() { SetOwner(nullptr); }

quint16 TNotification::GetCRC() const { return NotificationCRC(Data); }

QByteArray TNotification::GetData() const
{
    // Tag and length take two bytes each, so 300 bytes of data make a record of 2 + 2 + 300 = 304
    // bytes.
    return Int2ValueTLV(RecordTag, NumberSize) + Int2ValueTLV(quint64(Data.size()), NumberSize) + Data;
}

void TNotification::SetOwner(TNotifications *Owner)
{
    if (FOwner)
        FOwner->Remove(this);
    FOwner = Owner;
    if (FOwner)
        FOwner->Insert(this);
}

TNotifications::~TNotifications() { Clear(); }

TNotification *TNotifications::Add(int Number, const QByteArray &Data) { return new TNotification(this, Number, Data); }

void TNotifications::Clear()
{
    // Each delete runs ~TNotification, whose SetOwner(nullptr) takes the item out of FList, so
    // every pass shortens the list by one and the loop ends.
    while (!FList.isEmpty())
        delete FList.constLast(); // leaves the list itself
}
