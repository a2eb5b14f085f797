// The loadable component: a factory of virtual cash register driver objects.
#include "EmuUiInstall.h"
#include "VirtualTarvo.h"
#include "driver/ITarvo51.h"

#include <QObject>

class TVirtualTarvoFactory : public QObject, public ITarvoFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ITarvoFactory_iid)
    Q_INTERFACES(ITarvoFactory)

public:
    // A program that loads the component gets its windows (each checks, when
    // asked for, that the program has a GUI and calls from its GUI thread).
    TVirtualTarvoFactory() { EmuInstallUi(); }

    quint32 MemberTableChecksum() const override { return TarvoMemberTableChecksum(); }
    ITarvo51 *CreateTarvo() override { return new TVirtualTarvo(); }
};

#include "VirtualTarvoPlugin.moc"
