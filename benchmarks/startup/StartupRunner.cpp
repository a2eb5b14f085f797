/*
 * Launches a child program with a prepared environment, times it from process start until its
 * first line on stdout, reads the widget count and peak memory from that line, repeats this and
 * prints medians. StartupEnvironment builds the environment once for all runs. RunStartup calls
 * RunStartupOnce per run and gives up on the first failure. PrintStartupSamples reduces the
 * samples to one line.
 */
#include "StartupRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The list is taken by value, so sorting leaves the caller's list as it was. For an even count the
// upper middle value is chosen: {3,1,4,2} sorts to {1,2,3,4} and gives 3. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

QProcessEnvironment StartupEnvironment(const QTemporaryDir &Home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), Home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("KELVAR_STARTUP_PROBE"), QStringLiteral("1"));
    const QString runtime = Home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The runtime folder is made owner-only, as XDG runtime folders are expected to be.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

bool RunStartupOnce(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env,
                    TStartupSample *Sample)
{
    QProcess child;
    child.setProcessEnvironment(Env);
    QElapsedTimer timer;
    timer.start();
    child.start(Program, Args);
    QByteArray out;
    // Reading stops at the first newline, so the time ends at the report line. A 30 s silence or a
    // closed child ends the loop early; the pattern match below then finds no report.
    while (!out.contains('\n')) {
        if (!child.waitForReadyRead(30000))
            break;
        out += child.readAllStandardOutput();
    }
    // The time is taken before waiting for the child to exit, so its shutdown is not counted.
    Sample->ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("KELVAR_STARTUP widgets=(\\d+) peak_kb=(\\d+)"))
                       .match(QString::fromLatin1(out));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "%s gave no start-up report\n%s\n", qPrintable(Program),
                     child.readAllStandardError().constData());
        return false;
    }
    Sample->widgets = m.captured(1).toLong();
    Sample->peakKb = m.captured(2).toLong();
    return true;
}

QList<TStartupSample> RunStartup(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env,
                                 int Runs)
{
    QList<TStartupSample> samples;
    for (int i = 0; i < Runs; ++i) {
        TStartupSample s;
        // One failed run discards every sample gathered so far.
        if (!RunStartupOnce(Program, Args, Env, &s))
            return {};
        samples << s;
    }
    return samples;
}

void PrintStartupSamples(const char *Name, const QList<TStartupSample> &Samples)
{
    QList<double> ms, kb;
    for (const TStartupSample &s : Samples) {
        ms << s.ms;
        kb << s.peakKb;
    }
    // The widget count comes from the first sample only. value(0) yields a default sample, with 0
    // widgets, when the list is empty.
    std::printf("%-22s widgets %5ld   start-up median %7.1f ms (min %7.1f)   peak memory median %7.0f kB\n", Name,
                Samples.value(0).widgets, median(ms), ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end()),
                median(kb));
}
