/*
 * Each method prefixes the component name and forwards to the process-wide GlobalLogger; the
 * method-name and value helpers write at Debug level, the separator at Info.
 */
#include "untLogger.h"

#include "LogFile.h"

TLogger::TLogger(const QString &AName) : FName(AName) {}

void TLogger::Info(const QString &Message) const { GlobalLogger().Info(FName + QLatin1Char(' ') + Message); }

void TLogger::Debug(const QString &Message) const { GlobalLogger().Debug(FName + QLatin1Char(' ') + Message); }

void TLogger::Error(const QString &Message, const std::exception *Err) const
{
    QString text = FName + QLatin1Char(' ') + Message;
    if (Err)
        text += QStringLiteral(" (") + ExceptionMessage(*Err) + QLatin1Char(')');
    GlobalLogger().Error(text);
}

void TLogger::WriteMethodName(const QString &Name) const { Debug(Name); }

void TLogger::WriteMethodValue(const QString &Name, const QVariant &Value) const
{
    Debug(Name + QStringLiteral(": ") + VariantToStr(Value));
}

void TLogger::WriteSeparator() const { Info(QString(60, QLatin1Char('-'))); }

// The component name is not passed here; only the direction marker starts the data lines.
void TLogger::WriteTxData(const QByteArray &Data) const { GlobalLogger().WriteData(QStringLiteral("-> "), Data); }

void TLogger::WriteRxData(const QByteArray &Data) const { GlobalLogger().WriteData(QStringLiteral("<- "), Data); }
