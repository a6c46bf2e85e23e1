// The header and footer editor's set-up, its geometry, its text and height,
// and what it answers the field and the ruler; the drawing is in
// VXHooterTextEditorViewDrawing.cpp, the mouse and keys in
// VXHooterTextEditorViewEvents.cpp.

#include "window/fields/VXHooterTextEditorView.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXTabWell.h"
#include "window/fields/VXHooterView.h"

#include "pf/ui/Application.h"

#include <algorithm>
#include <cmath>

namespace {

// Narrowing to float first absorbs tiny errors in the double: 36.49999999 becomes 36.5 and rounds
// to 37. Halves round away from zero.
double roundedToPoint(double value) { return std::round(float(value)); }

} // namespace

VXHooterTextEditorView::VXHooterTextEditorView(const pf::Rect& frame) : pf::ui::View(frame)
{
    // The view tree owns the ruler and the field; the pointers kept here are for access. Their
    // first frames are provisional, since positionElements replaces them.
    auto ruler = std::make_unique<VXMarginRulerView>(pf::makeRect(0, 0, frame.size.width, RulerHeight));
    ruler_ = static_cast<VXMarginRulerView*>(addSubview(std::move(ruler)));
    ruler_->setRulerAppearance(1);
    ruler_->setEnabled(true);
    ruler_->setRulerDelegate(this);
    auto field = std::make_unique<VXHooterView>(pf::makeRect(0, 0, 100, 20));
    hooterView_ = static_cast<VXHooterView*>(addSubview(std::move(field)));
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = false;
    flags.allowEditingParagraphAttributes = true;
    flags.allowNormalInlines = true;
    flags.allowAutotitles = true;
    flags.allowTables = true;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = true;
    flags.tabMovesToNextField = false;
    flags.singleLine = false;
    hooterView_->setFlags(flags);
    // Without margins the text fills exactly the box that hooterRect computes.
    hooterView_->setHorizontalMarginVerticalMargin(0, 0);
    // The field does not choose its own frame: its text changes arrive in hooterViewTextDidChange,
    // and positionElements then sets the new box.
    hooterView_->setUsesFixedFrame(true);
    hooterView_->setClearsBackground(false);
    hooterView_->setEnabled(true);
    hooterView_->setOwner(this);
    measure_.setType(1);
    // Must follow the set-up of the ruler and the field, both of which it places.
    resizeToFitPage();
}

VXHooterTextEditorView::~VXHooterTextEditorView()
{
    // The owner is cleared first, so nothing the field reports while being disabled reaches a view
    // under destruction.
    hooterView_->setOwner(nullptr);
    hooterView_->setEnabled(false);
}

void VXHooterTextEditorView::setTabWell(VXTabWell* well)
{
    // The old well is released before the new one is connected, so it no longer points at this
    // ruler. Passing null only disconnects.
    if (tabWell_)
        tabWell_->setDelegate(nullptr);
    tabWell_ = well;
    if (!tabWell_)
        return;
    tabWell_->setDelegate(ruler_);
    // The remembered type carries over from an earlier well, or from a time without one.
    tabWell_->setSelectedTabType(defaultTabType_);
}

int32_t VXHooterTextEditorView::defaultTabTypeForMarginRuler(VXMarginRulerView&)
{
    // While there is a well its selection decides; the stored type is the fallback.
    return tabWell_ ? tabWell_->selectedTabType() : defaultTabType_;
}

void VXHooterTextEditorView::setDefaultTabForMarginRuler(int32_t type, VXMarginRulerView&)
{
    defaultTabType_ = type;
    if (tabWell_)
        tabWell_->setSelectedTabType(type);
}

// ---- the page and the text

void VXHooterTextEditorView::setIsHeaderPageSizeMarginsInnerSideOnLeft(bool isHeader, pf::Size pageSize,
                                                                       VXPageMargins margins, bool innerSideOnLeft)
{
    // All four values are stored before the resize, because every rectangle below is computed from
    // them.
    isHeader_ = isHeader;
    pageSize_ = pageSize;
    margins_ = margins;
    innerSideOnLeft_ = innerSideOnLeft;
    // A header's band hangs from the top margin, a footer's stands on the
    // bottom one.
    measure_.setAlignToStart(!isHeader);
    resizeToFitPage();
}

void VXHooterTextEditorView::setHooterTextHooterHeightAutoHeight(const pf::AttributedString* text, double height,
                                                                 bool autoHeight)
{
    // The box takes its place first: the text is then laid out once, in it.
    hooterHeight_ = roundedToPoint(height);
    // The height is kept as given, even above the page's limit; effectiveHooterHeight applies the
    // limit when the box is laid out.
    autoHeight_ = autoHeight;
    resizeToFitPage();
    hooterView_->setText(text);
    // Adjusted again after the text is set, since the ruler shows the attributes of the text.
    ruler_->adjust();
}

pf::Ref<pf::AttributedString> VXHooterTextEditorView::hooterText() const
{
    pf::Ref<pf::MutableAttributedString> text = hooterView_->getText();
    // Spelling marks are an aid of the editor and must not end up in the saved text.
    return attributedStringByRemovingSpellingMarks(text.get());
}

double VXHooterTextEditorView::fittingHeight() const { return hooterView_->textHeight(); }

void VXHooterTextEditorView::activate()
{
    // The field has to be enabled before it can take the keyboard focus.
    hooterView_->setEnabled(true);
    hooterView_->makeFirstResponder();
}

void VXHooterTextEditorView::deactivate() { hooterView_->setEnabled(false); }

// ---- geometry

// The left margin of the page shown.
double VXHooterTextEditorView::leftMargin() const
{
    return innerSideOnLeft_ ? margins_.innerOrLeft : margins_.outerOrRight;
}

double VXHooterTextEditorView::maxHooterHeight() const
{
    // A third of the height between the margins: a page 792 high with margins of 72 gives 648 / 3
    // = 216. Margins larger than the page make this negative, so the rectangles clamp it to 0.
    return roundedToPoint((pageSize_.height - margins_.top - margins_.bottom) / 3);
}

// The stored height is left alone: 300 shows as 216 on that page and comes back in full on a
// taller one.
double VXHooterTextEditorView::effectiveHooterHeight() const { return std::min(maxHooterHeight(), hooterHeight_); }

pf::Rect VXHooterTextEditorView::pageRect() const
{
    const double margin = isHeader_ ? margins_.top : margins_.bottom;
    // Only a strip of the page is shown, enough for the tallest box, its margin and 20 more: 216 +
    // 72 + 20 = 308, so the strip spans 9 to 317.
    return pf::makeRect(40, 9, pageSize_.width, std::max(0.0, maxHooterHeight()) + margin + 20);
}

pf::Rect VXHooterTextEditorView::hooterRect() const
{
    const pf::Rect page = pageRect();
    const double height = std::max(0.0, effectiveHooterHeight());
    const double width = std::max(0.0, pageSize_.width - margins_.innerOrLeft - margins_.outerOrRight);
    // A header hangs from the strip's top: 317 - 72 - 36 = 209 for a height of 36. A footer stands
    // at 9 + 72 = 81 whatever its height, so it grows upwards.
    const double y = isHeader_ ? pf::maxY(page) - margins_.top - height : page.origin.y + margins_.bottom;
    return pf::makeRect(page.origin.x + leftMargin(), y, width, height);
}

pf::Rect VXHooterTextEditorView::outerFrame() const
{
    const pf::Rect page = pageRect();
    const double x = page.origin.x - 11;
    // The strip with space around it: for a page 612 wide, x runs from 29 to 670, and the height
    // is 317 + 36 = 353.
    return pf::makeRect(x, 0, pf::maxX(page) + 18 - x, pf::maxY(page) + 36);
}

pf::Rect VXHooterTextEditorView::rulerFrame() const
{
    const pf::Rect outer = outerFrame();
    return pf::makeRect(outer.origin.x, pf::maxY(outer) - RulerHeight, outer.size.width, RulerHeight);
}

pf::Rect VXHooterTextEditorView::innerFrame() const
{
    const pf::Rect outer = outerFrame();
    // The origin stays, so the 29 comes off the top, where the ruler lies: 353 becomes 324.
    return pf::makeRect(outer.origin.x, outer.origin.y, outer.size.width, outer.size.height - 29);
}

// Derives all positions afresh from the page, margins and height, so it must run after a change to
// any of them.
void VXHooterTextEditorView::positionElements()
{
    ruler_->setFrame(rulerFrame());
    const pf::Rect box = hooterRect();
    // The field gets whole coordinates, while the border line and the measure keep the exact box.
    hooterView_->setFrame(pf::integralRect(box));
    // The line lies half a point outside the box on the side of the page's text: 208.5 under a
    // header that starts at 209, 117.5 over a footer that ends at 117.
    const double y = isHeader_ ? box.origin.y - 0.5 : pf::maxY(box) + 0.5;
    border_.setStartLengthPrefixLengthSuffixLength({box.origin.x, y}, box.size.width, 0, 0);
    const pf::Rect page = pageRect();
    measure_.setFramePageLength(pf::makeRect(outerFrame().origin.x - MeasureOffset, page.origin.y, MeasureWidth,
                                             page.size.height),
                                page.size.height);
    if (isHeader_)
        measure_.setStartMarginEndMargin(0, margins_.top);
    else
        measure_.setStartMarginEndMargin(margins_.bottom, 0);
    // The measure shows the limited height, the same one the box is drawn with.
    measure_.setFirstMeasureSecondMeasureEffectiveLimit(effectiveHooterHeight(), 0, 0);
    invalidateCursorMap();
    ruler_->adjust();
    setNeedsDisplay();
}

void VXHooterTextEditorView::resizeToFitPage()
{
    const pf::Rect outer = outerFrame();
    const pf::Rect frame = this->frame();
    // The size is taken from the outer frame's far corner, as that frame does not start at x 0.
    // Changing only the box's height leaves the size equal, and the elements must still be moved,
    // hence the direct call.
    if (frame.size.width == pf::maxX(outer) && frame.size.height == pf::maxY(outer))
        positionElements();
    else
        setFrame(pf::makeRect(frame.origin.x, frame.origin.y, pf::maxX(outer), pf::maxY(outer)));
}

// ---- height

void VXHooterTextEditorView::setHeightAutoHeight(double height, bool autoHeight)
{
    // The view's size depends on the tallest possible box and not on this height, so placing the
    // elements again is enough.
    hooterHeight_ = std::max(0.0, height);
    autoHeight_ = autoHeight;
    positionElements();
}

// ---- the measure's owner

void VXHooterTextEditorView::deselectAllButMe(VXPageWidgetMeasure&)
{
    // The border line gives up its selection when the measure takes it.
    border_.setSelected(false);
    setNeedsDisplay();
}

// A height from the measure is the user's own: no longer automatic.
void VXHooterTextEditorView::setFirstMeasureValueSecondMeasureValueForMeasure(double first, double,
                                                                             VXPageWidgetMeasure&)
{
    // The second value is not used: this editor has a single height.
    setHeightAutoHeight(std::max(0.0, first), false);
}

// ---- the field's owner

// The box grows with its text, and shrinks with it only while the height
// is automatic.
void VXHooterTextEditorView::hooterViewTextDidChange(VXHooterView&)
{
    const double height = fittingHeight();
    if (height == hooterHeight_)
        return;
    // With a height of 40, text needing 52 raises it to 52 and makes it automatic, even if it was
    // fixed. Text needing 30 lowers it only if it was already automatic.
    if (height > hooterHeight_ || autoHeight_)
        setHeightAutoHeight(height, true);
}

void VXHooterTextEditorView::hooterViewAdjustUI(VXHooterView&) { ruler_->adjust(); }

VXDocumentStyleEnvironment* VXHooterTextEditorView::hooterViewStyleEnvironment(VXHooterView&)
{
    return owner_ ? owner_->styleEnvironment() : nullptr;
}

const VXAutotitleConfiguration* VXHooterTextEditorView::autotitleConfigurationForHooterView(VXHooterView&)
{
    return owner_ ? owner_->autotitleConfigurationForHooterTextEditorView(*this) : nullptr;
}

// ---- the ruler's questions

VXParagraphAttributesUIClient* VXHooterTextEditorView::getParagraphAttributesEditor()
{
    // There is no editor while the field is not being edited; the ruler then gets null, as it does
    // when the attributes editor is of another type.
    VXTextEditor* editor = hooterView_->editor();
    return editor ? dynamic_cast<VXParagraphAttributesUIClient*>(editor->attributesEditorForKey(VXParagraphAttributesEditorKey))
                  : nullptr;
}

VXListAttributesUIClient* VXHooterTextEditorView::getListAttributesEditor()
{
    VXTextEditor* editor = hooterView_->editor();
    return editor ? dynamic_cast<VXListAttributesUIClient*>(editor->attributesEditorForKey(VXListAttributesEditorKey))
                  : nullptr;
}

pf::ui::View* VXHooterTextEditorView::getRulerOverlayTargetAndRect(pf::Rect* rect)
{
    // The rectangle is optional. It leaves out the ruler's band, so the overlay covers just the
    // page area of this view.
    if (rect)
        *rect = innerFrame();
    return this;
}
