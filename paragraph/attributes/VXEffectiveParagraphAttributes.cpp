/*
 * Resolves a paragraph's dictionary and paragraph style into the numbers layout needs. Plain
 * values are looked up first, then the real start margin and indent are seeded from them and
 * adjusted by either a list level or a continuation stream. The hyphenator and the keep options
 * come last and are cached on the style when the paragraph overrides none of their keys. The key
 * lists and the functions that read those keys must therefore stay in step.
 */
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXHyphenator.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "foundation/logging/VXLog.h"

#include "pf/String.h"

#include <cmath>

namespace {

// The text's value under the key, else the paragraph style's.
class ParagraphValues {
public:
    // Holds plain pointers without taking ownership, so an instance must not outlive the
    // dictionary or the style. Either may be null; with both null every lookup answers null.
    ParagraphValues(const pf::Dictionary* attributes, const VXParagraphStyle* style)
        : attributes_(attributes), style_(style)
    {
    }
    pf::Object* text(const QString& key) const { return attributes_ ? attributes_->objectForKey(key) : nullptr; }
    pf::Object* value(const QString& key) const
    {
        if (pf::Object* own = text(key))
            return own;
        return style_ ? style_->attributeForKey(key) : nullptr;
    }
    // Looks at the paragraph's own entries and ignores the style's. This decides whether a result
    // depends on the style alone and may be cached there.
    bool textHasAnyOf(const QStringList& keys) const
    {
        for (const QString& key : keys)
            if (text(key))
                return true;
        return false;
    }

private:
    const pf::Dictionary* attributes_;
    const VXParagraphStyle* style_;
};

// Must name every key makeHyphenator reads. If one were left out, a paragraph overriding just that
// key would put its own hyphenator into the style's cache, and other paragraphs of the style would
// pick it up.
const QStringList& hyphenationKeys()
{
    static const QStringList keys{xml_hyphenation_dictionary_name, xml_use_custom_min_values, xml_custom_min_word_length,
            xml_custom_min_before_hyphen,    xml_custom_min_after_hyphen, xml_hyphenation_zone,
            xml_hyphenation_limit};
    return keys;
}

// The same rule holds here for the keys computeKeepOptions reads.
const QStringList& keepKeys()
{
    static const QStringList keys{xml_keep_lines_together, xml_keep_line_together_type, xml_keep_first_lines_count,
            xml_keep_last_lines_count, xml_keep_next_lines_count};
    return keys;
}

constexpr int32_t kListLevelCount = 9;
constexpr int32_t kKeepWholeParagraphType = 0;
constexpr int32_t kKeepFirstAndLastType = 1;

// Packs the keep settings into one word. Keeping 2 first lines, 3 last lines and 1 following line
// gives 2 + 256 * 3 + 65536 = 66306; keeping the whole paragraph with 2 following lines gives 255
// + 131072 = 131327.
uint32_t computeKeepOptions(const ParagraphValues& values)
{
    uint32_t options = 0;
    if (VXAttributeBoolValue(values.value(xml_keep_lines_together))) {
        const int32_t type = VXAttributeEnumValue(values.value(xml_keep_line_together_type));
        if (type == kKeepWholeParagraphType) {
            options = VXKeepWholeParagraph;
        } else if (type == kKeepFirstAndLastType) {
            // The limit of 50 keeps each count inside its byte and keeps the first count from
            // reaching 255, which would read as the whole-paragraph mark.
            const int64_t first = VXLimitInteger(VXAttributeIntegerValue(values.value(xml_keep_first_lines_count)), 1, 50);
            const int64_t last = VXLimitInteger(VXAttributeIntegerValue(values.value(xml_keep_last_lines_count)), 1, 50);
            options = uint32_t(first + 256 * last);
        }
    }
    // Read outside the block above, so a paragraph can stay with the following lines even when its
    // own lines may be split.
    const int64_t next = VXLimitInteger(VXAttributeIntegerValue(values.value(xml_keep_next_lines_count)), 0, 10);
    return options + (uint32_t(next) << 16);
}

// A stored limit of NaN or beyond any integer must not reach the cast.
uint8_t hyphenationLimitOf(const pf::Object* value)
{
    const double limit = VXAttributeFloatValue(value);
    if (!std::isfinite(limit) || std::fabs(limit) > 1e15)
        return 0;
    // The fraction is cut off and the low byte kept, so 3.7 gives 3.
    return uint8_t(int64_t(limit) & 0xFF);
}

pf::Ref<VXHyphenator> makeHyphenator(const ParagraphValues& values)
{
    const QString name = pf::stringValue(values.value(xml_hyphenation_dictionary_name));
    pf::Ref<VXHyphenationDictionary> dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(name);
    // An unknown dictionary name means no hyphenator at all, not one with default settings.
    if (!dictionary)
        return nullptr;
    int64_t minWordLength = dictionary->minimumWordLength();
    int64_t minBefore = dictionary->minimumBeforeHyphen();
    int64_t minAfter = dictionary->minimumAfterHyphen();
    // The switch replaces all three minimums together; none of them falls back to the dictionary
    // on its own. The paragraph-end minimums below come from the dictionary in either case.
    if (VXAttributeBoolValue(values.value(xml_use_custom_min_values))) {
        minWordLength = VXAttributeIntegerValue(values.value(xml_custom_min_word_length));
        minBefore = VXAttributeIntegerValue(values.value(xml_custom_min_before_hyphen));
        minAfter = VXAttributeIntegerValue(values.value(xml_custom_min_after_hyphen));
    }
    return VXHyphenator::initWithDictionarySettings(
        dictionary.get(), {.minWordLength = minWordLength,
                           .minBeforeHyphen = minBefore,
                           .minAfterHyphen = minAfter,
                           .minBeforeHyphenParEnd = dictionary->minimumBeforeHyphenAtParagraphEnd(),
                           .minAfterHyphenParEnd = dictionary->minimumAfterHyphenAtParagraphEnd(),
                           .zone = VXAttributeFloatValue(values.value(xml_hyphenation_zone)),
                           .limit = hyphenationLimitOf(values.value(xml_hyphenation_limit))});
}

} // namespace

pf::Ref<VXEffectiveParagraphAttributes> VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
    const pf::Dictionary* attributes, const VXAutotitleConfiguration* configuration)
{
    auto result = pf::make<VXEffectiveParagraphAttributes>();
    pf::Object* direction = attributes ? attributes->objectForKey(xml_direction) : nullptr;
    auto* style = attributes ? pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style)) : nullptr;
    // This only logs; resolving goes on with whatever the dictionary holds, so the code below must
    // cope with a null style.
    if (!direction || !style)
        VXLog_imp(1, "%@", VXNoParagraphStyleOrDirectionMessage);
    result->direction_ = VXAttributeEnumValue(direction);

    const ParagraphValues values(attributes, style);
    result->alignment_ = VXAttributeEnumValue(values.value(xml_alignment));
    if (auto* margins = pf::as<VXParagraphMargins>(values.value(xml_margins))) {
        result->startMargin_ = margins->start();
        result->endMargin_ = margins->end();
        result->indent_ = margins->indent();
    }
    result->setTabs(pf::as<VXTabGroup>(values.value(xml_tab_stops)));
    if (auto* spacing = pf::as<VXLineSpacing>(values.value(xml_line_spacing))) {
        result->lineSpacingMethod_ = spacing->method();
        result->lineSpacingNumber_ = spacing->number();
    }
    result->spaceAbove_ = VXAttributeFloatValue(values.value(xml_space_above));
    result->spaceBelow_ = VXAttributeFloatValue(values.value(xml_space_below));
    result->spaceAboveAtTop_ = VXAttributeBoolValue(values.value(xml_space_above_top));
    result->whitespaceCompressionLimit_ = VXAttributeFloatValue(values.value(xml_whitespace_compression_limit));

    // Must precede the list and continuation steps: a list level adds to these copies, while a
    // stream replaces them. The plain start margin and indent keep the paragraph's own values.
    result->realStartMargin_ = result->startMargin_;
    result->realIndent_ = result->indent_;
    // Both keys are read from the paragraph's own dictionary, not its style, and a list level wins
    // over a continuation stream. Finding either one also proves the dictionary is not null, which
    // the two methods rely on.
    if (pf::Object* level = values.text(kListLevel))
        result->resolveListMarginsAttributes(VXAttributeEnumValue(level), attributes);
    else if (pf::Object* stream = values.text(xml_continuation_stream))
        result->resolveContinuationStreamMarginsForStreamAttributesAutotitleConfiguration(pf::stringValue(stream), attributes,
                                                                                          configuration);
    if (VXAttributeBoolValue(values.value(xml_hyphenate)))
        result->resolveHyphenatorWithAttributesParagraphStyle(attributes, style);
    result->resolveKeepOptionsWithAttributesParagraphStyle(attributes, style);
    return result;
}

// Adds the margins of the levels above to the start margin, then places indent, symbol and text
// from there. With a start margin of 10, two upper levels of 20 each and a level 3 with indent 5,
// symbol 2 and margin 15, the limit is 50, the indent 55, the symbol position 52 and the real
// start margin 65.
void VXEffectiveParagraphAttributes::resolveListMarginsAttributes(int32_t listLevel, const pf::Dictionary* attributes)
{
    // The override and start-at keys exist for nine levels; a stored level
    // beyond them would index past both lists.
    if (listLevel < 1 || listLevel > kListLevelCount) {
        VXLog_imp(1, "VXEffectiveParagraphAttributes: list level %d out of range", int(listLevel));
        listLevel = listLevel < 1 ? 1 : kListLevelCount;
    }
    auto* listStyle = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    const QStringList& overrideKeys = allListLevelOverrideKeys();
    // Levels count from 1 and the key lists from 0, hence the minus one here and for the start-at
    // key below.
    const auto overrideOf = [&](int level) {
        return pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(overrideKeys[level - 1]));
    };
    // Without a list style (damaged text) the levels have no positions.
    const auto marginOf = [&](int level) -> double {
        if (!listStyle)
            return 0;
        if (auto* own = overrideOf(level))
            return own->resolvedMarginPositionWithStyleListLevel(listStyle, level);
        return listStyle->listLevelAttributesForLevel(level)->marginPosition();
    };
    // Stops before the paragraph's own level, whose margin is added further down. Level 1 adds
    // nothing here.
    for (int level = 1; level < listLevel; ++level)
        realStartMargin_ += marginOf(level);
    // The paragraph's own level is taken with its override merged in, and it stays null without a
    // list style. The positions below then all equal the start margin.
    if (listStyle) {
        if (auto* own = overrideOf(listLevel))
            currentListLevelAttributes_ = own->resolveListLevelAttributesWithStyleListLevel(listStyle, listLevel);
        else
            currentListLevelAttributes_ = listStyle->listLevelAttributesForLevel(listLevel);
    }
    const VXListLevelAttributes* levelAttributes = currentListLevelAttributes_.get();
    // The limit, indent and symbol position are measured from the margin of the enclosing levels,
    // so they must be taken before this level's own margin is added.
    listMarginLimit_ = realStartMargin_;
    realIndent_ = realStartMargin_ + (levelAttributes ? levelAttributes->indentPosition() : 0);
    symbolPosition_ = realStartMargin_ + (levelAttributes ? levelAttributes->symbolPosition() : 0);
    realStartMargin_ += levelAttributes ? levelAttributes->marginPosition() : 0;
    currentListLevel_ = listLevel;
    listStartAt_ = VXAttributeIntegerValue(attributes->objectForKey(allListStartAtKeys()[listLevel - 1]), 1);
    listEnclosingLevels_ = VXListEnclosingLevelsOfParagraph(attributes, listStyle, listLevel);
}

// Sets the real margins of a paragraph that continues an autotitle. Unlike list margins, these
// replace the paragraph's own: a start margin of 30 with a stream margin of 12 gives 12, not 42.
void VXEffectiveParagraphAttributes::resolveContinuationStreamMarginsForStreamAttributesAutotitleConfiguration(
    const QString& stream, const pf::Dictionary* attributes, const VXAutotitleConfiguration* configuration)
{
    // Without automatic indenting the paragraph keeps its own margins and is not marked as a
    // continuation.
    if (!configuration || !configuration->autoIndent())
        return;
    const VXAutotitleStream* autotitleStream = configuration->streamWithIdentification(stream);
    // A stream the configuration does not know counts as having zero indent and margin, so the
    // paragraph is still marked as a continuation.
    const auto streamValue = [&](double (VXAutotitleStream::*getter)() const) {
        return autotitleStream ? (autotitleStream->*getter)() : 0.0;
    };
    // The indent and the margin are chosen separately, so a paragraph can override one and take
    // the other from the stream.
    if (pf::Object* indent = attributes->objectForKey(xml_continuation_indent))
        realIndent_ = VXAttributeFloatValue(indent);
    else
        realIndent_ = streamValue(&VXAutotitleStream::continuationParagraphIndent);
    if (pf::Object* margin = attributes->objectForKey(xml_continuation_margin))
        realStartMargin_ = VXAttributeFloatValue(margin);
    else
        realStartMargin_ = streamValue(&VXAutotitleStream::continuationParagraphMargin);
    continuationParagraph_ = true;
}

void VXEffectiveParagraphAttributes::resolveHyphenatorWithAttributesParagraphStyle(const pf::Dictionary* attributes,
                                                                                   VXParagraphStyle* style)
{
    const ParagraphValues values(attributes, style);
    // Only a result built purely from the style may be read from or written to its cache. The
    // first such paragraph fills the cache, and later ones reuse that hyphenator.
    if (style && !values.textHasAnyOf(hyphenationKeys())) {
        if (auto* cached = pf::as<VXHyphenator>(style->cachedHyphenator())) {
            hyphenator_ = cached;
            return;
        }
        hyphenator_ = makeHyphenator(values);
        style->setCachedHyphenator(hyphenator_);
        return;
    }
    // Reached with an override or without a style. The hyphenator belongs to this paragraph alone
    // and must not go into the style's cache.
    hyphenator_ = makeHyphenator(values);
}

void VXEffectiveParagraphAttributes::resolveKeepOptionsWithAttributesParagraphStyle(const pf::Dictionary* attributes,
                                                                                   VXParagraphStyle* style)
{
    const ParagraphValues values(attributes, style);
    if (style && !values.textHasAnyOf(keepKeys())) {
        // A separate marker stands for "not cached" because 0 is a real result, meaning that
        // nothing is kept together.
        if (style->cachedKeepOptions() != VXParagraphStyleNoCachedKeepOptions) {
            keepOptions_ = style->cachedKeepOptions();
            return;
        }
        keepOptions_ = computeKeepOptions(values);
        style->setCachedKeepOptions(keepOptions_);
        return;
    }
    keepOptions_ = computeKeepOptions(values);
}
