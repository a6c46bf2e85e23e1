#pragma once
// The system's font: one object per PostScript name, shared through the font
// manager. It maps characters to glyphs through its own reading of the
// font's cmap, keeps advance tables in em and in design units, applies
// TrueType kerning and tracking, hands its tables to the OpenType shaping
// code as bounds-checked spans, and draws positioned glyphs with tab leaders
// and kashida fill.
//
// Every derived table is built on first use and kept for the font's life.
// Fonts are used on one thread at a time (the main thread in the program).

#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/fonts/VXFontTableSpan.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "typesetting/fonts/VXKern.h"
#include "typesetting/fonts/VXPlatformFont.h"
#include "typesetting/fonts/VXUnicodeTable.h"

#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Special glyph codes of the glyph generator that draw as tab leaders.
inline constexpr uint16_t VXEllipsisLeaderGlyph = 0xFFEE;
inline constexpr uint16_t VXUnderlineLeaderGlyph = 0xFFEF;
inline constexpr uint16_t VXBulletLeaderGlyph = 0xFFF0;
inline constexpr uint16_t VXStarLeaderGlyph = 0xFFF1;
inline constexpr uint16_t VXDashLeaderGlyph = 0xFFF2;
inline constexpr uint16_t VXDotLeaderGlyph = 0xFFF3;

// Render option: draw glyphs at all (off while only measuring).
inline constexpr int32_t VXRenderOptionDrawGlyphs = 0x4;
// Glyph effect: the run is stretched with kashidas.
inline constexpr uint8_t VXGlyphEffectKashida = 0x2;

// One glyph as a strike hands it to its font for drawing: the advance of a
// base glyph (x), or a mark's offset from its base; offsets in points.
struct VXFontDrawnGlyph {
    uint16_t glyphID = 0;
    double x = 0;
    double y = 0;
    double trackingExtra = 0;
    bool insideCluster = false;
};

class VXFont : public VXGlypher {
public:
    // The installed font of that PostScript name; none when it is not
    // installed. A font whose file has no glyphs exists but has none: it
    // answers no glyph everywhere, zero metrics and no kerning.
    static pf::Ref<VXFont> initWithPostscriptName(const QString& postscriptName);
    static pf::Ref<VXFont> initWithPlatformFont(pf::Ref<VXPlatformFont> platformFont, const QString& postscriptName);
    ~VXFont() override;

    uint16_t numOfGlyphs() const { return numOfGlyphs_; }
    uint16_t getUnitsPerEM() const { return unitsPerEM_; }
    const QString& postscriptName() const { return postscriptName_; }
    VXPlatformFont* platformFont() const { return platformFont_.get(); }

    // The bytes of one of the font's tables (GSUB, GPOS, GDEF, kern, …),
    // valid while the font lives; empty when it has none.
    VXFontTableSpan tableSpan(uint32_t tag) const;

    // The cmap lookup table; a font without a usable cmap gets a table that
    // answers no glyph.
    VXUnicodeTable* unicodeTable();
    // The glyph of a code point; 0xFFFF when the font has none.
    uint16_t getGlyphID(uint32_t codePoint) override;
    uint16_t spaceGlyph();
    // The glyph of a PostScript glyph name; 0xFFFF when the font has none.
    uint16_t glyphWithName(const QString& name) const;

    // Advance per glyph in em (with Hebrew points set to zero width where
    // the font gives them width); empty without a platform font.
    const std::vector<double>& widthsTable();
    const std::vector<uint16_t>& designUnitsWidths();
    const VXKern* kernTable();
    const VXFontMetrics& metrics() override;
    // The face the glyphs are drawn with; none without a platform font.
    pf::FontFace* getCGFont() const;

    // Advance of a glyph in em: from the widths table for a real glyph,
    // the special width for a glyph generator code.
    double getGlyphWidth(uint16_t glyph);
    static double getSpecialGlyphWidth(uint16_t glyph);
    // Design-unit advance; special codes take their em width × unitsPerEM.
    int64_t getDesignGlyphWidth(uint16_t glyph);

    // 4 for an OpenType font (GSUB or GPOS), else 0; the default OpenType
    // script (0 for none) through defaultScript when it is given.
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isOpenType();
    uint32_t defaultOpentypeScript();

    // Regular positioning of glyph records of the glyph generator (the
    // fields named as there): advances in points with kerning and tracking
    // (thousandths of an em). Defined below.
    template <class Glyph> void positionGlyphs(Glyph* glyphs, uint64_t count, int64_t tracking);
    // Pen positions in design units before OpenType positioning adjusts
    // them; answers the final pen position.
    template <class Glyph> int64_t positionOTGlyphs(Glyph* glyphs, uint64_t count, int64_t tracking, bool rtl);

    void setupLeaderGlyphs();
    void setupKashidaGlyph();
    uint16_t kashidaGlyphID();
    double kashidaAdvance();
    // The leader glyph of a leader code and its em advance (glyph 0 and 1.0
    // for other codes).
    void leaderGlyph(uint16_t leaderCode, uint16_t* glyph, double* advance);

    // Where the copies of a leader glyph of the given step go in a tab: as
    // many whole steps as fit, ending flush at the tab stop (left to right)
    // or starting at the tab's start (right to left).
    static std::vector<double> tabLeaderPositions(double xPos, double tabWidth, double step, bool isRTL);
    // Draws copies of a leader glyph that fill a tab of the given width.
    void drawTabLeader(uint16_t leaderCode, double xPos, double yPos, double tabWidth, double scale, bool isRTL,
                       pf::GraphicsContext* context);
    // Draws a run of glyphs as the drawing says, with these glyphs in place
    // of the drawing's (its count is theirs). On screen, the marks of
    // invisible characters that the view options (VXShowInvisible…) ask for
    // are drawn after the glyphs.
    void drawGlyphs(const VXFontDrawnGlyph* glyphs, const VXGlyphDrawing& drawing, uint32_t viewOptions = 0);
    // The glypher drawing of a strike's glyphs: the run above.
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    // The baseline positions drawGlyphs gives the glyphs, in the order it
    // draws them (reversed for right to left).
    static std::vector<pf::Point> placeGlyphs(const VXFontDrawnGlyph* glyphs, uint64_t count, pf::Point atPoint,
                                              bool rtl, double previousBaseWidth, double kashidaExtension);

    QString description() const override;
    const char* className() const override { return "VXFont"; }

private:
    VXFont(pf::Ref<VXPlatformFont> platformFont, QString postscriptName);
    int16_t kernPair(uint16_t left, uint16_t right);
    template <class Width> void zeroHebrewPointWidths(std::vector<Width>& widths);
    void checkOpenType();

    pf::Ref<VXPlatformFont> platformFont_;
    uint16_t numOfGlyphs_ = 0;
    VXUnicodeTable* cmap_ = nullptr;
    uint16_t spaceGlyph_ = VXNoGlyph;
    bool gotWidths_ = false;
    std::vector<double> widthsTable_;
    bool gotDesignWidths_ = false;
    std::vector<uint16_t> designUnitsWidths_;
    uint16_t unitsPerEM_ = 2048;
    VXFontMetrics metrics_;
    bool gotMetrics_ = false;
    QString postscriptName_;
    bool gotLeaderGlyphs_ = false;
    uint16_t dotGlyphID_ = 0, dashGlyphID_ = 0, starGlyphID_ = 0, bulletGlyphID_ = 0, underlineGlyphID_ = 0,
             elipsisGlyphID_ = 0;
    double dotAdvance_ = 1, dashAdvance_ = 1, starAdvance_ = 1, bulletAdvance_ = 1, underlineAdvance_ = 1,
           elipsisAdvance_ = 1;
    uint16_t kashidaGlyphID_ = 0xFFFF;
    double kashidaAdvance_ = 1;
    bool checkedIsOpentype_ = false;
    bool isOpenType_ = false;
    uint32_t defaultOpentypeScript_ = 0;
    std::unique_ptr<VXKern, void (*)(VXKern*)> kern_{nullptr, VXKern_Dispose};
};

// The script tags of an OpenType GSUB or GPOS table's script list.
std::vector<uint32_t> VXOpenTypeScriptTags(VXFontTableSpan table);

template <class Glyph> void VXFont::positionGlyphs(Glyph* glyphs, uint64_t count, int64_t tracking)
{
    widthsTable();
    const bool kerning = VXKern_Valid(kernTable());
    double carried = 0;
    for (uint64_t i = 0; i < count; ++i) {
        Glyph& glyph = glyphs[i];
        const double width = getGlyphWidth(glyph.fGlyphGID) * glyph.fGlyphScale;
        double adjustment = 0;
        if (kerning && i + 1 < count && glyphs[i + 1].fGlyphDirLevel == glyph.fGlyphDirLevel) {
            const uint16_t next = glyphs[i + 1].fGlyphGID;
            // In right-to-left text the glyph after this one stands to its left.
            const int16_t kern = (glyph.fGlyphDirLevel & 1) ? kernPair(next, glyph.fGlyphGID)
                                                            : kernPair(glyph.fGlyphGID, next);
            adjustment = kern * glyph.fGlyphScale / unitsPerEM_;
        }
        if (glyph.fOffsetInsideCluster == 0) {
            if (width > 0 && tracking != 0)
                adjustment += glyph.fGlyphScale * double(tracking) / 1000.0;
            if (adjustment < 0 && width + adjustment < 0)
                adjustment = -width;   // an advance never becomes negative
            carried = adjustment;
        }
        glyph.fGlyphTrackingExtra.fFloat = carried;
        glyph.fGlyphX.fFloat = width + adjustment;
        glyph.fGlyphY.fFloat += glyph.fGlyphYExtra;
    }
}

template <class Glyph> int64_t VXFont::positionOTGlyphs(Glyph* glyphs, uint64_t count, int64_t tracking, bool rtl)
{
    const std::vector<uint16_t>& widths = designUnitsWidths();
    int64_t sum = 0;
    if (tracking == 0) {
        for (uint64_t i = 0; i < count; ++i) {
            const uint16_t glyph = glyphs[i].fGlyphGID;
            const int64_t width =
                glyph < numOfGlyphs_ && glyph < widths.size() ? widths[glyph] : getDesignGlyphWidth(glyph);
            if (rtl)
                sum -= width;
            glyphs[i].fGlyphX.fInt = sum;
            glyphs[i].fGlyphY.fInt = 0;
            glyphs[i].fGlyphTrackingExtra.fInt = 0;
            if (!rtl)
                sum += width;
        }
        return sum;
    }
    const int64_t step = tracking * int64_t(unitsPerEM_) / 1000;
    int64_t extra = 0;
    for (uint64_t i = 0; i < count; ++i) {
        Glyph& glyph = glyphs[i];
        if (glyph.fOffsetInsideCluster == 0) {
            const int64_t width = getDesignGlyphWidth(glyph.fGlyphGID);
            if (width <= 0)
                extra = 0;
            else if (tracking * int64_t(unitsPerEM_) < -999 && width < -step)
                extra = -width;
            else
                extra = step;
            if (rtl) {
                sum -= width + extra;
                glyph.fGlyphX.fInt = sum;
            } else {
                glyph.fGlyphX.fInt = sum;
                sum += width + extra;
            }
        } else {
            glyph.fGlyphX.fInt = sum;
        }
        glyph.fGlyphY.fInt = 0;
        glyph.fGlyphTrackingExtra.fInt = extra;
    }
    return sum;
}
