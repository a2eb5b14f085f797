#pragma once
// The virtual cash register's memory on disk: one SQLite database in the
// user's data folder. Several driver objects of one process share one store
// (see TEmuDevice); several processes share the file, serialised by SQLite's
// own locking. Every command that changes memory runs in one write
// transaction, so a failure never leaves half of it written.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

class TEmuStore
{
public:
    TEmuStore();
    ~TEmuStore();
    TEmuStore(const TEmuStore &) = delete;
    TEmuStore &operator=(const TEmuStore &) = delete;

    // The default location: $TARVO_VIRTUAL_DB, else device.sqlite in the
    // generic data folder under QV/TarvoVirtual.
    static QString DefaultPath();

    // Opens (creating when needed) and checks the database. On failure the
    // store stays closed and lastError() says why.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }
    // True when the last failure was a lock held too long by another program.
    bool lastErrorWasBusy() const { return m_busy; }

    bool beginWrite(); // BEGIN IMMEDIATE, waiting for other writers
    bool commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // Changes whenever another connection committed since the last call.
    qint64 dataVersion();

    // One SQL statement with positional parameters; rows come back as lists.
    // Areas with records of their own (the fiscal archive, the tape) create
    // their tables with ensureSchema and use these.
    bool exec(const QString &sql, const QVariantList &params = {}, QVector<QVariantList> *rows = nullptr);
    bool ensureSchema(const QString &createSql) { return exec(createSql); }
    qint64 lastInsertId() const;

    // The format of stored values: a QVariant in QDataStream form (Qt 6.0).
    // Only the kinds the device keeps are stored and read back: invalid,
    // bool, integers (32 and 64 bits, signed and unsigned), double, text,
    // bytes, text lists, date, time, date and time (local, UTC or with an
    // offset), and lists and maps of these, nested at most MaxValueNesting
    // deep. Anything else read from the file (another Qt type, a count or
    // length beyond the blob, bytes left over) is damage: tryDecode returns
    // false and says why, without allocating more than the blob's size.
    static constexpr int MaxValueNesting = 8;
    static bool isStorable(const QVariant &value, QString *why = nullptr);
    static QByteArray encode(const QVariant &value);
    static bool tryDecode(const QByteArray &blob, QVariant *value, QString *why);
    // tryDecode's value, or an invalid variant for a damaged blob.
    static QVariant decode(const QByteArray &blob);

private:
    bool fail(const char *what);
    sqlite3_stmt *prepare(const QString &sql);

    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    QString m_path;
    QString m_error;
    bool m_busy = false;
    bool m_inTransaction = false;
};
