// What a reference shows and how long its run is, element by element, from
// the kimboa infos of its target and of itself; and the infos themselves.

#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Makes the info of a target or reference in the main text. Page indexes count from 0, so index 11
// is page 12 and an even index is an odd page. The page number string is given separately, so a
// test can change one without the other.
pf::Ref<VXXRefKimboaInfo> infoOnPage(uint64_t pageIndex, const QString& pageNumber, uint64_t offset = 0)
{
    return VXXRefKimboaInfo::
        initWithNoteNumberStringPageNumberStringAutotitleRangeEndStringAutotitleRenderingInfoImageTitlePageIndexIsOnOddPageTextLocationInNoteNoteSpec(
            VXXRefKimboaInfoValues{.pageNumberString = pageNumber,
                                   .pageIndex = pageIndex,
                                   .isOnOddPage = pageIndex % 2 == 0,
                                   .textLocation = VXTextLocationMakePlain(offset)});
}

// Without contents the element gets an empty dictionary, not null, and so brings no phrase of its
// own.
pf::Ref<VXReferenceFormatElement> elementOf(int32_t type, std::initializer_list<std::pair<QString, QString>> contents = {})
{
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& [key, text] : contents)
        dictionary->setObjectForKey(pf::str(text), key);
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(type, dictionary.get(), nullptr);
}

pf::Ref<VXReferenceFormat> formatOf(std::vector<pf::Ref<VXReferenceFormatElement>> elements)
{
    return VXReferenceFormat::initWithFormatElementsFormatName(std::move(elements), QString());
}

// The phrase "see page #" has 10 characters. The "#" at 9 becomes one U+F700 that carries "12" as
// an attribute, so a longer page number does not lengthen the run; U+F41B at 10 closes it, which
// makes 11.
TEST(ReferenceFormatRendering, APagePhraseShowsThePageNumberAsOneInlineCharacter)
{
    const auto surrounding = pf::Dictionary::withStringKeys({{QStringLiteral("k"), pf::str("v")}});
    const auto format = formatOf({elementOf(VXReferenceFormatElement::PageNumber, {{"default", "see page #"}})});
    const auto target = infoOnPage(11, QStringLiteral("12"));
    const auto rendered = VXReferenceFormatRenderedString(format.get(), target.get(), nullptr, nullptr, nullptr,
                                                          surrounding.get());
    ASSERT_EQ(rendered->string(), QStringLiteral("see page ") + QChar(0xF700) + QChar(0xF41B));
    EXPECT_EQ(pf::stringValue(rendered->attributeAtIndex(kInlineStringGlyphKey, 9, nullptr)), QStringLiteral("12"));
    EXPECT_EQ(pf::stringValue(rendered->attributeAtIndex(QStringLiteral("k"), 9, nullptr)), QStringLiteral("v"))
        << "the page number stands in the surrounding attributes";
    EXPECT_EQ(VXReferenceFormatRenderedLength(format.get(), target.get(), nullptr), 11u) << "the phrase and the mark";
}

// With no target info, a page number, a note symbol or either end of an autotitle range stands as
// one inline character; the other elements show an ordinary "?" or "#". Both kinds take one place.
TEST(ReferenceFormatRendering, WhatNothingTellsShowsUnknownMarks)
{
    struct Case {
        int32_t type;
        QString shown;   // U+F700 stands for an inline "#"
        uint64_t length;
    };
    const QString inlineMark(QChar(0xF700));
    const std::vector<Case> cases = {
        {VXReferenceFormatElement::PageNumber, inlineMark, 1},
        {VXReferenceFormatElement::NoteSymbol, inlineMark, 1},
        {VXReferenceFormatElement::AutotitleRangeStart, inlineMark, 1},
        {VXReferenceFormatElement::AutotitleRangeEnd, inlineMark, 1},
        {VXReferenceFormatElement::AutotitleFormat, QStringLiteral("?"), 1},
        {VXReferenceFormatElement::AutotitleTitle, QStringLiteral("?"), 1},
        {VXReferenceFormatElement::AutotitleCurrentNumber, QStringLiteral("#"), 1},
        {VXReferenceFormatElement::AutotitlePreviousNumber, QStringLiteral("#"), 1},
        {VXReferenceFormatElement::ImageTitle, QStringLiteral("?"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto element = elementOf(c.type, {{"default", "#"}});
        const auto rendered = VXReferenceFormatElementRenderedString(element.get(), nullptr, nullptr, nullptr, nullptr,
                                                                     nullptr);
        EXPECT_EQ(rendered->string(), c.shown);
        // U+F700 is the same character for every inline text, so only its attribute tells that the
        // mark reads "#".
        if (c.shown == inlineMark) {
            EXPECT_EQ(pf::stringValue(rendered->attributeAtIndex(kInlineStringGlyphKey, 0, nullptr)),
                      QStringLiteral("#"));
        }
        EXPECT_EQ(VXReferenceFormatElementRenderedLength(element.get(), nullptr, nullptr), c.length);
    }
}

TEST(ReferenceFormatRendering, LengthsAreTheLongestTextsAnElementCanShow)
{
    VXXRefKimboaInfoValues values;
    values.imageTitle = QStringLiteral("Figure 3");
    values.noteNumberString = QStringLiteral("7");
    const auto target = VXXRefKimboaInfo::initWithValues(values);
    const auto format = formatOf({elementOf(VXReferenceFormatElement::FreeText, {{"default", "in "}}),
                                  elementOf(VXReferenceFormatElement::ImageTitle),
                                  elementOf(VXReferenceFormatElement::PageNumber,
                                            {{"default", "on page #"}, {"above-same-page", "above"},
                                             {"next-page", "on the next page"}}),
                                  elementOf(VXReferenceFormatElement::NoteSymbol), elementOf(42)});
    // In order: "in " 3, "Figure 3" 8, the longest page phrase "on the next page" 16, the note
    // symbol 1, the unknown type 42 nothing and the closing mark 1, together 29. The longest
    // phrase counts, not the one that will be shown.
    EXPECT_EQ(VXReferenceFormatRenderedLength(format.get(), target.get(), nullptr), 3u + 8 + 16 + 1 + 0 + 1);
    const auto rendered = VXReferenceFormatRenderedString(format.get(), target.get(), target.get(), nullptr, nullptr,
                                                          nullptr);
    // The values set no page, and the default phrase is expected here although target and
    // reference are the same info. It takes 9 places where 16 were counted, so the rendered string
    // may be shorter than the length but must not exceed it.
    EXPECT_EQ(rendered->string().left(18), QStringLiteral("in Figure 3on page"));
    EXPECT_LE(rendered->length(), VXReferenceFormatRenderedLength(format.get(), target.get(), nullptr));
}

// U+F41A takes the place of the closing U+F41B when there are no elements, so even this reference
// has a run of one character.
TEST(ReferenceFormatRendering, AnEmptyFormatShowsOnlyItsEmptyMark)
{
    const auto rendered = VXReferenceFormatRenderedString(formatOf({}).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rendered->string(), QString(QChar(0xF41A)));
    EXPECT_EQ(VXReferenceFormatRenderedLength(formatOf({}).get(), nullptr, nullptr), 1u);
}

TEST(ReferenceFormatRendering, PagePhrasesFollowWhereTargetAndReferenceLie)
{
    const auto relative = elementOf(VXReferenceFormatElement::PageNumber,
                                    {{"default", "d"}, {"above", "a"}, {"below", "b"}, {"above-same-page", "as"},
                                     {"below-same-page", "bs"}, {"previous-page", "p"}, {"next-page", "n"},
                                     {"opposite-page", "o"}});
    // Has only two phrases, to show the fallback: page index 2 seen from 1 is opposite, but
    // without that phrase the next-page one is taken; index 4 seen from 1 is below and falls to
    // the default.
    const auto sparse = elementOf(VXReferenceFormatElement::PageNumber, {{"default", "d"}, {"next-page", "n"}});
    struct Case {
        const VXReferenceFormatElement* element;
        // On the same page the offsets decide: a target at 10 is above a reference at 20, one at
        // 30 below it. Between neighbouring pages the parity matters: indexes 1 and 2 are pages 2
        // and 3, which face each other, while going from index 2 to 3 turns the leaf and gives the
        // next page.
        uint64_t targetPage, targetOffset, referencePage, referenceOffset;
        const char* phrase;
    };
    // Page indexes from 0: an even index is an odd page.
    const std::vector<Case> cases = {
        {relative.get(), 1, 10, 1, 20, "as"}, {relative.get(), 1, 30, 1, 20, "bs"},
        {relative.get(), 2, 0, 1, 0, "o"},    {relative.get(), 3, 0, 2, 0, "n"},
        {relative.get(), 0, 0, 1, 0, "p"},    {relative.get(), 4, 0, 1, 0, "b"},
        {relative.get(), 0, 0, 3, 0, "a"},    {sparse.get(), 2, 0, 1, 0, "n"},
        {sparse.get(), 4, 0, 1, 0, "d"},      {sparse.get(), 1, 0, 1, 5, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        const auto target = infoOnPage(c.targetPage, QString::number(c.targetPage + 1), c.targetOffset);
        const auto reference = infoOnPage(c.referencePage, QString::number(c.referencePage + 1), c.referenceOffset);
        EXPECT_EQ(VXReferenceFormatElementPageNumberFormatString(c.element, target.get(), reference.get()),
                  QString::fromUtf8(c.phrase));
    }
}

TEST(XRefKimboaInfo, ALocationOnTheSamePageIsNoChangeButNotesAndPagesAre)
{
    const auto here = infoOnPage(2, QStringLiteral("3"), 10);
    // Only the offset differs here, 10 against 99. It is left out of isEqual() and counts when
    // true is passed. Page index and page number string each count on their own, as the two infos
    // numbered "3" on different pages show.
    EXPECT_TRUE(here->isEqual(infoOnPage(2, QStringLiteral("3"), 99).get()));
    EXPECT_FALSE(here->isEqualToKimboaInfo(infoOnPage(2, QStringLiteral("3"), 99).get(), true));
    EXPECT_FALSE(here->isEqual(infoOnPage(3, QStringLiteral("3"), 10).get()));
    EXPECT_FALSE(here->isEqual(infoOnPage(2, QStringLiteral("iii"), 10).get()));
    EXPECT_FALSE(here->isEqualToKimboaInfo(nullptr, false));
    EXPECT_FALSE(here->isEqual(pf::str("3").get()));

    VXXRefKimboaInfoValues inNote;
    inNote.inNote = true;
    inNote.noteSpec = VXNoteSpecMake(0, 4);
    const auto firstNote = VXXRefKimboaInfo::initWithValues(inNote);
    // The values are reused, so the first info has to keep what it was made with. The first number
    // decides the order before the second: (0, 4) comes before (1, 0).
    inNote.noteSpec = VXNoteSpecMake(1, 0);
    const auto otherStream = VXXRefKimboaInfo::initWithValues(inNote);
    EXPECT_FALSE(firstNote->isEqual(otherStream.get()));
    EXPECT_EQ(firstNote->compareLocationWithKimboaInfo(otherStream.get()), -1) << "the lower stream first";
    EXPECT_EQ(firstNote->compareLocationWithKimboaInfo(here.get()), 1) << "a note after the main text";
    EXPECT_EQ(here->compareLocationWithKimboaInfo(nullptr), 1);
    // The page plays no part in this order: offset 10 on page index 2 comes before offset 11 on
    // page index 0.
    EXPECT_EQ(here->compareLocationWithKimboaInfo(infoOnPage(0, QStringLiteral("1"), 11).get()), -1);
    EXPECT_TRUE(VXXRefKimboaInfo::nullKimboaInfo()->pageNumberString().isNull());
    // The null info is one shared object, so two calls give the same one.
    EXPECT_EQ(VXXRefKimboaInfo::nullKimboaInfo(), VXXRefKimboaInfo::nullKimboaInfo());
}

} // namespace
