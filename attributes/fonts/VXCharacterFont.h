#pragma once
// The font value of character styles and character attributes: a family
// name and a face name, either of which may be left open (the null object).
// Both names make a full font; one open name a generic font (any family in
// its Bold face, or this family in any face), used where a style or a search
// changes only one part of the font; both open the null font.
//
// The attribute layer knows fonts only by name. The font layer registers the
// concrete class that resolves names to installed fonts, substitutes missing
// ones and converts between faces; every character font is made through it.
// Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXCharacterFont;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// Font traits: bit 0 italic, bit 1 bold.
// The family of new documents' text, of the program's own texts and of the
// stand-in for a font nothing names: Debian's Noto Sans, which the program's
// packages install. Hebrew and Arabic in it fall back to the Noto faces of
// those scripts (the font manager asks fontconfig by language).
inline const QString VXDefaultFontFamily = QStringLiteral("Noto Sans");

inline constexpr uint32_t VXCharacterFontItalicTrait = 1;
inline constexpr uint32_t VXCharacterFontBoldTrait = 2;

// The operations of the concrete class, registered by each program at start.
struct VXCharacterFontClass {
    // A new font of the concrete class. A name is a string, the null object
    // (open) or none (missing, as from an archive that lacks it).
    pf::Ref<VXCharacterFont> (*make)(const pf::Ref<pf::Object>& family, const pf::Ref<pf::Object>& face,
                                     bool createFMSubstitute);
    // The family in its default face; none for an unknown family.
    pf::Ref<VXCharacterFont> (*characterFontWithDefaultFaceOfFamily)(const QString& family);
    // An empty family name means the open family.
    pf::Ref<VXCharacterFont> (*convertCharacterFontToFamily)(const VXCharacterFont* font, const QString& family);
    // A generic or real face name.
    pf::Ref<VXCharacterFont> (*convertCharacterFontToFace)(const VXCharacterFont* font, const QString& face);
    // The interface font.
    pf::Ref<VXCharacterFont> (*systemFont)();
    // The family and face of the installed font of a PostScript name (the
    // oldest documents named fonts so); false when none is installed.
    bool (*familyFaceWithPostScriptName)(const QString& postScriptName, QString* family, QString* face);
};

class VXCharacterFont : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    // Keeps the given class (replacing an earlier one) as the class every
    // character font is made of.
    static void setConcreteSubclass(const VXCharacterFontClass* concreteClass);
    static const VXCharacterFontClass* concreteSubclass();

    // Makers; each answers none while no concrete class is registered.
    static pf::Ref<VXCharacterFont> characterFontWithFamilyFace(const pf::Ref<pf::Object>& family,
                                                                const pf::Ref<pf::Object>& face);
    static pf::Ref<VXCharacterFont> characterFontWithFamilyFace(const QString& family, const QString& face);
    // Fonts read from documents ask for a substitute when the font is missing.
    static pf::Ref<VXCharacterFont> initWithFamilyFaceCreateFMSubstitute(const pf::Ref<pf::Object>& family,
                                                                         const pf::Ref<pf::Object>& face,
                                                                         bool createFMSubstitute);
    static pf::Ref<VXCharacterFont> nullFont();
    static pf::Ref<VXCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family);
    static pf::Ref<VXCharacterFont> convertCharacterFontToFamily(const VXCharacterFont* font, const QString& family);
    static pf::Ref<VXCharacterFont> convertCharacterFontToFace(const VXCharacterFont* font, const QString& face);
    static pf::Ref<VXCharacterFont> systemFont();
    // False while no concrete class is registered or no such font is installed.
    static bool familyFaceWithPostScriptName(const QString& postScriptName, QString* family, QString* face);
    static pf::Ref<VXCharacterFont> boldSystemFont();
    static pf::Ref<VXCharacterFont> italicSystemFont();

    // "Regular", "Bold", "Italic", "Bold Italic".
    static pf::Ref<pf::Array> namesOfGenericFaces();
    // The generic face a face name stands for; "Regular" for names the table
    // does not know. The comparison ignores case.
    static QString faceNameToGenericFaceName(const QString& faceName);

    // A string, the null object (open) or none (missing).
    pf::Object* family() const { return family_.get(); }
    pf::Object* face() const { return face_.get(); }
    // The name's text; empty when open or missing.
    QString familyName() const;
    QString faceName() const;
    bool isNullFont() const;
    bool isGenericFont() const;

    bool isEqualToCharacterFont(const VXCharacterFont* other) const;
    bool isEqual(const pf::Object* other) const override;   // exactly the same class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    // Whether this full font (found in a text) matches the possibly generic
    // font `generic`: by both names, by family, or by generic face.
    bool isEqualToGenericFont(const VXCharacterFont* generic) const;

    QString description() const override;
    // The null font: empty; a generic font: its one name; a full font:
    // family and face.
    QString stringDescription() const;
    const char* className() const override { return "VXCharacterFont"; }

    // The children "font-family" and "font-face" as text; an open name is
    // empty text, a missing one is not written.
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: the family, then the face (strings, or the null object
    // for an open name), asked for with a substitute.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    // What the concrete class resolves. The base raises std::logic_error.
    // The drawing font (the font layer's VXFont), possibly a substitute; none
    // for a generic font.
    virtual pf::Ref<pf::Object> effectiveFont() const;
    virtual bool isSubstituted() const;
    virtual uint32_t fontTraits() const;
    virtual pf::Ref<VXCharacterFont> convertMakeBold(bool bold) const;
    virtual pf::Ref<VXCharacterFont> convertMakeItalic(bool italic) const;
    // f itself when it is full, the receiver for the null font, else the
    // receiver in f's family or face.
    virtual pf::Ref<VXCharacterFont> convertByApplyingCharacterFont(const VXCharacterFont* font) const;

protected:
    VXCharacterFont(pf::Ref<pf::Object> family, pf::Ref<pf::Object> face);

private:
    [[noreturn]] void notImplemented(const char* operation) const;

    pf::Ref<pf::Object> family_;
    pf::Ref<pf::Object> face_;
};
