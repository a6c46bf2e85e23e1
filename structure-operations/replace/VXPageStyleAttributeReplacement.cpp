// A page style keeps combinations inside its header and footer texts.

#include "attributes/styles/page/VXPageStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "structure-operations/replace/VXAttributedStringStyleReplacement.h"
#include "attributes/keys/VXTextAttributeKeys.h"

void VXPageStyle::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    // A key whose value is missing or is not an attributed string is skipped. The two flags in the
    // call, false and true, turn page ranges off and paragraphs on; the null before them means
    // that no progress is reported.
    for (const QString& key : allHooterTextOverrideKeys())
        if (auto* text = pf::as<pf::AttributedString>(attributeForKey(key)))
            addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
                text, characterItems, paragraphItems, area, styleSet, nullptr, false, true, onlyDocumentStyles);
}

void VXPageStyle::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    for (const QString& key : allHooterTextOverrideKeys()) {
        auto* text = pf::as<pf::AttributedString>(attributeForKey(key));
        if (!text)
            continue;
        // The replacement edits a copy, because the style's own text must stay as it was when
        // nothing matches. Only when the call reports a change is the copy stored under the same
        // key.
        pf::Ref<pf::MutableAttributedString> copy = text->mutableCopy();
        // The flags match those of the collecting method, so both look at the same parts of the
        // text. The closing nulls and the zero pass no progress notifier, no change author and no
        // time stamp.
        if (replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
                copy.get(), characterItems, paragraphItems, area, false, true, nullptr, nullptr, 0))
            setAttributeForKey(copy.get(), key);
    }
}
