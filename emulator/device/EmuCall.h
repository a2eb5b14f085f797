#pragma once
// What a method handler of the virtual cash register works with: the driver
// object's properties (inputs and outputs) and the device.

#include "EmuDevice.h"
#include "EmuErrors.h"
#include "driver/ITarvo51.h"
#include "driver/TarvoMembers.h"

#include <QByteArray>

// What a handler sees of the driver object that runs it (TVirtualTarvo in
// the core): its properties, its link, and the device it works with.
class TEmuDriverObject : public ITarvo51
{
public:
    // Stores a property as an output of the device, with none of the side
    // effects a caller's write may have (handlers use this through TEmuCall).
    virtual void storeProperty(TarvoMember member, const QVariant &value) = 0;
    // The detail of the running command's refusal (TEmuCall::setDetail).
    virtual void setResultDetail(const QString &detail) = 0;
    // When a property was last written: a later write has a higher stamp, 0
    // means never. Lets a method that takes one of two alternative inputs use
    // the one its caller set last (WriteTable: ValueOfFieldString or
    // ValueOfFieldInteger).
    virtual quint64 writeStamp(TarvoMember member) = 0;
    virtual TEmuDevice &device() = 0;
    virtual bool isConnected() const = 0;
    virtual void setConnected(bool connected) = 0;
    // Drops this object's link to the device (the device restarts, the
    // caller disconnects).
    virtual void closeLink() = 0;
    // Keeps the connection settings for the next run, as a driver does.
    virtual void saveDriverSettings() = 0;
};

class TEmuMethodTable;
struct TEmuMethod;

struct TEmuCall
{
    TEmuDriverObject &drv;
    TEmuDevice &dev;
    TarvoMember method;

    QVariant v(TarvoMember m) const;
    int i(TarvoMember m) const { return v(m).toInt(); }
    bool b(TarvoMember m) const { return v(m).toBool(); }
    double d(TarvoMember m) const { return v(m).toDouble(); }
    QString s(TarvoMember m) const { return v(m).toString(); }
    TCurrency c(TarvoMember m) const { return TCurrency::fromVariant(v(m)); }
    void set(TarvoMember m, const QVariant &value);
    void set(TarvoMember m, const TCurrency &value) { set(m, QVariant::fromValue(value)); }
    // What exactly was refused, added to the result's description after ": "
    // when the command fails (a file's damaged line, the date the device will
    // not take).
    void setDetail(const QString &why);

    // The operator the device reports for the caller's password.
    int operatorNumber() const;

    // The device settings (model, FN, link, ...), see EmuSettings.
    QVariant setting(const QString &name) const;

    // The bytes of the exchange, shown by the programs as ECRInput and
    // ECROutput; the dispatcher fills a plausible frame when a handler sets
    // none.
    QByteArray sent;
    QByteArray received;

    // Time to wait, after the device is let go, before the answer goes back
    // (a device that does not answer).
    int unansweredWaitMs = 0;

    // A refused command leaves the device's memory as it was; a handler that
    // must change it while refusing (a reading that ends and starts over)
    // sets this.
    bool keepChangesOnRefusal = false;

    // The methods the driver object dispatches to, for a handler that runs
    // another method inside its own (a raw command, a report into the
    // buffer); none outside the dispatcher.
    const TEmuMethodTable *methods = nullptr;
    const TEmuMethod *findMethod(TarvoMember m) const;
};

// Handler of one driver method: returns the result code.
using TEmuHandler = int (*)(TEmuCall &call);

enum TEmuFlag : unsigned {
    EmuWrites = 0,      // default: may change the device's memory
    EmuReadOnly = 1,    // only reads the device's memory
    EmuOffline = 2,     // the driver's own work: needs no link to the device
    EmuNoMemory = 4,    // touches neither the device nor its memory
    EmuOwnExchange = 8, // the driver's own work that probes devices: the
                        // bytes its handler sets are shown, none when it
                        // sets none
};

struct TEmuMethod
{
    TEmuHandler handler = nullptr;
    unsigned flags = 0;
    int command = -1; // the protocol command code shown in the exchange
};

// A handler for each driver method. Each device area adds its own
// (RegisterEmu<Area>); the core fills the one table the driver objects
// dispatch to (EmuMethods, core/EmuAreas.h).
class TEmuMethodTable
{
public:
    void add(TarvoMember method, TEmuHandler handler, unsigned flags = EmuWrites, int command = -1);
    const TEmuMethod *find(TarvoMember method) const;

private:
    TEmuMethod m_methods[TarvoMemberCount];
};

// A number that tells the device command running on this thread from every
// other command of any program (0 outside the driver's dispatcher, such as
// in the driver's dialogs). A command run from inside another shares its
// number. Lets device state remember which command changed it (the printer
// takes more lines only from the command that keeps it busy).
quint64 EmuCommandToken();

// Marks the command running on this thread for as long as it lives (the
// dispatcher makes one per command). Tokens start at a random number of each
// process, so two programs on one device never share one.
class TEmuCommandScope
{
public:
    TEmuCommandScope();
    ~TEmuCommandScope();
    TEmuCommandScope(const TEmuCommandScope &) = delete;
    TEmuCommandScope &operator=(const TEmuCommandScope &) = delete;

private:
    bool m_outer;
};
