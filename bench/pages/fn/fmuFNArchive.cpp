/*
 * Builds the "Архив ФН" page and runs its two exports on the GUI thread. Each export holds a
 * TDriverClaim while it runs and marks itself running through SetRunning, with TRunningGuard
 * clearing the mark however the lambda ends. Between items it calls StepProgress and
 * ProcessEvents, so a click on "Прервать" can set FStopFlag. The archive loop checks FStopFlag
 * itself and returns quietly, while the notification loops call CheckStopped, which throws. A
 * notification run fills a TFNNotificationArchive through CollectNotifications, saves it, and only
 * then confirms it through ConfirmNotifications.
 */
#include "fmuFNArchive.h"

#include "CommandButtons.h"
#include "FNNotificationRead.h"
#include "PageHelpers.h"
#include "common/FileDialogs.h"
#include "common/Gettext.h"
#include "common/Questions.h"
#include "common/VersionInfo.h"
#include "driver/untDriver.h"
#include "driver/untDriverOwner.h"
#include "untControls.h"
#include "untFNNotificationArchive.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <limits>

namespace {

// Table 18 row 1 holds the registration number (field 3) and the FN serial (field 4) read for the
// notification archive.
constexpr int FNTable = 18;
constexpr int FieldRNM = 3;
constexpr int FieldFNSerial = 4;
// The two models ReadFFDVersion singles out.
constexpr int Model19 = 19;
constexpr int Model37 = 37;

// The archive's two file kinds: FNArchiveType is the position in this list.
const char *const ArchiveFilters[] = {"Отчет о считывании ФД (*.crpt)", "Отчет о считывании ФД (*.txt)"};
// Parallel to ArchiveFilters: the filter index the dialog returns picks the suffix.
const char *const ArchiveSuffixes[] = {".crpt", ".txt"};

// The file the archive goes to: the name chosen followed by its kind's
// suffix. The dialog asked about the name chosen, so an existing file of the
// name written is asked about here (false: the user keeps it).
bool ArchiveTarget(QWidget *Parent, const QString &Chosen, int Kind, QString *Target)
{
    *Target = Chosen + QLatin1String(ArchiveSuffixes[Kind]);
    // A chosen name "Arc_1" of kind 1 becomes "Arc_1.txt", and only that full name is checked for
    // an existing file.
    if (!QFileInfo::exists(*Target))
        return true;
    return AskYesNo(Parent, QGuiApplication::applicationDisplayName(),
                    _("Файл %1 уже существует. Заменить его?").arg(QDir::toNativeSeparators(*Target)), true);
}

QSpinBox *NewDocumentNumberBox(QWidget *parent, const char *name)
{
    QSpinBox *box = NewSpinBox(parent, name, std::numeric_limits<int>::max(), 1);
    // Document numbers start at 1, so a spin box can never hold 0.
    box->setMinimum(1);
    return box;
}

// Clears a flag however the scope is left.
struct TRunningGuard
{
    // End has to hold a callable, because calling an empty std::function throws from the
    // destructor.
    std::function<void()> End;
    ~TRunningGuard() { End(); }
};

} // namespace

// Two group boxes sit side by side, archive on the left and notifications on the right, with the
// progress row under them.
TfmFNArchive::TfmFNArchive(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNArchive"));
    setWindowTitle(QStringLiteral("Архив ФН"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    layout->addLayout(groups);

    QGroupBox *gbArchive = NewGroupBox(this, "gbArchive", QStringLiteral("Архив ФН"));
    groups->addWidget(gbArchive, 1);
    auto *archiveGrid = new QGridLayout(gbArchive);
    seFirstDocumentNumber = NewDocumentNumberBox(gbArchive, "seFirstDocumentNumber");
    seLastDocumentNumber = NewDocumentNumberBox(gbArchive, "seLastDocumentNumber");
    chkIncludeMarkingOnly =
        NewCheckBox(gbArchive, "chkIncludeMarkingOnly", QStringLiteral("Включать только чеки с тегом 1162"));
    AddRow(archiveGrid, 0, "lblFirstDocumentNumber", QStringLiteral("Номер первого ФД:"), seFirstDocumentNumber);
    AddRow(archiveGrid, 1, "lblLastDocumentNumber", QStringLiteral("Номер последнего ФД:"), seLastDocumentNumber);
    archiveGrid->addWidget(chkIncludeMarkingOnly, 2, 0, 1, 2);
    static const TCommandButton<TfmFNArchive> archiveButtons[] = {
        {"btnReadLastDoc", "Прочитать номер последнего ФД", "FNGetStatus", &TfmFNArchive::btnReadLastDocClick},
        {"btnReadFNArchive", "Прочитать и сохранить архив ФН в файл...", "FNReadArchiveItem",
         &TfmFNArchive::btnReadFNArchiveClick},
    };
    // The row just past the buttons takes the spare height, keeping the controls at the top of the
    // group.
    archiveGrid->setRowStretch(AddCommandButtons(this, archiveGrid, archiveButtons, 1, 3).size() + 3, 1);

    QGroupBox *gbNotifications = NewGroupBox(this, "gbNotifications", QStringLiteral("Уведомления о реализации"));
    groups->addWidget(gbNotifications, 1);
    auto *notificationGrid = new QGridLayout(gbNotifications);
    edtFirstNotification = NewEdit(gbNotifications, "edtFirstNotification", QStringLiteral("1"));
    edtNotificationCount = NewEdit(gbNotifications, "edtNotificationCount", QStringLiteral("1"));
    SetNumberKeyPress(edtFirstNotification);
    SetNumberKeyPress(edtNotificationCount);
    chkDownloadAll = NewCheckBox(gbNotifications, "chkDownloadAll", QStringLiteral("Выгрузить все уведомления"));
    chkDownloadAll->setChecked(true);
    AddRow(notificationGrid, 0, "lblFirstNotification", QStringLiteral("Номер первого увед.:"), edtFirstNotification);
    AddRow(notificationGrid, 1, "lblNotificationCount", QStringLiteral("Кол-во уведомлений:"), edtNotificationCount);
    notificationGrid->addWidget(chkDownloadAll, 2, 0, 1, 2);
    static const TCommandButton<TfmFNArchive> notificationButtons[] = {
        {"btnGetNotificationCount", "Запросить кол-во уведомлений", "FNBeginReadNotifications",
         &TfmFNArchive::btnGetNotificationCountClick},
        {"btnSaveNotifications", "Выгрузить уведомления в файл...", "FNConfirmNotificationRead",
         &TfmFNArchive::btnSaveNotificationsClick},
    };
    notificationGrid->setRowStretch(AddCommandButtons(this, notificationGrid, notificationButtons, 1, 3).size() + 3, 1);

    auto *progress = new QHBoxLayout;
    layout->addLayout(progress);
    ProgressBar = NewControl<QProgressBar>(this, "ProgressBar");
    ProgressBar->setTextVisible(false);
    // A range of 0 to 1 rather than 0 to 0 keeps the idle bar from showing as busy.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    lblProgress = NewLabel(this, "lblProgress", QStringLiteral("0%"));
    // The label is made wide enough for "100%", so it does not resize as the percentage grows.
    lblProgress->setMinimumWidth(lblProgress->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    btnStop = NewButton(this, "btnStop", QStringLiteral("Прервать"));
    // Stays off until SetRunning(true).
    btnStop->setEnabled(false);
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(lblProgress);
    progress->addWidget(btnStop);
    layout->addStretch(1);

    connect(btnStop, &QPushButton::clicked, this, &TfmFNArchive::btnStopClick);
    connect(chkDownloadAll, &QCheckBox::toggled, this, &TfmFNArchive::chkDownloadAllClick);
    // Applies the checkbox's starting checked state: with "all" on, both notification fields start
    // disabled.
    chkDownloadAllClick();
}

QString TfmFNArchive::ProgName() { return QStringLiteral("QV-VELTRIS: Kelvar ") + GetModuleVersion(); }

// Adding Total before dividing by 2 * Total rounds halves up: 1 of 8 gives (200 + 8) / 16 = 13,
// and 1 of 3 gives 203 / 6 = 33. A Total of 0 or less gives 0.
int TfmFNArchive::Percent(qint64 n, qint64 Total) { return Total > 0 ? int((n * 200 + Total) / (2 * Total)) : 0; }

int TfmFNArchive::ReadFFDVersion(TDriver &Driver)
{
    const int model = Driver.GetModelID();
    if (model == Model19)
        return Driver.ReadTableInt(10, 1, 4);
    // Model 37 is left out here even when it is of the second type, so it falls through to table
    // 17.
    if (model != Model37 && TDriver::IsModelType2(model))
        return Driver.ReadTableInt(10, 1, 29);
    return Driver.ReadTableInt(17, 1, 17);
}

void TfmFNArchive::EnableButtons(bool value)
{
    TPage::EnableButtons(value);
    // btnStop follows FRunning whatever value is, so it stays usable while an export runs.
    btnStop->setEnabled(FRunning);
}

void TfmFNArchive::SetRunning(bool Running)
{
    FRunning = Running;
    btnStop->setEnabled(Running);
}

void TfmFNArchive::StartProgress(qint64 Maximum)
{
    FProgressMaximum = Maximum;
    FProgressPosition = 0;
    // A range of 0 to 0 would make the bar a busy indicator.
    ProgressBar->setRange(0, int(qBound(qint64(1), Maximum, qint64(std::numeric_limits<int>::max()))));
    ProgressBar->setValue(0);
    lblProgress->setText(QStringLiteral("0%"));
}

void TfmFNArchive::StepProgress()
{
    ++FProgressPosition;
    // Clamped to the bar's maximum, so after StartProgress(0) the position shows at most 1.
    ProgressBar->setValue(int(qMin<qint64>(FProgressPosition, ProgressBar->maximum())));
    // With no maximum the label keeps "0%" instead of dividing by zero.
    if (FProgressMaximum > 0)
        lblProgress->setText(QString::number(Percent(FProgressPosition, FProgressMaximum)) + QLatin1Char('%'));
}

void TfmFNArchive::ProcessEvents() { QCoreApplication::processEvents(); }

void TfmFNArchive::CheckStopped()
{
    // Throwing leaves the export the way a driver error does, so the claim and the running guard
    // are released on the way out.
    if (FStopFlag)
        throw EDriverError(_("Прервано пользователем"));
}

void TfmFNArchive::btnStopClick() { FStopFlag = true; }

void TfmFNArchive::chkDownloadAllClick()
{
    const bool single = !chkDownloadAll->isChecked();
    edtFirstNotification->setEnabled(single);
    edtNotificationCount->setEnabled(single);
}

void TfmFNArchive::btnReadLastDocClick()
{
    RunCommand([this] {
        Check(Driver().FNGetStatus());
        // The document number is read as unsigned and clamped to the spin box's maximum before it
        // is narrowed to int.
        seLastDocumentNumber->setValue(
            int(qMin<qint64>(UnsignedInt(Driver().DocumentNumber()), seLastDocumentNumber->maximum())));
    });
}

void TfmFNArchive::btnReadFNArchiveClick()
{
    RunCommand([this] {
        // A new run starts from nothing, also when it is refused before the
        // first document: the bar of the last run would tell it went through.
        StartProgress(0);
        TDriver &driver = Driver();
        Check(driver.FNGetStatus());
        const qint64 first = seFirstDocumentNumber->value();
        const qint64 last = seLastDocumentNumber->value();
        // The serial is zero-padded to 16 digits and the range ends to 2: serial "123", first 1
        // and last 25 give "Arc_0000000000000123_01_25".
        const QString proposed = QStringLiteral("Arc_%1_%2_%3")
                                     .arg(StrToInt64(driver.SerialNumber().trimmed()), 16, 10, QLatin1Char('0'))
                                     .arg(first, 2, 10, QLatin1Char('0'))
                                     .arg(last, 2, 10, QLatin1Char('0'));
        QStringList filters;
        for (const char *filter : ArchiveFilters)
            filters << _(filter);
        QString fileName;
        int kind = 0;
        // kind receives the index of the chosen filter, which ArchiveTarget and FNArchiveType both
        // use.
        if (!AskSaveFileName(this, fileName, filters, QString(), proposed, &kind))
            return;
        QString target;
        if (!ArchiveTarget(this, fileName, kind, &target))
            return;
        // A reversed range is reported only after a file name has been chosen, and before anything
        // is read from the FN.
        if (last < first)
            throw EDriverError(_("Номер последнего документа не может быть меньше номера первого документа"));

        // For documents 5 to 9 the bar has 5 steps.
        StartProgress(last - first + 1);
        // ResetECR and FNBeginReadArchive have to succeed before any item is read.
        Check(driver.ResetECR());
        Check(driver.FNBeginReadArchive());
        // Cleared only now, so a stop pressed during an earlier run does not end this one.
        FStopFlag = false;
        // The window processes its events between the items: no other page's
        // command may come between them.
        const TDriverClaim claim(this);
        SetRunning(true);
        TRunningGuard running{[this] { SetRunning(false); }};
        for (qint64 n = first; n <= last; ++n) {
            if (FStopFlag)
                return; // stopped: nothing saved, nothing said
            // n never exceeds INT_MAX, because the spin boxes cap it, so the cast keeps its value.
            driver.setDocumentNumber(int(n));
            Check(driver.FNReadArchiveItem());
            StepProgress();
            ProcessEvents();
        }
        // The file name, kind and marking filter have to be set on the driver before FNSaveArchive
        // reads them.
        driver.setFileName(target);
        driver.setFNArchiveType(kind);
        driver.setMarkingOnly(chkIncludeMarkingOnly->isChecked());
        Check(driver.FNSaveArchive());
        ShowInformation(this, QGuiApplication::applicationDisplayName(), _("Файл успешно сохранен"));
    });
}

void TfmFNArchive::btnGetNotificationCountClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        Check(driver.FNBeginReadNotifications());
        // The first available number and the count are written into the fields, ready for a
        // partial export.
        edtFirstNotification->setText(QString::number(driver.NotificationNumber()));
        edtNotificationCount->setText(QString::number(driver.NotificationCount()));
    });
}

void TfmFNArchive::CollectNotifications(TFNNotificationArchive &Archive, int First, bool All, int Count)
{
    TDriver &driver = Driver();
    // Resets the bar before the request, so a refused start does not leave the previous run's
    // progress showing.
    StartProgress(0);
    FStopFlag = false;
    Check(driver.FNBeginReadNotifications());
    if (All)
        Count = driver.NotificationCount();
    else if (First < driver.NotificationNumber())
        Count -= driver.NotificationNumber() - First;
    // Nothing to collect: the loop below would never reach the count.
    if (Count <= 0)
        return;
    // Each notification takes one step when read and one when confirmed, so 3 notifications give 6
    // steps and collecting ends at half.
    StartProgress(2 * qint64(Count)); // reading and confirming
    for (;;) {
        const TNotificationRead read = ReadNotification(driver);
        // An incomplete read ends collecting, so the archive can hold fewer than Count.
        if (!read.Complete)
            break;
        // A dropped notification neither takes a step nor counts toward Count.
        if (!All && read.Number < First)
            continue; // before the first one asked for: read and dropped
        Archive.Add(read.Number, read.Data);
        StepProgress();
        // The count is checked before CheckStopped, so a stop pressed after the last wanted
        // notification does not throw away a full archive.
        if (Archive.Count() >= Count)
            break;
        // Throwing here drops the collected notifications before any file is asked for.
        CheckStopped();
        ProcessEvents();
    }
}

void TfmFNArchive::ConfirmNotifications(const TFNNotificationArchive &Archive)
{
    TDriver &driver = Driver();
    const TNotifications &list = Archive.Notifications();
    for (int i = 0; i < list.Count(); ++i) {
        const TNotification *notification = list.Items(i);
        // Each notification is confirmed by its number and by the CRC computed over its data, in
        // list order. A failure throws out of the loop and leaves the earlier ones confirmed.
        driver.setNotificationNumber(notification->Number);
        driver.setCheckSum(notification->GetCRC());
        Check(driver.FNConfirmNotificationRead());
        StepProgress();
        CheckStopped();
        ProcessEvents();
    }
}

void TfmFNArchive::btnSaveNotificationsClick()
{
    RunCommand([this] {
        const bool all = chkDownloadAll->isChecked();
        // With "all" on, first and count are passed as 0; CollectNotifications takes the count
        // from the FN and keeps every number.
        const int first = all ? 0 : StrToInt(edtFirstNotification->text());
        const int count = all ? 0 : StrToInt(edtNotificationCount->text());
        TDriver &driver = Driver();
        // The serial, FFD version and registration number are read before the claim and go into
        // the archive's header.
        const QString serial = driver.ReadTableStr(FNTable, 1, FieldFNSerial).trimmed();
        const int ffdVersion = ReadFFDVersion(driver);
        const QString rnm = driver.ReadTableStr(FNTable, 1, FieldRNM).trimmed();
        TFNNotificationArchive archive(ProgName(), rnm, serial, quint8(ffdVersion));

        const TDriverClaim claim(this);
        SetRunning(true);
        TRunningGuard running{[this] { SetRunning(false); }};
        CollectNotifications(archive, first, all, count);
        // If nothing was collected, no file dialog appears and nothing is confirmed.
        if (archive.Count() == 0)
            return;
        const TNotifications &list = archive.Notifications();
        // Named after the first and last numbers collected: serial S with notifications 10 to 12
        // gives "S_10_12".
        const QString proposed =
            QStringLiteral("%1_%2_%3").arg(serial).arg(list.Items(0)->Number).arg(list.Items(list.Count() - 1)->Number);
        QString fileName;
        // "crpt2" is passed as the default suffix, alongside a filter for all files.
        if (!AskSaveFileName(this, fileName, {_("Уведомления о реализации (*.crpt2)"), _("Все файлы(*.*)")},
                             QStringLiteral("crpt2"), proposed))
            return;
        archive.SaveToFile(fileName);
        ConfirmNotifications(archive);
        ShowInformation(this, QGuiApplication::applicationDisplayName(), _("Файл успешно сохранен"));
    });
}
