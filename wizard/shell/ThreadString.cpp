/*
 * Both accessors copy the text while holding FLock.
 */
#include "ThreadString.h"

QString TThreadString::GetValue() const
{
    QMutexLocker locker(&FLock);
    return FValue;
}

void TThreadString::SetValue(const QString &Value)
{
    QMutexLocker locker(&FLock);
    FValue = Value;
}
