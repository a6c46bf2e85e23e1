#include "strikes/tests/StrikeOracleSupport.h"
#include "strikes/tests/StrikeTestSupport.h"

#include "strikes/makers/GG_ResolveAllNotes.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/glyphers/VXInlineMarkGlyphers.h"
#include "strikes/lines/VXInlineTextSegmentGlypher.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/lines/GG_BuildSingleLineStrike.h"

#include "attributes/colors/VXColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXBlankGlypher.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "unicode/database/VXUDB.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

namespace {

const VXFontMetrics kTextMetrics{0.75, 0.25, 0.1, 0.1, 0.05, 0.5};

struct GeneratorDeleter {
    void operator()(VXGlyphGenerator* gg) const { GG_Dispose(gg); }
};
using OwnedGlyphs = std::unique_ptr<VXGlyphGenerator, GeneratorDeleter>;

struct GlyphSpec {
    VXGlypher* glypher;
    double advance;
    uint32_t characters = 1;
    bool partial = false;
    bool mark = false;
    uint64_t run = 0;
};

// A generator holding two runs (metrics of 10/3 and 14/4 points) and the glyphs.
VXGlyphGenerator* generatorOf(const std::vector<GlyphSpec>& specs)
{
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 1, 2, 1, 5});
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    GG_StartNewRun(gg, run);
    run.fontMetrics = VXFontMetrics{14, 4, 0, 2, 1, 7};
    GG_StartNewRun(gg, run);
    uint64_t offset = 0;
    for (const GlyphSpec& spec : specs) {
        VXGGGlyph g{};
        g.fGlyphGID = 5;
        g.fGlyphGlypher = spec.glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = spec.advance;
        g.fGlyphCharacterCount = spec.characters;
        g.fGlyphIsPartial = spec.partial;
        g.fOffsetInsideCluster = spec.mark ? 1 : 0;
        g.fGlyphRunIndex = spec.run;
        g.fGlyphOffset = offset;
        offset += spec.partial ? 0 : spec.characters;
        GG_AppendGlyph(gg, g);
    }
    return gg;
}

TEST(SingleLineStrike, RunsFollowEachOtherAndPartialGroupsCountOnce)
{
    auto a = pf::make<RecordingGlypher>();
    auto b = pf::make<RecordingGlypher>();
    // "ab" in one font, then a character shown by three partial glyphs and
    // a base with a mark, in another.
    OwnedGlyphs gg(generatorOf({{a.get(), 6}, {a.get(), 7},
                                {b.get(), 3, 3, true}, {b.get(), 3, 3, true}, {b.get(), 3, 3, true},
                                {b.get(), 8, 1}, {b.get(), -2, 1, false, true}}));
    auto line = GG_BuildSingleLineStrike(gg.get());
    ASSERT_EQ(line->strikes().size(), 2u);
    EXPECT_EQ(line->strikes()[0]->logicalRange(), pf::makeRange(0, 2));
    EXPECT_EQ(line->strikes()[1]->logicalRange(), pf::makeRange(2, 3));
    EXPECT_EQ(line->logicalRange(), pf::makeRange(0, 5));
    EXPECT_DOUBLE_EQ(line->advance().width, 13 + 9 + 8);
    EXPECT_DOUBLE_EQ(line->strikes()[1]->origin().x, 13) << "laid out";
    auto* run = dynamic_cast<VXCGStrike*>(line->strikes()[1].get());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->glyphs()[0].isPartial, 1u);
    EXPECT_EQ(run->glyphs()[4].insideCluster, 1u);

    OwnedGlyphs empty(GG_Alloc());
    EXPECT_EQ(GG_BuildSingleLineStrike(empty.get())->strikes().size(), 0u);
}

TEST(TextSegmentGlypher, MeasuresItsGlyphsAndDrawsThemAsALineOfItsOwn)
{
    auto font = pf::make<RecordingGlypher>();
    auto* gg = generatorOf({{font.get(), 6}, {font.get(), 7}, {font.get(), -3, 1, false, true},
                            {font.get(), 9, 1, false, false, 1}});
    auto segment = VXInlineTextSegmentGlypher::initWithGlyphArrayNoCopy(gg, 1, 40);
    EXPECT_DOUBLE_EQ(segment->getGlyphWidth(0xFFE5), 22) << "marks add no advance";
    EXPECT_DOUBLE_EQ(segment->metrics().ascent, 14);
    EXPECT_DOUBLE_EQ(segment->metrics().descent, 4);
    EXPECT_DOUBLE_EQ(segment->metrics().leading, 1);
    EXPECT_DOUBLE_EQ(segment->metrics().underlineThickness, 1.0);
    EXPECT_FALSE(segment->isScaleable());

    VXLineStrike* line = segment->strike();
    ASSERT_TRUE(line);
    EXPECT_EQ(segment->originalGlyphs(), nullptr) << "the source glyphs end with the strike";
    EXPECT_TRUE(line->lineIsRTL());
    EXPECT_EQ(line->strikes().size(), 2u);
    EXPECT_EQ(line->logicalRange(), pf::makeRange(0, 4));
    segment->recalculateWidth();
    EXPECT_EQ(segment->strike(), line) << "nothing left to measure again";

    // Drawing puts the segment's baseline on the glyph's.
    auto image = pf::GraphicsContext::createImage(100, 40);
    segment->drawGlyphs(
        VXGlyphDrawing{.count = 1,
                       .atPoint = {20, 15},
                       .context = image.get(),
                       .renderOptions = VXRenderOptionStrikeMarkup});
    EXPECT_EQ(font->drawCalls, 2);
    EXPECT_DOUBLE_EQ(line->origin().y + font->lastPoint.y, 15) << "runs draw in the line's space";
}

struct PlaceholderCase {
    const char* name;
    std::function<pf::Ref<VXMeasuredGlypher>()> make;
    uint32_t flags;
};

TEST(PlaceholderGlyphers, TakeNoRoomAndKeepTheTextsMetrics)
{
    const PlaceholderCase cases[] = {
        {"bookmark", [] { return VXBookmarkRendering::initWithBookmarkObject(VXBookmark::bookmarkWithTargetID("b1"), kTextMetrics, 0); },
         VXGlypherFlagHitTestsItself},
        {"index mark", [] { return VXIndexMarkRendering::initWithIndexMarkObject(nullptr, kTextMetrics); }, 0},
        {"wrapping graphic",
         [] { return VXWrapableInlineGraphicObjectGlypher::initWithGraphicObject(nullptr, kTextMetrics, nullptr); }, 0},
        {"hidden text", [] { return VXHiddenTextGlypher::initWithMetrics(kTextMetrics, 3); }, 0},
    };
    for (const PlaceholderCase& c : cases) {
        pf::Ref<VXMeasuredGlypher> glypher = c.make();
        VXGGGlyph glyph{};
        glyph.fGlyphScale = 12;
        glypher->positionGlyphs(&glyph, 1, 50);
        EXPECT_EQ(glyph.fGlyphX.fFloat, 0) << c.name;
        EXPECT_EQ(glypher->glypherFlags(nullptr), c.flags) << c.name;
        EXPECT_EQ(glypher->getGlyphID('x'), 0xFFFE) << c.name;
        EXPECT_TRUE(glypher->isScaleable()) << c.name;
        EXPECT_EQ(glypher->metrics().ascent, kTextMetrics.ascent) << c.name;
    }
    const VXFontMetrics& blank = VXBlankGlypher::sharedBlankGlypher()->metrics();
    EXPECT_EQ(blank.ascent, 0.7);
    EXPECT_EQ(blank.descent, 0.3);
    EXPECT_EQ(blank.xHeight, 0.5);
}

TEST(BookmarkRendering, ClickOnItsHeadHitsAndDrawingShowsTheLollipop)
{
    auto bookmark = VXBookmarkRendering::initWithBookmarkObject(VXBookmark::bookmarkWithTargetID("b1"), kTextMetrics, 0);
    EXPECT_EQ(bookmark->xRefTargetID(), "b1");
    // At 40 points: h = 30, head diameter D = 10, centred at (x, y + 25).
    const pf::Point origin{50, 10};
    EXPECT_TRUE(bookmark->hitTestPoint({54, 35}, origin, 40, false)) << "right half of the head";
    EXPECT_TRUE(bookmark->hitTestPoint({50, 40.5}, origin, 40, false)) << "just above it";
    EXPECT_FALSE(bookmark->hitTestPoint({50, 12}, origin, 40, false)) << "the stem is not the head";
    EXPECT_FALSE(bookmark->hitTestPoint({62, 35}, origin, 40, false));

    auto image = pf::GraphicsContext::createImage(100, 60);
    bookmark->drawGlyphs(VXGlyphDrawing{.count = 1, .atPoint = origin, .context = image.get(), .scale = 40});
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const int headY = 60 - 35;   // image rows run down
    EXPECT_EQ(inkOfOurs(surface, 50, headY), 0) << "nothing without the markup option";
    bookmark->drawGlyphs(
        VXGlyphDrawing{.count = 1,
                       .atPoint = origin,
                       .context = image.get(),
                       .scale = 40,
                       .renderOptions = VXRenderOptionStrikeMarkup});
    cairo_surface_flush(surface);
    EXPECT_EQ(inkOfOurs(surface, 50, headY), 255);
    EXPECT_EQ(inkOfOurs(surface, 58, headY), 0) << "the head is 10 wide";

    auto info = pf::Number::withInt(7);
    EXPECT_TRUE(bookmark->setKimboaInfo(info));
    EXPECT_FALSE(bookmark->setKimboaInfo(pf::Number::withInt(7)));
    EXPECT_EQ(bookmark->kimboaInfo(), info.get()) << "the old information is kept";
}

class AuthorColours : public VXRenderingDelegate {
public:
    std::optional<int> authorColorForChangeAuthorID(uint64_t authorID) override
    {
        return authorID == 3 ? std::optional<int>(2) : std::nullopt;
    }
};

TEST(HiddenTextGlypher, ShowsATriangleOnlyForAColouredAuthor)
{
    AuthorColours delegate;
    for (uint64_t author : {3u, 4u}) {
        auto hidden = VXHiddenTextGlypher::initWithMetrics(kTextMetrics, author);
        auto image = pf::GraphicsContext::createImage(40, 40);
        hidden->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {20, 20},
                           .context = image.get(),
                           .scale = 40,
                           .renderOptions = VXRenderOptionStrikeMarkup,
                           .delegate = &delegate});
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        EXPECT_EQ(inkOfOurs(surface, 20, 22) > 0, author == 3) << author;
    }
}

TEST(StringGlypher, ShapesItsTextIntoOneUnitAsWideAsHarfBuzzSays)
{
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    const OracleFont font = oracleFont("NotoSans-Regular");
    ASSERT_TRUE(font.font);
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Noto Sans", "Regular", 20,
                                                                      VXColor::colorWithWhite(0).get());
    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    auto attributes = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(dictionary.get(), 1.0);

    const QString text = QStringLiteral("Note 12");
    auto glypher = VXStringGlyphGlypher::initWithEffectiveCharacterAttributes(attributes.get(), text, 0, true, false);
    const ShapedRun oracle = shapeWithHarfBuzz(font, text, 20, false);
    EXPECT_NEAR(glypher->getGlyphWidth(0xFFFE), oracle.width, 0.01);
    const double b = glypher->strike()->baseline();
    EXPECT_DOUBLE_EQ(glypher->metrics().descent, b);
    EXPECT_DOUBLE_EQ(glypher->metrics().ascent, glypher->strike()->lineHeight() - b);
    EXPECT_FALSE(glypher->isScaleable());

    // A surrogate pair is one glyph for two characters.
    const QString pair = QString::fromUcs4(U"a\U0001D400b");
    auto paired = VXStringGlyphGlypher::initWithEffectiveCharacterAttributes(attributes.get(), pair, 0, false, false);
    uint64_t glyphs = 0;
    for (const auto& strike : paired->strike()->strikes())
        glyphs += dynamic_cast<VXCGStrike*>(strike.get())->numberOfGlyphs();
    EXPECT_EQ(glyphs, 3u);
    EXPECT_EQ(paired->strike()->logicalLength(), 4u);

    // The frame shows on screen only when asked for there. Its top row
    // lies above the capitals, where no glyph reaches.
    const int frameTopRow = 40 - int(std::floor(12 - b + glypher->strike()->lineHeight())) + 1;
    for (uint32_t medium : {uint32_t(VXRenderOptionOnScreen), 0u}) {
        auto image = pf::GraphicsContext::createImage(200, 40);
        glypher->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {10, 12},
                           .context = image.get(),
                           .renderOptions = int32_t(VXRenderOptionStrikeMarkup | medium)});
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        EXPECT_EQ(inkOfOurs(surface, 12, frameTopRow) > 0, medium != 0) << medium;
    }
}

} // namespace

namespace {

class NoteOfLine : public VXNote {
public:
    NoteOfLine(VXNoteStream* stream) : VXNote(pf::AttributedString::create(QStringLiteral("\u0003"), nullptr).get(), stream, 0) {}
    VXString* vxStringWrapper() override { return nullptr; }
};

class CountingNoteState : public VXNoteNumbering {
public:
    uint64_t stepNote(VXNoteStream*) override { return next++; }
    uint64_t next = 0;
};

TEST(NoteSymbols, ReferencesGetNumberedSymbolsOrShowTheMissingNote)
{
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    auto stream = VXNoteStream::initWithNameNoteStyle(
        "F", VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                 "F", VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle())
                 .get());
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Noto Sans", "Regular", 12,
                                                                      VXColor::colorWithWhite(0).get());
    auto plain = pf::MutableDictionary::create();
    plain->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    auto withNote = [&](pf::Ref<VXNote> note) {
        auto d = plain->mutableCopy();
        d->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
        return pf::dynamicCast<pf::Dictionary>(d->copy());
    };
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote(pf::make<NoteOfLine>(stream.get()))).get());
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote(pf::make<NoteOfLine>(stream.get()))).get());
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), plain).get());

    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({stream}).get(), nullptr, VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr,
        nullptr);
    auto font = pf::make<RecordingGlypher>();
    OwnedGlyphs gg(generatorOf({{font.get(), 5}, {font.get(), 5}, {font.get(), 5}}));
    for (uint64_t i = 0; i < 3; ++i)
        gg->glyphs[i].fGlyphUnicode = VXGGNoteCharacter;
    CountingNoteState state;
    pf::Ref<pf::MutableArray> made;
    GG_ResolveAllNotes(gg.get(), container.get(), text.get(), &made, &state);

    ASSERT_TRUE(made);
    ASSERT_EQ(made->count(), 2u);
    for (uint64_t i = 0; i < 2; ++i) {
        auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(gg->glyphs[i].fGlyphGlypher);
        ASSERT_TRUE(symbol) << i;
        EXPECT_EQ(symbol->noteIndex(), i) << "consecutive indexes of one stream";
        EXPECT_TRUE(symbol->drawFrameOnScreen());
        EXPECT_FALSE(symbol->drawFrameOnPrint());
        EXPECT_EQ(gg->glyphs[i].fGlyphGID, VXGGNoteSymbolGlyph);
        EXPECT_GT(gg->glyphs[i].fGlyphX.fFloat, 0);
        EXPECT_DOUBLE_EQ(gg->glyphs[i].fGlyphX.fFloat, symbol->getGlyphWidth(0));
    }
    // A reference whose attributes hold no note shows the missing-note text.
    auto* missing = dynamic_cast<VXStringGlyphGlypher*>(gg->glyphs[2].fGlyphGlypher);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->strike()->logicalLength(), uint64_t(QStringLiteral("<missing note>").size()));

    // Without a text, the reference is emptied.
    OwnedGlyphs bare(generatorOf({{font.get(), 5}}));
    bare->glyphs[0].fGlyphUnicode = VXGGNoteCharacter;
    GG_ResolveAllNotes(bare.get(), nullptr, nullptr, nullptr, &state);
    EXPECT_EQ(bare->glyphs[0].fGlyphGlypher, nullptr);
    EXPECT_EQ(bare->glyphs[0].fGlyphUnicode, 0u);
    VXInlineGlypherMaker::registerMaker(nullptr);
}

} // namespace
