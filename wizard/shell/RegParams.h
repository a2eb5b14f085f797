#pragma once
// TRegParams: the registration record of one wizard run. Filled page by
// page, written to the device by the registration, refreshed from it and
// turned into the report and the Z7 files. 255 in a code or mask field
// means "not chosen yet". Beside it: the texts of its codes and the checks
// of the taxpayer numbers, registration numbers and e-mail addresses the
// pages take.

#include <QDateTime>
#include <QString>

struct TRegParams
{
    bool FirstTime = false;  // registration of a new device (false: re-registration)
    bool OFDEnabled = false; // the device has an OFD settings table
    bool NewFN = false;      // re-registration with a replaced fiscal storage
    QString INN;             // taxpayer number of the user
    QString RNM;             // registration number of the device
    QString User;            // name of the user (organisation)
    QString Cashier;
    QString Address;       // address of settlement
    quint8 TaxSystem = 0;  // bit mask of tax systems
    quint8 Agent = 0;      // bit mask of agent kinds
    quint8 WorkMode = 0;   // bit mask of work modes
    quint8 WorkModeEx = 0; // bit mask of extended work modes
    QString AutomatNumber; // number of the vending automat
    int ReasonCode = 0;    // re-registration reason 1-4
    int FFD = 0;           // FFD version code (FFDNotChosen: none)
    QString TaxOfficeURL;
    QString SenderEmail;
    QString PayPlace; // place of settlement
    QString OFDName;
    QString OFDUrl;
    QString OFDINN;
    QString OFDServer;
    int OFDPort = 0;
    QString CashierINN;    // may be empty
    QString Z7FactoryCode; // Z7 files only
    int DocType = 0;       // Z7 document type: 1 registration, 2 re-registration
    bool PrinterInAutomat = false;
    QString FNSerial;   // factory number of the fiscal storage
    QString KKTSerial;  // factory number of the device
    QDateTime DateTime; // date and time of the registration document
    int DocNumber = 0;  // its fiscal document number
    QString FiscalSign; // its fiscal sign
    QString VersionKKT; // device version for the Z7 file
    bool LotterySign = false;
    bool GameSign = false;
    bool ExciseSign = false;
    bool DeliveryTradeSign = false;
    bool PayTerminalSign = false;
    quint32 ReasonCodesEx = 0; // reasons for a change of registration data
    QString ServerKM;          // marking-code server address
    int PortKM = 0;            // marking-code server port
};

// The text of a re-registration reason: 1 "Замена ФН", 2 "Замена ОФД",
// 3 "Изменение реквизитов", 4 "Изменение настроек ККТ"; any other code
// leaves Text as it is.
void ReasonCodeText(int Code, QString &Text);
// The name of an FFD version code (0 "ФФД 1.0 beta" ... 4 "ФФД 1.2"); any
// other code leaves Text as it is.
void FFDVersionToStr(int Code, QString &Text);

// The check digit for position N (10, 11 or 12) of the digit string INN:
// the first N-1 digits weighted by the last N-1 weights of 3, 7, 2, 4, 10,
// 3, 5, 9, 4, 6, 8, summed, modulo 11, modulo 10. A non-digit among the
// digits read raises the conversion error (EDriverError).
int CalcINNCheckDigit(int N, const QString &INN);
// A taxpayer number of 10 digits (one check digit) or 12 digits (two);
// false for every other length. A non-digit in a position that is read
// raises the conversion error.
// Whether the text is digits only (and not empty).
bool IsDigitsOnly(const QString &Text);
// A 10- or 12-digit INN with its check digits; false for anything else.
bool IsINNValid(const QString &Text);
// RNM is the registration number that its first 10 characters, the INN and
// the device's factory number give (common/untRNM.h), character for
// character.
bool IsRNMValid(const QString &RNM, const QString &INN, const QString &Serial);
// An "@" after the first character, and the first "@" not the last
// character; a second "@" is not looked at.
bool IsEmailValid(const QString &Text);
