/*
 * Asks systemctl show for a unit's LoadState and ActiveState, parses the KEY=VALUE lines into a
 * TUnitState, and maps that to a state code. Any failure along the way (bad name, no start,
 * timeout, non-zero exit) gives an empty state. An empty state counts as unknown and so as
 * stopped.
 */
#include "ServiceManager.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
// Bounds each wait separately (start, finish, and the wait after a kill), so one query can block
// its caller for up to three times this.
const int QueryTimeoutMs = 5000;

struct TUnitState
{
    bool answered = false; // systemctl ran and answered in time
    QByteArray loadState;
    QByteArray activeState;
};

TUnitState parseShow(const QByteArray &output)
{
    TUnitState state;
    // Set here rather than in queryUnit, so ServiceStateFromShow treats any output it is given as
    // answered; a key that repeats keeps its last value.
    state.answered = true;
    for (const QByteArray &line : output.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("LoadState="))
            state.loadState = l.mid(int(qstrlen("LoadState=")));
        else if (l.startsWith("ActiveState="))
            state.activeState = l.mid(int(qstrlen("ActiveState=")));
    }
    return state;
}

// Only plain unit names are passed on, so a name can never act as an option
// of systemctl ("--" ends the options as a second guard).
bool isUnitName(const QString &name)
{
    // "-" is allowed only after the first character, so "--help" fails while "ssh.service" passes.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.@:\\\\][A-Za-z0-9_.@:\\\\-]*$"));
    return name.size() <= 255 && re.match(name).hasMatch();
}

TUnitState queryUnit(const QString &name)
{
    if (!isUnitName(name))
        return {};
    QProcess process;
    process.start(
        QStringLiteral("systemctl"),
        {QStringLiteral("show"), QStringLiteral("--property=ActiveState,LoadState"), QStringLiteral("--"), name});
    if (!process.waitForStarted(QueryTimeoutMs))
        return {};
    if (!process.waitForFinished(QueryTimeoutMs)) {
        process.kill();
        process.waitForFinished(QueryTimeoutMs);
        return {};
    }
    // A crash or a non-zero exit leaves the state empty.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return parseShow(process.readAllStandardOutput());
}

bool known(const TUnitState &state)
{
    // An empty or "not-found" LoadState means systemd has no such unit.
    return state.answered && !state.loadState.isEmpty() && state.loadState != "not-found";
}

int stateCode(const TUnitState &state)
{
    if (!known(state))
        return ssStopped;
    const QByteArray &a = state.activeState;
    // A unit that is reloading still counts as running.
    if (a == "active" || a == "reloading")
        return ssRunning;
    if (a == "activating")
        return ssStartPending;
    if (a == "deactivating")
        return ssStopPending;
    return ssStopped; // inactive, failed, anything unknown
}
} // namespace

int ServiceStateFromShow(const QByteArray &Output) { return stateCode(parseShow(Output)); }

int ServiceGetStatus(const QString &Name) { return stateCode(queryUnit(Name)); }

// Runs its own systemctl query, separate from any ServiceGetStatus call.
bool ServiceInstalled(const QString &Name) { return known(queryUnit(Name)); }

// Start pending and stop pending both count as not running.
bool ServiceRunning(const QString &Name) { return ServiceGetStatus(Name) == ssRunning; }
