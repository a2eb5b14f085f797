#pragma once
// What a method handler of the virtual cash register works with: the driver
// object's properties (inputs and outputs) and the device.

#include "EmuDevice.h"
#include "EmuErrors.h"
#include "TarvoMembers.h"

#include <QByteArray>

class TVirtualTarvo;

struct TEmuCall
{
    TVirtualTarvo &drv;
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
};

// Handler of one driver method: returns the result code.
using TEmuHandler = int (*)(TEmuCall &call);

enum TEmuFlag : unsigned {
    EmuWrites = 0,        // default: may change the device's memory
    EmuReadOnly = 1,      // only reads the device's memory
    EmuOffline = 2,       // the driver's own work: needs no link to the device
    EmuNoMemory = 4,      // touches neither the device nor its memory
    EmuOwnExchange = 8,   // the driver's own work that probes devices: the
                          // bytes its handler sets are shown, none when it
                          // sets none
};

struct TEmuMethod
{
    TEmuHandler handler = nullptr;
    unsigned flags = 0;
    int command = -1;     // the protocol command code shown in the exchange
};

// The handlers of all areas, filled once by RegisterEmuAreas.
class TEmuMethodTable
{
public:
    static const TEmuMethodTable &instance();
    void add(TarvoMember method, TEmuHandler handler, unsigned flags = EmuWrites, int command = -1);
    const TEmuMethod *find(TarvoMember method) const;

private:
    TEmuMethod m_methods[TarvoMemberCount];
};

// Each device area registers its methods here (EmuAreas.cpp lists them).
void RegisterEmuAreas(TEmuMethodTable &table);

// A number that tells the device command running on this thread from every
// other command of any program (0 outside the driver's dispatcher, such as
// in the driver's dialogs). A command run from inside another shares its
// number. Lets device state remember which command changed it (the printer
// takes more lines only from the command that keeps it busy).
quint64 EmuCommandToken();
