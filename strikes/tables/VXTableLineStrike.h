#pragma once
// The line of a table row group: one glyph, the row group's rendering. It
// has no slop, spacing or keep options of its own; its height is the
// group's (with the header rows it repeats when it starts a column, and
// the extra that keeps the text after the table on a fixed line pitch). It
// selects and hit-tests as one character standing for the whole group.

#include "strikes/lines/VXLineStrike.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

class VXTableLineStrike : public VXLineStrike {
public:
    // The words hold the row group's glyph; the setup's spacing, keep and
    // wrap values are left out, and the flags gain the table line's.
    static pf::Ref<VXTableLineStrike> initWithWordsNoCopy(std::vector<pf::Ref<VXStrike>> words,
                                                          const VXLineStrikeSetup& setup);
    // The row group rendering among the words; none.
    static VXNewTableRowGroupRendering* rowGroupRenderingOfWords(const std::vector<pf::Ref<VXStrike>>& words);

    VXNewTableRowGroupRendering* renderedTable() const { return renderedTable_; }
    bool isTableLineStrike() const override { return true; }
    void getLeftSlop(double* leftSlop, double* rightSlop) const override;
    double heightRoundingExtra() const { return heightRoundingExtra_; }
    void setHeightRoundingExtra(double extra) { heightRoundingExtra_ = extra; }

    // Not meant for table lines (logged), but applied.
    void setLineHeight(double height) override;
    double calcLineHeight(bool firstInColumn, double previousSpaceAfter, bool oldStyle) const override;
    double calcAndSetLineHeight(bool firstInColumn, VXDivider* divider, double previousSpaceAfter,
                                bool oldStyle) override;

    void drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                    VXRenderingDelegate* delegate) override;
    std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool leadingEdge,
                                                             bool unifyHeight) const override;
    VXCharacterEdge hitTestStrike(pf::Point point, bool adjustForClick) const override;
    void clearSpellingMarksRendering() override;
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
        int64_t offsetTranslation) override;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXTableLineStrike"; }

    // Use initWithWordsNoCopy; public only for pf::make.
    VXTableLineStrike(std::vector<pf::Ref<VXStrike>> words, const VXLineStrikeSetup& setup,
                      VXNewTableRowGroupRendering* renderedTable);

private:
    double headerHeight(bool firstInColumn) const;

    VXNewTableRowGroupRendering* renderedTable_;   // kept by the line's word
    double heightRoundingExtra_ = 0;
};
