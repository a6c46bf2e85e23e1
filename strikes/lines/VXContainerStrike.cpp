#include "strikes/lines/VXContainerStrike.h"

#include "strikes/lines/VXFreezeLinesJustMade.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/glyphruns/VXFrozenRuns.h"

#include "typesetting/glyphs/VXGlypher.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"

#include <mutex>
#include <stdexcept>

VXContainerStrike::VXContainerStrike(std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange)
    : VXStrike(logicalRange),
      strikes_(strikes.empty() ? nullptr : std::make_unique<std::vector<pf::Ref<VXStrike>>>(std::move(strikes)))
{
    calculateMeasures();
}

const std::vector<pf::Ref<VXStrike>>& VXContainerStrike::noChildren()
{
    static const std::vector<pf::Ref<VXStrike>> none;
    return none;
}

void VXContainerStrike::layout()
{
    for (const pf::Ref<VXStrike>& child : children())
        child->layout();
}

// No culling here: a child may draw beyond its bounds (decoration lines,
// marks), and the line above decides whether the container is drawn at all.
void VXContainerStrike::drawChildren(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                     VXRenderingDelegate* delegate, bool background)
{
    if (!context)
        return;
    context->saveGState();
    context->translate(origin().x, origin().y);
    const pf::Rect local = pf::offsetRect(rect, -origin().x, -origin().y);
    for (const pf::Ref<VXStrike>& child : children()) {
        if (background)
            child->drawStrikeBackground(context, local, renderOptions, delegate);
        else
            child->drawStrike(context, local, renderOptions, delegate);
    }
    context->restoreGState();
}

void VXContainerStrike::drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                   VXRenderingDelegate* delegate)
{
    drawChildren(context, rect, renderOptions, delegate, false);
}

void VXContainerStrike::drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect,
                                             uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    drawChildren(context, rect, renderOptions, delegate, true);
}

std::optional<size_t> VXContainerStrike::childIndexHoldingLocalOffset(uint64_t local) const
{
    const VXChildrenInUse words = children();
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i]->offsetInStrike(local))
            return i;
    }
    return std::nullopt;
}

pf::Point VXContainerStrike::getCharacterEdgePosition(VXCharacterEdge edge) const
{
    const uint64_t local = localOffset(edge.offset);
    // A trailing edge belongs to the character before it, so the caret at the
    // end of a child stays with that child.
    const uint64_t probe = !edge.leadingEdge && edge.offset != logicalOffset() && local > 0 ? local - 1 : local;
    if (const auto index = childIndexHoldingLocalOffset(probe)) {
        const pf::Point p = children()[*index]->getCharacterEdgePosition(VXCharacterEdgeMake(local, edge.leadingEdge));
        return {p.x + origin().x, p.y + origin().y};
    }
    VXLog_imp(1, "getCharacterEdgePosition:should nevert ger here");
    return origin();
}

std::optional<std::vector<pf::Rect>> VXContainerStrike::getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                          bool unifyHeight) const
{
    if (children().empty() || !rangeRelevantToStrike(range, leadingEdge))
        return std::nullopt;
    const pf::Range local = FitCharacterRange(range, logicalRange());
    std::vector<pf::Rect> rects;
    for (const pf::Ref<VXStrike>& child : children()) {
        const auto childRects = child->getSelectionRegion(local, leadingEdge, unifyHeight);
        if (!childRects || childRects->empty()) {
            if (!rects.empty())
                break;
            continue;
        }
        for (const pf::Rect& r : *childRects)
            rects.push_back(pf::offsetRect(r, origin().x, origin().y));
    }
    if (rects.empty())
        return std::nullopt;
    return rects;
}

pf::Rect VXContainerStrike::refreshRectForRange(pf::Range range) const
{
    if (children().empty() || !rangeRelevantToStrike(range, true))
        return pf::ZeroRect;
    const pf::Range local = FitCharacterRange(range, logicalRange());
    pf::Rect result = pf::ZeroRect;
    for (const pf::Ref<VXStrike>& child : children()) {
        const pf::Rect r = child->refreshRectForRange(local);
        if (!pf::rectIsEmpty(r))
            result = result == pf::ZeroRect ? pf::offsetRect(r, origin().x, origin().y)
                                             : pf::rectUnion(result, pf::offsetRect(r, origin().x, origin().y));
    }
    return result;
}

VXStrike* VXContainerStrike::strikeAtOffset(uint64_t offset)
{
    const uint64_t local = localOffset(offset);
    if (const auto index = childIndexHoldingLocalOffset(local))
        return children()[*index]->strikeAtOffset(local);
    VXLog_imp(1, "strikeAtOffset:should nevert ger here");
    return nullptr;
}

VXLineStrike* VXContainerStrike::lineStrikeAtOffset(uint64_t offset)
{
    const uint64_t local = localOffset(offset);
    if (const auto index = childIndexHoldingLocalOffset(local))
        return children()[*index]->lineStrikeAtOffset(local);
    VXLog_imp(1, "lineStrikeAtOffset: should nevert ger here");
    return nullptr;
}

uint64_t VXContainerStrike::lineIndexForOffset(uint64_t offset) const
{
    if (const auto index = childIndexHoldingLocalOffset(localOffset(offset)))
        return *index;
    return VXStrikeNotFound;
}

VXLineStrike* VXContainerStrike::lineStrikeForLineIndex(uint64_t index)
{
    const VXChildrenInUse lines = children();
    if (index >= lines.size())
        return nullptr;
    return dynamic_cast<VXLineStrike*>(lines[index].get());
}

void VXContainerStrike::clearSpellingMarksRendering()
{
    // Frozen runs pass it to their glyphers as the runs would (a document
    // clears the marks of all its pages at once).
    if (childrenAreFrozen()) {
        for (VXGlypher* glypher : frozen_->glyphers())
            glypher->clearSpellingMarksRendering();
        return;
    }
    for (const pf::Ref<VXStrike>& child : children())
        child->clearSpellingMarksRendering();
}

void VXContainerStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                                VXRenderingDelegate* delegate)
{
    const pf::Point moved{translation.x + origin().x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : children())
        child->setupPDFAnchorsAndLinks(context, moved, delegate);
}

QString VXContainerStrike::firstPDFDestination() const
{
    for (const pf::Ref<VXStrike>& child : children()) {
        const QString name = child->firstPDFDestination();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void VXContainerStrike::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                                            VXRenderingDelegate* delegate)
{
    const pf::Point moved{viewTranslation.x + origin().x, viewTranslation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : children())
        child->addViewFeatureZones(zones, moved, delegate);
}

void VXContainerStrike::renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes,
                                                        pf::MutableArray* renderings, pf::Point translation)
{
    const pf::Point moved{translation.x + origin().x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : children())
        child->renderLineNumbersWithAttributes(attributes, renderings, moved);
}

void VXContainerStrike::renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart,
                                                    uint64_t offset, int64_t offsetCorrection,
                                                    pf::Ref<pf::MutableArray>& indicators)
{
    const pf::Point moved{translation.x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : children())
        child->renderGhostInlineIndicators(moved, basePart, offset + logicalOffset(), offsetCorrection, indicators);
}

// ---- children kept frozen while out of use

// Children and blocks given up under the lock, let go after it (a
// glypher let go may take the lock again).
struct VXGivenUpChildren {
    std::vector<std::unique_ptr<std::vector<pf::Ref<VXStrike>>>> runs;
    std::vector<VXFrozenRuns*> blocks;
    VXGivenUpChildren() = default;
    VXGivenUpChildren(const VXGivenUpChildren&) = delete;
    VXGivenUpChildren& operator=(const VXGivenUpChildren&) = delete;
    ~VXGivenUpChildren()
    {
        for (VXFrozenRuns* block : blocks)
            VXFrozenRuns::discard(block);
    }
};

// The containers whose children are in use, in two lists of the latest used
// first: those made and not yet frozen, and those made again from their
// frozen children (a page drawn, hit-tested, compared). The oldest of a
// list are frozen once it holds more than its limit: a flow freezes its
// lines soon after making them, while the lines of the pages in view stay
// as they are across redraws. A caller holds a container's children only
// while it works on them, and works on far fewer containers than a limit
// meanwhile, so none is frozen under its feet.
class VXThawedContainers {
public:
    static VXThawedContainers& shared()
    {
        static auto* list = new VXThawedContainers;   // lives to the end of the process
        return *list;
    }

    // The containers of the lists, each list linked from its latest to its
    // oldest by slot numbers; slot 0 stands for none.
    struct Slot {
        const VXContainerStrike* container = nullptr;
        uint32_t before = 0;   // the one used after it, or the next free slot
        uint32_t after = 0;
        uint32_t thread = 0;   // the thread that put it first (threadNumber)
    };
    struct UseList {
        uint32_t latest = 0;
        uint32_t oldest = 0;
        size_t inUse = 0;
        size_t limit = 0;
    };
    enum : uint8_t { kInNoList = 0, kMade = 1, kThawed = 2 };

    std::mutex lock;
    UseList made{.limit = 32};
    UseList thawed{.limit = 512};
    uint64_t thaws = 0;
    std::vector<Slot> entries{Slot{}};
    uint32_t freeSlots = 0;

    UseList& listOf(uint8_t which) { return which == kMade ? made : thawed; }

    void unlink(const VXContainerStrike* container)
    {
        if (container->useList_ == kInNoList)
            return;
        UseList& list = listOf(container->useList_);
        const uint32_t at = container->useSlot_;
        const Slot slot = entries[at];
        (slot.before ? entries[slot.before].after : list.latest) = slot.after;
        (slot.after ? entries[slot.after].before : list.oldest) = slot.before;
        entries[at] = Slot{.container = nullptr, .before = freeSlots, .after = 0};
        freeSlots = at;
        container->useSlot_ = 0;
        container->useList_ = kInNoList;
        --list.inUse;
    }
    uint32_t takeSlot()
    {
        if (freeSlots != 0) {
            const uint32_t at = freeSlots;
            freeSlots = entries[at].before;
            return at;
        }
        if (entries.size() >= UINT32_MAX)
            throw std::length_error("too many containers in use");
        entries.emplace_back();
        return uint32_t(entries.size() - 1);
    }
    void putFirst(const VXContainerStrike* container, uint8_t which)
    {
        UseList& list = listOf(which);
        if (container->useList_ == which && list.latest == container->useSlot_)
            return;
        unlink(container);
        const uint32_t at = takeSlot();
        entries[at] = Slot{.container = container, .before = 0, .after = list.latest, .thread = threadNumber()};
        (list.latest ? entries[list.latest].before : list.oldest) = at;
        list.latest = at;
        container->useSlot_ = at;
        container->useList_ = which;
        ++list.inUse;
    }
    // Children given up go to the caller, to be let go outside the lock.
    bool freeze(const VXContainerStrike* container, VXGivenUpChildren& givenUp)
    {
        unlink(container);
        if (container->childrenAreFrozen())
            return true;
        // The block of the children made again still gives them (they are
        // mostly as they were made), or a new one is written.
        const std::vector<pf::Ref<VXStrike>>& words =
            container->strikes_ ? *container->strikes_ : VXContainerStrike::noChildren();
        VXFrozenRuns* frozen = container->frozen_;
        if (frozen && !frozen->givesBack(words)) {
            givenUp.blocks.push_back(frozen);
            frozen = container->frozen_ = nullptr;
        }
        if (!frozen)
            frozen = VXFrozenRuns::freeze(words);
        if (!frozen)
            return false;
        container->frozen_ = frozen;
        givenUp.runs.push_back(std::move(container->strikes_));
        return true;
    }
    // A number for the calling thread, the same on every call.
    static uint32_t threadNumber()
    {
        static std::atomic<uint32_t> threads{0};
        thread_local const uint32_t number = ++threads;
        return number;
    }

    // From the oldest on, passing over the children held in use, until the
    // list holds at most `most`; with `onlyThisThread`, only those this
    // thread used last (another thread's flow may be working on its lines).
    void freezeOldestOf(UseList& list, size_t most, const VXContainerStrike* keep, VXGivenUpChildren& givenUp,
                        bool onlyThisThread = false)
    {
        const uint32_t thread = threadNumber();
        for (uint32_t at = list.oldest; at && list.inUse > most;) {
            const VXContainerStrike* container = entries[at].container;
            const uint32_t newer = entries[at].before;
            if (container != keep && container->holds_.load(std::memory_order_acquire) == 0 &&
                (!onlyThisThread || entries[at].thread == thread))
                freeze(container, givenUp);
            at = newer;
        }
    }
    void freezeOldest(const VXContainerStrike* keep, VXGivenUpChildren& givenUp)
    {
        for (UseList* list : {&made, &thawed})
            freezeOldestOf(*list, list->limit, keep, givenUp);
    }
};

VXContainerStrike::~VXContainerStrike()
{
    VXFrozenRuns* frozen = nullptr;
    if (mayFreeze_) {
        VXThawedContainers& list = VXThawedContainers::shared();
        const std::lock_guard<std::mutex> guard(list.lock);
        list.unlink(this);
        frozen = frozen_;
        frozen_ = nullptr;
    }
    VXFrozenRuns::discard(frozen);
}

void VXContainerStrike::allowFreezingChildren()
{
    mayFreeze_ = true;
    useChildren(false);
}

VXChildrenInUse::VXChildrenInUse(const VXContainerStrike& container)
    : container_(&container)
{
    if (container.mayFreeze_)
        container.useChildren(true);
    // Only now: children made again from their block are in a vector of their own.
    children_ = container.strikes_ ? container.strikes_.get() : &VXContainerStrike::noChildren();
}

VXChildrenInUse::~VXChildrenInUse()
{
    if (container_->mayFreeze_)
        container_->holds_.fetch_sub(1, std::memory_order_release);
}

void VXContainerStrike::useChildren(bool hold) const
{
    VXGivenUpChildren givenUp;
    {
        VXThawedContainers& list = VXThawedContainers::shared();
        const std::lock_guard<std::mutex> guard(list.lock);
        if (childrenAreFrozen()) {
            // The block stays for freezing the children again.
            strikes_ = std::make_unique<std::vector<pf::Ref<VXStrike>>>(frozen_->thaw());
            ++list.thaws;
            list.putFirst(this, VXThawedContainers::kThawed);
        } else {
            list.putFirst(this, useList_ == VXThawedContainers::kThawed ? VXThawedContainers::kThawed
                                                                        : VXThawedContainers::kMade);
        }
        if (hold)
            holds_.fetch_add(1, std::memory_order_relaxed);
        list.freezeOldest(this, givenUp);
    }
}

bool VXContainerStrike::freezeChildren()
{
    if (!mayFreeze_)
        return false;
    VXGivenUpChildren givenUp;
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    return list.freeze(this, givenUp);
}

void VXFreezeLinesJustMade()
{
    VXGivenUpChildren givenUp;
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    list.freezeOldestOf(list.made, 0, nullptr, givenUp, true);
}

bool VXContainerStrike::placeFrozenChildrenFrom(pf::Point start)
{
    if (!mayFreeze_)
        return false;
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    if (!childrenAreFrozen())
        return false;
    VXFrozenRuns* placed = VXFrozenRuns::placedFrom(frozen_, start);
    if (!placed)
        return false;
    frozen_ = placed;
    return true;
}

VXContainerStrike::ThawedLimits VXContainerStrike::thawedLimits()
{
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    return {list.made.limit, list.thawed.limit};
}

void VXContainerStrike::setThawedLimits(ThawedLimits limits)
{
    VXGivenUpChildren givenUp;
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    list.made.limit = limits.made;
    list.thawed.limit = limits.thawed;
    list.freezeOldest(nullptr, givenUp);
}

uint64_t VXContainerStrike::thawCount()
{
    VXThawedContainers& list = VXThawedContainers::shared();
    const std::lock_guard<std::mutex> guard(list.lock);
    return list.thaws;
}
