#include "EmuStore.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {
constexpr int BusyTimeoutMs = 3000;

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value BLOB)",
    "CREATE TABLE IF NOT EXISTS cells (tbl INTEGER, row INTEGER, field INTEGER, value BLOB,"
    " PRIMARY KEY (tbl, row, field))",
};
} // namespace

TEmuStore::TEmuStore() = default;

TEmuStore::~TEmuStore()
{
    close();
}

void TEmuStore::close()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db) {
        if (m_inTransaction)
            rollback();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

QString TEmuStore::DefaultPath()
{
    const QString env = qEnvironmentVariable("TARVO_VIRTUAL_DB");
    if (!env.isEmpty())
        return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("QV/TarvoVirtual/device.sqlite"));
}

bool TEmuStore::fail(const char *what)
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    m_busy = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    m_error = QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                           m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open"));
    return false;
}

bool TEmuStore::open(const QString &path)
{
    m_path = path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    m_db = db;
    if (rc != SQLITE_OK) {
        fail("open");
        sqlite3_close_v2(db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // WAL lets readers of other processes go on while one writes; NORMAL
    // sync keeps every commit atomic and durable against a program crash.
    QVector<QVariantList> mode, rows;
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &mode) || !exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
        || !exec(QStringLiteral("PRAGMA quick_check"), {}, &rows)) {
        close();
        return false;
    }
    if (rows.isEmpty() || rows.first().value(0).toString() != QLatin1String("ok")) {
        m_error = QStringLiteral("integrity check failed: %1").arg(rows.value(0).value(0).toString());
        close();
        return false;
    }
    for (const char *sql : kSchema) {
        if (!exec(QString::fromLatin1(sql))) {
            close();
            return false;
        }
    }
    return true;
}

bool TEmuStore::beginWrite()
{
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool TEmuStore::commit()
{
    if (!m_inTransaction)
        return true;
    if (!exec(QStringLiteral("COMMIT"))) {
        rollback();
        return false;
    }
    m_inTransaction = false;
    return true;
}

void TEmuStore::rollback()
{
    if (m_db && m_inTransaction) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    m_inTransaction = false;
}

qint64 TEmuStore::dataVersion()
{
    QVector<QVariantList> rows;
    if (!exec(QStringLiteral("PRAGMA data_version"), {}, &rows) || rows.isEmpty())
        return -1;
    return rows.first().value(0).toLongLong();
}

sqlite3_stmt *TEmuStore::prepare(const QString &sql)
{
    // Statements are prepared once per text and kept for the life of the store.
    if (sqlite3_stmt *cached = m_statements.value(sql))
        return cached;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK)
        return nullptr;
    m_statements.insert(sql, stmt);
    return stmt;
}

bool TEmuStore::exec(const QString &sql, const QVariantList &params, QVector<QVariantList> *rows)
{
    if (!m_db) {
        m_error = QStringLiteral("database is not open");
        return false;
    }
    sqlite3_stmt *stmt = prepare(sql);
    if (!stmt)
        return fail("prepare");
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        const int idx = i + 1;
        switch (p.metaType().id()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(stmt, idx);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, idx, p.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, idx, p.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = p.toByteArray();
            sqlite3_bind_blob(stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = p.toString().toUtf8();
            sqlite3_bind_text(stmt, idx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows)
            continue;
        QVariantList row;
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                  sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                           sqlite3_column_bytes(stmt, c)));
                break;
            default: row << QVariant(); break;
            }
        }
        rows->append(row);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        fail("step");
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

qint64 TEmuStore::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

QByteArray TEmuStore::encode(const QVariant &value)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << value;
    return blob;
}

QVariant TEmuStore::decode(const QByteArray &blob)
{
    QDataStream in(blob);
    in.setVersion(QDataStream::Qt_6_0);
    QVariant value;
    in >> value;
    return in.status() == QDataStream::Ok ? value : QVariant();
}
