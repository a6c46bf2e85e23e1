// Clicks into the parts of a document beside its main text, on the
// offscreen platform: a press on a comment's bubble in the annotations pane
// enters the comment's text, a press on a page's header enters the header,
// and the letters typed then are saved in that part.

#include "window/tests/DocumentTestSupport.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"

#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/page/VXTextShowingPage.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QProcess>
#include <QRegularExpression>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Delivers one mouse event straight to the widget. sendEvent is synchronous, so the call returns
// once the widget has handled the event, and the event object can live on the stack.
void clickPartsSend(QWidget* w, QEvent::Type type, QPoint at)
{
    // The argument after the causing button is the set of buttons held once the event has
    // happened. That is the left button on a press and none on a release, though the left button
    // causes both.
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press and a release a moment later at a point of the document view;
// the view's press handler waits for the release.
void clickPartsClick(VXTextDocumentView& view, pf::Point at)
{
    QWidget* w = view.nativeWidget();
    const QPoint point(int(std::lround(at.x)), int(std::lround(at.y)));
    // The release is queued before the press is sent, because the press does not return while its
    // handler waits for the release; a timer started afterwards would come too late. The point is
    // captured by value, and w as the timer's context drops the call if the widget goes away
    // first.
    QTimer::singleShot(20, w, [w, point] { clickPartsSend(w, QEvent::MouseButtonRelease, point); });
    clickPartsSend(w, QEvent::MouseButtonPress, point);
    // Lets the event loop run for 100 ms, five times the release's 20 ms, so the release is
    // delivered even if the press handler returned without waiting for it.
    uitest::settle(0.1);
}

// Sends each letter as a key press and a key release to the view's widget, without going through
// the application's keyboard focus. The letters therefore go wherever the click before has put the
// caret.
void clickPartsType(VXTextDocumentView& view, const QString& letters)
{
    for (QChar c : letters) {
        // Qt's codes for letter keys are those of the capitals, while the text carries the letter
        // as typed: "q" goes out as key 0x51 with the text "q". No Shift is reported, even for a
        // capital.
        QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(view.nativeWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(view.nativeWidget(), &up);
    }
}

// Holds the document and the window built on it. The fixture is declared after the document, so it
// is destroyed first and the window never outlives this reference to its document.
class PaneClickParts : public DocumentTest {
protected:
    // Qt needs the application object before the first widget is made, so it is fetched here,
    // ahead of any window.
    void SetUp() override { uitest::application(); }
    void openInWindow(const QString& at, bool annotationsPane)
    {
        document = open(at);
        ASSERT_TRUE(document);
        // Set on the model before the window exists, so the window is built with the annotations
        // pane already shown or hidden as the test asked.
        document->documentModel()->setAnnotationsPaneVisible(annotationsPane);
        fixture = std::make_unique<PaneWindowFixture>(document);
        fixture->pane(0).focus();
    }
    // Valid only after openInWindow has succeeded, since it goes through the fixture made there.
    VXTextDocumentView& view() { return *fixture->pane(0).documentView(); }
    // The main.xml of the document saved as a package, as another program
    // reads it; the comment or header being edited is written back first,
    // as the Save command does.
    QString savedMainXML(const QString& name)
    {
        document->flushChanges();
        const QString saved = path(name);
        pf::Ref<pf::Error> error;
        // This function returns a string, and the ASSERT macros can stand only in functions
        // returning void, so failures are recorded with EXPECT and the reading goes on.
        EXPECT_TRUE(document->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                                   VXTarsinDocument::kSaveToOperation, &error));
        QProcess reader;
        // With -c the script's first own argument is sys.argv[1], which is the saved path here. It
        // is passed as a separate argument, so spaces in it need no quoting. An interpreter that
        // does not start makes waitForFinished return false and fails the expectation below.
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('main.xml').decode())"),
                      saved});
        EXPECT_TRUE(reader.waitForFinished(30000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<PaneWindowFixture> fixture;
};

TEST_F(PaneClickParts, AClickOnACommentsBubbleTypesIntoTheCommentAndTheSaveKeepsIt)
{
    openInWindow(doctest::samplePath(), true);
    // The comment stands on the English page.
    const uint64_t english = uint64_t(fixture->model()->mainTextString()->string().indexOf(
        QStringLiteral("This page is written in English.")));
    pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::plainRange(pf::makeRange(english, 0));
    VXTextShowingPage* shown = fixture->pane(0).renderedPageAtDocumentLocation(at.get());
    ASSERT_TRUE(shown);
    // The index comes from the rendered page and is used to ask the view for its page, so it is
    // checked against the view's own count first.
    ASSERT_LT(shown->textPageIndex(), view().pageCount());
    view().scrollToPage(shown->textPageIndex());
    VXPageView* page = view().getPageViewWithIndex(shown->textPageIndex());
    uitest::settle(0.05);
    VXAnnotationsPane* pane = page->documentPageAnnotationsPane();
    ASSERT_TRUE(pane);
    VXAnnotationBubble* comment = nullptr;
    // The loops run on to the end, so the last comment bubble found is kept. The pointer is
    // borrowed from the pane's bubble list, which still owns the bubble.
    for (const auto& bubblePage : pane->bubblePages())
        for (const auto& bubble : bubblePage->bubbles())
            if (bubble->isComment())
                comment = bubble.get();
    ASSERT_TRUE(comment) << "no comment's bubble beside the English page (" << pane->bubblePages().size() << " bubble pages)";

    // The comment's first letter, as the view finds the comment's text.
    pf::Ref<VXDocumentTextRange> inComment =
        comment->location()->documentTextRange()->startLocation()->locationByMakingAnnotationWithID(
            comment->location()->annotationUniqueID());
    // The height check below keeps an empty rectangle from passing as a place to click. One point
    // right of the caret and halfway down its height is the start of the first letter: a caret at
    // (100, 50) that is 12 high is clicked at (101, 56).
    const pf::Rect caret = view().boundingRectForLocation(inComment.get(), nullptr, false);
    ASSERT_GT(caret.size.height, 4) << "the comment's text is not shown";
    clickPartsClick(view(), {caret.origin.x + 1, pf::midY(caret)});

    VXMultipartEditor* editor = fixture->pane(0).multipartEditor();
    ASSERT_TRUE(editor);
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->inlineType(), kILT_Annotation) << "the click did not enter the comment";
    clickPartsType(view(), QStringLiteral("Zq"));
    ASSERT_TRUE(editor->currentEditor());
    // Offset 0 of the current editor is the start of the comment's own text, so finding the
    // letters there shows both that the comment is being edited and that the caret stood before
    // its first letter.
    EXPECT_TRUE(editor->currentEditor()->getStringOfRange(pf::makeRange(0, 5)).startsWith(QStringLiteral("Zq")));

    const QString xml = savedMainXML(QStringLiteral("Commented.tarsin"));
    // Written back, the comment's bubble beside the page shows its new text.
    VXAnnotationsPane* shownPane = page->documentPageAnnotationsPane();
    // The pane is asked for again and its bubbles searched anew, so the check does not depend on
    // the bubble found before the save still being there.
    ASSERT_TRUE(shownPane);
    QString bubbleText;
    for (const auto& bubblePage : shownPane->bubblePages())
        for (const auto& bubble : bubblePage->bubbles())
            if (bubble->isComment() && bubble->location()->annotationText())
                bubbleText = bubble->location()->annotationText()->string();
    EXPECT_TRUE(bubbleText.startsWith(QStringLiteral("ZqA comment on these words."))) << bubbleText.toStdString();
    // Matching the closing tags as well pins the whole end of the comment: nothing may follow the
    // old words. On failure 300 characters from the first annotation element are printed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c>ZqA comment on these words.</c></p></annotation>"))) << xml.mid(xml.indexOf(QStringLiteral("<annotation ")), 300).toStdString();
    // The main text kept its words.
    EXPECT_TRUE(xml.contains(QStringLiteral("This page is written in English.")));
}

// The pointer over a bubble lights it up (its accept and reject buttons
// show); moved onto the page, or out of the view, it goes off again.
TEST_F(PaneClickParts, ABubbleUnderThePointerShowsItsButtonsUntilThePointerLeavesIt)
{
    openInWindow(doctest::samplePath(), true);
    const uint64_t english = uint64_t(fixture->model()->mainTextString()->string().indexOf(
        QStringLiteral("This page is written in English.")));
    pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::plainRange(pf::makeRange(english, 0));
    VXTextShowingPage* shown = fixture->pane(0).renderedPageAtDocumentLocation(at.get());
    ASSERT_TRUE(shown);
    view().scrollToPage(shown->textPageIndex());
    VXPageView* page = view().getPageViewWithIndex(shown->textPageIndex());
    uitest::settle(0.05);
    VXAnnotationsPane* pane = page->documentPageAnnotationsPane();
    ASSERT_TRUE(pane);
    VXAnnotationBubble* comment = nullptr;
    for (const auto& bubblePage : pane->bubblePages())
        for (const auto& bubble : bubblePage->bubbles())
            if (bubble->isComment())
                comment = bubble.get();
    ASSERT_TRUE(comment);
    pf::Ref<VXDocumentTextRange> inComment =
        comment->location()->documentTextRange()->startLocation()->locationByMakingAnnotationWithID(
            comment->location()->annotationUniqueID());
    const pf::Rect onBubble = view().boundingRectForLocation(inComment.get(), nullptr, false);
    ASSERT_GT(onBubble.size.height, 4);
    QWidget* w = view().nativeWidget();
    // Moves the pointer with no button held, so it is a hover and not a drag. The event is sent
    // directly, so it arrives whether or not the widget has mouse tracking on.
    auto moveTo = [&](pf::Point p) {
        const QPoint point(int(std::lround(p.x)), int(std::lround(p.y)));
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(w->mapToGlobal(point)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        uitest::settle(0.02);
    };
    EXPECT_FALSE(comment->mouseOver());
    moveTo({onBubble.origin.x + 2, pf::midY(onBubble)});
    EXPECT_TRUE(comment->mouseOver()) << "the pointer over the bubble";
    const pf::Rect frame = page->frame();
    // Three quarters across the page and halfway down: a frame starting at x = 0 and 600 wide
    // gives 300 + 150 = 450.
    moveTo({pf::midX(frame) + frame.size.width / 4, pf::midY(frame)});
    EXPECT_FALSE(comment->mouseOver()) << "the pointer on the page";
    // The bubble is lit again first; otherwise the check after the leave event would pass with
    // nothing to switch off.
    moveTo({onBubble.origin.x + 2, pf::midY(onBubble)});
    ASSERT_TRUE(comment->mouseOver());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    uitest::settle(0.02);
    EXPECT_FALSE(comment->mouseOver()) << "the pointer out of the view";
}

TEST_F(PaneClickParts, AClickInAPagesHeaderTypesIntoTheHeaderAndTheSaveKeepsIt)
{
    openInWindow(doctest::sourcePath(QStringLiteral("exchange-programs/tests/fixtures/structures.rtf")), false);
    ASSERT_GT(view().pageCount(), 0u);
    view().scrollToPage(0);
    VXPageView* first = view().getPageViewWithIndex(0);
    uitest::settle(0.05);
    // Down the first page's top margin until the header's text is under
    // the point, a fifth of the way into the page.
    const pf::Rect frame = first->frame();
    pf::Point at{};
    bool found = false;
    // Tries one point after another down to a sixth of the page's height: a page 792 high from 0
    // is tried from y = 2 to 131. y is raised once more after a hit, but at keeps the point that
    // was hit, and that point is clicked.
    for (double y = frame.origin.y + 2; y < frame.origin.y + frame.size.height / 6 && !found; y += 1) {
        at = {frame.origin.x + frame.size.width / 5, y};
        pf::Ref<VXDocumentTextRange> hit = view().documentLocationAtPointLimitingLocation(at, nullptr);
        found = hit && hit->documentPart() && hit->documentPart()->isHooterType();
    }
    ASSERT_TRUE(found) << "no header text at the first page's top";
    clickPartsClick(view(), at);
    VXMultipartEditor* editor = fixture->pane(0).multipartEditor();
    ASSERT_TRUE(editor);
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    ASSERT_TRUE(current && current->documentPart());
    EXPECT_TRUE(current->documentPart()->isHooterType()) << "the click did not enter the header";
    clickPartsType(view(), QStringLiteral("Hq"));

    const QString xml = savedMainXML(QStringLiteral("Headed.tarsin"));
    // The letters stand in the header's text, and not in the main text.
    const qsizetype typed = xml.indexOf(QStringLiteral("Hq"));
    ASSERT_GE(typed, 0) << "the typed letters were not saved";
    const qsizetype mainText = xml.indexOf(QStringLiteral("<document-text"));
    const qsizetype mainTextEnd = xml.indexOf(QStringLiteral("</document-text>"));
    EXPECT_FALSE(typed > mainText && typed < mainTextEnd) << "the letters went into the main text";
    // The header's own text, the letters inside it where the click was.
    const qsizetype from = xml.indexOf(QStringLiteral("<odd-header-text>"));
    const qsizetype to = xml.indexOf(QStringLiteral("</odd-header-text>"));
    ASSERT_TRUE(from >= 0 && to > from);
    QString header = xml.mid(from, to - from);
    // Taking the tags out joins text that formatting splits into several elements, and also
    // removes the opening tag that the cut piece begins with.
    header.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    EXPECT_TRUE(header.contains(QStringLiteral("Hq"))) << header.toStdString();
    // Where in the header the click landed is left open. With the letters removed the old text
    // must be there exactly: "RunHqning header text" gives "Running header text", so no letter was
    // lost or replaced.
    EXPECT_EQ(QString(header).remove(QStringLiteral("Hq")).toStdString(), "Running header text");
}

} // namespace
