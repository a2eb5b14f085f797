#pragma once
// The registration sequence: the registration record written into the
// device tables, the document's tags sent and the FN's registration or
// re-registration report made; and the record refreshed from what the
// device reports afterwards. Both keep the connection: the pages that run
// them disconnect.

struct TRegParams;

// How often an FN report call is repeated at once while the device answers
// busy (80 or 75) before the answer is reported.
constexpr int ReportBusyRepeats = 1000;

// The table of the registration's extended work modes (field 21) and
// reasons for a change of data (field 22): 13 on the cash core's table
// layout, 18 on the classic one. The registration writes them there, and
// the work-mode page reads them back from there.
int RegistrationExTable(bool CashCore);

// Registers (FirstTime) or re-registers the device with the record. Table
// writes that fail before the document is begun leave what they wrote;
// once the document is begun, any error cancels it (FNCancelDocument)
// before it is raised again.
void PerformRegistration(const TRegParams &Params);

// Overwrites the record with the registration the device reports: the FN's
// factory number, the fiscalization result and the user's data of the FN
// table.
void ReadRegistrationResult(TRegParams &Params);
