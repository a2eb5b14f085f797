#pragma once
// TfmFNFiscalization ("Фискализация ФН"): registers the cash register with
// its fiscal storage (FN), re-registers it, reads back the results of past
// registrations and shows the registration document. The page builds the
// tax-system and work-mode masks from its check boxes, writes the
// registration values that have no driver property into device tables and
// guards the FFD 1.2 modes that need an FN supporting the OSU function.

#include "BitBoxes.h"
#include "ReportPage.h"

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class TFNReport;
class TfmReasonCodes;

class TfmFNFiscalization : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFNFiscalization(QWidget *parent = nullptr);
    ~TfmFNFiscalization() override;

    // The masks built from the boxes (one byte each).
    int TaxTypeMask() const;
    int WorkModeMask() const;
    int WorkModeExMask() const;

    // The hint of the time-zone list for a zone index (-1: none chosen).
    static QString TimeZoneHint(int Index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    // A group of the boxes of one mask, with the mask's read-only edit.
    QGroupBox *NewMaskBox(const char *Name, QLineEdit *&Edit, const char *EditName, const char *LabelName,
                          const QString &Caption, TBitBoxes &Boxes, const TBitBox *Table, int Count);
    QWidget *CreateTaxBox();
    QWidget *CreateWorkModeBox();
    QWidget *CreateWorkModeExBox();
    QWidget *CreateButtons();

    // Clears the time-zone choice, enables the automat number only in the
    // automatic mode and sets the INN length for the INN type.
    void RefreshForm();
    void TaxBoxClick();
    void WorkModeBoxClick();
    void cbTimeZoneChange();

    // Asks before using the modes that need OSU support when the FN cannot
    // tell or has none; false when the user cancelled.
    bool CheckAndQueryforOSU();
    // The INN length for the INN type; EDriverError otherwise.
    void CheckINN() const;
    // The numbers the registration writes, converted before its first write,
    // so a field that is no number stops the command before anything reached
    // the device.
    struct TRegistrationInputs
    {
        int TaxType = 0;
        int WorkMode = 0;
    };
    TRegistrationInputs ReadRegistrationInputs();
    // A reason mask that is no number matters only to a device that takes
    // the mask (FN table fields and FFD 1.1 or later); such a device stops
    // the command here, before the first write.
    void CheckReasonCodeEx();
    // Whether the FFD version setting takes the reason mask (3 or more).
    bool TakesReasonCodeEx();
    // The registration inputs common to registration and re-registration,
    // after the memo heading.
    void WriteRegistrationInputs(const TRegistrationInputs &Inputs);
    void WriteAutomatNumber();
    // Fields 21 and 22 (extended work modes, reason mask) of the FN table;
    // the reason mask is converted only here, where it is written.
    void WriteFSParams(int Table);
    // Calls the report method with the driver's time-out raised to at least
    // 10000 ms; the time-out is put back whatever the outcome.
    void BuildReport(const std::function<int()> &Report);
    // The result lines and the inputs they fill.
    void AddFiscalizationResult(TFNReport &Report, const QString &Heading, const QString &OFDINN, int WorkModeEx);
    void ShowResultInInputs(const QString &INN, int WorkModeEx);

    void btnFNBeginFiscalizationClick();
    void btnFNFiscalizationClick();
    void btnFNBuildReregistrationReportClick();
    void btnFNGetFiscalizationResultClick();
    void btnFNGetFiscalizationResultByNumberClick();
    void btnReadRegistrationDocClick();
    void btnReadRegistrationTagClick();
    void btn1Click();

    QLineEdit *edtINN = nullptr;
    QComboBox *cbINNType = nullptr;
    QLineEdit *edtKKTRegistrationNumber = nullptr;
    QLineEdit *edtTaxType = nullptr;
    TBitBoxes FTaxBoxes;
    QLineEdit *edtWorkMode = nullptr;
    TBitBoxes FWorkModeBoxes; // bits 0-7
    QLineEdit *edtWorkModeEx = nullptr;
    TBitBoxes FWorkModeExBoxes; // bits 0-7
    QLineEdit *edtAutomatNumber = nullptr;
    QComboBox *cbTimeZone = nullptr;
    QLineEdit *edtReasonCodeEx = nullptr;
    QComboBox *cbReportTypeInt = nullptr;
    QComboBox *cbReasonCode = nullptr;
    QLineEdit *edtRegistrationNumber = nullptr;
    QLineEdit *edtTagNumber = nullptr;
    // Used only when the program registered no reason-code dialog.
    std::unique_ptr<TfmReasonCodes> FOwnReasonCodes;
};
