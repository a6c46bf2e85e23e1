/*
 * Keeps a bounded, newest-first list of opened paths and a second record of opening times, both in
 * the user defaults under separate keys. noteOpened reads the stored list, moves the path to its
 * front, trims it, writes it back and then writes the times for the paths that survived the trim,
 * so the list has to be settled before the times. Reading filters by what exists on disk at that
 * moment and writes nothing back, so a file on a drive that was away is listed again once the
 * drive returns.
 */
#include "app/controller/VXRecentDocuments.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QFileInfo>

const QString VXRecentDocuments::kDefaultsKey = QStringLiteral("VXRecentDocuments");
const QString VXRecentDocuments::kLastOpenedDatesKey = QStringLiteral("last-opned-date-data");

namespace {

QStringList storedRecentPaths()
{
    QStringList paths;
    if (pf::Ref<pf::Array> stored = pf::UserDefaults::standard()->arrayForKey(VXRecentDocuments::kDefaultsKey))
        for (size_t i = 0; i < stored->count(); ++i)
            if (auto* string = dynamic_cast<pf::String*>(stored->objectAtIndex(i)))
                paths << string->value();
    return paths;
}

void storeRecentPaths(const QStringList& paths)
{
    auto array = pf::MutableArray::create();
    for (const QString& path : paths)
        array->addObject(pf::String::make(path));
    pf::UserDefaults::standard()->setObjectForKey(array, VXRecentDocuments::kDefaultsKey);
}

// The moments of the documents still recent, with this one's now.
void storeOpenedDate(const QString& path, const QStringList& recent)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    pf::Ref<pf::Dictionary> stored = defaults->dictionaryForKey(VXRecentDocuments::kLastOpenedDatesKey);
    auto dates = pf::MutableDictionary::create();
    if (stored)
        for (const QString& other : recent)
            if (other != path)
                if (pf::Object* date = stored->objectForKey(other))
                    dates->setObjectForKey(pf::Ref<pf::Object>(date), other);
    dates->setObjectForKey(pf::Number::withDouble(double(QDateTime::currentMSecsSinceEpoch()) / 1000), path);
    defaults->setObjectForKey(dates, VXRecentDocuments::kLastOpenedDatesKey);
}

} // namespace

QDateTime VXRecentDocuments::lastOpenedDate(const QString& path)
{
    // Stored as seconds with a fraction: 1700000000.25 comes back as 1700000000250 milliseconds. A
    // path without a number falls through to the file itself.
    if (pf::Ref<pf::Dictionary> dates = pf::UserDefaults::standard()->dictionaryForKey(kLastOpenedDatesKey))
        if (auto* seconds = dynamic_cast<pf::Number*>(dates->objectForKey(path)))
            return QDateTime::fromMSecsSinceEpoch(qint64(seconds->doubleValue() * 1000));
    const QFileInfo file(path);
    return file.exists() ? file.lastModified() : QDateTime::currentDateTime();
}

QStringList VXRecentDocuments::paths()
{
    QStringList present;
    for (const QString& path : storedRecentPaths())
        if (QFileInfo::exists(path))
            present << path;
    return present;
}

void VXRecentDocuments::noteOpened(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = storedRecentPaths();
    // Removing before prepending moves a path opened again to the front instead of listing it
    // twice. With ten stored, an eleventh path drops the oldest.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kMaximumCount)
        paths.removeLast();
    storeRecentPaths(paths);
    storeOpenedDate(absolute, paths);
}

void VXRecentDocuments::clear() { storeRecentPaths({}); }
