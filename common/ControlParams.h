#pragma once
// Saving and restoring the values of a form's input controls.
//
// The widget tree below a control is walked depth first. Each child widget is
// named Prefix + "." + its objectName, and its own children are handled with
// that name as their prefix (an unnamed container adds an empty part). What
// is stored, per control kind:
//   QSpinBox, QSlider, QDial          value (integer)
//   QDoubleSpinBox                    value (real)
//   QLineEdit, QPlainTextEdit,
//   QTextEdit (not read-only)         text, at most 4096 characters
//   QComboBox                         current index (integer)
//   QCheckBox, QRadioButton           checked state (Boolean)
//   QDateTimeEdit, QDateEdit, QTimeEdit  date and time
// A control whose Tag is NoSaveTag is skipped together with its children.
// Input controls without an objectName are skipped: they have no stable
// name. Qt's own inner widgets (objectName "qt_...") add no name part.
// Loading applies only the values present; a combo index outside the item
// list becomes 0; a value of the wrong type is ignored.
//
// The settings object is used at its current group.

#include <QSettings>
#include <QString>

class QWidget;

// The test bench's settings key: organisation "QV", application "Tests",
// group "Kelvar/A4/Param". On Windows this is the registry key
// HKEY_CURRENT_USER\SOFTWARE\QV\Tests\Kelvar\A4\Param; on Linux an INI
// file under the XDG config folder (~/.config/QV/Tests.conf).
// Before the INI file is read it is screened (SettingsScreen.h): a file
// holding stored Qt values that could crash or exhaust the program is moved
// aside to Tests.conf.damaged and the key starts empty.
class TParamsKey : public QSettings
{
public:
    TParamsKey();
    // The key exists and its store could be read without error (a damaged
    // store counts as absent, so the forms keep their designed values).
    bool OpenedForReading() const;
};

// The VCL-style integer Tag of a control, kept as a dynamic property.
int ControlTag(const QWidget *control);
void SetControlTag(QWidget *control, int tag);

// Controls marked with this Tag keep their designed state across restarts.
constexpr int NoSaveTag = 1000;
// Longest text saved for an edit.
constexpr int MaxSavedTextLength = 4096;

void SaveControlParams(const QString &prefix, QWidget *control, QSettings &settings);
void LoadControlParams(const QString &prefix, QWidget *control, QSettings &settings);
