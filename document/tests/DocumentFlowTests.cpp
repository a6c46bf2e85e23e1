// The flow of a document model, run against a layout that puts a fixed
// number of units on each page. A cross-reference (U+F6FA) shows where its
// target (U+F6FB) landed in the flow before, so showing it can move the
// text; story points (U+F704) and citations (U+F6FE) are recorded by the
// pass over the pages.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/DocumentModelTestSupport.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXLineNumberingState.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/maps/VXStoryPointMap.h"

#include "text/vocabulary/VXCharacterSet.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/citations/VXExternalCitation.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/containers/VXRefreshRangeArray.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"

#include <algorithm>
#include <optional>
#include <functional>
#include <vector>

namespace {

// Each of these placeholders is one character of the text and takes one offset, however many units
// it fills on a page. The engine lays any other character out as a plain letter of one unit.
constexpr char16_t kFlowTestReference = 0xF6FA;
constexpr char16_t kFlowTestTarget = 0xF6FB;
constexpr char16_t kFlowTestStoryPoint = 0xF704;
constexpr char16_t kFlowTestCitation = 0xF6FE;

// What the test layout saw and was asked, flow after flow.
struct FlowTestLog {
    // makeLineCache adds one entry per call, and a flow asks for one cache, so the tests read the
    // number of entries as the number of flows, repeats for unsettled references included.
    struct LineCacheRequest {
        uint64_t pagesBefore = 0;
        VXTextModelDemage demage;
        // The offsets the refresh ranges cover; empty without ranges.
        std::vector<uint64_t> refreshOffsets;
        // Kept apart from refreshOffsets because an empty list alone could not tell a flow without
        // ranges from one whose ranges cover nothing.
        bool hadRefreshRanges = false;
    };
    std::vector<LineCacheRequest> lineCaches;
    int engineRuns = 0;
    int phases = 0;
    int markedProblematic = 0;
};

// How a reference shows a target on a page ("#" while no flow placed it).
using FlowTestRendering = std::function<QString(const QString& targetPage)>;

// The two forms differ in length on purpose: "#" takes one unit and "p. 2" takes four, so learning
// the target's page can push text onto the next page.
QString flowTestPageRendering(const QString& targetPage)
{
    return targetPage.isEmpty() ? QStringLiteral("#") : QStringLiteral("p. ") + targetPage;
}

// Carries what one pass found to the flow after it. Pages fill in targetPage and references during
// the pass; hasChangedItems then tells whether another flow is needed, and the next engine reads
// targetPage to decide what its references show.
class FlowTestXRefMap : public VXXRefMap {
public:
    FlowTestXRefMap(FlowTestLog* log, FlowTestRendering rendering) : log_(log), rendering_(std::move(rendering)) {}

    // Stays empty until a page holding a target is visited. With several targets the one visited
    // last wins, and all references share it.
    QString targetPage;
    struct ShownReference {
        uint64_t offset;
        QString shown;
    };
    std::vector<ShownReference> references;

    QString renderedReference() const { return rendering_(targetPage); }
    // Compares what was laid out with what would be shown now. The check runs on demand rather
    // than while the pass records, so it does not matter whether a reference comes before or after
    // its target. Without references nothing can have changed, and without a target a reference
    // showing "#" counts as settled.
    bool hasChangedItems() const override
    {
        for (const auto& reference : references)
            if (reference.shown != renderedReference())
                return true;
        return false;
    }
    // Marks one character per outdated reference, at the offset the pass recorded. These offsets
    // fit the next flow because the text itself stays the same between the repeats; only what the
    // references show differs.
    pf::Ref<VXRefreshRangeArray> processChangedItemsWithString(const pf::AttributedString* mainText) override
    {
        auto ranges = VXRefreshRangeArray::initWithStringLength(mainText->length());
        for (const auto& reference : references)
            if (reference.shown != renderedReference())
                ranges->addRefreshRange(pf::Range{reference.offset, 1});
        return ranges;
    }
    void markChangedReferencesAsPotentiallyProblematic() override { ++log_->markedProblematic; }

private:
    FlowTestLog* log_;
    FlowTestRendering rendering_;
};

// A page that remembers the special things placed on it, so that the pass can report them without
// reading the text again. The engine fills items and length while it places the text; the same
// object can live through several flows when it is kept.
class FlowTestPage : public VXPlannedPage {
public:
    FlowTestPage(uint64_t index, uint64_t offset) : index_(index), offset_(offset) {}

    struct Item {
        char16_t kind;
        uint64_t offset;
        QString shown;   // what a reference showed
        pf::Ref<pf::Object> object;
    };
    std::vector<Item> items;
    uint64_t length = 0;
    // Counts visits over the life of the object, not per flow. A kept page goes on counting while
    // a page made anew starts at zero, which is how the tests tell a skipped page from a visited
    // one.
    int passes = 0;

    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length; }
    QString pageNumberString() const override { return QString::number(index_ + 1); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
        VXXRefMap* xrefMap, VXLineNumberingState*, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap) override
    {
        ++passes;
        // The cast relies on FlowTestLayout::makeXRefMap handing out no other type of map.
        auto* map = static_cast<FlowTestXRefMap*>(xrefMap);
        for (const Item& item : items) {
            switch (item.kind) {
            case kFlowTestTarget:
                map->targetPage = pageNumberString();
                break;
            case kFlowTestReference:
                map->references.push_back({item.offset, item.shown});
                break;
            case kFlowTestStoryPoint:
                // A story point item without the expected pair as its object is passed over, so
                // nothing is recorded for it.
                if (auto* pair = dynamic_cast<VXStoryPointAndMarkerPair*>(item.object.get()))
                    storyPointMap->addStoryPointMarkerAtOffset(pair->storyPoint(), 0, item.offset);
                break;
            case kFlowTestCitation:
                citationMap->addCitationAtOffset(dynamic_cast<VXExternalCitation*>(item.object.get()), item.offset);
                break;
            }
        }
    }
    // Answers from the items the engine placed, so it is already settled before any pass has run.
    // A reference or target counts as something found too, which keeps such pages being visited
    // and the new map complete.
    bool passFoundNothing() const override { return items.empty(); }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    // The same stretch of text holding the same things.
    bool laysOutAs(const FlowTestPage& other) const
    {
        if (offset_ != other.offset_ || length != other.length || items.size() != other.items.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].kind != other.items[i].kind || items[i].offset != other.items[i].offset ||
                items[i].shown != other.items[i].shown)
                return false;
        return true;
    }

private:
    uint64_t index_;
    uint64_t offset_;
};

// Brings the pages of the flow before to the engine, which reaches them through the line
// provider's parameters.
class FlowTestLineCache : public VXLineCache {
public:
    pf::Ref<pf::Array> oldPages;
};
class FlowTestLineProvider : public VXLineProvider {
public:
    explicit FlowTestLineProvider(const VXLineProviderParameters& parameters) : parameters(parameters) {}
    VXLineProviderParameters parameters;
};

class FlowTestColumnProvider : public VXColumnProvider {
public:
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    pf::Array* plannedPages() const override { return pages.get(); }
    // Filled by the engine after placing the text; it stays empty when keeping is none or there
    // are no old pages.
    std::vector<VXKeptPageRun> runs;
    std::vector<VXKeptPageRun> keptPageRuns() const override { return runs; }
};

// How the test engine treats the pages of the flow before that come out
// as they were: made anew, kept (the old objects, told as kept runs), or
// made anew but told as kept (a layout whose runs are wrong).
enum class FlowTestKeeping { none, keep, tellWithoutKeeping };

// Places the text unit by unit: a character takes one unit, a reference as
// many as it shows; what does not fit goes to the next page (a reference
// longer than a page stands alone on one).
class FlowTestEngine : public VXLayoutEngine {
public:
    // The rendering has to be the one the cross-reference map uses. If the two differed, the map
    // would compare the laid-out text with something the engine never shows, and the references
    // could not settle.
    FlowTestEngine(const VXLayoutEngineParameters& parameters, uint64_t unitsPerPage, FlowTestLog* log,
                   FlowTestRendering rendering, FlowTestKeeping keeping)
        : parameters_(parameters), unitsPerPage_(unitsPerPage), log_(log), rendering_(std::move(rendering)),
          keeping_(keeping)
    {
    }

    void runLayout(VXOperationProgressNotifier* progress) override
    {
        ++log_->engineRuns;
        // The notifier may be null, so both ends of the phase are guarded.
        if (progress) {
            progress->phaseDidStart(QStringLiteral("Rendering document..."));
            ++log_->phases;
        }
        auto* lineProvider = static_cast<FlowTestLineProvider*>(parameters_.lineProvider);
        auto* columns = static_cast<FlowTestColumnProvider*>(parameters_.columnProvider);
        const pf::AttributedString* text = lineProvider->parameters.text;
        auto* previousMap = dynamic_cast<FlowTestXRefMap*>(parameters_.xrefResolver);
        // The resolver is the map filled by an earlier pass. When there is none, the rendering is
        // asked with an empty page, which gives "#" by default. The text is worked out once, since
        // it is the same for all references of this flow.
        const QString shownReference = rendering_(previousMap ? previousMap->targetPage : QString());

        pf::Ref<FlowTestPage> page;
        uint64_t used = 0;
        // An empty text never enters the loop and so yields no page at all.
        for (uint64_t offset = 0; offset < text->length(); ++offset) {
            const char16_t c = text->characterAtIndex(offset).unicode();
            const uint64_t units = c == kFlowTestReference ? uint64_t(shownReference.size()) : 1;
            // An over-long reference needs no handling of its own. With ten units to a page, a
            // reference of 12 units after two letters gives 14 and opens a page; used is then 12,
            // so the next letter gives 13 and opens another, leaving the reference alone on its
            // page.
            if (!page || (used > 0 && used + units > unitsPerPage_)) {
                page = pf::make<FlowTestPage>(columns->pages->count(), offset);
                columns->pages->addObject(page);
                used = 0;
            }
            used += units;
            // The length counts characters, not units. A page that starts at offset 7 with a
            // reference showing "p. 2" and goes on with six letters is full at ten units, but its
            // length is 7.
            page->length = offset + 1 - page->logicalOffset();
            pf::Ref<pf::Object> object;
            // A story point or citation becomes an item only when the text carries an object under
            // its key; a bare placeholder takes its unit and leaves the page empty of items.
            // References and targets need no object.
            if (c == kFlowTestStoryPoint)
                object = text->attributeAtIndex(kInlineStoryPointKey, offset, nullptr);
            else if (c == kFlowTestCitation)
                object = text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr);
            if (c == kFlowTestReference || c == kFlowTestTarget || object)
                page->items.push_back({c, offset, c == kFlowTestReference ? shownReference : QString(), object});
        }
        // Has to come last, as it compares finished pages; the length and items of a page are
        // complete only once the next page has begun or the text has ended.
        keepPagesAsTheyWere(columns);
        if (progress)
            progress->phaseDidFinish();
    }
    bool didProcessNotes() const override { return false; }

private:
    // Compares new and old pages index by index and, depending on keeping_, puts the old objects
    // back, reports them as runs, or both. The text is always laid out in full first, so keeping
    // changes which objects the pages are but not where the text falls.
    void keepPagesAsTheyWere(FlowTestColumnProvider* columns)
    {
        auto* cache = static_cast<FlowTestLineCache*>(static_cast<FlowTestLineProvider*>(parameters_.lineProvider)
                                                          ->parameters.lineCache);
        if (keeping_ == FlowTestKeeping::none || !cache || !cache->oldPages)
            return;
        const pf::Array* old = cache->oldPages.get();
        // The number of pages may have changed; pages beyond the shorter list have no counterpart
        // and count as new.
        for (uint64_t i = 0; i < std::min(old->count(), columns->pages->count()); ++i) {
            auto* before = static_cast<FlowTestPage*>(old->objectAtIndex(i));
            if (!before->laysOutAs(*static_cast<FlowTestPage*>(columns->pages->objectAtIndex(i))))
                continue;
            // Under tellWithoutKeeping the new object stays in place while the run below is still
            // reported, so the model is told of a kept page it has not seen before.
            if (keeping_ == FlowTestKeeping::keep)
                columns->pages->replaceObjectAtIndexWithObject(i, pf::Ref<pf::Object>(before));
            // Neighbouring pages join into one run: if pages 0 to 4 are unchanged and page 5 is
            // not, the result is the single run {0, 0, 5}. A changed page in between starts a new
            // run after it.
            if (!columns->runs.empty() && columns->runs.back().start + columns->runs.back().count == i)
                ++columns->runs.back().count;
            else
                columns->runs.push_back({i, i, 1});
        }
    }

    VXLayoutEngineParameters parameters_;
    uint64_t unitsPerPage_;
    FlowTestLog* log_;
    FlowTestRendering rendering_;
    FlowTestKeeping keeping_;
};

// Supplies the model with the test's parts and logs what it is asked for. The values below are
// copied into maps and engines when these are made, so a test sets them before the flow they are
// meant for.
class FlowTestLayout : public VXFlowLayout {
public:
    uint64_t unitsPerPage = 10;
    FlowTestKeeping keeping = FlowTestKeeping::none;
    FlowTestRendering rendering = flowTestPageRendering;
    // Mutable because the make methods are const. Maps and engines hold its address, so the layout
    // must outlive them; resetting it by assignment, as flowOnce does, keeps those pointers valid.
    mutable FlowTestLog log;

    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<VXPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<VXAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<FlowTestXRefMap>(&log, rendering);
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override
    {
        return pf::make<VXLineNumberingState>();
    }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array* plannedPages, VXTextModelDemage demage,
                                       VXRefreshRangeArray* refreshRanges) const override
    {
        FlowTestLog::LineCacheRequest request;
        request.pagesBefore = plannedPages ? plannedPages->count() : 0;
        request.demage = demage;
        request.hadRefreshRanges = refreshRanges != nullptr;
        if (refreshRanges) {
            // The last point bounds the ranges, so no offset from there on needs asking. Without
            // points the length is 0 and the list stays empty.
            const uint64_t length = refreshRanges->points().empty() ? 0 : refreshRanges->points().back();
            for (uint64_t offset = 0; offset < length; ++offset)
                if (refreshRanges->shouldRefreshLineAtOffset(offset))
                    request.refreshOffsets.push_back(offset);
        }
        log.lineCaches.push_back(request);
        auto cache = pf::make<FlowTestLineCache>();
        // The reference type takes a non-const array. The engine reads this array without changing
        // it, though it may put pages from it into the new one.
        cache->oldPages = pf::Ref<pf::Array>(const_cast<pf::Array*>(plannedPages));
        return cache;
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        return pf::make<FlowTestLineProvider>(parameters);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters&) const override
    {
        return pf::make<FlowTestColumnProvider>();
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        return pf::make<FlowTestEngine>(parameters, unitsPerPage, &log, rendering, keeping);
    }
};

// An owner that hands out a progress notifier showing phases too, and
// length-change clients that record what they are told.
class FlowTestProgress : public VXTextFlowProgressNotifier, public VXOperationProgressNotifier {
public:
    QStringList calls;
    void operationDidStart(const QString& title) override { calls << "start " + title; }
    void operationDidFinish() override { calls << "finish"; }
    void phaseDidStart(const QString& title) override { calls << "phase " + title; }
    void updatePhaseProgress(double) override {}
    void phaseDidFinish() override { calls << "phase done"; }
};

// Serves as the plain and as the atomic client, since the atomic interface can also be handed out
// as the plain one.
class FlowTestLengthClient : public VXAtomicElementLengthChangeNotificationClient {
public:
    int changes = 0;
    int applications = 0;
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange*, int64_t) override { ++changes; }
    void applyAtomicLengthChange() override { ++applications; }
};

// Hands out its own members, so a test can check by address that the model passed on the owner's
// clients and not others.
class FlowTestOwner : public RecordingDocumentModelOwner {
public:
    FlowTestProgress progress;
    FlowTestLengthClient lengthClient;
    FlowTestLengthClient atomicClient;
    int atomicClientRequests = 0;
    VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel*) override
    {
        return &progress;
    }
    VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        return &lengthClient;
    }
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel*) override
    {
        ++atomicClientRequests;
        return &atomicClient;
    }
};

} // namespace

class DocumentFlowTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXFlowLayout>> layoutScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // The scope points at layout_, which is declared later and so is destroyed earlier. That
        // is why TearDown ends the scope itself instead of leaving it to the member's destructor.
        layoutScope_.emplace(&layout_);
    }
    void TearDown() override
    {
        layoutScope_.reset();
        DocumentModelTest::TearDown();
    }
    // The owner is set after the model is made, so nothing that happens while newModel runs is
    // counted in flowOwner_.
    pf::Ref<VXTarsinDocumentModel> flowModel(const QString& plain)
    {
        auto model = newModel(plain);
        model->setOwner(&flowOwner_);
        return model;
    }
    static QString flowText(std::initializer_list<QString> parts)
    {
        QString text;
        for (const QString& part : parts)
            text += part;
        return text;
    }
    // A fresh trigger: what one edit of the text gives.
    void flowOnce(VXTarsinDocumentModel* model)
    {
        // Clears the log first, so that what it holds afterwards belongs to this trigger and the
        // repeats it caused.
        layout_.log = FlowTestLog{};
        model->triggerTextFlow();
    }

    FlowTestLayout layout_;
    FlowTestOwner flowOwner_;
};

TEST_F(DocumentFlowTest, AReferenceWhoseTextMovesItsTargetSettlesInAFewFlows)
{
    // Page 1: seven letters, the reference, two letters; page 2: eight
    // letters and the target. Showing "p. 2" instead of "#" moves the
    // reference, and with it the target, one page on; "p. 3" is as long.
    auto model = flowModel(flowText({"aaaaaaa", QString(QChar(kFlowTestReference)), "bb", "cccccccc",
                                     QString(QChar(kFlowTestTarget))}));
    flowOnce(model.get());

    const auto& caches = layout_.log.lineCaches;
    // The first flow shows "#" and puts the target on page 2. The second shows "p. 2": 7 + 4 is
    // over ten, so the reference opens page 2, which ends at offset 13, and the target lands on
    // page 3. The third shows "p. 3", nothing moves, and the map reports no change.
    ASSERT_EQ(caches.size(), 3u) << "one flow, then one for each change of the reference's text";
    EXPECT_FALSE(caches[0].hadRefreshRanges);
    ASSERT_TRUE(caches[1].hadRefreshRanges);
    EXPECT_EQ(caches[1].refreshOffsets, std::vector<uint64_t>{7}) << "the reference's range is set again";
    // A repeat gets the pages of the flow just before it: two from the first flow here, three from
    // the second below.
    EXPECT_EQ(caches[1].pagesBefore, 2u);
    EXPECT_EQ(caches[2].pagesBefore, 3u);
    EXPECT_EQ(layout_.log.markedProblematic, 0);
    EXPECT_EQ(model->lastFlowPageCount(), 3u);
    EXPECT_EQ(flowOwner_.flows, 1) << "the owner hears of the flow once, when the references are settled";
}

TEST_F(DocumentFlowTest, ReferencesThatNeverSettleStopAfterFiveFlowsAndAreMarked)
{
    // Each page further away makes the reference longer still.
    // On page 2 the target makes its reference long enough to push it to
    // page 3, where the reference is short again and it comes back.
    layout_.rendering = [](const QString& page) {
        return page == QLatin1String("2") ? QString(12, QLatin1Char('x')) : QStringLiteral("#");
    };
    auto model = flowModel(flowText({"aa", QString(QChar(kFlowTestReference)), "bbbbbbbb",
                                     QString(QChar(kFlowTestTarget))}));
    // Showing "#", page 1 takes offsets 0 to 9 and the target at 11 falls on page 2. Showing 12
    // units, the reference fills page 2 alone and the target goes to page 3, which brings "#"
    // back. The flows thus alternate, and the fifth still ends with a changed reference.
    flowOnce(model.get());
    EXPECT_EQ(layout_.log.lineCaches.size(), 5u);
    EXPECT_EQ(layout_.log.markedProblematic, 1);
    EXPECT_EQ(flowOwner_.flows, 1);
}

TEST_F(DocumentFlowTest, AFlowTakesTheDamageOnceAndNotesPageCountChangesOnly)
{
    auto model = flowModel(QStringLiteral("abcdef"));
    flowOnce(model.get());
    ASSERT_EQ(layout_.log.lineCaches.size(), 1u);
    // Six letters fit on one page of ten units, so this is 1.
    const uint64_t pages = model->lastFlowPageCount();

    // An edit that keeps the page count: its damage reaches the line cache,
    // and no page-count notice goes out.
    flowOwner_.changes.clear();
    // Reset by hand rather than by flowOnce, because the insertion triggers the flow itself and a
    // second trigger would carry no damage.
    layout_.log = FlowTestLog{};
    insertCharactersAtOffset(model->textWrapper(), QStringLiteral("x"), 2);
    ASSERT_EQ(layout_.log.lineCaches.size(), 1u);
    const VXTextModelDemage edit = layout_.log.lineCaches[0].demage;
    // The end is counted in the text before the edit, and adding the delta gives it in the text
    // after. The new letter covers offset 2 there, so the range has to begin at 2 or before and
    // reach at least 3. Bounds are tested because the damage may be wider than the edit.
    EXPECT_LE(edit.start, 2u);
    EXPECT_GE(edit.end + edit.delta, 3u);
    EXPECT_EQ(edit.delta, 1);
    EXPECT_EQ(model->lastFlowPageCount(), pages);
    EXPECT_EQ(std::count(flowOwner_.changes.begin(), flowOwner_.changes.end(), kDMC_PageCountChanged), 0);

    // A flow without a change reuses everything: no damage, no ranges.
    flowOnce(model.get());
    ASSERT_EQ(layout_.log.lineCaches.size(), 1u);
    EXPECT_EQ(layout_.log.lineCaches[0].demage.start, 0u);
    EXPECT_EQ(layout_.log.lineCaches[0].demage.end, 0u);
    EXPECT_EQ(layout_.log.lineCaches[0].demage.delta, 0);
    EXPECT_FALSE(layout_.log.lineCaches[0].hadRefreshRanges);

    // Text that runs onto another page changes the page count.
    insertCharactersAtOffset(model->textWrapper(), QStringLiteral("0123456789"), 0);
    // Seven letters and ten more make 17 units, which need two pages instead of one.
    EXPECT_GT(model->lastFlowPageCount(), pages);
    // The changes were last cleared before the first edit, so this one notice is the sum of three
    // flows.
    EXPECT_EQ(std::count(flowOwner_.changes.begin(), flowOwner_.changes.end(), kDMC_PageCountChanged), 1);
}

TEST_F(DocumentFlowTest, StoryDisplayChangeFlowsTheWholeText)
{
    auto model = flowModel(QStringLiteral("One\rTwo"));
    VXStory* story = model->textModel()->story();
    ASSERT_TRUE(story);
    // Drops the damage left from making the model; otherwise the full range seen below could come
    // from there and not from the notification.
    model->textModel()->getDemageAndClear();

    // A notice about something else is not this story's.
    auto stranger = pf::Number::withInt(3);
    // Posted with a different sender, so this fails if the model listens to the notification
    // without looking at whose it is.
    pf::NotificationCenter::defaultCenter().postNotification(VXStoryChangedNotification, stranger.get());
    EXPECT_EQ(flowOwner_.flows, 0);

    // The flow has not yet laid the story points out expanded.
    story->setExpandStoryPointsInline(true);
    pf::NotificationCenter::defaultCenter().postNotification(VXStoryChangedNotification, story);
    EXPECT_GE(flowOwner_.flows, 1);
    ASSERT_FALSE(layout_.log.lineCaches.empty());
    // The first request is the one that carries the damage; a later flow would already find it
    // taken.
    const VXTextModelDemage damage = layout_.log.lineCaches.front().demage;
    EXPECT_EQ(damage.start, 0u);
    EXPECT_EQ(damage.end, model->documentAttributedString()->length());
    EXPECT_TRUE(model->expandStoryPointsInline());
}

namespace {

// A one-character text of the placeholder carrying the object under its key.
pf::Ref<pf::AttributedString> flowTestInline(char16_t placeholder, const QString& key, pf::Ref<pf::Object> object)
{
    // The key has to match the one the engine looks up for this placeholder, or no item is placed
    // on the page.
    return pf::AttributedString::create(QString(QChar(placeholder)),
                                        pf::Dictionary::withStringKeys({{key, std::move(object)}}));
}

// Returns an unsigned count so that the expectations can compare it with literals such as 1u.
size_t flowTestCount(const std::vector<int32_t>& changes, int32_t code)
{
    return size_t(std::count(changes.begin(), changes.end(), code));
}

} // namespace

TEST_F(DocumentFlowTest, NewStoryPointsAndCitationsAreNoticedOnce)
{
    auto model = flowModel(QStringLiteral("abc"));
    flowOnce(model.get());
    flowOwner_.changes.clear();

    VXStoryPoint::Values values;
    values.name = QStringLiteral("Arrival");
    auto point = pf::make<VXStoryPointAndMarkerPair>(VXStoryPoint::initWithValuesRuntimeIdentification(values, 0),
                                                     nullptr);
    rawInsertAttributedCharactersRange(model->textWrapper(),
                                       flowTestInline(kFlowTestStoryPoint, kInlineStoryPointKey, point).get(),
                                       pf::Range{1, 0});
    ASSERT_EQ(model->storyPointsMap()->recordCount(), 1u);
    // The counts below add up from here on, since the recorded changes are not cleared again until
    // the last flow.
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMS_StoryPointsChanged), 1u);
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMC_CitationsChanged), 0u);

    auto citation = VXExternalCitation::initWithTempCitation(pf::AttributedString::create("(Smith 2001)").get());
    rawInsertAttributedCharactersRange(model->textWrapper(),
                                       flowTestInline(kFlowTestCitation, kInlineExternalCitationKey, citation).get(),
                                       pf::Range{0, 0});
    // Inserting at 0 shifts the story point from offset 1 to 2. Its record therefore differs in
    // offset alone, which must not raise a second notice.
    ASSERT_EQ(model->citationMap()->recordCount(), 1u);
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMC_CitationsChanged), 1u);
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMS_StoryPointsChanged), 1u)
        << "the story point only moved, which is no change of the story points";

    // Flowing again without a change notices nothing.
    flowOwner_.changes.clear();
    flowOnce(model.get());
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMC_CitationsChanged), 0u);
    EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMS_StoryPointsChanged), 0u);
}

// A page the flow kept as it was, on which the pass found nothing before,
// is not visited again; one with something on it is, and so is a page the
// layout tells as kept that is not the old object.
TEST_F(DocumentFlowTest, ThePassStepsOverKeptPagesItFoundNothingOn)
{
    struct Case {
        FlowTestKeeping keeping;
        std::vector<int> passes;   // of each page, all flows together
    };
    // The citation sits on the second page. When kept, that page is visited by the flow that
    // placed it and by the two that follow, making 3, while the empty pages stay at 1. In the
    // other cases the last flow made the pages anew, so 1 means it visited them; a page wrongly
    // skipped would show 0.
    const Case cases[] = {
        {FlowTestKeeping::keep, {1, 3, 1, 1, 1, 1}},
        {FlowTestKeeping::none, {1, 1, 1, 1, 1, 1}},
        {FlowTestKeeping::tellWithoutKeeping, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.keeping));
        layout_.keeping = c.keeping;
        auto model = flowModel(QString(49, QLatin1Char('a')));   // five pages of ten
        auto citation = VXExternalCitation::initWithTempCitation(pf::AttributedString::create("(Smith 2001)").get());
        // This brings the text to 50 characters, five full pages, with the citation at offset 15
        // on the page of index 1.
        rawInsertAttributedCharactersRange(model->textWrapper(),
                                           flowTestInline(kFlowTestCitation, kInlineExternalCitationKey, citation).get(),
                                           pf::Range{15, 0});
        // Cleared after the citation's own notice, so the count at the end of the loop covers just
        // the two insertions that follow.
        flowOwner_.changes.clear();
        // Two characters typed after the last page: the pages before come out as they were.
        for (uint64_t end : {50u, 51u})
            rawInsertAttributedCharactersRange(model->textWrapper(), pf::AttributedString::create("b").get(),
                                               pf::Range{end, 0});
        const pf::Array* pages = model->plannedPages();
        // The letter at 50 opens a sixth page and the one at 51 makes it longer. Its length then
        // differs from before, so it is made anew even when pages are kept and ends with a single
        // visit.
        ASSERT_EQ(pages->count(), c.passes.size());
        for (size_t i = 0; i < c.passes.size(); ++i)
            EXPECT_EQ(static_cast<FlowTestPage*>(pages->objectAtIndex(i))->passes, c.passes[i]) << "page " << i;
        // Guards against losing or doubling the citation whichever way the pages were kept.
        EXPECT_EQ(model->citationMap()->recordCount(), 1u);
        EXPECT_EQ(flowTestCount(flowOwner_.changes, kDMC_CitationsChanged), 0u);
    }
}

TEST_F(DocumentFlowTest, WrappedChangesFlowOnceWithTheOwnersClients)
{
    auto model = flowModel(QStringLiteral("abc"));
    flowOwner_.nestingDeltas.clear();
    // Starts as null so that the check after the call also fails if the block was never run.
    VXElementLengthChangeNotificationClient* given = nullptr;
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        given = client;
        insertCharactersAtOffset(model->textWrapper(), QStringLiteral("x"), 0);
        insertCharactersAtOffset(model->textWrapper(), QStringLiteral("y"), 0);
        EXPECT_EQ(flowOwner_.flows, 0) << "no flow while the changes run";
    });
    EXPECT_EQ(given, &flowOwner_.lengthClient);
    EXPECT_EQ(flowOwner_.flows, 1);
    // The nesting goes up once before the changes and down once after them, which holds the two
    // insertions back for a single flow.
    EXPECT_EQ(flowOwner_.nestingDeltas, (std::vector<int32_t>{1, -1}));

    // The atomic client applies the collected changes once, after them.
    int applicationsDuringBlock = -1;
    model->wrapAtomicChangesBlock([&](VXAtomicElementLengthChangeNotificationClient* client) {
        EXPECT_EQ(client, &flowOwner_.atomicClient);
        insertCharactersAtOffset(model->textWrapper(), QStringLiteral("z"), 0);
        applicationsDuringBlock = flowOwner_.atomicClient.applications;
    });
    EXPECT_EQ(applicationsDuringBlock, 0);
    EXPECT_EQ(flowOwner_.atomicClient.applications, 1);
    // Counted together with the flow of the first block, so the atomic block added exactly one.
    EXPECT_EQ(flowOwner_.flows, 2);

    // Without changes the client is still asked for and the triggers still
    // bracket, but nothing is applied.
    flowOwner_.nestingDeltas.clear();
    const int requests = flowOwner_.atomicClientRequests;
    // A null block is accepted and stands for a block without changes.
    model->wrapAtomicChangesBlock(nullptr);
    EXPECT_EQ(flowOwner_.atomicClientRequests, requests + 1);
    EXPECT_EQ(flowOwner_.nestingDeltas, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(flowOwner_.atomicClient.applications, 1);
}

TEST_F(DocumentFlowTest, EachFlowReportsItsProgressAndTheDiagnosticsRepeatFlows)
{
    auto model = flowModel(QStringLiteral("abc"));
    flowOnce(model.get());
    // The start and finish come from the model and the two phase lines from the engine, so the
    // list also shows that the owner's notifier reached the engine. Being exact, it rules out a
    // second flow on this owner.
    EXPECT_EQ(flowOwner_.progress.calls,
              (QStringList{"start Document rendering", "phase Rendering document...", "phase done", "finish"}));

    flowOwner_.flows = 0;
    model->flowTest();
    EXPECT_EQ(flowOwner_.flows, 8);

    VXHeadlessInterfaceServices services;
    VXInterfaceServices::setShared(&services);
    flowOwner_.flows = 0;
    model->reflowTest();
    // The services object is local to this test, so the shared pointer is taken back before it
    // goes out of scope. The beeps can still be read from the object itself.
    VXInterfaceServices::setShared(nullptr);
    EXPECT_EQ(flowOwner_.flows, 200);
    EXPECT_EQ(services.beeps(), 1);
}

TEST_F(DocumentFlowTest, WithoutALayoutAFlowPlansNoPageButStillTakesTheDamage)
{
    // Must come before the model is made, since a model takes the layout active at that moment.
    // TearDown resets the scope again, which does nothing on an empty optional.
    layoutScope_.reset();
    auto model = flowModel(QStringLiteral("abc"));
    insertCharactersAtOffset(model->textWrapper(), QStringLiteral("x"), 0);
    // The owner hears of the flow even though no page was planned.
    EXPECT_EQ(flowOwner_.flows, 1);
    EXPECT_EQ(model->lastFlowPageCount(), 0u);
    EXPECT_EQ(model->plannedPages()->count(), 0u);
    // If the damage stayed behind, a later flow would see this edit again.
    EXPECT_FALSE(model->textModel()->hasDemage());
}
