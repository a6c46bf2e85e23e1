/*
 * Lays a user's edits over an autotitle style: changed stream attributes, a changed stream tree
 * and changed style attributes stay apart from the style until applied to it or cleared. The tree
 * gives streams their order, level and nesting, while the stream overrides hold attributes by
 * identification, so an edit that adds, renames or deletes a stream has to reach both. Reads go
 * through resolved streams and paths, built on demand and cached. An edit changes the overrides
 * first, then drops the caches, then posts a change notification, so that observers read the new
 * state.
 */
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structures/shared/VXContextualActionItem.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These names are the archive tags. Encoding, decoding and the builder share them, so a changed
// value would leave existing archives unreadable for that part.
const QString kConfigurationStyle = QStringLiteral("style");
const QString kConfigurationStreamOverrides = QStringLiteral("stream-overrides");
const QString kConfigurationStreamTree = QStringLiteral("stream-tree");
const QString kConfigurationOverrides = QStringLiteral("configuration-overrides");
const QString kConfigurationSnapshots = QStringLiteral("formatting-reference-snapshot");
const QString kSnapshotEntryIdentification = QStringLiteral("identification");
const QString kSnapshotEntrySnapshot = QStringLiteral("snapshot");
// Not an archive tag but a key among the style attributes, looked up through attributeForKey.
const QString kConfigurationAutoIndent = QStringLiteral("auto-indent");

bool isFormatKey(const QString& key)
{
    return allAutotitleFormatKeys().contains(key);
}

} // namespace

// A missing tree, stream overrides or dictionary is replaced by an empty one, so these members are
// never null and the methods below use them without a check. The overrides dictionary is copied,
// since this object edits it; the tree and the stream overrides are taken as passed and get a new
// base here, so the caller must not share them with another configuration.
VXAutotitleConfiguration::VXAutotitleConfiguration(VXAutotitleStyle* style,
                                                   pf::Ref<VXAutotitleStreamOverrides> streamOverrides,
                                                   pf::Ref<VXAutotitleStreamTree> streamTree,
                                                   const pf::Dictionary* configurationOverrides)
    : style_(style),
      streamTree_(streamTree ? std::move(streamTree) : VXAutotitleStreamTree::initWithOverrideStreamTree(nullptr)),
      streamOverrides_(streamOverrides ? std::move(streamOverrides) : VXAutotitleStreamOverrides::initWithStreamOverrides(nullptr)),
      configurationOverrides_(configurationOverrides ? configurationOverrides->mutableCopy() : pf::MutableDictionary::create())
{
    takeBaseFromStyle();
}

pf::Ref<VXAutotitleConfiguration> VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle* style)
{
    return initWithAutotitleStyleStreamOverridesStreamTreeConfigurationOverrides(style, nullptr, nullptr, nullptr);
}

// The tree and the stream overrides are copied first because the constructor would otherwise share
// them, and an edit of one configuration would show in the other. The style itself stays shared,
// and the configuration overrides are copied by the constructor.
pf::Ref<pf::Object> VXAutotitleConfiguration::copy() const
{
    return initWithAutotitleStyleStreamOverridesStreamTreeConfigurationOverrides(
        style_.get(), pf::dynamicCast<VXAutotitleStreamOverrides>(streamOverrides_->copy()),
        pf::dynamicCast<VXAutotitleStreamTree>(streamTree_->copy()), configurationOverrides_.get());
}

// Must run whenever the style, its streams or its tree are replaced, as the overrides and the tree
// resolve against the base set here. Without a style both bases are null.
void VXAutotitleConfiguration::takeBaseFromStyle()
{
    streamOverrides_->setBaseStreams(style_ ? style_->streams() : nullptr);
    streamTree_->setBaseTree(style_ ? style_->streamTree() : nullptr);
}

// ---- the style ----

void VXAutotitleConfiguration::setAutotitleStyle(VXAutotitleStyle* style)
{
    // Setting the same style again still has an effect when there are overrides: it discards them.
    // Only with the same style and no overrides is there nothing to do and nothing to post.
    if (style == style_.get() && !hasOverrides())
        return;
    style_ = style;
    // The edits were made against the old style's streams, so they go before the new base is set.
    clearOverridesAndCaches();
    cacheFallbackStream_ = nullptr;
    takeBaseFromStyle();
    postChangeNotificationWithChangeTypeExtraInfoDictionary(VXAutotitleConfigurationStreamsChanged, nullptr);
}

// Writes the edits into any style, the configuration's own or a copy, and leaves the configuration
// as it is. Each of the three parts is written only if it was changed, so an untouched part of the
// style keeps its value.
void VXAutotitleConfiguration::applyChangesOnStyle(VXAutotitleStyle* style) const
{
    if (!style)
        return;
    if (streamOverrides_->hasOverrides()) {
        // The style gets a full dictionary, not just the differences: the attributes of every
        // stream now in the tree, changed or not. A stream that is no longer in the tree is
        // thereby left out.
        auto streams = pf::MutableDictionary::create();
        for (uint64_t i = 0; i < streamCount(); ++i)
            streams->setObjectForKey(streamAttributesForStreamIndex(i), streamIdentificationForStreamIndex(i));
        style->setStreams(streams.get());
    }
    if (streamTree_->treeIsModified())
        style->setStreamTree(streamTree_->resolvedTree().get());
    if (!configurationOverrides_->isEmpty()) {
        // Overrides win over the style's own entries, and the other entries stay: a style with a=1
        // and b=2 and an override b=3 ends up with a=1 and b=3. The copy keeps the dictionary the
        // style holds now from being edited in place.
        auto attributes = style->attributes() ? style->attributes()->mutableCopy() : pf::MutableDictionary::create();
        attributes->addEntriesFromDictionary(configurationOverrides_.get());
        style->setAttributes(attributes.get());
    }
}

void VXAutotitleConfiguration::applyChangesOnStyleAndClear()
{
    // The order matters: clearing first would leave nothing to write. Afterwards the style holds
    // new streams or a new tree, so the base has to be taken again for the emptied overrides to
    // resolve to the same result.
    applyChangesOnStyle(style_.get());
    clearOverridesAndCaches();
    takeBaseFromStyle();
    postChangeNotificationWithChangeTypeExtraInfoDictionary(VXAutotitleConfigurationStreamsChanged, nullptr);
}

// Needs a style, since it starts from a copy of it. The edits go into the copy alone; the current
// style and the overrides of this configuration stay, so the caller decides whether to switch to
// the new style.
pf::Ref<VXAutotitleStyle> VXAutotitleConfiguration::newAutotitleStyleWithName(const QString& name) const
{
    auto style = pf::dynamicCast<VXAutotitleStyle>(style_->copyStyle(true));
    style->setStyleName(name);
    applyChangesOnStyle(style.get());
    return style;
}

// For use after the style's streams or tree were replaced from outside: the bases are fetched
// again and the resolved streams are rebuilt at the next read. No notification is posted.
void VXAutotitleConfiguration::bustCache()
{
    takeBaseFromStyle();
    clearResolvedStreamsAndPaths();
}

// ---- the tree ----

QString VXAutotitleConfiguration::streamIdentificationForStreamIndex(uint64_t index) const
{
    return streamTree_->streamIdentificationForStreamIndex(index);
}

uint64_t VXAutotitleConfiguration::streamIndexForStreamIdentification(const QString& identification) const
{
    return streamTree_->streamIndexForStreamIdentification(identification);
}

int64_t VXAutotitleConfiguration::streamLevelForStreamIndex(uint64_t index) const
{
    return streamTree_->streamLevelForStreamIndex(index);
}

bool VXAutotitleConfiguration::streamIsStructureForStreamIndex(uint64_t index) const
{
    return streamTree_->streamIsStructureForStreamIndex(index);
}

pf::Range VXAutotitleConfiguration::subtreeRangeForStreamIndex(uint64_t index) const
{
    return streamTree_->subtreeRangeForStreamIndex(index);
}

// Goes from index to identification through the tree, then to the attributes through the
// overrides. The callers here allow for a null result.
pf::Ref<pf::Dictionary> VXAutotitleConfiguration::streamAttributesForStreamIndex(uint64_t index) const
{
    return streamOverrides_->streamAttributesForStreamIdentification(streamIdentificationForStreamIndex(index));
}

// Searches in tree order, and answers a null QString when the tree has captions only or is empty.
QString VXAutotitleConfiguration::firstStructureStreamIdentification() const
{
    for (uint64_t i = 0; i < streamCount(); ++i)
        if (streamIsStructureForStreamIndex(i))
            return streamIdentificationForStreamIndex(i);
    return QString();
}

// ---- resolved streams ----

pf::Ref<VXAutotitleStream> VXAutotitleConfiguration::autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
    const QString& identification, int64_t level, bool isStructure, const pf::Dictionary* attributes, const QString& parent,
    const QString& child)
{
    return pf::make<VXAutotitleStream>(identification, level, isStructure, attributes, parent, child);
}

// Built for all streams at once and kept until clearResolvedStreamsAndPaths. Any change to the
// tree or the stream overrides must clear it, or readers keep seeing the old levels and
// attributes.
pf::Ref<pf::Dictionary> VXAutotitleConfiguration::resolvedStreams() const
{
    if (!cacheResolvedStreams_) {
        auto streams = pf::MutableDictionary::create();
        for (uint64_t i = 0; i < streamCount(); ++i) {
            // A stream without a parent or child gets NotFound from the tree. It is turned into a
            // null QString below, as NotFound is no valid index to look up.
            const uint64_t parent = streamTree_->streamParentForStreamIndex(i);
            const uint64_t child = streamTree_->streamChildForStreamIndex(i);
            const QString identification = streamIdentificationForStreamIndex(i);
            streams->setObjectForKey(
                autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
                    identification, streamLevelForStreamIndex(i), streamIsStructureForStreamIndex(i),
                    streamAttributesForStreamIndex(i).get(),
                    parent == uint64_t(pf::NotFound) ? QString() : streamIdentificationForStreamIndex(parent),
                    child == uint64_t(pf::NotFound) ? QString() : streamIdentificationForStreamIndex(child)),
                identification);
        }
        cacheResolvedStreams_ = streams;
    }
    return cacheResolvedStreams_;
}

// Stands in for a stream that the tree does not know, as a structure stream at level 0 with the
// default attributes and no parent or child. It depends on nothing in the tree, so edits leave it
// cached; only a change of style drops it.
VXAutotitleStream* VXAutotitleConfiguration::fallbackStream() const
{
    if (!cacheFallbackStream_)
        cacheFallbackStream_ = autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
            QStringLiteral(""), 0, true, VXAutotitleStreamOverrides::defaultStreamAttributes().get(), QString(), QString());
    return cacheFallbackStream_.get();
}

// Never answers null, so an unknown identification cannot be told from a known one by the result;
// hasStreamWithIdentification tells them apart. The pointer is owned by the caches, so hold a
// reference to use the stream beyond the next edit.
VXAutotitleStream* VXAutotitleConfiguration::streamWithIdentification(const QString& identification) const
{
    auto* stream = pf::as<VXAutotitleStream>(resolvedStreams()->objectForKey(identification));
    return stream ? stream : fallbackStream();
}

bool VXAutotitleConfiguration::hasStreamWithIdentification(const QString& identification) const
{
    return streamIndexForStreamIdentification(identification) != uint64_t(pf::NotFound);
}

// The streams in tree order, which the dictionary of resolved streams does not promise. The array
// holds the same objects as that dictionary, and both are cleared together.
pf::Ref<pf::Array> VXAutotitleConfiguration::streams() const
{
    if (!cacheStreams_) {
        auto streams = pf::MutableArray::create();
        for (uint64_t i = 0; i < streamCount(); ++i)
            streams->addObject(pf::Ref<pf::Object>(streamWithIdentification(streamIdentificationForStreamIndex(i))));
        cacheStreams_ = streams;
    }
    return cacheStreams_;
}

// Maps each identification to the identifications from its root down to itself. For a stream c
// under b under a, the walk goes c, b, a, and prepending turns it into a, b, c.
pf::Ref<pf::Dictionary> VXAutotitleConfiguration::resolvedStreamPaths() const
{
    if (!cacheResolvedStreamPaths_) {
        auto paths = pf::MutableDictionary::create();
        for (uint64_t i = 0; i < streamCount(); ++i) {
            QStringList path;
            for (uint64_t at = i; at != uint64_t(pf::NotFound); at = streamTree_->streamParentForStreamIndex(at))
                path.prepend(streamIdentificationForStreamIndex(at));
            auto array = pf::MutableArray::create();
            for (const QString& identification : path)
                array->addObject(pf::str(identification));
            paths->setObjectForKey(array, streamIdentificationForStreamIndex(i));
        }
        cacheResolvedStreamPaths_ = paths;
    }
    return cacheResolvedStreamPaths_;
}

// The depth counts from the root of the stream's path, not upwards from the stream. With the path
// a, b, c, depth 0 gives a, depth 2 gives c itself, and depth 3 gives null, as do a negative depth
// and an unknown identification.
VXAutotitleStream* VXAutotitleConfiguration::streamWithLevelBeforeStream(int64_t depth, const QString& identification) const
{
    auto* path = pf::as<pf::Array>(resolvedStreamPaths()->objectForKey(identification));
    if (!path || depth < 0 || uint64_t(depth) >= path->count())
        return nullptr;
    return streamWithIdentification(pf::stringValue(path->objectAtIndex(uint64_t(depth))));
}

// ---- editing the streams ----

pf::Ref<pf::Dictionary> VXAutotitleConfiguration::streamInfo(uint64_t index, const QString& formatKey) const
{
    auto info = pf::MutableDictionary::create();
    info->setObjectForKey(pf::str(streamIdentificationForStreamIndex(index)), VXAutotitleConfigurationStreamIDKey);
    if (!formatKey.isNull())
        info->setObjectForKey(pf::str(formatKey), VXAutotitleConfigurationFormatKeyKey);
    return info;
}

// For changes to the set, order, level or names of streams. The record of invalid formats goes
// too, since it is keyed by identification and its checks depend on the level;
// didChangeExtraInfoDictionary clears only the resolved streams and paths.
void VXAutotitleConfiguration::streamsDidChange()
{
    clearInvalidFormatsCache();
    didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamsChanged, nullptr);
}

// Answers where the streams are after the move. Indexes the caller took earlier may no longer fit
// and should be replaced by this range.
pf::Range VXAutotitleConfiguration::moveStreamsInRangeToIndexLevel(pf::Range range, uint64_t destination, int64_t level)
{
    const pf::Range moved = streamTree_->moveStreamsInRangeToIndexLevel(range, destination, level);
    streamsDidChange();
    return moved;
}

void VXAutotitleConfiguration::deleteStreamAtStreamIndex(uint64_t index)
{
    // Deleting a stream takes its whole subtree. The identifications are collected before the tree
    // changes, because afterwards the same indexes would name other streams or none.
    const pf::Range subtree = subtreeRangeForStreamIndex(index);
    QStringList deleted;
    for (uint64_t i = subtree.location; i < subtree.location + subtree.length; ++i)
        deleted << streamIdentificationForStreamIndex(i);
    streamTree_->deleteStreamsInRange(subtree);
    for (const QString& identification : deleted)
        streamOverrides_->deleteStreamWithIdentification(identification);
    streamsDidChange();
}

// Level 0 is the top, so a stream there cannot move up.
bool VXAutotitleConfiguration::canPromoteStreamAtStreamIndex(uint64_t index) const
{
    return index < streamCount() && streamLevelForStreamIndex(index) != 0;
}

// A stream may go at most one level deeper than the nearest structure stream above it. Below a
// structure at level 1, a stream at level 1 can be demoted to 2, but one already at 2 cannot go
// further. The first stream has nothing above it and cannot be demoted.
bool VXAutotitleConfiguration::canDemoteStreamAtStreamIndex(uint64_t index) const
{
    if (index == 0 || index >= streamCount())
        return false;
    uint64_t structureAbove = 0;
    // The search ends at 1 so that the unsigned index never passes below zero. Index 0 needs no
    // test because structureAbove already starts there.
    for (uint64_t i = index - 1; i >= 1; --i)
        if (streamIsStructureForStreamIndex(i)) {
            structureAbove = i;
            break;
        }
    return streamLevelForStreamIndex(index) <= streamLevelForStreamIndex(structureAbove);
}

uint64_t VXAutotitleConfiguration::promoteStreamAtStreamIndex(uint64_t index)
{
    if (!canPromoteStreamAtStreamIndex(index))
        return pf::NotFound;
    // The subtree moves with the stream and stays at its place in the order; only the level
    // changes. A stream at level 2 comes to level 1.
    return moveStreamsInRangeToIndexLevel(subtreeRangeForStreamIndex(index), index, streamLevelForStreamIndex(index) - 1).location;
}

uint64_t VXAutotitleConfiguration::demoteStreamAtStreamIndex(uint64_t index)
{
    if (!canDemoteStreamAtStreamIndex(index))
        return pf::NotFound;
    return moveStreamsInRangeToIndexLevel(subtreeRangeForStreamIndex(index), index, streamLevelForStreamIndex(index) + 1).location;
}

// Copies the one stream, not its subtree. The overrides make the copy first, as they supply the
// new identification that the tree then inserts at the same level. A caption's copy comes directly
// below it.
uint64_t VXAutotitleConfiguration::duplicateStreamAtIndex(uint64_t index)
{
    const QString identification = streamIdentificationForStreamIndex(index);
    const int64_t level = streamLevelForStreamIndex(index);
    const bool isStructure = streamIsStructureForStreamIndex(index);
    const QString copyIdentification = streamOverrides_->duplicateStreamWithIdentification(identification);
    uint64_t insertAt = index + 1;
    if (isStructure) {
        // Below the subtree and the captions that follow it: before the next
        // structure stream at the same or a lower level.
        while (insertAt < streamCount()
               && !(streamIsStructureForStreamIndex(insertAt) && streamLevelForStreamIndex(insertAt) <= level))
            ++insertAt;
    }
    // For structures at indexes 0 and 3, both at level 0, with a structure at level 1 and a
    // caption between them, duplicating index 0 inserts at 3. Inserting at 1 instead would put the
    // original's subtree below the copy.
    const uint64_t copyIndex =
        streamTree_->addStreamWithIdentificationLevelIsStructureAtIndex(copyIdentification, level, isStructure, insertAt);
    streamsDidChange();
    return copyIndex;
}

// The overrides decide the final identification, which the tree must use as answered, since it is
// the key that joins the two.
uint64_t VXAutotitleConfiguration::addStreamBelowStreamIndexSuggestedIdentificationIsStructure(uint64_t index,
                                                                                                const QString& suggestion,
                                                                                                bool isStructure)
{
    const QString identification =
        suggestion.isEmpty()
            ? streamOverrides_->addStreamWithIdentificationPrefix(isStructure ? QStringLiteral("structure") : QStringLiteral("caption"))
            : streamOverrides_->addStreamWithSuggestedIdentification(suggestion);
    // An index past the end, such as NotFound when nothing is selected, appends the stream at
    // level 0.
    uint64_t insertAt = streamCount();
    int64_t level = 0;
    if (index < streamCount()) {
        insertAt = index + 1;
        // Below a structure the new stream becomes its child, below a caption its sibling: a
        // structure at level 1 gives level 2, a caption at level 1 gives level 1.
        level = streamLevelForStreamIndex(index) + (streamIsStructureForStreamIndex(index) ? 1 : 0);
    }
    const uint64_t added = streamTree_->addStreamWithIdentificationLevelIsStructureAtIndex(identification, level, isStructure, insertAt);
    streamsDidChange();
    return added;
}

void VXAutotitleConfiguration::setStreamIdentificationForStreamIndex(const QString& identification, uint64_t index)
{
    const QString old = streamIdentificationForStreamIndex(index);
    // An unchanged name posts nothing. Otherwise the attributes and the tree entry are renamed
    // together, because a name known to only one of them would cut the stream off from its
    // attributes.
    if (old == identification)
        return;
    streamOverrides_->changeStreamIdentificationFromTo(old, identification);
    streamTree_->setStreamIdentificationForStreamIndex(identification, index);
    streamsDidChange();
}

bool VXAutotitleConfiguration::streamIdentificationIsTaken(const QString& identification) const
{
    return streamOverrides_->streamIdentificationIsTaken(identification);
}

// A null value is passed on to the overrides like any other. Format keys post a change that names
// the stream and the key, so observers can limit their work to it; other keys post a general
// attribute change.
void VXAutotitleConfiguration::setStreamAttributeForKeyInStreamIndex(const pf::Ref<pf::Object>& value, const QString& key,
                                                                     uint64_t index)
{
    const QString identification = streamIdentificationForStreamIndex(index);
    streamOverrides_->setStreamAttributeForKeyStreamIdentification(value, key, identification);
    // A stream left out of tables of contents needs no format for them.
    if (key == VXAutotitleIncludeInTOC && value && !VXBool::isYes(value.get()))
        streamOverrides_->setStreamAttributeForKeyStreamIdentification(nullptr, VXAutotitleTOCFormat, identification);
    // Cleared for every key, not just format keys, as setting the table of contents option can
    // also take away a format.
    clearInvalidFormatsCache();
    if (isFormatKey(key))
        didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamFormatsChanged, streamInfo(index, key).get());
    else
        didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamAttributesChanged, nullptr);
}

// Switches a format off if the stream has it, and otherwise creates it. A new format starts from
// the stream's main format, or from a default one if there is none, so that it resembles the title
// it stands for.
void VXAutotitleConfiguration::toggleFormatForKeyInStreamIndex(const QString& key, uint64_t index)
{
    const QString identification = streamIdentificationForStreamIndex(index);
    pf::Ref<pf::Dictionary> attributes = streamAttributesForStreamIndex(index);
    if (attributes && pf::as<VXAutotitleFormat>(attributes->objectForKey(key))) {
        streamOverrides_->setStreamAttributeForKeyStreamIdentification(nullptr, key, identification);
    } else {
        auto* main = attributes ? pf::as<VXAutotitleFormat>(attributes->objectForKey(VXAutotitleMainFormat)) : nullptr;
        pf::Ref<VXAutotitleFormat> format = main ? pf::Ref<VXAutotitleFormat>(main) : VXAutotitleFormat::autotitleFormat();
        const VXAutotitleFormatOptions options = formatOptionsForFormatKey(key);
        // The main format may contain things the target key does not allow, so it is fitted to the
        // stream's level and to the key's options before it is stored.
        format = format->autotitleFormatValidatingForLevelIsPlainTextMayHaveParagraphAttributesMayContainPageNumbersMayContainLineBreaks(
            streamLevelForStreamIndex(index), !options.richTextAllowed, options.paragraphAttributesAllowed,
            options.pageNumbersAllowed, options.lineBreaksAllowed);
        streamOverrides_->setStreamAttributeForKeyStreamIdentification(format, key, identification);
    }
    clearInvalidFormatsCache();
    didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamFormatsChanged, streamInfo(index, key).get());
}

// ---- format checks ----

VXAutotitleFormatOptions VXAutotitleConfiguration::formatOptionsForFormatKey(const QString& key)
{
    if (key == VXAutotitleMainFormat)
        return {false, true, true, true};
    if (key == VXAutotitleTOCFormat || key == VXAutotitleMentionFormat)
        return {true, true, true, true};
    if (key == VXAutotitleReferenceFormat)
        return {false, true, true, false};
    return {};
}

QString VXAutotitleConfiguration::firstInvalidFormatKeyForStreamIndex(uint64_t index) const
{
    // The first question checks all streams and later ones are lookups. An empty dictionary means
    // that everything was checked and found valid, while null means not checked yet.
    if (!invalidFormatsCache_) {
        invalidFormatsCache_ = pf::MutableDictionary::create();
        for (uint64_t i = 0; i < streamCount(); ++i) {
            pf::Ref<pf::Dictionary> attributes = streamAttributesForStreamIndex(i);
            for (const QString& key : allAutotitleFormatKeys()) {
                auto* format = attributes ? pf::as<VXAutotitleFormat>(attributes->objectForKey(key)) : nullptr;
                if (format && !format->validateForLevel(streamLevelForStreamIndex(i))) {
                    // Only the first failing key in the order of allAutotitleFormatKeys is kept
                    // for a stream. A stream without an entry is valid and answers a null QString.
                    invalidFormatsCache_->setObjectForKey(pf::str(key), streamIdentificationForStreamIndex(i));
                    break;
                }
            }
        }
    }
    pf::Object* key = invalidFormatsCache_->objectForKey(streamIdentificationForStreamIndex(index));
    return key ? pf::stringValue(key) : QString();
}

// Replaces the formats that fail the check for the stream's level and leaves valid ones alone.
// However many were replaced, one notification is posted at the end, without a format key; if none
// was, nothing is posted.
void VXAutotitleConfiguration::fixInvalidFormatsForStreamIndex(uint64_t index)
{
    const QString identification = streamIdentificationForStreamIndex(index);
    const int64_t level = streamLevelForStreamIndex(index);
    pf::Ref<pf::Dictionary> attributes = streamAttributesForStreamIndex(index);
    bool changed = false;
    for (const QString& key : allAutotitleFormatKeys()) {
        auto* format = attributes ? pf::as<VXAutotitleFormat>(attributes->objectForKey(key)) : nullptr;
        if (format && !format->validateForLevel(level)) {
            streamOverrides_->setStreamAttributeForKeyStreamIdentification(format->formatByValidatingForLevel(level), key,
                                                                            identification);
            changed = true;
        }
    }
    if (!changed)
        return;
    clearInvalidFormatsCache();
    didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamFormatsChanged, streamInfo(index).get());
}

// ---- style attributes ----

pf::Ref<pf::Object> VXAutotitleConfiguration::attributeForKey(const QString& key) const
{
    if (pf::Object* own = configurationOverrides_->objectForKey(key))
        return own;
    return style_ && style_->attributes() ? pf::Ref<pf::Object>(style_->attributes()->objectForKey(key)) : nullptr;
}

// A null value removes the override, so the style's own value shows again. The stream caches can
// stay, since resolved streams are built from the tree and the stream overrides and not from these
// attributes.
void VXAutotitleConfiguration::setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (value)
        configurationOverrides_->setObjectForKey(value, key);
    else
        configurationOverrides_->removeObjectForKey(key);
    postChangeNotificationWithChangeTypeExtraInfoDictionary(VXAutotitleConfigurationStreamsChanged, nullptr);
}

bool VXAutotitleConfiguration::autoIndent() const
{
    return VXBool::isYes(attributeForKey(kConfigurationAutoIndent).get());
}

bool VXAutotitleConfiguration::hasOverrides() const
{
    return streamOverrides_->hasOverrides() || streamTree_->treeIsModified() || !configurationOverrides_->isEmpty();
}

void VXAutotitleConfiguration::setRawStreamOverrides(const pf::Dictionary* rawOverrides)
{
    streamOverrides_->setRawOverrides(rawOverrides);
    didChangeExtraInfoDictionary(VXAutotitleConfigurationStreamAttributesChanged, nullptr);
}

// ---- snapshots ----

pf::Ref<pf::Dictionary> VXAutotitleConfiguration::formattingReferenceSnapshots() const
{
    auto snapshots = pf::MutableDictionary::create();
    // The held reference keeps the array alive through the loop, even if the cache is cleared
    // meanwhile.
    const auto heldStreams = streams();
    for (const auto& member : *heldStreams)
        if (auto* stream = pf::as<VXAutotitleStream>(member))
            snapshots->setObjectForKey(VXAutotitleStreamFormattingReferenceSnapshot::initWithAutotitleStream(stream),
                                       stream->identification());
    return snapshots;
}

// Compares the snapshots read from the archive with those of the current streams; a difference
// means that the model strings in the text may no longer have fitting lengths. Without stored
// snapshots there is nothing to compare with, and the answer is true.
bool VXAutotitleConfiguration::wantsModelStringsAdjustment() const
{
    return !storedSnapshots_ || !storedSnapshots_->isEqual(formattingReferenceSnapshots().get());
}

// Builds one menu item per stream in tree order, indented by level. The options hold separate bits
// for showing and for enabling each kind: with the caption bit set but not its enable bit,
// captions are listed but disabled.
pf::Ref<pf::Array> VXAutotitleConfiguration::contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
    pf::Object* target, const QString& action, const QString& selectedStreamIdentification, uint32_t options) const
{
    auto items = pf::MutableArray::create();
    const auto heldStreams = streams();
    for (const auto& member : *heldStreams) {
        auto* stream = pf::as<VXAutotitleStream>(member);
        if (!stream)
            continue;
        const bool structure = stream->isStructure();
        if (!(options & (structure ? VXAutotitleMenuItemsStructureStreams : VXAutotitleMenuItemsCaptionStreams)))
            continue;
        auto item = VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
            stream->name(),
            structure ? QStringLiteral("menu_icon_autotitle_stream_structure") : QStringLiteral("menu_icon_autotitle_stream_caption"),
            target, action, pf::str(stream->identification()));
        // The item carries the identification rather than an index, so the action still finds its
        // stream if the order changes while the menu exists.
        item->setIndentationLevel(stream->level());
        item->setEnabled(options & (structure ? VXAutotitleMenuItemsEnableStructureStreams : VXAutotitleMenuItemsEnableCaptionStreams));
        item->setState(stream->identification() == selectedStreamIdentification ? 1 : 0);
        items->addObject(item);
    }
    return items;
}

// ---- notifications and caches ----

void VXAutotitleConfiguration::postChangeNotificationWithChangeTypeExtraInfoDictionary(uint32_t changeType,
                                                                                      const pf::Dictionary* extraInfo)
{
    auto info = pf::MutableDictionary::create();
    info->setObjectForKey(pf::numUnsigned(changeType), VXAutotitleConfigurationChangeTypeKey);
    if (extraInfo)
        info->addEntriesFromDictionary(extraInfo);
    pf::NotificationCenter::defaultCenter().postNotification(VXAutotitleConfigurationChangedNotification, this,
                                                             pf::dynamicCast<pf::Dictionary>(info->copy()));
}

void VXAutotitleConfiguration::didChangeExtraInfoDictionary(uint32_t changeType, const pf::Dictionary* extraInfo)
{
    // Clearing comes before posting, as an observer that reads the streams would otherwise get the
    // old ones.
    clearResolvedStreamsAndPaths();
    postChangeNotificationWithChangeTypeExtraInfoDictionary(changeType, extraInfo);
}

// The three caches derive from one another and must go together. They can be cleared in a const
// method because they hold nothing that cannot be rebuilt.
void VXAutotitleConfiguration::clearResolvedStreamsAndPaths() const
{
    cacheResolvedStreams_ = nullptr;
    cacheResolvedStreamPaths_ = nullptr;
    cacheStreams_ = nullptr;
}

// Leaves the bases to the caller, who follows it with takeBaseFromStyle, and posts nothing.
void VXAutotitleConfiguration::clearOverridesAndCaches()
{
    streamTree_->clear();
    streamOverrides_->clear();
    configurationOverrides_->removeAllObjects();
    clearResolvedStreamsAndPaths();
    clearInvalidFormatsCache();
}

std::optional<uint64_t> VXAutotitleConfiguration::mainFormatModelStringLengthWithTitle(const QString& streamIdentification,
                                                                                      const pf::AttributedString* title) const
{
    // Checked first because streamWithIdentification would answer the fallback stream for an
    // unknown identification, and its length would look like a real one.
    if (!hasStreamWithIdentification(streamIdentification))
        return std::nullopt;
    return streamWithIdentification(streamIdentification)->mainFormat()->modelStringLengthWithTitle(title);
}

// Compares style, tree and both kinds of overrides. Caches and stored snapshots play no part, so a
// configuration read from an archive can equal one that was built in memory.
bool VXAutotitleConfiguration::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleConfiguration*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(style_.get(), o->style_.get(), ignoreStyleIDs)
           && streamTree_->isDeeplyEqualIgnoreStyleIDs(o->streamTree_.get(), ignoreStyleIDs)
           && streamOverrides_->isDeeplyEqualIgnoreStyleIDs(o->streamOverrides_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(configurationOverrides_.get(), o->configurationOverrides_.get(), ignoreStyleIDs);
}

// ---- archive ----

void VXAutotitleConfiguration::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(style_.get(), kConfigurationStyle);
    encoder->encodeObjectWithTag(streamOverrides_.get(), kConfigurationStreamOverrides);
    encoder->encodeObjectWithTag(streamTree_.get(), kConfigurationStreamTree);
    encoder->encodeObjectWithTag(configurationOverrides_.get(), kConfigurationOverrides);
    // The snapshots written are those of the current streams, not the ones read earlier, so that
    // the next reader can tell whether the streams have changed since. They go out as an array of
    // entries, each with an identification and a snapshot.
    auto snapshots = pf::MutableArray::create();
    const pf::Ref<pf::Dictionary> current = formattingReferenceSnapshots();
    for (const auto& entry : *current)
        snapshots->addObject(pf::Dictionary::withEntries(
            {{pf::str(kSnapshotEntryIdentification), entry.key}, {pf::str(kSnapshotEntrySnapshot), entry.value}}));
    encoder->encodeObjectWithTag(snapshots.get(), kConfigurationSnapshots);
}

pf::Ref<pf::Object> VXAutotitleConfiguration::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* style = pf::as<VXAutotitleStyle>(decoder->decodeObjectForKey(kConfigurationStyle));
    // A configuration cannot be read without its style, while the other parts may be missing and
    // are then empty.
    if (!style)
        return nullptr;
    auto configuration = initWithAutotitleStyleStreamOverridesStreamTreeConfigurationOverrides(
        style, pf::as<VXAutotitleStreamOverrides>(decoder->decodeObjectForKey(kConfigurationStreamOverrides)),
        pf::as<VXAutotitleStreamTree>(decoder->decodeObjectForKey(kConfigurationStreamTree)),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kConfigurationOverrides)));
    if (auto* entries = pf::as<pf::Array>(decoder->decodeObjectForKey(kConfigurationSnapshots))) {
        auto stored = pf::MutableDictionary::create();
        for (const auto& member : *entries)
            if (auto* entry = pf::as<pf::Dictionary>(member))
                if (auto* snapshot = pf::as<VXAutotitleStreamFormattingReferenceSnapshot>(entry->objectForKey(kSnapshotEntrySnapshot)))
                    stored->setObjectForKey(pf::Ref<pf::Object>(snapshot),
                                            pf::stringValue(entry->objectForKey(kSnapshotEntryIdentification)));
        // Entries without a readable snapshot were skipped above. If none is left, the stored
        // snapshots stay null, which makes wantsModelStringsAdjustment answer true.
        if (!stored->isEmpty())
            configuration->storedSnapshots_ = pf::dynamicCast<pf::Dictionary>(stored->copy());
    }
    return configuration;
}

const VXXMLClass* VXAutotitleConfiguration::xmlClass()
{
    // One static instance serves all calls, so the pointer stays valid. It refers to xmlBuilder by
    // address without calling it, which is why the builder can in turn ask for this class.
    static const VXXMLClass c{"VXAutotitleConfiguration", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleConfiguration::xmlBuilder()
{
    // Mirrors the entries that encodeWithVXXMLCoder writes; a key added there needs its builder
    // here as well. The configuration overrides use the style's attribute builder, as they hold
    // the same keys as the style's attributes.
    auto snapshotEntry = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{kSnapshotEntryIdentification, VXXMLStringBuilder()},
         {kSnapshotEntrySnapshot, VXAutotitleStreamFormattingReferenceSnapshot::xmlBuilder()}});
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kConfigurationStyle, VXAutotitleStyle::xmlBuilder()},
                     {kConfigurationStreamOverrides, VXAutotitleStreamOverrides::xmlBuilder()},
                     {kConfigurationStreamTree, VXAutotitleStreamTree::xmlBuilder()},
                     {kConfigurationOverrides, VXAutotitleStyle::autotitle_styleAttributesBuilder()},
                     {kConfigurationSnapshots, VXXMLNSArrayBuilder::builderWithElementBuilder(snapshotEntry)}});
}
