// Keeping a text part's inline objects consistent from its wrapper:
// inserting autotitles with the break their stream asks for, applying
// autotitle changes, references following their targets, notes leaving a
// stream, and outline levels of a heading's paragraph. Each edit undoes to
// a deeply equal text; tracked insertions carry their author.

#include "foundation/services/VXServiceSlot.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/tests/AutotitleTextTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "structures/objects/VXReference.h"
#include "text/editing/VXString.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/crossrefs/VXXRefTargetServices.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/String.h"

#include <optional>
#include <functional>

using namespace autotitletexttest;

namespace {

// References to "x1" become as long as the autotitle's title; nothing else
// is known.
class TitleLengthXRefServices : public VXXRefTargetServices {
public:
    // Hands out the autotitle itself as the info object, so the length calculation below can cast
    // it back and read the title. The const_cast is needed only because the Ref holds a non-const
    // object; nothing here modifies the autotitle.
    pf::Ref<pf::Object> kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const override
    {
        return pf::Ref<pf::Object>(const_cast<VXAutotitle*>(autotitle));
    }
    std::optional<uint64_t> calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
        const pf::Object* info, const VXReferenceFormat*, const VXAutotitleConfiguration*) const override
    {
        auto* autotitle = pf::as<VXAutotitle>(info);
        if (!autotitle)
            return std::nullopt;
        // The attributed title is one character longer than its visible words, so that one is left
        // out: "Abc" yields 3, which is why a reference of length 6 shrinks by 3 in the tests
        // below.
        return autotitle->attributedTitle()->length() - 1;
    }
};

// Builds the inline text of one reference, a run of `length` reference characters. Each call
// generates a new unique ID, so two neighbouring runs with the same target and length still belong
// to two different references.
pf::Ref<pf::AttributedString> referenceRun(const QString& target, uint64_t length)
{
    return VXReference::initWithTargetIDFormatUniqueIDModelStringLength(target, nullptr, VXReference::generateReferenceUniqueID(), length)
        ->modelString(structurestest::plainCharacters().get());
}

// Joins the pieces as they are and adds no end-of-text character. The last piece therefore has to
// bring it, which is why callers finish with a textOf() piece and use styledText() for those
// before it.
pf::Ref<pf::MutableAttributedString> maintenanceText(std::initializer_list<pf::Ref<pf::AttributedString>> pieces)
{
    auto text = pf::MutableAttributedString::create();
    for (const auto& piece : pieces)
        text->appendAttributedString(piece.get());
    return text;
}

class TextPartMaintenance : public ::testing::Test {
protected:
    // The index given here is the first number of a stream identification, so index 1 governs
    // titles in "1:0" and index 2 those in "2:0". Nothing is set for index 0, whose titles the
    // tests use where the break before them is not the point.
    TextPartMaintenance()
    {
        // Stream 1:0 wants a page-style break before its titles, 2:0 none.
        configuration_->setStreamAttributeForKeyInStreamIndex(
            pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(5)),
            VXAutotitleInsertionPrefix, 1);
        configuration_->setStreamAttributeForKeyInStreamIndex(
            pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(0)),
            VXAutotitleInsertionPrefix, 2);
    }
    // The wrapper takes the text without copying it, so edits change the caller's object in place.
    // Whoever wants to compare with the earlier state must copy the text before calling this.
    pf::Ref<VXString> wrap(const pf::Ref<pf::MutableAttributedString>& text)
    {
        auto wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            text.get(), undo_.get(), false, false);
        wrapper->registerClient(&client_);
        return wrapper;
    }
    // Undoes until nothing is left, so an edit that registered several groups is taken back
    // completely. This also leaves the shared undo manager empty for the next case of a loop.
    void undoAll()
    {
        // Groups the edit may have left open are closed first, so that their actions are part of
        // what gets undone.
        undo_->closeAllOpenGroups();
        while (undo_->undoManager()->canUndo())
            undo_->undo();
    }
    // Inserts with the fixture's configuration and reports length changes to lengths_. The base
    // location is 0, so the ranges in the notices equal positions in the string. The result is the
    // range of the title's own run, or one with location NotFound if the range lies outside the
    // text.
    pf::Range insert(VXString* string, VXAutotitle* autotitle, pf::Range range, bool mention = false,
                     VXChangeAuthor* author = nullptr)
    {
        return insertAutotitleAsMentionAtRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
            string, autotitle, mention, range, VXDocumentTextRange::plainLocation(0).get(), &lengths_, configuration_.get(),
            author, false);
    }

    pf::Ref<VXAutotitleConfiguration> configuration_ =
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    texttest::RecordingClient client_;
    LengthNoticeRecorder lengths_;
};

} // namespace

// Runs unrelated edits through one procedure: copy the text, edit it, require a difference, undo
// everything and compare deeply. A new kind of edit is covered by adding a row to the table.
TEST_F(TextPartMaintenance, EachEditUndoesToADeeplyEqualText)
{
    TitleLengthXRefServices services;
    // The scope keeps a pointer to services, so services is declared first and is destroyed after
    // it. The optional lets the test end the scope by hand before the function returns.
    std::optional<VXServiceScope<VXXRefTargetServices>> servicesScope(std::in_place, &services);
    auto stream = VXNoteStream::initWithNameNoteStyle("F", VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                                                "F", VXCharacterStyle::defaultCharacterStyle(),
                                                                VXParagraphStyle::defaultParagraphStyle())
                                                                .get());
    auto note = VXNote::initWithTextStreamRuntimeID(structurestest::styledText("n" + eotString()).get(), stream.get(), 0);
    struct Case {
        const char* name;
        // A function rather than a finished text, because the edit changes the wrapped text in
        // place and each case needs one of its own.
        std::function<pf::Ref<pf::MutableAttributedString>()> text;
        std::function<void(VXString*)> edit;
    };
    // The two title insertions replace "cd", the range {3, 2} of "ab\rcd", and their stream also
    // asks for a stronger break than the return at offset 2. Undo thus has to restore both the
    // selection and the return.
    const Case cases[] = {
        {"insert a title", [] { return textOf({"ab\rcd"}); },
         [&](VXString* s) { insert(s, titled("1:0", "T", 4).get(), {3, 2}); }},
        {"insert a tracked title", [] { return textOf({"ab\rcd"}); },
         [&](VXString* s) { insert(s, titled("1:0", "T", 4).get(), {3, 2}, false, changestest::author("Dana").get()); }},
        {"insert a mention", [] { return textOf({"see "}); },
         [&](VXString* s) { insert(s, titled("0:0", "T", 4).get(), {4, 0}, true); }},
        {"pasted titles get their break", [] { return textOf({"ab", titled("1:0", "T", 4), "c"}); },
         [&](VXString* s) {
             // The title is already in the text, as after a paste, and lacks the break that stream
             // 1:0 asks for. The range spans the whole string including its end-of-text character.
             postProcessInsertedAutotitlesInRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
                 s, {0, s->length()}, VXDocumentTextRange::plainLocation(0).get(), nullptr, configuration_.get(), nullptr, false);
         }},
        {"delete a stream", [] { return textOf({"ab\r", titled("0:0", "T", 4), "c"}); },
         [&](VXString* s) {
             VXAutotitleStreamChangeDescription::Values values;
             values.type = VXAutotitleStreamChangeDescription::Delete;
             values.originalStreamIdentification = "0:0";
             // The changes are keyed by the identification of the stream they apply to. The text
             // model's setter, used in the last test, takes a plain array instead.
             auto changes = pf::Dictionary::withStringKeys({{"0:0", VXAutotitleStreamChangeDescription::initWithValues(values)}});
             applyAutotitleChangesAutotitleConfigurationLengthChangeClient(s, changes.get(), configuration_.get(), nullptr);
         }},
        {"retarget references", [] { return maintenanceText({structurestest::styledText("a"), referenceRun("x1", 4), textOf({"b"})}); },
         [&](VXString* s) { changeXRefTargetIDsFromTo(s, "x1", "x2"); }},
        {"reference lengths", [] { return maintenanceText({structurestest::styledText("a"), referenceRun("x1", 4), textOf({"b"})}); },
         [&](VXString* s) {
             // The key is the target ID stored in the reference, the value the autotitle it now
             // resolves to. "Longer title" has 12 characters, so the reference grows from 4 to 12;
             // the 4 given here is the length of the title's own run and plays no part.
             auto targets = pf::Dictionary::withStringKeys({{"x1", titled("0:0", "Longer title", 4)}});
             updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(s, targets.get(), configuration_.get(), nullptr);
         }},
        {"delete notes", [&] { return maintenanceText({structurestest::styledText("a"), note->modelString(structurestest::plainCharacters().get()), textOf({"b"})}); },
         [&](VXString* s) {
             // A null replacement stream means that notes of the listed streams are deleted rather
             // than moved.
             replaceNoteStreamsFromWithStreamLengthChangeClient(s, pf::Set::withObjects({stream}).get(), nullptr, nullptr);
         }},
        {"raise a heading", [] { return textOf({"ab\r", titled("0:0", "Intro", 4), "\rc"}); },
         [&](VXString* s) {
             // The heading's paragraph in full: it starts after "ab\r" at 3 and holds the title's
             // 4 characters plus the closing return, hence length 5.
             pf::Range paragraph{3, 5};
             applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
                 s, VXAutotitleLevelIncrease, QString(), &paragraph, configuration_.get(), nullptr, nullptr, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        auto text = c.text();
        // Taken before wrap(), since the wrapper works on the text itself and a later copy would
        // already contain the edit.
        auto before = pf::dynamicCast<pf::AttributedString>(text->copy());
        auto string = wrap(text);
        c.edit(string.get());
        // Without this check an edit that does nothing would pass, because undoing nothing also
        // gives an equal text.
        EXPECT_FALSE(deeplyEqualTexts(string->attributedString(), before.get())) << c.name << ": nothing changed";
        undoAll();
        EXPECT_TRUE(deeplyEqualTexts(string->attributedString(), before.get()))
            << c.name << ": " << string->getString().toStdString();
    }
    servicesScope.reset();
}

// Checks what happens to the character before an inserted title: it is exchanged, kept, or a break
// is added, depending on the stream's wish and on what already stands there.
TEST_F(TextPartMaintenance, InsertedTitlesStandAfterTheBreakTheirStreamAsksFor)
{
    const QChar pageStyleBreak(VXPageStyleBreakCharacter);
    // In "ab\rcd" with {3, 0} the return at offset 2 is exchanged for the page-style break, while
    // in "abcd" with {2, 0} the break is added. The selection {3, 3} in "ab\rcd\ref" covers "cd"
    // and the return at 5, yet that return survives, so "ef" stays a paragraph of its own.
    const struct {
        const char* name;
        QString text;
        const char* stream;
        pf::Range range;
        QString expected;   // "#" stands for the title's run
    } cases[] = {
        {"a return becomes the stronger break", "ab\rcd", "1:0", {3, 0}, QStringLiteral("ab") + pageStyleBreak + "#cd"},
        {"a break as strong stays", QStringLiteral("ab") + pageStyleBreak + "cd", "1:0", {3, 0}, QStringLiteral("ab") + pageStyleBreak + "#cd"},
        {"plain text gets the break", "abcd", "1:0", {2, 0}, QStringLiteral("ab") + pageStyleBreak + "#cd"},
        {"a stream without prefix adds nothing", "abcd", "2:0", {2, 0}, "ab#cd"},
        {"a selection keeps its paragraph break", "ab\rcd\ref", "2:0", {3, 3}, "ab\r#\ref"},
        {"a break at offset 0 is not replaced", "\rcd", "1:0", {1, 0}, "\r#cd"},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so the captured lines stem from this insertion alone.
        LogCapture log;
        auto autotitle = titled(c.stream, "T", 4);
        auto string = wrap(textOf({c.text}));
        const pf::Range run = insert(string.get(), autotitle.get(), c.range);
        QString shown = string->getString();
        // Each title here occupies exactly 4 autotitle characters, so every group of four turns
        // into one "#". A title built with another length would not match the expected strings.
        shown.replace(QString(4, QChar(VXAutotitleCharacter)), QStringLiteral("#"));
        EXPECT_EQ(shown, c.expected + eotString()) << c.name;
        // The returned range leaves out the break: in "plain text gets the break" five characters
        // are inserted, but the run counts 4 and starts at the title.
        EXPECT_EQ(run.length, 4u) << c.name;
        // Compares pointers: the text must hold the very autotitle that was passed in.
        EXPECT_EQ(string->attributedString()->attributeAtIndex(kInlineAutotitleKey, run.location, nullptr), autotitle.get())
            << c.name;
        // Picks out the one case whose return stands at offset 0. There the return is kept despite
        // the stream's wish, and the log has to say so.
        if (c.range.location == 1 && c.text.startsWith('\r')) {
            // ASSERT rather than EXPECT, because the next line reads the first entry and must not
            // run on an empty list.
            ASSERT_EQ(log.lines().size(), 1) << c.name;
            EXPECT_TRUE(log.lines()[0].contains("no character before the break at offset 0")) << c.name;
        }
    }
    // Before a title whose stream asks for a break: when that break is not
    // what stands before it, the title in place gets it back after the new
    // one, so the two never share a paragraph.
    const struct {
        const char* name;
        QString before;
        QString expected;
    } beforeTitles[] = {
        {"its own break before it: the new title goes before that break", QString(pageStyleBreak),
         QStringLiteral("#") + pageStyleBreak + "#"},
        {"another break before it", "\r", QStringLiteral("\r#") + pageStyleBreak + "#"},
        {"a page break before it", QString(QChar(VXPageBreakCharacter)),
         QString(QChar(VXPageBreakCharacter)) + "#" + pageStyleBreak + "#"},
    };
    for (const auto& c : beforeTitles) {
        auto string = wrap(textOf({QStringLiteral("ab") + c.before, titled("1:0", "E", 4)}));
        // The offset lies directly behind the break and before the title "E": 2 for "ab" plus the
        // break's length. With E's own break there, the new title still ends up at offset 2, ahead
        // of that break, so E keeps it.
        insert(string.get(), titled("2:0", "N", 4).get(), {2 + uint64_t(c.before.size()), 0});
        QString shown = string->getString();
        shown.replace(QString(4, QChar(VXAutotitleCharacter)), QStringLiteral("#"));
        EXPECT_EQ(shown, QStringLiteral("ab") + c.expected + eotString()) << c.name;
    }
    LogCapture log;
    // "ab" plus the end-of-text character makes a length of 3, so location 9 is out of range. The
    // insertion must then refuse: NotFound as location, an unchanged text and one log line.
    auto string = wrap(textOf({"ab"}));
    EXPECT_EQ(insert(string.get(), titled("1:0", "T", 4).get(), {9, 0}).location, pf::NotFound);
    EXPECT_EQ(string->getString(), QStringLiteral("ab") + eotString());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith(": range {9, 0} outside a text of 3")) << log.lines()[0].toStdString();
}

TEST_F(TextPartMaintenance, ATrackedInsertionCarriesItsAuthorAndNotifiesOnce)
{
    auto dana = changestest::author("Dana");
    auto string = wrap(textOf({"abcd"}));
    const pf::Range run = insert(string.get(), titled("2:0", "T", 4).get(), {2, 0}, false, dana.get());
    auto* record = pf::as<VXCharacterInsertionDeletion>(
        string->attributedString()->attributeAtIndex(kCharacterInsertionKey, run.location, nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->author(), dana.get());
    // Title and insertion record reach the client as one change, not as two.
    EXPECT_EQ(client_.changes.size(), 1u);
    // A notice pairs the range before the change with the difference in length: nothing at offset
    // 2 became 4 characters.
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{2, 0}, 4}}));
}

TEST_F(TextPartMaintenance, ReferencesFollowTheirTargets)
{
    TitleLengthXRefServices services;
    std::optional<VXServiceScope<VXXRefTargetServices>> servicesScope(std::in_place, &services);
    // Two references right behind each other: the first one shrinks, and
    // the second must still be found.
    auto string = wrap(maintenanceText({referenceRun("x1", 6), referenceRun("x1", 6), textOf({"z"})}));
    auto targets = pf::Dictionary::withStringKeys({{"x1", titled("0:0", "Abc", 4)}});
    updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(string.get(), targets.get(), configuration_.get(),
                                                                       &lengths_);
    EXPECT_EQ(string->getString(), QString(6, QChar(VXReferenceCharacter)) + "z" + eotString());
    // The ranges refer to the text as it stands at that moment. The second reference began at 6,
    // but the first had already shrunk by 3, so it is reported at 3.
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{0, 6}, -3}, {{3, 6}, -3}}));
    EXPECT_EQ(client_.changes.size(), 1u);   // one notification for the whole update

    // Nothing to change: no bracket, nobody told.
    updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(string.get(), targets.get(), configuration_.get(),
                                                                       &lengths_);
    // Both references already have length 3, so the repeated update must leave the count at 1.
    EXPECT_EQ(client_.changes.size(), 1u);

    // A null ID as the new target is ignored: no change is reported, and the references keep "x1",
    // which the next call relies on to find them.
    changeXRefTargetIDsFromTo(string.get(), "x1", QString());
    EXPECT_EQ(client_.changes.size(), 1u);
    changeXRefTargetIDsFromTo(string.get(), "x1", "x9");
    // Each reference is 3 characters long by now, so index 3 is the start of the second one.
    // Looking there shows that retargeting does not stop after the first match.
    auto* moved = pf::as<VXReference>(string->attributedString()->attributeAtIndex(kInlineReferenceKey, 3, nullptr));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->xRefTargetID(), "x9");
    servicesScope.reset();
}

// Covers both outcomes of one function: with no replacement stream the notes vanish from the text,
// with one they stay in place and change their stream.
TEST_F(TextPartMaintenance, NotesOfAStreamAreDeletedOrMoved)
{
    auto style = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle("F", VXCharacterStyle::defaultCharacterStyle(),
                                                                              VXParagraphStyle::defaultParagraphStyle());
    // Both streams share one style, so they differ only as streams and in their names.
    auto footnotes = VXNoteStream::initWithNameNoteStyle("F", style.get());
    auto endnotes = VXNoteStream::initWithNameNoteStyle("E", style.get());
    auto noteIn = [](VXNoteStream* s) {
        return VXNote::initWithTextStreamRuntimeID(structurestest::styledText("n" + eotString()).get(), s, 0)
            ->modelString(structurestest::plainCharacters().get());
    };
    // The notes sit at 0, 2 and 3, one character each, with the footnotes at 0 and 3. Once the
    // first is gone the other has moved to 2, which is where the second notice reports it.
    auto text = maintenanceText({noteIn(footnotes.get()), structurestest::styledText("a"), noteIn(endnotes.get()),
                        noteIn(footnotes.get()), textOf({"b"})});
    auto string = wrap(text);
    replaceNoteStreamsFromWithStreamLengthChangeClient(string.get(), pf::Set::withObjects({footnotes}).get(), nullptr,
                                                       &lengths_);
    EXPECT_EQ(string->getString(), QStringLiteral("a") + QChar(VXNoteCharacter) + "b" + eotString());
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{0, 1}, -1}, {{2, 1}, -1}}));

    // Holds its own reference to the note, so the object can still be examined after the edit
    // whatever the text does with it.
    auto moved = pf::Ref<VXNote>(pf::as<VXNote>(string->attributedString()->attributeAtIndex(kInlineNoteKey, 1, nullptr)));
    ASSERT_TRUE(moved);
    replaceNoteStreamsFromWithStreamLengthChangeClient(string.get(), pf::Set::withObjects({endnotes}).get(), footnotes.get(),
                                                       &lengths_);
    // The note found before the call now reports the new stream, so the object itself was changed.
    // The length stays 4: "a", the note, "b" and the end-of-text character.
    EXPECT_EQ(moved->stream().get(), footnotes.get());
    EXPECT_EQ(string->length(), 4u);
}

// Runs a stream deletion through the text model instead of calling the maintenance function
// directly. The applier and the delegate are set globally, so the test has to clear both at its
// end; it uses only EXPECT checks, so a failed one does not skip that.
TEST_F(TextPartMaintenance, TheTextModelAppliesConfigurationChangesThroughTheInstalledApplier)
{
    VXInstallAutotitleChangeApplier();
    structurestest::TextModelEditDelegate delegate;
    VXEditGlobalDelegateManager::setDelegate(&delegate);
    auto set = structurestest::textModelStyleSet();
    auto text = textOf({"ab\r", titled("0:0", "T", 4), "c"});
    auto before = pf::dynamicCast<pf::AttributedString>(text->copy());
    auto model = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), nullptr, configuration_, set.get(), nullptr, nullptr, nullptr, nullptr, 0);
    structurestest::CountingTextModelController controller;
    // The model gets the fixture's undo manager, which is what lets undoAll() take its edit back.
    model->setControllerUndoManager(&controller, undo_.get());
    VXAutotitleStreamChangeDescription::Values values;
    values.type = VXAutotitleStreamChangeDescription::Delete;
    values.originalStreamIdentification = "0:0";
    auto changes = pf::Array::withObjects({VXAutotitleStreamChangeDescription::initWithValues(values)});
    // The configuration is the one the model already has; what drives the edit is the list of
    // changes.
    model->setAutotitleConfigurationChangesLengthChangeClient(configuration_.get(), changes.get(), &lengths_);
    EXPECT_EQ(model->textWrapper()->getString(), QStringLiteral("ab\rc") + eotString());
    // The title's 4 characters start at 3, right after "ab\r". The return before them is not part
    // of the deletion.
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{3, 4}, -4}}));
    undoAll();
    EXPECT_TRUE(deeplyEqualTexts(model->textWrapper()->attributedString(), before.get()));
    VXEditableTextModel::setAutotitleChangeApplier(nullptr);
    // The delegate is a local variable, so the global pointer to it must be cleared before the
    // function returns.
    VXEditGlobalDelegateManager::setDelegate(nullptr);
}
