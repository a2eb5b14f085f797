/*
 * Checks that the device's shift is closed and no document waits for the OFD, and compares the
 * device's clock with the computer's. UpdateState reads all of this through the wizard's driver on
 * each show and after each action, then switches Next, the refresh button and the skip button. The
 * close-shift and clock buttons change the device, then call UpdateState. Next disconnects and
 * leaves the following page to the subclass's NextPage.
 */
#include "fmuCheckStatus.h"

#include "DisconnectGuard.h"
#include "WizardControls.h"
#include "common/ErrorReport.h"
#include "common/FormControls.h"
#include "fmuEnterSerial.h"
#include "fmuSelectClientType.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// ECRMode of a device whose shift is closed, and of one with a document open.
constexpr int ShiftClosedMode = 4;
constexpr int DocumentOpenMode = 8;

// Day, month, four-digit year, then 24-hour time with seconds, so clocks one second apart already
// show different text.
QString DateTimeText(const QDateTime &DateTime) { return DateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

} // namespace

TfmCheckStatus::TfmCheckStatus(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmCheckStatus"));
    setWindowTitle(QStringLiteral("Проверка состояния"));

    lblOFDStatus = NewLabel(this, "lblOFDStatus", QString());
    lblOFDStatus->setWordWrap(true);
    QFont bold = lblOFDStatus->font();
    bold.setBold(true);
    lblOFDStatus->setFont(bold);
    lblTimeKKT = NewLabel(this, "lblTimeKKT", QString());
    lblTimePC = NewLabel(this, "lblTimePC", QString());
    lblTimeDiff = NewLabel(this, "lblTimeDiff", QString());
    btnUpdataState = NewButton(this, "btnUpdataState", QStringLiteral("Обновить состояние"));
    btnCloseSession = NewButton(this, "btnCloseSession", QStringLiteral("Закрыть смену"));
    btnSkip = NewButton(this, "btnSkip", QStringLiteral("Пропустить проверку..."));
    btnSkip->hide();
    btnSyncDateTime = NewButton(this, "btnSyncDateTime", QStringLiteral("Синхронизировать дату и время"));

    auto *times = new QGridLayout;
    AddRow(times, 0, "lblTimeKKTCaption", QStringLiteral("Дата и время в ККТ:"), lblTimeKKT);
    AddRow(times, 1, "lblTimePCCaption", QStringLiteral("Дата и время в ПК:"), lblTimePC);
    AddRow(times, 2, "lblTimeDiffCaption", QStringLiteral("Разница во времени:"), lblTimeDiff);
    times->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {btnUpdataState, btnCloseSession, btnSkip})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->setSpacing(12);
    layout->addWidget(lblOFDStatus);
    layout->addLayout(buttons);
    layout->addSpacing(12);
    layout->addLayout(times);
    layout->addWidget(btnSyncDateTime, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(btnUpdataState, &QPushButton::clicked, this, [this] { Guarded([this] { UpdateState(); }); });
    connect(btnCloseSession, &QPushButton::clicked, this, [this] { Guarded([this] { btnCloseSessionClick(); }); });
    connect(btnSyncDateTime, &QPushButton::clicked, this, [this] { Guarded([this] { btnSyncDateTimeClick(); }); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { Guarded([this] { btnSkipClick(); }); });
}

// Worked through: 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5, so "2 мин. 5 сек."; 60 gives "1
// мин. 0 сек.", because the seconds are always added.
QString TfmCheckStatus::TimeDiffText(qint64 Seconds)
{
    if (Seconds == 0)
        return QStringLiteral("время совпадает");
    QString text;
    if (Seconds >= 60)
        text = QString::number(Seconds / 60) + QStringLiteral(" мин.");
    return text + QStringLiteral(" ") + QString::number(Seconds % 60) + QStringLiteral(" сек.");
}

void TfmCheckStatus::FormShow() { UpdateState(); }

void TfmCheckStatus::ShowStatus(const QString &Text, const QString &Color)
{
    lblOFDStatus->setText(LabelText(Text));
    lblOFDStatus->setStyleSheet(QStringLiteral("color: %1;").arg(Color));
}

void TfmCheckStatus::UpdateState()
{
    TDisconnectGuard disconnect; // kept open below while documents wait for the OFD
    TTarvo &driver = Driver();
    // Next waits for both checks: a status request that fails leaves it off,
    // so the shift and the OFD queue cannot go unchecked, and leaves the
    // refresh on to run them again.
    Controller().EnableNext(false);
    btnUpdataState->setEnabled(true);
    btnSkip->hide();
    // One status read supplies the date, time and mode used below, so they describe the same
    // moment.
    Check(driver.GetECRStatus());
    const QDateTime device(driver.Date(), driver.Time());
    const QDateTime computer = QDateTime::currentDateTime();
    lblTimeKKT->setText(DateTimeText(device));
    lblTimePC->setText(DateTimeText(computer));
    // secsTo is signed, and qAbs makes a device clock 30 seconds ahead and one 30 seconds behind
    // show the same difference.
    const qint64 difference = qAbs(device.secsTo(computer));
    lblTimeDiff->setText(TimeDiffText(difference));
    // Only an exact match is green; one second off is already red.
    lblTimeDiff->setStyleSheet(difference == 0 ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));

    // Any mode other than 4 counts as an open shift, so closing is offered. This includes mode 8,
    // with a document open, which btnCloseSessionClick cancels first.
    const bool shiftClosed = driver.ECRMode() == ShiftClosedMode;
    btnCloseSession->setEnabled(!shiftClosed);
    driver.setOFDExchangeSuspended(false); // the driver may send the pending documents meanwhile
    // After this request, MessageCount is the number of documents still waiting for the OFD.
    Check(driver.FNGetInfoExchangeStatus());
    const int pending = driver.MessageCount();
    btnUpdataState->setEnabled(pending != 0);
    // Next needs both conditions. For example, a closed shift with 3 documents pending keeps Next
    // off and shows the skip button.
    Controller().EnableNext(shiftClosed && pending == 0);
    // An open shift is reported first, even when documents also wait, so the skip button never
    // appears while the shift is open.
    if (!shiftClosed) {
        ShowStatus(QStringLiteral("Внимание! Смена не закрыта.\r\nПродолжение невозможно"), QStringLiteral("red"));
    } else if (pending <= 0) {
        ShowStatus(QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для "
                                  "продолжения"),
                   QStringLiteral("black"));
    } else {
        ShowStatus(QStringLiteral("Внимание! Есть неотправленные сообщения для ОФД (%1 шт.)\r\nПродолжение "
                                  "невозможно")
                       .arg(pending),
                   QStringLiteral("red"));
        btnSkip->show();
    }
    disconnect.SetEnabled(pending == 0);
}

void TfmCheckStatus::btnCloseSessionClick()
{
    {
        // The guard lives in an inner block, so it is released before UpdateState opens its own.
        TDisconnectGuard disconnect;
        TTarvo &driver = Driver();
        Check(driver.GetECRStatus());
        // An open document is cancelled before the report; the report is printed in either case.
        if (driver.ECRMode() == DocumentOpenMode) {
            Check(driver.SysAdminCancelCheck());
            Check(driver.WaitForPrinting());
        }
        Check(driver.PrintReportWithCleaning());
        Check(driver.WaitForPrinting());
    }
    UpdateState();
}

void TfmCheckStatus::btnSyncDateTimeClick()
{
    TDisconnectGuard disconnect;
    TTarvo &driver = Driver();
    // One reading of the computer clock feeds both date and time, so they cannot straddle midnight
    // between two reads.
    const QDateTime now = QDateTime::currentDateTime();
    driver.setDate(now.date());
    driver.setTime(now.time());
    Check(driver.SetDate());
    Check(driver.ConfirmDate());
    Check(driver.SetTime());
    UpdateState();
}

void TfmCheckStatus::btnSkipClick()
{
    // Next is switched on before the controller is asked to move. This page's Next disconnects and
    // names the following page first.
    Controller().EnableNext(true);
    Next();
    Controller().Next();
}

void TfmCheckStatus::Next()
{
    Driver().Disconnect();
    NextPage();
}

void TFmCheckStatusBeforeRegistration::NextPage() { Controller().SetNextPage<TfmEnterSerial>(); }

void TFmCheckStatusBeforeReRegistration::NextPage() { Controller().SetNextPage<TfmSelectClientType>(); }
