/*
 * Saves and restores a form's input-control values through a QSettings object. walk goes depth
 * first over the direct children of each widget, skipping subtrees tagged NoSaveTag. It builds
 * dotted names and hands each named input control to a callback: saveValue for SaveControlParams,
 * loadValue for LoadControlParams. Both pick the control kind with a chain of qobject_cast tests,
 * and only the first match acts. TParamsKey is a QSettings object that opens its fixed group in
 * the constructor, so callers read and write keys relative to that group. The Tag that marks
 * controls to skip is kept as a dynamic property.
 */
#include "ControlParams.h"

#include "SettingsScreen.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// The dynamic property name under which the integer Tag is kept. A widget that never had it set
// reads as Tag 0.
const char *const TagProperty = "Tag";

QList<QWidget *> childControls(QWidget *parent)
{
    QList<QWidget *> out;
    // Only direct children are taken, because each deeper level gets its own name part through
    // walk's recursion.
    for (QWidget *w : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) // dialogs and menus owned by a form are not its controls
            out << w;
    return out;
}

bool isQtInternal(const QWidget *w) { return w->objectName().startsWith(QLatin1String("qt_")); }

// Input controls are leaves: their inner widgets are Qt's own.
bool isInputControl(QWidget *w)
{
    return qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
           qobject_cast<QTextEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) ||
           qobject_cast<QRadioButton *>(w) || qobject_cast<QSlider *>(w) || qobject_cast<QDial *>(w);
}

// Scroll areas other than QScrollArea (lists, views) hold no controls of the form.
bool hasFormChildren(QWidget *w)
{
    if (isInputControl(w))
        return false;
    // A QScrollArea is walked, since its content widget holds form controls. Other scroll areas,
    // such as list and item views, are neither walked nor saved, because they are not input
    // controls either. Plain widgets such as labels and push buttons return true: they are walked
    // for children but never saved themselves.
    if (qobject_cast<QAbstractScrollArea *>(w) && !qobject_cast<QScrollArea *>(w))
        return false;
    return true;
}

QString clipText(const QString &text) { return text.left(MaxSavedTextLength); }

void saveValue(const QString &name, QWidget *w, QSettings &s)
{
    if (auto *dt = qobject_cast<QDateTimeEdit *>(w))
        s.setValue(name, dt->dateTime());
    else if (auto *sb = qobject_cast<QSpinBox *>(w))
        s.setValue(name, sb->value());
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w))
        s.setValue(name, ds->value());
    else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        // A read-only edit writes nothing, so any value saved earlier under that name stays in the
        // store.
        if (!le->isReadOnly())
            s.setValue(name, clipText(le->text()));
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        if (!pe->isReadOnly())
            s.setValue(name, clipText(pe->toPlainText()));
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        if (!te->isReadOnly())
            s.setValue(name, clipText(te->toPlainText()));
    } else if (auto *cb = qobject_cast<QComboBox *>(w))
        s.setValue(name, cb->currentIndex());
    else if (auto *ab = qobject_cast<QAbstractButton *>(w))
        s.setValue(name, ab->isChecked());
    else if (auto *sl = qobject_cast<QAbstractSlider *>(w))
        s.setValue(name, sl->value());
}

// The value is read through its text, so both a stored integer and INI text such as " 12 " work.
// Text such as "12.5" or "abc" fails and leaves *out unchanged.
bool readInt(const QVariant &v, int *out)
{
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    if (ok)
        *out = value;
    return ok;
}

bool readBool(const QVariant &v, bool *out)
{
    // A real Boolean is taken directly. Otherwise only "true", "1", "false" and "0" are accepted,
    // in any case, so "yes" is rejected and the control keeps its state.
    if (v.metaType().id() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

void loadValue(const QString &name, QWidget *w, QSettings &s)
{
    // A missing key leaves the control at its current (designed) value.
    if (!s.contains(name))
        return;
    const QVariant v = s.value(name);
    int i = 0;
    bool b = false;
    if (auto *dt = qobject_cast<QDateTimeEdit *>(w)) {
        const QDateTime value = v.toDateTime();
        // A stored value that does not convert to a valid date and time is ignored.
        if (value.isValid())
            dt->setDateTime(value);
    } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
        if (readInt(v, &i))
            sb->setValue(i);
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
        bool ok = false;
        // Text that does not parse as a number leaves the spin box unchanged.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            ds->setValue(d);
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        if (!le->isReadOnly())
            le->setText(clipText(v.toString()));
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        if (!pe->isReadOnly())
            pe->setPlainText(clipText(v.toString()));
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        if (!te->isReadOnly())
            te->setPlainText(clipText(v.toString()));
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // An out-of-range index falls back to the first item. With 3 items a saved 5 or -1 gives
        // 0; an empty combo gets -1, meaning no selection.
        if (readInt(v, &i))
            cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : (cb->count() > 0 ? 0 : -1));
    } else if (auto *ab = qobject_cast<QAbstractButton *>(w)) {
        // An exclusive radio button cannot be unchecked directly: checking
        // its saved sibling unchecks it.
        if (readBool(v, &b) && (b || !ab->autoExclusive()))
            ab->setChecked(b);
    } else if (auto *sl = qobject_cast<QAbstractSlider *>(w)) {
        if (readInt(v, &i))
            sl->setValue(i);
    }
}

// The Tag check comes first, so a tagged widget's whole subtree is skipped. Qt's internal "qt_"
// widgets are walked with the unchanged prefix and add no name part. For example, prefix "Main",
// container "grp" and edit "edt" give "Main.grp.edt", while an edit inside a qt_ viewport under
// "Main" gives "Main.edt".
template <class Apply> void walk(const QString &prefix, QWidget *control, Apply apply)
{
    for (QWidget *child : childControls(control)) {
        if (ControlTag(child) == NoSaveTag)
            continue;
        if (isQtInternal(child)) {
            walk(prefix, child, apply);
            continue;
        }
        // An unnamed container still adds a part, but an empty one: "Main" plus an unnamed box
        // holding "edt" gives "Main..edt".
        const QString name = prefix + QLatin1Char('.') + child->objectName();
        if (hasFormChildren(child))
            walk(name, child, apply);
        else if (isInputControl(child) && !child->objectName().isEmpty())
            apply(name, child);
    }
}

} // namespace

// The key's INI files are screened before QSettings reads them.
TParamsKey::TParamsKey()
    : QSettings(ScreenUserSettings(QStringLiteral("QV"), QStringLiteral("Tests")), QStringLiteral("Tests"))
{
    // The group stays open for the object's whole life, so every key used by the load and save
    // functions lies under it.
    beginGroup(QStringLiteral("Kelvar/A4/Param"));
}

// A store that holds no keys under the group, as on a first run, also returns false, the same as a
// store that failed to read.
bool TParamsKey::OpenedForReading() const { return status() == QSettings::NoError && !allKeys().isEmpty(); }

// toInt on a missing property gives 0, so untagged controls have Tag 0.
int ControlTag(const QWidget *control) { return control->property(TagProperty).toInt(); }

void SetControlTag(QWidget *control, int tag) { control->setProperty(TagProperty, tag); }

void SaveControlParams(const QString &prefix, QWidget *control, QSettings &settings)
{
    walk(prefix, control, [&](const QString &name, QWidget *w) { saveValue(name, w, settings); });
}

void LoadControlParams(const QString &prefix, QWidget *control, QSettings &settings)
{
    walk(prefix, control, [&](const QString &name, QWidget *w) { loadValue(name, w, settings); });
}
