#pragma once
// TfmConnectDevice, the wizard's start page ("Подключите устройство"): tells
// the operator to connect and switch on the device, creates the shared
// driver object and checks that the driver is recent enough.

#include "untParamPage.h"

class QLabel;

class TfmConnectDevice : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmConnectDevice(QWidget *parent = nullptr);

    // The lowest driver version the wizard works with, and its text.
    static constexpr unsigned MinMajor = 4, MinMinor = 13, MinRelease = 0, MinBuild = 594;
    static QString MinVersionText();

    void FormShow() override;
    void Next() override;

private:
    void ShowWarning(const QString &Text);

    QLabel *lblInfo;
};
