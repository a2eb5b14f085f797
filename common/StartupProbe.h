#pragma once
// Start-up measurement inside a program: with KELVAR_STARTUP_PROBE set, the
// program prints "KELVAR_STARTUP widgets=<n> peak_kb=<kB>" on stdout once its
// main window has painted for the first time, then quits. The start-up
// benchmarks (benchmarks/startup) start the programs this way.

class QWidget;

// Peak resident memory of this process in kB (0 where it cannot be read).
long PeakMemoryKb();

// Reports and quits once Window has painted for the first time.
void InstallStartupProbe(QWidget *Window);

// The same, only when the environment asks for it (the programs' start-up).
void InstallStartupProbeIfAsked(QWidget *Window);
