// Revert to Saved after another program saved the same file: the window's
// pages show the file as it is now, exactly as a window opened on it, the
// caret stands where the file keeps it, and no pane goes on editing a part
// of the text that was read again.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "extensions/sample/SampleDocument.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXAnnotation.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Set.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

void revertedPaintAll()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Whether two drawings of a page differ at most by a caret (the pane that
// has the keyboard blinks one): a bar at most three pixels wide.
bool revertedDrawSame(const pf::ui::View& a, const pf::ui::View& b)
{
    std::unique_ptr<pf::GraphicsContext> imageA = a.drawIntoImage();
    std::unique_ptr<pf::GraphicsContext> imageB = b.drawIntoImage();
    cairo_surface_t* surfaces[] = {cairo_get_target(imageA->cairoContext()), cairo_get_target(imageB->cairoContext())};
    for (cairo_surface_t* surface : surfaces)
        cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surfaces[0]);
    const int height = cairo_image_surface_get_height(surfaces[0]);
    if (width != cairo_image_surface_get_width(surfaces[1]) || height != cairo_image_surface_get_height(surfaces[1]))
        return false;
    int left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surfaces[0]) +
                                                             y * cairo_image_surface_get_stride(surfaces[0]));
        const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surfaces[1]) +
                                                             y * cairo_image_surface_get_stride(surfaces[1]));
        for (int x = 0; x < width; ++x)
            if (rowA[x] != rowB[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return right < 0 || right - left < 3;
}

class RevertedPages : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
};

TEST_F(RevertedPages, AfterAnotherProgramSavedTheFileRevertShowsItAsAFreshWindowDoes)
{
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Shared.tarsin"))));
    {
        // The comments show in the pane beside the pages.
        pf::Ref<VXTarsinDocument> prepared = open(path(QStringLiteral("Shared.tarsin")));
        ASSERT_TRUE(prepared);
        prepared->documentModel()->setAnnotationsPaneVisible(true);
        ASSERT_TRUE(prepared->saveToURLOfTypeForSaveOperationError(prepared->fileURL(), prepared->fileType(),
                                                                   VXTarsinDocument::kSaveOperation, nullptr));
        prepared->close();
    }
    pf::Ref<VXTarsinDocument> ours = open(path(QStringLiteral("Shared.tarsin")));
    pf::Ref<VXTarsinDocument> theirs = open(path(QStringLiteral("Shared.tarsin")));
    ASSERT_TRUE(ours && theirs);
    PaneWindowFixture window(ours);
    revertedPaintAll();
    // Our window is in the comment's text, as after a click on its bubble.
    {
        const pf::AttributedString* main = ours->documentModel()->mainTextString();
        const uint64_t words = uint64_t(main->string().indexOf(sample::kCommentedWords));
        auto* comments = pf::as<pf::Set>(main->attributeAtIndex(kAnnotationsKey, words, nullptr));
        auto* comment = comments ? pf::as<VXAnnotation>(comments->anyObject()) : nullptr;
        ASSERT_TRUE(comment);
        VXMultipartEditor* editor = window.pane(0).multipartEditor();
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(words).get(), 0));
        editor->switchToEditAnnotationRangeForEditor(comment, pf::makeRange(words, 0), editor->mainFlowEditor());
        ASSERT_EQ(editor->currentEditor(), editor->annotationEditor());
        revertedPaintAll();
    }
    {
        // The other program types six letters at the start and saves.
        PaneWindowFixture other(theirs);
        other.pane(0).focus();
        for (const char* letter : {"a", "b", "c", "d", "e", "f"}) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(letter));
            QCoreApplication::sendEvent(other.pane(0).documentView()->nativeWidget(), &down);
            revertedPaintAll();
        }
        QThread::msleep(20);
        ASSERT_TRUE(theirs->saveDocumentNow());
    }
    ASSERT_TRUE(ours->revertToSavedFromURLOfTypeError(ours->fileURL(), ours->fileType(), nullptr));
    ours->documentModel()->flowTextAndUpdateXrefs();
    revertedPaintAll();
    ASSERT_TRUE(ours->documentModel()->mainTextString()->string().startsWith(QStringLiteral("abcdef")));
    // The comment is no longer edited: a pane left in it would stand at the
    // comment's old place, six characters before where it is now. The caret
    // stands where the file keeps it, after the other program's letters.
    VXMultipartEditor* editor = window.pane(0).multipartEditor();
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentDocumentTextRange()->fineRange(), pf::makeRange(6, 0));

    pf::Ref<VXTarsinDocument> reopened = open(path(QStringLiteral("Shared.tarsin")));
    ASSERT_TRUE(reopened);
    PaneWindowFixture fresh(reopened);
    revertedPaintAll();
    VXTextDocumentView& reverted = *window.pane(0).documentView();
    VXTextDocumentView& opened = *fresh.pane(0).documentView();
    ASSERT_EQ(reverted.pageCount(), opened.pageCount());
    for (uint64_t index = 0; index < opened.pageCount(); ++index) {
        SCOPED_TRACE(index);
        VXPageView* page = reverted.getPageViewWithIndex(index);
        VXPageView* expected = opened.getPageViewWithIndex(index);
        ASSERT_TRUE(page && expected);
        EXPECT_TRUE(revertedDrawSame(*page, *expected)) << "page " << index << " draws otherwise";
    }
}

} // namespace
