// Questions to the user: the box each kind shows (buttons, default answer,
// icon, texts) and the answer it returns, the hook that answers in place
// of the user, and the general error report shown as an error notice.

#include "common/Questions.h"

#include "TestSupport.h"
#include "common/ErrorReport.h"
#include "driver/TarvoError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

// Lets TQuestionKind be a QTest data column.
Q_DECLARE_METATYPE(TQuestionKind)

namespace {

// Asks the question of the given kind with the same title and text.
bool Ask(TQuestionKind kind, QWidget *parent, bool defaultAnswer)
{
    const QString title = QStringLiteral("Внимание");
    const QString text = QStringLiteral("Первая строка\r\nвторая");
    switch (kind) {
    case TQuestionKind::OkCancel:
        // The last argument is the inverse of defaultAnswer. The box rows show that defaultAnswer
        // true then makes OK or Yes the default button.
        return AskOkCancel(parent, title, text, !defaultAnswer);
    case TQuestionKind::YesNo:
        return AskYesNo(parent, title, text, !defaultAnswer);
    case TQuestionKind::Information:
        ShowInformation(parent, title, text);
        break;
    case TQuestionKind::Warning:
        ShowWarning(parent, title, text);
        break;
    case TQuestionKind::Critical:
        ShowCritical(parent, title, text);
        break;
    }
    // The notices return nothing, so Ask reports true for them, which matches their rows' answer
    // of true.
    return true;
}

} // namespace

class TestQuestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void box_data();
    void box();
    void hookAnswers_data();
    void hookAnswers();
    void hooksNest();
    void errorReportIsAnErrorNotice();
};

void TestQuestions::box_data()
{
    QTest::addColumn<TQuestionKind>("kind");
    QTest::addColumn<bool>("defaultAnswer");
    QTest::addColumn<bool>("pressDefault");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("answer");

    // The button sets and icons are kept as plain ints. okCancel is the OR of the two flags.
    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto ok = TQuestionKind::OkCancel;
    const auto yn = TQuestionKind::YesNo;
    QTest::newRow("OK default, Enter") << ok << true << true << okCancel << int(QMessageBox::Ok)
                                       << int(QMessageBox::Warning) << true;
    QTest::newRow("Cancel default, Enter")
        << ok << false << true << okCancel << int(QMessageBox::Cancel) << int(QMessageBox::Warning) << false;
    // The click goes to the button that is not the default, which is OK, so the answer is true.
    QTest::newRow("Cancel default, OK pressed")
        << ok << false << false << okCancel << int(QMessageBox::Cancel) << int(QMessageBox::Warning) << true;
    QTest::newRow("Yes default, Enter") << yn << true << true << yesNo << int(QMessageBox::Yes)
                                        << int(QMessageBox::Question) << true;
    QTest::newRow("No default, Enter") << yn << false << true << yesNo << int(QMessageBox::No)
                                       << int(QMessageBox::Question) << false;
    QTest::newRow("Yes default, No pressed")
        << yn << true << false << yesNo << int(QMessageBox::Yes) << int(QMessageBox::Question) << false;
    // A notice has a single Ok button that is also the default. Enter presses it.
    QTest::newRow("information") << TQuestionKind::Information << true << true << int(QMessageBox::Ok)
                                 << int(QMessageBox::Ok) << int(QMessageBox::Information) << true;
    QTest::newRow("warning") << TQuestionKind::Warning << true << true << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                             << int(QMessageBox::Warning) << true;
    QTest::newRow("error") << TQuestionKind::Critical << true << true << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                           << int(QMessageBox::Critical) << true;
}

// The box is a named child of the parent with the kind's buttons and icon,
// the default answer on Enter, and "\r\n" shown as a line break.
void TestQuestions::box()
{
    QFETCH(TQuestionKind, kind);
    QFETCH(bool, defaultAnswer);
    QFETCH(bool, pressDefault);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, icon);
    QFETCH(bool, answer);

    QWidget parent;
    // The callback fills these while the box is shown, and the checks run after Ask returns.
    bool seen = false;
    QString seenName;
    QMessageBox::StandardButtons seenButtons;
    int seenDefault = 0;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QString seenTitle, seenText;
    QObject *seenParent = nullptr;
    TModalDialogAnswer answerBox([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        // Widgets other than message boxes are ignored.
        if (!box)
            return;
        seen = true;
        seenName = box->objectName();
        seenButtons = box->standardButtons();
        // Maps the default button back to its enum value so it can be compared with the int
        // column.
        seenDefault = box->standardButton(box->defaultButton());
        seenIcon = box->icon();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenParent = box->parent();
        if (pressDefault) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // Clicks every button but the default. With two buttons, that is exactly the other
            // one.
            for (QAbstractButton *button : box->buttons())
                if (button != box->defaultButton())
                    button->click();
        }
    });
    const bool result = Ask(kind, &parent, defaultAnswer);

    QVERIFY(seen);
    QCOMPARE(seenName, QStringLiteral("mbQuestion"));
    QCOMPARE(seenParent, &parent);
    QCOMPARE(int(seenButtons), buttons);
    QCOMPARE(seenDefault, defaultButton);
    QCOMPARE(int(seenIcon), icon);
    QCOMPARE(seenTitle, QStringLiteral("Внимание"));
    // The question's "\r\n" is shown as a single "\n".
    QCOMPARE(seenText, QStringLiteral("Первая строка\nвторая"));
    QCOMPARE(result, answer);
}

void TestQuestions::hookAnswers_data()
{
    QTest::addColumn<TQuestionKind>("kind");
    QTest::addColumn<bool>("defaultAnswer");
    QTest::addColumn<bool>("hookAnswer");
    QTest::addColumn<bool>("answer");

    // The hook's answer decides OK/Cancel and Yes/No whatever the default is.
    QTest::newRow("OK/Cancel answered OK") << TQuestionKind::OkCancel << false << true << true;
    QTest::newRow("OK/Cancel answered Cancel") << TQuestionKind::OkCancel << true << false << false;
    QTest::newRow("Yes/No answered No") << TQuestionKind::YesNo << true << false << false;
    // Notices return true even when the hook answers false.
    QTest::newRow("information") << TQuestionKind::Information << true << false << true;
    QTest::newRow("warning") << TQuestionKind::Warning << true << false << true;
    QTest::newRow("error") << TQuestionKind::Critical << true << false << true;
}

// While a hook is set no box opens (nothing would answer it): the hook sees
// what the box would show and its answer is the question's.
void TestQuestions::hookAnswers()
{
    QFETCH(TQuestionKind, kind);
    QFETCH(bool, defaultAnswer);
    QFETCH(bool, hookAnswer);
    QFETCH(bool, answer);

    QList<TQuestion> asked;
    SetQuestionHook([&](const TQuestion &question) {
        asked << question;
        return hookAnswer;
    });
    const bool result = Ask(kind, nullptr, defaultAnswer);
    // Cleared before the checks, because a failing QCOMPARE returns early and would leave the hook
    // set for later tests.
    SetQuestionHook({});

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).Kind, kind);
    QCOMPARE(asked.at(0).Title, QStringLiteral("Внимание"));
    QCOMPARE(asked.at(0).Text, QStringLiteral("Первая строка\nвторая"));
    // The hook gets the default answer itself, although Ask passed its inverse to AskOkCancel and
    // AskYesNo.
    QCOMPARE(asked.at(0).DefaultAnswer, defaultAnswer);
    QCOMPARE(result, answer);
}

// Setting a hook gives back the one it replaced, so a hook set for a while
// puts the earlier one back.
void TestQuestions::hooksNest()
{
    QStringList seen;
    const TQuestionHook none = SetQuestionHook([&](const TQuestion &) {
        seen << QStringLiteral("outer");
        return true;
    });
    // No hook was set before, so the first call gives back an empty one.
    QVERIFY(!none);
    const TQuestionHook outer = SetQuestionHook([&](const TQuestion &) {
        seen << QStringLiteral("inner");
        return false;
    });
    // The inner hook answers false, so AskYesNo returns false.
    QVERIFY(!AskYesNo(nullptr, QString(), QString()));
    SetQuestionHook(outer);
    // With the outer hook put back, the answer is true.
    QVERIFY(AskYesNo(nullptr, QString(), QString()));
    // Putting back the empty hook leaves no hook set for the other tests.
    SetQuestionHook(none);
    QCOMPARE(seen, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
}

// The general error report is an error notice with the program's title
// ("Ошибка" unless one is set); the silent abort shows nothing.
void TestQuestions::errorReportIsAnErrorNotice()
{
    TQuestionAnswerer answerer;
    // This report is made before any title is set.
    ShowErrorReport(QStringLiteral("Нет связи"));
    SetErrorReportTitle(QStringLiteral("Мастер"));
    ReportException(std::make_exception_ptr(EDriverError(QStringLiteral("Ошибка 1"))));
    // The abort shows nothing, so only two questions are recorded.
    ReportException(std::make_exception_ptr(EAbort()));
    // Clears the custom title so later reports fall back to "Ошибка".
    SetErrorReportTitle(QString());

    QCOMPARE(answerer.Asked.size(), 2);
    QCOMPARE(answerer.Asked[0].Kind, TQuestionKind::Critical);
    QCOMPARE(answerer.Asked[0].Title, QStringLiteral("Ошибка"));
    QCOMPARE(answerer.Asked[0].Text, QStringLiteral("Нет связи"));
    QCOMPARE(answerer.Asked[1].Kind, TQuestionKind::Critical);
    QCOMPARE(answerer.Asked[1].Title, QStringLiteral("Мастер"));
    QCOMPARE(answerer.Asked[1].Text, QStringLiteral("Ошибка 1"));
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
