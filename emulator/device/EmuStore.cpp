/*
 * Wraps one SQLite connection and the format of the values stored in it. open creates the folder,
 * sets WAL mode, runs an integrity check and creates the key-value and cell tables; exec then runs
 * every statement, binding QVariant parameters by type, turning result columns back into QVariants
 * and keeping each prepared statement for reuse. beginWrite, commit and rollback track
 * m_inTransaction, which close and commit use to roll back what was left open. The second half
 * writes values as QDataStream QVariants and reads them back with a reader that checks every count
 * and length against the bytes remaining and accepts only the types storable accepts.
 */
#include "EmuStore.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <sqlite3.h>

namespace {
// SQLite retries a locked database for this long before a statement fails with SQLITE_BUSY, which
// fail then reports through m_busy.
constexpr int BusyTimeoutMs = 3000;

// IF NOT EXISTS lets open run these on every start, against a new or an existing file; kv keeps
// one blob per key, cells one blob per (tbl, row, field).
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value BLOB)",
    "CREATE TABLE IF NOT EXISTS cells (tbl INTEGER, row INTEGER, field INTEGER, value BLOB,"
    " PRIMARY KEY (tbl, row, field))",
};
} // namespace

TEmuStore::TEmuStore() = default;

TEmuStore::~TEmuStore() { close(); }

// Statements are finalized before the connection is closed, since sqlite3_close_v2 only defers the
// close while prepared statements remain; a second call finds an empty cache and a null handle and
// does nothing.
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

// A non-empty environment variable overrides everything; otherwise the generic data folder is
// used, falling back to the home folder when Qt reports none.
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
    // Masking with 0xFF reduces an extended code to its primary one, so extended variants of BUSY
    // and LOCKED also count as busy; without a handle the code is CANTOPEN, which clears m_busy.
    // Returning false lets callers write "return fail(...)".
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    m_busy = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    m_error = QStringLiteral("%1: %2").arg(QString::fromUtf8(what), m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                                         : QStringLiteral("cannot open"));
    return false;
}

bool TEmuStore::open(const QString &path)
{
    m_path = path;
    // SQLite creates the file but not missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The handle is kept even on failure so fail can read sqlite3_errmsg from it; it is closed and
    // cleared right after.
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
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &mode) ||
        !exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !exec(QStringLiteral("PRAGMA quick_check"), {}, &rows)) {
        close();
        return false;
    }
    // quick_check answers a single row "ok" for an undamaged file and otherwise rows describing
    // the damage, of which the first goes into the error. m_busy is cleared by hand because fail
    // is not called here.
    if (rows.isEmpty() || rows.first().value(0).toString() != QLatin1String("ok")) {
        m_error = QStringLiteral("integrity check failed: %1").arg(rows.value(0).value(0).toString());
        m_busy = false;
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
    // IMMEDIATE takes the write lock at once, so a second writer waits here, up to BusyTimeoutMs,
    // before any of its changes are made.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool TEmuStore::commit()
{
    // Without an open transaction there is nothing to commit, so this succeeds and a commit after
    // a rollback is harmless.
    if (!m_inTransaction)
        return true;
    if (!exec(QStringLiteral("COMMIT"))) {
        // A failed COMMIT is rolled back so no transaction stays open; rollback does not touch
        // m_error, so lastError still tells why the commit failed.
        rollback();
        return false;
    }
    m_inTransaction = false;
    return true;
}

void TEmuStore::rollback()
{
    if (m_db && m_inTransaction) {
        // The result is ignored; the flag is cleared in every case, even with no connection.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    m_inTransaction = false;
}

qint64 TEmuStore::dataVersion()
{
    QVector<QVariantList> rows;
    // data_version is per connection and changes only when another connection commits, so a caller
    // compares successive results; -1 means the query failed.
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
    // A failed prepare is not cached; exec reports it through fail. Only the first statement in
    // the text is compiled.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
        return nullptr;
    // Each distinct text stays cached until close, so values belong in params rather than in the
    // SQL text.
    m_statements.insert(sql, stmt);
    return stmt;
}

bool TEmuStore::exec(const QString &sql, const QVariantList &params, QVector<QVariantList> *rows)
{
    if (!m_db) {
        m_error = QStringLiteral("database is not open");
        m_busy = false;
        return false;
    }
    sqlite3_stmt *stmt = prepare(sql);
    if (!stmt)
        return fail("prepare");
    // Parameters bind to positions 1, 2, ... in list order.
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
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
            // array dies at the end of this case.
            sqlite3_bind_blob(stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // Every other type, QString, QDate and the rest, is bound as the UTF-8 text of toString().
        default: {
            const QByteArray s = p.toString().toUtf8();
            sqlite3_bind_text(stmt, idx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Rows are still stepped through to the end when the caller does not want them, so the
        // statement finishes.
        if (!rows)
            continue;
        QVariantList row;
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                  sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_BLOB:
                row << QVariant(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c)));
                break;
            default:
                row << QVariant();
                break;
            }
        }
        // Rows are appended to what *rows already holds; after a failing step the rows read before
        // it stay there.
        rows->append(row);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        fail("step");
    // Reset and cleared bindings in every case, so the cached statement can run again and a later
    // call with fewer parameters binds no stale values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// The rowid of the latest successful INSERT on this connection; 0 while closed.
qint64 TEmuStore::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// --- Stored values ----------------------------------------------------------

namespace {

// A fixed stream version keeps the bytes of a value the same whatever Qt version the program is
// built with.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

// One whitelist for both directions: storable consults it before writing and readVariant on
// reading, so only what can be written can be read back.
bool storableType(int id)
{
    switch (id) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        return true;
    default:
        return false;
    }
}

bool storable(const QVariant &value, int depth, QString *why)
{
    const int id = value.metaType().id();
    auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!storableType(id))
        return refuse(
            QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(value.metaType().name())));
    // Only local, UTC and offset date-times are accepted because readDateTime rebuilds only those
    // kinds.
    if (id == QMetaType::QDateTime && value.toDateTime().timeSpec() == Qt::TimeZone)
        return refuse(QStringLiteral("a date and time in a named time zone cannot be stored"));
    if (id != QMetaType::QVariantList && id != QMetaType::QVariantMap)
        return true;
    // Depth counts containers from 0 at the top, so with MaxValueNesting 8 containers at depths 0
    // to 7 pass and one at depth 8 is refused, exactly as readVariant refuses it.
    if (depth >= TEmuStore::MaxValueNesting)
        return refuse(QStringLiteral("lists nested too deep"));
    if (id == QMetaType::QVariantList) {
        for (const QVariant &item : value.toList())
            if (!storable(item, depth + 1, why))
                return false;
    } else {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!storable(it.value(), depth + 1, why))
                return false;
    }
    return true;
}

// Reads one stored value with every count and length checked against the
// bytes left before anything is allocated for it. Values are built here from
// their parts; QDataStream's own QVariant reading is never used, since it
// would construct whatever type the blob names.
class TValueReader
{
public:
    explicit TValueReader(const QByteArray &blob) : m_in(blob) { m_in.setVersion(kStreamVersion); }

    bool readAll(QVariant *value)
    {
        if (!readVariant(value, 0))
            return false;
        if (!m_in.atEnd())
            return fail(QStringLiteral("%1 bytes left over after the value").arg(left()));
        return true;
    }

    QString error() const { return m_error; }

private:
    qint64 left() const { return m_in.device()->bytesAvailable(); }

    // Only the first reason is kept, so the innermost, most specific failure is the one reported.
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    template <typename T> bool get(T *v)
    {
        // Size checked before reading; the status check also catches a short read.
        if (left() < qint64(sizeof(T)))
            return fail(QStringLiteral("the value ends early"));
        m_in >> *v;
        return m_in.status() == QDataStream::Ok || fail(QStringLiteral("the value ends early"));
    }

    // A count of items, each taking at least minItemBytes of what is left.
    bool count(quint32 *n, qint64 minItemBytes)
    {
        if (!get(n))
            return false;
        // Example: n = 1000 maps needing 9 bytes each require 9000 bytes left, so a 100-byte blob
        // fails here before anything is reserved. The product is taken in 64 bits, so no count can
        // overflow it.
        if (qint64(*n) * minItemBytes > left())
            return fail(QStringLiteral("a count of %1 items does not fit the value").arg(*n));
        return true;
    }

    // QString and QByteArray share one form: a 32-bit byte length
    // (0xFFFFFFFF for a null one) and the bytes.
    bool checkLength(qint64 unit)
    {
        quint32 len = 0;
        if (left() < 4)
            return fail(QStringLiteral("the value ends early"));
        // peek leaves the prefix in the stream for the following >> to read again, which is why
        // the length is compared with left() - 4.
        m_in.device()->peek(reinterpret_cast<char *>(&len), 4);
        len = qFromBigEndian(len);
        if (len == 0xFFFFFFFFu)
            return true;
        // unit 2 rejects an odd byte length for text, stored as 16-bit code units; with 10 bytes
        // left a length of 8 fails, since only 6 follow the prefix.
        if (len % unit != 0 || qint64(len) > left() - 4)
            return fail(QStringLiteral("a length of %1 bytes does not fit the value").arg(len));
        return true;
    }

    bool readString(QString *s)
    {
        if (!checkLength(2))
            return false;
        m_in >> *s;
        return m_in.status() == QDataStream::Ok || fail(QStringLiteral("unreadable text"));
    }

    bool readBytes(QByteArray *b)
    {
        if (!checkLength(1))
            return false;
        m_in >> *b;
        return m_in.status() == QDataStream::Ok || fail(QStringLiteral("unreadable bytes"));
    }

    bool readDate(QDate *d)
    {
        qint64 jd = 0;
        if (!get(&jd))
            return false;
        *d = QDate::fromJulianDay(jd);
        return true;
    }

    bool readTime(QTime *t)
    {
        quint32 ms = 0;
        if (!get(&ms))
            return false;
        *t = ms == 0xFFFFFFFFu || ms >= 86400000u ? QTime() : QTime::fromMSecsSinceStartOfDay(int(ms));
        return true;
    }

    bool readDateTime(QDateTime *dt)
    {
        QDate date;
        QTime time;
        qint8 timeSpec = 0;
        if (!readDate(&date) || !readTime(&time) || !get(&timeSpec))
            return false;
        // After date, time and the one-byte kind, only an offset carries an extra field, its
        // seconds as a 32-bit int.
        switch (timeSpec) {
        case Qt::LocalTime:
        case Qt::UTC:
            *dt = QDateTime(date, time, Qt::TimeSpec(timeSpec));
            return true;
        case Qt::OffsetFromUTC: {
            qint32 offset = 0;
            if (!get(&offset))
                return false;
            *dt = QDateTime(date, time, Qt::OffsetFromUTC, offset);
            return true;
        }
        default:
            return fail(QStringLiteral("a date and time of kind %1 is not one the device keeps").arg(timeSpec));
        }
    }

    bool readList(QVariant *value, int depth)
    {
        quint32 n = 0;
        // 5 is the variant's 32-bit type and its one-byte null flag.
        if (!count(&n, 5)) // a variant takes at least its type and null flag
            return false;
        QVariantList list;
        // The reserve is bounded, since count has checked n against the bytes left.
        list.reserve(qsizetype(n));
        for (quint32 i = 0; i < n; ++i) {
            QVariant item;
            if (!readVariant(&item, depth + 1))
                return false;
            list.append(item);
        }
        *value = list;
        return true;
    }

    bool readMap(QVariant *value, int depth)
    {
        quint32 n = 0;
        if (!count(&n, 4 + 5)) // a key's length and a variant
            return false;
        QVariantMap map;
        for (quint32 i = 0; i < n; ++i) {
            QString key;
            QVariant item;
            if (!readString(&key) || !readVariant(&item, depth + 1))
                return false;
            // A repeated key replaces the earlier value, so the last one wins.
            map.insert(key, item);
        }
        *value = map;
        return true;
    }

    bool readStringList(QVariant *value)
    {
        quint32 n = 0;
        if (!count(&n, 4))
            return false;
        QStringList list;
        list.reserve(qsizetype(n));
        for (quint32 i = 0; i < n; ++i) {
            QString s;
            if (!readString(&s))
                return false;
            list.append(s);
        }
        *value = list;
        return true;
    }

    template <typename T> bool readPlain(QVariant *value)
    {
        T v{};
        if (!get(&v))
            return false;
        *value = QVariant::fromValue(v);
        return true;
    }

    bool readVariant(QVariant *value, int depth)
    {
        quint32 type = 0;
        qint8 isNull = 0;
        if (!get(&type) || !get(&isNull))
            return false;
        // The type is checked before any value bytes are read, and nested containers are checked
        // against the depth limit before they are entered.
        if (!storableType(int(type)))
            return fail(QStringLiteral("stored type %1 is not one the device keeps").arg(type));
        const bool nested = type == QMetaType::QVariantList || type == QMetaType::QVariantMap;
        if (nested && depth >= TEmuStore::MaxValueNesting)
            return fail(QStringLiteral("lists nested too deep"));
        switch (type) {
        case QMetaType::UnknownType:
            *value = QVariant();
            return true;
        case QMetaType::Bool: {
            qint8 b = 0;
            if (!get(&b))
                return false;
            *value = QVariant(b != 0);
            return true;
        }
        case QMetaType::Int:
            // Each read width matches what QDataStream writes for that type.
            return readPlain<qint32>(value);
        case QMetaType::UInt:
            return readPlain<quint32>(value);
        case QMetaType::LongLong:
            return readPlain<qint64>(value);
        case QMetaType::ULongLong:
            return readPlain<quint64>(value);
        case QMetaType::Double:
            return readPlain<double>(value);
        case QMetaType::QString: {
            QString s;
            if (!readString(&s))
                return false;
            *value = s;
            return true;
        }
        case QMetaType::QByteArray: {
            QByteArray b;
            if (!readBytes(&b))
                return false;
            *value = b;
            return true;
        }
        case QMetaType::QStringList:
            return readStringList(value);
        case QMetaType::QDate: {
            QDate d;
            if (!readDate(&d))
                return false;
            *value = d;
            return true;
        }
        case QMetaType::QTime: {
            QTime t;
            if (!readTime(&t))
                return false;
            *value = t;
            return true;
        }
        case QMetaType::QDateTime: {
            QDateTime dt;
            if (!readDateTime(&dt))
                return false;
            *value = dt;
            return true;
        }
        case QMetaType::QVariantList:
            return readList(value, depth);
        case QMetaType::QVariantMap:
            return readMap(value, depth);
        }
        return fail(QStringLiteral("stored type %1 is not one the device keeps").arg(type));
    }

    QDataStream m_in;
    QString m_error;
};

} // namespace

// encode does not check; a value refused here would still be written but would then fail
// tryDecode.
bool TEmuStore::isStorable(const QVariant &value, QString *why) { return storable(value, 0, why); }

QByteArray TEmuStore::encode(const QVariant &value)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Written as the QVariant's type id, null flag and value, the form readVariant expects.
    out << value;
    return blob;
}

bool TEmuStore::tryDecode(const QByteArray &blob, QVariant *value, QString *why)
{
    TValueReader reader(blob);
    QVariant v;
    // *value is left untouched on failure; why is filled only when given.
    if (!reader.readAll(&v)) {
        if (why)
            *why = reader.error();
        return false;
    }
    *value = v;
    return true;
}

QVariant TEmuStore::decode(const QByteArray &blob)
{
    QVariant value;
    // A damaged blob and a stored invalid variant both give an invalid QVariant here; only
    // tryDecode tells them apart.
    return tryDecode(blob, &value, nullptr) ? value : QVariant();
}
