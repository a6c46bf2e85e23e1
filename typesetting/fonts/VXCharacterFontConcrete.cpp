/*
 * Resolves a family and face name to an installed font through the font manager, and derives
 * further character fonts by changing the family, the face, the weight or the slant. The static
 * functions are handed to VXCharacterFont as a table, and fontOf leads back into that base class
 * to build results. A missing name means that the part is left open, so the conversions first ask
 * which names are present. They then work on the PostScript name of the effective font or on
 * generic face names. The font passed in is not changed; the result is that same object or another
 * one.
 */
#include "typesetting/fonts/VXCharacterFontConcrete.h"

#include "typesetting/fonts/VXFontManager.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "foundation/logging/VXLog.h"

#include "pf/Null.h"
#include "pf/String.h"

namespace {

// Goes through the base class instead of constructing here. The callers below pass an empty
// QString for the part that is to stay open.
pf::Ref<VXCharacterFont> fontOf(const QString& family, const QString& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

// A name can be absent in two ways, as a null pointer or as the pf null object, and both must be
// ruled out before familyName() or faceName() is relied on.
bool hasName(const pf::Object* name)
{
    return name && !pf::isNull(name);
}

// The initialisers are matched to the members of VXCharacterFontClass by position, so their order
// has to follow that struct. The table has static storage, which keeps the address given to
// setConcreteSubclass valid after registration returns.
const VXCharacterFontClass kConcreteClass = {
    &VXCharacterFontConcrete::initWithFamilyFaceCreateFMSubstitute,
    &VXCharacterFontConcrete::characterFontWithDefaultFaceOfFamily,
    &VXCharacterFontConcrete::convertCharacterFontToFamily,
    &VXCharacterFontConcrete::convertCharacterFontToFace,
    &VXCharacterFontConcrete::systemFont,
    [](const QString& postScriptName, QString* family, QString* face) {
        // The manager takes its two output pointers first and the PostScript name last, the
        // reverse of the table's signature.
        return VXFontManager::fontManager()->getFontFamilyFaceWithPostscriptName(family, face, postScriptName);
    },
};

} // namespace

void VXRegisterCharacterFontConcrete()
{
    VXCharacterFont::setConcreteSubclass(&kConcreteClass);
}

// Resolves the font while making it. A generic font, or one lacking either name, comes back
// unresolved with a null effective font. The result itself is not null even when no installed font
// or substitute was found, so a caller has to test effectiveFont().
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::initWithFamilyFaceCreateFMSubstitute(const pf::Ref<pf::Object>& family,
                                                                                       const pf::Ref<pf::Object>& face,
                                                                                       bool createFMSubstitute)
{
    pf::Ref<VXCharacterFontConcrete> font(new VXCharacterFontConcrete(family, face));
    if (font->isGenericFont() || !hasName(family.get()) || !hasName(face.get()))
        return font;
    VXFontManager* manager = VXFontManager::fontManager();
    const QString familyName = font->familyName();
    const QString faceName = font->faceName();
    font->effectiveFont_ = manager->getFontWithFamilyFace(familyName, faceName);
    // The lookup can succeed with a font that already stands in for this face. Storing the
    // generation is what marks it, because isSubstituted() tests that field for a non-zero value.
    if (manager->isSubstitutedFaceInFamily(faceName, familyName))
        font->fontSubstitutionGeneration_ = VXFontManager::fontSubstitutionGeneration();
    // A new substitute is made only when the lookup gave nothing and the caller asked for one. If
    // that fails too, the font stays without an effective font.
    if (!font->effectiveFont_ && createFMSubstitute) {
        font->effectiveFont_ = manager->makeSubstituteForFamilyFace(familyName, faceName);
        if (font->effectiveFont_)
            font->fontSubstitutionGeneration_ = VXFontManager::fontSubstitutionGeneration();
    }
    return font;
}

pf::Ref<pf::Object> VXCharacterFontConcrete::effectiveFont() const
{
    return effectiveFont_;
}

namespace {

// Compares whole names, so a face must first be reduced to its generic name. Regular and unknown
// names both give 0.
uint32_t traitsOfGenericFace(const QString& name)
{
    if (name == VXGenericFaceBoldName)
        return VXCharacterFontBoldTrait;
    if (name == VXGenericFaceItalicName)
        return VXCharacterFontItalicTrait;
    if (name == VXGenericFaceBoldItalicName)
        return VXCharacterFontBoldTrait | VXCharacterFontItalicTrait;
    return 0;
}

} // namespace

uint32_t VXCharacterFontConcrete::fontTraits() const
{
    if (isGenericFont())
        return hasName(face()) ? traitsOfGenericFace(faceName()) : 0;
    // With an effective font the traits are those of the font really drawn, so a substitute
    // reports its own weight and slant and not those of the requested face.
    if (effectiveFont_)
        return VXFontManager::fontManager()->traitsOfFontWithPostscriptName(effectiveFont_->postscriptName());
    // A face this machine lacks has the traits its name asks for.
    return hasName(face()) ? traitsOfGenericFace(VXCharacterFont::faceNameToGenericFaceName(faceName())) : 0;
}

// Tries the closest match first and gives up precision step by step: the counterpart of the
// effective font, then the default face of the new family, then the unchanged font. A null font
// gives null.
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertCharacterFontToFamily(const VXCharacterFont* font,
                                                                               const QString& family)
{
    if (!font)
        return nullptr;
    VXFontManager* manager = VXFontManager::fontManager();
    const bool hasFamily = hasName(font->family());
    const bool hasFace = hasName(font->face());
    if (hasFamily && font->familyName() == family)
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(font));
    if (!hasFace)
        return fontOf(family, QString());
    // An empty family removes the family. The face survives only as a generic name, since a face
    // name of the old family means nothing without it.
    if (family.isEmpty())
        return fontOf(QString(), VXCharacterFont::faceNameToGenericFaceName(font->faceName()));
    if (hasFamily) {
        const pf::Ref<pf::Object> effective = font->effectiveFont();
        const auto* vxFont = pf::as<VXFont>(effective.get());
        if (vxFont) {
            const QString converted = manager->convertFontWithPostscriptNameToFamily(vxFont->postscriptName(), family);
            QString newFamily, newFace;
            // Getting the same PostScript name back counts as no conversion, and so does a name
            // that cannot be mapped to a family and face. Both fall through to the default face
            // below.
            if (!converted.isEmpty() && converted != vxFont->postscriptName() &&
                manager->getFontFamilyFaceWithPostscriptName(&newFamily, &newFace, converted))
                return fontOf(newFamily, newFace);
        }
        if (auto byDefault = characterFontWithDefaultFaceOfFamily(family))
            return byDefault;
        VXLog_imp(1, "%s failed to convert font: %@ %@ to family: %@", "convertCharacterFont:toFamily:",
                  font->familyName(), font->faceName(), family);
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(font));
    }
    // With a face but no family there is no effective font to start from, so the generic face is
    // translated into the new family's own face name.
    const QString face = manager->convertGenericFaceNameToFaceNameInFamily(
        VXCharacterFont::faceNameToGenericFaceName(font->faceName()), family);
    if (face.isEmpty())
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(font));
    return fontOf(family, face);
}

// Reduces the wanted face to a generic one and then looks up what the family calls it. If the
// family has no such face, the generic name is kept in the result, so the request is not lost.
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertCharacterFontToFace(const VXCharacterFont* font,
                                                                             const QString& face)
{
    if (!font)
        return nullptr;
    if (hasName(font->face()) && font->faceName() == face)
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(font));
    const QString generic = VXCharacterFont::faceNameToGenericFaceName(face);
    if (!hasName(font->family()))
        return fontOf(QString(), generic);
    const QString family = font->familyName();
    const QString converted = VXFontManager::fontManager()->convertGenericFaceNameToFaceNameInFamily(generic, family);
    return fontOf(family, converted.isEmpty() ? generic : converted);
}

// Lays the other font over this one: the names it gives win, the names it leaves open come from
// here. With both names it replaces this font, with neither it changes nothing.
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertByApplyingCharacterFont(const VXCharacterFont* other) const
{
    if (!other)
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFontConcrete*>(this));
    const bool otherFamily = hasName(other->family());
    const bool otherFace = hasName(other->face());
    if (otherFamily && otherFace)
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(other));
    if (!otherFamily && !otherFace)
        return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFontConcrete*>(this));
    // Exactly one of the two names is present from here on.
    if (otherFace)
        return convertCharacterFontToFace(this, other->faceName());
    return convertCharacterFontToFamily(this, other->familyName());
}

// Returns null when the manager names no default face; convertCharacterFontToFamily depends on
// that to go on to its last fallback.
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::characterFontWithDefaultFaceOfFamily(const QString& family)
{
    const QString face = VXFontManager::fontManager()->nameOfDefaultFaceInFamily(family);
    return face.isEmpty() ? nullptr : fontOf(family, face);
}

pf::Ref<VXCharacterFont> VXCharacterFontConcrete::systemFont()
{
    // Substituted as a document's missing font is where the default family
    // is not installed, so that it always draws.
    return VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(VXDefaultFontFamily),
                                                                 pf::str(VXGenericFaceRegularName), true);
}

namespace {

// The generic face one trait away from the given one, or empty when the
// face has no such neighbour.
QString genericFaceWithTrait(const QString& generic, bool add, bool italic)
{
    struct Step {
        const QString& from;
        const QString& to;
    };
    // Each table lists just the two faces the step applies to. Adding bold to Italic gives
    // BoldItalic, while adding bold to Bold finds no entry and gives an empty string.
    const Step addItalic[] = {{VXGenericFaceRegularName, VXGenericFaceItalicName}, {VXGenericFaceBoldName, VXGenericFaceBoldItalicName}};
    const Step addBold[] = {{VXGenericFaceRegularName, VXGenericFaceBoldName}, {VXGenericFaceItalicName, VXGenericFaceBoldItalicName}};
    const Step removeItalic[] = {{VXGenericFaceItalicName, VXGenericFaceRegularName}, {VXGenericFaceBoldItalicName, VXGenericFaceBoldName}};
    const Step removeBold[] = {{VXGenericFaceBoldName, VXGenericFaceRegularName}, {VXGenericFaceBoldItalicName, VXGenericFaceItalicName}};
    const Step* table = add ? (italic ? addItalic : addBold) : (italic ? removeItalic : removeBold);
    // The bound repeats the length of the four tables, because the pointer chosen above no longer
    // carries it.
    for (int i = 0; i < 2; ++i) {
        if (table[i].from == generic)
            return table[i].to;
    }
    return QString();
}

} // namespace

// Adds or removes one trait: italic picks slant over weight, and add set to false takes the trait
// away. Fonts with an open name are settled by generic names, and full fonts by the manager.
pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertToHaveTrait(bool add, bool italic) const
{
    const pf::Ref<VXCharacterFont> self(const_cast<VXCharacterFontConcrete*>(this));
    VXFontManager* manager = VXFontManager::fontManager();
    const bool withFamily = hasName(family());
    const bool withFace = hasName(face());
    // With no face to step from, the wanted face is named outright: Italic or Bold when adding,
    // Regular when removing.
    if (withFamily && !withFace) {
        const QString generic = add ? (italic ? VXGenericFaceItalicName : VXGenericFaceBoldName) : VXGenericFaceRegularName;
        return fontOf(familyName(), manager->convertGenericFaceNameToFaceNameInFamily(generic, familyName()));
    }
    if (!withFamily) {
        // An open face counts as Regular. Adding bold to a font with neither name gives Bold
        // without a family, while removing bold finds no step and returns the font itself.
        const QString generic = withFace ? VXCharacterFont::faceNameToGenericFaceName(faceName()) : VXGenericFaceRegularName;
        const QString stepped = genericFaceWithTrait(generic, add, italic);
        return stepped.isEmpty() ? self : fontOf(QString(), stepped);
    }
    const uint32_t trait = italic ? VXCharacterFontItalicTrait : VXCharacterFontBoldTrait;
    const bool has = (fontTraits() & trait) != 0;
    if (has == add)
        return self;
    if (!effectiveFont_ || isSubstituted()) {
        // A family this machine lacks has no faces of its own to step to:
        // the run keeps the family it asked for in the face with the trait,
        // which a substitute then draws in that weight or slant.
        const QString stepped = genericFaceWithTrait(VXCharacterFont::faceNameToGenericFaceName(faceName()), add, italic);
        if (stepped.isEmpty())
            return self;
        // A new substitute is requested only if this font had an effective font, so an unresolved
        // font does not gain one through a change of weight.
        return initWithFamilyFaceCreateFMSubstitute(family(), pf::str(stepped), effectiveFont_ != nullptr);
    }
    const QString postscriptName = effectiveFont_->postscriptName();
    const QString converted = add ? manager->convertFontWithPostscriptNameToHaveTrait(postscriptName, trait)
                                  : manager->convertFontWithPostscriptNameToNotHaveTrait(postscriptName, trait);
    // The manager hands back the same name when nothing changed, and then this font already is the
    // answer.
    if (converted == postscriptName)
        return self;
    QString newFamily, newFace;
    if (!converted.isEmpty() && manager->getFontFamilyFaceWithPostscriptName(&newFamily, &newFace, converted))
        return fontOf(newFamily, newFace);
    VXLog_imp(1, "%s couldn't match font with postscript name: \"%@\"", "convertToHaveTrait:italic:", postscriptName);
    return self;
}

pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertMakeBold(bool bold) const
{
    return convertToHaveTrait(bold, false);
}

pf::Ref<VXCharacterFont> VXCharacterFontConcrete::convertMakeItalic(bool italic) const
{
    return convertToHaveTrait(italic, true);
}
