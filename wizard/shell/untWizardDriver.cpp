/*
 * Wraps one process-wide TTarvo held in a file-local unique_ptr. Driver() creates it lazily,
 * CreateDriver creates it explicitly and FreeDriver releases it. Table access first selects a
 * cell, correcting the table number per model, which can itself read a model parameter. It then
 * reads or writes and passes each result code to Check, so a failure becomes EDriverError. The tag
 * and FFD helpers build on these. The FFD calls first ask CapCashCore, which costs extra device
 * round trips.
 */
#include "untWizardDriver.h"

#include "driver/TableNumber.h"

#include <QThread>

#include <memory>

namespace {

std::unique_ptr<TTarvo> g_driver;

// Result code of a table read when the device has no such table or field.
constexpr int NoSuchTableOrField = 93;

// Reads a model parameter that must hold a whole number.
int ReadModelParamInt(int number)
{
    // The number is set first because ReadModelParamValue reads whichever parameter is selected.
    // Non-numeric text raises instead of quietly becoming 0.
    Driver().setModelParamNumber(number);
    Check(Driver().ReadModelParamValue());
    const QString text = Driver().ModelParamValue().toString().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EDriverError(QStringLiteral("Некорректное значение параметра модели %1: \"%2\"").arg(number).arg(text));
    return value;
}

void SelectCell(int table, int row, int field)
{
    // The correction may call ReadModelParamInt, a device round trip, before any cell selector is
    // set.
    const int corrected = CorrectTableNumber(table);
    Driver().setTableNumber(corrected);
    Driver().setRowNumber(row);
    Driver().setFieldNumber(field);
}

// Reads the selected cell; true when it exists, false for code 93 when
// missing cells are allowed; any other failure goes to Check.
bool ReadCell(int table, int row, int field, bool allowMissing)
{
    SelectCell(table, row, field);
    const int code = Driver().ReadTable();
    // Code 93 is accepted only with allowMissing. Otherwise it reaches Check and raises like any
    // other failure.
    if (allowMissing && code == NoSuchTableOrField)
        return false;
    Check(code);
    return true;
}

void SendTag()
{
    Check(RepeatWhileBusy([] { return Driver().FNSendTag(); }, MaxBusyRepeats));
}

} // namespace

TTarvo &Driver()
{
    if (!g_driver)
        CreateDriver();
    return *g_driver;
}

bool DriverExists() { return g_driver != nullptr; }

void CreateDriver()
{
    if (g_driver)
        return;
    // Building in a local means g_driver is set only after construction and the suspension both
    // succeed.
    auto driver = std::make_unique<TTarvo>(); // raises EDriverError when the component cannot be created
    driver->setOFDExchangeSuspended(true);
    g_driver = std::move(driver);
}

void FreeDriver() { g_driver.reset(); }

void Check(int ResultCode)
{
    if (ResultCode == 0)
        return;
    throw EDriverError(QStringLiteral("Ошибка ") + QString::number(ResultCode) + QStringLiteral(", ") +
                       Driver().ResultCodeDescription());
}

bool IsBusyCode(int ResultCode) { return ResultCode == 80 || ResultCode == 75; }

int RepeatWhileBusy(const std::function<int()> &Call, int MaxRepeats, int PauseMs)
{
    int code = Call();
    // With MaxRepeats 100, at most 101 calls are made. Any answer that is not busy, success
    // included, ends the loop at once.
    for (int repeat = 0; IsBusyCode(code) && repeat < MaxRepeats; ++repeat) {
        if (PauseMs > 0)
            QThread::msleep(PauseMs);
        code = Call();
    }
    return code;
}

int CorrectTableNumber(int Table) { return CorrectTableNumber(Table, ReadModelParamInt); }

int ReadTableInt(int Table, int Row, int Field)
{
    ReadCell(Table, Row, Field, false);
    return Driver().ValueOfFieldInteger();
}

QString ReadTableStr(int Table, int Row, int Field)
{
    ReadCell(Table, Row, Field, false);
    return Driver().ValueOfFieldString();
}

int ReadTableIntOrZero(int Table, int Row, int Field)
{
    return ReadCell(Table, Row, Field, true) ? Driver().ValueOfFieldInteger() : 0;
}

QString ReadTableStrOrEmpty(int Table, int Row, int Field)
{
    return ReadCell(Table, Row, Field, true) ? Driver().ValueOfFieldString() : QString();
}

void WriteTableStr(int Table, int Row, int Field, const QString &Text)
{
    SelectCell(Table, Row, Field);
    Driver().setValueOfFieldString(Text);
    Check(Driver().WriteTable());
}

void WriteTableValue(int Table, int Row, int Field, int Value)
{
    SelectCell(Table, Row, Field);
    Check(Driver().GetFieldStruct());
    // A non-zero FieldType is handled as a string field, so the value 5 is written as the text
    // "5".
    if (Driver().FieldType()) // a string field
        Driver().setValueOfFieldString(QString::number(Value));
    else
        Driver().setValueOfFieldInteger(Value);
    Check(Driver().WriteTable());
}

void WriteTableIntRow1(int Table, int Field, int Value)
{
    SelectCell(Table, 1, Field);
    Driver().setValueOfFieldInteger(Value);
    Check(Driver().WriteTable());
}

void SendTagStr(int Tag, const QString &Text)
{
    Driver().setTagNumber(Tag);
    Driver().setTagValueStr(Text);
    Driver().setTagType(7);
    SendTag();
}

void SendTagByte(int Tag, int Value)
{
    Driver().setTagNumber(Tag);
    Driver().setTagValueInt(Value);
    Driver().setTagType(0);
    SendTag();
}

bool CapCashCore()
{
    Check(Driver().GetDeviceMetrics());
    Driver().setModelParamNumber(28);
    Driver().ReadModelParamValue(); // a device without the parameter simply lacks the layout
    const QVariant value = Driver().ModelParamValue();
    // Only a value of bool type equal to true gives true. An integer 1 or the text "1" gives
    // false.
    return value.metaType().id() == QMetaType::Bool && value.toBool();
}

bool IsModel19()
{
    Check(Driver().GetDeviceMetrics());
    return Driver().UModel() == 19;
}

int GetFFDVersion()
{
    if (CapCashCore())
        return ReadTableInt(10, 1, 4);
    return ReadTableInt(17, 1, 17);
}

void SetFFDVersion(int Code)
{
    if (CapCashCore()) {
        // On this layout code 1 is written as 0, and other codes pass unchanged; for example, 2
        // writes 2.
        WriteTableValue(10, 1, 29, Code == 1 ? 0 : Code);
        return;
    }
    WriteTableValue(17, 1, 17, Code);
    // The second write happens only for codes above 0, so code 0 changes field 17 alone.
    if (Code > 0)
        WriteTableValue(17, 1, 3, 2);
}
