#pragma once
// A rich-text field filling a window of its own, for the field's tests on
// Qt's offscreen platform: its text set from a plain string, the text
// boxes it holds read back, and presses sent as a person's (the release
// from a timer, since a press waits for it in the field's drag loop). And
// the same window as a document's header would hold it: owned by the
// sample's styles, taking inline objects and tables, beeps recorded.

#include "text-editing/typing/VXTextEditor.h"
#include "window/fields/VXHooterView.h"
#include "window/tests/DocumentTestSupport.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

namespace hooterviewtest {

// What a new text box holds.
inline const QString kNewTextBoxText = QStringLiteral("Enter your text here");

// A string without its last character, the end mark of a field's or a
// box's text.
inline QString withoutEndMark(QString s)
{
    s.chop(1);
    return s;
}

struct FieldWindow {
    FieldWindow(double width, double height) : width(width), height(height)
    {
        uitest::application();
        window = std::make_unique<pf::ui::Window>(pf::makeRect(100, 100, width, height), pf::ui::Window::Titled);
        field = static_cast<VXHooterView*>(
            window->setContentView(std::make_unique<VXHooterView>(pf::makeRect(0, 0, width, height))));
        field->setUsesFixedFrame(true);
    }

    // The text in the attributes the field's text starts with.
    pf::Ref<pf::AttributedString> plain(const QString& text) const
    {
        return pf::AttributedString::create(
            text, pf::Ref<pf::Dictionary>(field->text()->attributedString()->attributesAtIndex(0, nullptr)));
    }
    // The field's text becomes `text` and its end mark.
    void setPlainText(const QString& text) const { field->setText(plain(text + QChar(0x0003)).get()); }
    QString plainText() const { return withoutEndMark(field->text()->attributedString()->string()); }

    VXTextBox* textBoxAt(uint64_t offset) const
    {
        return dynamic_cast<VXTextBox*>(
            field->text()->attributedString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr));
    }
    // The box's text without its end mark; empty where no box stands.
    QString textBoxTextAt(uint64_t offset) const
    {
        VXTextBox* box = textBoxAt(offset);
        return box ? withoutEndMark(box->text()->string()) : QString();
    }

    // A character of the field's text, in the field (its origin bottom left).
    pf::Rect characterRect(uint64_t offset) const
    {
        auto rects = field->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 1), true, true);
        const pf::Point origin = field->strikeBox()->box().origin;
        const pf::Rect r = rects->front();
        return pf::makeRect(origin.x + r.origin.x, origin.y + r.origin.y, r.size.width, r.size.height);
    }
    QPoint widgetPoint(pf::Point p) const { return QPoint(int(p.x), int(height - p.y)); }

    // A press released where it was 40 ms later.
    void clickAt(pf::Point p) const
    {
        QWidget* widget = field->nativeWidget();
        const QPoint at = widgetPoint(p);
        QTimer::singleShot(40, widget, [widget, at] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        uitest::settle(0.1);
    }
    // A press that moves by `by` after 30 ms and is released there after
    // 60: a press inside a selection starts the field's own drag.
    void pressAndMove(QPoint press, QPoint by, Qt::KeyboardModifiers held) const
    {
        QWidget* widget = field->nativeWidget();
        QTimer::singleShot(30, widget, [widget, press, by] { QTest::mouseMove(widget, press + by); });
        QTimer::singleShot(60, widget, [widget, press, by, held] {
            QTest::mouseRelease(widget, Qt::LeftButton, held, press + by);
        });
        QTest::mousePress(widget, Qt::LeftButton, held, press);
        uitest::settle(0.1);
    }

    double width;
    double height;
    std::unique_ptr<pf::ui::Window> window;
    VXHooterView* field = nullptr;
};

// The owner of a field in a document's header: it answers the document's
// styles, which tables need.
struct StylesOwner : VXHooterViewOwner {
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override { return styles; }
    VXDocumentStyleEnvironment* styles = nullptr;
};

// A field in a window of its own, owned by the sample's styles and taking
// inline objects and tables, with the headless services recording beeps.
// A fixture calls openField first in its SetUp and stops there if it
// failed (HasFatalFailure).
class SampleStylesFieldTest : public doctest::DocumentTest {
protected:
    void openField(double width, double height, const QString& text)
    {
        uitest::application();
        VXInterfaceServices::setShared(&services_);
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        owner_.styles = document_->documentModel()->styleEnvironment();
        window_ = std::make_unique<FieldWindow>(width, height);
        field_ = window_->field;
        field_->setOwner(&owner_);
        VXHooterViewFlags flags;
        flags.allowNormalInlines = true;
        flags.allowTables = true;
        field_->setFlags(flags);
        window_->setPlainText(text);
    }
    void TearDown() override
    {
        window_.reset();
        VXInterfaceServices::setShared(nullptr);
    }

    // A table of that many rows and columns from the insert table sheet at
    // the selection; its run of the field's text (NotFound where none went in).
    pf::Range insertTable(int rows, int columns) const
    {
        field_->tarsinInsertTable([rows, columns](VXInsertTableSheet& sheet) {
            sheet.rowsAction(rows);
            sheet.columnsAction(columns);
            sheet.insertTable();
        });
        return field_->text()->getTableRangeAtOffset(field_->editor()->selectedRange().location);
    }
    QString fieldText() const { return window_->plainText(); }
    // A point of the field in the widget's pixels (y down), to the nearest.
    QPoint widgetPoint(pf::Point p) const
    {
        return QPoint(int(std::lround(p.x)), int(std::lround(window_->height - p.y)));
    }

    VXHeadlessInterfaceServices services_;
    pf::Ref<VXTarsinDocument> document_;
    StylesOwner owner_;
    std::unique_ptr<FieldWindow> window_;
    VXHooterView* field_ = nullptr;
};

} // namespace hooterviewtest
