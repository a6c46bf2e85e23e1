#include "layout/engine/VXReflowResumePoint.h"

#include "foundation/containers/VXPrefetch.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/pages/VXKeptPagesRead.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "structures/notes/VXNote.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace reflowpages {

std::vector<VXPlannedColumn*> columnsOfPage(const VXPlannedPageImp* page)
{
    std::vector<VXPlannedColumn*> columns;
    for (uint64_t f = 0; f < page->flachtaCount(); ++f) {
        VXPlannedFlachta* flachta = page->flachtaAtIndex(f);
        for (uint64_t c = 0; c < flachta->columnCount(); ++c)
            columns.push_back(flachta->columnAtIndex(c));
    }
    return columns;
}

bool hasWrapZones(const VXPlannedPageImp* page)
{
    for (const VXPlannedColumn* column : columnsOfPage(page))
        if (column->columnStatus().fHasWrappingZones)
            return true;
    return false;
}

// Notes still waiting when the page began are pushed into it first: a note
// frame of a note whose reference stands on no line of the page before the
// frame's column, or in it.
bool beganWithWaitingNotes(const VXPlannedPageImp* page)
{
    std::vector<const VXNote*> referenced;
    for (const VXPlannedColumn* column : columnsOfPage(page)) {
        if (const pf::Array* lines = column->mainFrameLines())
            for (const pf::Ref<pf::Object>& object : *lines)
                if (const pf::Array* references = static_cast<VXLineStrike*>(object.get())->lineNotes())
                    for (const pf::Ref<pf::Object>& reference : *references)
                        referenced.push_back(VXNoteOfReference(reference.get()));
        if (const pf::Array* frames = column->plannedNoteFrames())
            for (const pf::Ref<pf::Object>& object : *frames) {
                const VXNote* note = static_cast<VXPlannedNoteFrame*>(object.get())->note();
                if (std::find(referenced.begin(), referenced.end(), note) == referenced.end())
                    return true;
            }
    }
    return false;
}

VXReflowResumePoint::Kind kindOfPageEnd(uint32_t lastLineFlags)
{
    if ((lastLineFlags & VXLineFlagTableLine) || (lastLineFlags & (VXLineFlagSectionBreak | VXLineFlagPageStyleBreak)))
        return VXReflowResumePoint::Kind::none;
    if (lastLineFlags & VXLineFlagPageBreak)
        return VXReflowResumePoint::Kind::pageBreak;
    if (lastLineFlags & VXLineFlagColumnBreak)
        return VXReflowResumePoint::Kind::columnBreak;
    return VXReflowResumePoint::Kind::overflow;
}

} // namespace reflowpages

namespace {

using namespace reflowpages;

// How far back from the damage a page end is looked for; beyond, the
// pages are few enough to flow.
constexpr uint64_t kPagesTriedBeforeTheDamage = 24;


// The pages before the damage, read in one walk for every resume point
// among them: how many from the first have the models the map hands out
// for their indices (the column provider starts each later range again
// where a kept page began it), and the lines and notes of the pages before
// each index.
struct PagesBeforeTheDamage {
    std::vector<VXPlannedPageImp*> pages;
    uint64_t withTheMapsModels = 0;
    std::vector<uint64_t> linesBefore{0};
    uint64_t firstWithNotes = 0;
    // The pages after the first that begin a page range, among the pages
    // read here (those taken as read begin none).
    std::vector<uint64_t> rangeStarts;
    // The pages with a band that begins a section, rising, and the last
    // such band on each.
    std::vector<uint64_t> sectionStartPages;
    std::vector<const VXPlannedFlachta*> sectionStarts;
    uint64_t takenAsRead = 0;   // the first entries, taken from an earlier check
};

// The last band on the page that begins a section, as its summary tells
// (worked out here for a page without one, which is not made for it).
const VXPlannedFlachta* lastSectionStartOf(const VXPlannedPageImp* page)
{
    if (page->hasKeptPageSummary())
        return page->keptLastSectionStart();
    const VXPlannedFlachta* start = nullptr;
    for (uint64_t f = 0; f < page->flachtaCount(); ++f)
        if (const VXPlannedFlachta* flachta = page->flachtaAtIndex(f); flachta->isFirstOfSection())
            start = flachta;
    return start;
}

void countLinesOfPage(const VXPlannedPageImp* page, uint64_t* lines, bool* notes)
{
    // The pass after the flow that made the page summed it up (its lines
    // and notes stay as they were while it is kept).
    if (page->hasKeptPageSummary()) {
        *lines = page->keptLineCount();
        *notes = page->keptPageHasNotes();
        return;
    }
    *lines = 0;
    *notes = false;
    for (const VXPlannedColumn* column : columnsOfPage(page)) {
        *lines += column->mainFrameLines() ? column->mainFrameLines()->count() : 0;
        *notes = *notes || (column->plannedNoteFrames() && column->plannedNoteFrames()->count());
    }
}

// The cache's page at the index as layout's own page: told by its type
// (nearly every page), else asked of the cache. Null for a page of
// another layout.
VXPlannedPageImp* plannedPageOf(const VXLineCacheImp& cache, const pf::Ref<pf::Object>& object, uint64_t index)
{
    if (object && typeid(*object) == typeid(VXPlannedPageImp))
        return static_cast<VXPlannedPageImp*>(object.get());
    VXLayoutPage* page = cache.plannedPageAtIndex(index);
    return page ? page->plannedPageImp() : nullptr;
}

// How many pages before the join the flow may change: it goes on in the
// last kept page, and keep rules may take lines back from the one before.
constexpr uint64_t kKeptPagesTheFlowMayChange = 3;

// The entries read before an earlier edit whose page object still stands
// at the index. Nothing but a flow laying into a page changes its lines,
// notes or model, and flows lay only into pages the reading left out.
uint64_t objectsStillStanding(const VXKeptPagesRead& earlier, const std::vector<pf::Ref<pf::Object>>& objects,
                              uint64_t count)
{
    const uint64_t most = std::min(count, earlier.size());
    uint64_t same = 0;
    while (same < most && objects[same].get() == earlier.objects[same])
        ++same;
    return same;
}

// The map's models of the first `count` pages (fewer when the map has
// fewer): the earlier check's list, whose first `standing` entries the map
// holds still, with the map's models after them read in.
std::vector<VXNewPageModel*> mapModelsAfter(std::vector<VXNewPageModel*> earlierModels, const VXPageMapImp& map,
                                            uint64_t count, uint64_t* standing)
{
    std::vector<VXNewPageModel*> models = std::move(earlierModels);
    const uint64_t end = std::min(map.pageCount(), count);
    *standing = std::min({*standing, end, uint64_t(models.size())});
    models.resize(end);
    uint64_t read = *standing;
    if (read < end)
        map.visitPageModelsFromPageIndex(read, [&](VXNewPageModel* model) {
            models[read] = model;
            return ++read < end;
        });
    models.resize(read);
    return models;
}

// What a check reads of page i of `count`: the page, whether the map's
// models still match up to it, where a range begins, the lines before the
// next page and the first page with notes.
void readPage(VXPlannedPageImp* page, uint64_t i, const std::vector<VXNewPageModel*>& models, uint64_t count,
              bool* modelsMatch, PagesBeforeTheDamage* read)
{
    read->pages[i] = page;
    *modelsMatch = *modelsMatch && i < models.size() && models[i] == page->pageModel();
    read->withTheMapsModels += *modelsMatch;
    if (page->beginsPageRange() && i > 0)
        read->rangeStarts.push_back(i);
    if (const VXPlannedFlachta* start = lastSectionStartOf(page)) {
        read->sectionStartPages.push_back(i);
        read->sectionStarts.push_back(start);
    }
    uint64_t lines = 0;
    bool notes = false;
    countLinesOfPage(page, &lines, &notes);
    read->linesBefore[i + 1] = read->linesBefore[i] + lines;
    if (notes && read->firstWithNotes == count)
        read->firstWithNotes = i;
}

// False when a page is no layout page of this library. The map's models
// of the pages read are listed into `models`.
bool readPagesBefore(const VXLineCacheImp& cache, const VXPageMapImp* map, VXKeptPagesRead& earlier, uint64_t count,
                     std::vector<VXNewPageModel*>* models, PagesBeforeTheDamage* read)
{
    const std::vector<pf::Ref<pf::Object>>& objects = cache.plannedPageObjects();
    if (objects.size() < count)
        return false;
    // What an earlier edit's check read and still stands is taken as it
    // is, its page objects compared in the arrays alone and its models
    // told by the map; the pages after it are read. The earlier arrays are
    // taken over, their entries and their room with them (those of a flow
    // from the start were made at its end).
    uint64_t taken = 0;
    if (map) {
        taken = std::min(objectsStillStanding(earlier, objects, count), map->pageModelsStillStanding(earlier));
        *models = mapModelsAfter(std::move(earlier.models), *map, count, &taken);
    }
    read->takenAsRead = taken;
    read->sectionStartPages = std::move(earlier.sectionStartPages);
    read->sectionStarts = std::move(earlier.sectionStarts);
    const size_t sectionsTaken =
        size_t(std::lower_bound(read->sectionStartPages.begin(), read->sectionStartPages.end(), taken) -
               read->sectionStartPages.begin());
    read->sectionStartPages.resize(sectionsTaken);
    read->sectionStarts.resize(sectionsTaken);
    read->pages = std::move(earlier.pages);
    read->pages.resize(count);
    read->linesBefore = std::move(earlier.linesBefore);
    read->linesBefore.resize(count + 1);
    read->firstWithNotes = count;
    if (earlier.firstWithNotes < taken)
        read->firstWithNotes = earlier.firstWithNotes;
    read->withTheMapsModels = taken;
    bool modelsMatch = map != nullptr;
    for (uint64_t i = taken; i < count; ++i) {
        if (i + kVXPrefetchDistance < count)
            VXPrefetchObject(objects[i + kVXPrefetchDistance].get());
        VXPlannedPageImp* page = plannedPageOf(cache, objects[i], i);
        if (!page)
            return false;
        readPage(page, i, *models, count, &modelsMatch, read);
    }
    return true;
}

// The pages of a flow just made, read from the first as a check would
// read them; stops at the first that is no layout page of this library.
void readFreshPages(const pf::Array* pages, const std::vector<VXNewPageModel*>& models, PagesBeforeTheDamage* read)
{
    const std::vector<pf::Ref<pf::Object>>& objects = pages->objects();
    uint64_t count = 0;
    while (count < objects.size() && objects[count] && typeid(*objects[count]) == typeid(VXPlannedPageImp))
        ++count;
    read->pages.resize(count);
    read->linesBefore.resize(count + 1);
    read->firstWithNotes = count;
    bool modelsMatch = true;
    for (uint64_t i = 0; i < count; ++i) {
        VXPrefetchMember(pages, i + kVXPrefetchDistance);
        auto* page = static_cast<VXPlannedPageImp*>(objects[i].get());
        readPage(page, i, models, count, &modelsMatch, read);
    }
}

// What the next edit's check may take as read: the pages before the join
// that this flow leaves as they are, up to the first that begins a range.
// Written over the last check's entries, whose room it takes again, and
// the check's own arrays moved in (the next check takes them over again).
// The entries `kept` holds before `same` are those of the objects already.
void keepAsRead(PagesBeforeTheDamage&& read, const std::vector<pf::Ref<pf::Object>>& objects, std::vector<VXNewPageModel*>&& models,
                uint64_t next, uint64_t same, const VXPageMapImp& map, VXKeptPagesRead* kept)
{
    uint64_t count = next > kKeptPagesTheFlowMayChange ? next - kKeptPagesTheFlowMayChange : 0;
    count = std::min({count, read.withTheMapsModels, uint64_t(models.size())});
    if (!read.rangeStarts.empty())
        count = std::min(count, read.rangeStarts.front());
    same = std::min({same, count, uint64_t(kept->objects.size())});
    kept->objects.resize(count);
    for (uint64_t i = same; i < count; ++i)
        kept->objects[i] = objects[i].get();
    kept->pages = std::move(read.pages);
    kept->pages.resize(count);
    kept->models = std::move(models);
    kept->models.resize(count);
    kept->linesBefore = std::move(read.linesBefore);
    kept->linesBefore.resize(count + 1);
    kept->firstWithNotes = std::min(read.firstWithNotes, count);
    const size_t sections = size_t(std::lower_bound(read.sectionStartPages.begin(), read.sectionStartPages.end(), count) -
                                   read.sectionStartPages.begin());
    kept->sectionStartPages = std::move(read.sectionStartPages);
    kept->sectionStartPages.resize(sections);
    kept->sectionStarts = std::move(read.sectionStarts);
    kept->sectionStarts.resize(sections);
    map.markPageModelsRead(kept);
}

// Whether the text can be taken up at the start of page `next` (an index
// into the old pages), keeping the pages before it.
VXReflowResumePoint pointBeforePage(const std::vector<VXPlannedPageImp*>& pages, uint64_t next)
{
    VXReflowResumePoint point;
    const VXPlannedPageImp* page = pages[next];
    const VXPlannedPageImp* last = pages[next - 1];
    if (page->isBlank() || last->isBlank() || page->flachtaCount() == 0 || last->flachtaCount() == 0)
        return point;
    const VXPlannedFlachta* first = page->flachtaAtIndex(0);
    auto* snapshot = dynamic_cast<VXEngineStateSnapshotImp*>(first->engineStateSnapshot());
    if (first->isFirstOfSection() || !snapshot || snapshot->wasAdopted())
        return point;
    const VXPlannedFlachta* lastFlachta = last->lastFlachta();
    VXLineStrike* lastLine = lastFlachta->columnAtIndex(lastFlachta->columnCount() - 1)->lastLine();
    // The page before was shortened after the next one began (keep rules)
    // when its last line is no longer the one the snapshot saw.
    if (!lastLine || lastLine != snapshot->lastLine())
        return point;
    const VXLineOffset start = page->startLineOffset();
    if (start.secondaryOffset != 0 || start.logicalOffset != last->endLineOffset().logicalOffset)
        return point;
    if (hasWrapZones(page) || hasWrapZones(last) || beganWithWaitingNotes(page))
        return point;
    // Within a paragraph the snapshot's keep counts must be those the last
    // line was placed with: no keep option was read again on the way.
    const uint32_t flags = lastLine->layoutLineFlags();
    if (!(flags & VXLineFlagParagraphEnd) && snapshot->keepState().reloadKeepOptions)
        return point;
    point.kind = kindOfPageEnd(flags);
    point.offset = start.logicalOffset;
    point.lastLine = lastLine;
    point.snapshot = snapshot;
    return point;
}

} // namespace

VXReflowResumePoint VXReflowResumePoint::find(const VXLineCacheImp& cache, const VXPageProvider& pageProvider)
{
    // What the last check read is put back only where this one keeps pages.
    VXPageMapImp* map = pageProvider.pageMap();
    VXKeptPagesRead earlier = map ? map->takeKeptPagesRead() : VXKeptPagesRead{};
    const uint64_t unchangedEnd = cache.unchangedTextEnd();
    if (unchangedEnd == 0 || !pageProvider.mayKeepFirstPages(1))
        return {};
    // The pages that end before the damage (the page where the text goes on
    // must itself be read unchanged: its first lines decided how the page
    // before it ended). Page ends only grow, so they are searched halving.
    uint64_t below = 0, above = cache.numberOfPlannedPages();
    while (below < above) {
        const uint64_t middle = below + (above - below) / 2;
        if (cache.plannedPageAtIndex(middle)->endLineOffset().logicalOffset <= unchangedEnd)
            below = middle + 1;
        else
            above = middle;
    }
    // Only the models of the pages read: the pages after the damage may be
    // most of the book.
    std::vector<VXNewPageModel*> models;
    PagesBeforeTheDamage read;
    if (!readPagesBefore(cache, map, earlier, below, &models, &read))
        return {};
    const std::vector<VXPlannedPageImp*>& pages = read.pages;
    uint64_t highest = pages.size() > 0 ? pages.size() - 1 : 0;
    const uint64_t lowest = highest > kPagesTriedBeforeTheDamage ? highest - kPagesTriedBeforeTheDamage : 1;
    for (uint64_t next = highest; next >= lowest && next > 0; --next) {
        VXReflowResumePoint point = pointBeforePage(pages, next);
        if (point.kind == Kind::none)
            continue;
        if (!pageProvider.mayKeepFirstPages(next) || next > read.withTheMapsModels)
            return {};
        point.kept = {&cache.plannedPageObjects(), 0, next};
        point.keptLineCount = read.linesBefore[next];
        point.keptPagesHaveNotes = read.firstWithNotes < next;
        point.keptRangeStarts.assign(read.rangeStarts.begin(),
                                     std::lower_bound(read.rangeStarts.begin(), read.rangeStarts.end(), next));
        const auto sectionsBefore = std::lower_bound(read.sectionStartPages.begin(), read.sectionStartPages.end(), next);
        if (sectionsBefore != read.sectionStartPages.begin())
            point.keptLastSectionStart = read.sectionStarts[size_t(sectionsBefore - read.sectionStartPages.begin()) - 1];
        if (map) {
            keepAsRead(std::move(read), cache.plannedPageObjects(), std::move(models), next, read.takenAsRead, *map, &earlier);
            map->keepKeptPagesRead(std::move(earlier));
        }
        return point;
    }
    return {};
}

void VXReflowResumePoint::keepPagesOfFreshFlow(const pf::Array* pages, const VXPageProvider& pageProvider)
{
    VXPageMapImp* map = pageProvider.pageMap();
    if (!map || !pages)
        return;
    std::vector<VXNewPageModel*> models = map->pageModelsFromPageIndex(0, pages->count());
    PagesBeforeTheDamage read;
    readFreshPages(pages, models, &read);
    // As if the next flow joined after the last page: the last pages, which
    // any edit near the end lays into again, are left to be read then. The
    // arrays, made and filled for every page here, are those the next
    // check takes over: it finds their memory in place.
    VXKeptPagesRead kept;
    const uint64_t next = read.pages.size();
    keepAsRead(std::move(read), pages->objects(), std::move(models), next, 0, *map, &kept);
    map->keepKeptPagesRead(std::move(kept));
}
