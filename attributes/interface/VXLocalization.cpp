/*
 * Looks a key up in the installed table and falls back to the key itself; one lock guards the
 * shared pointer to the table.
 */
#include "attributes/interface/VXLocalization.h"

#include <mutex>

namespace {

std::mutex& tableLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const VXLocalizationTable>& installedTable()
{
    static std::shared_ptr<const VXLocalizationTable> table;
    return table;
}

} // namespace

void VXSetLocalizationTable(std::shared_ptr<const VXLocalizationTable> table)
{
    std::lock_guard<std::mutex> guard(tableLock());
    installedTable() = std::move(table);
}

QString VXLocalizedString(const QString& key)
{
    std::shared_ptr<const VXLocalizationTable> table;
    {
        // Only the copy is locked, so a lookup may itself ask for a localized string without
        // deadlock.
        std::lock_guard<std::mutex> guard(tableLock());
        table = installedTable();
    }
    if (table) {
        if (auto text = table->lookup(key))
            return *text;
    }
    return key;
}
