#pragma once
// TfmReasonCodes: the modal dialog that edits the 32-bit mask of reasons for
// a change of the cash register's registration data. One check box per
// reason, its caption wrapped to the dialog's width; the box's Tag
// (ControlTag) is the bit it stands for (0 to 21 and 31).
//
// The test bench creates it once with its box states kept in the settings;
// the wizard creates it without persistence. The form's texts go through the
// translation pass on creation, which translates only while the test bench
// has switched form translation on (English); the wizard never does.

#include "ReasonCodeTexts.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QWheelEvent;

class TfmReasonCodes : public QDialog
{
    Q_OBJECT
public:
    // KeepBoxStates: restore the boxes from the settings now and save them
    // when the dialog is destroyed (the test bench's dialog).
    explicit TfmReasonCodes(QWidget *Parent = nullptr, bool KeepBoxStates = false);
    ~TfmReasonCodes() override;

    // Ticks exactly the boxes whose bit is set in Code.
    void SetCode(quint32 Code);
    // The mask of the ticked boxes.
    quint32 GetCode() const;

    // Box states in the test bench's settings key (TParamsKey), one Boolean
    // per box named "fmReasonCodes.scrlbx.chkN" (N from 0 to 22).
    void LoadBoxStates();
    void SaveBoxStates();

    QScrollArea *ScrollBox() const { return scrlbx; }
    QCheckBox *BoxForBit(int Bit) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

private:
    void CreateControls();
    QList<QCheckBox *> Boxes() const;
    QString BoxStatesPrefix() const;
    // The wheel scrolls the list vertically by the wheel delta in pixels,
    // with Shift held too (the captions wrap: there is nothing to scroll
    // sideways).
    void ScrollByWheel(QWheelEvent *Event);

    QScrollArea *scrlbx = nullptr;
    QPushButton *btnOk = nullptr;
    bool FKeepBoxStates = false;
};

// The program's one reason-code dialog, kept for the whole run (the test
// bench creates it at start-up and registers it here); null when none is
// registered or it has been destroyed.
void SetReasonCodesDialog(TfmReasonCodes *Dialog);
TfmReasonCodes *ReasonCodesDialog();
