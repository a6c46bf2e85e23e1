// Cross-reference items: finding them through the main text and its notes in
// reading order, collecting and uniquing their identifiers, bookmark names.

#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structures/objects/VXInlineImage.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocationAccess.h"

#include <QMap>

namespace {

using texttest::S;
using texttest::u;

// A map that knows some target and reference identifiers.
class XRefTestMap : public VXXRefMap {
public:
    // Identifiers that count as taken: xRefItemIDIsUnique looks only here, so a name in references
    // still counts as unique for a target.
    QSet<QString> targets;
    // Identifiers that xRefItemForKey finds although they do not block a target name. The pasting
    // test uses this to make a reference look already known.
    QSet<QString> references;
    bool xRefItemIDIsUnique(const QString& identifier) const override { return !targets.contains(identifier); }
    pf::Object* xRefItemForKey(const QString& identifier) const override
    {
        // One static object answers for all known identifiers, so a caller can learn from this map
        // only whether an item exists, by null or non-null. The function returns a raw pointer,
        // and the static keeps the object alive behind it.
        static const pf::Ref<pf::Object> item = pf::str("item");
        return targets.contains(identifier) || references.contains(identifier) ? item.get() : nullptr;
    }
};

// Builds a run of one placeholder character whose attribute holds the bookmark. The identifier
// lives in the object and not in the characters, so changing it leaves the string and its offsets
// as they are.
std::pair<QString, pf::Ref<pf::Dictionary>> xrefBookmark(const QString& identifier)
{
    return {u(VXBookmarkCharacter), pf::Dictionary::withStringKeys(
                                        {{kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(identifier)}})};
}

std::pair<QString, pf::Ref<pf::Dictionary>> xrefReference(const QString& uniqueID, const QString& target = "Intro")
{
    // The model string length of 3 has to agree with the three placeholder characters returned
    // below. Offsets in the tests count a reference as three characters, and searches are expected
    // to return a range of length 3.
    auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(target, nullptr, uniqueID, 3);
    return {QString(3, QChar(VXReferenceCharacter)),
            pf::Dictionary::withStringKeys({{kInlineReferenceKey, reference}})};
}

// Wraps the pieces in a note that takes up a single character of the surrounding text. Offsets
// inside the note start again at 0 and do not add to those of the main text.
std::pair<QString, pf::Ref<pf::Dictionary>> xrefNote(std::initializer_list<std::pair<QString, pf::Ref<pf::Dictionary>>> pieces)
{
    auto text = texttest::text(pieces);
    // The note's text gets its own end-of-text string, so callers pass only the content.
    text->appendAttributedString(pf::AttributedString::create(eotString()).get());
    return {u(VXNoteCharacter),
            pf::Dictionary::withStringKeys({{kInlineNoteKey, VXNote::initWithTextStreamRuntimeID(text.get(), nullptr, 0)}})};
}

std::pair<QString, pf::Ref<pf::Dictionary>> xrefImage(const QString& identifier)
{
    VXInlineImage::ImageValues image;
    image.xRefTargetID = identifier;
    auto object = VXInlineImage::initWithImageValuesFrameValuesRuntimeID(image, VXGraphicObject::Values(), 0);
    return {u(VXInlineElementCharacter), pf::Dictionary::withStringKeys({{kInlineElementObjectKey, object}})};
}

std::pair<QString, pf::Ref<pf::Dictionary>> xrefPlain(const char* text)
{
    return {S(text), nullptr};
}

// The identifiers of every item found from the start (or the end) of the main
// text, in the order found; an item in a note is written "note:<id>".
QStringList xrefItemsInOrder(const pf::AttributedString* mainText, bool lookForTargets, bool backwards)
{
    QStringList found;
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    // A backward walk starts behind the last character, so an item at the very end can still be
    // found.
    VXTextLocation location = VXTextLocationMakePlain(backwards ? mainText->length() : 0);
    // The bound turns a search that keeps returning the same item into a test failure instead of a
    // hang. The last call has to report the end, so a text may hold at most 49 items.
    for (int guard = 0; guard < 50; ++guard) {
        pf::Ref<VXDocumentPart> foundPart;
        VXTextLocation mainFlow;
        const VXTextLocationRange range =
            findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
                mainText, location, part.get(), &foundPart, lookForTargets, &mainFlow, backwards);
        // A null part is the sign that nothing more was found, and the location in the main flow
        // must then say the same.
        if (!foundPart) {
            EXPECT_TRUE(VXTextLocationNotFound(mainFlow));
            return found;
        }
        const bool inNote = foundPart->type() == kDP_Note;
        // The range found in a note counts offsets in the note's own text, so the identifier has
        // to be read from that text. The location in the main flow leads to the note's
        // placeholder, and from there to the note.
        const pf::AttributedString* text =
            inNote ? pf::as<VXNote>(noteAtTextLocation(mainText, mainFlow))->text() : mainText;
        found << (inNote ? QStringLiteral("note:") : QString()) + xrefItemIdentifierAtTextLocation(text, range.location);
        // Going on from the near edge of the item keeps it from being found twice: its start when
        // walking backwards, the position after its range when walking forwards.
        location = backwards ? range.location : VXTextLocationRangeGetLocationAfter(range);
        // The location is relative to the part it was found in, so both must move on together. A
        // note offset paired with the main column would restart the walk in the wrong place.
        part = foundPart;
    }
    ADD_FAILURE() << "the walk does not end";
    return found;
}

// The identifier of every item of the text, in text order, notes included.
QStringList xrefIdentifiersOf(const pf::AttributedString* mainText)
{
    // With lookForTargets true the search returns references as well as bookmarks and images; with
    // false it returns references alone.
    return xrefItemsInOrder(mainText, true, false);
}

pf::Ref<pf::MutableAttributedString> xrefDocument()
{
    // Offsets used by the tests: bookmark "Start" at 0, "Intro" at 7, the note at 13, "ref-1" at
    // 23 to 25, "Second" at 27. Inside the note, "InNote" is at 2 and "ref-n" at 4 to 6.
    return texttest::text({xrefBookmark("Start"), xrefPlain("Intro "), xrefBookmark("Intro"), xrefPlain(" text"),
                           xrefNote({xrefPlain("n "), xrefBookmark("InNote"), xrefPlain(" "), xrefReference("ref-n")}),
                           xrefPlain("\rSecond "), xrefBookmark(""), xrefReference("ref-1"), xrefPlain(" "),
                           xrefBookmark("Second"), {S("\u0003"), nullptr}});
}

VXTextLocationRange xrefWholeText(const pf::AttributedString* text)
{
    return VXTextLocationRangeMake(VXTextLocationMakePlain(0), text->length());
}

} // namespace

TEST(CrossReferenceItems, ItemsInNotesAreFoundInReadingOrderBothWays)
{
    auto document = xrefDocument();
    EXPECT_EQ(xrefItemsInOrder(document.get(), true, false),
              QStringList({"Start", "Intro", "note:InNote", "note:ref-n", "ref-1", "Second"}));
    // Backwards from the end, down to the bookmark at the very first offset.
    EXPECT_EQ(xrefItemsInOrder(document.get(), true, true),
              QStringList({"Second", "ref-1", "note:ref-n", "note:InNote", "Intro", "Start"}));
    EXPECT_EQ(xrefItemsInOrder(document.get(), false, false), QStringList({"note:ref-n", "ref-1"}));

    // From inside the note, the walk goes on in the note and then after it.
    pf::Ref<VXDocumentPart> notePart;
    VXTextLocation mainFlow;
    // Only references are wanted, so the search passes both bookmarks in front of the note and
    // stops at "ref-n" inside it.
    const VXTextLocationRange inNote =
        findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
            document.get(), VXTextLocationMakePlain(0), VXDocumentPart::mainColumnPart().get(), &notePart, false, &mainFlow, false);
    ASSERT_TRUE(notePart);
    // The main flow location is that of the note's placeholder: 1 for the first bookmark, 6 for
    // "Intro ", 1 for the second bookmark and 5 for " text" make 13.
    EXPECT_EQ(VXTextLocationRootOffset(mainFlow), 13u);
    pf::Ref<VXDocumentPart> after;
    // The start is a note offset, just behind "ref-n", and so is passed with the note's part. No
    // reference is left in the note, which sends the search back to the main text and on to
    // "ref-1".
    const VXTextLocationRange next = findNextReferenceStartingAtDocumentPartFoundDocumentPartBackwards(
        document.get(), VXTextLocationRangeGetLocationAfter(inNote), notePart.get(), &after, false);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isMainColumn());
    EXPECT_EQ(next.length, 3u);

    // From a header the walk starts at the beginning of the main text.
    pf::Ref<VXDocumentPart> fromHeader;
    // Offset 3 belongs to the header and must not be taken as a position in the main text. The
    // main flow result is not wanted here, so null is passed for it.
    findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
        document.get(), VXTextLocationMakePlain(3), VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(2, 0).get(),
        &fromHeader, true, nullptr, false);
    ASSERT_TRUE(fromHeader);
    EXPECT_TRUE(fromHeader->isMainColumn());
}

TEST(CrossReferenceItems, ImagesAreTargetsTextBoxesNever)
{
    // A text box uses the same placeholder character and attribute key as an image, so only the
    // type of the object can tell them apart. The same box is placed in the main text and in the
    // note to cover both.
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(eotString()).get(), pf::Size{10, 10});
    auto document = texttest::text({xrefPlain("a "), xrefImage("Figure"), xrefPlain(" "),
                                    {u(VXInlineElementCharacter), pf::Dictionary::withStringKeys({{kInlineElementObjectKey, box}})},
                                    xrefNote({xrefImage("Inner"), {u(VXInlineElementCharacter),
                                                                   pf::Dictionary::withStringKeys({{kInlineElementObjectKey, box}})}}),
                                    xrefImage(""), {S("\u0003"), nullptr}});
    EXPECT_EQ(xrefIdentifiersOf(document.get()), QStringList({"Figure", "note:Inner"}));
}

TEST(CrossReferenceItems, CollectingTakesNotesWhosePlaceholderIsInTheRange)
{
    auto document = xrefDocument();
    QSet<QString> collected;
    // From "Intro " to just after the note's placeholder.
    scanForXRefElementsIDsInRangeCollectedIDs(document.get(), VXTextLocationRangeMake(VXTextLocationMakePlain(1), 18),
                                              &collected);
    // "Start" at 0 lies before the range, and "ref-1" at 23 and "Second" at 27 lie behind it. The
    // note's items are taken because its placeholder at 13 is inside, whatever their own offsets
    // are.
    EXPECT_EQ(collected, QSet<QString>({"Intro", "InNote", "ref-n"}));
}

TEST(CrossReferenceItems, PastedItemsGetIdentifiersOfTheirOwn)
{
    XRefTestMap map;
    // The taken names leave gaps on purpose: "Intro" must skip "copy 1", and "Figure copy 3" must
    // count on to 4 and not gain a second suffix.
    map.targets = {"Intro", "Intro copy 1", "Figure copy 3"};
    map.references = {"ref-known"};

    auto pasted = texttest::text({xrefBookmark("Intro"), xrefBookmark("Intro"), xrefImage("Figure copy 3"),
                                  xrefBookmark("Fresh"), xrefBookmark("Fresh"), xrefBookmark("Kept"),
                                  xrefReference("ref-known", "Intro"), xrefReference("ref-new"), xrefReference("ref-new"),
                                  xrefNote({xrefBookmark("Fresh"), xrefPlain(" "), xrefBookmark("Intro")}),
                                  {S("\u0003"), nullptr}});
    const uint64_t noteOffset = pasted->length() - 2;
    // The reference keeps the old note alive after the walk has replaced it in the text. The
    // checks below still read it and compare its address with that of the new note.
    pf::Ref<VXNote> oldNote(pf::as<VXNote>(pasted->attributeAtIndex(kInlineNoteKey, noteOffset, nullptr)));
    const uint64_t noteID = oldNote->runtimeID();
    const QString oldNoteText = oldNote->text()->string();

    ensureUniquenessInRangeXrefMapAllowedIDs(pasted.get(), xrefWholeText(pasted.get()), &map, {"Kept"});
    const QStringList identifiers = xrefIdentifiersOf(pasted.get());
    ASSERT_EQ(identifiers.size(), 11);
    // The first "Intro" finds "Intro" and "copy 1" in the map and becomes "copy 2"; the second
    // must also avoid that new name and becomes "copy 3". "Fresh" is free, so the first one keeps
    // it and the second becomes "copy 1".
    EXPECT_EQ(identifiers.mid(0, 6),
              QStringList({"Intro copy 2", "Intro copy 3", "Figure copy 4", "Fresh", "Fresh copy 1", "Kept"}));
    // A reference the map knows gets a fresh identifier and keeps its target;
    // of two pasted references with one new identifier, the second changes.
    EXPECT_TRUE(identifiers[6].startsWith("xr-"));
    // The six items in front take one character each, so the first reference starts at offset 6.
    auto* reference = pf::as<VXReference>(pasted->attributeAtIndex(kInlineReferenceKey, 6, nullptr));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->xRefTargetID(), "Intro");
    EXPECT_EQ(identifiers[7], "ref-new");
    EXPECT_TRUE(identifiers[8].startsWith("xr-"));
    // Names given out in the main text also count as taken inside the note: "Fresh" goes past
    // "copy 1" to 2, and "Intro" past 2 and 3 to 4.
    EXPECT_EQ(identifiers.mid(9), QStringList({"note:Fresh copy 2", "note:Intro copy 4"}));

    // The note was replaced by one with the changed text and the same identity.
    auto* newNote = pf::as<VXNote>(pasted->attributeAtIndex(kInlineNoteKey, noteOffset, nullptr));
    ASSERT_TRUE(newNote);
    EXPECT_NE(newNote, oldNote.get());
    EXPECT_EQ(newNote->runtimeID(), noteID);
    // Only the objects behind the placeholders differ, so the characters of the note stay equal.
    EXPECT_EQ(newNote->text()->string(), oldNoteText);
    // The old note still holds its first identifier, which shows that the walk built a changed
    // copy of the text and did not edit the note in place.
    EXPECT_EQ(pf::as<VXBookmark>(oldNote->text()->attributeAtIndex(kInlineBookmarkKey, 0, nullptr))->xRefTargetID(), "Fresh");

    // After the walk no two items share an identifier.
    EXPECT_EQ(QSet<QString>(identifiers.begin(), identifiers.end()).size(), identifiers.size());
}

TEST(CrossReferenceItems, UniquingWithoutAMapStillSeparatesCopiesPastedTogether)
{
    auto pasted = texttest::text({xrefBookmark("Intro"), xrefBookmark("Intro"), xrefReference("r"), xrefReference("r"),
                                  {S("\u0003"), nullptr}});
    // With a null map the only names that count as taken are those met earlier in the same range,
    // so the first "Intro" and the first "r" stay as they are.
    ensureUniquenessInRangeXrefMapAllowedIDs(pasted.get(), xrefWholeText(pasted.get()), nullptr, {});
    const QStringList identifiers = xrefIdentifiersOf(pasted.get());
    ASSERT_EQ(identifiers.size(), 4);
    EXPECT_EQ(identifiers.mid(0, 3), QStringList({"Intro", "Intro copy 1", "r"}));
    // The replacement for a reference is a generated identifier with no fixed value, so the test
    // can only check that it differs.
    EXPECT_NE(identifiers[3], "r");
}

TEST(CrossReferenceItems, QuickSearchFindsReferencesInNotesWithoutCheckingThem)
{
    auto document = texttest::text({xrefPlain("a"), xrefNote({xrefPlain("x"), xrefReference("")}), xrefPlain("b"),
                                    xrefReference(""), {S("\u0003"), nullptr}});
    pf::Ref<VXDocumentPart> part;
    const VXTextLocationRange inNote = quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(
        document.get(), VXTextLocationMakePlain(0), VXDocumentPart::mainColumnPart().get(), &part);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->type(), kDP_Note);
    // This offset counts in the note's text, where "x" comes before the reference. The note's
    // placeholder also happens to be at 1 in the main text.
    EXPECT_EQ(VXTextLocationRootOffset(inNote.location), 1u);
    EXPECT_EQ(inNote.length, 3u);
    pf::Ref<VXDocumentPart> mainPart;
    const VXTextLocationRange inMain = quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(
        document.get(), VXTextLocationRangeGetLocationAfter(inNote), part.get(), &mainPart);
    ASSERT_TRUE(mainPart);
    EXPECT_TRUE(mainPart->isMainColumn());
    // The "a", the note's placeholder and the "b" come first, so the reference starts at 3 in the
    // main text.
    EXPECT_EQ(VXTextLocationRootOffset(inMain.location), 3u);
    // The part starts out non-null so that the final check proves the search clears it when
    // nothing is found.
    pf::Ref<VXDocumentPart> none = VXDocumentPart::mainColumnPart();
    quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(document.get(), VXTextLocationRangeGetLocationAfter(inMain),
                                                                  mainPart.get(), &none);
    EXPECT_FALSE(none);
}

TEST(CrossReferenceItems, BookmarkNamesAreLegalForWordProcessors)
{
    // A space becomes an underscore, and other characters that are not allowed become their
    // hexadecimal code without leading zeros: "-" gives "2D" and U+05D0 gives "5D0". A name whose
    // first character is not a plain letter gets an "A" in front, even where the code itself
    // starts with a letter, as in "AE9tE9".
    const std::pair<QString, QString> cases[] = {
        {"Chapter_1", "Chapter_1"},
        {"Chapter 1", "Chapter_1"},
        {"1st", "A1st"},
        {S("caf\u00E9"), "cafE9"},
        {S("\u00E9t\u00E9"), "AE9tE9"},
        {S("\u05D0"), "A5D0"},
        {"a-b", "a2Db"},
        {QString(45, QChar('x')), QString(40, QChar('x'))},
        // A code cut at the limit.
        {QString(39, QChar('y')) + S("\u00E9"), QString(39, QChar('y')) + "E"},
    };
    for (const auto& [identifier, name] : cases) {
        SCOPED_TRACE(identifier.toStdString());
        const QString converted = stringByConveringToLegalWordBookmarkName(identifier);
        EXPECT_EQ(converted, name);
        // The limit applies after conversion: 39 letters and the two digits "E9" make 41
        // characters, of which 40 remain.
        EXPECT_LE(converted.size(), 40);
    }
}
