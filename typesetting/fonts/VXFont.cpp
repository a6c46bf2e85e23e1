/*
 * Wraps a platform font, builds its character map, widths, kerning and metrics on first use, and
 * draws glyph runs with it. For a run, drawGlyphs copies the glyphs, placeGlyphs turns advances
 * into positions, and the same positions then serve the glyphs, the kashidas, the tab leaders and
 * the on-screen marks. Glyph numbers from numOfGlyphs_ upwards are special codes that have a width
 * or a meaning but no outline in the font. The lazy getters fill their fields without taking a
 * lock, so the first calls on one font must not overlap.
 */
#include "typesetting/fonts/VXFont.h"

#include "typesetting/fonts/VXInvisibleCharacterMarks.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "foundation/cache/VXBufferCache.h"
#include "typesetting/fonts/VXFontTables.h"
#include "foundation/logging/VXLog.h"
#include "unicode/database/VXUDB.h"

#include "pf/Format.h"

#include <cmath>
#include <mutex>

namespace {

// The pools of drawing buffers, one buffer each: glyphs and positions of a
// run, of its tab leaders and of its kashidas.
constexpr uint32_t kGlyphPool = VXFontTag("fogb");
constexpr uint32_t kPositionPool = VXFontTag("fopb");
// Leaders need pools of their own: drawGlyphs still holds the buffers of the first two pools while
// it calls drawTabLeader, and each pool has a single buffer.
constexpr uint32_t kLeaderGlyphPool = VXFontTag("lead");
constexpr uint32_t kLeaderPositionPool = VXFontTag("leap");
constexpr uint32_t kKashidaGlyphPool = VXFontTag("kash");
constexpr uint32_t kKashidaPositionPool = VXFontTag("kasp");

// Called from initWithPlatformFont, so the pools are set up before a font made there can draw.
// Later calls do nothing.
void configureBufferPools()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (uint32_t pool : {kGlyphPool, kPositionPool, kLeaderGlyphPool, kLeaderPositionPool, kKashidaGlyphPool,
                              kKashidaPositionPool})
            bc_configure(pool, 1);
    });
}

// A buffer borrowed from a pool for one drawing. When the pool gives none
// (another drawing holds it for too long), the drawing still happens, from
// a buffer of its own.
template <class T> class DrawingBuffer {
public:
    // No constructor is run on pool memory and it is not cleared here, so T has to be plain data
    // and the user must write every element before reading it. The count is in elements, the
    // pool's size in bytes.
    DrawingBuffer(uint32_t pool, size_t count) : pool_(pool)
    {
        borrowed_ = static_cast<T*>(bc_get(count * sizeof(T), pool));
        if (!borrowed_) {
            VXLog_imp(1, "VXFont: no drawing buffer from pool %x; drawing from a private one", int(pool));
            own_.resize(count);
        }
    }
    ~DrawingBuffer()
    {
        if (borrowed_)
            bc_release(borrowed_, pool_);
    }
    // A copy would release the same borrowed buffer a second time.
    DrawingBuffer(const DrawingBuffer&) = delete;
    DrawingBuffer& operator=(const DrawingBuffer&) = delete;
    T* data() { return borrowed_ ? borrowed_ : own_.data(); }
    T& operator[](size_t i) { return data()[i]; }

private:
    uint32_t pool_;
    T* borrowed_ = nullptr;
    std::vector<T> own_;
};

// Relies on the leader codes filling one range, with the ellipsis lowest and the dot highest.
bool isLeaderCode(uint16_t glyph)
{
    return glyph >= VXEllipsisLeaderGlyph && glyph <= VXDotLeaderGlyph;
}

// The order matters only for ties: setupKashidaGlyph takes the narrowest of these glyphs, and the
// earlier name wins between equal widths.
const char* const kKashidaGlyphNames[] = {
    "U0640ThreeQuart",   "U0640Quart", "U0640Half",         "kashidaautonosidebearingarabic",
    "u0640.kashidaAutoNoSidebearing", "u0640.kashidaAuto", "kashidaautoarabic", "afii57440",
    "tatweelarabic",
};

} // namespace

// Serves both GSUB and GPOS, whose headers hold the offset of the script list at byte 4. The list
// is a 16-bit count followed by 6-byte records, a 4-byte tag and a 2-byte offset, so record 2
// starts at byte 14. A list cut short yields the tags that fit in full.
std::vector<uint32_t> VXOpenTypeScriptTags(VXFontTableSpan table)
{
    std::vector<uint32_t> tags;
    if (!table.contains(0, 10))
        return tags;
    const VXFontTableSpan scriptList = table.from(table.u16(4));
    const uint16_t count = scriptList.u16(0);
    for (size_t i = 0; i < count && scriptList.contains(2 + 6 * i, 6); ++i)
        tags.push_back(scriptList.u32(2 + 6 * i));
    return tags;
}

pf::Ref<VXFont> VXFont::initWithPostscriptName(const QString& postscriptName)
{
    if (postscriptName.isEmpty())
        return nullptr;
    pf::Ref<VXPlatformFont> platformFont = VXPlatformFont::initWithPostscriptName(postscriptName);
    if (!platformFont)
        return nullptr;
    return initWithPlatformFont(std::move(platformFont), postscriptName);
}

// Accepts a null platform font. Methods such as tableSpan, getCGFont and glyphWithName test for it
// and answer with an empty span, null or VXNoGlyph.
pf::Ref<VXFont> VXFont::initWithPlatformFont(pf::Ref<VXPlatformFont> platformFont, const QString& postscriptName)
{
    configureBufferPools();
    return pf::Ref<VXFont>(new VXFont(std::move(platformFont), postscriptName));
}

VXFont::VXFont(pf::Ref<VXPlatformFont> platformFont, QString postscriptName)
    : platformFont_(std::move(platformFont)), postscriptName_(std::move(postscriptName))
{
    if (platformFont_) {
        numOfGlyphs_ = platformFont_->numberOfGlyphs();
        unitsPerEM_ = platformFont_->getUnitesPerEM();
    }
}

// The font owns cmap_ as a plain pointer, which is still null if no character was looked up.
VXFont::~VXFont()
{
    UnicodeTableDispose(cmap_);
}

QString VXFont::description() const
{
    return pf::stringWithFormat("<VXFont %@>", postscriptName_);
}

VXFontTableSpan VXFont::tableSpan(uint32_t tag) const
{
    return platformFont_ ? platformFont_->tableSpan(tag) : VXFontTableSpan();
}

pf::FontFace* VXFont::getCGFont() const
{
    return platformFont_ ? platformFont_->copyCGFont() : nullptr;
}

// Builds the map on first use and looks up the space in the same step. When the platform font
// yields no map, a table made from VXNoGlyph takes its place, so callers need no null test and the
// creation is not tried again.
VXUnicodeTable* VXFont::unicodeTable()
{
    if (!cmap_) {
        cmap_ = UnicodeTableCreate(platformFont_.get());
        if (!cmap_)
            cmap_ = UTAllocateSingleGIDTable(VXNoGlyph);
        spaceGlyph_ = UnicodeTableLookupGlyphID(cmap_, 0x0020);
    }
    return cmap_;
}

uint16_t VXFont::getGlyphID(uint32_t codePoint)
{
    return UnicodeTableLookupGlyphID(unicodeTable(), codePoint);
}

uint16_t VXFont::spaceGlyph()
{
    // Called for its side effect of setting spaceGlyph_.
    unicodeTable();
    return spaceGlyph_;
}

uint16_t VXFont::glyphWithName(const QString& name) const
{
    return platformFont_ ? platformFont_->glyphWithName(name) : VXNoGlyph;
}

template <class Width> void VXFont::zeroHebrewPointWidths(std::vector<Width>& widths)
{
    // Fonts that give Hebrew points an advance would push the letters apart;
    // a font whose qamats has width gets all its points at zero.
    const uint16_t qamats = getGlyphID(0x05B8);
    // The qamats is the probe for the whole font. If its glyph lies outside the table or has no
    // width, the widths are left as they are.
    if (qamats >= widths.size() || widths[qamats] == 0)
        return;
    for (uint32_t c = 0x0591; c <= 0x05C8; ++c) {
        const uint16_t glyph = getGlyphID(c);
        // The range also holds punctuation such as the maqaf, U+05BE, which is not a nonspacing
        // mark and must keep its width.
        if (VXUDB_ISNonSpacingMark(c) && glyph < widths.size())
            widths[glyph] = 0;
    }
}

// Advances in ems. The flag, not the size of the table, records that the work was done, so a font
// without widths is not asked again.
const std::vector<double>& VXFont::widthsTable()
{
    if (!gotWidths_) {
        gotWidths_ = true;
        if (platformFont_)
            widthsTable_ = platformFont_->getWidthTable();
        zeroHebrewPointWidths(widthsTable_);
    }
    return widthsTable_;
}

// The same advances in design units. The Hebrew points are zeroed here as well, or the two tables
// would disagree about them.
const std::vector<uint16_t>& VXFont::designUnitsWidths()
{
    if (!gotDesignWidths_) {
        gotDesignWidths_ = true;
        designUnitsWidths_ = GetDesignUnitsWidthTable(platformFont_.get());
        zeroHebrewPointWidths(designUnitsWidths_);
    }
    return designUnitsWidths_;
}

const VXKern* VXFont::kernTable()
{
    if (!kern_)
        kern_.reset(VXKern_New(tableSpan(VXFontTag("kern"))));
    return kern_.get();
}

int16_t VXFont::kernPair(uint16_t left, uint16_t right)
{
    return VXKern_Kern(kernTable(), left, right);
}

const VXFontMetrics& VXFont::metrics()
{
    if (!gotMetrics_) {
        gotMetrics_ = true;
        if (platformFont_)
            metrics_ = platformFont_->fontMetrics();
    }
    return metrics_;
}

// Widths in ems for codes that are not glyphs of the font; a code not listed takes no room.
double VXFont::getSpecialGlyphWidth(uint16_t glyph)
{
    switch (glyph) {
    case 0xFFE6: return 0.25;
    case 0xFFF5:
    case 0xFFF7: return 0.125;
    case 0xFFF6: return 0.04166;
    case 0xFFF8: return 1.0;
    case 0xFFF9: return 0.5;
    default: return 0;
    }
}

// A real glyph beyond the end of the width table gets 0 and is not looked up among the special
// codes.
double VXFont::getGlyphWidth(uint16_t glyph)
{
    if (glyph < numOfGlyphs_) {
        const std::vector<double>& widths = widthsTable();
        return glyph < widths.size() ? widths[glyph] : 0;
    }
    return getSpecialGlyphWidth(glyph);
}

int64_t VXFont::getDesignGlyphWidth(uint16_t glyph)
{
    if (glyph < numOfGlyphs_) {
        const std::vector<uint16_t>& widths = designUnitsWidths();
        if (glyph < widths.size())
            return widths[glyph];
        // Without hmtx the em advances stand in.
        return int64_t(getGlyphWidth(glyph) * unitsPerEM_);
    }
    return int64_t(getSpecialGlyphWidth(glyph) * unitsPerEM_);
}

// Settles both isOpenType_ and defaultOpentypeScript_ in one pass, so the getters below must call
// it before reading either field.
void VXFont::checkOpenType()
{
    if (checkedIsOpentype_)
        return;
    checkedIsOpentype_ = true;
    isOpenType_ = platformFont_ && platformFont_->isOpenTypeFont();
    if (!isOpenType_)
        return;
    // A font that names one script in both tables gets it as its default.
    const std::vector<uint32_t> gsub = VXOpenTypeScriptTags(tableSpan(VXFontTag("GSUB")));
    const std::vector<uint32_t> gpos = VXOpenTypeScriptTags(tableSpan(VXFontTag("GPOS")));
    // A default needs an unambiguous answer. One script in GSUB and none in GPOS gives that
    // script; two scripts in either table, or one in each that differ, give no default.
    if (gsub.size() <= 1 && gpos.size() <= 1) {
        if (gsub.size() == 1 && gpos.size() == 1 && gsub[0] != gpos[0])
            return;
        defaultOpentypeScript_ = !gsub.empty() ? gsub[0] : (!gpos.empty() ? gpos[0] : 0);
    }
}

bool VXFont::isOpenType()
{
    checkOpenType();
    return isOpenType_;
}

uint32_t VXFont::defaultOpentypeScript()
{
    checkOpenType();
    return defaultOpentypeScript_;
}

// The output pointer may be null when the caller wants just the flags.
uint32_t VXFont::glypherFlags(uint32_t* defaultScript)
{
    checkOpenType();
    if (defaultScript)
        *defaultScript = defaultOpentypeScript_;
    return isOpenType_ ? 4 : 0;
}

// Looks up all leader characters at once. A character the font lacks gets glyph 0 with an advance
// of one em, which keeps the step between copies above zero.
void VXFont::setupLeaderGlyphs()
{
    if (gotLeaderGlyphs_)
        return;
    gotLeaderGlyphs_ = true;
    const auto lookup = [this](uint32_t c, uint16_t* glyph, double* advance) {
        const uint16_t found = getGlyphID(c);
        if (found == VXNoGlyph || found >= numOfGlyphs_) {
            *glyph = 0;
            *advance = 1.0;
        } else {
            *glyph = found;
            *advance = getGlyphWidth(found);
        }
    };
    lookup('.', &dotGlyphID_, &dotAdvance_);
    lookup('-', &dashGlyphID_, &dashAdvance_);
    lookup('*', &starGlyphID_, &starAdvance_);
    lookup(0x00B7, &bulletGlyphID_, &bulletAdvance_);
    lookup('_', &underlineGlyphID_, &underlineAdvance_);
    lookup(0x2026, &elipsisGlyphID_, &elipsisAdvance_);
}

// The value 0xFFFF in kashidaGlyphID_ means that the search has not run yet. The search prefers
// the narrowest named glyph, then the glyph of U+0640, and last glyph 0, which drawGlyphs reads as
// having no kashida.
void VXFont::setupKashidaGlyph()
{
    if (kashidaGlyphID_ != 0xFFFF)
        return;
    uint16_t best = VXNoGlyph;
    double bestAdvance = 0;
    for (const char* name : kKashidaGlyphNames) {
        const uint16_t glyph = glyphWithName(QString::fromLatin1(name));
        if (glyph == VXNoGlyph || glyph >= numOfGlyphs_)
            continue;
        const double advance = getGlyphWidth(glyph);
        // The first usable glyph is taken whatever its width, later ones only if strictly
        // narrower: advances of 0.3, 0.15 and 0.15 select the second.
        if (best == VXNoGlyph || advance < bestAdvance) {
            best = glyph;
            bestAdvance = advance;
        }
    }
    if (best == VXNoGlyph) {
        const uint16_t tatweel = getGlyphID(0x0640);
        if (tatweel != VXNoGlyph && tatweel < numOfGlyphs_) {
            best = tatweel;
            bestAdvance = getGlyphWidth(tatweel);
        } else {
            best = 0;
            bestAdvance = 1.0;
        }
    }
    kashidaGlyphID_ = best;
    kashidaAdvance_ = bestAdvance;
}

uint16_t VXFont::kashidaGlyphID()
{
    setupKashidaGlyph();
    return kashidaGlyphID_;
}

double VXFont::kashidaAdvance()
{
    setupKashidaGlyph();
    return kashidaAdvance_;
}

// The advance is in ems and has to be scaled by the caller. An unknown code is treated like a
// missing character, glyph 0 and one em.
void VXFont::leaderGlyph(uint16_t leaderCode, uint16_t* glyph, double* advance)
{
    setupLeaderGlyphs();
    switch (leaderCode) {
    case VXDotLeaderGlyph: *glyph = dotGlyphID_; *advance = dotAdvance_; return;
    case VXDashLeaderGlyph: *glyph = dashGlyphID_; *advance = dashAdvance_; return;
    case VXStarLeaderGlyph: *glyph = starGlyphID_; *advance = starAdvance_; return;
    case VXBulletLeaderGlyph: *glyph = bulletGlyphID_; *advance = bulletAdvance_; return;
    case VXUnderlineLeaderGlyph: *glyph = underlineGlyphID_; *advance = underlineAdvance_; return;
    case VXEllipsisLeaderGlyph: *glyph = elipsisGlyphID_; *advance = elipsisAdvance_; return;
    default: *glyph = 0; *advance = 1.0; return;
    }
}

// Fits whole copies into the tab and puts the remainder on the left, or on the right for
// right-to-left text. With xPos 10, width 50 and step 12 there are 4 copies and 2 left over: they
// start at 12, 24, 36 and 48 and end flush at 60. Right to left they start at 10 and end at 58.
std::vector<double> VXFont::tabLeaderPositions(double xPos, double tabWidth, double step, bool isRTL)
{
    std::vector<double> positions;
    // Written as negated comparisons so that NaN is rejected too. This also keeps a zero step out
    // of the division below.
    if (!(step > 0) || !(tabWidth >= step))
        return positions;
    const double copies = std::floor(tabWidth / step);
    if (copies > 1e6)
        return positions;   // a width no page can hold
    const double start = isRTL ? xPos : xPos + (tabWidth - copies * step);
    for (size_t i = 0; i < size_t(copies); ++i)
        positions.push_back(start + double(i) * step);
    return positions;
}

void VXFont::drawTabLeader(uint16_t leaderCode, double xPos, double yPos, double tabWidth, double scale, bool isRTL,
                           pf::GraphicsContext* context)
{
    uint16_t glyph = 0;
    double advance = 1.0;
    leaderGlyph(leaderCode, &glyph, &advance);
    // The advance is in ems, so the scale turns it into the distance between copies. A tab
    // narrower than one copy gives an empty list, and nothing is drawn.
    const std::vector<double> xs = tabLeaderPositions(xPos, tabWidth, advance * scale, isRTL);
    if (!context || !getCGFont() || xs.empty())
        return;
    DrawingBuffer<uint16_t> glyphs(kLeaderGlyphPool, xs.size());
    DrawingBuffer<pf::Point> positions(kLeaderPositionPool, xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        glyphs[i] = glyph;
        positions[i] = {xs[i], yPos};
    }
    context->showGlyphs(*getCGFont(), scale, glyphs.data(), positions.data(), xs.size());
}

// For a glyph that begins a cluster, x is its advance; for one inside a cluster, x is its offset
// from the start of the base. The result is in visual order, left to right, so for right-to-left
// text it runs opposite to the input.
std::vector<pf::Point> VXFont::placeGlyphs(const VXFontDrawnGlyph* glyphs, uint64_t count, pf::Point atPoint, bool rtl,
                                           double previousBaseWidth, double kashidaExtension)
{
    std::vector<pf::Point> positions(count);
    if (count == 0)
        return positions;
    if (!rtl) {
        // A run that starts with a mark sits on the base of the run before.
        const double previous = glyphs[0].insideCluster && previousBaseWidth > 0 ? previousBaseWidth : 0;
        // The pen moves back by the previous base's width and that width is carried forward. At x
        // 100 after a base of 10, a leading mark with offset 3 lands at 93, and the next base
        // still starts at 100.
        double pen = atPoint.x - previous;
        double carried = previous;
        for (uint64_t i = 0; i < count; ++i) {
            const VXFontDrawnGlyph& glyph = glyphs[i];
            if (!glyph.insideCluster) {
                // The pen stays at the start of the current base so that its marks can be measured
                // from there; the base's advance is applied when the next base comes. From 100, a
                // base of 10, a mark at 3 and a second base land at 100, 103 and 110.
                positions[i].x = pen + carried;
                carried = glyph.x;
                pen = positions[i].x;
            } else {
                positions[i].x = pen + glyph.x - glyph.trackingExtra;
            }
            positions[i].y = atPoint.y + glyph.y;
        }
        return positions;
    }
    // Right-to-left text is laid out from its right end, so the advances are summed first and then
    // taken off again. From 100, bases of 10 and 8 put the pen at 118, the first base at 108 and
    // the second at 100. The kashida extension moves the run right once, leaving room for the
    // elongation left of the last glyph.
    double pen = atPoint.x + kashidaExtension;
    for (uint64_t i = 0; i < count; ++i) {
        if (!glyphs[i].insideCluster)
            pen += glyphs[i].x;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const VXFontDrawnGlyph& glyph = glyphs[i];
        pf::Point& position = positions[count - 1 - i];
        if (!glyph.insideCluster) {
            pen -= glyph.x;
            // The tracking is part of the advance, and adding it here puts the extra space on the
            // left of the glyph, towards the next one in reading order.
            position.x = pen + glyph.trackingExtra;
        } else {
            position.x = pen + glyph.x + glyph.trackingExtra;
        }
        position.y = atPoint.y + glyph.y;
    }
    return positions;
}

void VXFont::drawGlyphs(const VXGlyphDrawing& drawing)
{
    const VXStrikeGlyph* glyphs = drawing.glyphs;
    const uint64_t count = drawing.count;
    // Drawing runs on one thread at a time; the copy reuses one buffer.
    static std::vector<VXFontDrawnGlyph> drawn;
    // The static buffer is shared by all fonts, and its old contents are overwritten in full. It
    // must not be resized again until the call below has returned, since that call works on its
    // data pointer.
    drawn.resize(count);
    for (uint64_t i = 0; i < count; ++i)
        drawn[i] = {glyphs[i].glyphID, glyphs[i].x, glyphs[i].y, glyphs[i].trackingExtra, glyphs[i].insideCluster != 0};
    // Without a delegate the view options are 0, so no marks of invisible characters are drawn.
    drawGlyphs(drawn.data(), drawing, drawing.delegate ? drawing.delegate->documentViewOptions() : 0);
}

void VXFont::drawGlyphs(const VXFontDrawnGlyph* glyphs, const VXGlyphDrawing& drawing, uint32_t viewOptions)
{
    const uint64_t count = drawing.count;
    const pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    const bool rtl = drawing.rtl;
    const double scale = drawing.scale;
    const double previousBaseWidth = drawing.previousBaseWidth;
    double kashidaExtension = drawing.kashidaExtension;
    const uint8_t glyphEffect = drawing.glyphEffect;
    const int32_t renderOptions = drawing.renderOptions;
    if (!(renderOptions & VXRenderOptionDrawGlyphs) || !context || !glyphs || count == 0)
        return;
    pf::FontFace* face = getCGFont();
    if (!face)
        return;

    double kashidaWidth = 0;
    bool kashidaFill = false;
    if (glyphEffect & VXGlyphEffectKashida) {
        const uint16_t kashida = kashidaGlyphID();
        // Glyph 0 is the result of a failed kashida search, and nothing is stretched with it.
        if (kashida != 0 && kashidaExtension > 0) {
            kashidaFill = true;
            kashidaWidth = kashidaAdvance() * scale;
        }
    }
    // The extension also shifts the glyphs in placeGlyphs, so it has to be cleared when no kashida
    // will fill the gap.
    if (!kashidaFill)
        kashidaExtension = 0;

    const std::vector<pf::Point> placed = placeGlyphs(glyphs, count, atPoint, rtl, previousBaseWidth, kashidaExtension);
    DrawingBuffer<uint16_t> glyphIDs(kGlyphPool, count);
    DrawingBuffer<pf::Point> positions(kPositionPool, count);
    for (uint64_t i = 0; i < count; ++i) {
        // The positions come back in visual order, so for right-to-left text the glyph numbers are
        // read from the end to stay paired with them. Later uses of the glyphs array mirror the
        // index in the same way.
        glyphIDs[i] = glyphs[rtl ? count - 1 - i : i].glyphID;
        positions[i] = placed[i];
    }

    // The elongations: n copies of the kashida glyph before every drawable
    // glyph that begins a cluster, on its height.
    std::vector<uint16_t> kashidas;
    std::vector<pf::Point> kashidaPositions;
    if (kashidaFill && kashidaWidth > 0) {
        // Rounding up makes the copies overlap instead of leaving gaps. An extension of 10 with a
        // kashida 4 wide takes 3 copies at a step of 3.33; the shift is 10.33, so the row reaches
        // 0.33 beyond the gap at both ends.
        const double copies = std::ceil(kashidaExtension / kashidaWidth);
        // An absurd ratio draws no elongation at all, which also bounds the memory used per
        // letter.
        if (copies >= 1 && copies <= 1e5) {
            const size_t n = size_t(copies);
            const double step = kashidaExtension / double(n);
            const double shift = (kashidaWidth - step) * 0.5 + kashidaExtension;
            for (uint64_t i = 0; i < count; ++i) {
                // A letter is stretched once: the marks of its cluster ride on it.
                if (glyphIDs[i] >= numOfGlyphs_ || glyphs[rtl ? count - 1 - i : i].insideCluster)
                    continue;
                for (size_t k = 0; k < n; ++k) {
                    kashidas.push_back(kashidaGlyphID_);
                    kashidaPositions.push_back({positions[i].x - shift + double(k) * step, positions[i].y});
                }
            }
        }
    }

    // Drawn at once, so that the text given for the run's glyphs stays with
    // them; the context skips the special codes. Elongations stand for no
    // character: where the output keeps text, they are drawn with the run's
    // glyphs as part of its text (a reader keeps the stretched word whole),
    // or else with none.
    if (!kashidas.empty() && context->keepsText() && context->extendTextOfNextGlyphs(int(kashidas.size()))) {
        // The elongations stand left of the glyphs: a reader measures a
        // word from its first glyph drawn to its last.
        std::vector<uint16_t> all = kashidas;
        std::vector<pf::Point> at = kashidaPositions;
        // Glyphs and positions are joined in the same order, elongations first, so that the two
        // arrays stay parallel.
        all.insert(all.end(), glyphIDs.data(), glyphIDs.data() + count);
        at.insert(at.end(), positions.data(), positions.data() + count);
        context->showGlyphs(*face, scale, all.data(), at.data(), all.size());
    } else {
        // The run has to go first here: text already given to the context belongs to the next
        // glyphs shown, and the elongations are given empty text only afterwards.
        context->showGlyphs(*face, scale, glyphIDs.data(), positions.data(), count);
        if (!kashidas.empty()) {
            if (context->keepsText())
                context->setTextOfNextGlyphs(QByteArray(), {{0, int(kashidas.size())}}, false);
            context->showGlyphs(*face, scale, kashidas.data(), kashidaPositions.data(), kashidas.size());
        }
    }

    for (uint64_t i = 0; i < count; ++i) {
        const uint16_t code = glyphIDs[i];
        if (isLeaderCode(code))
            drawTabLeader(code, positions[i].x, positions[i].y, glyphs[rtl ? count - 1 - i : i].x, scale, rtl, context);
    }

    // Marks of invisible characters: on screen only, never in print or PDF.
    if ((renderOptions & VXRenderOptionOnScreen) && (viewOptions & VXShowInvisibleAny)) {
        // The fill colour set for the marks must not carry over to what is drawn next.
        context->saveGState();
        VXFColorSetFillIn(context, VXFColor_HiddenCharacters(uint32_t(renderOptions)));
        const uint16_t space = spaceGlyph();
        for (uint64_t i = 0; i < count; ++i) {
            // Considers the font's space glyph and the codes above 0xFFE2; the view options are
            // passed on with each of them.
            if (glyphIDs[i] > 0xFFE2 || glyphIDs[i] == space)
                VXDrawInvisibleCharacterMark(context, glyphIDs[i], space, rtl, positions[i],
                                             glyphs[rtl ? count - 1 - i : i].x, scale, viewOptions);
        }
        context->restoreGState();
    }
}
