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
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace outlineexporttest {

TEST(OutlineExport, StructureHeadingsBecomeBoldLinesIndentedByLevel)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    auto builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(),
                                                                                                  nullptr);
    ASSERT_TRUE(VXOPMLParser::initWithOPMLDataDocumentBuilder(
                    "<opml><body><outline text=\"One\" _note=\"body text\"><outline text=\"Two\">"
                    "<outline text=\"Three\"/></outline></outline><outline text=\"עברית\"/></body></opml>",
                    builder.get())
                    ->parseOPML());

    pf::Ref<VXOutlineExporter> exporter = VXOutlineExporter::create();
    exporter->sourceText = builder->documentText()->mutableCopy();
    exporter->sourceAutotitleConfiguration = configuration;
    pf::Ref<pf::AttributedString> outline = exporter->exportedText();
    const QString text = outline->string();
    // Each line is the heading as its outline format shows it (a number, say,
    // before the title); the tabs and the order are the outline's.
    const QStringList lines = text.left(text.size() - 1).split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    const QStringList titles{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("עברית")};
    const int tabs[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QString(tabs[i], u'\t')) && !lines[i].mid(tabs[i]).startsWith(u'\t'))
            << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(titles[i])) << lines[i].toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("body text")));
    EXPECT_EQ(text.back(), QChar(0x0003));
    const qsizetype one = text.indexOf(QStringLiteral("One"));
    EXPECT_EQ(VXAttributeEnumValue(outline->attributeAtIndex(kCharacterStyleVariationKey, uint64_t(one), nullptr)), 1)
        << "headings in the bold variation";

    // The package opens as a document with the same lines.
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = exporter->exportedFileWrapper(&error);
    ASSERT_TRUE(package) << (error ? error->localizedDescription().toStdString() : "");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("outline.tarsin"));
    ASSERT_TRUE(package->writeToPath(path, &error));
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, VXDocumentTypeIdentifierForPath(path));
    ASSERT_FALSE(loader->loadingError()) << loader->loadingError()->localizedDescription().toStdString();
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed << line.simplified();
    EXPECT_EQ(rtftest::plainParagraphs(loader->documentAttributedString()), trimmed);
}

} // namespace outlineexporttest
