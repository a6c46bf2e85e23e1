#include "strikes/glyphruns/VXCGStrike.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/strokes/VXStrokeDashes.h"
#include "typesetting/fonts/VXFont.h"

#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"
#include "pf/Number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

const QString kDideRadaKey = QStringLiteral("VXDideRadaOn");

struct DideRadaState {
    bool on = false;
    int blockCount = 0;
    DideRadaState()
    {
        pf::UserDefaults* defaults = pf::UserDefaults::standard();
        auto registered = pf::MutableDictionary::create();
        registered->setObjectForKey(pf::Number::withBool(false), kDideRadaKey);
        defaults->registerDefaults(registered.get());
        on = defaults->boolForKey(kDideRadaKey);
    }
};

DideRadaState& dideRada()
{
    static DideRadaState state;
    return state;
}

// The one copy of these metrics that runs share, kept for the process's
// life (a document shows a few dozen); told apart by their bits, so that a
// NaN finds its copy too.
const VXFontMetrics* sharedFontMetrics(const VXFontMetrics& metrics)
{
    using Bits = std::array<uint64_t, 6>;
    static_assert(sizeof(VXFontMetrics) == sizeof(Bits));
    static std::mutex lock;
    static auto* shared = new std::map<Bits, std::unique_ptr<const VXFontMetrics>>();
    Bits bits;
    std::memcpy(bits.data(), &metrics, sizeof bits);
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<const VXFontMetrics>& copy = (*shared)[bits];
    if (!copy)
        copy = std::make_unique<const VXFontMetrics>(metrics);
    return copy.get();
}

// Whether any glyph is raised or tracked, told by the bits: a -0 or a
// NaN is kept as it came.
bool glyphsHaveOffsets(const std::vector<VXStrikeGlyph>& glyphs)
{
    for (const VXStrikeGlyph& glyph : glyphs)
        if (std::bit_cast<uint64_t>(glyph.y) != 0 || std::bit_cast<uint64_t>(glyph.trackingExtra) != 0)
            return true;
    return false;
}

constexpr int64_t kSolid = 1;
constexpr uint64_t kInsertion = 1;
constexpr uint64_t kDeletion = 2;

} // namespace

// The looks runs share, found by what they hold. A look keeps the first
// parameters given for it, and lives as long as a run shows it; the lock covers the counts too, so that a look is never
// found while its last run lets it go.
namespace {

struct VXCGStrikeLookKey {
    const VXGlypher* glypher;
    uint64_t fontSizeBits;
    const VXFontMetrics* fontMetrics;
    const VXCGStrikeParameters* parameters;
    int32_t glypherFlags;
    int16_t dirLevel;
    uint8_t glyphEffect;
    // Parameters alike by value: each line makes its own, and a book's
    // lines share a few dozen.
    bool operator==(const VXCGStrikeLookKey& other) const
    {
        return glypher == other.glypher && fontSizeBits == other.fontSizeBits && fontMetrics == other.fontMetrics
            && glypherFlags == other.glypherFlags && dirLevel == other.dirLevel && glyphEffect == other.glyphEffect
            && VXCGSP_SameContent(parameters, other.parameters);
    }
};
struct VXCGStrikeLookKeyHash {
    size_t operator()(const VXCGStrikeLookKey& key) const
    {
        size_t h = std::hash<const void*>()(key.glypher);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<uint64_t>()(key.fontSizeBits));
        mix(std::hash<const void*>()(key.fontMetrics));
        mix(VXCGSP_ContentHash(key.parameters));
        mix(size_t(uint32_t(key.glypherFlags)) << 24 ^ size_t(uint16_t(key.dirLevel)) << 8 ^ key.glyphEffect);
        return h;
    }
};

// Kept to the end of the process, as the table is: runs a static holds
// may let their looks go after statics are gone.
std::mutex& cgStrikeLooksLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

template <class Look> std::unordered_map<VXCGStrikeLookKey, Look*, VXCGStrikeLookKeyHash>& cgStrikeLooks()
{
    // Never freed: runs may still let their looks go while the program ends.
    static auto* looks = new std::unordered_map<VXCGStrikeLookKey, Look*, VXCGStrikeLookKeyHash>();
    return *looks;
}

VXCGStrikeLookKey cgStrikeLookKey(const VXGlypher* glypher, double fontSize, const VXFontMetrics* metrics,
                                  const VXCGStrikeParameters* parameters, int32_t glypherFlags, int16_t dirLevel,
                                  uint8_t glyphEffect)
{
    return {glypher, std::bit_cast<uint64_t>(fontSize), metrics, parameters, glypherFlags, dirLevel, glyphEffect};
}

} // namespace

const VXCGStrike::Look* VXCGStrike::lookOf(Look look)
{
    const VXCGStrikeLookKey key = cgStrikeLookKey(look.glypher.get(), look.fontSize, look.fontMetrics,
                                                  look.normalParameters, look.glypherFlags, look.dirLevel,
                                                  look.glyphEffect);
    const std::lock_guard<std::mutex> guard(cgStrikeLooksLock());
    Look*& shared = cgStrikeLooks<Look>()[key];
    if (!shared) {
        shared = new Look(std::move(look));
        VXCGSP_Retain(shared->normalParameters);
    }
    ++shared->runs;
    return shared;
}

void VXCGStrike::retainLook(const Look* look)
{
    const std::lock_guard<std::mutex> guard(cgStrikeLooksLock());
    ++const_cast<Look*>(look)->runs;
}

void VXCGStrike::releaseLook(const Look* look)
{
    Look* gone = nullptr;
    {
        const std::lock_guard<std::mutex> guard(cgStrikeLooksLock());
        Look* shared = const_cast<Look*>(look);
        if (--shared->runs == 0) {
            cgStrikeLooks<Look>().erase(cgStrikeLookKey(shared->glypher.get(), shared->fontSize, shared->fontMetrics,
                                                        shared->normalParameters, shared->glypherFlags,
                                                        shared->dirLevel, shared->glyphEffect));
            gone = shared;
        }
    }
    // Let go outside the lock: a glypher (a table's rows) may hold runs of its own.
    if (gone) {
        VXCGSP_Release(gone->normalParameters);
        VXCGSP_Release(gone->darkParameters);
        delete gone;
    }
}

VXCGStrike::GlyphForm VXCGStrike::glyphFormOf(const std::vector<VXStrikeGlyph>& glyphs, double unitScale)
{
    bool asFloat = true, asUnits = unitScale > 0 && std::isfinite(unitScale);
    for (const VXStrikeGlyph& glyph : glyphs) {
        if (glyph.characterCount >= 0x4000 || glyph.insideCluster > 1)
            return GlyphForm::Wide;
        // Compared by their bits: a -0 survives, a NaN keeps the wide form.
        const uint64_t bits = std::bit_cast<uint64_t>(glyph.x);
        asFloat = asFloat && std::bit_cast<uint64_t>(double(float(glyph.x))) == bits;
        if (asUnits) {
            const double units = std::nearbyint(glyph.x / unitScale);
            asUnits = std::fabs(units) <= double(INT32_MAX)
                && std::bit_cast<uint64_t>(double(int32_t(units)) * unitScale) == bits;
        }
        if (!asFloat && !asUnits)
            return GlyphForm::Wide;
    }
    return asFloat ? GlyphForm::Float : GlyphForm::FontUnits;
}

const VXCGStrike::Look* VXCGStrike::lookOfRun(VXCGStrikeRun& run)
{
    double fontSize = run.fontSize;
    if (!std::isfinite(fontSize) || fontSize < 0) {
        VXLog_imp(1, "VXCGStrike: bad font size %f; the run draws nothing", fontSize);
        fontSize = 0;
    }
    if (!run.glypher)
        VXLog_imp(1, "VXCGStrike: a run of %llu glyphs without a glypher", (unsigned long long)run.glyphs.size());
    const int32_t flags = run.glypher ? int32_t(run.glypher->glypherFlags(nullptr)) : 0;
    // The scale the shaping gave positions in: font units times size over units per em.
    const auto* font = dynamic_cast<const VXFont*>(run.glypher.get());
    const double unitScale = font && font->getUnitsPerEM() > 0 ? fontSize / font->getUnitsPerEM() : 0;
    return lookOf(Look{.glypher = std::move(run.glypher),
                       .fontSize = fontSize,
                       .fontMetrics = sharedFontMetrics(run.fontMetrics),
                       .normalParameters = run.strikeParameters,
                       .dirLevel = run.dirLevel,
                       .glyphEffect = run.glyphEffect,
                       .glypherFlags = flags,
                       .unitScale = unitScale});
}

pf::Ref<VXCGStrike> VXCGStrike::make(VXCGStrikeRun run)
{
    static_assert(sizeof(VXCGStrike) % alignof(StoredGlyph) == 0);
    static_assert(sizeof(CompactGlyph) == 8 && sizeof(StoredGlyph) == 16);
    static_assert(sizeof(VXCGStrike) % alignof(Rare) == 0 && sizeof(CompactGlyph) % alignof(Rare) == 0);
    if (run.glyphs.size() > kMostGlyphs) {
        VXLog_imp(1, "VXCGStrike: a run of %llu glyphs keeps its first %u", (unsigned long long)run.glyphs.size(),
                  unsigned(kMostGlyphs));
        run.glyphs.resize(kMostGlyphs);
    }
    const Look* look = lookOfRun(run);
    const GlyphForm form = glyphFormOf(run.glyphs, look->unitScale);
    const size_t glyphSize = form == GlyphForm::Wide ? sizeof(StoredGlyph) : sizeof(CompactGlyph);
    void* memory = nullptr;
    try {
        memory = ::operator new(sizeof(VXCGStrike) + run.glyphs.size() * glyphSize +
                                (runNeedsRare(run) ? sizeof(Rare) : 0));
        return pf::Ref<VXCGStrike>(::new (memory) VXCGStrike(std::move(run), look, form));
    } catch (...) {
        ::operator delete(memory);
        releaseLook(look);
        throw;
    }
}

VXCGStrike::VXCGStrike(VXCGStrikeRun run, const Look* look, GlyphForm form)
    : VXStrike(run.logicalRange),
      look_(look),
      glyphCount_(uint32_t(run.glyphs.size())),
      glyphForm_(uint32_t(form))
{
    for (size_t i = 0; i < glyphCount_; ++i) {
        const VXStrikeGlyph& glyph = run.glyphs[i];
        if (form != GlyphForm::Wide)
            ::new (reinterpret_cast<CompactGlyph*>(glyphBlock()) + i)
                CompactGlyph{.glyphID = glyph.glyphID,
                             .isPartial = glyph.isPartial,
                             .insideCluster = glyph.insideCluster,
                             .characterCount = uint16_t(glyph.characterCount),
                             .advance = form == GlyphForm::Float
                                 ? std::bit_cast<uint32_t>(float(glyph.x))
                                 : uint32_t(int32_t(std::nearbyint(glyph.x / look_->unitScale)))};
        else
            ::new (reinterpret_cast<StoredGlyph*>(glyphBlock()) + i)
                StoredGlyph{.glyphID = glyph.glyphID,
                            .isPartial = glyph.isPartial,
                            .characterCount = glyph.characterCount,
                            .insideCluster = glyph.insideCluster,
                            .x = glyph.x};
    }
    if (runNeedsRare(run)) {
        std::vector<double> glyphOffsets;
        if (glyphsHaveOffsets(run.glyphs)) {
            glyphOffsets.reserve(2 * run.glyphs.size());
            for (const VXStrikeGlyph& glyph : run.glyphs) {
                glyphOffsets.push_back(glyph.y);
                glyphOffsets.push_back(glyph.trackingExtra);
            }
        }
        ::new (glyphBlock() + glyphCount_ * glyphSize())
            Rare{run.kashidaExtension, run.baselineShift, run.clusterSplit, std::move(glyphOffsets)};
        hasRare_ = 1;
    }
    calculateMeasures();
}

VXCGStrike::VXCGStrike(pf::Range logicalRange, const Look* look, GlyphForm form, uint32_t glyphCount)
    : VXStrike(logicalRange),
      look_(look),
      glyphCount_(glyphCount & kMostGlyphs),
      glyphForm_(uint32_t(form))
{
}

bool VXCGStrike::runNeedsRare(const VXCGStrikeRun& run)
{
    const VXCGStrikeClusterSplit& split = run.clusterSplit;
    return run.kashidaExtension != 0 || run.baselineShift != 0 || split.lastBaseAdvance != 0 ||
        split.lastClusterSize != 0 || split.lastClusterPosition != 0 || split.nextClusterSize != 0 ||
        glyphsHaveOffsets(run.glyphs);
}

VXCGStrike::~VXCGStrike()
{
    if (hasRare_)
        const_cast<Rare&>(rare()).~Rare();
    releaseLook(look_);
}

// A fresh array on every call: a glypher may draw runs of its own (a table,
// a text box) while it still reads the glyphs it was given.
std::vector<VXStrikeGlyph> VXCGStrike::glyphs() const
{
    std::vector<VXStrikeGlyph> drawn(glyphCount());
    const std::vector<double>& offsets = rare().glyphOffsets;
    for (size_t i = 0; i < glyphCount(); ++i) {
        const StoredGlyph stored = storedGlyph(i);
        VXStrikeGlyph& glyph = drawn[i];
        glyph.glyphID = stored.glyphID;
        glyph.isPartial = stored.isPartial;
        glyph.characterCount = stored.characterCount;
        glyph.insideCluster = stored.insideCluster;
        glyph.x = stored.x;
        glyph.y = offsets.empty() ? 0.0 : offsets[2 * i];
        glyph.trackingExtra = offsets.empty() ? 0.0 : offsets[2 * i + 1];
    }
    return drawn;
}

pf::Size VXCGStrike::measuredSize() const
{
    double width = 0;
    for (size_t i = 0; i < glyphCount(); ++i) {
        if (!storedGlyph(i).insideCluster)
            width += storedGlyph(i).x;
    }
    return {width, 0};
}

void VXCGStrike::calculateMeasures()
{
    mutableBounds().size = measuredSize();
}

// ---- clusters

VXCGStrike::Cluster VXCGStrike::clusterAt(size_t index) const
{
    Cluster cluster;
    cluster.firstGlyph = index;
    const StoredGlyph base = storedGlyph(index);
    size_t next = index + 1;
    if (base.isPartial) {
        const size_t groupEnd = std::min(glyphCount(), index + std::max<size_t>(1, base.characterCount));
        for (size_t i = index; i < groupEnd; ++i)
            cluster.advance += storedGlyph(i).x;
        cluster.characters = 1;
        next = groupEnd;
    } else {
        cluster.advance = base.x;
        cluster.characters = base.characterCount;
    }
    // Attached marks add their characters, not their offsets.
    while (next < glyphCount() && storedGlyph(next).insideCluster) {
        const StoredGlyph mark = storedGlyph(next);
        if (mark.isPartial) {
            cluster.characters += 1;
            next += std::max<size_t>(1, mark.characterCount);
        } else {
            cluster.characters += mark.characterCount;
            next += 1;
        }
    }
    next = std::min(next, glyphCount());
    cluster.endGlyph = next;
    if (next == glyphCount() && rare().split.nextClusterSize != 0)
        cluster.characters = rare().split.nextClusterSize;
    return cluster;
}

size_t VXCGStrike::firstBaseGlyph() const
{
    size_t index = 0;
    while (index < glyphCount() && storedGlyph(index).insideCluster)
        ++index;
    return index;
}

uint64_t VXCGStrike::leadingMarkCharacters() const
{
    uint64_t characters = 0;
    for (size_t i = 0; i < glyphCount() && storedGlyph(i).insideCluster; ++i)
        characters += storedGlyph(i).isPartial ? 1 : storedGlyph(i).characterCount;
    return characters;
}

// The distance from the run's start edge to the caret after that many characters.
double VXCGStrike::edgeDistance(uint64_t characters) const
{
    double distance = 0;
    double perCharacter = 0;
    uint64_t remaining = 0;
    size_t index = 0;
    if (rare().split.lastClusterSize != 0) {
        perCharacter = rare().split.lastBaseAdvance / double(rare().split.lastClusterSize);
        remaining = rare().split.lastClusterSize - std::min(rare().split.lastClusterSize, rare().split.lastClusterPosition);
        distance = double(rare().split.lastClusterPosition) * perCharacter - rare().split.lastBaseAdvance;
        index = firstBaseGlyph();
    }
    for (uint64_t k = 0; k < characters; ++k) {
        while (remaining == 0 && index < glyphCount()) {
            const Cluster cluster = clusterAt(index);
            index = cluster.endGlyph;
            if (cluster.characters == 0) {
                // A glyph that stands for no character (an inserted hyphen) is passed over.
                distance += cluster.advance;
                continue;
            }
            remaining = cluster.characters;
            perCharacter = cluster.advance / double(cluster.characters);
        }
        if (remaining == 0)
            break;
        distance += perCharacter;
        --remaining;
    }
    if (index + 1 == glyphCount() && remaining == 0 && storedGlyph(index).characterCount == 0 && !storedGlyph(index).isPartial)
        distance += storedGlyph(index).x;
    return distance;
}

pf::Point VXCGStrike::getCharacterEdgePosition(VXCharacterEdge edge) const
{
    uint64_t k = edge.offset > logicalOffset() ? edge.offset - logicalOffset() : 0;
    k = std::min(k, logicalLength());
    const double distance = edgeDistance(k);
    const pf::Rect& b = bounds();
    const double x = isRTL() ? b.origin.x + b.size.width - distance : b.origin.x + distance;
    return {x, b.origin.y};
}

std::optional<std::vector<pf::Rect>> VXCGStrike::getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                   bool unifyHeight) const
{
    if (!rangeRelevantToStrike(range, leadingEdge))
        return std::nullopt;
    double x1 = 0;
    double x2 = 0;
    if (range.length != 0) {
        x1 = getCharacterEdgePosition(VXCharacterEdgeMake(range.location, true)).x;
        x2 = getCharacterEdgePosition(VXCharacterEdgeMake(pf::maxRange(range), false)).x;
        if (isRTL())
            std::swap(x1, x2);
    } else {
        if (logicalLength() == 0)
            return std::nullopt;
        x1 = x2 = getCharacterEdgePosition(VXCharacterEdgeMake(range.location, true)).x;
    }
    const double y = origin().y;
    if (unifyHeight)
        return std::vector<pf::Rect>{{{x1, y}, {x2 - x1, 0}}};
    if ((look_->glypherFlags & VXGlypherFlagVerticalPosition) && look_->glypher) {
        const double v = look_->glypher->verticalPosition();
        return std::vector<pf::Rect>{{{x1, y + rare().baselineShift + v}, {x2 - x1, look_->fontMetrics->ascent - v}}};
    }
    return std::vector<pf::Rect>{{{x1, y + rare().baselineShift}, {x2 - x1, look_->fontMetrics->ascent}}};
}

VXCharacterEdge VXCGStrike::hitTestStrike(pf::Point point, bool) const
{
    const double width = advance().width;
    double d = point.x - origin().x;
    if (isRTL())
        d = width - d;
    if ((look_->glypherFlags & VXGlypherFlagHitTestsItself) && look_->glypher) {
        const bool hit = look_->glypher->hitTestPoint(point, {origin().x, origin().y + rare().baselineShift}, look_->fontSize, isRTL());
        return hit ? VXCharacterEdgeMake(logicalOffset(), true) : VXCharacterEdgeMake(~uint64_t(0), false);
    }
    if (d < 0)
        return VXCharacterEdgeMake(logicalOffset(), true);
    if (d >= width)
        return VXCharacterEdgeMake(logicalEnd(), false);

    uint64_t before = leadingMarkCharacters();
    double start = 0;
    size_t index = firstBaseGlyph();
    while (index < glyphCount()) {
        const Cluster cluster = clusterAt(index);
        const bool last = cluster.endGlyph >= glyphCount();
        if ((start <= d && d < start + cluster.advance) || last) {
            if (d < start + cluster.advance / 2)
                return VXCharacterEdgeMake(logicalOffset() + before, true);
            return VXCharacterEdgeMake(logicalOffset() + before + cluster.characters, false);
        }
        start += cluster.advance;
        before += cluster.characters;
        index = cluster.endGlyph;
    }
    VXLog_imp(1, "pixelToChar: Should Never get here");
    return VXCharacterEdgeMake(logicalOffset() + before, false);
}

VXStrike* VXCGStrike::strikeAtOffset(uint64_t) { return this; }

VXLineStrike* VXCGStrike::lineStrikeAtOffset(uint64_t)
{
    VXLog_imp(1, "VXCGStrike: lineStrikeAtOffset: should never get here");
    return nullptr;
}

void VXCGStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                         VXRenderingDelegate* delegate)
{
    if (look_->glypher)
        look_->glypher->setupPDFAnchorsAndLinks(context, look_->fontSize,
                                          {translation.x + origin().x, translation.y + origin().y}, delegate);
}

void VXCGStrike::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                                     VXRenderingDelegate* delegate)
{
    if (look_->glypher)
        look_->glypher->addViewFeatureZones(zones, {viewTranslation.x + origin().x, viewTranslation.y + origin().y},
                                      look_->fontSize, delegate);
}

QString VXCGStrike::firstPDFDestination() const { return look_->glypher ? look_->glypher->firstPDFDestination() : QString(); }

void VXCGStrike::clearSpellingMarksRendering()
{
    if (look_->glypher)
        look_->glypher->clearSpellingMarksRendering();
}

// ---- drawing

double VXCGStrike::strokeWeight(const VXCGSPStrokePart& part, double relativeTo) const
{
    return part.weight > 0 ? part.weight : (-part.weight / 100.0) * relativeTo;
}

VXCGStrikeParameters* VXCGStrike::parametersFor(uint32_t renderOptions)
{
    if (!(renderOptions & VXRenderOptionDarkAppearance))
        return look_->normalParameters;
    // The dark form is made once for every run of the look.
    const std::lock_guard<std::mutex> guard(cgStrikeLooksLock());
    Look* look = const_cast<Look*>(look_);
    if (!look->darkParameters && look->normalParameters)
        look->darkParameters = VXCGSP_CopyAsDark(look->normalParameters);
    return look->darkParameters;
}

bool VXCGStrike::drawableContext(pf::GraphicsContext* context) const
{
    if (!context) {
        VXLog_imp(1, "VXCGStrike: drawing without a context");
        return false;
    }
    if (!context->ok()) {
        VXLog_imp(1, "VXCGStrike: the drawing context has failed; the run is not drawn");
        return false;
    }
    return true;
}

void VXCGStrike::drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect&, uint32_t renderOptions,
                                      VXRenderingDelegate* delegate)
{
    if ((look_->glypherFlags & VXGlypherFlagBlank) || !drawableContext(context))
        return;
    VXCGStrikeParameters* parameters = parametersFor(renderOptions);
    const pf::Rect& b = bounds();
    const pf::Rect area{{b.origin.x - 0.5, b.origin.y - look_->fontMetrics->descent},
                        {b.size.width + 1.0, look_->fontMetrics->descent + look_->fontMetrics->ascent}};
    const std::optional<uint64_t> marker = VXCGSP_GetMarkerType(parameters);
    const bool showMarkers = (renderOptions & VXRenderOptionOnScreen) || (delegate && (delegate->documentPrintOptions() & 0x1));
    if (marker && showMarkers) {
        VXFColorSetFillIn(context, VXMarkerType::fColorWithMarkerTypeValue(int32_t(*marker)));
        context->fillRect(area);
    } else if (const std::optional<VXFColor> background = VXCGSP_GetBackgroundColor(parameters)) {
        VXFColorSetFillIn(context, *background);
        context->fillRect(area);
    }
}

void VXCGStrike::drawStrike(pf::GraphicsContext* context, const pf::Rect&, uint32_t renderOptions,
                            VXRenderingDelegate* delegate)
{
    if (!drawableContext(context) || !look_->glypher)
        return;
    VXCGStrikeParameters* parameters = parametersFor(renderOptions);
    const pf::Point at{origin().x, origin().y + rare().baselineShift};
    const bool markup = (renderOptions & VXRenderOptionStrikeMarkup) != 0;

    std::optional<VXFColor> revisionColor;
    std::optional<VXFColor> hyperlinkColor;
    if (markup) {
        if (const std::optional<uint64_t> author = VXCGSP_GetInsertionDeletionAuthorID(parameters); author && delegate) {
            if (const std::optional<int> value = delegate->authorColorForChangeAuthorID(*author))
                revisionColor = VXFColor_AuthorColorWithValueAndType(*value, 1, renderOptions);
        }
        if (VXCGSP_GetFlags(parameters) & VXCGSPHyperlink)
            hyperlinkColor = VXFColor_HyperlinkTextColor(renderOptions);
        if ((renderOptions & VXRenderOptionOnScreen) && dideRadaOn() && (look_->glyphEffect & VXGlyphEffectSubstituteFont)
            && dideRada().blockCount == 0) {
            context->setFillColor(1, 0, 1, 0.2);
            context->fillRect({{origin().x, origin().y - look_->fontMetrics->descent},
                               {advance().width, look_->fontMetrics->descent + look_->fontMetrics->ascent}});
        }
    }

    const std::optional<VXFColor> fill = VXCGSP_GetFillColor(parameters);
    const std::optional<VXCGSPStrokePart> stroke = VXCGSP_GetStroke(parameters);
    if (fill || stroke || revisionColor || hyperlinkColor) {
        if (markup) {
            context->saveGState();
            const std::optional<VXFColor> textColor = revisionColor ? revisionColor : hyperlinkColor ? hyperlinkColor : fill;
            if (textColor)
                VXFColorSetFillIn(context, *textColor);
            if (stroke) {
                VXFColorSetStrokeIn(context, stroke->color);
                VXCGContextSetStrokeType(context, int64_t(stroke->type), strokeWeight(*stroke, look_->fontSize / 72.0));
            }
            context->setTextMode(!stroke ? pf::GraphicsContext::TextMode::Fill
                                 : textColor ? pf::GraphicsContext::TextMode::FillStroke
                                             : pf::GraphicsContext::TextMode::Stroke);
        }
        passCharacters(context);
        const std::vector<VXStrikeGlyph> drawn = glyphs();
        look_->glypher->drawGlyphs(
            VXGlyphDrawing{.glyphs = drawn.data(),
                           .count = drawn.size(),
                           .atPoint = at,
                           .context = context,
                           .rtl = isRTL(),
                           .scale = look_->fontSize,
                           .previousBaseWidth = rare().split.lastBaseAdvance,
                           .kashidaExtension = rare().kashidaExtension,
                           .glyphEffect = look_->glyphEffect,
                           .renderOptions = int32_t(renderOptions),
                           .delegate = delegate});
        if (markup)
            context->restoreGState();
    }
    if (!markup)
        return;
    if (VXCGSP_GetLine(parameters) && !(look_->glypherFlags & VXGlypherFlagBlank) && !hyperlinkColor)
        drawLine(context, at, parameters);
    const std::optional<uint64_t> changeType = revisionColor ? VXCGSP_GetInsertionDeletionType(parameters) : std::nullopt;
    if (changeType == kDeletion)
        drawCharacterChangeDeletionLine(context, at, *revisionColor);
    // An insertion is underlined in its author's colour, over a link's
    // line; an inline element's text is underlined by its own runs, which
    // take the change from it, so only runs of a font draw the line.
    if (changeType == kInsertion && dynamic_cast<VXFont*>(look_->glypher.get()))
        drawHyperlinkLine(context, at, *revisionColor);
    else if (hyperlinkColor)
        drawHyperlinkLine(context, at, *hyperlinkColor);
}

// Hands the context the run's characters with its clusters, in the order the
// glypher draws the glyphs (reversed right to left).
namespace {

// The characters that stand for no text of their own: what pads an inline
// element's text to its range, the end of the text and the placeholders of
// the text model.
bool carriesNoText(char16_t u) { return u == 0 || u == 0x0003 || (u >= 0xF400 && u < 0xF900); }

char* putCodePoint(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// The text of UTF-16 units [from, to) as UTF-8 at out (room for three
// bytes a unit), without the characters that carry none; answers the end
// of what it wrote. A lone surrogate becomes U+FFFD.
char* putUTF8(const char16_t* text, qsizetype from, qsizetype to, char* out)
{
    char16_t high = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = text[i];
        if (carriesNoText(u))
            continue;
        if (high != 0) {
            if (QChar::isLowSurrogate(u)) {
                out = putCodePoint(QChar::surrogateToUcs4(high, u), out);
                high = 0;
                continue;
            }
            out = putCodePoint(0xFFFD, out);
            high = 0;
        }
        if (QChar::isHighSurrogate(u))
            high = u;
        else
            out = putCodePoint(QChar::isLowSurrogate(u) ? char32_t(0xFFFD) : char32_t(u), out);
    }
    return high != 0 ? putCodePoint(0xFFFD, out) : out;
}

} // namespace

// The text is worked out at each drawing into an output that keeps it (a
// PDF is drawn once): kept in every run of every page, it cost more memory
// than the pages' glyphs.
void VXCGStrike::passCharacters(pf::GraphicsContext* context) const
{
    if (!context->keepsText())
        return;
    thread_local QByteArray utf8;
    thread_local std::vector<pf::GraphicsContext::TextCluster> clusters;
    thread_local GlyphTexts glyphTexts;
    pf::GraphicsContext::WordEnds ends;
    if (!workOutText(&utf8, &clusters, &ends, &glyphTexts) || clusters.empty())
        return;
    context->setTextOfNextGlyphs(utf8, clusters, false, ends);
    if (!glyphTexts.clusters.empty())
        context->setGlyphTextsOfNextGlyphs(glyphTexts.utf8, glyphTexts.clusters);
}

namespace {

// A stretch of the run's characters and the glyphs that show them.
struct TextPiece {
    qsizetype from = 0, to = 0;   // UTF-16 units of the run's characters
    int glyphs = 0;
    // Drawn no farther from the next glyph than its width in the font: a
    // reader that places glyphs by those widths sees no space after it.
    bool ownAdvance = false;
};

bool isWhiteSpaceOnly(const QString& characters, const TextPiece& piece)
{
    if (piece.from == piece.to)
        return false;
    for (qsizetype i = piece.from; i < piece.to; ++i)
        if (!characters[i].isSpace())
            return false;
    return true;
}

// Whether a piece is one letter drawn by one glyph: one code point, no mark.
bool isPlainLetter(const QString& characters, const TextPiece& piece)
{
    const qsizetype units = piece.to - piece.from;
    if (piece.glyphs != 1 || !piece.ownAdvance || units < 1 || units > 2)
        return false;
    const char32_t c = units == 1 ? char32_t(characters[piece.from].unicode())
                                  : QChar::surrogateToUcs4(characters[piece.from], characters[piece.from + 1]);
    if (units == 2 && !QChar::isHighSurrogate(characters[piece.from].unicode()))
        return false;
    const QChar::Category category = QChar::category(c);
    return category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing
           && !carriesNoText(char16_t(c));
}

// Right-to-left words: their glyphs are drawn from the left, and a reader of
// the PDF takes a word's text in that order too and turns the word round
// itself. A word of letters of one glyph each keeps a piece for each letter,
// so that every glyph carries its own character in the font's map; any other
// word (marks, letters that shape into several glyphs or several letters
// into one, a baseline that slopes) is one piece, which a reader can turn
// round only whole.
std::vector<TextPiece> rightToLeftWords(const QString& characters, const std::vector<TextPiece>& pieces)
{
    std::vector<TextPiece> words;
    size_t wordStart = 0;   // the word's first piece in `pieces`
    bool inWord = false;
    const auto endWord = [&](size_t end) {
        if (!inWord)
            return;
        bool plain = true;
        for (size_t i = wordStart; i < end && plain; ++i)
            plain = isPlainLetter(characters, pieces[i]);
        if (plain) {
            words.insert(words.end(), pieces.begin() + qsizetype(wordStart), pieces.begin() + qsizetype(end));
            return;
        }
        TextPiece word = pieces[wordStart];
        for (size_t i = wordStart + 1; i < end; ++i) {
            word.to = pieces[i].to;
            word.glyphs += pieces[i].glyphs;
        }
        words.push_back(word);
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (isWhiteSpaceOnly(characters, pieces[i])) {
            endWord(i);
            inWord = false;
            words.push_back(pieces[i]);
        } else if (!inWord) {
            inWord = true;
            wordStart = i;
        }
    }
    endWord(pieces.size());
    return words;
}

QString reversedByCodePoint(const QString& text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

} // namespace

namespace {

// The pieces' characters in UTF-8 with a cluster each, in drawing order:
// right-to-left glyphs are drawn from the left, so their clusters come in
// that order, each cluster's characters turned round. False when a piece
// has neither characters nor glyphs.
bool textOfPieces(const QString& characters, const std::vector<TextPiece>& pieces, bool rtl, QByteArray* utf8,
                  std::vector<pf::GraphicsContext::TextCluster>* clustersOut)
{
    std::vector<pf::GraphicsContext::TextCluster>& clusters = *clustersOut;
    clusters.clear();
    clusters.reserve(pieces.size());
    // Written into a scratch buffer of the thread, then copied once into
    // the output, in the clusters' final order.
    thread_local std::vector<char> scratch;
    scratch.resize(size_t(characters.size()) * 3);
    const char16_t* units = reinterpret_cast<const char16_t*>(characters.constData());
    char* const start = scratch.data();
    char* end = start;
    for (const TextPiece& piece : pieces) {
        char* const clusterStart = end;
        if (rtl) {
            const QString reversed = reversedByCodePoint(characters.mid(piece.from, piece.to - piece.from));
            end = putUTF8(reinterpret_cast<const char16_t*>(reversed.constData()), 0, reversed.size(), end);
        } else {
            end = putUTF8(units, piece.from, piece.to, end);
        }
        const int bytes = int(end - clusterStart);
        if (bytes == 0 && piece.glyphs == 0)
            return false;
        clusters.push_back({bytes, piece.glyphs});
    }
    if (!rtl) {
        *utf8 = QByteArray(start, end - start);
    } else {
        // Right-to-left glyphs are drawn from the left, so their clusters
        // are given in that order, each cluster's characters turned round.
        *utf8 = QByteArray(end - start, Qt::Uninitialized);
        char* out = utf8->data();
        for (auto c = clusters.rbegin(); c != clusters.rend(); ++c) {
            end -= c->bytes;
            out = std::copy(end, end + c->bytes, out);
        }
        std::reverse(clusters.begin(), clusters.end());
    }
    return true;
}

} // namespace

bool VXCGStrike::workOutText(QByteArray* utf8, std::vector<pf::GraphicsContext::TextCluster>* clustersOut,
                             pf::GraphicsContext::WordEnds* ends, GlyphTexts* glyphTexts) const
{
    if (glyphTexts)
        glyphTexts->clusters.clear();
    thread_local std::vector<TextPiece> fine;
    fine.clear();
    if (ends)
        *ends = {};
    std::vector<pf::GraphicsContext::TextCluster>& clusters = *clustersOut;
    clusters.clear();
    utf8->clear();
    // A view of the characters in the shared text, not a copy.
    if (characterText_ && !charactersCoverRun_)
        return false;
    const QString characters =
        characterText_ ? QString::fromRawData(characterText_->text().constData() + charactersFrom_,
                                              qsizetype(logicalLength()))
                       : QString();
    if (uint64_t(characters.size()) != logicalLength())
        return false;
    if (characters.isEmpty()) {
        // Glyphs that show no character of their own (the rest of a letter
        // whose first glyph another run draws) keep an empty text.
        clusters.assign(1, {0, int(glyphCount())});
        return true;
    }
    // A run that begins inside a cluster (a mark or the rest of a letter's
    // glyphs drawn apart from its base) gives those glyphs the characters
    // its clusters leave over: none when the base's run holds them.
    const size_t first = rare().split.lastClusterSize != 0 ? firstBaseGlyph() : 0;
    thread_local std::vector<TextPiece> pieces;
    pieces.clear();
    pieces.reserve(glyphCount() + 1);
    qsizetype clustered = 0;
    auto* font = isRTL() ? dynamic_cast<VXFont*>(glypher()) : nullptr;
    for (size_t index = first; index < glyphCount();) {
        const Cluster cluster = clusterAt(index);
        // Drawn closer than its width (kerned, joined) is as good; a gap of
        // more than a twentieth of an em would read as a space.
        const bool ownAdvance =
            font && cluster.endGlyph == cluster.firstGlyph + 1
            && cluster.advance <= font->getGlyphWidth(storedGlyph(cluster.firstGlyph).glyphID) * look_->fontSize
                                      + 0.05 * look_->fontSize;
        pieces.push_back({clustered, clustered + qsizetype(cluster.characters), int(cluster.endGlyph - cluster.firstGlyph),
                          ownAdvance});
        clustered += qsizetype(cluster.characters);
        index = cluster.endGlyph;
    }
    const qsizetype leading = characters.size() - clustered;
    if (leading < 0 || (leading > 0 && first == 0))
        return false;
    for (TextPiece& piece : pieces)
        piece.from += leading, piece.to += leading;
    if (first > 0)
        pieces.insert(pieces.begin(), TextPiece{0, leading, int(first), false});
    if (isRTL()) {
        if (glyphTexts)
            fine = pieces;
        pieces = rightToLeftWords(characters, pieces);
        // A word cut into runs (a letter stretched, a font's pieces) goes on
        // past the run's ends where they are no space: the run drawn before
        // this one (to its left) holds the word's end, the next its start.
        if (ends && !pieces.empty()) {
            if (!isWhiteSpaceOnly(characters, pieces.back()))
                ends->firstOpenAt = int64_t(logicalEnd());
            if (!isWhiteSpaceOnly(characters, pieces.front()))
                ends->lastOpenAt = int64_t(logicalOffset());
        }
    }

    if (!textOfPieces(characters, pieces, isRTL(), utf8, clustersOut))
        return false;
    // A right-to-left word made one piece keeps, for the fonts' Unicode
    // maps, the text of each of its letters and marks.
    if (glyphTexts && fine.size() != pieces.size()
        && !textOfPieces(characters, fine, true, &glyphTexts->utf8, &glyphTexts->clusters))
        glyphTexts->clusters.clear();
    return true;
}

void VXCGStrike::drawLine(pf::GraphicsContext* context, pf::Point o, VXCGStrikeParameters* parameters) const
{
    const std::optional<uint64_t> lineType = VXCGSP_GetLine(parameters);
    if (!lineType || *lineType == 0)
        return;
    int64_t type = kSolid;
    double w = look_->fontMetrics->underlineThickness;
    VXFColor color = VXFColorBlack();
    if (const std::optional<VXCGSPStrokePart> lineStroke = VXCGSP_GetLineStroke(parameters)) {
        type = int64_t(lineStroke->type);
        w = strokeWeight(*lineStroke, look_->fontMetrics->underlineThickness);
        color = lineStroke->color;
    } else if (const std::optional<VXFColor> fill = VXCGSP_GetFillColor(parameters)) {
        color = *fill;
    } else if (const std::optional<VXCGSPStrokePart> stroke = VXCGSP_GetStroke(parameters)) {
        color = stroke->color;
    }
    const double x1 = o.x;
    const double x2 = o.x + advance().width;
    const bool isDouble = (*lineType & VXLineTypeDouble) != 0;
    const auto line = [&](double y) { VXDrawStroke(context, type, color, w, x1, y, x2, y); };
    if (*lineType & VXLineTypeUnderline) {
        const double y = o.y - (w / 2 + look_->fontMetrics->underlinePosition);
        line(y);
        if (isDouble)
            line(y - 2 * w);
    }
    if (*lineType & VXLineTypeStrikeThrough) {
        const double y = o.y + look_->fontMetrics->xHeight / 2;
        if (isDouble) {
            line(y + w);
            line(y - w);
        } else {
            line(y);
        }
    }
    if (*lineType & VXLineTypeOverline)
        line(o.y + look_->fontMetrics->ascent - w / 2);
}

void VXCGStrike::drawHyperlinkLine(pf::GraphicsContext* context, pf::Point o, VXFColor color) const
{
    const double w = look_->fontMetrics->underlineThickness;
    const double y = o.y - (w / 2 + look_->fontMetrics->underlinePosition);
    VXDrawStroke(context, kSolid, color, w, o.x, y, o.x + advance().width, y);
}

void VXCGStrike::drawCharacterChangeDeletionLine(pf::GraphicsContext* context, pf::Point o, VXFColor color) const
{
    const double y = o.y + look_->fontMetrics->xHeight / 2;
    VXDrawStroke(context, kSolid, color, look_->fontMetrics->underlineThickness, o.x, y, o.x + advance().width, y);
}

const VXFontMetrics& VXCGStrike::fontMetrics(double* baselineShift, int32_t* glypherFlags, double* drawnDescent) const
{
    if (baselineShift)
        *baselineShift = rare().baselineShift;
    if (glypherFlags)
        *glypherFlags = look_->glypherFlags;
    if (drawnDescent) {
        double descent = look_->fontMetrics->descent;
        const std::optional<uint64_t> lineType = VXCGSP_GetLine(look_->normalParameters);
        if (lineType && (*lineType & VXLineTypeUnderline)) {
            double w = look_->fontMetrics->underlineThickness;
            if (const std::optional<VXCGSPStrokePart> lineStroke = VXCGSP_GetLineStroke(look_->normalParameters))
                w = strokeWeight(*lineStroke, look_->fontMetrics->underlineThickness);
            const double depth = look_->fontMetrics->underlinePosition + ((*lineType & VXLineTypeDouble) ? 3 * w : w);
            descent = std::max(descent, depth);
        }
        *drawnDescent = descent;
    }
    return *look_->fontMetrics;
}

// ---- the show-substitute-fonts setting

bool VXCGStrike::dideRadaOn() { return dideRada().on; }

void VXCGStrike::setDideRadaOn(bool on)
{
    DideRadaState& state = dideRada();
    if (state.on == on)
        return;
    state.on = on;
    pf::UserDefaults::standard()->setBoolForKey(on, kDideRadaKey);
    pf::NotificationCenter::defaultCenter().postNotification(QStringLiteral("VXDideradaSettingsChanged"), nullptr);
}

void VXCGStrike::blockDideradaDrawing() { ++dideRada().blockCount; }
void VXCGStrike::unblockDideradaDrawing() { --dideRada().blockCount; }
