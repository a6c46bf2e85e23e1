// The cross-reference dialog's list narrowed by kind and by filters: the
// sample's headings and picture, a tagged bookmark and a marked heading.
// A filtered list keeps the chosen target selected while it shows, and a
// row chosen in it is the target OK hands back.

#include "window/tests/DocumentTestSupport.h"
#include "window/sheets/VXCrossReferenceDialog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using doctest::DocumentTest;

// Builds the dialog on a copy of the sample's main text and reads back which rows each filter
// leaves. Two numberings meet here: targets() is the full list, while a row number counts only the
// targets on show. selectTarget takes a row number, so the same number can mean another target
// once a filter changes. Kind, text, tag and marker filters work together and stay set until
// changed, so the order of calls within a test matters.
const QString kBookmarkID = QStringLiteral("tagged-target");

// Maps each shown row back through targets(), so position i in the result is row i of the narrowed
// list.
QStringList shownLabels(const VXCrossReferenceDialog& dialog)
{
    QStringList labels;
    for (size_t index : dialog.shownTargets())
        labels << dialog.targets()[index].label;
    return labels;
}

// Compares only the end because a label carries more text before the title. The first match wins,
// and -1 means that no shown row ends this way.
int64_t rowOfLabelEnding(const VXCrossReferenceDialog& dialog, const QString& end)
{
    const QStringList labels = shownLabels(dialog);
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels[i].endsWith(end))
            return i;
    return -1;
}

// Gives each test a fresh dialog over text with one tagged target and one marked target, so each
// of those filters has exactly one row to find.
class CrossReferenceDialogFilters : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // dialog_ without checking it.
        ASSERT_TRUE(document_);
        VXTarsinDocumentModel* model = document_->documentModel();
        auto tags = pf::MutableArray::create();
        tags->addObject(VXTag::tagWithValue(QStringLiteral("to-check")));
        // This has to come before the text is copied below: the dialog is built on the copy, and
        // the bookmark is wanted in it.
        ASSERT_TRUE(model->insertBookmarkAtLocation(
            VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(kBookmarkID, nullptr, VXTagSet::tagSetWithTags(tags.get()), 0).get(),
            VXDocumentTextRange::plainLocation(0).get()));
        // The heading "A table" marked with marker 3.
        text_ = model->mainTextString()->mutableCopy();
        for (uint64_t i = 0; i < text_->length(); ++i) {
            pf::Range run;
            // The call also fills run with the stretch the autotitle covers, so the marker below
            // goes on the whole heading and not on one character.
            auto* autotitle = pf::as<VXAutotitle>(text_->attributeAtIndex(kInlineAutotitleKey, i, &run));
            if (autotitle && autotitle->attributedTitle()->string().startsWith(QStringLiteral("A table"))) {
                // Only the copy is marked; the document's own text keeps its heading as it was.
                text_->addAttributeValueRange(kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3)), run);
                break;
            }
        }
        // Built last, when the text already holds both the bookmark and the marker.
        dialog_ = std::make_unique<VXCrossReferenceDialog>(text_.get(), model->autotitleConfiguration(), nullptr);
    }

    // Members are destroyed in reverse order: the dialog first, then the text it was built on,
    // then the document whose model gave the configuration.
    pf::Ref<VXTarsinDocument> document_;
    pf::Ref<pf::MutableAttributedString> text_;
    std::unique_ptr<VXCrossReferenceDialog> dialog_;
};

TEST_F(CrossReferenceDialogFilters, AKindAndATextNarrowTheListToTheTargetsThatMatch)
{
    VXCrossReferenceDialog& dialog = *dialog_;
    const qsizetype all = qsizetype(dialog.targets().size());
    ASSERT_GE(all, 9) << "six headings, the picture, the bookmark and the row for a new virtual target";
    const struct {
        int kind;
        QString text;
        QStringList ends;   // how the rows' titles end, in order
    } cases[] = {
        {VXCrossReferenceDialog::AllTargets, "table", {": A table"}},
        {VXCrossReferenceDialog::AllTargets, "TaBlE", {": A table"}},
        {VXCrossReferenceDialog::AllTargets, "check", {}},   // tags are no words of a target
        {VXCrossReferenceDialog::AllTargets, "tagged", {": " + kBookmarkID}},
        {VXCrossReferenceDialog::ExistingTargets, "", {": " + kBookmarkID}},
        {VXCrossReferenceDialog::Images, "", {": sample-picture"}},
        {VXCrossReferenceDialog::Images, "table", {}},
        {VXCrossReferenceDialog::Equations, "", {}},
        {VXCrossReferenceDialog::VirtualTargets, "", {QString(QChar(0x2026))}},
        // A virtual target has nothing to match: a filter hides it.
        {VXCrossReferenceDialog::VirtualTargets, "a", {}},
        {VXCrossReferenceDialog::Autotitles, "picture", {": A picture"}},
    };
    // One dialog serves all the cases, so each case sets both the kind and the text; otherwise it
    // would inherit the filter of the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, filter \"%2\"").arg(c.kind).arg(c.text).toStdString());
        dialog.showKind(c.kind);
        dialog.setTextFilter(c.text);
        const QStringList labels = shownLabels(dialog);
        // Fatal, because the loop below indexes the expected ends by row and would run past them
        // if more rows were shown.
        ASSERT_EQ(labels.size(), c.ends.size()) << labels.join(" | ").toStdString();
        for (qsizetype i = 0; i < labels.size(); ++i)
            EXPECT_TRUE(labels[i].endsWith(c.ends[i])) << labels[i].toStdString();
    }
    dialog.showKind(VXCrossReferenceDialog::Autotitles);
    // The last case left "picture" as the text. Without clearing it, the count below would cover
    // one heading instead of all six.
    dialog.setTextFilter(QString());
    EXPECT_EQ(shownLabels(dialog).size(), 6);
    dialog.showKind(VXCrossReferenceDialog::AllTargets);
    EXPECT_EQ(shownLabels(dialog).size(), all);
}

TEST_F(CrossReferenceDialogFilters, TagAndMarkerFiltersShowTheTaggedAndMarkedTargets)
{
    VXCrossReferenceDialog& dialog = *dialog_;
    VXTagFilter button(pf::makeRect(0, 0, 28, 22));
    pf::Ref<VXTagSet> repertoire = dialog.tagReprtoireForTagFilter(button);
    ASSERT_TRUE(repertoire && repertoire->tags());
    ASSERT_EQ(repertoire->tags()->count(), 1u);
    EXPECT_EQ(static_cast<VXTag*>(repertoire->tags()->objectAtIndex(0))->value(), "to-check");

    dialog.setTagFilter(repertoire);
    // The expected list is made from the first shown row itself, so this checks only that exactly
    // one row shows. The next line checks which one.
    EXPECT_EQ(shownLabels(dialog), QStringList{dialog.targets()[dialog.shownTargets().at(0)].label});
    EXPECT_TRUE(shownLabels(dialog).at(0).endsWith(kBookmarkID));
    dialog.setTagFilter(VXTagSet::tagSet());   // none chosen: every target again
    EXPECT_EQ(shownLabels(dialog).size(), qsizetype(dialog.targets().size()));

    auto markers = pf::MutableArray::create();
    markers->addObject(pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3)));
    // The tag filter was emptied above. Left on, it would hide the heading, which has no tag, and
    // the marker filter would have nothing to show.
    dialog.setMarkerFilter(markers);
    const QStringList marked = shownLabels(dialog);
    ASSERT_EQ(marked.size(), 1) << marked.join(" | ").toStdString();
    EXPECT_TRUE(marked[0].endsWith(": A table"));
    // A picture has no marker: the filter never lets it through.
    dialog.showKind(VXCrossReferenceDialog::Images);
    // The marker filter is still set here. The kind alone would show the sample's picture.
    EXPECT_TRUE(shownLabels(dialog).isEmpty());
}

TEST_F(CrossReferenceDialogFilters, TheChosenTargetStaysChosenWhileItShowsAndARowOfTheNarrowedListIsWhatOKGives)
{
    VXCrossReferenceDialog& dialog = *dialog_;
    // The row is looked up while the whole list shows. "table" then leaves a single row, so the
    // heading moves to row 0, and the choice has to follow the target and not its old number.
    dialog.selectTarget(rowOfLabelEnding(dialog, ": A table"));
    dialog.setTextFilter(QStringLiteral("table"));
    dialog.ok();
    ASSERT_TRUE(dialog.chosenTarget()) << "the heading stayed chosen in the narrowed list";
    EXPECT_TRUE(dialog.chosenTarget()->label.endsWith(": A table"));

    // Filtered out, it is no longer chosen: OK has nothing to refer to.
    VXCrossReferenceDialog other(text_.get(), document_->documentModel()->autotitleConfiguration(), nullptr);
    other.selectTarget(rowOfLabelEnding(other, ": A table"));
    other.setTextFilter(QStringLiteral("picture"));
    other.ok();
    EXPECT_FALSE(other.chosenTarget());
    // The first row of "picture" is the heading "A picture", not the list's first target.
    other.selectTarget(0);
    // The same dialog answers again after an OK that gave nothing: a row chosen now replaces the
    // empty result.
    other.ok();
    ASSERT_TRUE(other.chosenTarget());
    EXPECT_TRUE(other.chosenTarget()->label.endsWith(": A picture"));
    EXPECT_EQ(other.chosenTargetID(), "heading");
}

} // namespace
