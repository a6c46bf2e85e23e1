/*
 * Maps soup IDs to live soups in one table for the whole process, with a lock taken by each
 * function. Slots are reused but IDs keep rising, so a handle on a destroyed soup doesn't reach a
 * newer one.
 */
#include "structures/soup/VXSoupRegistry.h"

#include "foundation/logging/VXLog.h"

#include <mutex>
#include <vector>

namespace {

struct SoupTableEntry {
    uint64_t soupID = 0;
    VXSoup* soup = nullptr;
};

struct SoupTable {
    std::mutex lock;
    std::vector<SoupTableEntry> entries;
    // Raised before use, so the first ID is 1 and 0 marks a free slot.
    uint64_t lastIssuedID = 0;
};

// Never destroyed: soups held by objects that outlive static destruction
// still unregister.
SoupTable& soupTable()
{
    static auto* table = new SoupTable;
    return *table;
}

} // namespace

uint64_t sm_register_soup(VXSoup* soup)
{
    SoupTable& table = soupTable();
    std::lock_guard guard(table.lock);
    const uint64_t soupID = ++table.lastIssuedID;
    for (SoupTableEntry& entry : table.entries) {
        // If soups 1 and 2 exist and 1 goes, the next soup takes the first slot with ID 3.
        if (!entry.soup) {
            entry = {soupID, soup};
            return soupID;
        }
    }
    const size_t first = table.entries.size();
    // Adds four slots, one used now and three left free.
    table.entries.resize(first + 4);
    table.entries[first] = {soupID, soup};
    return soupID;
}

void sm_unregister_soup(VXSoup* soup)
{
    SoupTable& table = soupTable();
    std::lock_guard guard(table.lock);
    for (SoupTableEntry& entry : table.entries) {
        if (entry.soup == soup) {
            entry = {};
            return;
        }
    }
    VXLog_imp(1, "tried to unregister an unregistred soup");
}

VXSoup* sm_soup_with_soup_id(uint64_t soupID)
{
    SoupTable& table = soupTable();
    std::lock_guard guard(table.lock);
    // The pointer returned carries no ownership.
    for (const SoupTableEntry& entry : table.entries)
        if (entry.soup && entry.soupID == soupID)
            return entry.soup;
    return nullptr;
}

uint64_t sm_soup_table_capacity()
{
    SoupTable& table = soupTable();
    std::lock_guard guard(table.lock);
    // Counts free slots too: five live soups give 8.
    return table.entries.size();
}
