/*
 * Keeps the simulated device's state in memory as named values and packed table cells, loaded from
 * the store's kv and cells tables and written back only at the end of the outermost command frame.
 * Setters change memory and note the key, cell or cleared table as dirty. endCommand writes the
 * dirty set in one transaction, or on failure rolls back and reloads. The store's data version is
 * compared at the start of a frame to pick up other processes' changes, and each reload notifies
 * the registered listeners. Faults to inject are ordinary named values under a "fault." prefix, so
 * they are saved and undone like any other change.
 */
#include "EmuDevice.h"

#include "EmuErrors.h"

#include <QMutex>
#include <QWeakPointer>

// One device per memory file in the process. The registry holds weak pointers, so the device lives
// only while a caller holds its shared_ptr; after the last one is released, the next call builds a
// fresh device. An empty path and DefaultPath resolve to the same key and so to the same device.
// The mutex guards only the registry, not the device.
std::shared_ptr<TEmuDevice> TEmuDevice::Shared(const QString &path)
{
    static QMutex registryMutex;
    static QHash<QString, std::weak_ptr<TEmuDevice>> registry;
    const QString key = path.isEmpty() ? TEmuStore::DefaultPath() : path;
    QMutexLocker lock(&registryMutex);
    if (auto existing = registry.value(key).lock())
        return existing;
    auto device = std::make_shared<TEmuDevice>(key);
    registry.insert(key, device);
    return device;
}

TEmuDevice::TEmuDevice(const QString &path) : m_path(path) {}

TEmuDevice::~TEmuDevice() = default;

bool TEmuDevice::ensureOpen()
{
    // A memory file that could not be opened or loaded is tried again on the
    // next command (the user may have freed or repaired it meanwhile). Until
    // it loads, every command answers the error: the device never runs on
    // defaults over a file whose state it could not read, so that state is
    // neither hidden nor overwritten.
    if (m_store.isOpen() && m_loaded)
        return true;
    if (!m_store.isOpen()) {
        if (!m_store.open(m_path))
            return storeFailed();
        // A freshly opened file has no known version yet; reload records the real one once it
        // succeeds.
        m_dataVersion = -1;
    }
    return reload();
}

// Returns false so callers can return its result directly. Clearing m_loaded makes ensureOpen try
// the load again on the next command.
bool TEmuDevice::loadFailed(const QString &why, bool busy)
{
    m_memoryError = why;
    m_memoryBusy = busy;
    m_loaded = false;
    return false;
}

// A file locked by another program (also when it is first opened) is busy,
// not damaged: the command answers so and the next one tries again.
bool TEmuDevice::storeFailed()
{
    // Unlike loadFailed this leaves m_loaded as it was, so a refused write lock does not force a
    // reload of a state that is still valid.
    m_memoryError = m_store.lastError();
    m_memoryBusy = m_store.lastErrorWasBusy();
    return false;
}

// Busy when the store reported a lock held by another program, otherwise the general memory error.
int TEmuDevice::memoryErrorCode() const { return m_memoryBusy ? EmuCode::DatabaseBusy : EmuCode::DatabaseError; }

// Decodes into local hashes and swaps them in only after every row has decoded. A damaged value
// therefore leaves the previous state in memory, but marks it as not loaded so commands are
// refused. After a successful swap, memory equals the file, so the dirty sets are emptied.
bool TEmuDevice::reload()
{
    QVector<QVariantList> rows;
    if (!m_store.exec(QStringLiteral("SELECT key, value FROM kv"), {}, &rows))
        return loadFailed(m_store.lastError(), m_store.lastErrorWasBusy());
    QHash<QString, QVariant> values;
    QString why;
    for (const auto &row : rows) {
        const QString key = row[0].toString();
        QVariant value;
        if (!TEmuStore::tryDecode(row[1].toByteArray(), &value, &why))
            return loadFailed(QStringLiteral("value \"%1\" is damaged: %2").arg(key, why));
        values.insert(key, value);
    }
    rows.clear();
    if (!m_store.exec(QStringLiteral("SELECT tbl, row, field, value FROM cells"), {}, &rows))
        return loadFailed(m_store.lastError(), m_store.lastErrorWasBusy());
    QHash<quint64, QVariant> cells;
    for (const auto &row : rows) {
        QVariant value;
        if (!TEmuStore::tryDecode(row[3].toByteArray(), &value, &why))
            return loadFailed(QStringLiteral("table %1, row %2, field %3 is damaged: %4")
                                  .arg(row[0].toLongLong())
                                  .arg(row[1].toLongLong())
                                  .arg(row[2].toLongLong())
                                  .arg(why));
        // cellKey packs table into the top 16 bits, row into the middle 32 and field into the low
        // 16; table 1, row 2, field 3 gives (1<<48)|(2<<16)|3.
        cells.insert(cellKey(row[0].toInt(), row[1].toInt(), row[2].toInt()), value);
    }
    m_values = std::move(values);
    m_cells = std::move(cells);
    m_dirtyValues.clear();
    m_dirtyCells.clear();
    m_clearedTables.clear();
    m_loaded = true;
    m_dataVersion = m_store.dataVersion();
    m_sinceSync.start();
    for (const auto &listener : std::as_const(m_reloadListeners))
        listener();
    return true;
}

// A non-forced check is skipped within SyncIntervalMs of the last one: a read 150 ms after the
// last sync returns true without querying. The timer restarts before any reload, so a failed
// reload is not retried by the next read within the interval.
bool TEmuDevice::syncIfChanged(bool force)
{
    if (!force && m_sinceSync.isValid() && m_sinceSync.elapsed() < SyncIntervalMs)
        return true;
    const qint64 version = m_store.dataVersion();
    m_sinceSync.start();
    return version == m_dataVersion || reload();
}

int TEmuDevice::beginCommand(bool write)
{
    if (m_depth++ > 0)
        return EmuCode::Ok; // a command run from inside another shares its frame
    // Only the outermost frame decides whether the command writes; nested frames returned above
    // without touching it.
    m_writing = write;
    if (!ensureOpen())
        return memoryErrorCode();
    // The write lock is taken before syncing, so no other program can change the file between this
    // version check and the commit in endCommand.
    if (write && !m_store.beginWrite()) {
        storeFailed();
        return memoryErrorCode();
    }
    // Another program changed the file into something that does not load:
    // the command is refused and the state held so far is not written back.
    if (!syncIfChanged(write)) {
        m_store.rollback();
        return memoryErrorCode();
    }
    return EmuCode::Ok;
}

// Returns at once when a transaction is already open (a writing command, or an earlier call in
// this frame). Otherwise a forced sync may reload, which replaces anything changed in memory
// before this call.
int TEmuDevice::beginWriting()
{
    if (m_store.inTransaction())
        return EmuCode::Ok;
    if (!m_store.beginWrite()) {
        storeFailed();
        return memoryErrorCode();
    }
    m_writing = true;
    if (!syncIfChanged(true)) {
        m_store.rollback();
        return memoryErrorCode();
    }
    return EmuCode::Ok;
}

bool TEmuDevice::flush(QString *error, bool *busy)
{
    auto storeFailed = [&] {
        *error = m_store.lastError();
        *busy = m_store.lastErrorWasBusy();
        return false;
    };
    // A value of a kind the file does not keep would make the file
    // unreadable for every later command: the command fails instead.
    auto refused = [&](const QString &what) {
        *error = what;
        return false;
    };
    // Cleared tables are deleted first, so cells set after clearTable in the same command are
    // inserted after the DELETE and survive it.
    for (int table : std::as_const(m_clearedTables)) {
        if (!m_store.exec(QStringLiteral("DELETE FROM cells WHERE tbl = ?"), {table}))
            return storeFailed();
    }
    QString why;
    // A dirty key that is no longer in m_values was removed and is deleted; a present one is
    // checked for storability before it is encoded and upserted.
    for (const QString &key : std::as_const(m_dirtyValues)) {
        const auto it = m_values.constFind(key);
        if (it != m_values.constEnd() && !TEmuStore::isStorable(it.value(), &why))
            return refused(QStringLiteral("value \"%1\": %2").arg(key, why));
        const bool ok = it == m_values.constEnd()
                            ? m_store.exec(QStringLiteral("DELETE FROM kv WHERE key = ?"), {key})
                            : m_store.exec(QStringLiteral("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)"),
                                           {key, TEmuStore::encode(it.value())});
        if (!ok)
            return storeFailed();
    }
    for (quint64 k : std::as_const(m_dirtyCells)) {
        const auto it = m_cells.constFind(k);
        // Unpacks cellKey: k = (5<<48)|(7<<16)|2 gives table 5, row 7, field 2.
        const int table = int(k >> 48), row = int((k >> 16) & 0xFFFFFFFF), field = int(k & 0xFFFF);
        if (it != m_cells.constEnd() && !TEmuStore::isStorable(it.value(), &why))
            return refused(QStringLiteral("table %1, row %2, field %3: %4").arg(table).arg(row).arg(field).arg(why));
        const bool ok =
            it == m_cells.constEnd()
                ? m_store.exec(QStringLiteral("DELETE FROM cells WHERE tbl = ? AND row = ? AND field = ?"),
                               {table, row, field})
                : m_store.exec(
                      QStringLiteral("INSERT OR REPLACE INTO cells (tbl, row, field, value) VALUES (?, ?, ?, ?)"),
                      {table, row, field, TEmuStore::encode(it.value())});
        if (!ok)
            return storeFailed();
    }
    return true;
}

int TEmuDevice::endCommand(int result, bool keepChanges)
{
    // Only the outermost frame saves or undoes; a nested command's result passes straight through.
    if (--m_depth > 0)
        return result;
    const bool dirty = !m_dirtyValues.isEmpty() || !m_dirtyCells.isEmpty() || !m_clearedTables.isEmpty();
    // A store that never opened (beginCommand failed) has nothing to save or roll back.
    if (!m_store.isOpen())
        return result;
    if (!keepChanges) {
        // Undo both the records written in the transaction and the state
        // changed in memory.
        const bool wrote = m_store.inTransaction();
        m_store.rollback();
        // A reload is needed only if memory or the file was touched; otherwise the memory state
        // already matches the file.
        if (dirty || wrote)
            reload();
        return result;
    }
    if (!m_writing && !dirty)
        return result;
    QString error;
    bool busy = false;
    // The write lock is taken here only when there are changes and no transaction is open, as for
    // a reading command that changed memory without calling beginWriting.
    bool ok = m_store.inTransaction() || !dirty || m_store.beginWrite();
    if (!ok) {
        error = m_store.lastError();
        busy = m_store.lastErrorWasBusy();
    }
    ok = ok && flush(&error, &busy);
    if (ok && !m_store.commit()) {
        ok = false;
        error = m_store.lastError();
        busy = m_store.lastErrorWasBusy();
    }
    if (!ok) {
        m_store.rollback();
        // The error is stored after the reload, because a failing reload would overwrite
        // m_memoryError with its own reason.
        reload(); // undo what the command did in memory
        m_memoryError = error;
        return busy ? EmuCode::DatabaseBusy : EmuCode::DatabaseError;
    }
    // The dirty sets are emptied only after a successful commit, so the next command starts with
    // nothing pending.
    m_dirtyValues.clear();
    m_dirtyCells.clear();
    m_clearedTables.clear();
    // Our own commits do not change the data version seen by this connection.
    return result;
}

QVariant TEmuDevice::value(const QString &key, const QVariant &defaultValue) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? defaultValue : it.value();
}

// Nothing reaches the file until the outermost endCommand keeps its changes.
void TEmuDevice::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    m_dirtyValues.insert(key);
}

void TEmuDevice::removeValue(const QString &key)
{
    // Removing a key that is not held marks nothing, so flush issues no DELETE for it.
    if (m_values.remove(key))
        m_dirtyValues.insert(key);
}

// Scans every value, because QHash has no order; the result is sorted for a stable listing. An
// empty prefix lists every key.
QStringList TEmuDevice::keys(const QString &prefix) const
{
    QStringList out;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    out.sort();
    return out;
}

// An absent cell gives an invalid QVariant, which callers replace with the field's default.
QVariant TEmuDevice::cell(int table, int row, int field) const { return m_cells.value(cellKey(table, row, field)); }

void TEmuDevice::setCell(int table, int row, int field, const QVariant &value)
{
    const quint64 k = cellKey(table, row, field);
    m_cells.insert(k, value);
    m_dirtyCells.insert(k);
}

// Pending writes of the table's cells are dropped along with the cells themselves; flush then
// deletes the whole table in the file.
void TEmuDevice::clearTable(int table)
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (int(it.key() >> 48) == table) {
            m_dirtyCells.remove(it.key());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    m_clearedTables.insert(table);
}

void TEmuDevice::addReloadListener(std::function<void()> listener) { m_reloadListeners.append(std::move(listener)); }

// The entry is a list [code, always]. A one-time fault removes itself, and that removal is saved
// only when the command keeps its changes. After setFault("X", 80, false), the first call returns
// 80 and the second returns 0.
int TEmuDevice::takeFault(const QString &method)
{
    const QString key = QStringLiteral("fault.") + method;
    const QVariant fault = value(key);
    if (!fault.isValid())
        return 0;
    const QVariantList entry = fault.toList();
    const int code = entry.value(0).toInt();
    if (!entry.value(1).toBool())
        removeValue(key); // once: the next call works again
    return code;
}

void TEmuDevice::setFault(const QString &method, int code, bool always)
{
    // Stored as a two-element list that takeFault reads back by position.
    setValue(QStringLiteral("fault.") + method, QVariantList{code, always});
}

void TEmuDevice::clearFault(const QString &method) { removeValue(QStringLiteral("fault.") + method); }
