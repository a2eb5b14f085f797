#pragma once
// TRegParams: the registration record of one wizard run. Filled page by
// page, written to the device by the registration, refreshed from it and
// turned into the report and the Z7 files. 255 in a code or mask field
// means "not chosen yet".

#include <QDateTime>
#include <QString>

struct TRegParams
{
    bool FirstTime = false;     // registration of a new device (false: re-registration)
    bool OFDEnabled = false;    // the device has an OFD settings table
    bool NewFN = false;         // re-registration with a replaced fiscal storage
    QString INN;                // taxpayer number of the user
    QString RNM;                // registration number of the device
    QString User;               // name of the user (organisation)
    QString Cashier;
    QString Address;            // address of settlement
    quint8 TaxSystem = 0;       // bit mask of tax systems
    quint8 Agent = 0;           // bit mask of agent kinds
    quint8 WorkMode = 0;        // bit mask of work modes
    quint8 WorkModeEx = 0;      // bit mask of extended work modes
    QString AutomatNumber;      // number of the vending automat
    int ReasonCode = 0;         // re-registration reason 1-4
    int FFD = 0;                // FFD version code (FFDNotChosen: none)
    QString TaxOfficeURL;
    QString SenderEmail;
    QString PayPlace;           // place of settlement
    QString OFDName;
    QString OFDUrl;
    QString OFDINN;
    QString OFDServer;
    int OFDPort = 0;
    QString CashierINN;         // may be empty
    QString Z7FactoryCode;      // Z7 files only
    int DocType = 0;            // Z7 document type: 1 registration, 2 re-registration
    bool PrinterInAutomat = false;
    QString FNSerial;           // factory number of the fiscal storage
    QString KKTSerial;          // factory number of the device
    QDateTime DateTime;         // date and time of the registration document
    int DocNumber = 0;          // its fiscal document number
    QString FiscalSign;         // its fiscal sign
    QString VersionKKT;         // device version for the Z7 file
    bool LotterySign = false;
    bool GameSign = false;
    bool ExciseSign = false;
    bool DeliveryTradeSign = false;
    bool PayTerminalSign = false;
    quint32 ReasonCodesEx = 0;  // reasons for a change of registration data
    QString ServerKM;           // marking-code server address
    int PortKM = 0;             // marking-code server port
};
