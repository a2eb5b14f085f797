// Saving and restoring the input controls of a form.

#include "bench/shell/untControls.h"
#include "common/ControlParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form with one control of each saved kind, some inside containers.
class TForm : public QWidget
{
public:
    QSpinBox *seCount;
    QDoubleSpinBox *seRate;
    QLineEdit *edtName;
    QLineEdit *edtReadOnly;
    QLineEdit *edtUnnamed;
    QPlainTextEdit *memText;
    QComboBox *cbMode;
    QCheckBox *chkFlag;
    QCheckBox *chkKept;
    QRadioButton *rbFirst;
    QRadioButton *rbSecond;
    QDateTimeEdit *dtpWhen;
    QSlider *tbLevel;
    QLineEdit *edtInTab;

    TForm()
    {
        // The form's object name does not appear in the keys: valueNames expects every key to
        // start with the name given to SaveControlParams, here "fmMain".
        setObjectName(QStringLiteral("fmTest"));
        auto *layout = new QVBoxLayout(this);
        seCount = NewControl<QSpinBox>(this, "seCount");
        // The maximum of 1000 is what the "spin out of range" row relies on: a saved 5000 is
        // expected to end up as 1000.
        seCount->setRange(0, 1000);
        seRate = NewControl<QDoubleSpinBox>(this, "seRate");
        edtName = NewEdit(this, "edtName");
        // The text "shown" is the design value; roundTrip expects it back after load, and
        // valueNames lists no key for this edit.
        edtReadOnly = NewEdit(this, "edtReadOnly", QStringLiteral("shown"), true);
        // This edit has no object name, so it gets no key and keeps its empty text after load,
        // even though fill sets "x".
        edtUnnamed = new QLineEdit(this);
        memText = NewControl<QPlainTextEdit>(this, "memText");
        cbMode = NewControl<QComboBox>(this, "cbMode");
        // Three items make index 2 a valid saved value, while 9 and -1 fall outside the list.
        cbMode->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto *gbOptions = NewGroupBox(this, "gbOptions", QStringLiteral("Options"));
        auto *options = new QVBoxLayout(gbOptions);
        chkFlag = NewCheckBox(gbOptions, "chkFlag", QStringLiteral("Flag"));
        rbFirst = NewControl<QRadioButton>(gbOptions, "rbFirst");
        rbSecond = NewControl<QRadioButton>(gbOptions, "rbSecond");
        // The design checks rbFirst, so loading must also clear it when rbSecond comes back
        // checked.
        rbFirst->setChecked(true);
        for (QWidget *w : std::initializer_list<QWidget *>{chkFlag, rbFirst, rbSecond})
            options->addWidget(w);
        // A container marked "do not save": it and its children keep their design.
        auto *pnlKept = NewControl<QWidget>(this, "pnlKept");
        // The tag covers the whole container: chkKept, its child, has no key and stays unchecked
        // after load.
        SetControlTag(pnlKept, NoSaveTag);
        chkKept = NewCheckBox(pnlKept, "chkKept", QStringLiteral("Kept"));
        dtpWhen = NewControl<QDateTimeEdit>(this, "dtpWhen");
        tbLevel = NewControl<QSlider>(this, "tbLevel");
        // A control on a tab, inside an unnamed scroll area.
        auto *tabs = NewControl<QTabWidget>(this, "PageControl");
        // The scroll area has no name and adds the empty part in "PageControl..fmInner". Its
        // viewport and the tab widget's inner widgets add nothing.
        auto *sheet = new QScrollArea;
        sheet->setWidgetResizable(true);
        // This widget is created without a parent; setWidget below hands it to the scroll area.
        auto *inner = NewControl<QWidget>(nullptr, "fmInner");
        edtInTab = NewEdit(inner, "edtInTab");
        sheet->setWidget(inner);
        tabs->addTab(sheet, QStringLiteral("Tab"));
        for (QWidget *w : std::initializer_list<QWidget *>{seCount, seRate, edtName, edtReadOnly, edtUnnamed, memText,
                                                           cbMode, gbOptions, pnlKept, dtpWhen, tbLevel, tabs})
            layout->addWidget(w);
    }

    // Sets a value that differs from the design on every control, including the ones that must not
    // be saved. That way a skipped control shows up as a design value after load.
    void fill()
    {
        seCount->setValue(42);
        seRate->setValue(1.25);
        edtName->setText(QStringLiteral("Касса 1"));
        edtReadOnly->setText(QStringLiteral("result"));
        edtUnnamed->setText(QStringLiteral("x"));
        memText->setPlainText(QStringLiteral("line 1\nline 2"));
        cbMode->setCurrentIndex(2);
        chkFlag->setChecked(true);
        chkKept->setChecked(true);
        rbSecond->setChecked(true);
        dtpWhen->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5)));
        tbLevel->setValue(7);
        edtInTab->setText(QStringLiteral("in tab"));
    }
};

} // namespace

class TestControlParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip();
    void valueNames();
    void damagedValues_data();
    void damagedValues();
    void longText();

private:
    // Holds the per-test INI files and deletes them with the directory when the test object is
    // destroyed.
    QTemporaryDir FDir;
    std::unique_ptr<QSettings> FSettings;
};

void TestControlParams::init()
{
    // A new file each time: QSettings caches what it read per file name.
    static int n = 0;
    // The counter gives params1.ini, params2.ini and so on, one new file for each test function.
    FSettings =
        std::make_unique<QSettings>(FDir.filePath(QStringLiteral("params%1.ini").arg(++n)), QSettings::IniFormat);
}

void TestControlParams::roundTrip()
{
    TForm saved;
    saved.fill();
    SaveControlParams(QStringLiteral("fmMain"), &saved, *FSettings);
    // Writes the values to disk so that the second QSettings below reads them from the file, not
    // from this object.
    FSettings->sync();

    // A separate reader proves the values survive the file, which is what a later run of the
    // program would see.
    QSettings reread(FSettings->fileName(), QSettings::IniFormat);
    TForm loaded;
    LoadControlParams(QStringLiteral("fmMain"), &loaded, reread);
    QCOMPARE(loaded.seCount->value(), 42);
    QCOMPARE(loaded.seRate->value(), 1.25);
    QCOMPARE(loaded.edtName->text(), QStringLiteral("Касса 1"));
    QCOMPARE(loaded.memText->toPlainText(), QStringLiteral("line 1\nline 2"));
    QCOMPARE(loaded.cbMode->currentIndex(), 2);
    QVERIFY(loaded.chkFlag->isChecked());
    QVERIFY(loaded.rbSecond->isChecked());
    QVERIFY(!loaded.rbFirst->isChecked());
    QCOMPARE(loaded.dtpWhen->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5)));
    QCOMPARE(loaded.tbLevel->value(), 7);
    QCOMPARE(loaded.edtInTab->text(), QStringLiteral("in tab"));
    // Not saved: read-only edits, unnamed controls, anything under Tag 1000.
    QCOMPARE(loaded.edtReadOnly->text(), QStringLiteral("shown"));
    QVERIFY(loaded.edtUnnamed->text().isEmpty());
    QVERIFY(!loaded.chkKept->isChecked());
}

// Names follow the container path; an unnamed container adds an empty part;
// Qt's own inner widgets add nothing.
void TestControlParams::valueNames()
{
    TForm form;
    // The form is saved unfilled, so keys are written for design values too.
    SaveControlParams(QStringLiteral("fmMain"), &form, *FSettings);
    QStringList keys = FSettings->allKeys();
    // allKeys gives no fixed order; sorting makes the comparison independent of it.
    keys.sort();
    QCOMPARE(keys,
             (QStringList{"fmMain.PageControl..fmInner.edtInTab", "fmMain.cbMode", "fmMain.dtpWhen", "fmMain.edtName",
                          "fmMain.gbOptions.chkFlag", "fmMain.gbOptions.rbFirst", "fmMain.gbOptions.rbSecond",
                          "fmMain.memText", "fmMain.seCount", "fmMain.seRate", "fmMain.tbLevel"}));
}

// Values that do not fit the control leave it as designed; a combo index
// outside the list selects the first item.
void TestControlParams::damagedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // comboIndex and count are the expected control values after load, not the values written.
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<int>("count");
    // An index of 9 is outside the three items and selects item 0. A non-number in the "combo not
    // a number" row keeps the design index 1.
    QTest::newRow("combo beyond the list") << "fmMain.cbMode"
                                           << "9" << 0 << 5;
    QTest::newRow("combo negative") << "fmMain.cbMode"
                                    << "-1" << 0 << 5;
    QTest::newRow("combo not a number") << "fmMain.cbMode"
                                        << "x" << 1 << 5;
    QTest::newRow("spin not a number") << "fmMain.seCount"
                                       << "many" << 1 << 5;
    // Unlike the other rows, an out-of-range number is expected to be clamped to the maximum of
    // 1000 rather than ignored.
    QTest::newRow("spin out of range") << "fmMain.seCount"
                                       << "5000" << 1 << 1000;
}

void TestControlParams::damagedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, comboIndex);
    QFETCH(int, count);
    TForm form;
    // Design values of 1 and 5 differ from the controls' defaults, so "left as designed" can be
    // told apart from a reset.
    form.cbMode->setCurrentIndex(1);
    form.seCount->setValue(5);
    // Only one key is written per row; the other control has nothing saved and must keep its
    // design value.
    FSettings->setValue(name, value);
    LoadControlParams(QStringLiteral("fmMain"), &form, *FSettings);
    QCOMPARE(form.cbMode->currentIndex(), comboIndex);
    QCOMPARE(form.seCount->value(), count);
}

void TestControlParams::longText()
{
    TForm form;
    // The 5000 characters are expected to be cut to exactly MaxSavedTextLength when saved.
    form.memText->setPlainText(QString(5000, QLatin1Char('x')));
    SaveControlParams(QStringLiteral("fmMain"), &form, *FSettings);
    QCOMPARE(FSettings->value(QStringLiteral("fmMain.memText")).toString().size(), MaxSavedTextLength);
}

// QTEST_MAIN creates the application and runs each private slot, calling init before every test
// function.
QTEST_MAIN(TestControlParams)
#include "tst_controlparams.moc"
