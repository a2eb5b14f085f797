#pragma once
// The process-wide text log: one line per call with a time stamp, the
// calling thread's number and a level tag, and size-based rotation.
//
// The log starts disabled and without a file name; neither program enables
// it by default, so normally nothing is written (each call still takes the
// lock once). Every write, open, close and rotation happens under one mutex,
// so lines from several threads never mix and a rotation is never seen half
// done.
//
// Line format: "[dd.MM.yyyy hh:mm:ss.zzz] [TTTTTTTT] [LEVEL] text" + CR LF,
// where TTTTTTTT is the thread number padded to eight digits and LEVEL one of
// "TRACE", " INFO", "ERROR", "DEBUG". The line is written in the system's
// 8-bit encoding (QString::toLocal8Bit; UTF-8 on current Linux desktops).
//
// Rotated copies are named FileName + ".N.log" (N = 1 is the newest).

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <exception>

class TLogFile
{
public:
    TLogFile();
    ~TLogFile();
    TLogFile(const TLogFile &) = delete;
    TLogFile &operator=(const TLogFile &) = delete;

    bool Enabled() const;
    // Changing the value closes the file; the next write opens it again.
    void setEnabled(bool Value);
    QString FileName() const;
    // A different name closes the current file; the next write opens the new
    // one. An empty name stands for DefaultFileName() when the file is opened.
    void setFileName(const QString &Value);
    // Size in MiB above which the file is rotated; 0 or less: never.
    int MaxFileSize() const;
    void setMaxFileSize(int Value);
    // Rotated copies kept beside the current file; 0 or less: no rotation.
    int MaxFileCount() const;
    void setMaxFileCount(int Value);
    bool Opened() const;
    // Size of the open file in bytes, 0 when closed.
    qint64 FileSize() const;

    // Where the log goes when no file name is set: the per-user data folder
    // shared by the Tarvo tools (QStandardPaths::GenericDataLocation +
    // "/TALVEK/Tarvo", the counterpart of the Windows per-user
    // application-data folder) + "/Logs/" + the application name + ".log".
    static QString DefaultFileName();

    void Trace(const QString &Data);
    void Info(const QString &Data);
    void Error(const QString &Data);
    void Debug(const QString &Data);
    // "[ERROR] " + Data + " " + the error's message.
    void Error(const QString &Data, const std::exception &E);

    // Data + "(" + the parameters' texts joined by ", " + ")".
    void Trace(const QString &Data, const QVariantList &Params);
    void Info(const QString &Data, const QVariantList &Params);
    void Error(const QString &Data, const QVariantList &Params);
    void Debug(const QString &Data, const QVariantList &Params);
    // The same followed by "=" and the result's text.
    void Debug(const QString &Data, const QVariantList &Params, const QVariant &Result);
    // Data + "=" + the result's text.
    void Debug(const QString &Data, const QVariant &Result);

    // Data cut into pieces of 20 bytes, one Debug line per piece: Prefix and
    // the bytes as upper-case hex separated by spaces. Empty data gives one
    // line holding the prefix alone.
    void WriteData(const QString &Prefix, const QByteArray &Data);

private:
    void Write(const char *LevelTag, const QString &Text);
    void OpenFile();
    void CloseFile();
    void Rotate();
    QString RotatedName(int Number) const;

    mutable QMutex FLock;
    QFile FHandle;
    bool FEnabled = false;
    QString FFileName;
    int FMaxFileSize = 0;
    int FMaxFileCount = 0;
};

// The process's one log, created on first use.
TLogFile &GlobalLogger();
// Destroys the process's log (also done at program end); a later
// GlobalLogger() call creates a fresh, disabled one.
void FreeLogFile();

// Text of a value for the log: "NULL" for a null value, strings (wide or
// 8-bit) quoted by StrToText, the plain text of anything else.
QString VariantToStr(const QVariant &V);
// "''" for an empty string; otherwise runs of characters above code 31 in
// single quotes and each character of code 31 or below as "#$" + two
// upper-case hex digits, so "abc\r\n" gives 'abc'#$0D#$0A.
QString StrToText(const QString &S);
// The message of an error as the user would see it.
QString ExceptionMessage(const std::exception &E);
