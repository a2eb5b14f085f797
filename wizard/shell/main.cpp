#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("fmMain"));
    window.setWindowTitle(QStringLiteral("Мастер фискализации"));
    window.resize(700, 500);
    window.show();
    return app.exec();
}
