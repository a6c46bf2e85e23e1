// The structure around the text as readers lay it out: a list level that
// shows the levels above it ("1.1."), the note properties of every
// section, and the header rows of a table repeated on every page.

#include "docx/tests/DocxExportSupport.h"

#include "docx/document/VXDXIDocumentMaking.h"

#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/testing/TableTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace docxtest;

namespace {

// The numbering, note and settings parts put together below carry this on their root element,
// because a w: prefix that nothing declares makes the XML ill-formed.
const QByteArray kNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// The text goes into the XML as it stands, so a caller must not pass characters such as & or <.
// The result holds one closing </w:p>, and callers rely on that: they replace it to add note
// references after the text run. Paragraph properties come before the runs, as the format demands.
QByteArray paragraph(const QByteArray& text, const QByteArray& properties = {})
{
    // Without properties the w:pPr element is left out altogether rather than written empty.
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") + "<w:r><w:t>" + text
        + "</w:t></w:r></w:p>";
}

// The level counts from 0, as w:ilvl does, so 1 means the second level. The list id is fixed at 1
// and has to match the w:num that numberedNotesParts defines.
QByteArray listParagraph(const QByteArray& text, int level)
{
    return paragraph(text, "<w:numPr><w:ilvl w:val=\"" + QByteArray::number(level) + "\"/><w:numId w:val=\"1\"/></w:numPr>");
}

// A file of the office suite's kind: two sections, a list whose second
// level shows the first ("1.1."), a footnote and an endnote.
QByteArray numberedNotesBody()
{
    // A w:sectPr inside a paragraph's properties closes the section with that paragraph, while the
    // one standing directly in the body describes the last section; that makes two. The labels to
    // expect are "1." for Chapter, "1.1." for Part one and "1.2." for Part two. Both note
    // references use id 1, since footnotes and endnotes are numbered in parts of their own.
    return listParagraph("Chapter", 0) + listParagraph("Part one", 1) + listParagraph("Part two", 1)
        + paragraph("Noted", {}).replace("</w:p>", "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference w:id=\"1\"/></w:r></w:p>")
        + paragraph("End of the first section", "<w:sectPr><w:type w:val=\"nextPage\"/></w:sectPr>") + paragraph("Second section")
        + "<w:sectPr/>";
}

// The ids here must agree with the body: a paragraph's numId 1 leads to w:num 1, which leads to
// abstract list 0, and the footnote and endnote with id 1 are the ones the paragraph "Noted"
// refers to.
Parts numberedNotesParts()
{
    // In w:lvlText, %1 stands for the current number of the first level and %2 for that of the
    // second. With the first at 1 and the second at 2, "%1.%2." shows as "1.2.".
    return {{QStringLiteral("word/numbering.xml"),
             "<w:numbering " + kNamespaces
                 + "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                   "<w:lvlText w:val=\"%1.\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                   "<w:lvlText w:val=\"%1.%2.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                   "</w:numbering>"},
            {QStringLiteral("word/footnotes.xml"),
             "<w:footnotes " + kNamespaces + "><w:footnote w:id=\"1\"><w:p><w:r><w:t>The footnote</w:t></w:r></w:p></w:footnote></w:footnotes>"},
            {QStringLiteral("word/endnotes.xml"),
             "<w:endnotes " + kNamespaces + "><w:endnote w:id=\"1\"><w:p><w:r><w:t>The endnote</w:t></w:r></w:p></w:endnote></w:endnotes>"}};
}

// Targets are given relative to the word folder, so "numbering.xml" reaches the part stored as
// "word/numbering.xml". A part renamed in numberedNotesParts has to be renamed here too.
QByteArray numberedNotesRelationships()
{
    return relationship("rId1", "numbering", "numbering.xml") + relationship("rId2", "footnotes", "footnotes.xml")
        + relationship("rId3", "endnotes", "endnotes.xml");
}

// The level is found through the words of its paragraph, not a fixed offset, so the same lookup
// serves the source and the exported file. The caller gets a plain pointer it does not own, or
// null if the attribute there is no list style.
const VXListLevelAttributes* secondLevelOf(const pf::AttributedString* text)
{
    const uint64_t at = uint64_t(text->string().indexOf(QStringLiteral("Part one")));
    auto* style = pf::as<VXListStyle>(text->attributeAtIndex(kListStyleKey, at, nullptr));
    // Levels count from 1 here but from 0 in w:ilvl, so 2 asks for the level the source writes as
    // w:ilvl 1.
    return style ? style->listLevelAttributesForLevel(2) : nullptr;
}

// A level that shows the level above it leaves as "%1.%2.": our reading
// gives back the same level, and the office suite shows "1.1.".
TEST(DocxExportLists, ALevelShowingTheLevelAboveKeepsItsLabel)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.docx"));
    writePackage(source, minimalPackage(numberedNotesBody(), numberedNotesRelationships(), numberedNotesParts()));
    const QString package = folder.filePath(QStringLiteral("numbered.tarsin"));
    const QString docx = folder.filePath(QStringLiteral("numbered.docx"));
    pf::Ref<pf::Error> error;
    // The message after an assertion is evaluated only when it fails, so the error is not touched
    // after a successful write.
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(source, package, &error)) << qPrintable(error->localizedDescription());
    QString failure;
    ASSERT_TRUE(exportPackage(package, docx, &failure)) << qPrintable(failure);
    EXPECT_EQ(formFaults({docx}).toStdString(), "");
    // The export quotes attributes with single marks, unlike the source above, and the searched
    // text has to follow that.
    EXPECT_TRUE(packagePart(docx, QStringLiteral("word/numbering.xml")).contains(QStringLiteral("<w:lvlText w:val='%1.%2.'/>")));

    // Both readings stay in named variables while the level pointers taken from their texts are in
    // use.
    Imported original = importDocx(source), back = importDocx(docx);
    ASSERT_TRUE(original.ok && back.ok);
    const VXListLevelAttributes* theirs = secondLevelOf(original.text());
    const VXListLevelAttributes* ours = secondLevelOf(back.text());
    ASSERT_TRUE(theirs && ours);
    // Pinned to a number first: if both readings lost the enclosing level, comparing them with
    // each other alone would still succeed.
    EXPECT_EQ(theirs->shownEnclosingLevels(), 1);
    EXPECT_EQ(ours->shownEnclosingLevels(), theirs->shownEnclosingLevels());
    EXPECT_EQ(ours->symbolFormat(), theirs->symbolFormat());
    EXPECT_EQ(ours->symbolType(), theirs->symbolType());

    // In plain text the generated labels become ordinary characters, so they can be matched. The
    // encoding named in the filter has to agree with the fromUtf8 below.
    QFile text(officeConverted(docx, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"), folder.path()));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString read = QString::fromUtf8(text.readAll());
    for (const char* line : {"1.\\s+Chapter", "1\\.1\\.\\s+Part one", "1\\.2\\.\\s+Part two"})
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(line)).match(read).hasMatch()) << line << "\n" << qPrintable(read);
}

// Every section names the footnote properties and the last one the
// endnote properties, where the office suite looks for them.
TEST(DocxExportSections, EverySectionNamesTheFootnotePropertiesAndTheLastTheEndnotes)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.docx"));
    writePackage(source, minimalPackage(numberedNotesBody(), numberedNotesRelationships(), numberedNotesParts()));
    const QString package = folder.filePath(QStringLiteral("notes.tarsin"));
    const QString docx = folder.filePath(QStringLiteral("notes.docx"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(source, package, &error)) << qPrintable(error->localizedDescription());
    QString failure;
    ASSERT_TRUE(exportPackage(package, docx, &failure)) << qPrintable(failure);
    EXPECT_EQ(formFaults({docx}).toStdString(), "");
    const QString document = packagePart(docx, QStringLiteral("word/document.xml"));
    QStringList sections;
    // The lazy .*? ends each match at the nearest closing tag; a greedy one would swallow both
    // sections and the text between them as a single match.
    for (auto it = QRegularExpression(QStringLiteral("<w:sectPr>.*?</w:sectPr>")).globalMatch(document); it.hasNext();)
        sections << it.next().captured(0);
    // This must stop the test on failure, because the checks below index sections 0 and 1.
    ASSERT_EQ(sections.size(), 2) << qPrintable(document);
    for (const QString& section : sections)
        EXPECT_TRUE(section.contains(QStringLiteral("<w:footnotePr><w:pos w:val='pageBottom'/>"))) << qPrintable(section);
    // Endnotes are placed at the end of the document, so their properties belong to the last
    // section alone and the first must stay without them.
    EXPECT_FALSE(sections[0].contains(QStringLiteral("w:endnotePr"))) << qPrintable(sections[0]);
    EXPECT_TRUE(sections[1].contains(QStringLiteral("<w:endnotePr><w:pos w:val='docEnd'/>"))) << qPrintable(sections[1]);
}

// A table whose header row repeats: the office suite's drawing of our
// file shows it at the top of the table's second page, as ours does.
TEST(DocxExportTables, RepeatedHeaderRowsStartEveryPageOfTheTable)
{
    QTemporaryDir folder;
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    // One header row and fifty body rows, r0 to r49. The count matters: the table has to run past
    // the first page, yet its last row must still fall on the second, where the checks below look
    // for it.
    std::vector<std::vector<QString>> rows{{QStringLiteral("Head"), QStringLiteral("Top")}};
    for (int i = 0; i < 50; ++i)
        rows.push_back({QStringLiteral("r%1").arg(i), QStringLiteral("v%1").arg(i)});
    // The numbers are one header row, no footer rows, and no leading or trailing header columns.
    pf::Ref<VXNewTableDefinition> definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 1, 0, 0, 0, VXNewTableRepeatingHeaderMode::all());
    // "Before" fills 0 to 5 and the paragraph break is at 6, so the placeholder X stands at 7. The
    // table takes X's attributes, which must be read before X is replaced; the breaks around it
    // stay.
    pf::Ref<pf::MutableAttributedString> text = plainText(QStringLiteral("Before\rX\rAfter"), styleSet.get());
    pf::Ref<pf::AttributedString> table = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        tabletest::makeTextTable(definition, rows), text->attributesAtIndex(7, nullptr));
    text->replaceCharactersInRangeWithAttributedString(pf::makeRange(7, 1), table.get());

    const QString package = folder.filePath(QStringLiteral("table.tarsin"));
    const QString docx = folder.filePath(QStringLiteral("table.docx"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromText(text.get(), nullptr, styleSet.get(), package, &error))
        << qPrintable(error->localizedDescription());
    QString failure;
    ASSERT_TRUE(exportPackage(package, docx, &failure)) << qPrintable(failure);
    EXPECT_EQ(formFaults({docx}).toStdString(), "");
    // Exactly one mark: the header row has it and none of the fifty body rows does.
    EXPECT_EQ(packagePart(docx, QStringLiteral("word/document.xml")).count(QStringLiteral("<w:tblHeader/>")), 1);

    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    // On Linux /proc/self/exe links to the running test program. canonicalPath gives the folder of
    // the real file, so the preview program is looked for in a sibling folder named preview,
    // whatever the working directory is.
    programOutput(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/../preview/tarsin-preview"),
        {package, ours});
    const QString theirs = officeConverted(docx, QStringLiteral("pdf"), QStringLiteral("pdf"), folder.path());
    for (const QString& pdf : {ours, theirs}) {
        // The options -f 2 and -l 2 limit the extraction to the second page, and "-" sends the
        // text to standard output.
        const QString second = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                                 QStringLiteral("2"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(second.contains(QStringLiteral("r49"))) << qPrintable(pdf) << ": the table goes on to its second page";
        // White space before the first word is dropped, so the test is that "Head" precedes all
        // other text of the page, not merely that it occurs there.
        EXPECT_TRUE(second.trimmed().startsWith(QStringLiteral("Head"))) << qPrintable(pdf) << "\n" << qPrintable(second);
    }
}

// Footnotes numbered anew on every page: two on the first page, two after
// a page break. The settings and every section say so, each reference
// names the note that holds its text, and the office suite's drawing of
// our file numbers the notes as ours does: 1, 2 on each page.
TEST(DocxExportNotes, FootnotesRestartingEveryPageAreNumberedSoByTheOfficeSuite)
{
    QTemporaryDir folder;
    // The body and the notes part grow in the same loop, so a reference and its note share an id:
    // the first pass writes id 1 for both "Noted Alpha" and "FootnoteAlpha".
    QByteArray body, notes = "<w:footnotes " + kNamespaces + ">";
    const char* const names[] = {"Alpha", "Beta", "Gamma", "Delta"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        // The break comes before the third paragraph, which leaves Alpha and Beta on the first
        // page and Gamma and Delta on the second.
        if (i == 2)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        body += paragraph(QByteArray("Noted ") + names[i])
                    .replace("</w:p>", "<w:r><w:footnoteReference w:id=\"" + id + "\"/></w:r></w:p>");
        // "Footnote" and the name are joined without a space, so one word pattern can later pick
        // the name out of the XML and out of the drawn page.
        notes += "<w:footnote w:id=\"" + id + "\"><w:p><w:r><w:t>Footnote" + names[i] + "</w:t></w:r></w:p></w:footnote>";
    }
    body += "<w:sectPr/>";
    notes += "</w:footnotes>";
    // The restart is stated only here, for the whole document; the section in the body is empty.
    // The sections of the export must nevertheless spell it out.
    const QByteArray settings = "<w:settings " + kNamespaces
        + "><w:footnotePr><w:numRestart w:val=\"eachPage\"/></w:footnotePr></w:settings>";
    const QString source = folder.filePath(QStringLiteral("source.docx"));
    writePackage(source, minimalPackage(body, relationship("rId2", "footnotes", "footnotes.xml") + relationship("rId3", "settings", "settings.xml"),
                                        {{QStringLiteral("word/footnotes.xml"), notes}, {QStringLiteral("word/settings.xml"), settings}}));
    const QString package = folder.filePath(QStringLiteral("notes.tarsin"));
    const QString docx = folder.filePath(QStringLiteral("notes.docx"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(source, package, &error)) << qPrintable(error->localizedDescription());
    QString failure;
    ASSERT_TRUE(exportPackage(package, docx, &failure)) << qPrintable(failure);
    EXPECT_EQ(formFaults({docx}).toStdString(), "");

    // The whole element is compared, so the order of its children counts. The source gives only
    // the restart; the position, the decimal format and the start at 1 are written out by the
    // export.
    const QString properties = QStringLiteral("<w:footnotePr><w:pos w:val='pageBottom'/><w:numFmt w:val='decimal'/>"
                                              "<w:numStart w:val='1'/><w:numRestart w:val='eachPage'/></w:footnotePr>");
    EXPECT_TRUE(packagePart(docx, QStringLiteral("word/settings.xml")).contains(properties));
    const QString document = packagePart(docx, QStringLiteral("word/document.xml"));
    for (auto it = QRegularExpression(QStringLiteral("<w:sectPr>.*?</w:sectPr>")).globalMatch(document); it.hasNext();)
        EXPECT_TRUE(it.next().captured(0).contains(properties)) << qPrintable(document);

    // Each reference, in the order of the text, names the note of its text.
    const QString footnotes = packagePart(docx, QStringLiteral("word/footnotes.xml"));
    // Counted because a pattern that matched nothing would run no check in the loop; the total of
    // 4 below shows that each reference was seen.
    int references = 0;
    // The lazy gap reaches the nearest reference after the name, so Alpha is paired with its own
    // note and not with Beta's. The id is read from the export, which need not keep the source's
    // ids.
    for (auto it = QRegularExpression(QStringLiteral("Noted (\\w+)</w:t></w:r>.*?<w:footnoteReference w:id='(\\d+)'/>")).globalMatch(document);
         it.hasNext(); ++references) {
        const QRegularExpressionMatch reference = it.next();
        const QRegularExpressionMatch note =
            QRegularExpression(QStringLiteral("<w:footnote w:id='%1'>.*?</w:footnote>").arg(reference.captured(2))).match(footnotes);
        ASSERT_TRUE(note.hasMatch()) << qPrintable(reference.captured(0));
        EXPECT_TRUE(note.captured(0).contains(QStringLiteral("Footnote") + reference.captured(1))) << qPrintable(note.captured(0));
    }
    EXPECT_EQ(references, 4) << qPrintable(document);

    // The number before each note's text at the foot of its page.
    const auto noteNumbers = [](const QString& pdf) {
        QStringList numbers;
        const QString text = programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Only a number directly before "Footnote", or parted from it by white space, is taken, so
        // the reference marks in the body are passed over. A note drawn as "2 FootnoteBeta"
        // becomes "Beta=2".
        for (auto it = QRegularExpression(QStringLiteral("(\\d+)\\s*Footnote(\\w+)")).globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            numbers << match.captured(2) + u'=' + match.captured(1);
        }
        return numbers.join(u' ');
    };
    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    programOutput(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/../preview/tarsin-preview"),
                  {package, ours});
    const QString theirs = officeConverted(docx, QStringLiteral("pdf"), QStringLiteral("pdf"), folder.path());
    // Numbering that ran on through the document would give Gamma=3 and Delta=4 instead.
    EXPECT_EQ(noteNumbers(ours).toStdString(), "Alpha=1 Beta=2 Gamma=1 Delta=2");
    EXPECT_EQ(noteNumbers(theirs).toStdString(), noteNumbers(ours).toStdString());
}

} // namespace
