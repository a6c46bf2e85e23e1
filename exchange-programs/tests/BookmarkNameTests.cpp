// Bookmarks that share a name (an RTF file may hold any number of them, and
// the import keeps them so) go out under names of their own, since a book
// may give an "id" once and a DOCX reader keeps one bookmark of each name:
// 2,000 bookmarks named "same" beside bookmarks whose own names are the
// ones a renaming would pick. Links to a name land on the first bookmark of
// that name, and links to those other bookmarks on them, as the book's
// anchors (epubcheck finds no duplicate) and the DOCX XML say; a PDF names
// each destination once (qpdf). A bookmark named as a note's anchor in a
// book is written under a name of its own, its links following it.

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace bookmarknametest {

using namespace exportprogramtest;

constexpr int kAlike = 2000;

QByteArray bookmarksNamedAlike()
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    const auto bookmark = [&rtf](const QByteArray& name, const QByteArray& word) {
        rtf += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + "}" + word + " ";
    };
    for (int i = 0; i < kAlike; ++i)
        bookmark("same", "w" + QByteArray::number(i));
    bookmark("same_1", "ownA");
    bookmark("same-2", "ownB");
    for (const char* name : {"same", "same_1", "same-2"})
        rtf += QByteArray("{\\field{\\*\\fldinst HYPERLINK \\\\l \"") + name + "\"}{\\fldrslt to " + name + "}} ";
    return rtf + "\\par}";
}

QString run(const QString& program, const QStringList& arguments)
{
    const ProgramRun ran = runTool(program, arguments);
    EXPECT_EQ(ran.exitCode, 0) << program.toStdString() << ": " << ran.err.toStdString();
    return ran.out;
}

// What a written output says of its named places: each place's name in
// order, and the word of the text that follows it.
struct Places {
    QStringList names;
    QHash<QString, QString> wordAfter;   // of the first place of each name
};

Places placesIn(const QString& xml, const QString& namePattern)
{
    static const QRegularExpression word(QStringLiteral(">(w\\d+|own[AB]) "));
    Places places;
    QRegularExpressionMatchIterator it = QRegularExpression(namePattern).globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch place = it.next();
        const QString name = place.captured(1);
        places.names << name;
        if (!places.wordAfter.contains(name))
            places.wordAfter.insert(name, word.match(xml, place.capturedEnd()).captured(1));
    }
    return places;
}

QStringList linksIn(const QString& xml, const QString& pattern)
{
    QStringList links;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(xml);
    while (it.hasNext())
        links << it.next().captured(1);
    return links;
}

TEST(BookmarkNames, BookmarksOfOneNameGoOutUniqueWithTheLinksFollowing)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath(QStringLiteral("alike.rtf"));
    const QString document = folder.filePath(QStringLiteral("alike.tarsin"));
    writeFile(rtf, bookmarksNamedAlike());
    run(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, document});

    struct Output {
        const char* extension;
        QString xmlPart;        // the parts holding the text
        QString placePattern;   // a named place, its name captured
        QString linkPattern;    // a link to a place, the name captured
        QStringList ownNames;   // the other bookmarks' names, as written there
    };
    const Output outputs[] = {
        {"epub", QStringLiteral("OEBPS/content-unit-*.xhtml"), QStringLiteral(" id='([^']*)'"),
         QStringLiteral("href='(?:content-unit-\\d+\\.xhtml)?#([^']*)'"), {QStringLiteral("same_1"), QStringLiteral("same-2")}},
        {"docx", QStringLiteral("word/document.xml"), QStringLiteral("<w:bookmarkStart w:id='\\d+' w:name='([^']*)'"),
         QStringLiteral("<w:hyperlink w:anchor='([^']*)'"), {QStringLiteral("same_1"), QStringLiteral("same2D2")}},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.extension);
        const QString path = folder.filePath(QStringLiteral("alike.") + QLatin1String(output.extension));
        run(builtProgram(QStringLiteral("tarsin-export")), {document, path});
        const QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, output.xmlPart});
        const Places places = placesIn(xml, output.placePattern);
        ASSERT_EQ(places.names.size(), kAlike + 2);
        EXPECT_EQ(QSet<QString>(places.names.begin(), places.names.end()).size(), kAlike + 2);
        const QStringList links = linksIn(xml, output.linkPattern);
        ASSERT_EQ(links.size(), 3);
        EXPECT_EQ(places.wordAfter.value(links[0]), QStringLiteral("w0"));
        EXPECT_EQ(places.wordAfter.value(links[1]), QStringLiteral("ownA"));
        EXPECT_EQ(places.wordAfter.value(links[2]), QStringLiteral("ownB"));
        // The other bookmarks keep their own names, and the second of the
        // shared name has a name of its own.
        EXPECT_EQ(places.wordAfter.value(output.ownNames[0]), QStringLiteral("ownA"));
        EXPECT_EQ(places.wordAfter.value(output.ownNames[1]), QStringLiteral("ownB"));
        EXPECT_EQ(places.wordAfter.value(places.names[1]), QStringLiteral("w1"));
    }

    // The PDF: each name once among the destinations, each link to its name.
    const QString pdfPath = folder.filePath(QStringLiteral("alike.pdf"));
    run(builtProgram(QStringLiteral("tarsin-export")), {document, pdfPath});
    const QString pdf = run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdfPath,
                                                     QStringLiteral("-")});
    for (const QString name : {QStringLiteral("same"), QStringLiteral("same_1"), QStringLiteral("same-2")}) {
        const QString quoted = QRegularExpression::escape(QLatin1Char('(') + name + QLatin1Char(')'));
        EXPECT_EQ(linksIn(pdf, quoted + QStringLiteral("\\s*(\\[)")).size(), 1) << name.toStdString();
        EXPECT_EQ(linksIn(pdf, QStringLiteral("/Dest ") + quoted + QStringLiteral("()")).size(), 1) << name.toStdString();
    }

    // epubcheck: no identifier twice (RSC-005), nor anything else.
    const ProgramRun check = runTool(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"),
                                                              folder.filePath(QStringLiteral("alike.epub"))});
    EXPECT_FALSE((check.out + check.err).contains(QLatin1String("RSC-005"))) << check.out.left(2000).toStdString();
    EXPECT_TRUE(check.out.contains(QLatin1String("No errors or warnings detected"))) << check.out.left(2000).toStdString();
}

TEST(BookmarkNames, ABookmarkNamedAsANoteAnchorOfTheBookGoesOutUnderANameOfItsOwn)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath(QStringLiteral("note.rtf"));
    const QString document = folder.filePath(QStringLiteral("note.tarsin"));
    const QString book = folder.filePath(QStringLiteral("note.epub"));
    writeFile(rtf, "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \\\\l \"Footnote-ref-1\"}{\\fldrslt to}} "
                   "{\\*\\bkmkstart Footnote-ref-1}{\\*\\bkmkend Footnote-ref-1}ownA "
                   "a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} n}\\par}");
    run(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, document});
    run(builtProgram(QStringLiteral("tarsin-export")), {document, book});
    const QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("OEBPS/content-unit-*.xhtml")});
    const Places places = placesIn(xml, QStringLiteral(" id='([^']*)'"));
    EXPECT_EQ(QSet<QString>(places.names.begin(), places.names.end()).size(), places.names.size()) << xml.toStdString();
    const QStringList links = linksIn(xml, QStringLiteral("<a href='content-unit-\\d+\\.xhtml#([^']*)'"));
    ASSERT_EQ(links.size(), 1) << xml.toStdString();
    EXPECT_EQ(places.wordAfter.value(links[0]), QStringLiteral("ownA"));
    const ProgramRun check =
        runTool(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), book});
    EXPECT_TRUE(check.out.contains(QLatin1String("No errors or warnings detected"))) << check.out.left(2000).toStdString();
}

} // namespace bookmarknametest
