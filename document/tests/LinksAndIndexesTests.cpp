// Links, bookmarks and cross-references put into every kind of text; unique
// target identifiers; the index generated from the pages of the last flow
// (where each mark's stretch lands, the text of a small Hebrew and English
// index, inserting it in a section of its own and again when it moved its
// own marks); index marks turned into plain tags; story points found,
// deleted and replaced by their place in the story-point map, and story
// elements removed from the points that name them.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/PageRangeTestLayout.h"
#include "document/tests/UndoableTestNote.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/testing/IndexTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structures/objects/VXBookmark.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexMark.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/textmodel/VXTextModel.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/String.h"

#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using adaptortest::mainTextsDeeplyEqual;
using indextest::indexShownText;

namespace {

// Each of these characters is a one-character placeholder in a string: the object it stands for is
// an attribute laid over the same offset. A placeholder without its attribute, or an attribute one
// place off, leaves the text without the object a test means to place.
constexpr char16_t kLinksMark = VXIndexMarkCharacter;
constexpr char16_t kLinksNote = VXNoteCharacter;
constexpr char16_t kLinksTable = VXTableRowGroupCharacter;

// (page range start, page number, further pages) of a locator.
using LinksLocatorPages = std::tuple<uint64_t, int64_t, uint64_t>;

// Each test builds its indexes, records, marks and story elements first and calls `document` last,
// because `document` hands the current `soup_`, `indexes_` and `story_` to the text model and
// flows it. The test then asks the model for locators, maps or edits. The layout and the note
// class are set for the whole process, so SetUp and TearDown have to mirror each other.
class LinksAndIndexesTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXFlowLayout>> layoutScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        layoutScope_.emplace(&layout_);
        // The class in force is kept before it is replaced, since the setting is static and
        // TearDown has to put the same one back for the tests that follow.
        registeredNoteClass_ = VXNote::concreteSubclass();
        VXNote::setConcreteSubclass(&UndoableTestNote::make);
    }
    void TearDown() override
    {
        // `document` points this static at the undo manager of a model that belongs to a test
        // body. It is cleared here so that it does not reach the next test.
        UndoableTestNote::undoManagerForNotes = nullptr;
        VXNote::setConcreteSubclass(registeredNoteClass_);
        // The scope has to end here rather than with the fixture: `layout_` is declared after
        // `layoutScope_`, so it is destroyed first, and a scope still active then would point at a
        // layout that is gone.
        layoutScope_.reset();
        DocumentModelTest::TearDown();
    }

    // The main text in the test styles; objects are laid over its
    // placeholders with `attach`.
    pf::Ref<pf::MutableAttributedString> text(const QString& plain)
    {
        // The text gains a closing U+0003 that `plain` does not hold, so "Ab\rCd" becomes six
        // characters and offset 5 is the last place before the end. Expected strings and page sums
        // have to count it.
        return structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
    }
    // Only the attribute is added; the character at `offset` stays as it is and is not checked.
    // Offsets are therefore those of the finished string, and anything that lengthens the text has
    // to be done before they are worked out.
    static void attach(pf::MutableAttributedString* text, const QString& key, const pf::Ref<pf::Object>& object,
                       uint64_t offset, uint64_t length = 1)
    {
        text->addAttributeValueRange(key, object, pf::makeRange(offset, length));
    }
    pf::Ref<VXNote> note(const QString& plain)
    {
        return VXNote::initWithTextStreamRuntimeID(structurestest::paragraphText(plain).get(), nullptr, 0);
    }

    // A document over the text with this fixture's soup, indexes and story,
    // flowed once.
    pf::Ref<VXTarsinDocumentModel> document(const pf::AttributedString* mainText)
    {
        // The model starts with a placeholder text of "x"; loading the dictionary puts in the text
        // model built from the fixture's members. Indexes and story elements have to be in those
        // members by now.
        auto model = newModel(QStringLiteral("x"));
        auto textModel = VXTextModel::
            initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                mainText, nullptr, nullptr, nullptr, nullptr, soup_, indexes_.get(), story_, 0);
        auto dictionary = pf::MutableDictionary::create();
        dictionary->setObjectForKey(textModel, kDocumentTextModelKey);
        EXPECT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr));
        // Set before the flow and before a test edits anything, so that notes and model share one
        // undo manager and a single undo can cover the main text and its notes. With several
        // documents in one test, the last one made is the one in force.
        UndoableTestNote::undoManagerForNotes = model->undoManager();
        // Page numbers are read from the last flow, so without this one there would be no pages
        // for index locators to name.
        model->triggerTextFlow();
        return model;
    }

    // ---- indexes ----
    pf::Ref<VXIndex> index(const QString& name,
                           std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> display = {})
    {
        // The default display attributes are copied and the given pairs laid over them, so a test
        // names only the settings it changes, such as switching headings off. A key that is
        // already there takes the new value.
        auto attributes = VXIndexStyle::defaultAttributesWithStyleSet(nullptr)->mutableCopy();
        for (const auto& [key, value] : display)
            attributes->setObjectForKey(value, key);
        auto made = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            soup_.get(), structurestest::styledText(name + QChar(0x0003)).get(),
            pf::dynamicCast<pf::Dictionary>(attributes->copy()).get());
        // `document` passes this array on to the text model, so an index has to be made before the
        // document and after any call to `startAnotherDocument`, which replaces the array.
        indexes_->addObject(made);
        return made;
    }
    // The parent may be an index or another record. Nesting is what gives a record a path: "Apple"
    // added to "Fruit" is later written as "Fruit:Apple".
    pf::Ref<VXIndexRecord> record(const QString& name, VXIndexRecordContainer* parent)
    {
        auto made = VXIndexRecord::indexRecordWithSoup(soup_.get());
        made->setName(structurestest::styledText(name + QChar(0x0003)).get());
        parent->addRecord(made.get());
        return made;
    }
    // The scope values, as the page-range cases use them: 0 a word, 1 paragraphs, 2 the section, 3
    // the page range, 4 the autotitle section. `scopeSize` counts paragraphs for scope 1, where 0
    // leaves the mark's own page only. The identification is passed empty, so a test that needs it
    // reads it from the placed mark.
    static pf::Ref<VXIndexMark> mark(const QString& recordID, int32_t scope = 0, uint64_t scopeSize = 1,
                                     int32_t type = 0, const QString& prefix = QString())
    {
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            recordID, QString(), VXIndexMarkType::indexMarkTypeWithValue(type),
            VXIndexMarkScope::indexMarkScopeWithValue(scope), scopeSize, prefix, QString());
    }
    // A soup of its own for each document: a document's undo manager
    // reaches into its soup, so none is shared between two documents.
    void startAnotherDocument()
    {
        // The soup is replaced first because the new story is made with it. Records, indexes and
        // marks made earlier belong to the old soup, so a loop has to call this before it makes
        // the objects of its next document.
        soup_ = VXSoup::create();
        indexes_ = pf::MutableArray::create();
        story_ = VXStory::storyWithSoup(soup_.get());
    }
    static pf::Ref<pf::Object> flag(bool on) { return pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no()); }

    // Turns a record's locators into tuples that compare with ==. {0, 1, 2} is a stretch in the
    // page range that starts at offset 0, beginning on page 1 and running over two further pages,
    // so pages 1 to 3. A null map or a record without an entry gives an empty vector, so a missing
    // locator shows as a failed comparison and not as a crash.
    static std::vector<LinksLocatorPages> pagesOf(const pf::Dictionary* locators, const QString& recordID)
    {
        std::vector<LinksLocatorPages> pages;
        auto* entry = locators ? pf::as<pf::Array>(locators->objectForKey(recordID)) : nullptr;
        for (uint64_t i = 0; entry && i < entry->count(); ++i) {
            auto* locator = pf::as<VXIndexLocator>(entry->objectAtIndex(i));
            pages.emplace_back(locator->pageRangeStart(), locator->pageNumber(), locator->pageCount());
        }
        return pages;
    }

    // Open groups are closed first so that the edit just made is a finished step for `undo` to
    // take back. They are closed again afterwards so that the next edit of a loop does not join a
    // group left open by the undo.
    static void undoOnce(VXTarsinDocumentModel* model)
    {
        model->undoManager()->closeAllOpenGroups();
        model->undoManager()->undo();
        model->undoManager()->closeAllOpenGroups();
    }
    // Keeps the text as it stands now. The model's own string goes on changing with later edits,
    // so holding on to that would compare the text with itself after an undo.
    static pf::Ref<pf::AttributedString> snapshot(const pf::AttributedString* text)
    {
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    pagerangetest::TestLayout layout_;
    VXNote::ConcreteSubclass registeredNoteClass_ = nullptr;
    // The order of declaration matters: `story_` is initialised from `soup_`, so the soup has to
    // come first.
    pf::Ref<VXSoup> soup_ = VXSoup::create();
    pf::Ref<pf::MutableArray> indexes_ = pf::MutableArray::create();
    pf::Ref<VXStory> story_ = VXStory::storyWithSoup(soup_.get());
    pf::Ref<VXTableStyle> tableStyle_ = VXTableStyle::defaultTableStyle();
};

// ---- links, bookmarks, references ----

TEST_F(LinksAndIndexesTest, EachInlineObjectReplacesTheSelectionInEveryTextAndUndoes)
{
    // Offsets: "One " is 0 to 3, "Two" 4 to 6, the note's anchor 7, the return 8, the table 9 and
    // "After" starts at 10. The places below use 4, 7 and 9.
    auto main = text(QStringLiteral("One Two") + QChar(kLinksNote) + QStringLiteral("\r") + QChar(kLinksTable) +
                     QStringLiteral("After"));
    attach(main.get(), kInlineNoteKey, note(QStringLiteral("Note text")), 7);
    const VXTableRowGroupArray table =
        tabletest::makeTextTable(tabletest::makeDefinition(tableStyle_), {{QStringLiteral("Cell text"), QStringLiteral("b")}});
    attach(main.get(), kInlineTableRowGroupKey, table[0], 9);
    auto model = document(main.get());
    // The note is read back from the model's text, since the pointer needs the runtime identifier
    // the note has there; it was made with 0.
    auto* placedNote = pf::as<VXNote>(model->mainTextString()->attributeAtIndex(kInlineNoteKey, 7, nullptr));
    ASSERT_TRUE(placedNote);
    auto notePart = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(placedNote->runtimeID(), VXTextLocationMakePlain(7)));

    struct Place {
        const char* what;
        pf::Ref<VXDocumentTextRange> selection;   // a four-letter word or "Two"
    };
    // A cell is reached through the main column part with a location that names the table's offset
    // 9 and the cell, whereas a note is a part of its own. Offsets 7 and 9 stay right for the
    // later places only because each insertion is undone before the next.
    const Place places[] = {
        {"main text", VXDocumentTextRange::plainRange(pf::makeRange(4, 3))},
        {"note", VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                     notePart, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 4))},
        {"cell", VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                     VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(9, 0, 0), 4))},
    };
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, QStringLiteral("See"));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        structurestest::styledText(QStringLiteral("site")).get(), QStringLiteral("https://example.org"), true, 0);
    auto bookmark = VXBookmark::bookmarkWithTargetID(QStringLiteral("harbour"));
    // Uses the bookmark's target, "harbour". The expected run is taken from the object's own model
    // string further down, so the test does not depend on how many characters a reference
    // occupies.
    auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("harbour"), format, VXReference::generateReferenceUniqueID(), 3);
    // One row for each kind of object, so that every kind runs through the same checks in every
    // place. `object` is a plain pointer: the references declared above keep the objects alive
    // while the rows are in use.
    struct Kind {
        const char* what;
        QString key;
        pf::Object* object;
        QString run;
        std::function<void(const VXDocumentTextRange*)> insert;
    };
    const Kind kinds[] = {
        {"hyperlink", kHyperlinkKey, link.get(), link->modelString(nullptr)->string(),
         [&](const VXDocumentTextRange* at) { model->insertHyperlinkAtLocation(link.get(), at); }},
        {"bookmark", kInlineBookmarkKey, bookmark.get(), bookmark->modelString(nullptr)->string(),
         [&](const VXDocumentTextRange* at) {
             // This call also answers where the placeholder went: one character, at the point
             // where the selection began and in the same part. For "Two" that is range (4, 1).
             pf::Ref<VXDocumentTextRange> placeholder = model->insertBookmarkAtLocation(bookmark.get(), at);
             EXPECT_EQ(placeholder->fineRange(), pf::makeRange(at->fineRange().location, 1));
             EXPECT_TRUE(placeholder->documentPart()->isEqual(at->documentPart()));
         }},
        {"reference", kInlineReferenceKey, reference.get(), reference->modelString(nullptr)->string(),
         [&](const VXDocumentTextRange* at) { model->insertReferenceAtLocation(reference.get(), at); }},
    };
    for (const Place& place : places) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " in " + place.what);
            const pf::Range selected = place.selection->fineRange();
            // Both texts are kept because an edit in a note or a cell has to be undone in that
            // text and also leave the main text as it was. For the first place the two are the
            // same text.
            pf::Ref<pf::AttributedString> holderBefore = snapshot(model->attributedStringAtRange(place.selection.get()).get());
            pf::Ref<pf::AttributedString> mainBefore = snapshot(model->mainTextString());

            kind.insert(place.selection.get());
            pf::Ref<pf::AttributedString> holder = model->attributedStringAtRange(place.selection.get());
            const QString before = holderBefore->string();
            // For "Two" (location 4, length 3) this is the first four characters, the object's
            // run, and everything from offset 7 on. The selected word is gone and nothing around
            // it has moved apart from the shift.
            EXPECT_EQ(holder->string(), before.left(qsizetype(selected.location)) + kind.run +
                                            before.mid(qsizetype(selected.location + selected.length)));
            EXPECT_TRUE(VXObjectsOrNilsEqual(holder->attributeAtIndex(kind.key, selected.location, nullptr), kind.object));

            // Undoing here is a check and also sets up the next round: the places hold fixed
            // offsets, which fit only the text as first loaded.
            undoOnce(model.get());
            EXPECT_TRUE(mainTextsDeeplyEqual(model->attributedStringAtRange(place.selection.get()).get(), holderBefore.get()));
            EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), mainBefore.get()));
        }
    }
}

// With tracking on, "Two" is not taken out. It has to carry a deletion attribute while the new
// placeholder carries an insertion attribute. Both are found by searching, so the test does not
// fix on which side of the word the placeholder lands.
TEST_F(LinksAndIndexesTest, WhileTrackingTheSelectionStaysAsADeletionBesideTheNewRun)
{
    auto model = document(text(QStringLiteral("One Two three")).get());
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    model->insertBookmarkAtLocation(VXBookmark::bookmarkWithTargetID(QStringLiteral("b")).get(),
                                    VXDocumentTextRange::plainRange(pf::makeRange(4, 3)).get());
    const QString now = model->mainTextString()->string();
    const qsizetype kept = now.indexOf(QStringLiteral("Two"));
    const qsizetype placed = now.indexOf(QChar(VXBookmarkCharacter));
    // indexOf answers -1 when nothing is found, and the cast to uint64_t below would turn that
    // into a huge offset, so the test stops here instead.
    ASSERT_GE(kept, 0);
    ASSERT_GE(placed, 0);
    EXPECT_TRUE(model->mainTextString()->attributeAtIndex(kCharacterDeletionKey, uint64_t(kept), nullptr));
    EXPECT_TRUE(model->mainTextString()->attributeAtIndex(kCharacterInsertionKey, uint64_t(placed), nullptr));
}

// A base that is free is used as it is, and a counter is added only when it is taken. "fig" and
// "fig-1" are taken, which gives "fig-2"; "table" is free although "table-2" is not, so it stays
// "table".
TEST_F(LinksAndIndexesTest, TargetIdentifiersTakeTheFirstFreeCounter)
{
    // The taken names come from the layout and not from the text, so they are set without any
    // bookmark being placed.
    layout_.takenTargetIDs = {QStringLiteral("fig"), QStringLiteral("fig-1"), QStringLiteral("table-2")};
    auto model = document(text(QStringLiteral("Text")).get());
    EXPECT_EQ(model->uniqueReferenceTargetIDWithBaseString(QStringLiteral("fig")), QStringLiteral("fig-2"));
    EXPECT_EQ(model->uniqueReferenceTargetIDWithBaseString(QStringLiteral("table")), QStringLiteral("table"));
}

// ---- where each mark's stretch lands ----

// Ten characters a page. Range one: "Aaaa bbbb\r" (page 1), "Cccc dddd" and a
// section break (page 2), "Eeee" and a page-style break (page 3). Range two
// from 25: "Ffff gggg\r" (page 1), "Hhh" and the end (page 2).
TEST_F(LinksAndIndexesTest, EachMarkCoversItsScopeAndNamesThePagesOfEachPageRange)
{
    // The stretch starts at the mark, not at the start of its scope. The mark at 12 stands in a
    // section that begins on page 1, yet its locator names page 2, where the mark is. Page numbers
    // start again in the second range: the mark at 37 is on the fifth page of the document and is
    // listed as page 2 of the range from 25.
    struct ScopeCase {
        const char* what;
        uint64_t markAt;
        int32_t scope;
        uint64_t scopeSize;
        std::vector<LinksLocatorPages> pages;
    };
    const ScopeCase cases[] = {
        {"a word", 6, 0, 1, {{0, 1, 0}}},
        {"two paragraphs: the rest of its own and all of the next", 5, 1, 2, {{0, 1, 1}}},
        {"no paragraph", 5, 1, 0, {{0, 1, 0}}},
        // The section ends with its break: the next section's page is not its own.
        {"its section", 12, 2, 1, {{0, 2, 0}}},
        {"its page range", 2, 3, 1, {{0, 1, 2}}},
        {"the last page range, up to the end of the text", 27, 3, 1, {{25, 1, 1}}},
        // Without autotitles the autotitle section is the whole text: one
        // locator for each page range it crosses.
        {"an autotitle section across a page-style break", 5, 4, 1, {{0, 1, 2}, {25, 1, 1}}},
        {"a word at the end of the last page", 37, 0, 1, {{25, 2, 0}}},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.what);
        startAnotherDocument();
        auto names = index(QStringLiteral("Names"));
        auto entry = record(QStringLiteral("Entry"), names.get());
        QString plain = QStringLiteral("Aaaa bbbb\rCccc dddd\uF502Eeee\uF501Ffff gggg\rHhhh");
        // The mark takes the place of a letter instead of being put between two, so the text keeps
        // its length of 40 and the page breaks stay put whatever the case.
        plain[qsizetype(c.markAt)] = QChar(kLinksMark);
        auto main = text(plain);
        attach(main.get(), kInlineIndexMarkKey, mark(entry->soupKey(), c.scope, c.scopeSize), c.markAt);
        auto model = document(main.get());
        // Pages hold 0 to 9, 10 to 19, 20 to 24, 25 to 34 and 35 to 39. If the layout gave other
        // pages, the expected numbers would mean nothing, so the test stops.
        ASSERT_EQ(model->plannedPages()->count(), 5u);
        EXPECT_EQ(pagesOf(model->indexLocatorsMapForDocumentIndex(names.get()).get(), entry->soupKey()), c.pages);
    }
}

// The anchor is at 14, on the second page of ten characters. With a delay of one page the note
// itself is printed on page 3. An index names page 2 unless its display attributes ask for the
// place of the note's text.
TEST_F(LinksAndIndexesTest, AMarkInANoteNamesItsAnchorsPageOrWhereTheNoteIsPrinted)
{
    layout_.noteFramePageDelay = 1;
    auto names = index(QStringLiteral("Names"));
    auto byText = index(QStringLiteral("By note text"), {{QStringLiteral("index-locator-use-note-text-location"), flag(true)}});
    auto entry = record(QStringLiteral("Entry"), names.get());
    auto main = text(QStringLiteral("Aaaa bbbb\rCccc") + QChar(kLinksNote) + QStringLiteral("dddd\rEeee ffff"));
    auto noted = note(QStringLiteral("N") + QChar(kLinksMark) + QStringLiteral(" note"));
    attach(noted->text(), kInlineIndexMarkKey, mark(entry->soupKey(), 0, 1, 2, QStringLiteral("n.")), 1);
    attach(main.get(), kInlineNoteKey, noted, 14);
    auto model = document(main.get());

    pf::Ref<pf::Dictionary> atAnchor = model->indexLocatorsMapForDocumentIndex(names.get());
    EXPECT_EQ(pagesOf(atAnchor.get(), entry->soupKey()), (std::vector<LinksLocatorPages>{{0, 2, 0}}));
    // The record belongs to the first index, yet the second index's map lists it as well. The two
    // maps are built from the same mark, so the display attribute alone accounts for 2 against 3.
    EXPECT_EQ(pagesOf(model->indexLocatorsMapForDocumentIndex(byText.get()).get(), entry->soupKey()),
              (std::vector<LinksLocatorPages>{{0, 3, 0}}));
    // The mark's kind, prefix and identity travel with its locator.
    auto* locator = pf::as<VXIndexLocator>(pf::as<pf::Array>(atAnchor->objectForKey(entry->soupKey()))->objectAtIndex(0));
    auto* placed = pf::as<VXIndexMark>(noted->text()->attributeAtIndex(kInlineIndexMarkKey, 1, nullptr));
    // Type 2 and "n." are the values given to `mark` above. The identifier is compared with the
    // one the mark in the note holds now, because the mark was made with an empty one.
    EXPECT_EQ(locator->markType(), 2);
    EXPECT_EQ(locator->prefix(), QStringLiteral("n."));
    EXPECT_EQ(locator->markIdentifier(), placed->uniqueIdentification());
}

// ---- the generated index ----

// Ten characters a page: "אבן" on page 1, "Apple" on 2, "ברזל" and "אבן"
// again on 3, "Banana" on 4.
TEST_F(LinksAndIndexesTest, AHebrewAndEnglishIndexListsTheMarkedPages)
{
    // Records are added in the order stone, Apple, iron, Banana, which is not the order expected
    // in the index, so the result shows that the entries are sorted: Latin groups first, then
    // Hebrew ones.
    auto names = index(QStringLiteral("Index"));
    auto stone = record(QStringLiteral("אבן"), names.get());
    auto apple = record(QStringLiteral("Apple"), names.get());
    auto iron = record(QStringLiteral("ברזל"), names.get());
    auto banana = record(QStringLiteral("Banana"), names.get());
    // Each of the first three strings is exactly ten characters long, mark and spaces included, so
    // a mark's offset is ten times its row plus its place in the row: the second mark of the third
    // row is at 20 + 9 = 29. Changing a word means padding its row back to ten.
    const QString pages[] = {QStringLiteral("אבן") + QChar(kLinksMark) + QStringLiteral(" stone"),
                             QStringLiteral("Apple") + QChar(kLinksMark) + QStringLiteral(" ok "),
                             QStringLiteral("ברזל") + QChar(kLinksMark) + QStringLiteral(" אבן") + QChar(kLinksMark),
                             QStringLiteral("Banana") + QChar(kLinksMark)};
    auto main = text(pages[0] + pages[1] + pages[2] + pages[3]);
    attach(main.get(), kInlineIndexMarkKey, mark(stone->soupKey()), 3);
    attach(main.get(), kInlineIndexMarkKey, mark(apple->soupKey()), 15);
    attach(main.get(), kInlineIndexMarkKey, mark(iron->soupKey()), 24);
    attach(main.get(), kInlineIndexMarkKey, mark(stone->soupKey()), 29);
    attach(main.get(), kInlineIndexMarkKey, mark(banana->soupKey()), 36);
    auto model = document(main.get());

    pf::Ref<pf::Dictionary> locators = model->indexLocatorsMapForDocumentIndex(names.get());
    pf::Ref<pf::Dictionary> base(model->mainTextString()->attributesAtIndex(0, nullptr));
    auto plainIndex =
        model->generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
            names.get(), locators.get(), base.get(), false, false);
    // The bars stand for paragraph ends. Two marks name the same record from pages 1 and 3 and
    // share one line, "1, 3". Each group starts with its letter, and the index's name comes first
    // as the heading.
    EXPECT_EQ(indexShownText(plainIndex.get()),
              QStringLiteral("Index|A|Apple 2|B|Banana 4|א|אבן 1, 3|ב|ברזל 3|"));

    auto framed =
        model->generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
            names.get(), locators.get(), base.get(), true, true);
    // The two flags add a section break at each end and leave the text between them alone, so the
    // expected string is built from the unframed index.
    EXPECT_EQ(indexShownText(framed.get()), QStringLiteral("\uF502") + indexShownText(plainIndex.get()) + QStringLiteral("\uF502"));
    // The closing break takes the look of the index's last paragraph.
    EXPECT_TRUE(framed->attributesAtIndex(framed->length() - 1, nullptr)
                    ->isEqual(plainIndex->attributesAtIndex(plainIndex->length() - 1, nullptr)));
}

TEST_F(LinksAndIndexesTest, AnInsertedIndexStandsInASectionOfItsOwn)
{
    struct BreakCase {
        const char* what;
        QString plain;
        uint64_t at;
        bool opens;
        bool closes;
    };
    const BreakCase cases[] = {
        {"at offset 1", QStringLiteral("Ab\rCd"), 1, false, true},
        {"after ordinary text", QStringLiteral("Ab\rCd"), 2, true, true},
        {"right after a section break", QStringLiteral("Ab\uF502Cd"), 3, false, true},
        {"right before a page-style break", QStringLiteral("Ab\uF501Cd"), 2, true, false},
        {"just before the end of the text", QStringLiteral("Ab\rCd"), 5, true, false},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        startAnotherDocument();
        // Without heading and group letters the index consists of its record lines. The one record
        // has no marks, and the test relies on the index still having some text to insert.
        auto names = index(QStringLiteral("Names"), {{QStringLiteral("index-heading-on"), flag(false)},
                                                     {QStringLiteral("index-group-on"), flag(false)}});
        record(QStringLiteral("Unmarked"), names.get());
        auto model = document(text(c.plain).get());
        const uint64_t before = model->mainTextString()->length();
        model->insertIndexAtLocationForDocumentIndex(VXDocumentTextRange::plainLocation(c.at).get(), names.get());
        const uint64_t inserted = model->mainTextString()->length() - before;
        // The length grew by what was inserted, so the inserted text runs from `c.at` to `c.at +
        // inserted - 1`. With nothing inserted, that last offset would fall before the insertion
        // point and the checks would read the wrong characters.
        ASSERT_GT(inserted, 0u);
        // Comparing with the expected bool checks both ways: a break that is missing fails, and so
        // does one added where the text already had its own.
        EXPECT_EQ(model->mainTextString()->characterAtIndex(c.at) == QChar(0xF502), c.opens);
        EXPECT_EQ(model->mainTextString()->characterAtIndex(c.at + inserted - 1) == QChar(0xF502), c.closes);
    }
}

// A location inside a note is turned down without any change: the main text and the note both have
// to read as before. The position is valid in itself, offset 1 in a note of four letters, so it is
// the part that rules it out.
TEST_F(LinksAndIndexesTest, AnIndexIsInsertedOnlyAtAPlainLocation)
{
    auto names = index(QStringLiteral("Names"));
    auto main = text(QStringLiteral("Ab") + QChar(kLinksNote) + QStringLiteral("Cd"));
    attach(main.get(), kInlineNoteKey, note(QStringLiteral("Note")), 2);
    auto model = document(main.get());
    auto* placed = pf::as<VXNote>(model->mainTextString()->attributeAtIndex(kInlineNoteKey, 2, nullptr));
    auto inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(placed->runtimeID(), VXTextLocationMakePlain(2))),
        VXTextLocationRangeMake(VXTextLocationMakePlain(1), 0));
    pf::Ref<pf::AttributedString> before = snapshot(model->mainTextString());
    model->insertIndexAtLocationForDocumentIndex(inNote.get(), names.get());
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), before.get()));
    EXPECT_EQ(placed->text()->string(), QStringLiteral("Note\u0003"));
}

// The first round of page numbers is out of date as soon as the index stands in front of its mark.
// "Apple 2", a paragraph end and a section break are 9 characters, so the mark goes from 11 to 20.
// The second round writes 3 in place of 2, which has the same length, so the mark stays at 20 and
// the number is right.
TEST_F(LinksAndIndexesTest, AnIndexThatPushesItsMarksToLaterPagesIsGeneratedAgain)
{
    auto names = index(QStringLiteral("Names"), {{QStringLiteral("index-heading-on"), flag(false)},
                                                 {QStringLiteral("index-group-on"), flag(false)}});
    auto apple = record(QStringLiteral("Apple"), names.get());
    // The mark stands at 11, on page 2; the index before it ("Apple 2", a
    // paragraph end and a closing section break) moves it to 20, page 3.
    auto main = text(QStringLiteral("Intro\rApple") + QChar(kLinksMark) + QStringLiteral(" pie"));
    attach(main.get(), kInlineIndexMarkKey, mark(apple->soupKey()), 11);
    auto model = document(main.get());
    EXPECT_EQ(pagesOf(model->indexLocatorsMapForDocumentIndex(names.get()).get(), apple->soupKey()),
              (std::vector<LinksLocatorPages>{{0, 2, 0}}));

    model->insertIndexAtLocationForDocumentIndex(VXDocumentTextRange::plainLocation(0).get(), names.get());
    EXPECT_EQ(indexShownText(model->mainTextString()),
              QStringLiteral("Apple 3|\uF502Intro|Apple\uF703 pie\u0003"));
    // The locators are asked for again after the insertion so that the number printed in the index
    // can be held against the page the mark is on now.
    EXPECT_EQ(pagesOf(model->indexLocatorsMapForDocumentIndex(names.get()).get(), apple->soupKey()),
              (std::vector<LinksLocatorPages>{{0, 3, 0}}));
}

// ---- flattening marks ----

TEST_F(LinksAndIndexesTest, MarksBecomeTagsAfterTheirWordInEveryTextInOneUndoStep)
{
    // Nesting "Apple" in "Fruit" gives the tag a path of two names, while "Minerals" is a second
    // index, so each tag has to name the index its own record belongs to.
    auto names = index(QStringLiteral("Index"));
    auto fruit = record(QStringLiteral("Fruit"), names.get());
    auto apple = record(QStringLiteral("Apple"), fruit.get());
    auto other = index(QStringLiteral("Minerals"));
    auto iron = record(QStringLiteral("ברזל"), other.get());
    auto main = text(QStringLiteral("Ap") + QChar(kLinksMark) + QStringLiteral("ple pie, go") + QChar(kLinksMark) +
                     QStringLiteral("ne words") + QChar(kLinksNote) + QStringLiteral("\r") + QChar(kLinksTable) +
                     QStringLiteral("End"));
    const QString plain = main->string();
    // The second mark in the main text names a record that does not exist. The offsets are
    // searched for rather than counted, and stay valid because attaching objects does not change
    // the length.
    const uint64_t missingAt = uint64_t(plain.lastIndexOf(QChar(kLinksMark)));
    const uint64_t noteAt = uint64_t(plain.indexOf(QChar(kLinksNote)));
    const uint64_t tableAt = uint64_t(plain.indexOf(QChar(kLinksTable)));
    attach(main.get(), kInlineIndexMarkKey, mark(apple->soupKey()), 2);
    attach(main.get(), kInlineIndexMarkKey, mark(QStringLiteral("no-such-record")), missingAt);
    auto noted = note(QStringLiteral("In ברזל") + QChar(kLinksMark));
    attach(noted->text(), kInlineIndexMarkKey, mark(iron->soupKey()), 7);
    attach(main.get(), kInlineNoteKey, noted, noteAt);
    auto cellWithMark = tabletest::cellText(QStringLiteral("Cell Ap") + QChar(kLinksMark) + QStringLiteral("ple"))->mutableCopy();
    attach(cellWithMark.get(), kInlineIndexMarkKey, mark(apple->soupKey()), 7);
    const VXTableRowGroupArray table = tabletest::makeTable(
        tabletest::makeDefinition(tableStyle_), {50},
        {{{20}, {tabletest::CellSpecification(tabletest::rect(0, 0, 1, 1), QString(), cellWithMark)}}});
    attach(main.get(), kInlineTableRowGroupKey, table[0], tableAt);
    auto model = document(main.get());
    // An empty range is enough to name the cell's text. The location holds the table's offset as
    // it is before flattening, so it fits again only after the undo.
    auto cellLocation = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableAt, 0, 0), 0));
    pf::Ref<pf::AttributedString> mainBefore = snapshot(model->mainTextString());
    pf::Ref<pf::AttributedString> noteBefore = snapshot(noted->text());
    pf::Ref<pf::AttributedString> cellBefore = snapshot(model->attributedStringAtRange(cellLocation.get()).get());

    model->flattenIndexMarksInDocument();
    const QString appleTag = QStringLiteral("{ Index \"Fruit:Apple\" }");
    // The first mark stands inside a word, "Ap" and "ple"; the word is joined up and the tag
    // follows it. The mark without a record leaves an error text after its word "gone", and the
    // marks after it are still turned into tags.
    EXPECT_TRUE(model->mainTextString()->string().startsWith(
        QStringLiteral("Apple") + appleTag + QStringLiteral(" pie, gone{#### error: can't find record path} words")))
        << model->mainTextString()->string().toStdString();
    EXPECT_EQ(noted->text()->string(), QStringLiteral("In ברזל{ Minerals \"ברזל\" }\u0003"));
    // The tags lengthen the main text ahead of the table, so the table's offset has to be looked
    // up again before its cell can be read.
    auto movedCell = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(
            VXTextLocationMakeTableCell(uint64_t(model->mainTextString()->string().indexOf(QChar(kLinksTable))), 0, 0), 0));
    pf::Ref<pf::AttributedString> cellNow = model->attributedStringAtRange(movedCell.get());
    ASSERT_TRUE(cellNow);
    EXPECT_EQ(cellNow->string(), QStringLiteral("Cell Apple") + appleTag + QChar(0x0003));
    EXPECT_FALSE(model->mainTextString()->string().contains(QChar(kLinksMark)));

    // A single undo has to bring back the main text, the note and the cell together. If any of the
    // three were a step of its own, one of the comparisons below would fail.
    undoOnce(model.get());
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), mainBefore.get()));
    EXPECT_TRUE(mainTextsDeeplyEqual(noted->text(), noteBefore.get()));
    EXPECT_TRUE(mainTextsDeeplyEqual(model->attributedStringAtRange(cellLocation.get()).get(), cellBefore.get()));
}

// ---- story points ----

class StoryPointsTest : public LinksAndIndexesTest {
protected:
    // Characters and locations are given by their soup keys, not as objects, so a point names an
    // element without holding it. Both lists are set even when empty, which lets the tests count
    // them without a null check.
    pf::Ref<VXStoryPoint> point(const QString& name, std::initializer_list<QString> characters,
                                std::initializer_list<QString> locations = {})
    {
        VXStoryPoint::Values values;
        values.name = name;
        auto keys = pf::MutableArray::create();
        for (const QString& key : characters)
            keys->addObject(pf::str(key));
        values.storyCharacters = pf::dynamicCast<pf::Array>(keys->copy());
        auto places = pf::MutableArray::create();
        for (const QString& key : locations)
            places->addObject(pf::str(key));
        values.storyLocations = pf::dynamicCast<pf::Array>(places->copy());
        return VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    }
    // The text with the points' runs in place of each "#", in order.
    pf::Ref<pf::MutableAttributedString> withPoints(pf::MutableAttributedString* text,
                                                    const std::vector<pf::Ref<VXStoryPoint>>& points)
    {
        // Edits the given text in place and returns that same text. It stops when the points run
        // out, so any further "#" stays as text, and points beyond the last "#" are left out.
        size_t next = 0;
        for (uint64_t offset = 0; offset < text->length() && next < points.size(); ++offset) {
            if (text->characterAtIndex(offset) != QChar('#'))
                continue;
            // The run is built with the attributes of the "#" it replaces, so it keeps the look of
            // the text around it.
            pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(offset, nullptr));
            pf::Ref<pf::AttributedString> run = points[next++]->modelString(attributes.get());
            text->replaceCharactersInRangeWithAttributedString(pf::makeRange(offset, 1), run.get());
            // Together with the loop's own step this moves to the character after the run. A run
            // of three characters put in at 2 continues at 5, so the run's own characters are not
            // searched for "#".
            offset += run->length() - 1;
        }
        return pf::Ref<pf::MutableAttributedString>(text);
    }
    static QStringList mapNames(VXTarsinDocumentModel* model)
    {
        QStringList names;
        for (const auto& record : model->storyPointsMap()->records())
            names << record.storyPoint->name();
        return names;
    }

    // "Ann" and "Cy", a note holding "Ben", "Di" and "Ed" in the main text.
    pf::Ref<VXTarsinDocumentModel> storyDocument()
    {
        // Map order follows the text, and a note's points come where its anchor stands. The anchor
        // is after "Cy", so the indexes used by the tests are Ann 0, Cy 1, Ben 2, Di 3 and Ed 4.
        characterOne_ = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
        characterTwo_ = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
        story_->addCharacter(characterOne_.get());
        story_->addCharacter(characterTwo_.get());
        harbour_ = VXStoryLocation::storyLocationWithSoup(soup_.get());
        story_->addLocation(harbour_.get());
        const QString one = characterOne_->soupKey();
        const QString two = characterTwo_->soupKey();
        auto main = text(QStringLiteral("A # b #") + QChar(kLinksNote) + QStringLiteral(" # and # end"));
        auto noted = note(QStringLiteral("In #"));
        withPoints(noted->text(), {point(QStringLiteral("Ben"), {one, two})});
        withPoints(main.get(), {point(QStringLiteral("Ann"), {one}), point(QStringLiteral("Cy"), {two}),
                                point(QStringLiteral("Di"), {}), point(QStringLiteral("Ed"), {}, {harbour_->soupKey()})});
        // Looked up only after the points are in, since their runs are longer than the "#" they
        // replace: the anchor was at 7 in the string above and has moved on by now.
        const qsizetype noteAt = main->string().indexOf(QChar(kLinksNote));
        attach(main.get(), kInlineNoteKey, noted, uint64_t(noteAt));
        auto model = document(main.get());
        EXPECT_EQ(mapNames(model.get()), QStringList({"Ann", "Cy", "Ben", "Di", "Ed"}));
        return model;
    }

    pf::Ref<VXStoryCharacter> characterOne_;
    pf::Ref<VXStoryCharacter> characterTwo_;
    pf::Ref<VXStoryLocation> harbour_;
};

// Index 2 is "Ben", the one point in the note, so its location has to name the note part while the
// others name the main column. Looking the object up at that location has to lead back to the
// point of the map entry.
TEST_F(StoryPointsTest, AMapEntryNamesItsPointInTheMainTextOrInItsNote)
{
    auto model = storyDocument();
    for (uint64_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        pf::Ref<VXDocumentTextRange> location = model->locationForStoryPointMapIndex(index);
        EXPECT_EQ(location->inlineType(), kILT_StoryPoint);
        EXPECT_EQ(location->documentPart()->type(), index == 2 ? kDP_Note : kDP_MainColumn);
        auto* found = pf::as<VXStoryPoint>(model->inlineAtLocation(location.get()).get());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name(), model->storyPointsMap()->records()[index].storyPoint->name());
    }
}

// The indexes are given out of order and all refer to the map as it is before the call; none may
// be read against the map as an earlier deletion left it.
TEST_F(StoryPointsTest, DeletingSeveralPointsFollowsTheTextEachDeletionShortens)
{
    auto model = storyDocument();
    // "Ann" comes before "Di" and "Ed" in the same text: removing it moves them.
    model->deleteStoryPointsAtIndexes({4, 0, 3});
    EXPECT_EQ(mapNames(model.get()), QStringList({"Cy", "Ben"}));
    const QString plain = model->mainTextString()->string();
    // One point's run holds three of these characters. "Ben" is left too, but in the note's text,
    // so only the run of "Cy" counts here.
    EXPECT_EQ(plain.count(QChar(VXStoryPointCharacter)), 3);   // "Cy"
    EXPECT_TRUE(plain.endsWith(QStringLiteral("  and  end\u0003"))) << plain.toStdString();
}

// The marker given with the new point has to appear in its map entry. Passing no point at all
// takes the old one out, and the entries after it move up by one.
TEST_F(StoryPointsTest, ReplacingOnePointByItsMapIndex)
{
    auto model = storyDocument();
    model->replaceStoryPointAtIndexWithStoryPointMarker(1, point(QStringLiteral("Cyrus"), {}).get(),
                                                        VXMarkerType::markerTypeWithValue(2));
    EXPECT_EQ(mapNames(model.get()), QStringList({"Ann", "Cyrus", "Ben", "Di", "Ed"}));
    EXPECT_EQ(model->storyPointsMap()->records()[1].marker, 2);
    model->replaceStoryPointAtIndexWithStoryPointMarker(1, nullptr, nullptr);
    EXPECT_EQ(mapNames(model.get()), QStringList({"Ann", "Ben", "Di", "Ed"}));
}

TEST_F(StoryPointsTest, ARemovedCharacterLeavesEveryPointThatNamedIt)
{
    // Only points that name the removed element are replaced by new ones. "Ann" named just the
    // first character and ends with none, while "Ben" named both and keeps the second.
    auto model = storyDocument();
    auto pointsNow = [&] {
        std::vector<pf::Ref<VXStoryPoint>> points;
        for (const auto& record : model->storyPointsMap()->records())
            points.push_back(record.storyPoint);
        return points;
    };
    // These references keep the earlier points alive during the removal. That makes the address
    // comparisons below sound: a freed point's address could otherwise be used again by a new one.
    const std::vector<pf::Ref<VXStoryPoint>> before = pointsNow();
    // The key is taken before the removal, because the soup is asked for it afterwards to show
    // that the character's stored object is gone.
    const QString removedKey = characterOne_->soupKey();
    const QString keptKey = characterTwo_->soupKey();

    model->removeStoryElementsAreCharacters(pf::Array::withObjects({characterOne_}).get(), true);
    const std::vector<pf::Ref<VXStoryPoint>> after = pointsNow();
    ASSERT_EQ(after.size(), before.size());
    auto keysOf = [](const VXStoryPoint* p) {
        QStringList keys;
        for (uint64_t i = 0; i < p->storyCharacters()->count(); ++i)
            keys << pf::stringValue(p->storyCharacters()->objectAtIndex(i));
        return keys;
    };
    EXPECT_EQ(keysOf(after[0].get()), QStringList());            // Ann
    EXPECT_EQ(keysOf(after[2].get()), QStringList({keptKey}));   // Ben, in the note
    // The changed point keeps its runtime identification, so whatever knows the point by that
    // number still finds it.
    EXPECT_EQ(after[0]->runtimeIdentification(), before[0]->runtimeIdentification());
    // Points that never named it are the same objects as before.
    for (size_t i : {size_t(1), size_t(3), size_t(4)})
        EXPECT_EQ(after[i].get(), before[i].get()) << i;
    EXPECT_EQ(story_->characters()->count(), 1u);
    EXPECT_FALSE(soup_->storageObjectForKey(removedKey));
    EXPECT_TRUE(soup_->storageObjectForKey(keptKey));

    // Locations the same way: "Ed" no longer names the harbour.
    const QString harbourKey = harbour_->soupKey();
    // The flag says which kind the array holds: true for characters, false for locations. "Ed" at
    // index 4 loses its only location, and "Di" at 3, which names nothing, has to stay the same
    // object as after the first removal.
    model->removeStoryElementsAreCharacters(pf::Array::withObjects({harbour_}).get(), false);
    const std::vector<pf::Ref<VXStoryPoint>> last = pointsNow();
    EXPECT_EQ(last[4]->storyLocations()->count(), 0u);
    EXPECT_EQ(last[3].get(), after[3].get());
    EXPECT_EQ(story_->locations()->count(), 0u);
    EXPECT_FALSE(soup_->storageObjectForKey(harbourKey));
}

} // namespace
