#pragma once
// TVirtualTarvo: one driver object of the virtual cash register. It holds
// the object's properties and its link state; the device itself is shared
// (TEmuDevice) by every object that uses the same memory file.

#include "EmuCall.h"

#include <QMutex>
#include <QVector>

class TVirtualTarvo : public TEmuDriverObject
{
public:
    explicit TVirtualTarvo(const QString &memoryPath = QString());
    ~TVirtualTarvo() override;

    QVariant GetProperty(TarvoMember member) override;
    void SetProperty(TarvoMember member, const QVariant &value) override;
    int Invoke(TarvoMember member) override;

    void storeProperty(TarvoMember member, const QVariant &value) override;
    void setResultDetail(const QString &detail) override;
    quint64 writeStamp(TarvoMember member) override;
    TEmuDevice &device() override { return *m_device; }
    bool isConnected() const override { return m_connected; }
    void setConnected(bool connected) override { m_connected = connected; }
    void closeLink() override;

    // The driver's own settings kept between runs (connection parameters).
    void loadDriverSettings();
    void saveDriverSettings() override;

private:
    int dispatch(TarvoMember member, const TEmuMethod &method, TEmuCall &call);
    // Stores a property's value and write stamp; m_propMutex is held.
    void storeLocked(TarvoMember member, const QVariant &value);
    void finish(TarvoMember member, const TEmuMethod *method, TEmuCall *call, int code);

    std::shared_ptr<TEmuDevice> m_device;
    QVector<QVariant> m_props;
    QVector<quint64> m_writeStamps;
    quint64 m_lastWriteStamp = 0;
    QMutex m_propMutex;
    QString m_resultDetail;
    bool m_connected = false;
};
