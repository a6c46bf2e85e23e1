// Opening documents of every kind: packages keep their file, everything
// else opens untitled and leaves its file as it was; files that do not open
// say which file and why, and leave nothing behind.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/document/VXTarsinDocumentErrors.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXShowingBounds.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/zip/VXZipWriter.h"
#include "pf/GraphicsContext.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <QImage>
#include <QProcess>

#include <algorithm>

namespace {

using doctest::DocumentTest;

// The main text, each heading (a run of autotitle placeholders) as its
// title: a file's headings come in as the document's headings.
QString mainText(VXTarsinDocument* document)
{
    // The walk goes by UTF-16 units, and `run` receives the stretch over which the heading
    // attribute stays the same.
    const pf::AttributedString* text = document->documentModel()->documentAttributedString();
    QString shown;
    for (uint64_t i = 0; i < text->length(); ++i) {
        pf::Range run;
        auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, i, &run));
        if (!autotitle) {
            shown += text->characterAtIndex(i);
            continue;
        }
        // The title stands in for the whole run of placeholders, without its last character.
        shown += autotitle->attributedTitle()->string().chopped(1);
        // Jumps to the last unit of the run, and the loop's own step then leaves it: a run from 10
        // up to 14 sets i to 13 and goes on at 14. Without this, the title would be added once for
        // each placeholder. The max keeps i from moving backwards.
        i = std::max(i, maxRange(run) - 1);
    }
    return shown;
}

// Asks the platform's undo manager inside the document's own one, the place where a step left over
// from reading would show.
bool undoable(VXTarsinDocument* document) { return document->documentModel()->undoManager()->undoManager()->canUndo(); }

class DocumentReadingTest : public DocumentTest {};

// Builds one file of each kind, then takes every one through the same round: open, check the text
// and the untitled state, save a copy, and compare the source with its bytes from before.
TEST_F(DocumentReadingTest, PackagesKeepTheirFileAndEverythingElseOpensUntitled)
{
    // The sample as a folder, zipped, and as the two kinds of template.
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Zipped.tarsin")));
    pf::Ref<VXTarsinDocument> zipped = open(path("Zipped.tarsin"));
    ASSERT_TRUE(zipped);
    // This setting is static and so shared by all documents. It is on just for the two folder
    // saves and off again before anything else is written.
    VXTarsinDocument::setSaveDocumentsAsPackages(true);
    ASSERT_TRUE(zipped->saveToURLOfTypeForSaveOperationError(path("Folder.tarsin"), VXTarsinDocumentDocumentType,
                                                             VXTarsinDocument::kSaveToOperation, nullptr));
    // If a plain file were written here, the folder case below would repeat the zipped one without
    // anyone noticing.
    ASSERT_TRUE(QFileInfo(path("Folder.tarsin")).isDir());
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Letter.tartem")));
    ASSERT_TRUE(zipped->saveToURLOfTypeForSaveOperationError(path("Folder.tartem"), VXTarsinDocumentDocumentType,
                                                             VXTarsinDocument::kSaveToOperation, nullptr));
    VXTarsinDocument::setSaveDocumentsAsPackages(false);
    // Hebrew beside Latin text makes a wrong encoding visible, since plain English would read the
    // same in many encodings.
    ASSERT_TRUE(doctest::writeBytes(path("Notes.txt"), QStringLiteral("First line\nשורה שנייה\n").toUtf8()));
    ASSERT_TRUE(doctest::writeBytes(path("Plan.opml"),
                                    "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>Plan</title></head><body>"
                                    "<outline text=\"Chapter one\" _note=\"The body of it.\"/></body></opml>"));
    ASSERT_TRUE(doctest::writeBytes(path("Letter.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 Dear reader,\\par "
                                                        "this came as {\\b RTF}.\\par}"));
    ASSERT_TRUE(QFile::copy(doctest::sourcePath(QStringLiteral("docx/tests/fixtures/python-docx-features.docx")),
                            path("Features.docx")));
    ASSERT_TRUE(doctest::writeBytes(path("Page.html"), "<html><body><p>Read from <b>HTML</b>.</p></body></html>"));

    struct Case {
        const char* file;
        // True for packages, which keep their address; the templates and the imports open without
        // one.
        bool keepsFile;
        const char* words;
    };
    const Case cases[] = {
        {"Zipped.tarsin", true, "This page is written in English."},
        {"Folder.tarsin", true, "This page is written in English."},
        {"Letter.tartem", false, "This page is written in English."},
        {"Folder.tartem", false, "This page is written in English."},
        {"Notes.txt", false, "שורה שנייה"},
        {"Plan.opml", false, "The body of it."},
        {"Letter.rtf", false, "this came as RTF."},
        {"Features.docx", false, "Runs and formatting"},
        {"Page.html", false, "Read from HTML."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString at = path(QString::fromLatin1(c.file));
        // A folder has no bytes of its own to compare, so it leaves `before` empty and the later
        // comparison is passed over.
        const QByteArray before = QFileInfo(at).isDir() ? QByteArray() : doctest::fileBytes(at);
        pf::Ref<pf::Error> error;
        // As the import command does: plain text in the encoding chosen.
        VXTarsinDocument::setTempPlainTextEncoding(20);
        pf::Ref<VXTarsinDocument> document = open(at, &error);
        // The chosen encoding is static too, and is reset before the assertion so that a case that
        // fails does not pass it on to the next.
        VXTarsinDocument::setTempPlainTextEncoding(VXTarsinDocument::kNoForcedEncoding);
        ASSERT_TRUE(document) << (error ? error->description().toStdString() : "no error");
        EXPECT_TRUE(mainText(document.get()).contains(QString::fromUtf8(c.words)));
        EXPECT_EQ(document->fileURL().isEmpty(), !c.keepsFile);
        EXPECT_EQ(document->openedFromTemplate(), QString::fromLatin1(c.file).endsWith(QLatin1String(".tartem")));
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(undoable(document.get())) << "reading leaves nothing to undo";
        if (!c.keepsFile) {
            // Whatever was read, the document takes the package type, so a later save does not
            // write back in the imported format.
            EXPECT_EQ(document->fileType(), VXTarsinDocumentDocumentType);
            // An import is named as the save panel proposes, a new document
            // from a template "Untitled".
            EXPECT_EQ(document->displayName(), document->openedFromTemplate()
                                                   ? QStringLiteral("Untitled")
                                                   : QFileInfo(at).completeBaseName());
        }
        // Saving an opened copy goes where the person says, never over the original.
        VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool) { return path(QStringLiteral("copy.tarsin")); });
        // The chooser above takes the place of the save panel. An untitled document has to ask it
        // for a path, and the answer becomes the document's file.
        if (!c.keepsFile) {
            document->doSaveDocument();
            // The write may still be running when doSaveDocument() returns, so the checks on the
            // file wait for it.
            document->waitForAutosaveWrite();
            // canonicalFilePath() resolves links in the folder's path and is empty for a file that
            // does not exist, so it is asked after the save.
            EXPECT_EQ(document->fileURL(), QFileInfo(path(QStringLiteral("copy.tarsin"))).canonicalFilePath());
            if (!before.isEmpty()) {
                EXPECT_EQ(doctest::fileBytes(at), before);
            }
            // Every case saves under the same name, so the copy is removed for the next one to
            // start without it.
            QFile::remove(path(QStringLiteral("copy.tarsin")));
        }
        VXTarsinDocument::setSavePathChooser(nullptr);
        document->close();
    }
    // The imported text matches what pandoc reads of the same file.
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-t"), QStringLiteral("plain"), path("Features.docx")});
    // Pandoc is optional: where it is not installed the wait fails and the comparison is left out.
    // Otherwise the first line it prints must occur in the imported text.
    if (pandoc.waitForFinished(60000)) {
        pf::Ref<VXTarsinDocument> docx = open(path("Features.docx"));
        ASSERT_TRUE(docx);
        const QString first = QString::fromUtf8(pandoc.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(!first.isEmpty() && mainText(docx.get()).contains(first)) << first.toStdString();
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

// Damaged files of several kinds must each give a null document, an error with a readable reason,
// an unchanged folder and unchanged bytes.
TEST_F(DocumentReadingTest, AFileThatDoesNotOpenSaysWhyAndLeavesNothingBehind)
{
    const QByteArray sample = doctest::fileBytes(doctest::samplePath());
    struct Case {
        const char* file;
        QByteArray bytes;
        // An empty string is contained in every reason, so those rows ask just for some reason,
        // while the package rows also ask for the file's name.
        const char* reason;   // a part of what the person reads
    };
    const Case cases[] = {
        {"Truncated.tarsin", sample.left(sample.size() / 2), "Truncated.tarsin"},
        {"Garbage.tarsin", QByteArrayLiteral("PK\x03\x04 not really a zip archive at all"), "Garbage.tarsin"},
        {"Broken.rtf", QByteArray("{\\rtf1 {{{{ \\bin999999999 x"), ""},
        {"Broken.docx", QByteArrayLiteral("PK\x03\x04 nothing inside"), ""},
        {"Broken.opml", QByteArray("<opml><body><outline text="), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString at = path(QString::fromLatin1(c.file));
        ASSERT_TRUE(doctest::writeBytes(at, c.bytes));
        // Listed after the damaged file is written, so a difference later comes from the opening
        // and not from the test's own setup.
        const QStringList before = doctest::folderItems(folder());
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(open(at, &error));
        ASSERT_TRUE(error);
        const QString reason = VXErrorReason(error.get());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reason))) << reason.toStdString();
        EXPECT_EQ(doctest::folderItems(folder()), before) << "nothing is left beside the file";
        EXPECT_EQ(doctest::fileBytes(at), c.bytes);
    }
}

// Every import stops at what a document may show (as the preview and the
// thumbnailer do) and says so in one message, instead of growing until the
// machine runs out of memory.
TEST_F(DocumentReadingTest, FilesBeyondWhatADocumentMayShowAreRefusedWithOneMessage)
{
    // One character more than a paragraph may have, the smallest length that must be refused.
    const qsizetype over = qsizetype(VXShowingMaximumParagraphLength) + 1;
    const QByteArray line(over, 'x');
    QByteArray docx;
    {
        // Builds the least a DOCX needs: a relationship that points to the main part, and the main
        // part with one paragraph holding the long line.
        const QString made = path("made.docx");
        auto writer = VXZipWriter::zipWriterWithDestFilePath(made);
        writer->addFileDataCompress(QStringLiteral("_rels/.rels"),
                                    "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                    "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                                    "</Relationships>", true);
        writer->addFileDataCompress(QStringLiteral("word/document.xml"),
                                    "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>" + line
                                        + "</w:t></w:r></w:p></w:body></w:document>", true);
        // A zip archive's directory stands at its end, so the writer has to be closed before the
        // bytes are read back. They are kept in memory and written again under the case's name.
        writer->close();
        docx = doctest::fileBytes(made);
        QFile::remove(made);
    }
    struct Case {
        const char* file;
        QByteArray bytes;
    };
    // The same single long paragraph goes through each reader. The row of zero bytes shows that
    // the bound also holds for content that is not readable text.
    const Case cases[] = {
        {"Line.txt", line},
        {"Nul.txt", QByteArray(over, '\0')},
        {"Line.rtf", "{\\rtf1\\ansi " + line + "}"},
        {"Line.docx", docx},
        {"Line.opml", "<opml version=\"2.0\"><body><outline text=\"" + line + "\"/></body></opml>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString at = path(QString::fromLatin1(c.file));
        ASSERT_TRUE(doctest::writeBytes(at, c.bytes));
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(open(at, &error));
        ASSERT_TRUE(error);
        // The expected words come from the functions that make the message, so rewording it does
        // not break this test, while a refusal for another reason does.
        EXPECT_TRUE(VXErrorReason(error.get()).contains(VXTooLargeToOpenReason(VXParagraphLengthBeyondShowingBounds())))
            << VXErrorReason(error.get()).toStdString();
    }
    // At the bound, the line opens.
    ASSERT_TRUE(doctest::writeBytes(path("Bound.txt"), line.left(over - 1)));
    // Without its last character the line has exactly the maximum length, which shows that the
    // bound itself is still allowed.
    EXPECT_TRUE(open(path("Bound.txt")));
}

// A file's paper is its pages' paper, a turned one turned once: the window
// reads RTF and DOCX files onto the pages the converters and the office
// suite give them.
TEST_F(DocumentReadingTest, AnImportedFilesPagesHaveThePaperItNames)
{
    // Writes a one-paragraph DOCX whose section properties hold the given page size element, so
    // the cases differ in nothing but the paper.
    const auto docx = [this](const QString& name, const QByteArray& pageSize) {
        auto writer = VXZipWriter::zipWriterWithDestFilePath(path(name));
        writer->addFileDataCompress(QStringLiteral("_rels/.rels"),
                                    "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                    "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                                    "</Relationships>", true);
        writer->addFileDataCompress(QStringLiteral("word/document.xml"),
                                    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                    "<w:body><w:p><w:r><w:t>The paper of this file.</w:t></w:r></w:p><w:sectPr>"
                                        + pageSize + "</w:sectPr></w:body></w:document>", true);
        writer->close();
    };
    // The sizes are in twentieths of a point: 12240 / 20 = 612 and 15840 / 20 = 792, the points
    // expected below.
    docx(QStringLiteral("Letter.docx"), "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>");
    // Width and height are already exchanged here and the orientation merely says so. A reader
    // that turned the page again would come back to 612 by 792.
    docx(QStringLiteral("Turned.docx"), "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>");
    // RTF gives its paper in the same twentieths of a point.
    ASSERT_TRUE(doctest::writeBytes(path("Letter.rtf"), "{\\rtf1\\ansi\\paperw12240\\paperh15840 On Letter.\\par}"));
    struct Case {
        const char* file;
        double width, height; // points
    };
    const Case cases[] = {
        {"Letter.docx", 612, 792},
        {"Turned.docx", 792, 612},
        {"Letter.rtf", 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::Ref<VXTarsinDocument> document = open(path(QString::fromLatin1(c.file)));
        ASSERT_TRUE(document);
        std::unique_ptr<pf::GraphicsContext> page = document->previewForPageAtIndex(0);
        // The page is drawn, written as a PNG and read back, which tests the paper the person
        // would see and not a stored number.
        ASSERT_TRUE(page && page->writePNG(path("page.png")));
        const QImage image(path("page.png"));
        ASSERT_FALSE(image.isNull());
        // The scale of the preview is left open, so the proportions are compared: 612 / 792 is
        // about 0.77 and the turned page about 1.29, far more apart than the tolerance of 0.01.
        EXPECT_NEAR(double(image.width()) / image.height(), c.width / c.height, 0.01)
            << image.width() << " x " << image.height();
        document->close();
    }
}

TEST_F(DocumentReadingTest, RTFUnderTheWordNameIsReadAsRTFOnlyWithMoreThanItsSignature)
{
    // The content decides here and not the name: complete RTF in a .doc file is read as RTF.
    ASSERT_TRUE(doctest::writeBytes(path("Letter.doc"), "{\\rtf1 Hidden RTF.\\par}"));
    pf::Ref<VXTarsinDocument> rtf = open(path("Letter.doc"));
    ASSERT_TRUE(rtf);
    EXPECT_TRUE(mainText(rtf.get()).contains(QStringLiteral("Hidden RTF.")));
    // These five characters are the signature and nothing more, so the file goes the way of other
    // .doc files and ends as a failed conversion.
    ASSERT_TRUE(doctest::writeBytes(path("Short.doc"), "{\\rtf"));
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(open(path("Short.doc"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kVXTarsinDocumentConversionFailed);
    // While the RTF reader's panel runs, RTF files are refused without an error.
    ASSERT_TRUE(QFile::copy(path("Letter.doc"), path("Letter.rtf")));
    // The block is static, so it is lifted again at the end; left on, it would make later tests
    // fail to open RTF files.
    VXTarsinDocument::setRTFOpeningBlock(true);
    // Cleared first, since the error of the failed .doc would otherwise still be there and hide
    // that this refusal sets none.
    error = nullptr;
    EXPECT_FALSE(open(path("Letter.rtf"), &error));
    // A null document with a null error is a possible result, so a caller must check the error
    // before using it.
    EXPECT_FALSE(error);
    VXTarsinDocument::setRTFOpeningBlock(false);
}

TEST_F(DocumentReadingTest, HTMLLoadsNoResourceItNames)
{
    // A page that names a remote image and a local file: opening it reads
    // neither, and nothing is fetched.
    const QString secret = path("secret.png");
    // The file exists and can be read, so its unchanged time of last reading means that the page's
    // reference was not followed.
    ASSERT_TRUE(doctest::writeBytes(secret, "not an image"));
    ASSERT_TRUE(doctest::writeBytes(path("Page.html"),
                                    QStringLiteral("<p>Text <img src=\"http://127.0.0.1:9/x.png\"> and <img src=\"file://%1\">"
                                                   "<link rel=stylesheet href=\"http://127.0.0.1:9/s.css\"></p>")
                                        .arg(secret)
                                        .toUtf8()));
    // Taken after the file is written and just before the page is opened, so the two times enclose
    // nothing but the opening and the look at its text.
    const QDateTime read = QFileInfo(secret).lastRead();
    pf::Ref<VXTarsinDocument> document = open(path("Page.html"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(mainText(document.get()).contains(QStringLiteral("Text")));
    EXPECT_EQ(QFileInfo(secret).lastRead(), read);
}

TEST_F(DocumentReadingTest, UnicodeTextFilesOpenAsTheirTextWithOrWithoutAByteOrderMark)
{
    const QString words = QStringLiteral("Grüße, שלום and more");
    // Takes the text's UTF-16 units as raw bytes, two for each: the 20 characters give 40 bytes,
    // low byte first on a little-endian machine.
    const QByteArray little(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    QByteArray big = little;
    // Exchanges the two bytes of each unit, so the same text stands in the other byte order: "G"
    // turns from 47 00 into 00 47.
    for (qsizetype i = 0; i + 1 < big.size(); i += 2)
        std::swap(big[i], big[i + 1]);
    struct Case {
        const char* file;
        QByteArray bytes;
        uint32_t chosen;   // the encoding the person chose, or detection
    };
    // Some rows choose an encoding that does not fit the bytes, such as 20 (UTF-8) for big-endian
    // text. The bytes have to win over the choice, with a byte order mark and also without one.
    const Case cases[] = {
        {"LittleMarked.txt", QByteArray("\xFF\xFE", 2) + little, VXTarsinDocument::kNoForcedEncoding},
        {"BigMarked.txt", QByteArray("\xFE\xFF", 2) + big, 20},
        {"Little.txt", little, VXTarsinDocument::kNoForcedEncoding},
        {"Big.txt", big, 20},
        {"LittleAsWestern.txt", little, 3},
        {"MarkedUTF8.txt", QByteArray("\xEF\xBB\xBF") + words.toUtf8(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(doctest::writeBytes(path(QString::fromLatin1(c.file)), c.bytes));
        VXTarsinDocument::setTempPlainTextEncoding(c.chosen);
        pf::Ref<VXTarsinDocument> document = open(path(QString::fromLatin1(c.file)));
        VXTarsinDocument::setTempPlainTextEncoding(VXTarsinDocument::kNoForcedEncoding);
        ASSERT_TRUE(document);
        const QString text = mainText(document.get());
        // The text must begin with the words themselves, so a byte order mark left in as a first
        // character fails here.
        EXPECT_TRUE(text.startsWith(words)) << text.toStdString();
        // Read byte by byte, each Latin letter would bring a zero character with it, as in 47 00.
        EXPECT_FALSE(text.contains(QChar(0))) << "no half of a character is read as one";
        document->close();
    }
    // Text in a byte encoding is not taken for UTF-16, even of even length.
    ASSERT_TRUE(doctest::writeBytes(path("Western.txt"), QByteArray("Caf\xE9 ok")));
    // Here the choice has to count: with no mark and no UTF-16 pattern, the single byte E9 becomes
    // "é" through the chosen encoding.
    VXTarsinDocument::setTempPlainTextEncoding(3);
    pf::Ref<VXTarsinDocument> western = open(path("Western.txt"));
    VXTarsinDocument::setTempPlainTextEncoding(VXTarsinDocument::kNoForcedEncoding);
    ASSERT_TRUE(western);
    EXPECT_TRUE(mainText(western.get()).startsWith(QStringLiteral("Café ok")));
}

TEST_F(DocumentReadingTest, ANewerWritersPackageOpensWithTheForwardCompatibilityAlert)
{
    pf::Ref<VXTarsinDocument> sample = open(doctest::samplePath());
    ASSERT_TRUE(sample);
    // Saved as a folder so that main.xml is a plain file which the test can change without
    // unpacking an archive.
    VXTarsinDocument::setSaveDocumentsAsPackages(true);
    ASSERT_TRUE(sample->saveToURLOfTypeForSaveOperationError(path("Newer.tarsin"), VXTarsinDocumentDocumentType,
                                                             VXTarsinDocument::kSaveToOperation, nullptr));
    VXTarsinDocument::setSaveDocumentsAsPackages(false);
    const QString main = path("Newer.tarsin/main.xml");
    QByteArray xml = doctest::fileBytes(main);
    // One writer version past ours.
    const qsizetype at = xml.indexOf("writer-version='");
    // If the attribute were missing or written with other quotes, the replacement below would
    // change some other place in the file.
    ASSERT_GE(at, 0);
    // The searched text is 16 characters long, so at + 16 is the first digit and `end` is the
    // closing quote after the number.
    const qsizetype end = xml.indexOf('\'', at + 16);
    // Reads the number, adds one and puts it back, for example 7 becomes 8. Taking it from the
    // file keeps the test valid when the writer's version is raised, and a longer number, as from
    // 9 to 10, fits as well.
    xml.replace(at + 16, end - at - 16, QByteArray::number(xml.mid(at + 16, end - at - 16).toInt() + 1));
    ASSERT_TRUE(doctest::writeBytes(main, xml));
    pf::Ref<pf::Error> error;
    pf::Ref<VXTarsinDocument> newer = open(path("Newer.tarsin"), &error);
    // A newer writer version is a warning and not a refusal: the document opens, and the one alert
    // tells the person.
    ASSERT_TRUE(newer) << VXErrorReason(error.get()).toStdString();
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_EQ(alerts_.alerts[0].messageText, QStringLiteral("Forward Compatibility"));
}

// A text read from a file keeps all of its characters as text: the end of
// the document's text comes after them, so a letter typed anywhere takes
// neither the file's last line break nor its last letter.
TEST_F(DocumentReadingTest, EveryLineEndOfATextFileEndsOneParagraph)
{
    struct Case {
        const char* file;
        QByteArray bytes;
        const char16_t* text;
    };
    // CR LF is one line end, but LF CR is two: "b\n\rc" gives an empty paragraph between b and c.
    // U+2029 counts as a line end as well. A closing \x03 already in the file is not doubled. The
    // literal before "five" is split because the f would otherwise be read as part of the hex
    // escape.
    const Case cases[] = {
        {"Mixed.txt", "one\r\ntwo\nthree\rfour\xE2\x80\xA9" "five", u"one\rtwo\rthree\rfour\rfive\u0003"},
        {"Doubled.txt", "a\r\n\r\nb\n\rc\r\r\n", u"a\r\rb\r\rc\r\r\u0003"},
        {"CRAtTheEnd.txt", "a\r", u"a\r\u0003"},
        {"EndedAlready.txt", "a\nb\x03", u"a\rb\u0003"},
        {"LineEndsOnly.txt", "\n\r\n", u"\r\r\u0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(doctest::writeBytes(path(QString::fromLatin1(c.file)), c.bytes));
        VXTarsinDocument::setTempPlainTextEncoding(20);   // UTF-8
        pf::Ref<VXTarsinDocument> document = open(path(QString::fromLatin1(c.file)));
        VXTarsinDocument::setTempPlainTextEncoding(VXTarsinDocument::kNoForcedEncoding);
        ASSERT_TRUE(document);
        // Compared whole, since a missing or an extra paragraph end at the close of the text is
        // just what a search for a part would miss.
        EXPECT_EQ(mainText(document.get()), QString::fromUtf16(c.text));
        document->close();
    }
}

TEST_F(DocumentReadingTest, AnImportedTextKeepsItsLastCharacterThroughAnEditAndASave)
{
    // The test opens a window with a pane, which needs the application object to exist first.
    uitest::application();
    struct Case {
        const char* file;
        const char* bytes;
        const char16_t* saved;
    };
    // The first two rows differ in the file's last line break, which has to survive as the \r
    // before the end character. HTML paragraphs get a break between them and none after the last.
    const Case cases[] = {
        {"Ends.txt", "First\nLast\n", u"XFirst\rLast\r\u0003"},
        {"Open.txt", "First\nLast", u"XFirst\rLast\u0003"},
        {"Page.html", "<p>First</p><p>Last</p>", u"XFirst\rLast\u0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(doctest::writeBytes(path(QString::fromLatin1(c.file)), c.bytes));
        pf::Ref<VXTarsinDocument> document = open(path(QString::fromLatin1(c.file)));
        ASSERT_TRUE(document);
        {
            // The window lives in a block of its own and is gone before the saved file is opened
            // and read.
            doctest::PaneWindowFixture fixture(document);
            // No selection is set, so the letter goes in where a newly opened document has its
            // insertion point, at the start of the text.
            fixture.pane(0).currentTextEditor()->insertStringAtSelection(QStringLiteral("X"));
            ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path(QStringLiteral("Saved.tarsin")),
                                                                       VXTarsinZippedDocumentDocumentType,
                                                                       VXTarsinDocument::kSaveAsOperation, nullptr));
        }
        pf::Ref<VXTarsinDocument> saved = open(path(QStringLiteral("Saved.tarsin")));
        ASSERT_TRUE(saved);
        // Read back from the saved package, so this covers the import, the edit and the save
        // together.
        EXPECT_EQ(mainText(saved.get()), QString::fromUtf16(c.saved));
        saved->close();
    }
}

TEST_F(DocumentReadingTest, AFileAlreadyOpenIsFoundAgainNotOpenedTwice)
{
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Once.tarsin")));
    pf::Ref<VXTarsinDocument> first = open(path("Once.tarsin"));
    ASSERT_TRUE(first);
    // The path is written differently from the one it was opened with, so the search has to match
    // the file and not the spelling of its path.
    EXPECT_EQ(VXTarsinDocument::openDocumentWithFile(path("./Once.tarsin")), first.get());
    first->close();
    // Closing takes the document out of those that can be found; a pointer returned here would
    // lead to a closed one.
    EXPECT_EQ(VXTarsinDocument::openDocumentWithFile(path("Once.tarsin")), nullptr);
}

} // namespace

namespace {

// Goes through the entry that shows the alert itself, where the tests above receive the error and
// look into it. One failure must give one alert, with the file in its title and the cause in its
// text.
TEST_F(DocumentReadingTest, OpeningAsTheApplicationDoesShowsOneAlertNamingTheFileAndTheReason)
{
    ASSERT_TRUE(doctest::writeBytes(path("Broken.tarsin"), "not a document"));
    ASSERT_TRUE(doctest::writeBytes(path("Picture.xyz"), "what is this"));
    struct Case {
        const char* file;
        const char* reason;
    };
    // Three different causes: a package that cannot be read, a file that is not there and a kind
    // no reader takes. "Missing.tarsin" is deliberately not written above.
    for (const Case c : {Case{"Broken.tarsin", "Broken.tarsin"}, Case{"Missing.tarsin", "no such file"},
                         Case{"Picture.xyz", "cannot open files of this kind"}}) {
        SCOPED_TRACE(c.file);
        // Emptied for each case so that the count of one belongs to this opening.
        alerts_.alerts.clear();
        const QStringList before = doctest::folderItems(folder());
        EXPECT_FALSE(VXTarsinDocument::openDocumentWithContentsOfFile(path(QString::fromLatin1(c.file))));
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_TRUE(alerts_.alerts[0].messageText.contains(QString::fromLatin1(c.file)));
        EXPECT_TRUE(alerts_.alerts[0].informativeText.contains(QString::fromLatin1(c.reason)))
            << alerts_.alerts[0].informativeText.toStdString();
        EXPECT_EQ(doctest::folderItems(folder()), before);
    }
    // Cancelled by the person: nothing to tell.
    ASSERT_TRUE(doctest::writeBytes(path("Old.tarsin"), "an old document, or so it says"));
    alerts_.alerts.clear();
    // The test's alerts give this answer to the question that reading the old format asks, and the
    // read takes it as a cancellation.
    alerts_.answer = 2;
    pf::Ref<pf::Error> error;
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    // The old type is passed in directly, so neither the file's name nor its content decides which
    // way of reading is taken.
    EXPECT_FALSE(document->readFromURLOfTypeError(path("Old.tarsin"), VXTarsinDocumentDocumentType_OLD, &error));
    // A cancellation comes back as an error of its own kind, which lets a caller stay silent while
    // real failures are told.
    EXPECT_TRUE(VXIsUserCancelledError(error.get()));
    // A file that is open already comes back as the same document.
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Twice.tarsin")));
    pf::Ref<VXTarsinDocument> first = VXTarsinDocument::openDocumentWithContentsOfFile(path("Twice.tarsin"));
    ASSERT_TRUE(first);
    // Opening again gives back the same object, so two windows cannot hold separate versions of
    // one file.
    EXPECT_EQ(VXTarsinDocument::openDocumentWithContentsOfFile(path("Twice.tarsin")).get(), first.get());
    first->close();
}

} // namespace

namespace {

using doctest::DocumentTest;

class ImportDrawingTest : public DocumentTest {
protected:
    // Draws page one into a PNG in the test's folder and loads it. A null image means that drawing
    // or writing failed, and the callers check for it. The fixed pixel format makes pixel()
    // comparable between two images.
    QImage firstPage(VXTarsinDocument* document, const QString& name)
    {
        std::unique_ptr<pf::GraphicsContext> preview = document->previewForPageAtIndex(0);
        if (!preview || !preview->writePNG(path(name)))
            return QImage();
        return QImage(path(name)).convertToFormat(QImage::Format_RGB32);
    }
};

// An import draws as the package it is saved as: what the import made in
// memory is what the file holds.
TEST_F(ImportDrawingTest, AnRTFTableDrawsAsItsSavedPackage)
{
    pf::Ref<VXTarsinDocument> imported =
        open(doctest::sourcePath(QStringLiteral("exchange-programs/tests/fixtures/multilingual.rtf")));
    ASSERT_TRUE(imported);
    // Drawn before the save, so the picture shows what the import made in memory.
    const QImage before = firstPage(imported.get(), QStringLiteral("imported.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(imported->saveToURLOfTypeForSaveOperationError(path("Saved.tarsin"), VXTarsinZippedDocumentDocumentType,
                                                               VXTarsinDocument::kSaveToOperation, nullptr));
    // Closed before the package is opened, so the second picture can come from nothing but the
    // file.
    imported->close();
    pf::Ref<VXTarsinDocument> saved = open(path("Saved.tarsin"));
    ASSERT_TRUE(saved);
    const QImage after = firstPage(saved.get(), QStringLiteral("saved.png"));
    // The loop reads both images at the same coordinates, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    // Grows to the smallest rectangle around all differing pixels: (3, 4) and (10, 6) give 8 by 3
    // at 3,4. It is there for the failure message, to show where on the page to look.
    QRect where;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    // No tolerance is given: both pictures come from the same drawing code, so a single differing
    // pixel means that the saved file holds something else than the import did.
    EXPECT_EQ(differing, 0) << "differing pixels in " << where.x() << "," << where.y() << " " << where.width() << "x"
                            << where.height();
    saved->close();
}

} // namespace
