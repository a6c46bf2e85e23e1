#pragma once
// A bookmark in a line: no width; on screen a small lollipop that stands as
// high as the text, which a click hits on its own.

#include "strikes/glyphers/VXPlaceholderGlypher.h"

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/objects/VXBookmark.h"

class VXBookmarkRendering : public VXPlaceholderGlypher, public VXXRefTargetRendering, public VXBookmarkRenderingObject {
public:
    static pf::Ref<VXBookmarkRendering> initWithBookmarkObject(pf::Ref<VXBookmark> bookmark,
                                                               const VXFontMetrics& metrics, int32_t marker);

    VXBookmark* bookmarkObject() const override { return bookmark_.get(); }
    int32_t marker() const { return marker_; }
    QString xRefTargetID() const override;
    int32_t xRefItemType() const override { return 3; }
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    bool setKimboaInfo(pf::Ref<pf::Object> info) override;

    uint32_t glypherFlags(uint32_t* defaultScript) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    bool hitTestPoint(pf::Point point, pf::Point origin, double scale, bool rtl) override;
    // The bookmark's destination, at the top of its mark over the baseline point.
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    // An arrow over the mark's square.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;
    // The square around the mark's head that clicks hit, for the baseline point.
    pf::Rect markSquare(pf::Point origin, double scale);

    const char* className() const override { return "VXBookmarkRendering"; }

    // Use initWithBookmarkObject; public only for pf::make.
    VXBookmarkRendering(pf::Ref<VXBookmark> bookmark, const VXFontMetrics& metrics, int32_t marker);

private:
    pf::Ref<VXBookmark> bookmark_;
    pf::Ref<pf::Object> kimboaInfo_;
    int32_t marker_;
};

// Draws the bookmark mark: a stem from the baseline point up to a round
// head whose top is at the height of the text.
void Lollypop_DrawInContext(pf::GraphicsContext* context, pf::Point baselinePoint, double height, double headDiameter);
