// Documents written as DOCX and read again: by our import, which must give
// back the text, styles, lists and tables, and by the form checker, which
// holds every part to the schema's element order and the package's rules.
// Bad documents and bad targets give a valid file without the bad piece or
// a clear error that leaves the target as it was.

#include "docx/tests/DocxExportSupport.h"

#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "docx/export/VXDXETextContentGenerator.h"
#include "docx/export/VXDXETextContext.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/values/VXImageData.h"

#include "pf/Set.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/ranges/VXQuantizing.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "plain-formats/plaintext/VXPlainTextExporter.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

using namespace docxtest;

namespace {

// What our reading must give back of a document, paragraph by paragraph.
struct Shape {
    // styles, tableMarks and listLevels run in step: shapeOf adds one entry to each for a
    // paragraph outside tables, so index i means the same paragraph in all three. A table adds
    // nothing to them, only an entry in tables and one in tableColumns.
    std::vector<QString> styles;                  // paragraph style names
    // True for the lone U+000D straight after a table's last U+F401. expectSameShape treats these
    // paragraphs differently, since their style may change on the way.
    std::vector<bool> tableMarks;                 // a table's paragraph mark
    std::vector<int64_t> listLevels;
    // Rectangles count rows from the top of the whole table, not of the row group that holds the
    // cell, so cells of different groups cannot be taken for one another.
    std::vector<std::vector<VXGridRect>> tables;  // each table's cells
    // Kept beside tables because the cell rectangles alone do not prove that the grid has the same
    // number of columns.
    std::vector<size_t> tableColumns;
    QStringList notes;      // kind and text, in text order
    QStringList comments;   // author and text, in order of their start
};

// Gives the characters of a note, a comment or another attributed text for comparison. U+0003 is
// dropped, so texts that differ only in that character count as equal, and null gives an empty
// string.
QString plainOf(const pf::AttributedString* text)
{
    QString plain = text ? text->string() : QString();
    plain.remove(QChar(0x0003));
    return plain;
}

// Fills shape.notes and shape.comments in one walk over the text. It visits single characters
// rather than paragraphs, because notes and annotations hang on characters, also on those inside
// tables, which shapeOf skips in its own loop.
void collectNotesAndComments(const pf::AttributedString* text, Shape& shape)
{
    // An annotation spans a stretch of text and is met again at each character it covers.
    // Remembering the object itself lists it once, at its first character, while two comments with
    // equal author and text still count as two.
    QSet<const void*> seen;
    for (uint64_t offset = 0; offset < text->length(); ++offset) {
        pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
        if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey))) {
            pf::Ref<VXNoteStream> stream = note->stream();
            // Stream positions 2 to 4 count as endnotes and all others as footnotes; a note
            // without a stream is a footnote too. The prefix written here is what the round trip
            // test later counts by.
            const bool endnote = stream && stream->notePosition() >= 2 && stream->notePosition() <= 4;
            shape.notes << (endnote ? QStringLiteral("endnote: ") : QStringLiteral("footnote: ")) + plainOf(note->text());
        }
        if (auto* annotations = pf::as<pf::Set>(attributes->objectForKey(kAnnotationsKey)))
            for (const pf::Ref<pf::Object>& object : *annotations)
                if (auto* annotation = pf::as<VXAnnotation>(object.get()); annotation && !seen.contains(annotation)) {
                    seen.insert(annotation);
                    // An annotation without an author keeps the colon and has nothing before it,
                    // so a lost author shows up as a difference from, say, "A7: c7".
                    shape.comments << (annotation->author() ? annotation->author()->name() : QString()) + QStringLiteral(": ")
                            + plainOf(annotation->content());
                }
    }
}

// Reduces a text to what expectSameShape compares. Notes and comments come from a walk of their
// own; the loop then steps from paragraph to paragraph and takes a whole table as one step, so
// paragraphs in cells are not in styles or listLevels.
Shape shapeOf(const pf::AttributedString* text)
{
    Shape shape;
    collectNotesAndComments(text, shape);
    const QString characters = text->string();
    for (uint64_t offset = 0; offset < text->length();) {
        // U+F401 at the start of a step means a table begins here. It must be tested before the
        // paragraph branch, which would otherwise record the table's content as ordinary
        // paragraphs.
        if (characters[qsizetype(offset)] == QChar(0xF401)) {
            const pf::Range table = getTableRangeAtOffset(text, offset);
            std::vector<VXGridRect> cells;
            // The count is taken anew from each row group, so the last group decides. It stays 0
            // for a table without row groups or with a last group that has no horizontal metrics.
            size_t columns = 0;
            for (const pf::Ref<pf::Object>& object : tableRowsAtOffset(text, offset))
                if (auto* group = pf::as<VXNewTableRowGroup>(object.get())) {
                    columns = group->horizontalMetrics() ? group->horizontalMetrics()->columnWidths()->count() : 0;
                    for (const pf::Ref<pf::Object>& cell : *group->cells())
                        if (auto* c = pf::as<VXNewTableCell>(cell.get())) {
                            VXGridRect rect = c->gridRect();
                            // A cell's rectangle is relative to its row group. Adding the group's
                            // first row makes it relative to the table: a cell in row 1 of a group
                            // that starts at row 5 is recorded in row 6.
                            rect.origin.y += int64_t(group->rowRange().location);
                            cells.push_back(rect);
                        }
                }
            shape.tables.push_back(cells);
            shape.tableColumns.push_back(columns);
            // Goes past the table's end. The maximum with offset + 1 keeps the loop moving even if
            // the range found were empty, which would otherwise repeat this step forever.
            offset = std::max(maxRange(table), offset + 1);
            continue;
        }
        const pf::Range paragraph = rangeOfParagraphAtOffset(text, offset);
        pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
        auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
        // A paragraph without a style object is recorded with an empty name, so it differs from
        // one whose style was read and has a name.
        shape.styles.push_back(style ? style->styleName() : QString());
        // The step before has ended just past the table, so the character before this one is its
        // last U+F401. The check of offset > 0 comes first, as it guards the index offset - 1 at
        // the start of the text.
        shape.tableMarks.push_back(offset > 0 && characters[qsizetype(offset - 1)] == QChar(0xF401) && characters[qsizetype(offset)] == QChar(0x000D));
        shape.listLevels.push_back(VXAttributeEnumValue(attributes->objectForKey(kListLevel)));
        offset = std::max(maxRange(paragraph), offset + 1);
    }
    return shape;
}

// What DOCX cannot hold, each difference allowed where its case is and
// nowhere else; each must be met by the documents of the round trip.
enum Explained { TableMarkStyle, ExplainedCount };
// Indexed by Explained, so the reasons must stand in the order of the enum. The round trip test
// prints an entry when no document made use of that allowance.
const char* const kExplained[ExplainedCount] = {
    // The paragraph mark after a table is no paragraph in DOCX: a reader
    // gives the table its own mark, in the file's default paragraph style.
    "a table's paragraph mark takes the reader's default paragraph style",
};

// Compares the two shapes and marks in used the allowances that were really needed. An ASSERT that
// fails here ends this function only; the calling test goes on with its next document.
void expectSameShape(const Shape& ours, const Shape& original, const char* name, bool used[ExplainedCount])
{
    // The loops below index both sides by the size of ours, so differing sizes must end the
    // function first. shapeOf keeps the three paragraph lists equally long, which is why one size
    // check serves for all of them.
    ASSERT_EQ(ours.styles.size(), original.styles.size()) << name;
    for (size_t i = 0; i < ours.styles.size(); ++i) {
        EXPECT_EQ(ours.tableMarks[i], original.tableMarks[i]) << name << " paragraph " << i;
        // The style is forgiven only where both sides have a table's mark. If just one side has
        // it, the check above has already failed and the styles are compared as for any other
        // paragraph.
        if (original.tableMarks[i] && ours.tableMarks[i]) {
            // Set only when the styles really differ, and never cleared again, so one document
            // that needs the allowance is enough for the whole run.
            used[TableMarkStyle] = used[TableMarkStyle] || ours.styles[i] != original.styles[i];
            continue;
        }
        EXPECT_EQ(ours.styles[i].toStdString(), original.styles[i].toStdString()) << name << " paragraph " << i;
    }
    EXPECT_EQ(ours.listLevels, original.listLevels) << name;
    EXPECT_EQ(ours.notes.join(u'\n').toStdString(), original.notes.join(u'\n').toStdString()) << name;
    EXPECT_EQ(ours.comments.join(u'\n').toStdString(), original.comments.join(u'\n').toStdString()) << name;
    // List levels, notes and comments are compared whole, but tables are indexed one by one, so
    // their number must agree before the loop; the same holds for the cells of each table below.
    ASSERT_EQ(ours.tables.size(), original.tables.size()) << name;
    for (size_t t = 0; t < ours.tables.size(); ++t) {
        EXPECT_EQ(ours.tableColumns[t], original.tableColumns[t]) << name << " table " << t;
        ASSERT_EQ(ours.tables[t].size(), original.tables[t].size()) << name << " table " << t;
        for (size_t c = 0; c < ours.tables[t].size(); ++c)
            EXPECT_TRUE(VXGridRectsEqual(ours.tables[t][c], original.tables[t][c])) << name << " table " << t << " cell " << c;
    }
}

// Files of other programs, read, written by us and read again, are the
// same documents: their paragraphs as the office suite reads them, with
// their styles and list levels, and their tables cell by cell.
TEST(DocxExportRoundTrip, OurReadingOfOurFileIsTheDocumentWeWrote)
{
    // Each fixture takes two ways: read directly, and turned into a package, exported and read
    // again. Both ends go through importDocx, so a difference comes from the steps between them.
    // The tallies are kept across all fixtures.
    QTemporaryDir folder;
    bool used[ExplainedCount] = {};
    qsizetype footnotes = 0, endnotes = 0, comments = 0;
    for (const char* name : {"python-docx-default", "pandoc-reference", "python-docx-features", "pandoc-multilingual",
                             "office-template-modern-business-letter-serif", "office-template-cv", "office-template-resume1page",
                             "office-template-businesscard-with-logo", "office-endnotes"}) {
        const QString package = folder.filePath(QString::fromUtf8(name) + QStringLiteral(".tarsin"));
        const QString docx = folder.filePath(QString::fromUtf8(name) + QStringLiteral(".docx"));
        pf::Ref<pf::Error> error;
        // The package is written to disk first because exportPackage starts from a package file,
        // not from a text in memory as exportModel does.
        ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")), package, &error));
        QString failure;
        ASSERT_TRUE(exportPackage(package, docx, &failure)) << qPrintable(failure);
        // An empty string means the form checker found nothing. This is an EXPECT, so a document
        // with faults of form is still read back and compared, and one run shows both kinds of
        // difference.
        EXPECT_EQ(formFaults({docx}).toStdString(), "") << name;

        Imported original = importDocx(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")));
        Imported ours = importDocx(docx);
        ASSERT_TRUE(original.ok && ours.ok) << name;
        const Lines theirs = readingOf(original.text()), back = readingOf(ours.text());
        // Runs to the longer of the two readings, so that a lost or added paragraph is reported
        // with its content. With 12 paragraphs in the original and 11 in ours, i = 11 fails the
        // first check and prints the missing one.
        for (size_t i = 0; i < std::max(back.size(), theirs.size()); ++i) {
            ASSERT_LT(i, back.size()) << name << ": missing from ours: " << theirs[i];
            ASSERT_LT(i, theirs.size()) << name << ": only in ours: " << back[i];
            EXPECT_EQ(back[i], theirs[i]) << name << ": paragraph " << i;
        }
        const Shape theirShape = shapeOf(original.text());
        expectSameShape(shapeOf(ours.text()), theirShape, name, used);
        // Counted on the original's side, so the totals tell what the fixtures offer, whatever the
        // export made of it.
        comments += theirShape.comments.size();
        for (const QString& note : theirShape.notes)
            ++(note.startsWith(QStringLiteral("endnote")) ? endnotes : footnotes);
    }
    // The fixtures hold each kind of note and comments.
    EXPECT_GT(footnotes, 0);
    // Two empty lists compare as equal. Without these totals the comparison of notes and comments
    // could pass although no fixture had any.
    EXPECT_GT(endnotes, 0);
    EXPECT_GT(comments, 0);
    // An allowance that no fixture needs any more fails the test, so an exception cannot outlive
    // the difference it was made for.
    for (int i = 0; i < ExplainedCount; ++i)
        EXPECT_TRUE(used[i]) << "no document needs: " << kExplained[i];
}

// Names and texts no XML may hold, and a paragraph of a million characters:
// the file is valid and holds everything but the characters XML refuses.
TEST(DocxExportBadInput, HostileNamesAndTextsGiveAValidFileWithoutTheBadCharacters)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    // Two control characters, the noncharacter U+FFFF and a low surrogate with no high one before
    // it. XML 1.0 allows none of them, not even as a character reference, so they can only be left
    // out.
    const QString controls = QString(QChar(0x0001)) + QChar(0x001B) + QChar(0xFFFF) + QChar(0xDC00);
    // The first part looks like markup and like an entity that is already escaped: "&amp;" must
    // come back as these five characters, not as a lone "&". The end "]]>" may not stand unescaped
    // in XML text.
    const QString hostile = QStringLiteral("<w:p>&amp;\"'") + controls + QStringLiteral("]]>");
    const QString huge(1000000, QChar(u'x'));
    pf::Ref<pf::MutableAttributedString> text =
        plainText(hostile + QChar(0x000D) + huge + QChar(0x000D) + QStringLiteral("tail"), styleSet.get());
    pf::Ref<VXParagraphStyle> style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Evil ") + hostile);
    // One more than the text's length, to take in the paragraph's U+000D. The style, whose name
    // holds the same characters, thus covers the first paragraph whole and leaves the other two
    // alone.
    text->addAttributeValueRange(xml_paragraph_style, style, pf::makeRange(0, uint64_t(hostile.size()) + 1));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());

    const QString docx = folder.filePath(QStringLiteral("hostile.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));

    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    // What remains of hostile once the four refused characters are gone; the markup characters
    // must all survive. The same string is expected in the text and in the style's name.
    const QString clean = QStringLiteral("<w:p>&amp;\"']]>");
    const Lines lines = readingOf(back.text());
    // Exactly three, so neither the removed characters nor the long run may split or join
    // paragraphs. It must stop the test here, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text.toStdString(), clean.toStdString());
    // Only the length is compared, which keeps a failure from printing a million characters.
    EXPECT_EQ(lines[1].text.size(), huge.size());
    EXPECT_EQ(lines[2].text.toStdString(), "tail");
    auto* read = pf::as<VXParagraphStyle>(back.text()->attributeAtIndex(xml_paragraph_style, 0, nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->styleName().toStdString(), (QStringLiteral("Evil ") + clean).toStdString());
}

// A target that cannot be written is an error naming it; a file standing
// there stays as it was, and nothing is left beside it.
TEST(DocxExportBadInput, ATargetThatCannotBeWrittenIsAnErrorAndLeavesWhatStoodThere)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<VXTextModel> model = textModelOf(plainText(QStringLiteral("text"), styleSet.get()).get(), styleSet.get());
    // This plain file serves twice: first as a parent that cannot hold "file/inside.docx", then as
    // the existing target whose content must outlive a write that fails halfway.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("stays");
    blocker.close();
    // Two targets that cannot be opened as files: a path below a regular file, and a folder that
    // exists.
    for (const QString& target : {folder.filePath(QStringLiteral("file/inside.docx")), folder.path()}) {
        VXDXEExporter exporter(model.get(), nullptr, nullptr, VXDXEOptions{});
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(exporter.writeToPath(target, nullptr, &error)) << qPrintable(target);
        ASSERT_TRUE(error);
        // The description must begin with the path itself, so that a user with several exports can
        // tell which one failed.
        EXPECT_TRUE(error->localizedDescription().startsWith(target)) << qPrintable(error->localizedDescription());
    }

    // A disk that fills up: writes past a few kilobytes fail (EFBIG).
    QString noise;
    // A fixed seed gives the same text in each run. The letters are pseudo-random because a
    // repetitive text could shrink below the size limit when packed, and the write would then
    // succeed.
    uint32_t seed = 1;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. From seed 1 the first step
        // gives 1103527590; its upper half is 16838, and 16838 % 26 is 16, the letter "q".
        seed = seed * 1103515245u + 12345u;
        noise.append(QChar(u'a' + (seed >> 16) % 26));
    }
    pf::Ref<VXTextModel> large = textModelOf(plainText(noise, styleSet.get()).get(), styleSet.get());
    const QString target = folder.filePath(QStringLiteral("file"));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process when a file grows past the limit. It must be ignored
    // before the limit is set, so that the write returns an error the exporter can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    VXDXEExporter exporter(large.get(), nullptr, nullptr, VXDXEOptions{});
    pf::Ref<pf::Error> error;
    // The result is kept and checked only after the limit and the signal handler are restored. The
    // limit holds for the whole process, and an ASSERT that returned between here and there would
    // leave it on for the tests that follow.
    const bool written = exporter.writeToPath(target, nullptr, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->localizedDescription().startsWith(target)) << qPrintable(error->localizedDescription());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("stays"));
    // Hidden files are listed too, so a temporary file left by any of the three failed exports
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
}

// A table of 2,000 rows and a paragraph with 10,000 comments leave whole
// and come back whole.
TEST(DocxExportBadInput, ATwoThousandRowTableAndTenThousandCommentsComeBackWhole)
{
    // The source is built as raw WordprocessingML and read by our import first, so the export
    // starts from a document of the form an import gives.
    QTemporaryDir folder;
    QByteArray rows, commented, comments;
    for (int i = 0; i < 2000; ++i)
        rows += "<w:tr><w:tc><w:p><w:r><w:t>r" + QByteArray::number(i) + "</w:t></w:r></w:p></w:tc></w:tr>";
    for (int i = 0; i < 10000; ++i) {
        const QByteArray id = QByteArray::number(i);
        // Each comment covers a word of its own and has its own id, author and text. Comment 7
        // covers "w7 " and is recorded as "A7: c7", so a swapped or dropped comment changes the
        // list.
        commented += "<w:commentRangeStart w:id=\"" + id + "\"/><w:r><w:t>w" + id + " </w:t></w:r><w:commentRangeEnd w:id=\"" + id
            + "\"/><w:r><w:commentReference w:id=\"" + id + "\"/></w:r>";
        comments += "<w:comment w:id=\"" + id + "\" w:author=\"A" + id + "\"><w:p><w:r><w:t>c" + id + "</w:t></w:r></w:p></w:comment>";
    }
    const QByteArray body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>" + rows + "</w:tbl><w:p>" + commented + "</w:p>";
    const QString source = folder.filePath(QStringLiteral("large.docx"));
    // The comments stand in a part of their own, which needs both the relationship and the file in
    // the package.
    writePackage(source, minimalPackage(body, relationship("rId9", "comments", "comments.xml"),
                                        {{QStringLiteral("word/comments.xml"),
                                          "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + comments
                                              + "</w:comments>"}}));
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    Imported original = importDocx(source);
    ASSERT_TRUE(original.ok);
    const Shape theirs = shapeOf(original.text());
    // Checks the import of the source before the export is judged. If comments or rows were lost
    // already here, the comparison below could agree on too few of them.
    ASSERT_EQ(theirs.comments.size(), 10000);
    ASSERT_EQ(theirs.tables.size(), 1u);
    // Each row has one cell, so the number of cells is the number of rows.
    ASSERT_EQ(theirs.tables[0].size(), 2000u);

    const QString docx = folder.filePath(QStringLiteral("ours.docx"));
    pf::Ref<VXTextModel> model = textModelOf(original.text(), styleSet.get());
    ASSERT_TRUE(exportModel(model.get(), docx));
    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    const Shape ours = shapeOf(back.text());
    EXPECT_EQ(ours.comments, theirs.comments);
    ASSERT_EQ(ours.tables.size(), 1u);
    EXPECT_EQ(ours.tables[0].size(), 2000u);
}

// A picture whose bytes do not decode is left out; the good one beside it
// leaves as a media part the drawing refers to.
TEST(DocxExportBadInput, APictureThatDoesNotDecodeIsLeftOutAndAGoodOneKept)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<pf::MutableAttributedString> text =
        plainText(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b") + QChar(0xFFFC) + QStringLiteral("c"), styleSet.get());
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    // The places are offsets in the text: "a" is 0, the first U+FFFC is 1, "b" is 2, the second
    // U+FFFC is 3. Both pictures are given the extension png below, so only their bytes tell them
    // apart.
    const std::pair<QByteArray, uint64_t> pictures[] = {{png, 1}, {QByteArray("not a picture at all"), 3}};
    for (const auto& [bytes, at] : pictures)
        text->addAttributeValueRange(kInlineElementObjectKey,
                                     VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
                                         VXImageData::initWithDataExtensionOriginalFileName(bytes, QStringLiteral("png"), QString()),
                                         pf::Size{72, 36}, 0),
                                     pf::makeRange(at, 1));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    const QString docx = folder.filePath(QStringLiteral("pictures.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), docx});
    // Also false when unzip cannot be started, so a machine without it fails here and not with an
    // empty list of parts.
    ASSERT_TRUE(list.waitForFinished(30000));
    // Keeps only the media parts from the list of one name per line. The comparison is with the
    // whole list, so a second media part for the undecodable bytes would fail it.
    const QStringList media = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n').filter(QStringLiteral("word/media/"));
    EXPECT_EQ(media, QStringList{QStringLiteral("word/media/image_1.png")});
    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    // The character that stood for the bad picture must be gone as well, not just its media part:
    // "b" and "c" now follow each other directly.
    EXPECT_EQ(back.text()->string().count(QChar(0xFFFC)), 1);
    EXPECT_TRUE(back.text()->string().startsWith(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("bc")));
}

// Tracked changes leave as revisions with their authors and dates: an
// insertion, and a deletion whose text is deleted text, come back as such.
TEST(DocxExportRevisions, InsertionsAndDeletionsComeBackWithTheirAuthors)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    // The offsets below count in this text: "keep " is 0 to 4, "added " with its space is 5 to 10,
    // and "gone" is 11 to 14.
    pf::Ref<pf::MutableAttributedString> text = plainText(QStringLiteral("keep added gone"), styleSet.get());
    // The name holds characters that must be escaped in an XML attribute; it is expected back
    // unchanged for both revisions.
    pf::Ref<VXChangeAuthor> ann = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ann <&>"), nullptr, 1, true);
    text->addAttributeValueRange(kCharacterInsertionKey,
                                 VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                     VXCharacterInsertionDeletionTypeInsertion, false, ann.get(), 800000000),
                                 pf::makeRange(5, 6));
    text->addAttributeValueRange(kCharacterDeletionKey,
                                 VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                     VXCharacterInsertionDeletionTypeDeletion, false, ann.get(), 800000000),
                                 pf::makeRange(11, 4));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    const QString docx = folder.filePath(QStringLiteral("changes.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));

    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    // Deleted text stays in the string and is only marked as deleted, so all three words are still
    // there.
    EXPECT_TRUE(back.text()->string().startsWith(QStringLiteral("keep added gone")));
    // Gives null both where the attribute is absent and where it holds an object of another class,
    // so one call serves for the positive and the negative checks.
    const auto changeAt = [&](const QString& key, uint64_t at) {
        return pf::as<VXCharacterInsertionDeletion>(back.text()->attributeAtIndex(key, at, nullptr));
    };
    ASSERT_TRUE(changeAt(kCharacterInsertionKey, 5));
    ASSERT_TRUE(changeAt(kCharacterDeletionKey, 12));
    // Offset 2 lies in "keep" and offset 8 in "added". These two checks catch a revision that
    // spreads beyond its own run.
    EXPECT_FALSE(changeAt(kCharacterInsertionKey, 2));
    EXPECT_FALSE(changeAt(kCharacterDeletionKey, 8));
    EXPECT_EQ(changeAt(kCharacterInsertionKey, 5)->author()->name().toStdString(), "Ann <&>");
    EXPECT_EQ(changeAt(kCharacterDeletionKey, 12)->author()->name().toStdString(), "Ann <&>");
    // The date goes through its written form in the file, hence a tolerance of 1 instead of exact
    // equality.
    EXPECT_NEAR(changeAt(kCharacterInsertionKey, 5)->timeStamp(), 800000000, 1);
}

// The sample read back from our file is the text our plain-text export
// gives of it: headings and contents as the text they show, notes as
// their numbers, cells a line each (split at tabs on both sides), the
// picture kept in place (U+FFFC) only in the plain text, which also lists
// the notes after the text.
TEST(DocxExportRoundTrip, TheSampleReadBackIsItsPlainText)
{
    QTemporaryDir folder;
    const QString sample = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
    const QString docx = folder.filePath(QStringLiteral("Sample.docx"));
    QString failure;
    ASSERT_TRUE(exportPackage(sample, docx, &failure)) << qPrintable(failure);
    EXPECT_EQ(formFaults({docx}).toStdString(), "");
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sample, VXDocumentTypeIdentifierForPath(sample));
    QString plain = QString::fromUtf8(VXPlainTextExporter::initWithDocumentString(loader->documentAttributedString(),
                                                                                  loader->autotitleConfiguration(), nullptr,
                                                                                  loader->noteStreamContainer(), true, false, false)
                                          ->producePlainText(loader.get(), nullptr, 20, 0, true));
    // Cuts the list of notes off, which begins with "*1*" at the start of a line. This must come
    // before the stars are removed below. If no such line is found, indexOf gives -1, the text
    // becomes empty and the comparison fails.
    plain.truncate(plain.indexOf(QRegularExpression(QStringLiteral("\n\\*1\\*"))));
    plain.remove(QChar(0xFFFC));
    // A note's number in the text appears as "*2*" in the plain text and as "2" in the reading, so
    // the stars go and the digits stay.
    plain.replace(QRegularExpression(QStringLiteral("\\*(\\d+)\\*")), QStringLiteral("\\1"));
    // Both sides are cut at line ends and tabs, trimmed, and freed of blank pieces: "a", two tabs
    // and "b" give just "a" and "b". The comparison is therefore about words and their order, not
    // about spacing or empty paragraphs.
    QStringList expected;
    for (const QString& line : plain.split(u'\n'))
        for (const QString& piece : line.split(u'\t'))
            if (!piece.trimmed().isEmpty())
                expected << piece.trimmed();
    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    QStringList read;
    for (const Line& line : readingOf(back.text()))
        for (const QString& piece : line.text.split(u'\t'))
            if (!piece.trimmed().isEmpty())
                read << piece.trimmed();
    EXPECT_EQ(read.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const Shape shape = shapeOf(back.text());
    // The notes' texts were cut from the plain text and comments are not compared there, so their
    // number is checked separately.
    EXPECT_EQ(shape.notes.size(), 3);
    EXPECT_EQ(shape.comments.size(), 1);
}

// A cross-reference shows its format's text (unflowed, its page is not
// known and shows nothing), and its target leaves as a bookmark with a name
// readers accept.
TEST(DocxExportFields, ACrossReferenceShowsItsTextAndItsTargetIsABookmark)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<pf::MutableAttributedString> text =
        plainText(QStringLiteral("see ") + QChar(0xF6FA) + QStringLiteral(" here") + QChar(0xF6FB) + QStringLiteral(" end"), styleSet.get());
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
             VXReferenceFormatElement::FreeText, pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str("page ")}}).get(), nullptr),
         VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(VXReferenceFormatElement::PageNumber, nullptr, nullptr)},
        QStringLiteral("page"));
    // Offset 4 is the U+F6FA after "see "; the bookmark below sits at offset 10, on the U+F6FB
    // after " here". Both carry the id "target one", which is what ties them together.
    text->addAttributeValueRange(kInlineReferenceKey,
                                 VXReference::initWithTargetIDFormatUniqueIDModelStringLength(QStringLiteral("target one"), format,
                                                                                              QStringLiteral("xr-1"), 1),
                                 pf::makeRange(4, 1));
    text->addAttributeValueRange(kInlineBookmarkKey,
                                 VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(QStringLiteral("target one"), nullptr, nullptr, 0),
                                 pf::makeRange(10, 1));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    const QString docx = folder.filePath(QStringLiteral("reference.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString document = QString::fromUtf8(unzip.readAllStandardOutput());
    // The space in "target one" becomes an underscore in the name. Start and end stand side by
    // side because this bookmark marks a point and no text. The match is on exact text, including
    // the single quotes the export writes around attributes.
    EXPECT_TRUE(document.contains(QStringLiteral("<w:bookmarkStart w:id='0' w:name='target_one'/><w:bookmarkEnd w:id='0'/>")))
        << qPrintable(document);
    // The closing tag directly after "page " shows that the format's free text is there and no
    // page number follows it in that run.
    EXPECT_TRUE(document.contains(QStringLiteral(">page </w:t>"))) << qPrintable(document);
}

// The text with each "|" replaced by the next object's run, in the
// attributes that stood there.
pf::Ref<pf::MutableAttributedString> textWithObjects(const QString& plain, VXStyleSet* styleSet,
                                                      const std::vector<std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary*)>>& objects)
{
    // There must be at least as many objects as bars, in the order of the bars, since the index is
    // not checked. The places are gathered before anything is replaced, so a bar inside an
    // inserted run is not taken for another place.
    pf::Ref<pf::MutableAttributedString> text = plainText(plain, styleSet);
    std::vector<qsizetype> places;
    for (qsizetype at = plain.indexOf(u'|'); at >= 0; at = plain.indexOf(u'|', at + 1))
        places.push_back(at);
    // Works from the last bar to the first, because a run may be longer than the one character it
    // replaces. In "p| m|" the bars are at 1 and 4: replacing 4 first leaves 1 valid. The test i--
    // > 0 also ends the loop without an unsigned index wrapping.
    for (size_t i = places.size(); i-- > 0;) {
        const uint64_t at = uint64_t(places[i]);
        text->replaceCharactersInRangeWithAttributedString(pf::makeRange(at, 1), objects[i](text->attributesAtIndex(at, nullptr)).get());
    }
    return text;
}

// A heading that a cross-reference targets stands inside the bookmark the
// reference's page field names (it had none, so the field led nowhere);
// outside the main text, where headings are not numbered, an autotitle is
// only mentioned.
TEST(DocxExportFields, ATargetedHeadingStandsInItsBookmarkAndOutsideTheMainTextIsAMention)
{
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    VXAutotitle::Values values;
    values.attributedTitle = pf::AttributedString::create(QStringLiteral("Harbours") + QChar(0x0003));
    // Must equal the target id given to the reference below; this is what makes the heading a
    // target and calls for the bookmark.
    values.xRefTargetID = QStringLiteral("target one");
    pf::Ref<VXAutotitle> heading = VXAutotitle::initWithValues(std::move(values));
    pf::Ref<pf::MutableAttributedString> text =
        textWithObjects(QStringLiteral("| see ") + QChar(0xF6FA), styleSet.get(),
                        {[&](const pf::Dictionary* around) { return heading->modelString(around); }});
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(VXReferenceFormatElement::PageNumber, nullptr, nullptr)},
        QStringLiteral("page"));
    // The heading's run has replaced the bar and its length is not fixed here, so the reference is
    // found from the end: U+F6FA is the last character of the text.
    text->addAttributeValueRange(kInlineReferenceKey,
                                 VXReference::initWithTargetIDFormatUniqueIDModelStringLength(QStringLiteral("target one"), format,
                                                                                              QStringLiteral("xr-1"), 1),
                                 pf::makeRange(text->length() - 1, 1));
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    QTemporaryDir folder;
    const QString docx = folder.filePath(QStringLiteral("heading.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));
    const QString document = packagePart(docx, QStringLiteral("word/document.xml"));
    // Where the heading stands, before the text after it (unflowed and
    // in no heading stream, it shows no title here).
    const QRegularExpression inBookmark(
        QStringLiteral("<w:bookmarkStart w:id='(\\d+)' w:name='target_one'/>(?:(?!bookmark).)*<w:bookmarkEnd w:id='\\1'/>.* see "));
    // The bookmark's end must have the same id as its start, with no other bookmark tag between
    // them, and the text " see " must come after it.
    EXPECT_TRUE(inBookmark.match(document).hasMatch()) << qPrintable(document);

    // The same text is now written as nested text, with a context made directly and a callback
    // that does nothing. The body element around the result only gives partData a single root to
    // write.
    VXDXETextContext context(model.get(), nullptr, nullptr, {}, [](const QByteArray&, const QString&, const QString&, const QString&, bool) {});
    const QString nested = QString::fromUtf8(VXDXEElements::partData(
        VXDXEElements::element(QStringLiteral("w:body"), {}, VXDXETextContentGenerator::elementsForNestedText(text.get(), context)).get()));
    // The mention is text in angle brackets, so it appears escaped in the serialised part.
    EXPECT_TRUE(nested.contains(QStringLiteral("&lt;mention&gt;"))) << qPrintable(nested);
}

// Story points as their names when the options ask, index marks as index
// entry fields of their records' paths, citations as their temporary form
// in braces or, shown formatted, in a field that keeps the temporary form.
TEST(DocxExportFields, StoryPointsIndexMarksAndCitationsLeaveAsTheOptionsAsk)
{
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    VXStoryPoint::Values point;
    point.name = QStringLiteral("Arrival");
    auto storyPoint = VXStoryPoint::initWithValuesRuntimeIdentification(point, 0);
    // The two marks made with this differ only in their record id: the resolver below knows
    // "rec-1" and gives an empty path for "rec-2".
    const auto mark = [](const char* record) {
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            QString::fromLatin1(record), QString(), VXIndexMarkType::indexMarkTypeWithValue(1), VXIndexMarkScope::indexMarkScopeWithValue(0),
            1, QString(), QString());
    };
    // Three citations: one with only its temporary form, one that adds a final form and asks for
    // it to be shown, and one with neither. The second starts as a copy of the first, so both have
    // the same temporary text.
    VXExternalCitation::Values temporary;
    temporary.tempCitation = pf::AttributedString::create(QStringLiteral("Atlas, 2001 #12"));
    auto shownTemporary = VXExternalCitation::initWithValues(temporary);
    VXExternalCitation::Values formatted = temporary;
    formatted.finalCitation = pf::AttributedString::create(QStringLiteral("(Atlas 2001)"));
    formatted.renderAsFinal = true;
    auto shownFormatted = VXExternalCitation::initWithValues(formatted);
    auto empty = VXExternalCitation::initWithValues({});
    pf::Ref<pf::MutableAttributedString> text = textWithObjects(
        QStringLiteral("p| m| n| t| f| e|"), styleSet.get(),
        {[&](const pf::Dictionary* around) { return storyPoint->modelString(around); },
         [&](const pf::Dictionary* around) { return mark("rec-1")->modelString(around); },
         [&](const pf::Dictionary* around) { return mark("rec-2")->modelString(around); },
         [&](const pf::Dictionary* around) { return shownTemporary->modelString(around); },
         [&](const pf::Dictionary* around) { return shownFormatted->modelString(around); },
         [&](const pf::Dictionary* around) { return empty->modelString(around); }});
    pf::Ref<VXTextModel> model = textModelOf(text.get(), styleSet.get());
    QTemporaryDir folder;
    // The same model is exported with the option off and on. Only the story point may differ; the
    // index entries and citations are expected alike in both passes.
    for (bool expand : {false, true}) {
        VXDXEOptions options;
        options.expandStoryPointsInline = expand;
        options.resolveIndexRecordPath = [](const QString& record) {
            return record == QLatin1String("rec-1") ? QStringLiteral("Ports:\"Harbour\"") : QString();
        };
        const QString docx = folder.filePath(QStringLiteral("fields%1.docx").arg(expand));
        ASSERT_TRUE(exportModel(model.get(), docx, options));
        // Quotation marks may be written as entities or as themselves. Turning them all into plain
        // ones lets the patterns below match either way.
        const QString document = packagePart(docx, QStringLiteral("word/document.xml")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // Compared with expand rather than just expected, so the pass with the option off proves
        // that the name is absent.
        EXPECT_EQ(document.contains(QStringLiteral("<w:t xml:space='preserve'> |Arrival| </w:t>")), expand) << qPrintable(document);
        // A quotation mark of the path is escaped within the argument.
        EXPECT_TRUE(document.contains(QStringLiteral("> XE \"Ports:\\\"Harbour\\\"\" </w:instrText>"))) << qPrintable(document);
        // "rec-2" has no path, and its entry shows this text in place of one instead of vanishing
        // from the file.
        EXPECT_TRUE(document.contains(QStringLiteral("> XE \"[### ERROR - NO PATH ###]\" </w:instrText>"))) << qPrintable(document);
        // The formatted citation needs both: its field's instruction keeps the temporary form, and
        // the field's result, checked next, is the text the reader sees.
        EXPECT_TRUE(document.contains(QStringLiteral(">ADDIN BEC{Atlas, 2001 #12}</w:instrText>"))) << qPrintable(document);
        EXPECT_TRUE(document.contains(QStringLiteral(">(Atlas 2001)</w:t>"))) << qPrintable(document);
        Imported back = importDocx(docx);
        ASSERT_TRUE(back.ok);
        const QString plain = back.text()->string();
        // The empty citation is not dropped: it leaves as a pair of braces with nothing between
        // them.
        EXPECT_TRUE(plain.contains(QStringLiteral("{}"))) << qPrintable(plain);
        EXPECT_TRUE(plain.contains(QStringLiteral("{Atlas, 2001 #12}"))) << qPrintable(plain);
    }
}

// A bibliography section leaves inside the field that marks it, and comes
// back as a bibliography section.
TEST(DocxExportFields, ABibliographySectionStandsInItsField)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.docx"));
    // The field begins in the second paragraph and ends in the third, so it spans two paragraphs.
    // "Text" before it and "After" behind it show whether the section keeps its borders.
    writePackage(source, minimalPackage("<w:p><w:r><w:t>Text</w:t></w:r></w:p><w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                        "<w:r><w:instrText>ADDIN BB</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                                        "<w:r><w:t>First work</w:t></w:r></w:p><w:p><w:r><w:t>Second work</w:t></w:r>"
                                        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p><w:p><w:r><w:t>After</w:t></w:r></w:p>"));
    Imported original = importDocx(source);
    ASSERT_TRUE(original.ok);
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    pf::Ref<VXTextModel> model = textModelOf(original.text(), styleSet.get());
    const QString docx = folder.filePath(QStringLiteral("ours.docx"));
    ASSERT_TRUE(exportModel(model.get(), docx));
    const QString document = packagePart(docx, QStringLiteral("word/document.xml"));
    // The instruction, the separator and the first entry's text must follow each other directly.
    // Run properties are allowed before the text, because the export may write formatting the
    // source did not have.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<w:instrText xml:space='preserve'>ADDIN BB</w:instrText></w:r><w:r><w:fldChar "
                                                  "w:fldCharType='separate'/></w:r><w:r>(<w:rPr>.*?</w:rPr>)?<w:t>First work"))
                    .match(document)
                    .hasMatch())
        << qPrintable(document);
    Imported back = importDocx(docx);
    ASSERT_TRUE(back.ok);
    // Collects the characters whose section tag is "bibliography". The result thus shows both that
    // the tag came back and exactly which text it covers.
    const auto tagged = [](const pf::AttributedString* text) {
        QString words;
        for (uint64_t i = 0; i < text->length(); ++i)
            if (pf::stringValue(text->attributeAtIndex(kSectionTagKey, i, nullptr)) == QLatin1String("bibliography"))
                words += text->characterAtIndex(i);
        return words.toStdString();
    };
    // Makes sure the import tagged the source at all; otherwise the next check could compare two
    // empty strings and pass.
    EXPECT_NE(tagged(original.text()), "");
    EXPECT_EQ(tagged(back.text()), tagged(original.text()));
    EXPECT_EQ(readingOf(back.text()), readingOf(original.text()));
}

} // namespace
