/*
 * Registers the device through the shared driver in a fixed order. WriteTables fills the device
 * tables, then MakeReport begins the FN document, sends its tags and properties and builds it.
 * ReadRegistrationResult later refreshes the record from the device. CapCashCore selects the
 * classic or the cash-core layout. The two layouts differ in some table numbers, in where the
 * agent mask goes and in the report made for a new FN.
 */
#include "untRegistration.h"

#include "RegParams.h"
#include "untWizardDriver.h"

namespace {

// This is bit 2 of WorkMode, the bit the slip prints together with the automat's number.
constexpr int AutomaticModeBit = 0x04;

int RepeatReportCall(int (TTarvo::*Method)())
{
    // The member pointer lets every FN report call go through RepeatWhileBusy on the shared driver
    // with the same repeat count.
    return RepeatWhileBusy([Method] { return (Driver().*Method)(); }, ReportBusyRepeats);
}

// The data written to the tables before the document is begun.
void WriteTables(const TRegParams &P, bool classic)
{
    if (!classic)
        WriteTableValue(10, 1, 32, 1);
    SetFFDVersion(P.FFD);
    const QString userFields[] = {P.User,   P.Cashier,      P.Address,  P.OFDName,    P.OFDUrl,
                                  P.OFDINN, P.TaxOfficeURL, P.PayPlace, P.SenderEmail};
    // The order of the array sets the field numbers: User goes to field 7 and SenderEmail to field
    // 15, and ReadRegistrationResult reads fields 7 to 12 back in this order.
    for (int i = 0; i < int(std::size(userFields)); ++i)
        WriteTableStr(18, 1, 7 + i, userFields[i]);
    // On the classic layout the agent mask is a table field; on the cash core it is sent as tag
    // 1057 once the document has begun.
    if (classic && P.FFD == 2)
        WriteTableValue(18, 1, 16, P.Agent);
    WriteTableValue(RegistrationExTable(!classic), 1, 21, P.WorkModeEx);
    if (P.WorkMode & AutomaticModeBit)
        WriteTableStr(classic ? 24 : 16, 1, 1, P.AutomatNumber);
    if (P.OFDEnabled) {
        WriteTableStr(19, 1, 1, P.OFDServer);
        WriteTableValue(19, 1, 2, P.OFDPort);
    }
    // The KM server is written whenever P.FFD is 4, even when OFDEnabled is false.
    if (P.FFD == 4) {
        WriteTableStr(19, 1, 5, P.ServerKM);
        WriteTableValue(19, 1, 6, P.PortKM);
    }
}

// The document: begun, its tags, the registration properties, built.
void MakeReport(const TRegParams &P, bool classic)
{
    TTarvo &driver = Driver();
    // The tags and the reason-code field are sent after the document is begun and before it is
    // built, so they go into this document.
    Check(RepeatReportCall(&TTarvo::FNBeginRegistrationReport));
    if (!P.CashierINN.isEmpty())
        SendTagStr(1203, P.CashierINN);
    if (P.FFD == 2 && P.Agent != 0 && !classic)
        SendTagByte(1057, P.Agent);
    if (!P.FirstTime && P.FFD > 2)
        WriteTableIntRow1(RegistrationExTable(!classic), 22, int(P.ReasonCodesEx));
    driver.setINN(P.INN);
    driver.setKKTRegistrationNumber(P.RNM);
    driver.setTaxType(P.TaxSystem);
    driver.setWorkMode(P.WorkMode);
    // For a new FN, 1 is passed in place of the chosen reason.
    driver.setRegistrationReasonCode(P.NewFN ? 1 : P.ReasonCode);
    driver.WaitForPrinting();
    // A new FN of the classic layout takes the change as a registration
    // report; the cash core as a change report.
    const bool registration = P.FirstTime || (P.NewFN && classic);
    Check(RepeatReportCall(registration ? &TTarvo::FNBuildRegistrationReport : &TTarvo::FNBuildReregistrationReport));
}

} // namespace

int RegistrationExTable(bool CashCore) { return CashCore ? 13 : 18; }

void PerformRegistration(const TRegParams &P)
{
    TTarvo &driver = Driver();
    driver.setTimeout(10000);
    const bool classic = !CapCashCore();
    WriteTables(P, classic);
    // The report type is 0 for a first registration, 1 for a new FN and 2 for any other
    // re-registration.
    driver.setReportTypeInt(P.FirstTime ? 0 : (P.NewFN ? 1 : 2));
    try {
        MakeReport(P, classic);
    } catch (...) {
        driver.FNCancelDocument();
        throw;
    }
}

void ReadRegistrationResult(TRegParams &P)
{
    TTarvo &driver = Driver();
    // Waiting for printing first makes sure the report is finished before its result is read.
    Check(driver.WaitForPrinting());
    Check(driver.FNGetSerial());
    P.FNSerial = driver.SerialNumber();
    Check(driver.FNGetFiscalizationResult());
    P.DateTime = QDateTime(driver.Date(), driver.Time());
    P.INN = driver.INN().trimmed();
    P.RNM = driver.KKTRegistrationNumber().trimmed();
    // The quint8 casts keep only the low byte of the tax system and the work mode.
    P.TaxSystem = quint8(driver.TaxType());
    P.WorkMode = quint8(driver.WorkMode());
    P.ReasonCode = driver.RegistrationReasonCode();
    P.DocNumber = driver.DocumentNumber();
    P.FiscalSign = driver.FiscalSignAsString();
    P.KKTSerial = ReadTableStr(18, 1, 1).trimmed();
    P.Cashier = ReadTableStr(18, 1, 8).trimmed();
    P.User = ReadTableStr(18, 1, 7).trimmed();
    P.Address = ReadTableStr(18, 1, 9).trimmed();
    P.OFDName = ReadTableStr(18, 1, 10).trimmed();
    P.OFDUrl = ReadTableStr(18, 1, 11).trimmed();
    P.OFDINN = ReadTableStr(18, 1, 12).trimmed();
    P.VersionKKT = QStringLiteral("001");
    P.DocType = P.FirstTime ? 1 : 2;
}
