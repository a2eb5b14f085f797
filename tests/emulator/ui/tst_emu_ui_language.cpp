// The virtual cash register's windows speak the program's language: in
// English every caption, label, button and list entry of the settings
// dialog, the table editor and the tape window is English; in Russian they
// stay as written. The device's own data (table, field and model names,
// result-code descriptions) is not a text of the windows and stays as the
// device holds it.
#include "VirtualDeviceSupport.h"

#include "TestSupport.h"

#include "emulator/ui/EmuTapeWindow.h"
#include "emulator/ui/EmuUiInstall.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace {

// Every text of the window a person reads, except the controls named in
// `deviceData`, which show what the device holds.
QStringList WindowTexts(QWidget *window, const QStringList &deviceData = {})
{
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (deviceData.contains(w->objectName()))
            continue;
        texts << w->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            texts << spin->specialValueText();
    }
    texts.removeAll(QString());
    return texts;
}

QStringList Cyrillic(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts)
        if (HasCyrillic(text))
            found << text;
    return found;
}

} // namespace

class TestEmuUiLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowsFollowTheLanguage_data();
    void windowsFollowTheLanguage();

private:
    QStringList modalWindowTexts(const std::function<int()> &open, const QStringList &deviceData = {});

    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuUiLanguage::initTestCase()
{
    EmuInstallUi(); // the driver's windows, as in the loadable component
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuUiLanguage::init() { m_drv = &m_virtual.Start(); }

void TestEmuUiLanguage::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
    UseCatalogueLanguage("ru");
}

QStringList TestEmuUiLanguage::modalWindowTexts(const std::function<int()> &open, const QStringList &deviceData)
{
    QStringList texts;
    TModalDialogAnswer answer([&](QWidget *shown) {
        texts = WindowTexts(shown, deviceData);
        qobject_cast<QDialog *>(shown)->reject();
    });
    open(); // cancelled: the answer is the device's "cancelled" code
    [&] { QVERIFY2(answer.Opened(), "the window was not shown"); }();
    return texts;
}

void TestEmuUiLanguage::windowsFollowTheLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("English") << QByteArray("en")
                             << QStringList{QStringLiteral("Driver properties"), QStringLiteral("Cash register tables"),
                                            QStringLiteral("Receipt tape of the virtual cash register")};
    QTest::newRow("Russian") << QByteArray("ru")
                             << QStringList{R("Свойства драйвера"), R("Таблицы ККТ"),
                                            R("Чековая лента виртуальной ККТ")};
}

void TestEmuUiLanguage::windowsFollowTheLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, titles);
    QVERIFY(UseCatalogueLanguage(language.constData()));
    const bool english = language == "en";

    // The models' names and a result code's description are the device's.
    const QStringList properties = modalWindowTexts([this] { return m_drv->ShowProperties(); },
                                                    {QStringLiteral("cbModel"), QStringLiteral("lblFaultCodeText")});
    const QStringList tables = modalWindowTexts([this] { return m_drv->ShowTablesDlg(); },
                                                {QStringLiteral("lbTables"), QStringLiteral("lblFieldInfo")});
    TEmuTapeWindow tapeWindow(m_virtual.Path());
    const QStringList tape = WindowTexts(&tapeWindow);

    QCOMPARE((QStringList{properties.value(0), tables.value(0), tape.value(0)}), titles);
    for (const QStringList &texts : {properties, tables, tape}) {
        QVERIFY(texts.size() > 1);
        if (english)
            QVERIFY2(Cyrillic(texts).isEmpty(), qPrintable(Cyrillic(texts).join(QLatin1String(" | "))));
        else
            QVERIFY(!Cyrillic(texts).isEmpty());
    }
}

QTEST_MAIN(TestEmuUiLanguage)
#include "tst_emu_ui_language.moc"
