#pragma once
// The driver component's dispatch interface: read a property, write a
// property, invoke a method, each by member identifier. Every method returns
// the Integer result code (0 = success) and leaves it in ResultCode with its
// text in ResultCodeDescription.

#include "TarvoMembers.h"

#include <QtPlugin>

class ITarvo51
{
public:
    virtual ~ITarvo51() = default;
    virtual QVariant GetProperty(TarvoMember member) = 0;
    virtual void SetProperty(TarvoMember member, const QVariant &value) = 0;
    virtual int Invoke(TarvoMember member) = 0;
};

// What a component library exports: a factory of driver objects. The
// checksum lets the loader refuse a library built against another table.
class ITarvoFactory
{
public:
    virtual ~ITarvoFactory() = default;
    virtual quint32 MemberTableChecksum() const = 0;
    virtual ITarvo51 *CreateTarvo() = 0;
};

#define ITarvoFactory_iid "QV.Tarvo.ITarvoFactory/5.1"
Q_DECLARE_INTERFACE(ITarvoFactory, ITarvoFactory_iid)
