// Real DOCX files, each committed with the office suite's plain-text reading
// of it (fixtures/README.md says how each was made): our text must equal
// that reading paragraph by paragraph. The one difference explained is the
// list label the office suite writes before a list item's text: it is taken
// off, and the item must then be a paragraph of a list of the same kind
// (numbered or bulleted) in our text.

#include "docx/tests/DocxImportSupport.h"

#include "plain-formats/opml/VXOPMLExporter.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/notes/VXNote.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Number.h"
#include "pf/Set.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace docxtest;

namespace {

class DocxFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DocxFixtureTest, TextEqualsTheOfficeSuitesReadingParagraphByParagraph)
{
    const QString name = QString::fromUtf8(GetParam());
    Imported imported = importDocx(fixturePath(name + QStringLiteral(".docx")));
    ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error() ? imported.importer->error()->localizedDescription() : QString());
    Lines ours = readingOf(imported.text());
    Lines theirs = officeReading(fixturePath(name + QStringLiteral(".txt")));
    for (size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        ASSERT_LT(i, ours.size()) << "missing from ours: " << theirs[i];
        ASSERT_LT(i, theirs.size()) << "only in ours: " << ours[i];
        EXPECT_EQ(ours[i], theirs[i]) << "paragraph " << i;
    }
    EXPECT_TRUE(imported.text()->string().endsWith(QChar(0x0003)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocxFixtureTest,
                         ::testing::Values("python-docx-default", "pandoc-reference", "python-docx-features",
                                           "pandoc-multilingual", "office-template-modern-business-letter-serif",
                                           "office-template-cv", "office-template-resume1page",
                                           "office-template-businesscard-with-logo", "office-endnotes"));

// The headings of a DOCX file, which pandoc reads from it, are the outline
// of its OPML export, read back by pandoc.
TEST(DocxOutline, TheHeadingsOfAFileAreItsOPMLOutline)
{
    for (const char* name : {"python-docx-features", "pandoc-multilingual"}) {
        SCOPED_TRACE(name);
        const QString docx = fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx"));
        Imported imported = importDocx(docx);
        ASSERT_TRUE(imported.ok);
        const QByteArray opml = VXOPMLExporter::initWithDocumentTitle(QStringLiteral("T"), imported.text(), nullptr, nullptr,
                                                                      nullptr, nullptr, false, false, false)
                                    ->produceOpmlWithProgressIndicator(nullptr);
        auto headings = [](const QStringList& arguments, const QByteArray& input) {
            QProcess pandoc;
            pandoc.start(QStringLiteral("pandoc"), arguments + QStringList{QStringLiteral("-t"), QStringLiteral("markdown")});
            pandoc.write(input);
            pandoc.closeWriteChannel();
            EXPECT_TRUE(pandoc.waitForFinished(60000));
            QStringList lines = QString::fromUtf8(pandoc.readAllStandardOutput()).split(QLatin1Char('\n'));
            lines.removeIf([](const QString& line) { return !line.startsWith(QLatin1Char('#')); });
            return lines;
        };
        const QStringList theirs = headings({docx}, {});
        ASSERT_FALSE(theirs.isEmpty());
        EXPECT_EQ(headings({QStringLiteral("-f"), QStringLiteral("opml")}, opml), theirs) << opml.constData();
    }
}

// Objects at a character of the text: the first of the given key.
template <class T> T* firstObject(const pf::AttributedString* text, const QString& key)
{
    for (uint64_t i = 0; i < text->length(); ++i)
        if (auto* object = pf::as<T>(text->attributeAtIndex(key, i, nullptr)))
            return object;
    return nullptr;
}

// The file's styles name their fonts by its theme: headings in the theme's
// major font (Calibri), the body in its minor one (Cambria).
TEST(DocxFixtures, ThePythonDocxFilesThemeFontsAreItsFamilies)
{
    Imported imported = importDocx(fixturePath(QStringLiteral("python-docx-features.docx")));
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    auto familyOf = [&](const QString& words) {
        const qsizetype at = text->string().indexOf(words);
        EXPECT_GE(at, 0) << qPrintable(words);
        auto* font = pf::as<VXCharacterFont>(
            resolveCharacterAttribute(text->attributesAtIndex(uint64_t(std::max<qsizetype>(at, 0)), nullptr), kCharacterMainFontKey));
        return font ? font->familyName() : QString();
    };
    EXPECT_EQ(familyOf(QStringLiteral("Runs and formatting")), QStringLiteral("Calibri"));
    EXPECT_EQ(familyOf(QStringLiteral("Tarsin import sample")), QStringLiteral("Calibri"));
    EXPECT_EQ(familyOf(QStringLiteral("and the line after it.")), QStringLiteral("Cambria"));
    EXPECT_EQ(familyOf(QStringLiteral("First bullet")), QStringLiteral("Cambria"));
    EXPECT_EQ(familyOf(QStringLiteral("First number")), QStringLiteral("Cambria"));
}

TEST(DocxFixtures, SectionsHeadersTablesAndListsOfThePythonDocxFile)
{
    Imported imported = importDocx(fixturePath(QStringLiteral("python-docx-features.docx")));
    ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error()->localizedDescription());
    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    // The first section ends in a page-style break; the second is landscape
    // in two columns with a 36-point gutter.
    const qsizetype sectionEnd = plain.indexOf(QChar(0xF501));
    ASSERT_GT(sectionEnd, 0);
    const uint64_t second = uint64_t(plain.indexOf(QStringLiteral("Text in the second section.")));
    auto* margins = pf::as<VXPageMarginsAndOrientation>(text->attributeAtIndex(kMarginsAndOrientationOverride, second, nullptr));
    ASSERT_TRUE(margins);
    EXPECT_TRUE(margins->landscapeOrientation());
    EXPECT_EQ(pf::integerValue(text->attributeAtIndex(kColumnCountOverride, second, nullptr)), 2);
    // The last section's page size is the document's.
    EXPECT_DOUBLE_EQ(imported.importer->pageSize().width, 792);   // Letter, turned
    EXPECT_DOUBLE_EQ(imported.importer->pageSize().height, 612);
    // The first section's header text.
    auto* header = pf::as<pf::AttributedString>(
        text->attributeAtIndex(hooterTextOverrideKeyForPageTypeHeader(1, true), 0, nullptr));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->string(), QStringLiteral("Header of the sample") + QChar(0x0003));
    // Merged cells: one cell two columns wide, one two rows high.
    bool across = false, down = false;
    for (uint64_t i = 0; i < text->length(); ++i)
        if (auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)))
            for (uint64_t k = 0; k < group->cells()->count(); ++k) {
                auto* cell = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(k));
                const QString contents = cell->contents()->string();
                across = across || (contents.startsWith(QStringLiteral("A1 and B1")) && cell->gridRect().size.width == 2);
                down = down || (contents.startsWith(QStringLiteral("C2 and C3")) && cell->gridRect().size.height == 2);
            }
    EXPECT_TRUE(across);
    EXPECT_TRUE(down);
    // Hebrew and Arabic paragraphs run right to left.
    const uint64_t hebrew = uint64_t(plain.indexOf(QStringLiteral("שלום")));
    auto* direction = pf::as<VXParagraphDirection>(text->attributeAtIndex(xml_direction, hebrew, nullptr));
    ASSERT_TRUE(direction);
    EXPECT_TRUE(direction->isRTL());
}

TEST(DocxFixtures, FootnotesHyperlinksAndCommentsOfThePandocFile)
{
    Imported imported = importDocx(fixturePath(QStringLiteral("pandoc-multilingual.docx")));
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    auto* note = firstObject<VXNote>(text, kInlineNoteKey);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text()->string().startsWith(QStringLiteral("The first footnote.")));
    // The notes' stream takes the document's note styles.
    auto* noteStyle = pf::as<VXNoteStyle>(imported.importer->footnoteStream()->attributes()->objectForKey(kNoteStyleKey));
    ASSERT_TRUE(noteStyle);
    EXPECT_EQ(noteStyle->noteTextAttributes()->objectForKey(xml_paragraph_style),
              imported.importer->styleForID(QStringLiteral("FootnoteText")));
    EXPECT_EQ(noteStyle->referenceSymbolAttributes()->characterAttributes()->objectForKey(kCharacterStyleKey),
              imported.importer->styleForID(QStringLiteral("FootnoteReference")));
    auto* link = firstObject<VXHyperlink>(text, kHyperlinkKey);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/page?x=1"));
    EXPECT_TRUE(imported.importer->hasAnnotations());
    const uint64_t commented = uint64_t(text->string().indexOf(QStringLiteral("Commented text.")));
    auto* comments = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, commented, nullptr));
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->count(), 1u);
    auto* comment = pf::as<VXAnnotation>(comments->allObjects()->objectAtIndex(0));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->author()->name(), QStringLiteral("Reviewer"));
}

// The office suite's endnotes: each in the endnotes' stream, at the end of
// the document, with all its paragraphs; the footnote beside them in the
// footnotes' stream.
TEST(DocxFixtures, EndnotesOfTheOfficeSuitesFile)
{
    Imported imported = importDocx(fixturePath(QStringLiteral("office-endnotes.docx")));
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    std::vector<VXNote*> notes;
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->characterAtIndex(i) == QChar(0xF600))
            notes.push_back(pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, i, nullptr)));
    ASSERT_EQ(notes.size(), 3u);
    VXNoteStream* endnotes = imported.importer->endnoteStream();
    VXNoteStream* footnotes = imported.importer->footnoteStream();
    ASSERT_TRUE(endnotes && footnotes && notes[0] && notes[1] && notes[2]);
    EXPECT_EQ(endnotes->notePosition(), 2);
    EXPECT_EQ(notes[0]->stream().get(), endnotes);
    EXPECT_EQ(notes[1]->stream().get(), footnotes);
    EXPECT_EQ(notes[2]->stream().get(), endnotes);
    EXPECT_EQ(notes[0]->text()->string(), QStringLiteral("First endnote, of one paragraph.") + QChar(0x0003));
    EXPECT_EQ(notes[1]->text()->string(), QStringLiteral("A footnote beside them.") + QChar(0x0003));
    EXPECT_EQ(notes[2]->text()->string(),
              QStringLiteral("Second endnote, first paragraph.\rSecond endnote, second paragraph.") + QChar(0x0003));
}

} // namespace
