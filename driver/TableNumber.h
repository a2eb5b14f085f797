#pragma once
// Device tables whose number moves between models: the FN table (18), the
// OFD table (19) and the table of embedded and internet devices (24) have on
// each model the number that a model parameter gives (72, 73 and 75). Pages
// and the wizard write the usual numbers; the number the device knows is
// read from its model parameters.

#include <functional>

// The model parameter holding the device's number of Table; 0 for a table
// that keeps its number.
int TableNumberParam(int Table);

// The device's number of Table: for a moving table the value ReadParam gives
// for its model parameter, otherwise Table itself (ReadParam is not called).
int CorrectTableNumber(int Table, const std::function<int(int ParamNumber)> &ReadParam);
