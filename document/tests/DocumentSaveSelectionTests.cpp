// The model's save writes each pane's selection into main.xml, reading the
// package gives the selections back, and the save leaves the live text, the
// change count and the stored selections as they were.

#include "document/tests/DocumentModelTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/tests/DocumentTestSupport.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/package/VXDocumentPackage.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include <vector>

namespace {

using Selections = std::vector<pf::Ref<VXDocumentTextRange>>;

// Resolver that knows exactly one style set, enough for the package reader to look up styles
// without a full style environment. Whether asked by ID or for the default, it can only hand out
// that set or null.
class OneStyleSet : public VXStyleSetResolver {
public:
    explicit OneStyleSet(VXStyleSet* set) : set_(set) {}
    VXStyleSet* styleSetWithID(const QString& stylesetID) override
    {
        // The null check comes first, so a resolver built around null answers null instead of
        // reading an ID from it. An ID other than the set's own also gives null; it does not fall
        // back to the default set.
        return set_ && set_->stylesetID() == stylesetID ? set_ : nullptr;
    }
    VXStyleSet* defaultStyleSet() override { return set_; }

private:
    // A raw pointer that takes no reference, so the set has to be kept alive elsewhere while the
    // resolver is in use.
    VXStyleSet* set_;
};

pf::Ref<pf::Array> selectionArray(const Selections& selections)
{
    // The order is kept, so pane i of the list becomes object i of the array; expectSelections
    // compares by that index.
    auto array = pf::MutableArray::create();
    for (const auto& selection : selections)
        array->addObject(selection);
    return array;
}

class DocumentSaveSelectionTest : public DocumentModelTest {
protected:
    // The selections the package reader finds in the package (none when
    // it holds none), and the text it reads.
    pf::Ref<pf::Array> reopenedSelections(const pf::FileWrapper* package, QString* text = nullptr)
    {
        OneStyleSet sets(delegate_.getDefaultStyleSet().get());
        pf::Ref<pf::Error> error;
        auto dictionary =
            documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
                VXPackageReadingParameters{.package = package, .outError = &error, .styleSetResolver = &sets});
        // A fatal assertion cannot be used here because the method returns a value, so the failure
        // is recorded with the reader's error text and the next check leaves by hand.
        EXPECT_TRUE(dictionary) << (error ? error->description().toStdString() : std::string());
        if (!dictionary)
            return nullptr;
        if (text)
            *text = pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey))->text()->string();
        // The reference is taken before the local dictionary goes away, so the array outlives it.
        // A missing key ends up as null, which callers tell apart from an empty array.
        return pf::Ref<pf::Array>(pf::as<pf::Array>(dictionary->objectForKey(kDocumentAspectSelectionsKey)));
    }

    // A fatal check here leaves only this helper, so the calling test goes on; the text in what
    // tells which case failed.
    static void expectSelections(const pf::Array* found, const Selections& expected, const char* what)
    {
        ASSERT_TRUE(found) << what;
        // The count has to match before the loop, which indexes the found array by the expected
        // size.
        ASSERT_EQ(found->count(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            auto* range = pf::as<VXDocumentTextRange>(found->objectAtIndex(i));
            ASSERT_TRUE(range) << what << " pane " << i;
            // Compared by value, since the ranges read from a package are new objects and never
            // the ones that were stored.
            EXPECT_TRUE(range->isEqualToDocumentTextRange(expected[i].get()))
                << what << " pane " << i << ": " << range->description().toStdString();
        }
    }
};

} // namespace

TEST_F(DocumentSaveSelectionTest, CaretRangeAndTwoPanesOpenAgainWhereTheyWereSaved)
{
    // The last place a caret may stand is in front of the text's end mark.
    const uint64_t end = newModel(QStringLiteral("One\rTwo three"))->mainTextString()->length() - 1;
    struct Case {
        const char* what;
        Selections panes;
    };
    // "One" and its paragraph break take offsets 0 to 3, so the range (4, 3) is "Two", (0, 3) is
    // "One", and location 8 stands just before "three".
    const Case cases[] = {
        {"caret", {VXDocumentTextRange::plainLocation(5)}},
        {"caret at the text's end", {VXDocumentTextRange::plainLocation(end)}},
        {"range", {VXDocumentTextRange::plainRange(pf::makeRange(4, 3))}},
        {"two panes", {VXDocumentTextRange::plainRange(pf::makeRange(0, 3)), VXDocumentTextRange::plainLocation(8)}},
    };
    for (const Case& c : cases) {
        // Each case gets its own model, so no stored selection carries over from the case before.
        auto model = newModel(QStringLiteral("One\rTwo three"));
        model->setAspectSelections(selectionArray(c.panes));
        pf::Ref<pf::FileWrapper> package = model->archivedFileWrapperWithSupplementDict(nullptr);
        ASSERT_TRUE(package) << c.what;
        QString text;
        pf::Ref<pf::Array> found = reopenedSelections(package.get(), &text);
        expectSelections(found.get(), c.panes, c.what);
        // The marks went back out of the text on reading.
        EXPECT_EQ(text, model->mainTextString()->string()) << c.what;
    }
}

TEST_F(DocumentSaveSelectionTest, SavingTwiceWritesTheSameAndLeavesTheModelAsItWas)
{
    auto model = newModel(QStringLiteral("One\rTwo three"));
    const Selections panes = {VXDocumentTextRange::plainRange(pf::makeRange(4, 3)), VXDocumentTextRange::plainLocation(1)};
    model->setAspectSelections(selectionArray(panes));
    // A copy is needed because the main text is live; comparing it with itself after the saves
    // would prove nothing.
    auto before = pf::dynamicCast<pf::AttributedString>(model->mainTextString()->copy());
    const uint64_t changeCount = model->changeCount();
    const uint64_t undoChanges = model->undoManager()->changeCount();
    // Storing the selections may already have told the owner something, so both lists are emptied
    // to hold only what the saves cause.
    owner_.changes.clear();
    owner_.willChanges.clear();

    const QString first = documentMainXML(model->archivedFileWrapperWithSupplementDict(nullptr).get());
    // Saved again with nothing reset in between: marks left in the text by the first save would
    // show up as a difference in the second.
    const QString second = documentMainXML(model->archivedFileWrapperWithSupplementDict(nullptr).get());

    // The marks are looked for before the two results are compared, since two saves without any
    // marks would be equal as well.
    EXPECT_TRUE(first.contains(QStringLiteral("selection-anchor")));
    EXPECT_TRUE(first.contains(QStringLiteral("secondary-selection-point")));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(model->mainTextString()->isEqualToAttributedString(before.get()));
    EXPECT_EQ(model->changeCount(), changeCount);
    EXPECT_TRUE(owner_.changes.empty());
    EXPECT_TRUE(owner_.willChanges.empty());
    // This counter was not cleared above, so it also requires that making the model and storing
    // the selections started no flow.
    EXPECT_EQ(owner_.flows, 0);
    EXPECT_FALSE(model->undoManager()->undoManager()->canUndo());
    EXPECT_EQ(model->undoManager()->changeCount(), undoChanges);
    // The owner is asked to store its panes' state before each save.
    EXPECT_EQ(owner_.events.count(QStringLiteral("will-archive")), 2);
    expectSelections(model->aspectSelections(), panes, "stored selections");
}

TEST_F(DocumentSaveSelectionTest, SelectionsThatCannotBeKeptAreSavedAtTheTextStart)
{
    auto header = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 0, 0), VXTextLocationMakePlain(1));
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> pane;
    };
    // The range (9, 40) starts inside the text but would end at 49, far past it. It is expected to
    // be given up as a whole, not cut to fit. The null pane stands for an entry that is not a
    // range at all.
    const Case cases[] = {
        {"in a header", header},
        {"past the text", VXDocumentTextRange::plainRange(pf::makeRange(9, 40))},
        {"not a range", nullptr},
    };
    for (const Case& c : cases) {
        auto model = newModel(QStringLiteral("One\rTwo three"));
        auto stored = pf::MutableArray::create();
        // The first pane is valid in each case, which shows that a bad neighbour neither moves it
        // nor drops it.
        stored->addObject(VXDocumentTextRange::plainLocation(2));
        // Both branches are turned into the same reference type so that the conditional compiles;
        // a null pane puts a plain string into the array.
        stored->addObject(c.pane ? pf::Ref<pf::Object>(c.pane) : pf::Ref<pf::Object>(pf::str("nothing")));
        model->setAspectSelections(stored);
        pf::Ref<pf::Array> found = reopenedSelections(model->archivedFileWrapperWithSupplementDict(nullptr).get());
        // The bad pane keeps its place as a zero range, so the count stays 2 and later panes would
        // not shift.
        expectSelections(found.get(), {VXDocumentTextRange::plainLocation(2), VXDocumentTextRange::zeroRange()}, c.what);
    }
}

TEST_F(DocumentSaveSelectionTest, WithoutStoredSelectionsThePackageHoldsNone)
{
    auto model = newModel(QStringLiteral("One\rTwo three"));
    pf::Ref<pf::FileWrapper> package = model->archivedFileWrapperWithSupplementDict(nullptr);
    // The shared prefix is searched for instead of one full name, so any mark whose name contains
    // it is caught.
    EXPECT_FALSE(documentMainXML(package.get()).contains(QStringLiteral("selection-")));
    EXPECT_FALSE(reopenedSelections(package.get()));
}
