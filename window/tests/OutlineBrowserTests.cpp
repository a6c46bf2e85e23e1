// The outline pane's model over real documents: the sample and generated
// books, whose headings are checked against the text pdftotext reads from
// the preview program's PDF of the same file; then the rows of closed
// headings, filters, saved state and the row view's measures.

#include "window/tests/DocumentTestSupport.h"

#include "window/outline/VXOutlineBrowserController.h"
#include "window/outline/VXOutlineItemView.h"
#include "window/outline/VXOutlineRowHeightMemo.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleMainText.h"
#include "extensions/sample/SampleStyles.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "libraries/tags/VXTagManager.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/objects/VXImageCodecImp.h"
#include "platform/testing/TestSupport.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

using doctest::DocumentTest;

// A plain aggregate, so that a book can be written as a brace list of pairs. The order in the list
// is the order of the headings in the text.
struct OutlineTestHeading {
    QString stream;   // "chapter" (level 0) or "section" (level 1)
    QString title;
};

// A book of the sample's styles: each heading followed by a line of text.
bool writeOutlineTestBook(const QString& path, const std::vector<OutlineTestHeading>& headings)
{
    // The text is built in two passes. Paragraphs with tokens such as {h0} are styled first as
    // plain text, then each token is replaced by a real heading that takes on the attributes found
    // at its place.
    auto maker = [&](const VXStyleSet* styleSet, VXNoteStream*, const VXAutotitleConfiguration* configuration) {
        QString plain;
        for (size_t i = 0; i < headings.size(); ++i)
            plain += QStringLiteral("{h%1}\rBody of part %1.\r").arg(i);
        // Drops the last paragraph mark, so the book does not end in an empty paragraph. An empty
        // list of headings leaves an empty string, on which this does nothing.
        plain.chop(1);
        auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                        plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                        ->mutableCopy();
        // The test lowers the unsigned index after comparing it, so the body runs for the last
        // heading down to 0 and stops there.
        for (size_t i = headings.size(); i-- > 0;) {
            // The closing brace is part of the token, so looking for {h1} cannot stop at {h10}.
            const QString token = QStringLiteral("{h%1}").arg(i);
            const qsizetype at = text->string().indexOf(token);
            // Read before the deletion below, since the token's characters are what carry the
            // paragraph's attributes at this place.
            pf::Ref<pf::Dictionary> around =
                dictionaryByRemovingInlineAttributes(text->attributesAtIndex(uint64_t(at), nullptr), true);
            text->deleteCharactersInRange(pf::makeRange(uint64_t(at), uint64_t(token.size())));
            auto heading = sampleHeading(headings[i].stream, headings[i].title,
                                         dictionaryByExtractingCharacterAttributes(around.get()).get(), configuration);
            // The heading goes in where the token began, which is still before the paragraph mark,
            // so the paragraph and its body line stay apart.
            text->insertAttributedStringAtIndex(heading->modelString(around.get()).get(), uint64_t(at));
        }
        return text;
    };
    pf::Ref<pf::Error> error;
    return sampleWriteDocument(samplePlainStyling(), maker, nullptr, path, &error);
}

// Blanks made one space; pdftotext's embedding marks round right-to-left runs dropped.
QString outlineTestSpaced(QString text)
{
    // The marks go before the blanks are merged: a mark between two spaces would otherwise keep
    // them apart, and removing it afterwards would leave a double space.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The whole text of the preview program's PDF of the document.
QString outlineTestPreviewText(const QString& document, const QString& folder)
{
    // The preview program is found from the folder of the running test binary, so the build must
    // keep the two in neighbouring folders. The link under /proc exists on Linux.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                            + QStringLiteral("/../preview/tarsin-preview");
    const QString pdf = folder + QStringLiteral("/outline-preview.pdf");
    QProcess draw;
    draw.start(program, {document, pdf});
    // A program that cannot start, fails or takes over two minutes gives an empty string, which
    // the caller's check for empty text turns into a failed test.
    if (!draw.waitForFinished(120000) || draw.exitCode() != 0)
        return QString();
    QProcess text;
    // The dash makes pdftotext write to its standard output. If it cannot be started nothing is
    // read, and the caller again sees empty text.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    return outlineTestSpaced(QString::fromUtf8(text.readAllStandardOutput()));
}

// The pane's side: the rows it shows selected, and what it was told.
class OutlineTestOwner : public VXOutlineBrowserControllerOwner {
public:
    // Counted so that a test can tell whether the controller built its rows again or left them
    // alone.
    void reloadOutlineTableForOutlineBrowserController(VXOutlineBrowserController*) override { ++reloads; }
    void refreshDisplayOptionsDisplayForOutlineBrowserController(VXOutlineBrowserController*) override {}
    VXOutlineRowIndexes selectionIndexesSetForOutlineBrowswerController(VXOutlineBrowserController*) override
    {
        return selection;
    }
    // The controller reads the selection through the method above and writes it back here after
    // rows move, so a test sets the field, changes the rows and reads the field again.
    void setSelectionIndexesSetForOutlineBrowser(const VXOutlineRowIndexes& rows, VXOutlineBrowserController*) override
    {
        selection = rows;
    }
    VXTarsinDocumentModel* documentModelForOutlineBrowserController(VXOutlineBrowserController*) override { return model; }
    void reloadExpandedItemForOutlineBrowserController(VXOutlineBrowserController*) override {}
    void refreshSelectionForOutlineBrowserController(VXOutlineBrowserController*) override {}

    // Set by show() to the model of the document opened last. Tests that build their maps by hand
    // leave it null, and their bookmark and heading rows must cope with that.
    VXTarsinDocumentModel* model = nullptr;
    VXOutlineRowIndexes selection;
    int reloads = 0;
};

class OutlineBrowserTest : public DocumentTest {
protected:
    // One test may open several documents through show(), and those stay open side by side until
    // this point.
    void TearDown() override
    {
        for (auto& document : documents_)
            document->close();
    }
    // Reads the document and shows its outline.
    void show(const QString& at, bool flow = true)
    {
        pf::Ref<VXTarsinDocument> document = open(at);
        ASSERT_TRUE(document);
        // Held here because the owner keeps a bare pointer to this document's model, which must
        // stay valid after show() returns.
        documents_.push_back(document);
        owner_.model = document->documentModel();
        // The flow fills the autotitle map and the cross references, so it has to come before the
        // outline map is updated from them.
        if (flow)
            owner_.model->flowTextAndUpdateXrefs();
        // The same outline map is updated on a second call, not replaced, so a test can watch rows
        // change from one book to the next. A model without a cross reference map passes no
        // bookmarks.
        map_->updateWithAutotitleMapBookmarkMapForceUpdate(
            owner_.model->autotitleMap(), owner_.model->xrefMap() ? owner_.model->xrefMap()->bookmarksMap() : nullptr, false);
        controller_->setOwner(&owner_);
        controller_->setOutlineMap(map_);
        // The rows are built from the map and go through the owner, so both must be set before
        // this call.
        controller_->reloadFromMap();
    }
    // The heading rows: title and indentation.
    std::vector<std::pair<QString, uint64_t>> headingRows() const
    {
        // Section headers and bookmarks are left out. Titles get the same treatment of blanks and
        // marks as the PDF's text, without which the two could not be compared.
        std::vector<std::pair<QString, uint64_t>> rows;
        for (uint64_t r = 0; r < controller_->itemCount(); ++r) {
            pf::Ref<VXOutlineItem> item = controller_->itemAtIndex(r);
            if (item->isStructureAutotitle())
                rows.emplace_back(outlineTestSpaced(item->title), item->indentLevel);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the controller goes first, while the map and the
    // owner it was given still exist.
    std::vector<pf::Ref<VXTarsinDocument>> documents_;
    OutlineTestOwner owner_;
    pf::Ref<VXOutlineMap> map_ = VXOutlineMap::create();
    pf::Ref<VXOutlineBrowserController> controller_ = VXOutlineBrowserController::create();
};

TEST_F(OutlineBrowserTest, TheHeadingsAreThoseThePDFShowsInTheirOrderAndLevels)
{
    const std::vector<OutlineTestHeading> book = {
        {"chapter", "Beginnings"}, {"section", "First steps"}, {"section", "Second steps"},
        {"chapter", "Middle matters"}, {"section", "Details"}, {"chapter", "Endings"}};
    ASSERT_TRUE(writeOutlineTestBook(path("Book.tarsin"), book));
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Sample.tarsin")));
    for (const QString& name : {QStringLiteral("Book.tarsin"), QStringLiteral("Sample.tarsin")}) {
        SCOPED_TRACE(name.toStdString());
        show(path(name));
        const auto rows = headingRows();
        ASSERT_FALSE(rows.empty());
        const QString pdfText = outlineTestPreviewText(path(name), folder());
        ASSERT_FALSE(pdfText.isEmpty());
        // Each title is looked for after the end of the one before, so a heading out of order is
        // reported even if its words stand earlier in the PDF. A title not found leaves the
        // position alone, and the later ones are still checked.
        qsizetype from = 0;
        for (const auto& [title, level] : rows) {
            const qsizetype at = pdfText.indexOf(title, from);
            // The bytes are printed in hex too, so that a difference in characters that do not
            // show, such as a direction mark, can be seen.
            EXPECT_GE(at, 0) << title.toStdString() << " [" << title.toUtf8().toHex(' ').toStdString() << "] after " << pdfText.mid(from, 40).toUtf8().toHex(' ').toStdString();
            if (at >= 0)
                from = at + title.size();
        }
        // The generated book's headings are known here, so its titles and levels are checked one
        // by one. The sample is compared with its PDF alone.
        if (name == QStringLiteral("Book.tarsin")) {
            ASSERT_EQ(rows.size(), book.size());
            for (size_t i = 0; i < book.size(); ++i) {
                // A row's title begins with the heading's number, so the book's title is matched
                // at the end.
                EXPECT_TRUE(rows[i].first.endsWith(book[i].title)) << rows[i].first.toStdString();
                EXPECT_EQ(rows[i].second, book[i].stream == "chapter" ? 0u : 1u);
            }
        }
    }
}


// With all rows open, row 0 is the Structure header and heading n of this list stands at row n +
// 1: Beginnings at 1, Details at 5, Endings at 6. The row numbers in the tests below rest on this
// order.
const std::vector<OutlineTestHeading> kOutlineTestBook = {
    {"chapter", "Beginnings"}, {"section", "First steps"}, {"section", "Second steps"},
    {"chapter", "Middle matters"}, {"section", "Details"}, {"chapter", "Endings"}};

// The rows as "indent title", the headers as "[title]" (closed: "[title]-").
QStringList outlineTestRows(const VXOutlineBrowserController& controller)
{
    QStringList rows;
    for (uint64_t r = 0; r < controller.itemCount(); ++r) {
        pf::Ref<VXOutlineItem> item = controller.itemAtIndex(r);
        if (item->type == VXOutlineItemSectionHeader) {
            // Headers return early, since they have neither a number to cut nor an indentation
            // worth showing.
            rows << QStringLiteral("[%1]%2").arg(item->title, item->isExpanded ? "" : "-");
            continue;
        }
        QString title = outlineTestSpaced(item->title);
        // Cuts through the first blank. A title without one, such as the bookmark "lead", gives -1
        // + 1 = 0 and is kept whole.
        title = title.mid(title.indexOf(QLatin1Char(' ')) + 1);   // without the number
        // An open heading with sections reads "0 Beginnings v", a closed one "0 Beginnings >", and
        // one without sections has no sign. With an empty title the open form has two blanks, "0
        // v".
        rows << QStringLiteral("%1 %2%3").arg(item->indentLevel).arg(title, item->hasSubnodes ? (item->isExpanded ? " v" : " >") : "");
    }
    return rows;
}

TEST_F(OutlineBrowserTest, AClosedHeadingHidesItsSectionsAndTheSelectionFollowsTheRows)
{
    ASSERT_TRUE(writeOutlineTestBook(path("Book.tarsin"), kOutlineTestBook));
    show(path("Book.tarsin"));
    EXPECT_EQ(outlineTestRows(*controller_), (QStringList{"[Structure]", "0 Beginnings v", "1 First steps", "1 Second steps",
                                                          "0 Middle matters v", "1 Details", "0 Endings"}));
    // Row 5 is Details. Closing Beginnings takes away rows 2 and 3 above it, so the selection has
    // to move to row 3 to stay on the same heading.
    owner_.selection = {5};
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(1).get(), false);
    EXPECT_EQ(outlineTestRows(*controller_),
              (QStringList{"[Structure]", "0 Beginnings >", "0 Middle matters v", "1 Details", "0 Endings"}));
    EXPECT_EQ(owner_.selection, VXOutlineRowIndexes{3});
    // Row 2 is now Middle matters with Details under it, so the index grows to a range that starts
    // at 2 and has length 2.
    EXPECT_EQ(controller_->quantizeIndexToIncludeSubelements(2), (pf::Range{2, 2}));

    // Revealing a hidden section opens the heading above it.
    const uint64_t hidden = map_->elements()[2].fObjectIdentification;
    // Map element 2 is Second steps, hidden under the closed Beginnings. Opening that heading
    // brings back both of its sections, so the row is 3 and the count is 7 again.
    EXPECT_EQ(controller_->revealItemWithIDIsAutotitle(hidden, true), 3u);
    EXPECT_EQ(controller_->itemCount(), 7u);
    {
        LogCapture log;
        // An unknown identification gives the not-found value and one line in the log, and opens
        // nothing.
        EXPECT_EQ(controller_->revealItemWithIDIsAutotitle(987654321, true), VXOutlineNotFound);
        EXPECT_EQ(log.lines().filter("unable to find index for object with id 987654321").size(), 1);
    }

    // The saved state closes the same heading and section in another model of the map.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(4).get(), false);
    // The section closes after Middle matters, not before, because a closed section has no row 4
    // to ask for. Its own row is then the only one left.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(0).get(), false);
    EXPECT_EQ(outlineTestRows(*controller_), QStringList{"[Structure]-"});
    pf::Ref<pf::Dictionary> state = controller_->stateDictionaryXML();
    map_->setDisclosureStates(pf::Array::create().get());   // of another length: ignored
    // A second controller on the same map shows that the closed section comes from the saved
    // dictionary and not from the first controller's rows.
    auto again = VXOutlineBrowserController::create();
    again->setOwner(&owner_);
    again->setOutlineMap(map_);
    again->setStateFromDictionaryXML(state.get());
    EXPECT_EQ(outlineTestRows(*again), QStringList{"[Structure]-"});
    // An entry in the form of single tag dictionaries, applied on its own. After it and the
    // damaged state below, the section stands open while Middle matters is still closed.
    auto legacy = pf::MutableDictionary::create();
    legacy->setObjectForKey(pf::num(-1), "tag-level");
    legacy->setObjectForKey(pf::num(-1), "tag-index");
    legacy->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), "tag-tree-open");
    again->applyTagDictionaries(pf::Array::withObjects({legacy}).get());
    // A damaged saved state reads as far as it goes.
    auto damaged = pf::MutableDictionary::create();
    // The values below have unexpected shapes: a string for the flag, a string where the states
    // belong, and a list mixing a string, a number and an empty dictionary. Reading them must
    // neither fail nor undo what was restored before.
    damaged->setObjectForKey(pf::str("yes"), "display-tags-separately");
    damaged->setObjectForKey(pf::str("open"), "disclosure-states");
    damaged->setObjectForKey(pf::Array::withObjects({pf::str("x"), pf::num(3), pf::MutableDictionary::create()}), "tag-dictionaries");
    again->setStateFromDictionaryXML(damaged.get());
    again->reloadFromMap();
    EXPECT_EQ(outlineTestRows(*again), (QStringList{"[Structure]", "0 Beginnings v", "1 First steps", "1 Second steps",
                                                    "0 Middle matters >", "0 Endings"}));
}

TEST_F(OutlineBrowserTest, AFilterShowsEachMatchUnderItsHeadingsOnce)
{
    ASSERT_TRUE(writeOutlineTestBook(path("Book.tarsin"), kOutlineTestBook));
    show(path("Book.tarsin"));
    // Closed before filtering, to show that a filter opens the headings of its matches for as long
    // as it lasts and does not touch the stored state: "steps" shows Beginnings open, and the
    // empty filter shows it closed again.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(1).get(), false);
    struct Case {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"details", {"[Structure]", "0 Middle matters v", "1 Details"}},
        {"steps", {"[Structure]", "0 Beginnings v", "1 First steps", "1 Second steps"}},
        {"nowhere", {}},
        {"", {"[Structure]", "0 Beginnings >", "0 Middle matters v", "1 Details", "0 Endings"}},
    };
    // The filters are set one after another on the same controller, and the empty one comes last
    // to prove that the earlier three left nothing behind. "details" finds Details, so case does
    // not count, and "nowhere" removes even the header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        controller_->setTextFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(controller_->isFiltered(), *c.filter != 0);
        EXPECT_EQ(outlineTestRows(*controller_), c.rows);
    }
    // The same filter again builds nothing.
    controller_->setTextFilter(QStringLiteral("steps"));
    // The loop ended with the empty filter, so the line above really changes the filter. The count
    // is taken after that change, and the second, equal call must not raise it.
    const int reloads = owner_.reloads;
    controller_->setTextFilter(QStringLiteral("steps"));
    EXPECT_EQ(owner_.reloads, reloads);
}

TEST_F(OutlineBrowserTest, TheRowsFollowAHeadingAddedRelevelledAndDeleted)
{
    struct Edit {
        const char* name;
        std::vector<OutlineTestHeading> book;
        QStringList rows;
    };
    // Every book is compared with the one shown before it: a section is added, the same heading
    // becomes a chapter, then First steps goes. With its last section gone, Beginnings loses its
    // open sign.
    std::vector<Edit> edits = {
        {"added", {{"chapter", "Beginnings"}, {"section", "First steps"}, {"section", "Inserted"}, {"chapter", "Endings"}},
         {"[Structure]", "0 Beginnings v", "1 First steps", "1 Inserted", "0 Endings"}},
        {"relevelled", {{"chapter", "Beginnings"}, {"section", "First steps"}, {"chapter", "Inserted"}, {"chapter", "Endings"}},
         {"[Structure]", "0 Beginnings v", "1 First steps", "0 Inserted", "0 Endings"}},
        {"deleted", {{"chapter", "Beginnings"}, {"chapter", "Inserted"}, {"chapter", "Endings"}},
         {"[Structure]", "0 Beginnings", "0 Inserted", "0 Endings"}},
    };
    ASSERT_TRUE(writeOutlineTestBook(path("Before.tarsin"), {{"chapter", "Beginnings"}, {"section", "First steps"}, {"chapter", "Endings"}}));
    show(path("Before.tarsin"));
    EXPECT_EQ(outlineTestRows(*controller_), (QStringList{"[Structure]", "0 Beginnings v", "1 First steps", "0 Endings"}));
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const QString at = path(QString::fromUtf8(edit.name) + ".tarsin");
        ASSERT_TRUE(writeOutlineTestBook(at, edit.book));
        // Shown with the same map and controller as the book before, so the rows are updated from
        // an earlier state and not built for the first time.
        show(at);
        EXPECT_EQ(outlineTestRows(*controller_), edit.rows);
    }
}

TEST_F(OutlineBrowserTest, TwentyThousandHeadingsAndATenThousandCharacterTitleStayBounded)
{
    // The maps a flow of such a book leaves, made straight from its headings.
    pf::Ref<VXAutotitleConfiguration> configuration = sampleHeadings();
    auto autotitles = VXAutotitleMap::create();
    autotitles->setAutotitleConfiguration(configuration.get());
    autotitles->resetPointers();
    // Headings stand ten characters apart, so the last one, at 199,990, still lies inside the
    // total length.
    autotitles->setTotalTextLength(20000 * 10);
    auto characters = pf::Dictionary::create();
    for (int i = 0; i < 20000; ++i) {
        // Every tenth heading is a chapter, which makes 2,000 chapters with nine sections each.
        auto heading = sampleHeading(i % 10 ? "section" : "chapter", QStringLiteral("Part %1").arg(i), characters.get(),
                                     configuration.get());
        // Called for what it records in the map, namely the heading and its offset; the string it
        // returns is not used.
        autotitles->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            heading.get(), nullptr, uint64_t(i) * 10, nullptr, nullptr, nullptr, 0);
    }
    map_->updateWithAutotitleMapBookmarkMapForceUpdate(autotitles.get(), nullptr, false);
    controller_->setOwner(&owner_);
    controller_->setOutlineMap(map_);
    controller_->reloadFromMap();
    // 20,000 headings and the Structure header.
    EXPECT_EQ(controller_->itemCount(), 20001u);
    // The first call closes the header with everything below it, the second opens the header
    // alone. The chapters appear but stay closed, which leaves 1 + 2,000 rows.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(0).get(), true);
    controller_->setDisclosureStateForOutlineItemRecursive(true, controller_->itemAtIndex(0).get(), false);
    EXPECT_EQ(controller_->itemCount(), 1u + 2000u);
    // Just one title contains this text, and its chapter is heading 19990. The rows are therefore
    // the header, that chapter, opened for the match although it was closed above, and the
    // section.
    controller_->setTextFilter(QStringLiteral("Part 19999"));
    ASSERT_EQ(controller_->itemCount(), 3u);
    EXPECT_EQ(controller_->itemAtIndex(1)->indexInOutlineMap, 19990u);
    EXPECT_TRUE(controller_->itemAtIndex(1)->isExpanded);
    EXPECT_EQ(controller_->itemAtIndex(2)->indexInOutlineMap, 19999u);
    EXPECT_EQ(controller_->itemAtIndex(2)->indentLevel, 1u);
    // The way back from a place in the map to a row must follow the filtered rows: heading 19999
    // is row 2 here.
    EXPECT_EQ(controller_->outlineMapIndexToOutlineItemIndex(19999), 2u);

    // A title of 10,000 characters: on one line it is one line high, cut
    // where the row ends; set in lines it wraps.
    const QString title = QStringLiteral("word ").repeated(2000);
    // The height of a single letter at the same width and font size serves as the measure of one
    // line.
    const double oneLine = VXOutlineItemView::heightForViewWithTitle(QStringLiteral("w"), QString(), nullptr, 1, 300, 13, true);
    EXPECT_EQ(VXOutlineItemView::heightForViewWithTitle(title, QString(), nullptr, 1, 300, 13, true), oneLine);
    const double wrapped = VXOutlineItemView::heightForViewWithTitle(title, QString(), nullptr, 1, 300, 13, false);
    EXPECT_GT(wrapped, 10 * oneLine);
    VXOutlineItemView view;
    // The frame is one line high, as the pane would make it, and the drawing must still succeed
    // with the whole long title set.
    view.setFrame(pf::Rect{pf::Point{0, 0}, pf::Size{300, oneLine}});
    view.title = title;
    view.singleLineTitle = true;
    EXPECT_TRUE(view.drawIntoImage());
}

// Stands for a bookmark's rendering in a line.
class OutlineTestBookmark : public pf::Object, public VXBookmarkRenderingObject {
public:
    // The name becomes the bookmark's target identification, which is also the text its row shows
    // in the test below.
    explicit OutlineTestBookmark(const char* name) : bookmark_(VXBookmark::bookmarkWithTargetID(QString::fromUtf8(name))) {}
    VXBookmark* bookmarkObject() const override { return bookmark_.get(); }

private:
    pf::Ref<VXBookmark> bookmark_;
};

TEST_F(OutlineBrowserTest, BookmarksStandUnderTheirHeadingsOrInTheirOwnSection)
{
    pf::Ref<VXAutotitleConfiguration> configuration = sampleHeadings();
    auto autotitles = VXAutotitleMap::create();
    autotitles->setAutotitleConfiguration(configuration.get());
    autotitles->resetPointers();
    autotitles->setTotalTextLength(100);
    auto characters = pf::Dictionary::create();
    // The offsets decide the nesting: headings at 2, 10 and 20, bookmarks at 1, 5 and 15. So
    // "lead" comes before any heading, "intro" falls in the first chapter and "deep" in its
    // section.
    for (auto [stream, offset] : {std::pair{"chapter", 2}, std::pair{"section", 10}, std::pair{"chapter", 20}})
        autotitles->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            sampleHeading(stream, "Heading", characters.get(), configuration.get()).get(), nullptr, uint64_t(offset), nullptr,
            nullptr, nullptr, 0);
    auto bookmarks = VXBookmarksMap::create();
    // Kept for the length of the test, so that a bookmark's runtime identification can still be
    // asked for after the map has been built.
    std::vector<pf::Ref<OutlineTestBookmark>> renderings;
    for (auto [name, offset] : {std::pair{"lead", 1}, std::pair{"intro", 5}, std::pair{"deep", 15}}) {
        renderings.push_back(pf::make<OutlineTestBookmark>(name));
        bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(renderings.back().get(), VXTextLocationMakePlain(uint64_t(offset)),
                                                                         false, VXTextLocationMakePlain(0), 0);
    }
    map_->updateWithAutotitleMapBookmarkMapForceUpdate(autotitles.get(), bookmarks.get(), false);
    controller_->setOwner(&owner_);
    controller_->setOutlineMap(map_);
    controller_->reloadFromMap();
    // Headings have no title without a document model: "0 " reads "0 ".
    EXPECT_EQ(outlineTestRows(*controller_), (QStringList{"[Structure]", "1 lead", "0  v", "1 intro", "1  v",
                                                          "2 deep", "0 "}));
    // In a section of their own the bookmarks lose their nesting and all stand at indentation 1,
    // in the order of the text. Under headings, each stands one step deeper than its heading.
    controller_->setDisplayTagsSeparately(true);
    EXPECT_EQ(outlineTestRows(*controller_), (QStringList{"[Structure]", "0  v", "1 ", "0 ",
                                                          "[Bookmarks]", "1 lead", "1 intro", "1 deep"}));
    // A closed heading keeps its bookmarks in their own section only.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(1).get(), false);
    EXPECT_EQ(outlineTestRows(*controller_),
              (QStringList{"[Structure]", "0  >", "0 ", "[Bookmarks]", "1 lead", "1 intro", "1 deep"}));
    controller_->setDisplayTagsSeparately(false);
    // Put back under the headings, "intro" and "deep" disappear with the closed chapter. "lead"
    // has no heading above it and stays.
    EXPECT_EQ(outlineTestRows(*controller_), (QStringList{"[Structure]", "1 lead", "0  >", "0 "}));

    // Revealing a hidden bookmark opens its heading; in a closed own section, the section.
    const uint64_t deep = renderings[2]->bookmarkObject()->runtimeIdentification();
    // Opening the chapter brings back "intro" at row 3, the section at 4 and "deep" at 5.
    EXPECT_EQ(controller_->revealItemWithIDIsAutotitle(deep, false), 5u);
    controller_->setDisplayTagsSeparately(true);
    // Row 4 is the Bookmarks header, after the Structure header and three headings. Once it is
    // opened again, "lead", "intro" and "deep" take rows 5, 6 and 7.
    controller_->setDisclosureStateForOutlineItemRecursive(false, controller_->itemAtIndex(4).get(), false);
    EXPECT_EQ(outlineTestRows(*controller_).last(), "[Bookmarks]-");
    EXPECT_EQ(controller_->revealItemWithIDIsAutotitle(deep, false), 7u);
    EXPECT_EQ(controller_->tagDictionaries()->count(), 1u);
}

TEST(OutlineItem, ShowsTheIconOfItsFirstTagThatHasOneAndComparesByValue)
{
    // Declared first so that it is destroyed last: the tag library written below lives in this
    // home, and the clean-up at the end must run while the home exists.
    pftest::SandboxedHome home;
    VXImageCodecImp::registerShared();
    VXTagManager* store = VXTagManager::sharedManager();
    store->setAssetAccessor(nullptr);   // the library of this home
    // The manager is shared by the whole process, so tags cached by an earlier test are dropped
    // before this one defines its own.
    store->clearCache();
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(8, 8, pf::Size{8, 8});
    ASSERT_TRUE(store->setCustomTagValueForTagIdentification("plain", "t1"));
    ASSERT_TRUE(store->setCustomTagValueForTagIdentification("urgent", "t2"));
    // Only "urgent" gets an image; "plain" keeps its value alone. The picture is encoded as PNG,
    // which needs the codec registered above.
    ASSERT_TRUE(store->setCustomTagImageForTagIdentification(
        VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1), "t2"));
    store->customTagsChanged();

    VXAutotitle::Values values;
    values.streamIdentification = QStringLiteral("chapter");
    values.attributedTitle = pf::AttributedString::create(QStringLiteral("Title\x03"), pf::Dictionary::create());
    // The tag without an image comes first, so finding an icon proves that the search passes over
    // it to the second tag.
    values.tags = VXTagSet::tagSetWithTags(
        pf::Array::withObjects({VXTag::tagWithValue("plain"), VXTag::tagWithValue("urgent")}).get());
    auto item = VXOutlineItem::create();
    item->type = VXOutlineItemStructureElement;
    item->object = VXAutotitle::initWithValues(std::move(values));
    EXPECT_NE(item->tagIcon(), nullptr);
    EXPECT_EQ(item->comment(), QString());
    // Holds the same object as the item above but keeps the type a new item starts with, so the
    // missing icon is due to the type and not to the tags.
    auto header = VXOutlineItem::create();
    header->object = item->object;
    EXPECT_EQ(header->tagIcon(), nullptr);

    // Equal rows are equal whatever their autotitle level.
    auto same = VXOutlineItem::create();
    same->type = item->type;
    same->object = item->object;
    // The level differs from the first item's and must not count. The indentation, changed next,
    // is seen in the row and must make the two unequal.
    same->level = 4;
    EXPECT_TRUE(item->isEqual(same.get()));
    same->indentLevel = 2;
    EXPECT_FALSE(item->isEqual(same.get()));
    // Leaves the shared manager with nothing cached from this home, which goes away when the test
    // returns.
    store->setAssetAccessor(nullptr);
    store->clearCache();
}

// Measures of a row at the outline font size, as the pane lays rows out.
TEST(OutlineItemView, MeasuresIndentGapsAndMirrorsForRightToLeft)
{
    // In these rows the indentation is the font size plus one, but no more than 15, so size 20
    // gives 15 and not 21. A header has the full size above it and half of it below, 6.5 rounding
    // up to 7; the remark gap is a quarter rounded down, 3.25 giving 3.
    struct Case {
        double size, indent, gap, headerTop, headerBottom, remarkGap;
    } cases[] = {{13, 14, 2, 13, 7, 3}, {10, 11, 2, 10, 5, 2}, {14, 15, 2, 14, 7, 3}, {20, 15, 3, 20, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(VXOutlineItemMetrics::indentWidth(c.size), c.indent);
        EXPECT_EQ(VXOutlineItemMetrics::topGap(c.size, false), c.gap);
        EXPECT_EQ(VXOutlineItemMetrics::bottomGap(c.size, false), c.gap);
        EXPECT_EQ(VXOutlineItemMetrics::topGap(c.size, true), c.headerTop);
        EXPECT_EQ(VXOutlineItemMetrics::bottomGap(c.size, true), c.headerBottom);
        EXPECT_EQ(VXOutlineItemMetrics::remarkGap(c.size), c.remarkGap);
    }
    auto header = VXOutlineItemView::titleAttributedStringWithTitle("Structure", 13, true, nullptr, false, false, false);
    // A header's title is set 1.5 larger than the outline font: 13 gives 14.5.
    EXPECT_EQ(pf::doubleValue(header->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr)), 14.5);

    // Heights: the gaps and the title; a remark adds its gap and its lines; under 60 is 60.
    const double titleOnly = VXOutlineItemView::heightForViewWithTitle("Heading", QString(), nullptr, 1, 200, 13, false);
    EXPECT_GT(titleOnly, 4);
    // An empty title takes no line at all, which leaves the top and bottom gaps of size 13, 2 + 2
    // = 4.
    EXPECT_EQ(VXOutlineItemView::heightForViewWithTitle(QString(), QString(), nullptr, 1, 200, 13, false), 4);
    // The remark's gap is 3 at this size, so anything above that difference is the height of the
    // remark's own line.
    EXPECT_GT(VXOutlineItemView::heightForViewWithTitle("Heading", "A remark", nullptr, 1, 200, 13, false), titleOnly + 3);
    // A width of 10 is measured as if it were 60; without this floor a very narrow pane would wrap
    // a title into far more lines.
    EXPECT_EQ(VXOutlineItemView::heightForViewWithTitle("Heading words that wrap", QString(), nullptr, 1, 10, 13, false),
              VXOutlineItemView::heightForViewWithTitle("Heading words that wrap", QString(), nullptr, 1, 60, 13, false));

    // A marker underlines the title; marker 0 does not.
    for (int32_t value : {0, 3}) {
        auto text = VXOutlineItemView::titleAttributedStringWithTitle("Heading", 13, false, VXMarkerType::markerTypeWithValue(value),
                                                                     false, false, false);
        EXPECT_EQ(text->attributeAtIndex(kCharacterLineTypeKey, 0, nullptr) != nullptr, value != 0);
    }

    VXOutlineItemView view;
    view.setFrame(pf::Rect{pf::Point{0, 0}, pf::Size{200, 30}});
    // The text starts after one indentation, 14, and ends at 14 + 170 = 184, which leaves 16 of
    // the 200 at the trailing edge.
    EXPECT_EQ(view.textZone().start, 14);
    EXPECT_EQ(view.textZone().width, 170);
    EXPECT_EQ(view.iconRectForImageSize({12, 12}).origin.x, 0);
    // Heights count up from the bottom edge. The icon's centre lies 2 + 0.65 * 13 = 10.45 below
    // the top, so a 12-high icon has its origin at 30 - 10.45 - 6 = 13.55, rounded to 14.
    EXPECT_EQ(view.iconRectForImageSize({12, 12}).origin.y, std::round(30 - (2 + 0.65 * 13) - 6));
    EXPECT_EQ(view.tagIconRect().origin.x, 176);
    view.setIsRTL(true);
    // Mirrored in a width of 200: the text's end at 184 becomes its start at 16, and the 12-wide
    // icon moves from 0 to 200 - 12 = 188. The tag icon goes from 176 to 8, which fits a width of
    // 16.
    EXPECT_EQ(view.textZone().start, 16);
    EXPECT_EQ(view.textZone().width, 170);
    EXPECT_EQ(view.iconRectForImageSize({12, 12}).origin.x, 188);
    EXPECT_EQ(view.tagIconRect().origin.x, 8);
    EXPECT_EQ(view.disclosureButtonImageName(), "outline_structure_disclosure_closed_rtl");

    // Only the words of a short title take presses in text-only mode, at the trailing edge.
    view.title = QStringLiteral("Hi");
    const pf::Rect title = view.titleRect();
    const double middle = title.origin.y + title.size.height / 2;
    // Right to left, the short title sits at the right end of its rectangle. A press near the left
    // end meets no words there and counts only when the text-only mode is off.
    EXPECT_TRUE(view.hitTestTitle({title.origin.x + title.size.width - 2, middle}, true));
    EXPECT_FALSE(view.hitTestTitle({title.origin.x + 2, middle}, true));
    EXPECT_TRUE(view.hitTestTitle({title.origin.x + 2, middle}, false));
    // Turning the direction back moves the words to the left end, so the same two presses give the
    // opposite answers.
    view.setIsRTL(false);
    const pf::Rect ltrTitle = view.titleRect();
    EXPECT_TRUE(view.hitTestTitle({ltrTitle.origin.x + 2, middle}, true));
    EXPECT_FALSE(view.hitTestTitle({ltrTitle.origin.x + ltrTitle.size.width - 2, middle}, true));
}

// The pane keeps row heights across reloads: a kept height must be the one
// measured for the same inputs, whichever were asked before it.
TEST(OutlineRowHeightMemo, GivesWhatAMeasureOfTheSameRowGivesInAnyOrder)
{
    // Over 150 characters, enough that the number of lines changes between the two widths used
    // below.
    const QString longTitle = QStringLiteral("a heading long enough to wrap at the narrower width ").repeated(3);
    VXImage* noIcon = nullptr;
    struct Row {
        QString title;
        QString comment;
        int32_t type;
        double width;
        double fontSize;
        bool singleLine;
    };
    // The second row is the base. The first and the third to sixth each differ from it in one
    // input: width, one-line setting, type, font size and remark. The last two add right-to-left
    // text and an empty title.
    const std::vector<Row> rows = {
        {longTitle, QString(), 1, 400, 13, false},
        {longTitle, QString(), 1, 150, 13, false},
        {longTitle, QString(), 1, 150, 13, true},
        {longTitle, QString(), 0, 150, 13, false},
        {longTitle, QString(), 1, 150, 20, false},
        {longTitle, QStringLiteral("a remark under it"), 1, 150, 13, false},
        {QStringLiteral("שלום עולם"), QString(), 1, 150, 13, false},
        {QString(), QString(), 1, 150, 13, false},
    };
    // One memo serves both passes, so the second pass asks for heights that are already kept.
    VXOutlineRowHeightMemo memo;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < rows.size(); ++i) {
            // The second pass asks in the other order, each row already kept.
            const Row& row = rows[pass == 0 ? i : rows.size() - 1 - i];
            // In pass 1 the number counts from the end: i = 0 is the last of the eight rows.
            SCOPED_TRACE(testing::Message() << "pass " << pass << " row " << i);
            // The plain measurement is made afresh each time and is the reference. A height kept
            // under a key shared by two different rows would differ from it for one of them.
            EXPECT_EQ(memo.heightForTitle(row.title, row.comment, noIcon, row.type, row.width, row.fontSize, row.singleLine),
                      VXOutlineItemView::heightForViewWithTitle(row.title, row.comment, noIcon, row.type, row.width,
                                                                row.fontSize, row.singleLine));
        }
    // The inputs that differ above make heights that differ, so a key that
    // left one out would have answered a wrong one.
    EXPECT_NE(memo.heightForTitle(longTitle, QString(), noIcon, 1, 400, 13, false),
              memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 13, false));
    // Same title, width and size; on one line the title is cut, otherwise it wraps and is higher.
    EXPECT_NE(memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 13, true),
              memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 13, false));
    EXPECT_NE(memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 20, false),
              memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 13, false));
    // The remark adds its gap and its own lines, so leaving it out of the key would give a row too
    // little room.
    EXPECT_NE(memo.heightForTitle(longTitle, QStringLiteral("a remark under it"), noIcon, 1, 150, 13, false),
              memo.heightForTitle(longTitle, QString(), noIcon, 1, 150, 13, false));
}

} // namespace
