// OPML outlines read into a new document's headings and notes, and a
// document's outline written as OPML: files by hand and by pandoc read in,
// ours read back by pandoc with the same outline, and bad input refused
// with a clear error.

#include "plain-formats/opml/VXOPMLDocumentBuilder.h"
#include "plain-formats/opml/VXOPMLExporter.h"
#include "plain-formats/opml/VXOPMLParser.h"
#include "rtf/rtfimport/VXRTFImport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "pf/MutableAttributedString.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace opmltest {

// All that one reading leaves behind. The order of the members matters: they are initialised as
// declared, and the builder is made from the configuration above it.
struct Outline {
    pf::Ref<VXAutotitleConfiguration> configuration =
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    pf::Ref<VXOPMLDocumentBuilder> builder =
        VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(), nullptr);
    bool read = false;
    pf::Ref<pf::Error> error;
};

// Reads the data into a fresh outline and gives it back whether or not the reading worked, so a
// test can look at the text and the error of a failed one too.
std::unique_ptr<Outline> readOPML(const QByteArray& data, const pf::Dictionary* initialAttributes = nullptr)
{
    auto outline = std::make_unique<Outline>();
    // The builder takes its initial attributes when it is made, so the default one is replaced,
    // over the same configuration. That has to happen before the parser is given the builder.
    if (initialAttributes)
        outline->builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(
            nullptr, outline->configuration.get(), initialAttributes);
    auto parser = VXOPMLParser::initWithOPMLDataDocumentBuilder(data, outline->builder.get());
    outline->read = parser->parseOPML();
    // The error is kept in the outline, as the parser ends with this function.
    outline->error = pf::Ref<pf::Error>(parser->error());
    return outline;
}

// Each heading as its level and title, each body paragraph as "| text".
QStringList structureOf(const Outline& outline)
{
    // Flattens the document into lines that tests can compare. Body text is gathered character by
    // character until a paragraph ends; a heading's title is not in the text at all and is taken
    // from the attribute on its marker character, U+F6FD.
    const pf::AttributedString* text = outline.builder->documentText();
    QStringList lines;
    QString paragraph;
    for (uint64_t i = 0; i < text->length(); ++i) {
        const QChar c = text->characterAtIndex(i);
        if (c.unicode() == 0xF6FD) {
            auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, i, nullptr));
            VXAutotitleStream* stream =
                autotitle ? outline.configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
            QString title = autotitle ? autotitle->attributedTitle()->string() : QString();
            // The title's string has one character more at its end than the outline's text, and it
            // is cut off here. On an empty string this does nothing.
            title.chop(1);
            // A heading whose stream is not in the configuration shows as level -1, so it fails a
            // comparison visibly and is not passed over.
            const QString line = QStringLiteral("%1 %2").arg(stream ? stream->level() : -1).arg(title);
            // Markers side by side that give the same line count as one heading. Two neighbouring
            // headings with the same level and title could therefore merge, so give them different
            // titles in a test. The look back at i - 1 is reached only once a line exists, so i is
            // at least 1 there.
            if (lines.isEmpty() || lines.back() != line || text->characterAtIndex(i - 1).unicode() != 0xF6FD)
                lines << line;
        } else if (c.unicode() == 0x000D || c.unicode() == 0x0003) {
            // Empty paragraphs leave no line. Text is listed only when an end character, 0x000D or
            // 0x0003, closes it.
            if (!paragraph.isEmpty())
                lines << QStringLiteral("| ") + paragraph;
            paragraph.clear();
        } else {
            paragraph += c;
        }
    }
    return lines;
}

// Runs a program with the input on its standard input and returns what it prints. A failure to
// finish or a bad exit code is recorded, but the caller goes on with whatever output there was.
QString run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Without this the program would wait for more input, and the wait below would last its full
    // minute.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(OPMLImport, OutlinesBecomeHeadingsAtTheirDepthWithTheirNotes)
{
    // The line break in the note is written as &#10; because XML turns a plain line break in an
    // attribute into a space; the note would then be one paragraph and not two.
    auto outline = readOPML(
        "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>T</title></head><body>"
        "<outline text=\"One\" _note=\"first line&#10;second line\">"
        "<outline text=\"One.one\"><outline text=\"Deep\"/></outline></outline>"
        "<outline text=\"שתיים\"/></body></opml>");
    ASSERT_TRUE(outline->read) << (outline->error ? outline->error->localizedDescription().toStdString() : "");
    const QStringList lines = structureOf(*outline);
    // Four headings and the two paragraphs of the note. The size is checked first because the next
    // step reads the first line.
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    // The levels of the streams follow the nesting, whatever number the
    // first structure stream starts at.
    const int first = lines[0].section(u' ', 0, 0).toInt();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("%1 One").arg(first), QStringLiteral("| first line"),
                                  QStringLiteral("| second line"), QStringLiteral("%1 One.one").arg(first + 1),
                                  QStringLiteral("%1 Deep").arg(first + 2), QStringLiteral("%1 שתיים").arg(first)}));
    // The text must close with the end character 0x0003, not with an ordinary paragraph end.
    EXPECT_EQ(outline->builder->documentText()->string().back(), QChar(0x0003));
    // The deeper levels got streams of their own, named for their level.
    QStringList names;
    // Levels count from 0 and names from 1, so levels 1 and 2 are "Heading Level 2" and "Heading
    // Level 3".
    for (int64_t level : {1, 2})
        names << VXOPMLDocumentBuilder::streamNameForLevel(level);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Heading Level 2"), QStringLiteral("Heading Level 3")}));
    EXPECT_NE(outline->builder->autotitleStreamIDForLevel(2), outline->builder->autotitleStreamIDForLevel(1));
}

// Each kind of bad input must do three things: report failure, carry an error with words in it,
// and still leave a text that ends as a document's text must.
TEST(OPMLImport, BadInputGetsAClearErrorAndAnEndedText)
{
    QByteArray deep = "<opml><body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<outline text=\"x\">";
    const std::pair<const char*, QByteArray> cases[] = {
        {"not well formed", "<opml><body><outline text=\"a\"></body></opml>"},
        {"not OPML", "<html><body></body></html>"},
        {"cut off", "<opml><body><outline text=\"a\"/>"},
        {"10^5 levels deep", deep},
        {"larger than the limit", QByteArray(kOPMLMaximumBytes + 1, ' ')},
    };
    for (const auto& [what, data] : cases) {
        auto outline = readOPML(data);
        EXPECT_FALSE(outline->read) << what;
        ASSERT_TRUE(outline->error) << what;
        EXPECT_FALSE(outline->error->localizedDescription().isEmpty()) << what;
        // This holds even where headings were already taken in before the fault, as in the case
        // that is cut off after its first outline.
        EXPECT_EQ(outline->builder->documentText()->string().back(), QChar(0x0003)) << what;
    }
    auto outline = readOPML(deep);
    // The deep input also never closes its elements, so an error alone would not show that the
    // depth was what stopped it. The wording does.
    EXPECT_TRUE(outline->error->localizedDescription().contains(QStringLiteral("deeper"))) << outline->error->localizedDescription().toStdString();
}

// How many distinct dictionaries (by identity) the text's runs outside
// the headings' markers hold, and the headings' titles.
struct SharedDictionaries {
    size_t runs = 0;
    size_t titles = 0;
};

// Dictionaries are compared by address, so two with equal contents count as two; that is what
// shows whether they are shared. The addresses stay valid because the outline keeps its text for
// the whole walk.
SharedDictionaries distinctDictionaries(const Outline& outline)
{
    const pf::AttributedString* text = outline.builder->documentText();
    std::set<const pf::Dictionary*> runs;
    std::set<const pf::Dictionary*> titles;
    for (uint64_t i = 0; i < text->length();) {
        pf::Range range{};
        const pf::Dictionary* attributes = text->attributesAtIndex(i, &range);
        if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)))
            titles.insert(autotitle->attributedTitle()->attributesAtIndex(0, nullptr));
        else
            runs.insert(attributes);
        // Goes on to the end of the run, but always by at least one character, so an empty or odd
        // range cannot stall the loop.
        i = std::max(i + 1, uint64_t(range.location + range.length));
    }
    return {runs.size(), titles.size()};
}

TEST(OPMLImport, OutlinesThatEndAsTheyBeganShareTheirAttributes)
{
    // Each part has a body and a section below it, so the attributes change
    // at every outline and come back at the next part.
    const auto parts = [](int count) {
        QByteArray body;
        for (int i = 0; i < count; ++i)
            body += "<outline text=\"Part " + QByteArray::number(i) + "\" _note=\"Its body.\"><outline text=\"Section\"/></outline>";
        return "<opml version=\"2.0\"><head/><body>" + body + "</body></opml>";
    };
    // The attributes a new document's text begins with, as the window gives.
    auto typing = pf::MutableDictionary::create();
    // The initial attributes are not empty here, so what is shared has to be the attributes with
    // the language in them.
    typing->setObjectForKey(pf::Ref<pf::Object>(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he"))),
                            kTextLanguageKey);
    auto two = readOPML(parts(2), typing.get());
    auto many = readOPML(parts(500), typing.get());
    ASSERT_TRUE(two->read && many->read);
    const QStringList lines = structureOf(*many);
    // Each part gives a heading, a note and a section, and 500 of them give 1500 lines. The
    // structure is checked first, so that sharing is not measured on a text that lost something.
    ASSERT_EQ(lines.size(), 1500);
    const int first = lines[0].section(u' ', 0, 0).toInt();
    EXPECT_EQ(lines.mid(1497), (QStringList{QStringLiteral("%1 Part 499").arg(first), QStringLiteral("| Its body."),
                                            QStringLiteral("%1 Section").arg(first + 1)}));
    // A million outlines must not take a million dictionaries.
    const SharedDictionaries few = distinctDictionaries(*two);
    const SharedDictionaries all = distinctDictionaries(*many);
    // Two parts and 500 must need the same number of dictionaries, so the count depends on the
    // kinds of outline and not on how many there are.
    EXPECT_EQ(all.runs, few.runs);
    EXPECT_EQ(all.titles, few.titles);
    // At most one for each of the two levels.
    EXPECT_LE(few.titles, 2u);
}

TEST(OPMLImport, PandocsOutlineReadsWithItsLevelsAndNotes)
{
    // A missing pandoc fails the test here with a plain reason; it does not skip it.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty());
    // With -s pandoc writes a whole OPML document, with its head and body, and not just the
    // outline elements.
    const QString opml = run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-t"),
                                                        QStringLiteral("opml"), QStringLiteral("-s"),
                                                        QStringLiteral("--metadata=title:T")},
                             "# Alpha\n\nAlpha text.\n\n## Beta\n\n### Gamma\n\nGamma text.\n\n# Delta\n");
    auto outline = readOPML(opml.toUtf8());
    ASSERT_TRUE(outline->read) << opml.toStdString();
    const QStringList lines = structureOf(*outline);
    ASSERT_FALSE(lines.isEmpty());
    const int first = lines[0].section(u' ', 0, 0).toInt();
    // "Gamma" is two levels below "Alpha", and "Delta" comes straight back to the first, so
    // closing several levels at once is covered as well.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("%1 Alpha").arg(first), QStringLiteral("| Alpha text."),
                                  QStringLiteral("%1 Beta").arg(first + 1), QStringLiteral("%1 Gamma").arg(first + 2),
                                  QStringLiteral("| Gamma text."), QStringLiteral("%1 Delta").arg(first)}))
        << opml.toStdString();
}

TEST(OPMLExport, PandocReadsOurOutlineWithTheSameHeadingsAndNotes)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty());
    // A document made from an outline, written out again.
    auto outline = readOPML("<opml version=\"1.0\"><head><title>T</title></head><body>"
                            "<outline text=\"Alpha\" _note=\"Alpha's text.\"><outline text=\"Beta\"/>"
                            "<outline text=\"Gamma\" _note=\"one&#10;two\"/></outline><outline text=\"مرحبا\"/></body></opml>");
    ASSERT_TRUE(outline->read);
    const pf::AttributedString* text = outline->builder->documentText();
    // The flag decides whether the text under the headings goes out as _note attributes. The
    // headings must be the same either way.
    for (bool content : {false, true}) {
        const QByteArray ours = VXOPMLExporter::initWithDocumentTitle(QStringLiteral("Title"), text, outline->configuration.get(),
                                                                      nullptr, nullptr, nullptr, content, false, false)
                                    ->produceOpmlWithProgressIndicator(nullptr);
        EXPECT_EQ(ours.contains("_note"), content) << ours.constData();
        const QString markdown = run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("opml"), QStringLiteral("-t"),
                                                                QStringLiteral("markdown")},
                                     ours);
        // The two lines of the note come back as "one two" because pandoc reads a note as
        // markdown, where a single line break is only a space.
        QString expected = QStringLiteral("# Alpha\n\n") + (content ? QStringLiteral("Alpha's text.\n\n") : QString()) +
                           QStringLiteral("## Beta\n\n## Gamma\n\n") + (content ? QStringLiteral("one two\n\n") : QString()) +
                           QStringLiteral("# مرحبا\n");
        EXPECT_EQ(markdown, expected) << ours.constData();
    }
    // Our own reader takes our notes back with their lines.
    const QByteArray ours = VXOPMLExporter::initWithDocumentTitle(QStringLiteral("Title"), text, outline->configuration.get(),
                                                                  nullptr, nullptr, nullptr, true, false, false)
                                ->produceOpmlWithProgressIndicator(nullptr);
    // The line break must be written as a character reference; a plain one would be read back as a
    // space and the two paragraphs would become one.
    EXPECT_TRUE(ours.contains("one&#10;two")) << ours.constData();
    auto back = readOPML(ours);
    ASSERT_TRUE(back->read);
    // The exported outline, read again, must equal the one it was written from, levels included.
    EXPECT_EQ(structureOf(*back), structureOf(*outline));
}

TEST(OPMLExport, AnRTFDocumentsHeadingsAreItsOutline)
{
    // Headings as pandoc writes them (an outline level on the paragraph)
    // and as the office suite does (paragraphs of the style sheet's
    // "Heading N" styles): pandoc reads our outline of either as the
    // markdown's headings, the text between them no part of it.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty());
    const QByteArray markdown = "# Title one\n\nText.\n\n## Sub two\n\nMore.\n\n### Third level\n\nEnd.\n\n# Last\n";
    QTemporaryDir folder;
    const QString docx = folder.filePath(QStringLiteral("h.docx"));
    run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"), docx}, markdown);
    // The office suite gets a profile inside the temporary folder, so it neither touches the
    // user's own nor runs into a copy of the program already open.
    QProcess office;
    office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://%1/office").arg(folder.path()),
                                             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                                             QStringLiteral("--outdir"), folder.path(), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    // The converter names its output after the input, so h.docx becomes h.rtf in the same folder.
    // Opening it is also the check that the conversion produced something.
    QFile officeRTF(folder.filePath(QStringLiteral("h.rtf")));
    ASSERT_TRUE(officeRTF.open(QIODevice::ReadOnly));
    const std::pair<const char*, QByteArray> files[] = {
        {"pandoc", run(QStringLiteral("pandoc"), {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                                                  QStringLiteral("-t"), QStringLiteral("rtf")},
                       markdown)
                       .toUtf8()},
        {"office suite", officeRTF.readAll()},
    };
    for (const auto& [writer, rtf] : files) {
        SCOPED_TRACE(writer);
        VXRTFImportedDocument imported;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(VXRTFImportDocument(rtf, &imported, &error));
        // No configuration is passed, unlike in the test above: these headings are ordinary
        // paragraphs and are found by their outline level or style. Content is off, so "Text.",
        // "More." and "End." must not appear.
        const QByteArray ours = VXOPMLExporter::initWithDocumentTitle(QStringLiteral("T"), imported.text.get(), nullptr, nullptr,
                                                                      nullptr, nullptr, false, false, false)
                                    ->produceOpmlWithProgressIndicator(nullptr);
        EXPECT_EQ(run(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("opml"), QStringLiteral("-t"),
                                                 QStringLiteral("markdown")},
                      ours),
                  QStringLiteral("# Title one\n\n## Sub two\n\n### Third level\n\n# Last\n"))
            << ours.constData();
    }
}

TEST(OPMLImport, AnOutlineInASingleByteEncodingReadsAsItsCharacters)
{
    struct Case {
        const char* declared;
        QByteArray title;
        const char* expected;
    };
    // The same byte stands for different letters: \xE8 is "è" in the first case and "и" in the
    // last. Only the declared encoding can tell them apart, so reading them all one way would fail
    // at least one case.
    const Case cases[] = {
        {"ISO-8859-1", "Caf\xE9 cr\xE8me", "Café crème"},
        {"windows-1255", "\xF9\xEC\xE5\xED", "שלום"},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        // The title goes in as raw bytes, both as heading and as note; the rest is ASCII, which is
        // the same in all three encodings. The outline "after" shows that reading went on past
        // those bytes.
        auto outline = readOPML(QByteArray("<?xml version=\"1.0\" encoding=\"") + c.declared +
                                "\"?><opml version=\"1.0\"><head/><body><outline text=\"" + c.title + "\" _note=\"" + c.title +
                                "\"/><outline text=\"after\"/></body></opml>");
        ASSERT_TRUE(outline->read) << (outline->error ? outline->error->localizedDescription().toStdString() : "");
        const QStringList lines = structureOf(*outline);
        ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
        // The line begins with the level's number, so only its end is compared.
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.expected))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("| ") + QString::fromUtf8(c.expected));
    }
}

} // namespace opmltest
