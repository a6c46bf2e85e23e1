// Cross-references through the real layout: a small document of bookmarked
// pages flowed by the engine, the pass after each flow filling a fresh
// cross-reference map, and the flows repeated as the document model does
// until no reference changes (at most five). Lines are set at a pitch of 17
// points into A4 pages with margins of 72 points, so a page holds 41 lines;
// every page below is counted by hand.

#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "layout/testing/ProviderTestSupport.h"

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/maps/VXXRefKimboaServices.h"
#include "layout/maps/VXXRefMapConcrete.h"
#include "layout/maps/VXXRefMapTargetItem.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/lines/VXLineStrike.h"

#include "document/flow/VXLineNumberingState.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/services/VXServiceSlot.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/flow/VXLayoutProcessOwner.h"
#include "structures/objects/VXBookmark.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXReference.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace pagetest;

// Flows small generated texts through the real line, column and page providers and checks what
// each cross-reference shows. XRefText builds a text and keeps its references in order, and the
// fixture stands in for the document model, holding the text, pages and map. A flow lays out with
// the map of the pass before it, and the next pass walks the new pages to fill a fresh map, so a
// reference shows what was learned one round earlier. Results are read after that pass. One test
// leaves the rounds to a real document model, and the last feeds a map by hand.
pf::Ref<pf::MutableDictionary> xrefFlowAttributes()
{
    auto attributes = rangeAttributes(StyleSpec{.top = 72, .bottom = 72, .outer = 72, .inner = 72});
    attributes->addEntriesFromDictionary(linetest::paragraphAttributes({}).get());
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    return attributes;
}

// A format with a single page number element. The phrases are keyed by where the target lies as
// seen from the reference, and "#" in a phrase is where the page number goes.
pf::Ref<VXReferenceFormat> pageFormat(std::initializer_list<std::pair<QString, QString>> phrases)
{
    auto contents = pf::MutableDictionary::create();
    for (const auto& [key, text] : phrases)
        contents->setObjectForKey(pf::str(text), key);
    auto element = VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
        VXReferenceFormatElement::PageNumber, contents.get(), nullptr);
    return VXReferenceFormat::initWithFormatElementsFormatName({element}, QString());
}

// With no contents given the element still gets an empty dictionary, not null.
pf::Ref<VXReferenceFormatElement> elementOf(int32_t type, std::initializer_list<std::pair<QString, QString>> contents = {})
{
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& [key, text] : contents)
        dictionary->setObjectForKey(pf::str(text), key);
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(type, dictionary.get(), nullptr);
}

pf::Ref<VXReferenceFormat> formatOf(std::vector<pf::Ref<VXReferenceFormatElement>> elements)
{
    return VXReferenceFormat::initWithFormatElementsFormatName(std::move(elements), QString());
}

// Builds the main text piece by piece, all in one paragraph style.
class XRefText {
public:
    // Makes one paragraph, not many: the lines are parted by line separators and only the last
    // ends in a return. Each line is two characters, so letters(3) adds six, and offsets worked
    // out in the tests rely on that. Zero lines add nothing.
    XRefText& letters(uint64_t lines)
    {
        for (uint64_t i = 0; i < lines; ++i)
            add(QStringLiteral("a") + QChar(i + 1 < lines ? 0x2028 : u'\r'));
        return *this;
    }
    // Three characters on a line of their own: the letter, the bookmark and the end.
    XRefText& bookmark(const QString& id, QChar end = QChar(u'\r'))
    {
        add(QStringLiteral("b"));
        addObject(VXBookmarkCharacter, kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(id));
        add(QString(end));
        return *this;
    }
    // A paragraph of a word, the reference and another word. The reference's
    // run is as long as its format can render, as the document keeps it.
    XRefText& reference(const QString& targetID, const QString& uniqueID, pf::Ref<VXReferenceFormat> format)
    {
        // The length depends on the format alone here, since no attributes or title are passed. A
        // plain "#" takes two characters, which makes the whole paragraph 2 + 2 + 3 = 7 characters
        // long.
        const uint64_t length = VXReferenceFormatRenderedLength(format.get(), nullptr, nullptr);
        auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(targetID, format, uniqueID, length);
        // Kept in the order of the calls, so a test finds its references by number. Only
        // references made through this method are listed, not those inside notes or titles.
        references.push_back(reference);
        add(QStringLiteral("r "));
        // Every character of the run carries the same reference object, so the run stands for one
        // reference and not for several.
        for (uint64_t i = 0; i < length; ++i)
            addObject(0xF6FA, kInlineReferenceKey, reference);
        add(QStringLiteral(" z\r"));
        return *this;
    }
    // A heading or caption paragraph: the autotitle's run as long as its
    // stream's format renders it.
    XRefText& autotitle(VXAutotitleConfiguration* configuration, const QString& stream, const QString& title,
                        const QString& targetID)
    {
        // Plain titles get their end of text here. The overload below takes the title as it
        // stands, so its callers have to bring their own.
        return autotitle(configuration, stream, pf::AttributedString::create(title + QChar(0x0003)), targetID);
    }
    XRefText& autotitle(VXAutotitleConfiguration* configuration, const QString& stream,
                        const pf::Ref<pf::AttributedString>& attributedTitle, const QString& targetID)
    {
        VXAutotitle::Values values;
        values.streamIdentification = stream;
        values.attributedTitle = attributedTitle;
        values.xRefTargetID = targetID;
        // The stream must exist in the configuration, as the result is used without a check. The
        // length is measured with the title, so the title has to be complete before this point.
        values.modelStringLength =
            configuration->streamWithIdentification(stream)->mainFormat()->modelStringLengthWithTitle(attributedTitle.get());
        auto autotitle = VXAutotitle::initWithValues(std::move(values));
        for (uint64_t i = 0; i < autotitle->modelStringLength(); ++i)
            addObject(0xF6FD, kInlineAutotitleKey, autotitle);
        add(QStringLiteral("\r"));
        return *this;
    }
    // A paragraph of a letter and a note reference.
    XRefText& note(VXNote* note)
    {
        add(QStringLiteral("n"));
        // The note is wrapped in a reference of its own, but the caller still makes it and can go
        // on using it after the call.
        addObject(0xF600, kInlineNoteKey, pf::Ref<pf::Object>(note));
        add(QStringLiteral("\r"));
        return *this;
    }
    // The letter gives the page's last line something to hold. It takes a line of its own, which
    // counts when a page is filled to its 41 lines.
    XRefText& pageBreak()
    {
        add(QStringLiteral("p\f"));
        return *this;
    }

    // Public so that tests can flow it and, in one case, copy and edit it.
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    std::vector<pf::Ref<VXReference>> references;

private:
    void add(const QString& s) { text->appendAttributedString(pf::AttributedString::create(s, attributes_).get()); }
    void addObject(char16_t character, const QString& key, const pf::Ref<pf::Object>& object)
    {
        // The object goes into a copy. Set on the shared attributes, it would stay there, and
        // every letter added afterwards would carry a bookmark or reference too.
        auto attributes = attributes_->mutableCopy();
        attributes->setObjectForKey(object, key);
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(character)), attributes).get());
    }
    // One dictionary for the whole text, built once per XRefText, so all paragraphs have the same
    // pitch and margins and lines can be counted.
    pf::Ref<pf::MutableDictionary> attributes_ = xrefFlowAttributes();
};

// What a rendered reference reads as: inline strings as their text, the
// closing mark left out.
QString readableText(const pf::AttributedString* rendered)
{
    QString out;
    // A missing rendering reads differently from an empty one, so a failed comparison shows which
    // it was.
    if (!rendered)
        return QStringLiteral("<none>");
    const QString& s = rendered->string();
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The placeholder character itself says nothing. Its text is looked up in the attributes
        // at the same index, so the index has to be that of the source string and not of the
        // output.
        if (s[i] == QChar(0xF700)) {
            out += pf::stringValue(rendered->attributeAtIndex(kInlineStringGlyphKey, uint64_t(i), nullptr));
        } else if (s[i] != QChar(0xF41B) && s[i] != QChar(0xF41A)) {
            // Two marks are skipped by the test above; all other characters are passed on as they
            // are.
            out += s[i];
        }
    }
    return out;
}

// The fixture implements the interfaces that the engine and the map ask for pages, notes,
// numbering and variables, and passes itself as their owner. A test sets configuration_ and
// noteStreams_ before it flows, because the answers come straight from these members.
class CrossReferenceFlowTest : public ::testing::Test,
                               public VXXRefMapOwner,
                               public VXTextVariableProvider,
                               public VXLayoutProcessOwner {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    // The maker is registered globally, so it is taken back when the suite ends and later suites
    // don't inherit it.
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    // The delegate is a member of the fixture, so the global pointer to it has to go before the
    // fixture is destroyed after each test.
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    VXAutotitleConfiguration* autotitleConfiguration() const override { return configuration_.get(); }
    // Before the first flow there are no pages, and the count is 0.
    uint64_t lastFlowPageCount() const override { return pages_ ? pages_->count() : 0; }
    VXNoteStreamContainer* noteStreamContainer() const override { return noteStreams_.get(); }
    VXTextVariableProvider* variableProvider() override { return this; }
    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return {}; }
    QString getVariableStringWithIndex(uint64_t) const override { return {}; }
    uint64_t changeCount() const override { return 0; }
    VXAutotitleMap* autotitleMap() const override { return autotitles_.get(); }
    // Needs a finished flow, since the pages are read without a check. Each page covers its start
    // but not its end: the offset at which one page stops belongs to the next. An offset beyond
    // the last page gives an empty string.
    QString pageNumberStringForOffset(uint64_t offset) const override
    {
        for (const pf::Ref<pf::Object>& object : *pages_) {
            auto* page = static_cast<VXPlannedPageImp*>(object.get());
            if (offset >= page->logicalOffset() && offset < page->logicalEnd())
                return page->pageNumberString();
        }
        return {};
    }
    const pf::AttributedString* documentAttributedString() const override { return text_.get(); }

    // Flows the text as the document model does; answers the number of flows.
    int flowUntilSettled(const pf::AttributedString* text)
    {
        // The cast only lets the fixture hold a counted reference; nothing here changes the text.
        text_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
        // Made anew for each text and kept in a member, because flowOnce passes it on as a bare
        // pointer in every round.
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, nullptr, configuration_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        // The map starts without items and with no bookmarks counted, so the first flow can't know
        // any target's page. It mostly serves to find them.
        map_ = VXXRefMapConcrete::initWithMapItemsOwnerLastBookmarkCount(nullptr, this, 0);
        // Null for the first flow. Later flows get the ranges of the references whose text has
        // changed, so those lines are laid out again while others may come from the cache.
        pf::Ref<VXRefreshRangeArray> refresh;
        for (int flows = 1;; ++flows) {
            flowOnce(refresh.get());
            recordPass();
            // recordPass has just replaced the map, so this asks about the flow that has just
            // ended. A text without changes returns 1.
            if (!map_->hasChangedItems())
                return flows;
            // Done before the limit is tested, so the fifth round's changes are processed too,
            // although no further flow uses the ranges.
            refresh = map_->processChangedItemsWithString(text_.get());
            // Without a limit, two phrases that push the target back and forth would loop for
            // good. After the fifth flow the references still changing are marked, and the caller
            // gets 5, which is also the answer when the fifth flow is the one that settles.
            if (flows == 5) {
                map_->markChangedReferencesAsPotentiallyProblematic();
                return flows;
            }
        }
    }

    // One run of the engine. It reads text_, model_ and map_, which have to be set, and replaces
    // pages_ but leaves the map alone, so recordPass has to follow. The parameters hold bare
    // pointers, and the local references keep the providers alive until the run is over.
    void flowOnce(VXRefreshRangeArray* refresh, VXTextModelDemage damage = {})
    {
        // The autotitle map lives as long as the fixture, so each flow gives it the current
        // configuration, puts its pointers back and tells it the present length of the text.
        autotitles_->setAutotitleConfiguration(configuration_.get());
        autotitles_->resetPointers();
        autotitles_->setTotalTextLength(text_->length());
        // Built from the pages of the previous flow, so it has to come before pages_ is replaced
        // below. The damage tells it what an edit touched, and the refresh ranges which lines need
        // new reference texts.
        auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages_.get(), damage, refresh);
        VXLineProviderParameters lineParameters;
        lineParameters.text = text_.get();
        lineParameters.lineCache = cache.get();
        // This is the map of the last pass. The lines therefore show each target on the page it
        // had one flow ago, and a target that moves in this flow is shown rightly only in the
        // next.
        lineParameters.xrefResolver = map_.get();
        lineParameters.variableProvider = this;
        lineParameters.noteStreams = noteStreams_.get();
        lineParameters.layoutOwner = this;
        lineParameters.autotitleResolver = autotitles_.get();
        auto lines = VXLineProviderImp::initWithParameters(lineParameters);
        VXColumnProviderParameters columnParameters;
        columnParameters.textModel = model_.get();
        columnParameters.pageMap = pageMap_.get();
        columnParameters.xrefResolver = map_.get();
        auto columns = VXColumnProviderImp::initWithParameters(columnParameters);
        VXLayoutEngineParameters engineParameters;
        engineParameters.lineProvider = lines.get();
        engineParameters.columnProvider = columns.get();
        // Lines, columns and engine all get the same map, so they decide from the same knowledge
        // of the targets.
        engineParameters.xrefResolver = map_.get();
        engineParameters.variableProvider = this;
        engineParameters.noteStreams = noteStreams_.get();
        engineParameters.layoutOwner = this;
        auto engine = VXNewLayoutEngine::initWithParameters(engineParameters);
        engine->runLayout(nullptr);
        // Taken after the run, when the column provider has its pages. The old array was needed by
        // the cache until then.
        pages_ = pf::Ref<pf::Array>(columns->plannedPages());
    }

    // Walks the pages of the last flow and records where each target and reference came to stand.
    // pages_ and map_ must both be set.
    void recordPass()
    {
        // The new map is told how many bookmarks the previous one had. A map that hasn't been
        // through a pass may have no bookmarks map, which counts as 0.
        auto map = VXXRefMapConcrete::initWithMapItemsOwnerLastBookmarkCount(
            nullptr, this, map_->bookmarksMap() ? map_->bookmarksMap()->count() : 0);
        // These three are made once per pass and shared by all pages, so what they gather carries
        // on from one page to the next.
        auto numbering = VXLineNumberingState::create();
        auto citations = VXCitationMap::create();
        auto storyPoints = VXStoryPointMap::create();
        // The pages have to be walked between the start and the finish, and in their order.
        map->startKimboa();
        for (const pf::Ref<pf::Object>& page : *pages_)
            static_cast<VXPlannedPageImp*>(page.get())
                ->performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
                    map.get(), numbering.get(), citations.get(), storyPoints.get());
        map->finishKimboa();
        // Replaced only after the pass is finished, so the fixture doesn't hold a half-filled map.
        map_ = map;
    }

    // One flow of another text, the last map standing in for the previous
    // flow's (as after an edit that laid everything out again).
    void flowAnotherTextOnce(const pf::AttributedString* text)
    {
        text_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        // With no previous pages the cache has nothing to reuse, and each line is set again. The
        // map stays, so the pass compares with the earlier text's places. A first text must have
        // been flowed before, or there would be no map.
        pages_ = nullptr;
        flowOnce(nullptr);
        recordPass();
    }

    QString shown(const VXReference* reference)
    {
        // Renders from the current map and not from the laid out line, so the answer can be newer
        // than what the last flow set.
        return readableText(map_->generateRenderedStringForReferenceSurroundingAttributes(reference, nullptr).get());
    }

    // The page index the last pass found the item on.
    int64_t pageOf(const QString& key)
    {
        // An unknown key gives a null item, the cast of null is null, and the answer is -1.
        // Indexes start at 0, so a target on the page numbered 1 answers 0.
        auto* item = dynamic_cast<VXXrefMapItem*>(map_->xRefItemForKey(key));
        auto* info = item ? dynamic_cast<VXXRefKimboaInfo*>(item->kimboaInfo()) : nullptr;
        return info ? int64_t(info->pageIndex()) : -1;
    }

    // The container the line shows the reference in, from the last flow.
    VXReferenceStrikeContainer* containerOf(const QString& uniqueID)
    {
        // The key may belong to a bookmark or to nothing. The cast then fails, and the answer is
        // null.
        auto* item = dynamic_cast<VXXRefMapReferenceItem*>(map_->xRefItemForKey(uniqueID));
        return item ? item->referenceRendering() : nullptr;
    }

    structurestest::TextModelEditDelegate delegate_;
    // A4 is about 842 points high. Less two margins of 72 that leaves 698, and 41 lines of 17 take
    // 697, so a 42nd line goes to the next page.
    pf::Ref<VXPageMapImp> pageMap_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    pf::Ref<pf::AttributedString> text_;
    pf::Ref<VXEditableTextModel> model_;
    // Outlives the flow on purpose: the next one builds its line cache from it.
    pf::Ref<pf::Array> pages_;
    pf::Ref<VXXRefMapConcrete> map_;
    pf::Ref<VXNoteStreamContainer> noteStreams_;
    pf::Ref<VXAutotitleConfiguration> configuration_;
    pf::Ref<VXAutotitleMap> autotitles_ = pf::make<VXAutotitleMap>();
};

// These are functions and not ready formats, so nothing is built while the program starts, and
// each call gives a format of its own.
const auto kPlain = [] { return pageFormat({{"default", "#"}}); };
const auto kSeePage = [] { return pageFormat({{"default", "see page #"}}); };
// Several phrases can fit one target, and the more exact one is shown. From page 2, page 3 is
// below, next and opposite at once, and the opposite phrase is used.
const auto kRelative = [] {
    return pageFormat({{"default", "on page #"},
                       {"above", "above on page #"},
                       {"below", "below on page #"},
                       {"above-same-page", "above"},
                       {"below-same-page", "below"},
                       {"previous-page", "on the previous page"},
                       {"next-page", "on the next page"},
                       {"opposite-page", "on the opposite page"}});
};
// The same target without an opposite phrase falls back to the next page phrase.
const auto kRelativeWithoutOpposite = [] {
    return pageFormat({{"default", "on page #"}, {"next-page", "on the next page"}});
};
// Has no phrase for targets below, so these show the default, while a target above shows its own.
const auto kDefaultOrAbove = [] { return pageFormat({{"default", "page #"}, {"above", "earlier on page #"}}); };

struct ShownCase {
    const char* targetID;
    // A plain function pointer, to which the lambdas above convert because they capture nothing.
    pf::Ref<VXReferenceFormat> (*format)();
    const char* expected;
};

TEST_F(CrossReferenceFlowTest, ReferencesOnPageTwoShowTheirTargetsPagesInEachFormat)
{
    // Page 1 "p1"; page 2 "early", the references, "late"; page 3 (odd)
    // "p3"; page 4 "p4". "nowhere" is no bookmark.
    const std::vector<ShownCase> cases = {
        {"p1", kPlain, "1"},
        {"p3", kPlain, "3"},
        {"p4", kSeePage, "see page 4"},
        {"nowhere", kSeePage, "see page #"},
        {"p1", kRelative, "on the previous page"},
        {"early", kRelative, "above"},
        {"late", kRelative, "below"},
        {"p3", kRelative, "on the opposite page"},
        {"p3", kRelativeWithoutOpposite, "on the next page"},
        {"p4", kRelative, "below on page 4"},
        {"p4", kDefaultOrAbove, "page 4"},
        {"p1", kDefaultOrAbove, "earlier on page 1"},
    };
    XRefText doc;
    doc.bookmark("p1").pageBreak().bookmark("early");
    // Twelve one-line references, with "early" before and "late" after them, fit easily on page 2.
    // Their IDs follow the case numbers, so case, ID and doc.references share one index.
    for (size_t i = 0; i < cases.size(); ++i)
        doc.reference(cases[i].targetID, QStringLiteral("xr-%1").arg(i), cases[i].format());
    doc.bookmark("late").pageBreak().bookmark("p3").pageBreak().bookmark("p4");

    EXPECT_EQ(flowUntilSettled(doc.text.get()), 2) << "one flow to learn the pages, one to show them";
    ASSERT_EQ(pages_->count(), 4u);
    EXPECT_EQ(pageOf("p1"), 0);
    EXPECT_EQ(pageOf("late"), 1);
    EXPECT_EQ(pageOf("p3"), 2);
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString id = QStringLiteral("xr-%1").arg(i);
        SCOPED_TRACE(id.toStdString() + " to " + cases[i].targetID);
        EXPECT_EQ(shown(doc.references[i].get()), QString::fromUtf8(cases[i].expected));
        EXPECT_EQ(pageOf(id), 1);
        // Checked apart from the shown text, which comes from the map and would be right even if
        // no line held the reference.
        ASSERT_TRUE(containerOf(id)) << "the line holds the reference";
        EXPECT_FALSE(dynamic_cast<VXXrefMapItem*>(map_->xRefItemForKey(id))->isPotentiallyProblemetaicReference());
    }
    // A target that is only named by a reference is listed here, and its name still counts as
    // free, whereas "p1" is taken by a bookmark.
    EXPECT_EQ(map_->allVirtualTargetKeys(), std::vector<QString>{QStringLiteral("nowhere")});
    EXPECT_TRUE(map_->xRefItemIDIsUnique(QStringLiteral("nowhere")));
    EXPECT_FALSE(map_->xRefItemIDIsUnique(QStringLiteral("p1")));
    ASSERT_TRUE(map_->bookmarksMap());
    // The five are p1, early, late, p3 and p4. The missing target adds none.
    EXPECT_EQ(map_->bookmarksMap()->count(), 5u);
    const pf::Ref<pf::Array> toP1 = map_->sortedArrayOfReferencesToTarget(QStringLiteral("p1"));
    ASSERT_TRUE(toP1);
    ASSERT_EQ(toP1->count(), 3u);
    // Cases 0, 4 and 11 refer to "p1". The array follows the text, so the first entry is case 0
    // and the last case 11.
    EXPECT_EQ(static_cast<VXXRefMapReferenceItem*>(toP1->objectAtIndex(0))->reference(), doc.references[0].get());
    EXPECT_EQ(static_cast<VXXRefMapReferenceItem*>(toP1->objectAtIndex(2))->reference(), doc.references[11].get());
}

// Page 1 is full with the reference on its last line, and the target is the
// last line of page 2: a reference one line longer pushes it to page 3.
XRefText& referenceAtTheEndOfPageOneToTheEndOfPageTwo(XRefText& doc, pf::Ref<VXReferenceFormat> format)
{
    // 40 lines and the reference make 41, which fills page 1. 40 more and the target fill page 2.
    // The last three lines stand on page 3 from the start, so the text has three pages even while
    // the reference is short.
    doc.letters(40).reference("t", "xr-moving", std::move(format)).letters(40).bookmark("t").letters(3);
    return doc;
}

// 80 words of five characters are 400, far more than one line holds. The "#" comes last, so a test
// can read the page number off the end.
QString longPhrase()
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("mmmm ");
    return text + QStringLiteral("#");
}

TEST_F(CrossReferenceFlowTest, AReferenceWhoseNewTextMovesItsTargetSettles)
{
    // Flow 1 knows nothing: same page, "x". Flow 2: the target on the next
    // page, which is missing, so "below": the long text moves the target to
    // page 3. Flow 3: still "below"; nothing changes.
    XRefText doc;
    // The format has no phrase for the next page and no default. This keeps the long text in use
    // once the target has left page 1, whether it stands on page 2 or 3, and so the text settles.
    referenceAtTheEndOfPageOneToTheEndOfPageTwo(doc, pageFormat({{"below", longPhrase()}, {"below-same-page", "x"}}));
    EXPECT_EQ(flowUntilSettled(doc.text.get()), 3);
    EXPECT_EQ(pageOf("t"), 2);
    // The paragraph now runs over to page 2, but the reference begins on page 1 and is counted
    // there.
    EXPECT_EQ(pageOf("xr-moving"), 0);
    EXPECT_TRUE(shown(doc.references[0].get()).endsWith(QStringLiteral("mmmm 3")));
    EXPECT_FALSE(dynamic_cast<VXXrefMapItem*>(map_->xRefItemForKey("xr-moving"))->isPotentiallyProblemetaicReference());
}

TEST_F(CrossReferenceFlowTest, AReferenceThatNeverSettlesStopsAfterFiveFlowsMarked)
{
    // "next-page" is long and pushes the target two pages on, where the
    // short "below" brings it back.
    XRefText doc;
    // With the target found on page 2, flow 2 sets the long phrase and moves it to page 3. Flow 3
    // sets "x" and it returns to page 2. Flow 4 repeats flow 2 and flow 5 repeats flow 3, so the
    // last pass still finds a change.
    referenceAtTheEndOfPageOneToTheEndOfPageTwo(doc, pageFormat({{"below", "x"}, {"next-page", longPhrase()}}));
    EXPECT_EQ(flowUntilSettled(doc.text.get()), 5);
    // Tells the limit apart from a text that happens to settle in its fifth flow, as both return
    // 5.
    EXPECT_TRUE(map_->hasChangedItems());
    EXPECT_TRUE(dynamic_cast<VXXrefMapItem*>(map_->xRefItemForKey("xr-moving"))->isPotentiallyProblemetaicReference());
}

TEST_F(CrossReferenceFlowTest, OnlyRelativeReferencesAreLaidOutAgainWhenTheyAloneMove)
{
    // Both references move from page 1 to page 2; their target stays on
    // page 1, five lines further down, which is no change.
    XRefText before;
    // The bookmark, 30 letters and two references take 33 lines, so everything stands on page 1.
    before.bookmark("t").letters(30).reference("t", "xr-plain", kPlain()).reference("t", "xr-relative", kRelative());
    ASSERT_EQ(flowUntilSettled(before.text.get()), 2);
    ASSERT_EQ(pageOf("xr-plain"), 0);

    XRefText after;
    // Five letters, the bookmark and 35 letters are 41 lines and fill page 1, so both references
    // begin page 2.
    after.letters(5).bookmark("t").letters(35).reference("t", "xr-plain", kPlain()).reference("t", "xr-relative", kRelative());
    flowAnotherTextOnce(after.text.get());
    EXPECT_EQ(pageOf("t"), 0);
    EXPECT_EQ(pageOf("xr-plain"), 1);
    EXPECT_EQ(pageOf("xr-relative"), 1);
    ASSERT_TRUE(map_->hasChangedItems());
    // A single flow doesn't process its changes, so the test does it here to see which lines the
    // next flow would have to set again.
    const pf::Ref<VXRefreshRangeArray> refresh = map_->processChangedItemsWithString(text_.get());
    ASSERT_TRUE(refresh);
    // 5 letters with their ends, "b", the bookmark and an end, 35 letters;
    // then "r ", the plain reference's two characters and " z" with an end.
    const uint64_t plainParagraph = 10 + 3 + 70;
    // The plain paragraph starts at 83 and is 2 + 2 + 3 = 7 characters long, so this one starts at
    // 90.
    const uint64_t relativeParagraph = plainParagraph + 7;
    // The target is still on page 1, so "1" stays right wherever the reference goes. The relative
    // text changes from "above" to the previous page.
    EXPECT_FALSE(refresh->shouldRefreshLineAtOffset(plainParagraph)) << "a page number not seen from the reference";
    EXPECT_TRUE(refresh->shouldRefreshLineAtOffset(relativeParagraph));
    // The map gives the new words already, although the line still shows the old ones until
    // another flow.
    EXPECT_EQ(shown(after.references[1].get()), QStringLiteral("on the previous page"));
}

// A footnote's text: a letter and a bookmark, or a reference.
pf::Ref<pf::AttributedString> noteTextWith(const QString& key, const pf::Ref<pf::Object>& object, uint64_t length = 1)
{
    // The caller passes the reference's own model length, so that the run in the note is as long
    // as one in the main text. A bookmark takes the default of one character.
    auto text = pf::MutableAttributedString::create(QStringLiteral("x"));
    // Any key but the bookmark's gets the reference character, so a new kind of object would need
    // a case here.
    const char16_t character = key == kInlineBookmarkKey ? VXBookmarkCharacter : char16_t(0xF6FA);
    for (uint64_t i = 0; i < length; ++i)
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(character)),
                                                                  pf::Dictionary::withStringKeys({{key, object}}))
                                         .get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\x03")).get());
    return text;
}

TEST_F(CrossReferenceFlowTest, NotesGiveTheirSymbolsAndReferencesInThemSortAtTheirAnchors)
{
    auto foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    // Set before the flow, since the line provider and the engine are given this member in
    // flowOnce.
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    auto holdingBookmark = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        noteTextWith(kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID("in-note")).get(), foot.get(), 1);
    // Three elements side by side: the note's symbol, the words between and the page. For the
    // first note on page 1 they read "1 on 1".
    const auto symbolAndPage = formatOf({elementOf(VXReferenceFormatElement::NoteSymbol),
                                         elementOf(VXReferenceFormatElement::FreeText, {{"default", " on "}}),
                                         elementOf(VXReferenceFormatElement::PageNumber, {{"default", "#"}})});
    const uint64_t length = VXReferenceFormatRenderedLength(kPlain().get(), nullptr, nullptr);
    // Made by hand and not through XRefText, so it isn't in doc.references. The test keeps it to
    // ask for its text later.
    auto inNote = VXReference::initWithTargetIDFormatUniqueIDModelStringLength("t", kPlain(), "xr-in-note", length);
    auto holdingReference = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        noteTextWith(kInlineReferenceKey, inNote, length).get(), foot.get(), 2);

    XRefText doc;
    doc.reference("t", "xr-first", kPlain()).note(holdingBookmark.get()).note(holdingReference.get());
    // The break puts "t" on page 2, after all three references to it. The reference to the note's
    // bookmark follows there, so doc.references[2] is "xr-symbol".
    doc.reference("t", "xr-last", kPlain()).pageBreak().bookmark("t").reference("in-note", "xr-symbol", symbolAndPage);
    EXPECT_EQ(flowUntilSettled(doc.text.get()), 2);
    EXPECT_EQ(shown(doc.references[2].get()), QStringLiteral("1 on 1"));
    EXPECT_EQ(shown(inNote.get()), QStringLiteral("2")) << "a reference in a note is rendered too";
    const pf::Ref<pf::Array> sorted = map_->sortedArrayOfReferencesToTarget(QStringLiteral("t"));
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->count(), 3u);
    QStringList order;
    for (const pf::Ref<pf::Object>& item : *sorted)
        order << static_cast<VXXRefMapReferenceItem*>(item.get())->reference()->uniqueID();
    // The reference in the note has a place in the note's own text, which can't be compared with
    // offsets in the main text. It sorts by where the note is anchored, between the two others.
    EXPECT_EQ(order, QStringList({"xr-first", "xr-in-note", "xr-last"}));
}

pf::Ref<VXAutotitleFormat> autotitleFormatOf(std::initializer_list<pf::Ref<VXAutotitleFormatElement>> elements)
{
    auto array = pf::MutableArray::create();
    for (const auto& element : elements)
        array->addObject(element);
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), nullptr);
}

// Chapters (headings) numbered 1, 2, … and figures (captions) numbered
// within their chapter.
pf::Ref<VXAutotitleConfiguration> chaptersAndFigures()
{
    using Element = VXAutotitleFormatElement;
    // The tree gives the streams their order and level, the dictionary their settings. Both use
    // the stream's name, and the same name is passed to XRefText::autotitle, so the three have to
    // agree.
    auto tree = pf::MutableArray::create();
    auto streams = pf::MutableDictionary::create();
    auto addStream = [&](const QString& name, int64_t level, bool structure, const QString& word) {
        tree->addObject(VXAutotitleTreeEntryMake(name, level, structure));
        auto stream = pf::MutableDictionary::create();
        stream->setObjectForKey(pf::str(name), VXAutotitleStreamName);
        stream->setObjectForKey(pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0)),
                                VXAutotitleNumberType);
        stream->setObjectForKey(pf::numLongLong(1), VXAutotitleNumberStartAt);
        // Figures start again at 1 in each chapter. "Map" and "Plan" are therefore both figure 1,
        // and only the chapter's number tells them apart.
        stream->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), VXAutotitleResetNumberingForParentLevel);
        // What the heading itself shows, such as "2 Methods". Its length with the title decides
        // how long the autotitle's run in the text is.
        stream->setObjectForKey(autotitleFormatOf({Element::currentLevelNumberElement(),
                                                   Element::freeTextElementWithText(QStringLiteral(" ")),
                                                   Element::titleElement()}),
                                VXAutotitleMainFormat);
        // What a reference shows when it asks for the stream's own format, such as "chapter 2",
        // without the title.
        stream->setObjectForKey(autotitleFormatOf({Element::freeTextElementWithText(word + QStringLiteral(" ")),
                                                   Element::currentLevelNumberElement()}),
                                VXAutotitleReferenceFormat);
        streams->setObjectForKey(stream, name);
    };
    addStream(QStringLiteral("Chapter"), 0, true, QStringLiteral("chapter"));
    // One level below the chapters, which is what lets a figure's reference ask for the number of
    // the chapter around it.
    addStream(QStringLiteral("Figure"), 1, false, QStringLiteral("figure"));
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Numbering"), QStringLiteral("xref-numbering"), tree.get(), streams.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

TEST_F(CrossReferenceFlowTest, ReferencesToHeadingsAndCaptionsShowTheirNumbersTitlesAndPages)
{
    // Page 1: chapter 1 "Introduction" and its figure 1 "Map"; pages 2-3:
    // chapter 2 "Methods" and figure 1 "Plan" on page 3; page 4: chapter 3
    // "Results" and the references.
    configuration_ = chaptersAndFigures();
    auto* c = configuration_.get();
    // The first and last page of what the heading covers. Chapter 2 runs from page 2 to the break
    // on page 3 and gives "2-3"; chapter 1 lies on one page and still shows both ends, "1-1".
    const auto range = formatOf({elementOf(VXReferenceFormatElement::AutotitleRangeStart),
                                 elementOf(VXReferenceFormatElement::FreeText, {{"default", "-"}}),
                                 elementOf(VXReferenceFormatElement::AutotitleRangeEnd)});
    const auto numberAndTitle = formatOf({elementOf(VXReferenceFormatElement::AutotitleCurrentNumber),
                                          elementOf(VXReferenceFormatElement::FreeText, {{"default", " "}}),
                                          elementOf(VXReferenceFormatElement::AutotitleTitle)});
    // Index 0 picks the chapter's number for a figure, so "Plan" shows 2, the dot and its own 1.
    const auto inChapter = formatOf({elementOf(VXReferenceFormatElement::AutotitlePreviousNumber,
                                               {{"previous-level-index", "0"}}),
                                     elementOf(VXReferenceFormatElement::FreeText, {{"default", "."}}),
                                     elementOf(VXReferenceFormatElement::AutotitleCurrentNumber)});
    const auto asStream = formatOf({elementOf(VXReferenceFormatElement::AutotitleFormat)});
    const struct {
        const char* target;
        pf::Ref<VXReferenceFormat> format;
        const char* expected;
    } cases[] = {
        {"intro", asStream, "chapter 1"},
        {"methods", asStream, "chapter 2"},
        {"methods", numberAndTitle, "2 Methods"},
        {"methods", range, "2-3"},
        {"intro", range, "1-1"},
        {"map", asStream, "figure 1"},
        {"plan", inChapter, "2.1"},
        {"plan", kSeePage(), "see page 3"},
        {"results", kRelative(), "above"},
        {"gone", numberAndTitle, "# ?"},
    };
    XRefText doc;
    doc.autotitle(c, "Chapter", "Introduction", "intro").letters(3).autotitle(c, "Figure", "Map", "map").pageBreak();
    // The heading and 40 of the 45 letters fill page 2. Five letters go on to page 3, followed by
    // the caption, and the break sends chapter 3 to page 4.
    doc.autotitle(c, "Chapter", "Methods", "methods").letters(45).autotitle(c, "Figure", "Plan", "plan").pageBreak();
    doc.autotitle(c, "Chapter", "Results", "results");
    for (size_t i = 0; i < std::size(cases); ++i)
        doc.reference(cases[i].target, QStringLiteral("xr-%1").arg(i), cases[i].format);
    // Only a bound, as the number of rounds isn't the point here. The next check makes sure that
    // the references did settle.
    EXPECT_LE(flowUntilSettled(doc.text.get()), 3);
    EXPECT_FALSE(map_->hasChangedItems());
    EXPECT_EQ(pages_->count(), 4u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].target);
        // The last case names a target that isn't there: its number is shown as "#" and its title
        // as "?".
        EXPECT_EQ(shown(doc.references[i].get()), QString::fromUtf8(cases[i].expected));
    }
    EXPECT_EQ(map_->allVirtualTargetKeys(), std::vector<QString>{QStringLiteral("gone")});
}

// Each target of the map with the page the pass gave it and its place (the
// item's: the target's information leaves the place out when it compares).
std::vector<std::string> targetPlaces(const VXXRefMapConcrete* map)
{
    std::vector<std::string> places;
    for (const QString& id : map->allTargetIDs()) {
        auto* item = dynamic_cast<VXXRefMapTargetItem*>(map->xRefItemForKey(id));
        if (!item)
            continue;   // a reference's own key
        // A target that no pass has placed has no information, and its entry then says so instead
        // of failing.
        auto* info = dynamic_cast<VXXRefKimboaInfo*>(item->kimboaInfo());
        places.push_back(info ? QStringLiteral("%1 page %2 (%3) at %4")
                                    .arg(id)
                                    .arg(info->pageIndex())
                                    .arg(info->pageNumberString())
                                    .arg(VXTextLocationGetFineOffset(item->textLocation()))
                                    .toStdString()
                              : id.toStdString() + " without a place");
    }
    // The order is that of allTargetIDs. The test below compares two such lists entry by entry and
    // relies on both having the same order.
    return places;
}

// One letter typed at the start of the text: the later pages are kept, and
// the map after the pass holds every target where it was, one character on,
// and the reference still renders its target's page. Pages without any
// target stand between those with one.
TEST_F(CrossReferenceFlowTest, ALetterTypedOnTheFirstPageLeavesTheTargetsOfKeptPagesOneCharacterOn)
{
    XRefText doc;
    // The reference stands on the first line, far from its target, so the edit below it happens on
    // the reference's page and not on the target's.
    doc.reference("b17", "xr-see", kSeePage());
    // Blocks 5, 11, 17 and 23 are followed by a bookmark, which gives four targets. With the
    // reference that is 1 + 288 + 4 = 293 lines, a little over seven full pages.
    for (int block = 0; block < 24; ++block) {
        doc.letters(12);
        if (block % 6 == 5)
            doc.bookmark(QStringLiteral("b%1").arg(block));
    }
    flowUntilSettled(doc.text.get());
    ASSERT_GE(pages_->count(), 6u);
    std::vector<std::string> before = targetPlaces(map_.get());
    ASSERT_EQ(before.size(), 4u) << ::testing::PrintToString(before);
    // A copy of the references, not of the pages. It keeps the old pages alive, so a new page
    // can't take the address of an old one and be counted as kept.
    const std::vector<pf::Ref<pf::Object>> pagesBefore = pages_->objects();

    // The copy leaves doc.text as it was, and the damage below is measured on that unedited text.
    auto edited = doc.text->mutableCopy();
    // The first "a" opens the first block, just after the reference's paragraph.
    const uint64_t firstLetters = uint64_t(edited->string().indexOf(QLatin1Char('a')));
    edited->replaceCharactersInRangeWithString(pf::makeRange(firstLetters, 0), QStringLiteral("x"));
    text_ = edited;
    // The text model has to be made again for the edited text, while pages_ and map_ stay: the
    // flow is to reuse the one and compare with the other.
    model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        edited.get(), nullptr, configuration_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    const uint64_t paragraphEnd = uint64_t(doc.text->string().indexOf(QLatin1Char('\r'), qsizetype(firstLetters))) + 1;
    // Start and end are offsets in the text before the edit and cover the one paragraph touched.
    // The 1 is the letter gained, by which everything after it moves on.
    flowOnce(nullptr, VXTextModelDemageMake(firstLetters, paragraphEnd, 1, false));
    recordPass();

    uint64_t kept = 0;
    for (const pf::Ref<pf::Object>& page : pages_->objects())
        kept += std::find(pagesBefore.begin(), pagesBefore.end(), page) != pagesBefore.end();
    // At most two pages may be new. The letter joins a line that has room, so no line moves to
    // another page.
    EXPECT_GE(kept, pages_->count() - 2) << "the pages after the first are kept";
    const std::vector<std::string> after = targetPlaces(map_.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // "bN page P (P+1) at O" becomes "... at O+1".
        const size_t at = before[i].rfind(' ');
        // The offset is what follows the last space. Raising only that means the page index and
        // page number have to be the same as before.
        before[i] = before[i].substr(0, at + 1) + std::to_string(std::stoull(before[i].substr(at + 1)) + 1);
        EXPECT_EQ(after[i], before[i]);
    }
    // Moving by one character on the same page changes no reference's text, so no second flow is
    // asked for.
    EXPECT_FALSE(map_->hasChangedItems());
}

TEST_F(CrossReferenceFlowTest, TheDocumentModelOnTheRealLayoutFlowsUntilItsReferencesSettle)
{
    // Both scopes need names: a temporary would end at once, and the model would flow outside
    // them.
    VXServiceScope<VXFlowLayout> layout(VXTarsinFlowLayout::sharedInstance());
    VXServiceScope<VXXRefTargetServices> services(VXXRefKimboaServices::shared());
    XRefText doc;
    doc.bookmark("p1").pageBreak().reference("p1", "xr-model", kSeePage()).reference("p1", "xr-rel", kRelative());
    auto model = VXTarsinDocumentModel::initWithText(doc.text.get());
    // The model runs the rounds itself here, so the fixture's flowUntilSettled, pages_ and map_
    // are not used.
    model->flowTextAndUpdateXrefs();
    auto* map = dynamic_cast<VXXRefMapConcrete*>(model->xrefMap());
    ASSERT_TRUE(map) << "the layout's map, not the plain one";
    EXPECT_FALSE(map->hasChangedItems());
    EXPECT_EQ(model->lastFlowPageCount(), 2u);
    // The map is asked with the same reference objects that XRefText put into the text.
    EXPECT_EQ(readableText(map->generateRenderedStringForReferenceSurroundingAttributes(doc.references[0].get(), nullptr).get()),
              QStringLiteral("see page 1"));
    EXPECT_EQ(readableText(map->generateRenderedStringForReferenceSurroundingAttributes(doc.references[1].get(), nullptr).get()),
              QStringLiteral("on the previous page"));
}

// A heading title that holds a reference: the title run of the rendered
// reference, ended by an end of text.
pf::Ref<pf::AttributedString> titleHoldingReference(const QString& words, const pf::Ref<VXReference>& reference)
{
    auto title = pf::MutableAttributedString::create(words);
    auto withReference = pf::Dictionary::withStringKeys({{kInlineReferenceKey, pf::Ref<pf::Object>(reference)}});
    // The run is as long as the reference's model length and is added in one piece, so one
    // attribute dictionary covers all of it.
    title->appendAttributedString(
        pf::AttributedString::create(QString(qsizetype(reference->modelStringLength()), QChar(0xF6FA)), withReference).get());
    title->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u0003")).get());
    return title;
}

TEST_F(CrossReferenceFlowTest, CyclesOfReferencesEndWithFiniteTexts)
{
    configuration_ = chaptersAndFigures();
    auto* c = configuration_.get();
    const auto title = formatOf({elementOf(VXReferenceFormatElement::AutotitleTitle)});
    const auto titleLength = VXReferenceFormatRenderedLength(title.get(), nullptr, nullptr);
    // Two headings whose titles show each other's title, and one whose title
    // shows its own.
    auto toSecond = VXReference::initWithTargetIDFormatUniqueIDModelStringLength("second", title, "xr-to-second", titleLength);
    // A reference names its target by ID only, so the three can be made before the headings that
    // they point to, and a cycle needs no special order.
    auto toFirst = VXReference::initWithTargetIDFormatUniqueIDModelStringLength("first", title, "xr-to-first", titleLength);
    auto toItself = VXReference::initWithTargetIDFormatUniqueIDModelStringLength("itself", title, "xr-to-itself", titleLength);
    XRefText doc;
    doc.autotitle(c, "Chapter", titleHoldingReference(QStringLiteral("One and "), toSecond), "first");
    doc.autotitle(c, "Chapter", titleHoldingReference(QStringLiteral("Two and "), toFirst), "second");
    doc.autotitle(c, "Chapter", titleHoldingReference(QStringLiteral("Me and "), toItself), "itself");
    // Two references that name each other instead of a target.
    doc.reference("xr-b", "xr-a", kPlain()).reference("xr-a", "xr-b", kPlain());
    // The references inside the titles aren't in doc.references, so this one is number 2, after
    // the pair that name each other.
    doc.reference("first", "xr-main", title);

    // The loop can't go beyond five flows, so this asks for an end, not for a settled map.
    EXPECT_LE(flowUntilSettled(doc.text.get()), 5);
    EXPECT_EQ(pages_->count(), 1u);
    // Both IDs are in the map, but as references, so neither has a page to give and the number
    // sign stays.
    EXPECT_EQ(shown(doc.references[0].get()), QStringLiteral("#")) << "a reference is no target";
    EXPECT_EQ(shown(doc.references[1].get()), QStringLiteral("#"));
    // A title is shown with the reference in it as it stands there, not
    // rendered once more, so no rendering nests another.
    const QString main = shown(doc.references[2].get());
    EXPECT_TRUE(main.startsWith(QStringLiteral("One and "))) << main.toStdString();
    // The bound leaves ample room for two short titles. Titles nested into each other again and
    // again would soon pass it.
    EXPECT_LT(main.size(), 200) << main.toStdString();
    for (const VXReference* inTitle : {toSecond.get(), toFirst.get(), toItself.get()}) {
        SCOPED_TRACE(inTitle->uniqueID().toStdString());
        EXPECT_LT(shown(inTitle).size(), 200);
    }
}

TEST_F(CrossReferenceFlowTest, ReferencesToThemselvesOrUnderATargetsNameEndWithoutFailing)
{
    XRefText doc;
    // The first reference has its own ID as target. The second does too, but there a bookmark
    // already holds the name.
    doc.bookmark("xr-taken").reference("xr-self", "xr-self", kSeePage()).reference("xr-taken", "xr-taken", kPlain());
    doc.reference("xr-taken", "xr-other", kPlain());
    EXPECT_LE(flowUntilSettled(doc.text.get()), 2);
    // Its own record doesn't count as a target, so the page stays unknown and the phrase keeps its
    // "#".
    EXPECT_EQ(shown(doc.references[0].get()), QStringLiteral("see page #"));
    EXPECT_EQ(shown(doc.references[1].get()), QStringLiteral("1")) << "the target is the bookmark";
    EXPECT_EQ(shown(doc.references[2].get()), QStringLiteral("1"));
    EXPECT_FALSE(containerOf("xr-self")) << "not recorded";
    // Two references point at the bookmark, but the one that shares its ID is not recorded, which
    // leaves "xr-other".
    EXPECT_EQ(map_->sortedArrayOfReferencesToTarget("xr-taken")->count(), 1u);
}

} // namespace

namespace {

// The map fed by hand: what the pass's context does to the records.
TEST(CrossReferenceMapPass, TablesGiveCellLocationsAndALaterRenderingOfATargetWins)
{
    // No owner is needed, as the test gives the page and the places itself, and the last bookmark
    // count starts at 0.
    auto map = VXXRefMapConcrete::initWithMapItemsOwnerLastBookmarkCount(nullptr, nullptr, 0);
    auto bookmark = VXBookmark::bookmarkWithTargetID("cell");
    // Two renderings of one bookmark, as when a target is laid out more than once, so both arrive
    // under the same ID.
    auto first = VXBookmarkRendering::initWithBookmarkObject(bookmark, VXFontMetrics{}, 0);
    auto again = VXBookmarkRendering::initWithBookmarkObject(bookmark, VXFontMetrics{}, 0);
    map->startKimboa();
    // The page is set before any record is made, and both renderings take it from here. The number
    // is a text apart from the index: "iv" with index 3.
    map->setCurrentPageNumberStringPageIndexIsOdd(QStringLiteral("iv"), 3, false);
    map->enterTableAtOffset(40);
    map->enterCellAtIndex(2);
    // Between entering and leaving the table the offset counts within the cell, so 5 becomes table
    // 40, cell 2, offset 5.
    map->kambeaBookmarkAtOffset(first.get(), 5);
    map->exitTable();
    // Outside the table again, the same kind of call gives a plain place in the text.
    map->kambeaBookmarkAtOffset(again.get(), 50);
    map->exitTable();   // logged: not in a table
    map->finishKimboa();

    auto* item = dynamic_cast<VXXRefMapTargetItem*>(map->xRefItemForKey("cell"));
    ASSERT_TRUE(item);
    // The item keeps the later rendering and its place, while the earlier one still has the
    // information it was given in the cell.
    EXPECT_EQ(item->targetRenderingObject(), again.get());
    EXPECT_TRUE(VXTextLocationsEqual(item->textLocation(), VXTextLocationMakePlain(50)));
    auto* firstInfo = dynamic_cast<VXXRefKimboaInfo*>(first->kimboaInfo());
    ASSERT_TRUE(firstInfo);
    EXPECT_TRUE(VXTextLocationsEqual(firstInfo->textLocation(), VXTextLocationMakeTableCell(40, 2, 5)));
    EXPECT_EQ(firstInfo->pageNumberString(), QStringLiteral("iv"));
    // Renderings are counted here, not names: two records, though the list of targets holds "cell"
    // once.
    EXPECT_EQ(map->bookmarksMap()->count(), 2u);
    EXPECT_TRUE(map->hasChangedItems());
    EXPECT_EQ(map->allTargetIDs(), std::vector<QString>{QStringLiteral("cell")});
}

} // namespace
