#include "TarvoComponent.h"

#include "TarvoSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>

namespace TarvoComponent {
namespace {

QMutex g_mutex;
Factory g_override;

QString g_commandLineLibrary;

QString bundledBaseName() { return QStringLiteral("TarvoVirtual"); }

// The file name of a bare library name in the platform's form.
QString platformFileName(const QString &configured)
{
#if defined(Q_OS_WIN)
    return configured.endsWith(QLatin1String(".dll")) ? configured : configured + QLatin1String(".dll");
#elif defined(Q_OS_MACOS)
    return configured.contains(QLatin1Char('.')) ? configured
                                                 : QLatin1String("lib") + configured + QLatin1String(".dylib");
#else
    return configured.contains(QLatin1String(".so")) ? configured
                                                     : QLatin1String("lib") + configured + QLatin1String(".so");
#endif
}

// Where bare names are looked up: beside the program (a build tree), then
// the installed component folder, found relative to the program so that an
// installed tree works wherever it was unpacked.
QStringList componentFolders()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders{programDir.absolutePath()};
#ifdef KELVAR_COMPONENT_RELDIR
    folders << QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral(KELVAR_COMPONENT_RELDIR)));
#endif
    return folders;
}

QString resolveLibrary(const QString &configured)
{
    QFileInfo fi(configured);
    if (fi.isAbsolute() || configured.contains(QLatin1Char('/')))
        return configured;
    const QString file = platformFileName(configured);
    const QStringList folders = componentFolders();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    // Not found anywhere: name the first place, so the error shows a path.
    return QDir(folders.first()).filePath(file);
}

ITarvoFactory *loadFactory(const QString &path)
{
    // Loaders are kept for the life of the process: driver objects made by a
    // library must never outlive its code. The table is never destroyed, so
    // the loaders stay reachable (and are not leaks) to the very end.
    static auto *const loaders = new QHash<QString, QPluginLoader *>;
    QPluginLoader *&loader = (*loaders)[path];
    if (!loader)
        loader = new QPluginLoader(path);
    QObject *instance = loader->instance();
    if (!instance)
        throw EDriverError(QString::fromUtf8("Класс не зарегистрирован: %1 (%2)").arg(path, loader->errorString()));
    auto *factory = qobject_cast<ITarvoFactory *>(instance);
    if (!factory)
        throw EDriverError(QString::fromUtf8("Библиотека не является драйвером ККТ: %1").arg(path));
    if (factory->MemberTableChecksum() != TarvoMemberTableChecksum())
        throw EDriverError(QString::fromUtf8("Интерфейс не поддерживается: %1").arg(path));
    return factory;
}

} // namespace

QString DefaultLibrary() { return resolveLibrary(bundledBaseName()); }

QString ConfiguredLibrary()
{
    if (!g_commandLineLibrary.isEmpty())
        return resolveLibrary(g_commandLineLibrary);
    const QString env = qEnvironmentVariable("TARVO_COMPONENT");
    if (!env.isEmpty())
        return resolveLibrary(env);
    QSettings settings = TarvoDriverSettings();
    const QString configured = settings.value(QStringLiteral("Component/Library")).toString();
    return configured.isEmpty() ? DefaultLibrary() : resolveLibrary(configured);
}

void SetCommandLineLibrary(const QString &path) { g_commandLineLibrary = path; }

void SetConfiguredLibrary(const QString &path)
{
    QSettings settings = TarvoDriverSettings();
    settings.setValue(QStringLiteral("Component/Library"), path);
}

void SetFactoryOverride(Factory factory)
{
    QMutexLocker lock(&g_mutex);
    g_override = std::move(factory);
}

std::shared_ptr<ITarvo51> Create()
{
    QMutexLocker lock(&g_mutex);
    if (g_override) {
        ITarvo51 *obj = g_override();
        if (!obj)
            throw EDriverError(QString::fromUtf8("Класс не зарегистрирован"));
        return std::shared_ptr<ITarvo51>(obj);
    }
    ITarvo51 *obj = loadFactory(ConfiguredLibrary())->CreateTarvo();
    if (!obj)
        throw EDriverError(QString::fromUtf8("Не удалось создать объект драйвера"));
    return std::shared_ptr<ITarvo51>(obj);
}

} // namespace TarvoComponent
