// Questions to the user: the box each kind shows (buttons, default answer,
// icon, texts) and the answer it returns, and the hook that answers in place
// of the user.

#include "Questions.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(TQuestionKind)

namespace {

// Asks the question of the given kind with the same title and text.
bool Ask(TQuestionKind kind, QWidget *parent, bool defaultAnswer)
{
    const QString title = QStringLiteral("Внимание");
    const QString text = QStringLiteral("Первая строка\r\nвторая");
    switch (kind) {
    case TQuestionKind::OkCancel:
        return AskOkCancel(parent, title, text, !defaultAnswer);
    case TQuestionKind::YesNo:
        return AskYesNo(parent, title, text, !defaultAnswer);
    case TQuestionKind::Information:
        break;
    }
    ShowInformation(parent, title, text);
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

    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto ok = TQuestionKind::OkCancel;
    const auto yn = TQuestionKind::YesNo;
    QTest::newRow("OK default, Enter") << ok << true << true << okCancel << int(QMessageBox::Ok)
                                       << int(QMessageBox::Warning) << true;
    QTest::newRow("Cancel default, Enter") << ok << false << true << okCancel << int(QMessageBox::Cancel)
                                           << int(QMessageBox::Warning) << false;
    QTest::newRow("Cancel default, OK pressed") << ok << false << false << okCancel << int(QMessageBox::Cancel)
                                                << int(QMessageBox::Warning) << true;
    QTest::newRow("Yes default, Enter") << yn << true << true << yesNo << int(QMessageBox::Yes)
                                        << int(QMessageBox::Question) << true;
    QTest::newRow("No default, Enter") << yn << false << true << yesNo << int(QMessageBox::No)
                                       << int(QMessageBox::Question) << false;
    QTest::newRow("Yes default, No pressed") << yn << true << false << yesNo << int(QMessageBox::Yes)
                                             << int(QMessageBox::Question) << false;
    QTest::newRow("information") << TQuestionKind::Information << true << true << int(QMessageBox::Ok)
                                 << int(QMessageBox::Ok) << int(QMessageBox::Information) << true;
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
    bool seen = false;
    QString seenName;
    QMessageBox::StandardButtons seenButtons;
    int seenDefault = 0;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QString seenTitle, seenText;
    QObject *seenParent = nullptr;
    // The box's exec loop runs the zero timer.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        seenName = box->objectName();
        seenButtons = box->standardButtons();
        seenDefault = box->standardButton(box->defaultButton());
        seenIcon = box->icon();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenParent = box->parent();
        if (pressDefault) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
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
    QCOMPARE(seenText, QStringLiteral("Первая строка\nвторая"));
    QCOMPARE(result, answer);
}

void TestQuestions::hookAnswers_data()
{
    QTest::addColumn<TQuestionKind>("kind");
    QTest::addColumn<bool>("defaultAnswer");
    QTest::addColumn<bool>("hookAnswer");
    QTest::addColumn<bool>("answer");

    QTest::newRow("OK/Cancel answered OK") << TQuestionKind::OkCancel << false << true << true;
    QTest::newRow("OK/Cancel answered Cancel") << TQuestionKind::OkCancel << true << false << false;
    QTest::newRow("Yes/No answered No") << TQuestionKind::YesNo << true << false << false;
    QTest::newRow("information") << TQuestionKind::Information << true << false << true;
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
    SetQuestionHook({});

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).Kind, kind);
    QCOMPARE(asked.at(0).Title, QStringLiteral("Внимание"));
    QCOMPARE(asked.at(0).Text, QStringLiteral("Первая строка\nвторая"));
    QCOMPARE(asked.at(0).DefaultAnswer, defaultAnswer);
    QCOMPARE(result, answer);
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
