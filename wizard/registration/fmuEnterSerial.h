#pragma once
// TfmEnterSerial ("Введите заводской номер"): a device without a factory
// number (only zeros) gets one here, typed or scanned; a device that has one
// shows it and goes on.

#include "untParamPage.h"

class QLabel;
class QLineEdit;

class TfmEnterSerial : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmEnterSerial(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

    // A scanned code "A;B;<number>;..." gives its third part; any other text
    // stays as it is.
    static QString ScannedSerial(const QString &Text);
    // Whether a factory number read from the device is one: not empty and not
    // zeros only.
    static bool IsSerialEntered(const QString &Serial);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the device's factory number (into the driver's SerialNumber).
    bool SerialEntered();

    QLineEdit *edtSerial;
    QLabel *lblSerialEntered;
};
