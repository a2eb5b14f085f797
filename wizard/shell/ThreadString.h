#pragma once
// TThreadString: a text that one thread writes and another reads; every
// read and write copies the text under a lock.

#include <QMutex>
#include <QString>

class TThreadString
{
public:
    QString GetValue() const;
    void SetValue(const QString &Value);

private:
    QString FValue;
    mutable QMutex FLock;
};
