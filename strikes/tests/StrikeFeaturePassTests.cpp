// What the strike tree hands a view besides its drawing: the cursor zones of
// bookmarks and note symbols, the owner's zones over boxes and inline
// containers, and the ghost dots of lines holding invisible inline objects.
// Zones are checked against what the same tree draws into an image, so
// every level's origin must be added exactly once on the way down.

#include "strikes/tests/StrikeTestSupport.h"
#include "strikes/tests/SurfacePixels.h"

#include "strikes/box/VXStrikeBox.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/lines/GG_BuildSingleLineStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/features/VXGhostInlineIndicator.h"

#include "attributes/colors/VXColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXHyperlink.h"
#include "text/parts/VXDocumentPart.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace strike_feature_pass_tests {

using namespace surface_pixels;

constexpr uint32_t kOnScreenMarkup = VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen;

struct FeatureGlyph {
    VXGlypher* glypher;
    double advance = 10;
};

// A line of glyphs of one character each, runs cut where the glypher changes.
pf::Ref<VXLineStrike> featureLineOf(const std::vector<FeatureGlyph>& glyphs)
{
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    GG_StartNewRun(gg, run);
    uint64_t at = 0;
    for (const FeatureGlyph& glyph : glyphs) {
        VXGGGlyph g{};
        g.fGlyphGID = 5;
        g.fGlyphGlypher = glyph.glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = glyph.advance;
        g.fGlyphCharacterCount = 1;
        g.fGlyphOffset = at++;
        GG_AppendGlyph(gg, g);
    }
    pf::Ref<VXLineStrike> line = GG_BuildSingleLineStrike(gg);
    GG_Dispose(gg);
    return line;
}

class ZoneRecordingDelegate : public VXRenderingDelegate {
public:
    std::vector<std::pair<pf::Object*, pf::Point>> asked;
    QStringList drawing;
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray*, pf::Object* object,
                                                     pf::Point translation) override
    {
        asked.push_back({object, translation});
    }
    void drawBackgroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext* context, uint32_t) override
    {
        drawing << QStringLiteral("behind");
        // The owner's selection: red over the container's space.
        context->setFillColor(1, 0, 0, 1);
        context->fillRect({{0, 0}, {200, 100}});
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        drawing << QStringLiteral("over");
    }
};

std::vector<VXCursorRect*> arrowZonesOf(const pf::MutableArray* zones)
{
    std::vector<VXCursorRect*> arrows;
    for (uint64_t i = 0; i < zones->count(); ++i)
        if (auto* cursor = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(i)))
            if (cursor->cursorType() == VXCursorArrow)
                arrows.push_back(cursor);
    return arrows;
}

class NoteOfFeatureLine : public VXNote {
public:
    explicit NoteOfFeatureLine(VXNoteStream* stream)
        : VXNote(pf::AttributedString::create(QStringLiteral("\u0003"), nullptr).get(), stream, 0)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

pf::Ref<VXNoteSymbolGlypher> noteSymbol()
{
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    static auto stream = VXNoteStream::initWithNameNoteStyle(
        "F", VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                 "F", VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle())
                 .get());
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Noto Sans", "Regular", 12,
                                                                      VXColor::colorWithWhite(0).get());
    auto attributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}});
    return VXNoteSymbolGlypher::initWithNote(pf::make<NoteOfFeatureLine>(stream.get()), 0, attributes.get(), 0, true,
                                             false);
}

// A bookmark's zone is its head's square and a note symbol's its frame:
// drawn on screen, the head's ink and the symbol's tinted frame lie inside
// them, and the surface beside them is bare. Collected with a translation,
// the zones move by it and nothing else.
TEST(StrikeFeatureZones, BookmarkAndNoteSymbolZonesCoverWhatTheyDraw)
{
    auto font = pf::make<RecordingGlypher>();
    auto bookmark = VXBookmarkRendering::initWithBookmarkObject(VXBookmark::bookmarkWithTargetID("b1"),
                                                                VXFontMetrics{0.75, 0.25, 0, 0.1, 0.05, 0.5}, 0);
    auto symbol = noteSymbol();
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(
        {featureLineOf({{font.get()}, {font.get()}}),
         featureLineOf({{font.get()}, {bookmark.get(), 0}, {font.get()}, {symbol.get(), symbol->getGlyphWidth(0)}})},
        {0, 6});
    const pf::Rect boxRect{{40, 30}, {200, cluster->advance().height}};
    auto box = VXStrikeBox::initWithBoxStrikesFlags(boxRect, cluster, 0);

    auto image = pf::GraphicsContext::createImage(300, 120);
    box->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {300, 120}}, image.get(), kOnScreenMarkup,
                                                           nullptr);
    ZoneRecordingDelegate delegate;
    auto zones = pf::MutableArray::create();
    box->addViewFeatureZonesViewTranslationRenderingDelegate(zones.get(), {0, 0}, &delegate);
    const auto arrows = arrowZonesOf(zones.get());
    ASSERT_EQ(arrows.size(), 2u);
    auto inkAt = [&](double x, double y) { return surfaceAlpha(*image, int(std::floor(x)), int(std::floor(y))); };

    // The head: a disc centred in the square (grown by 2 around it).
    const pf::Rect head = arrows[0]->rect();
    EXPECT_GT(inkAt(pf::midX(head), pf::midY(head)), 128);
    EXPECT_EQ(inkAt(head.origin.x + 0.5, head.origin.y + 0.5), 0) << "the square's corner lies off the disc";
    EXPECT_EQ(inkAt(pf::maxX(head) + 2, pf::midY(head)), 0);

    // The symbol's frame is tinted to the zone's edges, not beyond.
    const pf::Rect frame = arrows[1]->rect();
    EXPECT_GT(frame.size.width, 3);
    EXPECT_GT(inkAt(frame.origin.x + 1, frame.origin.y + 1), 0);
    EXPECT_GT(inkAt(pf::maxX(frame) - 1, pf::maxY(frame) - 1), 0);
    EXPECT_EQ(inkAt(pf::maxX(frame) + 1, pf::midY(frame)), 0);
    EXPECT_EQ(inkAt(frame.origin.x + 1, pf::maxY(frame) + 1), 0);

    // The owner is asked once, for the box, at the box's origin.
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.asked[0].first, box.get());
    EXPECT_EQ(delegate.asked[0].second, boxRect.origin);

    auto moved = pf::MutableArray::create();
    box->addViewFeatureZonesViewTranslationRenderingDelegate(moved.get(), {5, -7}, nullptr);
    const auto movedArrows = arrowZonesOf(moved.get());
    ASSERT_EQ(movedArrows.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(movedArrows[i]->rect(), pf::offsetRect(arrows[i]->rect(), 5, -7));
}

// Autotitles and citations hand their text to the owner, whose zones start
// at the bottom of their text, and draw between its drawing behind and over.
TEST(StrikeFeatureZones, InlineContainersAskTheOwnerForZonesAndDrawBetweenItsHooks)
{
    auto font = pf::make<RecordingGlypher>();
    auto textOf = [&](int glyphs) {
        VXGlyphGenerator* gg = GG_Alloc();
        VXGlyphRunAttributes run{};
        GRA_FillDefaultAttributes(&run, VXFontMetrics{9, 3, 0, 2, 1, 5});
        run.fillType = 1;
        GG_StartNewRun(gg, run);
        for (int i = 0; i < glyphs; ++i) {
            VXGGGlyph g{};
            g.fGlyphGID = 3;
            g.fGlyphGlypher = font.get();
            g.fGlyphScale = 12;
            g.fGlyphX.fFloat = 10;
            g.fGlyphCharacterCount = 1;
            g.fGlyphOffset = uint64_t(i);
            GG_AppendGlyph(gg, g);
        }
        return gg;
    };
    pf::Ref<VXInlineStrikeContainer> containers[] = {
        VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(textOf(3), 0, 0, pf::makeRange(0, 3), "t", nullptr, 1,
                                                             nullptr, 0),
        VXCitationStrikeContainer::initWithGlyphArrayNoCopy(textOf(3), 0, 0, true, VXExternalCitation::create()),
    };
    for (const auto& container : containers) {
        SCOPED_TRACE(container->className());
        ZoneRecordingDelegate delegate;
        auto zones = pf::MutableArray::create();
        container->addViewFeatureZones(zones.get(), {50, 20}, 12, &delegate);
        ASSERT_EQ(delegate.asked.size(), 1u);
        EXPECT_EQ(delegate.asked[0].first, container.get());
        EXPECT_EQ(delegate.asked[0].second, (pf::Point{50, 20 - container->strike()->baseline()}));

        // The owner draws only when the options let it, behind the text and over it.
        for (uint32_t options : {kOnScreenMarkup, kOnScreenMarkup | 0x2u}) {
            delegate.drawing.clear();
            font->drawCalls = 0;
            auto image = pf::GraphicsContext::createImage(80, 40);
            container->drawGlyphs(
                VXGlyphDrawing{.count = 1,
                               .atPoint = {5, 10},
                               .context = image.get(),
                               .renderOptions = int32_t(options),
                               .delegate = &delegate});
            EXPECT_GT(font->drawCalls, 0);
            if (options & 0x2) {
                EXPECT_EQ(delegate.drawing, (QStringList{"behind", "over"}));
                // The owner's drawing is in the container's space: from the text's bottom-left.
                const int bottom = int(std::ceil(10 - container->strike()->baseline()));
                EXPECT_EQ(surfacePixel(*image, 6, bottom)[0], 255) << "red from the text's bottom";
                EXPECT_EQ(surfaceAlpha(*image, 3, bottom), 0) << "nothing left of it";
            } else {
                EXPECT_TRUE(delegate.drawing.isEmpty());
            }
        }
    }
}

// The header and footer editing overlay, drawn over a container's text.
class RecordingAttachment : public VXStrikeContainerDrawingAttachment {
public:
    QStringList* drawing = nullptr;
    std::vector<VXStrikeContainer*> containers;
    void drawStrikeBoxAttachmentRenderOptions(VXStrikeContainer* box, uint32_t) override
    {
        containers.push_back(box);
        *drawing << QStringLiteral("attachment");
    }
};

TEST(StrikeFeatureZones, InlineContainersAreStrikeContainersThatDrawTheOwnersAttachmentAfterTheirText)
{
    auto font = pf::make<RecordingGlypher>();
    auto textOf = [&](int glyphs) {
        VXGlyphGenerator* gg = GG_Alloc();
        VXGlyphRunAttributes run{};
        GRA_FillDefaultAttributes(&run, VXFontMetrics{9, 3, 0, 2, 1, 5});
        run.fillType = 1;
        GG_StartNewRun(gg, run);
        for (int i = 0; i < glyphs; ++i) {
            VXGGGlyph g{};
            g.fGlyphGID = 3;
            g.fGlyphGlypher = font.get();
            g.fGlyphScale = 12;
            g.fGlyphX.fFloat = 10;
            g.fGlyphCharacterCount = 1;
            g.fGlyphOffset = uint64_t(i);
            GG_AppendGlyph(gg, g);
        }
        return gg;
    };
    // Each shows its text from offset 2 on.
    pf::Ref<VXInlineStrikeContainer> containers[] = {
        VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(textOf(3), 2, 0, pf::makeRange(0, 5), "t", nullptr, 1,
                                                             nullptr, 0),
        VXCitationStrikeContainer::initWithGlyphArrayNoCopy(textOf(3), 2, 0, true, VXExternalCitation::create()),
        VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(
            textOf(3), 2, 0,
            VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                pf::AttributedString::create("abcde").get(), "https://example.org", true, 0)),
    };
    for (const auto& container : containers) {
        SCOPED_TRACE(container->className());
        VXStrikeContainer& asContainer = *container;
        const double baseline = container->strike()->baseline();
        EXPECT_EQ(asContainer.logicalRange(), pf::makeRange(2, 3));
        EXPECT_EQ(asContainer.getBounds().width, 30);
        EXPECT_EQ(asContainer.contentTransform().ty, -baseline);
        // A point 12 into the text, given from the baseline, is the leading
        // edge of its fourth character.
        const VXCharacterEdge hit = asContainer.hitTestContainerAdjustForClick({12, 0}, true);
        EXPECT_EQ(hit.offset, 3u);
        EXPECT_TRUE(hit.leadingEdge);
        EXPECT_NE(asContainer.strikeAtOffset(4), nullptr);
        EXPECT_EQ(asContainer.strikeAtOffset(1), nullptr) << "before the part shown here";
        EXPECT_EQ(asContainer.lineStrikeForLineIndex(0), container->strike());
        pf::Point caret;
        ASSERT_TRUE(asContainer.pointDescentAscentForTextLocation(&caret, nullptr, nullptr, VXTextLocationMakePlain(3)));
        EXPECT_EQ(caret.x, 10);

        ZoneRecordingDelegate delegate;
        RecordingAttachment attachment;
        attachment.drawing = &delegate.drawing;
        asContainer.setDrawingAttchment(&attachment);
        struct Case {
            uint32_t options;
            QStringList drawing;
        };
        const Case cases[] = {
            {kOnScreenMarkup | 0x2u, {"behind", "over", "attachment"}},
            {kOnScreenMarkup, {"attachment"}},
            {VXRenderOptionOnScreen | 0x2u, {"behind", "over"}},   // the overlay comes with the backgrounds
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.options);
            delegate.drawing.clear();
            attachment.containers.clear();
            auto image = pf::GraphicsContext::createImage(80, 40);
            asContainer.renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), c.options, &delegate);
            EXPECT_EQ(delegate.drawing, c.drawing);
            for (VXStrikeContainer* drawnOver : attachment.containers)
                EXPECT_EQ(drawnOver, &asContainer);
        }
        asContainer.setDrawingAttchment(nullptr);
        delegate.drawing.clear();
        container->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {5, 10},
                           .context = pf::GraphicsContext::createImage(80, 40).get(),
                           .renderOptions = int32_t(kOnScreenMarkup),
                           .delegate = &delegate});
        EXPECT_TRUE(delegate.drawing.isEmpty()) << "a cleared attachment is not called";
    }
}

// A box whose owner hides characters before its text.
class HidingStrikeBox : public VXStrikeBox {
public:
    HidingStrikeBox(const pf::Rect& box, pf::Ref<VXStrike> strikes, int64_t hidden)
        : VXStrikeBox(box, std::move(strikes), 0), hidden_(hidden)
    {
    }
    int64_t containerOffsetCorrection() const override { return hidden_; }

private:
    int64_t hidden_;
};

// A line holding index marks or story points shows one dot 10 points left of
// its box, a third of its ascent over its baseline, naming the line's text
// in the box's part; characters the owner hides come off the line's start,
// or off its length when it starts the text.
TEST(GhostInlineIndicators, LinesWithInvisibleObjectsGetADotBesideTheirBox)
{
    auto font = pf::make<RecordingGlypher>();
    auto lineAt = [&](uint64_t offset, uint64_t length, uint32_t flags) {
        VXLineStrikeSetup setup;
        setup.logicalRange = pf::makeRange(offset, length);
        setup.lineFlags = flags;
        setup.lineSpacingNumber = 1;
        std::vector<VXStrikeGlyph> glyphs(length, baseGlyph(10));
        auto line = VXLineStrike::initWithWordsNoCopy({makeStrike(glyphs, font, pf::makeRange(0, length))}, setup);
        line->calcAndSetLineHeight(false, nullptr, 0, false);
        line->layout();
        return line;
    };
    struct Case {
        const char* name;
        uint32_t flags;
        uint64_t offset;
        int64_t hidden;
        bool dot;
        pf::Range named;
        uint64_t length = 3;
    };
    const Case cases[] = {
        {"no invisible objects", 0x800, 4, 0, false, {}},
        {"an index mark", 0x40000, 4, 0, true, {4, 3}},
        {"a story point", 0x200000, 4, 0, true, {4, 3}},
        {"hidden characters before a later line", 0x40000, 4, 2, true, {2, 3}},
        {"hidden characters in the first line", 0x40000, 0, 2, true, {0, 1}},
        // More hidden characters than the line holds name nothing rather
        // than a range wrapped round past the end of the text.
        {"more hidden than the first line holds", 0x40000, 0, 2, true, {0, 0}, 1},
        {"more hidden than precede the line", 0x40000, 1, 2, true, {0, 3}},
    };
    auto part = VXDocumentPart::mainColumnPart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = lineAt(c.offset, c.length, c.flags);
        line->translateTo(30, 8);
        // As in a page's column: the stack starts at 0, its lines keep their offsets.
        auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange({line}, {0, c.offset + c.length});
        cluster->translateTo(0, 0);
        HidingStrikeBox box({{100, 200}, {300, 50}}, cluster, c.hidden);
        pf::Ref<pf::MutableArray> dots;
        box.renderGhostInlineIndicatorsWithTranslationBaseDocumentPart({7, 9}, part, dots);
        if (!c.dot) {
            EXPECT_FALSE(dots);
            continue;
        }
        ASSERT_TRUE(dots);
        ASSERT_EQ(dots->count(), 1u);
        auto* dot = static_cast<VXGhostInlineIndicator*>(dots->objectAtIndex(0));
        // Centred at the box's left less 10, whatever the line's own x.
        const double centreY = 9 + 200 + cluster->origin().y + line->origin().y + line->baseline()
                               + line->lineAscentWithoutLeading() / 3;
        EXPECT_EQ(dot->frame(), (pf::Rect{{7 + 100 - 10 - 2.5, centreY - 2.5}, {5, 5}}));
        const VXTextLocationRange range = dot->documentTextRange()->range();
        EXPECT_EQ(range.location.rootOffset, c.named.location);
        EXPECT_EQ(range.length, c.named.length);
        EXPECT_TRUE(dot->documentTextRange()->documentPart()->isEqual(part.get()));
    }
}

} // namespace strike_feature_pass_tests
