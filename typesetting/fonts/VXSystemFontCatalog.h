#pragma once
// The installed fonts as fontconfig lists them: one entry per scalable SFNT
// face (TrueType or OpenType), by PostScript name, with its family, face
// (style) name, weight and slant. It answers what the platform's font
// manager answers elsewhere: families and their members, fonts by PostScript
// name, trait conversions within a family, the best installed match for a
// family that is missing, and the fallback font for a character.
//
// The list is read once, when first used, and kept for the process.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

struct VXSystemFontEntry {
    QString postscriptName;
    QString family;
    QString face;       // the style name, for example "Bold Italic"
    QByteArray file;
    int64_t index = 0;  // face index in the file
    int weight = 80;    // fontconfig's scale: 80 regular, 200 bold
    int slant = 0;      // 0 upright, 100 italic, 110 oblique
    int width = 100;    // 100 normal, less condensed, more expanded
    bool monospace = false;
    bool isBold() const;
    bool isItalic() const;
    // Any style beyond the plain one: bold, italic, another width, fixed pitch.
    bool hasSymbolicTraits() const;
};

// The order of a family's faces in a list: the faces of normal width first,
// then narrower before wider; within one width by weight, lightest first,
// the upright face before its italic or oblique; the name last.
bool VXFontStyleSortsBefore(const VXSystemFontEntry& a, const VXSystemFontEntry& b);

// Trait bits: italic 1, bold 2.
inline constexpr uint32_t VXFontTraitItalic = 1;
inline constexpr uint32_t VXFontTraitBold = 2;

class VXSystemFontCatalog {
public:
    static VXSystemFontCatalog& shared();
    // A catalog of the given fonts only, in that order (the shared one lists
    // what fontconfig finds); the font tests use it to fix the set of faces.
    explicit VXSystemFontCatalog(std::vector<VXSystemFontEntry> entries);

    const VXSystemFontEntry* entryForPostscriptName(const QString& postscriptName) const;
    // Family names in fontconfig's order, each once.
    QStringList families() const;
    // The members of a family in fontconfig's order; empty for an unknown one.
    std::vector<const VXSystemFontEntry*> membersOfFamily(const QString& family) const;
    // The same in the order a face list shows them (VXFontStyleSortsBefore).
    std::vector<const VXSystemFontEntry*> membersOfFamilyInStyleOrder(const QString& family) const;

    uint32_t traitsOfFont(const QString& postscriptName) const;
    // The member of family nearest to the font: in slant first, then width,
    // then weight; the font's own name when the family is unknown or the font is.
    QString convertFontToFamily(const QString& postscriptName, const QString& family) const;
    // The member of the font's family that has (or lacks) the trait and is
    // otherwise nearest: of the font's width, then of its weight (or slant)
    // where the trait does not change it; the font's own name when the
    // family has none.
    QString convertFontToHaveTrait(const QString& postscriptName, uint32_t trait) const;
    QString convertFontToNotHaveTrait(const QString& postscriptName, uint32_t trait) const;

    // The installed font fontconfig finds best for a family and traits
    // (its substitution rules included); empty only when nothing is installed.
    QString bestMatchForFamily(const QString& family, uint32_t traits) const;
    // The PostScript name of the interface's font ("sans-serif").
    QString systemFontPostscriptName() const;
    // The font fontconfig proposes for the character when starting from the
    // base font's family: the first font in its sorted list that has the
    // character. Empty when no installed font has it.
    QString fallbackForCharacter(const QString& basePostscriptName, uint32_t codePoint) const;
    // The font for a character of a script whose language fontconfig knows
    // (for example "he", "ar") that is of the base font's design: among the
    // fonts fontconfig lists for that language, in its order, holding the
    // character, the one whose family shares the most leading words with
    // the base font's family ("Noto Sans" gives "Noto Sans Hebrew"); a
    // serif design's Arabic is its Naskh where the words tie. Its member
    // nearest the base font's weight and slant. Empty when no such font
    // shares a word with the base font's family.
    QString fallbackOfDesignForCharacter(const QString& basePostscriptName, uint32_t codePoint,
                                         const QString& language) const;

private:
    VXSystemFontCatalog();
    void addEntry(VXSystemFontEntry entry);
    void weighFacesAlike();
    QString convertFontTrait(const QString& postscriptName, uint32_t trait, bool have) const;
    // The member nearest to a style: slant, width and weight as fontconfig scales them.
    QString nearestMember(const std::vector<const VXSystemFontEntry*>& members, int weight, int slant, int width,
                          const QString& otherwise) const;

    std::vector<VXSystemFontEntry> entries_;
    std::unordered_map<QString, size_t> byPostscriptName_;
    QStringList families_;
    std::unordered_map<QString, std::vector<size_t>> byFamily_;
    mutable std::mutex fallbackLock_;
};
