// Style replacement in what styles and settings keep beside the text: each
// holder lists the combinations of the document's own styles (the style
// set's are left out) and takes the replacements chosen for them, changing
// only the style entries it was asked to.

#include "structures/testing/AttributeReplaceTestSupport.h"
#include "structures/testing/ChangesTestSupport.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/Number.h"

#include <functional>

using namespace replacetest;

namespace {

// The area goes in twice, once when a holder's combinations are collected and again when they are
// replaced, and the two must agree: replacing under another area leaves a style as it was. The
// bibliography test passes its own area instead.
constexpr int32_t kHolderArea = VXAttributeReplaceAreaStyleSet;

// Both arrays of one holder, collected with the filter on, and the
// replacements chosen for them.
struct HolderItems {
    // Body and Normal belong to the style set, so the filter drops them when collecting. Aside and
    // Quote count as the document's own styles and become items. The tests lean on this split to
    // tell what is collected from what is skipped.
    ReplaceItemStyles styles;
    pf::Ref<VXAttributeReplaceItemArray> characters = VXAttributeReplaceItemArray::create();
    pf::Ref<VXAttributeReplaceItemArray> paragraphs = VXAttributeReplaceItemArray::create();

    // The source style of each item, in order.
    static QStringList sourceStyleNames(const VXAttributeReplaceItemArray* items, const QString& key)
    {
        // One name goes in for each item, and an item without a style under the key gives "-"
        // rather than being skipped. Comparing the list with an expected one therefore checks the
        // number and order of the items as well as their styles.
        QStringList names;
        for (uint64_t i = 0; i < items->count(); ++i) {
            // The dynamic_cast turns both a missing entry and an object that is no style into
            // null, which the next line maps to "-". The item's source attributes themselves are
            // used unchecked, so every item must have them.
            auto* style = dynamic_cast<VXStyle*>(items->objectAtIndex(i)->sourceAttributes()->objectForKey(key));
            names << (style ? style->styleName() : QStringLiteral("-"));
        }
        return names;
    }
    QStringList characterSources() const { return sourceStyleNames(characters.get(), kCharacterStyleKey); }
    QStringList paragraphSources() const { return sourceStyleNames(paragraphs.get(), xml_paragraph_style); }
    // Every character item becomes Body, every paragraph item Normal.
    void chooseSetStyles()
    {
        // The loops reach only the items present now, so this has to run after collecting and
        // before replacing. An empty array is simply passed over, which the list style test relies
        // on for its paragraph items.
        for (uint64_t i = 0; i < characters->count(); ++i)
            characters->objectAtIndex(i)->setReplacementAttributes(replaceItemCharacters(styles.body.get()).get());
        for (uint64_t i = 0; i < paragraphs->count(); ++i)
            paragraphs->objectAtIndex(i)->setReplacementAttributes(replaceItemParagraph(styles.normal.get()).get());
    }
};

// Null attributes give null here, so an element that lost its attributes fails the comparison with
// the expected style instead of crashing the test.
pf::Object* holderCharacterStyleOf(const pf::Dictionary* attributes)
{
    return attributes ? attributes->objectForKey(kCharacterStyleKey) : nullptr;
}

} // namespace

// Paragraph and list styles keep character combinations only: the
// associated character style and the symbol attributes of each level.
TEST(StyleHolderReplacement, ParagraphAndListStylesReplaceTheirCharacterStyles)
{
    HolderItems h;
    // Margin is made here and is not in the style set, so the filter must let it through as a
    // style of the document.
    auto margin = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Margin"));
    auto paragraph = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Lead"));
    // The associated style is stored inside an optional, while associatedCharacterStyle() below
    // answers with the bare style. The replacement therefore has to work through the wrapper.
    paragraph->setAttributeForKey(VXOptional::optionalWithObjectOrNil(margin).get(), xml_x_associated_character_style);
    auto global = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Plain"));
    // Body comes from the style set, so this paragraph style must add no item. It is still passed
    // to the replacement later, to show that a style without a matching item keeps its value.
    global->setAttributeForKey(VXOptional::optionalWithObjectOrNil(h.styles.body).get(), xml_x_associated_character_style);
    auto list = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Dots"), h.styles.aside.get());

    // The list type is spelled out because paragraph and list styles are different classes, and a
    // plain braced list of their pointers would have no common type to deduce.
    for (VXStyle* style : std::initializer_list<VXStyle*>{paragraph.get(), global.get(), list.get()})
        VXAddStyleAttributeReplaceItems(style, h.characters.get(), h.paragraphs.get(), kHolderArea, h.styles.set.get(), true);
    // Nine equal list levels are one item; the global style adds nothing.
    EXPECT_EQ(h.characterSources(), QStringList({QStringLiteral("Margin"), QStringLiteral("Aside")}));
    // The paragraph array is passed along with the character array, yet these styles must leave it
    // empty although two of them are paragraph styles.
    EXPECT_EQ(h.paragraphs->count(), 0u);

    h.chooseSetStyles();
    for (VXStyle* style : std::initializer_list<VXStyle*>{paragraph.get(), global.get(), list.get()})
        VXReplaceStyleAttributes(style, h.characters.get(), h.paragraphs.get(), kHolderArea);
    // Margin was collected, was given Body as its replacement, and now reads as Body. The global
    // style on the next line had Body from the start.
    EXPECT_EQ(paragraph->associatedCharacterStyle(), h.styles.body.get());
    EXPECT_EQ(global->associatedCharacterStyle(), h.styles.body.get());
    // All levels shared a single item, so this loop checks that its replacement reached each of
    // them and not just the first one found.
    for (const auto& member : *list->levelAttributes())
        EXPECT_EQ(holderCharacterStyleOf(pf::as<VXListLevelAttributes>(member)->symbolCharacterAttributes()), h.styles.body.get());

    // Another area's choice changes nothing here.
    auto again = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Lead 2"));
    // Aside does have an item in the array, with Body chosen for it. Only the differing area in
    // the next call can keep this style from changing, so the check would fail if the area were
    // ignored.
    again->setAttributeForKey(VXOptional::optionalWithObjectOrNil(h.styles.aside).get(), xml_x_associated_character_style);
    VXReplaceStyleAttributes(again.get(), h.characters.get(), h.paragraphs.get(), VXAttributeReplaceAreaDocumentStyles);
    EXPECT_EQ(again->associatedCharacterStyle(), h.styles.aside.get());
}

// A table cell's combination is its two styles alone: replacing them keeps
// the cell's overrides.
TEST(StyleHolderReplacement, TableCellsChangeTheirStylesAndKeepTheirOverrides)
{
    HolderItems h;
    const QString header = QStringLiteral("header-row-cell-attributes");
    const QString footer = QStringLiteral("footer-row-cell-attributes");
    auto attributes = pf::MutableDictionary::create();
    // One cell dictionary holds the character style, the paragraph style and a plain size
    // together. Collecting must split it into one character item and one paragraph item, and
    // replacing must write both styles back beside the size.
    attributes->setObjectForKey(replaceItemCharacters(h.styles.aside.get(), -1, {{xml_paragraph_style, h.styles.quote},
                                                                                 {kCharacterMainSizeKey, pf::num(14)}}),
                                header);
    // The footer cell uses styles of the set alone. It should add nothing when collected and come
    // through the replacement equal to what was put in.
    attributes->setObjectForKey(replaceItemCharacters(h.styles.body.get(), -1, {{xml_paragraph_style, h.styles.normal}}), footer);
    auto table = VXTableStyle::initWithNameStyleIDAttributesTemplates(QStringLiteral("Grid"), QStringLiteral("T1"),
                                                                      attributes.get(), nullptr);

    table->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        h.characters.get(), h.paragraphs.get(), kHolderArea, h.styles.set.get(), true);
    // Two cells with two styles each make four candidates. Body and Normal from the footer are
    // filtered out, which leaves Aside and Quote from the header.
    EXPECT_EQ(h.characterSources(), QStringList({QStringLiteral("Aside")}));
    EXPECT_EQ(h.paragraphSources(), QStringList({QStringLiteral("Quote")}));
    // Only the style, not the cell's size.
    EXPECT_EQ(h.characters->objectAtIndex(0)->numOfOverrides(), 0u);

    h.chooseSetStyles();
    // Unlike the note settings and the bibliography setup, a table style is changed in place, so
    // the result is read back from the style's own attributes.
    table->replaceCharacterAttributesParagraphAttributesArea(h.characters.get(), h.paragraphs.get(), kHolderArea);
    auto* cell = pf::as<pf::Dictionary>(table->attributes()->objectForKey(header));
    ASSERT_TRUE(cell);
    // Styles are compared by pointer, since the replaced entry must be the very style that was
    // chosen. The size below is compared by value, because pf::num(14) makes its own object for
    // the comparison.
    EXPECT_EQ(cell->objectForKey(kCharacterStyleKey), h.styles.body.get());
    EXPECT_EQ(cell->objectForKey(xml_paragraph_style), h.styles.normal.get());
    EXPECT_TRUE(pf::isEqual(cell->objectForKey(kCharacterMainSizeKey), pf::num(14).get()));
    EXPECT_TRUE(pf::isEqual(table->attributes()->objectForKey(footer), attributes->objectForKey(footer)));
}

// Note settings: the two symbol overrides and the note text override; the
// answer is a new dictionary, the given one stays as it was.
TEST(StyleHolderReplacement, NoteSettingsReplaceSymbolsAndTheNoteText)
{
    HolderItems h;
    // This symbol carries Aside with a variation, while the note text further down carries Aside
    // alone. That difference is what later makes two character items out of one style name.
    auto symbol = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        replaceItemCharacters(h.styles.aside.get(), 1).get(), nullptr, VXNoteSymbolFormat::roundBrackets());
    // The second symbol uses Body from the set, so no item matches it. It serves as the entry that
    // must pass through the replacement untouched.
    auto plainSymbol = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        replaceItemCharacters(h.styles.body.get()).get(), nullptr, VXNoteSymbolFormat::none());
    // The note text merges both kinds of attributes in one dictionary, so this single entry feeds
    // the character array and the paragraph array alike.
    const pf::Ref<pf::Dictionary> text =
        replaceMerged(replaceItemCharacters(h.styles.aside.get()).get(), replaceItemParagraph(h.styles.quote.get()).get());
    auto settings = pf::Dictionary::withStringKeys({{kNoteReferenceSymbolAttributesOverride, symbol},
                                                    {kNoteSymbolAttributesOverride, plainSymbol},
                                                    {kNoteTextAttributesOverride, text}});
    // The copy is taken before anything is collected or replaced. Comparing the settings with it
    // later shows that the answer was built apart from them.
    const pf::Ref<pf::Dictionary> before = pf::dynamicCast<pf::Dictionary>(settings->copy());

    asNoteAttributes_addCharacterAttributesParagraphAttributesAreaStyleSetOnlyDocumentStyles(
        settings.get(), h.characters.get(), h.paragraphs.get(), kHolderArea, h.styles.set.get(), true);
    // The names are equal but the combinations are not: one item is Aside with the variation of
    // the reference symbol, the other is plain Aside from the note text. Items are told apart by
    // the whole combination, not by the style.
    EXPECT_EQ(h.characterSources(), QStringList({QStringLiteral("Aside"), QStringLiteral("Aside")}));
    EXPECT_EQ(h.paragraphSources(), QStringList({QStringLiteral("Quote")}));

    h.chooseSetStyles();
    pf::Ref<pf::Dictionary> replaced = noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
        settings.get(), h.characters.get(), h.paragraphs.get(), kHolderArea);
    // The result is null when nothing was replaced, so it has to be checked before the entries are
    // read.
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(pf::isEqual(settings.get(), before.get()));
    auto* newSymbol = pf::as<VXNoteSymbolAttributes>(replaced->objectForKey(kNoteReferenceSymbolAttributesOverride));
    ASSERT_TRUE(newSymbol);
    EXPECT_EQ(holderCharacterStyleOf(newSymbol->characterAttributes()), h.styles.body.get());
    // The symbol object is rebuilt around its new character attributes, and whatever else it
    // holds, such as the round brackets, must be carried over.
    EXPECT_EQ(newSymbol->symbolFormat(), VXNoteSymbolFormat::roundBrackets());
    // Comparing pointers shows that an entry without a match is handed on as the same object and
    // not rebuilt.
    EXPECT_EQ(replaced->objectForKey(kNoteSymbolAttributesOverride), plainSymbol.get());
    auto* newText = pf::as<pf::Dictionary>(replaced->objectForKey(kNoteTextAttributesOverride));
    ASSERT_TRUE(newText);
    EXPECT_EQ(newText->objectForKey(kCharacterStyleKey), h.styles.body.get());
    EXPECT_EQ(newText->objectForKey(xml_paragraph_style), h.styles.normal.get());

    // Nothing chosen: no new dictionary.
    HolderItems none;
    // Both arrays of a fresh holder are empty, so no entry can match even though the settings
    // still contain Aside and Quote. Null is the answer for "unchanged", as opposed to an equal
    // copy.
    EXPECT_FALSE(noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
        settings.get(), none.characters.get(), none.paragraphs.get(), kHolderArea));
}

// Index settings: group and cross-reference formats rebuilt around their
// replaced elements, per-level dictionaries replaced under their key, texts
// walked, and plain dictionaries replaced whole.
TEST(StyleHolderReplacement, IndexSettingsRebuildFormatsLevelsAndTexts)
{
    HolderItems h;
    // The same dictionary is used for the group letter, the record name, the level and the prefix,
    // so that four places of different shape should lead to one item.
    const pf::Ref<pf::Dictionary> aside = replaceItemCharacters(h.styles.aside.get());
    // The group letter has a replaceable style, the free text only Body. When the format is
    // rebuilt, the second element must keep its place and its text.
    auto group = VXIndexGroupFormat::initWithElements(
        pf::Array::withObjects(
            {pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::GroupLetter, aside.get(), QString()),
             pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::FreeText,
                                                 replaceItemCharacters(h.styles.body.get()).get(), QStringLiteral(":"))})
            .get());
    auto xref = VXIndexRecordReferenceFormat::formatWithElements(
        pf::Array::withObjects({VXIndexRecordReferenceFormatElement::formatElementWithTypeCharacterAttributesText(
                                   VXIndexRecordReferenceFormatElement::RecordName, aside.get(), QString())})
            .get());
    // The character attributes sit one step down, under a key of the level's dictionary. The
    // indent beside them shows whether the rest of the level survives.
    auto level = pf::Dictionary::withStringKeys({{QStringLiteral("character-attributes"), aside},
                                                 {QStringLiteral("indent"), pf::num(12)}});
    auto prefix = changestest::text({{QStringLiteral("see \x03"), aside}});
    // Every entry is cast to a plain object reference so that formats, arrays, texts and
    // dictionaries can stand in one list. Each key leads the style through a different way of
    // replacing.
    auto settings = pf::Dictionary::withStringKeys(
        {{QStringLiteral("index-group-heading-format"), pf::Ref<pf::Object>(group)},
         {QStringLiteral("index-layout-level-attributes"), pf::Ref<pf::Object>(pf::Array::withObjects({level}))},
         {QStringLiteral("index-xref-from-main-format"), pf::Ref<pf::Object>(xref)},
         {QStringLiteral("index-xref-see-prefix"), pf::Ref<pf::Object>(prefix)},
         {QStringLiteral("index-paragraph-attributes"), pf::Ref<pf::Object>(replaceItemParagraph(h.styles.quote.get()))},
         {QStringLiteral("index-character-attributes"), pf::Ref<pf::Object>(replaceItemCharacters(h.styles.aside.get(), 2))}});
    auto style = VXIndexStyle::initWithNameStyleIDAttributes(QStringLiteral("Index"), QStringLiteral("I1"), settings.get());

    style->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        h.characters.get(), h.paragraphs.get(), kHolderArea, h.styles.set.get(), true);
    // Aside in the formats, levels and prefix is one item; Aside with a
    // variation is another.
    EXPECT_EQ(h.characters->count(), 2u);
    // Only the entry with paragraph attributes can feed this array. The formats, the levels and
    // the prefix carry character attributes alone.
    EXPECT_EQ(h.paragraphSources(), QStringList({QStringLiteral("Quote")}));

    h.chooseSetStyles();
    style->replaceCharacterAttributesParagraphAttributesArea(h.characters.get(), h.paragraphs.get(), kHolderArea);
    // The attributes are read after the replacement, because the style now holds new objects. The
    // variables above still point to the old ones.
    pf::MutableDictionary* now = style->attributes();
    auto* newGroup = pf::as<VXIndexGroupFormat>(now->objectForKey(QStringLiteral("index-group-heading-format")));
    ASSERT_TRUE(newGroup);
    // Formats are replaced by new ones and not edited, so anyone else holding the old group format
    // does not see its elements change.
    EXPECT_NE(newGroup, group.get());
    EXPECT_EQ(holderCharacterStyleOf(pf::as<VXIndexFormatElement>(newGroup->elements()->objectAtIndex(0))->characterAttributes()),
              h.styles.body.get());
    EXPECT_EQ(pf::as<VXIndexFormatElement>(newGroup->elements()->objectAtIndex(1))->text(), QStringLiteral(":"));
    auto* newXref = pf::as<VXIndexRecordReferenceFormat>(now->objectForKey(QStringLiteral("index-xref-from-main-format")));
    ASSERT_TRUE(newXref);
    EXPECT_EQ(holderCharacterStyleOf(pf::as<VXIndexFormatElement>(newXref->elements()->objectAtIndex(0))->characterAttributes()),
              h.styles.body.get());
    // The level is reached through a new array, so both the array and the dictionary in it were
    // rebuilt around the one changed key.
    auto* newLevel = pf::as<pf::Dictionary>(
        pf::as<pf::Array>(now->objectForKey(QStringLiteral("index-layout-level-attributes")))->objectAtIndex(0));
    EXPECT_EQ(holderCharacterStyleOf(pf::as<pf::Dictionary>(newLevel->objectForKey(QStringLiteral("character-attributes")))),
              h.styles.body.get());
    EXPECT_TRUE(pf::isEqual(newLevel->objectForKey(QStringLiteral("indent")), pf::num(12).get()));
    auto* newPrefix = pf::as<pf::AttributedString>(now->objectForKey(QStringLiteral("index-xref-see-prefix")));
    EXPECT_EQ(newPrefix->attributeAtIndex(kCharacterStyleKey, 0, nullptr), h.styles.body.get());
    // The prefix passed in still shows Aside at its first character while the stored one shows
    // Body. The text was therefore changed in a copy.
    EXPECT_EQ(prefix->attributeAtIndex(kCharacterStyleKey, 0, nullptr), h.styles.aside.get());
    // This entry is itself a character dictionary and was Aside with a variation, the second of
    // the two items. It is replaced as a whole and not under an inner key.
    EXPECT_EQ(holderCharacterStyleOf(pf::as<pf::Dictionary>(now->objectForKey(QStringLiteral("index-character-attributes")))),
              h.styles.body.get());
    EXPECT_EQ(pf::as<pf::Dictionary>(now->objectForKey(QStringLiteral("index-paragraph-attributes")))->objectForKey(xml_paragraph_style),
              h.styles.normal.get());
}

// Autotitle stream formats: elements with empty character attributes add
// nothing, a format held in an optional stays in one.
TEST(StyleHolderReplacement, AutotitleFormatsKeepTheirOptionalWrapping)
{
    HolderItems h;
    // The title element brings Aside and the tab element an empty dictionary. The format as a
    // whole also has paragraph attributes, so one format can add to both arrays.
    auto format = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::Title, QString(), 0,
                                                                   replaceItemCharacters(h.styles.aside.get()).get()),
                                pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::Tab, QString(), 0,
                                                                   pf::Dictionary::create().get())})
            .get(),
        replaceItemParagraph(h.styles.quote.get()).get());
    // The same format is stored twice, once inside an optional and once bare. Both must be found
    // when collecting, and each must come back in the form it was stored in.
    auto stream = pf::Dictionary::withStringKeys(
        {{QStringLiteral("main-format"), pf::Ref<pf::Object>(VXOptional::optionalWithObjectOrNil(format))},
         {QStringLiteral("toc-format"), pf::Ref<pf::Object>(format)}});
    auto style = VXAutotitleStyle::initWithName(QStringLiteral("Headings"));
    // Streams are dictionaries within a dictionary, so the replacement has to rebuild format,
    // stream and the outer dictionary in turn.
    style->setStreams(pf::Dictionary::withStringKeys({{QStringLiteral("AS-1"), pf::Ref<pf::Object>(stream)}}).get());

    style->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        h.characters.get(), h.paragraphs.get(), kHolderArea, h.styles.set.get(), true);
    // Aside is met twice, through the wrapped and the bare format, but equal combinations join
    // into one item. The same holds for Quote below.
    EXPECT_EQ(h.characterSources(), QStringList({QStringLiteral("Aside")}));
    EXPECT_EQ(h.paragraphSources(), QStringList({QStringLiteral("Quote")}));

    h.chooseSetStyles();
    style->replaceCharacterAttributesParagraphAttributesArea(h.characters.get(), h.paragraphs.get(), kHolderArea);
    auto* newStream = pf::as<pf::Dictionary>(style->streams()->objectForKey(QStringLiteral("AS-1")));
    ASSERT_TRUE(newStream);
    // The entry must still be an optional. Had the new format been stored bare, the loop below
    // would have nothing to unwrap.
    auto* wrapped = pf::as<VXOptional>(newStream->objectForKey(QStringLiteral("main-format")));
    ASSERT_TRUE(wrapped);
    // The same checks run on the unwrapped format and on the bare one, so neither way of storing
    // it can be missed by the replacement.
    for (auto* newFormat : {pf::as<VXAutotitleFormat>(wrapped->object()),
                            pf::as<VXAutotitleFormat>(newStream->objectForKey(QStringLiteral("toc-format")))}) {
        ASSERT_TRUE(newFormat);
        EXPECT_EQ(holderCharacterStyleOf(pf::as<VXAutotitleFormatElement>(newFormat->formatElements()->objectAtIndex(0))
                                             ->characterAttributes()),
                  h.styles.body.get());
        EXPECT_EQ(newFormat->paragraphAttributes()->objectForKey(xml_paragraph_style), h.styles.normal.get());
    }
    // The old format is untouched.
    EXPECT_EQ(holderCharacterStyleOf(pf::as<VXAutotitleFormatElement>(format->formatElements()->objectAtIndex(0))->characterAttributes()),
              h.styles.aside.get());
}

// The bibliography setup: one item per distinct mapping, mappings replaced
// whole, a new setup (the old one unchanged) or none.
TEST(StyleHolderReplacement, BibliographySetupReplacesWholeMappings)
{
    HolderItems h;
    // This one object is kept so that the end of the test can ask whether the old setup still
    // holds it, by pointer and not only by value.
    const pf::Ref<pf::Dictionary> asideItalic = replaceItemCharacters(h.styles.aside.get(), 2);
    // The mapping with Aside stands in the list twice on purpose: it must be collected once but
    // replaced in both places. The third mapping is Body from the set and should be left out.
    auto mappings = pf::Array::withObjects({asideItalic, asideItalic, replaceItemCharacters(h.styles.body.get())});
    auto setup = VXBibliographySetup::
        initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
            h.styles.quote.get(), h.styles.body.get(), mappings.get(), true, nullptr);
    HolderItems none;
    // This runs before anything is collected. With empty arrays the answer is null, not a copy of
    // the setup, although Quote and Aside are there to be replaced.
    EXPECT_FALSE(setup->bibliographySetupByReplacingCharacterAttributesParagraphAttributesArea(
        none.characters.get(), none.paragraphs.get(), VXAttributeReplaceAreaBibliographySetup));

    setup->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        h.characters.get(), h.paragraphs.get(), VXAttributeReplaceAreaBibliographySetup, h.styles.set.get(), true);
    // Of the four character candidates, the setup's own Body and the Body mapping are filtered,
    // and the two Aside mappings join into one item.
    EXPECT_EQ(h.characterSources(), QStringList({QStringLiteral("Aside")}));
    EXPECT_EQ(h.paragraphSources(), QStringList({QStringLiteral("Quote")}));

    h.chooseSetStyles();
    pf::Ref<VXBibliographySetup> replaced = setup->bibliographySetupByReplacingCharacterAttributesParagraphAttributesArea(
        h.characters.get(), h.paragraphs.get(), VXAttributeReplaceAreaBibliographySetup);
    ASSERT_TRUE(replaced);
    // Quote was collected from the setup's paragraph style and turned into Normal. The character
    // style was Body already and had no item, so it comes over as it was.
    EXPECT_EQ(replaced->bibliographyParagraphStyle(), h.styles.normal.get());
    EXPECT_EQ(replaced->bibliographyCharacterStyle(), h.styles.body.get());
    EXPECT_TRUE(replaced->citationStyleMappingActive());
    // The replacement stands in the mapping's place: without the variation.
    for (uint64_t i = 0; i < 2; ++i)
        EXPECT_TRUE(pf::isEqual(replaced->bibliographyCharacterStyleMappings()->objectAtIndex(i),
                                replaceItemCharacters(h.styles.body.get()).get()));
    // The old setup keeps both its paragraph style and its first mapping object, so documents or
    // undo steps holding it would see no change.
    EXPECT_EQ(setup->bibliographyParagraphStyle(), h.styles.quote.get());
    EXPECT_EQ(setup->bibliographyCharacterStyleMappings()->objectAtIndex(0), asideItalic.get());
}

// The character-plus-paragraph dictionary and the array of dictionaries.
TEST(StyleHolderReplacement, DictionaryAndArrayAnswers)
{
    HolderItems h;
    const pf::Ref<pf::Dictionary> aside = replaceItemCharacters(h.styles.aside.get());
    // This item is added by hand and the paragraph array stays empty, so the test covers the case
    // where only one of the two kinds has a replacement.
    h.characters->addAttributeReplaceItem(
        VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(aside.get(), kHolderArea, h.styles.set.get()).get());
    h.chooseSetStyles();

    // Entries of neither kind are not carried over; the paragraph part stays.
    auto mixed = replaceMerged(aside.get(), replaceItemParagraph(h.styles.quote.get()).get(),
                               {{QStringLiteral("not-an-attribute"), pf::num(1)}});
    // Only Aside has an item. The paragraph style Quote has none, yet it has to appear in the
    // answer, since the new dictionary is put together from both parts.
    pf::Ref<pf::Dictionary> replaced = dictionaryByReplacingCharacterAttributesParagraphAttributesArea(
        mixed.get(), h.characters.get(), h.paragraphs.get(), kHolderArea);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->objectForKey(kCharacterStyleKey), h.styles.body.get());
    EXPECT_EQ(replaced->objectForKey(xml_paragraph_style), h.styles.quote.get());
    EXPECT_FALSE(replaced->objectForKey(QStringLiteral("not-an-attribute")));
    // The item was made for the holder area, so under the main text area nothing matches and the
    // answer is null. The entry of neither kind does not count as a change by itself.
    EXPECT_FALSE(dictionaryByReplacingCharacterAttributesParagraphAttributesArea(
        mixed.get(), h.characters.get(), h.paragraphs.get(), VXAttributeReplaceAreaMainText));

    // The number stands for an array element that is no dictionary. It must neither stop the walk
    // nor be lost from the result.
    auto array = pf::Array::withObjects({aside, pf::num(3)});
    // Without a key, each dictionary in the array is itself taken as the character attributes.
    pf::Ref<pf::Array> whole = arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(array.get(), h.characters.get(), kHolderArea, QString());
    ASSERT_TRUE(whole);
    EXPECT_EQ(holderCharacterStyleOf(pf::as<pf::Dictionary>(whole->objectAtIndex(0))), h.styles.body.get());
    // The same object stays at the same index, so the new array keeps its length and order.
    EXPECT_EQ(whole->objectAtIndex(1), array->objectAtIndex(1));
    // With a key, only a dictionary stored under it would be replaced. Aside's attributes sit at
    // the top of the element and not under this key, so nothing matches and the answer is null.
    EXPECT_FALSE(arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(array.get(), h.characters.get(), kHolderArea,
                                                                          QStringLiteral("character-attributes")));
}
