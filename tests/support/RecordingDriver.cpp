#include "RecordingDriver.h"

TRecordingDriver::TRecordingDriver()
{
    // There is one slot per member, each starting at the default for its kind, so the accessors
    // can index by int(member) directly.
    m_props.resize(TarvoMemberCount);
    for (int i = 0; i < TarvoMemberCount; ++i)
        m_props[i] = TarvoDefaultValue(TarvoMemberInfoOf(TarvoMember(i)).kind);
}

QString TRecordingDriver::formatValue(const QVariant &value)
{
    // Currency is matched by its own meta type. Dates and times get fixed formats, so expected log
    // lines do not depend on the locale.
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>().toString(4);
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType().id() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    return value.toString();
}

QVariant TRecordingDriver::GetProperty(TarvoMember member)
{
    if (m_recordReads)
        m_log << QString::fromLatin1(TarvoMemberName(member)) + QLatin1Char('?');
    return m_props[int(member)];
}

void TRecordingDriver::SetProperty(TarvoMember member, const QVariant &value)
{
    const TarvoKind kind = TarvoMemberInfoOf(member).kind;
    // The coerced value is what gets stored and logged, so the log shows what the member now
    // holds, not what the caller passed.
    m_props[int(member)] = TarvoCoerce(kind, value);
    m_log << QString::fromLatin1(TarvoMemberName(member)) + QLatin1Char('=') + formatValue(m_props[int(member)]);
}

void TRecordingDriver::preset(TarvoMember property, const QVariant &value)
{
    m_props[int(property)] = TarvoCoerce(TarvoMemberInfoOf(property).kind, value);
}

int TRecordingDriver::Invoke(TarvoMember member)
{
    const int key = int(member);
    m_log << QString::fromLatin1(TarvoMemberName(member)) + QStringLiteral("()");
    ++m_callCounts[key];
    // A queued code is used up ahead of the standing code. For example, setResult 3 with
    // queueResults {5} answers 5, then 3 on every later call.
    int code = m_results.value(key, 0);
    auto queued = m_queued.find(key);
    if (queued != m_queued.end() && !queued->isEmpty())
        code = queued->takeFirst();
    // Outputs run before the hook, so the hook sees them and may overwrite them through preset().
    for (const auto &out : m_outputs.value(key))
        preset(out.first, out.second);
    if (auto hook = m_hooks.value(key)) {
        const int replaced = hook(*this);
        if (replaced != KeepCode)
            code = replaced;
    }
    // The result properties are set last, so they match the final code. Code 7 gets a description
    // holding 7.
    preset(TarvoMember::ResultCode, code);
    preset(TarvoMember::ResultCodeDescription,
           code == 0 ? QStringLiteral("Ошибок нет") : QStringLiteral("Ошибка %1").arg(code));
    return code;
}

void TRecordingDriver::setResult(TarvoMember method, int code) { m_results.insert(int(method), code); }

// Repeated calls add to the end of the queue rather than replacing it.
void TRecordingDriver::queueResults(TarvoMember method, const QList<int> &codes) { m_queued[int(method)] += codes; }

void TRecordingDriver::setOutput(TarvoMember method, TarvoMember property, const QVariant &value)
{
    m_outputs[int(method)].append({property, value});
}

void TRecordingDriver::onCall(TarvoMember method, std::function<int(TRecordingDriver &)> hook)
{
    m_hooks.insert(int(method), std::move(hook));
}

QStringList TRecordingDriver::calls() const
{
    QStringList out;
    for (const QString &line : m_log)
        if (line.endsWith(QLatin1String("()")))
            out << line;
    return out;
}

int TRecordingDriver::callCount(TarvoMember method) const { return m_callCounts.value(int(method)); }

bool SameCalls(const QStringList &actual, const QStringList &expected, QString *difference)
{
    if (actual == expected)
        return true;
    int first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first])
        ++first;
    QString text = QStringLiteral("call logs differ at line %1 (actual %2 lines, expected %3)\n")
                       .arg(first + 1)
                       .arg(actual.size())
                       .arg(expected.size());
    const int from = std::max(0, first - 2);
    const int to = std::max(actual.size(), expected.size());
    for (int i = from; i < to && i < first + 12; ++i) {
        const QString a = actual.value(i, QStringLiteral("<none>"));
        const QString e = expected.value(i, QStringLiteral("<none>"));
        text += QStringLiteral("%1 %2 | %3\n")
                    .arg(a == e ? QStringLiteral("  ") : QStringLiteral("!!"), a.leftJustified(40), e);
    }
    if (difference)
        *difference = text;
    return false;
}
