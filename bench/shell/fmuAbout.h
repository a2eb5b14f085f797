#pragma once
// TfmAbout: the about box: product, the driver's and the test bench's
// versions, the maker's web site and an OK button.

#include "BaseForm.h"

class QLabel;

class TfmAbout : public TBaseDialog
{
    Q_OBJECT

public:
    explicit TfmAbout(QWidget *parent = nullptr);

    // The maker's web site the link opens in the default browser.
    static QString WebSiteAddress();

    // Shows the box modal, centred on owner; returns when it is closed.
    static void ShowAbout(QWidget *owner);
};
