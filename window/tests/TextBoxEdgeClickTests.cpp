// Clicking a text box in the pages on the offscreen platform: a click on
// the box selects it, a second quick click enters its text, a click on its
// edge while its text is typed in selects the box again, a click inside
// keeps typing. Both a box standing in its line and a floating box; the
// saved package is read back after every step.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/testing/DocumentPackageBytes.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kBoxEdgeInlineAt = 5;
constexpr const char* kBoxEdgeFloaterID = "floating-box-under-test";

void boxEdgeSendToWidget(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    uitest::stampMouseEvent(event);
    QApplication::sendEvent(w, &event);
}

class TextBoxEdgeClicks : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        model()->flowTextAndUpdateXrefs();
    }
    void TearDown() override { fixture.reset(); }
    VXTarsinDocumentModel* model() const { return document->documentModel(); }
    VXMultipartEditor* editor() const { return view->owner()->multipartEditorForDocumentView(*view); }

    pf::Ref<pf::AttributedString> boxText(const QString& text) const
    {
        return pf::AttributedString::create(text + QChar(0x0003),
                                            pf::Ref<pf::Dictionary>(model()->mainTextString()->attributesAtIndex(0, nullptr)));
    }

    // A box of 120 x 40 points anchored in the first line of the text:
    // standing in the line (wrap type 0) or with the text around it.
    void addInlineBox(int32_t wrapAroundType)
    {
        const pf::AttributedString* main = model()->mainTextString();
        pf::Ref<pf::MutableDictionary> attributes = main->attributesAtIndex(kBoxEdgeInlineAt, nullptr)->mutableCopy();
        pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(boxText(QStringLiteral("Inline")).get(), {120, 40});
        box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrapAroundType));
        attributes->setObjectForKey(box, kInlineElementObjectKey);
        model()->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(kBoxEdgeInlineAt, 0)).get(),
            pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), attributes).get());
        model()->undoManager()->closeAllOpenGroups();
        model()->flowTextAndUpdateXrefs();
    }
    // A box of 150 x 60 points floating on the first page.
    void addFloatingBox()
    {
        pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(boxText(QStringLiteral("Floating")).get(), {150, 60});
        model()->addFloatingElementPageRangeStart(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                                      box, QLatin1String(kBoxEdgeFloaterID), 0, {300, 400}),
                                                  0);
        model()->undoManager()->closeAllOpenGroups();
        model()->flowTextAndUpdateXrefs();
    }

    // The window as the program opens it: each flow reaches its panes.
    void showWindow()
    {
        fixture = std::make_unique<doctest::PaneWindowFixture>(document);
        fixture->pane(0).focus();
        uitest::settle(0.2);
        view = fixture->pane(0).documentView();
        ASSERT_TRUE(view);
    }

    static QPoint widgetPoint(pf::Point p) { return QPoint(int(std::lround(p.x)), int(std::lround(p.y))); }
    // A click released at once; clicks farther apart than a double click.
    void click(pf::Point at)
    {
        QWidget* w = view->nativeWidget();
        QTimer::singleShot(10, w, [w, at] { boxEdgeSendToWidget(w, QEvent::MouseButtonRelease, widgetPoint(at), Qt::NoButton); });
        boxEdgeSendToWidget(w, QEvent::MouseButtonPress, widgetPoint(at), Qt::LeftButton);
        uitest::settle();
        uitest::clickApart();
    }
    // Letters typed on the keyboard into the view.
    void type(const QString& letters)
    {
        for (QChar c : letters) {
            QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(view->nativeWidget(), &down);
            QKeyEvent up(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(view->nativeWidget(), &up);
        }
        uitest::settle(0.2);
    }
    // The frame of the text being typed in, in the document view, from the
    // typing editor's frame at the text's start.
    pf::Rect typedTextFrame()
    {
        VXTextEditor* typing = editor()->currentEditor();
        pf::Ref<VXTextFrameAccessor> frame = typing ? typing->textFrameAccessorAtOffset(0) : nullptr;
        if (!frame || !frame->view())
            return pf::ZeroRect;
        const pf::Rect inWindow = frame->view()->convertRectToView(
            frame->transRectToView({pf::ZeroPoint, frame->textFrameSize()}, nullptr), nullptr);
        const pf::Point a = VXWindowTrackingEvents::viewPointOfWindowPoint(*view, inWindow.origin);
        const pf::Point b = VXWindowTrackingEvents::viewPointOfWindowPoint(
            *view, {pf::maxX(inWindow), pf::maxY(inWindow)});
        return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    QString package() { return QString::fromUtf8(documentPackageBytes(model())); }
    void clickTheInlineBox(int32_t wrapAroundType, VXInlineLocationType object);

    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<doctest::PaneWindowFixture> fixture;
    VXTextDocumentView* view = nullptr;
};

// Three places on a frame: its left edge, well inside it, and the middle.
struct BoxEdgePlaces {
    pf::Point edge, inside, middle;
};
BoxEdgePlaces boxEdgePlaces(const pf::Rect& frame)
{
    const double y = pf::midY(frame);
    return {{std::round(pf::minX(frame)), y}, {pf::minX(frame) + 4, pf::minY(frame) + 6}, {pf::midX(frame), y}};
}

// Clicks on a box of the main text: it is selected as the object `object`
// (an object standing in its line or one the text wraps around).
void TextBoxEdgeClicks::clickTheInlineBox(int32_t wrapAroundType, VXInlineLocationType object)
{
    addInlineBox(wrapAroundType);
    showWindow();
    // Where the box's text stands, asked of its editor once; then the caret
    // goes back into the main text.
    pf::Ref<VXDocumentTextRange> inBox = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::mainColumnPart(), pf::makeRange(kBoxEdgeInlineAt, 0))->locationByMakingInline(kILT_TextBox);
    ASSERT_TRUE(editor()->selectDocumentTextRangeScroll(inBox.get(), 1));
    const pf::Rect frame = typedTextFrame();
    ASSERT_NEAR(frame.size.width, 120, 2) << "no frame for the box's text";
    const BoxEdgePlaces at = boxEdgePlaces(frame);
    ASSERT_TRUE(editor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(200, 0)).get(), 1));
    const QString mainText = model()->mainTextString()->string();
    const QByteArray untouched = documentPackageBytes(model());

    // The first click takes the box as an object, the second enters its text.
    click(at.middle);
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), object);
    click(at.middle);
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TextBox);
    ASSERT_EQ(editor()->currentEditor(), editor()->textBoxEditor());
    EXPECT_TRUE(documentPackageBytes(model()) == untouched) << "a click changed the document";
    type(QStringLiteral("Zq"));
    EXPECT_TRUE(package().contains(QStringLiteral("InlineZq")));

    // Four points inside the edge is the text: typing goes on there.
    click(at.inside);
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TextBox);
    type(QStringLiteral("W"));
    EXPECT_TRUE(package().contains(QStringLiteral("WInlineZq")));
    EXPECT_EQ(model()->mainTextString()->string(), mainText) << "typed into the main text";

    // On the edge: the box in its line, as an object; nothing changes.
    const QByteArray typed = documentPackageBytes(model());
    click(at.edge);
    pf::Ref<VXDocumentTextRange> selected = editor()->currentDocumentTextRange();
    EXPECT_EQ(selected->inlineType(), object);
    EXPECT_EQ(selected->locationBySteppingOutOfInline()->fineOffset(), kBoxEdgeInlineAt);
    EXPECT_TRUE(editor()->currentInlineEditor());
    EXPECT_FALSE(editor()->currentEditor());
    EXPECT_TRUE(documentPackageBytes(model()) == typed);
}

TEST_F(TextBoxEdgeClicks, TheEdgeOfABoxInItsLineTypedInSelectsTheBoxAndAClickInsideKeepsTyping)
{
    clickTheInlineBox(0, kILT_InlineElement);
}

TEST_F(TextBoxEdgeClicks, TheEdgeOfABoxTheTextWrapsAroundTypedInSelectsTheBoxAndAClickInsideKeepsTyping)
{
    clickTheInlineBox(3, kILT_WrappableInline);
}

TEST_F(TextBoxEdgeClicks, TheEdgeOfAFloatingBoxTypedInSelectsTheWholeElement)
{
    addFloatingBox();
    showWindow();
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QLatin1String(kBoxEdgeFloaterID));
    ASSERT_TRUE(editor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0))->locationByMakingInline(kILT_TextBox).get(),
        1));
    const pf::Rect frame = typedTextFrame();
    ASSERT_GT(frame.size.width, 140) << "no frame for the floating box's text";
    const BoxEdgePlaces at = boxEdgePlaces(frame);
    ASSERT_TRUE(editor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(200, 0)).get(), 1));
    const QByteArray untouched = documentPackageBytes(model());

    click(at.middle);
    ASSERT_TRUE(editor()->isEditingFloatingElement());
    click(at.middle);
    ASSERT_EQ(editor()->currentEditor(), editor()->textBoxEditor());
    ASSERT_EQ(editor()->currentDocumentTextRange()->inlineType(), kILT_TextBox);
    EXPECT_TRUE(documentPackageBytes(model()) == untouched);
    type(QStringLiteral("Zq"));
    EXPECT_TRUE(package().contains(QStringLiteral("FloatingZq")));

    click(at.inside);
    ASSERT_EQ(editor()->currentEditor(), editor()->textBoxEditor());
    type(QStringLiteral("W"));
    EXPECT_TRUE(package().contains(QStringLiteral("WFloatingZq")));

    const QByteArray typed = documentPackageBytes(model());
    click(at.edge);
    EXPECT_TRUE(editor()->isEditingFloatingElement());
    EXPECT_FALSE(editor()->currentEditor());
    EXPECT_TRUE(editor()->currentDocumentTextRange()->isEqualToDocumentTextRange(
        VXDocumentTextRange::documentTextRangeWithDocumentPart(part).get()));
    EXPECT_TRUE(documentPackageBytes(model()) == typed);
    // A quick click on the selected box enters its text again.
    click(at.middle);
    EXPECT_EQ(editor()->currentEditor(), editor()->textBoxEditor());
}

} // namespace
