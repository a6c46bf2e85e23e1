// How the field's text is flowed, measured and placed. The box is made anew
// at every flow: callers that keep an old one keep old layout.

#include "window/fields/VXHooterView.h"

#include "text-editing/typing/VXTextEditor.h"
#include "window/pages/VXPageEditorView.h"

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>

pf::Ref<VXHooterViewStrikeBox> VXHooterView::renderAttributedString(const pf::AttributedString* text, bool singleLine,
                                                                    uint64_t prefixLength, uint64_t suffixLength,
                                                                    double frameWidth, VXLayoutProcessOwner* owner,
                                                                    VXTextVariableProvider* variables,
                                                                    VXPageInfoProvider* pageInfo)
{
    double frameHeight = 0;
    pf::Ref<pf::Array> wrappableInlines;
    pf::Ref<VXVerticalStrikeCluster> strike = VXSingleFrameLayoutEngine::
        layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
            VXFrameTextLayout{.text = text,
                              .frameWidth = singleLine ? 0 : frameWidth,
                              .layoutOwner = owner,
                              .variableProvider = variables,
                              .pageInfoProvider = pageInfo,
                              .doAutotitlesInTables = true,
                              .wrappableInlines = &wrappableInlines,
                              .frameHeight = &frameHeight});
    const double strikeWidth = strike ? strike->bounds().size.width : 0;
    const pf::Rect box = pf::makeRect(0, 0, std::max(frameWidth, strikeWidth), frameHeight);
    pf::Ref<VXHooterViewStrikeBox> made =
        VXHooterViewStrikeBox::initWithBoxViewStrikesFlags(box, nullptr, pf::Ref<VXStrike>(strike.get()), 0);
    made->setWrappableInlines(wrappableInlines);
    made->setPrefixLength(prefixLength);
    made->setSuffixLength(suffixLength);
    made->setTextEndsWithMark(text && text->length() > 0
                              && text->characterAtIndex(text->length() - 1) == QChar(0x0003));
    return made;
}

void VXHooterView::flowText()
{
    editor_->renderingWillBegin();
    cellEditor_->renderingWillBegin();
    boxEditor_->renderingWillBegin();
    layOutAndPlace();
    // A field that grew taller than its scroll view brings the vertical bar,
    // which narrows the content: the text is laid out again at the width
    // left, so that it does not run under the bar. Twice at most, should
    // the narrower text be short enough to lose the bar again.
    for (int again = 0; again < 2 && !usesFixedFrame_ && !flags_.singleLine; ++again) {
        pf::ui::ScrollView* scroll = enclosingScrollView();
        if (!scroll || scroll->contentSize().width == frame().size.width)
            break;
        layOutAndPlace();
    }
    editor_->renderingFinished();
    cellEditor_->renderingFinished();
    boxEditor_->renderingFinished();
    setNeedsDisplay();
    accessibilityTextFlowed();
}

void VXHooterView::layOutAndPlace()
{
    ++layoutGeneration_;
    strikeBox_ = nullptr;
    pf::Ref<pf::MutableAttributedString> layout = resolveStringForLayout();
    const uint64_t formatLength = enclosingFormat_ ? enclosingFormat_->length() : 0;
    const uint64_t prefix = enclosingFormat_ ? std::min(enclosingFormatOffset_, formatLength) : 0;
    strikeBox_ = renderAttributedString(layout.get(), flags_.singleLine, prefix, formatLength - prefix, availableWidth(), this,
                                        this, this);
    strikeBox_->setView(editorView_.get());
    positionStrikeBox();
}

// The width the text wraps at: a width of 0 or less sets each paragraph on
// one line, which is what a free field outside any scroll view gets.
double VXHooterView::availableWidth() const
{
    double width = 0;
    if (usesFixedFrame_)
        width = bounds().size.width;
    else if (pf::ui::ScrollView* scroll = enclosingScrollView())
        width = scroll->contentSize().width;
    return width - 2 * horizontalMargin_;
}

pf::ui::ScrollView* VXHooterView::enclosingScrollView() const
{
    for (pf::ui::View* up = superview(); up; up = up->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(up))
            return scroll;
    return nullptr;
}

// ---- the string laid out

pf::Ref<pf::MutableAttributedString> VXHooterView::resolveStringForLayout() const
{
    pf::Ref<pf::MutableAttributedString> layout = text_->attributedString()->mutableCopy();
    if (enclosingFormat_)
        insertEnclosingFormat(layout.get());
    const pf::Range all{0, layout->length()};
    if (forcedFont_)
        deepApplyCharacterFontFontKeyRangeApplyByResolvingDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            layout.get(), forcedFont_.get(), kCharacterMainFontKey, all, true, true, nullptr, nullptr, 0);
    // The stored text keeps its own sizes: only the laid-out copy changes.
    if (forcedFontSize_ > 0)
        layout->addAttributeValueRange(kCharacterMainSizeKey, pf::Number::withDouble(forcedFontSize_), all);
    return layout;
}

// The format's characters before its offset go in front of the field's
// text, the rest just before the end-of-text mark. Each piece takes the
// paragraph of the text beside it, and its character style too when it
// brings none of its own.
void VXHooterView::insertEnclosingFormat(pf::MutableAttributedString* layout) const
{
    const uint64_t length = enclosingFormat_->length();
    const uint64_t offset = std::min(enclosingFormatOffset_, length);
    auto takeParagraphAndStyle = [&](pf::Range piece, uint64_t from) {
        for (const QString& key : {xml_paragraph_style, xml_direction})
            if (pf::Object* value = layout->attributeAtIndex(key, from, nullptr))
                layout->addAttributeValueRange(key, pf::Ref<pf::Object>(value), piece);
        if (!layout->attributeAtIndex(kCharacterStyleKey, piece.location, nullptr))
            if (pf::Object* style = layout->attributeAtIndex(kCharacterStyleKey, from, nullptr))
                layout->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(style), piece);
    };
    if (offset > 0) {
        layout->insertAttributedStringAtIndex(enclosingFormat_->attributedSubstringFromRange({0, offset}).get(), 0);
        takeParagraphAndStyle({0, offset}, offset);
    }
    if (offset < length && layout->length() > 0) {
        const uint64_t end = layout->length() - 1;
        layout->insertAttributedStringAtIndex(
            enclosingFormat_->attributedSubstringFromRange({offset, length - offset}).get(), end);
        takeParagraphAndStyle({end, length - offset}, layout->length() - 1);
    }
}

// ---- measurement

double VXHooterView::textHeightForWidth(double width)
{
    pf::Ref<pf::MutableAttributedString> layout = resolveStringForLayout();
    pf::Ref<VXHooterViewStrikeBox> box = renderAttributedString(layout.get(), flags_.singleLine, 0, 0, width, this, this, this);
    return box->strikes() ? box->box().size.height : 0;
}

double VXHooterView::textHeight() const { return strikeBox_ ? strikeBox_->box().size.height : 0; }

// ---- placement (the view is not flipped: y grows upwards)

pf::Size VXHooterView::calcFrameSizeWithStrikeSize(pf::Size strikeSize) const
{
    pf::ui::ScrollView* scroll = enclosingScrollView();
    const pf::Size content = scroll ? scroll->contentSize() : pf::Size{0, 0};
    double width = content.width;
    if (flags_.singleLine)
        width = std::max(width, 2 * horizontalMargin_ + strikeSize.width);
    const double height = std::max(content.height, 2 * verticalMargin_ + strikeSize.height);
    return {width, height};
}

void VXHooterView::positionStrikeBox()
{
    if (!strikeBox_)
        return;
    const pf::Size boxSize = strikeBox_->box().size;
    if (usesFixedFrame_) {
        strikeBox_->setBoxOrigin({horizontalMargin_, bounds().size.height - (verticalMargin_ + boxSize.height)});
        return;
    }
    const pf::Size size = calcFrameSizeWithStrikeSize(boxSize);
    if (pf::ui::ScrollView* scroll = enclosingScrollView()) {
        setFrame(pf::Rect{frame().origin, size});
        if (scroll->documentView() == this)
            scroll->documentSizeDidChange();
    }
    const double y = flags_.singleLine ? size.height / 2 - boxSize.height / 2 : size.height - (boxSize.height + verticalMargin_);
    strikeBox_->setBoxOrigin({horizontalMargin_, y});
}

void VXHooterView::frameDidChange()
{
    // A free field sizes itself: only a fixed frame lays its text out anew.
    if (usesFixedFrame_)
        triggerTextFlow();
}
