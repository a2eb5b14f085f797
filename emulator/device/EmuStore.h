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

    bool beginWrite();   // BEGIN IMMEDIATE, waiting for other writers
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

    static QByteArray encode(const QVariant &value);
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
