/*
 * Shows three groups of controls. The first is a date editor with buttons to fill in today's date
 * or to set or confirm that date on the device. The second is a time editor with buttons to fill
 * in the current time or set it on the device. The third is a label with the computer's clock,
 * refreshed by a one-second timer, and a button that sends the current date and time in a single
 * run. Each device command first loads the value into the driver with setDate or setTime, then
 * calls the command inside RunCommand.
 */
#include "fmuDateTime.h"

#include "CommandButtons.h"
#include "PageHelpers.h"
#include "common/InterfaceLanguage.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int TimerIntervalMs = 1000;

// A group holding one input with its button row beside it.
QGridLayout *NewGroup(QWidget *parent, QVBoxLayout *layout, const char *name, const QString &title)
{
    // The grid is installed on the group box, so callers get the box back through parentWidget()
    // and use it as the parent for their controls.
    QGroupBox *group = NewGroupBox(parent, name, title);
    layout->addWidget(group);
    return new QGridLayout(group);
}

} // namespace

TfmDateTime::TfmDateTime(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDateTime"));
    setWindowTitle(QStringLiteral("Дата и время"));

    auto *layout = new QVBoxLayout(this);

    QGridLayout *dateGrid = NewGroup(this, layout, "gbDate", QStringLiteral("Дата"));
    QWidget *gbDate = dateGrid->parentWidget();
    dtpDate = NewDateEdit(gbDate, "dtpDate");
    dateGrid->addWidget(dtpDate, 0, 0);
    static const TCommandButton<TfmDateTime> dateButtons[] = {
        {"btnCurrentDate", "Текущая дата", nullptr, &TfmDateTime::btnCurrentDateClick},
        {"btnSetDate", "Установить дату", "SetDate", &TfmDateTime::btnSetDateClick},
        {"btnConfirmDate", "Подтвердить дату", "ConfirmDate", &TfmDateTime::btnConfirmDateClick},
    };
    AddCommandButtons(this, dateGrid, dateButtons, 3, 0, 1);
    // Column 4 lies past the editor in column 0 and the three buttons after it, and takes the
    // spare width, so the controls stay packed at the left.
    dateGrid->setColumnStretch(4, 1);

    QGridLayout *timeGrid = NewGroup(this, layout, "gbTime", QStringLiteral("Время"));
    QWidget *gbTime = timeGrid->parentWidget();
    dtpTime = NewControl<QTimeEdit>(gbTime, "dtpTime");
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The time editor starts at the current time instead of being empty.
    dtpTime->setTime(QTime::currentTime());
    timeGrid->addWidget(dtpTime, 0, 0);
    static const TCommandButton<TfmDateTime> timeButtons[] = {
        {"btnCurrentTime", "Текущее время", nullptr, &TfmDateTime::btnCurrentTimeClick},
        {"btnSetTime", "Установить время", "SetTime", &TfmDateTime::btnSetTimeClick},
    };
    AddCommandButtons(this, timeGrid, timeButtons, 2, 0, 1);
    timeGrid->setColumnStretch(3, 1);

    QGridLayout *nowGrid = NewGroup(this, layout, "gbDateTime", QStringLiteral("Текущие дата и время"));
    QWidget *gbDateTime = nowGrid->parentWidget();
    lblDateTime = NewLabel(gbDateTime, "lblDateTime", QString());
    nowGrid->addWidget(lblDateTime, 0, 0);
    static const TCommandButton<TfmDateTime> nowButtons[] = {
        {"btnSetCurrentDateTime", "Установить текущие дату и время", "SetDate, ConfirmDate, SetTime",
         &TfmDateTime::btnSetCurrentDateTimeClick},
    };
    AddCommandButtons(this, nowGrid, nowButtons, 1, 0, 1);
    // Here the label's own column stretches, so the single button sits to its right.
    nowGrid->setColumnStretch(0, 1);
    layout->addStretch(1);

    FTimer = new QTimer(this);
    FTimer->setInterval(TimerIntervalMs);
    // Every 1000 ms the timeout refreshes the label; the direct call below fills it at once
    // instead of after the first second.
    connect(FTimer, &QTimer::timeout, this, &TfmDateTime::ShowDateTime);
    FTimer->start();
    ShowDateTime();
}

QString TfmDateTime::DateTimeText(const QDateTime &Now)
{
    // A default-constructed QLocale is the application's default locale.
    const QLocale locale;
    return InterfaceDateText(Now.date()) + QStringLiteral("  ") +
           locale.toString(Now.time(), locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed());
}

void TfmDateTime::ShowDateTime() { lblDateTime->setText(DateTimeText(QDateTime::currentDateTime())); }

// Only fills the editor; nothing is sent to the device.
void TfmDateTime::btnCurrentDateClick() { dtpDate->setDate(QDate::currentDate()); }

void TfmDateTime::btnCurrentTimeClick() { dtpTime->setTime(QTime::currentTime()); }

void TfmDateTime::btnSetDateClick()
{
    RunCommand([this] {
        Driver().setDate(dtpDate->date());
        Driver().SetDate();
    });
}

void TfmDateTime::btnConfirmDateClick()
{
    RunCommand([this] {
        // ConfirmDate reads the date from the driver too, so the editor's date is loaded again
        // here.
        Driver().setDate(dtpDate->date());
        Driver().ConfirmDate();
    });
}

void TfmDateTime::btnSetTimeClick()
{
    RunCommand([this] {
        Driver().setTime(dtpTime->time());
        Driver().SetTime();
    });
}

// The first failure stops the sequence; the time is taken after the two
// date commands, so it is as fresh as it can be.
void TfmDateTime::btnSetCurrentDateTimeClick()
{
    RunCommand([] {
        TDriver &driver = Driver();
        // Today is read once, so both date commands use the same day even if midnight passes
        // between them.
        const QDate today = QDate::currentDate();
        driver.setDate(today);
        Check(driver.SetDate());
        // The property is reloaded with the same day, so ConfirmDate confirms the day SetDate
        // sent, whatever SetDate left in the property.
        driver.setDate(today);
        Check(driver.ConfirmDate());
        driver.setTime(QTime::currentTime());
        Check(driver.SetTime());
    });
}
