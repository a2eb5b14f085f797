#pragma once
// TfmCheckStatus ("Проверка состояния"): before a registration, a
// re-registration or the closing of the FN, the device's shift must be
// closed and every document sent to the OFD. The page shows both, the
// device's and the computer's clocks, and offers to close the shift, to set
// the device's clock and, while documents are pending, to go on anyway.
//
// The two pages the registration road uses differ only in the page after
// Next: TFmCheckStatusBeforeRegistration (the factory-number page) and
// TFmCheckStatusBeforeReRegistration (the client-type page).

#include "untParamPage.h"

class QLabel;
class QPushButton;

class TfmCheckStatus : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmCheckStatus(QWidget *parent = nullptr);

    void FormShow() override;
    // Disconnects and names the following page (NextPage).
    void Next() override;

    // The difference between the clocks as the page shows it: "время
    // совпадает" for 0; else "<m> мин." when at least a minute, then
    // " <s> сек.".
    static QString TimeDiffText(qint64 Seconds);

protected:
    virtual void NextPage() = 0;

private:
    // Reads the device's state and shows it; Next follows it.
    void UpdateState();
    void btnCloseSessionClick();
    void btnSyncDateTimeClick();
    void btnSkipClick();
    void ShowStatus(const QString &Text, const QString &Color);

    QLabel *lblOFDStatus;
    QLabel *lblTimeKKT;
    QLabel *lblTimePC;
    QLabel *lblTimeDiff;
    QPushButton *btnUpdataState;
    QPushButton *btnCloseSession;
    QPushButton *btnSkip;
    QPushButton *btnSyncDateTime;
};

class TFmCheckStatusBeforeRegistration : public TfmCheckStatus
{
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;

protected:
    void NextPage() override;
};

class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus
{
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;

protected:
    void NextPage() override;
};
