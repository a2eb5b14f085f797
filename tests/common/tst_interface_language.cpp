// Qt's share of the interface language: Qt's own texts (standard buttons of
// questions and button boxes, the edit fields' context menu) and the dates,
// numbers, date edits and calendar follow the language the program applies.

#include "common/InterfaceLanguage.h"

#include "TestSupport.h"
#include "common/Questions.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TInterfaceLanguage)

namespace {

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

QStringList ButtonTexts(const QDialogButtonBox &box, std::initializer_list<QDialogButtonBox::StandardButton> buttons)
{
    QStringList texts;
    for (const auto button : buttons)
        texts << Plain(box.button(button)->text());
    return texts;
}

// The buttons a Yes/No question shows, read from the real message box.
QStringList QuestionButtonTexts()
{
    QStringList texts;
    TModalDialogAnswer answer([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        if (!box)
            return;
        texts << Plain(box->button(QMessageBox::Yes)->text()) << Plain(box->button(QMessageBox::No)->text());
        box->button(QMessageBox::No)->click();
    });
    AskYesNo(nullptr, QStringLiteral("Внимание"), QStringLiteral("Закрыть?"));
    return texts;
}

} // namespace

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT

private slots:
    void qtTexts_data();
    void qtTexts();
    void dates_data();
    void dates();
    void plainCLocaleKeepsDigits();
};

void TestInterfaceLanguage::qtTexts_data()
{
    QTest::addColumn<TInterfaceLanguage>("language");
    QTest::addColumn<QStringList>("boxButtons");
    QTest::addColumn<QStringList>("questionButtons");
    QTest::addColumn<bool>("cyrillicMenu");
    QTest::newRow("Russian") << TInterfaceLanguage::Russian << QStringList{R("Отмена"), R("Да"), R("Нет")}
                             << QStringList{R("Да"), R("Нет")} << true;
    // After the Russian row: switching drops the Russian translation again.
    QTest::newRow("English") << TInterfaceLanguage::English
                             << QStringList{QStringLiteral("Cancel"), QStringLiteral("Yes"), QStringLiteral("No")}
                             << QStringList{QStringLiteral("Yes"), QStringLiteral("No")} << false;
}

void TestInterfaceLanguage::qtTexts()
{
    QFETCH(TInterfaceLanguage, language);
    QFETCH(QStringList, boxButtons);
    QFETCH(QStringList, questionButtons);
    QFETCH(bool, cyrillicMenu);

    // Qt's Russian texts come with the system's Qt translations.
    QVERIFY(ApplyInterfaceLanguage(language));

    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(ButtonTexts(box, {QDialogButtonBox::Cancel, QDialogButtonBox::Yes, QDialogButtonBox::No}), boxButtons);
    QCOMPARE(QuestionButtonTexts(), questionButtons);

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList actions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            actions << action->text();
    QVERIFY(!actions.isEmpty());
    for (const QString &action : actions)
        QVERIFY2(HasCyrillic(action) == cyrillicMenu, qPrintable(action));
}

void TestInterfaceLanguage::dates_data()
{
    QTest::addColumn<TInterfaceLanguage>("language");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("amount");
    QTest::newRow("Russian") << TInterfaceLanguage::Russian << QStringLiteral("13.12.2026")
                             << QStringLiteral("13.12.2026 09:05:07") << QStringLiteral("1234,50");
    QTest::newRow("English") << TInterfaceLanguage::English << QStringLiteral("13/12/2026")
                             << QStringLiteral("13/12/2026 09:05:07") << QStringLiteral("1234.50");
}

void TestInterfaceLanguage::dates()
{
    QFETCH(TInterfaceLanguage, language);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, amount);

    ApplyInterfaceLanguage(language);
    const QDate day(2026, 12, 13);
    const QDateTime moment(day, QTime(9, 5, 7));
    QCOMPARE(InterfaceDateText(day), date);
    QCOMPARE(InterfaceDateTimeSecsText(moment), dateTime);
    QCOMPARE(InterfaceDateTimeText(moment), dateTime.left(dateTime.size() - 3));
    // What Qt writes with the default locale matches: the short date of a
    // report and a date edit that was given no format of its own.
    QCOMPARE(QLocale().toString(day, QLocale::ShortFormat), date);
    QDateEdit edit(day);
    QCOMPARE(edit.text(), date);
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), amount);

    // The calendar names the month in the language.
    QCalendarWidget calendar;
    QCOMPARE(HasCyrillic(calendar.locale().standaloneMonthName(12)), language == TInterfaceLanguage::Russian);
}

void TestInterfaceLanguage::plainCLocaleKeepsDigits()
{
    // The plain C locale writes "13 Dec 2026"; the interface keeps digits.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(InterfaceDateText(QDate(2026, 12, 13)), QStringLiteral("13.12.2026"));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
