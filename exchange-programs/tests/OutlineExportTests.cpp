// The outline of a document made into a new document: its structure
// headings, bold and indented by level, readable as a package.

#include "plain-formats/opml/VXOPMLDocumentBuilder.h"
#include "plain-formats/opml/VXOPMLParser.h"
#include "plain-formats/outline/VXOutlineExporter.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "attributes/values/VXMetadataComment.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace outlineexporttest {

// Parses a small OPML outline into a document, then checks two results of one exporter: first the
// attributed text, line by line, then the package written to disk and loaded again. The lines
// split from the text are also the expected values for the package, so the second half relies on
// the first.
TEST(OutlineExport, StructureHeadingsBecomeBoldLinesIndentedByLevel)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    auto builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(),
                                                                                                  nullptr);
    // The nesting puts One at level 0, Two at 1, Three at 2 and the Hebrew heading back at 0, so
    // the indent has to fall as well as rise. One also carries a note, which must not reach the
    // export.
    ASSERT_TRUE(VXOPMLParser::initWithOPMLDataDocumentBuilder(
                    "<opml><body><outline text=\"One\" _note=\"body text\"><outline text=\"Two\">"
                    "<outline text=\"Three\"/></outline></outline><outline text=\"עברית\"/></body></opml>",
                    builder.get())
                    ->parseOPML());

    pf::Ref<VXOutlineExporter> exporter = VXOutlineExporter::create();
    exporter->sourceText = builder->documentText()->mutableCopy();
    // The same configuration that the builder used for the headings.
    exporter->sourceAutotitleConfiguration = configuration;
    pf::Ref<pf::AttributedString> outline = exporter->exportedText();
    // The text ends with U+0003, checked below. It is cut off before the split, or it would end up
    // in the last piece.
    const QString text = outline->string();
    // Each line is the heading as its outline format shows it (a number, say,
    // before the title); the tabs and the order are the outline's.
    const QStringList lines = text.left(text.size() - 1).split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    const QStringList titles{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("עברית")};
    const int tabs[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        // Both halves are needed for an exact count: for Two, one tab must lead and no second may
        // follow it. At level 0 the first half holds for any line, and only the second tests
        // something.
        EXPECT_TRUE(lines[i].startsWith(QString(tabs[i], u'\t')) && !lines[i].mid(tabs[i]).startsWith(u'\t'))
            << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(titles[i])) << lines[i].toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("body text")));
    EXPECT_EQ(text.back(), QChar(0x0003));
    const qsizetype one = text.indexOf(QStringLiteral("One"));
    // Read at the title's own first character, since a number may stand before it on the line.
    EXPECT_EQ(VXAttributeEnumValue(outline->attributeAtIndex(kCharacterStyleVariationKey, uint64_t(one), nullptr)), 1)
        << "headings in the bold variation";

    // The package opens as a document with the same lines.
    pf::Ref<pf::Error> error;
    // The message allows for a null result that comes with no error set.
    pf::Ref<pf::FileWrapper> package = exporter->exportedFileWrapper(&error);
    ASSERT_TRUE(package) << (error ? error->localizedDescription().toStdString() : "");
    // Declared before the loader, so the folder is removed only after the loader is gone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("outline.tarsin"));
    ASSERT_TRUE(package->writeToPath(path, &error));
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, VXDocumentTypeIdentifierForPath(path));
    ASSERT_FALSE(loader->loadingError()) << loader->loadingError()->localizedDescription().toStdString();
    QStringList trimmed;
    // Drops the leading tabs and turns each inner run of whitespace into one space, so the package
    // is compared by words and order, not by indent: two tabs and a title become the title alone.
    for (const QString& line : lines)
        trimmed << line.simplified();
    EXPECT_EQ(rtftest::plainParagraphs(loader->documentAttributedString()), trimmed);
}

// A remark follows its heading, at the heading's indent and not bold, only
// when asked for.
TEST(OutlineExport, AHeadingsRemarkFollowsItOnlyWhenAskedFor)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    auto builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(),
                                                                                                  nullptr);
    ASSERT_TRUE(VXOPMLParser::initWithOPMLDataDocumentBuilder(
                    "<opml><body><outline text=\"One\"><outline text=\"Two\"><outline text=\"Three\"/>"
                    "</outline></outline></body></opml>",
                    builder.get())
                    ->parseOPML());
    pf::Ref<pf::MutableAttributedString> source = builder->documentText()->mutableCopy();
    // The third heading (two levels in) given a remark, as the heading's
    // editor gives one.
    const pf::Ref<VXOffsetMappedArray> used = collectUsedAutotitles(source.get());
    // The count guards index 2 below, which is used for both the heading and its offset.
    ASSERT_TRUE(used && used->count() == 3);
    const auto* heading = pf::as<VXAutotitle>(used->objectAtIndex(2));
    ASSERT_TRUE(heading);
    // A new heading is built from the old one's values, with the comment as the addition; both
    // identifications are carried over.
    VXAutotitle::Values values;
    values.streamIdentification = heading->streamIdentification();
    values.attributedTitle = heading->attributedTitle();
    values.comment = VXMetadataComment::metadataCommentWithContent(QStringLiteral("A remark"));
    values.identification = heading->identification();
    values.uniqueIdentification = heading->uniqueIdentification();
    values.modelStringLength = heading->modelStringLength();
    pf::Range range;
    // Called for the range it fills in, the whole stretch carrying this heading; the returned
    // value is not needed.
    source->attributeAtIndexLongestEffectiveRangeInRange(kInlineAutotitleKey, used->offsetAtIndex(2), &range,
                                                         pf::makeRange(0, source->length()));
    // Covers exactly that stretch, so no part of it keeps the heading without the remark.
    source->addAttributeValueRange(kInlineAutotitleKey, pf::Ref<pf::Object>(VXAutotitle::initWithValues(std::move(values))),
                                   range);

    // Both passes export the same source, which holds the remark each time; only the exporter's
    // flag differs.
    for (const bool include : {false, true}) {
        SCOPED_TRACE(include ? "remarks included" : "remarks left out");
        pf::Ref<VXOutlineExporter> exporter = VXOutlineExporter::create();
        exporter->sourceText = source;
        exporter->sourceAutotitleConfiguration = configuration;
        exporter->includeRemarks = include;
        pf::Ref<pf::AttributedString> outline = exporter->exportedText();
        const QString text = outline->string();
        const QStringList lines = text.left(text.size() - 1).split(u'\r', Qt::SkipEmptyParts);
        // Three headings, plus one line for the remark. Stopping here on a mismatch keeps the
        // indexing below within the list.
        ASSERT_EQ(lines.size(), include ? 4 : 3) << text.toStdString();
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\t\t")) && lines[2].contains(QStringLiteral("Three")));
        if (!include)
            continue;
        // Compared whole, unlike the headings: two tabs for level 2, then the remark with nothing
        // before it.
        EXPECT_EQ(lines[3], QStringLiteral("\t\tA remark"));
        const qsizetype remark = text.indexOf(QStringLiteral("A remark"));
        EXPECT_NE(VXAttributeEnumValue(outline->attributeAtIndex(kCharacterStyleVariationKey, uint64_t(remark), nullptr)), 1)
            << "the remark in the plain variation";
    }
}

} // namespace outlineexporttest
