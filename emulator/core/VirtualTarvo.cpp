#include "VirtualTarvo.h"

#include "EmuAreas.h"
#include "EmuBytes.h"
#include "EmuConnection.h"
#include "EmuDump.h"
#include "EmuPortLock.h"
#include "EmuSettings.h"
#include "driver/TarvoSettings.h"

#include <QSettings>
#include <QThread>

namespace {

// Driver properties that the driver keeps between runs, like a real driver
// keeps its connection settings.
const TarvoMember kSavedProperties[] = {
    TarvoMember::ConnectionType, TarvoMember::ComNumber,
    TarvoMember::BaudRate,       TarvoMember::Timeout,
    TarvoMember::IPAddress,      TarvoMember::TCPPort,
    TarvoMember::ComputerName,   TarvoMember::ConnectionTimeout,
    TarvoMember::UseIPAddress,   TarvoMember::TCPConnectionTimeout,
};

struct TInitialValue
{
    TarvoMember member;
    QVariant value;
};

const QVector<TInitialValue> &initialValues()
{
    static const QVector<TInitialValue> values = {
        {TarvoMember::Password, 30},
        {TarvoMember::SysAdminPassword, 30},
        {TarvoMember::ComNumber, 1},
        {TarvoMember::BaudRate, 1},
        {TarvoMember::Timeout, 100},
        {TarvoMember::ConnectionTimeout, 1000},
        {TarvoMember::IPAddress, QStringLiteral("127.0.0.1")},
        {TarvoMember::TCPPort, 7778},
        {TarvoMember::UseIPAddress, true},
        {TarvoMember::TCPConnectionTimeout, 1000},
        {TarvoMember::ComputerName, QStringLiteral("localhost")},
        {TarvoMember::PointPosition, true},
        {TarvoMember::DriverVersion, QStringLiteral("4.15.0.612")},
        {TarvoMember::DriverMajorVersion, 4},
        {TarvoMember::DriverMinorVersion, 15},
        {TarvoMember::DriverRelease, 0},
        {TarvoMember::DriverBuild, 612},
        {TarvoMember::ResultCodeDescription, QStringLiteral("Ошибок нет")},
    };
    return values;
}

// Properties that hold one value in two forms: bytes as text of one
// character per byte and the same bytes as hex pairs. Writing either form
// sets the value and the other form reads it in its own way. A value the
// other form cannot hold (a character beyond one byte, text that is no hex)
// leaves that form empty; the commands take the form written last (the later
// write stamp), so they still refuse it.
struct TPairedForms
{
    TarvoMember chars;
    TarvoMember hex;
};
const TPairedForms kPairedForms[] = {{TarvoMember::BarCode, TarvoMember::BarcodeHex}};

// The other form of a paired property's value; false when the member has none.
bool otherForm(TarvoMember member, const QVariant &value, TarvoMember *other, QVariant *otherValue)
{
    for (const TPairedForms &pair : kPairedForms) {
        QByteArray bytes;
        if (member == pair.chars) {
            *other = pair.hex;
            *otherValue = EmuCharsToBytes(value.toString(), &bytes) ? EmuBytesToHex(bytes) : QString();
            return true;
        }
        if (member == pair.hex) {
            *other = pair.chars;
            *otherValue = EmuParseHex(value.toString(), &bytes) ? QString::fromLatin1(bytes) : QString();
            return true;
        }
    }
    return false;
}

} // namespace

TVirtualTarvo::TVirtualTarvo(const QString &memoryPath) : m_device(TEmuDevice::Shared(memoryPath))
{
    m_props.resize(TarvoMemberCount);
    m_writeStamps.fill(0, TarvoMemberCount);
    for (int i = 0; i < TarvoMemberCount; ++i)
        m_props[i] = TarvoDefaultValue(TarvoMemberInfoOf(TarvoMember(i)).kind);
    for (const auto &init : initialValues())
        m_props[int(init.member)] = TarvoCoerce(TarvoMemberInfoOf(init.member).kind, init.value);
    loadDriverSettings();
}

TVirtualTarvo::~TVirtualTarvo()
{
    EmuPortLockRelease(*this);
    if (m_connected) {
        std::lock_guard<std::recursive_mutex> lock(m_device->mutex());
        EmuCloseLink(*this);
    }
}

void TVirtualTarvo::loadDriverSettings()
{
    QSettings s = TarvoDriverSettings();
    s.beginGroup(QStringLiteral("Driver"));
    for (TarvoMember m : kSavedProperties) {
        const QVariant v = s.value(QString::fromLatin1(TarvoMemberName(m)));
        if (v.isValid())
            m_props[int(m)] = TarvoCoerce(TarvoMemberInfoOf(m).kind, v);
    }
}

void TVirtualTarvo::saveDriverSettings()
{
    QSettings s = TarvoDriverSettings();
    s.beginGroup(QStringLiteral("Driver"));
    for (TarvoMember m : kSavedProperties)
        s.setValue(QString::fromLatin1(TarvoMemberName(m)), GetProperty(m));
}

QVariant TVirtualTarvo::GetProperty(TarvoMember member)
{
    QMutexLocker lock(&m_propMutex);
    return m_props[int(member)];
}

void TVirtualTarvo::SetProperty(TarvoMember member, const QVariant &value)
{
    // Writing Connected opens or closes the link, as the driver's own
    // property does.
    if (member == TarvoMember::Connected) {
        const bool wanted = value.toBool();
        if (wanted != isConnected())
            Invoke(wanted ? TarvoMember::Connect : TarvoMember::Disconnect);
        return;
    }
    storeProperty(member, value);
}

void TVirtualTarvo::storeProperty(TarvoMember member, const QVariant &value)
{
    if (TarvoMemberInfoOf(member).kind == TarvoKind::Method)
        return;
    QMutexLocker lock(&m_propMutex);
    // A value of two forms: the other form first, so the form written is the
    // later one.
    TarvoMember other = member;
    QVariant otherValue;
    if (otherForm(member, value, &other, &otherValue))
        storeLocked(other, otherValue);
    storeLocked(member, value);
}

void TVirtualTarvo::storeLocked(TarvoMember member, const QVariant &value)
{
    m_props[int(member)] = TarvoCoerce(TarvoMemberInfoOf(member).kind, value);
    m_writeStamps[int(member)] = ++m_lastWriteStamp;
}

quint64 TVirtualTarvo::writeStamp(TarvoMember member)
{
    QMutexLocker lock(&m_propMutex);
    return m_writeStamps[int(member)];
}

int TVirtualTarvo::dispatch(TarvoMember member, const TEmuMethod &method, TEmuCall &call)
{
    const TEmuCommandScope command;
    if (method.flags & EmuNoMemory)
        return method.handler(call);
    int code = m_device->beginCommand(!(method.flags & EmuReadOnly));
    if (code != EmuCode::Ok)
        return m_device->endCommand(code);
    code = m_device->takeFault(QString::fromLatin1(TarvoMemberName(member)));
    if (code != EmuCode::Ok)
        return m_device->endCommand(code, true); // keep the used-up one-time fault
    if (!(method.flags & EmuOffline) && !m_connected)
        code = EmuOpenLink(call); // like a real driver: the first command opens the link
    if (code == EmuCode::Ok)
        code = EmuDump::ModeGate(call, method); // the data output mode takes few commands
    if (code == EmuCode::Ok) {
        const int delay = EmuSettingValue(*m_device, QLatin1String(EmuSetting::LinkDelayMs)).toInt();
        if (delay > 0 && !(method.flags & EmuOffline))
            QThread::msleep(ulong(delay));
        code = method.handler(call);
    }
    return m_device->endCommand(code, code == EmuCode::Ok || call.keepChangesOnRefusal);
}

int TVirtualTarvo::Invoke(TarvoMember member)
{
    const TEmuMethod *method = EmuMethods().find(member);
    if (!method || !method->handler) {
        finish(member, nullptr, nullptr, EmuCode::UnknownCommand);
        return EmuCode::UnknownCommand;
    }
    setResultDetail(QString());
    // The port lock is taken, or waited for, before the device is.
    if (const int code = EmuPortLockGate(*this, member, *method)) {
        finish(member, nullptr, nullptr, code);
        return code;
    }
    TEmuCall call{*this, *m_device, member, {}, {}};
    call.methods = &EmuMethods();
    int code;
    {
        std::unique_lock<std::recursive_mutex> lock(m_device->mutex());
        code = dispatch(member, *method, call);
    }
    if (call.unansweredWaitMs > 0)
        QThread::msleep(ulong(call.unansweredWaitMs));
    finish(member, method, &call, code);
    return code;
}

void TVirtualTarvo::finish(TarvoMember member, const TEmuMethod *method, TEmuCall *call, int code)
{
    QString description = EmuErrorText(code);
    if ((code == EmuCode::DatabaseError || code == EmuCode::DatabaseBusy) && !m_device->memoryError().isEmpty())
        description += QStringLiteral(": ") + m_device->memoryError();
    QMutexLocker lock(&m_propMutex);
    if (code != EmuCode::Ok && code != EmuCode::DatabaseError && code != EmuCode::DatabaseBusy &&
        !m_resultDetail.isEmpty())
        description += QStringLiteral(": ") + m_resultDetail;
    // A command with a protocol code reaches the device even when it is the
    // driver's own (Connect asks the device who it is).
    const bool talksToDevice = method && (method->command >= 0 || (method->flags & EmuOwnExchange) ||
                                          !(method->flags & (EmuOffline | EmuNoMemory)));
    m_props[int(TarvoMember::ResultCode)] = code;
    m_props[int(TarvoMember::ResultCodeDescription)] = description;
    if (!talksToDevice)
        return;
    QByteArray sent = call->sent;
    QByteArray received = call->received;
    if (sent.isEmpty() && method->command >= 0) {
        sent.append(char(method->command & 0xFF));
        sent.append(EmuPasswordBytes(m_props[int(TarvoMember::Password)].toInt()));
    }
    if (received.isEmpty() && method->command >= 0) {
        received.append(char(method->command & 0xFF));
        received.append(char(code > 0 ? code & 0xFF : 0));
    }
    m_props[int(TarvoMember::ECRInput)] = EmuBytesToHex(sent);
    m_props[int(TarvoMember::ECROutput)] = EmuBytesToHex(received);
    m_props[int(TarvoMember::OperatorNumber)] = EmuOperatorNumber(m_props[int(TarvoMember::Password)].toInt());
}

void TVirtualTarvo::setResultDetail(const QString &detail)
{
    QMutexLocker lock(&m_propMutex);
    m_resultDetail = detail;
}

void TVirtualTarvo::closeLink() { EmuCloseLink(*this); }
