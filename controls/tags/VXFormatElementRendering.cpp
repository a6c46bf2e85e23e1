/*
 * Shows the elements of an autotitle format as one-glyph badges and lists the elements an insert
 * menu can offer. Once registerAsFormatElementGlypher has run, glypherForElement answers for such
 * an element with a rendering that holds just its type and specifier. Width and drawing both go
 * through displayString and hasPopup, so the room reserved matches the badge drawn. displayString
 * in turn asks VXDocumentVariableName for a variable's name, which reads the user defaults at each
 * call, so a renamed variable shows without a new rendering.
 */
#include "controls/tags/VXFormatElementRendering.h"

#include "controls/drawing/VXControlDrawing.h"

#include "attributes/interface/VXLocalization.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"
#include "strikes/glyphers/VXPlaceholderGlypher.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <mutex>

namespace {

// The badges tell the tags' flag: both are drawn markup, never text.
constexpr uint32_t kFormatElementGlypherFlags = 0x10;
// The user's list of variable names holds this many.
constexpr int64_t kVariableCount = 20;

// Null for free text, and for an object of another class, means no badge. The type and specifier
// are copied and have no setters, so a changed specifier needs a new rendering.
pf::Ref<VXGlypher> glypherForElement(pf::Object* object)
{
    auto* element = dynamic_cast<VXAutotitleFormatElement*>(object);
    if (!element || element->type() == VXAutotitleFormatElement::FreeText)
        return nullptr;
    return VXAutotitleFormatElementRendering::initWithTypeSpecifier(element->type(), element->specifier());
}

} // namespace

// The index counts from zero, and a usable user name wins over the built-in ones. Without user
// names, 1 gives "Subject" and 4 gives "Variable #5"; -1 and 20 are out of range and give plain
// "Variable".
QString VXDocumentVariableName(int64_t index)
{
    if (index < 0 || index >= kVariableCount)
        return VXLocalizedString("Variable");
    // The list may be absent, shorter than the index or hold an empty name; each case falls
    // through to the defaults below. The casts to unsigned rely on the range check above having
    // turned negative indexes away.
    if (pf::Ref<pf::Array> names = pf::UserDefaults::standard()->arrayForKey(QStringLiteral("CustomVariableNames")))
        if (uint64_t(index) < names->count())
            if (const QString name = pf::stringValue(names->objectAtIndex(uint64_t(index))); !name.isEmpty())
                return name;
    static const char* const kFirst[] = {"Title", "Subject", "Author"};
    if (index < 3)
        return VXLocalizedString(kFirst[index]);
    // The number goes in after the lookup, so a translation can put it anywhere in the phrase.
    return VXLocalizedString("Variable #%1").replace(QStringLiteral("%1"), QString::number(index + 1));
}

VXAutotitleFormatElementRendering::VXAutotitleFormatElementRendering(int32_t type, int64_t specifier)
    : type_(type), specifier_(specifier)
{
    // The metrics depend on neither type nor specifier, so filling them once is enough.
    VXTagBadgeFontMetrics(&metrics_);
}

QString VXAutotitleFormatElementRendering::displayString() const
{
    switch (type_) {
    case VXAutotitleFormatElement::Tab:
        return VXLocalizedString("Tab");
    case VXAutotitleFormatElement::CurrentLevel:
        return VXLocalizedString("Level #");
    case VXAutotitleFormatElement::PreviousLevel:
        // The specifier counts from zero but the badge from one: 0 reads "Parent 1 #" and 2 reads
        // "Parent 3 #".
        return specifier_ < 0 ? VXLocalizedString("Parent Level #")
                              : VXLocalizedString("Parent %lu #").replace(QStringLiteral("%lu"), QString::number(specifier_ + 1));
    case VXAutotitleFormatElement::Title:
        return VXLocalizedString("Title");
    case VXAutotitleFormatElement::PageNumber:
        return VXLocalizedString("Page #");
    case VXAutotitleFormatElement::LineBreak:
        return VXLocalizedString("Line Break");
    case VXAutotitleFormatElement::DocumentVariable:
        // A specifier of 3 with no user name for it reads "Variable: Variable #4".
        return specifier_ < 0 ? VXLocalizedString("Variable")
                              : VXLocalizedString("Variable: %@").replace(QStringLiteral("%@"), VXDocumentVariableName(specifier_));
    default:
        return QStringLiteral("?");
    }
}

// Names the kind of element without its specifier, since a menu item stands for the kind and not
// for one parent level or variable. The types not listed here read the same in the menu as on the
// badge.
QString VXAutotitleFormatElementRendering::menuItemTitle() const
{
    switch (type_) {
    case VXAutotitleFormatElement::CurrentLevel:
        return VXLocalizedString("Level Number");
    case VXAutotitleFormatElement::PreviousLevel:
        return VXLocalizedString("Parent Level Number");
    case VXAutotitleFormatElement::PageNumber:
        return VXLocalizedString("Page Number");
    case VXAutotitleFormatElement::DocumentVariable:
        return VXLocalizedString("Variable");
    default:
        return displayString();
    }
}

uint16_t VXAutotitleFormatElementRendering::getGlyphID(uint32_t) { return VXPlaceholderGlyphID; }

uint32_t VXAutotitleFormatElementRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return kFormatElementGlypherFlags;
}

// The width is in units of the font size, and positionGlyphs scales it. The word is looked up and
// measured anew at each call, and the glyph ID is ignored because there is just one glyph.
double VXAutotitleFormatElementRendering::getGlyphWidth(uint16_t)
{
    return VXTagBadgeWidth(displayString(), hasPopup(), nullptr);
}

void VXAutotitleFormatElementRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    // Measured once before the loop, as all the glyphs are this same badge. A width of 4 at a
    // glyph scale of 12 advances by 48.
    const double width = getGlyphWidth(VXPlaceholderGlyphID);
    for (uint64_t i = 0; i < count; ++i) {
        glyphs[i].fGlyphX.fFloat = width * glyphs[i].fGlyphScale;
        glyphs[i].fGlyphTrackingExtra.fFloat = 0;
    }
}

void VXAutotitleFormatElementRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    // Without the markup option nothing is drawn, yet positionGlyphs does not look at the options,
    // so the badge's room in the line stays.
    if (!drawing.context || !(drawing.renderOptions & VXRenderOptionStrikeMarkup))
        return;
    VXDrawTagBadge(drawing.context, displayString(), hasPopup(), nullptr, drawing.rtl,
                   (drawing.renderOptions & VXRenderOptionDarkAppearance) != 0, drawing.scale, drawing.atPoint.x,
                   drawing.atPoint.y);
}

void VXAutotitleFormatElementRendering::registerAsFormatElementGlypher()
{
    // Later calls do nothing, so each editor can call this without knowing whether another already
    // has.
    static std::once_flag once;
    std::call_once(once, [] { VXRegisterCustomInlineGlypherFactory("VXAutotitleFormatElement", glypherForElement); });
}

// The order of the pushes is the order of the menu.
std::vector<pf::Ref<VXAutotitleFormatElement>> VXAutotitleFormatInsertableElements(int64_t level, bool showsLineBreak,
                                                                                    bool showsPageNumber)
{
    std::vector<pf::Ref<VXAutotitleFormatElement>> elements;
    elements.push_back(VXAutotitleFormatElement::titleElement());
    elements.push_back(VXAutotitleFormatElement::currentLevelNumberElement());
    // The top level is 0 and has no parent, so it gets no such element; level 3 passes 2 on.
    if (level > 0)
        elements.push_back(VXAutotitleFormatElement::previousLevelNumberWithLevel(level - 1));
    elements.push_back(VXAutotitleFormatElement::tabElement());
    if (showsLineBreak)
        elements.push_back(VXAutotitleFormatElement::lineBreakElement());
    if (showsPageNumber)
        elements.push_back(VXAutotitleFormatElement::pageNumberElement());
    elements.push_back(VXAutotitleFormatElement::variableElementWithIndex(0));
    return elements;
}
