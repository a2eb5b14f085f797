#pragma once
// The driver's own settings dialog (ShowProperties) of the virtual cash
// register. Five groups:
//   "Связь"      the driver object's connection properties, with a link check;
//   "Устройство" the device settings (EmuSettings), kept in the device memory;
//   "Принтер и датчики" the device settings of the printer's speed, the
//                sensors' readings, the marking notification size, the
//                answer of the online check of marking codes and the cash
//                core's extended flags;
//   "ОФД"        the simulated OFD: automatic, on demand or offline, its delay,
//                an error it answers with, and "Подтвердить все сейчас",
//                which has the OFD acknowledge the queue at once;
//   "Сбои"       fault injection: a method answers a chosen code once or always.
// A button opens the tape window of the same device.
// OK saves all three (the connection properties also to the driver's saved
// settings); Cancel changes nothing. Both answer 0, like the settings dialog
// of a real driver: closing it is not a failure of the device.
//
// The dialog does not hold the device for the time it is open: it reads and
// writes the device memory in short command frames of its own, so other
// driver objects and programs keep working meanwhile.

#include "EmuCall.h"

#include <QDialog>
#include <QMap>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TEmuPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TEmuPropertiesDialog(TEmuDriverObject &driver, QWidget *parent = nullptr);

    // A fault: the code a method answers and whether it stays after answering.
    struct TFault
    {
        int code = 0;
        bool always = false;
        bool operator==(const TFault &o) const { return code == o.code && always == o.always; }
        bool operator!=(const TFault &o) const { return !(*this == o); }
    };

public Q_SLOTS:
    void accept() override;

private Q_SLOTS:
    void checkConnection();
    void updateConnectionControls();
    void filterFaultMethods(const QString &filter);
    void updateFaultCodeText();
    void addFault();
    void removeFault();
    void showTape();
    void acknowledgeAll();

private:
    QGroupBox *createConnectionGroup();
    QGroupBox *createDeviceGroup();
    QGroupBox *createSensorGroup();
    QGroupBox *createFaultGroup();
    QGroupBox *createOFDGroup();
    void loadConnection();
    bool loadDevice();
    void fillFaultList();
    bool saveDevice();
    void writeConnection(TEmuDriverObject &driver) const;
    void saveConnection();
    void showError(const QString &text);

    TEmuDriverObject &m_driver;

    QComboBox *cbConnectionType = nullptr;
    QSpinBox *seComNumber = nullptr;
    QComboBox *cbBaudRate = nullptr;
    QSpinBox *seTimeout = nullptr;
    QLineEdit *edtIPAddress = nullptr;
    QSpinBox *seTCPPort = nullptr;
    QCheckBox *chkUseIPAddress = nullptr;
    QLineEdit *edtComputerName = nullptr;
    QSpinBox *seConnectionTimeout = nullptr;
    QPushButton *btnCheckConnection = nullptr;
    QLabel *lblCheckResult = nullptr;

    QComboBox *cbModel = nullptr;
    QLineEdit *edtSerialNumber = nullptr;
    QCheckBox *chkFNPresent = nullptr;
    QLineEdit *edtFNSerial = nullptr; // another number fits another, new FN
    QString m_fnSerial;               // the number of the FN fitted when the dialog opened
    QComboBox *cbFFDVersion = nullptr;
    QSpinBox *seLinkDelay = nullptr;
    QSpinBox *seDeviceComNumber = nullptr;
    QComboBox *cbDeviceBaudRate = nullptr;
    QLineEdit *edtDeviceIPAddress = nullptr;
    QSpinBox *seDeviceTCPPort = nullptr;
    QCheckBox *chkAnnounce = nullptr;

    QComboBox *cbPrintSpeed = nullptr;
    QDoubleSpinBox *dseBatteryVoltage = nullptr;
    QDoubleSpinBox *dsePowerSourceVoltage = nullptr;
    QSpinBox *sePrinterHeadTemperature = nullptr;
    QCheckBox *chkSensorDrift = nullptr;
    QComboBox *cbKMServerAnswer = nullptr;
    QSpinBox *seRebootMs = nullptr;
    QSpinBox *seDrawerOpenSecs = nullptr;
    // One check box per settable extended flag of the cash core, the flag's
    // bit in the property "coreFlag".
    QVector<QCheckBox *> m_coreFlagBoxes;

    QComboBox *cbOFDMode = nullptr;
    QSpinBox *seOFDDelaySecs = nullptr;
    QComboBox *cbOFDError = nullptr;
    QPushButton *btnOFDAcknowledgeAll = nullptr;
    QLabel *lblOFDResult = nullptr;

    QLineEdit *edtFaultFilter = nullptr;
    QComboBox *cbFaultMethod = nullptr;
    QSpinBox *seFaultCode = nullptr;
    QLabel *lblFaultCodeText = nullptr;
    QRadioButton *rbFaultOnce = nullptr;
    QRadioButton *rbFaultAlways = nullptr;
    QPushButton *btnAddFault = nullptr;
    QListWidget *lvFaults = nullptr;
    QPushButton *btnRemoveFault = nullptr;

    QLabel *lblError = nullptr;

    // Faults as the device had them when the dialog opened, and as edited.
    QMap<QString, TFault> m_savedFaults;
    QMap<QString, TFault> m_faults;
};

// ShowProperties: opens the dialog modally over the active window. Answers
// 0 (saved or not), -45 when the program has no windows or the call comes
// from another thread.
int EmuShowPropertiesDialog(TEmuCall &call);
