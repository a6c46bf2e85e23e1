// Header and footer texts read for a part from the effective page attributes
// at its page-range start: the spread part of its page type, with the first
// and even pages reading the odd ones where the range does not tell them
// apart.

#include "layout/pages/VXHooterTextResolverImp.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/values/VXFloat.h"
#include "structures/testing/StructuresTestSupport.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

// These numbers go both into the attribute keys of the text and into the page type of the part
// that is looked up, so the two sides must use the same ones.
constexpr int kResolverFirst = 0;
constexpr int kResolverOdd = 1;
constexpr int kResolverEven = 2;
// "Page one" and its page-style break (0 to 9) tell first, odd and even
// pages apart; "Page two" (9 to the end) shows one header on every page.
constexpr uint64_t kResolverSecondRange = 9;

pf::Ref<pf::MutableAttributedString> resolverMainText()
{
    // "Page one" fills characters 0 to 7 and the break is character 8, which is why the second
    // range starts at 9. Changing these words means changing kResolverSecondRange.
    pf::Ref<pf::MutableAttributedString> text =
        structurestest::paragraphText(QStringLiteral("Page one\uF501Page two"))->mutableCopy();
    const pf::Range first = pf::makeRange(0, kResolverSecondRange);
    const pf::Range second = pf::makeRange(kResolverSecondRange, text->length() - kResolverSecondRange);
    const pf::Ref<pf::Object> style(VXPageStyle::defaultPageStyle());
    text->addAttributeValueRange(kPageStyleKey, style, first);
    text->addAttributeValueRange(kPageStyleKey, style, second);
    // Only the first range gets the two overrides. In the second range the first and even pages
    // are expected to read the odd texts.
    text->addAttributeValueRange(kDifferentFirstPageOverride, pf::Ref<pf::Object>(VXBool::yes()), first);
    text->addAttributeValueRange(kDifferentOddAndEvenPagesOverride, pf::Ref<pf::Object>(VXBool::yes()), first);
    // Writes the three attributes that make up one header or footer: its words, its height and
    // whether the height is automatic. Each key depends on both the page type and the header flag,
    // so calls for different pairs can cover the same range.
    const auto put = [&](int pageType, bool header, const QString& words, double height, bool autoHeight, pf::Range range) {
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(pageType, header),
                                     structurestest::paragraphText(words), range);
        text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(pageType, header),
                                     VXFloat::floatWithNumber(height), range);
        text->addAttributeValueRange(hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header),
                                     pf::Ref<pf::Object>(VXBool::boolWithValue(autoHeight ? 1 : 0)), range);
    };
    // Every entry has its own words and its own height, so a lookup that lands on the wrong page
    // type, kind or range shows at once in the failing value.
    put(kResolverOdd, true, QStringLiteral("Odd head"), 30, false, first);
    put(kResolverEven, true, QStringLiteral("Even head"), 31, false, first);
    put(kResolverFirst, true, QStringLiteral("First head"), 32, true, first);
    put(kResolverOdd, false, QStringLiteral("Odd foot"), 12, true, first);
    // The second range holds nothing but an odd header. An even or first page there can find
    // "Second head" only by falling back to the odd entry.
    put(kResolverOdd, true, QStringLiteral("Second head"), 40, true, second);
    return text;
}

TEST(VXHooterTextResolverImp, thePartsPageTypeAndRangeChooseTheTextHeightAndAutoHeight)
{
    VXUDB_Initialize();
    const pf::Ref<pf::MutableAttributedString> text = resolverMainText();
    struct Case {
        const char* what;
        bool header;
        int pageType;
        uint64_t rangeStart;
        const char* text;   // none: no header or footer found
        double height;
        bool autoHeight;
    };
    // The even header is asked at 4, inside the first range, so a range start need not be where
    // the attributes begin. The last row asks at the text's length, where there is no character to
    // read attributes from.
    const Case cases[] = {
        {"odd header", true, kResolverOdd, 0, "Odd head\u0003", 30, false},
        {"even header", true, kResolverEven, 4, "Even head\u0003", 31, false},
        {"first header", true, kResolverFirst, 0, "First head\u0003", 32, true},
        {"odd footer", false, kResolverOdd, 0, "Odd foot\u0003", 12, true},
        {"even page, odd and even alike", true, kResolverEven, kResolverSecondRange, "Second head\u0003", 40, true},
        {"first page, not told apart", true, kResolverFirst, kResolverSecondRange, "Second head\u0003", 40, true},
        {"range past the text", true, kResolverOdd, text->length(), nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page index is 0 in every row, leaving the page type and the range start to decide
        // the result.
        pf::Ref<VXDocumentPart> part =
            c.header ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, c.pageType, c.rangeStart)
                     : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, c.pageType, c.rangeStart);
        // Both outputs start with values no row expects: -1 for the height and the opposite of the
        // expected flag. An output left unwritten therefore fails, also in the row that finds no
        // text, which expects 0 and false.
        double height = -1;
        bool autoHeight = !c.autoHeight;
        pf::Ref<pf::AttributedString> found =
            VXHooterTextResolverImp::shared()->resolveHooterStringForHooterDocumentPartHeightAutoHeight(
                text.get(), part.get(), &height, &autoHeight);
        // With nothing found, both sides become an empty QString, so the null result is not
        // dereferenced.
        EXPECT_EQ(found ? found->string() : QString(), c.text ? QString::fromUtf8(c.text) : QString());
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(autoHeight, c.autoHeight);
        // Without outputs the text alone.
        pf::Ref<pf::AttributedString> alone =
            VXHooterTextResolverImp::shared()->resolveHooterStringForHooterDocumentPartHeightAutoHeight(
                text.get(), part.get(), nullptr, nullptr);
        // Pointers are compared, not words: asking twice for the same part must give the same
        // object, or null both times.
        EXPECT_EQ(alone.get(), found.get());
    }
}

} // namespace
