#include "PageCatalogue.h"

#include "untPages.h"

#include "fmuCashDrawer.h"
#include "fmuCashTotalizer.h"
#include "fmuConnection.h"
#include "fmuConnectionTest.h"
#include "fmuDateTime.h"
#include "fmuDeviceStatus.h"
#include "fmuFN.h"
#include "fmuFNAgent.h"
#include "fmuFNArchive.h"
#include "fmuFNCheckAttributes.h"
#include "fmuFNData.h"
#include "fmuFNFiscalization.h"
#include "fmuFNKTN.h"
#include "fmuFNKTN2.h"
#include "fmuFNOFD.h"
#include "fmuFNOperation.h"
#include "fmuFNOperation2.h"
#include "fmuFNTag.h"
#include "fmuFindDevice.h"
#include "fmuFullStatus.h"
#include "fmuLogicDevice.h"
#include "fmuNonClearableSumm.h"
#include "fmuPrintCheckAttributeParams.h"
#include "fmuRNM.h"
#include "fmuReadDump.h"
#include "fmuReboot.h"
#include "fmuReceipt.h"
#include "fmuReports.h"
#include "fmuResetSettings.h"
#include "fmuTable.h"
#include "fmuTestMultiReceipt.h"
#include "fmuTestReceipt.h"
#include "fmuTotalizers.h"
#include "fmuWorkTotalizer.h"
#include "fmuWriteSerial.h"

// Each page's header goes here, and its entry into its group below, in tab
// order: the tab caption (the page's own caption, which the catalogue test
// compares) and the factory. A group's comment lists the pages it will hold;
// its folder is where they live (bench/pages/<folder>, library
// bench_pages_<folder>).

const TPageCatalogue &PageCatalogue()
{
    static const TPageCatalogue catalogue = {
        // TfmDeviceStatus, TfmFullStatus
        {"Состояние",
         "device",
         true,
         {{"Запросы", CreatePage<TfmDeviceStatus>}, {"Полное состояние", CreatePage<TfmFullStatus>}}},
        // TfmFN, TfmFNFiscalization, TfmFNData, TfmFNOFD, TfmFNArchive, TfmRNM
        {"ФН сервис",
         "fn",
         true,
         {{"Состояние ФН", CreatePage<TfmFN>},
          {"Фискализация ФН", CreatePage<TfmFNFiscalization>},
          {"Данные", CreatePage<TfmFNData>},
          {"ОФД", CreatePage<TfmFNOFD>},
          {"Архив ФН", CreatePage<TfmFNArchive>},
          {"РНМ", CreatePage<TfmRNM>}}},
        // TfmFNOperation, TfmFNCheckAttributes, TfmFNTag, TfmFNOperation2, TfmFNKTN,
        // TfmFNKTN2, TfmFNAgent
        {"ФН чеки (ФФД 1.05-1.2)",
         "receipts",
         true,
         {{"Операции ФН", CreatePage<TfmFNOperation>},
          {"Атрибуты чека", CreatePage<TfmFNCheckAttributes>},
          {"Теги ОФД", CreatePage<TfmFNTag>},
          {"Чек коррекции (ФФД 1.05)", CreatePage<TfmFNOperation2>},
          {"КТ", CreatePage<TfmFNKTN>},
          {"КТ 2", CreatePage<TfmFNKTN2>},
          {"Агент", CreatePage<TfmFNAgent>}}},
        // TfmReceipt, TfmTestReceipt, TfmTestMultiReceipt
        {"Чеки (ФФД 1.0)",
         "legacy",
         true,
         {{"Регистрация (устаревш.)", CreatePage<TfmReceipt>},
          {"Тестовый чек", CreatePage<TfmTestReceipt>},
          {"Тестовые чеки", CreatePage<TfmTestMultiReceipt>}}},
        // TfmReports
        {"Отчеты", "legacy", true, {{"Отчеты", CreatePage<TfmReports>}}},
        // TfmPrintText, TfmPrintHeader, TfmPrintAttribute, TfmPrintBuffer,
        // TfmPrintOperations, TfmPrintTest, TfmTestEncoding
        {"Печать текста", "printing", true, {}},
        // TfmPrintImage, TfmPrintImage2, TfmPrintBarcode, TfmPrintBarcodePrinter,
        // TfmPrintLine, Tfm2DBarcode, TfmPDF417
        {"Печать графики", "printing", true, {}},
        // TfmTable, TfmTotalizers, TfmCashTotalizer, TfmWorkTotalizer, TfmFont,
        // TfmWares, TfmLoader, TfmNonClearableSumm, TfmPrintCheckAttributeParams,
        // TfmMinimizeEF
        {"Параметры устройства",
         "device",
         true,
         {{"Таблицы", CreatePage<TfmTable>},
          {"Регистры", CreatePage<TfmTotalizers>},
          {"Денежные регистры", CreatePage<TfmCashTotalizer>},
          {"Операционные регистры", CreatePage<TfmWorkTotalizer>},
          {"Необнуляемые суммы", CreatePage<TfmNonClearableSumm>},
          {"Печать реквизитов", CreatePage<TfmPrintCheckAttributeParams>}}},
        // TfmFirmwareUpdate, TfmDateTime, TfmWriteSerial, TfmResetSettings,
        // TfmReadDump, TfmCashDrawer, TfmSDCard, TfmTaxOfficer, TfmTaxOfficer2,
        // TfmAuthKey, TfmReboot
        {"Сервис",
         "device",
         true,
         {{"Дата и время", CreatePage<TfmDateTime>},
          {"Программирование", CreatePage<TfmWriteSerial>},
          {"Обнуление", CreatePage<TfmResetSettings>},
          {"Дамп", CreatePage<TfmReadDump>},
          {"Денежный ящик", CreatePage<TfmCashDrawer>},
          {"Перезагрузка", CreatePage<TfmReboot>}}},
        // TfmDB, TfmDBSession
        {"БД чеков", "receipts", true, {}},
        // TfmExtendedService, TfmConnectionTest, TfmLogicDevice, TfmFindDevice,
        // TfmPrintServer, TfmCashControl, TfmPresenter, TfmIBMPrinter, TfmCommand,
        // TfmCashCore, TfmTest, TfmConnection
        {"Прочее",
         "misc",
         true,
         {{"Проверка связи", CreatePage<TfmConnectionTest>},
          {"ЛУ", CreatePage<TfmLogicDevice>},
          {"Поиск устройства", CreatePage<TfmFindDevice>},
          {"Связь", CreatePage<TfmConnection>}}},
        // TfmOrben
        {"Orbenta", "misc", false, {}},
    };
    return catalogue;
}
