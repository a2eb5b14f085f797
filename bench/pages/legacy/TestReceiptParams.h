#pragma once
// The parameters of a test receipt run ("Тестовые чеки") and its progress.
// The page reads its controls into TTestReceiptParams when a run starts;
// the generator (ReceiptGenerator.h) works from the record alone.

#include "ReceiptLists.h"
#include "driver/TarvoCurrency.h"

#include <QString>

// How a value of the run is chosen for each receipt or item.
enum TApplyType {
    atExact = 0,  // "Точное значение": the chosen value
    atRandom = 1, // "Случайное значение": a random value each time
    atCycle = 2   // "Перебирать до": from the first value up to the chosen one, by receipt number
};

struct TTestReceiptParams
{
    int ReceiptType = 1; // 1 приход, 2 возврат прихода, 3 расход, 4 возврат расхода
    int Department = 0; // 0..15
    int DepartmentApplyType = atExact;
    double Quantity = 1;
    bool RandomQuantity = false;
    TCurrency Price = TCurrency::fromRaw(100 * TCurrency::Scale);
    bool RandomPrice = false;
    int OperationCount = 1;
    bool RandomOperationCount = false;
    int ReceiptCount = 1;
    bool RandomReceiptCount = false;
    bool CloseDay = false;
    int DayCount = 1;
    bool UnlimitedDayCount = false;
    int PaymentApplyType = atExact;
    int PaymentType = 1; // 1..16
    int SNO = 1;         // one bit of 0..5
    int SNOApplyType = atExact;
    QString PositionName = QStringLiteral("Товар");
    bool PositionAddNumber = true;
    int Tax = 1; // 1..6
    int TaxApplyType = atExact;
    int ReceiptTypeApplyType = atExact;
    int ItemType = 1; // 1..7
    int ItemSign = 1; // a code of ItemSigns()
    int ItemTypeApplyType = atExact;
    int ItemSignApplyType = atExact;
    // Not part of the designed record: the page's "Запрашивать док. и
    // статус обмена", which the run needs as well.
    bool GetExchangeStatus = false;
};

// The item signs the generator chooses from, in list order
// (GeneratorItemSigns of ReceiptLists.h).
const TCodedItem *ItemSigns();
int ItemSignCount();
// The list position of Code, 0 when it is not in the list.
int ItemSignIndex(int Code);
