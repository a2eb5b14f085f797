#pragma once
// Dump area: the device streams the contents of one of its memories in
// blocks (DampRequest, GetData, InterruptDataStream).
//
// - DampRequest (DeviceCode): takes a copy of the memory, answers the
//   number of blocks in DataBlockNumber and the memory's name in
//   DeviceCodeDescription, and opens the stream (mode 1 "Выдача данных"
//   until it is interrupted). A request replaces a stream left open.
// - GetData: the next block, DataBlock (one character per byte, BlockSize
//   bytes, the last block shorter) and its number from 1 in
//   DataBlockNumber. Past the last block 34h "Нет данных"; without a stream
//   73h.
// - InterruptDataStream: ends the stream (0 also when none is open).
//
// While the stream is open the device is in the data output mode and takes
// only the dump commands, the status requests (GetShortECRStatus,
// GetECRStatus, GetDeviceMetrics, ReadSerialNumber, ReadErrorDescription,
// WaitForCheckClose, and the raw status commands 10h and 11h) and the
// commands that bring it back to work: ResetECR and RebootKKT end the
// stream (they count a restart, EmuKey::Restarts). Every other device
// command answers 73h "Команда не поддерживается в данном режиме"; the
// driver's own work (no device command) goes on.
//
// The memories, as real bytes of the device:
//   01h "Накопитель ФП1"   the fiscal archive: per document its number
//                          (4 bytes), type (1), time (4, Unix), fiscal sign
//                          (4), TLV length (2) and TLV body, little-endian;
//   03h "Часы"             the clock: seconds, minutes, hours, day, month,
//                          year (two digits), each in BCD;
//   04h "Энергонезависимая память"  every cell of the model's tables, table
//                          by table, row by row, field by field: numbers in
//                          their field size (little-endian), strings in
//                          code page 866 padded with zero bytes;
//   06h "Память программ"  the firmware image, ProgramMemorySize bytes
//                          made from the model and its firmware version, so
//                          one firmware always gives the same image;
//   86h "Память программ КЯ"  the cash core's firmware image (cash-core
//                          model only), CoreProgramMemorySize bytes.
// Other codes answer 33h, naming the code.
//
// The stream belongs to the device (one per memory file) and lives in the
// process: it is transient state, never written to the memory file. It
// remembers the device's restart count when it was opened; a restart made
// since (by any program) has ended it.

#include "EmuCall.h"

namespace EmuDump {
constexpr int BlockSize = 128;
constexpr int ProgramMemorySize = 1024 * 1024;
constexpr int CoreProgramMemorySize = 256 * 1024;

// The bytes of a memory as DampRequest would stream them; false (and the
// refusal's code in *code) when the device has no such memory.
bool MemoryBytes(TEmuDevice &device, int deviceCode, QByteArray *out, int *code, QString *reason);
// The memory's name; empty for a code the device does not know.
QString MemoryName(int deviceCode);
// Whether the device is streaming a dump.
bool Streaming(const TEmuDevice &device);
// 0 when the device takes the call's method now, else 73h (the data output
// mode refuses it). Called by the dispatcher before the handler runs.
int ModeGate(TEmuCall &call, const TEmuMethod &method);
// The same for a raw command (ExchangeBytes) by its code.
int RawModeGate(const TEmuDevice &device, const QByteArray &code);
} // namespace EmuDump

void RegisterEmuDump(TEmuMethodTable &table);
