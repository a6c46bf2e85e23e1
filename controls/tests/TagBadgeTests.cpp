// Tags inside text: the badge glypher (its measures for tags with and
// without an icon, and its pixels) and the tag-set field's string, read
// back into tags with the caret's place.

#include "controls/tags/VXTagRendering.h"
#include "controls/tags/VXTagSetEditorString.h"
#include "controls/tests/MarkerControlsTestSupport.h"

#include "controls/drawing/VXControlDrawing.h"

#include "foundation/strings/VXStringAdditions.h"
#include "libraries/tags/VXTagManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXImageCodecImp.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "platform/testing/TestSupport.h"
#include "typesetting/glyphs/VXGGGlyph.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace tagbadgetest {

const QString kIconID = QStringLiteral("tag-badge-test-icon");
const QString kIconValue = QStringLiteral("badge-test-pictured");

QByteArray opaqueSquarePNG(int side)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(side, side, pf::Size{double(side), double(side)});
    for (int i = 0; i < side * side; ++i)
        reinterpret_cast<uint32_t*>(bitmap->bitmapData())[i] = 0xFF808080u;
    return VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
}

// A custom tag with an icon in the process's tag store, in a library folder
// of the test's own (tests running beside it share the build's folder),
// removed afterwards.
class TagBadges : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXImageCodecImp::registerShared();
        VXTagManager* store = VXTagManager::sharedManager();
        store->setAssetAccessor(nullptr);
        store->setCustomTagValueForTagIdentification(kIconValue, kIconID);
        store->setCustomTagImageForTagIdentification(opaqueSquarePNG(16), kIconID);
        store->clearCache();
    }
    void TearDown() override
    {
        VXTagManager::sharedManager()->deleteCustomTagWithIdentification(kIconID);
        VXTagManager::sharedManager()->setAssetAccessor(nullptr);
        VXTagManager::sharedManager()->clearCache();
    }

    // Only the data folder: settings registered once per process stay where
    // the process keeps them.
    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
};

// The columns of a row (y up) that carry ink.
std::vector<int> badgeInkedColumns(pf::GraphicsContext& image, int width, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < width; ++x)
        if (markertest::markerPixelAt(image, x, y)[3] > 128)
            columns.push_back(x);
    return columns;
}

std::unique_ptr<pf::GraphicsContext> drawnBadge(VXTagRendering& badge, int32_t renderOptions, double size)
{
    auto image = pf::GraphicsContext::createImage(300, 40);
    VXStrikeGlyph glyph;
    VXGlyphDrawing drawing;
    drawing.glyphs = &glyph;
    drawing.count = 1;
    drawing.atPoint = {10, 20};
    drawing.context = image.get();
    drawing.scale = size;
    drawing.renderOptions = renderOptions;
    badge.drawGlyphs(drawing);
    return image;
}

pf::Ref<VXTag> testTag(const char* value) { return VXTag::tagWithValue(QString::fromUtf8(value)); }

QStringList tagValuesOf(const VXTagSet* set)
{
    QStringList values;
    for (const auto& t : *set->tags())
        values << static_cast<const VXTag*>(t.get())->value();
    return values;
}

// An editor string from a pattern: '#' is a badge of the next given tag,
// every other character typed text; the end of text is added.
pf::Ref<pf::AttributedString> editorString(const QString& pattern, QStringList badges)
{
    auto string = pf::MutableAttributedString::create();
    for (QChar c : pattern) {
        if (c == u'#') {
            auto attributes = pf::Dictionary::withStringKeys(
                {{kCustomInlineKey, pf::Ref<pf::Object>(VXTag::tagWithValue(badges.takeFirst()))}});
            string->appendAttributedString(
                pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), attributes).get());
        } else {
            string->appendAttributedString(pf::AttributedString::create(QString(c)).get());
        }
    }
    string->appendAttributedString(pf::AttributedString::create(eotString()).get());
    return string;
}

} // namespace tagbadgetest

using namespace tagbadgetest;

TEST_F(TagBadges, ABadgeMeasuresItsWordAndOnlyAnIconThatTheStoreHas)
{
    auto plain = VXTagRendering::initWithTag(testTag("plain"));
    auto pictured = VXTagRendering::initWithTag(VXTag::tagWithValue(kIconValue));
    EXPECT_EQ(plain->tagImage(), nullptr);
    ASSERT_NE(pictured->tagImage(), nullptr);

    EXPECT_EQ(plain->metrics().ascent, 0.9);
    EXPECT_EQ(plain->metrics().descent, 0.3);
    EXPECT_EQ(plain->metrics().leading, 0.25);
    EXPECT_EQ(plain->getGlyphID('a'), 0xFFFE);
    uint32_t script = 7;
    EXPECT_EQ(plain->glypherFlags(&script), 16u);
    EXPECT_EQ(script, 0u);
    EXPECT_TRUE(plain->isScaleable());
    EXPECT_FALSE(plain->hitTestPoint({0, 0}, {0, 0}, 12, false));

    EXPECT_DOUBLE_EQ(plain->getGlyphWidth(0xFFFE), VXTagBadgeWidth("plain", false, nullptr));
    EXPECT_DOUBLE_EQ(pictured->getGlyphWidth(0xFFFE),
                     VXTagBadgeWidth(kIconValue, false, nullptr) + 1.07);

    // Each glyph advances by the badge at its own size; tracking adds nothing.
    VXGGGlyph glyphs[2]{};
    glyphs[0].fGlyphScale = 10;
    glyphs[1].fGlyphScale = 20;
    plain->positionGlyphs(glyphs, 2, 500);
    EXPECT_DOUBLE_EQ(glyphs[0].fGlyphX.fFloat, plain->getGlyphWidth(0xFFFE) * 10);
    EXPECT_DOUBLE_EQ(glyphs[1].fGlyphX.fFloat, plain->getGlyphWidth(0xFFFE) * 20);
    EXPECT_EQ(glyphs[1].fGlyphTrackingExtra.fFloat, 0);
}

TEST_F(TagBadges, ABadgeDrawsOnlyWithTheTextsMarkupAndFollowsTheAppearance)
{
    const double size = 12;
    auto plain = VXTagRendering::initWithTag(testTag("plain"));
    auto pictured = VXTagRendering::initWithTag(VXTag::tagWithValue(kIconValue));

    auto bare = drawnBadge(*plain, VXRenderOptionOnScreen, size);
    EXPECT_TRUE(badgeInkedColumns(*bare, 300, 22).empty());

    // The badge stands from one pixel right of its point to its width, the
    // icon's room included.
    for (auto* badge : {plain.get(), pictured.get()}) {
        auto image = drawnBadge(*badge, VXRenderOptionStrikeMarkup, size);
        const std::vector<int> row = badgeInkedColumns(*image, 300, 22);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.front(), 11);
        EXPECT_EQ(row.back(), int(10 + std::ceil(badge->getGlyphWidth(0xFFFE) * size) - 2));
    }

    // Inside the frame the fill is near white in the light appearance, dark
    // when the render options ask for the dark one.
    auto light = drawnBadge(*plain, VXRenderOptionStrikeMarkup, size);
    auto dark = drawnBadge(*plain, VXRenderOptionStrikeMarkup | VXRenderOptionDarkAppearance, size);
    EXPECT_GT(markertest::markerPixelAt(*light, 13, 20)[0], 200);
    EXPECT_LT(markertest::markerPixelAt(*dark, 13, 20)[0], 110);

    // The icon, tinted black in the light appearance, stands before the word.
    auto withIcon = drawnBadge(*pictured, VXRenderOptionStrikeMarkup, size);
    const int iconX = int(std::round(10 + 0.45 * size - 0.07 * size)) + 2;
    EXPECT_LT(markertest::markerPixelAt(*withIcon, iconX, 23)[0], 60);
}

TEST_F(TagBadges, TagsUnderCustomInlineGiveBadgesAndNothingElseDoes)
{
    VXTagRendering::registerAsTagGlypher();
    auto glypher = VXCustomInlineGlypherForObject(testTag("alpha").get());
    auto* badge = dynamic_cast<VXTagRendering*>(glypher.get());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->tag()->value(), "alpha");
    EXPECT_EQ(VXCustomInlineGlypherForObject(VXTagSet::tagSet().get()), nullptr);
    EXPECT_EQ(VXCustomInlineGlypherForObject(nullptr), nullptr);
}

TEST(TagSetEditorString, ASetBecomesOneBadgePerTagAndTheIndexItsOffset)
{
    auto set = VXTagSet::tagSetWithTags(pf::Array::withObjects({testTag("a"), testTag("b")}).get());
    uint64_t offset = 1;
    auto string = VXTagSetConvertToTagSetEditorStringAndReferenceOffset(set.get(), &offset);
    EXPECT_EQ(string->string(), QString(QChar(VXCustomInlineCharacter)) + QChar(VXCustomInlineCharacter) + eotString());
    EXPECT_EQ(offset, 1u);
    offset = 9;
    VXTagSetConvertToTagSetEditorStringAndReferenceOffset(set.get(), &offset);
    EXPECT_EQ(offset, 2u);   // just before the end of text
    EXPECT_TRUE(VXTagSetOfCompleteTagsInEditorString(string.get())->isEqual(set.get()));
    uint64_t caret = 2;
    EXPECT_TRUE(VXTagSetWithTagSetEditorStringReferenceOffset(string.get(), &caret)->isEqual(set.get()));
    EXPECT_EQ(caret, 2u);
    EXPECT_TRUE(VXTagSetConvertToTagSetEditorStringAndReferenceOffset(nullptr, nullptr)->string() == eotString());
}

TEST(TagSetEditorString, TypedWordsAndBadgesParseIntoTagsWithTheCaretsIndex)
{
    struct Case {
        const char* pattern;
        QStringList badges;
        uint64_t caret;
        QStringList tags;
        uint64_t caretIndex;
        QStringList completeTags;
    };
    const Case cases[] = {
        {"", {}, 0, {}, 0, {}},
        {"#Alpha,beta,", {"one"}, 12, {"one", "alpha", "beta"}, 3, {"one"}},
        {"#Alpha,beta,", {"one"}, 1, {"one", "alpha", "beta"}, 1, {"one"}},
        {"#Alpha,beta,", {"one"}, 0, {"one", "alpha", "beta"}, 0, {"one"}},
        // A word equal to a badge's value is no second tag.
        {"#one,", {"one"}, 5, {"one"}, 1, {"one"}},
        {"#ONE,", {"one"}, 5, {"one"}, 1, {"one"}},
        // A blank after a comma belongs to the next word's value.
        {"x, x,", {}, 5, {"x", " x"}, 2, {}},
        // An unfinished word counts.
        {"#gam", {"one"}, 4, {"one", "gam"}, 2, {"one"}},
        {",,", {}, 2, {}, 0, {}},
        {"##", {"a", "a"}, 2, {"a"}, 1, {"a", "a"}},
    };
    for (const Case& c : cases) {
        auto string = editorString(QString::fromUtf8(c.pattern), c.badges);
        uint64_t offset = c.caret;
        auto parsed = VXTagSetWithTagSetEditorStringReferenceOffset(string.get(), &offset);
        EXPECT_EQ(tagValuesOf(parsed.get()), c.tags) << c.pattern;
        EXPECT_EQ(offset, c.caretIndex) << c.pattern << " caret " << c.caret;
        EXPECT_EQ(tagValuesOf(VXTagSetOfCompleteTagsInEditorString(string.get()).get()), c.completeTags) << c.pattern;
    }
    // Without an offset the same tags; a string without its end of text
    // ends as though it had one.
    EXPECT_EQ(tagValuesOf(VXTagSetWithTagSetEditorStringReferenceOffset(editorString("a,b", {}).get(), nullptr).get()),
              QStringList({"a", "b"}));
    EXPECT_EQ(tagValuesOf(VXTagSetWithTagSetEditorStringReferenceOffset(pf::AttributedString::create("a,b").get(), nullptr).get()),
              QStringList({"a", "b"}));
    uint64_t none = 3;
    EXPECT_TRUE(VXTagSetWithTagSetEditorStringReferenceOffset(pf::AttributedString::create().get(), &none)->tags()->count() == 0);
    EXPECT_EQ(none, 0u);
}
