/*
 * Builds a complete style set in code and offers two lookups, one by paragraph style name and one
 * by heading level. The build runs from the bottom up: character styles first, then the paragraph
 * styles that point to them, then the heading numbering that points to the heading paragraph
 * styles. The finished styles are gathered into one list per kind, from which the set is made.
 * Heading levels count from 1 in names and in the lookup, but from 0 in arrays and autotitle
 * streams, so each crossing adds or subtracts one.
 */
#include "document/settings/VXWriterStyleSet.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <array>

namespace {

// The family is only a reference, so a look must not outlive the string it names; here each one is
// a temporary that ends with the characterStyle() call.
struct CharacterLook {
    const QString& family;
    QString face;
    double size;
};

pf::Ref<VXCharacterStyle> characterStyle(const QString& name, const CharacterLook& look)
{
    pf::Ref<VXCharacterStyle> style =
        VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(look.family, look.face, look.size, VXColor::blackColor());
    style->setName(name);
    // The id is generated anew on each call, so code that wants a certain style should go by name,
    // as VXWriterParagraphStyleNamed does.
    style->setStyleID(VXCharacterStyle::generateUniqueStyleID());
    return style;
}

// A character style in the body's family, at another size or face.
pf::Ref<VXCharacterStyle> bodyVariant(const QString& name, const VXCharacterStyle* body, const QString& face, double size)
{
    // The main font of variation 0 names the family; a body without one falls back to the heading
    // family, so the variant still has a family to use.
    const VXCharacterFont* font = body->mainFontInVariation(0);
    const QString family = font ? font->familyName() : writer_styles::kHeadingFamily;
    return characterStyle(name, {family, face, size});
}

// Alignment and the two spaces are written to the style even when 0; the other members leave their
// attribute unset at their default. The character pointer is borrowed and must be live during
// paragraphStyle().
struct ParagraphLook {
    VXCharacterStyle* character = nullptr;
    double spaceAbove = 0;
    double spaceBelow = 0;
    int alignment = 0;       // start, centre, end, justify
    double sideMargins = 0;  // both sides, for quotations
    bool keepWithNext = false;
    QString nextStyle;       // the style of the paragraph a Return starts
};

pf::Ref<VXParagraphStyle> paragraphStyle(const QString& name, const ParagraphLook& look)
{
    pf::Ref<VXParagraphStyle> style = VXParagraphStyle::initWithParagraphStyleName(name);
    style->startModification();
    style->setAttributeForKey(VXParagraphAlignment::alignmentWithValue(look.alignment), xml_alignment);
    style->setAttributeForKey(VXFloat::floatWithNumber(look.spaceAbove).get(), xml_space_above);
    style->setAttributeForKey(VXFloat::floatWithNumber(look.spaceBelow).get(), xml_space_below);
    // The same width goes to both sides with an indent of 0; quotations pass 36.
    if (look.sideMargins > 0)
        style->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(look.sideMargins, look.sideMargins, 0).get(),
                                  xml_margins);
    if (look.keepWithNext)
        style->setAttributeForKey(pf::num(1).get(), xml_keep_next_lines_count);
    if (look.character)
        style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(look.character).get(),
                                  xml_x_associated_character_style);
    // The following style is stored by name and not by pointer, so it may be built later, but the
    // name must match a paragraph style of the set exactly.
    if (!look.nextStyle.isEmpty())
        style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::str(look.nextStyle).get()).get(),
                                  xml_x_next_style_name);
    style->endModification();
    return style;
}

pf::Ref<pf::Array> arrayOf(std::initializer_list<pf::Ref<pf::Object>> styles) { return pf::Array::withObjects(styles); }

// Level n (0-based) numbers "1", "1.1", ... before its title; its entry in
// the contents adds a tab and the page.
pf::Ref<VXAutotitleFormat> headingFormat(int64_t n, bool contents, VXParagraphStyle* paragraph)
{
    using Element = VXAutotitleFormatElement;
    // For n = 2 the loop adds level 0, ".", level 1 and "."; then come the current level, a space
    // and the title, as in "1.1.1 Title". For n = 0 the loop adds nothing.
    auto elements = pf::MutableArray::create();
    for (int64_t i = 0; i < n; ++i) {
        elements->addObject(Element::previousLevelNumberWithLevel(i));
        elements->addObject(Element::freeTextElementWithText(QStringLiteral(".")));
    }
    elements->addObject(Element::currentLevelNumberElement());
    elements->addObject(Element::freeTextElementWithText(QStringLiteral(" ")));
    elements->addObject(Element::titleElement());
    if (contents) {
        elements->addObject(Element::tabElement());
        elements->addObject(Element::pageNumberElement());
    }
    // Without a paragraph style the attributes stay null; the contents format is made that way, so
    // only the main format carries the heading's paragraph style.
    pf::Ref<pf::Dictionary> attributes =
        paragraph ? pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(paragraph)}}) : nullptr;
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(elements.get(), attributes.get());
}

pf::Ref<VXAutotitleStyle> headingStyle(const std::array<pf::Ref<VXParagraphStyle>, writer_styles::kHeadingLevels>& headings)
{
    auto tree = pf::MutableArray::create();
    auto streams = pf::MutableDictionary::create();
    for (int64_t n = 0; n < writer_styles::kHeadingLevels; ++n) {
        // The identification, "0:0" for the first level, joins the tree entry to its stream
        // dictionary, so both must use the same string.
        const QString identification = QStringLiteral("%1:0").arg(n);
        tree->addObject(VXAutotitleTreeEntryMake(identification, n, true));
        // Numbers start at 1, go up by 1 and restart under each new parent: after 1.2 a new
        // first-level heading is 2 and the next second-level one 2.1. The stream takes the name of
        // the matching paragraph style, with n + 1 because names count from 1.
        streams->setObjectForKey(
            pf::Dictionary::withStringKeys({
                {VXAutotitleStreamName, pf::str(writer_styles::headingName(int(n) + 1))},
                {VXAutotitleMainFormat, headingFormat(n, false, headings[size_t(n)].get())},
                {VXAutotitleTOCFormat, headingFormat(n, true, nullptr)},
                {VXAutotitlePromptForTitle, pf::Ref<pf::Object>(VXBool::yes())},
                {VXAutotitleNumberType, pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0))},
                {VXAutotitleNumberStartAt, pf::num(1)},
                {VXAutotitleNumberIncrement, pf::num(1)},
                {VXAutotitleResetNumberingForParentLevel, pf::Ref<pf::Object>(VXBool::yes())},
                {VXAutotitleIncludeInTOC, pf::Ref<pf::Object>(VXBool::yes())},
                {VXAutotitleListSeparatelyInTOC, pf::Ref<pf::Object>(VXBool::no())},
                {VXAutotitleInsertionPrefix,
                 pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1))},
            }),
            identification);
    }
    return VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        writer_styles::kHeadings, VXAutotitleStyle::generateUniqueStyleID(), tree.get(), streams.get(), nullptr);
}

} // namespace

QString writer_styles::headingName(int level) { return QStringLiteral("Heading %1").arg(level); }

pf::Ref<VXStyleSet> VXWriterStyleSet()
{
    using namespace writer_styles;
    // Body text is set in the character style's default family and size.
    pf::Ref<VXCharacterStyle> body = VXCharacterStyle::create();
    // The body variants below read their family from this style, so it must exist first.
    body->setName(kBodyText);
    const pf::Ref<VXCharacterStyle> title = characterStyle(kTitle, {kHeadingFamily, QStringLiteral("Bold"), 26});
    // Index 0 is Heading 1, and the same index picks the spacing in above and below. With a larger
    // kHeadingLevels the entries left out here would be null and the spaces 0 without a compile
    // error, so these arrays and the written-out lists must grow together.
    const std::array<pf::Ref<VXCharacterStyle>, kHeadingLevels> headingCharacters = {
        characterStyle(headingName(1), {kHeadingFamily, QStringLiteral("Bold"), 20}),
        characterStyle(headingName(2), {kHeadingFamily, QStringLiteral("Bold"), 16}),
        characterStyle(headingName(3), {kHeadingFamily, QStringLiteral("Bold"), 14}),
        characterStyle(headingName(4), {kHeadingFamily, QStringLiteral("Bold Italic"), 12}),
    };
    const pf::Ref<VXCharacterStyle> quotation = bodyVariant(kQuotation, body.get(), QStringLiteral("Italic"), 12);
    const pf::Ref<VXCharacterStyle> caption = bodyVariant(kCaption, body.get(), QStringLiteral("Italic"), 10);
    const pf::Ref<VXCharacterStyle> note = bodyVariant(kNoteText, body.get(), QStringLiteral("Regular"), 10);
    const pf::Ref<VXCharacterStyle> hooter = bodyVariant(kHeader, body.get(), QStringLiteral("Regular"), 10);
    // One character style serves both header and footer, so the name given by bodyVariant() is
    // replaced.
    hooter->setName(QStringLiteral("Header and Footer"));

    // The first paragraph style is the set's default: a new paragraph and a
    // heading made plain again take body text.
    const pf::Ref<VXParagraphStyle> bodyText = paragraphStyle(kBodyText, {.character = body.get(), .spaceBelow = 6});
    const pf::Ref<VXParagraphStyle> titleText = paragraphStyle(
        kTitle, {.character = title.get(), .spaceAbove = 12, .spaceBelow = 18, .alignment = 1, .keepWithNext = true,
                 .nextStyle = kBodyText});
    const double above[kHeadingLevels] = {24, 18, 14, 12};
    const double below[kHeadingLevels] = {12, 8, 6, 4};
    std::array<pf::Ref<VXParagraphStyle>, kHeadingLevels> headings;
    // Heading 2, at index 1, gets size 16 with 18 above and 8 below.
    for (int n = 0; n < kHeadingLevels; ++n)
        headings[size_t(n)] = paragraphStyle(headingName(n + 1), {.character = headingCharacters[size_t(n)].get(),
                                                                  .spaceAbove = above[n],
                                                                  .spaceBelow = below[n],
                                                                  .keepWithNext = true,
                                                                  .nextStyle = kBodyText});
    // No next style is named here, nor for lists, notes, headers and footers, so that attribute
    // stays unset.
    const pf::Ref<VXParagraphStyle> quotationText = paragraphStyle(
        kQuotation, {.character = quotation.get(), .spaceAbove = 6, .spaceBelow = 6, .sideMargins = 36});
    const pf::Ref<VXParagraphStyle> captionText = paragraphStyle(
        kCaption, {.character = caption.get(), .spaceAbove = 4, .spaceBelow = 10, .alignment = 1, .nextStyle = kBodyText});
    const pf::Ref<VXParagraphStyle> listText = paragraphStyle(kListParagraph, {.character = body.get(), .spaceBelow = 2});
    const pf::Ref<VXParagraphStyle> noteText = paragraphStyle(kNoteText, {.character = note.get(), .spaceBelow = 2});
    const pf::Ref<VXParagraphStyle> headerText = paragraphStyle(kHeader, {.character = hooter.get(), .alignment = 1});
    const pf::Ref<VXParagraphStyle> footerText = paragraphStyle(kFooter, {.character = hooter.get(), .alignment = 1});

    // Each list goes into the slot of its VXStyleKind; the order of the assignments is free, but
    // the slot must match the kind of the styles in it.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = arrayOf({body, title, headingCharacters[0], headingCharacters[1],
                                                     headingCharacters[2], headingCharacters[3], quotation, caption,
                                                     note, hooter});
    lists[size_t(VXStyleKind::Paragraph)] = arrayOf({bodyText, titleText, headings[0], headings[1], headings[2],
                                                     headings[3], quotationText, captionText, listText, noteText,
                                                     headerText, footerText});
    lists[size_t(VXStyleKind::List)] =
        arrayOf({VXListStyle::initWithListStyleNameCharacterStyle(kListParagraph, body.get())});
    lists[size_t(VXStyleKind::Section)] = arrayOf({pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())});
    // The page style is given the header paragraph style only; the footer style goes into the set
    // through the paragraph list.
    lists[size_t(VXStyleKind::Page)] = arrayOf(
        {VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(QStringLiteral("Default"), headerText.get(), hooter.get())});
    lists[size_t(VXStyleKind::Note)] = arrayOf(
        {VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Footnote"), note.get(), noteText.get())});
    lists[size_t(VXStyleKind::Table)] = arrayOf({VXTableStyle::defaultTableStyle()});
    // The heading formats are given the same paragraph style objects that went into the paragraph
    // list.
    lists[size_t(VXStyleKind::Autotitle)] = arrayOf({headingStyle(headings)});
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        kStyleSetName, kStyleSetID, VXStyleSetLockingState::lockingStateWithValue(0), lists);
    // Called last, once the set has been made with all its lists.
    set->upgradeStyleSet();
    return set;
}

VXParagraphStyle* VXWriterParagraphStyleNamed(const VXStyleSet* styleSet, const QString& name)
{
    VXStyleSetStyleArray* styles = styleSet ? styleSet->paragraphStylesArray() : nullptr;
    // The pointer is tested on each turn, so a null set ends the loop at once. Names are compared
    // exactly, and the first match wins.
    for (size_t i = 0; styles && i < styles->count(); ++i)
        if (auto* style = dynamic_cast<VXParagraphStyle*>(styles->styleAtIndex(i)); style && style->styleName() == name)
            return style;
    return nullptr;
}

QString VXHeadingStreamForLevel(const VXAutotitleConfiguration* configuration, int level)
{
    const VXAutotitleStreamTree* tree = configuration ? configuration->streamTree() : nullptr;
    // Level 1 is the lowest; 0 or less gives a null string, as do a missing configuration and a
    // missing tree.
    if (!tree || level < 1)
        return QString();
    // Level 3 matches a structure stream whose own level is 2; other streams are passed over, and
    // the first match in tree order is returned.
    for (uint64_t i = 0; i < tree->streamCount(); ++i)
        if (tree->streamIsStructureForStreamIndex(i) && tree->streamLevelForStreamIndex(i) == level - 1)
            return tree->streamIdentificationForStreamIndex(i);
    return QString();
}
