/*
 * Environment setup happens in two steps, before and after the application object exists, plus a
 * factory that creates a configured virtual register.
 */
#include "BenchSetup.h"

#include "emulator/core/VirtualTarvo.h"

#include <QStandardPaths>
#include <QTemporaryDir>

void BenchUseOffscreen()
{
    // A platform already named in the environment is left alone, so a run can be shown on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void BenchUseTemporaryDevice(const QTemporaryDir &Dir)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TARVO_VIRTUAL_DB", Dir.filePath(QStringLiteral("device.sqlite")).toUtf8());
}

ITarvo51 *NewBenchVirtualTarvo()
{
    auto *drv = new TVirtualTarvo;
    drv->SetProperty(TarvoMember::ConnectionType, 0);
    drv->SetProperty(TarvoMember::ComNumber, 1);
    drv->SetProperty(TarvoMember::BaudRate, 1);
    return drv;
}
