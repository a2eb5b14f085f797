/*
 * Gives a device its factory number. FormShow reads the device's number; when one is set, the
 * field is disabled and shows it. Otherwise the user types it or scans it. An event filter on the
 * field limits the keys and, on Enter, cuts a scanned code down to its third part. Next writes the
 * number only when the field is enabled and not empty, then names the client-type page.
 */
#include "fmuEnterSerial.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "WizardControls.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "fmuSelectClientType.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// setMaxLength also cuts text given by setText, including the result of ScannedSerial, to this
// many characters.
constexpr int SerialMaxLength = 20;

// The keys the field takes besides Enter: Backspace, "-", ";", digits,
// Latin letters and the characters 123 to 255.
bool SerialKeyAllowed(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace)
        return true;
    const QString text = event->text();
    // Text of more than one character, such as composed input, is refused.
    if (text.size() != 1)
        return text.isEmpty(); // keys without text (arrows, Delete) pass
    const QChar ch = text.at(0);
    const ushort code = ch.unicode();
    // Codes 123 to 255 are the Latin-1 characters above 'z', from '{' upward. Cyrillic letters lie
    // above 255 and are refused.
    return ch == QLatin1Char('-') || ch == QLatin1Char(';') || (code >= '0' && code <= '9') ||
           (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 123 && code <= 255);
}

} // namespace

TfmEnterSerial::TfmEnterSerial(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmEnterSerial"));
    setWindowTitle(QStringLiteral("Введите заводской номер"));

    edtSerial = NewEdit(this, "edtSerial");
    edtSerial->setMaxLength(SerialMaxLength);
    edtSerial->setMinimumWidth(240);
    edtSerial->installEventFilter(this);
    lblSerialEntered =
        NewLabel(this, "lblSerialEntered", QStringLiteral("Заводской номер уже введен. Нажмите \"Далее\""));
    lblSerialEntered->hide();

    auto *grid = new QGridLayout;
    AddRow(grid, 0, "lblSerial", QStringLiteral("Заводской номер:"), edtSerial);
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addLayout(grid);
    layout->addWidget(lblSerialEntered);
    layout->addStretch(1);
}

// Example: "A;B;123;C" splits into four parts and gives "123". "123" has no ';' and "A;B" has two
// parts, so both come back whole.
QString TfmEnterSerial::ScannedSerial(const QString &Text)
{
    const QStringList parts = Text.split(QLatin1Char(';'));
    return parts.size() >= 3 ? parts[2] : Text;
}

// An empty string has no character to test and counts as not entered, as does "0000"; one other
// character, as in "0001", is enough.
bool TfmEnterSerial::IsSerialEntered(const QString &Serial)
{
    for (const QChar ch : Serial) {
        if (ch != QLatin1Char('0'))
            return true;
    }
    return false;
}

bool TfmEnterSerial::SerialEntered()
{
    Check(Driver().ReadSerialNumber());
    return IsSerialEntered(Driver().SerialNumber());
}

bool TfmEnterSerial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSerial && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is consumed here, so a scanner that ends its code with Enter leaves only the
        // number in the field.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            edtSerial->setText(ScannedSerial(edtSerial->text()));
            edtSerial->end(false);
            return true;
        }
        if (!SerialKeyAllowed(key))
            return true;
    }
    return TParamPage::eventFilter(watched, event);
}

void TfmEnterSerial::FormShow()
{
    TDisconnectGuard disconnect;
    const bool entered = SerialEntered();
    lblSerialEntered->setVisible(entered);
    edtSerial->setEnabled(!entered);
    if (entered)
        edtSerial->setText(Driver().SerialNumber());
}

void TfmEnterSerial::Next()
{
    // Nothing is written on a road that cannot finish.
    if (Controller().Z7Mode)
        WorkNotAvailable();
    TDisconnectGuard disconnect;
    const QString serial = ScannedSerial(edtSerial->text());
    // A disabled field means the device already had a number when the page appeared. In that case,
    // or when the field is empty, nothing is written.
    if (edtSerial->isEnabled() && !serial.isEmpty()) {
        TTarvo &driver = Driver();
        // The device is read again, so a number set since the page appeared is reported instead of
        // overwritten.
        if (!SerialEntered()) {
            driver.setSerialNumber(serial);
            Check(driver.SetSerialNumber());
            ShowInformation(this, QStringLiteral("Внимание"),
                            QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"));
        } else {
            ShowInformation(this, QStringLiteral("Внимание"),
                            QStringLiteral("Заводской номер уже введен!\r\n") + driver.ValueOfFieldString());
        }
    }
    Controller().SetNextPage<TfmSelectClientType>();
}
