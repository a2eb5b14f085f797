#include "untDriverOwner.h"

#include "TarvoError.h"
#include "common/Gettext.h"

#include <QVariant>

TDriverOwner &TDriverOwner::Instance()
{
    static TDriverOwner owner;
    return owner;
}

bool TDriverOwner::FreeFor(const QObject *Form) const
{
    if (!m_owner)
        return true;
    for (const QObject *o = Form; o; o = o->parent())
        if (o == m_owner)
            return true;
    return false;
}

void TDriverOwner::CheckFreeFor(const QObject *Form) const
{
    if (!FreeFor(Form))
        throw EDriverError(BusyMessage());
}

void TDriverOwner::Claim(QObject *Owner)
{
    CheckFreeFor(Owner);
    // A claim of an object the holder owns counts as the holder's.
    ++m_claims;
    if (m_owner)
        return;
    m_owner = Owner;
    m_claims = 1;
    emit Changed(Owner);
}

void TDriverOwner::Release(QObject *Owner)
{
    if (!m_owner || !FreeFor(Owner) || --m_claims > 0)
        return;
    m_owner = nullptr;
    m_claims = 0;
    emit Changed(nullptr);
}

QString TDriverOwner::BusyMessage() const
{
    // The window title is a property of every widget; this library has none.
    const QString page = m_owner ? m_owner->property("windowTitle").toString() : QString();
    return _("Драйвер занят: идёт работа на странице \"%1\". Дождитесь её окончания или прервите её").arg(page);
}
