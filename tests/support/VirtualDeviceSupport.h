#pragma once
// Helpers for tests against the virtual cash register (header only: the
// tests that use it link emulator_core).
//
//   TVirtualDevice<> FVirtual;                 // a member of the test object
//   FVirtual.Start();                          // in init(): fresh memory
//   QCOMPARE(FVirtual.Drv().GetECRStatus(), 0);
//   QCOMPARE(FVirtual.Change([](TEmuDevice &dev) { dev.setFault(...); }), 0);
//
// TVirtualDevice<TDriver> gives the test bench's facade class instead (the
// test then links bench_driver); TVirtualDeviceFixture (VirtualDeviceFixture.h)
// puts the device behind Driver() for page tests.

#include "driver/Tarvo.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuDevice.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/followers/ofd/EmuOFD.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// value in the given number of bytes, least significant first, as the
// device's frames and tags hold numbers.
inline QByteArray LittleEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int k = 0; k < bytes; ++k)
        out.append(char((value >> (8 * k)) & 0xFF));
    return out;
}

// Sets a driver object to the virtual device's own port and speed (COM1,
// 4800) with the administrator's password.
inline void LinkToVirtualDevice(TTarvo &drv)
{
    drv.setConnectionType(0);
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setPassword(30);
}

// Reads a cell of a device table into the driver object's value properties;
// returns the result code.
inline int ReadTableCell(TTarvo &drv, int table, int row, int field)
{
    drv.setTableNumber(table);
    drv.setRowNumber(row);
    drv.setFieldNumber(field);
    return drv.ReadTable();
}

// Registers the FN of a fresh virtual device (the registration report) for
// the INN and tax systems given, with the registration number the device's
// default factory number makes valid; returns the result code.
inline int RegisterVirtualFN(TTarvo &drv, const QString &inn = QStringLiteral("771234567890"), int taxType = 1)
{
    QString serial;
    for (const TEmuSettingInfo &info : EmuSettingsTable())
        if (QLatin1String(info.name) == QLatin1String(EmuSetting::SerialNumber))
            serial = info.defaultValue.toString();
    drv.setINN(inn);
    drv.setKKTRegistrationNumber(EmuFNRegistrationNumber(QStringLiteral("1"), inn, serial));
    drv.setTaxType(taxType);
    drv.setWorkMode(0);
    return drv.FNBuildRegistrationReport();
}

// Changes the device's memory the way a command does (under its lock, in one
// command frame); returns the frame's code, 0 when the change was saved.
inline int ChangeDevice(TEmuDevice &dev, const std::function<void(TEmuDevice &)> &edit)
{
    return dev.runCommand(true, [&] {
        edit(dev);
        return 0;
    });
}

// Switches the device to another model.
inline int SetDeviceModel(TEmuDevice &dev, int id)
{
    return ChangeDevice(dev, [id](TEmuDevice &d) { EmuSetSettingValue(d, QLatin1String(EmuSetting::Model), id); });
}

// Puts the device's FN in its fiscal phase, as a registration leaves it, so
// it takes shifts and receipts. It makes no registration report: the FN
// knows no tax systems then and refuses FN receipts (FNCloseCheckEx takes
// only a registered tax system); RegisterVirtualFN registers for real.
inline int SetFNFiscal(TEmuDevice &dev)
{
    return ChangeDevice(dev, [](TEmuDevice &d) { d.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal); });
}

// Makes the simulated OFD acknowledge only on demand, so the documents a
// test makes stay in the OFD queue (by default the OFD acknowledges each one
// by itself a few seconds after it was made).
inline int SetOFDOnDemand(TEmuDevice &dev)
{
    return ChangeDevice(
        dev, [](TEmuDevice &d) { EmuSetSettingValue(d, QLatin1String(EmuSetting::OFDMode), EmuOFDMode::OnDemand); });
}

// The memory part of the virtual-device fixtures (TVirtualDevice here,
// TVirtualDeviceFixture for page tests): a temporary folder and in it, for
// each NewFile, a fresh memory file that becomes the default of every driver
// object created afterwards (TARVO_VIRTUAL_DB). The default is cleared again
// when the fixture goes.
class TVirtualMemory
{
public:
    TVirtualMemory(const TVirtualMemory &) = delete;
    TVirtualMemory &operator=(const TVirtualMemory &) = delete;

    // The temporary folder could be made.
    bool IsValid() const { return FDir.isValid(); }
    // A file in the temporary folder, for what a test writes.
    QString FilePath(const QString &name) const { return FDir.filePath(name); }
    // The device's memory file (empty before the first Start).
    const QString &Path() const { return FPath; }
    // The user's settings and data folders become folders of the temporary
    // folder (and Qt's own its test folders), for a whole test program.
    void UseOwnHome() const
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FilePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FilePath(QStringLiteral("data"))));
    }

protected:
    TVirtualMemory() = default;
    ~TVirtualMemory()
    {
        if (!FPath.isEmpty())
            qunsetenv("TARVO_VIRTUAL_DB");
    }

    // Names a fresh memory file and makes it the default; returns its path.
    const QString &NewFile()
    {
        FPath = FilePath(QStringLiteral("device%1.sqlite").arg(++FCount));
        qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(FPath));
        return FPath;
    }

private:
    QTemporaryDir FDir;
    int FCount = 0;
    QString FPath;
};

// A virtual cash register of the test's own: its memory (TVirtualMemory), a
// driver object of its component and a typed driver object `TDrv` (TTarvo or
// a class derived from it) linked to the device. A second driver object on
// the same device is made on Path().
template <class TDrv = TTarvo> class TVirtualDevice : public TVirtualMemory
{
public:
    TVirtualDevice() = default;
    ~TVirtualDevice() { Close(); }

    // A device with fresh memory and a driver object linked to it.
    TDrv &Start()
    {
        Close();
        NewFile();
        return Open();
    }
    // New driver objects on the same memory file, as another program opening
    // it has (the old ones go first, and with them the device when nothing
    // else holds it).
    TDrv &Open()
    {
        Close();
        FComponent = std::make_shared<TVirtualTarvo>(Path());
        FDrv = std::make_unique<TDrv>(FComponent);
        LinkToVirtualDevice(*FDrv);
        return *FDrv;
    }
    // Frees the driver objects (a test's cleanup()).
    void Close()
    {
        FDrv.reset();
        FComponent.reset();
    }

    TDrv &Drv() { return *FDrv; }
    TVirtualTarvo &Component() { return *FComponent; }
    TEmuDevice &Device() { return FComponent->device(); }

    // Changes the device's memory in one command frame; 0 when it was saved.
    int Change(const std::function<void(TEmuDevice &)> &edit) { return ChangeDevice(Device(), edit); }
    // Switches the device to another model; 0 when it was saved.
    int SetModel(int id) { return SetDeviceModel(Device(), id); }
    // The FN in its fiscal phase; 0 when it was saved.
    int SetFNFiscal() { return ::SetFNFiscal(Device()); }
    // The OFD acknowledges only on demand; 0 when it was saved.
    int SetOFDOnDemand() { return ::SetOFDOnDemand(Device()); }

private:
    std::shared_ptr<TVirtualTarvo> FComponent;
    std::unique_ptr<TDrv> FDrv;
};
