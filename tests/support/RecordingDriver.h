#pragma once
// A driver component for unit tests: records every property write and every
// method call in order, and answers from a script (result codes per method,
// output properties a method sets).
//
// The log reads "Name=value" for a write and "Name()" for a call, e.g.
//   RowNumber=1, TableNumber=18, FieldNumber=2, ReadTable()

#include "driver/ITarvo51.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>

class TRecordingDriver : public ITarvo51
{
public:
    TRecordingDriver();

    QVariant GetProperty(TarvoMember member) override;
    void SetProperty(TarvoMember member, const QVariant &value) override;
    int Invoke(TarvoMember member) override;

    // Script. A method answers the queued codes one per call, then its
    // standing code (0 unless set).
    void setResult(TarvoMember method, int code);
    void queueResults(TarvoMember method, const QList<int> &codes);
    // Before answering, the method sets these properties (unrecorded).
    void setOutput(TarvoMember method, TarvoMember property, const QVariant &value);
    // A hook runs on each call of the method, after the outputs, and may
    // change properties through preset(); its return value, when not
    // negative-one-thousand, replaces the code.
    static constexpr int KeepCode = -1000;
    void onCall(TarvoMember method, std::function<int(TRecordingDriver &)> hook);
    // Sets a property without recording it (initial state, hooks).
    void preset(TarvoMember property, const QVariant &value);

    // Record reads too ("Name?"), off by default.
    void setRecordReads(bool on) { m_recordReads = on; }

    QStringList log() const { return m_log; }
    QStringList calls() const; // only the "Name()" entries
    void clearLog() { m_log.clear(); }
    int callCount(TarvoMember method) const;

    static QString formatValue(const QVariant &value);

private:
    QVector<QVariant> m_props;
    QHash<int, int> m_results;
    QHash<int, QList<int>> m_queued;
    QHash<int, QList<QPair<TarvoMember, QVariant>>> m_outputs;
    QHash<int, std::function<int(TRecordingDriver &)>> m_hooks;
    QHash<int, int> m_callCounts;
    QStringList m_log;
    bool m_recordReads = false;
};

// Compares two call logs; on a difference the message shows both side by
// side from the first differing line, so a failing test says what went wrong.
bool SameCalls(const QStringList &actual, const QStringList &expected, QString *difference);

#define COMPARE_CALLS(actual, expected)                                                                                \
    do {                                                                                                               \
        QString difference_;                                                                                           \
        if (!SameCalls((actual), (expected), &difference_))                                                            \
            QFAIL(qPrintable(difference_));                                                                            \
    } while (false)
