#pragma once
// A named front for one component: every line it writes through the
// process-wide log starts with the component's name.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <exception>

class TLogger
{
public:
    explicit TLogger(const QString &AName);

    const QString &Name() const { return FName; }

    // AName + " " + Message at the Info / Debug level.
    void Info(const QString &Message) const;
    void Debug(const QString &Message) const;
    // AName + " " + Message + " (" + the error's message + ")"; without the
    // parenthesis when Err is null.
    void Error(const QString &Message, const std::exception *Err = nullptr) const;

    void WriteMethodName(const QString &Name) const;
    // Debug of "Name: value" with the value's log text.
    void WriteMethodValue(const QString &Name, const QVariant &Value) const;
    // Info of 60 hyphens.
    void WriteSeparator() const;
    // Bytes sent to and received from a device, as hex lines "-> ..." and
    // "<- ...".
    void WriteTxData(const QByteArray &Data) const;
    void WriteRxData(const QByteArray &Data) const;

private:
    QString FName;
};
