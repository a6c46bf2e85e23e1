// Clicking in the pages of a pane on the offscreen platform: presses,
// releases and drags sent to the document view's widget, judged by the
// selection the pane's editor then holds. Where a word stands on the page
// comes from pdftotext's word boxes of the preview program's PDF of the
// same document (the pane shows it at 100 %, a point a pixel).

#include "window/views/VXCommandTable.h"
#include "window/tests/DocumentTestSupport.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXFieldViewInlineClicks.h"
#include "window/views/VXTextDocumentView.h"
#include "window/fields/VXHyperlinkEditPanel.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXImageData.h"
#include "text/parts/VXDocumentPart.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXTrackingGuideView.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/pages/VXPageEditorView.h"
#include "window/trackers/VXDocumentViewTrackerOwners.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "structures/shared/VXContextualActionItem.h"

#include "multipart-editing/controller/VXEditorController.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "object-editing/tables/VXTableObjectTracker.h"
#include "table-editing/editor/VXTableEditor.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/testing/DocumentPackageBytes.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "structures/tables/VXTablePasteboardTypes.h"

#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScrollView.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct MouseTestWordBox {
    QString text;
    double x0, y0, x1, y1;
};

// The words of a page of the document as the preview program draws it.
std::vector<MouseTestWordBox> mouseTestPreviewWords(const QString& document, int page, const QString& folder)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                            + QStringLiteral("/../preview/tarsin-preview");
    const QString pdf = folder + QStringLiteral("/preview.pdf");
    QProcess draw;
    draw.start(program, {document, pdf});
    if (!draw.waitForFinished(120000) || draw.exitCode() != 0)
        return {};
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<MouseTestWordBox> words;
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// A mouse event of the left button sent straight to the widget, as the
// window system would deliver it.
void mouseTestSendToWidget(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
    uitest::stampMouseEvent(event);
    QApplication::sendEvent(w, &event);
}

// The steps of a press (moves, looks, the release) one after another,
// each 20 ms after the one before has run: on a busy machine timers that
// fall due together would run in one pass, before the press's loop had
// taken the moves sent by the earlier ones.
void mouseTestRunSteps(QWidget* w, std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next,
                       std::shared_ptr<bool> done)
{
    if (next == steps->size()) {
        *done = true;
        return;
    }
    QTimer::singleShot(next == 0 ? 10 : 20, w, [w, steps, next, done] {
        (*steps)[next]();
        mouseTestRunSteps(w, steps, next + 1, done);
    });
}

// Presses the button at `at` and runs the steps while it is down; returns
// once every step has run.
void mouseTestPressWithSteps(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers,
                             std::vector<std::function<void()>> steps)
{
    auto done = std::make_shared<bool>(false);
    mouseTestRunSteps(w, std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0, done);
    mouseTestSendToWidget(w, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    for (int wait = 0; wait < 1000 && !*done; ++wait)
        uitest::settle(0.01);
    uitest::settle(0.05);
}

class MouseTestWindowOwner : public VXTarsinDocumentWindowOwner {
public:
    explicit MouseTestWindowOwner(VXTarsinDocumentModel* model) : model_(model) {}
    VXTarsinDocumentModel* documentModelForWindow() override { return model_; }
    QString displayNameForWindow() override { return QStringLiteral("Sample"); }

private:
    VXTarsinDocumentModel* model_;
};

// One press, released after the drags through the points, all in the
// document view's coordinates; the events go through the view's widget
// while its mouse-down handler runs.
struct MouseTestPress {
    MouseTestPress(pf::Point point, int count = 1, Qt::KeyboardModifiers held = Qt::NoModifier, std::vector<pf::Point> drags = {})
        : at(point), clicks(count), modifiers(held), dragsTo(std::move(drags))
    {
    }
    pf::Point at;
    int clicks;
    Qt::KeyboardModifiers modifiers;
    std::vector<pf::Point> dragsTo;
};

class DocumentViewMouse : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        model()->flowTextAndUpdateXrefs();
    }
    void TearDown() override
    {
        window.reset();
        owner.reset();
        if (document)
            document->close();
    }
    VXTarsinDocumentModel* model() const { return document->documentModel(); }

    void showWindow()
    {
        owner = std::make_unique<MouseTestWindowOwner>(model());
        window = std::make_unique<VXTarsinDocumentWindow>(owner.get(), pf::makeRect(0, 0, 900, 1000));
        window->configureAspects(false);
        window->show();
        window->textWasRendered();
        uitest::settle(0.2);
        aspect = window->currentAspect();
        ASSERT_TRUE(aspect);
        view = aspect->documentView();
        ASSERT_TRUE(view && view->pageCount() > 1);
    }
    VXMultipartEditor* editor() const { return view->owner()->multipartEditorForDocumentView(*view); }

    // A point of the page (pdftotext's: points from its top left) in the
    // document view.
    pf::Point onPage(uint64_t pageIndex, double x, double y) const
    {
        VXPageView* page = view->getPageViewWithIndex(pageIndex);
        const pf::Point inPage = page->pagePointToView({x, page->pagePlan()->pageBounds().size.height - y});
        return page->convertPointToView(inPage, view);
    }
    // Inside the nth word of that text on page 2, `fraction` of its width
    // from its left.
    pf::Point atWord(const QString& text, double fraction, int nth = 0)
    {
        for (const MouseTestWordBox& w : words)
            if (w.text == text && nth-- == 0)
                return onPage(1, w.x0 + (w.x1 - w.x0) * fraction, (w.y0 + w.y1) / 2);
        ADD_FAILURE() << "no word " << text.toStdString();
        return {};
    }

    // The view is flipped: its widget's pixels are its points.
    static QPoint widgetPoint(pf::Point p) { return QPoint(int(std::lround(p.x)), int(std::lround(p.y))); }

    void press(const MouseTestPress& p)
    {
        QWidget* w = view->nativeWidget();
        for (int click = 0; click < p.clicks; ++click) {
            std::vector<std::function<void()>> steps = dragSteps(p);
            steps.push_back(releaseStep(p));
            mouseTestPressWithSteps(w, widgetPoint(p.at), p.modifiers, std::move(steps));
        }
    }

    // The moves of a press's drag, and its release where the drag ends.
    std::vector<std::function<void()>> dragSteps(const MouseTestPress& p)
    {
        QWidget* w = view->nativeWidget();
        std::vector<std::function<void()>> steps;
        for (pf::Point to : p.dragsTo) {
            const QPoint at = widgetPoint(to);
            steps.push_back([w, at, p] { mouseTestSendToWidget(w, QEvent::MouseMove, at, Qt::LeftButton, p.modifiers); });
        }
        return steps;
    }
    std::function<void()> releaseStep(const MouseTestPress& p)
    {
        QWidget* w = view->nativeWidget();
        const QPoint last = widgetPoint(p.dragsTo.empty() ? p.at : p.dragsTo.back());
        return [w, last, p] { mouseTestSendToWidget(w, QEvent::MouseButtonRelease, last, Qt::NoButton, p.modifiers); };
    }

    // A link put into the title on the sample's first page; the first
    // page's words as the preview draws the saved document, and the window.
    void showWindowWithALink()
    {
        const uint64_t linkOffset = uint64_t(model()->mainTextString()->string().indexOf(QStringLiteral("sample document")));
        ASSERT_LT(linkOffset, 200u);
        pf::Ref<pf::Dictionary> around(model()->mainTextString()->attributesAtIndex(linkOffset, nullptr));
        pf::Ref<pf::AttributedString> shown = pf::AttributedString::create(
            QStringLiteral("Linked words here "), dictionaryByExtractingCharacterAttributes(around.get()));
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            shown.get(), QStringLiteral("https://example.org/"), true, 0);
        rawInsertAttributedCharactersRange(model()->mainTextWrapper(), link->modelString(around.get()).get(),
                                           pf::makeRange(linkOffset, 0));
        model()->flowTextAndUpdateXrefs();
        const QString saved = path(QStringLiteral("Linked.tarsin"));
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType, VXTarsinDocument::kSaveToOperation, &error));
        words = mouseTestPreviewWords(saved, 1, folder());
        ASSERT_FALSE(words.empty());
        showWindow();
    }
    pf::Point onFirstPage(const QString& text, double fraction)
    {
        for (const MouseTestWordBox& w : words)
            if (w.text == text)
                return onPage(0, w.x0 + (w.x1 - w.x0) * fraction, (w.y0 + w.y1) / 2);
        ADD_FAILURE() << "no word " << text.toStdString();
        return pf::Point{};
    }

    // The pages laid out again after a change made outside the pane.
    void relayOut()
    {
        model()->flowTextAndUpdateXrefs();
        window->textWasRendered();
        uitest::settle(0.1);
    }

    QString selectedText()
    {
        return editor()->selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(0, false, false);
    }

    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<MouseTestWindowOwner> owner;
    std::unique_ptr<VXTarsinDocumentWindow> window;
    VXDocumentAspect* aspect = nullptr;
    VXTextDocumentView* view = nullptr;
    std::vector<MouseTestWordBox> words;
};

TEST_F(DocumentViewMouse, ClicksDoubleAndTripleClicksShiftClicksAndDragsSelectWhatTheWordBoxesPredict)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();

    struct Case {
        const char* what;
        std::vector<MouseTestPress> presses;
        QString selected;
        VXDocumentPartType part;
    };
    const std::vector<Case> cases = {
        {"a click before a word's middle, then Shift-click before another's",
         {{atWord("written", 0.05)}, {atWord("English.", 0.05), 1, Qt::ShiftModifier}},
         QStringLiteral("written in "),
         kDP_MainColumn},
        {"a click after the last glyph's middle goes after the word",
         {{atWord("page", 0.97)}, {atWord("written", 0.97), 1, Qt::ShiftModifier}},
         QStringLiteral(" is written"),
         kDP_MainColumn},
        {"a double click takes the word", {{atWord("sentence", 0.5), 2}}, QStringLiteral("sentence"), kDP_MainColumn},
        {"a drag selects from the press to the release",
         {{atWord("This", 0.05), 1, Qt::NoModifier, {atWord("English.", 0.5), atWord("holds", 0.03)}}},
         QStringLiteral("This page is written in English. It "),
         kDP_MainColumn},
        {"a double click in the footnote takes its word there",
         {{atWord("footnote", 0.5, 1), 2}},
         QStringLiteral("footnote"),
         kDP_Note},
    };
    for (const Case& c : cases) {
        for (const MouseTestPress& p : c.presses)
            press(p);
        EXPECT_EQ(selectedText().trimmed().toStdString(), c.selected.trimmed().toStdString()) << c.what;
        if (c.selected.startsWith(QLatin1Char(' ')) || c.selected.endsWith(QLatin1Char(' '))) {
            EXPECT_EQ(selectedText().toStdString(), c.selected.toStdString()) << c.what;
        }
        pf::Ref<VXDocumentTextRange> current = editor()->currentDocumentTextRange();
        ASSERT_TRUE(current) << c.what;
        EXPECT_EQ(current->documentPart()->type(), c.part) << c.what;
    }

    // A single click on a note reference leaves the caret where it was;
    // one on a picture selects the picture as an object.
    press({atWord("written", 0.05)});
    pf::Ref<VXDocumentTextRange> before = editor()->currentDocumentTextRange();
    press({atWord("1", 0.5, 1)});
    pf::Ref<VXDocumentTextRange> current = editor()->currentDocumentTextRange();
    ASSERT_TRUE(before && current);
    EXPECT_TRUE(current->isEqualToDocumentTextRange(before.get())) << "the note reference: " << qPrintable(current->description());
    press({onPage(1, 95, 290)});
    pf::Ref<VXDocumentTextRange> picture = VXCurrentSelectionAsObject(*editor());
    ASSERT_TRUE(picture) << qPrintable(editor()->currentDocumentTextRange()->description());
    EXPECT_TRUE(picture->inlineType() == kILT_InlineElement || picture->inlineType() == kILT_WrappableInline);

    // A triple click takes the whole paragraph.
    press({atWord("holds", 0.5), 3});
    EXPECT_TRUE(selectedText().startsWith(QStringLiteral("This page is written in English."))) << selectedText().toStdString();
    EXPECT_TRUE(selectedText().contains(QStringLiteral("tracked."))) << selectedText().toStdString();
}

TEST_F(DocumentViewMouse, TheFirstClickInATableSelectsItAsAnObjectAndTheNextGoesIntoTheCell)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    press({atWord("written", 0.05)});
    press({atWord("Hello", 0.5)});
    pf::Ref<VXDocumentTextRange> table = VXCurrentSelectionAsObject(*editor());
    ASSERT_TRUE(table) << qPrintable(editor()->currentDocumentTextRange()->description());
    EXPECT_EQ(table->inlineType(), kILT_TableObject);
    pf::Ref<VXDocumentTextRange> current;
    // In the cell a press places the caret and Shift extends it, as in any
    // text.
    press({atWord("Hello", 0.03)});
    press({atWord("Hello", 0.97), 1, Qt::ShiftModifier});
    EXPECT_EQ(selectedText().toStdString(), "Hello");
    // A drag from one cell into the next selects the cells.
    press({atWord("English", 0.5, 1), 1, Qt::NoModifier, {atWord("English", 0.9, 1), atWord("Hello", 0.5)}});
    current = editor()->currentDocumentTextRange();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->inlineType(), kILT_Table) << qPrintable(current->description());
    press({atWord("written", 0.05)});
    press({atWord("Hello", 0.5)});
    press({atWord("Hello", 0.5), 2});
    current = editor()->currentDocumentTextRange();
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->inTableCell());
    EXPECT_EQ(selectedText().trimmed().toStdString(), "Hello");
}

// The numbers of the saved package's elements of that name, in order.
std::vector<double> mouseTestSavedValues(VXTarsinDocumentModel* model, const char* element)
{
    const QString xml = QString::fromUtf8(documentPackageBytes(model));
    const QRegularExpression value(QStringLiteral("<%1 value='([-\\d.]+)'/>").arg(QLatin1String(element)));
    std::vector<double> found;
    for (auto it = value.globalMatch(xml); it.hasNext();)
        found.push_back(it.next().captured(1).toDouble());
    return found;
}

TEST_F(DocumentViewMouse, AColumnLineDraggedOrTypedOnThePageResizesTheColumnsInOneUndoStep)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    // The line between the table's two columns of 120 points: where
    // "Hello" begins less the cells' inset, which "English" shows against
    // the text's left edge.
    const pf::Point hello = atWord("Hello", 0.0);
    const pf::Point english = atWord("English", 0.0, 1);
    const pf::Point margin = atWord("This", 0.0);
    const pf::Point line{hello.x - (english.x - margin.x), english.y};
    EXPECT_EQ(view->cursorTypeAtPoint(line), VXCursorTypeHorizontalResize);
    EXPECT_EQ(view->cursorTypeAtPoint({line.x + 20, line.y}), VXCursorTypeIBeam);
    const std::vector<double> widths = mouseTestSavedValues(model(), "column-width");
    ASSERT_EQ(widths, (std::vector<double>{120, 120}));
    struct Case {
        const char* what;
        Qt::KeyboardModifiers held;
        double by;
        std::vector<double> widths;
    } cases[] = {
        {"the line moves, the next column pays", Qt::NoModifier, 40, {160, 80}},
        {"with Shift only the first column grows", Qt::ShiftModifier, 40, {160, 120}},
        {"to the left", Qt::NoModifier, -30, {90, 150}},
    };
    for (const Case& c : cases) {
        // Apart by more than the double-click interval: each press is a
        // single one.
        uitest::clickApart();
        std::vector<pf::Point> steps;
        for (int k = 1; k <= 4; ++k)
            steps.push_back({line.x + c.by * k / 4, line.y});
        press({line, 1, c.held, steps});
        EXPECT_EQ(mouseTestSavedValues(model(), "column-width"), c.widths) << c.what;
        model()->undoManager()->undo();
        EXPECT_EQ(mouseTestSavedValues(model(), "column-width"), widths) << c.what << ", undone";
        relayOut();
    }
    // A double click opens a box with the column's width; what is typed
    // there and Return set it.
    relayOut();
    uitest::clickApart();
    press({line, 2});
    VXValuePopupBox* box = view->valueBox();
    ASSERT_TRUE(box && box->isShown());
    EXPECT_DOUBLE_EQ(box->value(), 120);
    for (const char* typed : {"1", "5", "0"})
        box->popupView()->insertText(QString::fromLatin1(typed));
    box->popupView()->insertNewline();
    EXPECT_FALSE(box->isShown());
    EXPECT_EQ(mouseTestSavedValues(model(), "column-width"), (std::vector<double>{150, 90}));
    model()->undoManager()->undo();
    relayOut();
    uitest::clickApart();
    // A quick click on the line selects the table as an object.
    press({atWord("written", 0.05)});
    press({line});
    pf::Ref<VXDocumentTextRange> table = VXCurrentSelectionAsObject(*editor());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->inlineType(), kILT_TableObject);
    EXPECT_EQ(mouseTestSavedValues(model(), "column-width"), widths);
}

TEST_F(DocumentViewMouse, ADoubleClickOnARowLineOpensItsHeightAndTypedSizesKeepTwoPoints)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    // The line under the table's first row: where the pointer turns into
    // the vertical resize pointer just above the row's foot.
    const pf::Point english = atWord("English", 0.5, 1);
    std::optional<pf::Point> line;
    for (double dy = 0; dy < 14 && !line; dy += 0.5)
        if (view->cursorTypeAtPoint({english.x, english.y + dy}) == VXCursorTypeVerticalResize)
            line = pf::Point{english.x, english.y + dy + 1};
    ASSERT_TRUE(line) << "no row line below the first row";
    ASSERT_EQ(mouseTestSavedValues(model(), "row-height"), (std::vector<double>{20, 20, 20}));
    press({*line, 2});
    VXValuePopupBox* box = view->valueBox();
    ASSERT_TRUE(box && box->isShown());
    // The row as the page lays it out: its line of text and the cell's
    // insets, above the 20 points the table asks at least.
    EXPECT_GT(box->value(), 20);
    EXPECT_LT(box->value(), 30);
    box->popupView()->insertText(QStringLiteral("1"));
    box->popupView()->insertNewline();
    EXPECT_EQ(mouseTestSavedValues(model(), "row-height"), (std::vector<double>{2, 20, 20}));
}

TEST_F(DocumentViewMouse, ACornerHandleOfTheSelectedPictureResizesItInProportion)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    press({onPage(1, 95, 290)});
    VXInlineElementEditor* picture = editor()->currentInlineEditor();
    ASSERT_TRUE(picture) << "the picture is not selected";
    pf::Rect frame{};
    VXEditorView* shownIn = picture->getObjectFrameAndView(&frame);
    ASSERT_TRUE(shownIn);
    auto inView = [&](pf::Point p) {
        return VXWindowTrackingEvents::viewPointOfWindowPoint(*view, shownIn->convertPointToView(p, nullptr));
    };
    const pf::Point a = inView(frame.origin);
    const pf::Point b = inView({frame.origin.x + frame.size.width, frame.origin.y + frame.size.height});
    // The bottom right corner on the screen, dragged 30 right and 15 down.
    const pf::Point corner{std::max(a.x, b.x), std::max(a.y, b.y)};
    view->invalidateCursorMap();
    EXPECT_EQ(view->cursorTypeAtPoint(corner), VXCursorTypeResizeTopLeftBottomRight);
    const QByteArray before = documentPackageBytes(model());
    ASSERT_EQ(mouseTestSavedValues(model(), "frame-width"), std::vector<double>{120})
        << QString::fromUtf8(documentPackageBytes(model())).section(QStringLiteral("<image>"), 1).left(400).toStdString();
    press({corner, 1, Qt::NoModifier, {{corner.x + 10, corner.y + 5}, {corner.x + 20, corner.y + 10}, {corner.x + 30, corner.y + 15}}});
    EXPECT_EQ(mouseTestSavedValues(model(), "frame-width"), std::vector<double>{150});
    EXPECT_EQ(mouseTestSavedValues(model(), "frame-height"), std::vector<double>{75});
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not undone";
}

TEST_F(DocumentViewMouse, TheCornerHandleOfATableSelectedAsAnObjectResizesTheTable)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    press({atWord("written", 0.05)});
    press({atWord("Hello", 0.5)});
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TableObject);
    // Where the table's one section stands, as its editor describes it.
    VXTableEditor* table = editor()->tableObjectEditor();
    ASSERT_TRUE(table && table->tableRange());
    VXRenderingAccessor* rendering = view->owner()->editorControllerForDocumentView(*view)->renderingAccessor();
    pf::Ref<VXTextFrameAccessorProvider> provider = rendering->textFrameAccessorProviderForLocation(
        editor()->currentDocumentTextRange()->locationBySteppingOutOfTable().get());
    ASSERT_TRUE(provider);
    auto presentation = pf::make<VXTableEditorPresentation>(table, [provider] { return provider; });
    pf::Ref<VXTableSectionInfo> info = presentation->infoForTableSectionInTextFrameAccessor(
        provider->textFrameAccessorAtOffset(table->tableRange()->fineRange().location).get());
    ASSERT_TRUE(info && info->view());
    const pf::Point corner = VXWindowTrackingEvents::viewPointOfWindowPoint(
        *view, info->view()->convertPointToView(
                   VXTableObjectTracker::handlePointForType(VXTableObjectHandleCorner, info->rect(), false), nullptr));
    const QByteArray before = documentPackageBytes(model());
    // 24 wider and 12 taller: the columns share the width.
    press({corner, 1, Qt::NoModifier, {{corner.x + 8, corner.y + 4}, {corner.x + 16, corner.y + 8}, {corner.x + 24, corner.y + 12}}});
    EXPECT_EQ(mouseTestSavedValues(model(), "column-width"), (std::vector<double>{132, 132}));
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not undone";
}

TEST_F(DocumentViewMouse, SelectedTextDraggedMovesTextFromOutsideIsInsertedAndNeverIntoItself)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    const QString original = model()->mainTextString()->string();
    // Text from another program dropped before "written".
    pf::ui::MemoryPasteboard outside;
    outside.setStringForType(QStringLiteral("dropped "), pf::ui::PasteboardTypeString);
    const pf::Point written = atWord("written", 0.02);
    EXPECT_EQ(view->draggingEntered(outside, written), pf::ui::DragOperation::Copy);
    // The insertion line stands before the word, a point wide, as tall as
    // its line, on the page that shows it.
    const pf::Rect line = view->dropSpotIndicatorRect();
    auto* shownIn = dynamic_cast<VXPageEditorView*>(view->dropSpotIndicatorView());
    ASSERT_TRUE(shownIn && shownIn->view());
    pf::ui::View* page = shownIn->view();
    const pf::Point lineInView = page->convertPointToView(line.origin, view);
    EXPECT_NEAR(lineInView.x, atWord("written", 0.0).x, 1.5);
    EXPECT_EQ(line.size.width, 1);
    EXPECT_GT(line.size.height, 10);
    ASSERT_TRUE(view->performDragOperation(outside, written));
    EXPECT_TRUE(pf::rectIsEmpty(view->dropSpotIndicatorRect())) << "the line stays after the drop";
    EXPECT_TRUE(model()->mainTextString()->string().contains(QStringLiteral("page is dropped written")));
    EXPECT_EQ(selectedText().toStdString(), "dropped ") << "the dropped text is selected";
    model()->undoManager()->undo();
    EXPECT_TRUE(model()->mainTextString()->string() == original) << "not undone";

    // The word "sentence" dragged before "written": it moves there.
    // Over itself it cannot be dropped.
    press({atWord("sentence", 0.5), 2});
    ASSERT_EQ(selectedText().trimmed().toStdString(), "sentence");
    // Past the double-click interval, so that the press is a single one.
    uitest::clickApart();
    QStringList dragged;
    pf::ui::DragOperation overItself = pf::ui::DragOperation::Copy;
    bool dropped = false;
    view->startDrag = [&](const pf::ui::Pasteboard& contents, const pf::GraphicsContext* image, pf::Point) {
        dragged = contents.types();
        EXPECT_TRUE(image) << "no picture of the dragged text";
        EXPECT_TRUE(view->isDraggingSelection());
        overItself = view->draggingUpdated(contents, atWord("sentence", 0.5));
        dropped = view->performDragOperation(contents, written);
    };
    press({atWord("sentence", 0.5), 1, Qt::NoModifier, {atWord("sentence", 0.6), atWord("sentence", 0.8)}});
    EXPECT_TRUE(dragged.contains(pf::ui::PasteboardTypeString)) << dragged.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(dragged.contains(VXTarsinPasteboardType));
    EXPECT_EQ(overItself, pf::ui::DragOperation::None);
    EXPECT_TRUE(dropped);
    const QString moved = model()->mainTextString()->string();
    // The editor's paste puts a space between the word and its neighbours.
    EXPECT_TRUE(moved.contains(QStringLiteral("This page is sentence written in"))) << moved.left(300).toStdString();
    EXPECT_TRUE(moved.contains(QStringLiteral("change. This was added"))) << "the dragged word stayed";
    model()->undoManager()->undo();
    model()->undoManager()->undo();
    EXPECT_TRUE(model()->mainTextString()->string() == original) << "not undone";
}

// A picture of another program, as its drag offers it.
pf::ui::MemoryPasteboard mouseTestPictureDrag(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    pf::ui::MemoryPasteboard drag;
    drag.setDataForType(png, pf::ui::PasteboardTypePNG);
    return drag;
}

TEST_F(DocumentViewMouse, APictureFromAnotherProgramDroppedOntoAPictureReplacesItsImageInPlace)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    const QString original = model()->mainTextString()->string();
    const QByteArray before = documentPackageBytes(model());
    ASSERT_EQ(mouseTestSavedValues(model(), "frame-width"), std::vector<double>{120});
    ASSERT_EQ(mouseTestSavedValues(model(), "frame-height"), std::vector<double>{60});
    // Three times as wide as high: the new image takes the old frame's
    // larger side.
    pf::ui::MemoryPasteboard picture = mouseTestPictureDrag(300, 100);
    const pf::Point onPicture = onPage(1, 95, 290);
    EXPECT_EQ(view->draggingEntered(picture, onPicture), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(view->dropSpotForImage());
    // The picture is outlined where it stands, as large as it is shown.
    ASSERT_TRUE(view->dropSpotIndicatorView());
    EXPECT_NEAR(view->dropSpotIndicatorRect().size.width, 120, 1);
    EXPECT_NEAR(view->dropSpotIndicatorRect().size.height, 60, 1);
    ASSERT_TRUE(view->performDragOperation(picture, onPicture));
    EXPECT_FALSE(view->dropSpotIndicatorView());
    EXPECT_FALSE(view->dropSpotForImage());
    EXPECT_EQ(mouseTestSavedValues(model(), "frame-width"), std::vector<double>{120});
    EXPECT_EQ(mouseTestSavedValues(model(), "frame-height"), std::vector<double>{40});
    EXPECT_TRUE(model()->mainTextString()->string() == original) << "the picture left its place";
    model()->undoManager()->closeAllOpenGroups();
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not undone";

    // Text over the picture is not taken there; beside it, the same
    // picture becomes a floating one.
    pf::ui::MemoryPasteboard text;
    text.setStringForType(QStringLiteral("words"), pf::ui::PasteboardTypeString);
    view->draggingEntered(text, onPicture);
    EXPECT_FALSE(view->dropSpotForImage());
    view->draggingExited();
    const pf::Point beside = atWord("written", 0.5);
    EXPECT_EQ(view->draggingEntered(picture, beside), pf::ui::DragOperation::Copy);
    EXPECT_FALSE(view->dropSpotForImage());
    view->draggingExited();
}

TEST_F(DocumentViewMouse, AReferenceManagersCitationGoesInShortlyAfterItsDragHasEnded)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    const QString original = model()->mainTextString()->string();
    pf::ui::MemoryPasteboard citation;
    // Decomposed as some programs send it: it goes in precomposed.
    citation.setStringForType(QStringLiteral("{Bake\u0301r, 1999 #3}"), pf::ui::PasteboardTypeString);
    citation.setStringForType(QStringLiteral("record 3"), QStringLiteral("CorePasteboardFlavorType 0x53524345"));
    citation.setStringForType(QStringLiteral("x"), QStringLiteral("CorePasteboardFlavorType 0x52454658"));
    const pf::Point written = atWord("written", 0.02);
    ASSERT_EQ(view->draggingEntered(citation, written), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(view->dragContentFlags() & 0x02) << "not taken for a citation";
    ASSERT_TRUE(view->performDragOperation(citation, written));
    EXPECT_TRUE(model()->mainTextString()->string() == original) << "went in before the drag ended";
    uitest::settle(0.4);
    pf::Ref<VXPasteboard> privatePasteboard = VXPasteboard::pasteboardWithName(VXTarsinPrivatePasteboardName);
    EXPECT_EQ(privatePasteboard->stringForType(QStringLiteral("CorePasteboardFlavorType 0x52454658")).value_or(QString()), QStringLiteral("hello"));
    EXPECT_EQ(privatePasteboard->stringForType(QStringLiteral("CorePasteboardFlavorType 0x53524345")).value_or(QString()), QStringLiteral("record 3"));
    // A citation now stands at the drop point, its member precomposed.
    const pf::AttributedString* after = model()->mainTextString();
    const uint64_t at = uint64_t(original.indexOf(QStringLiteral("written")));
    QStringList members;
    for (uint64_t offset = at > 3 ? at - 3 : 0; offset < at + 3 && offset < after->length(); ++offset)
        if (auto* found = pf::as<VXExternalCitation>(after->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr)))
            members = found->allGroupMembers();
    ASSERT_EQ(members.size(), 1) << after->string().left(300).toStdString();
    EXPECT_TRUE(members[0].contains(QStringLiteral("Bak\u00E9r"))) << members[0].toStdString();
}

TEST_F(DocumentViewMouse, ATableDroppedBetweenWordsLandsSelectedAsAnObjectAndNeverInsideATable)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    // The sample's table as another window's drag carries it.
    pf::MutableAttributedString* main = model()->mainTextString();
    uint64_t start = 0;
    while (start < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, start, nullptr))
        ++start;
    ASSERT_LT(start, main->length());
    uint64_t end = start;
    while (end < main->length() && main->attributeAtIndex(kInlineTableRowGroupKey, end, nullptr))
        ++end;
    pf::ui::MemoryPasteboard table;
    table.setDataForType(VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                             main->attributedSubstringFromRange(pf::makeRange(start, end - start)), false, true),
                         VXTarsinTableObjectPasteboardType);
    // Over a cell of the table the spot moves out of the table.
    ASSERT_EQ(view->draggingEntered(table, atWord("Hello", 0.5)), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(view->dropSpotLocation());
    EXPECT_FALSE(view->dropSpotLocation()->inTableCell());
    view->draggingExited();

    const QByteArray before = documentPackageBytes(model());
    const pf::Point written = atWord("written", 0.02);
    ASSERT_EQ(view->draggingEntered(table, written), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(view->performDragOperation(table, written));
    pf::Ref<VXDocumentTextRange> selected = VXCurrentSelectionAsObject(*editor());
    ASSERT_TRUE(selected) << "the dropped table is not selected as an object";
    EXPECT_EQ(selected->inlineType(), kILT_TableObject) << qPrintable(selected->description());
    uint64_t tables = 0;
    for (uint64_t i = 0; i < main->length(); ++i)
        if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)
            && (i == 0 || !main->attributeAtIndex(kInlineTableRowGroupKey, i - 1, nullptr)))
            ++tables;
    EXPECT_EQ(tables, 2u) << "the table did not go in";
    model()->undoManager()->closeAllOpenGroups();
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not undone";
}

TEST_F(DocumentViewMouse, ADragHeldBelowTheViewScrollsItAndExtendsTheSelection)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    const pf::Rect before = view->enclosingScrollView()->documentVisibleRect();
    const pf::Point below{atWord("This", 0.05).x, before.origin.y + before.size.height + 40};
    QWidget* w = view->nativeWidget();
    const QPoint belowInWidget = widgetPoint(below);
    QTimer::singleShot(20, w, [w, belowInWidget] {
        mouseTestSendToWidget(w, QEvent::MouseMove, belowInWidget, Qt::LeftButton, Qt::NoModifier);
    });
    // Released once the pages have scrolled well past the press (or after
    // ten seconds), however fast the periodic events come on a busy machine.
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, w, [&] {
        const double scrolled = view->enclosingScrollView()->documentVisibleRect().origin.y - before.origin.y;
        if (scrolled > 400 || ++polls > 500) {
            poll.stop();
            mouseTestSendToWidget(w, QEvent::MouseButtonRelease, belowInWidget, Qt::NoButton, Qt::NoModifier);
        }
    });
    poll.start(20);
    mouseTestSendToWidget(w, QEvent::MouseButtonPress, widgetPoint(atWord("This", 0.05)), Qt::LeftButton, Qt::NoModifier);
    uitest::settle(0.1);
    const pf::Rect after = view->enclosingScrollView()->documentVisibleRect();
    EXPECT_GT(after.origin.y, before.origin.y + 400) << "the view did not scroll";
    EXPECT_TRUE(selectedText().startsWith(QStringLiteral("This page is written in English.")));
    EXPECT_GT(selectedText().size(), 200) << "the selection did not follow the scroll";
}

TEST_F(DocumentViewMouse, ARightClickOutsideTheSelectionTakesTheWordAndOffersTheEditorsItems)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    press({atWord("written", 0.05)});
    pf::ui::MouseEvent right;
    right.button = pf::ui::MouseButton::Right;
    right.location = atWord("sentence", 0.5);
    std::unique_ptr<pf::ui::Menu> menu = view->menuForEvent(right);
    ASSERT_TRUE(menu);
    EXPECT_EQ(selectedText().trimmed().toStdString(), "sentence");
    QStringList titles;
    for (const auto& item : menu->items())
        if (!item->isSeparator)
            titles << item->title;
    EXPECT_FALSE(titles.isEmpty());
    // The clipboard's items take the word, as the Edit menu's would now.
    // Each is titled by its command's row.
    auto itemTitled = [&menu](VXCommand command) -> pf::ui::MenuItem* {
        for (const auto& item : menu->items())
            if (item->title == VXCommandTitle(command))
                return item.get();
        return nullptr;
    };
    pf::ui::MenuItem* cut = itemTitled(VXCommand::Cut);
    pf::ui::MenuItem* copy = itemTitled(VXCommand::Copy);
    ASSERT_TRUE(cut && copy) << titles.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(cut->enabled);
    ASSERT_TRUE(copy->enabled);
    VXPasteboard::generalPasteboard()->clear();
    ASSERT_TRUE(copy->action);
    copy->action(*copy);
    EXPECT_EQ(VXPasteboard::generalPasteboard()->plainString().value_or(QString()).trimmed().toStdString(), "sentence");
    // A right click inside the selection keeps it.
    right.location = atWord("sentence", 0.2);
    menu = view->menuForEvent(right);
    ASSERT_TRUE(menu);
    EXPECT_EQ(selectedText().trimmed().toStdString(), "sentence");
    // Insert Hyperlink opens the link panel over the word once the menu
    // has closed; its OK makes the word the link.
    pf::ui::MenuItem* link = itemTitled(VXCommand::InsertHyperlink);
    ASSERT_TRUE(link && link->action) << titles.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(link->enabled);
    bool shown = false;
    aspect->hyperlinkPanelDidShow = [&](VXHyperlinkEditPanel& panel) {
        shown = true;
        panel.webURLField()->setStringValue(QStringLiteral("https://example.org/sentence"));
        panel.okButton();
    };
    pf::Ref<VXDocumentTextRange> word = editor()->currentDocumentTextRange();
    ASSERT_TRUE(word);
    const uint64_t sentence = word->fineRange().location;
    link->action(*link);
    EXPECT_FALSE(shown) << "the panel opened inside the menu";
    uitest::settle(0.1);
    aspect->hyperlinkPanelDidShow = nullptr;
    ASSERT_TRUE(shown);
    auto* made = pf::as<VXHyperlink>(model()->mainTextString()->attributeAtIndex(kHyperlinkKey, sentence, nullptr));
    ASSERT_TRUE(made) << "no link over the word";
    EXPECT_EQ(made->urlString(), QStringLiteral("https://example.org/sentence"));
    EXPECT_EQ(made->displayText()->string(), QStringLiteral("sentence"));
}

TEST_F(DocumentViewMouse, ThePointerIsTheIBeamOverTextTheHandOverALinkAndTheArrowBesideThePage)
{
    showWindowWithALink();
    VXPageView* first = view->getPageViewWithIndex(0);
    const pf::Rect pageFrame = first->frame();
    struct Case {
        const char* what;
        pf::Point point;
        int32_t type;
    };
    const std::vector<Case> cases = {
        {"over the link's words", onFirstPage(QStringLiteral("Linked"), 0.5), VXCursorTypePointingHand},
        {"over the link's last word", onFirstPage(QStringLiteral("here"), 0.5), VXCursorTypePointingHand},
        {"over the text beside it", onFirstPage(QStringLiteral("sample"), 0.5), VXCursorTypeIBeam},
        {"in the margin above the text", onPage(0, 300, 10), -1},
        {"on the ground beside the page", {pageFrame.origin.x - 5, pageFrame.origin.y + 100}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->cursorTypeAtPoint(c.point), c.type) << c.what;
}

TEST_F(DocumentViewMouse, ASingleClickOnALinkSelectsItAndFollowsItADoubleClickDoesNot)
{
    showWindowWithALink();
    QStringList opened;
    aspect->hyperlinkOpener().open = [&opened](const QString& address) {
        opened << address;
        return true;
    };
    press({onFirstPage(QStringLiteral("words"), 0.5)});
    EXPECT_EQ(selectedText().toStdString(), "Linked words here ") << "the whole link is selected";
    uitest::settle(VXDocumentAspect::kHyperlinkFollowDelay + 0.2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/")});
    // The second click of a double click cancels the follow the first one
    // started, and opens the link in its edit panel once the click is over.
    QString edited;
    aspect->hyperlinkPanelDidShow = [&edited](VXHyperlinkEditPanel& panel) {
        edited = panel.webURLField()->stringValue();
        panel.cancelButton();
    };
    press({onFirstPage(QStringLiteral("sample"), 0.5)});
    press({onFirstPage(QStringLiteral("Linked"), 0.5), 2});
    uitest::settle(VXDocumentAspect::kHyperlinkFollowDelay + 0.2);
    EXPECT_EQ(opened.size(), 1) << "followed again after a double click";
    EXPECT_EQ(edited, QStringLiteral("https://example.org/")) << "the double click opened no edit panel";
    aspect->hyperlinkPanelDidShow = nullptr;
}

TEST_F(DocumentViewMouse, InHebrewTextAClickAtAGlyphsRightEdgePutsTheCaretBeforeIt)
{
    // pdftotext names right-to-left words in the order their glyphs stand,
    // left to right: the logical word is that reversed.
    words = mouseTestPreviewWords(doctest::samplePath(), 3, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(2);
    uitest::settle();
    auto onPageThree = [&](const QString& logical, double fraction) {
        QString visual = logical;
        std::reverse(visual.begin(), visual.end());
        for (const MouseTestWordBox& w : words)
            if (w.text == visual)
                return onPage(2, w.x0 + (w.x1 - w.x0) * fraction, (w.y0 + w.y1) / 2);
        ADD_FAILURE() << "no word " << logical.toStdString();
        return pf::Point{};
    };
    // From the right part of a word's first (rightmost) glyph to the right
    // part of a later word's first glyph.
    press({onPageThree(QStringLiteral("\u05d1\u05e2\u05d1\u05e8\u05d9\u05ea"), 0.96)});
    press({onPageThree(QStringLiteral("\u05d5\u05db\u05d5\u05ea\u05e8\u05ea\u05d5"), 0.99), 1, Qt::ShiftModifier});
    EXPECT_EQ(selectedText().toStdString(), "\u05d1\u05e2\u05d1\u05e8\u05d9\u05ea, ");
    press({onPageThree(QStringLiteral("\u05d6\u05d4"), 0.5), 2});
    EXPECT_EQ(selectedText().trimmed().toStdString(), "\u05d6\u05d4");
}

TEST_F(DocumentViewMouse, TextTypedAfterAClickInAFootnoteAndInACellIsSavedInThoseParts)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    auto typeAt = [&](const QString& text) {
        VXTextEditor* typing = editor()->currentEditor();
        ASSERT_TRUE(typing);
        typing->insertStringAtSelection(text);
    };
    // Before the footnote's word "footnote" (the page's second), and before
    // "Hello" in the table (its first press selects the table).
    press({atWord("footnote", 0.02, 1)});
    typeAt(QStringLiteral("X"));
    press({atWord("Hello", 0.03)});
    press({atWord("Hello", 0.03)});
    typeAt(QStringLiteral("Y"));
    const QString saved = path(QStringLiteral("Typed.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                              VXTarsinDocument::kSaveToOperation, &error));
    // The saved document as the preview program draws it: the letters stand
    // in the footnote's line at the page's foot and in the table's cell.
    const std::vector<MouseTestWordBox> typed = mouseTestPreviewWords(saved, 2, folder());
    auto find = [&](const QString& text) -> const MouseTestWordBox* {
        for (const MouseTestWordBox& w : typed)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const MouseTestWordBox* inNote = find(QStringLiteral("Xfootnote"));
    ASSERT_TRUE(inNote) << "no Xfootnote on the saved page";
    EXPECT_GT(inNote->y0, 700) << "not in the footnote at the page's foot";
    const MouseTestWordBox* inCell = find(QStringLiteral("YHello"));
    ASSERT_TRUE(inCell) << "no YHello on the saved page";
    EXPECT_NEAR(inCell->y0, 181.5, 3) << "not in the table's first row";
}


// A picture of 120 x 60 points placed on the second page, cropped (the
// picture larger than its frame), inserted before the window opens.
constexpr const char* kMouseTestFloaterID = "floater-under-test";

void mouseTestAddCroppedFloatingPicture(VXTarsinDocumentModel* model)
{
    QImage pixels(240, 120, QImage::Format_RGB32);
    pixels.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    auto data = VXImageData::initWithDataExtensionOriginalFileName(png, "png", "floater");
    auto picture = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, {120, 60}, 0);
    picture->setFittingType(VXImageFittingType::imageFittingTypeWithValue(1));
    model->addFloatingElementPageRangeStart(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                                picture, QLatin1String(kMouseTestFloaterID), 1, {200, 300}),
                                            0);
    model->undoManager()->closeAllOpenGroups();
    model->flowTextAndUpdateXrefs();
}

// The floating element's attribute or value as saved, e.g. origin-x.
std::vector<double> mouseTestSavedFloaterNumbers(VXTarsinDocumentModel* model, const char* name)
{
    const QString xml = QString::fromUtf8(documentPackageBytes(model));
    const QRegularExpression number(
        QStringLiteral("%1(?:='|\\s+value=')([-\\d.]+)'").arg(QLatin1String(name)));
    std::vector<double> found;
    for (auto it = number.globalMatch(xml); it.hasNext();)
        found.push_back(it.next().captured(1).toDouble());
    return found;
}

TEST_F(DocumentViewMouse, APictureDroppedOntoAFloatingPictureReplacesItsImageWhereItStands)
{
    mouseTestAddCroppedFloatingPicture(model());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    VXPageView* page = view->getPageViewWithIndex(1);
    VXTextShowingPage* rendering = static_cast<const VXPageView*>(page)->documentPageRendering();
    VXFloatingElementRendering* shown = rendering ? VXFloatingElementRenderingOnPage(rendering, QLatin1String(kMouseTestFloaterID)) : nullptr;
    ASSERT_TRUE(shown);
    const pf::Rect onPage = pf::offsetRect(shown->frame(), rendering->textPageBounds().origin.x, rendering->textPageBounds().origin.y);
    const pf::Rect inPage = VXAffineTransformApplyToRect(page->documentPageRenderingTransform(), onPage);
    const pf::Point centre = page->convertPointToView(
        {inPage.origin.x + inPage.size.width / 2, inPage.origin.y + inPage.size.height / 2}, view);
    const QByteArray before = documentPackageBytes(model());
    pf::ui::MemoryPasteboard picture = mouseTestPictureDrag(300, 100);
    ASSERT_EQ(view->draggingEntered(picture, centre), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(view->dropSpotForImage());
    EXPECT_NEAR(view->dropSpotIndicatorRect().size.width, 120, 1);
    ASSERT_TRUE(view->performDragOperation(picture, centre));
    pf::Ref<VXFloatingElement> element = model()->floatingElementWithIDPageRangeStart(QLatin1String(kMouseTestFloaterID), 0);
    ASSERT_TRUE(element);
    auto* image = dynamic_cast<VXInlineImage*>(element->graphicObject());
    ASSERT_TRUE(image && image->imageData() && image->imageData()->image());
    EXPECT_EQ(image->imageData()->image()->size().width, 300) << "the image was not replaced";
    // A cropping picture keeps its frame, so it stays where it was.
    EXPECT_EQ(mouseTestSavedFloaterNumbers(model(), "origin-x"), std::vector<double>{200});
    EXPECT_NEAR(element->frame().size.width, 120, 0.5);
    model()->undoManager()->closeAllOpenGroups();
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not undone";
}

TEST_F(DocumentViewMouse, AFloatingPictureIsSelectedDraggedCroppedWithOptionAndResizedByItsHandle)
{
    mouseTestAddCroppedFloatingPicture(model());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    // Where the page shows the element, in the document view.
    auto frameInView = [&] {
        VXPageView* page = view->getPageViewWithIndex(1);
        VXTextShowingPage* rendering = static_cast<const VXPageView*>(page)->documentPageRendering();
        VXFloatingElementRendering* shown =
            rendering ? VXFloatingElementRenderingOnPage(rendering, QLatin1String(kMouseTestFloaterID)) : nullptr;
        if (!shown)
            return pf::Rect{};
        const pf::Rect onPage = pf::offsetRect(shown->frame(), rendering->textPageBounds().origin.x,
                                               rendering->textPageBounds().origin.y);
        const pf::Rect inPage = VXAffineTransformApplyToRect(page->documentPageRenderingTransform(), onPage);
        const pf::Point a = page->convertPointToView(inPage.origin, view);
        const pf::Point b = page->convertPointToView(
            {inPage.origin.x + inPage.size.width, inPage.origin.y + inPage.size.height}, view);
        return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    const pf::Rect frame = frameInView();
    ASSERT_GT(frame.size.width, 100) << "the floating picture is not shown";
    EXPECT_NEAR(frame.size.width, 120, 0.5) << "not shown at 100 %";
    const pf::Point centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    ASSERT_EQ(mouseTestSavedFloaterNumbers(model(), "origin-x"), std::vector<double>{200});
    const double originY = mouseTestSavedFloaterNumbers(model(), "origin-y").at(0);
    const QByteArray before = documentPackageBytes(model());

    // A click selects the element and changes nothing.
    press({centre});
    ASSERT_TRUE(editor()->isEditingFloatingElement()) << "the floating picture is not selected";
    EXPECT_TRUE(documentPackageBytes(model()) == before);
    // A second click on it soon after is a double click, which asks the
    // pane for the element's editor: nothing changes.
    press({centre});
    EXPECT_TRUE(editor()->isEditingFloatingElement());
    EXPECT_TRUE(documentPackageBytes(model()) == before);
    // Presses from here on are single clicks.
    uitest::clickApart();

    // Dragged 30 right and 15 down: the saved origin follows by as many
    // points, the picture inside its frame stays.
    const std::vector<double> offsetX = mouseTestSavedFloaterNumbers(model(), "offset-x");
    press({centre, 1, Qt::NoModifier, {{centre.x + 10, centre.y + 5}, {centre.x + 20, centre.y + 10}, {centre.x + 30, centre.y + 15}}});
    EXPECT_EQ(mouseTestSavedFloaterNumbers(model(), "origin-x"), std::vector<double>{230});
    ASSERT_EQ(mouseTestSavedFloaterNumbers(model(), "origin-y").size(), 1u);
    EXPECT_NEAR(std::abs(mouseTestSavedFloaterNumbers(model(), "origin-y")[0] - originY), 15, 0.01);
    EXPECT_EQ(mouseTestSavedFloaterNumbers(model(), "offset-x"), offsetX);
    relayOut();
    const pf::Rect moved = frameInView();
    EXPECT_NEAR(moved.origin.x - frame.origin.x, 30, 0.5);
    EXPECT_NEAR(moved.origin.y - frame.origin.y, 15, 0.5) << "the element went the other way on the screen";
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "the drag is not one undo step";
    relayOut();
    uitest::clickApart();

    // With Option the picture moves inside its frame: the frame stays.
    ASSERT_TRUE(editor()->isEditingFloatingElement());
    press({centre, 1, Qt::AltModifier, {{centre.x + 6, centre.y}, {centre.x + 12, centre.y}}});
    EXPECT_EQ(mouseTestSavedFloaterNumbers(model(), "origin-x"), std::vector<double>{200});
    // The sample's own inline picture keeps its offset.
    const std::vector<double> cropped = mouseTestSavedFloaterNumbers(model(), "offset-x");
    ASSERT_EQ(cropped.size(), offsetX.size());
    std::vector<double> moves;
    for (size_t i = 0; i < cropped.size(); ++i)
        if (cropped[i] != offsetX[i])
            moves.push_back(cropped[i] - offsetX[i]);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0], 12, 0.01);
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "the crop drag is not one undo step";
    relayOut();
    uitest::clickApart();

    // The bottom right handle: the pointer shows it, a drag resizes.
    ASSERT_TRUE(editor()->isEditingFloatingElement());
    const pf::Point corner{frame.origin.x + frame.size.width, frame.origin.y + frame.size.height};
    view->invalidateCursorMap();
    EXPECT_EQ(view->cursorTypeAtPoint(corner), VXCursorTypeResizeTopLeftBottomRight);
    press({corner, 1, Qt::ShiftModifier, {{corner.x + 10, corner.y + 5}, {corner.x + 20, corner.y + 10}}});
    // The floating element is saved before the main text's picture.
    EXPECT_EQ(mouseTestSavedValues(model(), "frame-width"), (std::vector<double>{140, 120}));
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before);
}

// Presses that also look at the view while the button is still down.
class DocumentViewTrackerFeedback : public DocumentViewMouse {
protected:
    // Like press(), with `whileDown` run after the last drag step and
    // before the release.
    void pressWatching(const MouseTestPress& p, std::function<void()> whileDown)
    {
        // Looked at after the last move has been taken, and again until the
        // release.
        std::vector<std::function<void()>> steps = dragSteps(p);
        for (int look = 0; look < 3; ++look)
            steps.push_back(whileDown);
        steps.push_back(releaseStep(p));
        mouseTestPressWithSteps(view->nativeWidget(), widgetPoint(p.at), p.modifiers, std::move(steps));
    }

    // The stretch of x (or y) around a point over which the pointer is the
    // given one, scanned in half points; its middle is where the line is.
    std::optional<double> zoneMiddle(pf::Point around, bool alongX, int32_t cursor, double reach = 12)
    {
        std::optional<double> first, last;
        for (double d = -reach; d <= reach; d += 0.5) {
            const pf::Point p = alongX ? pf::Point{around.x + d, around.y} : pf::Point{around.x, around.y + d};
            if (view->cursorTypeAtPoint(p) == cursor) {
                if (!first)
                    first = d;
                last = d;
            }
        }
        if (!first)
            return std::nullopt;
        return (alongX ? around.x : around.y) + (*first + *last) / 2;
    }

};

TEST_F(DocumentViewTrackerFeedback, ATableLineShowsItsSizeBesideItWhileDraggedAndItsBoxOpensOnTheLine)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    // The line between the two 120-point columns, found by its pointer.
    const pf::Point hello = atWord("Hello", 0.0);
    const pf::Point english = atWord("English", 0.0, 1);
    const pf::Point margin = atWord("This", 0.0);
    const std::optional<double> columnLine =
        zoneMiddle({hello.x - (english.x - margin.x), english.y}, true, VXCursorTypeHorizontalResize);
    ASSERT_TRUE(columnLine) << "no column line";

    // Dragged 20 to the right: the box shows the first column's width as it
    // grows, on the line, 14 below the pointer, typing off; it goes with the
    // release.
    // Presses reach the widget at whole pixels.
    const pf::Point pressed{std::round(*columnLine - 2), std::round(english.y)};
    struct Seen {
        bool shown = false, typing = true;
        double value = 0;
        pf::Point at{};
    } seen;
    pressWatching({pressed, 1, Qt::NoModifier, {{pressed.x + 10, pressed.y}, {pressed.x + 20, pressed.y + 3}}}, [&] {
        VXValuePopupBox* box = view->valueBox();
        if (!box)
            return;
        seen = {box->isShown(), box->inputEnabled(), box->value(), box->popupPosition()};
    });
    ASSERT_TRUE(seen.shown) << "no value box while the line is dragged";
    EXPECT_FALSE(seen.typing);
    EXPECT_NEAR(seen.value, 140, 0.5);
    EXPECT_NEAR(seen.at.x, *columnLine + 20, 0.75) << "not on the dragged line";
    EXPECT_NEAR(seen.at.y, pressed.y + 3 + 14, 0.5);
    EXPECT_FALSE(view->valueBox()->isShown()) << "the box outlived the drag";
    ASSERT_EQ(mouseTestSavedValues(model(), "column-width"), (std::vector<double>{140, 100}));
    model()->undoManager()->undo();
    relayOut();
    uitest::clickApart();

    // A double click beside the column line opens the box on the line, at
    // the press's height; beside a row line, on that line at the press's x.
    press({pressed, 2});
    VXValuePopupBox* box = view->valueBox();
    ASSERT_TRUE(box && box->isShown());
    EXPECT_TRUE(box->inputEnabled());
    EXPECT_NEAR(box->popupPosition().x, *columnLine, 0.75);
    EXPECT_DOUBLE_EQ(box->popupPosition().y, pressed.y);
    box->popupView()->cancelOperation();
    EXPECT_FALSE(box->isShown());
    uitest::clickApart();

    const pf::Point firstRow = atWord("English", 0.5, 1);
    const std::optional<double> rowLine = zoneMiddle({firstRow.x, firstRow.y + 7}, false, VXCursorTypeVerticalResize, 7);
    ASSERT_TRUE(rowLine) << "no row line below the first row";
    const pf::Point rowPress{std::round(firstRow.x), std::round(*rowLine + 1)};
    press({rowPress, 2});
    box = view->valueBox();
    ASSERT_TRUE(box && box->isShown());
    EXPECT_DOUBLE_EQ(box->popupPosition().x, rowPress.x);
    const double rowLineY = box->popupPosition().y;
    EXPECT_NEAR(rowLineY, *rowLine, 2.5);
    // Scrolling closes it, the table as it was.
    const QByteArray unchanged = documentPackageBytes(model());
    view->scrollToPage(2);
    uitest::settle();
    EXPECT_FALSE(box->isShown()) << "the box stayed while the pages scrolled";
    EXPECT_TRUE(documentPackageBytes(model()) == unchanged);
    view->scrollToPage(1);
    uitest::clickApart();
    // The row line dragged 6 down: the box follows the line the tracker
    // moves, 14 below.
    seen = {};
    pressWatching({rowPress, 1, Qt::NoModifier, {{rowPress.x, rowPress.y + 3}, {rowPress.x, rowPress.y + 6}}}, [&] {
        if (VXValuePopupBox* b = view->valueBox())
            seen = {b->isShown(), b->inputEnabled(), b->value(), b->popupPosition()};
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_DOUBLE_EQ(seen.at.x, rowPress.x);
    EXPECT_NEAR(seen.at.y, rowLineY + 6 + 14, 0.5) << "the double click's box is not on the line the tracker moves";
    model()->undoManager()->undo();
    EXPECT_EQ(mouseTestSavedValues(model(), "row-height"), (std::vector<double>{20, 20, 20}));
}

// Pixels of a page view's drawing: premultiplied ARGB, rows from the top.
struct MouseTestPagePixels {
    std::unique_ptr<pf::GraphicsContext> image;
    int width = 0, height = 0, stride = 0;
    const unsigned char* data = nullptr;

    explicit MouseTestPagePixels(const VXPageView* page) : image(page->drawIntoImage())
    {
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        stride = cairo_image_surface_get_stride(surface);
        data = cairo_image_surface_get_data(surface);
    }
    uint32_t at(int x, int y) const { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; }
    // The guides' colour: strong red and blue, little green.
    bool isGuide(int x, int y) const
    {
        const uint32_t p = at(x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) > 200;
    }
    int guidePixels(int fromX, int toX) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = std::max(fromX, 0); x <= std::min(toX, width - 1); ++x)
                n += isGuide(x, y);
        return n;
    }
};

TEST_F(DocumentViewTrackerFeedback, AFloatingPictureResizedNearThePagesMiddleSnapsToItAndShowsTheGuideWhileTheButtonIsDown)
{
    mouseTestAddCroppedFloatingPicture(model());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    VXPageView* page = view->getPageViewWithIndex(1);
    VXTextShowingPage* rendering = static_cast<const VXPageView*>(page)->documentPageRendering();
    ASSERT_TRUE(rendering);
    // The page's points in the page view.
    auto inPageView = [&](pf::Point onPage) {
        return VXAffineTransformApplyToPoint(
            page->documentPageRenderingTransform(),
            pf::makePoint(onPage.x + rendering->textPageBounds().origin.x, onPage.y + rendering->textPageBounds().origin.y));
    };
    VXFloatingElementRendering* shown = VXFloatingElementRenderingOnPage(rendering, QLatin1String(kMouseTestFloaterID));
    ASSERT_TRUE(shown);
    const pf::Rect f = shown->frame();
    const pf::Point right = page->convertPointToView(inPageView({pf::maxX(f), pf::midY(f)}), view);
    const pf::Point centre = page->convertPointToView(inPageView({pf::midX(f), pf::midY(f)}), view);
    // The vertical guide through the page's middle.
    const double middle = rendering->textPageBounds().size.width / 2;
    const double guideInPageView = inPageView({middle, 0}).x;
    const double guide = page->convertPointToView({guideInPageView, 0}, view).x;
    ASSERT_GT(std::abs(guide - right.x), 8) << "the picture's edge already stands by the middle";

    press({centre});
    ASSERT_TRUE(editor()->isEditingFloatingElement());
    uitest::clickApart();
    const QByteArray before = documentPackageBytes(model());
    ASSERT_EQ(MouseTestPagePixels(page).guidePixels(0, 100000), 0);

    // The right handle let go 2 points past the middle: the edge stands on
    // it, and the guide is drawn there while the button is down.
    const pf::Point to{guide + 2, right.y};
    int guideWhileDown = 0, guideElsewhere = 0;
    pressWatching({right, 1, Qt::ShiftModifier, {{(right.x + to.x) / 2, right.y}, to}}, [&] {
        MouseTestPagePixels pixels(page);
        const int x = int(std::lround(guideInPageView));
        guideWhileDown = pixels.guidePixels(x - 1, x + 1);
        guideElsewhere = pixels.guidePixels(0, x - 3) + pixels.guidePixels(x + 3, pixels.width);
    });
    EXPECT_GT(guideWhileDown, 100) << "no guide through the page's middle while resizing";
    EXPECT_EQ(guideElsewhere, 0);
    EXPECT_EQ(MouseTestPagePixels(page).guidePixels(0, 100000), 0) << "the guide outlived the drag";
    const std::vector<double> widths = mouseTestSavedValues(model(), "frame-width");
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], f.size.width + (middle - pf::maxX(f)), 0.01) << "not snapped to the page's middle";
    model()->undoManager()->undo();
    EXPECT_TRUE(documentPackageBytes(model()) == before) << "not one undo step";
}

TEST_F(DocumentViewTrackerFeedback, ATableSelectedAsAnObjectDrawsItsHandlesAndShowsTheirPointers)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    VXPageView* page = view->getPageViewWithIndex(1);
    press({atWord("written", 0.05)});
    const MouseTestPagePixels unselected(page);
    press({atWord("Hello", 0.5)});
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TableObject);
    // The three handles of the table's one section, as its editor places them.
    VXTableEditor* table = editor()->tableObjectEditor();
    VXRenderingAccessor* rendering = view->owner()->editorControllerForDocumentView(*view)->renderingAccessor();
    pf::Ref<VXTextFrameAccessorProvider> provider = rendering->textFrameAccessorProviderForLocation(
        editor()->currentDocumentTextRange()->locationBySteppingOutOfTable().get());
    ASSERT_TRUE(provider);
    auto presentation = pf::make<VXTableEditorPresentation>(table, [provider] { return provider; });
    pf::Ref<VXTableSectionInfo> info = presentation->infoForTableSectionInTextFrameAccessor(
        provider->textFrameAccessorAtOffset(table->tableRange()->fineRange().location).get());
    ASSERT_TRUE(info && info->view());
    struct Handle {
        int32_t type;
        int32_t cursor;
        pf::Point at{};
    } handles[] = {{VXTableObjectHandleSide, VXCursorTypeHorizontalResizeImage},
                   {VXTableObjectHandleBottom, VXCursorTypeVerticalResizeImage},
                   {VXTableObjectHandleCorner, VXCursorTypeResizeTopLeftBottomRight}};
    view->invalidateCursorMap();
    for (Handle& h : handles) {
        h.at = VXWindowTrackingEvents::viewPointOfWindowPoint(
            *view, info->view()->convertPointToView(
                       VXTableObjectTracker::handlePointForType(h.type, info->rect(), false), nullptr));
        EXPECT_EQ(view->cursorTypeAtPoint(h.at), h.cursor) << "handle " << h.type;
    }
    // Every pixel the selection changed lies on one of the handles or on the
    // caret it took away, and each handle changed some. The page view's y
    // runs upwards, the image's rows downwards.
    const MouseTestPagePixels selected(page);
    auto row = [&](double y) { return selected.height - y; };
    const pf::Point caret = view->convertPointToView(atWord("written", 0.05), page);
    ASSERT_EQ(selected.width, unselected.width);
    ASSERT_EQ(selected.height, unselected.height);
    int changedOnHandle[3] = {0, 0, 0};
    int changedElsewhere = 0;
    for (int y = 0; y < selected.height; ++y)
        for (int x = 0; x < selected.width; ++x) {
            if (selected.at(x, y) == unselected.at(x, y))
                continue;
            bool onHandle = false;
            for (int i = 0; i < 3; ++i) {
                const pf::Point c = view->convertPointToView(handles[i].at, page);
                if (std::abs(x + 0.5 - c.x) <= 6 && std::abs(y + 0.5 - row(c.y)) <= 6) {
                    ++changedOnHandle[i];
                    onHandle = true;
                }
            }
            const bool onCaret = std::abs(x + 0.5 - caret.x) <= 4 && std::abs(y + 0.5 - row(caret.y)) <= 12;
            changedElsewhere += !onHandle && !onCaret;
        }
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(changedOnHandle[i], 20) << "handle " << handles[i].type << " not drawn";
    EXPECT_EQ(changedElsewhere, 0);
    // The caret back in the text: the handles and their pointers go.
    press({atWord("written", 0.05)});
    view->invalidateCursorMap();
    EXPECT_NE(view->cursorTypeAtPoint(handles[2].at), VXCursorTypeResizeTopLeftBottomRight);
    const MouseTestPagePixels after(page);
    int left = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            left += after.at(x, y) != unselected.at(x, y);
    EXPECT_EQ(left, 0);
}

} // namespace

// The part of one page view's widget painted since the recorder was made,
// in the widget's pixels (the rows of the page's image).
class CellTintPaintRecorder : public QObject {
public:
    explicit CellTintPaintRecorder(VXPageView* page) : widget_(page->nativeWidget()) { widget_->installEventFilter(this); }
    ~CellTintPaintRecorder() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;

private:
    QWidget* widget_;
};

// Where two images of a page differ, outside the given rectangle (a caret
// that came or went).
struct CellTintChange {
    QRect bounds;
    int pixels = 0;
};

CellTintChange cellTintChangeBetween(const MouseTestPagePixels& before, const MouseTestPagePixels& after, QRect caret)
{
    CellTintChange change;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.at(x, y) != before.at(x, y) && !caret.contains(x, y)) {
                change.bounds |= QRect(x, y, 1, 1);
                ++change.pixels;
            }
    return change;
}

TEST_F(DocumentViewTrackerFeedback, SelectedCellsAreTintedAndTheTintFollowsTheSelectionAndGoesWithIt)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    view->scrollToPage(1);
    uitest::settle();
    VXPageView* page = view->getPageViewWithIndex(1);
    press({atWord("written", 0.05)});
    uitest::clickApart();
    const MouseTestPagePixels plain(page);
    // The page view's y runs upwards, the image's rows downwards.
    auto inImage = [&](pf::Point inView) {
        const pf::Point p = view->convertPointToView(inView, page);
        return QPoint(int(std::floor(p.x)), int(std::floor(plain.height - p.y)));
    };
    const QPoint caretAt = inImage(atWord("written", 0.05));
    const QRect caret(caretAt.x() - 4, caretAt.y() - 12, 9, 25);
    // The table's six words in reading order, row by row: the second
    // "English" and the five after it.
    const auto first = std::find_if(words.begin(), words.end(),
                                    [seen = 0](const MouseTestWordBox& w) mutable { return w.text == "English" && seen++ == 1; });
    ASSERT_GE(words.end() - first, 6);
    auto cellWord = [&](int row, int column) { return *(first + row * 2 + column); };
    auto wordRect = [&](const MouseTestWordBox& w) {
        return QRect(inImage(onPage(1, w.x0, w.y0)), inImage(onPage(1, w.x1, w.y1))).normalized();
    };
    auto inWord = [&](const MouseTestWordBox& w) { return onPage(1, (w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2); };

    struct Case {
        const char* what;
        int fromRow, fromColumn, toRow, toColumn;
    } cases[] = {
        {"across the first row", 0, 0, 0, 1},
        {"down the second column", 0, 1, 1, 1},
    };
    QRect tintedBefore;
    for (const Case& c : cases) {
        CellTintPaintRecorder recorder(page);
        const MouseTestWordBox from = cellWord(c.fromRow, c.fromColumn), to = cellWord(c.toRow, c.toColumn);
        const pf::Point start = onPage(1, from.x0 + (from.x1 - from.x0) * 0.3, (from.y0 + from.y1) / 2);
        // The caret into the first cell (a first press from outside takes
        // the table as an object), then the drag.
        for (int i = 0; i < 2; ++i) {
            press({start});
            uitest::clickApart();
        }
        press({start, 1, Qt::NoModifier, {onPage(1, from.x0 + (from.x1 - from.x0) * 0.8, (from.y0 + from.y1) / 2), inWord(to)}});
        uitest::settle(0.1);
        pf::Ref<VXDocumentTextRange> current = editor()->currentDocumentTextRange();
        ASSERT_TRUE(current) << c.what;
        ASSERT_EQ(current->inlineType(), kILT_Table) << c.what << ": " << qPrintable(current->description());

        const MouseTestPagePixels tinted(page);
        const CellTintChange change = cellTintChangeBetween(plain, tinted, caret);
        // One solid block over the selected cells' words and none other.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column) {
                const bool selected = row >= std::min(c.fromRow, c.toRow) && row <= std::max(c.fromRow, c.toRow) &&
                                      column >= std::min(c.fromColumn, c.toColumn) &&
                                      column <= std::max(c.fromColumn, c.toColumn);
                const QRect word = wordRect(cellWord(row, column));
                if (selected)
                    EXPECT_TRUE(change.bounds.contains(word)) << c.what << ": cell " << row << "," << column << " not tinted";
                else   // the word's middle band: pdftotext's box spans the face's whole ascent and descent,
                       // which for an Arabic face reaches into the rows beside
                    EXPECT_FALSE(change.bounds.intersects(word.adjusted(0, word.height() / 4, 0, -word.height() / 4)))
                        << c.what << ": cell " << row << "," << column << " tinted";
            }
        EXPECT_GT(change.pixels, change.bounds.width() * change.bounds.height() * 8 / 10) << c.what << ": not a fill";
        // The cells' blank paper darkened by a tenth.
        const QPoint blank(change.bounds.left() + 1, change.bounds.top() + 1);
        EXPECT_EQ(plain.at(blank.x(), blank.y()) & 0xFFFFFF, 0xFFFFFFu) << c.what;
        const uint32_t gray = tinted.at(blank.x(), blank.y()) & 0xFF;
        EXPECT_NEAR(int(gray), 230, 1) << c.what;
        // What the window painted again covers the cells tinted now and
        // those tinted before.
        EXPECT_TRUE((QRegion(change.bounds) - recorder.painted).isEmpty()) << c.what << ": new cells not painted";
        EXPECT_TRUE((QRegion(tintedBefore) - recorder.painted).isEmpty()) << c.what << ": old cells not painted";
        tintedBefore = change.bounds;
    }
    // The caret back in the text: the page as it was, pixel for pixel, and
    // the cells painted again.
    CellTintPaintRecorder recorder(page);
    press({atWord("written", 0.05)});
    uitest::settle(0.1);
    const MouseTestPagePixels after(page);
    EXPECT_EQ(cellTintChangeBetween(plain, after, QRect()).pixels, 0);
    EXPECT_TRUE((QRegion(tintedBefore) - recorder.painted).isEmpty()) << "the untinted cells not painted";
}

// The bar of the selected object's actions beside it on the page.
class DocumentViewObjectOverlay : public DocumentViewMouse {
protected:
    // The sample's picture on page 2, selected by a click on it.
    void selectThePicture()
    {
        showWindow();
        view->scrollToPage(1);
        uitest::settle();
        press({onPage(1, 95, 290)});
        ASSERT_TRUE(editor()->currentInlineEditor()) << "the picture is not selected";
    }
    // The picture's frame in the document view.
    pf::Rect pictureRect() const
    {
        pf::Rect frame{};
        VXEditorView* shownIn = editor()->currentInlineEditor()->getObjectFrameAndView(&frame);
        auto inView = [&](pf::Point p) {
            return VXWindowTrackingEvents::viewPointOfWindowPoint(*view, shownIn->convertPointToView(p, nullptr));
        };
        const pf::Point a = inView(frame.origin), b = inView({pf::maxX(frame), pf::maxY(frame)});
        return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
    }
    static bool inside(const pf::Rect& inner, const pf::Rect& outer)
    {
        return inner.origin.x >= outer.origin.x - 1e-9 && inner.origin.y >= outer.origin.y - 1e-9
               && pf::maxX(inner) <= pf::maxX(outer) + 1e-9 && pf::maxY(inner) <= pf::maxY(outer) + 1e-9;
    }
};

TEST_F(DocumentViewObjectOverlay, AClickedPictureShowsItsActionsBelowItAndAButtonDeletesIt)
{
    selectThePicture();
    pf::ui::View* bar = view->objectOverlayView();
    ASSERT_TRUE(bar) << "no overlay";
    ASSERT_TRUE(view->objectOverlayActions());
    // A plain picture: delete and edit, in that order.
    ASSERT_EQ(view->objectOverlayActions()->count(), 2u);
    EXPECT_EQ(static_cast<VXContextualActionItem*>(view->objectOverlayActions()->objectAtIndex(0))->command(),
              VXCommand::DeleteElement);
    const pf::Rect picture = pictureRect();
    EXPECT_EQ(bar->frame().size.width, 29 * 2 + 4);
    EXPECT_EQ(bar->frame().size.height, 29);
    EXPECT_NEAR(bar->frame().origin.y, pf::maxY(picture) + 5, 0.01) << "not 5 points below the picture";
    EXPECT_NEAR(pf::midX(bar->frame()), pf::midX(picture), 0.5);
    ASSERT_EQ(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->subviews()[0]->frame(), pf::makeRect(3, 1, 27, 27));
    EXPECT_EQ(bar->subviews()[1]->frame(), pf::makeRect(32, 1, 27, 27));
    // The bin's strokes are on the first button.
    auto image = bar->drawIntoImage();
    ASSERT_TRUE(image);
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    int dark = 0;
    for (int y = 1; y < 28; ++y)
        for (int x = 3; x < 30; ++x) {
            const uint32_t pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
                                                                      + y * cairo_image_surface_get_stride(surface))[x];
            if ((pixel & 0xFF) < 0x80 && (pixel >> 24) > 0x80)
                ++dark;
        }
    EXPECT_GT(dark, 10) << "the delete button shows no picture";

    ASSERT_EQ(mouseTestSavedValues(model(), "frame-width").size(), 1u);
    QWidget* button = bar->subviews()[0]->nativeWidget();
    // The button follows its press to the release.
    QTimer::singleShot(20, button, [button] {
        mouseTestSendToWidget(button, QEvent::MouseButtonRelease, QPoint(13, 13), Qt::NoButton, Qt::NoModifier);
    });
    mouseTestSendToWidget(button, QEvent::MouseButtonPress, QPoint(13, 13), Qt::LeftButton, Qt::NoModifier);
    uitest::settle(0.1);
    EXPECT_TRUE(mouseTestSavedValues(model(), "frame-width").empty()) << "the picture is still there";
    // The selection left it: a caret where it stood, and no bar.
    EXPECT_FALSE(editor()->currentInlineEditor());
    EXPECT_FALSE(view->objectOverlayView()) << "the overlay outlived its object";
}

TEST_F(DocumentViewObjectOverlay, AtThePageEdgeTheBarTurnsToTheRoomiestSideInsideThePage)
{
    selectThePicture();
    pf::Ref<pf::Array> actions(const_cast<pf::Array*>(view->objectOverlayActions()));
    const pf::Rect page = view->getPageViewWithIndex(1)->frame();
    struct Case {
        const char* what;
        pf::Rect object;
        bool above, vertical;
    };
    const Case cases[] = {
        {"at the page's bottom", pf::makeRect(page.origin.x + 100, pf::maxY(page) - 100, 120, 100), true, false},
        {"as tall as the page, at its left",
         pf::makeRect(page.origin.x + 10, page.origin.y, 120, page.size.height), false, true},
    };
    for (const Case& c : cases) {
        view->setObjectOverlayActionsForRectPageIndex(actions, c.object, 1);
        pf::ui::View* bar = view->objectOverlayView();
        ASSERT_TRUE(bar) << c.what;
        const pf::Rect f = bar->frame();
        EXPECT_TRUE(inside(f, page)) << c.what;
        if (c.above)
            EXPECT_NEAR(pf::maxY(f), c.object.origin.y - 5, 0.01) << c.what;
        EXPECT_EQ(f.size.width, c.vertical ? 29 : 62) << c.what;
        EXPECT_EQ(f.size.height, c.vertical ? 62 : 29) << c.what;
        if (c.vertical) {
            // The first action on top: the bar's y runs upwards.
            EXPECT_EQ(bar->subviews()[0]->frame(), pf::makeRect(1, 32, 27, 27)) << c.what;
            EXPECT_NEAR(f.origin.x, pf::maxX(c.object) + 5, 0.01) << c.what;
        }
    }
}

TEST_F(DocumentViewObjectOverlay, TheSameActionsMoveTheBarOtherActionsRebuildItAndBlocksNest)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    selectThePicture();
    pf::ui::View* bar = view->objectOverlayView();
    ASSERT_TRUE(bar);
    const pf::Rect before = bar->frame();
    const uint64_t built = view->objectOverlayGeneration();
    // Another picture with the same actions: equal items, another array.
    pf::Ref<pf::Array> same = editor()->currentInlineEditor()->overlayContextActions();
    const pf::Rect elsewhere = pf::makeRect(pictureRect().origin.x, pictureRect().origin.y + 40,
                                            pictureRect().size.width, pictureRect().size.height);
    view->setObjectOverlayActionsForRectPageIndex(same, elsewhere, 1);
    ASSERT_EQ(view->objectOverlayGeneration(), built) << "rebuilt for the same actions";
    EXPECT_NEAR(bar->frame().origin.y, before.origin.y + 40, 0.01);
    view->adjustObjectOverlay();
    ASSERT_EQ(view->objectOverlayGeneration(), built);
    EXPECT_EQ(bar->frame(), before) << "not back under the selected picture";

    // Two blocks hide it until both are undone.
    view->blockObjectOverlay();
    view->blockObjectOverlay();
    EXPECT_FALSE(view->objectOverlayView());
    view->unblockObjectOverlay();
    EXPECT_FALSE(view->objectOverlayView()) << "shown with a block left";
    view->unblockObjectOverlay();
    ASSERT_TRUE(view->objectOverlayView());
    EXPECT_EQ(view->objectOverlayView()->frame(), before);

    // A table selected as an object has actions of its own editor.
    const uint64_t pictureBar = view->objectOverlayGeneration();
    press({atWord("written", 0.05)});
    press({atWord("Hello", 0.5)});
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TableObject);
    ASSERT_TRUE(view->objectOverlayView()) << "no overlay for the table";
    EXPECT_GT(view->objectOverlayGeneration(), pictureBar);
    ASSERT_EQ(view->objectOverlayActions()->count(), 2u);
    auto* edit = static_cast<VXContextualActionItem*>(view->objectOverlayActions()->objectAtIndex(1));
    EXPECT_EQ(edit->command(), VXCommand::EditElement);
    EXPECT_EQ(dynamic_cast<VXTableEditor*>(edit->target()), editor()->tableObjectEditor());
    // A click into the text takes it away.
    press({atWord("written", 0.05)});
    EXPECT_FALSE(view->objectOverlayView());
}

TEST_F(DocumentViewObjectOverlay, GuidesMovingFromPageTwoToPageThreeLeavePageTwoFirst)
{
    showWindow();
    ASSERT_GT(view->pageCount(), 2u);
    VXDocumentViewGraphicTrackerOwner owner(*view);
    auto guides = pf::Array::withObjects(
        {VXTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(300, VXFloatRangeMake(0, 842), true)});
    owner.setTrackingGuideLocationsForPageIndexPlusOne(guides, 2);
    EXPECT_EQ(view->getPageViewWithIndex(1)->trackingGuides().size(), 1u);
    owner.setTrackingGuideLocationsForPageIndexPlusOne(guides, 3);
    EXPECT_TRUE(view->getPageViewWithIndex(1)->trackingGuides().empty()) << "page 2 kept its guides";
    EXPECT_EQ(view->getPageViewWithIndex(2)->trackingGuides().size(), 1u);
    EXPECT_EQ(view->trackingGuidesPageIndexPlusOne(), 3u);
    owner.setTrackingGuideLocationsForPageIndexPlusOne(nullptr, 0);
    EXPECT_TRUE(view->getPageViewWithIndex(2)->trackingGuides().empty());
    EXPECT_EQ(view->trackingGuidesPageIndexPlusOne(), 0u);
}

TEST_F(DocumentViewTrackerFeedback, AColumnLineDraggedWithTheRulerShownDrawsTheRulersGuideOnTheLineUntilTheRelease)
{
    words = mouseTestPreviewWords(doctest::samplePath(), 2, folder());
    ASSERT_FALSE(words.empty());
    showWindow();
    aspect->setRulerVisible(true);
    uitest::settle();
    view->scrollToPage(1);
    uitest::settle();
    ASSERT_TRUE(view->owner()->marginRulerForDocumentView(*view)) << "no ruler shown";
    const pf::Point hello = atWord("Hello", 0.0);
    const pf::Point english = atWord("English", 0.0, 1);
    const pf::Point margin = atWord("This", 0.0);
    const std::optional<double> columnLine =
        zoneMiddle({hello.x - (english.x - margin.x), english.y}, true, VXCursorTypeHorizontalResize);
    ASSERT_TRUE(columnLine) << "no column line";
    const pf::Point pressed{std::round(*columnLine - 2), std::round(english.y)};
    VXMarginRulerView* ruler = aspect->marginRuler();
    std::optional<double> guideX;
    pressWatching({pressed, 1, Qt::NoModifier, {{pressed.x + 10, pressed.y}, {pressed.x + 20, pressed.y}}}, [&] {
        if (VXTrackingGuideView* guide = ruler->trackingGuide())
            guideX = guide->convertPointToView({guide->guidePosition(), 0}, view).x;
    });
    ASSERT_TRUE(guideX) << "no guide line while the column line is dragged";
    EXPECT_NEAR(*guideX, *columnLine + 20, 1.0) << "the guide is not on the dragged line";
    EXPECT_FALSE(ruler->trackingGuide()) << "the guide outlived the drag";
}
