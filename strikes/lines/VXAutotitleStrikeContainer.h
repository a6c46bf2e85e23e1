#pragma once
// The text of an autotitle in a line. Its title part is what the views
// address as a text of its own: hit tests and selections are clipped to it.

#include "strikes/lines/VXInlineStrikeContainer.h"

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <QString>

// No title: the location of a title range.
inline constexpr uint64_t VXAutotitleNoTitle = ~uint64_t(0);

class VXAutotitleStrikeContainer : public VXInlineStrikeContainer, public VXXRefTargetRendering {
public:
    // titleRange's location is VXAutotitleNoTitle when there is no title;
    // otherwise it is kept one longer, so that the place after the title's
    // last character belongs to it.
    static pf::Ref<VXAutotitleStrikeContainer> initWithGlyphArrayNoCopy(
        VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, pf::Range titleRange,
        const QString& xRefTargetID, pf::Ref<pf::Object> kimboaInfo, uint64_t autotitleIdentification,
        pf::Ref<pf::Object> renderingInfo, int32_t marker);

    pf::Range titleRange() const { return titleRange_; }
    bool hasTitle() const { return titleRange_.location != VXAutotitleNoTitle; }
    uint64_t autotitleIdentification() const { return autotitleIdentification_; }
    pf::Object* renderingInfo() const { return renderingInfo_.get(); }
    int32_t marker() const { return marker_; }
    QString xRefTargetID() const override { return xRefTargetID_; }
    // The title's destinations, a strike's height over the baseline point.
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    bool setKimboaInfo(pf::Ref<pf::Object> info) override;
    int32_t xRefItemType() const override { return 4; }
    pf::Object* autotitleRenderingInfo() const override { return renderingInfo_.get(); }

    uint64_t containerLogicalOffset() override;
    uint64_t containerLogicalLength() override;
    using VXInlineStrikeContainer::hitTestContainerPoint;
    VXCharacterEdge hitTestContainerPoint(pf::Point point, bool adjustForClick) override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRange(pf::Range range, bool leadingEdge,
                                                                   bool unifyHeight) override;
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffset(uint64_t offset, int64_t* offsetCorrection, int64_t* lengthCorrection) override;

    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    // The owner's zones over the text.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXAutotitleStrikeContainer"; }

    VXAutotitleStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel);

private:
    // The part of the inner line the title covers, in the line's offsets.
    pf::Range titleOverlap();

    pf::Range titleRange_{VXAutotitleNoTitle, 0};
    uint64_t autotitleIdentification_ = 0;
    pf::Ref<pf::Object> renderingInfo_;
    QString xRefTargetID_;
    pf::Ref<pf::Object> kimboaInfo_;
    int32_t marker_ = 0;
};
