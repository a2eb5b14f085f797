#pragma once
// A virtual cash register of the test's own behind Driver(), the facade the
// pages use (header only; the tests that use it link emulator_core and
// bench_driver): device memory in a temporary folder, a fresh memory file for
// each Start, the driver object linked to the device, and the device's memory
// changed in a command frame.
//
//   TVirtualDeviceFixture FVirtual;            // a member of the test object
//   FVirtual.Start();                          // in init(): fresh memory
//   QCOMPARE(FVirtual.SetModel(6), 0);
//   QCOMPARE(FVirtual.Change([](TEmuDevice &dev) { dev.setFault(...); }), 0);
//   VERIFY_CLICK_RAN(&page, "btnFNOperation", FReports);
//
// A test program whose pages all work on one device starts it once, in a
// home of its own: FVirtual.StartInOwnHome(100) in initTestCase().

#include "VirtualDeviceSupport.h"

#include "TestSupport.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "emulator/core/VirtualTarvo.h"

#include <QStringList>

#include <functional>

class TVirtualDeviceFixture : public TVirtualMemory
{
public:
    TVirtualDeviceFixture() = default;
    // After a Start: frees the driver object and restores the component (the
    // memory forgets its file).
    ~TVirtualDeviceFixture()
    {
        if (Path().isEmpty())
            return;
        FreeDriver();
        TarvoComponent::SetFactoryOverride({});
    }

    // A device with fresh memory: every driver object Driver() creates from
    // now on is a virtual one (serial connection type) on a new memory file;
    // the new one is linked to the device (LinkToVirtualDevice). Returns the
    // device.
    TEmuDevice &Start()
    {
        FreeDriver();
        TarvoComponent::SetFactoryOverride([this]() -> ITarvo51 * {
            FComponent = new TVirtualTarvo;
            FComponent->SetProperty(TarvoMember::ConnectionType, 0);
            return FComponent;
        });
        NewFile();
        LinkToVirtualDevice(Driver());
        return Device();
    }

    // Start in a home of the fixture's own (UseOwnHome), Driver() waiting at
    // most timeout ms for the device.
    TEmuDevice &StartInOwnHome(int timeout)
    {
        UseOwnHome();
        TEmuDevice &device = Start();
        Driver().setTimeout(timeout);
        return device;
    }

    // The virtual driver object behind Driver() (created when there is none).
    TVirtualTarvo &Component()
    {
        Driver();
        return *FComponent;
    }
    TEmuDevice &Device() { return Component().device(); }

    // Changes the device's memory in one command frame; 0 when it was saved.
    int Change(const std::function<void(TEmuDevice &)> &edit) { return ChangeDevice(Device(), edit); }
    // Switches the device to another model; 0 when it was saved.
    int SetModel(int id) { return SetDeviceModel(Device(), id); }
    // The FN in its fiscal phase; 0 when it was saved.
    int SetFNFiscal() { return ::SetFNFiscal(Device()); }
    // The OFD acknowledges only on demand; 0 when it was saved.
    int SetOFDOnDemand() { return ::SetOFDOnDemand(Device()); }

private:
    TVirtualTarvo *FComponent = nullptr;
};

// Why the command just run (what) failed, for a test's message: the error
// reports the page made, else the driver's result code and its text when it
// is not 0; empty when the command ran.
inline QString CommandFailure(const QString &what, const QStringList &reports)
{
    if (!reports.isEmpty())
        return what + QStringLiteral(": ") + reports.join(QLatin1Char('\n'));
    if (Driver().ResultCode() != 0)
        return QStringLiteral("%1: (%2) %3").arg(what).arg(Driver().ResultCode()).arg(Driver().ResultCodeDescription());
    return QString();
}

// Fails the test unless the command just run (what) ran: no error report in
// reports, result code 0.
#define VERIFY_RAN(what, reports)                                                                                      \
    do {                                                                                                               \
        const QString failure_ = CommandFailure((what), (reports));                                                    \
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));                                                            \
    } while (false)

// Clicks the page's button and fails the test unless its command ran.
#define VERIFY_CLICK_RAN(page, button, reports)                                                                        \
    do {                                                                                                               \
        Click((page), (button));                                                                                       \
        VERIFY_RAN(QLatin1String(button), (reports));                                                                  \
    } while (false)
