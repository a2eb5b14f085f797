#pragma once
// Query-only access to the system's service manager.
//
// On Linux the service manager is systemd: the state comes from
// `systemctl show NAME --property=ActiveState,LoadState` and is given as the
// service state codes the pages know: 1 stopped, 2 start pending, 3 stop
// pending, 4 running. A service that does not exist, a name that is not a
// valid unit name, a missing or unreachable systemd, or a query that does
// not answer in time all give 1.

#include <QByteArray>
#include <QString>

enum TServiceState {
    ssStopped = 1,
    ssStartPending = 2,
    ssStopPending = 3,
    ssRunning = 4,
};

// The current state of the named service (see above).
int ServiceGetStatus(const QString &Name);
// Whether the service manager knows the named service.
bool ServiceInstalled(const QString &Name);
// Whether the service is running (state 4).
bool ServiceRunning(const QString &Name);

// The state code of the "KEY=VALUE" lines that `systemctl show` prints
// (exposed for tests).
int ServiceStateFromShow(const QByteArray &Output);
