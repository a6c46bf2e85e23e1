#pragma once
// A glyph-run strike: the leaf of the strike tree, one run of positioned
// glyphs behind one glypher (a font or an inline element) at one size and
// bidi level with one set of drawing parameters. It draws its background,
// glyphs, decoration lines, revision and hyperlink lines, maps offsets to
// x positions and points to character edges. Its origin is the left end of
// the run on its baseline; its height is 0 (the line gives the height).

#include "strikes/base/VXStrike.h"
#include "strikes/glyphruns/VXCGStrikeParameters.h"

#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/glyphs/VXBlankGlypher.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "typesetting/glyphs/VXStrikeGlyph.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

// Glyph effect bit of glyphs taken from a substitute font.
inline constexpr uint8_t VXGlyphEffectSubstituteFont = 0x4;

// Glypher flag bits the strike reads.
enum : int32_t {
    VXGlypherFlagVerticalPosition = 0x1,
    VXGlypherFlagHitTestsItself = 0x8,
};

// Where a run of glyphs begins and ends inside the clusters it shares with
// the strikes beside it (a cluster that line breaking cut).
struct VXCGStrikeClusterSplit {
    double lastBaseAdvance = 0;     // advance of the base glyph of a cluster begun in an earlier strike
    uint64_t lastClusterSize = 0;   // characters of that cluster (0: none)
    uint64_t lastClusterPosition = 0;   // of them, those before this strike
    uint64_t nextClusterSize = 0;   // characters of the last cluster when it goes on in the next strike
};

// One run of glyphs in one font at one size and level: its glyphs and their
// glypher, the font's metrics, how far kashidas stretch it and its baseline
// is shifted, the effect drawn on its glyphs, the characters it stands for,
// how a cluster it shares with its neighbours is split, and the drawing
// parameters (none draws no glyphs, as a run without colours).
struct VXCGStrikeRun {
    std::vector<VXStrikeGlyph> glyphs{};
    pf::Ref<VXGlypher> glypher{};
    VXFontMetrics fontMetrics{};
    double fontSize = 0;
    double kashidaExtension = 0;
    double baselineShift = 0;
    int16_t dirLevel = 0;
    uint8_t glyphEffect = 0;
    pf::Range logicalRange{};
    VXCGStrikeClusterSplit clusterSplit{};
    VXCGStrikeParameters* strikeParameters = nullptr;
};

// Characters that the runs of one line show, held once for all of them.
class VXCGStrikeCharacters : public pf::Object {
public:
    explicit VXCGStrikeCharacters(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    const char* className() const override { return "VXCGStrikeCharacters"; }

private:
    QString text_;
};

class VXCGStrike final : public VXStrike {
public:
    // Takes the glyphs; retains the glypher and the parameters. The glyphs
    // are kept in the run's own block, so runs are made only here.
    static pf::Ref<VXCGStrike> make(VXCGStrikeRun run);
    ~VXCGStrike() override;
    VXCGStrike(const VXCGStrike&) = delete;
    VXCGStrike& operator=(const VXCGStrike&) = delete;
    static void* operator new(size_t) = delete;
    static void operator delete(void* memory) { ::operator delete(memory); }

    // The characters of the logical range. With them the glyphs carry their
    // text into a PDF (search, copy); without, only the glyphs are drawn.
    void setCharacters(const QString& characters)
    {
        setCharactersInText(pf::make<VXCGStrikeCharacters>(characters), 0, uint64_t(characters.size()));
    }
    // The characters given for the logical range, one for each of its
    // characters; empty where none were given.
    QString characters() const
    {
        if (!characterText_ || !charactersCoverRun_)
            return QString();
        return characterText_->text().mid(qsizetype(charactersFrom_), qsizetype(logicalLength()));
    }
    // The same as a part of a text the runs of a line share (one block per
    // line rather than one per word); the part lies inside the text.
    void setCharactersInText(pf::Ref<VXCGStrikeCharacters> text, uint64_t from, uint64_t count)
    {
        characterText_ = std::move(text);
        charactersFrom_ = uint32_t(from) & 0x7FFFFFFF;
        // Characters that do not cover the run pass no text (as none).
        charactersCoverRun_ = count == logicalLength();
    }

    void calculateMeasures() override;
    void drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                    VXRenderingDelegate* delegate) override;
    void drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                              VXRenderingDelegate* delegate) override;
    pf::Point getCharacterEdgePosition(VXCharacterEdge edge) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool leadingEdge,
                                                             bool unifyHeight) const override;
    VXCharacterEdge hitTestStrike(pf::Point point, bool adjustForClick) const override;
    VXStrike* strikeAtOffset(uint64_t offset) override;
    VXLineStrike* lineStrikeAtOffset(uint64_t offset) override;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    QString firstPDFDestination() const override;
    void clearSpellingMarksRendering() override;
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                             VXRenderingDelegate* delegate) override;

    // The metrics; the baseline shift and glypher flags when asked, and the
    // depth the drawing reaches below the baseline (an underline may go
    // below the font's descent).
    const VXFontMetrics& fontMetrics(double* baselineShift, int32_t* glypherFlags, double* drawnDescent) const;

    int16_t dirLevel() const { return look_->dirLevel; }
    bool isRTL() const { return (look_->dirLevel & 1) != 0; }
    VXGlypher* glypher() const { return look_->glypher.get(); }
    int32_t glypherFlags() const { return look_->glypherFlags; }
    uint64_t numberOfGlyphs() const { return glyphCount_; }
    // The glyphs as they were given, in the form the glyphers draw.
    std::vector<VXStrikeGlyph> glyphs() const;
    double fontSize() const { return look_->fontSize; }
    double baselineShift() const { return rare().baselineShift; }
    const VXFontMetrics& fontMetrics() const { return *look_->fontMetrics; }
    VXCGStrikeParameters* normalStrikeParameters() const { return look_->normalParameters; }
    VXCGStrikeParameters* darkStrikeParameters() const { return look_->darkParameters; }

    // The decoration lines of the parameters (underline, strike-through,
    // overline) from the origin (baseline point) across the strike.
    void drawLine(pf::GraphicsContext* context, pf::Point adjustedOrigin, VXCGStrikeParameters* parameters) const;
    void drawHyperlinkLine(pf::GraphicsContext* context, pf::Point adjustedOrigin, VXFColor color) const;
    void drawCharacterChangeDeletionLine(pf::GraphicsContext* context, pf::Point adjustedOrigin, VXFColor color) const;

    // The show-substitute-fonts setting (user default "VXDideRadaOn"): on
    // screen, glyphs of a substitute font get a tinted background.
    static bool dideRadaOn();
    static void setDideRadaOn(bool on);
    // Drawing into interface images brackets itself with these, so that the
    // tint stays in the document views.
    static void blockDideradaDrawing();
    static void unblockDideradaDrawing();

    const char* className() const override { return "VXCGStrike"; }

private:
    // Keeps runs of lines out of use as bytes and makes them again.
    friend class VXFrozenRuns;
    friend class VXFrozenRunsCodec;

    // How runs look, kept once for all the runs alike: the glypher and size,
    // the metrics, the parameters and the level (a run kept all of it itself,
    // a quarter of its size, for every word and space of a book).
    struct Look {
        pf::Ref<VXGlypher> glypher;
        double fontSize = 0;
        const VXFontMetrics* fontMetrics = nullptr;
        VXCGStrikeParameters* normalParameters = nullptr;
        VXCGStrikeParameters* darkParameters = nullptr;   // made on the first dark drawing
        int16_t dirLevel = 0;
        uint8_t glyphEffect = 0;
        int32_t glypherFlags = 0;
        double unitScale = 0;   // points a font unit at the size; 0 when the glypher is no font
        uint64_t runs = 0;   // the runs that show it, counted under the looks' lock
    };
    static const Look* lookOf(Look look);
    // One more holder of a look a run already shows.
    static void retainLook(const Look* look);
    static void releaseLook(const Look* look);

    // How a run keeps its glyphs (see CompactGlyph).
    enum class GlyphForm : uint8_t { Wide, Float, FontUnits };
    static const Look* lookOfRun(VXCGStrikeRun& run);
    VXCGStrike(VXCGStrikeRun run, const Look* look, GlyphForm form);
    // A run whose glyphs the caller writes into its block, then measures;
    // it takes over one hold on the look.
    VXCGStrike(pf::Range logicalRange, const Look* look, GlyphForm form, uint32_t glyphCount);
    // The width its glyphs give (calculateMeasures sets it).
    pf::Size measuredSize() const;
    struct Cluster {
        double advance = 0;
        uint64_t characters = 0;
        size_t firstGlyph = 0;
        size_t endGlyph = 0;   // one past its last glyph
    };
    // The cluster that starts at glyph index, its marks included.
    Cluster clusterAt(size_t index) const;
    size_t firstBaseGlyph() const;
    uint64_t leadingMarkCharacters() const;
    double strokeWeight(const VXCGSPStrokePart& part, double relativeTo) const;
    VXCGStrikeParameters* parametersFor(uint32_t renderOptions);
    bool drawableContext(pf::GraphicsContext* context) const;
    void passCharacters(pf::GraphicsContext* context) const;
    // The text of the glyphs in UTF-8 with its clusters, in drawing order;
    // false when the characters do not cover the glyphs' clusters. Where
    // right-to-left words were made one cluster each, glyphTexts gets the
    // finer clusters of their letters and marks (none otherwise).
    struct GlyphTexts {
        QByteArray utf8;
        std::vector<pf::GraphicsContext::TextCluster> clusters;
    };
    bool workOutText(QByteArray* utf8, std::vector<pf::GraphicsContext::TextCluster>* clusters,
                     pf::GraphicsContext::WordEnds* ends = nullptr, GlyphTexts* glyphTexts = nullptr) const;
    double edgeDistance(uint64_t characters) const;

    // A glyph as the run keeps it: what its own measuring reads. The
    // vertical offset and the tracking, 0 in most runs, are kept apart, so a
    // glyph takes 16 bytes here against 32 in the form the glyphers draw.
    struct StoredGlyph {
        uint16_t glyphID = 0;
        uint16_t isPartial : 1 = 0;
        uint16_t characterCount : 15 = 0;
        uint8_t insideCluster = 0;
        double x = 0;
    };
    // The same in 8 bytes, for runs whose every advance is told exactly by
    // 32 bits: as a float, or as font units at the look's scale (advances
    // are mostly font units at a size), and whose glyphs stand for fewer
    // than 16,384 characters each.
    struct CompactGlyph {
        uint16_t glyphID = 0;
        uint16_t isPartial : 1 = 0;
        uint16_t insideCluster : 1 = 0;
        uint16_t characterCount : 14 = 0;
        uint32_t advance = 0;   // a float's bits, or signed font units
    };
    static GlyphForm glyphFormOf(const std::vector<VXStrikeGlyph>& glyphs, double unitScale);
    size_t glyphCount() const { return glyphCount_; }
    GlyphForm glyphForm() const { return GlyphForm(glyphForm_); }
    size_t glyphSize() const { return glyphForm() == GlyphForm::Wide ? sizeof(StoredGlyph) : sizeof(CompactGlyph); }
    // The glyphs follow the run in its own block (a block of their own
    // took a pointer and an allocation's overhead of every run).
    char* glyphBlock() { return reinterpret_cast<char*>(this) + sizeof(VXCGStrike); }
    const char* glyphBlock() const { return reinterpret_cast<const char*>(this) + sizeof(VXCGStrike); }
    StoredGlyph storedGlyph(size_t index) const
    {
        if (glyphForm() == GlyphForm::Wide)
            return reinterpret_cast<const StoredGlyph*>(glyphBlock())[index];
        const CompactGlyph& glyph = reinterpret_cast<const CompactGlyph*>(glyphBlock())[index];
        const double x = glyphForm() == GlyphForm::Float ? double(std::bit_cast<float>(glyph.advance))
                                                          : double(int32_t(glyph.advance)) * look_->unitScale;
        return {.glyphID = glyph.glyphID,
                .isPartial = glyph.isPartial,
                .characterCount = glyph.characterCount,
                .insideCluster = uint8_t(glyph.insideCluster),
                .x = x};
    }

    const Look* look_;
    // What most runs lack, kept apart: every word of every laid-out line is
    // a run, and these made a fifth of it.
    struct Rare {
        double kashidaExtension = 0;
        double baselineShift = 0;
        VXCGStrikeClusterSplit split;
        // Each glyph's y and tracking, two a glyph; empty when all are 0.
        std::vector<double> glyphOffsets;
    };
    static bool runNeedsRare(const VXCGStrikeRun& run);
    // Kept after the glyphs in the run's block, when the run has it.
    const Rare& rare() const
    {
        static const Rare none;
        return hasRare_ ? *reinterpret_cast<const Rare*>(glyphBlock() + glyphCount_ * glyphSize()) : none;
    }
    pf::Ref<VXCGStrikeCharacters> characterText_;   // holds the characters at charactersFrom_
    // In two words: a run is made for every word and space of a book.
    static constexpr uint32_t kMostGlyphs = (uint32_t(1) << 29) - 1;
    uint32_t glyphCount_ : 29 = 0;
    uint32_t glyphForm_ : 2 = 0;
    uint32_t hasRare_ : 1 = 0;
    uint32_t charactersFrom_ : 31 = 0;
    uint32_t charactersCoverRun_ : 1 = 0;
    // The characters as the output takes them, worked out on first use.
};
