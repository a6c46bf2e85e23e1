// The readable texts of tracked changes: attribute changes described by the
// names and formats of their kind, and the shown text of inserted or deleted
// ranges with objects, breaks and white space by name.

#include "structures/testing/ChangesTestSupport.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "structure-operations/revisions/VXChangeDescriptions.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "structures/objects/VXTextBox.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>

using namespace changestest;

namespace {

using DescribeChange = QString (*)(const pf::AttributedString*, const VXAttributesChange*, uint64_t);

// One row gives the attributes on both sides of a change and the text expected for it. Carrying
// the describing function in the row lets character, paragraph, list, section and page changes
// share one loop.
struct ChangeDescriptionCase {
    const char* name;
    DescribeChange describe;
    pf::Ref<pf::Dictionary> now;      // the attributes at the change
    pf::Ref<pf::Dictionary> before;   // the record's originals
    // Empty where the change has nothing to name, as when the size is 12 both before and now.
    QString expected;
};

// Family and face are separate arguments because the description treats them apart: Bold after
// Regular in one family reads "Font: Bold", while a move to another family names both, "Font: Noto
// Sans Bold", even though the face was Bold already.
pf::Ref<pf::Object> describedFont(const QString& family, const QString& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

} // namespace

TEST(ChangeDescriptions, AttributeChangesNameWhatTheChangeSet)
{
    // Kept in a variable because the row with the unnamed key uses this object twice: as the
    // changed value and to build the text expected after "Unknown: ".
    auto autoHeight = pf::num(1);
    // Each expected text names only keys whose value now differs from the original. With size 14
    // against 12, tracking 3 on both sides and a baseline shift present only before, just "Font
    // size: 14.0 pt" remains. Main and secondary fonts that are equal are named once, not twice.
    const ChangeDescriptionCase cases[] = {
        {"face of the same family", &descriptionForCharacterAttributesChangeAtOffset,
         attrs({{kCharacterMainFontKey, describedFont("Noto Serif", "Bold")}}),
         attrs({{kCharacterMainFontKey, describedFont("Noto Serif", "Regular")}}), "Font: Bold"},
        {"another family", &descriptionForCharacterAttributesChangeAtOffset,
         attrs({{kCharacterMainFontKey, describedFont("Noto Sans", "Bold")}}),
         attrs({{kCharacterMainFontKey, describedFont("Noto Serif", "Bold")}}), "Font: Noto Sans Bold"},
        {"equal main and secondary fonts", &descriptionForCharacterAttributesChangeAtOffset,
         attrs({{kCharacterMainFontKey, describedFont("Noto Sans", "Bold")},
                {kCharacterSecondaryFontKey, describedFont("Noto Sans", "Bold")}}),
         attrs({}), "Font: Noto Sans Bold"},
        {"unchanged keys and keys only before are left out", &descriptionForCharacterAttributesChangeAtOffset,
         attrs({{kCharacterMainSizeKey, pf::num(14)}, {QStringLiteral("characterTracking"), pf::num(3)}}),
         attrs({{kCharacterMainSizeKey, pf::num(12)}, {QStringLiteral("characterTracking"), pf::num(3)},
                {QStringLiteral("characterBaselineShift"), pf::num(2)}}),
         "Font size: 14.0 pt"},
        {"keys in the order of the list", &descriptionForParagraphAttributesChangeAtOffset,
         attrs({{QStringLiteral("space-above"), pf::num(12)},
                {xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2))}}),
         attrs({}),
         "Alignment: " + VXParagraphAlignment::alignmentWithValue(2)->stringDescription() + ", Space above: 12.0 pt"},
        {"tabs by name alone", &descriptionForParagraphAttributesChangeAtOffset,
         attrs({{QStringLiteral("tab-stops"), pf::str("t")}}), attrs({}), "Tabs"},
        {"list start as a whole number", &descriptionForListAttributesChangeAtOffset,
         attrs({{QStringLiteral("ListStartAt_3"), pf::num(5)}}), attrs({}), "Level 3 start at: 5"},
        {"section columns", &descriptionForSectionAttributesChangeAtOffset,
         attrs({{kColumnCountOverride, pf::num(3)}, {QStringLiteral("sectionTagKey"), pf::str("x")}}), attrs({}),
         "Columns: 3"},
        {"first-page header height alone", &descriptionForPageAttributesChangeAtOffset,
         attrs({{QStringLiteral("firstPageHeaderHeightOverride"), pf::num(30)}}), attrs({}), ""},
        {"an unnamed key", &descriptionForPageAttributesChangeAtOffset,
         attrs({{QStringLiteral("oddAutoHeaderHeightOverride"), autoHeight}}), attrs({}),
         "Unknown: " + VXAttributeValueStringDescription(autoHeight.get())},
        {"nothing changed", &descriptionForCharacterAttributesChangeAtOffset,
         attrs({{kCharacterMainSizeKey, pf::num(12)}}), attrs({{kCharacterMainSizeKey, pf::num(12)}}), ""},
    };
    // A single character is enough text, since the describing functions look up the attributes at
    // offset 0 and compare them with the originals in the record.
    for (const auto& c : cases) {
        auto s = pf::AttributedString::create("x", c.now);
        // The record is of the character kind in every row, also for the paragraph, list, section
        // and page functions. Which names and formats apply therefore depends on the function
        // called, not on the class of the record.
        auto record = VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(author("Dana").get(), 1,
                                                                                             c.before.get());
        EXPECT_EQ(c.describe(s.get(), record.get(), 0), c.expected) << c.name;
    }
}

TEST(ChangeDescriptions, ChangedTextShowsObjectsBreaksAndWhiteSpaceByName)
{
    auto plain = attrs({{kCharacterMainSizeKey, pf::num(12)}});
    // Works on a copy of the plain attributes, so that the runs built without an object keep
    // sharing an unchanged dictionary.
    auto with = [&](const QString& key, const pf::Ref<pf::Object>& value) {
        auto d = plain->mutableCopy();
        d->setObjectForKey(value, key);
        return pf::Ref<pf::Dictionary>(d);
    };
    auto image = VXInlineImage::initWithImageValuesFrameValuesRuntimeID(VXInlineImage::ImageValues(), VXGraphicObject::Values(), 0);
    // The box has text of its own, "b", which must not appear in the description: the expected
    // result shows the box by name only.
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create("b\u0003").get(), pf::Size{5, 5});
    struct Case {
        pf::Ref<pf::MutableAttributedString> text;
        QString expected;
    };
    // The same character is shown differently by context. A paragraph break that is the whole
    // change is named in words, but after "word" it becomes the single sign U+00B6. White space is
    // likewise named when the range holds nothing else. Objects sit on U+FFFC, and the object
    // stored under the inline element key decides which name is shown.
    const Case cases[] = {
        {text({{"\r", plain}}), "<Paragraph Break>"},
        {text({{QString(QChar(0xF502)), plain}}), "<Section Break>"},
        {text({{"word\r", plain}}), QString("word") + QChar(0x00B6)},
        {text({{"   ", plain}}), "<white space>"},
        {text({{"a", plain}, {QString(QChar(0xFFFC)), with(kInlineElementObjectKey, image)},
               {QString(QChar(0xFFFC)), with(kInlineElementObjectKey, box)}, {"z", plain}}),
         "a<image><text box>z"},
    };
    // The range covers the whole text, so a row's result depends on everything in it.
    for (const auto& c : cases)
        EXPECT_EQ(substringOfChangeDescriptionWithRange(c.text.get(), pf::makeRange(0, c.text->length())), c.expected);
    // An empty range gives an empty text, although the string it points into, "word" with its
    // break, has something to show.
    EXPECT_EQ(substringOfChangeDescriptionWithRange(cases[2].text.get(), pf::makeRange(0, 0)), "");

    // A long change is cut at the end of the run that crosses 2048 units.
    auto longText = text({{QString(2000, 'a'), plain}, {QString(2000, 'b'), with(kMarkerKey, pf::str("m"))},
                          {QString(100, 'c'), plain}});
    // The marker on the second run keeps it apart from its neighbours, giving runs that end at
    // 2000, 4000 and 4100. The first ends below 2048, the second passes it and is still taken
    // whole, and the third is left out: 4000 units, neither 2048 nor 4100.
    EXPECT_EQ(substringOfChangeDescriptionWithRange(longText.get(), pf::makeRange(0, longText->length())).size(), 4000);
}
