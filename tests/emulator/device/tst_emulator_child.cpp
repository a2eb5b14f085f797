// The other process of the virtual cash register's sharing test: writes or
// reads one table cell through its own driver object on the memory file
// named by TARVO_VIRTUAL_DB.

#include "driver/Tarvo.h"
#include "emulator/core/VirtualTarvo.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    TTarvo drv(std::make_shared<TVirtualTarvo>());
    drv.setConnectionType(0);
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setTableNumber(1);
    drv.setRowNumber(1);
    drv.setFieldNumber(10);
    if (args.value(1) == QLatin1String("write")) {
        drv.setValueOfFieldInteger(args.value(2).toInt());
        return drv.WriteTable() == 0 ? 0 : 1;
    }
    if (drv.ReadTable() != 0)
        return 1;
    std::printf("%d\n", drv.ValueOfFieldInteger());
    return 0;
}
