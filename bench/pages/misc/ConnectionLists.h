#pragma once
// The port and speed lists shared by the connection pages.
//
// COM list: "COM1" ... "COMn", each item carrying its number; the item's
// position plus 1 is the port number. A form holds the first 32 ports until
// its Initialize fills all 256.
// Speed list: "2400" ... "921600"; the item's position is the driver's speed
// code (BaudRate, LDBaudrate).

class QComboBox;

constexpr int DesignComPortCount = 32;
constexpr int ComPortCount = 256;

// Refills the list with count ports, keeping the selected position when it
// still exists.
void FillComPortList(QComboBox *list, int count);
void FillBaudRateList(QComboBox *list);

// Selects position index; a value the list does not hold leaves the
// selection as it is.
void SelectListIndex(QComboBox *list, int index);
