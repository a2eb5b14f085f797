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

#include "VirtualDeviceSupport.h"

#include "TarvoComponent.h"
#include "VirtualTarvo.h"
#include "untDriver.h"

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

private:
    TVirtualTarvo *FComponent = nullptr;
};
