#include "EmuAnnounce.h"

#include "driver/TarvoAnnounce.h"

#include "EmuDevice.h"
#include "EmuErrors.h"
#include "EmuSettings.h"
#include "EmuVirtualPort.h"
#include "driver/TarvoAnnounce.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

namespace {

const char *const kAnnouncerName = "EmuAnnouncer";

// What the presence needs to know about the device.
struct TPresenceFacts
{
    bool known = false;
    QString serial;
    QString host;
    int tcpPort = 0;
    int comNumber = 0;
    bool announce = false;
};

QVariant setting(const TEmuDevice &device, const char *name) { return EmuSettingValue(device, QLatin1String(name)); }

// Refreshes facts from the device that the process's driver objects use.
// False when no driver object uses it (nothing to make known, and its memory
// file is not opened for nothing). A device busy with a command is not
// waited for: the facts read last stand.
bool readFacts(TPresenceFacts &facts)
{
    const std::shared_ptr<TEmuDevice> device = TEmuDevice::Shared();
    if (device.use_count() < 2)
        return false;
    std::unique_lock<std::recursive_mutex> lock(device->mutex(), std::try_to_lock);
    if (!lock.owns_lock())
        return facts.known;
    if (device->beginCommand(false) == EmuCode::Ok) {
        facts.serial = setting(*device, EmuSetting::SerialNumber).toString();
        facts.host = setting(*device, EmuSetting::TcpHost).toString();
        facts.tcpPort = setting(*device, EmuSetting::TcpPort).toInt();
        facts.comNumber = setting(*device, EmuSetting::ComNumber).toInt();
        facts.announce = setting(*device, EmuSetting::Announce).toBool();
        facts.known = true;
    }
    device->endCommand(EmuCode::Ok);
    return facts.known;
}

class TEmuAnnouncer : public QObject
{
public:
    explicit TEmuAnnouncer(QCoreApplication *app) : QObject(app)
    {
        setObjectName(QLatin1String(kAnnouncerName));
        connect(&m_timer, &QTimer::timeout, this, &TEmuAnnouncer::tick);
        connect(app, &QCoreApplication::aboutToQuit, &m_timer, &QTimer::stop);
        m_timer.start(EmuAnnounceIntervalMs);
        tick();
    }

private:
    void tick()
    {
        if (!readFacts(m_facts))
            return;
        EmuPublishVirtualPort(m_facts.comNumber);
        if (m_facts.announce)
            m_socket.writeDatagram(EmuAnnouncement(m_facts.serial, m_facts.host, m_facts.tcpPort),
                                   QHostAddress(QHostAddress::LocalHost), TarvoAnnouncePort());
    }

    QTimer m_timer;
    QUdpSocket m_socket;
    TPresenceFacts m_facts;
};

} // namespace

QByteArray EmuAnnouncement(const QString &serial, const QString &host, int tcpPort)
{
    return QStringLiteral("SN=%1;IP=%2; port=%3").arg(serial, host, QString::number(tcpPort)).toLatin1();
}

void EmuStartPresence()
{
    // The port entry is made at once, so the very first port list that
    // follows this command includes it.
    TPresenceFacts facts;
    if (readFacts(facts))
        EmuPublishVirtualPort(facts.comNumber);

    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Created on the application's thread; one per process even when two
    // copies of this code are loaded (linked in and as the component).
    QMetaObject::invokeMethod(
        app,
        [app] {
            if (!app->findChild<QObject *>(QLatin1String(kAnnouncerName), Qt::FindDirectChildrenOnly))
                new TEmuAnnouncer(app);
        },
        Qt::QueuedConnection);
}
