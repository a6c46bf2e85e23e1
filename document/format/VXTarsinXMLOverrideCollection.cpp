/*
 * Turns an attribute dictionary into a pooled collection holding just the entries its kind takes,
 * and supplies the key lists, name tables and value builders of the kinds. The constructor filters
 * and orders the entries once; equality, hashing and encoding then work from that fixed
 * dictionary. The per-kind functions below are reached through the class record, so the base code
 * needs no branches by kind.
 */
#include "document/format/VXTarsinXMLOverrideCollection.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLValueCoding.h"

#include "pf/Number.h"

#include <algorithm>
#include <vector>

namespace {

// Text read from an older archive may hold values of kinds the format has no
// form for under any key; they are left out rather than failing the save.
bool canWriteOverride(const pf::Dictionary::Entry& entry)
{
    return VXXMLCanEncodeEntryElseLog(entry.key.get(), entry.value.get(), "text override");
}

} // namespace

VXTarsinXMLOverrideCollection::VXTarsinXMLOverrideCollection(const VXOverrideCollectionClass& collectionClass,
                                                             const pf::Dictionary* attributes)
    : class_(&collectionClass)
{
    const QStringList* keys = class_->allOverrides();
    if (!keys) {
        // A kind without a list takes each entry that can be written, in the order of the given
        // dictionary. It counts as not empty even when nothing was taken or no attributes were
        // given.
        auto taken = pf::MutableDictionary::create();
        if (attributes)
            for (const auto& entry : *attributes)
                if (canWriteOverride(entry))
                    taken->setObjectForKey(entry.value, entry.key);
        dict_ = taken;
        isEmpty_ = false;
        return;
    }
    // The entries are taken in the order of the kind's list, which is how
    // they are written. A text's attribute sets are small beside the lists
    // (a hundred keys and more), so each entry's place is looked up rather
    // than each listed key.
    std::vector<std::pair<int64_t, const pf::Dictionary::Entry*>> ranked;
    if (attributes) {
        const pf::Dictionary* ranks = class_->overrideRanks();
        // The rank is tested as a pointer, so the key at place 0 counts as listed. Testing it
        // before the value means that unlisted keys are not logged as unwritable.
        for (const auto& entry : *attributes)
            if (auto* rank = static_cast<pf::Number*>(ranks->objectForKey(entry.key.get())); rank && canWriteOverride(entry))
                ranked.emplace_back(rank->longLongValue(), &entry);
    }
    // With the list a, b, c and a set holding c and a, the pairs (2, c) and (0, a) become a, c.
    // Distinct keys have distinct ranks, so no tie can arise.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto taken = pf::MutableDictionary::create();
    for (const auto& [rank, entry] : ranked)
        taken->setObjectForKey(entry->value, entry->key);
    // Also true when the set had listed keys but none of their values could be written.
    isEmpty_ = taken->isEmpty();
    dict_ = taken;   // never changed again
}

pf::Ref<pf::Dictionary> VXTarsinXMLOverrideCollection::overrideRanksOfKeys(const QStringList* keys)
{
    if (!keys)
        return nullptr;
    auto ranks = pf::MutableDictionary::create();
    // The first place of a repeated key wins, and later keys keep their list index: a, b, a, c
    // gives a 0, b 1, c 3. Gaps do no harm, as ranks are only compared.
    for (qsizetype i = 0; i < keys->size(); ++i)
        if (!ranks->objectForKey(keys->at(i)))
            ranks->setObjectForKey(pf::numLongLong(int64_t(i)), keys->at(i));
    return ranks;
}

bool VXTarsinXMLOverrideCollection::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    // The cast gives null for a null or foreign object, which then compares as unequal. Two kinds
    // are never equal, even with the same entries, because each is pooled under its own tag.
    auto* collection = dynamic_cast<const VXTarsinXMLOverrideCollection*>(other);
    if (!collection || collection->class_ != class_ || collection->isEmpty_ != isEmpty_)
        return false;
    if (isEmpty_)
        return true;
    // The switch is a static setting of the tab class, so it is on for this one comparison only.
    // An early return between the two calls would leave it on.
    VXTab::setIgnoreTabIdentificationWhenComparing(true);
    const bool equal = dict_->isEqual(collection->dict_.get());
    VXTab::setIgnoreTabIdentificationWhenComparing(false);
    return equal;
}

// Collections of one kind with the same keys but different values share a hash, and isEqual tells
// them apart. The class address goes into it, so the value may differ from run to run and must not
// be stored.
size_t VXTarsinXMLOverrideCollection::hash() const
{
    // The class is a static record, so its address names it.
    return pf::hashCombine(std::hash<const void*>()(class_), dict_->keysHash());
}

void VXTarsinXMLOverrideCollection::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, class_->pooledObjectTag());
}

void VXTarsinXMLOverrideCollection::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The mapping is null for a kind whose keys serve as XML names unchanged.
    encoder->encodeDictionaryKeyMappings(dict_.get(), class_->internalToXMLMapping());
}

// ---- character ----

const QStringList* VXTarsinXMLCharacterOverrideCollection::allOverrides()
{
    // The list's address is handed on, and overrideRanks reads the list only once, so it must be
    // complete before the first collection of the kind is made.
    return &allCharacterOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLCharacterOverrideCollection::internalToXMLMapping()
{
    return character_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLCharacterOverrideCollection::xmlToInternalMapping()
{
    // Used in reading, and must undo internalToXMLMapping, or an override would come back under
    // another key than it was written from.
    return character_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLCharacterOverrideCollection::attributeXMLBuilders()
{
    return character_attributeXMLBuilders();
}

// ---- paragraph ----

const QStringList* VXTarsinXMLParagraphOverrideCollection::allOverrides()
{
    return &allParagraphOverrideKeys();
}

const VXXMLBuilderMap& VXTarsinXMLParagraphOverrideCollection::attributeXMLBuilders()
{
    return paragraph_attributeXMLBuilders();
}

// ---- list ----

const QStringList* VXTarsinXMLListOverrideCollection::allOverrides()
{
    return &allListLevelOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLListOverrideCollection::internalToXMLMapping()
{
    return list_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLListOverrideCollection::xmlToInternalMapping()
{
    // Given to the pooled reader when a thread first asks for it; that thread then keeps its
    // reader.
    return list_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLListOverrideCollection::attributeXMLBuilders()
{
    return list_attributeXMLBuilders();
}

// ---- section ----

const QStringList* VXTarsinXMLSectionOverrideCollection::allOverrides()
{
    // The first line number is no style override, but it travels with them.
    static const QStringList keys = allSectionOverrideKeys() + QStringList{kLineNumberingStartAt};
    // Appended last, so the first line number is written after the other section overrides.
    return &keys;
}

const pf::Dictionary* VXTarsinXMLSectionOverrideCollection::internalToXMLMapping()
{
    // This table also serves the first line number, which sits in the same dictionary as the
    // overrides.
    return section_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLSectionOverrideCollection::xmlToInternalMapping()
{
    return section_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLSectionOverrideCollection::attributeXMLBuilders()
{
    return section_attributeXMLBuilders();
}

// ---- page ----

const QStringList* VXTarsinXMLPageOverrideCollection::allOverrides()
{
    // Kept in a static, so that the pointer stays valid after the call.
    static const QStringList keys = allPageOverrideKeys();
    return &keys;
}

const pf::Dictionary* VXTarsinXMLPageOverrideCollection::internalToXMLMapping()
{
    return page_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLPageOverrideCollection::xmlToInternalMapping()
{
    return page_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLPageOverrideCollection::attributeXMLBuilders()
{
    return page_attributeXMLBuilders();
}

// ---- table cell ----

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::internalToXMLMapping()
{
    // This kind has no key list, so whatever key a cell carries is looked up here, not just a
    // fixed set.
    return table_cell_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::xmlToInternalMapping()
{
    return table_cell_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLTableCellAttributeCollection::attributeXMLBuilders()
{
    return table_cell_attributeXMLBuilders();
}
