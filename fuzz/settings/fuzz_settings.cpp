// The saved control values: a settings file (INI, as on Linux) of any
// content, screened as the test bench's settings key screens it, then
// loaded into a form with every kind of control the walk knows. A file the
// screen lets through never makes QSettings crash or allocate without
// limit, and loading never puts a control outside what it can show.

#include "FuzzSupport.h"
#include "common/ControlParams.h"
#include "common/SettingsScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

struct TForm
{
    QWidget root;
    QLineEdit *edt = new QLineEdit(&root);
    QPlainTextEdit *mem = new QPlainTextEdit(&root);
    QTextEdit *txt = new QTextEdit(&root);
    QSpinBox *se = new QSpinBox(&root);
    QDoubleSpinBox *dse = new QDoubleSpinBox(&root);
    QComboBox *cb = new QComboBox(&root);
    QCheckBox *chk = new QCheckBox(&root);
    QGroupBox *grp = new QGroupBox(&root);
    QRadioButton *rb1 = new QRadioButton(grp);
    QRadioButton *rb2 = new QRadioButton(grp);
    QSlider *sl = new QSlider(&root);
    QDial *dial = new QDial(&root);
    QDateTimeEdit *dte = new QDateTimeEdit(&root);

    TForm()
    {
        const std::pair<QWidget *, const char *> names[] = {
            {edt, "edtText"}, {mem, "memText"},    {txt, "txtText"},  {se, "seValue"},  {dse, "dseValue"},
            {cb, "cbChoice"}, {chk, "chkFlag"},    {grp, "grpRadio"}, {rb1, "rbFirst"}, {rb2, "rbSecond"},
            {sl, "slValue"},  {dial, "dialValue"}, {dte, "dteWhen"}};
        for (const auto &n : names)
            n.first->setObjectName(QLatin1String(n.second));
        root.setObjectName(QStringLiteral("fmFuzz"));
        se->setRange(-5, 500);
        dse->setRange(0, 99.5);
        cb->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        sl->setRange(0, 10);
        dial->setRange(-3, 3);
    }
};

QTemporaryDir *g_dir = nullptr;
TForm *g_form = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    g_form = new TForm;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file of its own for each input: QSettings keeps what it parsed of a
    // file name and may not notice a rewrite within the same second.
    static int serial = 0;
    const QString path = g_dir->filePath(QStringLiteral("%1.conf").arg(++serial));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (SettingsFileIsSafe(path)) {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.status() == QSettings::NoError && !settings.allKeys().isEmpty())
            LoadControlParams(g_form->root.objectName(), &g_form->root, settings);
    }
    QFile::remove(path);

    const TForm &f = *g_form;
    FUZZ_CHECK(f.edt->text().size() <= MaxSavedTextLength);
    FUZZ_CHECK(f.mem->toPlainText().size() <= MaxSavedTextLength);
    FUZZ_CHECK(f.se->value() >= -5 && f.se->value() <= 500);
    FUZZ_CHECK(f.dse->value() >= 0 && f.dse->value() <= 99.5);
    FUZZ_CHECK(f.cb->currentIndex() >= 0 && f.cb->currentIndex() < 3);
    FUZZ_CHECK(f.sl->value() >= 0 && f.sl->value() <= 10);
    FUZZ_CHECK(f.dial->value() >= -3 && f.dial->value() <= 3);
    FUZZ_CHECK(!(f.rb1->isChecked() && f.rb2->isChecked()));
    return 0;
}
