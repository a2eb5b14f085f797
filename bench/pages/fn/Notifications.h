#pragma once
// Notifications of sale read out of the FN: TNotification (its number in the
// FN and its bytes) and TNotifications, the ordered list that owns them.
//
// A notification's bytes 3 and 4 hold its checksum, little-endian: the
// CRC-16/CCITT-FALSE of the other bytes (common/Checksums.h). In the
// notification archive each one is a record: tag 201, the length of the
// data (two bytes each, little-endian), then the data.

#include <QByteArray>
#include <QList>

class TNotifications;

class TNotification
{
public:
    // Joins Owner's list (at its end) when Owner is given.
    explicit TNotification(TNotifications *Owner = nullptr, int Number = 0, const QByteArray &Data = QByteArray());
    // Leaves its list.
    ~TNotification();
    TNotification(const TNotification &) = delete;
    TNotification &operator=(const TNotification &) = delete;

    // The checksum computed over the data (not the one stored in it).
    quint16 GetCRC() const;
    // The record of the archive file: tag 201, length, data.
    QByteArray GetData() const;

    // Moves the notification from its list (if any) to the end of Owner's
    // (may be null: then nobody owns it).
    void SetOwner(TNotifications *Owner);
    TNotifications *Owner() const { return FOwner; }

    int Number = 0;
    QByteArray Data;

private:
    TNotifications *FOwner = nullptr;
};

class TNotifications
{
public:
    TNotifications() = default;
    // Destroys the notifications still in the list.
    ~TNotifications();
    TNotifications(const TNotifications &) = delete;
    TNotifications &operator=(const TNotifications &) = delete;

    int Count() const { return FList.size(); }
    TNotification *Items(int Index) const { return FList.at(Index); }
    // A new notification at the end of the list.
    TNotification *Add(int Number, const QByteArray &Data);
    // Destroys every notification in the list.
    void Clear();

private:
    friend class TNotification;
    void Insert(TNotification *Item) { FList.append(Item); }
    void Remove(TNotification *Item) { FList.removeOne(Item); }

    QList<TNotification *> FList;
};
