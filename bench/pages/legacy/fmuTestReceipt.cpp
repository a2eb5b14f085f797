#include "fmuTestReceipt.h"

#include "CommandButtons.h"
#include "ReceiptRun.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

TfmTestReceipt::TfmTestReceipt(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestReceipt"));
    setWindowTitle(QStringLiteral("Тестовый чек"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    seSaleCount = NewSpinBox(this, "seSaleCount", INT_MAX, 3);
    AddRow(grid, 0, "lblSaleCount", QStringLiteral("Количество продаж:"), seSaleCount);
    seLineCount = NewSpinBox(this, "seLineCount", INT_MAX, 5);
    AddRow(grid, 1, "lblLineCount", QStringLiteral("Количество строк:"), seLineCount);
    static const TCommandButton<TfmTestReceipt> buttons[] = {
        {"btnTestReceipt", "Тестовый чек", nullptr, &TfmTestReceipt::btnTestReceiptClick},
    };
    AddCommandButtons(this, grid, buttons, 1, 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addStretch(1);
}

void TfmTestReceipt::btnTestReceiptClick()
{
    const int saleCount = seSaleCount->value();
    const int lineCount = seLineCount->value();
    RunCommand([saleCount, lineCount] {
        TDriver &driver = Driver();
        RunLockingPort(driver, [&] {
            LockPortAndCancelDocument(driver);
            const QString sale = _("Продажа");
            const QString line = _("строка");
            for (int i = 1; i <= saleCount; ++i) {
                Check(driver.WaitForPrinting());
                driver.setPrice(TCurrency::fromRaw(TCurrency::Scale / 100)); // 0.01
                driver.setQuantity(0.001);
                driver.setDepartment(1);
                driver.setTax1(0);
                driver.setTax2(0);
                driver.setTax3(0);
                driver.setTax4(0);
                driver.setStringForPrinting(QStringLiteral("%1 № %2").arg(sale).arg(i));
                Check(RepeatWhileBusy(driver, &TDriver::Sale, CodePrinting));
                driver.setUseJournalRibbon(false);
                driver.setUseReceiptRibbon(true);
                for (int j = 1; j <= lineCount; ++j) {
                    driver.setStringForPrinting(QStringLiteral("%1 № %2, %3 %4").arg(sale).arg(i).arg(line).arg(j));
                    Check(driver.PrintString());
                }
            }
            driver.setSumm1(TCurrency());
            driver.setStringForPrinting(QString());
            Check(RepeatWhileBusy(driver, &TDriver::CloseCheck, CodePrinting));
        });
    });
}
