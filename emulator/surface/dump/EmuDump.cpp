/*
 * Emulates the device's memory dump. DampRequest builds the whole image of one memory area, chosen
 * by device code, and keeps it as a stream for each memory file; GetData hands it out block by
 * block, and InterruptDataStream drops it. A stream also ends when the device's restart count
 * changes, which is checked each time a stream is looked up. While a stream is open, ModeGate and
 * RawModeGate refuse every command outside the lists below with WrongMode. Each dump command fills
 * sent and received with its request and answer frames through frame.
 */
#include "EmuDump.h"

#include "EmuCp866.h"
#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuModels.h"
#include "EmuStatus.h"
#include "EmuTableSchema.h"
#include "EmuTables.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace EmuDump {

namespace {

// Device codes a dump can name; the core program memory answers only on models with the
// CapCashCore flag.
enum : int {
    FiscalMemory1 = 0x01,
    Clock = 0x03,
    NonVolatile = 0x04,
    ProgramMemory = 0x06,
    CoreProgramMemory = 0x86,
};

// The image is copied whole at request time, so later changes to the device do not reach blocks
// still to come.
struct TStream
{
    int deviceCode = 0;
    QByteArray data;
    int next = 0;     // index of the next block from 0
    int restarts = 0; // the device's restart count when it was opened
};

// Streams by memory file.
QMutex g_streamsMutex;
// One stream per memory file; a new DampRequest replaces the stream already there.
QHash<QString, TStream> g_streams;

// Keyed by the store's path, so driver objects on one memory file share one stream.
QString streamKey(const TEmuDevice &device) { return const_cast<TEmuDevice &>(device).store().path(); }

int restartsOf(const TEmuDevice &device) { return device.intValue(EmuKey::Restarts); }

// The device's open stream (g_streamsMutex held); a stream the device has
// restarted since is over and forgotten.
TStream *openStream(const TEmuDevice &device)
{
    const auto it = g_streams.find(streamKey(device));
    if (it == g_streams.end())
        return nullptr;
    // A stream opened at restart count 3 is erased once the device counts 4; from then on GetData
    // answers WrongMode and other commands are taken again.
    if (it->restarts != restartsOf(device)) {
        g_streams.erase(it);
        return nullptr;
    }
    return &*it;
}

// What the device takes in the data output mode (besides the driver's own
// work): the dump commands, the status requests and the commands that end
// the stream by a reset or restart.
const TarvoMember kTakenWhileStreaming[] = {
    TarvoMember::DampRequest,
    TarvoMember::GetData,
    TarvoMember::InterruptDataStream,
    TarvoMember::GetShortECRStatus,
    TarvoMember::GetECRStatus,
    TarvoMember::GetDeviceMetrics,
    TarvoMember::ReadSerialNumber,
    TarvoMember::ReadErrorDescription,
    TarvoMember::WaitForCheckClose,
    TarvoMember::ExchangeBytes,
    TarvoMember::ResetECR,
    TarvoMember::RebootKKT,
};
// Raw commands (ExchangeBytes) it takes: the short and the long status.
const char kRawTakenWhileStreaming[] = {'\x10', '\x11'};

int refuseWhileStreaming(const TEmuDevice &device) { return Streaming(device) ? EmuCode::WrongMode : EmuCode::Ok; }

// Lowest byte first: 0x0102 in 2 bytes gives 02 01, and bytes beyond the count are dropped.
void appendLE(QByteArray &b, quint64 value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        b.append(char((value >> (8 * k)) & 0xFF));
}

// Packs two decimal digits into one byte, so 45 gives 0x45; this holds only for 0..99, which is
// why the year is taken modulo 100.
char bcd(int value) { return char(((value / 10) << 4) | (value % 10)); }

QByteArray clockBytes(const TEmuDevice &device)
{
    const QDateTime now = EmuDeviceNow(device);
    const QDate d = now.date();
    const QTime t = now.time();
    // Seconds first and year last, read from the device's own clock.
    const char bytes[] = {bcd(t.second()), bcd(t.minute()), bcd(t.hour()),
                          bcd(d.day()),    bcd(d.month()),  bcd(d.year() % 100)};
    return QByteArray(bytes, sizeof bytes);
}

// Walks every table, row and field in schema order. A string field becomes its CP866 text, cut or
// zero-padded to the field size, so "AB" in 4 bytes gives A, B, 0, 0; a number becomes its
// little-endian value in the field size.
QByteArray tableBytes(const TEmuDevice &device)
{
    QByteArray out;
    for (const TEmuTableInfo &t : EmuDeviceTables::Schema(device)) {
        for (int row = 1; row <= t.rows; ++row) {
            for (const TEmuFieldInfo &f : t.fields) {
                const QVariant v = EmuTableValue(device, t.number, row, f.number);
                if (f.isString) {
                    QByteArray text;
                    EmuToCp866(v.toString(), &text);
                    text.truncate(f.size);
                    out += text;
                    out.append(f.size - text.size(), '\0');
                } else {
                    appendLE(out, quint64(v.toLongLong()), f.size);
                }
            }
        }
    }
    return out;
}

bool archiveBytes(TEmuDevice &device, QByteArray *out)
{
    // A model without a fiscal drive gives an empty image, not an error.
    if (!EmuFNModelHasFN(device))
        return true;
    const QString fn = EmuFNSerial(device);
    const int last = device.intValue(QLatin1String(EmuFNKey::LastDocument));
    // Numbers missing from the archive are skipped; a failing lookup stops the image, and
    // MemoryBytes answers DatabaseError.
    for (int number = 1; number <= last; ++number) {
        TEmuFNDocument doc;
        bool found = false;
        if (!EmuFNArchiveFind(device, fn, number, &doc, &found))
            return false;
        if (!found)
            continue;
        // Each document is its number (4 bytes), type (1), time in seconds (4), fiscal sign (4)
        // and TLV length (2), followed by the TLV bytes.
        appendLE(*out, quint32(doc.number), 4);
        appendLE(*out, quint32(doc.type), 1);
        appendLE(*out, quint64(doc.made.toSecsSinceEpoch()), 4);
        appendLE(*out, doc.fiscalSign, 4);
        appendLE(*out, quint32(doc.tlv.size()), 2);
        *out += doc.tlv;
    }
    return true;
}

// A firmware image: a readable header, then bytes of a generator seeded
// with it (xorshift), so the same model and firmware always give the same
// image and two firmwares differ throughout.
QByteArray firmwareImage(const QByteArray &header, int size)
{
    // A header longer than the size is cut to it.
    QByteArray image = header.left(size);
    image.reserve(size);
    quint64 state = 0x9E3779B97F4A7C15ull;
    // Every header byte is folded into the state, so a change of model, version or build changes
    // the whole generated part.
    for (const char ch : header)
        state = (state ^ quint8(ch)) * 0x100000001B3ull;
    while (image.size() < size) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Up to eight bytes per step, low byte first; a last chunk of 3 uses only the low three
        // bytes of the state.
        const int n = qMin(8, size - int(image.size()));
        for (int k = 0; k < n; ++k)
            image.append(char((state >> (8 * k)) & 0xFF));
    }
    return image;
}

QByteArray programImage(const TEmuDevice &device, bool core)
{
    const TEmuModel &model = EmuCurrentModel(device);
    // Version and build come from device memory and fall back to the model's, so a stored firmware
    // change changes the image.
    const QString version = device.strValue(EmuKey::FirmwareVersion, QString::fromLatin1(model.firmware.version));
    const int build = device.intValue(EmuKey::FirmwareBuild, model.firmware.build);
    const QByteArray header = QStringLiteral("%1 %2 %3 build %4")
                                  .arg(core ? QStringLiteral("CORE") : QStringLiteral("ECR"))
                                  .arg(model.id)
                                  .arg(version)
                                  .arg(build)
                                  .toLatin1();
    return firmwareImage(header, core ? CoreProgramMemorySize : ProgramMemorySize);
}

void frame(TEmuCall &call, int command, const QByteArray &request, const QByteArray &answer)
{
    // sent is the command byte, the 4-byte password and the request; received is the command byte,
    // a zero byte and the answer.
    call.sent = QByteArray(1, char(command));
    appendLE(call.sent, quint32(call.i(TarvoMember::Password)), 4);
    call.sent += request;
    call.received = QByteArray(1, char(command));
    call.received.append(char(0));
    call.received += answer;
}

// Rounds up, so a partial last block counts and an empty image has 0 blocks.
int blockCount(int bytes) { return (bytes + BlockSize - 1) / BlockSize; }

int dampRequest(TEmuCall &call)
{
    const int deviceCode = call.i(TarvoMember::DeviceCode);
    QByteArray data;
    int code = EmuCode::Ok;
    QString reason;
    // A failed build returns before the stream table is touched, so an open stream stays as it
    // was.
    if (!MemoryBytes(call.dev, deviceCode, &data, &code, &reason)) {
        call.setDetail(reason);
        return code;
    }
    const int count = blockCount(data.size());
    {
        QMutexLocker lock(&g_streamsMutex);
        // An empty image still opens a stream: GetData then answers NoData, and the gates refuse
        // other commands until the stream ends.
        g_streams.insert(streamKey(call.dev), TStream{deviceCode, data, 0, restartsOf(call.dev)});
    }
    call.set(TarvoMember::DataBlockNumber, count);
    call.set(TarvoMember::DeviceCodeDescription, MemoryName(deviceCode));
    QByteArray answer;
    appendLE(answer, quint32(count), 2);
    // The request is the device code byte, and the answer is the 2-byte block count.
    frame(call, 0x01, QByteArray(1, char(deviceCode)), answer);
    return EmuCode::Ok;
}

int getData(TEmuCall &call)
{
    QByteArray block;
    int number = 0;
    int deviceCode = 0;
    {
        QMutexLocker lock(&g_streamsMutex);
        TStream *it = openStream(call.dev);
        if (!it) {
            call.setDetail(QStringLiteral("дамп не запрошен"));
            return EmuCode::WrongMode;
        }
        // After the last block it answers NoData, and the stream stays open.
        if (it->next * qint64(BlockSize) >= it->data.size())
            return EmuCode::NoData;
        block = it->data.mid(it->next * BlockSize, BlockSize);
        // Reading and advancing under one lock means two objects on one memory file never get the
        // same block; block numbers count from 1.
        number = ++it->next;
        deviceCode = it->deviceCode;
    }
    // Latin-1 maps each byte to one character, so the block keeps its bytes as a string.
    call.set(TarvoMember::DataBlock, QString::fromLatin1(block));
    call.set(TarvoMember::DataBlockNumber, number);
    QByteArray answer(1, char(deviceCode));
    appendLE(answer, quint32(number), 2);
    frame(call, 0x02, QByteArray(), answer + block);
    return EmuCode::Ok;
}

int interruptDataStream(TEmuCall &call)
{
    QMutexLocker lock(&g_streamsMutex);
    // Removing a stream that is not there is not an error.
    g_streams.remove(streamKey(call.dev));
    return EmuCode::Ok;
}

} // namespace

QString MemoryName(int deviceCode)
{
    switch (deviceCode) {
    case FiscalMemory1:
        return QStringLiteral("Накопитель ФП1");
    case Clock:
        return QStringLiteral("Часы");
    case NonVolatile:
        return QStringLiteral("Энергонезависимая память");
    case ProgramMemory:
        return QStringLiteral("Память программ");
    case CoreProgramMemory:
        return QStringLiteral("Память программ КЯ");
    default:
        return QString();
    }
}

bool MemoryBytes(TEmuDevice &device, int deviceCode, QByteArray *out, int *code, QString *reason)
{
    // out is cleared even on failure; code and reason are written only on failure.
    out->clear();
    const bool core = EmuModelFlag(EmuCurrentModel(device), EmuModelParamNo::CapCashCore);
    switch (deviceCode) {
    case FiscalMemory1:
        if (!archiveBytes(device, out)) {
            *code = EmuCode::DatabaseError;
            return false;
        }
        return true;
    case Clock:
        *out = clockBytes(device);
        return true;
    case NonVolatile:
        *out = tableBytes(device);
        return true;
    case ProgramMemory:
        *out = programImage(device, false);
        return true;
    case CoreProgramMemory:
        if (core) {
            *out = programImage(device, true);
            return true;
        }
        break;
    default:
        break;
    }
    *code = EmuCode::NotSupportedInMode;
    *reason = QStringLiteral("в этой модели нет устройства %1h")
                  .arg(QString::number(deviceCode, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    return false;
}

bool Streaming(const TEmuDevice &device)
{
    // The lookup may erase a stream that a restart has ended.
    QMutexLocker lock(&g_streamsMutex);
    return openStream(device) != nullptr;
}

int ModeGate(TEmuCall &call, const TEmuMethod &method)
{
    // Methods flagged EmuOffline or EmuNoMemory and those in the list pass; every other method is
    // refused while a stream is open.
    if ((method.flags & (EmuOffline | EmuNoMemory)) ||
        std::find(std::begin(kTakenWhileStreaming), std::end(kTakenWhileStreaming), call.method) !=
            std::end(kTakenWhileStreaming))
        return EmuCode::Ok;
    const int code = refuseWhileStreaming(call.dev);
    if (code != EmuCode::Ok)
        call.setDetail(QStringLiteral("идет выдача данных (дамп)"));
    return code;
}

int RawModeGate(const TEmuDevice &device, const QByteArray &code)
{
    // Only a one-byte code from the list passes; a longer code is refused while streaming, even if
    // its first byte is in the list.
    if (code.size() == 1 && std::find(std::begin(kRawTakenWhileStreaming), std::end(kRawTakenWhileStreaming),
                                      code.at(0)) != std::end(kRawTakenWhileStreaming))
        return EmuCode::Ok;
    return refuseWhileStreaming(device);
}

} // namespace EmuDump

void RegisterEmuDump(TEmuMethodTable &table)
{
    using namespace EmuDump;
    // The command numbers 0x01 and 0x02 are the bytes that frame puts first in these methods'
    // frames.
    table.add(TarvoMember::DampRequest, &dampRequest, EmuReadOnly, 0x01);
    table.add(TarvoMember::GetData, &getData, EmuReadOnly, 0x02);
    table.add(TarvoMember::InterruptDataStream, &interruptDataStream, EmuReadOnly, 0x03);
}
