/*
 * Writes the process's text log. Each Trace, Info, Error or Debug call builds its text and hands
 * it to Write. Write adds the time stamp, thread number and tag, opens the file on demand and
 * rotates it once it passes the size limit. FLock guards all TLogFile state, and OpenFile,
 * CloseFile, Rotate and RotatedName expect the caller to hold it. GlobalLogger creates one
 * instance lazily; FreeLogFile destroys it, and a static object also calls FreeLogFile at program
 * end.
 */
#include "LogFile.h"

#include "BinUtils.h"
#include "driver/TarvoCurrency.h"
#include "driver/TarvoError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <atomic>

#if defined(Q_OS_LINUX)
#include <sys/syscall.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {
// All tags are eight characters wide, so the text starts in the same column for every level.
const char TagTrace[] = "[TRACE] ";
const char TagInfo[] = "[ INFO] ";
const char TagError[] = "[ERROR] ";
const char TagDebug[] = "[DEBUG] ";
const int DataBytesPerLine = 20;
// Converts FMaxFileSize from MiB to bytes; the product is taken in 64 bits so large limits do not
// overflow int.
const qint64 BytesPerMiB = 1048576;

// The number the operating system gives the calling thread (what system
// tools show), the only platform-specific piece of the log.
qint64 CurrentThreadNumber()
{
#if defined(Q_OS_LINUX)
    return qint64(syscall(SYS_gettid));
#elif defined(Q_OS_WIN)
    return qint64(GetCurrentThreadId());
#else
    // On other platforms, Qt's thread handle is reduced modulo 100000000 to fit the eight-digit
    // field.
    return qint64(quintptr(QThread::currentThreadId()) % 100000000u);
#endif
}

QString timeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The zero-padded day-first layout with milliseconds is built by hand, so it ignores the
    // default locale set by the interface language.
    return QString::asprintf("%.2d.%.2d.%.4d %.2d:%.2d:%.2d.%.3d", d.day(), d.month(), d.year(), t.hour(), t.minute(),
                             t.second(), t.msec());
}

QString withParams(const QString &data, const QVariantList &params)
{
    QStringList texts;
    texts.reserve(params.size());
    for (const QVariant &v : params)
        texts << VariantToStr(v);
    // For Data "Open" and parameters 3 and "COM1" this gives Open(3, 'COM1'); no parameters give
    // Open().
    return data + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString withResult(const QString &data, const QVariant &result)
{
    return data + QLatin1Char('=') + VariantToStr(result);
}

// A currency amount without trailing zeros: 12.5, 3, -0.0001.
QString currencyText(const TCurrency &c)
{
    QString s = c.toString(4);
    // Trailing zeros are cut first, then a point left at the end, so a text of 3.0000 ends as 3
    // and 12.5000 as 12.5.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}
} // namespace

// ---- text of values ---------------------------------------------------------

QString StrToText(const QString &S)
{
    if (S.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool quoted = false;
    for (const QChar ch : S) {
        // Characters above code 31, space included, join the current quoted run. A control
        // character closes the run and is written as a #$ code, so a tab then x gives #$09'x'.
        if (ch.unicode() > 31) {
            if (!quoted)
                out += QLatin1Char('\'');
            quoted = true;
            out += ch;
        } else {
            if (quoted)
                out += QLatin1Char('\'');
            quoted = false;
            out += QString::asprintf("#$%.2X", unsigned(ch.unicode()));
        }
    }
    if (quoted)
        out += QLatin1Char('\'');
    return out;
}

QString VariantToStr(const QVariant &V)
{
    // An invalid variant and a null one both print as NULL.
    if (!V.isValid() || V.isNull())
        return QStringLiteral("NULL");
    if (V.metaType() == QMetaType::fromType<QString>())
        return StrToText(V.toString());
    // 8-bit strings carry raw bytes: one character per byte.
    if (V.metaType() == QMetaType::fromType<QByteArray>())
        return StrToText(QString::fromLatin1(V.toByteArray()));
    if (V.metaType() == QMetaType::fromType<TCurrency>())
        return currencyText(V.value<TCurrency>());
    return V.toString();
}

QString ExceptionMessage(const std::exception &E)
{
    // A driver error gives its own message; any other exception's what() is read as UTF-8.
    if (const auto *driverError = dynamic_cast<const EDriverError *>(&E))
        return driverError->message();
    return QString::fromUtf8(E.what());
}

// ---- TLogFile ----------------------------------------------------------------

TLogFile::TLogFile() = default;

TLogFile::~TLogFile()
{
    QMutexLocker lock(&FLock);
    CloseFile();
}

bool TLogFile::Enabled() const
{
    QMutexLocker lock(&FLock);
    return FEnabled;
}

void TLogFile::setEnabled(bool Value)
{
    QMutexLocker lock(&FLock);
    // Setting the same value keeps the file open. A change closes it, so a disabled log releases
    // the file and a re-enabled one reopens it on the next write.
    if (Value == FEnabled)
        return;
    CloseFile();
    FEnabled = Value;
}

QString TLogFile::FileName() const
{
    QMutexLocker lock(&FLock);
    return FFileName;
}

void TLogFile::setFileName(const QString &Value)
{
    QMutexLocker lock(&FLock);
    // Only a different name closes the file; OpenFile uses the new name on the next write.
    if (Value == FFileName)
        return;
    CloseFile();
    FFileName = Value;
}

int TLogFile::MaxFileSize() const
{
    QMutexLocker lock(&FLock);
    return FMaxFileSize;
}

void TLogFile::setMaxFileSize(int Value)
{
    QMutexLocker lock(&FLock);
    // Takes effect from the next write; a file already above the new limit is rotated right after
    // that write.
    FMaxFileSize = Value;
}

int TLogFile::MaxFileCount() const
{
    QMutexLocker lock(&FLock);
    return FMaxFileCount;
}

void TLogFile::setMaxFileCount(int Value)
{
    QMutexLocker lock(&FLock);
    FMaxFileCount = Value;
}

bool TLogFile::Opened() const
{
    QMutexLocker lock(&FLock);
    return FHandle.isOpen();
}

qint64 TLogFile::FileSize() const
{
    QMutexLocker lock(&FLock);
    return FHandle.isOpen() ? FHandle.size() : 0;
}

QString TLogFile::DefaultFileName()
{
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("Kelvar");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/TALVEK/Tarvo/Logs/") + app + QStringLiteral(".log");
}

void TLogFile::Trace(const QString &Data) { Write(TagTrace, Data); }
void TLogFile::Info(const QString &Data) { Write(TagInfo, Data); }
void TLogFile::Error(const QString &Data) { Write(TagError, Data); }
void TLogFile::Debug(const QString &Data) { Write(TagDebug, Data); }

void TLogFile::Error(const QString &Data, const std::exception &E)
{
    Write(TagError, Data + QLatin1Char(' ') + ExceptionMessage(E));
}

void TLogFile::Trace(const QString &Data, const QVariantList &Params) { Write(TagTrace, withParams(Data, Params)); }
void TLogFile::Info(const QString &Data, const QVariantList &Params) { Write(TagInfo, withParams(Data, Params)); }
void TLogFile::Error(const QString &Data, const QVariantList &Params) { Write(TagError, withParams(Data, Params)); }
void TLogFile::Debug(const QString &Data, const QVariantList &Params) { Write(TagDebug, withParams(Data, Params)); }

void TLogFile::Debug(const QString &Data, const QVariantList &Params, const QVariant &Result)
{
    Write(TagDebug, withResult(withParams(Data, Params), Result));
}

void TLogFile::Debug(const QString &Data, const QVariant &Result) { Write(TagDebug, withResult(Data, Result)); }

void TLogFile::WriteData(const QString &Prefix, const QByteArray &Data)
{
    if (Data.isEmpty()) {
        Debug(Prefix);
        return;
    }
    // 45 bytes give three lines: bytes 0 to 19, 20 to 39 and 40 to 44.
    for (int pos = 0; pos < Data.size(); pos += DataBytesPerLine)
        Debug(Prefix + BytesToHex(Data.mid(pos, DataBytesPerLine)));
}

void TLogFile::Write(const char *LevelTag, const QString &Text)
{
    QMutexLocker lock(&FLock);
    // A disabled log returns before touching the file, so no file is created.
    if (!FEnabled)
        return;
    // The file is opened lazily, so setting a name or enabling the log creates nothing until
    // something is written.
    if (!FHandle.isOpen())
        OpenFile();
    if (!FHandle.isOpen())
        return; // the file cannot be opened now; the next write tries again
    const QString line = QLatin1Char('[') + timeStamp() + QStringLiteral("] ") +
                         QString::asprintf("[%.8lld] ", static_cast<long long>(CurrentThreadNumber())) +
                         QLatin1String(LevelTag) + Text + QStringLiteral("\r\n");
    // The file is unbuffered, so the whole line goes out in one write.
    FHandle.write(line.toLocal8Bit());
    // With FMaxFileSize 2, the file rotates after the first write that takes it past 2097152
    // bytes. The line that crosses the limit stays in the old file.
    if (FMaxFileSize > 0 && FHandle.size() > qint64(FMaxFileSize) * BytesPerMiB)
        Rotate();
}

void TLogFile::OpenFile()
{
    // The default replaces an empty name for good, so FileName() reports the default once the file
    // has been opened.
    if (FFileName.isEmpty())
        FFileName = DefaultFileName();
    // Creates the log folder, with any missing parents, each time the file is opened.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    FHandle.setFileName(FFileName);
    // Append keeps the lines of earlier runs. Unbuffered hands each line to the system as soon as
    // it is written.
    FHandle.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered);
}

void TLogFile::CloseFile()
{
    if (FHandle.isOpen())
        FHandle.close();
}

QString TLogFile::RotatedName(int Number) const
{
    return FFileName + QLatin1Char('.') + QString::number(Number) + QStringLiteral(".log");
}

void TLogFile::Rotate()
{
    if (FMaxFileCount <= 0)
        return;
    // With FMaxFileCount 3: .3.log is deleted, .2 becomes .3 and .1 becomes .2. Then the live file
    // becomes .1 and is reopened under FFileName as a new, empty file.
    QFile::remove(RotatedName(FMaxFileCount));
    for (int n = FMaxFileCount - 1; n >= 1; --n) {
        if (QFile::exists(RotatedName(n)))
            QFile::rename(RotatedName(n), RotatedName(n + 1));
    }
    CloseFile();
    QFile::rename(FFileName, RotatedName(1));
    OpenFile();
}

// ---- the process-wide log ----------------------------------------------------

namespace {
// Stored with release ordering after construction, so a thread that sees the pointer on the fast
// path also sees a fully built log.
std::atomic<TLogFile *> g_logFile{nullptr};
QBasicMutex g_logFileGuard;

// Destroys the log at program end, after everything that may still log
// during normal shutdown.
struct TLogFileFinaliser
{
    ~TLogFileFinaliser() { FreeLogFile(); }
} g_logFileFinaliser;
} // namespace

TLogFile &GlobalLogger()
{
    // The fast path skips the mutex once the log exists.
    if (TLogFile *log = g_logFile.load(std::memory_order_acquire))
        return *log;
    QMutexLocker lock(&g_logFileGuard);
    // Checked again under the mutex because two threads may both miss on the fast path; only the
    // first creates the log.
    TLogFile *log = g_logFile.load(std::memory_order_relaxed);
    if (!log) {
        log = new TLogFile;
        g_logFile.store(log, std::memory_order_release);
    }
    return *log;
}

void FreeLogFile()
{
    QMutexLocker lock(&g_logFileGuard);
    // Null is swapped in under the guard, so the next GlobalLogger call builds a fresh log instead
    // of returning the deleted one.
    delete g_logFile.exchange(nullptr, std::memory_order_acq_rel);
}
