/*
 * Keeps the autotitle streams as a flat list of dictionaries whose nesting follows from each
 * entry's level alone. Reads go through streamTreeArray, which picks the override or the base
 * tree; edits go through mutableStreamTreeArray, which copies the base tree the first time. Moves
 * and insertions then run validateTree, which can reorder entries, so they find the first stream
 * again by its identification to answer an index. Just the override is copied, compared and
 * encoded, so a copied or decoded tree needs setBaseTree before it can be read.
 */
#include "structures/autotitles/VXAutotitleStreamTree.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <stdexcept>

namespace {

// Encoding, decoding and the builder all use this key and have to agree, or a saved override is
// not read back.
const QString kOverrideStreamTree = QStringLiteral("override-stream-tree");
const QString kStreamTreeStream = QStringLiteral("stream");

// A missing entry or a level that is no number counts as 0. The cast through uint32_t keeps the
// result from being negative, which leaves -1 free as the end mark in validateLevel.
int64_t entryLevel(const pf::Dictionary* entry)
{
    auto* level = entry ? pf::as<pf::Number>(entry->objectForKey(VXAutotitleTreeEntryLevel)) : nullptr;
    return level ? int64_t(uint32_t(level->longLongValue())) : 0;
}

bool entryIsStructure(const pf::Dictionary* entry)
{
    return entry && VXBool::isYes(entry->objectForKey(VXAutotitleTreeEntryIsStructure));
}

QString entryIdentification(const pf::Dictionary* entry)
{
    return entry ? pf::stringValue(entry->objectForKey(VXAutotitleTreeEntryIdentification)) : QString();
}

// One call of the validating walk for one level: structure entries go out
// at once, caption entries after the run (and the deeper entries) that
// follows them.
void validateLevel(const pf::Array* tree, uint64_t& position, int64_t level, pf::MutableArray* output)
{
    // Captions of this level wait here, in their order, until a lower level or the end of the tree
    // closes the run. Figure 0, chapter 0, table 1, section 1 (figure and table being captions)
    // comes out as chapter, section, table, figure.
    std::vector<pf::Ref<pf::Object>> deferred;
    while (true) {
        // Past the end the level reads as -1, below every real one, so all open calls return in
        // turn.
        const int64_t entry = position < tree->count() ? entryLevel(pf::as<pf::Dictionary>(tree->objectAtIndex(position))) : -1;
        if (entry < level)
            break;
        if (entry > level) {
            // The position is shared by reference, so the inner call consumes the deeper entries
            // and this loop goes on behind them. Levels may jump: after 0, 2, 1 the call for 2
            // ends at the 1, and the call for 0 opens a new one for 1.
            validateLevel(tree, position, entry, output);
            continue;
        }
        pf::Ref<pf::Object> member(tree->objectAtIndex(position));
        if (entryIsStructure(pf::as<pf::Dictionary>(member)))
            output->addObject(member);
        else
            deferred.push_back(member);
        ++position;
    }
    for (const auto& member : deferred)
        output->addObject(member);
}

} // namespace

// The level is stored as a 32-bit number. Code that changes an entry puts a new one made here in
// its place instead of editing the dictionary.
pf::Ref<pf::Dictionary> VXAutotitleTreeEntryMake(const QString& identification, int64_t level, bool isStructure)
{
    return pf::Dictionary::withStringKeys({{VXAutotitleTreeEntryIdentification, pf::str(identification)},
                                           {VXAutotitleTreeEntryLevel, pf::num(int32_t(level))},
                                           {VXAutotitleTreeEntryIsStructure,
                                            pf::Ref<pf::Object>(isStructure ? VXBool::yes() : VXBool::no())}});
}

pf::Ref<VXAutotitleStreamTree> VXAutotitleStreamTree::initWithBaseTree(const pf::Array* baseTree)
{
    auto tree = pf::make<VXAutotitleStreamTree>();
    tree->setBaseTree(baseTree);
    return tree;
}

pf::Ref<VXAutotitleStreamTree> VXAutotitleStreamTree::initWithOverrideStreamTree(const pf::Array* overrideTree)
{
    auto tree = pf::make<VXAutotitleStreamTree>();
    tree->overrideStreamTree_ = overrideTree ? overrideTree->mutableCopy() : nullptr;
    return tree;
}

// Null becomes an empty array, not an unset tree, so reading works afterwards and counts no
// streams. An existing override stays in force.
void VXAutotitleStreamTree::setBaseTree(const pf::Array* baseTree)
{
    baseTree_ = baseTree ? pf::dynamicCast<pf::Array>(baseTree->copy()) : pf::Array::create();
}

pf::Array* VXAutotitleStreamTree::streamTreeArray() const
{
    if (!baseTree_)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("base tree not set for stream tree"));
    return overrideStreamTree_ ? overrideStreamTree_.get() : baseTree_.get();
}

pf::MutableArray* VXAutotitleStreamTree::mutableStreamTreeArray()
{
    // Just the first copy needs the base tree and can throw; an existing override is handed out
    // without that check. An array taken from streamTreeArray before this copy is still the base
    // tree and does not show later edits.
    if (!overrideStreamTree_)
        overrideStreamTree_ = streamTreeArray()->mutableCopy();
    return overrideStreamTree_.get();
}

pf::Dictionary* VXAutotitleStreamTree::entryAtIndex(uint64_t index) const
{
    pf::Array* tree = streamTreeArray();
    // An index past the end gives null, which the entry helpers turn into level 0, not a structure
    // and a null identification.
    return index < tree->count() ? pf::as<pf::Dictionary>(tree->objectAtIndex(index)) : nullptr;
}

void VXAutotitleStreamTree::checkRange(pf::Range range) const
{
    const uint64_t count = streamCount();
    // Comparing the length with what remains avoids an overflow in location + length, and the
    // first test keeps the subtraction from wrapping. With 5 streams, {5, 0} passes and {3, 3}
    // throws, as 3 > 2.
    if (range.location > count || range.length > count - range.location)
        throw std::out_of_range("VXAutotitleStreamTree: range outside the stream tree");
}

uint64_t VXAutotitleStreamTree::streamCount() const { return streamTreeArray()->count(); }

QString VXAutotitleStreamTree::streamIdentificationForStreamIndex(uint64_t index) const
{
    pf::Dictionary* entry = entryAtIndex(index);
    return entry ? entryIdentification(entry) : QString();
}

uint64_t VXAutotitleStreamTree::streamIndexForStreamIdentification(const QString& identification) const
{
    pf::Array* tree = streamTreeArray();
    // The first match wins, so with a duplicate identification the later entry cannot be found
    // this way.
    for (uint64_t i = 0; i < tree->count(); ++i)
        if (entryIdentification(pf::as<pf::Dictionary>(tree->objectAtIndex(i))) == identification)
            return i;
    return pf::NotFound;
}

int64_t VXAutotitleStreamTree::streamLevelForStreamIndex(uint64_t index) const { return entryLevel(entryAtIndex(index)); }

bool VXAutotitleStreamTree::streamIsStructureForStreamIndex(uint64_t index) const
{
    return entryIsStructure(entryAtIndex(index));
}

uint64_t VXAutotitleStreamTree::streamParentForStreamIndex(uint64_t index) const
{
    if (index >= streamCount())
        return pf::NotFound;
    const int64_t level = streamLevelForStreamIndex(index);
    if (level == 0)
        return pf::NotFound;
    // The index is tested before it is decremented, so the unsigned counter visits index - 1 down
    // to 0 and stops. With levels 0, 1, 2, 1 the parent of index 3 is index 0, since 2 and 1 are
    // not lower than 1.
    for (uint64_t i = index; i-- > 0;)
        if (streamLevelForStreamIndex(i) < level)
            return i;
    return pf::NotFound;
}

uint64_t VXAutotitleStreamTree::streamChildForStreamIndex(uint64_t index) const
{
    if (index >= streamCount() || !streamIsStructureForStreamIndex(index))
        return pf::NotFound;
    // Looking at one entry relies on validateTree having put structure streams ahead of the
    // captions in their run.
    const uint64_t below = index + 1;
    if (below < streamCount() && streamLevelForStreamIndex(below) > streamLevelForStreamIndex(index)
        && streamIsStructureForStreamIndex(below))
        return below;
    return pf::NotFound;
}

pf::Range VXAutotitleStreamTree::subtreeRangeForStreamIndex(uint64_t index) const
{
    const uint64_t count = streamCount();
    if (index >= count)
        return pf::makeRange(pf::NotFound, 0);
    if (!streamIsStructureForStreamIndex(index))
        return pf::makeRange(index, 1);
    const int64_t level = streamLevelForStreamIndex(index);
    // With levels 0, 1, 2, 1, 0, all structure streams, index 0 gives {0, 4} and index 1 gives {1,
    // 2}.
    uint64_t end = index + 1;
    while (end < count && streamLevelForStreamIndex(end) > level)
        ++end;
    return pf::makeRange(index, end - index);
}

pf::Range VXAutotitleStreamTree::moveStreamsInRangeToIndexLevel(pf::Range range, uint64_t destination, int64_t level)
{
    checkRange(range);
    // Returning before mutableStreamTreeArray keeps an empty move from marking the tree as
    // modified.
    if (range.length == 0)
        return range;
    pf::MutableArray* tree = mutableStreamTreeArray();
    auto* first = pf::as<pf::Dictionary>(tree->objectAtIndex(range.location));
    const QString firstIdentification = entryIdentification(first);
    // The same shift goes to every moved entry: levels 1, 2, 2 moved to level 0 become 0, 1, 1. An
    // entry shallower than the first is held at 0, because a negative level would read back as a
    // huge one.
    const int64_t shift = level - entryLevel(first);
    std::vector<pf::Ref<pf::Object>> moved;
    for (uint64_t i = range.location; i < range.location + range.length; ++i) {
        auto* entry = pf::as<pf::Dictionary>(tree->objectAtIndex(i));
        moved.push_back(VXAutotitleTreeEntryMake(entryIdentification(entry), std::max<int64_t>(0, entryLevel(entry) + shift),
                                                 entryIsStructure(entry)));
    }
    tree->removeObjectsInRange(range.location, range.length);
    if (range.location + range.length < destination)
        destination -= range.length;
    // A destination past the end after the removal puts the streams last.
    destination = std::min<uint64_t>(destination, tree->count());
    for (size_t i = 0; i < moved.size(); ++i)
        tree->insertObjectAtIndex(moved[i], destination + i);
    validateTree();
    // Validation may have carried the streams away from the destination, so the location is looked
    // up afresh.
    return pf::makeRange(streamIndexForStreamIdentification(firstIdentification), range.length);
}

void VXAutotitleStreamTree::deleteStreamsInRange(pf::Range range)
{
    // The check comes before the override is made, so a bad range throws with the tree unmodified.
    checkRange(range);
    mutableStreamTreeArray()->removeObjectsInRange(range.location, range.length);
}

uint64_t VXAutotitleStreamTree::addStreamWithIdentificationLevelIsStructureAtIndex(const QString& identification,
                                                                                 int64_t level, bool isStructure,
                                                                                 uint64_t index)
{
    pf::MutableArray* tree = mutableStreamTreeArray();
    // An index equal to the count is allowed and appends.
    if (index > tree->count())
        throw std::out_of_range("VXAutotitleStreamTree: index outside the stream tree");
    tree->insertObjectAtIndex(VXAutotitleTreeEntryMake(identification, level, isStructure), index);
    validateTree();
    // The answer can differ from the index passed in: a level 0 caption added at 0 before a
    // chapter and its section ends up at 2.
    return streamIndexForStreamIdentification(identification);
}

void VXAutotitleStreamTree::setStreamIdentificationForStreamIndex(const QString& identification, uint64_t index)
{
    if (index >= streamCount())
        throw std::out_of_range("VXAutotitleStreamTree: index outside the stream tree");
    pf::MutableArray* tree = mutableStreamTreeArray();
    auto* entry = pf::as<pf::Dictionary>(tree->objectAtIndex(index));
    // Level and kind are carried over, so the order stays valid and no validation is needed.
    tree->replaceObjectAtIndexWithObject(index, VXAutotitleTreeEntryMake(identification, entryLevel(entry), entryIsStructure(entry)));
}

void VXAutotitleStreamTree::validateTree()
{
    if (!overrideStreamTree_)
        return;
    auto output = pf::MutableArray::create();
    uint64_t position = 0;
    // No entry lies below level 0, so this call runs to the end of the tree and puts each entry
    // out once.
    validateLevel(overrideStreamTree_.get(), position, 0, output.get());
    // The same array is emptied and refilled, not replaced, because callers such as
    // moveStreamsInRangeToIndexLevel hold a pointer to it. The output keeps the entries alive
    // meanwhile.
    overrideStreamTree_->removeAllObjects();
    overrideStreamTree_->addObjectsFromArray(output.get());
}

pf::Ref<pf::Array> VXAutotitleStreamTree::resolvedTree() const
{
    return pf::dynamicCast<pf::Array>(streamTreeArray()->copy());
}

bool VXAutotitleStreamTree::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleStreamTree*>(other);
    // An override with the same entries as the base tree still differs from having no override.
    return o && VXObjectsOrNilsDeeplyEqual(overrideStreamTree_.get(), o->overrideStreamTree_.get(), ignoreStyleIDs);
}

pf::Ref<pf::Object> VXAutotitleStreamTree::copy() const
{
    return initWithOverrideStreamTree(overrideStreamTree_.get());
}

void VXAutotitleStreamTree::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Without an override nothing is written, so the document goes on following its style's tree.
    if (overrideStreamTree_)
        encoder->encodeArrayWithTagElementTags(overrideStreamTree_.get(), kOverrideStreamTree, kStreamTreeStream);
}

pf::Ref<pf::Object> VXAutotitleStreamTree::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithOverrideStreamTree(pf::as<pf::Array>(decoder->decodeObjectForKey(kOverrideStreamTree)));
}

const VXXMLClass* VXAutotitleStreamTree::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleStreamTree", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStreamTree::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kOverrideStreamTree, VXAutotitleStyle::autotitle_streamTreeBuilder()}});
}
