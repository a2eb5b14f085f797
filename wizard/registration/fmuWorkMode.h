#pragma once
// TfmWorkMode ("Тип налогообложения и режим работы ККТ"): the tax systems,
// work modes, extended work modes and agent kinds as boxes (box n stands for
// bit n of its mask), the automat's number, the reasons of a
// re-registration and the device's time zone, the one value this page
// writes to the device.

#include "untParamPage.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmWorkMode : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmWorkMode(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

    // The time-zone entries: 11 zones and a last, empty entry (no zone).
    static QStringList TimeZoneNames();
    // The hint of an entry; "Выберите часовой пояс, если необходимо" for
    // none or the empty entry.
    static QString TimeZoneHint(int Index);

private:
    void UpdateControls();
    void ReadReRegistrationData();
    void btnSelectReasonCodesClick();
    // Asks, for the OSU modes, whether to go on when the firmware or the FN
    // does not support them; false for Cancel.
    bool ConfirmOSUModes();

    QList<QCheckBox *> chkTax;        // bits 0-5, bit 3 without a box (null)
    QList<QCheckBox *> chkWorkMode;   // bits 0-7
    QList<QCheckBox *> chkWorkModeEx; // bits 0-7
    QList<QCheckBox *> chkAgent;      // bits 0-6
    QLabel *lblAgent;
    QLineEdit *edtAutomatNumber;
    QLabel *lblReasonCode;
    QComboBox *cbReasonCode;
    QLabel *lblReasonCodes;
    QLineEdit *edtReasonCodes;
    QPushButton *btnSelectReasonCodes;
    QComboBox *cbTimeZone;
    QLabel *lblTimeZoneHint;
};
