#pragma once
// TfmFNKTN ("КТ"): the FFD 1.05 product code of an item (FNSendItemCodeData):
// the code type chosen from a list, the code as text or hex, and for a GS1
// DataMatrix the serial number with its GTIN.

#include "untPages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPlainTextEdit;

class TfmFNKTN : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNKTN(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    // The GTIN field for a DataMatrix only; the chosen type's hint.
    void UpdateControls();
    void btnFNSendItemCodeDataClick();

    QPlainTextEdit *memBarcode = nullptr;
    QRadioButton *rbASCII = nullptr;
    QRadioButton *rbHEX = nullptr;
    QComboBox *cbMarkingType = nullptr;
    QLineEdit *edtGTIN = nullptr;
    QLabel *lblDataInfo = nullptr;
};
