/*
 * Keeps the answers the text writer has worked out for each attribute set, found by the set's
 * address. Each lookup goes through entryOf, which finds or makes the set's one entry; the caller
 * then reads its answer there or fills it in. Span and paragraph answers also depend on the
 * writer's flags: the first flags met use the entry itself, later ones the side deques.
 */
#include "document/format/VXTarsinXMLEncodingMemo.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"

bool VXTarsinXMLSpan::continues(const VXTarsinXMLSpan& open) const
{
    // The first four are compared by address, the changes by value. The tag is left out, since
    // equal spans of two sets each have their own. Overrides may be null here only if they are
    // null in the open span too.
    return style == open.style && variation == open.variation && language == open.language && marker == open.marker
           && pf::isEqual(attributesChange, open.attributesChange) && pf::isEqual(insertion, open.insertion)
           && pf::isEqual(deletion, open.deletion)
           && (overrides == open.overrides || overrides->isEqual(open.overrides.get()));
}

const VXTarsinXMLSpan& VXTarsinXMLEncodingMemo::spanOf(const pf::Dictionary* attributes, int32_t flags,
                                                       const std::function<VXTarsinXMLSpan()>& make)
{
    Entry& found = entryOf(attributes);
    SpanAnswer* answer = nullptr;
    if (!found.hasSpan) {
        found.hasSpan = true;
        answer = &found.span;
    } else if (found.span.flags == flags) {
        return found.span.span;
    } else {
        // If flags 0 came first and flags 4 now follow, 0 stays in the entry and 4 gets an answer
        // here.
        std::deque<SpanAnswer>& spans = othersOf(found).spans;
        for (SpanAnswer& other : spans)
            if (other.flags == flags)
                return other.span;
        answer = &spans.emplace_back();
    }
    answer->flags = flags;
    // This replaces the whole span, so the tag pointer can only be set afterwards.
    answer->span = make();
    // Answers stay where they are made.
    answer->span.tag = &answer->tag;
    return answer->span;
}

bool VXTarsinXMLEncodingMemo::holdsHiddenChangeCharacters(const pf::Dictionary* attributes)
{
    Entry& found = entryOf(attributes);
    if (found.hiddenChange < 0) {
        // Set before the search, so that a set without such a change is not searched again.
        found.hiddenChange = 0;
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
            auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(key));
            if (record && record->isHidden() && record->contents())
                found.hiddenChange = 1;
        }
    }
    return found.hiddenChange > 0;
}

VXTarsinXMLStartTag& VXTarsinXMLEncodingMemo::paragraphTagOf(const pf::Dictionary* attributes, int32_t flags, bool listed)
{
    Entry& found = entryOf(attributes);
    if (!found.hasParagraph) {
        found.hasParagraph = true;
        found.paragraph.flags = flags;
        found.paragraph.listed = listed;
        // The caller gets a reference it can write to, and what it records is found at the next
        // call with the same flags and list state.
        return found.paragraph.tag;
    }
    if (found.paragraph.flags == flags && found.paragraph.listed == listed)
        return found.paragraph.tag;
    std::deque<ParagraphAnswer>& paragraphs = othersOf(found).paragraphs;
    for (ParagraphAnswer& other : paragraphs)
        if (other.flags == flags && other.listed == listed)
            return other.tag;
    ParagraphAnswer& made = paragraphs.emplace_back();
    made.flags = flags;
    made.listed = listed;
    return made.tag;
}

pf::Ref<VXTarsinXMLOverrideCollection>& VXTarsinXMLEncodingMemo::collectionSlot(const pf::Dictionary* attributes,
                                                                                  uintptr_t kind)
{
    Entry& found = entryOf(attributes);
    for (CollectionAnswer& answer : found.collections)
        if (answer.kind == kind)
            return answer.collection;
    // Another kind added to the same set may move the slots, so use the reference before asking
    // for one. The collection a slot points to does not move.
    return found.collections.emplace_back(CollectionAnswer{kind, nullptr}).collection;
}

VXTarsinXMLEncodingMemo::OtherAnswers& VXTarsinXMLEncodingMemo::othersOf(Entry& entry)
{
    if (!entry.others)
        entry.others = std::make_unique<OtherAnswers>();
    return *entry.others;
}

VXTarsinXMLEncodingMemo::Entry& VXTarsinXMLEncodingMemo::entryOf(const pf::Dictionary* attributes)
{
    // The entry pointer is tested as well because the address starts as null, and a null set would
    // otherwise match before any entry exists.
    if (lastEntry_ && attributes == lastAttributes_)
        return *lastEntry_;
    for (const auto& [recentAttributes, recentEntry] : recent_)
        if (recentEntry && recentAttributes == attributes) {
            lastAttributes_ = attributes;
            lastEntry_ = recentEntry;
            return *recentEntry;
        }
    Entry& found = entries_[attributes];
    // Slots are overwritten in turn, whatever was used last: after slot 7 comes (7 + 1) % 8 = 0. A
    // set pushed out is still found in the map.
    recent_[nextRecent_] = {attributes, &found};
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    if (!found.attributes)
        found.attributes = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    // Entries stay where they are made as the map grows.
    lastAttributes_ = attributes;
    lastEntry_ = &found;
    return found;
}
