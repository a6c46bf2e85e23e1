#pragma once
// Labels that controls draw themselves: one line cut with an ellipsis or
// kerned to fit, a paragraph in the interface font in a given direction,
// and the small mark-up of help and preference texts ("**" bold, "*"
// italic). Text is set by the desktop's label text system.

#include "attributes/colors/VXFColor.h"
#include "pf/GraphicsContext.h"
#include "pf/TextLabel.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The family of the interface font.
QString VXInterfaceFontFamily();

// The look of a label's characters: a run of the interface font at 12 points,
// black, unless changed.
pf::TextLabel::Run VXInterfaceTextAttributes(double size = 12, bool bold = false);
void VXSetTextColor(pf::TextLabel::Run& attributes, VXFColor color);

// The label's size on one line in the attributes.
pf::Size VXSizeOfString(const QString& text, const pf::TextLabel::Run& attributes);

// One line in the attributes, cut at its end with "…" when wider than the
// rectangle, centred on the rectangle's middle height, in the interface's
// direction.
void VXDrawStringInRectTruncatingIfNeeded(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect,
                                          const pf::TextLabel::Run& attributes, bool inFlippedContext = false);

// One line centred in the rectangle, its letter spacing tightened (or, when
// allowed, loosened) so that it spans the rectangle's width. Answers the
// kern used.
double VXDrawStringInRectKerningIfNeeded(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect,
                                         const pf::TextLabel::Run& attributes, bool allowPositiveKern);

// Text from the rectangle's top left in the interface font (bold or not),
// wrapped at its width, with the alignment and base direction.
void VXDrawStringInRect(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect, bool bold,
                        double size, VXFColor color, pf::TextLabel::Alignment alignment, bool rtl);

// A text with runs of attributes, and a paragraph look when asked.
struct VXAttributedText {
    QString text;
    std::vector<pf::TextLabel::Run> runs;
    bool hasParagraphStyle = false;
    pf::TextLabel::Alignment alignment = pf::TextLabel::Alignment::Start;
    double lineHeight = 0;        // above 0: every line this high
    double paragraphSpacing = 0;  // above 0: after each paragraph
};

// The text from the rectangle's top, wrapped at its width, in its paragraph
// alignment and the interface's direction; the labels' text system sets no
// extra space between paragraphs.
void VXDrawAttributedTextInRect(pf::GraphicsContext& context, const VXAttributedText& text, const pf::Rect& rect);

// "**" switches bold on and off, "*" italic (no bold italic, no escape);
// the markers are taken out and no run is empty. Every run is the
// interface font of the size; `additional` changes every run when given.
VXAttributedText VXAttributedTextWithSimpleMarkdown(const QString& text, double size, bool doParagraph = false,
                                                    pf::TextLabel::Alignment alignment = pf::TextLabel::Alignment::Start,
                                                    double lineSpacing = 0, double paragraphSpacing = 0,
                                                    const std::function<void(pf::TextLabel::Run&)>& additional = {});
