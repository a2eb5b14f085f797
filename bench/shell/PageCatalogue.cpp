#include "PageCatalogue.h"

#include "untPages.h"

// Each page's header goes here, and its factory into its group below, in tab
// order: the group's comment lists the pages it will hold.

const TPageCatalogue &PageCatalogue()
{
    static const TPageCatalogue catalogue = {
        // TfmDeviceStatus, TfmFullStatus
        {"Состояние", true, {}},
        // TfmFN, TfmFNFiscalization, TfmFNData, TfmFNOFD, TfmFNArchive, TfmRNM
        {"ФН сервис", true, {}},
        // TfmFNOperation, TfmFNCheckAttributes, TfmFNTag, TfmFNOperation2, TfmFNKTN,
        // TfmFNKTN2, TfmFNAgent
        {"ФН чеки (ФФД 1.05-1.2)", true, {}},
        // TfmReceipt, TfmTestReceipt, TfmTestMultiReceipt
        {"Чеки (ФФД 1.0)", true, {}},
        // TfmReports
        {"Отчеты", true, {}},
        // TfmPrintText, TfmPrintHeader, TfmPrintAttribute, TfmPrintBuffer,
        // TfmPrintOperations, TfmPrintTest, TfmTestEncoding
        {"Печать текста", true, {}},
        // TfmPrintImage, TfmPrintImage2, TfmPrintBarcode, TfmPrintBarcodePrinter,
        // TfmPrintLine, Tfm2DBarcode, TfmPDF417
        {"Печать графики", true, {}},
        // TfmTable, TfmTotalizers, TfmCashTotalizer, TfmWorkTotalizer, TfmFont,
        // TfmWares, TfmLoader, TfmNonClearableSumm, TfmPrintCheckAttributeParams,
        // TfmMinimizeEF
        {"Параметры устройства", true, {}},
        // TfmFirmwareUpdate, TfmDateTime, TfmWriteSerial, TfmResetSettings,
        // TfmReadDump, TfmCashDrawer, TfmSDCard, TfmTaxOfficer, TfmTaxOfficer2,
        // TfmAuthKey, TfmReboot
        {"Сервис", true, {}},
        // TfmDB, TfmDBSession
        {"БД чеков", true, {}},
        // TfmExtendedService, TfmConnectionTest, TfmLogicDevice, TfmFindDevice,
        // TfmPrintServer, TfmCashControl, TfmPresenter, TfmIBMPrinter, TfmCommand,
        // TfmCashCore, TfmTest, TfmConnection
        {"Прочее", true, {}},
        // TfmOrben
        {"Orbenta", false, {}},
    };
    return catalogue;
}
