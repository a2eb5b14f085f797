#pragma once
// The structure of the virtual cash register's settings tables: numbered
// tables of rows and fields, each field a number (with a size in bytes and a
// range) or a string (with a size in bytes, one byte per character as in the
// device's single-byte code page). Tables are numbered 1..EmuTableCount()
// without gaps, fields 1..fieldCount() in each table, rows 1..rows.
//
// Two layouts exist. The classic one is that of most models; a model with a
// cash core (model parameter 28) uses the alternative one, in which table 13
// holds the core's parameters with the extended work modes and the reasons
// for a change of registration data (fields 21 and 22, not in table 18),
// table 16 the automat (model parameter 75) and table 24 the network, and
// table 10 field 29 sets the FFD version the core works with (field 4).
// Tables whose structure is the same share their cells between the layouts,
// so a device switched to the other kind of model keeps its data.
//
// The cells themselves live in the device memory (TEmuDevice::cell); a cell
// never written holds the field's default. A few fields are not cells but
// views of device state kept elsewhere (a device setting or a named value),
// so the tables and the rest of the device never disagree; see `setting`
// and `key` below. EmuTables.h reads and writes values.

#include <QString>
#include <QVariant>
#include <QVector>

class TEmuDevice;

struct TEmuFieldInfo
{
    int number = 0;
    const char *name = "";
    bool isString = false;
    int size = 1;        // bytes (characters for a string field)
    qint64 minValue = 0; // number fields only
    qint64 maxValue = 0;
    QVariant defaultValue;                     // qint64 for number fields, QString for string fields
    QVariant (*rowDefault)(int row) = nullptr; // a default that depends on the row
    bool readOnly = false;                     // device state: WriteTable refuses, import skips,
                                               // InitTable keeps; areas write it with EmuSetTableValue
    const char *setting = nullptr;             // the field shows this device setting (EmuSettings)
    const char *key = nullptr;                 // the field shows this named device value
    int octet = 0;                             // 1..4: the field is that byte of a dotted IPv4 setting

    QVariant defaultFor(int row) const { return rowDefault ? rowDefault(row) : defaultValue; }
    bool isBound() const { return setting || key; }

    TEmuFieldInfo ro() const
    {
        TEmuFieldInfo f = *this;
        f.readOnly = true;
        return f;
    }
    TEmuFieldInfo bySetting(const char *name, int byte = 0) const
    {
        TEmuFieldInfo f = *this;
        f.setting = name;
        f.octet = byte;
        return f;
    }
    TEmuFieldInfo byKey(const char *name) const
    {
        TEmuFieldInfo f = *this;
        f.key = name;
        return f;
    }
    TEmuFieldInfo perRow(QVariant (*fn)(int row)) const
    {
        TEmuFieldInfo f = *this;
        f.rowDefault = fn;
        return f;
    }
};

struct TEmuTableInfo
{
    int number = 0;
    const char *name = "";
    int rows = 1;
    QVector<TEmuFieldInfo> fields; // fields[i].number == i + 1
    int cellTable = 0;             // the number its cells are kept under in the
                                   // device memory (0: its own number)

    int storedAs() const { return cellTable ? cellTable : number; }

    int fieldCount() const { return fields.size(); }
    const TEmuFieldInfo *field(int number) const
    {
        return number >= 1 && number <= fields.size() ? &fields[number - 1] : nullptr;
    }
};

enum class TEmuTableLayout { Classic, Alternative };

// All tables of a layout, tables[i].number == i + 1.
const QVector<TEmuTableInfo> &EmuTableSchema(TEmuTableLayout layout = TEmuTableLayout::Classic);
int EmuTableCount();
// nullptr when there is no such table or field.
const TEmuTableInfo *EmuFindTable(int number, TEmuTableLayout layout = TEmuTableLayout::Classic);
const TEmuFieldInfo *EmuFindField(int table, int field, TEmuTableLayout layout = TEmuTableLayout::Classic);

// The tables of the model the device is set to.
namespace EmuDeviceTables {
TEmuTableLayout Layout(const TEmuDevice &device);
const QVector<TEmuTableInfo> &Schema(const TEmuDevice &device);
const TEmuTableInfo *FindTable(const TEmuDevice &device, int number);
} // namespace EmuDeviceTables

// Table and field numbers that other device areas and the programs rely on.
namespace EmuTableNo {
constexpr int CashRegister = 1; // 16 print compression, 29 line spacing
constexpr int Operators = 2;    // 30 rows: 1 password, 2 name (row 30: system administrator)
constexpr int PaymentNames = 5;
constexpr int Taxes = 6; // 1 rate in hundredths of a percent, 2 name
constexpr int Departments = 7;
constexpr int DocumentFonts = 8; // 24 font numbers, one per document element
constexpr int Service = 10;      // 4 FFD version (view), 7, 10, 11, 14, 15, 29, 32
constexpr int SDCard = 14;       // 1 card state, 0 = in order
constexpr int Network = 16;      // 1 static, 2 DHCP state, 3-6 IP, 7-10 gateway, 11-14 mask, 15-18 DNS, 19-24 Socks5
constexpr int Regional = 17;     // 3, 12 print mask, 17 FFD version, 18, 28 minimised tags, 56, 66 time zone
constexpr int FN = 18;           // fiscal storage parameters (model parameter 72)
constexpr int OFD = 19;          // OFD parameters (model parameter 73)
constexpr int OFDStatus = 20;    // 6 error flag, 7 error code, 8-17 exchange log lines
constexpr int Interfaces = 21;   // 3 on, 4 TCP port, 6 Wi-Fi, 7 SSID, 8 Wi-Fi password, 9 RNDIS
constexpr int WiFi = 22;         // 1 static, 2-5 IP, mask, gateway, DNS as text
constexpr int Automat = 24;      // 1 automat number (model parameter 75)
} // namespace EmuTableNo

// Tables of the alternative layout that differ from the classic one.
namespace EmuAltTableNo {
constexpr int Core = 13;    // 21 extended work modes, 22 reasons for a change (32 bits)
constexpr int Automat = 16; // 1 automat number (model parameter 75)
constexpr int Network = 24; // the fields of the classic table 16
} // namespace EmuAltTableNo

namespace EmuServiceField {
constexpr int FFDVersion = 4;       // the FFD version the firmware works with (read only)
constexpr int FFDVersionToSet = 29; // alternative layout: writing it sets the version
constexpr int AltTableLayout = 32;
} // namespace EmuServiceField

namespace EmuFnField {
constexpr int KKTSerial = 1;
constexpr int INN = 2;
constexpr int RNM = 3;
constexpr int FNSerial = 4;
constexpr int TaxSystems = 5;
constexpr int WorkMode = 6;
constexpr int User = 7;
constexpr int Cashier = 8;
constexpr int Address = 9;
constexpr int OFDName = 10;
constexpr int OFDUrl = 11;
constexpr int OFDINN = 12;
constexpr int TaxOfficeURL = 13;
constexpr int PayPlace = 14;
constexpr int SenderEmail = 15;
constexpr int Agent = 16;
constexpr int RegistrationCount = 17;
constexpr int RegistrationDateTime = 18;
constexpr int PrinterInAutomat = 19;
constexpr int RegistrationDocNumber = 20;
constexpr int WorkModeEx = 21;
constexpr int ReasonCodesEx = 22;
} // namespace EmuFnField

namespace EmuOfdField {
constexpr int Server = 1;
constexpr int Port = 2;
constexpr int ServerKM = 5;
constexpr int PortKM = 6;
} // namespace EmuOfdField

// Table 20, the state of the OFD exchange (read only, kept by EmuOFD).
namespace EmuOfdStatusField {
constexpr int Status = 1; // the exchange status bits (FNGetInfoExchangeStatus)
constexpr int QueueCount = 2;
constexpr int QueueFirst = 3;     // number of the first document in the queue
constexpr int QueueFirstMade = 4; // its date and time, "dd.MM.yyyy HH:mm"
constexpr int LastAnswer = 5;     // when the OFD last answered, "dd.MM.yyyy HH:mm"
constexpr int ErrorFlag = 6;
constexpr int ErrorCode = 7;
constexpr int FirstLogLine = 8; // 8-17 the log, oldest line first
constexpr int LogLines = 10;
} // namespace EmuOfdStatusField
