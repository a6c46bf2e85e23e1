// The outline operations of a document model: sections moved, promoted,
// demoted and deleted by their place in the autotitle map, single autotitles
// inserted and replaced, headings made from a character style, and the
// outline levels of paragraphs. Documents are written as patterns:
//   #<d><T>  a heading of the structure stream "<d>:0" titled <T>
//   #c<T>    an autotitle of the caption stream (no structure)
//   ^        a note      @  an index mark      &  a reference to "t1"
//   *        a bookmark "b1"
//   \f       a page break (the break level-1 headings ask for here)

#include "foundation/services/VXServiceSlot.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/OutlineTestLayout.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/objects/VXBookmark.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/package/VXDocumentPackage.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/enums/VXIndexEnums.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "text/ranges/VXParagraphRanges.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/objects/VXReference.h"
#include "text/editing/VXString.h"
#include "foundation/strings/VXStringAdditions.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <optional>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace outlinetest;

namespace {

// These lie in Unicode's private use area, so no letter of a pattern can be mistaken for one.
// outlineText writes them as placeholders, and outlineOf finds notes and index marks by them.
constexpr char16_t kOutlineNoteCharacter = 0xF600;
constexpr char16_t kOutlineIndexMarkCharacter = 0xF703;
constexpr char16_t kOutlineReferenceCharacter = 0xF6FA;
constexpr char16_t kOutlineBookmarkCharacter = 0xF6FB;

// Anything that is not a break gives "none": the 0 that outlineOf sets after a heading, but also
// an ordinary letter, as in "x#cF", where the heading follows the x directly.
QString outlineBreakName(char16_t c)
{
    switch (c) {
    case u'\r':
        return QStringLiteral("return");
    case u'\f':
        return QStringLiteral("page");
    case 0xF501:
        return QStringLiteral("page-style");
    case 0xF502:
        return QStringLiteral("section");
    case 0xF503:
        return QStringLiteral("column");
    default:
        return QStringLiteral("none");
    }
}

// The mere presence of the attribute counts; its value is not looked at. The offset must lie
// inside the text.
bool outlineDeleted(const pf::AttributedString* text, uint64_t offset)
{
    return text->attributeAtIndex(kCharacterDeletionKey, offset, nullptr) != nullptr;
}

// The outline as the text holds it, ignoring what tracking marks as
// deleted: per heading the break before it, its stream and title, then the
// notes and index marks of its section.
QString outlineOf(const pf::AttributedString* text)
{
    QStringList headings;
    QString current;
    char16_t before = 0;
    bool atStart = true;
    for (uint64_t offset = 0; offset < text->length();) {
        const char16_t c = text->characterAtIndex(offset).unicode();
        // A deleted character is passed over without touching `before` or `atStart`. The live text
        // on both sides of a deletion therefore reads as adjacent, and a break that is marked as
        // deleted is not reported as the break of the next heading.
        if (outlineDeleted(text, offset)) {
            ++offset;
            continue;
        }
        if (c == VXAutotitleCharacter) {
            auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
            // The run covers all characters the heading takes up in the text, which can be more
            // than one. Jumping past its end keeps the heading from being listed once per
            // character.
            const pf::Range run = getAutotitleRangeAtOffset(text, offset);
            if (!current.isEmpty())
                headings << current;
            QString title = autotitle->attributedTitle()->string();
            // The stored title ends with the end-of-text character, which would otherwise show up
            // in the expected strings.
            title.chop(1);
            current = (atStart ? QStringLiteral("start") : outlineBreakName(before)) + " " +
                      autotitle->streamIdentification() + " " + title;
            offset = pf::maxRange(run);
            // The heading's own characters are no break. If another heading follows with nothing
            // between them, it is reported with "none".
            before = 0;
            atStart = false;
            continue;
        }
        // Notes and marks are added to the heading collected so far, which is how a section shows
        // what it holds: "beta@" under B gives "return 1:0 B m1". When a heading is deleted, its
        // marks turn up under the heading before it.
        if (c == kOutlineNoteCharacter) {
            auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr));
            QString noteText = note->text()->string();
            noteText.chop(1);
            current += " " + noteText;
        } else if (c == kOutlineIndexMarkCharacter) {
            current += " " + pf::as<VXIndexMark>(text->attributeAtIndex(kInlineIndexMarkKey, offset, nullptr))->recordID();
        }
        before = c;
        atStart = false;
        ++offset;
    }
    // A heading is stored only when the next one begins, so the last one has to be stored here.
    if (!current.isEmpty())
        headings << current;
    return headings.join(QStringLiteral("; "));
}

// Every file of a saved package, by path.
std::map<QString, QByteArray> outlinePackageFiles(const QString& path)
{
    // Keys are paths relative to the package. Two packages saved under different names can
    // therefore be compared with ==, which compares the file names and every byte of their
    // contents.
    std::map<QString, QByteArray> files;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            files[QDir(path).relativeFilePath(file)] = f.readAll();
    }
    return files;
}

} // namespace

// Each test first calls outlineModel, which sets model_ and captionStream_; the other helpers read
// these and cannot run before it. A test may call it again to start over with a new model, as the
// table-driven tests do for each row. Expected results are mostly given as the string that
// outline() reads back from the text.
class AutotitleOperationsTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXFlowLayout>> layoutScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        layoutScope_.emplace(&layout_);
    }
    void TearDown() override
    {
        // The scope points at layout_, which is declared after it and so is destroyed before it.
        // Ending the scope here keeps it from outliving the layout it refers to.
        layoutScope_.reset();
        DocumentModelTest::TearDown();
    }

    // The prefix type says what has to stand before a heading of the stream. The tests use 3 for a
    // page break and 0 for nothing; streams left alone ask for a return here. The stream must
    // already exist in the configuration, since it is looked up by its identification.
    static void setPrefix(VXAutotitleConfiguration* configuration, const QString& stream, int32_t prefixType)
    {
        configuration->setStreamAttributeForKeyInStreamIndex(
            pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(prefixType)),
            VXAutotitleInsertionPrefix, configuration->streamIndexForStreamIdentification(stream));
    }

    // A model over the pattern; level-1 headings follow a page break, the
    // others a return, the caption stream (when asked) nothing.
    pf::Ref<VXTarsinDocumentModel> outlineModel(const QString& pattern, bool pageBreakLevelOne = true)
    {
        model_ = newModel(QStringLiteral("x"));
        VXAutotitleConfiguration* configuration = model_->autotitleConfiguration();
        if (pageBreakLevelOne)
            setPrefix(configuration, QStringLiteral("0:0"), 3);
        // The index equal to the stream count puts the new stream after the existing ones. The
        // name passed is only a suggestion, so the identification actually given is read back
        // below and used from then on.
        const uint64_t caption = configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(
            configuration->streamCount(), QStringLiteral("caption"), false);
        captionStream_ = configuration->streamIdentificationForStreamIndex(caption);
        setPrefix(configuration, captionStream_, 0);
        // The pattern is turned into text only now, because outlineText needs the caption stream's
        // identification, the style set of the new model and the formats of its configuration.
        model_->mainTextWrapper()->setString(outlineText(pattern).get());
        model_->triggerTextFlow();
        // Setting up must leave nothing to undo. The tests check that canUndo() is false after a
        // refused operation, and undoAll would otherwise run back past the text of the pattern.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->reset();
        return model_;
    }

    // Works in two passes. The first writes one placeholder character per object into a plain
    // string and notes its offset; the second gives that string its styles and exchanges each
    // placeholder for the object's model string. For "#0A\rab*" the plain string has five
    // characters, with the heading at offset 0 and the bookmark at 4.
    pf::Ref<pf::AttributedString> outlineText(const QString& pattern)
    {
        struct Placed {
            uint64_t offset;
            pf::Ref<pf::Object> object;   // a note, index mark or reference
            QString stream;               // or an autotitle of this stream
            QString title;
        };
        std::vector<Placed> placed;
        QString plain;
        int notes = 0;
        int marks = 0;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            // A heading takes three pattern characters, so two must follow the '#'. In "#0A" the
            // '0' becomes the stream "0:0" and 'A' the title; in "#cF" the 'c' selects the caption
            // stream. Titles are thus a single character.
            if (c == u'#') {
                const QChar stream = pattern.at(i + 1);
                placed.push_back({uint64_t(plain.size()), nullptr,
                                  stream == u'c' ? captionStream_ : QString(stream) + ":0", QString(pattern.at(i + 2))});
                plain += QChar(VXAutotitleCharacter);
                i += 2;
            } else if (c == u'^') {
                // Notes are numbered in the order of the pattern, so the first '^' has the text
                // "n1" and the second "n2". The outline strings name them this way, which shows
                // that a note travelled with its section.
                auto note = VXNote::initWithTextStreamRuntimeID(
                    structurestest::styledText(QStringLiteral("n%1").arg(++notes) + eotString()).get(), noteStream(), 0);
                placed.push_back({uint64_t(plain.size()), note, {}, {}});
                plain += QChar(kOutlineNoteCharacter);
            } else if (c == u'@') {
                // Index marks are counted apart from notes: the first '@' is "m1" however many
                // notes stand before it.
                auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
                    QStringLiteral("m%1").arg(++marks), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
                    VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString());
                placed.push_back({uint64_t(plain.size()), mark, {}, {}});
                plain += QChar(kOutlineIndexMarkCharacter);
            } else if (c == u'&') {
                auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
                    QStringLiteral("t1"), nullptr, VXReference::generateReferenceUniqueID(), 4);
                placed.push_back({uint64_t(plain.size()), reference, {}, {}});
                plain += QChar(kOutlineReferenceCharacter);
            } else if (c == u'*') {
                placed.push_back({uint64_t(plain.size()), VXBookmark::bookmarkWithTargetID(QStringLiteral("b1")), {}, {}});
                plain += QChar(kOutlineBookmarkCharacter);
            } else {
                plain += c;
            }
        }
        auto text = structurestest::textModelMainText(plain, model_->styleSet())->mutableCopy();
        // Goes from the last object to the first, since a model string may be longer than the one
        // character it replaces. Working forwards, the first replacement would shift the text and
        // make all later offsets wrong.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            // The placeholder's attributes are read before it is replaced and handed to the model
            // string, so that the object takes on the styling of the text around it.
            pf::Dictionary* attributes = text->attributesAtIndex(it->offset, nullptr);
            pf::Ref<pf::AttributedString> run;
            // A null object means an autotitle. Of the four kinds of object placed above, the
            // reference is the one left when the other three casts fail, so a new kind needs a
            // branch of its own before it.
            if (it->object) {
                if (auto* note = pf::as<VXNote>(it->object.get()))
                    run = note->modelString(attributes);
                else if (auto* mark = pf::as<VXIndexMark>(it->object.get()))
                    run = mark->modelString(attributes);
                else if (auto* bookmark = pf::as<VXBookmark>(it->object.get()))
                    run = bookmark->modelStringMarker(attributes, nullptr);
                else
                    run = pf::as<VXReference>(it->object.get())->modelString(attributes);
            } else {
                run = heading(it->stream, it->title)->modelString(attributes);
            }
            text->replaceCharactersInRangeWithAttributedString(pf::makeRange(it->offset, 1), run.get());
        }
        return text;
    }

    // Makes an autotitle without putting it into the text. Its title ends with the end-of-text
    // character, which offsetOf expects when it compares and outlineOf cuts off. An empty target
    // means that no reference can name the heading.
    pf::Ref<VXAutotitle> heading(const QString& stream, const QString& title, const QString& target = QString())
    {
        VXAutotitle::Values values;
        values.streamIdentification = stream;
        values.attributedTitle = structurestest::styledText(title + eotString());
        values.xRefTargetID = target;
        // The length depends on the stream's main format together with the title, so it is asked
        // of the configuration. If that gives no value, the default length is used.
        values.modelStringLength = model_->autotitleConfiguration()
                                       ->mainFormatModelStringLengthWithTitle(stream, values.attributedTitle.get())
                                       .value_or(VXAutotitle::defaultModelStringLength());
        return VXAutotitle::initWithValues(std::move(values));
    }

    // Uses the model's first note stream if it has one. Otherwise one is made and kept in the
    // fixture, because the caller gets a bare pointer that something has to keep alive; later
    // calls in the same test use it again.
    VXNoteStream* noteStream()
    {
        pf::Array* streams = model_->noteStreamContainer()->streams();
        if (streams && streams->count() > 0)
            return pf::as<VXNoteStream>(streams->objectAtIndex(0));
        if (!fallbackNoteStream_)
            fallbackNoteStream_ = VXNoteStream::initWithNameNoteStyle(
                QStringLiteral("Footnotes"),
                VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                    QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                    VXParagraphStyle::defaultParagraphStyle())
                    .get());
        return fallbackNoteStream_.get();
    }

    // Finds the first occurrence. The character must be in the text, because the -1 for a missing
    // one would turn into the largest uint64_t.
    uint64_t offsetOfCharacter(char16_t character) const
    {
        return uint64_t(plainText().indexOf(QChar(character)));
    }
    QString outline() const { return outlineOf(model_->mainTextString()); }
    QString plainText() const { return model_->mainTextString()->string(); }
    // Answers the first offset of the heading's run, or pf::NotFound. Headings marked as deleted
    // are skipped, so after a tracked move this finds the copy and not the source. Titles must be
    // unique in a pattern for the answer to be clear.
    uint64_t offsetOf(const QString& title) const
    {
        const pf::AttributedString* text = model_->mainTextString();
        for (uint64_t offset = 0; offset < text->length(); ++offset)
            if (auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr)))
                if (autotitle->attributedTitle()->string() == title + eotString() && !outlineDeleted(text, offset))
                    return offset;
        return pf::NotFound;
    }
    // Reads the object that is in the text at this moment. Replacing a heading puts another object
    // there, so ask again after an operation instead of keeping the pointer.
    VXAutotitle* autotitleTitled(const QString& title) const
    {
        const uint64_t offset = offsetOf(title);
        return offset == pf::NotFound ? nullptr
                                      : pf::as<VXAutotitle>(model_->mainTextString()->attributeAtIndex(
                                            kInlineAutotitleKey, offset, nullptr));
    }
    std::map<QString, QByteArray> savedPackage(const QString& name)
    {
        auto document = model_->documentDictionaryClearTemplateInfo(nullptr, true);
        // The selections are taken out so that they play no part in the comparison of two
        // packages; what is compared is the document's content and settings.
        document->removeObjectForKey(kDocumentAspectSelectionsKey);
        const QString path = directory_.filePath(name);
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(document.get(), path, false, &error))
            << (error ? error->description().toStdString() : std::string());
        return outlinePackageFiles(path);
    }
    // Undoes step by step until nothing is left, which is the state outlineModel ended with. Open
    // groups are closed first, so that the changes they hold can be undone too.
    void undoAll()
    {
        model_->undoManager()->closeAllOpenGroups();
        while (model_->undoManager()->undoManager()->canUndo())
            model_->undoManager()->undo();
    }

    OutlineTestLayout layout_;
    pf::Ref<VXTarsinDocumentModel> model_;
    pf::Ref<VXNoteStream> fallbackNoteStream_;
    QString captionStream_;
    QTemporaryDir directory_;
};

// Three levels; A, B, C, D, E are map entries 0 to 4.
const QString kOutlineDocument = QStringLiteral("#0A\ralpha^\r#1B\rbeta@\r#2C\rgamma\f#0D\rdelta^\r#1E\repsilon");

// Checks the starting point of the tests that use this document. Each entry reads break, stream,
// title, contents: "page 0:0 D n2" is a heading D of stream "0:0" after a page break, with the
// second note in its section. If this test fails, the expected strings of the others mean little.
TEST_F(AutotitleOperationsTest, TheTestDocumentHasItsOutlineAndMap)
{
    outlineModel(kOutlineDocument);
    EXPECT_EQ(outline(), "start 0:0 A n1; return 1:0 B m1; return 2:0 C; page 0:0 D n2; return 1:0 E");
    EXPECT_EQ(model_->autotitleMap()->elementsCount(), 5u);
}

TEST_F(AutotitleOperationsTest, SectionOperationsGiveTheOutlineAndUndoRestoresThePackage)
{
    using Operation = std::function<void(VXTarsinDocumentModel*)>;
    // Ranges are {first entry, number of entries}, and a target is the entry to move in front of,
    // counted before the move; 5 is the end of the map. So {0, 3} to 5 puts A, B and C behind E.
    // For {3, 2} demoted, D goes from "0:0" to "1:0" and E from "1:0" to "2:0", and D's page break
    // turns into the return its new stream asks for.
    const struct {
        const char* name;
        QString document;
        Operation operation;
        const char* outline;
    } cases[] = {
        // The first section leaves the start: the heading now first loses
        // its break, the moved one gets its own at its new place, and the
        // text ends with an added return before the end of text.
        {"move the first chapter to the end", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->moveAutotitleMapRangeToMapLocation({0, 3}, 5); },
         "start 0:0 D n2; return 1:0 E; page 0:0 A n1; return 1:0 B m1; return 2:0 C"},
        // In front of the first heading: the copy starts without a break
        // and ends with the page break the old first heading needs now.
        {"move the last chapter to the start", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->moveAutotitleMapRangeToMapLocation({3, 2}, 0); },
         "start 0:0 D n2; return 1:0 E; page 0:0 A n1; return 1:0 B m1; return 2:0 C"},
        {"move a section before its sibling", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->moveAutotitleMapRangeToMapLocation({2, 1}, 1); },
         "start 0:0 A n1; return 2:0 C; return 1:0 B m1; page 0:0 D n2; return 1:0 E"},
        {"move sections to the end", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->moveAutotitleMapRangeToMapLocation({1, 2}, 5); },
         "start 0:0 A n1; page 0:0 D n2; return 1:0 E; return 1:0 B m1; return 2:0 C"},
        // The target heading keeps its page break; the moved one its return.
        {"move the last section before a chapter", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->moveAutotitleMapRangeToMapLocation({4, 1}, 3); },
         "start 0:0 A n1; return 1:0 B m1; return 2:0 C; return 1:0 E; page 0:0 D n2"},
        {"promote two headings", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->promoteOrDemoteMapRangePromote({1, 2}, true); },
         "start 0:0 A n1; page 0:0 B m1; return 1:0 C; page 0:0 D n2; return 1:0 E"},
        {"demote the last chapter", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->promoteOrDemoteMapRangePromote({3, 2}, false); },
         "start 0:0 A n1; return 1:0 B m1; return 2:0 C; return 1:0 D n2; return 2:0 E"},
        // Mode 1: the deleted sections' return becomes the page break of
        // the chapter that follows.
        {"delete sections before a chapter", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->deleteAutotitleMapRange({1, 2}); },
         "start 0:0 A n1; page 0:0 D n2; return 1:0 E"},
        // Mode 0 with equal breaks: the deleted one serves the next heading.
        {"delete a section before a sibling's child", kOutlineDocument,
         [](VXTarsinDocumentModel* m) { m->deleteAutotitleMapRange({1, 1}); },
         "start 0:0 A n1; return 2:0 C; page 0:0 D n2; return 1:0 E"},
        // Mode 3: the last section takes its break along.
        {"delete the last section", kOutlineDocument, [](VXTarsinDocumentModel* m) { m->deleteAutotitleMapRange({4, 1}); },
         "start 0:0 A n1; return 1:0 B m1; return 2:0 C; page 0:0 D n2"},
        // Mode 0 at the start: exactly the range goes, with the next
        // chapter's page break, which it ends with: that chapter starts the
        // text now.
        {"delete the first chapter", kOutlineDocument, [](VXTarsinDocumentModel* m) { m->deleteAutotitleMapRange({0, 3}); },
         "start 0:0 D n2; return 1:0 E"},
        // Mode 2: a heading without its break; the next heading's break is
        // put in front so that it survives the deletion.
        {"delete a section without its break", QStringLiteral("#1A\rw^\rw#1B\rx@\r#1C\ry"),
         [](VXTarsinDocumentModel* m) { m->deleteAutotitleMapRange({1, 1}); }, "start 1:0 A n1; return 1:0 C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new model, so no row depends on the one before it.
        outlineModel(c.document);
        const QString before = plainText();
        const auto saved = savedPackage(QStringLiteral("%1-before.tarsin").arg(c.name));
        c.operation(model_.get());
        EXPECT_EQ(outline(), c.outline);
        // The end-of-text character must stay last even when sections are moved to the end or the
        // last section is deleted.
        EXPECT_TRUE(model_->mainTextString()->string().endsWith(eotString()));
        undoAll();
        EXPECT_EQ(plainText(), before);
        // The plain text would not show a lost attribute or a changed setting, so the saved files
        // are compared as well. The row's name is part of the package name, which keeps the
        // packages of different rows apart in the one directory.
        EXPECT_TRUE(savedPackage(QStringLiteral("%1-after.tarsin").arg(c.name)) == saved);
    }
}

TEST_F(AutotitleOperationsTest, MovingWithTrackChangesLeavesTheSourceAsADeletion)
{
    outlineModel(kOutlineDocument);
    model_->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // Taken before the move, so that the growth of the text can be checked: with tracking on, the
    // source is not removed.
    const uint64_t lengthBefore = model_->mainTextString()->length();
    pf::Ref<VXDocumentTextRange> moved = model_->moveAutotitleMapRangeToMapLocation({1, 2}, 5);
    ASSERT_TRUE(moved);
    EXPECT_EQ(outline(), "start 0:0 A n1; page 0:0 D n2; return 1:0 E; return 1:0 B m1; return 2:0 C");
    // The source stays in the text, marked; the copy went in at the end of
    // the text as it was, since the removal changed no length.
    const pf::AttributedString* text = model_->mainTextString();
    const pf::Range range = moved->fineRange();
    // The one extra character is the return in front of the copied B. It was put in with the copy
    // but lies outside the answered range, which begins at the heading itself.
    EXPECT_EQ(text->length(), lengthBefore + range.length + 1);
    // offsetOf passes over deleted headings, so the source is reached by counting from A, which
    // did not move. The 20 has to land within the old sections B and C; changing the length of A's
    // section in the pattern can break this.
    EXPECT_TRUE(outlineDeleted(text, offsetOf("A") + 20));
    // The copy ends directly before the end-of-text character, with no return left after it.
    EXPECT_EQ(pf::maxRange(range), text->length() - 1);
    EXPECT_EQ(text->characterAtIndex(range.location).unicode(), VXAutotitleCharacter);
    EXPECT_NE(text->attributeAtIndex(kCharacterInsertionKey, range.location, nullptr), nullptr);
}

TEST_F(AutotitleOperationsTest, AMoveAnswersTheMovedTextAndRefusesATargetInsideTheMovedSections)
{
    outlineModel(kOutlineDocument);
    const QString before = plainText();
    // The range covers B, C and D (entries 1 to 3), and entry 2 is C, one of them. The answer is
    // null, and neither the text nor the undo stack changes.
    EXPECT_FALSE(model_->moveAutotitleMapRangeToMapLocation({1, 3}, 2));
    EXPECT_EQ(plainText(), before);
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());

    // The moved text starts at its heading (its break before it is not
    // part of the answer) and runs up to the break of the target heading.
    pf::Ref<VXDocumentTextRange> moved = model_->moveAutotitleMapRangeToMapLocation({2, 1}, 1);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->isPlain());
    // Both offsets are looked up after the move. The range ends where B begins, so it takes in the
    // return that now stands before B.
    EXPECT_EQ(moved->fineRange().location, offsetOf("C"));
    EXPECT_EQ(pf::maxRange(moved->fineRange()), offsetOf("B"));
}

TEST_F(AutotitleOperationsTest, PromotingSkipsHeadingsWithoutParentAndNonStructureStreams)
{
    // The map entries are A, F, B and C, as the caption counts as an entry although it is no
    // structure stream. The range {0, 3} therefore ends with B.
    outlineModel(QStringLiteral("#0A\rx\r#cF\r#1B\ry\r#2C\rz"));
    model_->promoteOrDemoteMapRangePromote({0, 3}, true);
    // A has no parent, F is a caption; B is promoted; C lies past the range.
    EXPECT_EQ(outline(), "start 0:0 A; return " + captionStream_ + " F; page 0:0 B; return 2:0 C");
    // C kept its level 2 when B above it rose to level 0, since only the entries in the range
    // change. Here it is demoted by itself, from "2:0" to "3:0".
    model_->promoteOrDemoteMapRangePromote({3, 1}, false);
    EXPECT_EQ(outline(), "start 0:0 A; return " + captionStream_ + " F; page 0:0 B; return 3:0 C");
}

TEST_F(AutotitleOperationsTest, MapIndexesAndRangesNameTheText)
{
    outlineModel(kOutlineDocument);
    const uint64_t b = offsetOf("B");
    const uint64_t run = getAutotitleRangeAtOffset(model_->mainTextString(), b).length;
    pf::Ref<VXDocumentTextRange> heading = model_->documentTextRangeForAutotitleMapIndex(1);
    pf::Ref<VXDocumentTextRange> autotitle = model_->autotitleRangeForAutotitleMapIndex(1);
    ASSERT_TRUE(heading && autotitle);
    // This range is empty and lies just behind the heading's run, the place for a cursor, while
    // the autotitle range covers the run itself.
    EXPECT_EQ(heading->fineRange(), pf::makeRange(b + run, 0));
    EXPECT_EQ(autotitle->fineRange(), pf::makeRange(b, run));
    EXPECT_EQ(heading->documentPart()->type(), kDP_MainColumn);
    // The map has entries 0 to 4, so 5 is the first index without a heading and both lookups
    // answer null.
    EXPECT_FALSE(model_->documentTextRangeForAutotitleMapIndex(5));
    EXPECT_FALSE(model_->autotitleRangeForAutotitleMapIndex(5));

    // The range of B and C reaches up to the start of D and so includes the page break before it.
    EXPECT_EQ(model_->documentTextRangeForAutotitleMapRange({1, 2}), pf::makeRange(b, offsetOf("D") - b));
    // The last section stops before the end-of-text character.
    const uint64_t e = offsetOf("E");
    EXPECT_EQ(model_->documentTextRangeForAutotitleMapRange({4, 1}),
              pf::makeRange(e, model_->mainTextString()->length() - 1 - e));
}

TEST_F(AutotitleOperationsTest, ASectionHasContentWhenAnythingButWhiteSpaceFollowsItsHeading)
{
    // A is followed by spaces and empty paragraphs only, B by a space and an x, C by a return and
    // the next heading, and D by the end of the text. Only B counts as having content; neither the
    // next heading nor the end-of-text character does.
    outlineModel(QStringLiteral("#1A\r  \r\r#1B\r x\r#1C\r#1D"));
    EXPECT_FALSE(model_->mapLocationHasContent(0));
    EXPECT_TRUE(model_->mapLocationHasContent(1));
    EXPECT_FALSE(model_->mapLocationHasContent(2));
    EXPECT_FALSE(model_->mapLocationHasContent(3));
}

TEST_F(AutotitleOperationsTest, BookmarksAreFoundAndReplacedByTheirMapIndex)
{
    outlineModel(QStringLiteral("#1A\rab*c^\r#1B\ry"), false);
    const uint64_t bookmark = offsetOfCharacter(kOutlineBookmarkCharacter);
    const uint64_t noteAnchor = offsetOfCharacter(kOutlineNoteCharacter);
    auto* note = pf::as<VXNote>(model_->mainTextString()->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
    ASSERT_NE(note, nullptr);
    auto inNote = VXBookmark::bookmarkWithTargetID(QStringLiteral("b9"));
    // The test layout's bookmark map is filled by hand. Entry 0 is the bookmark in the main text;
    // entry 1 lies at offset 1 of the note, whose anchor in the main text is given as well. The
    // second bookmark exists only in this map and is not put into the note's text.
    layout_.bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(
        model_->mainTextString()->attributeAtIndex(kInlineBookmarkKey, bookmark, nullptr), VXTextLocationMakePlain(bookmark),
        false, {}, 0);
    layout_.bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(inNote.get(), VXTextLocationMakePlain(1), true,
                                                                            VXTextLocationMakePlain(noteAnchor), 0);
    model_->triggerTextFlow();

    pf::Ref<VXDocumentTextRange> inMain = model_->documentTextRangeForBookmarkMapIndex(0);
    ASSERT_TRUE(inMain);
    EXPECT_EQ(inMain->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(inMain->fineRange(), pf::makeRange(bookmark, 0));
    pf::Ref<VXDocumentTextRange> found = model_->documentTextRangeForBookmarkMapIndex(1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->documentPart()->type(), kDP_Note);
    // A location inside a note means little without the note it belongs to, so the document part
    // has to name that note by its runtime ID.
    EXPECT_EQ(found->documentPart()->notePointer().runtimeID, note->runtimeID());
    EXPECT_EQ(found->fineRange(), pf::makeRange(1, 0));
    EXPECT_FALSE(model_->documentTextRangeForBookmarkMapIndex(2));

    const QString before = plainText();
    // There is no entry 2, so the call must change nothing and leave nothing to undo. This is
    // checked before the real replacement, which adds an undo step.
    model_->replaceBookmarkAtMapIndexWithBookmarkMarker(2, VXBookmark::bookmarkWithTargetID("b3").get(), nullptr);
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
    model_->replaceBookmarkAtMapIndexWithBookmarkMarker(0, VXBookmark::bookmarkWithTargetID("b2").get(), nullptr);
    auto* replaced = pf::as<VXBookmark>(model_->mainTextString()->attributeAtIndex(kInlineBookmarkKey, bookmark, nullptr));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->xRefTargetID(), "b2");
    // The bookmark changes but its placeholder character does not, so the plain text stays the
    // same and later offsets remain valid.
    EXPECT_EQ(plainText(), before);
}

TEST_F(AutotitleOperationsTest, BatchInsertionMakesHeadingsOfTheStylesPlainParagraphs)
{
    // The outcome must be the same with and without automatic indent, so the whole test runs once
    // for each.
    for (const bool autoIndent : {false, true}) {
        SCOPED_TRACE(autoIndent ? "automatic indent" : "no automatic indent");
        outlineModel(QStringLiteral("Alpha\r\rBeta^\rGamma\rDelta\rEpsilon"), false);
        model_->autotitleConfiguration()->setAttributeForKey(pf::Ref<pf::Object>(autoIndent ? VXBool::yes() : VXBool::no()),
                                                             QStringLiteral("auto-indent"));
        pf::MutableAttributedString* text = model_->mainTextString();
        pf::Ref<pf::Object> style(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
        const uint64_t delta = uint64_t(plainText().indexOf("Delta"));
        // Only the first letter of "Delta" gets another style. That is enough for the paragraph
        // not to count as one of the wanted style.
        text->addAttributeValueRange(kCharacterStyleKey, VXCharacterStyle::defaultCharacterStyle()->copyStyle(true),
                                     pf::makeRange(delta, 1));
        const QString before = plainText();
        model_->batchInsertAutotitlesForStreamCharacterStyle(
            model_->autotitleConfiguration()->streamWithIdentification(QStringLiteral("1:0")),
            pf::as<VXCharacterStyle>(style.get()));
        // The empty paragraph, the one holding a note and the one of
        // another style stay as they are.
        EXPECT_EQ(outline(), "start 1:0 Alpha n1; return 1:0 Gamma; return 1:0 Epsilon");
        // Beta stays body text, which is why its note n1 is listed under Alpha, the nearest
        // heading before it. The two returns show that the empty paragraph is still there.
        EXPECT_TRUE(plainText().contains(QStringLiteral("\r\rBeta")));
        EXPECT_TRUE(plainText().contains(QStringLiteral("\rDelta\r")));
        undoAll();
        EXPECT_EQ(plainText(), before);
    }
}

TEST_F(AutotitleOperationsTest, AnInsertedAutotitleGetsTheBreakOfItsStream)
{
    outlineModel(QStringLiteral("#1A\rplain text"), false);
    // A space stands before "text", so the return that the outline reports before P can only come
    // from the insertion.
    const uint64_t at = uint64_t(plainText().indexOf("text"));
    pf::Ref<VXDocumentTextRange> inserted =
        model_->insertAutotitleAtLocation(heading(QStringLiteral("1:0"), QStringLiteral("P")).get(),
                                          VXDocumentTextRange::plainLocation(at).get());
    ASSERT_TRUE(inserted);
    EXPECT_EQ(outline(), "start 1:0 A; return 1:0 P");
    // The answer covers the heading's run alone, without the return that was added before it.
    EXPECT_EQ(inserted->fineRange(), getAutotitleRangeAtOffset(model_->mainTextString(), offsetOf("P")));
}

TEST_F(AutotitleOperationsTest, ReplacingAnAutotitleFixesTheBreakOfItsNewStream)
{
    const struct {
        const char* name;
        QString document;
        const char* title;
        const char* newStream;   // none deletes
        const char* outline;
    } cases[] = {
        {"delete a heading with its break", kOutlineDocument, "B", nullptr,
         "start 0:0 A n1 m1; return 2:0 C; page 0:0 D n2; return 1:0 E"},
        {"return to page break", kOutlineDocument, "B", "0:0",
         "start 0:0 A n1; page 0:0 B m1; return 2:0 C; page 0:0 D n2; return 1:0 E"},
        {"page break to return", kOutlineDocument, "D", "1:0",
         "start 0:0 A n1; return 1:0 B m1; return 2:0 C; return 1:0 D n2; return 1:0 E"},
        {"return to no break", kOutlineDocument, "C", "caption",
         "start 0:0 A n1; return 1:0 B m1; none caption C; page 0:0 D n2; return 1:0 E"},
        {"no break to return", QStringLiteral("#1A\rx#cF\ry"), "F", "2:0", "start 1:0 A; return 2:0 F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outlineModel(c.document);
        const QString before = plainText();
        const auto saved = savedPackage(QStringLiteral("%1-before.tarsin").arg(c.name));
        const uint64_t at = offsetOf(c.title);
        pf::Ref<VXAutotitle> replacement;
        // A row cannot hold the caption stream's real identification, which is known only once
        // outlineModel has run. The word "caption" is exchanged for it here and again in the
        // expected outline. Without a new stream the replacement stays null, which deletes the
        // heading.
        if (c.newStream)
            replacement = heading(QString(c.newStream) == "caption" ? captionStream_ : QString(c.newStream), c.title);
        // Making the location inline says that the autotitle at this offset is meant, not the
        // position in the text.
        pf::Ref<VXDocumentTextRange> answer = model_->replaceAutotitleAtLocationWithAutotitleMarker(
            VXDocumentTextRange::plainLocation(at)->locationByMakingInline(kILT_Autotitle).get(), replacement.get(), nullptr);
        EXPECT_EQ(outline(), QString(c.outline).replace("caption", captionStream_));
        ASSERT_TRUE(answer);
        // The answer follows what is left in the text: the run of the new heading, or an empty
        // range after a deletion. When B is deleted its return goes too, and the mark m1 falls to
        // A's section.
        if (replacement)
            EXPECT_EQ(answer->fineRange(), getAutotitleRangeAtOffset(model_->mainTextString(), offsetOf(c.title)));
        else
            EXPECT_EQ(answer->fineRange().length, 0u);
        undoAll();
        EXPECT_EQ(plainText(), before);
        EXPECT_TRUE(savedPackage(QStringLiteral("%1-after.tarsin").arg(c.name)) == saved);
    }
}

TEST_F(AutotitleOperationsTest, ReferencesFollowAHeadingToItsNewTarget)
{
    outlineModel(QStringLiteral("#1A\rsee &\r"), false);
    const uint64_t reference = offsetOfCharacter(kOutlineReferenceCharacter);
    // Replaces the heading at offset 0 by one with the same stream and title and a new target,
    // then reads the reference again. As the stream and title stay the same, so does the length of
    // the heading, and the offset of the reference taken above stays right.
    auto replace = [&](const QString& target) {
        model_->replaceAutotitleAtLocationWithAutotitleMarker(
            VXDocumentTextRange::plainLocation(0)->locationByMakingInline(kILT_Autotitle).get(),
            heading(QStringLiteral("1:0"), QStringLiteral("A"), target).get(), nullptr);
        return pf::as<VXReference>(model_->mainTextString()->attributeAtIndex(kInlineReferenceKey, reference, nullptr))
            ->xRefTargetID();
    };
    // A heading that had no target takes none over; one that had follows.
    EXPECT_EQ(replace(QStringLiteral("t0")), "t1");
    // The heading named "t0" before this step, which the reference does not, so the reference
    // keeps "t1". Only now do the two share a target, and the next change, from "t1" to "t2",
    // takes the reference along.
    EXPECT_EQ(replace(QStringLiteral("t1")), "t1");
    EXPECT_EQ(replace(QStringLiteral("t2")), "t2");
    EXPECT_EQ(autotitleTitled("A")->xRefTargetID(), "t2");
}

// The reference dialog gives a heading a target identifier by the main
// text's location; kinds it does not know change nothing.
TEST_F(AutotitleOperationsTest, AHeadingIsGivenATargetIdentifierByItsLocation)
{
    outlineModel(QStringLiteral("#1A\rtext\r"), false);
    const VXTextLocation at = VXTextLocationMakePlain(0);
    model_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(7, VXDocumentPart::mainColumnPart().get(), at,
                                                                         QStringLiteral("ignored"));
    EXPECT_TRUE(autotitleTitled("A")->xRefTargetID().isEmpty());
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());

    model_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(1, VXDocumentPart::mainColumnPart().get(), at,
                                                                         QStringLiteral("harbour"));
    EXPECT_EQ(autotitleTitled("A")->xRefTargetID(), "harbour");
    undoAll();
    EXPECT_TRUE(autotitleTitled("A")->xRefTargetID().isEmpty());

    // No heading at the location: nothing happens.
    const QString before = model_->mainTextString()->string();
    // The type is the one that worked above, so only the location, in the middle of body text, can
    // be the reason that nothing changes.
    model_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(
        1, VXDocumentPart::mainColumnPart().get(), VXTextLocationMakePlain(before.indexOf(QStringLiteral("text"))),
        QStringLiteral("t9"));
    EXPECT_EQ(model_->mainTextString()->string(), before);
}

// ---- outline levels of paragraphs ----

class AutotitleLevelOperationsTest : public AutotitleOperationsTest {
protected:
    // Turns automatic indent on and leaves level-1 headings without a page break, so the structure
    // streams used here all ask for a return and a change of level does not change the kind of
    // break.
    pf::Ref<VXTarsinDocumentModel> levelModel(const QString& pattern)
    {
        outlineModel(pattern, false);
        model_->autotitleConfiguration()->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()),
                                                             QStringLiteral("auto-indent"));
        return model_;
    }
    // Marks the paragraph holding `word` as continuing the stream, with the
    // given overrides (negative: none).
    pf::Range continuation(const QString& word, const QString& stream, double indent = -1, double margin = -1)
    {
        // The attributes are put on the text directly and cover the whole paragraph, found by the
        // first occurrence of the word. An indent or margin of 0 counts as an override; only
        // negative values leave the attribute out. The range is returned for the checks that
        // follow.
        pf::MutableAttributedString* text = model_->mainTextString();
        const pf::Range paragraph = rangeOfParagraphAtOffset(text, uint64_t(plainText().indexOf(word)));
        text->addAttributeValueRange(xml_continuation_stream, pf::str(stream), paragraph);
        if (indent >= 0)
            text->addAttributeValueRange(xml_continuation_indent, pf::numDouble(indent), paragraph);
        if (margin >= 0)
            text->addAttributeValueRange(xml_continuation_margin, pf::numDouble(margin), paragraph);
        return paragraph;
    }
};

TEST_F(AutotitleLevelOperationsTest, ASelectionOfHeadingsChangesLevelAndStopsBeforeTheEndOfText)
{
    levelModel(QStringLiteral("#0A\r#0B\r#0C"));
    const uint64_t length = model_->mainTextString()->length();
    // The range leaves out the end-of-text character, and so must the selection that comes back.
    // The length is read again for that check, since headings of another stream may take up a
    // different number of characters.
    pf::Ref<VXDocumentTextRange> selection =
        model_->applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
            VXAutotitleLevelIncrease, QString(), pf::makeRange(0, length - 1));
    EXPECT_EQ(outline(), "start 1:0 A; return 1:0 B; return 1:0 C");
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->fineRange(), pf::makeRange(0, model_->mainTextString()->length() - 1));
    undoAll();
    EXPECT_EQ(outline(), "start 0:0 A; return 0:0 B; return 0:0 C");

    EXPECT_FALSE(model_->applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
        VXAutotitleLevelNone, QString(), pf::makeRange(0, length - 1)));
    // One paragraph answers the selection the step chose.
    selection = model_->applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
        VXAutotitleLevelIncrease, QString(), pf::makeRange(offsetOf("B"), 0));
    EXPECT_EQ(outline(), "start 0:0 A; return 1:0 B; return 0:0 C");
    EXPECT_TRUE(selection);
}

// Each row is run twice on equal documents. First the step for one paragraph is called with the
// type and stream the request should turn into; then the call under test gets the original
// request. Text, outline and continuation stream must agree. For "1:0" with an increase, that
// means making a heading of "2:0"; for "0:0" with a decrease, which has no parent, a reset.
TEST_F(AutotitleLevelOperationsTest, AContinuationParagraphMovesWithinItsStreamsTree)
{
    const struct {
        const char* name;
        const char* stream;   // the paragraph continues it
        int32_t type;
        const char* given;
        int32_t turnedType;   // 0: nothing happens
        const char* turnedStream;
    } cases[] = {
        {"raise to the child stream", "1:0", VXAutotitleLevelIncrease, "", VXAutotitleLevelMakeHeading, "2:0"},
        {"no child stream", "9:0", VXAutotitleLevelIncrease, "", 0, ""},
        {"lower to the parent stream", "1:0", VXAutotitleLevelDecrease, "", VXAutotitleLevelMakeHeading, "0:0"},
        {"no parent: reset", "0:0", VXAutotitleLevelDecrease, "", VXAutotitleLevelReset, ""},
        {"convert to the given stream", "1:0", VXAutotitleLevelConvert, "2:0", VXAutotitleLevelMakeHeading, "2:0"},
        {"reset stays", "1:0", VXAutotitleLevelReset, "", VXAutotitleLevelReset, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the per-paragraph step does with the turned type.
        levelModel(QStringLiteral("#0A\rbody text\rmore"));
        pf::Range paragraph = continuation("body", c.stream, 12);
        QString expected = plainText();
        QString expectedOutline = outline();
        // A turned type of 0 skips the step, so what is recorded below is the untouched document.
        if (c.turnedType)
            model_->applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphNewSelection(
                c.turnedType, c.turnedStream, paragraph, nullptr);
        expected = plainText();
        expectedOutline = outline();
        // Held in a Ref because the next levelModel call replaces model_, and with it the text
        // that this attribute belongs to.
        pf::Ref<pf::Object> expectedStream(
            model_->mainTextString()->attributeAtIndex(xml_continuation_stream, paragraph.location, nullptr));

        levelModel(QStringLiteral("#0A\rbody text\rmore"));
        paragraph = continuation("body", c.stream, 12);
        const QString before = plainText();
        // The range is a mere cursor position one character into the paragraph, which must be
        // enough to select the whole of it.
        pf::Ref<VXDocumentTextRange> selection =
            model_->applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
                c.type, c.given, pf::makeRange(paragraph.location + 1, 0));
        EXPECT_EQ(plainText(), expected);
        EXPECT_EQ(outline(), expectedOutline);
        EXPECT_TRUE(pf::isEqual(
            model_->mainTextString()->attributeAtIndex(xml_continuation_stream, paragraph.location, nullptr),
            expectedStream.get()));
        if (!c.turnedType) {
            EXPECT_FALSE(selection);
            EXPECT_EQ(plainText(), before);
            EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
        }
    }
}

TEST_F(AutotitleLevelOperationsTest, ContinuationOverridesMoveIntoTheirStream)
{
    levelModel(QStringLiteral("#1A\rbody text\rmore"));
    VXAutotitleStream* stream = model_->autotitleConfiguration()->streamWithIdentification(QStringLiteral("1:0"));
    const double margin = stream->continuationParagraphMargin();
    // Makes sure that the override of 10 differs from the stream's own indent; otherwise the check
    // after the operation would pass without anything having happened.
    ASSERT_NE(stream->continuationParagraphIndent(), 10.0);
    const pf::Range paragraph = continuation("body", QStringLiteral("1:0"), 10);

    // Only three characters inside the paragraph are given, but the loop below expects the
    // override to be gone from every character of it, while the stream name stays.
    model_->applyContinuationOverridesOnSetupWithDocumentMainRange(pf::makeRange(paragraph.location + 2, 3));
    // The stream is looked up again, as the pointer from before the change need not be the one the
    // configuration holds now.
    stream = model_->autotitleConfiguration()->streamWithIdentification(QStringLiteral("1:0"));
    EXPECT_EQ(stream->continuationParagraphIndent(), 10.0);
    // The paragraph has no margin override, so the stream's margin must stay as it was.
    EXPECT_EQ(stream->continuationParagraphMargin(), margin);
    const pf::AttributedString* text = model_->mainTextString();
    for (uint64_t offset = paragraph.location; offset < pf::maxRange(paragraph); ++offset) {
        EXPECT_FALSE(text->attributeAtIndex(xml_continuation_indent, offset, nullptr));
        EXPECT_EQ(pf::stringValue(text->attributeAtIndex(xml_continuation_stream, offset, nullptr)), "1:0");
    }
    undoAll();
    // Undo has to reverse both halves: the stream gets its indent of 36 back and the paragraph its
    // override of 10. That override was set directly on the text by the test, so it survives
    // undoAll.
    EXPECT_EQ(model_->autotitleConfiguration()->streamWithIdentification(QStringLiteral("1:0"))->continuationParagraphIndent(),
              36.0);
    EXPECT_EQ(pf::doubleValue(model_->mainTextString()->attributeAtIndex(xml_continuation_indent, paragraph.location, nullptr)),
              10.0);
}

TEST_F(AutotitleLevelOperationsTest, OverridesThatChangeNothingOrNameNoStreamAreLeftAlone)
{
    VXHeadlessInterfaceServices services;
    VXInterfaceServices::setShared(&services);
    levelModel(QStringLiteral("#1A\rbody text\rplain\rmore"));
    const double indent = model_->autotitleConfiguration()->streamWithIdentification("1:0")->continuationParagraphIndent();
    // Three kinds of paragraph are compared: this one has an override equal to its stream's
    // indent, "plain" continues no stream, and "more" names a stream that the configuration does
    // not have.
    const pf::Range equal = continuation("body", QStringLiteral("1:0"), indent);
    const pf::Range gone = continuation("more", QStringLiteral("gone"), 5);
    const QString before = plainText();

    model_->applyContinuationOverridesOnSetupWithDocumentMainRange(pf::makeRange(equal.location, 0));
    model_->applyContinuationOverridesOnSetupWithDocumentMainRange(pf::makeRange(plainText().indexOf("plain"), 0));
    // The first two cases pass silently; only the unknown stream is answered with a beep, one in
    // all.
    EXPECT_EQ(services.beeps(), 0);
    model_->applyContinuationOverridesOnSetupWithDocumentMainRange(pf::makeRange(gone.location, 0));
    EXPECT_EQ(services.beeps(), 1);
    // The services object lives on this function's stack, so it must be unregistered before the
    // function ends. The checks up to here are all EXPECTs, which do not leave the function early.
    VXInterfaceServices::setShared(nullptr);
    model_->undoManager()->closeAllOpenGroups();
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
    EXPECT_EQ(pf::doubleValue(model_->mainTextString()->attributeAtIndex(xml_continuation_indent, equal.location, nullptr)),
              indent);

    // Removing overrides works even where the stream is unknown: the indent goes, but the
    // paragraph keeps naming "gone". The position is again a cursor inside the paragraph.
    model_->removeContinuationOverridesOnDocumentMainRange(pf::makeRange(gone.location + 1, 0));
    EXPECT_FALSE(model_->mainTextString()->attributeAtIndex(xml_continuation_indent, gone.location, nullptr));
    EXPECT_EQ(pf::stringValue(model_->mainTextString()->attributeAtIndex(xml_continuation_stream, gone.location, nullptr)),
              "gone");
    EXPECT_EQ(plainText(), before);
}
