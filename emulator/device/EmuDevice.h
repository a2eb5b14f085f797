#pragma once
// TEmuDevice: the one simulated cash register behind every driver object of
// the process that uses the same memory file. It holds the device's state in
// memory (named values and table cells) backed by TEmuStore, and runs one
// command at a time: the dispatcher holds mutex() for the whole command.
//
// Reads come from memory. Changes made by other processes are picked up at
// the start of each changing command (always) and of reading commands (at
// most every SyncIntervalMs), by watching SQLite's data version.

#include "EmuStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

class TEmuDevice
{
public:
    static constexpr int SyncIntervalMs = 200;

    // The device of the given memory file, shared inside the process
    // (DefaultPath when empty).
    static std::shared_ptr<TEmuDevice> Shared(const QString &path = QString());

    explicit TEmuDevice(const QString &path);
    ~TEmuDevice();

    std::recursive_mutex &mutex() { return m_mutex; }

    // Command frame, called with mutex() held. begin returns 0 or a memory
    // error code; end saves what the command changed in one transaction and
    // returns `result`, or a memory error code when saving failed (then the
    // in-memory state is reloaded, so nothing half-done survives).
    // A command that fails (non-zero result) leaves the memory as it was,
    // unless keepChanges says otherwise (a fault answered instead of the
    // command still uses up a one-time fault). A file that opens but does not
    // load (a table of another shape, a damaged value) answers the memory
    // error on every command until it loads again; nothing is written to it
    // meanwhile.
    int beginCommand(bool write);
    int endCommand(int result) { return endCommand(result, result == 0); }
    int endCommand(int result, bool keepChanges);
    // A reading command that finds it has to change memory after all (the
    // simulated OFD acknowledging documents while their state is asked for)
    // becomes a writing one here: the write lock is taken and memory is
    // brought up to date with the file, as at the start of a writing command.
    // Call it before changing anything: a change made before it is lost when
    // another program wrote meanwhile. Returns 0 (at once in a writing
    // command) or the memory error code.
    int beginWriting();
    QString memoryError() const { return m_memoryError; }
    // The reason of a memory error an area found in records of its own.
    void setMemoryError(const QString &why)
    {
        m_memoryError = why;
        m_memoryBusy = false;
    }

    // One command frame for work outside the driver's dispatcher (the
    // driver's own dialogs, tests): the lock held, memory synchronised,
    // changes saved when `work` returns 0 and undone otherwise. Returns the
    // work's code or the memory error code.
    template <typename F> int runCommand(bool write, F work)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        int code = beginCommand(write);
        if (code == 0)
            code = work();
        return endCommand(code);
    }

    // Named values. Areas prefix their keys with their own name ("fn.",
    // "shift.", "settings.").
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    int intValue(const QString &key, int defaultValue = 0) const { return value(key, defaultValue).toInt(); }
    qint64 int64Value(const QString &key, qint64 defaultValue = 0) const
    {
        return value(key, defaultValue).toLongLong();
    }
    bool boolValue(const QString &key, bool defaultValue = false) const { return value(key, defaultValue).toBool(); }
    QString strValue(const QString &key, const QString &defaultValue = QString()) const
    {
        return value(key, defaultValue).toString();
    }
    void setValue(const QString &key, const QVariant &value);
    void removeValue(const QString &key);
    QStringList keys(const QString &prefix) const;

    // Table cells written by the device's users; an absent cell holds the
    // field's default (see EmuTables).
    QVariant cell(int table, int row, int field) const;
    void setCell(int table, int row, int field, const QVariant &value);
    void clearTable(int table);

    // The memory file the device lives in.
    const QString &path() const { return m_path; }
    // Records kept by areas in tables of their own.
    TEmuStore &store() { return m_store; }
    // Called after the state was reloaded from the file (another process
    // changed it, or a failed command was undone): areas drop their caches.
    void addReloadListener(std::function<void()> listener);

    // Fault injection: a method set to fail answers its code once (then the
    // fault is removed) or always. Returns 0 when no fault is set.
    int takeFault(const QString &method);
    void setFault(const QString &method, int code, bool always);
    void clearFault(const QString &method);

private:
    static quint64 cellKey(int table, int row, int field)
    {
        return (quint64(quint16(table)) << 48) | (quint64(quint32(row)) << 16) | quint64(quint16(field));
    }
    bool ensureOpen();
    bool reload();
    bool loadFailed(const QString &why, bool busy = false);
    bool storeFailed(); // notes the store's last error

    // The code of the memory error met last: busy when another program held
    // the file locked too long, else the memory error.
    int memoryErrorCode() const;
    bool syncIfChanged(bool force);
    bool flush(QString *error, bool *busy);

    std::recursive_mutex m_mutex;
    TEmuStore m_store;
    QString m_path;
    QString m_memoryError;
    bool m_memoryBusy = false;
    bool m_openTried = false;
    bool m_loaded = false; // the state in memory is the file's
    qint64 m_dataVersion = -1;
    QElapsedTimer m_sinceSync;

    QHash<QString, QVariant> m_values;
    QSet<QString> m_dirtyValues;
    QHash<quint64, QVariant> m_cells;
    QSet<quint64> m_dirtyCells;
    QSet<int> m_clearedTables;
    QVector<std::function<void()>> m_reloadListeners;
    int m_depth = 0;
    bool m_writing = false;
};
