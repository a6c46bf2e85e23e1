// Inserting, removing and replacing text in a text part, with and without a
// change author: ranging attributes across the edit, section tags, the end
// of the text, the marks of tracked insertions and deletions and their
// merging, hidden deletions, and what a length-change client is told.

#include "structures/testing/ChangesTestSupport.h"

#include "structure-operations/editing/VXStringEditing.h"

#include "text/locations/VXDocumentTextRange.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <vector>

using namespace changestest;

namespace {

QString editEOT()
{
    return QString(QChar(char16_t(0x0003)));
}

pf::Ref<pf::Object> editAlignment(int value)
{
    return pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value));
}

VXCharacterInsertionDeletion* editMark(const pf::AttributedString* s, const QString& key, uint64_t index)
{
    return pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndex(key, index, nullptr));
}

class StringEditing : public ::testing::Test {
protected:
    pf::Ref<VXString> wrap(const pf::Ref<pf::MutableAttributedString>& s, bool hasPageAndSection = false)
    {
        return VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            s.get(), undo_.get(), hasPageAndSection, false);
    }
    void insert(VXString* s, const pf::Ref<pf::AttributedString>& text, uint64_t offset, VXChangeAuthor* who,
                bool respect = true)
    {
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            s, text.get(), offset, respect, 0, who, false, nullptr);
    }
    pf::Range remove(VXString* s, pf::Range range, VXChangeAuthor* who, bool hide = false)
    {
        return removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(s, range, who, hide,
                                                                                                       false, false);
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXChangeAuthor> dana_ = author("Dana");
    pf::Ref<VXChangeAuthor> omar_ = author("Omar", 1, 2);
};

TEST_F(StringEditing, InsertedTextTakesTheRangingAttributesOfItsPlace)
{
    auto first = attrs({{xml_alignment, editAlignment(1)}, {kSectionStyleKey, pf::str("s")}, {kPageStyleKey, pf::str("p")}});
    auto second = attrs({{xml_alignment, editAlignment(2)}, {kSectionStyleKey, pf::str("s")}, {kPageStyleKey, pf::str("p")}});
    auto foreign = attrs({{xml_alignment, editAlignment(3)}, {kSectionStyleKey, pf::str("other")},
                          {kPageStyleKey, pf::str("q")}, {kCharacterMainSizeKey, pf::num(20)}});
    auto s = wrap(text({{"ab\r", first}, {"cd" + editEOT(), second}}), true);

    // Without a break the text joins the paragraph, section and page range
    // it lands in, and keeps its character attributes.
    insert(s.get(), pf::AttributedString::create("XY", foreign), 4, nullptr);
    EXPECT_EQ(s->getString(), "ab\rcXYd" + editEOT());
    for (uint64_t i : {4u, 5u}) {
        EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(xml_alignment, i, nullptr), editAlignment(2).get()));
        EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kSectionStyleKey, i, nullptr), pf::str("s").get()));
        EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kPageStyleKey, i, nullptr), pf::str("p").get()));
        EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kCharacterMainSizeKey, i, nullptr), pf::num(20).get()));
    }

    // With a paragraph break, respected: the part before the break finishes
    // the paragraph it lands in; the text after it starts a paragraph of the
    // inserted kind, which the rest of the old paragraph continues.
    insert(s.get(), pf::AttributedString::create("Q\rR", foreign), 1, nullptr);
    EXPECT_EQ(s->getString(), "aQ\rRb\rcXYd" + editEOT());
    EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(xml_alignment, 1, nullptr), editAlignment(1).get()));
    for (uint64_t i : {3u, 4u, 5u})
        EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(xml_alignment, i, nullptr), editAlignment(3).get()))
            << i;
    // No section or page break came in: those stay the place's.
    EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kSectionStyleKey, 3, nullptr), pf::str("s").get()));
    EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kPageStyleKey, 3, nullptr), pf::str("p").get()));

    // Undo takes both edits back.
    undo_->closeAllOpenGroups();
    undo_->undo();
    EXPECT_EQ(s->getString(), "ab\rcd" + editEOT());
}

TEST_F(StringEditing, AnInsertedBibliographySectionLosesARepeatedTag)
{
    auto tagged = attrs({{kSectionTagKey, pf::str("bibliography")}});
    const QString sectionBreak{QChar(VXSectionBreakCharacter)};
    auto s = wrap(text({{"ab" + sectionBreak, nullptr}, {"cd" + editEOT(), tagged}}), true);
    insert(s.get(), pf::AttributedString::create("X" + sectionBreak, tagged), 0, nullptr);
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kSectionTagKey, 0, nullptr), nullptr);
    EXPECT_TRUE(pf::isEqual(s->attributedString()->attributeAtIndex(kSectionTagKey, 5, nullptr), pf::str("bibliography").get()));

    // Into a text without one, the tag stays.
    auto fresh = wrap(text({{"ab" + editEOT(), nullptr}}), true);
    insert(fresh.get(), pf::AttributedString::create("X" + sectionBreak, tagged), 0, nullptr);
    EXPECT_TRUE(pf::isEqual(fresh->attributedString()->attributeAtIndex(kSectionTagKey, 0, nullptr),
                            pf::str("bibliography").get()));
}

TEST_F(StringEditing, UntrackedRemovalsKeepTheEndOfTextRight)
{
    // Everything before the end: the end takes the first character's attributes.
    auto big = attrs({{kCharacterMainSizeKey, pf::num(20)}, {xml_alignment, editAlignment(1)}});
    auto s = wrap(text({{"ab\r", big}, {"cd" + editEOT(), attrs({{xml_alignment, editAlignment(2)}})}}));
    EXPECT_EQ(remove(s.get(), pf::makeRange(0, 5), nullptr), pf::makeRange(0, 0));
    EXPECT_EQ(s->getString(), editEOT());
    EXPECT_TRUE(s->attributesAtIndex(0)->isEqual(big.get()));

    // A removal from a paragraph's start into the next paragraph: asked to,
    // what is left takes the first paragraph's attributes, else keeps its own.
    for (const bool preferStart : {true, false}) {
        auto joined = wrap(text({{"ab\r", attrs({{xml_alignment, editAlignment(1)}})},
                                 {"cd" + editEOT(), attrs({{xml_alignment, editAlignment(2)}})}}));
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            joined.get(), pf::makeRange(0, 4), nullptr, false, false, preferStart);
        EXPECT_EQ(joined->getString(), "d" + editEOT());
        EXPECT_TRUE(pf::isEqual(joined->attributedString()->attributeAtIndex(xml_alignment, 0, nullptr),
                                editAlignment(preferStart ? 1 : 2).get()))
            << "preferring the start: " << preferStart;
    }

    // The whole last section goes: its tag goes with it.
    const QString sectionBreak{QChar(VXSectionBreakCharacter)};
    auto tagged = attrs({{kSectionTagKey, pf::str("bibliography")}});
    auto sections = wrap(text({{"ab" + sectionBreak, nullptr}, {"cd" + editEOT(), tagged}}), true);
    EXPECT_EQ(remove(sections.get(), pf::makeRange(3, 2), nullptr), pf::makeRange(3, 0));
    EXPECT_EQ(sections->getString(), "ab" + sectionBreak + editEOT());
    EXPECT_EQ(sections->attributedString()->attributeAtIndex(kSectionTagKey, 3, nullptr), nullptr);
}

TEST_F(StringEditing, TrackedRemovalMarksWhatOthersWroteAndDropsOwnInsertions)
{
    auto s = wrap(text({{"abcdef" + editEOT(), nullptr}}));

    // The author's own insertion simply goes.
    insert(s.get(), pf::AttributedString::create("XY"), 3, dana_.get());
    ASSERT_TRUE(editMark(s->attributedString(), kCharacterInsertionKey, 3));
    EXPECT_EQ(remove(s.get(), pf::makeRange(3, 2), dana_.get()), pf::makeRange(3, 0));
    EXPECT_EQ(s->getString(), "abcdef" + editEOT());

    // Another author's insertion is marked as deleted.
    insert(s.get(), pf::AttributedString::create("ZZ"), 1, omar_.get());
    EXPECT_EQ(remove(s.get(), pf::makeRange(1, 2), dana_.get()), pf::makeRange(1, 2));
    EXPECT_EQ(s->getString(), "aZZbcdef" + editEOT());
    VXCharacterInsertionDeletion* deleted = editMark(s->attributedString(), kCharacterDeletionKey, 1);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->author(), dana_.get());
    EXPECT_EQ(deleted->type(), VXCharacterInsertionDeletionTypeDeletion);
    EXPECT_TRUE(editMark(s->attributedString(), kCharacterInsertionKey, 1)) << "the insertion stays under the deletion";

    // A deletion by the same author that touches it joins its record; one by
    // another author stays a change of its own.
    remove(s.get(), pf::makeRange(0, 1), dana_.get());
    EXPECT_TRUE(pf::isEqual(editMark(s->attributedString(), kCharacterDeletionKey, 0),
                            editMark(s->attributedString(), kCharacterDeletionKey, 2)));
    remove(s.get(), pf::makeRange(3, 1), omar_.get());
    VXCharacterInsertionDeletion* omars = editMark(s->attributedString(), kCharacterDeletionKey, 3);
    ASSERT_TRUE(omars);
    EXPECT_EQ(omars->author(), omar_.get());
    EXPECT_FALSE(pf::isEqual(omars, editMark(s->attributedString(), kCharacterDeletionKey, 2)));

    // Text another author deleted is left as it is.
    remove(s.get(), pf::makeRange(2, 3), dana_.get());
    EXPECT_EQ(editMark(s->attributedString(), kCharacterDeletionKey, 3), omars);
    EXPECT_EQ(editMark(s->attributedString(), kCharacterDeletionKey, 4)->author(), dana_.get());
    EXPECT_EQ(s->getString(), "aZZbcdef" + editEOT()) << "nothing left the text";
}

TEST_F(StringEditing, HiddenDeletionsKeepTheNextParagraphAndJoin)
{
    auto s = wrap(text({{"ab\r", attrs({{xml_alignment, editAlignment(1)}})},
                        {"cd" + editEOT(), attrs({{xml_alignment, editAlignment(2)}})}}));
    EXPECT_EQ(remove(s.get(), pf::makeRange(0, 3), dana_.get(), true), pf::makeRange(0, 1));
    EXPECT_EQ(s->getString(), QString(QChar(VXHiddenChangeCharacter)) + "cd" + editEOT());
    VXCharacterInsertionDeletion* packed = editMark(s->attributedString(), kCharacterDeletionKey, 0);
    ASSERT_TRUE(packed && packed->isHidden() && packed->contents());
    EXPECT_EQ(packed->contents()->string(), "ab\r");
    ASSERT_TRUE(packed->nextRangingAttributes());
    EXPECT_TRUE(pf::isEqual(packed->nextRangingAttributes()->objectForKey(xml_alignment), editAlignment(2).get()));

    // The next hidden deletion of the same author right after it becomes
    // part of the same placeholder.
    EXPECT_EQ(remove(s.get(), pf::makeRange(1, 1), dana_.get(), true), pf::makeRange(0, 1));
    EXPECT_EQ(s->getString(), QString(QChar(VXHiddenChangeCharacter)) + "d" + editEOT());
    packed = editMark(s->attributedString(), kCharacterDeletionKey, 0);
    ASSERT_TRUE(packed && packed->contents());
    EXPECT_EQ(packed->contents()->string(), "ab\rc");
    auto expanded = stringByCrudlyExpandingAllInsertionsDeletion(s->attributedString());
    EXPECT_EQ(expanded->string(), "ab\rcd" + editEOT());
    EXPECT_TRUE(pf::isEqual(expanded->attributeAtIndex(xml_alignment, 3, nullptr), editAlignment(2).get()));

    // Removing it again with the same author unpacks it: text the author
    // deleted stays deleted, shown.
    remove(s.get(), pf::makeRange(0, 2), dana_.get(), false);
    EXPECT_EQ(s->getString(), "ab\rcd" + editEOT());
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(editMark(s->attributedString(), kCharacterDeletionKey, i)->author(), dana_.get()) << i;
}

// Tells a tracked range and keeps what it was told.
class RecordingLengthClient : public VXElementLengthChangeNotificationClient {
public:
    explicit RecordingLengthClient(pf::Ref<VXDocumentTextRange> tracked) : tracked_(std::move(tracked)) {}
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        told.push_back({range->fineRange(), delta});
        tracked_->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    }
    struct Notice {
        pf::Range range;
        int64_t delta;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> told;
    VXDocumentTextRange* tracked() const { return tracked_.get(); }

private:
    pf::Ref<VXDocumentTextRange> tracked_;
};

TEST_F(StringEditing, ReplacementMarksBothSidesAndTellsItsLengthChange)
{
    using Notice = RecordingLengthClient::Notice;
    struct Case {
        bool atomic;
        bool tracked;
        std::vector<Notice> told;
        QString result;
    };
    // "abcd": "bc" becomes "XYZ"; a range on "d" must still point at it.
    const Case cases[] = {
        {true, false, {{{1, 2}, 1}}, "aXYZd"},
        {true, true, {{{1, 2}, 3}}, "abcXYZd"},
        {false, false, {{{1, 2}, -2}, {{1, 0}, 3}}, "aXYZd"},
        {false, true, {{{1, 2}, 0}, {{3, 0}, 3}}, "abcXYZd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atomic ? "atomic" : "two steps") + (c.tracked ? ", tracked" : ""));
        auto s = wrap(text({{"abcd" + editEOT(), nullptr}}));
        s->setNoAtomicReplace(!c.atomic);
        RecordingLengthClient client(VXDocumentTextRange::plainRange(pf::makeRange(3, 1)));
        const pf::Range result =
            replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                VXTextReplacement{.string = s.get(),
                                  .range = pf::makeRange(1, 2),
                                  .replacement = pf::AttributedString::create("XYZ").get(),
                                  .client = &client,
                                  .author = c.tracked ? dana_.get() : nullptr});
        EXPECT_EQ(s->getString(), c.result + editEOT());
        EXPECT_EQ(client.told, c.told);
        EXPECT_EQ(result, pf::makeRange(1, uint64_t(c.result.size()) - 2));
        EXPECT_EQ(s->getString().at(qsizetype(client.tracked()->fineRange().location)), QChar('d'));
        if (!c.tracked)
            continue;
        VXCharacterInsertionDeletion* deleted = editMark(s->attributedString(), kCharacterDeletionKey, 1);
        VXCharacterInsertionDeletion* inserted = editMark(s->attributedString(), kCharacterInsertionKey, 3);
        ASSERT_TRUE(deleted && inserted);
        EXPECT_TRUE(deleted->isReplace());
        EXPECT_TRUE(inserted->isReplace());
        EXPECT_TRUE(pf::isEqual(editMark(s->attributedString(), kCharacterInsertionKey, 5), inserted))
            << "one record for the whole insertion";
    }
}

} // namespace
