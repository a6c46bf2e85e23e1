/*
 * Maps class names to their static records in one table, with registering and lookup under the
 * same lock.
 */
#include "foundation/xml/VXXMLCoding.h"

#include <QHash>

#include <mutex>

namespace {

struct ClassRegistry {
    std::mutex lock;
    QHash<QString, const VXXMLClass*> classes;
};

ClassRegistry& registry()
{
    // Built on the first call, so a static initialiser elsewhere can already register.
    static ClassRegistry shared;
    return shared;
}

} // namespace

void VXXMLClass::registerClass(const VXXMLClass* xmlClass)
{
    if (!xmlClass || !xmlClass->name)
        return;
    ClassRegistry& r = registry();
    std::lock_guard guard(r.lock);
    // Only the pointer is kept, so the record must outlive the table.
    r.classes.insert(QString::fromUtf8(xmlClass->name), xmlClass);
}

const VXXMLClass* VXXMLClass::named(const QString& name)
{
    ClassRegistry& r = registry();
    std::lock_guard guard(r.lock);
    return r.classes.value(name, nullptr);
}
