// Where a movement starts from a selection in the pane's main text, in
// left-to-right and right-to-left paragraphs, and a click, drag and release
// placing and extending the selection.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Each test opens the sample afresh and drives the main text's editor directly with character
// edges, an offset plus a leading or trailing side. The expected results are offsets relative to a
// phrase looked up in the text, so they don't depend on where the phrase stands.
class CaretEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        text = editor->mainFlowEditor();
        text->startWorking();
    }
    void TearDown() override
    {
        // A failed assertion in SetUp returns early, yet TearDown still runs, so the editor may be
        // null here.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    uint64_t offsetOf(const QString& words) const
    {
        // For words that aren't found, indexOf gives -1, which the cast turns into the largest
        // uint64_t; the Hebrew check below compares with that value.
        return uint64_t(doc.model->mainTextString()->string().indexOf(words));
    }

    // Members are destroyed in reverse order, so the document outlives the owner and editor that
    // were given pointers to it.
    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    VXTextEditor* text = nullptr;
};

TEST_F(CaretEdges, AMovementStartsAtTheEndItGoesTowards)
{
    const uint64_t english = offsetOf(QStringLiteral("sample document"));
    const uint64_t hebrew = offsetOf(QStringLiteral("בטבלה"));
    ASSERT_NE(hebrew, uint64_t(-1));
    struct Case {
        const char* name;
        uint64_t start;
        int32_t direction;
        bool higher;   // the higher offset's trailing edge, else the lower's leading edge
    };
    // Left and right swap ends with the paragraph's direction, since moving right in Hebrew goes
    // to lower offsets; down takes the higher offset in both.
    const Case cases[] = {
        {"right in English", english, 1, true},  {"left in English", english, 2, false},
        {"down in English", english, 4, true},   {"up in English", english, 3, false},
        {"right in Hebrew", hebrew, 1, false},   {"left in Hebrew", hebrew, 2, true},
        {"down in Hebrew", hebrew, 4, true},     {"no direction is down", english, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->setSelectedRange(pf::makeRange(c.start, 4));
        const VXCharacterEdge edge = text->getEndCharacterEdgeForDirectionUseHint(c.direction, false);
        // With four characters selected from offset 20, right in English expects 24 on the
        // trailing edge, and right in Hebrew expects 20 on the leading edge.
        EXPECT_EQ(edge.offset, c.higher ? c.start + 4 : c.start);
        EXPECT_EQ(edge.leadingEdge, !c.higher);
    }
    // A caret starts at itself, whatever the direction.
    text->setSelectionCharacterEdge(VXCharacterEdgeMake(english + 2, true));
    EXPECT_TRUE(VXCharacterEdgesEqual(text->getEndCharacterEdgeForDirectionUseHint(2, false),
                                      VXCharacterEdgeMake(english + 2, true)));
}

TEST_F(CaretEdges, ClickDragAndReleaseSelect)
{
    const uint64_t at = offsetOf(QStringLiteral("sample document"));
    text->userClickedEdgeClickCountClickForMenuModifierFlags(VXCharacterEdgeMake(at, true), 1, false, 0);
    EXPECT_EQ(text->selectedRange(), pf::makeRange(at, 0));
    // The trailing edge at + 6 lies just after the sixth character, so the drag covers "sample".
    text->userDraggedToEdge(VXCharacterEdgeMake(at + 6, false));
    text->userReleasedMouseButton();
    EXPECT_EQ(text->selectedRange(), pf::makeRange(at, 6));
    EXPECT_TRUE(text->characterEdgeInsideSelection(VXCharacterEdgeMake(at + 3, true)));
    EXPECT_FALSE(text->characterEdgeInsideSelection(VXCharacterEdgeMake(at + 9, true)));
    // Extending from the selection keeps its anchor.
    text->setSelectionEndEdgeExtend(VXCharacterEdgeMake(at + 10, false), true);
    EXPECT_EQ(text->selectedRange(), pf::makeRange(at, 10));
    // Without extending, the anchor moves too and the selection collapses to a caret.
    text->setSelectionEndEdgeExtend(VXCharacterEdgeMake(at + 1, true), false);
    EXPECT_EQ(text->selectedRange(), pf::makeRange(at + 1, 0));
}

} // namespace
