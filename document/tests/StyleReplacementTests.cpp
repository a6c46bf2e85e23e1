// Style replacement across a whole document: the combinations of the
// document's own styles are found in every area (main text and its notes,
// autotitle configuration, note streams, indexes, style set, the document's
// styles, bibliography setup), a choice made in one area changes only that
// area, the whole pass is one undo step, and the style set can be swapped.

#include "document/tests/DocumentModelTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/testing/DocumentPackageBytes.h"

#include "foundation/testing/ScopedRegistrations.h"
#include "structures/testing/AttributeReplaceTestSupport.h"

#include "structure-operations/replace/VXAttributeReplaceItem.h"
#include "structure-operations/replace/VXAttributeReplaceItemArray.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/indexes/VXIndex.h"
#include "attributes/styles/list/VXListStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <gtest/gtest.h>

#include <map>

using namespace replacetest;

namespace {

const int32_t kStyleReplacementAreas[] = {0, 1, 2, 3, 4, 5, 6};

// A style set of fresh styles (so that changing them in place touches no
// other test): Body, Normal and Heading are the set's; Aside and Quote are
// the document's own. Heading brings Aside with it, and so does Quote.
struct StyleReplacementStyles {
    pf::Ref<VXCharacterStyle> body = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Body"));
    pf::Ref<VXCharacterStyle> aside = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Aside"));
    pf::Ref<VXParagraphStyle> normal = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Normal"));
    pf::Ref<VXParagraphStyle> heading = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Heading"));
    pf::Ref<VXParagraphStyle> quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
    pf::Ref<VXStyleSet> set;

    StyleReplacementStyles()
    {
        for (VXParagraphStyle* style : {heading.get(), quote.get()})
            style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(aside).get(), xml_x_associated_character_style);
        VXStyleLists lists;
        auto one = [](pf::Ref<pf::Object> style) { return pf::Array::withObjects({std::move(style)}); };
        lists[size_t(VXStyleKind::Character)] = one(body);
        lists[size_t(VXStyleKind::Paragraph)] = pf::Array::withObjects({pf::Ref<pf::Object>(normal), pf::Ref<pf::Object>(heading)});
        lists[size_t(VXStyleKind::List)] = one(VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Bullets"), body.get()));
        lists[size_t(VXStyleKind::Section)] = one(VXSectionStyle::initWithSectionStyleName(QStringLiteral("Section")));
        lists[size_t(VXStyleKind::Page)] =
            one(VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(QStringLiteral("Page"), normal.get(), body.get()));
        lists[size_t(VXStyleKind::Note)] = one(
            VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Notes"), body.get(), normal.get()));
        set = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(QStringLiteral("Replace Set"),
                                                                           VXStyleSet::generateUniqueStyleSetID(),
                                                                           VXStyleSetLockingState::lockingStateWithValue(0), lists);
    }
};

class StyleReplacementDelegate : public VXEditGlobalDelegate {
public:
    explicit StyleReplacementDelegate(VXStyleSet* set) : set_(set) {}
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return set_; }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

// The titles of the items of each area, in the arrays' order.
std::map<int32_t, QStringList> styleReplacementTitlesByArea(VXAttributeReplaceItemArray* items)
{
    std::map<int32_t, QStringList> titles;
    for (uint64_t i = 0; i < items->count(); ++i)
        titles[items->objectAtIndex(i)->area()] << items->objectAtIndex(i)->title();
    return titles;
}

class StyleReplacementTest : public ::testing::Test {
protected:
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    // Puts back the delegate that SetUp sets.
    testsupport::ScopedRegistrations registrations_;

    // "One", "Two" in Aside with a note whose text is in Aside, "Three" in
    // Quote; Aside also in an autotitle format override, the note stream's
    // text settings, an index's character attributes and a bibliography
    // mapping; Quote registered as a document style. Nothing to undo.
    pf::Ref<VXTarsinDocumentModel> newDocument(bool tidy = true)
    {
        const QString plain = QStringLiteral("One\rTwo") + QChar(0xF600) + QStringLiteral("\rThree");
        pf::Ref<pf::MutableAttributedString> text = structurestest::textModelMainText(plain, styles_.set.get())->mutableCopy();
        auto model = VXTarsinDocumentModel::initWithText(text.get());
        model->setOwner(&owner_);
        model->styleEnvironment()->matchStyleAndRegisterInContextMethod(styles_.quote.get(), 0);

        auto* stream = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(0));
        stream->setAttributes(pf::Dictionary::withStringKeys(
                                  {{kNoteTextAttributesOverride,
                                    pf::Ref<pf::Object>(replaceMerged(replaceItemCharacters(styles_.aside.get()).get(),
                                                                      replaceItemParagraph(styles_.quote.get()).get()))}})
                                  .get());
        const pf::Ref<pf::Dictionary> noteAttributes =
            replaceMerged(replaceItemCharacters(styles_.aside.get()).get(), replaceItemParagraph(styles_.normal.get()).get());
        auto noteText = pf::AttributedString::create(QStringLiteral("Note") + QChar(0x03), noteAttributes.get());
        auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), stream, 1);

        pf::MutableAttributedString* main = model->mainTextString();
        // A language of none on every run is tidied away whenever the text
        // is flowed afresh; the document starts tidy.
        if (tidy)
            main->removeAttributeRange(kTextLanguageKey, pf::makeRange(0, main->length()));
        main->addAttributeValueRange(kCharacterStyleKey, styles_.aside, pf::makeRange(4, 3));
        main->addAttributeValueRange(kInlineNoteKey, note, pf::makeRange(7, 1));
        main->addAttributeValueRange(xml_paragraph_style, styles_.quote, pf::makeRange(9, main->length() - 9));

        VXAutotitleConfiguration* configuration = model->autotitleConfiguration();
        EXPECT_GT(configuration->streamCount(), 0u);
        auto format = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
            pf::Array::withObjects({pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::Title, QString(), 0,
                                                                       replaceItemCharacters(styles_.aside.get()).get())})
                .get(),
            nullptr);
        configuration->setStreamAttributeForKeyInStreamIndex(format, QStringLiteral("main-format"), 0);

        auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            model->textModel()->soup(), structurestest::textModelMainText(QString(), styles_.set.get(), false).get(),
            pf::Dictionary::withStringKeys({{QStringLiteral("index-character-attributes"),
                                             pf::Ref<pf::Object>(replaceItemCharacters(styles_.aside.get(), 1))}})
                .get());
        model->textModel()->addDocumentIndex(index);

        model->setBibliographySetup(VXBibliographySetup::
            initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
                styles_.normal.get(), styles_.body.get(),
                pf::Array::withObjects({pf::Ref<pf::Object>(replaceItemCharacters(styles_.aside.get(), 2))}).get(), false, nullptr));

        model->undoManager()->closeAllOpenGroups();
        model->undoManager()->undoManager()->removeAllActions();
        return model;
    }

    struct Collected {
        pf::Ref<VXAttributeReplaceItemArray> characters;
        pf::Ref<VXAttributeReplaceItemArray> paragraphs;
    };
    static Collected collect(VXTarsinDocumentModel* model)
    {
        Collected c;
        model->collectAttributeReplaceItemsForCharactersParagraphsProgressIndicator(&c.characters, &c.paragraphs, nullptr);
        return c;
    }
    // Every item of a document style in the area, or in every area for -1,
    // becomes Body or Normal; the others keep no replacement.
    void chooseSetStyles(const Collected& c, int32_t area) const
    {
        auto chosen = [area](VXAttributeReplaceItem* item) {
            return (area < 0 || item->area() == area) && !item->isGlobalStyle();
        };
        for (uint64_t i = 0; i < c.characters->count(); ++i)
            if (chosen(c.characters->objectAtIndex(i)))
                c.characters->objectAtIndex(i)->setReplacementAttributes(replaceItemCharacters(styles_.body.get()).get());
        for (uint64_t i = 0; i < c.paragraphs->count(); ++i)
            if (chosen(c.paragraphs->objectAtIndex(i)))
                c.paragraphs->objectAtIndex(i)->setReplacementAttributes(replaceItemParagraph(styles_.normal.get()).get());
        c.characters->removeNonReplacedItems();
        c.paragraphs->removeNonReplacedItems();
    }

    TestFontRegistration fonts_;
    StyleReplacementStyles styles_;
    StyleReplacementDelegate delegate_{styles_.set.get()};
    RecordingDocumentModelOwner owner_;
};

} // namespace

TEST_F(StyleReplacementTest, EveryAreaListsTheCombinationsOfTheDocumentsOwnStyles)
{
    pf::Ref<VXTarsinDocumentModel> model = newDocument();
    Collected c = collect(model.get());
    // Styles that the set's own styles name but the set lacks count as the
    // document's (area 4).
    const std::map<int32_t, QStringList> characters = {
        {0, {QStringLiteral("Body (Base)"), QStringLiteral("◆ Aside (Base)")}},
        {1, {QStringLiteral("◆ Aside (Base)")}},
        {2, {QStringLiteral("◆ Aside (Base)")}},
        {3, {QStringLiteral("◆ Aside (B)")}},
        {4, {QStringLiteral("◆ Aside (Base)"), QStringLiteral("◆ Noto Sans Regular 13 (Base)")}},
        {5, {QStringLiteral("◆ Aside (Base)")}},
        {6, {QStringLiteral("◆ Aside (C)")}},
    };
    const std::map<int32_t, QStringList> paragraphs = {
        {0, {QStringLiteral("Normal (Left to Right)"), QStringLiteral("Normal"), QStringLiteral("◆ Quote (Left to Right)")}},
        {2, {QStringLiteral("◆ Quote")}},
        {4, {QStringLiteral("◆ systemParStyle")}},
    };
    EXPECT_EQ(styleReplacementTitlesByArea(c.characters.get()), characters);
    EXPECT_EQ(styleReplacementTitlesByArea(c.paragraphs.get()), paragraphs);

    // Collecting changes nothing.
    const QByteArray saved = documentPackageBytes(model.get());
    collect(model.get());
    EXPECT_EQ(documentPackageBytes(model.get()), saved);
}

// A choice made for one area changes that area only: collected again, the
// area lists only the set's styles, and every other area lists what it did.
// The document's styles in areas 1 to 6 are all replaced, so those areas
// list nothing.
TEST_F(StyleReplacementTest, AChoiceInOneAreaLeavesTheOthersAlone)
{
    for (int32_t area : kStyleReplacementAreas) {
        SCOPED_TRACE(testing::Message() << "area " << area);
        pf::Ref<VXTarsinDocumentModel> model = newDocument();
        const Collected before = collect(model.get());
        std::map<int32_t, QStringList> expectedCharacters = styleReplacementTitlesByArea(before.characters.get());
        std::map<int32_t, QStringList> expectedParagraphs = styleReplacementTitlesByArea(before.paragraphs.get());
        expectedCharacters.erase(area);
        expectedParagraphs.erase(area);
        const Collected chosen = collect(model.get());
        chooseSetStyles(chosen, area);
        model->replaceCharacterStylesParagraphStylesProgressIndicator(chosen.characters.get(), chosen.paragraphs.get(), nullptr);

        const Collected after = collect(model.get());
        std::map<int32_t, QStringList> characters = styleReplacementTitlesByArea(after.characters.get());
        std::map<int32_t, QStringList> paragraphs = styleReplacementTitlesByArea(after.paragraphs.get());
        for (VXAttributeReplaceItemArray* items : {after.characters.get(), after.paragraphs.get()})
            for (uint64_t i = 0; i < items->count(); ++i) {
                VXAttributeReplaceItem* item = items->objectAtIndex(i);
                if (item->area() == area) {
                    EXPECT_TRUE(item->isGlobalStyle()) << item->title().toStdString();
                }
            }
        characters.erase(area);
        paragraphs.erase(area);
        if (area == VXAttributeReplaceAreaNoteStreams) {
            // The notes of a changed stream take its new text settings: the
            // note's run follows, the main text's run does not.
            pf::MutableAttributedString* main = model->mainTextString();
            auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, 7, nullptr));
            EXPECT_EQ(note->text()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), styles_.body.get());
            EXPECT_EQ(main->attributeAtIndex(kCharacterStyleKey, 4, nullptr), styles_.aside.get());
            for (auto* map : {&characters, &paragraphs, &expectedCharacters, &expectedParagraphs})
                map->erase(VXAttributeReplaceAreaMainText);
        }
        EXPECT_EQ(characters, expectedCharacters);
        EXPECT_EQ(paragraphs, expectedParagraphs);
    }
}

// Everything replaced at once is one undo step: undone, the document saves
// what it saved before byte for byte; redone, the replacement is back.
TEST_F(StyleReplacementTest, TheWholeReplacementIsOneUndoStep)
{
    pf::Ref<VXTarsinDocumentModel> model = newDocument();
    const QByteArray savedBefore = documentPackageBytes(model.get());
    const Collected chosen = collect(model.get());
    chooseSetStyles(chosen, -1);
    model->replaceCharacterStylesParagraphStylesProgressIndicator(chosen.characters.get(), chosen.paragraphs.get(), nullptr);

    // The styles changed in place, the settings were set anew.
    EXPECT_EQ(styles_.heading->associatedCharacterStyle(), styles_.body.get());
    EXPECT_EQ(styles_.quote->associatedCharacterStyle(), styles_.body.get());
    EXPECT_TRUE(pf::isEqual(model->bibliographySetup()->bibliographyCharacterStyleMappings()->objectAtIndex(0),
                            replaceItemCharacters(styles_.body.get()).get()));
    auto* stream = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(0));
    auto* noteText = pf::as<pf::Dictionary>(stream->attributes()->objectForKey(kNoteTextAttributesOverride));
    EXPECT_EQ(noteText->objectForKey(kCharacterStyleKey), styles_.body.get());
    EXPECT_EQ(noteText->objectForKey(xml_paragraph_style), styles_.normal.get());
    auto* note = pf::as<VXNote>(model->mainTextString()->attributeAtIndex(kInlineNoteKey, 7, nullptr));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), styles_.body.get());
    const Collected after = collect(model.get());
    const std::map<int32_t, QStringList> charactersAfter = {{0, {QStringLiteral("Body (Base)")}}};
    const std::map<int32_t, QStringList> paragraphsAfter = {{0, {QStringLiteral("Normal (Left to Right)"), QStringLiteral("Normal")}}};
    EXPECT_EQ(styleReplacementTitlesByArea(after.characters.get()), charactersAfter);
    EXPECT_EQ(styleReplacementTitlesByArea(after.paragraphs.get()), paragraphsAfter);
    EXPECT_NE(documentPackageBytes(model.get()), savedBefore);

    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->undo();
    EXPECT_FALSE(model->undoManager()->undoManager()->canUndo());
    EXPECT_EQ(styles_.heading->associatedCharacterStyle(), styles_.aside.get());
    EXPECT_EQ(documentPackageBytes(model.get()), savedBefore);
    // Redone, the replacement is back, the styles changed in place included.
    model->undoManager()->redo();
    EXPECT_EQ(styles_.heading->associatedCharacterStyle(), styles_.body.get());
    const Collected redone = collect(model.get());
    EXPECT_EQ(styleReplacementTitlesByArea(redone.characters.get()), charactersAfter);
    EXPECT_EQ(styleReplacementTitlesByArea(redone.paragraphs.get()), paragraphsAfter);
}

// Giving the text model the note streams and the configuration flows the
// live text afresh, which tidies it without an undo of its own: the undo
// still puts back the text as it was before the pass.
TEST_F(StyleReplacementTest, UndoPutsBackATextTheFlowWouldTidy)
{
    pf::Ref<VXTarsinDocumentModel> model = newDocument(false);
    const QByteArray savedBefore = documentPackageBytes(model.get());
    const Collected chosen = collect(model.get());
    chooseSetStyles(chosen, -1);
    model->replaceCharacterStylesParagraphStylesProgressIndicator(chosen.characters.get(), chosen.paragraphs.get(), nullptr);
    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->undo();
    EXPECT_EQ(documentPackageBytes(model.get()), savedBefore);
}

// With track changes on, the main text's replaced runs carry an attribute
// change by the current author; the styles of other areas are not tracked.
TEST_F(StyleReplacementTest, TrackedReplacementRecordsTheOldAttributes)
{
    pf::Ref<VXTarsinDocumentModel> model = newDocument();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    const Collected chosen = collect(model.get());
    chooseSetStyles(chosen, 0);
    model->replaceCharacterStylesParagraphStylesProgressIndicator(chosen.characters.get(), chosen.paragraphs.get(), nullptr);

    pf::MutableAttributedString* text = model->mainTextString();
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 4, nullptr), styles_.body.get());
    EXPECT_TRUE(text->attributeAtIndex(kCharacterAttributesChangeKey, 4, nullptr));
    // "One" was Body already: nothing to record.
    EXPECT_FALSE(text->attributeAtIndex(kCharacterAttributesChangeKey, 0, nullptr));
}

// Swapping the style set matches the text's styles to the new set by name
// and is undoable.
TEST_F(StyleReplacementTest, SwappingTheStyleSet)
{
    pf::Ref<VXTarsinDocumentModel> model = newDocument();
    StyleReplacementStyles other;
    VXStyleSet* old = model->styleSet();
    model->setStyleSetMatchingMethodAutotitleChanges(other.set, 4, nullptr);
    EXPECT_EQ(model->styleSet(), other.set.get());
    EXPECT_EQ(model->mainTextString()->attributeAtIndex(xml_paragraph_style, 0, nullptr), other.normal.get());

    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->undo();
    EXPECT_EQ(model->styleSet(), old);
    EXPECT_EQ(model->mainTextString()->attributeAtIndex(xml_paragraph_style, 0, nullptr), styles_.normal.get());
}
