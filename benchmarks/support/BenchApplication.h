#pragma once
// TBenchApplication: the application object of a benchmark against the
// in-process virtual cash register. It sets up what every such benchmark
// needs before it measures: the offscreen window system unless the
// environment names one (BenchUseOffscreen, before the application object
// exists), then Qt's test-mode settings folders and a throw-away device
// memory in a temporary folder (BenchUseTemporaryDevice).

#include "BenchSetup.h"

#include <QApplication>
#include <QTemporaryDir>

class TBenchApplication : private TBenchOffscreen, public QApplication
{
public:
    TBenchApplication(int &argc, char **argv);

    // The temporary folder that holds the device memory.
    QString TemporaryPath() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};
