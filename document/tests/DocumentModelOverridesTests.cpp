// The document model's panes ("aspects"): their configurations, count,
// split direction and stored selections; and the comment edited through an
// adapter, with the notices the adaptors send through the model.

#include "document/tests/AdaptorTestSupport.h"

#include "document/adaptors/VXAnnotationAdapter.h"

#include "document/tests/DocumentModelTestSupport.h"

#include "structures/testing/ChangesTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "document/settings/VXAspectConfiguration.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"

#include "pf/String.h"

#include <gtest/gtest.h>

using adaptortest::typeInto;

namespace {

constexpr uint64_t kOverridesCommentID = 4242;

double viewSizeOf(const VXTarsinDocumentModel* model, uint64_t index)
{
    return model->aspectConfigurationAtIndex(index)->viewSize();
}

class OverridesTest : public DocumentModelTest {
protected:
    // "One commented Two": the comment covers "commented".
    pf::Ref<VXTarsinDocumentModel> commentedModel()
    {
        pf::Ref<VXTarsinDocumentModel> model = newModel(QStringLiteral("One commented Two"));
        auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Remark").get(),
            kOverridesCommentID);
        auto plain = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            model->mainTextString(), nullptr, true, false);
        addAnnotationToRange(plain.get(), comment.get(), pf::makeRange(4, 9));
        return model;
    }
};

} // namespace

TEST_F(OverridesTest, PaneCountAndConfigurationsChangeOnePaneAtATimeWithTheirNotices)
{
    pf::Ref<VXTarsinDocumentModel> model = newModel();
    ASSERT_EQ(model->aspectCount(), 1u);
    EXPECT_FALSE(model->aspectConfigurationAtIndex(1));

    // A second pane starts as the first one is; setting the same count again
    // says nothing.
    auto zoomed = VXAspectConfiguration::aspectConfiguration()->aspectConfigurationBySettingViewSize(0.7);
    model->setAspectConfigurationAtIndexNotify(zoomed, 0, false);
    EXPECT_TRUE(owner_.changes.empty());
    model->setAspectCount(2);
    model->setAspectCount(2);
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_AspectCountChanged});
    EXPECT_EQ(model->aspectConfigurationAtIndex(1), zoomed.get());

    // Side by side or one above the other: every pane gets an equal share.
    owner_.changes.clear();
    model->setPreferVerticalSplitNotify(true, true);
    model->setPreferVerticalSplitNotify(true, true);
    EXPECT_TRUE(model->preferVerticalSplit());
    EXPECT_DOUBLE_EQ(viewSizeOf(model.get(), 0), 0.5);
    EXPECT_DOUBLE_EQ(viewSizeOf(model.get(), 1), 0.5);
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_AspectCountChanged});

    // A configuration may be stored at the count (a new pane), not past it.
    owner_.changes.clear();
    model->setAspectConfigurationAtIndex(zoomed, 2);
    EXPECT_EQ(model->aspectCount(), 3u);
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_AspectConfigurationChanged});
    EXPECT_THROW(model->setAspectConfigurationAtIndex(zoomed, 4), std::out_of_range);
    model->setAspectCount(1);
    EXPECT_EQ(model->aspectCount(), 1u);

    model->clearAspects();
    EXPECT_EQ(model->aspectCount(), 0u);
    EXPECT_FALSE(model->aspectConfigurationAtIndex(0));
    // From none, a pane gets the default configuration.
    model->setAspectCount(1);
    ASSERT_TRUE(model->aspectConfigurationAtIndex(0));
    EXPECT_TRUE(model->aspectConfigurationAtIndex(0)->isEqual(VXAspectConfiguration::aspectConfiguration().get()));
}

TEST_F(OverridesTest, AStoredPaneSelectionCountsOnlyWhileItIsInTheText)
{
    pf::Ref<VXTarsinDocumentModel> model = newModel(QStringLiteral("One\rTwo"));
    auto inside = VXDocumentTextRange::plainRange(pf::makeRange(4, 2));
    auto pastTheText = VXDocumentTextRange::plainRange(pf::makeRange(6, 5));
    auto selections = pf::MutableArray::create();
    selections->addObject(inside);
    selections->addObject(pastTheText);
    selections->addObject(pf::str("no range"));
    model->setAspectSelections(selections);
    EXPECT_EQ(model->aspectSelectionAtAspectIndex(0).get(), inside.get());
    for (uint64_t index : {1u, 2u, 3u})
        EXPECT_TRUE(model->aspectSelectionAtAspectIndex(index)->isEqualToDocumentTextRange(VXDocumentTextRange::zeroRange().get()))
            << index;
}

TEST_F(OverridesTest, TheCommentBeingEditedIsTheOverrideUntilDropped)
{
    pf::Ref<VXTarsinDocumentModel> model = commentedModel();
    const auto inComment = VXDocumentTextRange::location(
        VXTextLocationMakeByMakingAnnotation(kOverridesCommentID, 2, VXTextLocationMakePlain(7)));
    model->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(inComment.get(), nullptr);
    ASSERT_TRUE(model->annotationOverride());
    EXPECT_EQ(model->annotationOverride()->fineRange(), pf::makeRange(4, 9));
    EXPECT_EQ(model->annotationOverrideID(), kOverridesCommentID);
    // The comment's text is read from the adapter while it is edited.
    typeInto(model->annotationOverrideTextWrapper(), QStringLiteral("New "), 0);
    EXPECT_EQ(model->attributedStringAtRange(inComment.get())->string(), QStringLiteral("New Remark\u0003"));
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMS_AnnotationsChanged});

    ASSERT_TRUE(model->applyAnnotationOverrideChanges());
    auto* stored = pf::as<VXAnnotation>(annotationWithID(model->mainTextString()->attributesAtIndex(5, nullptr), kOverridesCommentID));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->content()->string(), QStringLiteral("New Remark\u0003"));

    // Edits around the comment move it; the adapter follows.
    model->updateAnnotationOverride(VXDocumentTextRange::plainRange(pf::makeRange(5, 9)));
    EXPECT_EQ(model->annotationOverride()->fineRange(), pf::makeRange(5, 9));

    model->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(nullptr, nullptr);
    EXPECT_FALSE(model->annotationOverride());
    EXPECT_FALSE(model->annotationOverrideTextWrapper());
    EXPECT_FALSE(model->applyAnnotationOverrideChanges());

    // No comment of that identifier there: nothing to edit.
    model->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(
        VXDocumentTextRange::location(VXTextLocationMakeByMakingAnnotation(99, 0, VXTextLocationMakePlain(7))).get(), nullptr);
    EXPECT_FALSE(model->annotationOverride());
}

TEST_F(OverridesTest, AHeaderChangePassesThroughTheTextModelToItsClients)
{
    pf::Ref<VXTarsinDocumentModel> model = newModel();
    const int flowsBefore = owner_.flows;
    model->hooterAdapterDidChange(nullptr);
    // The text model's bracket asks for a flow, which runs at once outside
    // any other bracket.
    EXPECT_GT(owner_.flows, flowsBefore);
    ASSERT_TRUE(model->trackChangesInfoProvider());
    // Changes are not tracked in a new document: no author signs them.
    EXPECT_FALSE(model->trackChangesInfoProvider()->changeAuthor());
}
