// The preview's content, its layout in one frame, its drawing and what it
// answers the selection, the marked text and the paragraph palette.

#include "window/views/VXTarsinPreviewView.h"

#include "window/pages/VXPageEditorView.h"

#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/strings/VXStringAdditions.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/editing/VXString.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

const QString kPreviewSampleText = QStringLiteral("Duze Was Here!");
const QString kPreviewParagraphStyleName = QStringLiteral("previewStyle");
constexpr int32_t kPreviewBackgroundColour = 28;
constexpr int32_t kPreviewFrameColour = 27;

} // namespace

// The order matters: the text gets its attributes before the first layout reads them, and the
// selection and marked text are made once there is a layout for them to ask about.
VXTarsinPreviewView::VXTarsinPreviewView(const pf::Rect& frame)
    : View(frame),
      characterStyle_(VXCharacterStyle::defaultCharacterStyle()),
      paragraphStyle_(VXParagraphStyle::initWithParagraphStyleName(kPreviewParagraphStyleName)),
      paragraphDirection_(VXTarsinDocumentSetup::defaultDocumentSetup()->bindingDirection()),
      text_(pf::MutableAttributedString::create(kPreviewSampleText + eotString()))
{
    // The wrapper reads text_ itself. setText therefore changes the characters in place and never
    // puts another string object there, or the selection would go on reading the old one.
    stringModel_ = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
        text_.get(), nullptr, false, false);
    synchTextWithCurrentAttributes();
    flowText();
    selection_ = VXSelection::initWithOwner(this);
    markedText_ = VXMarkedText::initWithOwner(this);
    editorView_ = pf::make<VXPageEditorView>(this);
    setCursor(pf::ui::Cursor::IBeam);
}

VXTarsinPreviewView::~VXTarsinPreviewView()
{
    // The selection and the editor view hold a way back to this view and are counted references,
    // so another holder could keep them longer. The blinker stops first, while the selection still
    // has its owner.
    selection_->killBlinker();
    selection_->setOwner(nullptr);
    editorView_->detach();
}

void VXTarsinPreviewView::awakeFromNib() { selection_->setIsWorking(true); }

// ---- content

QString VXTarsinPreviewView::getText() const
{
    const QString all = text_->string();
    // Dropping one character is right only because the string always ends with the end-of-text
    // character. The first sample has 14 visible characters and a length of 15.
    return all.left(all.size() - 1);
}

// Replaces everything, the old end-of-text character included, so a new one is appended. A
// selection that still fits is kept: after "Hi" the length is 3, so a caret at 2 stays and one at
// 10 goes back to 0.
void VXTarsinPreviewView::setText(const QString& text)
{
    text_->replaceCharactersInRangeWithString(pf::makeRange(0, text_->length()), text + eotString());
    synchTextWithCurrentAttributes();
    // The old offsets may lie past the new text.
    if (selection_->higherOffset() >= text_->length())
        selection_->setCaretLeadingEdge(0, true);
    recalcText();
}

void VXTarsinPreviewView::setCharacterStyleVariation(VXCharacterStyle* style, int32_t variation)
{
    // A null style is accepted; its key is then left out of the attributes.
    characterStyle_ = pf::Ref<VXCharacterStyle>(style);
    characterStyleVariation_ = variation;
    synchTextWithCurrentAttributes();
    recalcText();
}

void VXTarsinPreviewView::setParagraphStyle(VXParagraphStyle* style)
{
    // There is no test for the same style, so a caller who changed an attribute inside the shared
    // style can pass it again to have the preview laid out anew.
    paragraphStyle_ = pf::Ref<VXParagraphStyle>(style);
    synchTextWithCurrentAttributes();
    recalcText();
}

uint32_t VXTarsinPreviewView::direction() const
{
    return paragraphDirection_ ? uint32_t(paragraphDirection_->value()) : 0;
}

void VXTarsinPreviewView::setDirection(uint32_t value)
{
    VXParagraphDirection* shared = VXParagraphDirection::paragraphDirectionWithValue(int32_t(value));
    // An unknown value is ignored. The test for no change compares pointers, so it relies on the
    // lookup giving the same object for the same value; a different object would only cost another
    // layout.
    if (!shared || shared == paragraphDirection_.get())
        return;
    paragraphDirection_ = pf::Ref<VXParagraphDirection>(shared);
    synchTextWithCurrentAttributes();
    recalcText();
}

uint32_t VXTarsinPreviewView::alignment() const
{
    // The alignment has no field of its own but is read from the paragraph style. Without a style,
    // or without an alignment in it, the answer is 0.
    auto* current = paragraphStyle_ ? pf::as<VXParagraphAlignment>(paragraphStyle_->attributeForKey(xml_alignment))
                                    : nullptr;
    return current ? uint32_t(current->value()) : 0;
}

void VXTarsinPreviewView::setAlignment(uint32_t value)
{
    VXParagraphAlignment* shared = VXParagraphAlignment::alignmentWithValue(int32_t(value));
    if (!shared || !paragraphStyle_ || paragraphStyle_->attributeForKey(xml_alignment) == shared)
        return;
    // Writes into the style object itself, so everyone who shares the style sees the new
    // alignment. Without a paragraph style the method has already returned, as there is nowhere to
    // keep the value.
    paragraphStyle_->setAttributeForKey(shared, xml_alignment);
    synchTextWithCurrentAttributes();
    recalcText();
}

// Only changes the attributes; the caller must lay the text out afterwards, or the old strike
// stays on screen. The variation is set even without a character style, while the other three keys
// are left out when their object is null.
void VXTarsinPreviewView::synchTextWithCurrentAttributes()
{
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    if (characterStyle_)
        attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle_), kCharacterStyleKey);
    attributes->setObjectForKey(
        pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(characterStyleVariation_)),
        kCharacterStyleVariationKey);
    if (paragraphDirection_)
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphDirection_), xml_direction);
    if (paragraphStyle_)
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle_), xml_paragraph_style);
    text_->setAttributesRange(attributes, pf::makeRange(0, text_->length()));
}

// ---- geometry and layout

pf::Rect VXTarsinPreviewView::getTextBounds() const
{
    // With bounds of 200 by 50 and the margins of 10 and 4, the text bounds start at (10, 4) and
    // measure 180 by 42.
    return pf::insetRect(bounds(), horizontalMargin_, verticalMargin_);
}

pf::Point VXTarsinPreviewView::pixelToLocalPixel(pf::Point point) const
{
    // From view coordinates to those of the laid-out text: (10, 4) becomes (0, 0).
    // contentTransform goes the other way, so the two must keep using the same margins.
    return {point.x - horizontalMargin_, point.y - verticalMargin_};
}

VXAffineTransform VXTarsinPreviewView::contentTransform() const
{
    VXAffineTransform transform;
    transform.tx = horizontalMargin_;
    transform.ty = verticalMargin_;
    return transform;
}

void VXTarsinPreviewView::flowText()
{
    // The old strike and accessor are dropped together, because the accessor belongs to the old
    // layout; it is made again when next asked for. This method does not ask for a redraw, which
    // is why the setters call recalcText.
    ++layoutGeneration_;
    strike_ = nullptr;
    accessor_ = nullptr;
    const pf::Rect textBounds = getTextBounds();
    VXFrameTextLayout layout;
    layout.text = text_.get();
    // Only the width is passed on. Text taller than the bounds runs out at the bottom and is
    // clipped in drawRect: with 42 points of height and a strike of 60, the shift below is -18,
    // which still puts the first line at the top.
    layout.frameWidth = textBounds.size.width;
    layout.variableProvider = this;
    strike_ = VXSingleFrameLayoutEngine::
        layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
            layout);
    // y grows upwards: the first line goes to the top of the text bounds.
    if (strike_)
        strike_->translate(0, textBounds.size.height - strike_->advance().height);
}

void VXTarsinPreviewView::recalcText()
{
    flowText();
    setNeedsDisplay();
}

// ---- drawing

void VXTarsinPreviewView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const uint32_t colourFlags = dark ? VXInterfaceColorDark : 0;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kPreviewBackgroundColour, colourFlags));
    context.fillRect(bounds());
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(kPreviewFrameColour, colourFlags));
    context.setLineWidth(1);
    // Half a point inwards, the line one point wide covers exactly the outermost point of the
    // view; on the edge itself, half of it would be cut off.
    context.addRect(pf::insetRect(bounds(), 0.5, 0.5));
    context.strokePath();

    const pf::Rect textBounds = getTextBounds();
    const pf::Rect local = pf::makeRect(0, 0, textBounds.size.width, textBounds.size.height);
    context.saveGState();
    // From here to restoreGState the origin is the corner of the text bounds, the coordinates the
    // strike is laid out in.
    context.translate(textBounds.origin.x, textBounds.origin.y);
    context.clipToRect(local);
    uint32_t options = BaseRenderOptions;
    if (dark)
        options |= RenderDark;
    if (isFirstResponder())
        options |= RenderFocused;
    if (strike_)
        strike_->drawStrikeBackground(&context, local, options, nullptr);
    // Highlights go over the strike's background but under its glyphs, so the text stays readable;
    // the selection's foreground comes after the glyphs.
    selection_->drawBackgroundForContainerContextRenderOptions(this, &context, options);
    markedText_->drawBackgroundForContainerContextRenderOptions(this, &context, options);
    if (strike_)
        strike_->drawStrike(&context, local, options, nullptr);
    selection_->drawForegroundForContainerContextRenderOptions(this, &context, SelectionForegroundRenderOptions);
    context.restoreGState();

    // The graphics state is restored by now, so handlers draw in view coordinates and may draw
    // over the margins.
    for (VXExtraDrawingHandler* handler : extraDrawingHandlers_)
        handler->extraDrawingHandlerDrawInContextDarkMode(&context, dark);
}

void VXTarsinPreviewView::setExtraDrawingHandler(VXExtraDrawingHandler* handler)
{
    // Null is ignored. The list holds plain pointers, so a handler must be removed before it is
    // destroyed; one added twice is drawn twice and needs two removals.
    if (handler)
        extraDrawingHandlers_.push_back(handler);
}

void VXTarsinPreviewView::removeExtraDrwingHandler(VXExtraDrawingHandler* handler)
{
    const auto it = std::find(extraDrawingHandlers_.begin(), extraDrawingHandlers_.end(), handler);
    if (it == extraDrawingHandlers_.end()) {
        qWarning("removeExtraDrwingHandle: handler didn't register");
        return;
    }
    extraDrawingHandlers_.erase(it);
}

void VXTarsinPreviewView::refreshExtraDrawingInRect(pf::Rect rect) { setNeedsDisplayInRect(rect); }

// ---- the text as the selection reads it

QString VXTarsinPreviewView::getString() const { return text_->string(); }
// Counts the end-of-text character too, so it is one more than the length of getText().
uint64_t VXTarsinPreviewView::length() const { return text_->length(); }
char16_t VXTarsinPreviewView::getCharacterAtIndex(uint64_t index) const
{
    return index < length() ? char16_t(text_->characterAtIndex(index).unicode()) : 0;
}
QString VXTarsinPreviewView::substringWithRange(pf::Range range) const
{
    if (range.location >= length())
        return {};
    // The length is cut by subtraction, so a huge range.length cannot overflow: from location 10
    // in a text of length 15, at most 5 characters come back.
    return text_->substringWithRange(pf::makeRange(range.location, std::min(range.length, length() - range.location)));
}

// The whole text is one paragraph.
pf::Range VXTarsinPreviewView::getParagraphRangeAtOffset(uint64_t) const
{
    // Leaves out the end-of-text character. The subtraction relies on the text never being wholly
    // empty, as the unsigned length would wrap.
    return pf::makeRange(0, length() - 1);
}

// Words are not looked for: the answer is an empty range at the start for every offset.
pf::Range VXTarsinPreviewView::getWordRangeAtOffset(uint64_t) const { return pf::makeRange(0, 0); }

// The caret never passes the end-of-text character.
VXCharacterEdge VXTarsinPreviewView::quantizeCharacterEdgeDontTrailParagraphEnd(VXCharacterEdge edge, bool) const
{
    // With a length of 15, an edge at 15 or beyond is brought back to 14, the place before the
    // end-of-text character; smaller offsets pass unchanged.
    if (edge.offset >= length() && length() > 0)
        return VXCharacterEdgeMake(length() - 1, true);
    return edge;
}

VXString* VXTarsinPreviewView::stringModelForSelection(VXSelection*) { return stringModel_.get(); }

VXTextFrameAccessor* VXTarsinPreviewView::textFrameAccessorForSelection(VXSelection*)
{
    // The plain pointer stays valid because accessor_ keeps the object, but only until the next
    // flowText lets it go.
    return getParagraphTextFrameAccessor().get();
}

pf::Ref<VXTextFrameAccessor> VXTarsinPreviewView::getParagraphTextFrameAccessor()
{
    // Made on first use and shared until the next layout. The view passes itself as the strike
    // container, so the accessor's questions come back to the methods below.
    if (!accessor_)
        accessor_ = VXTextFrameAccessorImp::
            initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
                this, contentTransform(), editorView_.get(), nullptr, VXAffineTransform{});
    return accessor_;
}

void VXTarsinPreviewView::selectionOwnerRefreshRenderingInRange(VXEdgedRange) { setNeedsDisplay(); }

void VXTarsinPreviewView::markedTextOwnerRefreshRenderingInRange(pf::Range) { setNeedsDisplay(); }

// ---- the strike container over the laid-out text

VXCharacterEdge VXTarsinPreviewView::hitTestContainerPoint(pf::Point point) const
{
    // The point is already in the coordinates of the laid-out text, unlike in
    // hitTestContainerAdjustForClick, which takes a view point and removes the margins first.
    return strike_ ? strike_->hitTestStrike(point, true) : VXCharacterEdge{};
}

VXCharacterEdge VXTarsinPreviewView::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    return strike_ ? strike_->hitTestStrike(pixelToLocalPixel(point), adjustForClick) : VXCharacterEdge{};
}

std::optional<std::vector<pf::Rect>> VXTarsinPreviewView::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    // No layout gives no value at all, which callers can tell from a layout that returns an empty
    // list.
    if (!strike_)
        return std::nullopt;
    return strike_->getSelectionRegion(range, leadingEdge, unifyHeight);
}

pf::Rect VXTarsinPreviewView::refreshRectForRange(pf::Range range) const
{
    return strike_ ? strike_->refreshRectForRange(range) : pf::ZeroRect;
}

pf::Point VXTarsinPreviewView::getGlyphOriginAtOffset(uint64_t offset) const
{
    // Takes the origin of the first selection rectangle of the one character at the offset. A zero
    // point can also mean that there is no layout or no rectangle.
    const std::optional<std::vector<pf::Rect>> rects =
        getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 1), true, false);
    return rects && !rects->empty() ? rects->front().origin : pf::ZeroPoint;
}

VXStrike* VXTarsinPreviewView::strikeAtOffset(uint64_t offset) const
{
    return strike_ ? strike_->strikeAtOffset(offset) : nullptr;
}

VXLineStrike* VXTarsinPreviewView::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                      int64_t* offsetCorrection,
                                                                                      int64_t* lengthCorrection) const
{
    // The container starts at offset 0 of the text, so its offsets need no correction. Either
    // pointer may be null.
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    return strike_ ? strike_->lineStrikeAtOffset(offset) : nullptr;
}

uint64_t VXTarsinPreviewView::lineIndexForOffset(uint64_t offset) const
{
    // Without a layout the answer is 0, the same as for the first line.
    return strike_ ? strike_->lineIndexForOffset(offset) : 0;
}

VXLineStrike* VXTarsinPreviewView::lineStrikeForLineIndex(uint64_t index) const
{
    return strike_ ? strike_->lineStrikeForLineIndex(index) : nullptr;
}

// ---- the paragraph palette and ruler

pf::Ref<pf::Dictionary> VXTarsinPreviewView::paragraphAttributes()
{
    // A new dictionary for each call, so changing it does not touch the view, but the style inside
    // is the shared object. The character style and its variation are not part of it.
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    if (paragraphStyle_)
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle_), xml_paragraph_style);
    if (paragraphDirection_)
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphDirection_), xml_direction);
    return attributes;
}

void VXTarsinPreviewView::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Only direction and alignment can be changed this way; other keys, and values of another
    // type, are ignored. Going through the setters brings the new layout and skips it when nothing
    // changed.
    if (key == xml_direction) {
        if (auto* direction = pf::as<VXParagraphDirection>(value.get()))
            setDirection(uint32_t(direction->value()));
    } else if (key == xml_alignment) {
        if (auto* alignment = pf::as<VXParagraphAlignment>(value.get()))
            setAlignment(uint32_t(alignment->value()));
    }
}

// ---- document variables

QDateTime VXTarsinPreviewView::creationDate() const { return QDateTime::currentDateTime(); }
// Like the creation date, this is the moment of the call, so two layouts of the same text may be
// given different times.
QDateTime VXTarsinPreviewView::openingDate() const { return QDateTime::currentDateTime(); }

QString VXTarsinPreviewView::getVariableStringWithIndex(uint64_t index) const
{
    const QStringList values = VXTarsinDocumentInfo::defaultDocumentVariableValues();
    // An index past the list gives an empty string.
    return index < uint64_t(values.size()) ? values.at(qsizetype(index)) : QString();
}
