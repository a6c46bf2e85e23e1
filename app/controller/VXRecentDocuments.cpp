#include "app/controller/VXRecentDocuments.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QFileInfo>

const QString VXRecentDocuments::kDefaultsKey = QStringLiteral("VXRecentDocuments");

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

} // namespace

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
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kMaximumCount)
        paths.removeLast();
    storeRecentPaths(paths);
}

void VXRecentDocuments::clear() { storeRecentPaths({}); }
