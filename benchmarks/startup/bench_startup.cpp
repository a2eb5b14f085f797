// Start-up of the test bench: time from process start to the first painted
// main window, and the peak memory at that moment, against a floor: a bare Qt
// window holding the same number of widgets, built by this program itself
// (run as a child with --floor N).
//
// Both run offscreen with a throw-away settings and data folder. KelvarTst
// reports its widget count and peak memory on stdout when started with
// KELVAR_STARTUP_PROBE set; the time is measured here, from starting the
// child process to reading that line.
//
//   bench_startup [runs]      (default 7 runs of each)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct TSample
{
    double ms = 0;
    long widgets = 0;
    long peakKb = 0;
};

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The floor: a main window with exactly `count` widgets (itself included),
// labels, edits and buttons in a grid; reports like KelvarTst's probe.
int runFloor(int argc, char **argv, int count)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *central = new QWidget;
    auto *grid = new QGridLayout(central);
    window.setCentralWidget(central);
    for (int i = 0; window.findChildren<QWidget *>().size() + 1 < count; ++i) {
        QWidget *w = nullptr;
        switch (i % 3) {
        case 0: w = new QLabel(QStringLiteral("Поле %1:").arg(i)); break;
        case 1: w = new QLineEdit(QString::number(i)); break;
        default: w = new QPushButton(QStringLiteral("Кнопка %1").arg(i)); break;
        }
        grid->addWidget(w, i / 3, i % 3);
    }
    window.resize(745, 510);
    struct TProbe : QObject
    {
        QWidget *window;
        bool done = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o == window && e->type() == QEvent::Paint && !done) {
                done = true;
                QTimer::singleShot(0, qApp, [this] {
                    std::printf("KELVAR_STARTUP widgets=%lld peak_kb=%ld\n",
                                static_cast<long long>(window->findChildren<QWidget *>().size() + 1), peakMemoryKb());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
            return false;
        }
    } probe;
    probe.window = &window;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

bool runOnce(const QString &program, const QStringList &args, const QProcessEnvironment &env, TSample *sample)
{
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    child.start(program, args);
    QByteArray out;
    while (!out.contains('\n')) {
        if (!child.waitForReadyRead(30000))
            break;
        out += child.readAllStandardOutput();
    }
    sample->ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("KELVAR_STARTUP widgets=(\\d+) peak_kb=(\\d+)"))
                       .match(QString::fromLatin1(out));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "bench_startup: %s gave no start-up report\n%s\n", qPrintable(program),
                     child.readAllStandardError().constData());
        return false;
    }
    sample->widgets = m.captured(1).toLong();
    sample->peakKb = m.captured(2).toLong();
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void print(const char *name, const QList<TSample> &samples)
{
    QList<double> ms, kb;
    for (const TSample &s : samples) {
        ms << s.ms;
        kb << s.peakKb;
    }
    std::printf("%-22s widgets %5ld   start-up median %7.1f ms (min %7.1f)   peak memory median %7.0f kB\n", name,
                samples.value(0).widgets, median(ms), *std::min_element(ms.begin(), ms.end()), median(kb));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--floor") == 0)
        return runFloor(argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? qMax(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("KELVAR_STARTUP_PROBE"), QStringLiteral("1"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString bench = QCoreApplication::applicationDirPath() + QStringLiteral("/KelvarTst");

    QList<TSample> kelvar, floor;
    for (int i = 0; i < runs; ++i) {
        TSample s;
        if (!runOnce(bench, {}, env, &s))
            return 1;
        kelvar << s;
    }
    const QStringList floorArgs{QStringLiteral("--floor"), QString::number(kelvar.first().widgets)};
    for (int i = 0; i < runs; ++i) {
        TSample s;
        if (!runOnce(QCoreApplication::applicationFilePath(), floorArgs, env, &s))
            return 1;
        floor << s;
    }
    std::printf("start-up to the first painted main window, offscreen, %d runs each\n", runs);
    print("KelvarTst", kelvar);
    print("floor (bare Qt window)", floor);
    return 0;
}
