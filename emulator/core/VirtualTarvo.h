#pragma once
// TVirtualTarvo: one driver object of the virtual cash register. It holds
// the object's properties and its link state; the device itself is shared
// (TEmuDevice) by every object that uses the same memory file.

#include "EmuCall.h"
#include "ITarvo51.h"

#include <QMutex>
#include <QVector>

class TVirtualTarvo : public ITarvo51
{
public:
    explicit TVirtualTarvo(const QString &memoryPath = QString());
    ~TVirtualTarvo() override;

    QVariant GetProperty(TarvoMember member) override;
    void SetProperty(TarvoMember member, const QVariant &value) override;
    int Invoke(TarvoMember member) override;

    // Stores a property as an output of the device, with none of the side
    // effects a caller's write may have (handlers use this through TEmuCall).
    void storeProperty(TarvoMember member, const QVariant &value);
    // The detail of the running command's refusal (TEmuCall::setDetail).
    void setResultDetail(const QString &detail);

    TEmuDevice &device() { return *m_device; }
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }

    // When a property was last written: a later write has a higher stamp, 0
    // means never. Lets a method that takes one of two alternative inputs use
    // the one its caller set last (WriteTable: ValueOfFieldString or
    // ValueOfFieldInteger).
    quint64 writeStamp(TarvoMember member);

    // The driver's own settings kept between runs (connection parameters).
    void loadDriverSettings();
    void saveDriverSettings();

private:
    int dispatch(TarvoMember member, const TEmuMethod &method, TEmuCall &call);
    void finish(TarvoMember member, const TEmuMethod *method, TEmuCall *call, int code);

    std::shared_ptr<TEmuDevice> m_device;
    QVector<QVariant> m_props;
    QVector<quint64> m_writeStamps;
    quint64 m_lastWriteStamp = 0;
    QMutex m_propMutex;
    QString m_resultDetail;
    bool m_connected = false;
};
