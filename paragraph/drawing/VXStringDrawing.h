#pragma once
// Short styled strings of the interface (labels of palettes and panes, rows
// of the outline, annotation bubbles, style previews) measured and drawn
// with the document's styles: plain strings in the interface font, and
// attributed strings in the document's attribute vocabulary. Their fonts are
// the ones the document's own typesetting resolves; the setting of the lines
// is the desktop's text system's (pf::TextLabel), which shapes every script
// and keeps the text in PDF output.
//
// Points and rectangles are in the drawing context's y-up space.

#include "attributes/colors/VXColor.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <cstdint>

// The interface font's family; a substitute stands in where it is missing.
// The same family as VXDefaultFontFamily (attributes/fonts/VXCharacterFont.h).
inline const QString kVXInterfaceFontFamily = QStringLiteral("Noto Sans");

// Plain strings.
// The string (with the end-of-text character) in the interface font, Bold or
// Regular, at the size, in the colour (black when none), with the direction
// and a VXParagraphAlignment value.
pf::Ref<pf::AttributedString> tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(const QString& string,
                                                                                      double size, bool bold,
                                                                                      VXColor* color, bool rtl,
                                                                                      int32_t align);
// The size of the string on one line, however long.
pf::Size sizeWithSystemFontSizeRtlBold(const QString& string, double size, bool rtl, bool bold);
// How a one-line label stands at its point and looks: extending left puts
// the point at its bottom-right corner, and with pointIsBaseline the point is
// where its baseline starts; black when no colour is given.
struct VXPointLabelStyle {
    bool extendLeft = false;
    bool rtl = false;
    bool bold = false;
    VXColor* color = nullptr;
    bool pointIsBaseline = false;
    bool darkMode = false;
};
// One line whose bottom-left corner (bottom-right when extending left) is the
// point, or whose baseline starts there when the point is the baseline.
void drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(const QString& string, pf::Point point,
                                                                         double size, pf::GraphicsContext* context,
                                                                         const VXPointLabelStyle& style);
// The height of the string set in lines of the width; 0 for an empty string.
double heightInWidthSizeRtlBold(const QString& string, double width, double size, bool rtl, bool bold);
// The lines at the rectangle's width hanging from its top; not clipped.
void drawInRectSizeContextRtlBoldColorAlign(const QString& string, const pf::Rect& rect, double size,
                                            pf::GraphicsContext* context, bool rtl, bool bold, VXColor* color,
                                            int32_t align);
pf::Size sizeAsTarsinStringWithAttributes(const QString& string, const pf::Dictionary* attributes);
double heightAsTarsinStringInWidthAttributes(const QString& string, double width, const pf::Dictionary* attributes);
void drawAsTarsinStringInRectContextAttributes(const QString& string, const pf::Rect& rect,
                                               pf::GraphicsContext* context, const pf::Dictionary* attributes);

// Attributed strings.
// The string itself when it has no tab and its first character carries a
// character style, a paragraph style and a direction; otherwise a copy with
// the missing ones set over the whole string (the system's styles, left to
// right) and every tab made a space. None for an empty string.
pf::Ref<pf::AttributedString> drawableTarsinString(const pf::AttributedString* string);
// The size of the drawable string with each paragraph on one line; zero without one.
pf::Size sizeAsTarsinString(const pf::AttributedString* string);
double heightAsTarsinStringInWidth(const pf::AttributedString* string, double width);
void drawAsTarsinStringInRectContext(const pf::AttributedString* string, const pf::Rect& rect,
                                     pf::GraphicsContext* context);
void drawAsTarsinStringInRectContextDarkMode(const pf::AttributedString* string, const pf::Rect& rect,
                                             pf::GraphicsContext* context, bool darkMode);
// The first paragraph on one line, cut with "…" when wider than the rectangle.
void drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(const pf::AttributedString* string,
                                                                    const pf::Rect& rect,
                                                                    pf::GraphicsContext* context);
// The rectangle round what the characters of the range cover, each paragraph
// on one line, with the label's bottom-left corner at (0, 0).
pf::Rect rectForTarsinStringRange(const pf::AttributedString* string, pf::Range range);
