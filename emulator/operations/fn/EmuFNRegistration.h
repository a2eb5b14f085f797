#pragma once
// Registration area: the FN's registration report (FNBeginRegistrationReport,
// FNBuildRegistrationReport) and the report on changed registration data
// (FNBuildReregistrationReport).
//
// What a report takes, and from where:
//   INN, KKTRegistrationNumber, TaxType, WorkMode   driver properties
//   RegistrationReasonCode                          driver property (re-registration, 0-4)
//   ReportTypeInt                                   driver property (begin: 0 registration,
//                                                   1 change with a new FN, 2 change)
//   extended work modes, reason-code mask           FN table (model parameter 72, 18),
//                                                   row 1, fields 21 and 22; in the
//                                                   alternative table layout table 13
//   user, cashier, address, place, OFD name and     FN table, row 1, fields 7-15
//   INN, tax service site, sender e-mail
//   automat number (automatic work mode)            automat table (model parameter 75), field 1
//   FFD version                                     the device setting FFDVersion (table
//                                                   17 field 17, or table 10 field 4)
//   tags sent with FNSendTag & co.                  the collected document tags (EmuTags)
//
// The FN refuses: any report while the shift is open (61h); a registration
// once the fiscal mode is open or closed, a change before the first
// registration (except a change with a new FN on a device registered
// before) or after the fiscal mode was closed (2); an INN that is not 10 or
// 12 digits, tax systems outside bits 0-5 or none, a reason code outside
// 0-4 (9); a registration number that is not the one the INN and the
// device's serial number give (18h); a change made by the FN that holds the
// registration (no new FN, whatever the reason) with another INN or
// registration number (19h); a report beyond the registrations the FN
// allows (14h).
//
// With FFD 1.2 a report carries the extended work modes as one mask (1290).
// A change carries its reasons: the reason code (1101) under FFD 1.05, the
// mask of reasons (1205) alone under 1.1 and 1.2 (the FN table's, or when it
// holds none the reason code's own bit: FN replaced bit 0, OFD replaced bit
// 1, others bit 31 "иные причины").
//
// A report written fills the FN table's device fields: INN (2), registration
// number (3), FN serial number (4), tax systems (5), work modes (6),
// registration count (17), date and time (18) and document number (20).

#include "EmuCall.h"

void RegisterEmuFNRegistration(TEmuMethodTable &table);
