// Tables of contents generated from a document's autotitles: the text the
// formats give for numbered Hebrew and English headings and a caption
// stream listed on its own, page numbers from the pages of the last flow,
// the page break after the table, and the second writing when the table
// itself moves headings to later pages.

#include "foundation/services/VXServiceSlot.h"
#include "document/model/VXTableOfContentsPlace.h"
#include "document/tests/AutotitleNumberingTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/PageRangeTestLayout.h"

#include "text/locations/VXDocumentTextRange.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/objects/VXInlineDate.h"
#include "document/maps/VXTOCMap.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "text/editing/VXString.h"

#include <optional>
#include <gtest/gtest.h>

using namespace numberingtest;

namespace {

constexpr char16_t kTOCTestPageStyleBreak = 0xF501;

// One stretch of test text. Both constructors are implicit so that a braced list can mix string
// literals and autotitles; a null autotitle is what marks a piece as plain text.
struct TOCTestPiece {
    QString plain;
    pf::Ref<VXAutotitle> autotitle;
    TOCTestPiece(const char* text) : plain(QString::fromUtf8(text)) {}
    TOCTestPiece(pf::Ref<VXAutotitle> a) : autotitle(std::move(a)) {}
};

// The table as a reader sees it: each live page number as the number it
// shows.
QString shownTableOfContents(const pf::AttributedString* text, pf::Range range)
{
    // A page number takes one character in the model but may show as several, so the result can be
    // longer than the range. The comparisons that use the expected string's size as a range length
    // hold because their page numbers have one digit.
    QString shown;
    uint64_t offset = range.location;
    while (offset < pf::maxRange(range)) {
        pf::Range run;
        auto* locator =
            dynamic_cast<VXLiveLocator*>(text->attributeAtIndex(xml_live_locator, offset, &run));
        if (locator) {
            shown += locator->displayText();
            // Jumps to the end of the attribute's run, so a locator is shown once however many
            // characters carry it. If the run goes past the requested range, the loop simply ends.
            offset = pf::maxRange(run);
        } else {
            shown += text->characterAtIndex(offset);
            ++offset;
        }
    }
    return shown;
}

// The zero length makes this an insertion point, not a selection; a range of two characters at
// offset 4 is refused in a later test.
pf::Ref<VXDocumentTextRange> tocTestLocation(uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(offset, 0));
}

// The caller gives just what stands before the title; title, tab and page number always follow. An
// empty list is valid and yields entries such as "One\t2".
pf::Ref<VXAutotitleFormat> tocFormatOf(std::initializer_list<pf::Ref<VXAutotitleFormatElement>> numbering)
{
    auto array = pf::MutableArray::create();
    for (const auto& element : numbering)
        array->addObject(element);
    array->addObject(Element::titleElement());
    array->addObject(Element::tabElement());
    array->addObject(Element::pageNumberElement());
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), nullptr);
}

} // namespace

// Builds document models over a page layout the tests control, so the expected page numbers follow
// from character counts and page-style breaks.
class TableOfContentsTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXFlowLayout>> layoutScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // The scope starts here and not at construction, hence the optional: the base fixture is
        // set up first, and a model has to be made after this point to get the test layout.
        layoutScope_.emplace(&layout_);
    }
    void TearDown() override
    {
        // Ends the scope before the base fixture is taken down. It also has to happen before the
        // members are destroyed: layout_ is declared after layoutScope_, so it goes first, and a
        // scope still active would point to a dead layout.
        layoutScope_.reset();
        DocumentModelTest::TearDown();
    }

    // A model over the pieces, its autotitles of the configuration's
    // streams, laid out with the given number of characters a page.
    pf::Ref<VXTarsinDocumentModel> tocModel(std::initializer_list<TOCTestPiece> pieces,
                                            const pf::Ref<VXAutotitleConfiguration>& configuration,
                                            uint64_t charactersPerPage)
    {
        // There is one layout for the whole test, so each call sets the page size anew on the same
        // object.
        layout_.charactersPerPage = charactersPerPage;
        QString plain;
        std::vector<std::pair<pf::Range, pf::Ref<VXAutotitle>>> runs;
        for (const TOCTestPiece& piece : pieces) {
            if (!piece.autotitle) {
                plain += piece.plain;
                continue;
            }
            const uint64_t length = piece.autotitle->modelStringLength();
            runs.push_back({pf::makeRange(uint64_t(plain.size()), length), piece.autotitle});
            // An autotitle stands in the string as placeholder characters, as many as its model
            // length; its title is held by the attribute added below. A wrong count would shift
            // the runs that follow.
            plain += QString(qsizetype(length), QChar(VXAutotitleCharacter));
        }
        auto text = structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        for (const auto& [range, autotitle] : runs)
            text->addAttributeValueRange(kInlineAutotitleKey, autotitle, range);
        auto model = VXTarsinDocumentModel::initWithText(text.get());
        // The owner is set before the first flow, and the configuration before it too, so that
        // this flow already works with the streams' numbering. A table takes its page numbers from
        // the last flow, so a model must not be handed out unflowed.
        model->setOwner(&owner_);
        model->textModel()->_setAutotitleConfigurationWithUndo(configuration);
        model->flowTextAndUpdateXrefs();
        return model;
    }

    pagerangetest::TestLayout layout_;
};

TEST_F(TableOfContentsTest, HebrewAndEnglishHeadingsWithCaptionsListedSeparately)
{
    // Chapters count in Hebrew letters from 11, sections and subsections in
    // decimal below them; figures restart in every chapter and have a list
    // of their own; remarks are in no table.
    auto configuration = configurationOf({
        StreamSpec{.identification = "chapter", .level = 0, .numberType = 3, .firstIndex = 11,
                   .tocFormat = tocFormatOf({Element::currentLevelNumberElement(), text(" ")})},
        StreamSpec{.identification = "section", .level = 1,
                   .tocFormat = tocFormatOf({Element::previousLevelNumberWithLevel(0), text("."),
                                             Element::currentLevelNumberElement(), text(" ")})},
        StreamSpec{.identification = "sub", .level = 2,
                   .tocFormat = tocFormatOf({Element::previousLevelNumberWithLevel(0), text("."),
                                             Element::previousLevelNumberWithLevel(1), text("."),
                                             Element::currentLevelNumberElement(), text(" ")})},
        StreamSpec{.identification = "figure", .level = 1, .structure = false, .listSeparately = true,
                   .tocFormat = tocFormatOf({text("Figure "), Element::currentLevelNumberElement(), text(": ")})},
        StreamSpec{.identification = "remark", .level = 1, .structure = false, .includeInTOC = false},
    });
    // Page 1 is "Contents" and a page-style break; chapter 11 is on page 2,
    // chapter 12 on page 3.
    auto model = tocModel({"Contents\uF501", autotitleOf("chapter", "מבוא"), "\rtext\r", autotitleOf("section", "Scope"),
                           "\r", autotitleOf("figure", "מפה"), "\r", autotitleOf("remark", "aside"), "\r\uF501",
                           autotitleOf("chapter", "Results"), "\r", autotitleOf("section", "תוצאות"), "\r",
                           autotitleOf("sub", "Detail"), "\r", autotitleOf("figure", "Chart"), "\r"},
                          configuration, 1000);
    const uint64_t before = model->mainTextString()->length();
    // Read after tocModel has done its own flow, so the difference below counts what the insertion
    // causes.
    const int flowsBefore = owner_.flows;

    ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(8).get())) << "just before the page-style break";

    const pf::MutableAttributedString* text = model->mainTextString();
    const uint64_t inserted = text->length() - before;
    // Headings come first in document order, then the separately listed figures. 11 and 12 appear
    // as the letters י"א and י"ב; sections and figures both restart at 1 under the second chapter,
    // and the remark is missing.
    EXPECT_EQ(shownTableOfContents(text, pf::makeRange(8, inserted)),
              QStringLiteral("י\"א מבוא\t2\r"
                             "י\"א.1 Scope\t2\r"
                             "י\"ב Results\t3\r"
                             "י\"ב.1 תוצאות\t3\r"
                             "י\"ב.1.1 Detail\t3\r"
                             "Figure 1: מפה\t2\r"
                             "Figure 1: Chart\t3\r"));
    EXPECT_EQ(text->characterAtIndex(8 + inserted).unicode(), kTOCTestPageStyleBreak)
        << "the break that followed stays the only one";
    EXPECT_EQ(owner_.flows, flowsBefore + 1) << "no heading moved: written once";
}

TEST_F(TableOfContentsTest, ATableAtTheEndOfTheTextEndsInAPageBreak)
{
    auto configuration = configurationOf({StreamSpec{
        .identification = "chapter", .tocFormat = tocFormatOf({Element::currentLevelNumberElement(), text(" ")})}});
    auto model = tocModel({autotitleOf("chapter", "One"), "\rbody"}, configuration, 1000);
    const uint64_t end = model->mainTextString()->length() - 1;

    ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(end).get()));
    const pf::MutableAttributedString* text = model->mainTextString();
    EXPECT_EQ(shownTableOfContents(text, pf::makeRange(end, text->length() - 1 - end)), QStringLiteral("1 One\t1\f"));
    EXPECT_EQ(text->characterAtIndex(text->length() - 1).unicode(), u'\u0003');
}

TEST_F(TableOfContentsTest, ATableThatMovesHeadingsToLaterPagesIsWrittenOnceMore)
{
    // Ten characters a page: "One" and its paragraph fill page 1, "Two"
    // starts page 2. The twelve characters of the table push both a page on.
    auto configuration =
        configurationOf({StreamSpec{.identification = "chapter", .tocFormat = tocFormatOf({})}});
    auto model = tocModel({autotitleOf("chapter", "One"), "\rxxxx\r", autotitleOf("chapter", "Two"), "\ryyyyy"},
                          configuration, 10);
    // Switched on after the model is built, so the original text carries no insertion mark and the
    // table alone can be tracked.
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    const uint64_t before = model->mainTextString()->length();
    const int flowsBefore = owner_.flows;

    // Each entry has six model characters: three of title, a tab, one for the page number and \r
    // or \f. After the insertion "One" starts at offset 12, in the second ten and so on page 2,
    // and "Two" moves from page 2 to 3; the pages first written are out of date.
    ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(0).get()));

    const pf::MutableAttributedString* text = model->mainTextString();
    // Had the first table been removed as a tracked change, its characters would still be in the
    // text and the growth would be more than 12.
    ASSERT_EQ(text->length() - before, 12u) << "the first table leaves no tracked deletion behind";
    EXPECT_EQ(shownTableOfContents(text, pf::makeRange(0, 12)), QStringLiteral("One\t2\rTwo\t3\f"));
    pf::Range tracked;
    // Asks for the longest run over the whole text, so the equality below shows two things: the
    // mark covers the full table, and it does not reach into the heading after it.
    EXPECT_TRUE(text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, 0, &tracked,
                                                                   pf::makeRange(0, text->length())));
    EXPECT_EQ(tracked, pf::makeRange(0, 12)) << "the table written again is a tracked insertion";
    EXPECT_EQ(owner_.flows, flowsBefore + 2) << "the table and its second writing, each flowed once";
    EXPECT_EQ(model->plannedPages()->count(), 4u);
}

TEST_F(TableOfContentsTest, RefusesOtherLocationsAndDocumentsWithoutHeadings)
{
    auto configuration = configurationOf({StreamSpec{.identification = "chapter"}});
    auto model = tocModel({autotitleOf("chapter", "One"), "\rbody"}, configuration, 1000);
    const QString original = model->mainTextString()->string();

    EXPECT_FALSE(model->insertTOCAtLocation(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                        pf::makeRange(4, 2))
            .get()))
        << "a range";
    // Offset 0 is accepted as a plain location elsewhere; here the position one character into the
    // autotitle is what gets it refused.
    EXPECT_FALSE(model->insertTOCAtLocation(VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                                                VXDocumentPart::mainColumnPart(), VXTextLocationMakeAutotitle(0, 1))
                                                .get()))
        << "inside an autotitle";
    EXPECT_FALSE(model->insertTOCAtLocation(tocTestLocation(model->mainTextString()->length()).get()))
        << "past the end-of-text character";
    EXPECT_EQ(model->mainTextString()->string(), original);

    // Offset 0 is a valid place, so this refusal comes from the lack of headings.
    auto plain = tocModel({"no headings\r"}, configuration, 1000);
    EXPECT_FALSE(plain->insertTOCAtLocation(tocTestLocation(0).get()));
    EXPECT_EQ(plain->mainTextString()->string(), QStringLiteral("no headings\r\u0003"));
}

// After the autotitles change as a whole, each table made before is written
// anew in the new formats; a table the person changed, or text that only
// looks like part of one, stays as it is.
TEST_F(TableOfContentsTest, TablesMadeBeforeTheAutotitlesChangedAreWrittenAnewAndEditedOnesAreLeft)
{
    const auto configurationWith = [](const char* prefix) {
        return configurationOf(
            {StreamSpec{.identification = "chapter", .tocFormat = tocFormatOf({text(prefix), Element::currentLevelNumberElement(), text(" ")})}});
    };
    struct Case {
        const char* name;
        int tables;
        bool dropFirstEntry;
        QString expected;
    };
    // The pages stay at 1 although a table ending in \f stands before the headings: in this layout
    // \f starts no new page. In the last case the remaining entry keeps its old form, without
    // "Chapter ".
    const Case cases[] = {
        {"one table", 1, false, QStringLiteral("Chapter 1 One\t1\rChapter 2 Two\t1\f")},
        {"two tables, one after the other", 2, false,
         QStringLiteral("Chapter 1 One\t1\rChapter 2 Two\t1\fChapter 1 One\t1\rChapter 2 Two\t1\f")},
        {"an entry deleted", 1, true, QStringLiteral("2 Two\t1\f")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = tocModel({autotitleOf("chapter", "One"), "\rbody\r", autotitleOf("chapter", "Two"), "\rend"},
                              configurationWith(""), 1000);
        // Taken before a table exists, so it can be compared with the tail of the text later,
        // whatever length the tables have by then.
        const QString body = model->mainTextString()->string();
        // Each table goes in at offset 0, in front of the one before, so the tables stand directly
        // against each other and have to be told apart when they are written anew.
        for (int i = 0; i < c.tables; ++i)
            ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(0).get()));
        if (c.dropFirstEntry) {
            // "1 One", the tab, its page and the paragraph's end.
            VXString* wrapper = model->mainTextWrapper();
            wrapper->startModification();
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                wrapper, pf::makeRange(0, 8), nullptr, false, false, false);
            wrapper->endModification();
        }

        // The order matters: the listing is taken while the tables still agree with the old
        // formats, then the configuration changes, then the refresh gets the old listing. Taken
        // after the change, it would describe entries that no table in the text has.
        const VXTarsinDocumentModel::TOCListing listing = model->currentTOCListing();
        model->textModel()->_setAutotitleConfigurationWithUndo(configurationWith("Chapter "));
        model->refreshTOCsListing(listing);

        const pf::MutableAttributedString* now = model->mainTextString();
        EXPECT_EQ(shownTableOfContents(now, pf::makeRange(0, uint64_t(c.expected.size()))), c.expected);
        EXPECT_EQ(now->string().mid(now->string().size() - body.size()), body) << "the headings and the text after stay";
    }

    // A table at the end whose last break the person took away ends in the
    // end-of-text character: it stays, and so does that character.
    auto model = tocModel({autotitleOf("chapter", "One"), "\rbody\r", autotitleOf("chapter", "Two"), "\rend"},
                          configurationWith(""), 1000);
    ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(model->mainTextString()->length() - 1).get()));
    VXString* wrapper = model->mainTextWrapper();
    wrapper->startModification();
    removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
        wrapper, pf::makeRange(model->mainTextString()->length() - 2, 1), nullptr, false, false, false);
    wrapper->endModification();
    const QString before = model->mainTextString()->string();
    ASSERT_TRUE(before.endsWith(QStringLiteral("\t\uF705\u0003"))) << "the last page number, then the end";
    const VXTarsinDocumentModel::TOCListing listing = model->currentTOCListing();
    model->textModel()->_setAutotitleConfigurationWithUndo(configurationWith("Chapter "));
    model->refreshTOCsListing(listing);
    EXPECT_EQ(model->mainTextString()->string(), before);
}

// What the exports are told of the tables made: each where it stands, with
// the deepest heading level it lists (a caption stream's level is no
// heading's); a table the person edited is text.
TEST_F(TableOfContentsTest, ExportsAreToldWhereTheTablesMadeStandAndHowDeepTheyList)
{
    auto configuration = configurationOf({
        StreamSpec{.identification = "chapter", .level = 0, .tocFormat = tocFormatOf({Element::currentLevelNumberElement(), text(" ")})},
        StreamSpec{.identification = "section", .level = 1, .tocFormat = tocFormatOf({})},
        StreamSpec{.identification = "figure", .level = 2, .structure = false, .tocFormat = tocFormatOf({text("Figure ")})},
    });
    struct Case {
        const char* name;
        int tables;
        bool dropFirstEntry;
        size_t expected;
    };
    const Case cases[] = {{"one table", 1, false, 1}, {"two tables", 2, false, 2}, {"an entry deleted", 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = tocModel({autotitleOf("chapter", "One"), "\rbody\r", autotitleOf("section", "Two"), "\r",
                               autotitleOf("figure", "Map"), "\rend"},
                              configuration, 1000);
        EXPECT_TRUE(model->exportTablesOfContents().empty()) << "no table yet";
        const uint64_t before = model->mainTextString()->length();
        for (int i = 0; i < c.tables; ++i)
            ASSERT_TRUE(model->insertTOCAtLocation(tocTestLocation(0).get()));
        // The tables of one case are alike, so the growth divides evenly. Measured before the
        // deletion below, it is the length of an unedited table.
        const uint64_t each = (model->mainTextString()->length() - before) / uint64_t(c.tables);
        if (c.dropFirstEntry) {
            VXString* wrapper = model->mainTextWrapper();
            wrapper->startModification();
            // Removes "1 One", the tab, the page number and \r, eight characters, which leaves a
            // table that no longer matches its headings and is therefore not reported.
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                wrapper, pf::makeRange(0, 8), nullptr, false, false, false);
            wrapper->endModification();
        }

        const std::vector<VXTableOfContentsPlace> places = model->exportTablesOfContents();
        ASSERT_EQ(places.size(), c.expected);
        for (size_t i = 0; i < places.size(); ++i) {
            // The tables stand back to back from offset 0, so the second one begins where the
            // first ends, at each.
            EXPECT_EQ(places[i].range, pf::makeRange(i * each, each));
            // The depth counts from 1 while the streams' levels count from 0: level 1 of the
            // sections gives 2. If the figure stream at level 2 were counted, the result would be
            // 3.
            EXPECT_EQ(places[i].deepestLevel, 2) << "sections, below chapters; figures are no headings";
        }
    }
}
