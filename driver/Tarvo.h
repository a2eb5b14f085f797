#pragma once
// TTarvo: the typed driver class every page uses. One getter and one setter
// per property and one function per method, named exactly as the member
// (TableNumber(), setTableNumber(18), ReadTable()), each forwarding to the
// component through ITarvo51.

#include "ITarvo51.h"

#include <memory>

class TTarvo
{
public:
    // Creates the configured driver component (see TarvoComponent); throws
    // EDriverError when it cannot be created.
    TTarvo();
    // Wraps a given component (tests, several objects sharing one).
    explicit TTarvo(std::shared_ptr<ITarvo51> component);
    virtual ~TTarvo();

    TTarvo(const TTarvo &) = delete;
    TTarvo &operator=(const TTarvo &) = delete;

    ITarvo51 *Component() const { return m_component.get(); }

#define TARVO_PROPERTY(Name, Kind)                                                                                     \
    TarvoKindType<TarvoKind::Kind>::type Name() const                                                                  \
    {                                                                                                                  \
        return TarvoFromVariant<TarvoKindType<TarvoKind::Kind>::type>(m_component->GetProperty(TarvoMember::Name));    \
    }                                                                                                                  \
    void set##Name(const TarvoKindType<TarvoKind::Kind>::type &value)                                                  \
    {                                                                                                                  \
        m_component->SetProperty(TarvoMember::Name, TarvoToVariant(value));                                            \
    }
#define TARVO_METHOD(Name)                                                                                             \
    int Name() { return m_component->Invoke(TarvoMember::Name); }
#include "TarvoMembers.def"
#undef TARVO_PROPERTY
#undef TARVO_METHOD

private:
    std::shared_ptr<ITarvo51> m_component;
};
