/*
 * Builds the page that sends the product code of an item. The first list picks a marking type, and
 * UpdateControls keeps the GTIN field and the hint label in step with that choice. The button runs
 * one command. It takes the memo text, drops its line breaks and sets the driver's marking type.
 * It then passes the code to the driver in a way that depends on the type and on the ASCII/HEX
 * choice, and finally calls FNSendItemCodeData.
 */
#include "fmuFNKTN.h"

#include "CommandButtons.h"
#include "ReceiptLists.h"
#include "common/Gettext.h"
#include "common/gs1_parser.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The page compares SelectedCode's result for this list with MarkingCodeType values. Hints below
// is indexed by the list's current index, so both arrays must keep the same order and the same
// count.
const TCodedItem MarkingTypes[] = {
    {"Нераспознанный код (0)", MarkingCodeType::Unknown},
    {"Код EAN-8, UPC-E (17672)", MarkingCodeType::EAN8},
    {"Код EAN-13, UPC-A (17677)", MarkingCodeType::EAN13},
    {"Код ITF-14 (18702)", MarkingCodeType::ITF14},
    {"Код GS1 Data Matrix (17485)", MarkingCodeType::GS1DataMatrix},
    {"Код мехового изделия (21062)", MarkingCodeType::Fur},
    {"Код EGAIS 2.0 PDF14 (50452)", MarkingCodeType::EGAIS20},
    {"Код EGAIS 3.0 Data Matrix (50462)", MarkingCodeType::EGAIS30},
};

// The hint of each list entry, in list order.
const char *const Hints[] = {
    "Массив информации шк товара. Длина до 30 байт",
    "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр",
    "Код товара в кодировке EAN-13 в формате ASCII. 13 цифр",
    "Код товара в кодировке ITF-14 в формате ASCII. 14 цифр",
    "Серийный номер (и GTIN)",
    "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)",
    "Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)",
    "Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150",
};

} // namespace

TfmFNKTN::TfmFNKTN(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNKTN"));
    setWindowTitle(QStringLiteral("КТ"));
    // Row 0 holds the type, row 1 the code, row 2 the hint, row 3 the ASCII/HEX choice, row 4 the
    // GTIN and row 5 the button.
    auto *grid = new QGridLayout(this);
    cbMarkingType = NewCodedList(this, "cbMarkingType", MarkingTypes);
    AddRow(grid, 0, "lblMarkingType", QStringLiteral("Тип КТ:"), cbMarkingType, 0, 2);
    memBarcode = NewControl<QPlainTextEdit>(this, "memBarcode");
    memBarcode->setMinimumHeight(40);
    AddRow(grid, 1, "lblBarcode", QStringLiteral("Код:"), memBarcode, 0, 2);
    lblDataInfo = NewLabel(this, "lblDataInfo", QString());
    grid->addWidget(lblDataInfo, 2, 1, 1, 2);
    rbASCII = NewControl<QRadioButton>(this, "rbASCII");
    rbASCII->setText(QStringLiteral("Интерпретировать как ASCII"));
    rbASCII->setChecked(true);
    rbHEX = NewControl<QRadioButton>(this, "rbHEX");
    rbHEX->setText(QStringLiteral("Интерпретировать как HEX"));
    grid->addWidget(rbASCII, 3, 1);
    grid->addWidget(rbHEX, 3, 2);
    edtGTIN = NewEdit(this, "edtGTIN");
    AddRow(grid, 4, "lblGTIN", QStringLiteral("GTIN:"), edtGTIN, 0, 2);
    static const TCommandButton<TfmFNKTN> buttons[] = {
        {"btnFNSendItemCodeData", "Передать КТ", "FNSendItemCodeData", &TfmFNKTN::btnFNSendItemCodeDataClick},
    };
    AddCommandButtons(this, grid, buttons, 1, 5, 1);
    // Only the code memo row takes spare height.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Changing the type refreshes the GTIN state and the hint. The call just below does the same
    // for the first entry at start-up.
    connect(cbMarkingType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { UpdateControls(); });
    UpdateControls();
}

void TfmFNKTN::UpdatePage() { UpdateControls(); }

// The GTIN field is enabled only for a GS1 DataMatrix. When disabled, its base colour is set to
// the window colour so it reads as inactive. An empty list gives index -1 and so an empty hint.
void TfmFNKTN::UpdateControls()
{
    const bool dataMatrix = SelectedCode(cbMarkingType) == MarkingCodeType::GS1DataMatrix;
    edtGTIN->setEnabled(dataMatrix);
    QPalette palette = edtGTIN->palette();
    palette.setColor(QPalette::Base,
                     dataMatrix ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Window));
    edtGTIN->setPalette(palette);
    const int index = cbMarkingType->currentIndex();
    lblDataInfo->setText(index >= 0 ? _(Hints[index]) : QString());
}

void TfmFNKTN::btnFNSendItemCodeDataClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        const int type = SelectedCode(cbMarkingType);
        QString code = memBarcode->toPlainText();
        // Line breaks are stripped so a code pasted over several lines goes as one string.
        code.remove(QLatin1Char('\r'));
        code.remove(QLatin1Char('\n'));
        driver.setMarkingType(type);
        if (type == MarkingCodeType::GS1DataMatrix) {
            // In HEX mode the text is decoded to bytes first; for example, "3031" becomes the
            // serial number "01". Other types in HEX mode pass the hex text as it stands through
            // setBarcodeHex.
            driver.setSerialNumber(rbHEX->isChecked() ? QString::fromLatin1(QByteArray::fromHex(code.toLatin1()))
                                                      : code);
            driver.setGTIN(edtGTIN->text());
        } else if (rbHEX->isChecked()) {
            driver.setBarcodeHex(code);
        } else {
            driver.setBarCode(code);
        }
        // The marking type and code set above must be in place before this call.
        driver.FNSendItemCodeData();
    });
}
