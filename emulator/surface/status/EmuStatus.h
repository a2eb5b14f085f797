#pragma once
// Status area: the device's identity and state as the driver reports them
// (GetECRStatus, GetShortECRStatus, GetDeviceMetrics, ReadSerialNumber,
// ReadErrorDescription) and the model parameters (ReadModelParamValue,
// ReadModelParam).
//
// The device mode is never stored: it follows from the state keys
// (EmuState.h), which the areas that change the state (shifts, receipts,
// clock, printer, registration) set in the device's memory.

#include "EmuCall.h"
#include "EmuState.h"

#include <QDateTime>
#include <QString>

namespace EmuMode {
constexpr int Working = 0;
constexpr int DataOutput = 1;
constexpr int ShiftOpen = 2;
constexpr int ShiftExpired = 3;
constexpr int ShiftClosed = 4;
constexpr int TaxPasswordBlocked = 5;
constexpr int WaitDateConfirm = 6;
constexpr int DocumentOpen = 8;
} // namespace EmuMode

// Bits of the extended flags of a cash core (FMFlagsEx; 0 on other models):
// bits 0, 2 and 3 come from the device setting FMFlagsEx, the others follow
// the state. The flag properties IsASPDMode, IsCorruptedFMRecords and
// IsCorruptedFiscalizationInfo are bits 0, 2 and 3.
namespace EmuCoreFlag {
constexpr int ASPDMode = 0x01;
constexpr int TaxPasswordBlocked = 0x02;
constexpr int CorruptedFMRecords = 0x04;
constexpr int CorruptedFiscalizationInfo = 0x08;
constexpr int ShiftOpen = 0x10;
constexpr int Shift24HoursOver = 0x20;
constexpr int FNRegistered = 0x40;
} // namespace EmuCoreFlag

// The mode (ECRMode), its status (ECRModeStatus) and the sub-mode
// (ECRAdvancedMode) that the state keys give.
int EmuECRMode(const TEmuDevice &device);
int EmuECRModeStatus(const TEmuDevice &device);
int EmuECRAdvancedMode(const TEmuDevice &device);
// Descriptions as the device reports them; the open-document mode names the
// document type of `status`.
QString EmuModeDescription(int mode, int status = 0);
QString EmuAdvancedModeDescription(int advancedMode);

// Fills the device description outputs (UModel, UDescription, types,
// protocol, code page, ModelParamCount), as the driver does on connecting.
void EmuPublishDeviceMetrics(TEmuCall &call);
// The exchange of the device-metrics request (FCh, sent without a password)
// and the device's answer, as the exchanged bytes of call.
void EmuDeviceMetricsExchange(TEmuCall &call);

void RegisterEmuStatus(TEmuMethodTable &table);
