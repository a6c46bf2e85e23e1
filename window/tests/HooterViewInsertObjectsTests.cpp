// The rich-text field's larger objects, on Qt's offscreen platform: a table
// from the insert table sheet, a link from the link editor and an equation
// from the equation panel each go in as one step of undo and stay in the
// text the field's owner stores; the actions are offered only where the
// field takes them; a picture or equation in the field opens its edit
// popover, whose changes come back as steps of undo.

#include "window/fields/VXHooterView.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/tests/HooterViewTestWindow.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "palettes/objects/VXImageEditPopover.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A field "abc" with the caret after the "a", in a window of its own, that
// takes inline objects and tables, owned by a header of the sample.
class HooterViewObjects : public hooterviewtest::SampleStylesFieldTest {
protected:
    void SetUp() override
    {
        openField(400, 80, QStringLiteral("abc"));
        if (HasFatalFailure())
            return;
        field_->editor()->setSelectedRange(pf::makeRange(1, 0));
    }
    pf::Object* attributeAt(const QString& key, uint64_t index) const
    {
        return field_->text()->attributedString()->attributeAtIndex(key, index, nullptr);
    }
    pf::Ref<VXDocumentTextRange> locationOf(pf::Range range, VXInlineLocationType kind = kILT_None) const
    {
        pf::Ref<VXDocumentTextRange> at =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), range);
        return kind == kILT_None ? at : at->locationByMakingInline(kind);
    }
    bool canUndo() const { return field_->getUndoManager()->undoManager()->canUndo(); }
    // A step of undo ends with the event that made it.
    void endEvent() const { field_->getUndoManager()->closeAllOpenGroups(); }
    // The field's text as its owner writes it into the package.
    QByteArray packageFormOfText() const
    {
        pf::Ref<pf::MutableAttributedString> text = field_->getText();
        return VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(
            pf::Dictionary::withStringKeys({{"text", pf::Ref<pf::Object>(text.get())}}).get());
    }
};

// A small equation: a PDF of a filled box.
pf::Ref<VXInlineImage> objectsEquation(const QString& source)
{
    QByteArray pdf;
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, 30, 12);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, 30, 12);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(pdf, 2, {30, 12}, source,
                                                                                                     12, 3);
}

// ---- tables

TEST_F(HooterViewObjects, TheSheetsTableGoesInAsOneStepAndCancelInsertsNothing)
{
    EXPECT_TRUE(field_->validateAction(QStringLiteral("tarsinInsertTable:")));
    field_->tarsinInsertTable([](VXInsertTableSheet& sheet) { sheet.cancel(); });
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
    EXPECT_FALSE(canUndo());

    VXTableStyle* offered = nullptr;
    field_->tarsinInsertTable([&](VXInsertTableSheet& sheet) {
        offered = sheet.tableStyle();
        sheet.insertTable();
    });
    EXPECT_TRUE(offered) << "the sheet offers the set's default table style";
    const uint64_t table = field_->editor()->selectedRange().location;
    const pf::Range range = field_->text()->getTableRangeAtOffset(table);
    ASSERT_NE(range.location, pf::NotFound);
    EXPECT_GT(range.length, 0u);
    EXPECT_TRUE(fieldText().startsWith(QLatin1Char('a')));
    EXPECT_TRUE(fieldText().endsWith(QStringLiteral("bc")));
    EXPECT_GT(packageFormOfText().size(), 0);
    EXPECT_EQ(services_.beeps(), 0);
    field_->undo();
    EXPECT_EQ(fieldText(), QStringLiteral("abc")) << "one undo takes the table back";
}

// ---- links

// A link stands in the text as one placeholder per character of its
// display text and one more.
QString objectsLinkPlaceholders(int displayLength) { return QString(displayLength + 1, QChar(VXHyperlinkCharacter)); }

TEST_F(HooterViewObjects, ALinkFromTheEditorCoversTheSelectionAndIsStoredWithTheText)
{
    QString editedText;
    field_->hyperlinkEditor = [&](const VXHyperlink& link, const pf::Dictionary*) {
        editedText = link.displayText()->string();
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(link.displayText(),
                                                                                   QStringLiteral("https://example.org/b"), true, 0);
    };
    field_->editor()->setSelectedRange(pf::makeRange(1, 1));
    EXPECT_TRUE(field_->validateAction(QStringLiteral("tarsinInsertHyperlink:")));
    EXPECT_TRUE(field_->doCommandBySelector(QStringLiteral("tarsinInsertHyperlink:")));
    EXPECT_EQ(editedText, QStringLiteral("b")) << "the editor starts from the selected text";
    EXPECT_EQ(fieldText(), QStringLiteral("a") + objectsLinkPlaceholders(1) + QStringLiteral("c"));
    auto* link = dynamic_cast<VXHyperlink*>(attributeAt(kHyperlinkKey, 1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/b"));
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("b"));
    EXPECT_EQ(getHyperlinkRangeAtOffset(field_->text()->attributedString(), 1), pf::makeRange(1, 2));
    EXPECT_FALSE(attributeAt(kHyperlinkKey, 0));
    EXPECT_FALSE(attributeAt(kHyperlinkKey, 3));
    EXPECT_EQ(field_->editor()->selectedRange(), pf::makeRange(3, 0)) << "the caret after the link";
    EXPECT_TRUE(packageFormOfText().contains("https://example.org/b"));
    EXPECT_EQ(services_.beeps(), 0);
    field_->undo();
    EXPECT_FALSE(attributeAt(kHyperlinkKey, 1)) << "one undo takes the link back";
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
}

TEST_F(HooterViewObjects, AnExistingLinkIsEditedAndRemovedEachAsOneStep)
{
    pf::Ref<VXHyperlink> first = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("link"), nullptr).get(), QStringLiteral("https://example.org/1"), true, 0);
    const pf::Range inserted = field_->insertHyperlinkAtLocation(first.get(), locationOf(pf::makeRange(1, 1)).get());
    ASSERT_EQ(inserted, pf::makeRange(1, 5));
    EXPECT_EQ(fieldText(), QStringLiteral("a") + objectsLinkPlaceholders(4) + QStringLiteral("c"))
        << "the link replaced the range";
    endEvent();
    auto urlAt = [this](uint64_t index) {
        auto* link = dynamic_cast<VXHyperlink*>(attributeAt(kHyperlinkKey, index));
        return link ? link->urlString() : QString();
    };

    field_->hyperlinkEditor = [](const VXHyperlink& link, const pf::Dictionary*) {
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(link.displayText(),
                                                                                   QStringLiteral("https://example.org/2"), true, 0);
    };
    field_->editHyperlinkAtLocation(locationOf(pf::makeRange(2, 0)).get());
    EXPECT_EQ(urlAt(1), QStringLiteral("https://example.org/2"));
    EXPECT_EQ(getHyperlinkRangeAtOffset(field_->text()->attributedString(), 1), pf::makeRange(1, 5));
    endEvent();

    field_->removeHyperlinkAtLocation(locationOf(pf::makeRange(3, 0)).get());
    EXPECT_EQ(fieldText(), QStringLiteral("alinkc")) << "its text stays";
    for (uint64_t i = 0; i < 6; ++i)
        EXPECT_FALSE(attributeAt(kHyperlinkKey, i)) << i;

    field_->undo();
    EXPECT_EQ(urlAt(1), QStringLiteral("https://example.org/2"));
    field_->undo();
    EXPECT_EQ(urlAt(1), QStringLiteral("https://example.org/1"));
    field_->undo();
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
}

TEST_F(HooterViewObjects, ACancelledLinkEditorInsertsNothing)
{
    field_->hyperlinkEditor = [](const VXHyperlink&, const pf::Dictionary*) { return pf::Ref<VXHyperlink>(); };
    field_->tarsinInsertHyperlink();
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
    EXPECT_FALSE(attributeAt(kHyperlinkKey, 1));
    EXPECT_FALSE(canUndo());
}

// ---- equations and the object popover

TEST_F(HooterViewObjects, TheEquationPanelsEquationGoesInAndOpensItsPopover)
{
    QString started;
    double fontSize = 0;
    field_->equationPanelForInsert = [&](VXHooterView& client, const QString& equation, double size) {
        EXPECT_EQ(&client, field_);
        started = equation;
        fontSize = size;
    };
    EXPECT_TRUE(field_->validateAction(QStringLiteral("tarsinInsertEquation:")));
    field_->tarsinInsertEquation();
    EXPECT_EQ(started, QStringLiteral("x+y=z")) << "the sample, with nothing selected";
    EXPECT_GT(fontSize, 0);

    field_->insertEquationForEquationPanel(objectsEquation(QStringLiteral("x+y=z")).get());
    auto* equation = dynamic_cast<VXInlineImage*>(attributeAt(kInlineElementObjectKey, 1));
    ASSERT_TRUE(equation);
    EXPECT_TRUE(equation->isEquation());
    EXPECT_EQ(field_->editor()->selectedRange(), pf::makeRange(1, 1)) << "the equation is selected";
    EXPECT_TRUE(packageFormOfText().contains("%PDF-")) << "the equation's typeset data goes into the package";
    endEvent();

    // The panel's edit replaces the selected equation.
    field_->setEquationForEquationPanel(objectsEquation(QStringLiteral("a=b")).get());
    equation = dynamic_cast<VXInlineImage*>(attributeAt(kInlineElementObjectKey, 1));
    ASSERT_TRUE(equation);
    EXPECT_EQ(equation->equationString(), QStringLiteral("a=b"));
    endEvent();

    window_->window->show();
    uitest::settle(0.1);
    field_->editInlineElementInLocation(locationOf(pf::makeRange(1, 1), kILT_InlineElement).get());
    uitest::settle(0.1);
    auto* popover = dynamic_cast<VXImageEditPopover*>(field_->objectEditPopover());
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->popover() && popover->popover()->isShown());
    EXPECT_FALSE(popover->isAllowedToFloat()) << "a field's object stays in its line";
    popover->width()->setStringValue(QStringLiteral("60"));
    popover->width()->didEndEditing();
    equation = dynamic_cast<VXInlineImage*>(attributeAt(kInlineElementObjectKey, 1));
    ASSERT_TRUE(equation);
    EXPECT_EQ(equation->frameSize().width, 60.0);
    EXPECT_EQ(field_->objectEditPopover(), popover);

    auto equationAt1 = [this] { return dynamic_cast<VXInlineImage*>(attributeAt(kInlineElementObjectKey, 1)); };
    field_->undo();
    ASSERT_TRUE(equationAt1());
    EXPECT_EQ(equationAt1()->frameSize().width, 30.0) << "the popover's change is a step of its own";
    field_->undo();
    ASSERT_TRUE(equationAt1());
    EXPECT_EQ(equationAt1()->equationString(), QStringLiteral("x+y=z"));
    field_->undo();
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
    EXPECT_EQ(services_.beeps(), 0);
    popover->dismiss();
    uitest::settle(0.1);
    EXPECT_FALSE(field_->objectEditPopover()) << "a closed popover is forgotten";

    // A text that took another object's place under an open popover is not
    // written over; the window then closes with the popover open.
    field_->insertEquationForEquationPanel(objectsEquation(QStringLiteral("c=d")).get());
    field_->editInlineElementInLocation(locationOf(pf::makeRange(1, 1), kILT_InlineElement).get());
    uitest::settle(0.1);
    popover = dynamic_cast<VXImageEditPopover*>(field_->objectEditPopover());
    ASSERT_TRUE(popover);
    window_->setPlainText(QStringLiteral("xyz"));
    field_->editor()->setSelectedRange(pf::makeRange(1, 0));
    field_->tarsinInsertTextBox();
    ASSERT_TRUE(dynamic_cast<VXTextBox*>(attributeAt(kInlineElementObjectKey, 1)));
    popover->width()->setStringValue(QStringLiteral("50"));
    popover->width()->didEndEditing();
    EXPECT_TRUE(dynamic_cast<VXTextBox*>(attributeAt(kInlineElementObjectKey, 1))) << "the box stays a box";
}

// Typing, then a change in the popover: one undo takes back the change and
// leaves the typing, the next takes the typing. Nothing but the popover's
// change ends the typing's step here (the offscreen platform runs no idle
// beat).
TEST_F(HooterViewObjects, APopoverChangeRightAfterTypingIsAStepOfItsOwn)
{
    field_->insertEquationForEquationPanel(objectsEquation(QStringLiteral("x+y=z")).get());
    endEvent();
    auto equationAt1 = [this] { return dynamic_cast<VXInlineImage*>(attributeAt(kInlineElementObjectKey, 1)); };
    ASSERT_TRUE(equationAt1());
    const double width = equationAt1()->frameSize().width;
    const QString inserted = fieldText();
    field_->editor()->setSelectedRange(pf::makeRange(field_->text()->length(), 0));
    field_->insertText(QStringLiteral("q"));
    const QString typed = fieldText();
    ASSERT_NE(typed, inserted);

    window_->window->show();
    uitest::settle(0.1);
    field_->editInlineElementInLocation(locationOf(pf::makeRange(1, 1), kILT_InlineElement).get());
    uitest::settle(0.1);
    auto* popover = dynamic_cast<VXImageEditPopover*>(field_->objectEditPopover());
    ASSERT_TRUE(popover);
    popover->width()->setStringValue(QStringLiteral("60"));
    popover->width()->didEndEditing();
    ASSERT_TRUE(equationAt1());
    ASSERT_EQ(equationAt1()->frameSize().width, 60.0);

    field_->undo();
    ASSERT_TRUE(equationAt1());
    EXPECT_EQ(equationAt1()->frameSize().width, width) << "one undo left the popover's change";
    EXPECT_EQ(fieldText(), typed) << "one undo took back the typing before the popover's change too";
    field_->undo();
    EXPECT_EQ(fieldText(), inserted) << "the second undo left the typing";
    ASSERT_TRUE(equationAt1());
    EXPECT_EQ(equationAt1()->frameSize().width, width);
    popover->dismiss();
    uitest::settle(0.1);
}

// Where the field does not take the object, or has no way to ask for it,
// the menu does not offer it and the action only beeps.
struct ObjectsForbiddenCase {
    const char* name;
    const char* action;
    std::function<void(VXHooterView&)> forbid;
};

class HooterViewObjectsForbidden : public HooterViewObjects, public ::testing::WithParamInterface<ObjectsForbiddenCase> {};

TEST_P(HooterViewObjectsForbidden, IsNotOfferedAndOnlyBeeps)
{
    const ObjectsForbiddenCase& c = GetParam();
    field_->hyperlinkEditor = [](const VXHyperlink& link, const pf::Dictionary*) {
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(link.displayText(), QStringLiteral("https://x"),
                                                                                   true, 0);
    };
    bool panelOpened = false;
    field_->equationPanelForInsert = [&](VXHooterView&, const QString&, double) { panelOpened = true; };
    c.forbid(*field_);
    pf::Ref<pf::Object> linkBefore(attributeAt(kHyperlinkKey, 1));
    EXPECT_FALSE(field_->validateAction(QString::fromLatin1(c.action)));
    EXPECT_TRUE(field_->doCommandBySelector(QString::fromLatin1(c.action)));
    EXPECT_EQ(services_.beeps(), 1);
    EXPECT_FALSE(panelOpened);
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));
    EXPECT_EQ(attributeAt(kHyperlinkKey, 1), linkBefore.get());
    EXPECT_FALSE(canUndo());
}

void objectsNoInlines(VXHooterView& field)
{
    VXHooterViewFlags flags = field.flags();
    flags.allowNormalInlines = false;
    field.setFlags(flags);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, HooterViewObjectsForbidden,
    ::testing::Values(ObjectsForbiddenCase{"TableWithoutTables", "tarsinInsertTable:",
                                           [](VXHooterView& field) {
                                               VXHooterViewFlags flags = field.flags();
                                               flags.allowTables = false;
                                               field.setFlags(flags);
                                           }},
                      ObjectsForbiddenCase{"TableWithoutInlines", "tarsinInsertTable:", objectsNoInlines},
                      ObjectsForbiddenCase{"TableWithoutStyles", "tarsinInsertTable:",
                                           [](VXHooterView& field) { field.setOwner(nullptr); }},
                      ObjectsForbiddenCase{"LinkWithoutInlines", "tarsinInsertHyperlink:", objectsNoInlines},
                      ObjectsForbiddenCase{"LinkWithoutAnEditor", "tarsinInsertHyperlink:",
                                           [](VXHooterView& field) { field.hyperlinkEditor = nullptr; }},
                      ObjectsForbiddenCase{"LinkOverALink", "tarsinInsertHyperlink:",
                                           [](VXHooterView& field) {
                                               pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                                                   pf::AttributedString::create(QStringLiteral("b"), nullptr).get(),
                                                   QStringLiteral("https://old"), true, 0);
                                               pf::Ref<pf::MutableAttributedString> text = field.getText();
                                               text->addAttributeValueRange(kHyperlinkKey, link, pf::makeRange(1, 1));
                                               field.setText(text.get());
                                               field.editor()->setSelectedRange(pf::makeRange(1, 1));
                                           }},
                      ObjectsForbiddenCase{"EquationWithoutInlines", "tarsinInsertEquation:", objectsNoInlines},
                      ObjectsForbiddenCase{"EquationWithoutAPanel", "tarsinInsertEquation:",
                                           [](VXHooterView& field) { field.equationPanelForInsert = nullptr; }}),
    [](const ::testing::TestParamInfo<ObjectsForbiddenCase>& info) { return info.param.name; });

} // namespace
