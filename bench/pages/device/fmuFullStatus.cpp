/*
 * Builds one long status report. BuildReport runs the sections in a fixed order (long status,
 * short status, device parameters, tables, cash registers, operation registers) and calls
 * ProcessMessages(true) between them. Inside the table and register loops, ProcessMessages()
 * leaves the pacing to FPacer. btnStopClick only sets FStopFlag, and the next ProcessMessages
 * turns it into EReportStop. btnGetClick catches that stop and EAbort, appends the message to the
 * memo and rethrows to RunReport. The capabilities read in the status section are reused by the
 * short section.
 */
#include "fmuFullStatus.h"

#include "CommandButtons.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untRegisterReport.h"
#include "untStatusReport.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

namespace {

// The result code that AddTable treats as the end of the table list.
constexpr int NoSuchTable = 93;
constexpr int RegisterCount = 256;
constexpr int RegisterNameWidth = 44;
constexpr int RegisterRuleLength = 54;

// " %3d.%-44s : %s" of the register lines (RegisterLine adds the leading
// space, which the report's own line builder adds too).
QString FullRegisterLine(int Number, const QString &Name, const QString &Value)
{
    return RegisterLine(Number, Name, RegisterNameWidth, Value).mid(1);
}

// The value is padded to two digits: 3 gives "03" and 12 stays "12".
QString TwoDigits(int Value) { return QString::number(Value).rightJustified(2, QLatin1Char('0')); }

} // namespace

TfmFullStatus::TfmFullStatus(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFullStatus"));
    setWindowTitle(QStringLiteral("Полное состояние"));

    QWidget *memo = CreateMemo();
    static const TCommandButton<TfmFullStatus> buttons[] = {
        {"btnGet", "Получить", nullptr, &TfmFullStatus::btnGetClick},
        {"btnStop", "Прервать", nullptr, &TfmFullStatus::btnStopClick},
        {"btnSave", "Сохранить", nullptr, &TfmFullStatus::SaveAs},
    };
    AddButtonColumn(this, buttons)->addWidget(memo, 1);
    btnStop = findChild<QPushButton *>(QStringLiteral("btnStop"));
    // Nothing to interrupt until a report runs.
    btnStop->setEnabled(false);
}

// A stop appends its message and ends the command: the memo stays at its
// last line, where the message is.
void TfmFullStatus::btnGetClick()
{
    RunReport([this] {
        // Stop is enabled only while the report runs. The flag is cleared so that a stop pressed
        // in an earlier run can't end this one, and the pacer is restarted.
        btnStop->setEnabled(true);
        FStopFlag = false;
        FPacer.Start();
        TStatusReport report(Memo, TStatusLayout::FullStatus);
        try {
            BuildReport(Driver(), report);
        } catch (const EReportStop &stop) {
            // The stop is rethrown after its message is written, so RunReport still sees the
            // command end.
            Memo->appendPlainText(stop.Message());
            throw;
        } catch (const EAbort &abort) {
            // The EAbort text is taken from what() as Latin-1.
            Memo->appendPlainText(QString::fromLatin1(abort.what()));
            throw;
        }
    });
    // The button is disabled again once RunReport returns.
    btnStop->setEnabled(false);
}

// The running report sees this at its next ProcessMessages, which is reached while FPacer lets
// pending clicks run.
void TfmFullStatus::btnStopClick() { FStopFlag = true; }

void TfmFullStatus::ProcessMessages(bool Always)
{
    FPacer.Step(Always);
    // The flag is checked after Step, so a click handled during Step stops the report straight
    // away.
    if (FStopFlag)
        throw EReportStop(_("<Прервано пользователем>"));
}

void TfmFullStatus::BuildReport(TDriver &Driver, TStatusReport &Report)
{
    Report.AddHeader(_("Полное состояние"));
    ProcessMessages(true);
    const TStatusCaps caps = AddStatusSection(Driver, Report);
    ProcessMessages(true);
    AddShortSection(Driver, Report, caps);
    ProcessMessages(true);
    AddParamsSection(Driver, Report);
    ProcessMessages(true);
    AddTablesSection(Driver, Report);
    ProcessMessages(true);
    AddCashRegisters(Driver, Report);
    ProcessMessages(true);
    AddOperationRegisters(Driver, Report);
    Report.AddSeparator();
}

TStatusCaps TfmFullStatus::AddStatusSection(TDriver &Driver, TStatusReport &Report)
{
    Check(Driver.GetDeviceMetrics());
    Check(Driver.GetECRStatus());
    TStatusCaps caps;
    caps.CashCore = Driver.CapCashCore();
    caps.FN = Driver.CapFN();
    Report.AddLongStatus(Driver, caps);
    return caps;
}

void TfmFullStatus::AddShortSection(TDriver &Driver, TStatusReport &Report, const TStatusCaps &Caps)
{
    Check(Driver.GetDeviceMetrics());
    Check(Driver.GetShortECRStatus());
    Report.AddShortStatus(Driver, Caps);
}

void TfmFullStatus::AddParamsSection(TDriver &Driver, TStatusReport &Report)
{
    Check(Driver.GetDeviceMetrics());
    Report.AddDeviceMetrics(Driver);
}

void TfmFullStatus::AddTablesSection(TDriver &Driver, TStatusReport &Report)
{
    Report.AddHeader(_("ТАБЛИЦЫ:"));
    // Tables are read from 1 upward until AddTable returns false; the loop body is empty.
    for (int table = 1; AddTable(Driver, Report, table); ++table)
        ;
}

bool TfmFullStatus::AddTable(TDriver &Driver, TStatusReport &Report, int Table)
{
    // 93 ends the section; any other failure ends the report.
    const auto tableEnds = [](int code) {
        // Result 93 means the end of the tables. Any other code goes to Check: zero continues, and
        // a failure leaves through Check.
        if (code == NoSuchTable)
            return true;
        Check(code);
        return false;
    };

    Driver.setTableNumber(Table);
    if (tableEnds(Driver.GetTableStruct()))
        return false;
    const QString name = Driver.TableName();
    const int rows = Driver.RowNumber();
    const int fields = Driver.FieldNumber();

    Report.AddEmptyLine();
    Report.AddSeparator();
    // Both the translated template and the name go through qUtf8Printable for %s. For example,
    // table 1 with 3 rows and 5 fields gives "ТАБЛИЦА 1. <name>. Рядов:3 Полей:5".
    Report.AddMemoLine(QString::asprintf(qUtf8Printable(_("ТАБЛИЦА %d. %s. Рядов:%d Полей:%d")), Table,
                                         qUtf8Printable(name), rows, fields));
    Report.AddMemoLine(_("Ряд.Поле. Наименование:Значение"));
    Report.AddSeparator();
    for (int row = 1; row <= rows; ++row) {
        for (int field = 1; field <= fields; ++field) {
            ProcessMessages();
            Driver.setRowNumber(row);
            Driver.setFieldNumber(field);
            // ReadTable runs only if GetFieldStruct passed. A 93 from either call ends the whole
            // tables section, not just this table.
            if (tableEnds(Driver.GetFieldStruct()) || tableEnds(Driver.ReadTable()))
                return false;
            // Field 2 of row 1 gives "01.02. " followed by its name, a colon and its value.
            Report.AddMemoLine(TwoDigits(row) + QLatin1Char('.') + TwoDigits(field) + QLatin1String(". ") +
                               Driver.FieldName() + QLatin1Char(':') + Driver.ValueOfFieldString());
        }
        Report.AddSeparator();
    }
    return true;
}

void TfmFullStatus::AddCashRegisters(TDriver &Driver, TStatusReport &Report)
{
    // The header's closing rule is the register lines' own, 54 wide.
    Report.AddEmptyLine();
    Report.AddSeparator();
    Report.AddMemoLine(_("ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    Report.AddMemoLine(QString(RegisterRuleLength, QLatin1Char('-')));
    for (int number = 0; number < RegisterCount; ++number) {
        ProcessMessages();
        Driver.setRegisterNumber(number);
        // A refused cash register ends the report through ErrorStop rather than Check.
        if (Driver.GetCashReg() != 0)
            throw ErrorStop(Driver);
        Report.AddMemoLine(
            FullRegisterLine(number, Driver.NameCashReg(), Driver.AmountToStr(Driver.ContentsOfCashRegister())));
    }
}

void TfmFullStatus::AddOperationRegisters(TDriver &Driver, TStatusReport &Report)
{
    Report.AddHeader(_("ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
    for (int number = 0; number < RegisterCount; ++number) {
        ProcessMessages();
        Driver.setRegisterNumber(number);
        Check(Driver.GetOperationReg());
        // The counter is shown the way amounts are.
        const TCurrency count = TCurrency::fromRaw(qint64(Driver.ContentsOfOperationRegister()) * TCurrency::Scale);
        Report.AddMemoLine(FullRegisterLine(number, Driver.NameOperationReg(), Driver.AmountToStr(count)));
    }
}
