/*
 * Backs VXCharacterFont with a fixed list of two installed families and a table of callbacks that
 * make, look up and convert fonts. Conversions never change a font: they request another one by
 * family and face, or hand back an existing object. Whether a font counts as substituted is
 * settled once, in the constructor, and effectiveFont only reports it. A test declares a
 * TestFontRegistration to put the table in place before it uses character fonts.
 */
#pragma once
// A minimal concrete character font for the tests: a font manager that knows
// two families in the four generic faces. The real one belongs to the font
// layer.

#include "foundation/testing/ScopedRegistrations.h"
#include "attributes/fonts/VXCharacterFont.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <QStringList>

class TestCharacterFont : public VXCharacterFont {
public:
    TestCharacterFont(pf::Ref<pf::Object> family, pf::Ref<pf::Object> face, bool createFMSubstitute)
        : VXCharacterFont(std::move(family), std::move(face))
    {
        // For a non-generic font, Courier with the flag set becomes substituted, while Times never
        // does, because it is in the installed list.
        substituted_ = !isGenericFont() && !isInstalled() && createFMSubstitute;
    }

    static const VXCharacterFontClass* fontClass()
    {
        // A function-local static is built once and lives until the program ends, so the pointer
        // handed to setConcreteSubclass does not dangle.
        static const VXCharacterFontClass concrete{
            [](const pf::Ref<pf::Object>& family, const pf::Ref<pf::Object>& face, bool substitute) {
                return pf::Ref<VXCharacterFont>(pf::make<TestCharacterFont>(family, face, substitute));
            },
            [](const QString& family) -> pf::Ref<VXCharacterFont> {
                // The match is exact and case-sensitive: "Times" is found, "times" gives null.
                if (!families().contains(family))
                    return nullptr;
                return characterFontWithFamilyFace(family, QStringLiteral("Regular"));
            },
            [](const VXCharacterFont* font, const QString& family) {
                // An empty name clears the family: the null object takes its place and only the
                // face is kept.
                pf::Ref<pf::Object> name = family.isEmpty() ? pf::Ref<pf::Object>(pf::Null::null()) : pf::str(family);
                return characterFontWithFamilyFace(name, pf::Ref<pf::Object>(font->face()));
            },
            [](const VXCharacterFont* font, const QString& face) {
                return characterFontWithFamilyFace(pf::Ref<pf::Object>(font->family()),
                                                   pf::Ref<pf::Object>(pf::str(faceNameToGenericFaceName(face))));
            },
            [] { return characterFontWithFamilyFace(VXDefaultFontFamily, QStringLiteral("Regular")); },
            // The installed test families name their faces "<family>-<face>".
            [](const QString& postScriptName, QString* family, QString* face) {
                // The test for dash <= 0 covers both a missing dash (-1) and an empty family (0).
                // "Noto Sans-Bold" splits at index 9 into "Noto Sans" and "Bold". The outputs are
                // written only on success.
                const qsizetype dash = postScriptName.indexOf(QLatin1Char('-'));
                if (dash <= 0 || !families().contains(postScriptName.left(dash)))
                    return false;
                *family = postScriptName.left(dash);
                *face = postScriptName.mid(dash + 1);
                return true;
            },
        };
        return &concrete;
    }

    pf::Ref<pf::Object> effectiveFont() const override
    {
        if (isGenericFont())
            return nullptr;
        // Gives names such as "Times-Bold", the form the PostScript name callback splits again.
        if (isInstalled())
            return pf::str(familyName() + QLatin1Char('-') + faceName());
        return substituted_ ? pf::str(QStringLiteral("substitute")) : nullptr;
    }
    bool isSubstituted() const override { return substituted_; }
    uint32_t fontTraits() const override
    {
        // "Bold Italic" contains both words and so yields both trait bits.
        const QString generic = faceNameToGenericFaceName(faceName());
        return (generic.contains(QLatin1String("Italic")) ? VXCharacterFontItalicTrait : 0)
               | (generic.contains(QLatin1String("Bold")) ? VXCharacterFontBoldTrait : 0);
    }
    pf::Ref<VXCharacterFont> convertMakeBold(bool bold) const override { return withTraits(bold, italic()); }
    pf::Ref<VXCharacterFont> convertMakeItalic(bool italic) const override { return withTraits(this->bold(), italic); }
    pf::Ref<VXCharacterFont> convertByApplyingCharacterFont(const VXCharacterFont* font) const override
    {
        // A complete font replaces this one outright, and the applied object itself is returned,
        // not a copy.
        if (!font->isGenericFont())
            return pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(font));
        if (font->isNullFont())
            return pf::Ref<VXCharacterFont>(const_cast<TestCharacterFont*>(this));
        // Here the applied font is generic but not null, so it changes just one half: the face if
        // it has no family, otherwise the family.
        if (pf::isNull(font->family()))
            return convertCharacterFontToFace(this, font->faceName());
        return convertCharacterFontToFamily(this, font->familyName());
    }

private:
    static QStringList families() { return {QStringLiteral("Times"), QStringLiteral("Noto Sans")}; }
    bool isInstalled() const { return families().contains(familyName()); }
    bool bold() const { return fontTraits() & VXCharacterFontBoldTrait; }
    bool italic() const { return fontTraits() & VXCharacterFontItalicTrait; }
    pf::Ref<VXCharacterFont> withTraits(bool bold, bool italic) const
    {
        // The face name is rebuilt from the two traits: making "Italic" bold gives "Bold Italic".
        const char* face = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
        return characterFontWithFamilyFace(pf::Ref<pf::Object>(family()), pf::Ref<pf::Object>(pf::str(face)));
    }

    bool substituted_ = false;
};

// Registers the test font class for the life of a scope, then gives back
// whatever was registered before (a test program may register it for all
// of its tests at start-up).
class TestFontRegistration {
public:
    // Members are constructed before this body runs, so registrations_ already exists when the
    // registration changes.
    TestFontRegistration() { VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass()); }

private:
    testsupport::ScopedRegistrations registrations_;
};
