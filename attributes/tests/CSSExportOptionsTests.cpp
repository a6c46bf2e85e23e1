// The EPUB export's web-page options, written into a document and read
// back: values survive, what an archive lacks reads as the defaults.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/values/VXPXCSSExportOptions.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

namespace {

// Writes the options to XML and reads them back with their own builder. An object of another class
// gives null, so callers assert the result before using it. The const_cast is there only because
// the reference type holds a non-const object.
pf::Ref<VXPXCSSExportOptions> readBack(const VXPXCSSExportOptions* options)
{
    return pf::dynamicCast<VXPXCSSExportOptions>(
        styleRoundTrip(pf::Ref<pf::Object>(const_cast<VXPXCSSExportOptions*>(options)), VXPXCSSExportOptions::xmlBuilder()));
}

TEST(CSSExportOptions, EveryValueSurvivesAWriteAndRead)
{
    // Several fields are given values that differ from the defaults, such as image format 0
    // instead of 1 and a font size of 11.5 instead of 0. A field dropped on the way would
    // therefore not read back as correct by chance.
    VXPXCSSExportOptions::Values values;
    values.documentDirection = pf::Ref<VXParagraphDirection>(VXParagraphDirection::rightToLeft());
    values.exportFontFamilyNames = true;
    values.referenceFontSize = 11.5;
    values.exportImageFormat = pf::Ref<VXPXCSSExportImageFormatType>(VXPXCSSExportImageFormatType::cssExportImageFormatTypeWithValue(0));
    values.exportImageResolution = 150;
    values.suppressLinkDecorationsForReferences = true;
    // Angle brackets, the ampersand and quotes have meaning in XML, so this text survives only if
    // it is escaped on writing and unescaped on reading.
    values.placeholderTextForPageNumberReferences = QStringLiteral("<page> & \"more\"");
    values.expandStoryPointsInline = true;
    values.exportMarkers = true;
    values.tocHeadingText = QStringLiteral("תוכן העניינים");
    values.tocHeadingParagraphStyle = QStringLiteral("Heading 1");
    values.tagFlowHeadingParagraphStyle = QStringLiteral("Heading 2");
    values.noteSectionHeadingParagraphStyle = QStringLiteral("Notes");
    auto options = VXPXCSSExportOptions::optionsWithValues(values);
    auto read = readBack(options.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(options.get()));
    // These checks go past isEqual, which could not reveal a field that it fails to compare.
    EXPECT_TRUE(read->documentDirection()->isRTL());
    EXPECT_EQ(read->exportImageFormat()->value(), 0);
    EXPECT_EQ(read->placeholderTextForPageNumberReferences(), values.placeholderTextForPageNumberReferences);
}

TEST(CSSExportOptions, WhatIsMissingOrOutOfRangeReadsAsTheDefaults)
{
    // A resolution below one dot per inch is none.
    VXPXCSSExportOptions::Values values;
    values.exportImageResolution = 0;
    // The temporary options live until the end of this full expression, so the raw pointer stays
    // valid for the whole round trip.
    auto read = readBack(VXPXCSSExportOptions::optionsWithValues(values).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->exportImageResolution(), VXPXCSSDefaultImageResolution);
    EXPECT_FALSE(read->documentDirection()->isRTL());
    EXPECT_EQ(read->exportImageFormat()->value(), 1) << "PNG";

    // An element with nothing in it.
    auto root = styleUnarchivedXML(archiveWithRoot(QStringLiteral("<v></v>"), QString()),
                                   {{"v", VXPXCSSExportOptions::xmlBuilder()}});
    ASSERT_TRUE(root);
    // A raw pointer into root, which has to stay in scope for as long as the checks below read
    // from it.
    auto* empty = pf::as<VXPXCSSExportOptions>(root->objectForKey("v"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->placeholderTextForPageNumberReferences(), QStringLiteral("[link]"));
    EXPECT_EQ(empty->tocHeadingText(), QStringLiteral("Table of Contents"));
    EXPECT_EQ(empty->exportImageResolution(), VXPXCSSDefaultImageResolution);
    // Unlike the placeholder and the heading text, which fall back to words, the font size falls
    // back to 0 and the style name to an empty string.
    EXPECT_EQ(empty->referenceFontSize(), 0);
    EXPECT_FALSE(empty->exportMarkers());
    EXPECT_TRUE(empty->tocHeadingParagraphStyle().isEmpty());
}

TEST(CSSExportOptions, AChangedMutableCopyLeavesItsOriginal)
{
    VXPXCSSExportOptions::Values values;
    values.tocHeadingText = QStringLiteral("Contents");
    auto options = VXPXCSSExportOptions::optionsWithValues(values);
    auto copy = options->mutableCopy();
    // The copy starts out equal, so the inequality at the end can only come from the two setters.
    EXPECT_TRUE(copy->isEqual(options.get()));
    copy->setTocHeadingText(QStringLiteral("Inhalt"));
    copy->setExportMarkers(true);
    EXPECT_EQ(options->tocHeadingText(), QStringLiteral("Contents"));
    EXPECT_FALSE(options->exportMarkers());
    EXPECT_FALSE(copy->isEqual(options.get()));
}

} // namespace
