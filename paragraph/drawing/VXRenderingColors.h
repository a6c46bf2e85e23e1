#pragma once
// Every colour that drawing uses besides the document's own: selection and
// caret, the tinted backgrounds of inline elements, story points, the
// annotations pane, revision bars, author colours, guides and indicators.
// Functions that take the render options answer the dark form when option
// 0x400 is set. A few colours are the user's (set by the display colour
// scheme) and a few are the system's; both are cached in light and dark form.
//
// The setters of the autotitle, reference, formula and hyperlink colours take
// one process-wide lock; everything else runs on the drawing thread.

#include "attributes/colors/VXFColor.h"
// VXFColor_HiddenCharacters lives with the marks the fonts draw in it.
#include "typesetting/fonts/VXInvisibleCharacterMarks.h"

#include <cstdint>

VXFColor VXFColor_ResizeHandleFill(uint32_t opt);
VXFColor VXFColor_ResizeStroke(uint32_t opt);
VXFColor VXFColor_GhostIndicator(uint32_t opt);
VXFColor VXFColor_GhostIndicatorHilight(uint32_t opt);
VXFColor VXFColor_DanglingMentionColor(uint32_t opt);
VXFColor VXFColor_DefaultAutotitleColor(bool dark);
VXFColor VXFColor_DefaultReferenceBackgroundColor();
VXFColor VXFColor_ClassicCitationColor(bool final);
VXFColor VXFColor_DefaultCitationColor(bool final);
VXFColor VXFColor_HyperlinkBackgroundColor(uint32_t opt);
VXFColor VXFColor_DefaultFormulaBackgroundColor(bool dark);
VXFColor VXFColor_StoryPointBackgroundColor(uint32_t opt);
VXFColor VXFColor_StoryPointSideLineColor(uint32_t opt);
VXFColor VXFColor_AnnotationPaneBackground(uint32_t opt);
VXFColor VXFColor_AnnotationBubbleBackgroundColorGradientTop(uint32_t opt);
VXFColor VXFColor_AnnotationBubbleBackgroundColorGradientBottom(uint32_t opt);
VXFColor VXFColor_AnnotationBubbleFrameColor(uint32_t opt);
VXFColor VXFColor_AnnotationBubbleCloseButtonNormalColor(uint32_t opt);
VXFColor VXFColor_AnnotationBubbleCloseButtonHilightedColor(uint32_t opt);
VXFColor VXFColor_AnnotationMarkupBackground(uint32_t opt);
VXFColor VXFColor_AnnotationMarkupFrame(uint32_t opt);
VXFColor VXFColor_HooterOverflowIndicator(uint32_t opt);
VXFColor VXFColor_RevisionMarksColorWithStrong(bool strong, uint32_t opt);
VXFColor VXFColor_BibliographyMarkGradientStart(uint32_t opt);
VXFColor VXFColor_BibliographyMarkGradientEnd(uint32_t opt);
VXFColor VXFColor_InvisibleTableLineColor(uint32_t opt);
VXFColor VXFColor_CompactModePageDividerColor(uint32_t opt);
VXFColor VXFColor_PageDarkModeHighlightFrame(uint32_t opt);
VXFColor VXFColor_FrameGuidesColor(uint32_t opt);
VXFColor VXFColor_DropIndicatorColor(uint32_t opt);
VXFColor VXFColor_MarkedTextColor(uint32_t opt);
VXFColor VXFColor_HardCodedInsertionPointColor();
// Never drawn: tells the selection drawing to invert what lies under the caret.
VXFColor VXFColor_ClassicInsertionPointColorPlaceholder();
bool VXFColor_IsClassicInsertionPointColorPlaceholder(const VXFColor* color);

// Red, green and blue scaled for a pressed button: by 1.25 (limited) in the
// dark form, by 0.75 in the light one; the rest kept.
VXFColor VXFColorModifyForButtonHilight(VXFColor color, uint32_t opt);

// Author colour values 0 to 5 (others answer the value 0's colours, logged);
// tint 3 pale background, 4 medium background, 6 pressed base, else base.
VXFColor VXFColor_AuthorColorWithValueAndType(int authorColorValue, int tint, uint32_t opt);

// User-settable colours; none returns to the built-in colour.
void VXColor_SetAutotitleBackground(const VXFColor* color);
VXFColor VXFColor_AutotitleBackground(uint32_t opt);
void VXColor_SetReferenceBackgroundColor(const VXFColor* color);
VXFColor VXFColor_ReferenceBackgroundColor(uint32_t opt);
void VXColor_SetFormulaBackgroundColor(const VXFColor* color);
VXFColor VXFColor_TableFormulaBackground(uint32_t opt);
void VXFColor_SetHyperlinkTextColor(const VXFColor* color);
VXFColor VXFColor_HyperlinkTextColor(uint32_t opt);
void VXFColor_SetCitationColor(VXFColor color, bool final);
void VXFColor_InitCitationColors();
VXFColor VXFColor_FinalCitationBackground(uint32_t opt);
VXFColor VXFColor_TempCitationBackground(uint32_t opt);
void VXFColor_SetInsertionPointColor(const VXFColor* color);

// System colours, read once per cache invalidation.
VXFColor VXFColor_SelectionColorPro(uint32_t opt, bool refresh);
VXFColor VXFColor_SelectionColor(uint32_t opt);
VXFColor VXFColor_InsertionPointColorPro(uint32_t opt, bool refresh);
VXFColor VXFColor_InsertionPointColor(uint32_t opt);
void VXFColor_BustSelectionColorCache();

// The system's own colours in both appearances. There is no desktop
// appearance service below the interface layer, so the interface installs
// its reader at start-up; until then the built-in reader answers fixed
// colours (a blue link, a light blue selection, the built-in caret).
struct VXSystemColorPair {
    VXFColor light;
    VXFColor dark;
};
struct VXSystemColors {
    VXSystemColorPair selection;
    VXSystemColorPair link;
    VXSystemColorPair insertionPoint;
};
using VXSystemColorReader = VXSystemColors (*)();
void VXFColor_SetSystemColorReader(VXSystemColorReader reader);
// What the installed reader answers now.
VXSystemColors VXFColor_SystemColors();
