/*
 * Implements TDriver's helpers as fixed sequences on the inherited driver properties: set the
 * input properties, call one driver method, then read the output properties. Check turns any
 * non-zero result into EAbort, so a sequence stops at the first failing command. The table readers
 * use device table numbers corrected through model parameters, which they read with the same
 * helpers. Printing of long text with a font splits it by hand and retries while the device is
 * busy. Driver() creates the process's single TDriver lazily, and FreeDriver destroys it.
 */
#include "untDriver.h"

#include "TableNumber.h"
#include "common/BinUtils.h"
#include "common/Gettext.h"
#include "common/untUtil.h"

#include <QLocale>
#include <QThread>

#include <memory>

namespace {
// The single driver object: created by Driver(), destroyed by FreeDriver(), and null in between.
std::unique_ptr<TDriver> g_driver;

// Tag type codes of TagType.
constexpr int TagTypeByte = 0;
// Tag type codes are written to TagType by addTag before each tag value is set.
constexpr int TagTypeVLN = 3;
constexpr int TagTypeUnixTime = 6;
constexpr int TagTypeString = 7;

// Device busy: printing has not finished yet.
bool isBusyCode(int code) { return code == 80 || code == 75; }
} // namespace

// Builds the driver on its default component; Driver() uses this constructor.
TDriver::TDriver() = default;

TDriver::TDriver(std::shared_ptr<ITarvo51> component) : TTarvo(std::move(component)) {}

void TDriver::Check(int resultCode)
{
    // Any non-zero code aborts silently, including busy codes; callers that must retry (PrintText)
    // test the code before calling Check.
    if (resultCode != 0)
        throw EAbort();
}

void TDriver::readTableCell(int table, int row, int field)
{
    // Row, table and field must all be set before ReadTable, because the driver reads them as the
    // cell address. CorrectTableNumber may itself run model-parameter reads and throw before any
    // table is read.
    setRowNumber(row);
    setTableNumber(CorrectTableNumber(table));
    setFieldNumber(field);
    Check(ReadTable());
}

int TDriver::ReadTableInt(int table, int row, int field)
{
    readTableCell(table, row, field);
    return ValueOfFieldInteger();
}

QString TDriver::ReadTableStr(int table, int row, int field)
{
    readTableCell(table, row, field);
    return ValueOfFieldString();
}

// Unlike ReadTableInt, this takes the table number as given and returns defValue on any failure
// instead of aborting.
int TDriver::ReadTableDef(int table, int row, int field, int defValue)
{
    setRowNumber(row);
    setTableNumber(table);
    setFieldNumber(field);
    if (ReadTable() != 0)
        return defValue;
    return ValueOfFieldInteger();
}

void TDriver::WriteTableInt(int table, int row, int field, int value)
{
    // The table number is used as given, without CorrectTableNumber.
    setTableNumber(table);
    setRowNumber(row);
    setFieldNumber(field);
    setValueOfFieldInteger(value);
    Check(WriteTable());
}

int TDriver::CorrectTableNumber(int table)
{
    // Table correction reads whatever model parameters ::CorrectTableNumber asks for through
    // ReadIntParam, so a failed read aborts here.
    return ::CorrectTableNumber(table, [this](int paramId) { return ReadIntParam(paramId); });
}

int TDriver::ReadIntParam(int paramId)
{
    setModelParamNumber(paramId);
    Check(ReadModelParamValue());
    // The value is read as text and trimmed before conversion, so a parameter reported as " 32"
    // still converts.
    return StrToInt(ModelParamValue().toString().trimmed());
}

bool TDriver::ReadBoolParam(int paramId)
{
    setModelParamNumber(paramId);
    Check(ReadModelParamValue());
    const QVariant value = ModelParamValue();
    // Only a parameter whose variant really holds a bool can be true: an int 1 or the text "1"
    // reads as false.
    return value.metaType().id() == QMetaType::Bool && value.toBool();
}

int TDriver::GetModelID() { return ReadIntParam(32); }

int TDriver::FSTableNumber() { return ReadIntParam(72); }

bool TDriver::IsModelType2() { return IsModelType2(GetModelID()); }

bool TDriver::IsModelType2(int ModelID)
{
    static const int models[] = {16, 19, 20, 21, 27, 28, 29, 30, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 45, 46};
    // Linear search of the fixed list; for example, 19 gives true and 17 gives false.
    return std::find(std::begin(models), std::end(models), ModelID) != std::end(models);
}

void TDriver::addTag(int tag, int type)
{
    // Each tag method sets number and type here, then its own value property, then calls one FN
    // command checked by Check.
    setTagNumber(tag);
    setTagType(type);
}

void TDriver::AddTagByte(int tag, int value)
{
    addTag(tag, TagTypeByte);
    setTagValueInt(value);
    Check(FNAddTag());
}

void TDriver::AddTagStr(int tag, const QString &value)
{
    addTag(tag, TagTypeString);
    setTagValueStr(value);
    Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int tag, const QDateTime &value)
{
    addTag(tag, TagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNAddTag());
}

void TDriver::AddTagVLN(int tag, const QString &value)
{
    addTag(tag, TagTypeVLN);
    setTagValueVLN(value);
    Check(FNAddTag());
}

void TDriver::SendTagStr(int tag, const QString &value)
{
    addTag(tag, TagTypeString);
    setTagValueStr(value);
    Check(FNSendTag());
}

void TDriver::SendTagUnixTime(int tag, const QDateTime &value)
{
    addTag(tag, TagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNSendTag());
}

void TDriver::SendTagStrOperation(int tag, const QString &value)
{
    addTag(tag, TagTypeString);
    setTagValueStr(value);
    Check(FNSendTagOperation());
}

void TDriver::SendTagUnixTimeOperation(int tag, const QDateTime &value)
{
    addTag(tag, TagTypeUnixTime);
    setTagValueDateTime(value);
    Check(FNSendTagOperation());
}

void TDriver::BeginSTLVTag(int tag)
{
    // STLV methods set only the tag number; no tag type is written.
    setTagNumber(tag);
    Check(FNBeginSTLVTag());
}

void TDriver::SendSTLVTag(int tag)
{
    setTagNumber(tag);
    Check(FNSendSTLVTag());
}

void TDriver::SendSTLVTagOperation(int tag)
{
    setTagNumber(tag);
    Check(FNSendSTLVTagOperation());
}

QString TDriver::AmountToStr(const TCurrency &value)
{
    // With a non-zero PointPosition the amount gets two decimals and the first character of the
    // current locale's decimal point; otherwise only its whole units.
    if (PointPosition())
        return value.toString(2, QLocale().decimalPoint().at(0));
    return QString::number(value.wholeUnits());
}

int TDriver::GetPrintStringWidth(int font)
{
    // GetFontMetrics runs under the system administrator password. Restore's destructor puts the
    // caller's password back on every exit, including when Check throws.
    const int savedPassword = Password();
    struct Restore
    {
        TDriver *d;
        int password;
        ~Restore() { d->setPassword(password); }
    } restore{this, savedPassword};
    setPassword(SysAdminPassword());
    setFontType(font);
    Check(GetFontMetrics());
    const int charWidth = CharWidth();
    // A zero character width would divide by zero, so 40 characters is assumed. Otherwise, for
    // example, PrintWidth 576 and CharWidth 12 give 48.
    if (charWidth == 0)
        return 40;
    return PrintWidth() / charWidth;
}

void TDriver::PrintText(const QString &text, int font)
{
    // Font 0 prints the whole text in a single PrintStringWithWrap and leaves the wrapping to the
    // device.
    if (font == 0) {
        setStringForPrinting(text);
        Check(PrintStringWithWrap());
        return;
    }
    // A width of at least 1 keeps the chunk loop advancing even if the metrics give 0.
    const int width = std::max(1, GetPrintStringWidth(font));
    QString normalized = text;
    // CRLF is replaced before lone CR, so a CRLF pair becomes one line break and not two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // A do-while loop, so an empty line still prints once. A 70-character line at width 32
        // prints as 32, 32 and 6 characters.
        do {
            setStringForPrinting(line.left(width));
            int code = 0;
            for (int attempt = 1; attempt <= 5; ++attempt) {
                // FontType is set again on every attempt. After five busy answers, spaced 50 ms
                // apart, the last code goes to Check.
                setFontType(font);
                code = PrintStringWithFont();
                if (!isBusyCode(code) || attempt == 5)
                    break;
                QThread::msleep(50);
            }
            Check(code);
            line.remove(0, width);
        } while (!line.isEmpty());
    }
}

int TDriver::SendCommand(const QByteArray &bytes)
{
    // The command travels as hex text with BinaryConversion 1. The exchange result is returned
    // without Check, so callers see failures as codes.
    setBinaryConversion(1);
    setTransferBytes(BytesToHex(bytes));
    return ExchangeBytes();
}

int TDriver::SendCommand(const QByteArray &bytes, QByteArray &answer)
{
    const int code = SendCommand(bytes);
    // The answer is decoded from TransferBytes after the exchange, whatever the result code.
    answer = HexToBytes(TransferBytes());
    return code;
}

TDriver &Driver()
{
    if (!g_driver) {
        try {
            // If construction throws, make_unique never assigns g_driver, so it stays null and the
            // next call tries again.
            g_driver = std::make_unique<TDriver>();
        } catch (const EDriverError &e) {
            throw EDriverError(_("Ошибка создания объекта драйвера: ") + e.message());
        } catch (const std::exception &e) {
            throw EDriverError(_("Ошибка создания объекта драйвера: ") + QString::fromLocal8Bit(e.what()));
        }
    }
    // Later calls return the same object until FreeDriver resets it.
    return *g_driver;
}

void FreeDriver() { g_driver.reset(); }

bool DriverExists() { return g_driver != nullptr; }
