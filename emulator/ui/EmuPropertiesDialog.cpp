/*
 * Shows a modal dialog that edits two things: the connection properties of a driver object, and
 * the settings and injected faults kept in the virtual device's memory. The constructor builds
 * four groups of widgets. It then fills the connection fields from the driver's properties and
 * reads the device fields inside a read frame of the device. Faults are kept in two maps:
 * m_savedFaults as read, and m_faults as edited. On saving, only the differences between them are
 * written. accept checks the input, writes the device settings in a write frame, and only then
 * stores the connection properties, so a memory failure leaves both unchanged.
 */
#include "EmuPropertiesDialog.h"

#include "EmuAreas.h"
#include "EmuConnection.h"
#include "EmuFN.h"
#include "EmuMarking.h"
#include "EmuModels.h"
#include "EmuOFD.h"
#include "EmuSettings.h"
#include "EmuStatus.h"
#include "EmuTapeWindow.h"
#include "VirtualTarvo.h"
#include "common/Gettext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <iterator>

namespace {

// loadDevice takes every device key that starts with this prefix and strips it to get the method
// name, so "fault.Connect" becomes "Connect".
const char *const kFaultPrefix = "fault."; // device-memory keys of TEmuDevice's faults

// Connection types the driver knows; only 0 and 6 reach the virtual device.
const struct
{
    // Each code is stored as the combo item's data, and writeConnection saves that data, not the
    // row. A stored type missing from this table is added as an extra row by selectCode.
    int code;
    const char *text;
} kConnectionTypes[] = {
    {EmuConnectionType::Local, "Локально (COM-порт)"},
    {1, "Удаленно (сервер ККТ)"},
    {2, "Удаленно (DCOM)"},
    {EmuConnectionType::Tcp, "TCP-сокет"},
};

// The speed list: the position is the driver's speed code.
const char *const kSpeeds[] = {"2400",  "4800",   "9600",   "19200",  "38400",
                               "57600", "115200", "230400", "460800", "921600"};

// The code is what cbFFDVersion saves. A stored version outside this table still round-trips,
// because selectCode adds a row for it.
const struct
{
    int code;
    const char *text;
} kFFDVersions[] = {
    {2, "ФФД 1.05"},
    {3, "ФФД 1.1"},
    {4, "ФФД 1.2"},
};

// Printer speeds offered, lines per second (0: prints at once).
const struct
{
    int code;
    const char *text;
} kPrintSpeeds[] = {
    {0, "мгновенно"},
    {10, "10 строк/с"},
    {20, "20 строк/с"},
    {40, "40 строк/с"},
};

// Answers the online check of marking codes may give.
const struct
{
    // The code is compared with the stored KMServerAnswer setting and is written back unchanged.
    int code;
    const char *text;
} kKMServerAnswers[] = {
    {EmuMarking::ServerAnswer::Valid, "КМ действителен"},
    {EmuMarking::ServerAnswer::Invalid, "КМ недействителен"},
    {EmuMarking::ServerAnswer::None, "нет ответа"},
};

// What the simulated OFD does with the documents of the queue.
const struct
{
    int code;
    const char *text;
} kOFDModes[] = {
    {EmuOFDMode::Automatic, "подтверждает сам"},
    {EmuOFDMode::OnDemand, "по запросу"},
    {EmuOFDMode::Offline, "нет связи"},
};

// The errors the OFD may answer with instead of a ticket.
const char *const kOFDErrors[] = {
    "нет",
    "1 - Неверный фискальный признак",
    "2 - Неверный формат квитанции",
    "3 - Неверный номер ФД",
    "4 - Неверный номер ФН",
    "5 - Неверный CRC",
    "6 - Неверный ИНН ОФД",
};

// The settable extended flags of a cash core and their check boxes.
const struct
{
    // bit is a mask that is OR-ed into FMFlagsEx, and name becomes the check box's object name.
    // The bit travels with the box as its "coreFlag" property.
    int bit;
    const char *name;
    const char *text;
} kCoreFlags[] = {
    {EmuCoreFlag::ASPDMode, "chkASPDMode", "Режим АСПД"},
    {EmuCoreFlag::CorruptedFMRecords, "chkCorruptedFMRecords", "Повреждены 3 или более записей"},
    {EmuCoreFlag::CorruptedFiscalizationInfo, "chkCorruptedFiscalizationInfo", "Повреждена запись фискализации"},
};

// The setting keys are Latin-1 C strings; this turns them into the QString that EmuSettingValue
// and EmuSetSettingValue take.
QString setting(const char *name) { return QString::fromLatin1(name); }

// Runs f inside a command frame of the device; returns 0 or the memory
// error code.
template <typename F> int inDeviceFrame(TEmuDevice &dev, bool write, F f)
{
    // The body cannot fail by itself: the wrapper always returns Ok. So a nonzero result can only
    // come from runCommand, and any value f needs to report must go out through a captured
    // variable.
    return dev.runCommand(write, [&] {
        f();
        return int(EmuCode::Ok);
    });
}

// A label for an input, set as its buddy (screen readers name the input by it).
QLabel *buddyLabel(const QString &text, QWidget *field, const QString &name)
{
    // The label is created without a parent; adding it to a layout gives it its parent, which is
    // the owner of the widget.
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(field);
    return label;
}

void addRow(QFormLayout *form, const char *labelName, const QString &text, QWidget *field)
{
    form->addRow(buddyLabel(text, field, QString::fromLatin1(labelName)), field);
}

// Returns the same pointer, still typed, so a widget can be created, named and assigned in one
// expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSpinBox *spinBox(const char *name, int min, int max)
{
    // Both bounds are inclusive. A stored value outside them is clamped by QSpinBox when it is
    // loaded, and it is saved clamped.
    auto *box = named(new QSpinBox, name);
    box->setRange(min, max);
    return box;
}

QDoubleSpinBox *voltageBox(const char *name, double max)
{
    // Two decimals in steps of 0.1. With max 9.99, a stored 12.5 shows as 9.99.
    auto *box = named(new QDoubleSpinBox, name);
    box->setRange(0, max);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    return box;
}

QComboBox *speedBox(const char *name)
{
    // These items carry no data: the row is the speed code, which is why loading uses selectSpeed
    // and saving uses currentIndex. For example, "115200" is row 6.
    auto *box = named(new QComboBox, name);
    for (const char *speed : kSpeeds)
        box->addItem(QString::fromLatin1(speed));
    return box;
}

// Selects the entry carrying `code`, adding one for a code the list lacks.
void selectCode(QComboBox *box, int code, const QString &unknownText)
{
    // findData compares the item data, not the text. For example, an FFD code 5 is missing from
    // kFFDVersions, so the row "ФФД (код 5)" with data 5 is added and selected, and saving writes
    // 5 back.
    int index = box->findData(code);
    if (index < 0) {
        box->addItem(unknownText.arg(code), code);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// There is no unknown-code row here: the code is clamped into the list. A stored 12 with ten
// speeds selects row 9 ("921600"), and a negative code selects row 0. The clamped row is what is
// saved.
void selectSpeed(QComboBox *box, int code) { box->setCurrentIndex(qBound(0, code, box->count() - 1)); }

QString faultText(const QString &method, const TEmuPropertiesDialog::TFault &fault)
{
    // A fault on Connect with code -1 and always set reads "Connect: -1 (<error text>), всегда".
    return QStringLiteral("%1: %2 (%3), %4")
        .arg(method)
        .arg(fault.code)
        .arg(EmuErrorText(fault.code), fault.always ? _("всегда") : _("один раз"));
}

// Methods a fault can be set on: all of the member table except those the
// device never sees (they run without the device, so a fault would never fire).
QStringList faultableMethods()
{
    // Walks every member index. It keeps methods that have no registered handler, and drops those
    // registered with EmuNoMemory, such as the two dialog methods of RegisterEmuUi.
    QStringList names;
    for (int i = 0; i < TarvoMemberCount; ++i) {
        const TarvoMember m = TarvoMember(i);
        if (!TarvoMemberInfoOf(m).isMethod())
            continue;
        const TEmuMethod *handler = EmuMethods().find(m);
        if (handler && (handler->flags & EmuNoMemory))
            continue;
        names << QString::fromLatin1(TarvoMemberName(m));
    }
    // Sorting is case-insensitive, so the combo order does not depend on the member table order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The device mutex released for a while by the thread that holds it (the
// dialog must not stop other driver objects for as long as it is open).
class TMutexReleased
{
public:
    // The constructor unlocks once and the destructor locks again, so the object's lifetime is the
    // window in which other threads can take the device. Copying is deleted so that the pair runs
    // exactly once.
    explicit TMutexReleased(std::recursive_mutex &mutex) : m_mutex(mutex) { m_mutex.unlock(); }
    ~TMutexReleased() { m_mutex.lock(); }
    TMutexReleased(const TMutexReleased &) = delete;
    TMutexReleased &operator=(const TMutexReleased &) = delete;

private:
    std::recursive_mutex &m_mutex;
};

} // namespace

// Returns NoGui when the application has no QApplication, only a core application, or when called
// off the GUI thread, because widgets can only live there. Both OK and Cancel return Ok: the
// result of exec is not passed on.
int EmuShowPropertiesDialog(TEmuCall &call)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return EmuCode::NoGui;
    // Declared before the dialog, so it is destroyed after it: the dialog is gone before the mutex
    // is taken back. Inside the dialog, device access goes through the command frames.
    TMutexReleased released(call.dev.mutex());
    // The owner may be null. The dialog then keeps the application-wide modality that exec gives
    // it.
    QWidget *owner = QApplication::activeWindow();
    TEmuPropertiesDialog dialog(call.drv, owner);
    // Modal to the program's window only, so that the tape window opened
    // from it can still be scrolled.
    if (owner)
        dialog.setWindowModality(Qt::WindowModal);
    dialog.exec();
    return EmuCode::Ok;
}

// The widgets must all exist before the load calls, which fill them. updateConnectionControls runs
// after loadConnection, so the enabled fields match the loaded connection type rather than the
// first combo row.
TEmuPropertiesDialog::TEmuPropertiesDialog(TEmuDriverObject &driver, QWidget *parent)
    : QDialog(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("TEmuPropertiesDialog"));
    setWindowTitle(_("Свойства драйвера"));

    // Three columns, so the dialog fits a 1366 x 768 screen: the link and
    // the printer, the device and its OFD, the faults (taking the height).
    auto *groups = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(createConnectionGroup());
    left->addWidget(createSensorGroup());
    left->addStretch(1);
    groups->addLayout(left);
    auto *middle = new QVBoxLayout;
    middle->addWidget(createDeviceGroup());
    middle->addWidget(createOFDGroup());
    middle->addStretch(1);
    groups->addLayout(middle);
    groups->addWidget(createFaultGroup(), 1);

    // Hidden until showError receives a non-empty text. It stays on screen for later messages
    // until one of them is empty.
    lblError = named(new QLabel, "lblError");
    lblError->setWordWrap(true);
    lblError->setStyleSheet(QStringLiteral("color: #b00000"));
    lblError->hide();

    auto *btnTape = named(new QPushButton(_("Чековая лента...")), "btnTape");
    connect(btnTape, &QPushButton::clicked, this, &TEmuPropertiesDialog::showTape);

    // accepted is connected to the overridden accept, so OK validates and saves. Cancel goes to
    // the plain reject, and nothing is written.
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "buttonBox");
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(_("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TEmuPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TEmuPropertiesDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnTape);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(lblError);
    layout->addLayout(bottom);

    loadConnection();
    // A failed read still opens the dialog. The device fields keep their widget defaults, and
    // m_faults stays as far as it was filled.
    if (!loadDevice())
        showError(_("Не удалось прочитать память виртуальной ККТ: %1").arg(m_driver.device().memoryError()));
    fillFaultList();
    updateConnectionControls();
    updateFaultCodeText();
}

QGroupBox *TEmuPropertiesDialog::createConnectionGroup()
{
    auto *group = named(new QGroupBox(_("Связь")), "grpConnection");
    auto *form = new QFormLayout(group);

    // The item data is the connection type code that updateConnectionControls and writeConnection
    // read. Each change of selection enables or disables the related fields.
    cbConnectionType = named(new QComboBox, "cbConnectionType");
    for (const auto &type : kConnectionTypes)
        cbConnectionType->addItem(_(type.text), type.code);
    connect(cbConnectionType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TEmuPropertiesDialog::updateConnectionControls);
    seComNumber = spinBox("seComNumber", 1, 256);
    cbBaudRate = speedBox("cbBaudRate");
    seTimeout = spinBox("seTimeout", 0, 60000);
    edtIPAddress = named(new QLineEdit, "edtIPAddress");
    seTCPPort = spinBox("seTCPPort", 1, 65535);
    edtComputerName = named(new QLineEdit, "edtComputerName");
    // Over TCP the driver dials IPAddress or, with this off, ComputerName.
    chkUseIPAddress = named(new QCheckBox(_("Подключаться по IP-адресу")), "chkUseIPAddress");
    connect(chkUseIPAddress, &QCheckBox::toggled, this, &TEmuPropertiesDialog::updateConnectionControls);
    seConnectionTimeout = spinBox("seConnectionTimeout", 0, 600000);

    addRow(form, "lblConnectionType", _("Тип подключения:"), cbConnectionType);
    addRow(form, "lblComNumber", _("COM-порт:"), seComNumber);
    addRow(form, "lblBaudRate", _("Скорость:"), cbBaudRate);
    addRow(form, "lblTimeout", _("Таймаут, мс:"), seTimeout);
    form->addRow(QString(), chkUseIPAddress);
    addRow(form, "lblIPAddress", _("IP-адрес:"), edtIPAddress);
    addRow(form, "lblTCPPort", _("TCP-порт:"), seTCPPort);
    addRow(form, "lblComputerName", _("Компьютер:"), edtComputerName);
    addRow(form, "lblConnectionTimeout", _("Таймаут подключения, мс:"), seConnectionTimeout);

    // The check uses the values on screen, so the user can try a link before saving it.
    btnCheckConnection = named(new QPushButton(_("Проверка связи")), "btnCheckConnection");
    connect(btnCheckConnection, &QPushButton::clicked, this, &TEmuPropertiesDialog::checkConnection);
    lblCheckResult = named(new QLabel, "lblCheckResult");
    lblCheckResult->setWordWrap(true);
    form->addRow(btnCheckConnection, lblCheckResult);
    return group;
}

QGroupBox *TEmuPropertiesDialog::createDeviceGroup()
{
    auto *group = named(new QGroupBox(_("Устройство")), "grpDevice");
    auto *form = new QFormLayout(group);

    cbModel = named(new QComboBox, "cbModel");
    // The item data is the model id and the tooltip is the model's description. An id not in
    // EmuModels gets its own row in loadDevice.
    for (const TEmuModel &model : EmuModels()) {
        cbModel->addItem(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(model.name)).arg(model.id), model.id);
        cbModel->setItemData(cbModel->count() - 1, QString::fromUtf8(model.description), Qt::ToolTipRole);
    }
    addRow(form, "lblModel", _("Модель:"), cbModel);
    edtSerialNumber = named(new QLineEdit, "edtSerialNumber");
    // The validator lets in digits only, up to 20, and allows an empty field; accept refuses an
    // empty serial number.
    edtSerialNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")), edtSerialNumber));
    chkFNPresent = named(new QCheckBox(_("ФН установлен")), "chkFNPresent");
    edtFNSerial = named(new QLineEdit, "edtFNSerial");
    // Up to 16 digits. An empty field or the loaded number means no FN replacement in saveDevice.
    edtFNSerial->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,16}")), edtFNSerial));
    edtFNSerial->setToolTip(_("Другой номер: в ККТ установлен новый ФН (замена ФН)"));
    cbFFDVersion = named(new QComboBox, "cbFFDVersion");
    for (const auto &ffd : kFFDVersions)
        cbFFDVersion->addItem(_(ffd.text), ffd.code);
    seLinkDelay = spinBox("seLinkDelay", 0, 10000);
    seDeviceComNumber = spinBox("seDeviceComNumber", 1, 256);
    cbDeviceBaudRate = speedBox("cbDeviceBaudRate");
    edtDeviceIPAddress = named(new QLineEdit, "edtDeviceIPAddress");
    seDeviceTCPPort = spinBox("seDeviceTCPPort", 1, 65535);
    chkAnnounce = named(new QCheckBox(_("Оповещать о себе по UDP")), "chkAnnounce");

    addRow(form, "lblSerialNumber", _("Заводской номер:"), edtSerialNumber);
    form->addRow(chkFNPresent);
    addRow(form, "lblFNSerial", _("Номер ФН:"), edtFNSerial);
    addRow(form, "lblFFDVersion", _("Версия ФФД:"), cbFFDVersion);
    addRow(form, "lblLinkDelay", _("Задержка связи, мс:"), seLinkDelay);
    addRow(form, "lblDeviceComNumber", _("COM-порт ККТ:"), seDeviceComNumber);
    addRow(form, "lblDeviceBaudRate", _("Скорость ККТ:"), cbDeviceBaudRate);
    addRow(form, "lblDeviceIPAddress", _("IP-адрес ККТ:"), edtDeviceIPAddress);
    addRow(form, "lblDeviceTCPPort", _("TCP-порт ККТ:"), seDeviceTCPPort);
    form->addRow(chkAnnounce);
    seRebootMs = spinBox("seRebootMs", 0, 60000);
    seDrawerOpenSecs = spinBox("seDrawerOpenSecs", 0, 3600);
    // At its minimum of 0, the box shows this text instead of the number.
    seDrawerOpenSecs->setSpecialValueText(_("не закрывается"));
    addRow(form, "lblRebootMs", _("Время перезагрузки, мс:"), seRebootMs);
    addRow(form, "lblDrawerOpenSecs", _("Ящик закрывается через, с:"), seDrawerOpenSecs);
    return group;
}

QGroupBox *TEmuPropertiesDialog::createSensorGroup()
{
    auto *group = named(new QGroupBox(_("Принтер и датчики")), "grpSensors");
    auto *form = new QFormLayout(group);

    cbPrintSpeed = named(new QComboBox, "cbPrintSpeed");
    for (const auto &speed : kPrintSpeeds)
        cbPrintSpeed->addItem(_(speed.text), speed.code);
    dseBatteryVoltage = voltageBox("dseBatteryVoltage", 9.99);
    dsePowerSourceVoltage = voltageBox("dsePowerSourceVoltage", 50);
    sePrinterHeadTemperature = spinBox("sePrinterHeadTemperature", -40, 120);
    chkSensorDrift = named(new QCheckBox(_("Колебания показаний датчиков")), "chkSensorDrift");
    cbKMServerAnswer = named(new QComboBox, "cbKMServerAnswer");
    for (const auto &answer : kKMServerAnswers)
        cbKMServerAnswer->addItem(_(answer.text), answer.code);

    addRow(form, "lblPrintSpeed", _("Скорость печати:"), cbPrintSpeed);
    addRow(form, "lblBatteryVoltage", _("Напряжение батареи, В:"), dseBatteryVoltage);
    addRow(form, "lblPowerSourceVoltage", _("Напряжение источника, В:"), dsePowerSourceVoltage);
    addRow(form, "lblPrinterHeadTemperature", _("Температура головки, °C:"), sePrinterHeadTemperature);
    form->addRow(chkSensorDrift);
    addRow(form, "lblKMServerAnswer", _("Онлайн-проверка КМ:"), cbKMServerAnswer);

    // The cash core's flags (reported by a model with a cash core only).
    auto *flags = new QVBoxLayout;
    // Each box carries its bit in the dynamic property "coreFlag", read back by loadDevice and
    // saveDevice. A new entry in kCoreFlags is therefore loaded and saved with no further code.
    for (const auto &flag : kCoreFlags) {
        auto *box = named(new QCheckBox(_(flag.text)), flag.name);
        box->setProperty("coreFlag", flag.bit);
        flags->addWidget(box);
        m_coreFlagBoxes << box;
    }
    form->addRow(named(new QLabel(_("Флаги кассового ядра:")), "lblCoreFlags"), flags);
    return group;
}

QGroupBox *TEmuPropertiesDialog::createOFDGroup()
{
    auto *group = named(new QGroupBox(_("ОФД")), "grpOFD");
    auto *form = new QFormLayout(group);
    cbOFDMode = named(new QComboBox, "cbOFDMode");
    for (const auto &mode : kOFDModes)
        cbOFDMode->addItem(_(mode.text), mode.code);
    seOFDDelaySecs = spinBox("seOFDDelaySecs", 0, 86400);
    cbOFDError = named(new QComboBox, "cbOFDError");
    // The item data is the row, so row 0, "нет", stores code 0. A stored code past the table gets
    // a plain numeric row from loadDevice.
    for (int code = 0; code < int(std::size(kOFDErrors)); ++code)
        cbOFDError->addItem(_(kOFDErrors[code]), code);
    // Acts on the device at once, without waiting for OK, and reports its result next to the
    // button.
    btnOFDAcknowledgeAll = named(new QPushButton(_("Подтвердить все сейчас")), "btnOFDAcknowledgeAll");
    connect(btnOFDAcknowledgeAll, &QPushButton::clicked, this, &TEmuPropertiesDialog::acknowledgeAll);
    lblOFDResult = named(new QLabel, "lblOFDResult");
    lblOFDResult->setWordWrap(true);

    addRow(form, "lblOFDMode", _("ОФД:"), cbOFDMode);
    addRow(form, "lblOFDDelaySecs", _("Подтверждает через, с:"), seOFDDelaySecs);
    addRow(form, "lblOFDError", _("Ошибка ОФД:"), cbOFDError);
    form->addRow(btnOFDAcknowledgeAll, lblOFDResult);
    return group;
}

QGroupBox *TEmuPropertiesDialog::createFaultGroup()
{
    auto *group = named(new QGroupBox(_("Сбои")), "grpFaults");
    auto *layout = new QVBoxLayout(group);
    auto *form = new QFormLayout;

    edtFaultFilter = named(new QLineEdit, "edtFaultFilter");
    edtFaultFilter->setClearButtonEnabled(true);
    // The method list is rebuilt on every keystroke.
    connect(edtFaultFilter, &QLineEdit::textChanged, this, &TEmuPropertiesDialog::filterFaultMethods);
    cbFaultMethod = named(new QComboBox, "cbFaultMethod");
    // Starts at NoLink, so a fault added without touching the box simulates a lost link. Zero is
    // refused by addFault.
    seFaultCode = spinBox("seFaultCode", -999, 999);
    seFaultCode->setValue(EmuCode::NoLink);
    connect(seFaultCode, qOverload<int>(&QSpinBox::valueChanged), this, &TEmuPropertiesDialog::updateFaultCodeText);
    lblFaultCodeText = named(new QLabel, "lblFaultCodeText");
    lblFaultCodeText->setWordWrap(true);

    addRow(form, "lblFaultFilter", _("Фильтр:"), edtFaultFilter);
    addRow(form, "lblFaultMethod", _("Метод:"), cbFaultMethod);
    addRow(form, "lblFaultCode", _("Код ошибки:"), seFaultCode);
    form->addRow(lblFaultCodeText);
    layout->addLayout(form);

    rbFaultOnce = named(new QRadioButton(_("один раз")), "rbFaultOnce");
    rbFaultAlways = named(new QRadioButton(_("всегда")), "rbFaultAlways");
    rbFaultOnce->setChecked(true);
    btnAddFault = named(new QPushButton(_("Добавить")), "btnAddFault");
    connect(btnAddFault, &QPushButton::clicked, this, &TEmuPropertiesDialog::addFault);
    auto *row = new QHBoxLayout;
    row->addWidget(rbFaultOnce);
    row->addWidget(rbFaultAlways);
    row->addStretch(1);
    row->addWidget(btnAddFault);
    layout->addLayout(row);

    lvFaults = named(new QListWidget, "lvFaults");
    // The list takes the height the other groups leave; it does not make
    // the dialog taller than they do.
    lvFaults->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // With the Ignored vertical policy, the list could otherwise shrink to nothing; 80 pixels
    // keeps a few rows visible.
    lvFaults->setMinimumHeight(80);
    layout->addWidget(buddyLabel(_("Активные сбои:"), lvFaults, QStringLiteral("lblFaults")));
    layout->addWidget(lvFaults, 1);
    btnRemoveFault = named(new QPushButton(_("Удалить")), "btnRemoveFault");
    connect(btnRemoveFault, &QPushButton::clicked, this, &TEmuPropertiesDialog::removeFault);
    layout->addWidget(btnRemoveFault, 0, Qt::AlignRight);

    // This must come after btnAddFault exists, because it sets the button's enabled state. It
    // fills the method combo before any filter is typed.
    filterFaultMethods(QString());
    return group;
}

void TEmuPropertiesDialog::loadConnection()
{
    // These values come from the driver object's properties, not from the device memory. An
    // unknown type shows as "Тип N" and is saved as N.
    selectCode(cbConnectionType, m_driver.GetProperty(TarvoMember::ConnectionType).toInt(), _("Тип %1"));
    seComNumber->setValue(m_driver.GetProperty(TarvoMember::ComNumber).toInt());
    selectSpeed(cbBaudRate, m_driver.GetProperty(TarvoMember::BaudRate).toInt());
    seTimeout->setValue(m_driver.GetProperty(TarvoMember::Timeout).toInt());
    edtIPAddress->setText(m_driver.GetProperty(TarvoMember::IPAddress).toString());
    seTCPPort->setValue(m_driver.GetProperty(TarvoMember::TCPPort).toInt());
    edtComputerName->setText(m_driver.GetProperty(TarvoMember::ComputerName).toString());
    chkUseIPAddress->setChecked(m_driver.GetProperty(TarvoMember::UseIPAddress).toBool());
    seConnectionTimeout->setValue(m_driver.GetProperty(TarvoMember::ConnectionTimeout).toInt());
}

bool TEmuPropertiesDialog::loadDevice()
{
    TEmuDevice &dev = m_driver.device();
    // This is a read frame (write false). Every widget is filled inside it, so each value is read
    // while the frame is held.
    const int code = inDeviceFrame(dev, false, [&] {
        auto value = [&](const char *name) { return EmuSettingValue(dev, setting(name)); };
        selectCode(cbModel, value(EmuSetting::Model).toInt(), _("Модель %1"));
        edtSerialNumber->setText(value(EmuSetting::SerialNumber).toString());
        chkFNPresent->setChecked(value(EmuSetting::FNPresent).toBool());
        m_fnSerial = EmuFNSerial(dev);
        edtFNSerial->setText(m_fnSerial);
        selectCode(cbFFDVersion, value(EmuSetting::FFDVersion).toInt(), _("ФФД (код %1)"));
        seLinkDelay->setValue(value(EmuSetting::LinkDelayMs).toInt());
        seDeviceComNumber->setValue(value(EmuSetting::ComNumber).toInt());
        selectSpeed(cbDeviceBaudRate, value(EmuSetting::BaudRate).toInt());
        edtDeviceIPAddress->setText(value(EmuSetting::TcpHost).toString());
        seDeviceTCPPort->setValue(value(EmuSetting::TcpPort).toInt());
        chkAnnounce->setChecked(value(EmuSetting::Announce).toBool());
        selectCode(cbPrintSpeed, value(EmuSetting::PrintSpeed).toInt(), _("%1 строк/с"));
        dseBatteryVoltage->setValue(value(EmuSetting::BatteryVoltage).toDouble());
        dsePowerSourceVoltage->setValue(value(EmuSetting::PowerSourceVoltage).toDouble());
        sePrinterHeadTemperature->setValue(value(EmuSetting::PrinterHeadTemperature).toInt());
        chkSensorDrift->setChecked(value(EmuSetting::SensorDrift).toBool());
        selectCode(cbKMServerAnswer, value(EmuSetting::KMServerAnswer).toInt(), _("Ответ %1"));
        seRebootMs->setValue(value(EmuSetting::RebootMs).toInt());
        seDrawerOpenSecs->setValue(value(EmuSetting::DrawerOpenSecs).toInt());
        selectCode(cbOFDMode, value(EmuSetting::OFDMode).toInt(), _("Режим %1"));
        seOFDDelaySecs->setValue(value(EmuSetting::OFDDelaySecs).toInt());
        selectCode(cbOFDError, value(EmuSetting::OFDError).toInt(), QStringLiteral("%1"));
        // Each box is checked when its bit is set in the stored mask. For example, a box with bit
        // 4 is checked for a stored 6 and unchecked for 3.
        const int coreFlags = value(EmuSetting::FMFlagsEx).toInt();
        for (QCheckBox *box : std::as_const(m_coreFlagBoxes))
            box->setChecked(coreFlags & box->property("coreFlag").toInt());

        const QString prefix = QString::fromLatin1(kFaultPrefix);
        // Each fault entry is a list of [code, always]. QVariantList::value gives 0 and false for
        // missing elements, so a short entry loads as code 0, once.
        for (const QString &key : dev.keys(prefix)) {
            const QVariantList entry = dev.value(key).toList();
            m_savedFaults.insert(key.mid(prefix.size()), TFault{entry.value(0).toInt(), entry.value(1).toBool()});
        }
    });
    // m_faults is the working copy that the user edits. m_savedFaults stays as read, so that
    // saveDevice can write only the changes.
    m_faults = m_savedFaults;
    return code == EmuCode::Ok;
}

void TEmuPropertiesDialog::fillFaultList()
{
    // The list is rebuilt from m_faults after each change. The method name kept under UserRole is
    // what removeFault deletes by.
    lvFaults->clear();
    for (auto it = m_faults.constBegin(); it != m_faults.constEnd(); ++it) {
        auto *item = new QListWidgetItem(faultText(it.key(), it.value()), lvFaults);
        item->setData(Qt::UserRole, it.key());
    }
    // Remove is disabled while there is no fault.
    btnRemoveFault->setEnabled(!m_faults.isEmpty());
}

void TEmuPropertiesDialog::updateConnectionControls()
{
    // Any type other than TCP counts as serial, including the remote types 1 and 2, so they keep
    // the COM port and speed enabled.
    const int type = cbConnectionType->currentData().toInt();
    const bool serial = type != EmuConnectionType::Tcp;
    seComNumber->setEnabled(serial);
    cbBaudRate->setEnabled(serial);
    const bool tcp = type == EmuConnectionType::Tcp;
    const bool byAddress = chkUseIPAddress->isChecked();
    chkUseIPAddress->setEnabled(tcp);
    edtIPAddress->setEnabled(tcp && byAddress);
    seTCPPort->setEnabled(tcp);
    // The computer name is used by the remote types 1 and 2, and by TCP when the IP-address box is
    // off. For example, TCP with the box off enables the name and disables the IP address.
    edtComputerName->setEnabled(type == 1 || type == 2 || (tcp && !byAddress));
}

void TEmuPropertiesDialog::filterFaultMethods(const QString &filter)
{
    // The chosen method is kept across the refill whenever it still matches the filter.
    const QString current = cbFaultMethod->currentText();
    cbFaultMethod->clear();
    for (const QString &name : faultableMethods()) {
        // The filter is trimmed. An empty filter matches every name, because contains of an empty
        // string is true.
        if (name.contains(filter.trimmed(), Qt::CaseInsensitive))
            cbFaultMethod->addItem(name);
    }
    const int index = cbFaultMethod->findText(current);
    if (index >= 0)
        cbFaultMethod->setCurrentIndex(index);
    btnAddFault->setEnabled(cbFaultMethod->count() > 0);
}

// Shows the text of the code being typed, before the fault is added.
void TEmuPropertiesDialog::updateFaultCodeText() { lblFaultCodeText->setText(EmuErrorText(seFaultCode->value())); }

void TEmuPropertiesDialog::addFault()
{
    // Empty when the filter matches no method.
    const QString method = cbFaultMethod->currentText();
    if (method.isEmpty())
        return;
    // Code Ok is refused with a message, and nothing is added.
    if (seFaultCode->value() == EmuCode::Ok) {
        showError(_("Код сбоя не может быть нулевым"));
        return;
    }
    // Inserting under the method name replaces any fault already set on that method, so each
    // method holds at most one fault.
    m_faults.insert(method, TFault{seFaultCode->value(), rbFaultAlways->isChecked()});
    fillFaultList();
}

void TEmuPropertiesDialog::removeFault()
{
    // With no row selected, nothing happens.
    const QListWidgetItem *item = lvFaults->currentItem();
    if (!item)
        return;
    m_faults.remove(item->data(Qt::UserRole).toString());
    fillFaultList();
}

// The tape of this device (the memory file the dialog works on).
void TEmuPropertiesDialog::showTape() { EmuShowTapeWindow(m_driver.device().store().path()); }

// The OFD acknowledges every document of the queue now, as the device's
// saved settings make it (an OFD set offline or to answer an error here but
// not saved yet still acknowledges).
void TEmuPropertiesDialog::acknowledgeAll()
{
    TEmuDevice &dev = m_driver.device();
    int acknowledged = 0;
    int answer = EmuCode::Ok;
    // The OFD's refusal is an answer to keep (its log line): only a memory
    // failure undoes the frame.
    const int frame = dev.runCommand(true, [&] {
        // The acknowledged count is written through the pointer even when the answer is a refusal.
        // A negative answer is returned, and the frame is undone.
        answer = EmuOFDAcknowledgeAll(dev, &acknowledged);
        return answer < 0 ? answer : int(EmuCode::Ok);
    });
    // A frame failure wins over the OFD's answer. For example, a frame Ok with answer 3 shows
    // "(3)" followed by its error text.
    const int code = frame != EmuCode::Ok ? frame : answer;
    lblOFDResult->setText(code == EmuCode::Ok ? _("Подтверждено документов: %1").arg(acknowledged)
                                              : QStringLiteral("(%1) %2").arg(code).arg(EmuErrorText(code)));
}

// Tries the link with the connection values on screen against the device as
// its memory describes it now, like Connect of a driver object would.
void TEmuPropertiesDialog::checkConnection()
{
    // The probe is a separate driver object that carries the on-screen values, so the driver being
    // edited keeps its properties until OK.
    TVirtualTarvo probe;
    writeConnection(probe);

    lblCheckResult->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TEmuDevice &dev = m_driver.device();
    int linkCode = EmuCode::Ok;
    // The link is opened inside a read frame, with a Connect call built for the probe against this
    // dialog's device.
    const int code = inDeviceFrame(dev, false, [&] {
        TEmuCall call{probe, dev, TarvoMember::Connect, {}, {}};
        linkCode = EmuOpenLink(call);
    });
    // The link is closed after the frame, even when opening failed.
    EmuCloseLink(probe);
    QApplication::restoreOverrideCursor();

    // A frame failure is reported before the link's own code.
    const int result = code != EmuCode::Ok ? code : linkCode;
    lblCheckResult->setText(result == EmuCode::Ok ? _("Связь установлена")
                                                  : QStringLiteral("(%1) %2").arg(result).arg(EmuErrorText(result)));
}

// An empty text hides the label.
void TEmuPropertiesDialog::showError(const QString &text)
{
    lblError->setText(text);
    lblError->setVisible(!text.isEmpty());
}

bool TEmuPropertiesDialog::saveDevice()
{
    TEmuDevice &dev = m_driver.device();
    // Stays true unless a replacement was tried and failed.
    bool fnReplaced = true;
    const int code = inDeviceFrame(dev, true, [&] {
        auto set = [&](const char *name, const QVariant &v) { EmuSetSettingValue(dev, setting(name), v); };
        set(EmuSetting::Model, cbModel->currentData().toInt());
        set(EmuSetting::SerialNumber, edtSerialNumber->text());
        set(EmuSetting::FNPresent, chkFNPresent->isChecked());
        // Another FN number is an FN replacement: a new FN is fitted.
        const QString fnSerial = edtFNSerial->text().trimmed();
        // Only a non-empty number that differs from the loaded one triggers a replacement.
        // Clearing the field removes nothing.
        if (!fnSerial.isEmpty() && fnSerial != m_fnSerial)
            fnReplaced = EmuFNReplace(dev, fnSerial);
        set(EmuSetting::FFDVersion, cbFFDVersion->currentData().toInt());
        set(EmuSetting::LinkDelayMs, seLinkDelay->value());
        set(EmuSetting::ComNumber, seDeviceComNumber->value());
        set(EmuSetting::BaudRate, cbDeviceBaudRate->currentIndex());
        set(EmuSetting::TcpHost, edtDeviceIPAddress->text().trimmed());
        set(EmuSetting::TcpPort, seDeviceTCPPort->value());
        set(EmuSetting::Announce, chkAnnounce->isChecked());
        set(EmuSetting::PrintSpeed, cbPrintSpeed->currentData().toInt());
        set(EmuSetting::BatteryVoltage, dseBatteryVoltage->value());
        set(EmuSetting::PowerSourceVoltage, dsePowerSourceVoltage->value());
        set(EmuSetting::PrinterHeadTemperature, sePrinterHeadTemperature->value());
        set(EmuSetting::SensorDrift, chkSensorDrift->isChecked());
        set(EmuSetting::KMServerAnswer, cbKMServerAnswer->currentData().toInt());
        set(EmuSetting::RebootMs, seRebootMs->value());
        set(EmuSetting::DrawerOpenSecs, seDrawerOpenSecs->value());
        set(EmuSetting::OFDMode, cbOFDMode->currentData().toInt());
        set(EmuSetting::OFDDelaySecs, seOFDDelaySecs->value());
        set(EmuSetting::OFDError, cbOFDError->currentData().toInt());
        // The mask is built only from the boxes, so the value written holds just the bits of
        // kCoreFlags that are checked.
        int coreFlags = 0;
        for (const QCheckBox *box : std::as_const(m_coreFlagBoxes))
            coreFlags |= box->isChecked() ? box->property("coreFlag").toInt() : 0;
        set(EmuSetting::FMFlagsEx, coreFlags);

        // Only what was changed here: a "once" fault that fired meanwhile
        // stays gone, a fault another program set stays.
        for (auto it = m_savedFaults.constBegin(); it != m_savedFaults.constEnd(); ++it) {
            // A fault removed in the dialog is cleared only if it was there when the dialog
            // loaded.
            if (!m_faults.contains(it.key()))
                dev.clearFault(it.key());
        }
        for (auto it = m_faults.constBegin(); it != m_faults.constEnd(); ++it) {
            // A fault is set only when it is new or its code or mode changed. An unchanged fault
            // is left exactly as the device holds it now.
            if (!m_savedFaults.contains(it.key()) || m_savedFaults.value(it.key()) != it.value())
                dev.setFault(it.key(), it.value().code, it.value().always);
        }
    });
    // The frame itself succeeded here, so the other settings are already written; only the
    // replacement is reported, and the dialog stays open.
    if (code == EmuCode::Ok && !fnReplaced) {
        showError(_("Не удалось заменить ФН: %1").arg(EmuErrorText(EmuCode::DatabaseError)));
        return false;
    }
    // The frame failed, so none of the device changes were kept, and the connection is not saved
    // either.
    if (code != EmuCode::Ok) {
        showError(_("Не удалось сохранить настройки ККТ: %1").arg(EmuErrorText(code)));
        return false;
    }
    return true;
}

// The connection values on screen, written to a driver object.
void TEmuPropertiesDialog::writeConnection(TEmuDriverObject &driver) const
{
    // The type is taken from the item data, while the baud rate is taken from the row, in line
    // with speedBox.
    driver.SetProperty(TarvoMember::ConnectionType, cbConnectionType->currentData());
    driver.SetProperty(TarvoMember::ComNumber, seComNumber->value());
    driver.SetProperty(TarvoMember::BaudRate, cbBaudRate->currentIndex());
    driver.SetProperty(TarvoMember::Timeout, seTimeout->value());
    driver.SetProperty(TarvoMember::IPAddress, edtIPAddress->text().trimmed());
    driver.SetProperty(TarvoMember::TCPPort, seTCPPort->value());
    driver.SetProperty(TarvoMember::ComputerName, edtComputerName->text().trimmed());
    driver.SetProperty(TarvoMember::UseIPAddress, chkUseIPAddress->isChecked());
    driver.SetProperty(TarvoMember::ConnectionTimeout, seConnectionTimeout->value());
}

void TEmuPropertiesDialog::saveConnection()
{
    // Writes to the edited driver object, then stores its settings persistently.
    writeConnection(m_driver);
    m_driver.saveDriverSettings();
}

void TEmuPropertiesDialog::accept()
{
    // Both checks run before anything is written. The serial number is tested untrimmed, and the
    // IP address trimmed.
    if (edtSerialNumber->text().isEmpty()) {
        showError(_("Укажите заводской номер ККТ"));
        edtSerialNumber->setFocus();
        return;
    }
    if (edtDeviceIPAddress->text().trimmed().isEmpty()) {
        showError(_("Укажите IP-адрес ККТ"));
        edtDeviceIPAddress->setFocus();
        return;
    }
    // The device first: when its memory cannot be written, nothing changes.
    if (!saveDevice())
        return;
    // Runs only after the device was saved, so a device failure leaves the connection properties
    // unchanged.
    saveConnection();
    QDialog::accept();
}
