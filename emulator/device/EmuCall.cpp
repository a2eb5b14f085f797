/*
 * Passes a handler's property reads and writes on to its driver object, keeps the table of method
 * handlers, and gives each command on a thread its token.
 */
#include "EmuCall.h"

#include "EmuBytes.h"
#include "EmuSettings.h"

#include <QRandomGenerator>

#include <atomic>

namespace {

thread_local quint64 t_commandToken = 0;

} // namespace

QVariant TEmuCall::v(TarvoMember m) const { return drv.GetProperty(m); }
void TEmuCall::set(TarvoMember m, const QVariant &value) { drv.storeProperty(m, value); }
void TEmuCall::setDetail(const QString &why) { drv.setResultDetail(why); }
int TEmuCall::operatorNumber() const { return EmuOperatorNumber(i(TarvoMember::Password)); }
QVariant TEmuCall::setting(const QString &name) const { return EmuSettingValue(dev, name); }

void TEmuMethodTable::add(TarvoMember method, TEmuHandler handler, unsigned flags, int command)
{
    m_methods[int(method)] = TEmuMethod{handler, flags, command};
}

const TEmuMethod *TEmuMethodTable::find(TarvoMember method) const
{
    const TEmuMethod &m = m_methods[int(method)];
    // A slot that was never added has a null handler, so find returns null for it, just as for an
    // unknown method.
    return m.handler ? &m : nullptr;
}

const TEmuMethod *TEmuCall::findMethod(TarvoMember m) const { return methods ? methods->find(m) : nullptr; }

quint64 EmuCommandToken() { return t_commandToken; }

TEmuCommandScope::TEmuCommandScope() : m_outer(t_commandToken != 0)
{
    // A single counter serves every thread of the process and starts at a random odd number.
    // Setting the low bit keeps the first token from being 0, which means no command.
    static std::atomic<quint64> next{QRandomGenerator::global()->generate64() | 1};
    if (!m_outer)
        t_commandToken = next.fetch_add(1);
}

TEmuCommandScope::~TEmuCommandScope()
{
    if (!m_outer)
        t_commandToken = 0;
}
