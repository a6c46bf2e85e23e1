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

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageInfoProvider.h"
#include "layout/wrap/VXColumnWrappingZones.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/notes/VXNoteState.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXAutotitleMap;
class VXLayoutProcessOwner;
class VXLineStrike;
class VXTextVariableProvider;
class VXVerticalStrikeCluster;

// What of a frame's text a caller with limited room cannot show: the lines
// are laid out all the same, and this says where the room ends among them.
struct VXFrameOverflow {
    size_t fittingLineCount = 0;   // the lines from the top whose bottoms lie within the room
    double fittingHeight = 0;      // those lines' heights together
    pf::Range overflowRange{0, 0};   // the characters of the lines below them; empty when all fit
    bool overflows = false;          // the frame (lines or wrapped objects) is higher than the room
};

// A text to set in a frame of its own: the width, what resolves its
// autotitles, variables, page numbers and notes (each may be none), and
// where the renderings of its placed objects and the frame's height go
// (either may be null).
struct VXFrameTextLayout {
    const pf::AttributedString* text = nullptr;
    double frameWidth = 0;
    VXAutotitleMap* autotitleMap = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXPageInfoProvider* pageInfoProvider = nullptr;
    VXNoteState* noteState = nullptr;
    bool doAutotitlesInTables = false;
    pf::Ref<pf::Array>* wrappableInlines = nullptr;
    double* frameHeight = nullptr;
    bool expandStoryPointsInline = false;
};

class VXSingleFrameLayoutEngine : public pf::Object {
public:
    // The largest single-precision value: the width of a line that never ends.
    static constexpr double UnboundedWidth = 3.4028234663852886e38;

    // The page information (or none) gives the page numbers of fields.
    static pf::Ref<VXSingleFrameLayoutEngine> initWithFrameWidthLineProviderPageInfoProvider(
        double frameWidth, VXLineProviderImp* lineProvider, VXPageInfoProvider* pageInfoProvider);
    // The same over a line provider of its own made from the parameters, for
    // callers above layout that need no provider of their own.
    static pf::Ref<VXSingleFrameLayoutEngine> initWithFrameWidthLineProviderParametersPageInfoProvider(
        double frameWidth, const VXLineProviderParameters& parameters, VXPageInfoProvider* pageInfoProvider);

    // The height the text needs in a frame of the width, laid out with no
    // document around it (no owner, variables, notes or page).
    static double frameHeightForTextFrameWidth(const pf::AttributedString* text, double frameWidth);

    // Sets the text in a frame of the width with a provider of its own (no
    // line cache, note streams or cross-references) and answers the frame
    // strike, none for an empty text. The renderings of the placed objects
    // and the frame's height are stored where asked.
    static pf::Ref<VXVerticalStrikeCluster>
    layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
        const VXFrameTextLayout& layout);

    void setUseOldStyleLineSpacing(bool on) { useOldStyleLineSpacing_ = on; }

    // Lays out the whole text of the provider; the note state may be none.
    void runLayout(VXNoteState* noteState);
    void startColumn();
    void pushLineLineFlagsLineHeight(VXLineStrike* line, uint32_t flags, double height);
    pf::Ref<VXLineWrappingZones> probeForWrappingZoneHeight(double top, double height) const;
    // Places the line's wrapped objects not placed yet; answers whether any was.
    bool handleWrappableInlinesWithLineLineFlagsLineOffset(VXLineStrike* line, uint32_t flags, uint64_t offset);

    // ---- results
    // The lines stacked in one strike, laid out, over the characters
    // {0, frameCharacterCount}; none without lines. The lines go to the
    // strike: the engine keeps none after.
    pf::Ref<VXVerticalStrikeCluster> buildFrameStrike();
    // Where a room of the height ends among the lines. The lines' heights
    // are kept apart from the lines, so this still answers after they were
    // given away. A negative room, or one of no number, holds no line.
    VXFrameOverflow overflowInRoomHeight(double roomHeight) const;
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

    struct PushedLine {
        double height;
        uint64_t length;
    };

    double frameWidth_;
    pf::Ref<VXLineProviderImp> lineProvider_;
    VXPageInfoProvider* pageInfoProvider_;   // not owned
    pf::Ref<pf::MutableArray> lines_;
    std::vector<PushedLine> pushedLines_;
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
