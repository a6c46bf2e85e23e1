// The rich-text field as a drag source and target, its object overlay and
// what it shows while a tracker runs, on Qt's offscreen platform: a drag of
// the selection moves it as one step of undo (Control copies it), what a
// drag carries decides whether it is taken, a drop never lands on a
// picture, the drop spot is drawn, the overlay stands under the edited
// object and goes while blocked, a tracker's value shows in the value box.

#include "window/fields/VXHooterView.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/tests/HooterViewTestWindow.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/views/VXDropSpotRules.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "object-editing/graphics/VXGraphicObjectRectPart.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "palettes/tables/VXInsertTableSheet.h"
#include "structures/shared/VXContextualActionItem.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using hooterviewtest::withoutEndMark;

// The field's string ends in an end mark, which counts in its length but says nothing about a
// drag, so expectations are written without it.
QString draggedPlainOf(const VXHooterView& field)
{
    return withoutEndMark(field.text()->attributedString()->string());
}

// A field of its own window, shown, holding the text.
struct DragFieldWindow : hooterviewtest::FieldWindow {
    // Later steps ask for character rectangles and hit points, so the window is shown and the
    // event loop run before the constructor returns. The owner is set before the text goes in and
    // starts with no ruler.
    explicit DragFieldWindow(const QString& text, double width = 300, double height = 60) : FieldWindow(width, height)
    {
        field->setOwner(&owner);
        setPlainText(text);
        window->show();
        uitest::settle();
    }
    // The middle of a character of the first line.
    pf::Point pointInText(uint64_t offset) const
    {
        // The middle is a good place to press on a character, but it lies between two drop edges.
        // Tests that need one certain edge move the point sideways, close to the character's left
        // side or past the last letter.
        const pf::Rect r = characterRect(offset);
        return pf::makePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    // A press inside the selection that moves: the field's own drag starts
    // (its startDrag runs inside the press).
    void dragFromSelection(uint64_t offset, Qt::KeyboardModifiers held)
    {
        // The field's startDrag handler has to be set before this is called, because it runs while
        // the press is still being handled. The offset has to lie in the current selection for the
        // press to drag it.
        pressAndMove(widgetPoint(pointInText(offset)), QPoint(10, 0), held);
    }

    // Answers the field's question for a margin ruler. With the pointer left null the field has
    // none; the tracker test sets it to switch between the two situations.
    struct Owner : VXHooterViewOwner {
        VXMarginRulerView* ruler = nullptr;
        VXMarginRulerView* marginRulerForHooterView(VXHooterView&) override { return ruler; }
    } owner;
};

// Encodes a real 8 by 6 picture in memory, so that a drop which goes through has data that can be
// decoded into an object.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// ---- the field's own selection

TEST(HooterViewDrag, TheSelectionDraggedInTheFieldMovesAsOneStepOfUndoAndWithControlIsCopied)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers held;
        pf::ui::DragOperation operation;
        QString after;
    };
    // "move " is the first five characters of fourteen. Moved to the end it leaves "this word" and
    // follows it, still fourteen characters; copied, the first five stay as well and the text
    // grows to nineteen.
    const Case cases[] = {
        {"a plain drag moves", Qt::NoModifier, pf::ui::DragOperation::Move, QStringLiteral("this wordmove ")},
        {"Control copies", Qt::ControlModifier, pf::ui::DragOperation::Copy, QStringLiteral("move this wordmove ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFieldWindow w(QStringLiteral("move this word"));
        VXHooterView& field = *w.field;
        field.editor()->setSelectedRange(pf::makeRange(0, 5));   // "move "
        // Offset 13 is the "d", the last letter. Twenty points to the right of its middle is past
        // the text, so the drop goes to the end, at offset 14.
        const pf::Point end = w.pointInText(13);
        const pf::Point afterEnd = pf::makePoint(end.x + 20, end.y);
        pf::ui::DragOperation offered = pf::ui::DragOperation::None;
        bool dropped = false;
        // Plays the part of the drag loop: the drag enters and drops at once, inside the press,
        // while the field is still the source. That is how the field can tell its own selection,
        // which may move, from text brought from elsewhere.
        field.startDrag = [&](const pf::ui::Pasteboard& contents) {
            offered = field.draggingEntered(contents, afterEnd);
            dropped = field.performDragOperation(contents, afterEnd);
        };
        // Offset 1 is the "o" of "move", inside the selected range 0 to 5. A press outside the
        // selection would not drag it.
        w.dragFromSelection(1, c.held);
        EXPECT_EQ(offered, c.operation);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(draggedPlainOf(field), c.after);
        EXPECT_EQ(field.dragContentFlags(), 0) << "the drag is over";

        // Undo works on finished groups, so the ones the drop may have left open are closed first.
        // A move is a removal and an insertion, and both have to come back with the single undo
        // below.
        field.getUndoManager()->closeAllOpenGroups();
        field.undo();
        EXPECT_EQ(draggedPlainOf(field), QStringLiteral("move this word")) << "one undo takes the whole drop back";
    }
}

// ---- what a drag carries

TEST(HooterViewDrop, WhatTheDragCarriesDecidesWhetherTheFieldTakesIt)
{
    const QString citationType = QStringLiteral("VXTarsinCitationPasteboardType");
    // One drag: whether the field accepts inline objects, the types on the pasteboard, and the
    // operation the field should offer for them.
    struct Case {
        const char* name;
        bool inlines;   // the field takes inline objects
        QStringList types;
        pf::ui::DragOperation operation;
    };
    // A drag may carry several types, and one usable type is enough. A picture that comes with
    // text is still taken where no inline objects go, and a citation's text is taken although the
    // citation alone is refused.
    const Case cases[] = {
        {"plain text", true, {pf::ui::PasteboardTypeString}, pf::ui::DragOperation::Copy},
        {"a citation alone is never taken", true, {citationType}, pf::ui::DragOperation::None},
        {"a citation's text is taken as text", true, {citationType, pf::ui::PasteboardTypeString}, pf::ui::DragOperation::Copy},
        {"a picture, where inline objects go", true, {pf::ui::PasteboardTypePNG}, pf::ui::DragOperation::Copy},
        {"a picture, where none go", false, {pf::ui::PasteboardTypePNG}, pf::ui::DragOperation::None},
        {"a picture with its text, where none go", false, {pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeString},
         pf::ui::DragOperation::Copy},
        {"nothing the field knows", true, {QStringLiteral("application/x-other")}, pf::ui::DragOperation::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each case, so neither the flags nor the drag state of one case reaches
        // the next.
        DragFieldWindow w(QStringLiteral("abcdef"));
        // The flags are read, changed in one place and written back, so the rest keep the values
        // the field was set up with.
        VXHooterViewFlags flags = w.field->flags();
        flags.allowNormalInlines = c.inlines;
        w.field->setFlags(flags);
        pf::ui::MemoryPasteboard dragged;
        // PNG gets real picture data; the other types get the two bytes "XY", which also read as
        // plain text.
        for (const QString& type : c.types)
            dragged.setDataForType(type == pf::ui::PasteboardTypePNG ? pngBytes() : QByteArray("XY"), type);
        EXPECT_EQ(w.field->draggingEntered(dragged, w.pointInText(2)), c.operation);
        // Offer and drop spot have to agree: a spot is set exactly when the drag is taken, so a
        // refused drag shows no place to drop.
        EXPECT_EQ(w.field->dropSpot().has_value(), c.operation != pf::ui::DragOperation::None);
        // Holds for the cases with a citation type too: such a drag is not marked as a citation,
        // even when its text is accepted.
        EXPECT_FALSE(w.field->dragContentFlags() & kVXDragContentCitation);
        // Leaving has to clear the spot and the content flags after a refused drag just as after
        // an accepted one.
        w.field->draggingExited();
        EXPECT_FALSE(w.field->dropSpot());
        EXPECT_EQ(w.field->dragContentFlags(), 0);
    }
}

// Drops a picture between two letters and then tries to drop text on the picture itself. The
// refusal has to come both when the drag enters and when the drop is performed, and it has to end
// once the pointer is beside the picture.
TEST(HooterViewDrop, ADroppedPictureGoesInAsAnObjectButNothingIsDroppedOntoOne)
{
    DragFieldWindow w(QStringLiteral("ab"));
    VXHooterView& field = *w.field;
    pf::ui::MemoryPasteboard picture;
    picture.setDataForType(pngBytes(), pf::ui::PasteboardTypePNG);
    const pf::Rect b = w.characterRect(1);
    // Half a point inside the left side of "b" is nearest to the edge before it, offset 1, so the
    // picture goes between the letters. The drop is performed without a drag entering first.
    ASSERT_TRUE(field.performDragOperation(picture, pf::makePoint(b.origin.x + 0.5, b.origin.y + b.size.height / 2)));
    ASSERT_EQ(field.text()->length(), 4u) << "a, the picture, b, the end mark";
    // The picture takes one character of the text. Which character that is does not matter here,
    // just that it is neither letter.
    const QChar object = field.text()->attributedString()->string().at(1);
    EXPECT_NE(object, QChar('a'));
    EXPECT_NE(object, QChar('b'));

    // The picture changes the line, so the layout has to catch up before the character rectangles
    // are asked for again.
    uitest::settle();
    pf::ui::MemoryPasteboard text;
    text.setStringForType(QStringLiteral("XY"), pf::ui::PasteboardTypeString);
    EXPECT_EQ(field.draggingEntered(text, w.pointInText(1)), pf::ui::DragOperation::None) << "onto the picture";
    EXPECT_FALSE(field.dropSpot());
    // The drop is tried although the drag was refused: performing it has to check the place again
    // and answer false, not rely on the caller to have stopped.
    EXPECT_FALSE(field.performDragOperation(text, w.pointInText(1)));
    EXPECT_EQ(field.text()->length(), 4u) << "nothing went in";
    // The same drag over "a" is taken, so the refusal belongs to the place and does not stick to
    // the drag.
    EXPECT_EQ(field.draggingEntered(text, w.pointInText(0)), pf::ui::DragOperation::Copy) << "beside it";
}

// A text box takes text but no objects. The same point is used for both drags, so the different
// answers come from what is carried.
TEST(HooterViewDrop, IntoATextBoxTextIsTakenButAPictureIsNot)
{
    DragFieldWindow w(QStringLiteral("ab"), 300, 160);
    VXHooterView& field = *w.field;
    // The box goes in at offset 1, between the letters, which makes character 1 its anchor.
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    field.tarsinInsertTextBox();
    field.editor()->setSelectedRange(pf::makeRange(0, 0));
    uitest::settle();
    // The box stands on the line from its top down, 200 by 120 points:
    // its middle, away from its edges.
    const pf::Rect line = w.characterRect(1);
    // The field's y runs up, so the line's top is its origin plus its height and the box reaches
    // down from there. With a box of 200 by 120 the point is 100 to the right of the line's start
    // and 60 below its top.
    const pf::Point inside = pf::makePoint(line.origin.x + VXHooterView::NewTextBoxWidth / 2,
                                           line.origin.y + line.size.height - VXHooterView::NewTextBoxHeight / 2);
    pf::ui::MemoryPasteboard picture;
    picture.setDataForType(pngBytes(), pf::ui::PasteboardTypePNG);
    EXPECT_EQ(field.draggingEntered(picture, inside), pf::ui::DragOperation::None);
    EXPECT_FALSE(field.dropSpot());
    // Ends the picture's drag, so the text's drag begins without anything left of it.
    field.draggingExited();
    pf::ui::MemoryPasteboard text;
    text.setStringForType(QStringLiteral("XY"), pf::ui::PasteboardTypeString);
    EXPECT_EQ(field.draggingEntered(text, inside), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(field.dropTextBox()) << "the drop lands in the box's text";
    EXPECT_FALSE(field.dropSpot()) << "not in the field's own text";
    field.draggingExited();
    EXPECT_FALSE(field.dropTextBox());
}

namespace {

// "one two" with a new text box after "one", the field's caret at its start.
struct BoxDragWindow : DragFieldWindow {
    // The box goes in at offset 3, which turns "one two" into "one", the box's character and "
    // two". The undo groups are closed at the end, so that a test's single undo takes back its
    // drop and not the box.
    BoxDragWindow() : DragFieldWindow(QStringLiteral("one two"), 300, 160)
    {
        field->editor()->setSelectedRange(pf::makeRange(3, 0));
        field->tarsinInsertTextBox();
        field->editor()->setSelectedRange(pf::makeRange(0, 0));
        field->getUndoManager()->closeAllOpenGroups();
        uitest::settle();
    }
    // Offset 3 stays right in these tests because the drops that go through land in the box or
    // behind it; nothing is inserted before its character.
    VXTextBox* box() const { return textBoxAt(3); }
    QString boxText() const { return textBoxTextAt(3); }
    // The field's text with the box's character as '#'.
    QString fieldText() const
    {
        QString s = draggedPlainOf(*field);
        if (s.size() > 3)
            s[3] = QLatin1Char('#');
        return s;
    }
    // A point of the box's first line whose edge in the box's text lies
    // between `low` and `high`, and that edge: the box hangs from the top
    // of its anchor's line, centred in the field.
    std::pair<pf::Point, uint64_t> boxTextPoint(uint64_t low, uint64_t high) const
    {
        // Character 3 is the box's anchor. Its line gives the height at which the box begins.
        const pf::Rect line = characterRect(3);
        const double top = line.origin.y + line.size.height;
        // 150 is half the field's width of 300, and half the box is 100, so the box begins at x
        // 50.
        const double left = 150 - VXHooterView::NewTextBoxWidth / 2;
        // Scans down from two points below the top, over at most 40 points, which is enough for
        // the first line. Each row keeps four points away from the box's sides, from x 54 to below
        // 246.
        for (double y = top - 2; y > top - 40; y -= 2) {
            for (double x = left + 4; x < left + VXHooterView::NewTextBoxWidth - 4; x += 3) {
                VXTableHitTestResult table{};
                pf::Object* deepest = nullptr;
                // Asks the layout itself which text lies under the point, so the tests do not
                // depend on the widths of letters in the font at hand.
                const VXTextLocationEdge hit = field->strikeBox()->deepHitTestContainerTableHitTestResultMostDeepContainer(
                    pf::makePoint(x, y), &table, &deepest);
                // Points that hit nothing, or text outside a text box, are passed over.
                if (VXTextLocationNotFound(hit.location) || hit.location.inlineLocationType != kILT_TextBox)
                    continue;
                // Only a hit on a character's leading edge is accepted, for then the character's
                // offset is also the place where dropped text goes in. On the trailing edge the
                // insertion would come one further on.
                const uint64_t at = hit.location.offsetInInline;
                if (at >= low && at <= high && hit.leadingEdge)
                    return {pf::makePoint(x, y), at};
            }
        }
        // Marks the test as failed but does not stop it, so a point still has to be returned for
        // the caller to unpack.
        ADD_FAILURE() << "no point of the box's text found";
        return {pf::ZeroPoint, 0};
    }
    // A press at `from` that moves: the field's own drag starts there.
    void dragFrom(pf::Point from) { pressAndMove(widgetPoint(from), QPoint(6, 0), Qt::NoModifier); }
};

// The text a new box begins with. The tests below count on its first three characters being "Ent"
// and on its reaching at least past offset 15's lower neighbours, where they look for a late edge.
const QString& kBoxPlaceholder = hooterviewtest::kNewTextBoxText;

} // namespace

// ---- into and out of a text box's text

TEST(HooterViewDrop, TextGoesIntoAndOutOfATextBoxsTextAsOneStepOfUndo)
{
    // Outside is a drag with a pasteboard of the test's own and no press in the field; the other
    // two start from a selection in the field or in the box.
    enum class From { Outside, BoxText, FieldText };
    enum class To { BoxText, FieldEnd };
    struct Case {
        const char* name;
        From from;
        To to;
        pf::ui::DragOperation operation;
    };
    // Text from elsewhere is copied, since the field cannot take it away from its source. The
    // field's own selections are moved, even when they cross between the field's text and the
    // box's.
    const Case cases[] = {
        {"text from elsewhere into the box", From::Outside, To::BoxText, pf::ui::DragOperation::Copy},
        {"the box's selection out to the field's text", From::BoxText, To::FieldEnd, pf::ui::DragOperation::Move},
        {"the field's selection into the box", From::FieldText, To::BoxText, pf::ui::DragOperation::Move},
        {"the box's selection within the box", From::BoxText, To::BoxText, pf::ui::DragOperation::Move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxDragWindow w;
        VXHooterView& field = *w.field;
        ASSERT_EQ(w.boxText(), kBoxPlaceholder);
        ASSERT_EQ(w.fieldText(), QStringLiteral("one# two"));
        // Taken before the drop, to show later that text in the box does not count in the field's
        // length.
        const uint64_t fieldLength = field.text()->length();

        // Where the drop goes: late in the box's first word run, or after
        // the field's last letter.
        const auto [late, lateEdge] = w.boxTextPoint(11, 15);   // within "text"
        // In "one# two" offset 7 is the last "o". Five points right of its middle the nearest edge
        // is the end of the text.
        const pf::Point end = w.pointInText(7);
        const pf::Point target = c.to == To::BoxText ? late : pf::makePoint(end.x + 5, end.y);

        QString carried = QStringLiteral("XY");
        QString boxAfter = kBoxPlaceholder;
        QString fieldAfter = QStringLiteral("one# two");
        pf::ui::DragOperation offered = pf::ui::DragOperation::None;
        bool dropped = false;
        // Between entering and dropping, the handler checks which of the two targets is set: the
        // box for a drop in its text, the drop spot for one in the field's own.
        field.startDrag = [&](const pf::ui::Pasteboard& contents) {
            offered = field.draggingEntered(contents, target);
            if (c.to == To::BoxText)
                EXPECT_TRUE(field.dropTextBox());
            else
                EXPECT_TRUE(field.dropSpot());
            dropped = field.performDragOperation(contents, target);
        };
        // Without a press the field has no drag of its own under way, so the handler is called
        // directly with the foreign pasteboard.
        if (c.from == From::Outside) {
            pf::ui::MemoryPasteboard text;
            text.setStringForType(carried, pf::ui::PasteboardTypeString);
            field.startDrag(text);
            // The dropped text is expected exactly at the edge the scan found: with an edge of 12,
            // "XY" becomes characters 12 and 13 of the box's text.
            boxAfter.insert(int(lateEdge), carried);
        } else if (c.from == From::BoxText) {
            // "Ent" of the box's text, selected in the box, dragged from
            // its middle.
            const auto [inWord, inWordEdge] = w.boxTextPoint(1, 2);
            (void)inWordEdge;
            // Selects the first three characters of the text in the box anchored at offset 3. The
            // drag then starts from a point inside them.
            ASSERT_TRUE(field.selectTextBoxRange(VXHooterView::textBoxLocationAtOffset(3, pf::makeRange(0, 3)).get()));
            w.dragFrom(inWord);
            carried = QStringLiteral("Ent");
            boxAfter.remove(0, 3);
            // The edge was measured before the move took "Ent" away from in front of it, so it is
            // three less in the shortened text: an edge of 12 becomes 9.
            if (c.to == To::BoxText)
                boxAfter.insert(int(lateEdge) - 3, carried);
            else
                fieldAfter += carried;
        } else {
            // " two" of the field's text.
            field.editor()->setSelectedRange(pf::makeRange(4, 4));
            // Offset 6 is the "w", inside the selected range of four characters from offset 4.
            // Those lie behind the box, so removing them leaves its anchor at 3.
            w.dragFrom(w.pointInText(6));
            carried = QStringLiteral(" two");
            fieldAfter = QStringLiteral("one#");
            boxAfter.insert(int(lateEdge), carried);
        }
        EXPECT_EQ(offered, c.operation);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(w.boxText(), boxAfter);
        EXPECT_EQ(w.fieldText(), fieldAfter);
        // The two remaining cases do change the length: taking " two" out shortens the field's
        // text, and dropping "Ent" at its end lengthens it.
        if (c.from != From::FieldText && c.to == To::BoxText)
            EXPECT_EQ(field.text()->length(), fieldLength) << "the box's character stands for its text";
        // After the drop, typing has to go on where the text landed, so the current editor belongs
        // to the target and not to the source.
        if (c.to == To::BoxText)
            EXPECT_EQ(field.currentEditor(), field.textBoxEditor()) << "the caret is in the box after the drop";
        else
            EXPECT_EQ(field.currentEditor(), field.editor()) << "the caret is in the field's text after the drop";
        EXPECT_EQ(field.dragContentFlags(), 0) << "the drag is over";

        // A drop from one text into the other changes both. They have to be in the same undo
        // group, or one undo would bring back just one of them.
        field.getUndoManager()->closeAllOpenGroups();
        field.undo();
        EXPECT_EQ(w.boxText(), kBoxPlaceholder) << "one undo takes the whole drop back";
        EXPECT_EQ(w.fieldText(), QStringLiteral("one# two"));
    }
}

// Drags that have to be refused over a box's text: three kinds of object, and a selection that
// contains the box itself. The refusal has to leave the box's text and the field's text as they
// were.
TEST(HooterViewDrop, NoObjectGoesIntoATextBoxNorASelectionIntoItselfAndNothingChanges)
{
    struct Case {
        const char* name;
        QString type;
        bool fieldSelectionHoldsTheBox;   // the field's own drag of "e" + the box
    };
    const Case cases[] = {
        {"a picture", pf::ui::PasteboardTypePNG, false},
        {"a text box", VXTarsinTextBoxPasteboardType, false},
        {"a table", VXTarsinTableObjectPasteboardType, false},
        {"the field's selection holding the box", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxDragWindow w;
        VXHooterView& field = *w.field;
        const auto [late, lateEdge] = w.boxTextPoint(11, 15);
        (void)lateEdge;
        // Both start out as the opposite of what is expected, so the case fails if the handler is
        // not called at all.
        pf::ui::DragOperation offered = pf::ui::DragOperation::Copy;
        bool dropped = true;
        field.startDrag = [&](const pf::ui::Pasteboard& contents) {
            // Neither target may be set: the drag must not fall back to a spot in the field's own
            // text when the box refuses it.
            offered = field.draggingEntered(contents, late);
            EXPECT_FALSE(field.dropTextBox());
            EXPECT_FALSE(field.dropSpot());
            dropped = field.performDragOperation(contents, late);
        };
        if (c.fieldSelectionHoldsTheBox) {
            // Offsets 2 to 4 are "e", the box's character and the space behind it. Dropped in the
            // box, this selection would put the box inside itself. The press is on the "e".
            field.editor()->setSelectedRange(pf::makeRange(2, 3));
            w.dragFrom(w.pointInText(2));
        } else {
            pf::ui::MemoryPasteboard object;
            // The picture carries real data; the two object types carry just the bytes "XY".
            object.setDataForType(c.type == pf::ui::PasteboardTypePNG ? pngBytes() : QByteArray("XY"), c.type);
            field.startDrag(object);
        }
        EXPECT_EQ(offered, pf::ui::DragOperation::None);
        EXPECT_FALSE(dropped);
        EXPECT_EQ(w.boxText(), kBoxPlaceholder);
        EXPECT_EQ(w.fieldText(), QStringLiteral("one# two"));
    }
}

// ---- out of a table cell's text

namespace {

// A table of one row and two columns ("alpha", "beta") before "one two",
// with a text box after "one"; tables take the sample's styles.
class CellDragField : public hooterviewtest::SampleStylesFieldTest {
protected:
    // The order matters. The table goes in first, because it shifts the text behind it and the
    // box's offset is worked out afterwards. The cells are filled once the window is shown and the
    // field has the focus. All of it is closed off from the undo steps the tests take.
    void SetUp() override
    {
        openField(kWidth, kHeight, QStringLiteral("one two"));
        // A fatal assertion in openField returns from that method alone, so setting up has to be
        // stopped here as well.
        if (HasFatalFailure())
            return;
        field_->editor()->setSelectedRange(pf::makeRange(0, 0));
        tableRun_ = insertTable(1, 2);
        ASSERT_NE(tableRun_.location, pf::NotFound);
        // Out of the first cell, where the insertion left the caret.
        field_->leaveTableCell(pf::makeRange(0, 0));
        // Searched for in the text with the table in it: the three letters of "one" are skipped,
        // and the box goes in right behind them.
        boxOffset_ = uint64_t(field_->text()->getString().indexOf(QStringLiteral("one"))) + 3;
        field_->editor()->setSelectedRange(pf::makeRange(boxOffset_, 0));
        field_->tarsinInsertTextBox();
        ASSERT_TRUE(box());
        window_->window->show();
        uitest::settle(0.1);
        // The typing below goes through real key events to the field's widget, so the field has to
        // be first responder.
        ASSERT_TRUE(field_->makeFirstResponder());
        for (uint64_t cell : {0u, 1u}) {
            // An empty range at the start of the cell places the caret there, and the keys that
            // follow go into that cell.
            ASSERT_TRUE(field_->selectTableCellRange(cellLocation(cell, pf::makeRange(0, 0)).get()));
            QTest::keyClicks(field_->nativeWidget(), cell == 0 ? QStringLiteral("alpha") : QStringLiteral("beta"));
        }
        // Out of the cell again with the caret in the field's own text, so the tests do not begin
        // in the middle of editing a cell.
        field_->editor()->setSelectedRange(pf::makeRange(0, 0));
        field_->leaveTableCell(pf::makeRange(0, 0));
        field_->getUndoManager()->closeAllOpenGroups();
        uitest::settle(0.05);
        ASSERT_EQ(cellText(0), QStringLiteral("alpha"));
        ASSERT_EQ(cellText(1), QStringLiteral("beta"));
    }

    // Combines the table's place in the field's text, the cell's index and an offset counted
    // within that cell. Cell 0 with range 0, 3 is "alp" of "alpha".
    pf::Ref<VXDocumentTextRange> cellLocation(uint64_t cell, pf::Range range) const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableRun_.location, cell, range.location), range.length));
    }
    QString cellText(uint64_t cell) const
    {
        // The cells' texts are not part of the field's string; they hang on a row group, found as
        // an attribute of the table's first character.
        auto* group = pf::as<VXNewTableRowGroup>(
            field_->text()->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, tableRun_.location, nullptr));
        // A readable text that matches no expectation, for when the table or the cell is missing.
        if (!group || cell >= group->cellCount())
            return QStringLiteral("<none>");
        // A cell's text closes with an end mark of its own, which is cut off here.
        const QString all = group->cellAtIndex(cell)->contents()->string();
        return all.left(all.size() - 1);
    }
    // The offset stays right because drops into the field's own text go behind the box, and text
    // put in a cell does not lengthen the field's text.
    VXTextBox* box() const { return window_->textBoxAt(boxOffset_); }
    QString boxText() const { return window_->textBoxTextAt(boxOffset_); }
    // A point whose deep hit answers the wanted place at an edge between
    // `low` and `high`, and that edge; scanned over the whole field.
    std::pair<pf::Point, uint64_t> pointWhere(const std::function<bool(const VXTextLocation&)>& wanted, uint64_t low,
                                              uint64_t high) const
    {
        // From the top down and from left to right in steps of two points, since y runs up. The
        // first match is returned, so the same layout gives the same point.
        for (double y = kHeight - 2; y > 2; y -= 2) {
            for (double x = 2; x < kWidth - 2; x += 2) {
                VXTableHitTestResult table{};
                pf::Object* deepest = nullptr;
                const VXTextLocationEdge hit = field_->strikeBox()->deepHitTestContainerTableHitTestResultMostDeepContainer(
                    pf::makePoint(x, y), &table, &deepest);
                if (VXTextLocationNotFound(hit.location) || !hit.leadingEdge || !wanted(hit.location))
                    continue;
                // The offset counts within the text that was hit, be it a cell's, the box's or the
                // field's, so the limits have to be given in that text's own terms.
                const uint64_t at = VXTextLocationGetFineOffset(hit.location);
                if (at >= low && at <= high)
                    return {pf::makePoint(x, y), at};
            }
        }
        ADD_FAILURE() << "no point found";
        return {pf::ZeroPoint, 0};
    }
    std::pair<pf::Point, uint64_t> cellPoint(uint64_t cell, uint64_t low, uint64_t high) const
    {
        // The table flag is tested before the cell index, which says something only for a place in
        // a table.
        return pointWhere([cell](const VXTextLocation& at) { return at.inTableCell && at.locationInTable.cellIndex == cell; },
                          low, high);
    }
    std::pair<pf::Point, uint64_t> boxPoint(uint64_t low, uint64_t high) const
    {
        return pointWhere([](const VXTextLocation& at) { return !at.inTableCell && at.inlineLocationType == kILT_TextBox; },
                          low, high);
    }
    std::pair<pf::Point, uint64_t> fieldTextPoint(uint64_t low, uint64_t high) const
    {
        // Neither in a cell nor in a text box, so what remains is the field's own text.
        return pointWhere([](const VXTextLocation& at) { return !at.inTableCell && at.inlineLocationType == kILT_None; },
                          low, high);
    }
    // A press at `from` that moves: the field's own drag starts there.
    void dragFrom(pf::Point from, Qt::KeyboardModifiers held) const
    {
        window_->pressAndMove(widgetPoint(from), QPoint(6, 0), held);
    }

    static constexpr double kWidth = 420;
    static constexpr double kHeight = 220;
    // Where the table stands in the field's text, as the insertion reported it. The cells are
    // found through its location.
    pf::Range tableRun_{};
    uint64_t boxOffset_ = 0;
};

} // namespace

// Runs all its cases in the one field that was set up, so each case has to put everything back:
// the text by undo, and the caret, the handler and the click timing at the end of the loop.
TEST_F(CellDragField, ACellsSelectionDraggedOutMovesAsOneStepOfUndoAndWithControlIsCopied)
{
    enum class To { FieldText, OtherCell, TextBox, SameCell, OntoItself };
    struct Case {
        const char* name;
        To to;
        Qt::KeyboardModifiers held;
        pf::ui::DragOperation operation;
    };
    const Case cases[] = {
        {"into the field's text", To::FieldText, Qt::NoModifier, pf::ui::DragOperation::Move},
        {"into another cell", To::OtherCell, Qt::NoModifier, pf::ui::DragOperation::Move},
        {"into a text box", To::TextBox, Qt::NoModifier, pf::ui::DragOperation::Move},
        {"within the same cell", To::SameCell, Qt::NoModifier, pf::ui::DragOperation::Move},
        {"copied with Control", To::OtherCell, Qt::ControlModifier, pf::ui::DragOperation::Copy},
        {"onto itself", To::OntoItself, Qt::NoModifier, pf::ui::DragOperation::None},
    };
    // Taken once, before the first case. Every case is compared with these, which also shows that
    // the one before it was undone completely.
    const QString field0 = fieldText();
    const QString box0 = boxText();
    const uint64_t length0 = field_->text()->length();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "alp" selected in the first cell, pressed on its "l".
        ASSERT_TRUE(field_->selectTableCellRange(cellLocation(0, pf::makeRange(0, 3)).get()));
        // Edge 1 exactly: the leading side of "l", in the middle of the selected "alp".
        const auto [from, fromEdge] = cellPoint(0, 1, 1);
        (void)fromEdge;
        std::pair<pf::Point, uint64_t> target;
        switch (c.to) {
        // The box is at boxOffset_, the space one further on, so these edges are before and after
        // the "t" of "two".
        case To::FieldText: target = fieldTextPoint(boxOffset_ + 2, boxOffset_ + 3); break;   // in " two"
        case To::OtherCell: target = cellPoint(1, 2, 3); break;
        case To::TextBox: target = boxPoint(6, 9); break;
        // In "alpha" edge 4 is before the last letter and edge 5 after it, both outside the
        // selected range 0 to 3.
        case To::SameCell: target = cellPoint(0, 4, 5); break;
        // Edge 2 lies within the selection, before the "p". Moving the text there would change
        // nothing, and the drag is refused.
        case To::OntoItself: target = cellPoint(0, 2, 2); break;
        }
        const auto [to, edge] = target;
        // Starts as Move, so the case that expects None has to get that answer from the field.
        pf::ui::DragOperation offered = pf::ui::DragOperation::Move;
        bool dropped = false;
        bool started = false;
        field_->startDrag = [&](const pf::ui::Pasteboard& contents) {
            started = true;
            offered = field_->draggingEntered(contents, to);
            dropped = field_->performDragOperation(contents, to);
        };
        dragFrom(from, c.held);
        ASSERT_TRUE(started) << "the press in the cell's selection started no drag";
        EXPECT_EQ(offered, c.operation);
        EXPECT_EQ(field_->dragContentFlags(), 0) << "the drag is over";
        // Only the drop into the field's own text adds to its length, by the three characters of
        // "alp". Cells and the box keep their texts outside the field's string.
        EXPECT_EQ(field_->text()->length(), length0 + (c.to == To::FieldText ? 3 : 0))
            << "a cell's text changed the field's length";

        // The source loses its text just in a real move: not with Control held, and not when the
        // drop was refused.
        const bool moved = c.held == Qt::NoModifier && c.to != To::OntoItself;
        QString cell0 = moved ? QStringLiteral("ha") : QStringLiteral("alpha");
        QString cell1 = QStringLiteral("beta");
        QString field = field0;
        QString box = box0;
        // Both cells are edited through the same cell editor, so it is the answer for each case
        // whose target is a cell, and for the refused one, where the caret stays where it was.
        VXTextEditor* caretIn = field_->cellEditor();
        switch (c.to) {
        case To::FieldText: field.insert(int(edge), QStringLiteral("alp")); caretIn = field_->editor(); break;
        case To::OtherCell: cell1.insert(int(edge), QStringLiteral("alp")); break;
        case To::TextBox: box.insert(int(edge), QStringLiteral("alp")); caretIn = field_->textBoxEditor(); break;
        // The edge was measured with "alp" still in front. Dropped at edge 4, the text goes in at
        // 1 of "ha" and gives "halpa"; at edge 5 it goes in at 2 and gives "haalp".
        case To::SameCell: cell0.insert(int(edge) - 3, QStringLiteral("alp")); break;
        case To::OntoItself: break;
        }
        EXPECT_EQ(dropped, c.to != To::OntoItself);
        EXPECT_EQ(cellText(0), cell0);
        EXPECT_EQ(cellText(1), cell1);
        EXPECT_EQ(fieldText(), field);
        EXPECT_EQ(boxText(), box);
        EXPECT_EQ(field_->currentEditor(), caretIn) << "the caret is not where the text was dropped";
        // The same editor serves every cell, so the index is what shows that the caret changed
        // cells.
        if (c.to == To::OtherCell)
            EXPECT_EQ(field_->currentCellRange()->cellIndex(), 1u);

        field_->getUndoManager()->closeAllOpenGroups();
        // A refused drop made no step of its own; an undo here would take back something from
        // before it.
        if (c.to != To::OntoItself)
            field_->undo();
        EXPECT_EQ(cellText(0), QStringLiteral("alpha")) << "one undo takes the whole drop back";
        EXPECT_EQ(cellText(1), QStringLiteral("beta"));
        EXPECT_EQ(fieldText(), field0);
        EXPECT_EQ(boxText(), box0);
        // The handler holds references to variables of this round of the loop, so it must not
        // outlive it.
        field_->startDrag = nullptr;
        field_->leaveTextBox(pf::makeRange(0, 0));
        field_->leaveTableCell(pf::makeRange(0, 0));
        // Waits until the next press can no longer count as the second half of a double click,
        // which would select a word in place of starting a drag. An interval of 400 milliseconds
        // makes it half a second.
        uitest::settle(QApplication::doubleClickInterval() / 1000.0 + 0.1);
    }
}

// ---- the drop spot, as drawn

TEST(HooterViewDrop, TheDropSpotIsDrawnAsALineOfTheTextsHeightUntilTheDragLeaves)
{
    DragFieldWindow w(QStringLiteral("abcdef"));
    VXHooterView& field = *w.field;
    // The field's pixels, top row first, as 0xRRGGBB.
    auto pixels = [&] {
        // Drawn at scale 1, so a pixel column can be compared directly with an x in the field.
        std::unique_ptr<pf::GraphicsContext> image = field.drawIntoImage(1);
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        // Cairo may still hold drawing back; it has to be flushed before the pixels are read from
        // memory.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The distance between rows in bytes, which may be more than the width needs. The rows are
        // therefore found by bytes, and the pixels within a row as 32-bit values whose alpha byte
        // is masked off.
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<std::vector<uint32_t>> rows(cairo_image_surface_get_height(surface));
        for (size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
                rows[y].push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        return rows;
    };
    // Dark means each of the three colours is below 80: 4F4F4F counts, 505050 does not. This
    // leaves out pale, half-covered edges.
    auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; };
    // The letters are dark as well, so the line can be found only by comparing with the field as
    // it was before the drag.
    const auto before = pixels();
    const pf::Rect c = w.characterRect(3);
    pf::ui::MemoryPasteboard dragged;
    dragged.setStringForType(QStringLiteral("XY"), pf::ui::PasteboardTypeString);
    // One point inside the left side of the fourth character is nearest to its leading edge, hence
    // offset 3.
    ASSERT_EQ(field.draggingEntered(dragged, pf::makePoint(c.origin.x + 1, c.origin.y + c.size.height / 2)),
              pf::ui::DragOperation::Copy);
    ASSERT_TRUE(field.dropSpot());
    EXPECT_EQ(field.dropSpot()->offset, 3u);

    // What turned dark: one column at the fourth character's leading edge,
    // as tall as the line.
    const auto during = pixels();
    int darkened = 0;
    // Both limits start out of range. If nothing darkened, the width below would come out negative
    // and pass, so the count is what catches a missing line.
    double minX = 1e9, maxX = -1;
    for (size_t y = 0; y < during.size(); ++y)
        for (size_t x = 0; x < during[y].size(); ++x)
            if (dark(during[y][x]) && !dark(before[y][x])) {
                ++darkened;
                minX = std::min(minX, double(x));
                maxX = std::max(maxX, double(x));
            }
    EXPECT_GE(darkened, int(c.size.height) - 2);
    EXPECT_LE(maxX - minX, 1.0) << "a line one point wide";
    EXPECT_NEAR(minX, c.origin.x, 1.5);

    field.draggingExited();
    // The whole picture is compared, so any trace left anywhere in the field fails the test.
    EXPECT_EQ(pixels(), before) << "gone with the drag";
}

TEST(HooterViewDrop, OverATextBoxTheDropSpotIsDrawnInTheBoxsTextUnderThePointer)
{
    BoxDragWindow w;
    VXHooterView& field = *w.field;
    auto pixels = [&] {
        std::unique_ptr<pf::GraphicsContext> image = field.drawIntoImage(1);
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<std::vector<uint32_t>> rows(cairo_image_surface_get_height(surface));
        for (size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
                rows[y].push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        return rows;
    };
    auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; };
    const auto before = pixels();
    const auto [late, lateEdge] = w.boxTextPoint(11, 15);
    pf::ui::MemoryPasteboard dragged;
    dragged.setStringForType(QStringLiteral("XY"), pf::ui::PasteboardTypeString);
    ASSERT_EQ(field.draggingEntered(dragged, late), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(field.dropTextBox());
    // The edge under the pointer, counted in the box's text, is the same one the scan found with
    // its own hit test.
    EXPECT_EQ(field.dropTextBox()->characterEdge().offset, lateEdge);

    // What turned dark: one thin column beside the pointer, on the box's
    // line, not at the field's own text.
    const auto during = pixels();
    int darkened = 0;
    // The vertical limits are kept here too, because the line must be shown to stand on the box's
    // line of text.
    double minX = 1e9, maxX = -1, minY = 1e9, maxY = -1;
    for (size_t y = 0; y < during.size(); ++y)
        for (size_t x = 0; x < during[y].size(); ++x)
            if (dark(during[y][x]) && !dark(before[y][x])) {
                ++darkened;
                minX = std::min(minX, double(x));
                maxX = std::max(maxX, double(x));
                // The image counts rows from the top and the field counts points from the bottom.
                // In a field 160 high, row 20 is at y 140.
                minY = std::min(minY, w.height - double(y));
                maxY = std::max(maxY, w.height - double(y));
            }
    // The height of the box's line is not known here, so a fixed minimum takes its place.
    EXPECT_GE(darkened, 8) << "no drop line drawn";
    EXPECT_LE(maxX - minX, 1.0) << "a line one point wide";
    // The pointer may be some way into the character while the line stands at its leading edge,
    // hence the wider allowance.
    EXPECT_NEAR(minX, late.x, 6.0) << "the line stands at the pointer's edge in the box's text";
    // With the check after it, this shows that the pointer's height lies within the line from end
    // to end.
    EXPECT_LE(minY, late.y);
    EXPECT_GE(maxY, late.y);

    field.draggingExited();
    EXPECT_EQ(pixels(), before) << "gone with the drag";
}

// ---- drawing over the text

TEST(HooterViewExtraDrawing, HandlersDrawOverTheTextInTheirOrderAndAnUnknownOneIsNotRemoved)
{
    DragFieldWindow w(QStringLiteral("abc"));
    VXHooterView& field = *w.field;
    std::vector<int> drawn;
    // Notes its number in a shared list when it is asked to draw, so the list gives both who drew
    // and in which order.
    struct Handler : VXExtraDrawingHandler {
        Handler(std::vector<int>& log, int id) : log_(log), id_(id) {}
        void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext*, bool) override { log_.push_back(id_); }
        std::vector<int>& log_;
        int id_;
    } first(drawn, 1), second(drawn, 2), stranger(drawn, 3);
    field.setExtraDrawingHandler(&first);
    field.setExtraDrawingHandler(&second);
    // Registering a handler again must neither draw it twice nor move it behind the second, so the
    // order stays 1, 2.
    field.setExtraDrawingHandler(&first);   // once only
    field.drawIntoImage(1);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2}));

    drawn.clear();
    field.removeExtraDrwingHandler(&stranger);   // only logged
    // The second handler has to go on drawing after the first is taken out and an unregistered one
    // was asked to go.
    field.removeExtraDrwingHandler(&first);
    field.drawIntoImage(1);
    EXPECT_EQ(drawn, (std::vector<int>{2}));
    // The handlers are local and end before the field does, so the last one is taken out as well.
    field.removeExtraDrwingHandler(&second);
}

// ---- the object overlay

namespace {

// An edited object whose view, frame and actions the test sets directly, so the overlay can be
// checked against round numbers without a real object in the text.
struct OverlayObjectEditor : VXObjectEditor {
    VXEditorView* view = nullptr;
    pf::Rect frame{};
    pf::Ref<pf::Array> actions;
    VXEditorView* getObjectFrameAndView(pf::Rect* f) override
    {
        // The frame is optional: a caller that wants just the view may pass null.
        if (f)
            *f = frame;
        return view;
    }
    pf::Ref<pf::Array> overlayContextActions() override { return actions; }
    uint64_t elementPageIndex() override { return 0; }
};

// Answers with the object the test has set, whatever is selected. The field does not own it, and
// null means that no object is being edited.
struct FieldWithObject : VXHooterView {
    using VXHooterView::VXHooterView;
    OverlayObjectEditor* object = nullptr;
    VXObjectEditor* currentObjectEditor() override { return object; }
};

// Builds a new array with new items at each call. Their number is what the tests use to tell one
// bar from another.
pf::Ref<pf::Array> overlayActions(int count)
{
    std::vector<pf::Ref<pf::Object>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
            QStringLiteral("Action %1").arg(i), QStringLiteral("NSActionTemplate"), nullptr, QStringLiteral("act:"), nullptr));
    return pf::Array::withVector(items);
}

} // namespace

TEST(HooterViewOverlay, TwoActionsMakeABarCentredUnderTheObjectThatGoesWhileBlocked)
{
    uitest::application();
    pf::ui::Window window(pf::makeRect(100, 100, 300, 120), pf::ui::Window::Titled);
    // The window takes ownership of the field and hands back a plain pointer, which is valid as
    // long as the window is.
    auto* field = static_cast<FieldWithObject*>(window.setContentView(std::make_unique<FieldWithObject>(pf::makeRect(0, 0, 300, 120))));
    field->setUsesFixedFrame(true);
    field->refreshRendering();
    window.show();
    uitest::settle();

    OverlayObjectEditor object;
    object.view = field->encloserView();
    object.actions = overlayActions(2);
    // The editor's view of the field is the field, in its coordinates.
    object.frame = pf::makeRect(60, 50, 40, 30);
    field->object = &object;
    field->adjustObjectOverlay();
    pf::ui::View* bar = field->objectOverlayView();
    ASSERT_TRUE(bar);
    // The two widths in this test, 62 for two actions and 91 for three, both fit 29 points an
    // action and 4 more.
    EXPECT_EQ(bar->frame().size.width, 62);
    EXPECT_EQ(bar->frame().size.height, 29);
    EXPECT_EQ(bar->subviews().size(), 2u);
    // The object runs from x 60 over 40 points, so its middle is at 80. Its lower edge is at y 50,
    // and 20 points below that is 30, since y runs up.
    EXPECT_DOUBLE_EQ(pf::midX(bar->frame()), 80) << "under the object's middle";
    EXPECT_DOUBLE_EQ(pf::midY(bar->frame()), 30) << "20 points below its lower edge";

    // The same actions elsewhere move the bar; it is not built again.
    object.frame.origin.x += 10;
    // Ten points to the right puts the object's middle at 90. The pointer compared next shows that
    // the bar was kept and just moved.
    field->adjustObjectOverlay();
    EXPECT_EQ(field->objectOverlayView(), bar);
    EXPECT_DOUBLE_EQ(pf::midX(bar->frame()), 90);

    // Blocks are counted: two of them need two unblocks before the bar is shown again, and the
    // last unblock brings it back without a call to adjust it.
    field->blockObjectOverlay();
    field->blockObjectOverlay();
    EXPECT_FALSE(field->objectOverlayView()) << "hidden while the object is resized";
    field->unblockObjectOverlay();
    EXPECT_FALSE(field->objectOverlayView()) << "blocks nest";
    field->unblockObjectOverlay();
    ASSERT_TRUE(field->objectOverlayView());
    EXPECT_EQ(field->objectOverlayActions()->count(), 2u);

    object.actions = overlayActions(3);
    field->adjustObjectOverlay();
    ASSERT_TRUE(field->objectOverlayView());
    EXPECT_EQ(field->objectOverlayView()->frame().size.width, 91) << "other actions: a bar of their own";

    // Besides ending the edit, this leaves the field without a pointer to an object that is local
    // to the test.
    field->object = nullptr;
    field->adjustObjectOverlay();
    EXPECT_FALSE(field->objectOverlayView()) << "no object edited, no bar";
}

// The same overlay with a real picture and real mouse events: a click selects it, its corner
// handle resizes it, one undo restores it, and a press on it followed by a move drags it through
// the text.
TEST(HooterViewOverlay, AClickedPictureShowsTheBarAndItsHandleResizesItAsOneStepOfUndo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dot.png"));
    // Larger than its handles' reach: its middle is no handle.
    QImage picture(80, 50, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    DragFieldWindow w(QStringLiteral("ab"), 300, 100);
    VXHooterView& field = *w.field;
    field.editor()->setSelectedRange(pf::makeRange(1, 0));
    ASSERT_TRUE(field.insertImageAtURL(path));
    field.editor()->setSelectedRange(pf::makeRange(0, 0));
    // Closes the insertion's undo group, so that the undo after the resize does not take the
    // picture out with it.
    field.getUndoManager()->closeAllOpenGroups();
    uitest::settle();
    auto pictureSize = [&] {
        // The object is looked up again at each call, so no pointer is kept across the resize and
        // its undo. A zero size means there is no picture at offset 1.
        auto* object = pf::as<VXGraphicObject>(field.text()->attributedString()->attributeAtIndex(kInlineElementObjectKey, 1, nullptr));
        return object ? object->frameSize() : pf::ZeroSize;
    };
    const pf::Size before = pictureSize();
    ASSERT_GT(before.width, 0);
    EXPECT_FALSE(field.objectOverlayView()) << "the caret selects no object";

    // A click on the picture selects it as a whole: the bar comes under it.
    const pf::Rect shown = w.characterRect(1);
    QWidget* widget = field.nativeWidget();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      w.widgetPoint(pf::makePoint(pf::midX(shown), shown.origin.y + shown.size.height / 2)));
    uitest::settle(0.05);
    // The picture is one character of the text, so selecting it as a whole is a range of length 1.
    EXPECT_EQ(field.selectedRange(), pf::makeRange(1, 1));
    VXInlineElementEditor* editor = field.selectedInlineObjectEditor();
    ASSERT_TRUE(editor);
    pf::Rect frame{};
    ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
    pf::ui::View* bar = field.objectOverlayView();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(pf::midX(bar->frame()), pf::midX(frame), 0.5);
    // Twenty points below the lower edge of the object's frame, as with the made-up object in the
    // test above.
    EXPECT_NEAR(pf::midY(bar->frame()), frame.origin.y - 20, 0.5);

    // The bottom right handle dragged 20 points right and 10 down: the bar
    // is gone while the button is down.
    const pf::Point handle = VXRectPartPoint(VXGraphicObjectRectPartBottomRight, frame);
    const QPoint from = w.widgetPoint(handle);
    bool hiddenWhileDragged = false;
    // The moves and the release are put on timers before the press, so they arrive even if the
    // press does not return until the button is up.
    QTimer::singleShot(40, widget, [&, widget, from] { QTest::mouseMove(widget, from + QPoint(10, 5)); });
    QTimer::singleShot(80, widget, [&, widget, from] {
        QTest::mouseMove(widget, from + QPoint(20, 10));
        // Read at the second move, while the button is still down; the release comes 40
        // milliseconds later.
        hiddenWhileDragged = !field.objectOverlayView();
    });
    QTimer::singleShot(120, widget, [widget, from] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from + QPoint(20, 10)); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    uitest::settle(0.1);
    EXPECT_TRUE(hiddenWhileDragged);
    const pf::Size after = pictureSize();
    // Asks for clear growth only, not for the full 20 points of the drag.
    EXPECT_GT(after.width, before.width + 5);
    EXPECT_EQ(field.selectedRange(), pf::makeRange(1, 1)) << "the picture stays selected";
    EXPECT_TRUE(field.objectOverlayView()) << "the bar is back";

    field.getUndoManager()->closeAllOpenGroups();
    field.undo();
    EXPECT_EQ(pictureSize().width, before.width) << "one undo takes the whole drag back";
    EXPECT_EQ(pictureSize().height, before.height);

    // Pressed again and moved, the selected picture is dragged as the
    // selection is: dropped before "a", it moves there.
    uitest::settle(0.6);
    // The undo may have changed the selection, so the picture is selected again before it is
    // dragged. The pause before this keeps the coming press from pairing with the earlier click.
    field.editor()->setSelectedRange(pf::makeRange(1, 1));
    const QChar object = field.text()->attributedString()->string().at(1);
    const pf::Rect a = w.characterRect(0);
    field.startDrag = [&](const pf::ui::Pasteboard& contents) {
        // Half a point inside the left side of "a" is nearest to the edge before it, the start of
        // the text.
        const pf::Point front = pf::makePoint(a.origin.x + 0.5, a.origin.y + a.size.height / 2);
        EXPECT_EQ(field.draggingEntered(contents, front), pf::ui::DragOperation::Move);
        EXPECT_TRUE(field.performDragOperation(contents, front));
    };
    // This rectangle was measured before the resize. It still fits because the undo gave the
    // picture its old size.
    const QPoint on = w.widgetPoint(pf::makePoint(pf::midX(shown), shown.origin.y + shown.size.height / 2));
    QTimer::singleShot(40, widget, [widget, on] { QTest::mouseMove(widget, on + QPoint(8, 0)); });
    QTimer::singleShot(80, widget, [widget, on] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, on + QPoint(8, 0)); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, on);
    uitest::settle(0.1);
    EXPECT_EQ(draggedPlainOf(field), QString(object) + QStringLiteral("ab"));
}

// ---- trackers

namespace {

// Tracks nothing itself. The test sets the value to be shown and whether the edge moves
// vertically, and then calls the field's tracker owner by hand.
struct ValueTracker : VXTracker {
    double shown = 0;
    bool vertical = false;
    void startTrackingWithViewPoint(pf::Point) override {}
    void trackToViewPoint(pf::Point) override {}
    void stopTracking() override {}
    VXEditorView* view() const override { return nullptr; }
    double value() const override { return shown; }
    bool hasVerticalTrackingComponent() const override { return vertical; }
};

// Tells the ruler where its guide is to be drawn: over the whole of the target view. The target
// has to be set before the ruler asks, since its bounds are read without a check.
struct RulerOverlayOwner : VXParagraphUIOwner {
    pf::ui::View* target = nullptr;
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() override { return nullptr; }
    VXListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    double getViewZoomPercent() override { return 100; }
    pf::ui::View* getRulerOverlayTargetAndRect(pf::Rect* rect) override
    {
        if (rect)
            *rect = target->bounds();
        return target;
    }
};

struct RulerDelegate : VXMarginRulerViewDelegate {
    VXParagraphUIOwner* owner = nullptr;
    VXParagraphUIOwner* paragraphUIOwnerForMarginRuler(VXMarginRulerView&) override { return owner; }
};

} // namespace

// The guide is reached through a chain: the field asks its owner for the ruler, the ruler asks its
// delegate for the paragraph owner, and that one names the view to draw over. The value box needs
// none of this and has to appear in both rounds.
TEST(HooterViewTrackers, ATrackersValueShowsInTheBoxBelowItsPointAndAVerticalEdgeOnTheOwnersRuler)
{
    DragFieldWindow w(QStringLiteral("abc"));
    VXHooterView& field = *w.field;
    VXMarginRulerView ruler(pf::makeRect(0, 0, 300, 20));
    RulerOverlayOwner paragraphs;
    paragraphs.target = &field;
    RulerDelegate delegate;
    delegate.owner = &paragraphs;
    ruler.setRulerDelegate(&delegate);

    for (bool withRuler : {false, true}) {
        SCOPED_TRACE(withRuler ? "with a ruler" : "without a ruler");
        // The tracker is the same in both rounds, with a vertical part, so the ruler alone decides
        // whether there is a guide.
        w.owner.ruler = withRuler ? &ruler : nullptr;
        pf::Ref<ValueTracker> tracker = pf::make<ValueTracker>();
        tracker->vertical = true;
        tracker->shown = 12.5;
        field.trackerOwner()->startedTrackingAtPointInViewForTracker(pf::makePoint(40, 30), field.encloserView(), tracker.get());
        VXValuePopupBox* box = field.valuePopupBox();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->inputEnabled());
        EXPECT_DOUBLE_EQ(box->value(), 12.5);
        EXPECT_DOUBLE_EQ(box->popupPosition().x, 40);
        // The point tracked is at y 30, and 14 points below it is 16. The x is taken over as it
        // is.
        EXPECT_DOUBLE_EQ(box->popupPosition().y, 16) << "14 points below, in a field whose y runs up";
        EXPECT_EQ(ruler.trackingGuide() != nullptr, withRuler);

        tracker->shown = 20;
        field.trackerOwner()->movedTrackingToPointInViewTracker(pf::makePoint(70, 30), field.encloserView(), tracker.get());
        EXPECT_EQ(field.valuePopupBox(), box) << "the same box follows";
        EXPECT_DOUBLE_EQ(box->value(), 20);
        EXPECT_DOUBLE_EQ(box->popupPosition().x, 70);

        // Both the box and the guide go with the tracking, so the second round starts without
        // either.
        field.trackerOwner()->finishedTrackingForTracker(tracker.get());
        EXPECT_FALSE(field.valuePopupBox());
        EXPECT_FALSE(ruler.trackingGuide());
    }
}
