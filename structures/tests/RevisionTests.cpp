// Tracked changes over whole texts and single revisions: display modes over
// texts with changes in every kind of nested text, accepting and rejecting
// everything at once (from shown and from packed changes), accepting and
// rejecting one revision of each type with undo, and the queries around them.
// Each text is built three ways from one description (tracked, as accepted,
// as rejected), so the expected texts are made directly, not by the code
// under test.

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "text/editing/VXString.h"
#include "structure-operations/revisions/VXStringRevisions.h"
#include "structures/objects/VXTextBox.h"
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"
#include "structure-operations/revisions/VXTrackedChangeQueries.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace changestest;

namespace {

// A text is built for one outcome from the start. The same chain of builder calls, run once for
// each value, gives the tracked text and the two texts it should settle into.
enum class RevisionOutcome { Tracked, Accepted, Rejected };

QString revisionEOT()
{
    return QString(QChar(char16_t(0x0003)));
}

// Unchanged, inserted and deleted runs all carry this size, so in the texts made from them a
// marked run differs from its neighbours by the mark alone.
pf::Ref<pf::Dictionary> revisionPlain()
{
    return attrs({{kCharacterMainSizeKey, pf::num(12)}});
}

// Appends pieces of text as they stand in the tracked text, or as accepting
// or rejecting everything leaves them.
class RevisionTextBuilder {
public:
    explicit RevisionTextBuilder(RevisionOutcome outcome) : outcome_(outcome) {}

    // The other appending methods end here or append nothing, and each returns the builder, so
    // calls can be chained in text order.
    RevisionTextBuilder& plain(const QString& characters, const pf::Ref<pf::Dictionary>& attributes = revisionPlain())
    {
        text_->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
        return *this;
    }
    RevisionTextBuilder& inserted(const QString& characters, bool isReplace = false)
    {
        return marked(characters, VXCharacterInsertionDeletionTypeInsertion, isReplace, RevisionOutcome::Accepted);
    }
    RevisionTextBuilder& deleted(const QString& characters, bool isReplace = false)
    {
        return marked(characters, VXCharacterInsertionDeletionTypeDeletion, isReplace, RevisionOutcome::Rejected);
    }
    // Characters whose size a tracked change set from `before` to `after`.
    RevisionTextBuilder& resized(const QString& characters, int before, int after)
    {
        // Rejecting leaves the old size; accepted and tracked texts both show the new one. For
        // resized("big", 12, 20) that is 12 when rejected and 20 otherwise. The characters stay in
        // every outcome, so later offsets do not shift.
        auto attributes = attrs({{kCharacterMainSizeKey, pf::num(outcome_ == RevisionOutcome::Rejected ? before : after)}});
        if (outcome_ == RevisionOutcome::Tracked)
            attributes = attrs({{kCharacterMainSizeKey, pf::num(after)},
                                {kCharacterAttributesChangeKey,
                                 VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(
                                     dana_.get(), 1, attrs({{kCharacterMainSizeKey, pf::num(before)}}).get())}});
        return plain(characters, attributes);
    }
    // One character carrying an object.
    RevisionTextBuilder& object(char16_t placeholder, const QString& key, const pf::Ref<pf::Object>& value)
    {
        // The object is added to a copy of the plain attributes, so its placeholder has the same
        // size as the text around it.
        auto attributes = revisionPlain()->mutableCopy();
        attributes->setObjectForKey(value, key);
        return plain(QString(QChar(placeholder)), attributes);
    }
    RevisionTextBuilder& end() { return plain(revisionEOT()); }
    // This hands out the builder's own string, not a copy: appending through it and then calling
    // end() extends the same text. The reference also keeps the string alive when the builder is a
    // temporary.
    pf::Ref<pf::MutableAttributedString> text() const { return text_; }

    // Insertions are Dana's and deletions Omar's, and their time stamps are constants. Two builds
    // of one description therefore compare equal. The authors are public because one test makes a
    // deletion by hand.
    pf::Ref<VXChangeAuthor> dana_ = author("Dana");
    pf::Ref<VXChangeAuthor> omar_ = author("Omar", 1, 2);

private:
    RevisionTextBuilder& marked(const QString& characters, VXCharacterInsertionDeletionType type, bool isReplace,
                                RevisionOutcome keptBy)
    {
        // Only the tracked text gets a record. It is stored under the insertion or the deletion
        // key to match its type, with the author chosen the same way.
        if (outcome_ == RevisionOutcome::Tracked) {
            const QString& key =
                type == VXCharacterInsertionDeletionTypeInsertion ? kCharacterInsertionKey : kCharacterDeletionKey;
            auto record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                type, isReplace, type == VXCharacterInsertionDeletionTypeInsertion ? dana_.get() : omar_.get(), 2);
            auto attributes = revisionPlain()->mutableCopy();
            attributes->setObjectForKey(record, key);
            return plain(characters, attributes);
        }
        // Without tracking, the characters are either appended plain or left out. After
        // plain("ab"), inserted("cd") gives "abcd" when accepted and "ab" when rejected;
        // deleted("cd") gives the reverse.
        return outcome_ == keptBy ? plain(characters) : *this;
    }

    RevisionOutcome outcome_;
    pf::Ref<pf::MutableAttributedString> text_ = pf::MutableAttributedString::create();
};

// The identifier is fixed so that notes from separate builds match, and so that a test can address
// the note through a note pointer.
constexpr uint64_t kRevisionNoteID = 7001;

// A main text with changes of its own and in a note, a table cell, an inline
// text box, a header override and a floating text box.
pf::Ref<pf::MutableAttributedString> nestedRevisionText(RevisionOutcome outcome)
{
    // A nested text is built for the same outcome as the main text and closed with an end-of-text
    // character, so accepting the whole must settle each of them too.
    auto nested = [outcome](const std::function<void(RevisionTextBuilder&)>& fill) {
        RevisionTextBuilder b(outcome);
        fill(b);
        return b.end().text();
    };
    // This text is "abcc" when tracked, "ab" when accepted and "acc" when rejected, not counting
    // the end-of-text character.
    auto noteText = nested([](RevisionTextBuilder& b) { b.plain("a").inserted("b").deleted("cc"); });
    auto cellText = nested([](RevisionTextBuilder& b) { b.plain("x").deleted("yy").inserted("z"); });
    auto boxText = nested([](RevisionTextBuilder& b) { b.inserted("ii").plain("w"); });
    auto headerText = nested([](RevisionTextBuilder& b) { b.plain("h").deleted("d"); });
    auto floatingText = nested([](RevisionTextBuilder& b) { b.plain("f").inserted("gg"); });
    // Shown texts of inline objects end without an end-of-text character.
    auto inlineText = [outcome](const std::function<void(RevisionTextBuilder&)>& fill) {
        RevisionTextBuilder b(outcome);
        fill(b);
        return b.text();
    };
    auto linkText = inlineText([](RevisionTextBuilder& b) { b.plain("l").inserted("kk"); });
    auto citationText = inlineText([](RevisionTextBuilder& b) { b.plain("c").deleted("dd"); });

    // The stream is static so that the notes of all builds share one object. The tracked, accepted
    // and rejected texts then cannot differ by their stream. The table definition below is static
    // in the same way.
    static auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), stream.get(), kRevisionNoteID);
    static auto definition = tabletest::makeDefinition(nullptr);
    auto table = tabletest::makeTable(definition, {50}, {{{20}, {{tabletest::rect(0, 0, 1, 1), "", cellText}}}});
    auto box = VXTextBox::initWithTextFrameSize(boxText.get(), pf::Size{10, 10});
    auto floating = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            VXTextBox::initWithTextFrameSize(floatingText.get(), pf::Size{10, 10}), "FE-1", 0, pf::Point{0, 0})});

    RevisionTextBuilder main(outcome);
    // In the tracked text "Keep " starts at 0, "new " at 5, "old " at 9, "big" at 13 and the
    // paragraph end is at 16, so the note follows at 17. The length test relies on the 9.
    main.plain("Keep ").inserted("new ").deleted("old ").resized("big", 12, 20).plain("\r");
    // The note, the table and the box must stay next to each other in this order, because
    // shownRevisionCharacters finds the note and then looks one and two characters further on.
    main.object(0xF600, kInlineNoteKey, note);
    main.object(0xF401, kInlineTableRowGroupKey, table.front());
    main.object(0xFFFC, kInlineElementObjectKey, box);
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(linkText.get(), "https://example.org",
                                                                                      true, 7002);
    // A link, like the citation after it, brings its own model string, which may be longer than
    // one character, so it is appended as text and not through object().
    main.text()->appendAttributedString(link->modelString(revisionPlain().get()).get());
    main.text()->appendAttributedString(
        VXExternalCitation::initWithTempCitation(citationText.get())->modelString(revisionPlain().get()).get());
    main.end();
    auto text = main.text();
    // The range is measured after the end-of-text character has been added, so the header override
    // and the floating elements cover every character and can be read at index 0.
    const pf::Range whole = pf::makeRange(0, text->length());
    text->addAttributeValueRange(QStringLiteral("oddHeaderTextOverride"), headerText, whole);
    text->addAttributeValueRange(kFloatingElementsKey, floating, whole);
    return text;
}

// The shown characters of the text and of its nested texts, in a fixed
// order; a packed change shows as "•".
QString shownRevisionCharacters(const pf::AttributedString* s)
{
    // The end-of-text character is skipped, so nested texts that end with one and inline texts
    // that do not are written the same way in the expected strings.
    auto shown = [](const pf::AttributedString* text) {
        QString out;
        for (QChar c : text->string()) {
            switch (c.unicode()) {
            case 0x0003: break;
            case 0xF40E: out += QChar(0x2022); break;
            case 0xF600: out += 'N'; break;
            case 0xF401: out += 'T'; break;
            case 0xFFFC: out += 'B'; break;
            // A link or citation shows as one letter, however long its run.
            case 0xF702: if (!out.endsWith('L')) out += 'L'; break;
            case 0xF6FE: if (!out.endsWith('C')) out += 'C'; break;
            case '\r': out += '/'; break;
            default: out += c;
            }
        }
        return out;
    };
    auto attribute = [s](const QString& key) { return s->attributeAtIndex(key, 0, nullptr); };
    // The place is searched for because packing moves it: with "old " packed into one placeholder
    // the note stands at 14 instead of 17. The text must hold all the nested objects, since the
    // pointers below are used without a check.
    const uint64_t noteAt = uint64_t(s->string().indexOf(QChar(0xF600)));
    auto* note = pf::as<VXNote>(s->attributeAtIndex(kInlineNoteKey, noteAt, nullptr));
    auto* rowGroup = pf::as<VXNewTableRowGroup>(s->attributeAtIndex(kInlineTableRowGroupKey, noteAt + 1, nullptr));
    auto* box = pf::as<VXTextBox>(s->attributeAtIndex(kInlineElementObjectKey, noteAt + 2, nullptr));
    auto* floating = pf::as<VXFloatingElementsContainer>(attribute(kFloatingElementsKey));
    // There is just the one floating element that nestedRevisionText puts in, so the first is the
    // one wanted.
    auto* floatingBox = pf::as<VXTextBox>(floating->allElements().front()->graphicObject());
    const uint64_t linkAt = uint64_t(s->string().indexOf(QChar(0xF702)));
    auto* link = pf::as<VXHyperlink>(s->attributeAtIndex(kHyperlinkKey, linkAt, nullptr));
    const uint64_t citationAt = uint64_t(s->string().indexOf(QChar(0xF6FE)));
    auto* citation = pf::as<VXExternalCitation>(s->attributeAtIndex(kInlineExternalCitationKey, citationAt, nullptr));
    return shown(s) + "|" + shown(note->text()) + "|" + shown(rowGroup->cellAtIndex(0)->contents()) + "|" +
           shown(box->text()) + "|" + shown(pf::as<pf::AttributedString>(attribute("oddHeaderTextOverride"))) + "|" +
           shown(floatingBox->text()) + "|" + shown(link->displayText()) + "|" + shown(citation->tempCitation());
}

// Page and section attributes count only when the caller asks for it. The cases for revision types
// 6 and 7 do, because there the change lies in those very attributes.
bool revisionTextsDeeplyEqual(const pf::AttributedString* left, const pf::AttributedString* right,
                              bool pagesAndSections = false)
{
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        left, right, pagesAndSections, false);
}

struct RevisionLengthNotice {
    // The part type is kept as a number, with -1 for a range that has no document part, so a
    // notice can be checked after the range object is gone.
    int32_t partType;
    VXTextLocationRange range;
    int64_t delta;
};

// The recorder copies each notice and keeps the order of the calls, which lets a test take the
// first one as the main text's.
class RevisionLengthRecorder : public VXElementLengthChangeNotificationClient {
public:
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        notices.push_back({range->documentPart() ? range->documentPart()->type() : -1, range->range(), delta});
    }
    std::vector<RevisionLengthNotice> notices;
};

const VXTrackChangesDisplayMode* revisionMode(int value)
{
    return VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(value);
}

pf::Ref<pf::AttributedString> adjustRevisionText(const pf::AttributedString* s, int mode,
                                                 VXElementLengthChangeNotificationClient* client = nullptr)
{
    // Members not named here keep the defaults of the structure. The part is a temporary passed as
    // a raw pointer; it lives until the end of the full expression, and so through the whole call.
    return attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
        VXTrackChangesDisplayAdjusting{.text = s,
                                       .mode = revisionMode(mode),
                                       .client = client,
                                       .possibleBreakCharacters = 1,
                                       .documentPart = VXDocumentPart::mainColumnPart().get()});
}

pf::Ref<pf::AttributedString> settleAllRevisions(const pf::AttributedString* s, bool accept,
                                                 VXElementLengthChangeNotificationClient* client = nullptr)
{
    // The base is an empty range at offset 0 of the main column, so reported locations count from
    // the start of the text. It is held in a local because the structure below takes just a raw
    // pointer.
    auto base = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
    return attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
        VXRevisionSettling{.text = s,
                           .accept = accept,
                           .possibleBreakCharacters = 1,
                           .baseRange = base.get(),
                           .client = client});
}

} // namespace

TEST(TrackChangesDisplayMode, EachModeShowsAndHidesTheChangesOfEveryNestedText)
{
    // Mode 0 packs insertions and shows deletions, mode 1 shows both, and modes 2 and 3 pack
    // deletions and show insertions. For the note's "a", inserted "b" and deleted "cc" that gives
    // "a•cc", "abcc" and "ab•".
    struct Case {
        int mode;
        const char* shown;
    };
    // main | note | cell | inline box | header | floating box | link | citation
    const Case cases[] = {
        {0, "Keep •old big/NTBLC|a•cc|xyy•|•w|hd|f•|l•|cdd"},
        {1, "Keep new old big/NTBLC|abcc|xyyz|iiw|hd|fgg|lkk|cdd"},
        {2, "Keep new •big/NTBLC|ab•|x•z|iiw|h•|fgg|lkk|c•"},
        {3, "Keep new •big/NTBLC|ab•|x•z|iiw|h•|fgg|lkk|c•"},
    };
    auto tracked = nestedRevisionText(RevisionOutcome::Tracked);
    for (const Case& c : cases) {
        auto adjusted = adjustRevisionText(tracked.get(), c.mode);
        EXPECT_EQ(shownRevisionCharacters(adjusted.get()), QString::fromUtf8(c.shown)) << "mode " << c.mode;
        // Every mode comes back to the text that shows everything.
        auto back = adjustRevisionText(adjusted.get(), 1);
        // A placeholder must carry all it replaced: mode 1 has to bring back the characters, their
        // attributes and their records, in the nested texts too.
        EXPECT_TRUE(revisionTextsDeeplyEqual(back.get(), tracked.get())) << "mode " << c.mode;
    }
    // The receiver never changes, and a text that fits its mode is answered
    // as it is.
    EXPECT_TRUE(revisionTextsDeeplyEqual(tracked.get(), nestedRevisionText(RevisionOutcome::Tracked).get()));
    // Here the pointers are compared, not the contents: with nothing to adjust, the same object
    // comes back and no copy is made.
    EXPECT_EQ(adjustRevisionText(tracked.get(), 1).get(), tracked.get());
    auto accepted = nestedRevisionText(RevisionOutcome::Accepted);
    // The accepted text has no changes left, so mode 2 finds nothing to pack and also returns its
    // input.
    EXPECT_EQ(adjustRevisionText(accepted.get(), 2).get(), accepted.get());
}

TEST(TrackChangesDisplayMode, PackingTellsTheClientWhereTheLengthChanged)
{
    auto tracked = nestedRevisionText(RevisionOutcome::Tracked);
    RevisionLengthRecorder recorder;
    auto final = adjustRevisionText(tracked.get(), 2, &recorder);
    // The test must stop here if nothing was told, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(recorder.notices.empty());
    // The main text's deletion "old " (4 characters at 9) became one
    // placeholder; the note's "cc" (in the note's own part) and the cell's
    // "yy" (in the cell) each lost one character, as did the citation's "dd"
    // (inside the citation, whose run shrinks with it); the header's text is
    // told to nobody.
    const RevisionLengthNotice& main = recorder.notices.front();
    EXPECT_EQ(main.partType, 1);
    // The range is given in terms of the text before packing, with the full length of 4. The delta
    // of -3 is what remains after one placeholder takes the place of four characters.
    EXPECT_TRUE(VXTextLocationRangesEqual(main.range, VXTextLocationRangeMake(VXTextLocationMakePlain(9), 4)));
    EXPECT_EQ(main.delta, -3);
    bool noteTold = false, cellTold = false;
    for (const auto& notice : recorder.notices) {
        // Part type 4 is the note's own part, so its notice is not mixed up with changes in the
        // main column, which is type 1. Packing "cc" into one character gives -1.
        if (notice.partType == 4 && notice.delta == -1)
            noteTold = true;
        // A cell's text belongs to the main column, so the part type does not tell it apart and
        // the location has to. Offset 1 is where "yy" starts after "x".
        if (notice.partType == 1 && VXTextLocationInTableCell(notice.range.location) && notice.delta == -1)
            cellTold = VXTextLocationGetFineOffset(notice.range.location) == 1;
    }
    EXPECT_TRUE(noteTold);
    EXPECT_TRUE(cellTold);
    bool citationTold = false;
    for (const auto& notice : recorder.notices)
        if (VXTextLocationInlineType(notice.range.location) == kILT_Citation && notice.delta == -1)
            citationTold = true;
    EXPECT_TRUE(citationTold);
    // The four are the main text, the note, the cell and the citation. The box, the floating box
    // and the link hold insertions, which mode 2 leaves shown, and the header's deletion is not
    // reported.
    EXPECT_EQ(recorder.notices.size(), 4u);
    // The main text loses 3 characters for "old " and 1 for the citation's run. The note and the
    // cell shrink inside their own texts, while their placeholders in the main text stay one
    // character long.
    EXPECT_EQ(final->length(), tracked->length() - 4);
}

TEST(RevisionAcceptance, AcceptingOrRejectingEverythingGivesTheTextBuiltDirectly)
{
    auto tracked = nestedRevisionText(RevisionOutcome::Tracked);
    auto accepted = nestedRevisionText(RevisionOutcome::Accepted);
    auto rejected = nestedRevisionText(RevisionOutcome::Rejected);
    EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(tracked.get(), true).get(), accepted.get()));
    EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(tracked.get(), false).get(), rejected.get()));
    // The same from packed changes: what stays is unpacked, what goes goes
    // with its placeholder.
    for (int mode : {0, 2}) {
        // Mode 0 packs the insertions and mode 2 the deletions, so between them both kinds of
        // placeholder are tried with accepting and with rejecting.
        auto packed = adjustRevisionText(tracked.get(), mode);
        EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(packed.get(), true).get(), accepted.get())) << mode;
        EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(packed.get(), false).get(), rejected.get())) << mode;
    }
    // All the settling above must have worked on copies: the tracked text still equals a freshly
    // built one.
    EXPECT_TRUE(revisionTextsDeeplyEqual(tracked.get(), nestedRevisionText(RevisionOutcome::Tracked).get()));
    // A text without changes comes back as the same object, even when asked to reject.
    EXPECT_EQ(settleAllRevisions(accepted.get(), false).get(), accepted.get());
    EXPECT_FALSE(containsTrackedChangesDigInFloatingTextBoxes(settleAllRevisions(tracked.get(), true).get(), true, true));
}

TEST(RevisionAcceptance, LengthChangesOfTheMainTextAreToldOnce)
{
    // A shown insertion of 3 and deletion of 2: accepting loses 2, rejecting 3.
    auto text = RevisionTextBuilder(RevisionOutcome::Tracked).plain("a").inserted("bcd").deleted("ef").end().text();
    // The text is "a" at 0, "bcd" at 1 to 3 and "ef" at 4 and 5. Accepting removes "ef" at 4,
    // rejecting removes "bcd" at 1. The run that stays loses just its mark, so one notice is
    // expected.
    for (bool accept : {true, false}) {
        RevisionLengthRecorder recorder;
        auto result = settleAllRevisions(text.get(), accept, &recorder);
        ASSERT_EQ(recorder.notices.size(), 1u);
        EXPECT_EQ(recorder.notices[0].delta, accept ? -2 : -3);
        EXPECT_EQ(VXTextLocationGetFineOffset(recorder.notices[0].range.location), accept ? 4u : 1u);
        EXPECT_EQ(result->string(), (accept ? "abcd" : "aef") + revisionEOT());
    }
}

TEST(RevisionQueries, ContainsTrackedChangesDigsOnlyWhereAsked)
{
    // The carrier text "ab" has no change of its own, so a change found in it can come from the
    // nested value alone.
    auto withOverride = [](const QString& key, const pf::Ref<pf::Object>& value) {
        auto s = RevisionTextBuilder(RevisionOutcome::Accepted).plain("ab").end().text();
        s->addAttributeValueRange(key, value, pf::makeRange(0, s->length()));
        return s;
    };
    auto changed = RevisionTextBuilder(RevisionOutcome::Tracked).inserted("x").end().text();
    auto inHeader = withOverride(QStringLiteral("oddFooterTextOverride"), changed);
    auto inFloating = withOverride(
        kFloatingElementsKey, VXFloatingElementsContainer::initWithAllElements({VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                  VXTextBox::initWithTextFrameSize(changed.get(), pf::Size{5, 5}), "FE-2", 0, pf::Point{0, 0})}));
    auto plainNested = nestedRevisionText(RevisionOutcome::Accepted);
    // The cases hold raw pointers, so the texts they point to are kept in locals that outlive the
    // loop.
    struct Case {
        const pf::AttributedString* text;
        bool hooters, floating, expected;
    };
    // A header or footer change is found when the first flag is set and a floating one when the
    // second is, and neither flag stands in for the other. The last text has content in every
    // nested place but no change.
    const Case cases[] = {
        {inHeader.get(), false, false, false}, {inHeader.get(), true, false, true},
        {inHeader.get(), false, true, false},  {inFloating.get(), true, false, false},
        {inFloating.get(), false, true, true}, {plainNested.get(), true, true, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(containsTrackedChangesDigInFloatingTextBoxes(cases[i].text, cases[i].hooters, cases[i].floating),
                  cases[i].expected)
            << i;
    // A change only inside a table cell or a note is found without digging.
    auto cellOnly = nestedRevisionText(RevisionOutcome::Accepted);
    // The accepted text gets a new table whose cell has the one insertion, placed on the existing
    // table placeholder. Both flags can then be false and the change must still be found.
    auto table = tabletest::makeTable(tabletest::makeDefinition(nullptr), {50},
                                      {{{20}, {{tabletest::rect(0, 0, 1, 1), "", changed}}}});
    cellOnly->addAttributeValueRange(kInlineTableRowGroupKey, table.front(),
                                     pf::makeRange(uint64_t(cellOnly->string().indexOf(QChar(0xF401))), 1));
    EXPECT_TRUE(containsTrackedChangesDigInFloatingTextBoxes(cellOnly.get(), false, false));
}

TEST(RevisionQueries, ReplacementSplitAndLeavingRuns)
{
    auto replacement =
        RevisionTextBuilder(RevisionOutcome::Tracked).plain("a").deleted("old", true).inserted("ne", true).plain("z").end().text();
    // The text is "a" at 0, "old" at 1 to 3, "ne" at 4 and 5 and "z" at 6. The range 1 to 5 covers
    // both halves, and the insertion starts at 4.
    EXPECT_EQ(getInsertOffsetForReplaceInRange(replacement.get(), pf::makeRange(1, 5)), 4u);
    // This range stops inside "old" and meets no insertion, so the answer is the end of the range,
    // 1 + 2 = 3.
    EXPECT_EQ(getInsertOffsetForReplaceInRange(replacement.get(), pf::makeRange(1, 2)), 3u);

    auto at = [](uint64_t offset, uint64_t length) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(offset), length));
    };
    // A caret between two inserted characters goes to the insertion's start;
    // a caret in plain text or at the insertion's very start stays as given.
    auto inside = at(5, 0);
    auto moved = convertLocationByExitingInsertions(replacement.get(), inside.get(), true);
    // The caret at 5 stands between "n" and "e", and the insertion starts at 4, so it moves back
    // by one and stays empty.
    EXPECT_TRUE(VXTextLocationRangesEqual(moved->range(), VXTextLocationRangeMake(VXTextLocationMakePlain(4), 0)));
    for (uint64_t offset : {0u, 4u}) {
        auto caret = at(offset, 0);
        // An unmoved caret comes back as the same range object, so callers can tell by the pointer
        // that nothing had to change.
        EXPECT_EQ(convertLocationByExitingInsertions(replacement.get(), caret.get(), true).get(), caret.get()) << offset;
    }
    // Leaving deletions moves a selection that ends inside the deletion.
    auto selection = at(0, 2);
    auto left = convertLocationByExitingInsertions(replacement.get(), selection.get(), false);
    // The selection covers "a" and the "o" of "old". The result is an empty range at 0, not a
    // selection cut down to the "a".
    EXPECT_TRUE(VXTextLocationRangesEqual(left->range(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0)));
}

namespace {

// One revision of a type in a text part: the text in each outcome, the
// range of the revision and whether it is a main text.
struct SingleRevisionCase {
    // The numbers, as the cases use them: 0 insertion, 1 deletion, 2 replacement, 3 character, 4
    // paragraph, 5 list, 6 section and 7 page attributes.
    int32_t type;
    // This is a function and not a finished text because the string under test works on the text
    // it is given. Each run and each comparison needs a fresh build.
    std::function<pf::Ref<pf::MutableAttributedString>(RevisionOutcome)> build;
    // The offsets are those of the tracked text, in which both halves of a replacement are
    // present.
    pf::Range range;
    bool pageAndSection;
};

pf::Ref<pf::Dictionary> revisionWith(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries,
                                     const QString& changeKey = QString(),
                                     const pf::Ref<VXAttributesChange>& record = nullptr)
{
    // Entries are added on top of the plain size. The change record is stored only when one is
    // given, so the same helper serves runs with and without a tracked change.
    auto d = revisionPlain()->mutableCopy();
    for (const auto& [key, value] : entries)
        d->setObjectForKey(value, key);
    if (record)
        d->setObjectForKey(record, changeKey);
    return d;
}

template <class Change>
pf::Ref<VXAttributesChange> revisionRecord(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> originals)
{
    // Author and time stamp are the same for every record, so the records of two separate builds
    // compare equal.
    return Change::initWithAuthorTimeStampOriginalAttributes(author("Dana").get(), 3, attrs(originals).get());
}

// A run whose attributes a tracked change of the key set from `before` to
// `after`; the kind's own attributes are given in full.
pf::Ref<pf::MutableAttributedString> rangingRevisionText(
    RevisionOutcome outcome, const QString& characters, const QString& changeKey,
    std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> before,
    std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> after,
    const std::function<pf::Ref<VXAttributesChange>()>& record, const QString& rest = QString(),
    std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> restAttributes = {})
{
    RevisionTextBuilder b(outcome);
    // The tracked run shows the new attributes and keeps the old ones in its record, which is made
    // for this outcome alone. The settled texts carry one set or the other and no record.
    if (outcome == RevisionOutcome::Tracked)
        b.plain(characters, revisionWith(after, changeKey, record()));
    else
        b.plain(characters, revisionWith(outcome == RevisionOutcome::Accepted ? after : before));
    if (!rest.isEmpty())
        b.plain(rest, revisionWith(restAttributes));
    return b.text();
}

} // namespace

TEST(StringRevisions, EachRevisionTypeIsAcceptedOrRejectedAndUndoneAsOneStep)
{
    const QString eot = revisionEOT();
    auto alignment = [](int value) { return pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value)); };
    const std::vector<SingleRevisionCase> cases = {
        {0, [&](RevisionOutcome o) { return RevisionTextBuilder(o).plain("ab").inserted("cd").end().text(); },
         pf::makeRange(2, 2), false},
        {1, [&](RevisionOutcome o) { return RevisionTextBuilder(o).plain("ab").deleted("cd").end().text(); },
         pf::makeRange(2, 2), false},
        {2, [&](RevisionOutcome o) {
             // The deletion and the insertion are both marked as halves of a replacement, and the
             // range 1 to 6 spans them. Accepting gives "anew", rejecting "aold"; either way three
             // characters go.
             return RevisionTextBuilder(o).plain("a").deleted("old", true).inserted("new", true).end().text();
         },
         pf::makeRange(1, 6), false},
        {3, [&](RevisionOutcome o) { return RevisionTextBuilder(o).plain("a").resized("bc", 12, 20).end().text(); },
         pf::makeRange(1, 2), false},
        {4, [&](RevisionOutcome o) {
             // The range includes the paragraph's "\r". The paragraph after it has an alignment of
             // 3, which neither accepting nor rejecting may touch.
             return rangingRevisionText(o, "ab\r", kParagraphAttributesChangeKey, {{xml_alignment, alignment(1)}},
                                        {{xml_alignment, alignment(2)}},
                                        [&] { return revisionRecord<VXParagraphAttributesChange>({{xml_alignment, alignment(1)}}); },
                                        "cd" + eot, {{xml_alignment, alignment(3)}});
         },
         pf::makeRange(0, 3), false},
        {5, [&](RevisionOutcome o) {
             // The paragraph was in no list before, and the record's originals are empty.
             // Rejecting must therefore remove the list style and the level, not set them to some
             // other value.
             return rangingRevisionText(o, "ab\r", kListAttributesChangeKey, {},
                                        {{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())}, {kListLevel, pf::Ref<pf::Object>(VXListLevel::lowestLevel())}},
                                        [&] { return revisionRecord<VXListAttributesChange>({}); }, "cd" + eot);
         },
         pf::makeRange(0, 3), false},
        {6, [&](RevisionOutcome o) {
             return rangingRevisionText(
                 o, "ab" + eot, kSectionAttributesChangeKey,
                 {{kSectionStyleKey, pf::str("s")}, {kColumnCountOverride, pf::num(2)}},
                 {{kSectionStyleKey, pf::str("s")}, {kColumnCountOverride, pf::num(3)}},
                 [&] {
                     // The record holds the complete former set, including the section style that
                     // did not change. Rejecting brings the column count from 3 back to 2 and must
                     // keep the style.
                     return revisionRecord<VXSectionAttributesChange>(
                         {{kSectionStyleKey, pf::str("s")}, {kColumnCountOverride, pf::num(2)}});
                 });
         },
         pf::makeRange(0, 3), true},
        {7, [&](RevisionOutcome o) {
             return rangingRevisionText(o, "ab" + eot, kPageAttributesChangeKey, {{kPageStyleKey, pf::str("q")}},
                                        {{kPageStyleKey, pf::str("p")}},
                                        [&] { return revisionRecord<VXPageAttributesChange>({{kPageStyleKey, pf::str("q")}}); });
         },
         pf::makeRange(0, 3), true},
    };
    for (const auto& c : cases) {
        for (bool accept : {true, false}) {
            // Each run has its own undo manager, so the single undo() below can concern nothing
            // but this one revision.
            auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
            // The string takes the text without copying it, so the build result passed here is
            // changed in place and cannot serve as the expected text later.
            auto string = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
                c.build(RevisionOutcome::Tracked).get(), undo.get(), c.pageAndSection, false);
            auto range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(c.range.location), c.range.length));
            RevisionLengthRecorder recorder;
            acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
                string.get(), range.get(), c.type, accept, nullptr, &recorder, nullptr);
            auto expected = c.build(accept ? RevisionOutcome::Accepted : RevisionOutcome::Rejected);
            EXPECT_TRUE(revisionTextsDeeplyEqual(string->attributedString(), expected.get(), c.pageAndSection))
                << "type " << c.type << (accept ? " accepted: " : " rejected: ")
                << string->attributedString()->description().toStdString() << " vs "
                << expected->description().toStdString();
            // Types 0 to 2 concern characters and report to the client; the others change
            // attributes alone, and their notices are not checked. An accepted insertion still
            // counts as one notice, with a delta of 0, and a replacement gives one notice for both
            // halves.
            if (c.type <= 2) {
                ASSERT_EQ(recorder.notices.size(), 1u) << c.type;
                EXPECT_EQ(recorder.notices[0].delta,
                          int64_t(expected->length()) - int64_t(c.build(RevisionOutcome::Tracked)->length()))
                    << c.type;
            }
            // The undo group has to be closed first, so that the one undo() takes back the whole
            // revision as a single step.
            undo->closeAllOpenGroups();
            undo->undo();
            // Undoing has to restore the change record along with the characters and attributes,
            // because the comparison is with the tracked text.
            EXPECT_TRUE(revisionTextsDeeplyEqual(string->attributedString(), c.build(RevisionOutcome::Tracked).get(),
                                                 c.pageAndSection))
                << "type " << c.type << " undone";
        }
    }
}

TEST(StringRevisions, UnknownTypesAndRangesPastTheTextChangeNothing)
{
    auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    auto string = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
        RevisionTextBuilder(RevisionOutcome::Tracked).plain("ab").inserted("cd").end().text().get(), undo.get(), false,
        false);
    const QString before = string->getString();
    auto range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(2), 2));
    // Type 8 is one past the last type the cases above use, and the range itself is a real
    // insertion, so the type is the sole reason for nothing to happen.
    acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
        string.get(), range.get(), 8, false, nullptr, nullptr, nullptr);
    // Even when the type is not known, each modification that was begun must have been ended, or
    // the nesting level would stay above zero.
    EXPECT_EQ(string->modificationNestingLevel(), 0);
    // The text has five characters, so a range starting at 40 lies wholly beyond it. The answer 0
    // means no change of length.
    EXPECT_EQ(flatAcceptOrRejectAtRangeAcceptInsertion(string.get(), pf::makeRange(40, 3), false, true), 0);
    EXPECT_EQ(string->getString(), before);
}

TEST(StringRevisions, AHiddenDeletedParagraphLeavesTheNextParagraphItsOwnAttributes)
{
    // "Two\r" was deleted and packed; while packed, "Three" gave up its
    // alignment to the paragraph the placeholder stands in. Accepting the
    // deletion (one revision, or all at once) must give it back, as must
    // rejecting it.
    auto alignment = [](int value) {
        return revisionWith({{xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value))}});
    };
    auto build = [&](RevisionOutcome o) {
        RevisionTextBuilder b(o);
        b.plain("One\r", alignment(1));
        if (o == RevisionOutcome::Tracked) {
            // The deletion is put together by hand because deleted() uses the plain attributes,
            // and this paragraph needs an alignment of its own.
            auto deleted = alignment(2)->mutableCopy();
            deleted->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                         VXCharacterInsertionDeletionTypeDeletion, false, b.omar_.get(), 2),
                                     kCharacterDeletionKey);
            b.plain("Two\r", deleted);
        } else if (o == RevisionOutcome::Rejected) {
            b.plain("Two\r", alignment(2));
        }
        return b.plain("Three" + revisionEOT(), alignment(3)).text();
    };
    auto packed = adjustRevisionText(build(RevisionOutcome::Tracked).get(), 2);
    // The later calls depend on the placeholder being at offset 4, right after "One\r", so the
    // test stops if packing gave anything else.
    ASSERT_EQ(packed->string(), "One\r" + QString(QChar(0xF40E)) + "Three" + revisionEOT());

    EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(packed.get(), true).get(), build(RevisionOutcome::Accepted).get()));
    EXPECT_TRUE(revisionTextsDeeplyEqual(settleAllRevisions(packed.get(), false).get(), build(RevisionOutcome::Rejected).get()));

    for (bool accept : {true, false}) {
        auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
        // The string gets a copy because it changes its text in place, while the packed text is
        // needed again for the other run and for the check after undo.
        auto string = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            packed->mutableCopy().get(), undo.get(), false, false);
        // The result is the change in length. Accepting drops the one placeholder, -1; rejecting
        // puts the four characters of "Two\r" in its place, 4 - 1 = 3.
        EXPECT_EQ(flatAcceptOrRejectAtRangeAcceptInsertion(string.get(), pf::makeRange(4, 1), accept, false),
                  accept ? -1 : 3);
        auto expected = build(accept ? RevisionOutcome::Accepted : RevisionOutcome::Rejected);
        EXPECT_TRUE(revisionTextsDeeplyEqual(string->attributedString(), expected.get()))
            << accept << ": " << string->attributedString()->description().toStdString();
        undo->closeAllOpenGroups();
        undo->undo();
        // Undo goes back to the packed text with its placeholder and the alignments as they were
        // while packed, not to the tracked text with the deletion shown.
        EXPECT_TRUE(revisionTextsDeeplyEqual(string->attributedString(), packed.get())) << accept;
    }
}

TEST(RevisionQueries, ASelectionInANoteThatWasInsertedWholeLeavesToTheMainText)
{
    auto text = nestedRevisionText(RevisionOutcome::Accepted);
    const uint64_t noteAt = uint64_t(text->string().indexOf(QChar(0xF600)));
    // "ab" before the note and the note itself were inserted by one author.
    auto inserted = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
        VXCharacterInsertionDeletionTypeInsertion, false, author("Dana").get(), 4);
    // In the accepted text the note is at 13, so the mark covers 11 to 13: the last letter of
    // "big", the paragraph end and the note's placeholder.
    text->addAttributeValueRange(kCharacterInsertionKey, inserted, pf::makeRange(noteAt - 2, 3));
    // The pointer joins the note's fixed identifier with the place of its placeholder, which is
    // how a range inside the note leads back to the main text.
    auto part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(kRevisionNoteID, VXTextLocationMakePlain(noteAt)));
    auto inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, VXTextLocationRangeMake(VXTextLocationMakePlain(1), 0));
    // The note's own text has no mark, but its placeholder lies in an insertion. Leaving that
    // insertion means leaving the note and going on to where the insertion starts in the main
    // text, 11.
    auto left = convertLocationByExitingInsertions(text.get(), inNote.get(), true);
    EXPECT_EQ(left->documentPart()->type(), 1);
    EXPECT_TRUE(VXTextLocationRangesEqual(left->range(), VXTextLocationRangeMake(VXTextLocationMakePlain(noteAt - 2), 0)));
    // Leaving deletions keeps it where it is.
    EXPECT_EQ(convertLocationByExitingInsertions(text.get(), inNote.get(), false).get(), inNote.get());
}

TEST(StringRevisions, ARevisionInATableCellIsSettledInTheCell)
{
    auto cell = RevisionTextBuilder(RevisionOutcome::Tracked).plain("x").inserted("yz").end().text();
    auto table = tabletest::makeTable(tabletest::makeDefinition(nullptr), {50},
                                      {{{20}, {{tabletest::rect(0, 0, 1, 1), "", cell}}}});
    // The main text has "a" at 0 and the table at 1 and is built without changes, which leaves the
    // cell's insertion "yz" as the one revision.
    auto text = RevisionTextBuilder(RevisionOutcome::Accepted)
                    .plain("a")
                    .object(0xF401, kInlineTableRowGroupKey, table.front())
                    .end()
                    .text();
    // The row group is looked up in the string on each call, so the check sees whichever object
    // stands there after settling and after undo.
    auto cellText = [](const VXString* s) {
        auto* rowGroup = pf::as<VXNewTableRowGroup>(s->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
        return rowGroup->cellAtIndex(0)->contents()->string();
    };
    auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    auto string = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
        text.get(), undo.get(), true, false);
    // The location names the table at 1 in the main text, cell 0 and offset 1 within that cell.
    // With a length of 2 it covers "yz".
    auto range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(1, 0, 1), 2));
    RevisionLengthRecorder recorder;
    acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
        string.get(), range.get(), 0, false, nullptr, &recorder, nullptr);
    EXPECT_EQ(cellText(string.get()), "x" + revisionEOT());
    ASSERT_EQ(recorder.notices.size(), 1u);
    // Rejecting takes the two characters "yz" out of the cell, and the client is told so although
    // the main text keeps its length.
    EXPECT_EQ(recorder.notices[0].delta, -2);
    undo->closeAllOpenGroups();
    undo->undo();
    EXPECT_EQ(cellText(string.get()), "xyz" + revisionEOT());
    // The characters alone would not show whether the mark came back, so the query checks that the
    // insertion is tracked again.
    EXPECT_TRUE(containsTrackedChangesDigInFloatingTextBoxes(string->attributedString(), false, false));
}
