/*
 * Builds the member table from TarvoMembers.def, one entry per property with its kind and one per
 * method, and answers lookups by enum value or by name. It also gives each kind's default value
 * and coerces a value to a kind. It hashes the table into the checksum that the component loader
 * compares with the one a library reports.
 */
#include "TarvoMembers.h"

#include <QHash>

namespace {

// TarvoMemberInfoOf indexes this array by the enum's value, so its order is that of
// TarvoMembers.def; the static_assert checks the count.
const TarvoMemberInfo kMembers[] = {
#define TARVO_PROPERTY(Name, Kind) {#Name, TarvoKind::Kind},
#define TARVO_METHOD(Name) {#Name, TarvoKind::Method},
#include "TarvoMembers.def"
#undef TARVO_PROPERTY
#undef TARVO_METHOD
};
static_assert(sizeof(kMembers) / sizeof(kMembers[0]) == TarvoMemberCount, "member table out of step");

const QHash<QString, int> &nameIndex()
{
    // Built once, on first lookup; names match exactly, case included.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < TarvoMemberCount; ++i)
            h.insert(QString::fromLatin1(kMembers[i].name), i);
        return h;
    }();
    return index;
}

} // namespace

const TarvoMemberInfo &TarvoMemberInfoOf(TarvoMember m) { return kMembers[int(m)]; }

bool TarvoMemberByName(const QString &name, TarvoMember *out)
{
    const auto it = nameIndex().constFind(name);
    if (it == nameIndex().constEnd())
        return false;
    if (out)
        *out = TarvoMember(it.value());
    return true;
}

QVariant TarvoDefaultValue(TarvoKind kind)
{
    switch (kind) {
    case TarvoKind::INT:
        return QVariant(0);
    case TarvoKind::BOOL:
        return QVariant(false);
    case TarvoKind::STR:
        return QVariant(QString());
    case TarvoKind::CUR:
        return QVariant::fromValue(TCurrency());
    case TarvoKind::DATE:
        return QVariant(QDate(1899, 12, 30));
    case TarvoKind::TIME:
        return QVariant(QTime(0, 0));
    case TarvoKind::DATETIME:
        return QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    case TarvoKind::DBL:
        return QVariant(0.0);
    // VAR and method kinds have no default and get an invalid QVariant.
    case TarvoKind::VAR:
    case TarvoKind::Method:
        break;
    }
    return QVariant();
}

// A CUR value goes through TCurrency::fromVariant: non-numeric text becomes zero and an
// out-of-range number throws EDriverError. VAR values and methods pass through unchanged.
QVariant TarvoCoerce(TarvoKind kind, const QVariant &value)
{
    switch (kind) {
    case TarvoKind::INT:
        return QVariant(value.toInt());
    case TarvoKind::BOOL:
        return QVariant(value.toBool());
    case TarvoKind::STR:
        return QVariant(value.toString());
    case TarvoKind::CUR:
        return QVariant::fromValue(TCurrency::fromVariant(value));
    case TarvoKind::DATE:
        return QVariant(value.toDate());
    case TarvoKind::TIME:
        return QVariant(value.toTime());
    case TarvoKind::DATETIME:
        return QVariant(value.toDateTime());
    case TarvoKind::DBL:
        return QVariant(value.toDouble());
    case TarvoKind::VAR:
    case TarvoKind::Method:
        break;
    }
    return value;
}

quint32 TarvoMemberTableChecksum()
{
    static const quint32 sum = [] {
        // Runs over each name's bytes followed by its kind and is computed once; renaming,
        // retyping or reordering members changes the sum.
        quint32 h = 2166136261u; // FNV-1a over names and kinds
        for (const auto &m : kMembers) {
            for (const char *p = m.name; *p; ++p)
                h = (h ^ quint8(*p)) * 16777619u;
            h = (h ^ quint8(m.kind)) * 16777619u;
        }
        return h;
    }();
    return sum;
}
