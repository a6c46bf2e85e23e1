/*
 * Keeps the edits made to a set of autotitle streams apart from the streams themselves and works
 * out the resulting attributes on request. Resolving a stream lays the defaults first, then the
 * base stream, then its overrides; renames and deletions are entries in the same override
 * dictionary, under two bookkeeping keys. Base streams have to be set before attributes are
 * resolved, and copies, decoded objects and objects made from overrides start without them. New
 * identifications are checked against the base streams, the overrides and the former names of
 * renamed streams.
 */
#include "structures/autotitles/VXAutotitleStreamOverrides.h"

#include "structures/autotitles/VXAutotitleStream.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/containers/VXExceptionNames.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXOptional.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

const QString kOverridesTag = QStringLiteral("overrides");
const QString kOverrideTag = QStringLiteral("override");
const QString kOverrideIdentification = QStringLiteral("identification");
const QString kOverrideAttributes = QStringLiteral("attributes");

bool isOptionalFormatKey(const QString& key)
{
    return VXAutotitleStreamOverrides::allOptionalAttributeKeys().contains(key);
}

} // namespace

// The result has base streams but no overrides yet; the override dictionary is created at the
// first edit.
pf::Ref<VXAutotitleStreamOverrides> VXAutotitleStreamOverrides::initWithBaseStreams(const pf::Dictionary* baseStreams)
{
    auto overrides = pf::make<VXAutotitleStreamOverrides>();
    overrides->setBaseStreams(baseStreams);
    return overrides;
}

pf::Ref<VXAutotitleStreamOverrides> VXAutotitleStreamOverrides::initWithStreamOverrides(const pf::Dictionary* overrides)
{
    auto made = pf::make<VXAutotitleStreamOverrides>();
    made->setStreamOverrides(overrides);
    return made;
}

void VXAutotitleStreamOverrides::setBaseStreams(const pf::Dictionary* baseStreams)
{
    // Null becomes an empty dictionary, so a null baseStreams_ keeps the meaning "not set" on
    // which streamAttributesForStreamIdentification throws.
    baseStreams_ = baseStreams ? pf::dynamicCast<pf::Dictionary>(baseStreams->copy()) : pf::Dictionary::create();
}

void VXAutotitleStreamOverrides::setStreamOverrides(const pf::Dictionary* overrides)
{
    // No overrides is represented by a null dictionary here. Removals can also leave an empty one,
    // so hasOverrides treats both alike.
    streamOverrides_ = nullptr;
    if (!overrides || overrides->isEmpty())
        return;
    streamOverrides_ = pf::MutableDictionary::create();
    // The inner dictionaries have to be mutable copies: overrideForIdentification casts to
    // MutableDictionary, and edits through this object must not reach the caller's dictionaries.
    // Values that are not dictionaries are dropped.
    for (const auto& entry : *overrides)
        if (auto* attributes = pf::as<pf::Dictionary>(entry.value))
            streamOverrides_->setObjectForKey(attributes->mutableCopy(), entry.key);
}

// Serves as the bottom layer when a stream is resolved and as the starting content of an added
// stream. None of the optional formats is in it, so a stream lacks those until its base or an
// override supplies one.
pf::Ref<pf::Dictionary> VXAutotitleStreamOverrides::defaultStreamAttributes()
{
    return pf::Dictionary::withStringKeys({
        {VXAutotitleStreamName, pf::str(VXLocalizedString("untitled stream"))},
        {VXAutotitleMainFormat, VXAutotitleFormat::autotitleFormat()},
        {VXAutotitlePromptForTitle, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleNumberType, pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0))},
        {VXAutotitleNumberStartAt, pf::num(1)},
        {VXAutotitleNumberIncrement, pf::num(1)},
        {VXAutotitleResetNumberingForParentLevel, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleIncludeInTOC, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleListSeparatelyInTOC, pf::Ref<pf::Object>(VXBool::no())},
        {VXAutotitleInsertionPrefix,
         pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1))},
        {VXAutotitleContinuationParagraphIndent, pf::num(0)},
        {VXAutotitleContinuationParagraphMargin, pf::num(0)},
    });
}

// For these formats "none" is a setting of its own, distinct from "not overridden". Their
// overrides are therefore wrapped in VXOptional, and a key added here changes how it is stored,
// resolved and encoded.
const QStringList& VXAutotitleStreamOverrides::allOptionalAttributeKeys()
{
    static const QStringList keys = {VXAutotitleMentionFormat, VXAutotitleTOCFormat, VXAutotitleOutlineFormat,
                                     VXAutotitleReferenceFormat};
    return keys;
}

// Returns null for a stream without overrides and creates nothing, which keeps the const queries
// free of side effects.
pf::MutableDictionary* VXAutotitleStreamOverrides::overrideForIdentification(const QString& identification) const
{
    return streamOverrides_ ? pf::as<pf::MutableDictionary>(streamOverrides_->objectForKey(identification)) : nullptr;
}

bool VXAutotitleStreamOverrides::isDeleted(const QString& identification) const
{
    pf::MutableDictionary* overrides = overrideForIdentification(identification);
    return overrides && VXBool::isYes(overrides->objectForKey(VXAutotitleOverrideIsDeletedStream));
}

// Three results mean different things: null for a null identification, an empty dictionary for a
// deleted stream, and otherwise a full set of attributes. An identification found in neither layer
// gets the plain defaults.
pf::Ref<pf::Dictionary> VXAutotitleStreamOverrides::streamAttributesForStreamIdentification(const QString& identification) const
{
    if (!baseStreams_)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("base streams not set for streams override"));
    if (identification.isNull())
        return nullptr;
    pf::MutableDictionary* overrides = overrideForIdentification(identification);
    if (isDeleted(identification))
        return pf::Dictionary::create();
    auto attributes = defaultStreamAttributes()->mutableCopy();
    // A renamed stream has its overrides under the new name but its base under the first one. If a
    // became b, resolving b reads the base attributes of a.
    pf::Object* original = overrides ? overrides->objectForKey(VXAutotitleOverrideOriginalIdentification) : nullptr;
    const QString baseIdentification = original ? pf::stringValue(original) : identification;
    // Later layers replace earlier ones key by key. With a default increment of 1, a base of 5 and
    // an override of 2 the result is 2; once that override is removed it is 5 again.
    if (auto* base = pf::as<pf::Dictionary>(baseStreams_->objectForKey(baseIdentification)); base && !base->isEmpty())
        attributes->addEntriesFromDictionary(base);
    if (overrides) {
        for (const auto& entry : *overrides) {
            pf::Object* value = entry.value.get();
            // The wrapper is opened here, so callers see plain formats. An empty wrapper removes
            // the key, which hides a format of the base stream instead of letting it show through.
            if (auto* optional = pf::as<VXOptional>(value))
                value = optional->object();
            if (value)
                attributes->setObjectForKey(pf::Ref<pf::Object>(value), entry.key);
            else
                attributes->removeObjectForKey(entry.key.get());
        }
    }
    // The first name is bookkeeping for the lookup above and not an attribute of the stream.
    attributes->removeObjectForKey(VXAutotitleOverrideOriginalIdentification);
    return attributes;
}

pf::MutableDictionary* VXAutotitleStreamOverrides::mutableOverrides()
{
    if (!streamOverrides_)
        streamOverrides_ = pf::MutableDictionary::create();
    return streamOverrides_.get();
}

// Asking for the dictionary already creates the entry, and from then on the identification counts
// as taken. Queries use overrideForIdentification instead.
pf::MutableDictionary* VXAutotitleStreamOverrides::mutableOverridesDictionaryForIdentification(const QString& identification)
{
    pf::MutableDictionary* overrides = overrideForIdentification(identification);
    if (!overrides) {
        // The returned raw pointer stays usable because the outer dictionary holds the new one
        // after the local reference is gone.
        auto made = pf::MutableDictionary::create();
        mutableOverrides()->setObjectForKey(made, identification);
        overrides = made.get();
    }
    return overrides;
}

void VXAutotitleStreamOverrides::setStreamAttributeForKeyStreamIdentification(const pf::Ref<pf::Object>& value,
                                                                              const QString& key,
                                                                              const QString& identification)
{
    // This check has to come before the entry is fetched for writing: a deleted stream ignores
    // edits and its entry stays a bare deletion mark.
    if (isDeleted(identification))
        return;
    pf::MutableDictionary* overrides = mutableOverridesDictionaryForIdentification(identification);
    // A null value means two things. For an optional format it is stored as an empty VXOptional,
    // an explicit "none"; for another key it removes the override, and the base or default value
    // shows again.
    if (isOptionalFormatKey(key))
        overrides->setObjectForKey(VXOptional::optionalWithObjectOrNil(value), key);
    else if (value)
        overrides->setObjectForKey(value, key);
    else
        overrides->removeObjectForKey(key);
}

void VXAutotitleStreamOverrides::changeStreamIdentificationFromTo(const QString& from, const QString& to)
{
    if (from == to)
        return;
    // A base stream needs an entry even if nothing else about it was edited, otherwise the rename
    // would leave no trace. Renaming a to b stores a as the original under b. Renaming b to c then
    // finds no base stream b and moves the entry, which still names a.
    if (baseStreams_ && baseStreams_->objectForKey(from)) {
        pf::MutableDictionary* overrides = mutableOverridesDictionaryForIdentification(from);
        // A stream renamed twice keeps the first name: its base attributes
        // are always found under it.
        if (!overrides->objectForKey(VXAutotitleOverrideOriginalIdentification))
            overrides->setObjectForKey(pf::str(from), VXAutotitleOverrideOriginalIdentification);
    }
    // The strong reference keeps the dictionary alive between its removal under the old name and
    // its insertion under the new one.
    pf::Ref<pf::MutableDictionary> moved = overrideForIdentification(from);
    // An identification with neither a base stream nor overrides is unknown here, and nothing is
    // renamed.
    if (!moved)
        return;
    streamOverrides_->removeObjectForKey(from);
    streamOverrides_->setObjectForKey(moved, to);
}

void VXAutotitleStreamOverrides::deleteStreamWithIdentification(const QString& identification)
{
    // Deletion is recorded as an entry and not by removing one, since without an entry a base
    // stream would show up again unchanged. The other overrides are thrown away, while the first
    // name is kept so that it still counts as taken.
    pf::MutableDictionary* overrides = mutableOverridesDictionaryForIdentification(identification);
    pf::Ref<pf::Object> original = overrides->objectForKey(VXAutotitleOverrideOriginalIdentification);
    overrides->removeAllObjects();
    if (original)
        overrides->setObjectForKey(original, VXAutotitleOverrideOriginalIdentification);
    overrides->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), VXAutotitleOverrideIsDeletedStream);
}

bool VXAutotitleStreamOverrides::streamIdentificationIsTaken(const QString& identification) const
{
    if (baseStreams_ && baseStreams_->objectForKey(identification))
        return true;
    if (!streamOverrides_)
        return false;
    if (streamOverrides_->objectForKey(identification))
        return true;
    // A former name is reserved too. After a was renamed to b, a new stream called a would be
    // confused with the base of b.
    for (const auto& entry : *streamOverrides_)
        if (auto* overrides = pf::as<pf::Dictionary>(entry.value))
            if (pf::stringValue(overrides->objectForKey(VXAutotitleOverrideOriginalIdentification)) == identification)
                return true;
    return false;
}

QString VXAutotitleStreamOverrides::uniqueStreamIdentificationWithIdentification(const QString& wish) const
{
    if (!streamIdentificationIsTaken(wish))
        return wish;
    return uniqueStreamIdentificationWithPrefix(wish);
}

QString VXAutotitleStreamOverrides::uniqueStreamIdentificationWithPrefix(const QString& prefix) const
{
    // Counting starts at 1 and stops at the first free name: with figure-1 and figure-2 taken, the
    // prefix figure gives figure-3. The prefix alone is not tried here, unlike in
    // uniqueStreamIdentificationWithIdentification.
    for (uint64_t n = 1;; ++n) {
        const QString candidate = pf::stringWithFormat("%@-%lu", prefix, n);
        if (!streamIdentificationIsTaken(candidate))
            return candidate;
    }
}

// The defaults are written out as overrides, so the stream exists without a base. They hold no
// optional format and need no VXOptional wrapping. Existing overrides are overwritten where the
// keys coincide; the suggested and prefix variants pick a free identification first.
void VXAutotitleStreamOverrides::addStreamWithIdentification(const QString& identification)
{
    pf::MutableDictionary* overrides = mutableOverridesDictionaryForIdentification(identification);
    overrides->addEntriesFromDictionary(defaultStreamAttributes().get());
}

QString VXAutotitleStreamOverrides::addStreamWithSuggestedIdentification(const QString& wish)
{
    const QString identification = uniqueStreamIdentificationWithIdentification(wish);
    addStreamWithIdentification(identification);
    return identification;
}

QString VXAutotitleStreamOverrides::addStreamWithIdentificationPrefix(const QString& prefix)
{
    const QString identification = uniqueStreamIdentificationWithPrefix(prefix);
    addStreamWithIdentification(identification);
    return identification;
}

// The copy is independent of the source's layers: its resolved attributes are written as overrides
// under a new identification, with no link to the source's base stream.
QString VXAutotitleStreamOverrides::duplicateStreamWithIdentification(const QString& identification)
{
    // Cutting the number first keeps suffixes from piling up. figure-2 leads to figure-copy;
    // duplicating figure-copy-1 asks for figure-copy again and, with both of those taken, gets
    // figure-copy-2.
    QString wish = stringByTruncatingTrailingNumberWithHyphen(identification);
    if (!wish.endsWith(QLatin1String("copy")))
        wish = pf::stringWithFormat("%@-copy", wish);
    const QString copyIdentification = addStreamWithSuggestedIdentification(wish);
    pf::Ref<pf::Dictionary> resolved = streamAttributesForStreamIdentification(identification);
    pf::MutableDictionary* overrides = mutableOverridesDictionaryForIdentification(copyIdentification);
    // Resolving unwrapped the optional formats, so they are wrapped again to match what the XML
    // builder expects under those keys. The remaining values go in as they are and replace the
    // defaults from addStreamWithIdentification.
    if (resolved)
        for (const auto& entry : *resolved)
            overrides->setObjectForKey(isOptionalFormatKey(pf::stringValue(entry.key))
                                           ? pf::Ref<pf::Object>(VXOptional::optionalWithObjectOrNil(entry.value))
                                           : entry.value,
                                       entry.key);
    const QString name = resolved ? pf::stringValue(resolved->objectForKey(VXAutotitleStreamName)) : QString();
    overrides->setObjectForKey(pf::str(VXLocalizedStringWithFormat("%@ Copy", name)), VXAutotitleStreamName);
    return copyIdentification;
}

bool VXAutotitleStreamOverrides::hasOverrides() const
{
    return streamOverrides_ && !streamOverrides_->isEmpty();
}

// Gives the plain attribute edits without the bookkeeping: deleted streams are left out, and so
// are the first names of renamed ones.
pf::Ref<pf::Dictionary> VXAutotitleStreamOverrides::rawOverrides() const
{
    auto raw = pf::MutableDictionary::create();
    if (streamOverrides_)
        for (const auto& entry : *streamOverrides_) {
            auto* overrides = pf::as<pf::Dictionary>(entry.value);
            if (!overrides || VXBool::isYes(overrides->objectForKey(VXAutotitleOverrideIsDeletedStream)))
                continue;
            auto copy = overrides->mutableCopy();
            copy->removeObjectForKey(VXAutotitleOverrideOriginalIdentification);
            raw->setObjectForKey(copy, entry.key);
        }
    return raw;
}

void VXAutotitleStreamOverrides::setRawOverrides(const pf::Dictionary* rawOverrides)
{
    if (!rawOverrides)
        return;
    for (const auto& entry : *rawOverrides) {
        // Edits are merged only into streams that already have an entry; other identifications are
        // ignored and not created. Because the entries are added and not replaced, a first name
        // dropped by rawOverrides stays in place.
        pf::MutableDictionary* overrides = overrideForIdentification(pf::stringValue(entry.key));
        if (auto* given = pf::as<pf::Dictionary>(entry.value); overrides && given)
            overrides->addEntriesFromDictionary(given);
    }
}

// Compares the overrides alone, so objects over different base streams can be equal.
bool VXAutotitleStreamOverrides::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleStreamOverrides*>(other);
    if (!o)
        return false;
    const bool mine = hasOverrides();
    const bool theirs = o->hasOverrides();
    // A null dictionary and an empty one both mean no overrides and must compare equal, hence the
    // test before the deep comparison.
    if (!mine || !theirs)
        return mine == theirs;
    return VXObjectsOrNilsDeeplyEqual(streamOverrides_.get(), o->streamOverrides_.get(), ignoreStyleIDs);
}

// The base streams do not travel with the copy; setBaseStreams has to be called on it before
// attributes are resolved.
pf::Ref<pf::Object> VXAutotitleStreamOverrides::copy() const
{
    return initWithStreamOverrides(streamOverrides_.get());
}

void VXAutotitleStreamOverrides::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Without overrides no element is written. Deletion marks and first names are written with the
    // rest, unlike in rawOverrides, since they are needed to apply the overrides after loading.
    if (hasOverrides())
        encoder->encodeArrayWithTagElementTags(VXAutotitleStyle::streamsDictionaryToStreamsArray(streamOverrides_.get()).get(),
                                               kOverridesTag, kOverrideTag);
}

pf::Ref<pf::Object> VXAutotitleStreamOverrides::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* array = pf::as<pf::Array>(decoder->decodeObjectForKey(kOverridesTag));
    return initWithStreamOverrides(array ? VXAutotitleStyle::streamsDictionaryFromStreamsArray(array).get() : nullptr);
}

const VXXMLClass* VXAutotitleStreamOverrides::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleStreamOverrides", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStreamOverrides::xmlBuilder()
{
    // Starts from the builders of an ordinary stream, so the override format follows that one.
    VXXMLBuilderMap attributeBuilders = VXAutotitleStyle::autotitleStreamAttributeBuilders();
    // The optional formats get a wrapping builder in place of a plain one, so that an explicit
    // "none" can be told from a missing override after loading.
    for (const QString& key : allOptionalAttributeKeys())
        attributeBuilders.insert(key, VXOptional::xmlBuilderWithObjectBuilder(VXAutotitleFormat::xmlBuilder()));
    attributeBuilders.insert(VXAutotitleOverrideOriginalIdentification, VXXMLStringBuilder());
    attributeBuilders.insert(VXAutotitleOverrideIsDeletedStream, VXXMLBuilderFor<VXBool>());
    auto override = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{kOverrideIdentification, VXXMLStringBuilder()},
         {kOverrideAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(attributeBuilders)}});
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kOverridesTag, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(override, kOverrideTag)}});
}

// Drops a trailing number and one hyphen before it: figure-12 gives figure, and fig12 gives fig.
QString stringByTruncatingTrailingNumberWithHyphen(const QString& s)
{
    qsizetype end = s.size();
    // The limit of 128 restricts the match to ASCII digits, because isDigit also accepts digits of
    // other scripts.
    while (end > 0 && s.at(end - 1).isDigit() && s.at(end - 1).unicode() < 128)
        --end;
    // Text without a trailing number, or made of digits alone such as 12, comes back whole, so a
    // non-empty input never gives an empty result.
    if (end == s.size() || end == 0)
        return s;
    // For -5 nothing would remain in front of the hyphen, so it is returned unchanged as well.
    if (s.at(end - 1) == QLatin1Char('-'))
        return end - 1 > 0 ? s.left(end - 1) : s;
    return s.left(end);
}
