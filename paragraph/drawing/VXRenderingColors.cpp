/*
 * Supplies the colours used in rendering, chosen by an option word whose bits ask for the dark
 * form and for the focused form. Fixed colours are picked from constants, while others depend on
 * state kept here: colours set by the user, the pair of citation colours, and colours obtained
 * from the system through a replaceable reader function. Setting a cached custom colour merely
 * marks its cache stale, and the next request works out its light and dark forms together. The
 * system's selection and insertion point colours stay cached until a refresh is asked for or the
 * reader is replaced.
 */
#include "paragraph/drawing/VXRenderingColors.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <mutex>

namespace {

// The two bits are independent and tested by mask, so 0xC00 asks for the dark, focused form and
// other bits are ignored here.
constexpr uint32_t kDark = 0x400;
constexpr uint32_t kFocused = 0x800;

// Components are 16-bit, 0xFFFF standing for 1.0. The alpha is the fourth component here but the
// second in gray(), so code that changes components by index has to know which layout it holds.
constexpr VXFColor rgb(uint16_t r, uint16_t g, uint16_t b, uint16_t a) { return {1, {r, g, b, a, 0}}; }
constexpr VXFColor gray(uint16_t g, uint16_t a) { return {0, {g, a, 0, 0, 0}}; }
bool dark(uint32_t opt) { return (opt & kDark) != 0; }
VXFColor pick(uint32_t opt, VXFColor light, VXFColor darkForm) { return dark(opt) ? darkForm : light; }

// The unfocused selection: a neutral gray in either appearance.
VXFColor unfocusedSelection(uint32_t opt)
{
    return dark(opt) ? VXFColorMakeGray(0.431, 1.0) : VXFColorMakeGray(0.824, 1.0);
}

// The pairs are matched to the members of VXSystemColors by position, so their order must follow
// that type's declaration. The caret is the same in both appearances.
VXSystemColors builtInSystemColors()
{
    const VXFColor caret = VXFColor_HardCodedInsertionPointColor();
    return {
        {rgb(0xB3B3, 0xD7D7, 0xFFFF, 0xFFFF), rgb(0x3F3F, 0x63F6, 0x8B8B, 0xFFFF)},
        {rgb(0x0000, 0x6868, 0xDADA, 0xFFFF), rgb(0x4141, 0x9CFF, 0xFFFF, 0xFFFF)},
        {caret, caret},
    };
}

// Never null: VXFColor_SetSystemColorReader puts the built-in reader in place of a null one, so
// the getters call it without a check.
VXSystemColorReader systemColorReader = builtInSystemColors;

// The lock of the user-set colours that the colour scheme may change while
// a background task reads them.
std::mutex& colorAssetsLock()
{
    // Being local to the function, the mutex is constructed on first use, whatever the order in
    // which statics are initialised. It is not recursive, so code that holds it must not call
    // CachedCustomColor::set, which locks it again.
    static std::mutex lock;   // "colorAssetsSynchroKey"
    return lock;
}

// A user-settable colour with its cached light and dark forms.
struct CachedCustomColor {
    // Meaningful only while customSet is true; dropping the custom colour leaves the old value
    // here.
    VXFColor custom{};
    bool customSet = false;
    // Covers both forms below, which are filled in together and hold nothing usable while this is
    // false.
    bool cacheValid = false;
    VXFColor light{};
    VXFColor darkForm{};

    // A null colour goes back to the built-in pair. The forms are not computed here but by the
    // next get().
    void set(const VXFColor* color)
    {
        std::lock_guard<std::mutex> guard(colorAssetsLock());
        if (color)
            custom = *color;
        customSet = color != nullptr;
        cacheValid = false;
    }

    // builtIn gives the pair without a custom colour; darkOfCustom the dark
    // form of a custom one.
    template <class BuiltIn, class DarkOfCustom>
    VXFColor get(uint32_t opt, BuiltIn builtIn, DarkOfCustom darkOfCustom)
    {
        // Both forms are worked out in one go, so switching between light and dark needs no
        // further conversion. The result stays until cacheValid is cleared, so a change in what
        // builtIn would answer goes unnoticed until then.
        if (!cacheValid) {
            if (customSet) {
                light = custom;
                darkForm = darkOfCustom(custom);
            } else {
                const VXSystemColorPair pair = builtIn();
                light = pair.light;
                darkForm = pair.dark;
            }
            cacheValid = true;
        }
        return dark(opt) ? darkForm : light;
    }
};

CachedCustomColor autotitleBackground;
CachedCustomColor referenceBackground;
CachedCustomColor formulaBackground;
CachedCustomColor hyperlinkText;

// The dark form of a custom background is derived from the user's colour, whereas a custom
// hyperlink colour is used unchanged in both appearances.
VXFColor darkBackground(VXFColor c) { return VXFColorConvertToDarkMode(c, false); }

// Holds light forms only; citationBackground derives the dark form on each request. Until
// initialised is true the two colours are not the defaults, so code that uses them runs
// VXFColor_InitCitationColors first.
struct CitationColors {
    VXFColor temporary{};
    VXFColor final{};
    bool initialised = false;
} citationColors;

// Keeps a light and dark pair as the system reader gave it; clearing valid makes the next getter
// read it again.
struct SystemCache {
    bool valid = false;
    VXSystemColorPair pair{};
};
SystemCache selectionCache;

// The custom colour and the system's pair are held side by side, so dropping the custom one
// uncovers the system colour without losing anything.
struct InsertionPointState {
    VXFColor custom = VXFColor_ClassicInsertionPointColorPlaceholder();
    bool customSet = false;
    SystemCache cache;
} insertionPoint;

// Three strengths of one author colour. The first index is the form, 0 for light and 1 for dark,
// and the second the component.
struct AuthorRow {
    uint8_t base[2][3];
    uint8_t pale[2][3];
    uint8_t medium[2][3];
};

// Light and dark forms of each author colour, in red, green, blue.
constexpr AuthorRow kAuthorColors[6] = {
    {{{0x58, 0x91, 0xE7}, {0x46, 0x74, 0xB8}}, {{0xCC, 0xD5, 0xE7}, {0x1A, 0x2B, 0x44}}, {{0xBA, 0xCA, 0xE7}, {0x11, 0x1D, 0x2E}}},
    {{{0xDC, 0xBF, 0x6C}, {0xB0, 0x98, 0x56}}, {{0xF3, 0xEA, 0xCE}, {0x41, 0x38, 0x20}}, {{0xE6, 0xD7, 0xAA}, {0x2C, 0x26, 0x15}}},
    {{{0x5E, 0xB1, 0x42}, {0x4B, 0x8D, 0x34}}, {{0xCF, 0xE8, 0xC8}, {0x1C, 0x34, 0x13}}, {{0xAD, 0xD2, 0xA1}, {0x12, 0x23, 0x0D}}},
    {{{0xA8, 0x79, 0xC2}, {0x86, 0x60, 0x9B}}, {{0xEA, 0xD2, 0xF7}, {0x32, 0x24, 0x39}}, {{0xC8, 0xA5, 0xDA}, {0x21, 0x18, 0x26}}},
    {{{0x6C, 0x6D, 0x78}, {0x56, 0x57, 0x60}}, {{0xDA, 0xDB, 0xE5}, {0x20, 0x20, 0x23}}, {{0xAD, 0xB0, 0xC0}, {0x15, 0x15, 0x18}}},
    {{{0xDF, 0x75, 0x3A}, {0xB2, 0x5D, 0x2E}}, {{0xE9, 0xD2, 0xC7}, {0x42, 0x22, 0x11}}, {{0xE2, 0x9A, 0x77}, {0x2C, 0x17, 0x0B}}},
};

// Multiplying by 257 repeats the byte, so 0x58 becomes 0x5858 and 0xFF exactly 0xFFFF; a shift by
// 8 would leave white short of full.
VXFColor from8Bit(const uint8_t (&c)[3])
{
    return rgb(uint16_t(c[0] * 257), uint16_t(c[1] * 257), uint16_t(c[2] * 257), 0xFFFF);
}

} // namespace

VXFColor VXFColor_ResizeHandleFill(uint32_t opt)
{
    // Dark gray needs both bits; the other three combinations give white.
    return (dark(opt) && (opt & kFocused)) ? gray(0x2D2D, 0xFFFF) : gray(0xFFFF, 0xFFFF);
}

VXFColor VXFColor_ResizeStroke(uint32_t opt)
{
    // Without focus the handles take the same gray as the unfocused selection, so the two match.
    if (!(opt & kFocused))
        return unfocusedSelection(opt);
    return pick(opt, rgb(0x2626, 0x7272, 0xF4F4, 0xFFFF), rgb(0x2121, 0x8484, 0xFFFF, 0xFFFF));
}

VXFColor VXFColor_GhostIndicator(uint32_t opt) { return pick(opt, gray(0x0000, 0x7FFF), gray(0xFFFF, 0x7FFF)); }
VXFColor VXFColor_GhostIndicatorHilight(uint32_t opt) { return pick(opt, gray(0x0000, 0xFFFF), gray(0xFFFF, 0xFFFF)); }
VXFColor VXFColor_DanglingMentionColor(uint32_t) { return rgb(0xBBBB, 0x3030, 0x3030, 0x7FFF); }
VXFColor VXFColor_DefaultAutotitleColor(bool isDark) { return isDark ? gray(0xFFFF, 0x1717) : gray(0x0000, 0x0F0F); }
VXFColor VXFColor_DefaultReferenceBackgroundColor() { return rgb(0xFAE0, 0xCD4F, 0x0000, 0x6666); }

VXFColor VXFColor_ClassicCitationColor(bool final)
{
    return final ? rgb(0x6767, 0x5F5F, 0xFDFD, 0x7FFF) : rgb(0x6969, 0xADAD, 0xDDDD, 0x7FFF);
}

VXFColor VXFColor_DefaultCitationColor(bool final)
{
    // Keeps the classic hue but lowers the alpha from about a half to about a quarter.
    return VXFColorConvertBySettingAlpha(VXFColor_ClassicCitationColor(final), 0x3FFF);
}

VXFColor VXFColor_HyperlinkBackgroundColor(uint32_t opt)
{
    return pick(opt, rgb(0xC8C8, 0xC8C8, 0xDCDC, 0x7FFF), rgb(0xC8C8, 0xC8C8, 0xDCDC, 0x3FFF));
}

VXFColor VXFColor_DefaultFormulaBackgroundColor(bool isDark)
{
    return isDark ? rgb(0x1999, 0xB332, 0x1999, 0x7FFF) : rgb(0x1999, 0xB332, 0x1999, 0x6666);
}

VXFColor VXFColor_StoryPointBackgroundColor(uint32_t opt)
{
    return pick(opt, rgb(0x6262, 0x8181, 0xA5A5, 0xFFFF), rgb(0xC2C2, 0xCECE, 0xDCDC, 0xFFFF));
}

VXFColor VXFColor_StoryPointSideLineColor(uint32_t opt)
{
    return pick(opt, gray(0xA6A6, 0xFFFF), rgb(0xC2C2, 0xCECE, 0xDCDC, 0xFFFF));
}

VXFColor VXFColor_AnnotationPaneBackground(uint32_t opt) { return pick(opt, gray(0xEAEA, 0xFFFF), gray(0x1515, 0xFFFF)); }

VXFColor VXFColor_AnnotationBubbleBackgroundColorGradientTop(uint32_t opt)
{
    return pick(opt, rgb(0xFCFC, 0xF5F5, 0xC0C0, 0xFFFF), rgb(0x6464, 0x5E5E, 0x4545, 0xFFFF));
}

VXFColor VXFColor_AnnotationBubbleBackgroundColorGradientBottom(uint32_t opt)
{
    return pick(opt, rgb(0xFCFC, 0xEDED, 0xAEAE, 0xAEAE), rgb(0x4B4B, 0x4646, 0x3333, 0xFFFF));
}

VXFColor VXFColor_AnnotationBubbleFrameColor(uint32_t opt)
{
    return pick(opt, rgb(0xD6D6, 0xC3C3, 0x7171, 0xAEAE), rgb(0xE2E2, 0xD4D4, 0x9C9C, 0xFFFF));
}

// Taken from the frame colour, as is the highlighted form below, so a change to the frame carries
// over to the button.
VXFColor VXFColor_AnnotationBubbleCloseButtonNormalColor(uint32_t opt) { return VXFColor_AnnotationBubbleFrameColor(opt); }

VXFColor VXFColor_AnnotationBubbleCloseButtonHilightedColor(uint32_t opt)
{
    return VXFColorModifyForButtonHilight(VXFColor_AnnotationBubbleFrameColor(opt), opt);
}

VXFColor VXFColor_AnnotationMarkupBackground(uint32_t opt) { return VXFColor_AnnotationBubbleBackgroundColorGradientBottom(opt); }
VXFColor VXFColor_AnnotationMarkupFrame(uint32_t opt) { return VXFColor_AnnotationBubbleFrameColor(opt); }

VXFColor VXFColor_HooterOverflowIndicator(uint32_t opt)
{
    return pick(opt, rgb(0x7F7C, 0x5EB7, 0x6147, 0x8F5B), rgb(0xFFFF, 0xBCBC, 0xC0C0, 0x8F5B));
}

VXFColor VXFColor_RevisionMarksColorWithStrong(bool strong, uint32_t opt)
{
    // Only the light form is given as a constant; the dark one is converted from it on each call.
    const VXFColor light = strong ? gray(0x0000, 0xFFFF) : gray(0xA2A2, 0xFFFF);
    return dark(opt) ? VXFColorConvertToDarkMode(light, true) : light;
}

VXFColor VXFColor_BibliographyMarkGradientStart(uint32_t opt)
{
    return pick(opt, rgb(0xA8A8, 0xA8A8, 0xA8A8, 0xFFFF), rgb(0x6B6B, 0x6B6B, 0x6B6B, 0xFFFF));
}

VXFColor VXFColor_BibliographyMarkGradientEnd(uint32_t opt)
{
    return pick(opt, rgb(0xE8E8, 0xE8E8, 0xE8E8, 0xFFFF), rgb(0x2B2B, 0x2B2B, 0x2B2B, 0xFFFF));
}

VXFColor VXFColor_InvisibleTableLineColor(uint32_t opt)
{
    return pick(opt, rgb(0x0000, 0x0000, 0xFFFF, 0xFFFF), rgb(0xFFFF, 0x0000, 0xFFFF, 0xFFFF));
}

VXFColor VXFColor_CompactModePageDividerColor(uint32_t opt) { return pick(opt, gray(0x0000, 0xFFFF), gray(0x7FFF, 0xFFFF)); }
VXFColor VXFColor_PageDarkModeHighlightFrame(uint32_t) { return gray(0x4040, 0xFFFF); }
VXFColor VXFColor_FrameGuidesColor(uint32_t opt) { return pick(opt, gray(0xDDDD, 0xFFFF), gray(0x5050, 0xFFFF)); }
VXFColor VXFColor_DropIndicatorColor(uint32_t opt) { return dark(opt) ? VXFColorWhite() : VXFColorBlack(); }

VXFColor VXFColor_MarkedTextColor(uint32_t opt)
{
    return dark(opt) ? VXFColorMakeSRGB(0.596, 0.502, 0.071, 1.0) : VXFColorMakeSRGB(1.0, 0.933, 0.686, 1.0);
}

VXFColor VXFColor_HardCodedInsertionPointColor() { return VXFColorMakeSRGB8Bit(38, 114, 244, 255); }
// Recognised by its colour space alone, a value that neither rgb() nor gray() produces; the zero
// components carry no colour. Code that may receive it has to test for it before using it as a
// colour.
VXFColor VXFColor_ClassicInsertionPointColorPlaceholder() { return {0xFFFF, {0, 0, 0, 0, 0}}; }

// A null pointer counts as not being the placeholder.
bool VXFColor_IsClassicInsertionPointColorPlaceholder(const VXFColor* color)
{
    return color && color->colorSpace == 0xFFFF;
}

// Darkens by a quarter in the light appearance and brightens by a quarter in the dark one, leaving
// the fourth component, the alpha, alone. It expects the rgb() layout, since in a gray the second
// component is the alpha.
VXFColor VXFColorModifyForButtonHilight(VXFColor color, uint32_t opt)
{
    const double factor = dark(opt) ? 1.25 : 0.75;
    // The limit keeps the product within 16 bits: in the dark form 0xE2E2 (58082) would reach
    // 72602 and is held at 65535, while 0x9C9C (40092) becomes 50115.
    for (int i = 0; i < 3; ++i)
        color.components[i] = uint16_t(std::min(65535.0, color.components[i] * factor));
    return color;
}

VXFColor VXFColor_AuthorColorWithValueAndType(int authorColorValue, int tint, uint32_t opt)
{
    // The value indexes a table of six rows, so anything outside 0 to 5 is logged and drawn in the
    // first author's colour instead.
    if (authorColorValue < 0 || authorColorValue > 5) {
        VXLog_imp(1, "VXFColor_AuthorColorWithValueAndType: bad author colour %d", authorColorValue);
        authorColorValue = 0;
    }
    const AuthorRow& row = kAuthorColors[authorColorValue];
    const int form = dark(opt) ? 1 : 0;
    // An unknown tint falls back to the base colour without a log entry. Tint 6 has no column of
    // its own: for author 0 in light form, red 0x5858 (22616) is scaled by 0.75 to 16962.
    switch (tint) {
    case 3: return from8Bit(row.pale[form]);
    case 4: return from8Bit(row.medium[form]);
    case 6: return VXFColorModifyForButtonHilight(from8Bit(row.base[form]), opt);
    default: return from8Bit(row.base[form]);
    }
}

void VXColor_SetAutotitleBackground(const VXFColor* color) { autotitleBackground.set(color); }

VXFColor VXFColor_AutotitleBackground(uint32_t opt)
{
    return autotitleBackground.get(
        opt, [] { return VXSystemColorPair{VXFColor_DefaultAutotitleColor(false), VXFColor_DefaultAutotitleColor(true)}; },
        darkBackground);
}

void VXColor_SetReferenceBackgroundColor(const VXFColor* color) { referenceBackground.set(color); }

// The built-in colour is the same in both appearances; a custom one is converted for dark.
VXFColor VXFColor_ReferenceBackgroundColor(uint32_t opt)
{
    return referenceBackground.get(
        opt,
        [] { return VXSystemColorPair{VXFColor_DefaultReferenceBackgroundColor(), VXFColor_DefaultReferenceBackgroundColor()}; },
        darkBackground);
}

void VXColor_SetFormulaBackgroundColor(const VXFColor* color) { formulaBackground.set(color); }

VXFColor VXFColor_TableFormulaBackground(uint32_t opt)
{
    return formulaBackground.get(
        opt,
        [] { return VXSystemColorPair{VXFColor_DefaultFormulaBackgroundColor(false), VXFColor_DefaultFormulaBackgroundColor(true)}; },
        darkBackground);
}

void VXFColor_SetHyperlinkTextColor(const VXFColor* color) { hyperlinkText.set(color); }

VXFColor VXFColor_HyperlinkTextColor(uint32_t opt)
{
    // Held through the whole lookup, because get() may rewrite the cached forms while another
    // thread sets the colour. The system reader can run under this lock, so a reader must not ask
    // for the hyperlink colour or set a cached custom colour.
    std::lock_guard<std::mutex> guard(colorAssetsLock());
    return hyperlinkText.get(opt, [] { return systemColorReader().link; }, [](VXFColor c) { return c; });
}

void VXFColor_SetCitationColor(VXFColor color, bool final)
{
    // The defaults must be in place before one colour is replaced. Otherwise the first request
    // would find the pair uninitialised and overwrite the colour just set.
    if (!citationColors.initialised)
        VXFColor_InitCitationColors();
    (final ? citationColors.final : citationColors.temporary) = color;
}

// Calling this again puts both defaults back and discards colours set in between.
void VXFColor_InitCitationColors()
{
    citationColors.final = VXFColor_DefaultCitationColor(true);
    citationColors.temporary = VXFColor_DefaultCitationColor(false);
    citationColors.initialised = true;
}

static VXFColor citationBackground(bool final, uint32_t opt)
{
    if (!citationColors.initialised)
        VXFColor_InitCitationColors();
    const VXFColor light = final ? citationColors.final : citationColors.temporary;
    // The stored colour is not changed, so a newly set one takes effect in both appearances at
    // once.
    return dark(opt) ? VXFColorConvertByReducingAlphaForDarkMode(light) : light;
}

VXFColor VXFColor_FinalCitationBackground(uint32_t opt) { return citationBackground(true, opt); }
VXFColor VXFColor_TempCitationBackground(uint32_t opt) { return citationBackground(false, opt); }

// Null brings back the system's colour. The cached system pair is untouched, as it does not depend
// on the custom colour.
void VXFColor_SetInsertionPointColor(const VXFColor* color)
{
    if (color)
        insertionPoint.custom = *color;
    insertionPoint.customSet = color != nullptr;
}

VXFColor VXFColor_SelectionColorPro(uint32_t opt, bool refresh)
{
    // Returns before the cache is looked at, so a refresh has no effect unless the focused bit is
    // set.
    if (!(opt & kFocused))
        return unfocusedSelection(opt);
    if (refresh || !selectionCache.valid) {
        selectionCache.pair = systemColorReader().selection;
        selectionCache.valid = true;
    }
    return dark(opt) ? selectionCache.pair.dark : selectionCache.pair.light;
}

VXFColor VXFColor_SelectionColor(uint32_t opt) { return VXFColor_SelectionColorPro(opt, false); }

VXFColor VXFColor_InsertionPointColorPro(uint32_t opt, bool refresh)
{
    // The system pair is brought up to date even while a custom colour hides it, so it is ready
    // when that colour is dropped. Unlike the selection, the focused bit plays no part here.
    if (refresh || !insertionPoint.cache.valid) {
        insertionPoint.cache.pair = systemColorReader().insertionPoint;
        insertionPoint.cache.valid = true;
    }
    // A custom colour is returned as set, with no dark form of its own.
    if (insertionPoint.customSet)
        return insertionPoint.custom;
    return dark(opt) ? insertionPoint.cache.pair.dark : insertionPoint.cache.pair.light;
}

VXFColor VXFColor_InsertionPointColor(uint32_t opt) { return VXFColor_InsertionPointColorPro(opt, false); }

// The answers are discarded; the calls are made for their refresh, which reads the system colours
// right away. The focused bit is required for the selection, whose unfocused path skips the cache.
void VXFColor_BustSelectionColorCache()
{
    VXFColor_SelectionColorPro(kFocused, true);
    VXFColor_InsertionPointColorPro(kFocused, true);
}

// Asks the reader directly, so it can differ from the cached colours until they are refreshed.
VXSystemColors VXFColor_SystemColors() { return systemColorReader(); }

void VXFColor_SetSystemColorReader(VXSystemColorReader reader)
{
    // After the change the cached colours belong to the old reader, so they are marked stale below
    // and read again on next use.
    systemColorReader = reader ? reader : builtInSystemColors;
    selectionCache.valid = false;
    insertionPoint.cache.valid = false;
    std::lock_guard<std::mutex> guard(colorAssetsLock());
    // A custom hyperlink colour survives this: the rebuild takes it again and consults the new
    // reader only when none is set.
    hyperlinkText.cacheValid = false;
}
