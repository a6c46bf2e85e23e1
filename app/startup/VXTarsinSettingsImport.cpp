/*
 * Copies the old settings into the standard defaults, guarded by a flag stored in those same
 * defaults. The file is checked for existence, then for readability, and only then copied key by
 * key. A missing or unreadable file sets the flag too, so the answer is false and no later start
 * tries again.
 */
#include "app/startup/VXTarsinSettingsImport.h"

#include "foundation/logging/VXLog.h"

#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr const char* kFunction = "import_settings_from_old_bundle_id_if_needed";

bool isReadableFile(const QString& path)
{
    // Really opens the file, which a look at its permissions would not prove; it closes again when
    // file goes out of scope.
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

} // namespace

QString VXPreviousSettingsFilePath()
{
    return pf::userConfigurationDirectory() + QLatin1Char('/') + VXTarsinPreviousBundleIdentifier + QLatin1Char('/')
        + VXTarsinPreviousBundleIdentifier + QStringLiteral(".ini");
}

bool VXImportSettingsFromOldBundleIdIfNeeded()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    if (defaults->boolForKey(VXDidImportFromOldBundleIdKey))
        return false;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s will try to import", kFunction);
    const QString path = VXPreviousSettingsFilePath();
    bool imported = false;
    if (!QFileInfo::exists(path)) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s can't find old prefs file, skipping import", kFunction);
    } else if (!isReadableFile(path)) {
        VXLog_imp(1, "%s failed to load settings file", kFunction);
    } else {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s found old prefs file, importing settings", kFunction);
        pf::Ref<pf::UserDefaults> earlier = pf::UserDefaults::withPath(path);
        // A key that both sides hold ends up with the earlier file's value. One refused value is
        // logged and skipped without stopping the rest.
        for (const QString& key : earlier->storedKeys()) {
            try {
                defaults->setObjectForKey(earlier->objectForKey(key), key);
            } catch (const std::invalid_argument&) {
                VXLog_imp(1, "%s skipped the setting %@", kFunction, key);
            }
        }
        imported = true;
    }
    // Once, whatever was found: a later start never takes the old
    // settings over the person's newer ones.
    defaults->setBoolForKey(true, VXDidImportFromOldBundleIdKey);
    defaults->synchronize();
    return imported;
}
