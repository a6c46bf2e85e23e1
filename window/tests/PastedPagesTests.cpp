// What the window's pages show after a paste: the page a pasted stretch
// lands on, drawn from the flow the paste left, against the page of the
// same document saved and opened again, which the preview programs draw
// the same way.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

QImage firstPage(VXDocumentAspect& pane)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QWidget* page = pane.documentView()->getPageViewWithIndex(0)->nativeWidget();
    return page->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Rows of the page holding ink (text), top to bottom.
int inkRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

class PastedPages : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
};

TEST_F(PastedPages, PastedHTMLIsDrawnAsTheSavedDocumentOpenedAgain)
{
    // Bold words, a right-to-left paragraph and a table, pasted at the start.
    const QString html = QStringLiteral("<p>Plain and <b>bold words</b> here.</p>"
                                        "<p dir='rtl'>\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</p>"
                                        "<table><tr><td>A1</td><td>B1</td></tr></table><p>After.</p>");
    QImage pasted;
    int pastedRows = 0;
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        PaneWindowFixture fixture(document);
        VXDocumentAspect& pane = fixture.pane(0);
        pane.focus();
        const int rowsBefore = inkRows(firstPage(pane));
        pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
        pasteboard->clear();
        pasteboard->setStringForType(html, VXHTMLPboardType);
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
        ASSERT_TRUE(document->performAction(QStringLiteral("paste:")));
        ASSERT_TRUE(fixture.model()->mainTextString()->string().startsWith(QStringLiteral("Plain and bold words here.")));
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
        pasted = firstPage(pane);
        // Five lines more, each of them its own rows.
        pastedRows = inkRows(pasted);
        EXPECT_GT(pastedRows, rowsBefore + 4 * 8);
        ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path("Pasted.tarsin"), VXTarsinZippedDocumentDocumentType,
                                                                  VXTarsinDocument::kSaveOperation, nullptr));
    }
    pf::Ref<VXTarsinDocument> reopened = open(path("Pasted.tarsin"));
    ASSERT_TRUE(reopened);
    PaneWindowFixture fixture(reopened);
    fixture.pane(0).focus();
    fixture.pane(0).currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    const QImage afresh = firstPage(fixture.pane(0));
    EXPECT_EQ(inkRows(afresh), pastedRows);
    EXPECT_TRUE(pasted == afresh) << "the page after the paste differs from the page of the saved document";
}

} // namespace
