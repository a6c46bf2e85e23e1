// The header/footer adaptor: the separate text it hands out, the write-back
// over the right page-style range under the right key, undo, immediate and
// deferred mode, heights, and parts whose range is gone.

#include "foundation/services/VXServiceSlot.h"
#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentTestSupport.h"

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"

#include "structures/changes/VXAttributesChange.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/parts/VXDocumentPart.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "attributes/values/VXFloat.h"
#include "document/adaptors/VXHooterAdaptor.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "document/adaptors/VXTrackChangesInfoProvider.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

using adaptortest::AdaptorUndo;
using adaptortest::OverrideHooterResolver;
using adaptortest::mainTextsDeeplyEqual;
using adaptortest::typeInto;
using structurestest::paragraphText;

namespace {

// These values go into both the part and the attribute key. The sample text has no override for
// the first-page type, which the test of missing parts uses.
constexpr int kHooterFirstPage = 0;
constexpr int kHooterOdd = 1;
constexpr int kHooterEven = 2;

// Plays both the adaptor's owner and its source of the change author, handing itself out as the
// provider. It stays without an author until a test sets one.
class HooterTestOwner : public VXHooterAdaptorOwner, public VXTrackChangesInfoProvider {
public:
    void hooterAdapterDidChange(VXHooterAdaptor* adaptor) override
    {
        ++notices;
        // The dirty state is taken at the moment of the notice, because reading it afterwards
        // could not show whether the write-back came before or after the owner was told.
        dirtyAtNotice.push_back(adaptor->isDirty());
    }
    VXTrackChangesInfoProvider* trackChangesInfoProvider() override { return this; }
    VXChangeAuthor* changeAuthor() override { return author.get(); }

    int notices = 0;
    std::vector<bool> dirtyAtNotice;
    pf::Ref<VXChangeAuthor> author;
};

// Two page-style ranges: "Page one" and its break (0 to 9) with odd and even
// headers, an odd footer and a header height of 30; "Page two" (9 to the
// end) with an odd header only.
constexpr uint64_t kSecondPageRangeStart = 9;

pf::Ref<pf::MutableAttributedString> hooterMainText()
{
    pf::Ref<pf::MutableAttributedString> text = paragraphText(QStringLiteral("Page one\uF501Page two"))->mutableCopy();
    // "Page one" is 8 characters and the break is the ninth, so the first range covers offsets 0
    // to 8.
    const pf::Range first = pf::makeRange(0, kSecondPageRangeStart);
    const pf::Range second = pf::makeRange(kSecondPageRangeStart, text->length() - kSecondPageRangeStart);
    // Both ranges share one page style object; what differs between them is the override
    // attributes added below.
    const pf::Ref<pf::Object> pageStyle(VXPageStyle::defaultPageStyle());
    text->addAttributeValueRange(kPageStyleKey, pageStyle, first);
    text->addAttributeValueRange(kPageStyleKey, pageStyle, second);
    text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, true), paragraphText("Odd head"), first);
    text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kHooterEven, true), paragraphText("Even head"), first);
    text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, false), paragraphText("Odd foot"), first);
    text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(kHooterOdd, true), VXFloat::floatWithNumber(30), first);
    // With automatic height off, the stored 30 counts as a height the user chose, which is the
    // starting state the height tests read back.
    text->addAttributeValueRange(hooterAutoHeightOverrideKeyForPageTypeHeader(kHooterOdd, true),
                                 pf::Ref<pf::Object>(VXBool::no()), first);
    text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, true), paragraphText("Second head"), second);
    return text;
}

// The page index is 0 even for parts of the second range; it is the range start that tells the
// ranges apart.
pf::Ref<VXDocumentPart> hooterPart(bool header, int pageType, uint64_t rangeStart)
{
    return header ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, pageType, rangeStart)
                  : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, pageType, rangeStart);
}

// A missing override reads as "(none)", so presence and absence can be compared like any other two
// strings. The offset has to lie inside the text.
QString hooterOverrideAt(const pf::AttributedString* mainText, const QString& key, uint64_t offset)
{
    auto* text = pf::as<pf::AttributedString>(mainText->attributesAtIndex(offset, nullptr)->objectForKey(key));
    return text ? text->string() : QStringLiteral("(none)");
}

QString hooterOverrideAt(const VXString* mainText, const QString& key, uint64_t offset)
{
    return hooterOverrideAt(mainText->attributedString(), key, offset);
}

class HooterAdaptorTest : public DocumentTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXHooterTextResolver>> resolverScope_;
    void SetUp() override { resolverScope_.emplace(&resolver_); }
    // The scope holds a pointer to resolver_ and is declared before it, so left to the destructor
    // it would go after the resolver. The reset here ends it while the resolver still exists.
    void TearDown() override { resolverScope_.reset(); }

    // The adaptor shares its undo manager with the main text, which is what lets one undo step
    // take back an edit in the adaptor and its write-back together.
    pf::Ref<VXHooterAdaptor> adaptorFor(pf::Ref<VXDocumentPart> part, VXHooterAdaptorOwner* owner = nullptr)
    {
        return VXHooterAdaptor::initWithDocumentStringDocumentPartUndoManagerOwner(main_.get(), std::move(part),
                                                                                  undo_.get(), owner);
    }

    OverrideHooterResolver resolver_;
    AdaptorUndo undo_;
    // The tests compare the main text with this copy after an undo. The declaration order counts:
    // main_ is initialised from both original_ and undo_, so those two must come first.
    pf::Ref<pf::AttributedString> original_ = pf::dynamicCast<pf::AttributedString>(hooterMainText()->copy());
    pf::Ref<VXString> main_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(original_.get(), undo_.get(),
                                                                                                true, false);
    HooterTestOwner owner_;
};

} // namespace

TEST_F(HooterAdaptorTest, WritesTheEditedTextUnderItsPageTypeOverItsPageStyleRangeAndUndoes)
{
    // The range start is any offset that identifies the page-style range, and stored is the text
    // the adaptor should hand out before an edit.
    struct Case {
        bool header;
        int pageType;
        uint64_t rangeStart;
        const char* stored;
    };
    const Case cases[] = {
        {true, kHooterOdd, 0, "Odd head\u0003"},
        {true, kHooterEven, 3, "Even head\u0003"},   // any offset inside the range finds it
        {false, kHooterOdd, 0, "Odd foot\u0003"},
        {true, kHooterOdd, kSecondPageRangeStart, "Second head\u0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.header << " page type " << c.pageType << " at " << c.rangeStart);
        // A new adaptor for each row works on the same main text. The undo at the end of the row
        // puts that text back, so the next row starts from the original again.
        pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(c.header, c.pageType, c.rangeStart));
        ASSERT_TRUE(adaptor);
        EXPECT_EQ(adaptor->textWrapper()->getString(), QString::fromUtf8(c.stored));

        typeInto(adaptor->textWrapper(), QStringLiteral("New "), 0);
        EXPECT_EQ(adaptor->textChangeCount(), 1u);
        // Deferred: nothing reaches the main text before applyChanges.
        EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
        ASSERT_TRUE(adaptor->applyChanges());
        EXPECT_FALSE(adaptor->isDirty());

        const QString key = hooterTextOverrideKeyForPageTypeHeader(c.pageType, c.header);
        const bool inFirst = c.rangeStart < kSecondPageRangeStart;
        const QString edited = QStringLiteral("New ") + QString::fromUtf8(c.stored);
        for (uint64_t offset = 0; offset < main_->length(); ++offset) {
            // An offset is in the edited range when it lies on the same side of 9 as the part. For
            // a range start of 3, offset 8 is inside and 9 is not; for a range start of 9 it is
            // the other way round.
            const bool inRange = (offset < kSecondPageRangeStart) == inFirst;
            EXPECT_EQ(hooterOverrideAt(main_.get(), key, offset), inRange ? edited : hooterOverrideAt(original_.get(), key, offset))
                << "at " << offset;
        }
        // The other headers and footers of the range are left as they were.
        const QString otherKey = hooterTextOverrideKeyForPageTypeHeader(c.pageType, !c.header);
        // For the even header the other key is the even footer, which the sample lacks, so both
        // sides read "(none)" and the check shows that none was created.
        EXPECT_EQ(hooterOverrideAt(main_.get(), otherKey, c.rangeStart), hooterOverrideAt(original_.get(), otherKey, c.rangeStart));

        undo_.undoStep();
        EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    }
}

TEST_F(HooterAdaptorTest, ImmediateModeWritesAtEachOutermostChangeBeforeTellingTheOwner)
{
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0), &owner_);
    ASSERT_TRUE(adaptor);
    adaptor->setImmediateMode(true);
    const QString key = hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, true);

    // No applyChanges follows: in immediate mode the end of this change is what writes to the main
    // text.
    typeInto(adaptor->textWrapper(), QStringLiteral("A"), 0);
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, 0), QStringLiteral("AOdd head\u0003"));
    // Nested changes write once, when the outermost one ends.
    VXString* wrapper = adaptor->textWrapper();
    // Holding a modification open makes the two insertions below inner changes, so the main text
    // still shows the state after "A" until endModification.
    wrapper->startModification();
    typeInto(wrapper, QStringLiteral("B"), 1);
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, 0), QStringLiteral("AOdd head\u0003"));
    typeInto(wrapper, QStringLiteral("C"), 2);
    wrapper->endModification();
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, 0), QStringLiteral("ABCOdd head\u0003"));
    // Offsets 8 and 9 are the two sides of the range boundary: the last one written and the first
    // one left alone.
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, kSecondPageRangeStart - 1), QStringLiteral("ABCOdd head\u0003"));
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, kSecondPageRangeStart), QStringLiteral("Second head\u0003"));

    // One notice per outermost change, each after the write-back.
    EXPECT_EQ(owner_.dirtyAtNotice, (std::vector<bool>{false, false}));
    // The write-backs have already taken the changes over, so an explicit apply finds nothing and
    // answers NO.
    EXPECT_FALSE(adaptor->applyChanges());

    // One step covers the three insertions and both write-backs, in the main text and in the
    // adaptor's own copy.
    undo_.undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    EXPECT_EQ(wrapper->getString(), QStringLiteral("Odd head\u0003"));
}

TEST_F(HooterAdaptorTest, TextTypedAndUndoneOnlyDamagesTheRange)
{
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0), &owner_);
    ASSERT_TRUE(adaptor);
    typeInto(adaptor->textWrapper(), QStringLiteral("X"), 2);
    undo_.undoStep();
    // The count goes up for the undo as well, 1 for typing and 1 for taking it back, so it tells
    // that the text was touched and not that it differs.
    EXPECT_EQ(adaptor->textChangeCount(), 2u);
    EXPECT_EQ(owner_.notices, 2);

    adaptortest::AdaptorRecordingClient mainClient;
    // Registered after the typing and its undo, so what it records comes from applyChanges.
    main_->registerClient(&mainClient);
    ASSERT_FALSE(undo_.get()->undoManager()->canUndo());
    // The answer is YES although the text is what it was, because changes were counted since the
    // last write. The main text then gets a damage notice in place of a new override.
    EXPECT_TRUE(adaptor->applyChanges());
    // No override was written: nothing to undo.
    EXPECT_FALSE(undo_.get()->undoManager()->canUndo());
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    ASSERT_EQ(mainClient.changes.size(), 1u);
    EXPECT_EQ(mainClient.changes[0].start, 0u);
    // The damage has to cover the whole page-style range, 0 to 9, and may reach beyond it. The
    // delta of 0 below says that no characters came or went.
    EXPECT_GE(mainClient.changes[0].end, kSecondPageRangeStart);
    EXPECT_EQ(mainClient.changes[0].delta, 0);
    // Applying again finds nothing to write.
    EXPECT_FALSE(adaptor->applyChanges());
    EXPECT_EQ(mainClient.changes.size(), 1u);
    // The client is a local of this test while main_ belongs to the fixture and outlives it, so
    // the registration must end here.
    main_->unregisterClient(&mainClient);
}

TEST_F(HooterAdaptorTest, LayoutGrowsAUserHeightButNeverShrinksIt)
{
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0), &owner_);
    ASSERT_TRUE(adaptor);
    // Passing false marks 50 as the user's own choice, which layout may exceed but not reduce.
    adaptor->setHooterHeightAutoHeight(50, false);
    struct Step {
        double offered;
        bool changed;
        double height;
        bool automatic;
    };
    // The rows build on each other. 40 is refused in the first row because the height is the
    // user's, yet taken in the fourth because the 60 before it turned automatic height on. The
    // last row repeats 40 and so reports no change.
    const Step steps[] = {
        {40, false, 50, false},   // smaller than what the user chose
        {50, false, 50, false},   // the same
        {60, true, 60, true},     // larger: taken, and the height follows the content from now on
        {40, true, 40, true},     // automatic heights shrink too
        {40, false, 40, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offered);
        // The return value says whether the height changed, not whether the offer was valid: an
        // equal height answers NO in both modes.
        EXPECT_EQ(adaptor->setAutoHooterHeight(step.offered), step.changed);
        EXPECT_EQ(adaptor->hooterHeight(), step.height);
        EXPECT_EQ(adaptor->autoHeight(), step.automatic);
    }
    // Only the user's height is told to the owner.
    EXPECT_EQ(owner_.notices, 1);
}

TEST_F(HooterAdaptorTest, HeightsAreWrittenWithTheOwnersAuthorAndUndone)
{
    owner_.author = changestest::author(QStringLiteral("Dana"), 2, 7);
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0), &owner_);
    ASSERT_TRUE(adaptor);
    // These values come from the overrides in the first range of the main text, and loading them
    // does not make the adaptor dirty.
    EXPECT_EQ(adaptor->hooterHeight(), 30);
    EXPECT_FALSE(adaptor->autoHeight());
    EXPECT_FALSE(adaptor->isDirty());

    adaptor->setHooterHeightAutoHeight(45, true);
    EXPECT_EQ(owner_.notices, 1);
    EXPECT_TRUE(adaptor->isDirty());
    // A height makes the adaptor dirty without counting as a text change, so the write-back can
    // leave the text override alone.
    EXPECT_EQ(adaptor->textChangeCount(), 0u);
    ASSERT_TRUE(adaptor->applyChanges());

    // Offset 4 lies inside the first range, so it shows what was written there.
    pf::Dictionary* attributes = main_->attributesAtIndex(4);
    auto* height = pf::as<VXFloat>(attributes->objectForKey(hooterHeightOverrideKeyForPageTypeHeader(kHooterOdd, true)));
    ASSERT_TRUE(height);
    EXPECT_EQ(height->number(), 45);
    // Compared by pointer: the stored value has to be the shared yes object itself.
    EXPECT_EQ(attributes->objectForKey(hooterAutoHeightOverrideKeyForPageTypeHeader(kHooterOdd, true)), VXBool::yes());
    // The text was not edited, so its override stays the stored value.
    EXPECT_EQ(hooterOverrideAt(main_.get(), hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, true), 4),
              QStringLiteral("Odd head\u0003"));
    auto* change = pf::as<VXAttributesChange>(attributes->objectForKey(kPageAttributesChangeKey));
    ASSERT_TRUE(change);
    // The author the owner hands out is the same object that ends up in the change mark. The mark
    // belongs to the written range, so the second page has none.
    EXPECT_EQ(change->author(), owner_.author.get());
    EXPECT_FALSE(main_->attributesAtIndex(kSecondPageRangeStart)->objectForKey(kPageAttributesChangeKey));

    // One step takes back the write-back and the adaptor's own height.
    undo_.undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    EXPECT_EQ(adaptor->hooterHeight(), 30);
    EXPECT_FALSE(adaptor->autoHeight());
}

TEST_F(HooterAdaptorTest, AMovedPartIsWrittenInItsNewRangeAndMovesBackOnUndo)
{
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0));
    ASSERT_TRUE(adaptor);
    // Keeps the first part alive after it is replaced, since the check after the undo compares the
    // adaptor's part with this very object.
    pf::Ref<VXDocumentPart> first(adaptor->documentPart());
    // Moving the part does not load the text of the new range: the adaptor still holds "Odd head",
    // which with the typed prefix then replaces "Second head" at offset 9.
    adaptor->changeDocumentPart(hooterPart(true, kHooterOdd, kSecondPageRangeStart));
    typeInto(adaptor->textWrapper(), QStringLiteral("Moved "), 0);
    ASSERT_TRUE(adaptor->applyChanges());
    const QString key = hooterTextOverrideKeyForPageTypeHeader(kHooterOdd, true);
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, 0), QStringLiteral("Odd head\u0003"));
    EXPECT_EQ(hooterOverrideAt(main_.get(), key, kSecondPageRangeStart), QStringLiteral("Moved Odd head\u0003"));
    // The move is undone along with the typing and the write-back, so the adaptor points at its
    // first range again.
    undo_.undoStep();
    EXPECT_EQ(adaptor->documentPart(), first.get());
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
}

TEST_F(HooterAdaptorTest, PartsWithoutAHeaderOrFooterInTheTextFailCleanly)
{
    // No adaptor for a part that is no header or footer, one past the text,
    // or one whose page type has no text in its range.
    EXPECT_FALSE(adaptorFor(VXDocumentPart::mainColumnPart()));
    // The length itself is one past the last offset, the smallest range start that lies outside
    // the text.
    EXPECT_FALSE(adaptorFor(hooterPart(true, kHooterOdd, main_->length())));
    EXPECT_FALSE(adaptorFor(hooterPart(true, kHooterFirstPage, 0)));
    // Without an active resolver even a part that exists gives no adaptor. The scope is set up
    // again right after, since the rest of the test needs a working adaptor.
    resolverScope_.reset();
    EXPECT_FALSE(adaptorFor(hooterPart(true, kHooterOdd, 0)));
    resolverScope_.emplace(&resolver_);

    // The text shrinks under an adaptor of the second range: the write-back
    // answers NO and changes nothing.
    pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, kSecondPageRangeStart), &owner_);
    ASSERT_TRUE(adaptor);
    main_->startModification();
    // Removes length - 3 characters from offset 2 on, which leaves three: the first two and the
    // last. The adaptor's range start, 9, then lies past the end.
    main_->_removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(2, main_->length() - 3), true, false);
    main_->endModification();
    // Taken after the removal, so the comparison below shows what the failed write-back did and
    // not what the removal did.
    pf::Ref<pf::AttributedString> shrunk = pf::dynamicCast<pf::AttributedString>(main_->attributedString()->copy());
    typeInto(adaptor->textWrapper(), QStringLiteral("Lost "), 0);
    adaptor->setHooterHeightAutoHeight(12, false);
    // Both a text edit and a height are pending here. The write fails for both, and the dirty
    // state is cleared all the same.
    EXPECT_FALSE(adaptor->applyChanges());
    EXPECT_FALSE(adaptor->isDirty());
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), shrunk.get()));
    // The edit stays in the adaptor's own text.
    EXPECT_EQ(adaptor->textWrapper()->getString(), QStringLiteral("Lost Second head\u0003"));
}

// An undo changes the copy and the main text together; writing back after
// it must record nothing, or the new step drops the redo. Layout measures
// the undone copy anew (an equation or a table made the header taller), and
// an undone height the user chose comes back through the adaptor.
TEST_F(HooterAdaptorTest, AWriteBackAfterAnUndoKeepsTheRedo)
{
    // The first function makes the edit that gets written back; the second stands for what happens
    // to the adaptor between the undo and the next write-back.
    struct Case {
        const char* name;
        std::function<void(VXHooterAdaptor*)> edit;
        std::function<void(VXHooterAdaptor*)> afterUndo;
    };
    const Case cases[] = {
        {"a taller object typed, layout grows the height",
         [](VXHooterAdaptor* a) {
             typeInto(a->textWrapper(), QStringLiteral("\uFFFC"), 2);
             a->setAutoHooterHeight(45);
         },
         [](VXHooterAdaptor* a) { a->setAutoHooterHeight(12); }},
        {"a height the user chose", [](VXHooterAdaptor* a) { a->setHooterHeightAutoHeight(45, false); },
         [](VXHooterAdaptor*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh main text for each case, on the undo manager they share.
        main_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(original_.get(), undo_.get(), true, false);
        pf::Ref<VXHooterAdaptor> adaptor = adaptorFor(hooterPart(true, kHooterOdd, 0), &owner_);
        ASSERT_TRUE(adaptor);
        VXPlatformUndoManager* undo = undo_.get()->undoManager();
        c.edit(adaptor.get());
        ASSERT_TRUE(adaptor->applyChanges());
        const pf::Ref<pf::AttributedString> edited = pf::dynamicCast<pf::AttributedString>(main_->attributedString()->copy());
        // Makes sure the edit reached the main text; otherwise the undo and redo checks below
        // would pass without testing anything.
        ASSERT_FALSE(mainTextsDeeplyEqual(edited.get(), original_.get()));

        undo_.undoStep();
        c.afterUndo(adaptor.get());
        // The result is left unchecked, since what counts is that the main text equals the
        // original and that no undo step was recorded.
        adaptor->applyChanges();
        EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
        EXPECT_FALSE(undo->canUndo()) << "the write-back after the undo made a step";
        ASSERT_TRUE(undo->canRedo());

        undo_.redoStep();
        // Layout measures the redone header at the 45 it already has, so neither this call nor the
        // write-back after it should alter the main text.
        adaptor->setAutoHooterHeight(45);
        adaptor->applyChanges();
        EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), edited.get()));
        EXPECT_EQ(adaptor->hooterHeight(), 45);
        undo_.undoStep();
        EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
        // Had the write-back after the redo recorded a step of its own, one undo would not have
        // emptied the stack.
        EXPECT_FALSE(undo->canUndo());
        // The undo above leaves a redo step that concerns this case's main text. Clearing it lets
        // the next case start with an empty undo manager.
        undo->removeAllActions();
    }
}
