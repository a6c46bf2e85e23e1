// The fields of an index's group heading and cross-reference formats: the
// tokens' names, the insert menu, what the fields keep of what comes in,
// and the panel writing what they hold into the index's attributes, the
// preview following.

#include "window/fields/VXIndexGroupFormatEditor.h"
#include "window/fields/VXIndexRecordReferenceFormatEditor.h"
#include "window/index/VXIndexAttributesEditor.h"
#include "window/styles/VXIndexDisplayAttributesPanel.h"

#include "controls/buttons/VXAttributesButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/tags/VXIndexFormatElementRendering.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace indexformateditortest {
namespace {

using Group = VXIndexGroupFormatElement;
using Reference = VXIndexRecordReferenceFormatElement;

// A field placed in a view, embedded with its pop-up, as the panel places it.
template <class Editor>
struct PlacedFormatField {
    // The comma expression starts the application before the container view is built and then
    // passes only the rectangle on to the view. Without it the container would be the first thing
    // constructed, with no application behind it.
    PlacedFormatField() : container((uitest::application(), pf::makeRect(0, 0, 400, 100)))
    {
        // The container takes ownership of the field, so the pointer kept here is only borrowed
        // and lives as long as this struct. Embedding comes after the field has its place in the
        // container.
        field = static_cast<Editor*>(container.addSubview(std::make_unique<Editor>(pf::makeRect(20, 30, 200, 22))));
        field->embed();
    }
    // A caret is a range of length zero. Offsets count characters of the field's text, in which a
    // token takes up exactly one placeholder character, so offset 1 in "<2>$" lies just behind the
    // token.
    void caretAt(uint64_t offset) { field->editor()->setSelectedRange(pf::makeRange(offset, 0)); }
    pf::ui::View container;
    Editor* field = nullptr;
};

// A format as "text<type>…", the end of text as "$".
QString described(const VXIndexFormat* format)
{
    // The attribute checks below pass the result of a cast straight in. A missing value or one of
    // the wrong class then reads as "(none)" in the failure message instead of crashing the test.
    if (!format)
        return QStringLiteral("(none)");
    QString out;
    // The two element classes number their types separately, so the value that marks the end
    // depends on the class of the format. Whatever is not a group format is read with the
    // reference numbering.
    const int32_t end = pf::as<VXIndexGroupFormat>(format) ? int32_t(Group::EndOfText) : int32_t(Reference::EndOfText);
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexFormatElement>(member.get());
        // Type 0 is free text in both numberings, so its text is written out as it stands. Other
        // types show their number: a record name between guillemets and followed by the end reads
        // "«<2>»$".
        if (element->type() == 0)
            out += element->text();
        else if (element->type() == end)
            out += QLatin1Char('$');
        else
            out += QStringLiteral("<%1>").arg(element->type());
    }
    return out;
}

// One placeholder holding the object, as the field's text carries it.
pf::Ref<pf::AttributedString> token(const pf::Ref<pf::Object>& held)
{
    // With a null object the placeholder character carries no inline attribute at all. That is how
    // the paste test makes a token that lost its element.
    auto attributes = pf::MutableDictionary::create();
    if (held)
        attributes->setObjectForKey(held, kCustomInlineKey);
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

pf::Ref<pf::Object> referenceElement(int32_t type) { return pf::make<Reference>(type, nullptr, QString()); }

// The end element is added here, so callers list only what comes before it. An empty list still
// gives a format with one element, described as "$".
pf::Ref<VXIndexRecordReferenceFormat> referenceFormat(std::initializer_list<int32_t> types)
{
    auto elements = pf::MutableArray::create();
    for (int32_t type : types)
        elements->addObject(referenceElement(type));
    elements->addObject(referenceElement(Reference::EndOfText));
    return VXIndexRecordReferenceFormat::formatWithElements(elements.get());
}

// The menu's leading title item is included with its empty title, so the first real element stands
// at index 1 in the list, as it does in the menu.
QStringList menuTitles(pf::ui::Menu* menu)
{
    QStringList titles;
    for (const auto& item : menu->items())
        titles << item->title;
    return titles;
}

// The index style is created against the same set that it is added to. The attributes editor test
// takes it back from position 0 of the index styles.
pf::Ref<VXStyleSet> setWithAnIndexStyle()
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->characterStylesArray()->addStyle(VXCharacterStyle::defaultCharacterStyle());
    set->paragraphStylesArray()->addStyle(VXParagraphStyle::defaultParagraphStyle());
    set->sectionStylesArray()->addStyle(VXSectionStyle::defaultSectionStyle());
    set->indexStylesArray()->addStyle(VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), set.get()).get());
    return set;
}

// The slash between lines makes failures readable. It also keeps a search in the joined text
// honest, since a phrase without a slash can match only inside one line, not across two.
QString joined(const QStringList& lines) { return lines.join(QLatin1Char('/')); }

} // namespace

TEST(IndexFormatElementRendering, TokensAreNamedByTypeAndOnlyPlaceholdersBecomeTokens)
{
    EXPECT_EQ(VXIndexGroupFormatElementRendering().displayString(), QStringLiteral("Group Letter"));
    const std::pair<int32_t, const char*> cases[] = {{-1, "???"}, {0, "???"}, {1, "Reference Body"}, {2, "Record Name"},
                                                     {3, "Super Record Name"}, {4, "???"}, {5, "???"}};
    for (const auto& [type, title] : cases) {
        VXIndexRecordReferenceFormatElementRendering rendering(type);
        EXPECT_EQ(rendering.displayString(), QString::fromLatin1(title)) << type;
        EXPECT_FALSE(rendering.hasPopup());
    }
    // Free text and the end are typed as themselves, never drawn as badges.
    VXIndexFormatElementRendering::registerAsFormatElementGlypher();
    // These lookups come after the registration above. For each kind of format one type that gets
    // a glypher and one that gets none are asked, because a wrong answer for free text or the end
    // would turn typed text into a badge.
    EXPECT_TRUE(VXCustomInlineGlypherForObject(pf::make<Group>(Group::GroupLetter, nullptr, QString()).get()));
    EXPECT_FALSE(VXCustomInlineGlypherForObject(pf::make<Group>(Group::FreeText, nullptr, QStringLiteral("x")).get()));
    EXPECT_TRUE(VXCustomInlineGlypherForObject(referenceElement(Reference::SuperName).get()));
    EXPECT_FALSE(VXCustomInlineGlypherForObject(referenceElement(Reference::EndOfText).get()));
}

TEST(IndexFormatEditor, TheInsertMenuHoldsItsTitleAndTheLastElementsGivenAndAChosenItemInsertsAtTheCaret)
{
    PlacedFormatField<VXIndexRecordReferenceFormatEditor> p;
    ASSERT_TRUE(p.field->hasPopupButton());
    // The menu pointer is taken before the elements are set, and they are set twice. The
    // expectations read this same pointer, so the field has to refill its menu in place; a
    // replaced menu would leave the pointer stale.
    pf::ui::Menu* menu = p.field->insertMenu();
    p.field->setPopupElements({pf::as<VXIndexFormatElement>(referenceElement(Reference::RecordName).get()),
                               pf::as<VXIndexFormatElement>(referenceElement(Reference::SuperName).get())});
    p.field->setPopupElements({pf::as<VXIndexFormatElement>(referenceElement(Reference::SuperName).get()),
                               pf::as<VXIndexFormatElement>(referenceElement(Reference::RecordName).get())});
    // The second list comes in the reverse order of the first. Exactly two elements in the new
    // order show that the list is replaced, not appended to, and that the given order is kept
    // without sorting.
    EXPECT_EQ(menuTitles(menu), (QStringList{QString(), "Super Record Name", "Record Name"}));
    EXPECT_TRUE(menu->items()[1]->image) << "the token's picture";

    p.field->setFormat(referenceFormat({Reference::RecordName}).get());
    p.caretAt(0);
    pf::ui::MenuItem* super = menu->items()[1].get();
    // The item's action is called directly, with the item as its argument, in place of a click in
    // an open menu. Item 1 carries the parent name, type 3, which lands in front of the existing
    // type 2.
    super->action(*super);
    EXPECT_EQ(described(p.field->getFormat().get()), QStringLiteral("<3><2>$"));
    // The caret stays after the token: typing goes on behind it.
    p.field->editor()->insertStringAtSelection(QStringLiteral(", "));
    // A caret left at offset 0 by the insertion would give ", <3><2>$" here, and one that jumped
    // to the end would give "<3><2>, $".
    EXPECT_EQ(described(p.field->getFormat().get()), QStringLiteral("<3>, <2>$"));
}

TEST(IndexFormatEditor, WhatComesInKeepsItsTextAndLosesTheTokensTheFieldDoesNotTake)
{
    struct Case {
        const char* what;
        std::vector<pf::Ref<pf::Object>> tokens;   // after the free text "see "
        QString kept;
    };
    // The group letter and the reference body are both type 1, and this field allows type 1. The
    // second case can therefore lose its token only if the element's class is checked as well as
    // its number. In the first case type 3 is refused by the owner's rule while type 1 stays.
    const Case cases[] = {
        {"the owner allows only the body", {referenceElement(Reference::SuperName), referenceElement(Reference::ReferenceBody)},
         QStringLiteral("see <1>$")},
        {"a token of the group format", {pf::make<Group>(Group::GroupLetter, nullptr, QString())}, QStringLiteral("see $")},
        {"a placeholder that lost its element", {nullptr, referenceElement(Reference::ReferenceBody)}, QStringLiteral("see <1>$")},
        {"all taken", {referenceElement(Reference::ReferenceBody)}, QStringLiteral("see <1>$")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new field for each case keeps text, caret and callbacks of one case from leaking into
        // the next.
        PlacedFormatField<VXIndexRecordReferenceFormatEditor> p;
        const QString key = VXIndexReferenceFormats::key(0);
        // The rule is in place before any format is shown or pasted. The key is captured by value,
        // so the callback does not depend on the local variable.
        p.field->allowsElementType = [key](int32_t type) { return VXIndexReferenceFormats::allowsElementType(key, type); };
        int told = 0;
        p.field->formatDidChange = [&] { ++told; };
        p.field->setFormat(referenceFormat({}).get());
        EXPECT_EQ(told, 0) << "showing a format tells nothing";
        auto pasted = pf::MutableAttributedString::create();
        pasted->appendAttributedString(pf::AttributedString::create(QStringLiteral("see "), nullptr).get());
        for (const pf::Ref<pf::Object>& held : c.tokens)
            pasted->appendAttributedString(token(held).get());
        // The format shown is empty except for its end, so offset 0 puts the pasted text in front
        // of the end element.
        p.caretAt(0);
        p.field->editor()->insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
            pasted.get(), true, false, true, false, false);
        EXPECT_EQ(described(p.field->getFormat().get()), c.kept);
        // Only that the owner hears of the change is required. The number of calls is left open,
        // since a paste that is then stripped of tokens may report more than once.
        EXPECT_GT(told, 0);
        // Typing goes on where the pasted text ended.
        p.field->editor()->insertStringAtSelection(QStringLiteral("!"));
        // Removing tokens shortens the text behind the caret's back. In the group letter case five
        // characters come in and four stay, so a caret not moved along would no longer sit between
        // "see " and the end.
        EXPECT_TRUE(described(p.field->getFormat().get()).endsWith(QStringLiteral("!$")));
    }
}

TEST(IndexReferenceFormats, EachFormatTakesTheElementsItCanRender)
{
    // Rows: after a record, after a sub-record, to a record, to a
    // sub-record, of the same name; columns: free text, body, name, parent
    // name, end, an unknown type.
    const char* expected[VXIndexReferenceFormats::Count] = {"11001" "0", "11001" "0", "10101" "0", "10111" "0", "10111" "0"};
    // Each row asks for types 0 to 5 in turn and writes 1 for allowed. The third format, "101010",
    // takes free text, the record name and the end, but neither the body nor the parent name.
    for (int which = 0; which < VXIndexReferenceFormats::Count; ++which) {
        QString row;
        for (int32_t type = 0; type <= 5; ++type)
            row += VXIndexReferenceFormats::allowsElementType(VXIndexReferenceFormats::key(which), type) ? '1' : '0';
        EXPECT_EQ(row, QString::fromLatin1(expected[which])) << VXIndexReferenceFormats::key(which).toStdString();
        QString offered;
        for (const auto& element : VXIndexReferenceFormats::insertableElements(VXIndexReferenceFormats::key(which)))
            offered += QString::number(element->type());
        // The elements offered for insertion are the allowed ones without free text and the end,
        // which are not inserted as tokens: "1" for the first two formats, "2" for the third and
        // "23" for the last two.
        EXPECT_EQ(offered, QString::fromLatin1(which < 2 ? "1" : which == 2 ? "2" : "23"));
    }
}

TEST(IndexAttributesEditor, TheFormatFieldsSeparatorsAndSectionWriteTheirKeysAndThePreviewFollows)
{
    pf::Ref<VXStyleSet> set = setWithAnIndexStyle();
    auto* style = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    VXIndexAttributesEditor editor(pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(style)}}).get(), nullptr,
                                   set.get(), nullptr);
    VXIndexDisplayAttributesPanel& panel = editor.panel();
    // The later check looks for "Letter B", so the preview must show a plain "B" heading to begin
    // with. Without it the rest of the test would mean nothing.
    ASSERT_TRUE(panel.previewLines().contains(QStringLiteral("B"))) << joined(panel.previewLines()).toStdString();

    // The group heading: text typed before the letter's token.
    VXIndexGroupFormatEditor* group = panel.groupHeadingFormatField();
    ASSERT_TRUE(group && group->isEnabled());
    EXPECT_EQ(described(group->getFormat().get()), QStringLiteral("<1>$"));
    group->editor()->setSelectedRange(pf::makeRange(0, 0));
    group->editor()->insertStringAtSelection(QStringLiteral("Letter "));
    // The value is read from the editor's attributes and not from the field, so this proves that
    // typing was written through to the index.
    EXPECT_EQ(described(pf::as<VXIndexGroupFormat>(editor.indexDisplayAttributeForKey("index-group-heading-format").get())),
              QStringLiteral("Letter <1>$"));
    EXPECT_TRUE(panel.previewLines().contains(QStringLiteral("Letter B"))) << joined(panel.previewLines()).toStdString();
    EXPECT_EQ(group->editor()->selectedRange().location, 7u) << "the caret stays where the typing left it";
    // Grouping off: the field is off with it.
    panel.groupCheckbox()->handleClick();
    EXPECT_FALSE(group->isEnabled());

    // A cross-reference to a record, the name in guillemets.
    panel.showPage(VXIndexDisplayAttributesPanel::Page::CrossReferences);
    // The preview is taken after the page has been switched. The difference checked further down
    // then comes from the guillemets and not from the change of page.
    const QStringList plain = panel.previewLines();
    VXIndexRecordReferenceFormatEditor* toRecord = panel.referenceFormatField(2);
    EXPECT_EQ(menuTitles(toRecord->insertMenu()), (QStringList{QString(), "Record Name"}));
    toRecord->editor()->setSelectedRange(pf::makeRange(0, 0));
    toRecord->editor()->insertStringAtSelection(QStringLiteral("«"));
    // The opening guillemet is at offset 0 and the token at 1, so offset 2 is behind the token and
    // before the end.
    toRecord->editor()->setSelectedRange(pf::makeRange(2, 0));
    toRecord->editor()->insertStringAtSelection(QStringLiteral("»"));
    EXPECT_EQ(described(pf::as<VXIndexRecordReferenceFormat>(editor.indexDisplayAttributeForKey("index-xref-to-main-format").get())),
              QStringLiteral("«<2>»$"));
    const QString shown = joined(panel.previewLines());
    EXPECT_NE(panel.previewLines(), plain);
    EXPECT_TRUE(shown.contains(QStringLiteral("«"))) << shown.toStdString();
    // The same-name format is on with its checkbox only.
    VXIndexRecordReferenceFormatEditor* sameName = panel.referenceFormatField(4);
    // The checkbox's starting state is read, not assumed. The test holds for either default,
    // because it only asks that the field follows the checkbox before and after the click.
    const bool sameNameOn = panel.sameNameCheckbox()->isOn();
    EXPECT_EQ(sameName->isEnabled(), sameNameOn);
    panel.sameNameCheckbox()->handleClick();
    EXPECT_EQ(sameName->isEnabled(), !sameNameOn);

    // The run-in separators are for run-in records, the first one's for
    // indented ones.
    EXPECT_FALSE(panel.runInSeparatorField()->isEditable());
    EXPECT_TRUE(panel.runInFirstCheckbox()->isEnabled());
    panel.runInRadio()->handleClick();
    ASSERT_TRUE(panel.runInSeparatorField()->isEditable());
    EXPECT_FALSE(panel.runInFirstCheckbox()->isEnabled());
    panel.runInSeparatorWithoutLocatorsField()->setStringValue(QStringLiteral(" — "));
    // Setting the value does not stand for typing by itself here; the test calls the change
    // handler to play that part, and the attribute is checked afterwards.
    panel.runInSeparatorWithoutLocatorsField()->textDidChange();
    EXPECT_EQ(pf::stringValue(editor.indexDisplayAttributeForKey("index-layout-run-in-seperator-no-locators").get()),
              QStringLiteral(" — "));
    // "Fruit" stands in the preview without a locator of its own, so the separator set for that
    // case appears between it and its first subrecord.
    EXPECT_TRUE(joined(panel.previewLines()).contains(QStringLiteral("Fruit — apple 3"))) << joined(panel.previewLines()).toStdString();

    // The section button's attributes become the index's.
    pf::Ref<pf::Dictionary> twoColumns = pf::Dictionary::withStringKeys({{kColumnCountOverride, pf::num(2)}});
    panel.sectionAttributesButton()->setAttributesNotify(twoColumns.get(), true);
    auto* section = pf::as<pf::Dictionary>(editor.indexDisplayAttributeForKey("index-section-attributes").get());
    ASSERT_TRUE(section);
    EXPECT_EQ(pf::integerValue(section->objectForKey(kColumnCountOverride)), 2);
}

} // namespace indexformateditortest
