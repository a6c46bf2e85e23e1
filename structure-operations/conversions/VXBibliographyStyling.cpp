/*
 * Rebuilds a text run by run with attributes taken from a bibliography setup instead of the runs'
 * own styles. RTF input is first read into attributed text and then takes the same path as text
 * passed in directly. For each run the form gives an index into the style mappings; where no
 * mapping applies, the base character style is fitted to that form. Hyperlinks are rebuilt whole
 * by a recursive call on their display text, and paragraph attributes are laid over the result
 * last.
 */
#include "structure-operations/conversions/VXBibliographyStyling.h"

#include "structures/objects/VXHyperlink.h"
#include "structure-operations/conversions/VXRTFTextImport.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/UserDefaults.h"

namespace {

// Accepts line types and case types alike; a value of neither kind counts as 0, which the callers
// read as a plain run.
int32_t bibliographyEnumValue(const pf::Object* value)
{
    if (auto* lineType = pf::as<VXLineType>(value))
        return lineType->value();
    if (auto* caseType = pf::as<VXCaseType>(value))
        return caseType->value();
    return 0;
}

// The run's form: what the bibliography style mappings are indexed by.
struct BibliographyRunForm {
    bool underlined = false;
    bool italic = false;
    bool bold = false;
    // Gives 0 to 7, one number for each combination: an underlined bold run is 4 + 0 + 1 = 5. The
    // mappings array is read by this number, so the weights must stay as they are.
    int index() const { return (underlined ? 4 : 0) + (italic ? 2 : 0) + (bold ? 1 : 0); }
};

// The character attributes of one run without a mapping: the base style and
// the variation (or the fonts and sizes) that show the run's form.
void addBaseStyleAttributes(pf::MutableDictionary* result, const pf::Dictionary* run, VXCharacterStyle* base,
                            const BibliographyRunForm& form, bool copyFonts)
{
    // Without a base style the run gets only what copyFonts copies; when that is off as well,
    // nothing is added here.
    if (base)
        result->setObjectForKey(pf::Ref<pf::Object>(base), kCharacterStyleKey);
    auto copyResolved = [&](const QString& key) {
        if (pf::Object* value = resolveCharacterAttribute(run, key))
            result->setObjectForKey(pf::Ref<pf::Object>(value), key);
    };
    // Here the run's look goes in as overrides on the base style, and no variation is searched
    // for.
    if (copyFonts) {
        for (const QString& key : {kCharacterMainFontKey, kCharacterMainSizeKey, kCharacterLineTypeKey, kCharacterSupersubKey,
                                   kCharacterBaselineShiftKey})
            copyResolved(key);
    } else if (base) {
        // The search starts from the style's own regular font, not the run's: only bold and italic
        // are taken over from the run, so its font family is dropped.
        pf::Ref<VXCharacterFont> wanted(base->mainFontInVariation(0));
        if (wanted && form.bold)
            wanted = wanted->convertMakeBold(true);
        if (wanted && form.italic)
            wanted = wanted->convertMakeItalic(true);
        // -1 means no variation matched and 0 means the plain style already does. The first
        // variation wins whose font equals the wanted one and whose underlining equals the run's;
        // a bold run without underline therefore passes over a variation that is bold and
        // underlined.
        int chosen = -1;
        for (int v = 0; v < 8 && wanted; ++v) {
            VXCharacterFont* font = base->mainFontInVariation(v);
            const bool underlined = bibliographyEnumValue(base->attributeForKeyVariation(kCharacterLineTypeKey, v)) == 1;
            if (font && font->isEqualToCharacterFont(wanted.get()) && underlined == form.underlined) {
                chosen = v;
                break;
            }
        }
        // Variation 0 is the style itself and needs no key.
        if (chosen > 0)
            result->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(chosen)),
                                    kCharacterStyleVariationKey);
        // No variation shows this form, so the font is set directly. The line type is added only
        // where it differs from the style's, in either direction: an underlined style under a
        // plain run gets an explicit 0.
        if (chosen < 0 && wanted) {
            result->setObjectForKey(wanted, kCharacterMainFontKey);
            const bool styleUnderlined = bibliographyEnumValue(base->attributeForKeyVariation(kCharacterLineTypeKey, 0)) == 1;
            if (styleUnderlined != form.underlined)
                result->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(form.underlined ? 1 : 0)),
                                        kCharacterLineTypeKey);
        }
        for (const QString& key : {kCharacterMainSizeKey, kCharacterSupersubKey, kCharacterBaselineShiftKey})
            copyResolved(key);
    }
    // Goes last, once all overrides are in, so that those the style reports as redundant do not
    // stay on the run as overrides.
    if (base)
        if (pf::Ref<pf::Array> redundant = base->collectRedundentOverrideKeys(result))
            result->removeObjectsForKeys(redundant.get());
}

} // namespace

pf::Ref<pf::AttributedString> bibliographyAttributedStringWithRTFDataBibliographySetupParagraphDirectionInhibitStyleMapping(
    const QByteArray& rtf, const VXBibliographySetup* setup, VXParagraphDirection* direction, bool inhibitStyleMapping)
{
    pf::Ref<pf::AttributedString> read =
        tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(rtf, nullptr, nullptr, nullptr,
                                                                                              nullptr);
    // Unreadable RTF gives none, whereas the styling function below answers a null text with an
    // empty string.
    if (!read)
        return nullptr;
    return attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(read.get(), setup, direction,
                                                                                          inhibitStyleMapping);
}

pf::Ref<pf::AttributedString> attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(
    const pf::AttributedString* text, const VXBibliographySetup* setup, VXParagraphDirection* direction,
    bool inhibitStyleMapping)
{
    auto result = pf::MutableAttributedString::create();
    if (!text)
        return result;
    const bool copyFonts = pf::UserDefaults::standard()->boolForKey(VXInhibitBibliographyAutoFontMappingDefault);
    // The inhibit flag turns off only the mappings; the base style and its variations still apply.
    const pf::Array* mappings = setup && !inhibitStyleMapping ? setup->bibliographyCharacterStyleMappings() : nullptr;
    VXCharacterStyle* base = setup ? setup->bibliographyCharacterStyle() : nullptr;

    uint64_t offset = 0;
    while (offset < text->length()) {
        pf::Range runRange;
        // The run is the longest stretch with equal attributes, so one form holds for all of it.
        pf::Dictionary* run = text->attributesAtIndexLongestEffectiveRangeInRange(offset, &runRange, {0, text->length()});
        BibliographyRunForm form;
        VXCharacterFont* font = resolveMainFont(run);
        const uint32_t traits = font ? font->fontTraits() : 0;
        form.underlined = bibliographyEnumValue(resolveCharacterAttribute(run, kCharacterLineTypeKey)) == 1;
        form.italic = traits & VXCharacterFontItalicTrait;
        form.bold = traits & VXCharacterFontBoldTrait;

        auto attributes = pf::MutableDictionary::create();
        // The array may hold fewer than eight entries; a form beyond its end is handled like one
        // without a mapping.
        auto* mapping = mappings && size_t(form.index()) < mappings->count()
                            ? pf::as<pf::Dictionary>(mappings->objectAtIndex(size_t(form.index())))
                            : nullptr;
        // A mapping counts only when it names a character style; a variation alone is ignored and
        // the base style is used.
        if (pf::Object* mapped = mapping ? mapping->objectForKey(kCharacterStyleKey) : nullptr) {
            attributes->setObjectForKey(pf::Ref<pf::Object>(mapped), kCharacterStyleKey);
            if (pf::Object* variation = mapping->objectForKey(kCharacterStyleVariationKey))
                attributes->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
        } else {
            addBaseStyleAttributes(attributes.get(), run, base, form, copyFonts);
        }
        // Neither the mapping nor the base style path carries the run's case type, so value 2 is
        // put on top of both.
        if (bibliographyEnumValue(resolveCharacterAttribute(run, kCharacterCaseTypeKey)) == 2)
            attributes->setObjectForKey(pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(2)), kCharacterCaseTypeKey);
        auto styled = pf::dynamicCast<pf::Dictionary>(attributes->copy());

        if (auto* link = pf::as<VXHyperlink>(run->objectForKey(kHyperlinkKey))) {
            const pf::Range linkRun = rangeOfVariableLengthInlineOfTypeAtOffset(text, VXVariableLengthInlineTypeHyperlink, offset);
            // The direction is passed as null, so that the nested text gets character styling
            // only; paragraph attributes are set once, on the outer result.
            auto display = attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(
                link->displayText(), setup, nullptr, inhibitStyleMapping);
            auto restyled = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(display.get(), link->urlString(),
                                                                                                false, 0);
            result->appendAttributedString(restyled->modelString(styled.get()).get());
            // Steps past the whole link, not just the run. The maximum keeps the loop moving: a
            // link at 10 with length 6 continues at 16, an empty range at 10 still continues at
            // 11.
            offset = std::max(offset + 1, linkRun.location + linkRun.length);
            continue;
        }
        result->appendAttributedString(pf::AttributedString::create(text->substringWithRange(runRange), styled).get());
        offset = runRange.location + runRange.length;
    }

    if (direction && text->length() > 0 && setup) {
        // Measured on the result, since rebuilt links can give it another length than the source
        // text.
        const pf::Range all{0, result->length()};
        VXParagraphStyle* paragraphStyle = setup->bibliographyParagraphStyle();
        if (paragraphStyle)
            result->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle), all);
        result->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(direction), all);
        // The margins of the first character stand for the whole text.
        auto* margins = pf::as<VXParagraphMargins>(text->attributeAtIndex(xml_margins, 0, nullptr));
        auto* styleMargins = paragraphStyle ? pf::as<VXParagraphMargins>(paragraphStyle->attributeForKey(xml_margins)) : nullptr;
        // An indent smaller than the start is a hanging indent. When both hang, the style's
        // margins stay even if the numbers differ: text with start 36 and indent 0 under a style
        // with start 24 and indent 0 keeps 24. Text that does not hang under a hanging style
        // brings its own margins.
        const bool bothHang = margins && styleMargins && margins->indent() < margins->start() &&
                              styleMargins->indent() < styleMargins->start();
        if (margins && !(styleMargins && margins->isEqualToMargins(styleMargins)) && !bothHang)
            result->addAttributeValueRange(xml_margins, pf::Ref<pf::Object>(margins), all);
    }
    return result;
}
