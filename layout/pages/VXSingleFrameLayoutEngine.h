#pragma once
// Lays a text into one frame of a given width and unbounded height: headers
// and footers, note texts, table cells, text boxes and the small previews
// and fields of the interface. Lines come from a line provider one after
// another and are stacked top to bottom; there are no columns, pages,
// breaks, keeps or notes to place. The only thing the frame avoids is the
// text's own wrapped inline objects, which it places without a height limit.
// A width of 0 or less sets each paragraph on one unbounded line.
//
// The results: the lines themselves, line chunks for a note's text, the
// frame's height, the first paragraph's height, the union of what the lines
// hold (their content flags) and the renderings of the placed objects.

#include "document/flow/VXPageInfoProvider.h"
#include "layout/engine/VXColumnWrappingZones.h"
#include "layout/engine/VXWrappableInlinesContainer.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/notes/VXNoteState.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>

class VXLineStrike;

class VXSingleFrameLayoutEngine : public pf::Object {
public:
    // The largest single-precision value: the width of a line that never ends.
    static constexpr double UnboundedWidth = 3.4028234663852886e38;

    // The page information (or none) gives the page numbers of fields.
    static pf::Ref<VXSingleFrameLayoutEngine> initWithFrameWidthLineProviderPageInfoProvider(
        double frameWidth, VXLineProviderImp* lineProvider, VXPageInfoProvider* pageInfoProvider);

    // The height the text needs in a frame of the width, laid out with no
    // document around it (no owner, variables, notes or page).
    static double frameHeightForTextFrameWidth(const pf::AttributedString* text, double frameWidth);

    void setUseOldStyleLineSpacing(bool on) { useOldStyleLineSpacing_ = on; }

    // Lays out the whole text of the provider; the note state may be none.
    void runLayout(VXNoteState* noteState);
    void startColumn();
    void pushLineLineFlagsLineHeight(VXLineStrike* line, uint32_t flags, double height);
    pf::Ref<VXLineWrappingZones> probeForWrappingZoneHeight(double top, double height) const;
    // Places the line's wrapped objects not placed yet; answers whether any was.
    bool handleWrappableInlinesWithLineLineFlagsLineOffset(VXLineStrike* line, uint32_t flags, uint64_t offset);

    // ---- results
    // The lines, top to bottom; the engine keeps none after.
    pf::Ref<pf::MutableArray> detacheLines();
    const pf::MutableArray* lines() const { return lines_.get(); }
    // Each line its own chunk, except that the lines beside wrapped objects
    // move with them as one chunk.
    pf::Ref<pf::Array> buildLineChunks() const;
    // A rendering of each placed object; none without objects.
    pf::Ref<pf::Array> renderedWrappableInlines() const;
    double frameHeight() const;
    double verticalAdvance() const { return verticalAdvance_; }
    double firstParagraphHeight() const { return firstParagraphHeight_; }
    uint32_t lineFeatureFlagsUnion() const { return lineFeatureFlagsUnion_; }
    uint64_t frameCharacterCount() const { return frameCharacterCount_; }
    bool singleLineMode() const { return singleLineMode_; }

    const char* className() const override { return "VXSingleFrameLayoutEngine"; }

    // Use initWithFrameWidthLineProviderPageInfoProvider; public only for pf::make.
    VXSingleFrameLayoutEngine(double frameWidth, VXLineProviderImp* lineProvider, VXPageInfoProvider* pageInfoProvider);

private:
    double measureLine(VXLineStrike* line) const;

    double frameWidth_;
    pf::Ref<VXLineProviderImp> lineProvider_;
    VXPageInfoProvider* pageInfoProvider_;   // not owned
    pf::Ref<pf::MutableArray> lines_;
    double verticalAdvance_ = 0;
    bool insideFirstParagraph_ = false;
    double firstParagraphHeight_ = 0;
    double previousSpaceAfter_ = 0;
    uint64_t frameCharacterCount_ = 0;
    pf::Ref<VXWrappableInlinesContainer> wrappingInlines_;
    pf::Ref<VXColumnWrappingZones> wrappingZones_;
    uint64_t lastWrappableInlineOffsetPlusOne_ = 0;
    uint32_t lineFeatureFlagsUnion_ = 0;
    bool singleLineMode_ = false;
    bool useOldStyleLineSpacing_ = false;
};
