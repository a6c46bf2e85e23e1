#pragma once
// A strike that holds other strikes: the words of a line, the lines of a
// stack. It places nothing itself; it passes drawing, hit tests, selection,
// character positions and PDF anchors down to its children, turning its own
// coordinates and offsets into theirs. Children keep their logical ranges
// relative to the container's logical start and their bounds relative to
// its origin.

#include "strikes/base/VXStrike.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class VXFrozenRuns;
class VXContainerStrike;

// A container's children held in use: they are not frozen while this lives
// (a drawing may go down through text boxes within text boxes, using many
// other containers meanwhile).
class VXChildrenInUse {
public:
    explicit VXChildrenInUse(const VXContainerStrike& container);
    ~VXChildrenInUse();
    VXChildrenInUse(const VXChildrenInUse&) = delete;
    VXChildrenInUse& operator=(const VXChildrenInUse&) = delete;

    const std::vector<pf::Ref<VXStrike>>& all() const { return *children_; }
    auto begin() const { return children_->begin(); }
    auto end() const { return children_->end(); }
    size_t size() const { return children_->size(); }
    bool empty() const { return children_->empty(); }
    const pf::Ref<VXStrike>& operator[](size_t index) const { return (*children_)[index]; }
    const pf::Ref<VXStrike>& front() const { return children_->front(); }
    const pf::Ref<VXStrike>& back() const { return children_->back(); }

private:
    const VXContainerStrike* container_;
    const std::vector<pf::Ref<VXStrike>>* children_;
};

class VXContainerStrike : public VXStrike {
public:
    // Takes the children over.
    VXContainerStrike(std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange);
    ~VXContainerStrike() override;
    VXContainerStrike(const VXContainerStrike&) = delete;
    VXContainerStrike& operator=(const VXContainerStrike&) = delete;

    // The children, made again first when they were kept frozen. They stay
    // while the caller works on them and on a few other containers; a walk
    // that may go through many holds them with children().
    const std::vector<pf::Ref<VXStrike>>& strikes() const
    {
        if (mayFreeze_)
            useChildren(false);
        return strikes_ ? *strikes_ : noChildren();
    }
    VXChildrenInUse children() const { return VXChildrenInUse(*this); }

    // Containers that allow it keep their children as bytes (VXFrozenRuns)
    // while out of use, and make them again when used: a book's pages hold
    // almost all their lines out of use. Children are frozen once this many
    // other containers were made after them (made), or, once made again,
    // once this many others were made again after them (thawed).
    struct ThawedLimits {
        size_t made = 0;
        size_t thawed = 0;
    };
    static ThawedLimits thawedLimits();
    static void setThawedLimits(ThawedLimits limits);
    // Freezes the children now; false when they cannot be frozen exactly.
    bool freezeChildren();
    bool childrenAreFrozen() const { return frozen_ != nullptr && !strikes_; }
    // Frozen children given the origins of a placement in visual order from
    // start, as they would have laid out there, without being made again;
    // false (nothing changed) when they are not frozen or their block keeps
    // each origin.
    bool placeFrozenChildrenFrom(pf::Point start);
    // How often children were made again, for benchmarks.
    static uint64_t thawCount();

    void layout() override;
    void drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                    VXRenderingDelegate* delegate) override;
    void drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                              VXRenderingDelegate* delegate) override;
    pf::Point getCharacterEdgePosition(VXCharacterEdge edge) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool leadingEdge,
                                                             bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    VXStrike* strikeAtOffset(uint64_t offset) override;
    VXLineStrike* lineStrikeAtOffset(uint64_t offset) override;
    uint64_t lineIndexForOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeForLineIndex(uint64_t index) override;
    void clearSpellingMarksRendering() override;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    QString firstPDFDestination() const override;
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                             VXRenderingDelegate* delegate) override;
    void renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes, pf::MutableArray* renderings,
                                         pf::Point translation) override;
    // Only the translation's y moves: the dots stand at the caller's x.
    void renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart, uint64_t offset,
                                     int64_t offsetCorrection, pf::Ref<pf::MutableArray>& indicators) override;

    const char* className() const override { return "VXContainerStrike"; }

protected:
    // Lets the children be frozen while the container is out of use.
    void allowFreezingChildren();

    // The index of the first child whose logical range holds the local offset.
    std::optional<size_t> childIndexHoldingLocalOffset(uint64_t local) const;
    uint64_t localOffset(uint64_t offset) const { return offset > logicalOffset() ? offset - logicalOffset() : 0; }

private:
    friend class VXThawedContainers;
    friend class VXChildrenInUse;
    // Makes the children again if frozen, counts them as used, and holds
    // them in use when asked.
    void useChildren(bool hold) const;

    void drawChildren(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                      VXRenderingDelegate* delegate, bool background);

    static const std::vector<pf::Ref<VXStrike>>& noChildren();

    // The children while they are in use, none while they are frozen (or
    // when there are none): a book's lines are almost all frozen, and keep
    // one pointer here rather than an empty vector.
    mutable std::unique_ptr<std::vector<pf::Ref<VXStrike>>> strikes_;
    mutable VXFrozenRuns* frozen_ = nullptr;   // kept while the children are made again
    // The container's place among those in use, the latest first (see
    // thawedLimits): a slot number rather than two links, since a book keeps
    // every line and only a few hundred are ever in a list.
    mutable uint32_t useSlot_ = 0;
    mutable uint8_t useList_ = 0;   // which list (VXThawedContainers)
    mutable bool mayFreeze_ = false;
    mutable std::atomic<uint16_t> holds_{0};   // VXChildrenInUse of the children
};
