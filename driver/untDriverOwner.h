#pragma once
// TDriverOwner: which page's long run holds the test bench's one driver
// object. A long run (a page's worker thread, or a loop on the window's
// thread that lets the window process its events) writes properties and
// calls methods in sequences that nothing may come between, so while it
// runs its page owns the driver:
//
// - the command bracket refuses the command of any other form with the busy
//   message (a form owned by the page, a dialog it opened, is the page's own);
// - the main window disables every other page and its own driver commands;
// - a second run of another page cannot start.
//
// Claims of one owner nest (a count); the driver is free again when the
// last one is released. GUI thread only: runs start and end there.

#include <QObject>
#include <QPointer>
#include <QString>

class TDriverOwner : public QObject
{
    Q_OBJECT

public:
    // The process's one owner record.
    static TDriverOwner &Instance();

    // The object whose run holds the driver; null when it is free.
    QObject *Owner() const { return m_owner; }
    // The driver is free, or held by Form or by an object Form belongs to.
    bool FreeFor(const QObject *Form) const;
    // Raises EDriverError with the busy message unless FreeFor(Form).
    void CheckFreeFor(const QObject *Form) const;
    // Claims the driver for Owner (raising as CheckFreeFor does).
    void Claim(QObject *Owner);
    // Gives back one claim of Owner (or of an object it owns); a no-op for
    // any other object.
    void Release(QObject *Owner);

    // "Драйвер занят: ..." naming the page that holds the driver (its
    // window title).
    QString BusyMessage() const;

signals:
    // The driver was claimed (Owner) or became free (null).
    void Changed(QObject *Owner);

private:
    TDriverOwner() = default;

    QPointer<QObject> m_owner;
    int m_claims = 0;
};

// One claim of the driver for a scope: a loop on the window's thread that
// lets the window process its events.
class TDriverClaim
{
public:
    explicit TDriverClaim(QObject *Owner) : m_owner(Owner) { TDriverOwner::Instance().Claim(Owner); }
    ~TDriverClaim() { TDriverOwner::Instance().Release(m_owner); }
    TDriverClaim(const TDriverClaim &) = delete;
    TDriverClaim &operator=(const TDriverClaim &) = delete;

private:
    QObject *m_owner;
};
