/*
 * Keeps an expression tree and derives from it, on demand, first the display string and then the
 * line layout, caching both. Readers go through attributedStringRepresentation() and layout(),
 * which rebuild whatever is missing; setters that alter the look drop both caches through
 * invalidateRendering(). The layout measures its text by calling back into runWidths(), so it
 * depends on the current font size as well as on the string. Positions pass between layout
 * coordinates, with y downwards, and view coordinates, with y upwards, by way of layoutOrigin().
 */
#include "find-ui/regex-editor/VXRegexEditor.h"

#include "find/editing/VXRegexDisplayString.h"
#include "find/editing/VXRegexInlineGlypher.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Appearance.h"
#include "pf/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kRegexEditorTokenUnit = 0xF701;
const QString kRegexEditorCustomInlineKey = QStringLiteral("custom-inline");
const QString kRegexEditorFontFamily = QStringLiteral("DejaVu Sans,sans-serif");

} // namespace

// Starts with an empty group rather than none: the display string is built by dereferencing regex_
// without a check, so it must never be null.
VXRegexEditor::VXRegexEditor(const pf::Rect& frame)
    : View(frame), regex_(VXRegexGroup::groupWithElements({})),
      undoManager_(VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(this, false))
{
    // Text without a strong character reads as the interface does.
    defaultRightToLeft_ = pf::ui::Appearance::interfaceIsRTL();
    registerForDraggedTypes({kVXRegexXMLType, kVXRegexGroupOffsetType, kVXRegexPlainStringType});
    clearAllAttributes(false);
    setCursor(pf::ui::Cursor::IBeam);
    elementEditorRunner_ = panelElementEditorRunner();
}

VXRegexEditor::~VXRegexEditor()
{
    // Undo records hold this editor: none may outlive it.
    undoManager_->undoManager()->removeAllActions();
}

void VXRegexEditor::setRegex(const pf::Ref<VXRegexGroup>& regex)
{
    if (regex_->isEqual(regex.get()))
        return;
    // A count and not a flag, so that a block set further out still holds after the decrement
    // below.
    ++blockSelectionChangeNotifications_;
    // Done while the old tree is still in place: 0 is valid in both texts, whereas an old offset
    // of 12 could lie past the end of a shorter new one.
    setSelectionRange(pf::makeRange(0, 0));
    changeRegexNotify(regex, false);
    --blockSelectionChangeNotifications_;
}

void VXRegexEditor::setSingleLine(bool singleLine)
{
    if (singleLine_ == singleLine)
        return;
    singleLine_ = singleLine;
    invalidateRendering();
}

void VXRegexEditor::setDefaultRightToLeft(bool rightToLeft)
{
    if (defaultRightToLeft_ == rightToLeft)
        return;
    defaultRightToLeft_ = rightToLeft;
    invalidateRendering();
}

void VXRegexEditor::setFontSize(double size)
{
    if (fontSize_ == size)
        return;
    fontSize_ = size;
    invalidateRendering();
}

void VXRegexEditor::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // By now enabled_ is false, so acceptsFirstResponder() already refuses while the focus is
    // given up.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
    firstResponderAcceptanceChanged();
    setNeedsDisplay();
}

VXAutotitleConfiguration* VXRegexEditor::autotitleConfiguration()
{
    return delegate_ ? delegate_->autotitleConfigurationForRegexEditor(this) : nullptr;
}

VXNoteStreamContainer* VXRegexEditor::noteStreamContainer()
{
    return delegate_ ? delegate_->noteStreamContainerForRegexEditor(this) : nullptr;
}

void VXRegexEditor::invalidateRendering()
{
    // References handed out earlier by attributedStringRepresentation() and layout() are dead
    // after this; fetch them again.
    cachedDisplay_ = nullptr;
    cachedLayout_.reset();
    setNeedsDisplay();
}

const pf::AttributedString& VXRegexEditor::attributedStringRepresentation() const
{
    if (!cachedDisplay_) {
        int64_t capturingGroupIndex = 0;
        pf::Ref<pf::AttributedString> display = regexDisplayString(*regex_, true, &capturingGroupIndex);
        cachedDisplay_ = display->mutableCopy();
        // Keeps the length at 1 or more, so that lastCaretOffset(), an unsigned length less one,
        // cannot wrap. "abc" has length 4 and caret offsets 0 to 3.
        cachedDisplay_->appendStringWithAttributes(QString(QChar(0x0003)), nullptr);
    }
    return *cachedDisplay_;
}

int32_t VXRegexEditor::regexInlineTypeAtOffset(uint64_t offset) const
{
    const pf::AttributedString& display = attributedStringRepresentation();
    // The bound is tested before the unit is read. The unit alone does not make a token: without a
    // glypher in its attribute the answer is still -1.
    if (offset >= display.length() || display.string().at(qsizetype(offset)).unicode() != kRegexEditorTokenUnit)
        return -1;
    auto* glypher = dynamic_cast<VXRegexInlineGlypher*>(
        display.attributeAtIndex(kRegexEditorCustomInlineKey, offset, nullptr));
    return glypher ? glypher->type() : -1;
}

std::vector<double> VXRegexEditor::runWidths(const QString& run, bool rightToLeft) const
{
    // Set as the drawing sets it, so that letters join as they will be drawn.
    const pf::TextLabel label = runLabel(run, rightToLeft, fontSize_);
    // The label holds the run between its two direction marks.
    const std::vector<double> advances = label.unitAdvances();
    // One advance per unit of the run: "abc" is measured as five units, and dropping the two marks
    // leaves three.
    return std::vector<double>(advances.begin() + 1, advances.end() - 1);
}

pf::TextLabel VXRegexEditor::runLabel(const QString& run, bool rightToLeft, double fontSize)
{
    // The run is already in one direction: an override keeps the text
    // system from reordering it again, as the layout placed it.
    pf::TextLabel::Run style;
    style.family = kRegexEditorFontFamily;
    style.size = fontSize;
    pf::TextLabel::Layout layout;
    layout.rtl = rightToLeft;
    const QChar override(rightToLeft ? 0x202E : 0x202D);
    return pf::TextLabel(override + run + QChar(0x202C), {style}, layout);
}

const VXRegexEditorLayout& VXRegexEditor::layout() const
{
    if (!cachedLayout_) {
        // The lower bound of 1 keeps a very narrow view from passing a negative width, or the 0
        // that single-line mode passes. A view 100 wide with margins of 3 gives 94.
        const double frameWidth = singleLine_ ? 0 : std::max(1.0, bounds().size.width - 2 * horizontalMargin_);
        cachedLayout_ = std::make_unique<VXRegexEditorLayout>(
            attributedStringRepresentation(), frameWidth, defaultRightToLeft_, lineSpacing_,
            [this](const QString& run, bool rightToLeft) { return runWidths(run, rightToLeft); });
    }
    return *cachedLayout_;
}

pf::Point VXRegexEditor::layoutOrigin() const
{
    // One line stands centred in the height; more lines start at the top.
    if (singleLine_)
        return pf::Point{horizontalMargin_, std::round((bounds().size.height - layout().height()) / 2)};
    return pf::Point{horizontalMargin_, verticalMargin_};
}

pf::Rect VXRegexEditor::viewRectForLayoutRect(const pf::Rect& rect) const
{
    const pf::Point origin = layoutOrigin();
    // The rectangle's lower edge becomes its origin: in a view 50 high with the layout at 2, a
    // line at y 0 and 20 high lands at 50 - 22 = 28.
    return pf::makeRect(origin.x + rect.origin.x,
                        bounds().size.height - (origin.y + rect.origin.y + rect.size.height), rect.size.width,
                        rect.size.height);
}

VXCharacterEdge VXRegexEditor::hitTestView(pf::Point point) const
{
    const pf::Point origin = layoutOrigin();
    // The same flip backwards, for a point: y 40 in a view 50 high, with the layout at 2, is 8
    // down the layout. Points outside the text are passed on unclamped.
    return layout().hitTest(pf::Point{point.x - origin.x, bounds().size.height - point.y - origin.y});
}
