/*
 * Turns an attribute dictionary, which may be null, into typed stream settings, with a fallback
 * for what is absent. The constructor does all the lookups through three small helpers, so the
 * dictionary is not consulted again afterwards. Only the two tab-free formats are worked out
 * later, on first request, from formats the constructor has already fixed.
 */
#include "structures/autotitles/VXAutotitleStream.h"

#include "structures/autotitles/VXAutotitle.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The null test lets the constructor pass its dictionary on unchecked; a null result tells the
// caller to apply its own fallback.
pf::Ref<VXAutotitleFormat> streamFormatForKey(const pf::Dictionary* attributes, const QString& key)
{
    return attributes ? pf::Ref<VXAutotitleFormat>(pf::as<VXAutotitleFormat>(attributes->objectForKey(key))) : nullptr;
}

bool streamFlagForKey(const pf::Dictionary* attributes, const QString& key)
{
    return attributes && VXBool::isYes(attributes->objectForKey(key));
}

// Answers the number object rather than its value, so that callers can tell a missing entry from a
// stored 0.
pf::Number* streamNumberForKey(const pf::Dictionary* attributes, const QString& key)
{
    return attributes ? pf::as<pf::Number>(attributes->objectForKey(key)) : nullptr;
}

} // namespace

VXAutotitleStream::VXAutotitleStream(const QString& identification, int64_t level, bool isStructure,
                                     const pf::Dictionary* attributes, const QString& parent, const QString& child)
    : isStructure_(isStructure),
      promptForTitle_(streamFlagForKey(attributes, VXAutotitlePromptForTitle)),
      includeInTOC_(streamFlagForKey(attributes, VXAutotitleIncludeInTOC)),
      listSeparatelyInTOC_(streamFlagForKey(attributes, VXAutotitleListSeparatelyInTOC)),
      resetNumberingForParentLevel_(streamFlagForKey(attributes, VXAutotitleResetNumberingForParentLevel)),
      name_(attributes ? pf::stringValue(attributes->objectForKey(VXAutotitleStreamName)) : QString()),
      identification_(identification),
      parentStreamIdentification_(parent),
      childStreamIdentification_(child),
      level_(level)
{
    mainFormat_ = streamFormatForKey(attributes, VXAutotitleMainFormat);
    // This has to be settled before the other formats, because they fall back to it and the title
    // variation is read from it.
    if (!mainFormat_)
        mainFormat_ = VXAutotitleFormat::autotitleFormat();
    // A format that falls back shares the main format object instead of copying it.
    auto orMain = [&](const QString& key) {
        pf::Ref<VXAutotitleFormat> format = streamFormatForKey(attributes, key);
        return format ? format : mainFormat_;
    };
    mentionFormat_ = orMain(VXAutotitleMentionFormat);
    tocFormat_ = orMain(VXAutotitleTOCFormat);
    outlineFormat_ = orMain(VXAutotitleOutlineFormat);
    referenceFormat_ = orMain(VXAutotitleReferenceFormat);
    // The variation stays at its initial 0 when the main format has no title attributes or these
    // hold no character variation.
    if (pf::Dictionary* titleAttributes = mainFormat_->titleElementAttributes())
        if (auto* variation = pf::as<VXCharacterStyleVariation>(titleAttributes->objectForKey(kCharacterStyleVariationKey)))
            mainFormatTitleVariation_ = variation->value();
    numberNotationType_ = attributes ? pf::as<VXNumericNotationType>(attributes->objectForKey(VXAutotitleNumberType)) : nullptr;
    if (!numberNotationType_)
        numberNotationType_ = VXNumericNotationType::numericNotationTypeWithValue(0);
    pf::Number* start = streamNumberForKey(attributes, VXAutotitleNumberStartAt);
    // The fallback depends on presence, not value: a stored 0 gives a first index of 0, while no
    // entry gives 1. The increment below works the same way.
    firstIndex_ = start ? start->longLongValue() : 1;
    pf::Number* increment = streamNumberForKey(attributes, VXAutotitleNumberIncrement);
    indexIncrementation_ = increment ? increment->longLongValue() : 1;
    insertionPrefix_ = attributes ? pf::as<VXAutotitleInsertionPrefixType>(attributes->objectForKey(VXAutotitleInsertionPrefix))
                                  : nullptr;
    if (!insertionPrefix_)
        insertionPrefix_ = VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
    pf::Number* indent = streamNumberForKey(attributes, VXAutotitleContinuationParagraphIndent);
    continuationParagraphIndent_ = indent ? indent->doubleValue() : 0;
    pf::Number* margin = streamNumberForKey(attributes, VXAutotitleContinuationParagraphMargin);
    continuationParagraphMargin_ = margin ? margin->doubleValue() : 0;
}

VXAutotitleFormat* VXAutotitleStream::effectiveOutlineEditFormat() const
{
    // The cached result needs no reset, since mainFormat_ is not reassigned after construction.
    if (!effectiveOutlineEditFormat_)
        effectiveOutlineEditFormat_ = mainFormat_->autotitleFormatByRemovingTabs();
    return effectiveOutlineEditFormat_.get();
}

VXAutotitleFormat* VXAutotitleStream::effectiveOutlineFormat() const
{
    if (!effectiveOutlineFormat_)
        effectiveOutlineFormat_ = outlineFormat_->autotitleFormatByRemovingTabs();
    return effectiveOutlineFormat_.get();
}

char16_t VXAutotitleStream::effectivePrefixCharacter() const
{
    // A stream without a prefix attribute arrives here with type 1, set by the constructor; 0 is
    // passed only when no type object is held.
    return VXAutotitle::prefixCharacterForPrefixType(insertionPrefix_ ? insertionPrefix_->value() : 0);
}
