#include "pf/Paths.h"

#include "pf/FileError.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace pf {

namespace {

std::mutex& identifierLock()
{
    static std::mutex lock;
    return lock;
}

QString& identifierSlot()
{
    static QString identifier = QStringLiteral("com.vindar.tarsin");
    return identifier;
}

QString homeDirectory()
{
    const char* home = std::getenv("HOME");
    return home && *home ? QString::fromLocal8Bit(home) : QDir::homePath();
}

// The XDG rule: an unset, empty or relative variable means the default.
QString xdgDirectory(const char* variable, const char* defaultBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::cleanPath(homeDirectory() + QLatin1Char('/') + QLatin1String(defaultBelowHome));
}

} // namespace

QString bundleIdentifier()
{
    std::lock_guard<std::mutex> guard(identifierLock());
    return identifierSlot();
}

void setBundleIdentifier(const QString& identifier)
{
    std::lock_guard<std::mutex> guard(identifierLock());
    identifierSlot() = identifier;
}

QString userDataDirectory() { return xdgDirectory("XDG_DATA_HOME", ".local/share"); }

QString userConfigurationDirectory() { return xdgDirectory("XDG_CONFIG_HOME", ".config"); }

QString applicationSupportDirectory()
{
    QString path = userDataDirectory() + QLatin1Char('/') + bundleIdentifier();
    QDir().mkpath(path);
    return path;
}

QString resourceDirectoryFor(const ResourceDirectoryInputs& inputs)
{
    if (inputs.configured.startsWith(QLatin1Char('/')))
        return inputs.configured;
    const QString programFolder = QFileInfo(inputs.programPath).absolutePath();
    const QString beside = QDir::cleanPath(programFolder + QStringLiteral("/../share/tarsin"));
    if (inputs.isDirectory(beside))
        return beside;
    const QString build = QDir::cleanPath(inputs.buildDirectory);
    if (!build.isEmpty() && programFolder.startsWith(build + QLatin1Char('/')))
        return build + QStringLiteral("/resources");
    const QString dataDirs =
        inputs.xdgDataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : inputs.xdgDataDirs;
    for (const QString& folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!folder.startsWith(QLatin1Char('/')))
            continue;   // relative entries are ignored, as the XDG rules say
        const QString candidate = QDir::cleanPath(folder + QStringLiteral("/tarsin"));
        if (inputs.isDirectory(candidate))
            return candidate;
    }
    // Nothing anywhere: where an installation would have put them, so a
    // missing resource is reported as missing there.
    return beside;
}

QString resourceDirectory()
{
    ResourceDirectoryInputs inputs;
    inputs.programPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    inputs.buildDirectory = QStringLiteral(TARSIN_BUILD_DIR);
    inputs.configured = qEnvironmentVariable("TARSIN_RESOURCE_DIR");
    inputs.xdgDataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    inputs.isDirectory = [](const QString& path) { return QFileInfo(path).isDir(); };
    return resourceDirectoryFor(inputs);
}

QString temporaryDirectory()
{
    // $TMPDIR as given (QDir::tempPath() answers an empty path when it does not
    // exist, which would put temporary folders at the root of the disk).
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(tmpdir));
    return QStringLiteral("/tmp");
}

QString makeTemporaryDirectory(const QString& prefix, Ref<Error>* outError)
{
    // A prefix is a name, never a path: a slash in it must not lead elsewhere.
    QString name = prefix;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString folder = temporaryDirectory();
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("XXXXXX"));
    if (!mkdtemp(pattern.data())) {
        int reason = errno;
        setError(outError, fileError(reason, QStringLiteral("Could not create a temporary folder in “%1”").arg(folder), folder));
        return {};
    }
    return QFile::decodeName(pattern);
}

} // namespace pf
