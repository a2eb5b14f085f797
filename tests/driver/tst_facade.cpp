#include "RecordingDriver.h"
#include "untDriver.h"

#include <QtTest>

class TestFacade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void correctTableNumber();
};

void TestFacade::correctTableNumber()
{
    auto rec = std::make_shared<TRecordingDriver>();
    rec->setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, 14);
    TDriver d(rec);
    QCOMPARE(d.CorrectTableNumber(17), 17);
    QVERIFY(rec->log().isEmpty());
    QCOMPARE(d.CorrectTableNumber(18), 14);
    COMPARE_CALLS(rec->log(), (QStringList{"ModelParamNumber=72", "ReadModelParamValue()"}));
}

QTEST_GUILESS_MAIN(TestFacade)
#include "tst_facade.moc"
