// The programs' command line, run as the user runs it: options that end at
// once without a window (no display is given), and the refusals.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

    struct TRun
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    static TRun run(const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display at all: --help and --version must not need one.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), args);
        TRun r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private slots:
    void options_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString version = QStringLiteral(KELVAR_VERSION);
        // Each program with the languages it has texts for: the test bench
        // its Russian source texts and the English catalogue, the wizard
        // Russian only.
        const QList<QPair<QString, QString>> programs = {{QStringLiteral("KelvarTst"), QStringLiteral("ru or en")},
                                                         {QStringLiteral("Regwise"), QStringLiteral("ru")}};
        for (const auto &[program, languages] : programs) {
            const QByteArray p = program.toUtf8();
            QTest::newRow(p + " --version")
                << program << QStringList{"--version"} << 0 << program + ' ' + version << QString();
            QTest::newRow(p + " --help") << program << QStringList{"--help"} << 0 << "--driver <library>" << QString();
            QTest::newRow(p + " help after Qt's option")
                << program << QStringList{"-platform", "offscreen", "-h"} << 0
                << "Interface language for this run: " + languages + '.' << QString();
            QTest::newRow(p + " language in upper case")
                << program << QStringList{"--lang", "RU", "--version"} << 0 << program + ' ' + version << QString();
            QTest::newRow(p + " unknown option")
                << program << QStringList{"--frobnicate"} << 2 << QString() << "Unknown option 'frobnicate'";
            QTest::newRow(p + " bad language") << program << QStringList{"--lang", "de", "--version"} << 2 << QString()
                                               << "--lang takes " + languages + ", not 'de'";
            QTest::newRow(p + " missing driver") << program << QStringList{"--driver", "/nonexistent/libX.so"} << 2
                                                 << QString() << "no driver library at '/nonexistent/libX.so'";
            QTest::newRow(p + " stray argument")
                << program << QStringList{"stray"} << 2 << QString() << "unexpected argument 'stray'";
        }
        // The help's value list and the languages taken agree: the wizard,
        // which has no English texts, neither offers nor takes English.
        QTest::newRow("KelvarTst help lists the languages")
            << "KelvarTst" << QStringList{"--help"} << 0 << "--lang <ru|en>" << QString();
        QTest::newRow("KelvarTst takes English")
            << "KelvarTst" << QStringList{"--lang", "en", "--version"} << 0 << "KelvarTst " + version << QString();
        QTest::newRow("Regwise help lists the languages")
            << "Regwise" << QStringList{"--help"} << 0 << "--lang <ru>" << QString();
        QTest::newRow("Regwise refuses English")
            << "Regwise" << QStringList{"--lang", "en", "--version"} << 2 << QString() << "--lang takes ru, not 'en'";
    }

    void options()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRun r = run(program, args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        if (exitCode == 0)
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }

    // The help names the component the program would load: the bundled
    // one beside the program in a build tree.
    void helpNamesDefaultComponent()
    {
        const TRun r = run(QStringLiteral("KelvarTst"), {QStringLiteral("--help")});
        QString joined = r.out;
        joined.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        QVERIFY2(joined.contains(QDir(QCoreApplication::applicationDirPath()).filePath("libTarvoVirtual.so")),
                 qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
