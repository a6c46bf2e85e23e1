/*
 * Represents a font as a family name and a face name, where each is a string, the null object for
 * an open name, or a null reference for a missing one. Fonts are made by a concrete class that
 * must be registered first; until then the factories return null. Both the XML reader and the
 * older archive reader end in the same factory and ask for a substitute. A font with an open name
 * acts as a pattern that other fonts can be matched against. Operations that need a real font
 * throw in this base class.
 */
#include "attributes/fonts/VXCharacterFont.h"

#include "foundation/services/VXProcessSlot.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Null.h"
#include "pf/String.h"

#include <QHash>

#include <atomic>
#include <stdexcept>
#include <typeinfo>

namespace {

// Constant initialisation sets the slot up before any dynamic initialiser runs, so a class
// registered during static start-up is not overwritten later.
constinit VXProcessSlot<const VXCharacterFontClass*> registeredClass{"VXCharacterFont"};

// The answer for a face name that the table does not list.
const QString kRegular = QStringLiteral("Regular");

// One generic face with the face names that count as it; the lookup table below turns this round,
// from face name to generic face.
struct GenericFaceEntries {
    const char* genericFace;
    std::initializer_list<const char*> faceNames;
};

// Face names by the generic face they stand for; compared in lower case.
const QHash<QString, QString>& faceNameTable()
{
    // Built once, on first use, and only read afterwards.
    static const QHash<QString, QString> table = [] {
        const GenericFaceEntries entries[] = {
            {"Regular", {"regular", "basic", "plain", "normal", "roman", "medium", "book", "w4", "w3", "r (with kozuka)"}},
            {"Bold", {"Bold", "demi", "DemiBold", "Demibold Roman", "Demi Bold", "SemiBold", "Semi-Bold", "Semi Bold",
                      "ExtraBold", "Extra-Bold", "Extra Bold", "Heavy", "Black", "Ultra", "Fat", "UltraBlack",
                      "Ultra-Black", "Ultra Black", "ExtraBlack", "Extra-Black", "Extra Black", "W6", "W8",
                      "H (with Kozuka)", "M (with Kozuka)", "Wide (as with Marker Felt)"}},
            {"Italic", {"Italic", "Oblique", "Slanted"}},
            {"Bold Italic", {"SemiBold Italic", "Bold Italic", "BoldItalic", "Bold-Italic", "Demibold Italic",
                             "MediumItalic", "Medium Italic", "Bold Oblique", "BoldOblique"}},
        };
        QHash<QString, QString> built;
        for (const auto& entry : entries) {
            // Keys are lower-cased here because lookups lower-case the name too. Inserting an
            // existing key replaces its value, so a name listed under two generic faces would
            // belong to the later one.
            for (const char* name : entry.faceNames)
                built.insert(QString::fromUtf8(name).toLower(), QString::fromUtf8(entry.genericFace));
        }
        return built;
    }();
    return table;
}

// A name as a font holds it: an empty name is the open (null) name.
pf::Ref<pf::Object> nameObject(const QString& name)
{
    if (name.isEmpty())
        return pf::Ref<pf::Object>(pf::Null::null());
    return pf::str(name);
}

bool namesEqual(const pf::Object* a, const pf::Object* b)
{
    return pf::isEqual(a, b);
}

} // namespace

// Stores the names as given. Turning an empty string into the open name is left to the callers,
// through nameObject or the XML reader.
VXCharacterFont::VXCharacterFont(pf::Ref<pf::Object> family, pf::Ref<pf::Object> face)
    : family_(std::move(family)), face_(std::move(face))
{
}

void VXCharacterFont::setConcreteSubclass(const VXCharacterFontClass* concreteClass)
{
    // Only the pointer is kept, so the record must outlive all later use of the font factories.
    registeredClass.store(concreteClass);
}

const VXCharacterFontClass* VXCharacterFont::concreteSubclass()
{
    return registeredClass.load();
}

pf::Ref<VXCharacterFont> VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(const pf::Ref<pf::Object>& family,
                                                                               const pf::Ref<pf::Object>& face,
                                                                               bool createFMSubstitute)
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    // Without a registered class the result is null, and the factories built on this one pass that
    // null on to their callers.
    return concrete ? concrete->make(family, face, createFMSubstitute) : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::characterFontWithFamilyFace(const pf::Ref<pf::Object>& family,
                                                                      const pf::Ref<pf::Object>& face)
{
    return initWithFamilyFaceCreateFMSubstitute(family, face, false);
}

pf::Ref<VXCharacterFont> VXCharacterFont::characterFontWithFamilyFace(const QString& family, const QString& face)
{
    // An empty string means "open" here: family "" with face "Bold" makes a generic font that
    // matches bold faces of any family.
    return characterFontWithFamilyFace(nameObject(family), nameObject(face));
}

pf::Ref<VXCharacterFont> VXCharacterFont::nullFont()
{
    return characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), pf::Ref<pf::Object>(pf::Null::null()));
}

pf::Ref<VXCharacterFont> VXCharacterFont::characterFontWithDefaultFaceOfFamily(const QString& family)
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    return concrete ? concrete->characterFontWithDefaultFaceOfFamily(family) : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::convertCharacterFontToFamily(const VXCharacterFont* font, const QString& family)
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    return concrete && font ? concrete->convertCharacterFontToFamily(font, family) : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::convertCharacterFontToFace(const VXCharacterFont* font, const QString& face)
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    // The condition groups as (concrete && font), so a null font gives null rather than a font
    // made from the face name alone.
    return concrete && font ? concrete->convertCharacterFontToFace(font, face) : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::systemFont()
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    return concrete ? concrete->systemFont() : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::boldSystemFont()
{
    auto font = systemFont();
    // The base class's convertMakeBold throws, so this relies on the registered class's system
    // font overriding it; the same holds for the italic variant below.
    return font ? font->convertMakeBold(true) : nullptr;
}

pf::Ref<VXCharacterFont> VXCharacterFont::italicSystemFont()
{
    auto font = systemFont();
    return font ? font->convertMakeItalic(true) : nullptr;
}

pf::Ref<pf::Array> VXCharacterFont::namesOfGenericFaces()
{
    // These strings must stay equal to the generic names in the face table, because
    // isEqualToGenericFont compares against the table's results.
    return pf::Array::withObjects({pf::str("Regular"), pf::str("Bold"), pf::str("Italic"), pf::str("Bold Italic")});
}

QString VXCharacterFont::faceNameToGenericFaceName(const QString& faceName)
{
    // Matches the whole name, not words in it: "SemiBold Italic" gives "Bold Italic", while "Light
    // Italic" is not listed and so gives "Regular".
    return faceNameTable().value(faceName.toLower(), kRegular);
}

QString VXCharacterFont::familyName() const
{
    return pf::stringValue(family_);
}

QString VXCharacterFont::faceName() const
{
    return pf::stringValue(face_);
}

bool VXCharacterFont::isNullFont() const
{
    return pf::isNull(family_.get()) && pf::isNull(face_.get());
}

bool VXCharacterFont::isGenericFont() const
{
    // One open name is enough, so the null font, with both open, is generic as well.
    return pf::isNull(family_.get()) || pf::isNull(face_.get());
}

bool VXCharacterFont::isEqualToCharacterFont(const VXCharacterFont* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Compares the names alone and ignores the class of the two fonts; isEqual adds the class
    // check.
    return namesEqual(family_.get(), other->family_.get()) && namesEqual(face_.get(), other->face_.get());
}

bool VXCharacterFont::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(*this) && isEqualToCharacterFont(static_cast<const VXCharacterFont*>(other));
}

size_t VXCharacterFont::hash() const
{
    // Uses the same two names that equality compares, so equal fonts get equal hashes.
    return pf::hashCombine(pf::hashOf(family_.get()), pf::hashOf(face_.get()));
}

// Not symmetric: the argument is the pattern and the receiver is the font tested against it. Open
// names in the receiver do not act as wildcards.
bool VXCharacterFont::isEqualToGenericFont(const VXCharacterFont* generic) const
{
    if (!generic)
        return false;
    const bool familyOpen = pf::isNull(generic->family_.get());
    const bool faceOpen = pf::isNull(generic->face_.get());
    // A pattern with no open name leaves nothing to generalise, so ordinary equality decides.
    if (!familyOpen && !faceOpen)
        return isDeeplyEqualIgnoreStyleIDs(generic, false);
    // A pattern with both names open matches every font.
    if (familyOpen && faceOpen)
        return true;
    if (faceOpen)
        return namesEqual(generic->family_.get(), family_.get());
    // Only the receiver's face is mapped to a generic name. A "SemiBold" font therefore matches
    // the pattern face "Bold", but a pattern whose face is "SemiBold" matches no font, as the
    // mapping never returns that name.
    return faceNameToGenericFaceName(faceName()) == generic->faceName();
}

QString VXCharacterFont::description() const
{
    return pf::stringWithFormat("%@ %@ %@", pf::Object::description(), family_, face_);
}

QString VXCharacterFont::stringDescription() const
{
    // The open cases are handled first so that the null object is never formatted as part of the
    // name.
    if (isNullFont())
        return QString(QLatin1String(""));
    if (pf::isNull(face_.get()))
        return pf::stringWithFormat("%@", family_);
    if (pf::isNull(family_.get()))
        return pf::stringWithFormat("%@", face_);
    return pf::stringWithFormat("%@ %@", family_, face_);
}

pf::Ref<pf::Object> VXCharacterFont::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Empty text (and only empty text) is the open name; a missing child
    // gives no name at all.
    auto name = [decoder](const char* tag) -> pf::Ref<pf::Object> {
        // Children are looked up by tag, so their order in the element does not matter here,
        // unlike in initWithCoder.
        pf::Object* text = decoder->decodeObjectForKey(QString::fromLatin1(tag));
        if (!text)
            return nullptr;
        return pf::Ref<pf::Object>(pf::stringValue(text).isEmpty() ? pf::Null::null() : text);
    };
    // Fonts read from documents get a substitute when they are not installed.
    return initWithFamilyFaceCreateFMSubstitute(name("font-family"), name("font-face"), true);
}

const VXXMLClass* VXCharacterFont::xmlClass()
{
    static const VXXMLClass xmlClass{"VXCharacterFont", &VXCharacterFont::initWithVXXMLCoderAttributes, &VXCharacterFont::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXCharacterFont::xmlBuilder()
{
    // Makes a new builder on each call. The two tags must match those read in
    // initWithVXXMLCoderAttributes and written in encodeWithVXXMLCoder.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{QStringLiteral("font-family"), VXXMLNSStringBuilder::builder()}, {QStringLiteral("font-face"), VXXMLNSStringBuilder::builder()}});
}

void VXCharacterFont::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Tests for a missing name, not an open one. An open name is held as the null object, so it
    // still gets its element, while a missing name gets none; the reader keeps the same
    // distinction.
    if (family_)
        encoder->encodeStringWithTag(familyName(), QStringLiteral("font-family"));
    if (face_)
        encoder->encodeStringWithTag(faceName(), QStringLiteral("font-face"));
}

void VXCharacterFont::notImplemented(const char* operation) const
{
    // Must always throw: the callers below have return types but no return statement, so coming
    // back from here would be undefined behaviour.
    throw std::logic_error(pf::stringWithFormat("VXCharacterFont %s not implamented ", operation).toStdString());
}

pf::Ref<pf::Object> VXCharacterFont::effectiveFont() const
{
    notImplemented("effectiveFont");
}

bool VXCharacterFont::isSubstituted() const
{
    notImplemented("isSubstituted");
}

uint32_t VXCharacterFont::fontTraits() const
{
    notImplemented("fontTraits");
}

pf::Ref<VXCharacterFont> VXCharacterFont::convertMakeBold(bool) const
{
    notImplemented("convertMakeBold:");
}

pf::Ref<VXCharacterFont> VXCharacterFont::convertMakeItalic(bool) const
{
    notImplemented("convertMakeItalic:");
}

pf::Ref<VXCharacterFont> VXCharacterFont::convertByApplyingCharacterFont(const VXCharacterFont*) const
{
    notImplemented("convertByApplyingCharacterFont:");
}

// A name is a string, or the null object for an open name; nil gives no
// name at all, as a missing XML child does.
pf::Ref<pf::Object> VXCharacterFont::initWithCoder(VXSequentialArchiveReader& coder)
{
    auto name = [&coder](const char* what) -> pf::Ref<pf::Object> {
        // Each call takes the next object from the stream, so the order of calls decides which
        // name is read.
        pf::Ref<pf::Object> n = coder.decodeObject();
        if (n && !pf::isNull(n.get()) && !dynamic_cast<pf::String*>(n.get()))
            VXFailArchivedValueOfWrongClass(coder, what, n.get());
        return n;
    };
    // Read into separate variables because C++ does not fix the order in which function arguments
    // are evaluated; as arguments, family and face could be swapped.
    pf::Ref<pf::Object> family = name("font family");
    pf::Ref<pf::Object> face = name("font face");
    return initWithFamilyFaceCreateFMSubstitute(family, face, true);
}

bool VXCharacterFont::familyFaceWithPostScriptName(const QString& postScriptName, QString* family, QString* face)
{
    const VXCharacterFontClass* concrete = concreteSubclass();
    // This entry is optional: a registered class may leave it null. In that case, or with no class
    // registered, the result is false and the two outputs are left untouched.
    return concrete && concrete->familyFaceWithPostScriptName &&
           concrete->familyFaceWithPostScriptName(postScriptName, family, face);
}
