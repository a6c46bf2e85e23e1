// The sample document in the sources opens, on every run, to everything it
// was made with: so a change that stops documents saved today from opening
// fails here. The program that makes it is run too, and its new package must
// open to the same content.

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/package/VXDocumentPackage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXImageData.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// UTF-8, the encoding of the expected literals too, so comparisons hold for Hebrew and Arabic, and
// a failed check prints readable words.
std::string text(const QString& s) { return s.toStdString(); }

// The two committed samples, in the sources the test environment names: the
// bundled one in the writer's styles, and the tests' copy in the plain ones
// (made with --plain). Their headings are of the styles' streams, in the
// paragraph style of their level.
struct CommittedSample {
    // Begins with a slash, because committedSample appends it directly to the folder's name.
    const char* relativePath;
    // Given to the program ahead of the output path when the sample is made again.
    QStringList programOptions;
    // In text order, each in the form expectHeadingsListedInContents builds: stream, space,
    // paragraph style name, colon, title.
    Strings headings;
};
// Both samples must hold the same titles in the same order. Only the streams and style names
// differ, since the numbered entries and page numbers of the contents are checked against one list
// for both.
const CommittedSample kCommittedSamples[] = {
    {"/extensions/sample/Sample.tarsin",
     {},
     {"0:0 Heading 1: English", "1:0 Heading 2: A table", "1:0 Heading 2: A picture", "0:0 Heading 1: עברית",
      "1:0 Heading 2: טבלה", "0:0 Heading 1: العربية"}},
    {"/extensions/sample/tests/PlainSample.tarsin",
     {QStringLiteral("--plain")},
     {"chapter systemParStyle: English", "section systemParStyle: A table", "section systemParStyle: A picture",
      "chapter systemParStyle: עברית", "section systemParStyle: טבלה", "chapter systemParStyle: العربية"}},
};

QString committedSample(const CommittedSample& sample)
{
    // With the variable unset the path starts at the root of the file system, and the test fails
    // in open with the reader's error.
    return QString::fromLocal8Bit(qgetenv("TARSIN_SOURCE_DIR")) + QString::fromLatin1(sample.relativePath);
}

// The program is built beside this test program.
QString makeSampleProgram()
{
    // On Linux this link leads to the running executable, so resolving it gives the build folder
    // whatever the working directory is.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/tarsin-make-sample");
}

// The characters of a text part, without its end-of-text character.
std::string partText(const pf::AttributedString* part)
{
    // A missing part reads as empty text, so the caller's comparison fails with a message instead
    // of crashing.
    QString s = part ? part->string() : QString();
    // Only one such character is taken off; a second one would stay and show up as a difference.
    if (s.endsWith(QChar(0x0003)))
        s.chop(1);
    return text(s);
}

// Each distinct object the text holds under the key, in text order, with
// the range of its run.
template <class T>
std::vector<std::pair<T*, pf::Range>> objectsUnder(const pf::AttributedString* s, const QString& key)
{
    // Walks the text run by run: each lookup also reports the range its answer holds for, and the
    // next lookup starts behind that range. Values of another type than T are passed over.
    std::vector<std::pair<T*, pf::Range>> found;
    for (uint64_t offset = 0; offset < s->length();) {
        pf::Range run;
        auto* object = dynamic_cast<T*>(s->attributeAtIndex(key, offset, &run));
        // Only the last object found is compared. Runs holding A, A, B, A give A, B, A, and a
        // repeated object keeps the range of its first run, not the sum of them.
        if (object && (found.empty() || found.back().first != object))
            found.push_back({object, run});
        // A run at 5 of length 3 leads on to 8. An empty run counts as one character, as otherwise
        // the loop would stay at the same offset for ever.
        offset = run.location + std::max<uint64_t>(run.length, 1);
    }
    return found;
}

// GoogleTest builds a new fixture for each test, so owner_ is not carried over from one test to
// the next.
class SampleDocumentTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the preparation is in place for every
    // model opened here.
    static void SetUpTestSuite() { sampleDocumentPrepareProgram(); }

    // Opens the package as a document window does: the package's dictionary
    // loaded into a document model.
    pf::Ref<VXTarsinDocumentModel> open(const QString& path)
    {
        // GoogleTest's fatal assertions work only in functions returning void. Failures are
        // therefore recorded with EXPECT and answered with null, and each caller asserts the model
        // before using it.
        pf::Ref<pf::Error> error;
        pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
        EXPECT_TRUE(package) << (error ? text(error->localizedDescription()) : "no package");
        if (!package)
            return nullptr;
        // Filled in while the package is read, then handed to the model together with the
        // dictionary.
        pf::Ref<VXDocumentStyleEnvironment> environment;
        pf::Ref<VXChangeAuthorList> authors;
        // Starts at a value that fails the check below, so a reader that leaves it untouched is
        // noticed.
        int64_t versionDelta = -1;
        pf::Ref<pf::MutableDictionary> dictionary =
            documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
                VXPackageReadingParameters{.package = package.get(),
                                           .styleEnvironment = &environment,
                                           .changeAuthorList = &authors,
                                           .formatVersionDelta = &versionDelta,
                                           .outError = &error});
        EXPECT_TRUE(dictionary) << (error ? text(error->localizedDescription()) : "no dictionary");
        EXPECT_EQ(versionDelta, 0) << "written by this version of the format";
        if (!dictionary)
            return nullptr;
        // The model starts on an empty text; the saved content comes in with the load below.
        auto model = VXTarsinDocumentModel::initWithText(
            tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                QString(), nullptr, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                .get());
        // The model gets the address of a fixture member. The tests hold their models in local
        // variables, which go before the fixture does.
        model->setOwner(&owner_);
        // A failed load is recorded, but the model is still returned, so the checks that follow
        // also show what is missing.
        EXPECT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(),
                                                                                   authors.get()));
        return model;
    }

    // Everything the sample was made with, as a reader of the saved
    // document finds it.
    void expectSampleContent(const QString& path, const Strings& expectedHeadings)
    {
        pf::Ref<VXTarsinDocumentModel> model = open(path);
        // Leaves only this function: the calling loop goes on to its next sample.
        ASSERT_TRUE(model);
        // The text is reached through the model, so model has to stay in scope until the last
        // check is done.
        const pf::AttributedString* main = model->mainTextString();
        const QString plain = main->string();
        for (const QString& sentence : {sample::kEnglishSentence, sample::kHebrewSentence, sample::kArabicSentence})
            EXPECT_TRUE(plain.contains(sentence)) << text(sentence);
        // Three form feeds part four pages.
        EXPECT_GE(plain.count(QChar(0x000C)), 3) << "the contents, English, Hebrew and Arabic pages";
        // Each group of checks is a function of its own, so a fatal failure in one does not keep
        // the next from running.
        expectHeadingsListedInContents(main, model->textModel()->autotitleConfiguration(), expectedHeadings);
        expectFootnotes(main);
        expectGreetingsTable(main);
        expectPicture(main);
        expectCommentAndTrackedChange(main);
    }

    // Works in two passes. The first gathers the headings and notes each one's offset under its
    // unique identifier; the second looks up the identifiers the contents entries point at.
    void expectHeadingsListedInContents(const pf::AttributedString* main, const VXAutotitleConfiguration* configuration,
                                        const Strings& expectedHeadings)
    {
        Strings headings;
        std::map<QString, uint64_t> headingOffsets;
        for (const auto& [autotitle, run] : objectsUnder<VXAutotitle>(main, kInlineAutotitleKey)) {
            // The stream of the level, and the level's heading style, as
            // Control+1 and Control+2 give them in a new document.
            auto* style = dynamic_cast<VXParagraphStyle*>(
                main->attributesAtIndex(run.location, nullptr)->objectForKey(xml_paragraph_style));
            // A missing style leaves its name empty, so the comparison below shows the heading
            // with a gap instead of stopping here.
            headings.push_back(text(autotitle->streamIdentification()) + " " + (style ? text(style->styleName()) : "")
                               + ": " + partText(autotitle->attributedTitle().get()));
            // Kept for the contents' entries, which name their heading by this identifier.
            headingOffsets[autotitle->uniqueIdentification()] = run.location;
            // A run shorter than its format's text would cut the heading when drawn.
            EXPECT_EQ(std::optional<uint64_t>(run.length),
                      configuration->mainFormatModelStringLengthWithTitle(autotitle->streamIdentification(),
                                                                          autotitle->attributedTitle().get()))
                << headings.back();
        }
        EXPECT_EQ(headings, expectedHeadings);
        // The table of contents comes first and points at each heading.
        const auto locators = objectsUnder<VXLiveLocator>(main, xml_live_locator);
        // One entry for each heading, neither more nor fewer.
        ASSERT_EQ(locators.size(), headings.size());
        for (const auto& [locator, run] : locators) {
            // Asserted before the lookup below, because operator[] would add an unknown identifier
            // with offset 0.
            ASSERT_TRUE(headingOffsets.count(locator->targetIdentifier())) << text(locator->targetIdentifier());
            EXPECT_LT(run.location, headingOffsets[locator->targetIdentifier()]);
        }
        const QString plain = main->string();
        // Number, title and the tab before the page number. The second level starts anew under
        // each first-level heading: 1.2 is followed by 2, then 2.1.
        for (const char* entry : {"1 English\t", "1.1 A table\t", "1.2 A picture\t", "2 עברית\t", "2.1 טבלה\t", "3 العربية\t"})
            EXPECT_TRUE(plain.contains(QString::fromUtf8(entry))) << entry;
        // Made on the real layout, the contents show the pages of their
        // headings.
        Strings pages;
        for (const auto& [locator, run] : locators)
            pages.push_back(text(locator->displayText()));
        // The contents take page 1. The three English headings are on page 2, the two Hebrew ones
        // on page 3 and the Arabic one on page 4.
        EXPECT_EQ(pages, Strings({"2", "2", "2", "3", "3", "4"}));
    }

    void expectFootnotes(const pf::AttributedString* main)
    {
        // The stream's name goes in front of each text, so a note that lands in another stream
        // fails even when its words are right.
        Strings notes;
        for (const auto& [note, run] : objectsUnder<VXNote>(main, kInlineNoteKey))
            notes.push_back(text(note->stream()->name()) + ": " + partText(note->text()));
        EXPECT_EQ(notes, Strings({"Footnotes: A footnote in English.", "Footnotes: הערת שוליים בעברית.",
                                  "Footnotes: حاشية باللغة العربية."}));
    }

    void expectGreetingsTable(const pf::AttributedString* main)
    {
        // Any object will do here, as only the place where the first run starts is used, to ask
        // for the whole table.
        const auto runs = objectsUnder<pf::Object>(main, kInlineTableRowGroupKey);
        // Fatal, because front() of an empty vector is undefined.
        ASSERT_FALSE(runs.empty()) << "no table";
        const VXTableRowGroupArray table = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(main, runs.front().second.location);
        Strings rows;
        // One line for each group, with its cells joined by bars: cells "English" and "Hello" give
        // "English | Hello". An extra row or cell therefore fails the comparison as well.
        for (const auto& group : table) {
            std::string row;
            for (uint64_t cell = 0; cell < group->cellCount(); ++cell)
                row += (cell ? " | " : "") + partText(group->cellAtIndex(cell)->contents());
            rows.push_back(row);
        }
        EXPECT_EQ(rows, Strings({"English | Hello", "עברית | שלום", "العربية | مرحبا"}));
    }

    void expectPicture(const pf::AttributedString* main)
    {
        // Inline elements that are not images are skipped by the cast, so the count below is of
        // pictures alone.
        const auto images = objectsUnder<VXInlineImage>(main, kInlineElementObjectKey);
        ASSERT_EQ(images.size(), 1u);
        const VXImageData* data = images.front().first->imageData();
        ASSERT_TRUE(data);
        EXPECT_EQ(text(data->fileExtension()), "png");
        const QByteArray png = data->originalData();
        // The size fields read below end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of
        // chunk type, 4 of width and 4 of height.
        ASSERT_GE(png.size(), 24);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        // The header chunk's size: the picture was kept whole.
        EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 16), 120u);
        EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 20), 60u);
    }

    void expectCommentAndTrackedChange(const pf::AttributedString* main)
    {
        const QString plain = main->string();
        // The value under this key is a set, which can hold several comments on the same words.
        const auto comments = objectsUnder<pf::Set>(main, kAnnotationsKey);
        ASSERT_EQ(comments.size(), 1u);
        // Only the first run's range is known here, so the commented words must lie in one run: if
        // they were split, the text compared would be too short.
        EXPECT_EQ(text(plain.mid(qsizetype(comments.front().second.location), qsizetype(comments.front().second.length))),
                  text(sample::kCommentedWords));
        // With exactly one member, anyObject can only give that one.
        ASSERT_EQ(comments.front().first->count(), 1u);
        auto* comment = dynamic_cast<VXAnnotation*>(comments.front().first->anyObject());
        ASSERT_TRUE(comment);
        EXPECT_EQ(partText(comment->content()), text(sample::kCommentText));
        EXPECT_EQ(text(comment->author()->name()), text(sample::kAuthorName));

        // The inserted words are found like the commented ones: one object, whose first run covers
        // exactly the expected text.
        const auto insertions = objectsUnder<VXCharacterInsertionDeletion>(main, kCharacterInsertionKey);
        ASSERT_EQ(insertions.size(), 1u);
        EXPECT_EQ(text(plain.mid(qsizetype(insertions.front().second.location), qsizetype(insertions.front().second.length))),
                  text(sample::kTrackedInsertion));
        EXPECT_EQ(text(insertions.front().first->author()->name()), text(sample::kAuthorName));
    }

    // Shared by all models a test opens, several of which may be alive at once.
    SampleDocumentOwner owner_;
};

TEST_F(SampleDocumentTest, TheCommittedSamplesOpenToEverythingTheyHold)
{
    for (const CommittedSample& sample : kCommittedSamples) {
        // Adds the sample's path to failures inside the shared checks, whose own line numbers are
        // the same for both samples.
        SCOPED_TRACE(sample.relativePath);
        expectSampleContent(committedSample(sample), sample.headings);
    }
}

TEST_F(SampleDocumentTest, TheProgramMakesTheSameDocumentsAgain)
{
    for (const CommittedSample& sample : kCommittedSamples) {
        SCOPED_TRACE(sample.relativePath);
        // New in each pass and removed at its end, so a document found here was made by this run
        // of the program.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString made = folder.filePath(QStringLiteral("Sample.tarsin"));
        QProcess program;
        program.start(makeSampleProgram(), sample.programOptions + QStringList{made});
        // Up to two minutes, in milliseconds. This is also false when the program could not be
        // started.
        ASSERT_TRUE(program.waitForFinished(120000));
        // Looked at before the exit code, which means nothing after a crash.
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

        expectSampleContent(made, sample.headings);
        // Not the same bytes: the headings and built-in styles get new
        // unique identifiers, the tracked change and the zip entries the
        // time of the making. The text is the same.
        pf::Ref<VXTarsinDocumentModel> committed = open(committedSample(sample));
        pf::Ref<VXTarsinDocumentModel> remade = open(made);
        ASSERT_TRUE(committed && remade);
        // The whole text, page breaks and other special characters included, not just the
        // sentences looked for above.
        EXPECT_EQ(text(remade->mainTextString()->string()), text(committed->mainTextString()->string()));
    }
}

TEST_F(SampleDocumentTest, TheProgramRefusesOutputsItCannotWriteAndKeepsFoldersWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath(QStringLiteral("kept.txt"));
    QFile keptFile(kept);
    // The write must report all four bytes of the word, so the file is known to have content.
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly) && keptFile.write("mine") == 4);
    // Closing writes the content out before the program is run on the folder.
    keptFile.close();
    struct Case {
        QString output;
        const char* why;
    };
    // The second case passes the folder itself as the output, the one kept.txt lies in.
    for (const Case& c : {Case{folder.filePath(QStringLiteral("missing-folder/Sample.tarsin")), "a folder that is not there"},
                          Case{folder.path(), "an existing folder, which a save would replace"}}) {
        QProcess program;
        program.start(makeSampleProgram(), {c.output});
        ASSERT_TRUE(program.waitForFinished(120000)) << c.why;
        EXPECT_NE(program.exitCode(), 0) << c.why;
        // The first line of the error output alone has to name the refused path; later lines are
        // free.
        const QString said = QString::fromLocal8Bit(program.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(said.contains(c.output)) << c.why << ": " << text(said);
    }
    // The program must refuse the path, not create the folder it lacks.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing-folder"))));
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    // Had the folder been replaced by a document, the file inside would be gone.
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(SampleDocumentTest, OptionsAreNeverTakenForTheDocumentToWrite)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* argument;
        int exitCode;
    };
    // Asking for help succeeds and prints to standard output; an unknown option ends with 2 and
    // prints the same kind of text to standard error.
    for (const Case& c : {Case{"--help", 0}, Case{"-h", 0}, Case{"--output", 2}}) {
        QProcess program;
        // The arguments are relative names, so an option taken for a document would leave a file
        // of that name in this empty folder.
        program.setWorkingDirectory(folder.path());
        program.start(makeSampleProgram(), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(120000)) << c.argument;
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.argument;
        const QByteArray said = c.exitCode ? program.readAllStandardError() : program.readAllStandardOutput();
        EXPECT_TRUE(said.startsWith("usage: ")) << c.argument << ": " << said.toStdString();
    }
    // Hidden entries count too, so a file whose name starts with a dot would also be found.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

} // namespace

namespace {

// The benchmarks' book maker, on a book of two chapters: headings that start
// pages, paragraphs with their notes in their own direction, and a table.
TEST_F(SampleDocumentTest, TheBookMakerMakesChaptersParagraphsNotesAndTables)
{
    // Covers a paragraph with a note, one whose note is null, and a table whose rows mix three
    // scripts. The chapters have a title each, and the second paragraph starts in Hebrew and ends
    // in English.
    const QByteArray json = R"({"chapters": [
        {"title": "Chapter 1", "blocks": [
            {"p": "An English paragraph.", "note": "Its note."},
            {"p": "פסקה בעברית with English after it.", "note": null},
            {"table": [["A", "ב", "ج"], ["one", "שתיים", "ثلاثة"]]}]},
        {"title": "Chapter 2", "blocks": [{"p": "فقرة عربية.", "note": "حاشية."}]}]})";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Book.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(json, path, &error)) << (error ? text(error->localizedDescription()) : "");
    pf::Ref<VXTarsinDocumentModel> model = open(path);
    ASSERT_TRUE(model);
    const pf::AttributedString* main = model->mainTextString();

    Strings headings;
    for (const auto& [autotitle, run] : objectsUnder<VXAutotitle>(main, kInlineAutotitleKey))
        headings.push_back(text(autotitle->streamIdentification()) + ": " + partText(autotitle->attributedTitle().get()));
    EXPECT_EQ(headings, Strings({"chapter: Chapter 1", "chapter: Chapter 2"}));
    // Exactly one: the first chapter starts the text and needs no break before it.
    EXPECT_EQ(main->string().count(QChar(0x000C)), 1) << "the second chapter starts a page";
    Strings notes;
    for (const auto& [note, run] : objectsUnder<VXNote>(main, kInlineNoteKey))
        notes.push_back(partText(note->text()));
    // Three paragraphs but two notes: a null note makes none.
    EXPECT_EQ(notes, Strings({"Its note.", "حاشية."}));
    const auto tables = objectsUnder<pf::Object>(main, kInlineTableRowGroupKey);
    ASSERT_FALSE(tables.empty());
    const VXTableRowGroupArray table = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(main, tables.front().second.location);
    // Fatal, as table[1] is read next.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1]->cellCount(), 3u);
    // Second row, second cell, counted from 0: the order of the JSON is kept.
    EXPECT_EQ(partText(table[1]->cellAtIndex(1)->contents()), "שתיים");

    const struct {
        const char* words;
        bool rightToLeft;
    } paragraphs[] = {{"An English paragraph.", false}, {"פסקה בעברית", true}, {"فقرة عربية.", true}};
    // Each paragraph is found by its first words, and the direction is read at the first of them.
    // The mixed paragraph must be right to left in spite of its English end.
    for (const auto& paragraph : paragraphs) {
        const qsizetype at = main->string().indexOf(QString::fromUtf8(paragraph.words));
        // A search without a result gives -1, which would become a huge offset in the cast below.
        ASSERT_GE(at, 0) << paragraph.words;
        // Compares object identity, so the stored direction must be the very object rightToLeft()
        // returns. A paragraph with no direction at all counts as not right to left.
        EXPECT_EQ(main->attributeAtIndex(xml_direction, uint64_t(at), nullptr) ==
                      pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()).get(),
                  paragraph.rightToLeft)
            << paragraph.words;
    }
}

TEST_F(SampleDocumentTest, TheBookMakerRefusesWhatIsNotABook)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Book.tarsin"));
    // The first is not JSON at all; the second parses, but has no "chapters".
    for (const QByteArray& json : {QByteArray("not json"), QByteArray(R"({"pages": []})")}) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(bookDocumentWriteToPath(json, path, &error)) << json.constData();
        // Fatal, because the description is read from it next.
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->localizedDescription().startsWith(QStringLiteral("The book is not a book's JSON")));
        // A refused book leaves nothing at the path. Both passes use the same one, so a file left
        // by the first would fail the second too.
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace
