#pragma once
// What the tests of the test bench's pages share besides TestSupport.h
// (header only; the tests that use it link the page libraries, which bring
// bench_driver and common): the report memo's lines and the report line
// formats, driver members by name, and the recording driver installed as the
// component of Driver().

#include "TestSupport.h"

#include "RecordingDriver.h"
#include "driver/TarvoComponent.h"
#include "driver/TarvoMembers.h"
#include "driver/untDriver.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>

// The lines of the page's memo ("Memo"); none for an empty memo.
inline QStringList MemoLines(QWidget *page)
{
    const QString text = Child<QPlainTextEdit>(page, "Memo")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A labelled report line: a space, the label padded to width, ": ", value.
inline QString ReportLine(const QString &label, const QString &value, int width = 24)
{
    return QLatin1Char(' ') + label.leftJustified(width) + QStringLiteral(": ") + value;
}

// A report separator: a space and length hyphens.
inline QString ReportSeparator(int length = 40) { return QLatin1Char(' ') + QString(length, QLatin1Char('-')); }

// The driver member named name; ends the test program when there is none.
inline TarvoMember Member(const QString &name)
{
    TarvoMember member = TarvoMember::Count;
    if (!TarvoMemberByName(name, &member))
        qFatal("no driver member %s", qPrintable(name));
    return member;
}

// Installs recording drivers as the component of Driver(): every driver
// object created from then on is a new recording driver, set up by setup
// first (its initial state). Destroying the fixture frees the driver object
// and restores the component.
class TRecordingDriverFixture
{
public:
    explicit TRecordingDriverFixture(std::function<void(TRecordingDriver &)> setup = {})
    {
        TarvoComponent::SetFactoryOverride([this, setup]() -> ITarvo51 * {
            FRecorder = new TRecordingDriver;
            if (setup)
                setup(*FRecorder);
            return FRecorder;
        });
    }
    ~TRecordingDriverFixture()
    {
        FreeDriver();
        TarvoComponent::SetFactoryOverride({});
    }
    TRecordingDriverFixture(const TRecordingDriverFixture &) = delete;
    TRecordingDriverFixture &operator=(const TRecordingDriverFixture &) = delete;

    // The recording driver behind Driver() (created when there is none).
    TRecordingDriver &Recorder()
    {
        Driver();
        return *FRecorder;
    }
    // A fresh driver object: the current one is freed, the next created.
    TRecordingDriver &Restart()
    {
        FreeDriver();
        return Recorder();
    }

private:
    TRecordingDriver *FRecorder = nullptr;
};
