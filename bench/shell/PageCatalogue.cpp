#include "PageCatalogue.h"

#include "untPages.h"

#include "fmuFN.h"
#include "fmuConnection.h"
#include "fmuConnectionTest.h"
#include "fmuDeviceStatus.h"
#include "fmuFNFiscalization.h"
#include "fmuFindDevice.h"
#include "fmuFullStatus.h"
#include "fmuLogicDevice.h"
#include "fmuRNM.h"

// Each page's header goes here, and its factory into its group below, in tab
// order: the group's comment lists the pages it will hold.

const TPageCatalogue &PageCatalogue()
{
    static const TPageCatalogue catalogue = {
        // TfmDeviceStatus, TfmFullStatus
        {"Состояние", true, {CreatePage<TfmDeviceStatus>, CreatePage<TfmFullStatus>}},
        // TfmFN, TfmFNFiscalization, TfmFNData, TfmFNOFD, TfmFNArchive, TfmRNM
        {"ФН сервис", true, {CreatePage<TfmFN>, CreatePage<TfmFNFiscalization>, CreatePage<TfmRNM>}},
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
        {"Прочее", true, {CreatePage<TfmConnectionTest>, CreatePage<TfmLogicDevice>,
                          CreatePage<TfmFindDevice>, CreatePage<TfmConnection>}},
        // TfmOrben
        {"Orbenta", false, {}},
    };
    return catalogue;
}
