#pragma once
// The models the virtual cash register can be set to (device setting
// "Model"): identity, firmware, printer fonts and the model parameters that
// the driver reports through ReadModelParamValue / ReadModelParam.
//
// Every model answers the same list of parameter numbers (EmuModelParamBase
// in EmuModels.cpp), each model overriding only the values that differ from
// the base; parameter 32 always holds the model's own identifier.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

class TEmuDevice;

// One model parameter: its number, its description and its value (a bool for
// a capability flag, an int for a number).
struct TEmuModelParam
{
    int number;
    const char *description;
    QVariant value;
};

// A value that differs from the base list.
struct TEmuParamValue
{
    int number;
    QVariant value;
};

// A printer font: line width and character cell, in dots.
struct TEmuFont
{
    int printWidth;
    int charWidth;
    int charHeight;
};

// A firmware identity; an empty version means the part is absent.
struct TEmuFirmware
{
    const char *version;
    int build;
    QDate date;
};

struct TEmuModel
{
    int id;                  // UModel and model parameter 32
    const char *name;        // UDescription: what the device calls itself
    const char *description; // longer text for the settings dialog
    int majorType;           // UMajorType / UMinorType
    int minorType;
    int protocolMajor; // UMajorProtocolVersion / UMinorProtocolVersion
    int protocolMinor;
    TEmuFirmware firmware;   // ECRSoftVersion, ECRBuild, ECRSoftDate
    TEmuFirmware fmFirmware; // fiscal memory; empty version: none fitted
    bool hasEKLZ;            // an electronic control tape (old models only)
    int maxRegistrations;    // fiscalizations the fiscal memory or FN allows
    int fmRecords;           // shift records the fiscal memory holds (0: none)
    QVector<TEmuFont> fonts; // font 1 first
    QVector<TEmuParamValue> overrides;

    // The complete parameter list, sorted by number (filled by EmuModels()).
    QVector<TEmuModelParam> params = {};

    bool hasFM() const { return fmFirmware.version && *fmFirmware.version; }
};

namespace EmuModelParamNo {
constexpr int CapJournal = 22;
constexpr int Font1Width = 24;
constexpr int Font2Width = 25;
constexpr int CapCashCore = 28;
constexpr int ModelId = 32;
constexpr int CapCutterPresent = 35;
constexpr int CapLastPrintResult = 50;
constexpr int MaxLineWidth = 55;
constexpr int CapSKNO = 57;
constexpr int CapFN = 71;
constexpr int FNTableNumber = 72;
constexpr int OFDTableNumber = 73;
constexpr int AutomatTableNumber = 75;
} // namespace EmuModelParamNo

// The model identifier the device has unless its setting says otherwise.
constexpr int EmuDefaultModelId = 252;
// The model with a cash core (model parameter 28), whose tables are in the
// alternative layout.
constexpr int EmuCashCoreModelId = 150;

// All models, the default model first.
const QVector<TEmuModel> &EmuModels();
// The model with this identifier; an unknown identifier gives the default
// model, so a stale setting never leaves the device without one.
const TEmuModel &EmuModelById(int id);
// The model the device is set to (setting "Model").
const TEmuModel &EmuCurrentModel(const TEmuDevice &device);
// Position of the model in EmuModels() counted from 1 (the driver's
// ModelIndex); 0 for an unknown identifier.
int EmuModelIndex(int id);

// The parameter with this number, or nullptr when the model has none.
const TEmuModelParam *EmuModelParam(const TEmuModel &model, int number);
// A parameter's value as a flag or a number (false / 0 when absent).
bool EmuModelFlag(const TEmuModel &model, int number);
int EmuModelInt(const TEmuModel &model, int number);

// Printer fonts, numbered from 1; EmuModelFont gives nullptr outside
// 1..EmuModelFontCount.
int EmuModelFontCount(const TEmuModel &model);
const TEmuFont *EmuModelFont(const TEmuModel &model, int font);
