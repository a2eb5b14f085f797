#pragma once
// Member identifiers and descriptions of the driver contract, generated from
// TarvoMembers.def.

#include "TarvoCurrency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

enum class TarvoMember : int {
#define TARVO_PROPERTY(Name, Kind) Name,
#define TARVO_METHOD(Name) Name,
#include "TarvoMembers.def"
#undef TARVO_PROPERTY
#undef TARVO_METHOD
    Count
};

constexpr int TarvoMemberCount = int(TarvoMember::Count);

// Value kinds of properties; Method marks a method.
enum class TarvoKind : unsigned char { Method, INT, BOOL, STR, CUR, DATE, TIME, DATETIME, DBL, VAR };

template <TarvoKind K> struct TarvoKindType;
template <> struct TarvoKindType<TarvoKind::INT>
{
    using type = int;
};
template <> struct TarvoKindType<TarvoKind::BOOL>
{
    using type = bool;
};
template <> struct TarvoKindType<TarvoKind::STR>
{
    using type = QString;
};
template <> struct TarvoKindType<TarvoKind::CUR>
{
    using type = TCurrency;
};
template <> struct TarvoKindType<TarvoKind::DATE>
{
    using type = QDate;
};
template <> struct TarvoKindType<TarvoKind::TIME>
{
    using type = QTime;
};
template <> struct TarvoKindType<TarvoKind::DATETIME>
{
    using type = QDateTime;
};
template <> struct TarvoKindType<TarvoKind::DBL>
{
    using type = double;
};
template <> struct TarvoKindType<TarvoKind::VAR>
{
    using type = QVariant;
};

struct TarvoMemberInfo
{
    const char *name;
    TarvoKind kind;
    bool isMethod() const { return kind == TarvoKind::Method; }
};

const TarvoMemberInfo &TarvoMemberInfoOf(TarvoMember m);
inline const char *TarvoMemberName(TarvoMember m) { return TarvoMemberInfoOf(m).name; }
// Looks a member up by its exact name; returns false when there is none.
bool TarvoMemberByName(const QString &name, TarvoMember *out);

// A value of the property's own type: what a freshly created driver holds.
QVariant TarvoDefaultValue(TarvoKind kind);
// Converts any variant to the property's type (used by components to store
// what they are given, and by the typed accessors to read it back).
QVariant TarvoCoerce(TarvoKind kind, const QVariant &value);

// Changes whenever the member table changes: a component built against a
// different table is refused when it is loaded.
quint32 TarvoMemberTableChecksum();

// Conversions used by the typed accessors.
template <typename T> inline T TarvoFromVariant(const QVariant &v) { return v.value<T>(); }
template <> inline int TarvoFromVariant<int>(const QVariant &v) { return v.toInt(); }
template <> inline bool TarvoFromVariant<bool>(const QVariant &v) { return v.toBool(); }
template <> inline double TarvoFromVariant<double>(const QVariant &v) { return v.toDouble(); }
template <> inline QString TarvoFromVariant<QString>(const QVariant &v) { return v.toString(); }
template <> inline QVariant TarvoFromVariant<QVariant>(const QVariant &v) { return v; }
template <> inline TCurrency TarvoFromVariant<TCurrency>(const QVariant &v) { return TCurrency::fromVariant(v); }
template <> inline QDate TarvoFromVariant<QDate>(const QVariant &v) { return v.toDate(); }
template <> inline QTime TarvoFromVariant<QTime>(const QVariant &v) { return v.toTime(); }
template <> inline QDateTime TarvoFromVariant<QDateTime>(const QVariant &v) { return v.toDateTime(); }

template <typename T> inline QVariant TarvoToVariant(const T &v) { return QVariant::fromValue(v); }
template <> inline QVariant TarvoToVariant<QVariant>(const QVariant &v) { return v; }
