#pragma once
// TfmDateTime ("Дата и время"): sets and confirms the device's date and sets
// its time; the computer's date and time are shown once a second.

#include "untPages.h"

class QDateEdit;
class QLabel;
class QTimeEdit;
class QTimer;

class TfmDateTime : public TPage
{
    Q_OBJECT

public:
    explicit TfmDateTime(QWidget *parent = nullptr);

    // The computer's date and time as the label shows them: the locale's
    // short date, two spaces, the locale's time.
    static QString DateTimeText(const QDateTime &Now);

private:
    void btnCurrentDateClick();
    void btnCurrentTimeClick();
    void btnSetDateClick();
    void btnConfirmDateClick();
    void btnSetTimeClick();
    void btnSetCurrentDateTimeClick();
    void ShowDateTime();

    QDateEdit *dtpDate;
    QTimeEdit *dtpTime;
    QLabel *lblDateTime;
    QTimer *FTimer;
};
