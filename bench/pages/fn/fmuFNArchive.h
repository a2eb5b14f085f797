#pragma once
// TfmFNArchive ("Архив ФН"): two exports out of the FN.
//
// The archive: the fiscal documents of a number range read item by item
// (FNBeginReadArchive, FNReadArchiveItem) and saved by the driver into a
// file of one of two kinds (FNSaveArchive); stopped before the end, nothing
// is saved.
//
// The notifications of sale: read whole out of the FN (all of them, or a
// count from a first number), written into the notification archive
// (untFNNotificationArchive), and only then confirmed to the FN one by one.
// A stop while collecting leaves no file; a stop or a failure while
// confirming leaves the file and the notifications not yet confirmed, to be
// exported again.
//
// Both run inside the command bracket on the GUI thread, letting the window
// process its events between items; the progress bar, its percentage and
// "Прервать" serve both.

#include "untPages.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDriver;
class TFNNotificationArchive;

class TfmFNArchive : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNArchive(QWidget *parent = nullptr);

    // "Прервать" is on only while an export runs.
    void EnableButtons(bool value) override;

    // The program's name written into the notification archive.
    static QString ProgName();
    // n of Total as a whole per cent, halves rounded up.
    static int Percent(qint64 n, qint64 Total);
    // The FFD version setting: table 10 field 4 on model 19, field 29 on
    // other models of the second type except 37, table 17 field 17 on the
    // rest.
    static int ReadFFDVersion(TDriver &Driver);

private:
    void btnReadLastDocClick();
    void btnReadFNArchiveClick();
    void btnGetNotificationCountClick();
    void btnSaveNotificationsClick();
    void btnStopClick();
    void chkDownloadAllClick();

    void SetRunning(bool Running);
    // Progress from 0 of Maximum; the label "0%".
    void StartProgress(qint64 Maximum);
    // One step on; the label shows the share done when there is a maximum.
    void StepProgress();
    // Lets the window handle its events (a click on "Прервать").
    void ProcessEvents();
    void CheckStopped();
    void CollectNotifications(TFNNotificationArchive &Archive, int First, bool All, int Count);
    void ConfirmNotifications(const TFNNotificationArchive &Archive);

    QSpinBox *seFirstDocumentNumber;
    QSpinBox *seLastDocumentNumber;
    QCheckBox *chkIncludeMarkingOnly;
    QLineEdit *edtFirstNotification;
    QLineEdit *edtNotificationCount;
    QCheckBox *chkDownloadAll;
    QProgressBar *ProgressBar;
    QLabel *lblProgress;
    QPushButton *btnStop;

    qint64 FProgressMaximum = 0;
    qint64 FProgressPosition = 0;
    bool FRunning = false;
    bool FStopFlag = false;
};
