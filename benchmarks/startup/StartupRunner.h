#pragma once
// Start-up measurement shared by the start-up benchmarks: a child process
// (a program with common/StartupProbe.h's probe installed) reports "KELVAR_STARTUP widgets=<n> peak_kb=<kB>" on stdout once its main
// window has painted for the first time, then quits; the parent starts the
// child several times, times each run from starting the process to reading
// that line, and prints medians.

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QTemporaryDir;

struct TStartupSample
{
    double ms = 0;
    long widgets = 0;
    long peakKb = 0;
};

// The children's environment: offscreen, with throw-away settings, data and
// runtime folders inside Home, and KELVAR_STARTUP_PROBE set.
QProcessEnvironment StartupEnvironment(const QTemporaryDir &Home);

// Runs Program once; false (with a message on stderr) when it gave no report.
bool RunStartupOnce(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env,
                    TStartupSample *Sample);
// Runs Program Runs times; an empty list when one run failed.
QList<TStartupSample> RunStartup(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env,
                                 int Runs);

// One line: widgets, median and minimum time, median peak memory.
void PrintStartupSamples(const char *Name, const QList<TStartupSample> &Samples);
