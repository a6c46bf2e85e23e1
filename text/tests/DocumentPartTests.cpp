// Document parts: construction, equality by kind, string and dictionary
// forms, and the note location hint that holders share.

#include "text/testing/TextTestSupport.h"

#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXTextLocationAccess.h"

#include <gtest/gtest.h>

namespace {

using Part = pf::Ref<VXDocumentPart>;

// The index packs two things: twice the page type, plus 1 for a footer. Index 5 is therefore page
// type 2, footer.
TEST(DocumentPart, HooterIndexesAndTheirInverse)
{
    struct Case {
        int32_t index;
        VXDocumentPartType type;
        int32_t pageType;
    };
    // Values outside 0 to 5 give the header of page type 0. They are not wrapped or split by
    // parity: 7 is odd and still gives a header.
    const Case cases[] = {{0, kDP_Header, 0}, {1, kDP_Footer, 0}, {2, kDP_Header, 1}, {3, kDP_Footer, 1},
                          {4, kDP_Header, 2}, {5, kDP_Footer, 2}, {7, kDP_Header, 0}, {-1, kDP_Header, 0}};
    for (const Case& c : cases) {
        Part part = VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(c.index, 40);
        EXPECT_EQ(part->type(), c.type) << c.index;
        EXPECT_EQ(part->pageType(), c.pageType) << c.index;
        EXPECT_EQ(part->pageRangeStart(), 40u);
        // The index carries no page index, so the part starts with 0.
        EXPECT_EQ(part->pageIndex(), 0u);
        // The inverse holds only within the range. 7 and -1 became the part of index 0, so their
        // original index can't be read back.
        if (c.index >= 0 && c.index <= 5) {
            EXPECT_EQ(part->hooterTypeIndex(), c.index);
        }
    }
    EXPECT_EQ(VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(3, 2, 0)->hooterTypeIndex(), 5);
}

TEST(DocumentPart, EqualityComparesWhatEachKindNames)
{
    // Builds a new part on every call, so the comparisons below can't succeed merely because both
    // sides are one object.
    auto header = [](uint64_t index) { return VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(index, 1, 10); };
    EXPECT_TRUE(VXDocumentPart::mainColumnPart()->isEqual(VXDocumentPart::mainColumnPart().get()));
    EXPECT_FALSE(VXDocumentPart::mainColumnPart()->isEqual(header(0).get()));
    EXPECT_TRUE(header(2)->isEqual(header(2).get()));
    EXPECT_FALSE(header(2)->isEqual(header(3).get()));
    EXPECT_TRUE(header(2)->isEqual(header(2)->copy().get()));
    // For a header the start of the page range counts too: 10 against 11 is enough to tell the
    // parts apart, with page index and page type the same.
    EXPECT_FALSE(header(2)->isEqual(header(2)->documentPartByChangingPageRangeStart(11).get()));

    // Notes compare by runtime identifier, not by their location hint; parts
    // without one yet (read from their stored form) by the hint.
    auto note = [](uint64_t id, uint64_t hint) {
        return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(id, VXTextLocationMakePlain(hint)));
    };
    EXPECT_TRUE(note(6, 5)->isEqual(note(6, 9).get()));
    EXPECT_FALSE(note(0, 5)->isEqual(note(0, 9).get()));
    EXPECT_TRUE(note(0, 5)->isEqual(note(0, 5).get()));
    // Once runtime identifiers are present they decide, and an equal hint doesn't make different
    // notes equal.
    EXPECT_FALSE(note(1, 5)->isEqual(note(2, 5).get()));
    // Notes with one identifier are equal whatever their hints, so the hash must leave the hint
    // out. Otherwise equal parts could land in different buckets of a hashed collection.
    EXPECT_EQ(note(3, 1)->hash(), note(3, 8)->hash());

    // The capture has to exist before the comparison that logs. The exact list also shows that the
    // comparisons above it are not what is being checked here.
    LogCapture log;
    auto symbol = VXDocumentPart::documentPartWithNoteSymbolPointer(VXNotePointerMake(4, VXTextLocationMakePlain(1)));
    // Note symbols are not meant to be compared: the call answers false and reports an error.
    EXPECT_FALSE(symbol->isEqual(VXDocumentPart::documentPartWithNoteSymbolPointer(VXNotePointerMakeEmpty()).get()));
    EXPECT_EQ(log.lines(), QStringList({"(E) isEqualToDocumentPart called with kDP_NoteSymbol"}));

    auto floating = [](const QString& id) {
        return VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(7, id);
    };
    EXPECT_TRUE(floating("box")->isEqual(floating("box").get()));
    // Two floating parts without an identifier are unequal even with the same page range start,
    // since nothing shows that they name the same element.
    EXPECT_FALSE(floating(QString())->isEqual(floating(QString()).get()));
}

TEST(DocumentPart, StringForms)
{
    EXPECT_EQ(VXDocumentPart::stringFromDocumentPartType(6), "floating-element");
    EXPECT_EQ(VXDocumentPart::stringFromDocumentPartType(9), "main-column");
    EXPECT_EQ(VXDocumentPart::documentPartTypeFromString("note-symbol"), kDP_NoteSymbol);
    // An unknown type name falls back to the main column and does not fail.
    EXPECT_EQ(VXDocumentPart::documentPartTypeFromString("nonsense"), kDP_MainColumn);
    // The fallbacks for page types differ by direction: an unknown number is written as "first",
    // which is page type 0, while an unknown name is read as 1.
    EXPECT_EQ(VXDocumentPart::stringFromPageType(7), "first");
    EXPECT_EQ(VXDocumentPart::stringFromPageType(2), "even");
    EXPECT_EQ(VXDocumentPart::pageTypeFromString("sideways"), 1);
    // The description puts the page range start before the page index, the reverse of the order in
    // which the factory takes them: 4 and 30 print as "30, 4".
    EXPECT_EQ(VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(4, 2, 30)->description(),
              "header (30, 4, even)");
    EXPECT_EQ(VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(12, VXTextLocationMakePlain(0)))->description(),
              "note (12)");
    EXPECT_EQ(VXDocumentPart::mainColumnPart()->description(), "main-column");
}

TEST(DocumentPart, DictionaryFormsReadBack)
{
    Part footer = VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(3, 0, 120);
    auto stored = footer->encodableDictionaryRepresentation();
    // Page types are stored by name, not by number, so renaming one would change how stored
    // documents are read.
    EXPECT_EQ(pf::stringValue(stored->objectForKey("page-type")), "first");
    EXPECT_TRUE(VXDocumentPart::documentPartWithEncodedDictionary(stored.get())->isEqual(footer.get()));

    Part floating = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(9, "box-1");
    EXPECT_TRUE(VXDocumentPart::documentPartWithEncodedDictionary(floating->encodableDictionaryRepresentation().get())
                    ->isEqual(floating.get()));
    // The main column needs no page or note details, so its dictionary has a single entry.
    EXPECT_EQ(VXDocumentPart::mainColumnPart()->encodableDictionaryRepresentation()->count(), 1u);

    // A stored note symbol comes back as a note symbol, with runtime ID 0 and its hint.
    const VXTextLocation hint = VXTextLocationMakeTableCell(4, 1, 2);
    Part symbol = VXDocumentPart::documentPartWithNoteSymbolPointer(VXNotePointerMake(55, hint));
    Part read = VXDocumentPart::documentPartWithEncodedDictionary(symbol->encodableDictionaryRepresentation().get());
    // The fields are checked one by one because isEqual answers false for note symbols.
    EXPECT_EQ(read->type(), kDP_NoteSymbol);
    EXPECT_EQ(read->notePointer().runtimeID, 0u);
    EXPECT_TRUE(VXTextLocationsEqual(read->notePointer().cache_noteTextLocation, hint));

    // Notes read back keep apart: without runtime IDs, their hints tell them apart.
    auto storedNote = [](uint64_t runtimeID, uint64_t offset) {
        return VXDocumentPart::documentPartWithEncodedDictionary(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(runtimeID, VXTextLocationMakePlain(offset)))
                ->encodableDictionaryRepresentation()
                .get());
    };
    EXPECT_FALSE(storedNote(7, 10)->isEqual(storedNote(8, 40).get()));
    EXPECT_TRUE(storedNote(7, 10)->isEqual(storedNote(7, 10).get()));
    // One side has identifier 0 after reading and the other has 7. The equal hint does not bridge
    // that, so a note just read is not equal to its live counterpart.
    EXPECT_FALSE(storedNote(7, 10)->isEqual(
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(7, VXTextLocationMakePlain(10))).get()));

    // An empty dictionary reads as the main column, the same fallback as for an unknown type name.
    EXPECT_TRUE(VXDocumentPart::documentPartWithEncodedDictionary(pf::Dictionary::create().get())->isMainColumn());
    auto headerWithoutPageType = pf::Dictionary::withStringKeys({{"type", pf::str("header")}});
    EXPECT_EQ(VXDocumentPart::documentPartWithEncodedDictionary(headerWithoutPageType.get())->pageType(), 1);
}

TEST(DocumentPart, TheNoteHintChangesForEveryHolder)
{
    Part note = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(3, VXTextLocationMakePlain(1)));
    // A second reference to the same part, not a copy. The hint is changed in place, so this
    // holder sees it without being told.
    Part held = note;
    note->skankySetNoteTextLocationHint(VXTextLocationMakePlain(20));
    EXPECT_EQ(held->notePointer().cache_noteTextLocation.rootOffset, 20u);
    // An empty pointer has NotFound as its offset and not 0, which would be a real place at the
    // start of the text.
    EXPECT_EQ(VXNotePointerMakeEmpty().cache_noteTextLocation.rootOffset, pf::NotFound);
}

} // namespace
