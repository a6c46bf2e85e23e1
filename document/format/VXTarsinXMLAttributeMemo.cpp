#include "document/format/VXTarsinXMLAttributeMemo.h"

#include <cstring>

namespace {

const QString* textOf(const pf::Ref<pf::Object>& object)
{
    return object ? object->textIfString() : nullptr;
}

// A name kept as it is when it has storage of its own (the parser hands out
// one string per name, so the next element's names then share it), copied
// otherwise.
QString keptName(const QString& name)
{
    return name.data_ptr().isMutable() ? name : QString(name.constData(), name.size());
}

// While a kept name is held its characters cannot change, so sharing them
// is being the same text.
bool sameName(const QString& given, const QString& kept)
{
    return given.constData() == kept.constData() ? given.size() == kept.size() : given == kept;
}

// Short values (style and language references) compared without a call.
bool sameUnits(const QString& a, const QString& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

// The dictionary held, when holding it keeps its entries as they are.
pf::Ref<pf::Dictionary> heldIfUnchanging(const pf::Dictionary* attributes)
{
    if (!attributes || pf::as<pf::MutableDictionary>(attributes))
        return nullptr;
    return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
}

} // namespace

VXTarsinXMLAttributeMemo::Entry* VXTarsinXMLAttributeMemo::entryFor(int64_t circumstances)
{
    if (entries_[last_].made && entries_[last_].circumstances == circumstances)
        return &entries_[last_];
    for (Entry& entry : entries_)
        if (entry.made && entry.circumstances == circumstances)
            return &entry;
    return nullptr;
}

// The entry of these circumstances, else a free one, else the one used
// longest ago.
VXTarsinXMLAttributeMemo::Entry& VXTarsinXMLAttributeMemo::entryToFill(int64_t circumstances)
{
    if (Entry* entry = entryFor(circumstances))
        return *entry;
    Entry* oldest = &entries_[0];
    for (Entry& entry : entries_) {
        if (!entry.made)
            return entry;
        if (entry.lastUsed < oldest->lastUsed)
            oldest = &entry;
    }
    return *oldest;
}

const pf::Dictionary* VXTarsinXMLAttributeMemo::answer(const pf::Dictionary* attributes, int64_t circumstances)
{
    Entry* entry = entryFor(circumstances);
    if (!entry)
        return nullptr;
    if (attributes && entry->givenObject.get() == attributes) {
        entry->lastUsed = ++clock_;
        last_ = size_t(entry - entries_.data());
        return entry->made.get();
    }
    const size_t count = attributes ? size_t(attributes->count()) : 0;
    if (count != entry->given.size())
        return nullptr;
    size_t at = 0;
    if (count > 0)
        for (const auto& item : *attributes) {
            const QString* name = textOf(item.key);
            const QString* value = textOf(item.value);
            if (!name || !value || !sameName(*name, entry->given[at].first) || !sameUnits(*value, entry->given[at].second))
                return nullptr;
            ++at;
        }
    entry->givenObject = heldIfUnchanging(attributes);
    entry->lastUsed = ++clock_;
    last_ = size_t(entry - entries_.data());
    return entry->made.get();
}

void VXTarsinXMLAttributeMemo::remember(const pf::Dictionary* attributes, int64_t circumstances, pf::Ref<pf::Dictionary> made)
{
    Entry& entry = entryToFill(circumstances);
    last_ = size_t(&entry - entries_.data());
    entry.given.clear();
    entry.givenObject = nullptr;
    entry.made = nullptr;
    entry.lastUsed = ++clock_;
    if (attributes)
        for (const auto& item : *attributes) {
            const QString* name = textOf(item.key);
            const QString* value = textOf(item.value);
            // Not as the parser gives them, or a value too long to copy for
            // the elements after it (what elements repeat is short): never
            // answered, and none made.
            if (!name || !value || value->size() > kLongestKeptValue) {
                entry.given.clear();
                return;
            }
            entry.given.emplace_back(keptName(*name), QString(value->constData(), value->size()));
        }
    entry.circumstances = circumstances;
    entry.givenObject = heldIfUnchanging(attributes);
    entry.made = std::move(made);
}
