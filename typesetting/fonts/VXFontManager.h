#pragma once
// The single registry through which the system names, finds and replaces
// fonts: the directory of installed families and faces, fonts by PostScript
// name (one shared VXFont each, kept for the process), substitutes for
// fonts that documents name but this machine lacks, trait conversions,
// matching of the font names RTF and DOCX files use, and fallback fonts for
// characters a font cannot show.
//
// The platform's font manager is fontconfig (VXSystemFontCatalog). Main
// thread only.

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontDirectory.h"
#include "typesetting/fonts/VXSubstituteFontCache.h"

#include "pf/Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class VXCharacterFont;

inline const QString VXFontManagerAddedSubstitutedFontFamily = QStringLiteral("VXFontManagerAddedSubstitutedFontFamily");
inline const QString VXGenericFaceRegularName = QStringLiteral("Regular");
inline const QString VXGenericFaceBoldName = QStringLiteral("Bold");
inline const QString VXGenericFaceItalicName = QStringLiteral("Italic");
inline const QString VXGenericFaceBoldItalicName = QStringLiteral("Bold Italic");

// What the manager asks of the platform's font directory.
class VXFontManagerInternal {
public:
    virtual ~VXFontManagerInternal() = default;
    virtual QString postscriptNameWithFamilyFace(const QString& family, const QString& face) = 0;
    virtual void addSubstitutedFontToSystemFontListFacePostscriptName(const QString& family, const QString& face,
                                                                      const QString& postscriptName,
                                                                      bool* didAddFamily) = 0;
    // Enters a family this machine lacks with the faces of the installed
    // family that stands in for it, in that order, each by its own name and
    // PostScript name; answers whether the family was new.
    virtual bool addSubstitutedFamilyWithFacesOfFamily(const QString& family, const QString& standIn) = 0;
    virtual bool fontFamilyWithPostscriptNameFace(const QString& postscriptName, QString* family, QString* face) = 0;
    virtual QString nameOfDefaultFaceInFamily(const QString& family) = 0;
    virtual bool isSubstitutedFamily(const QString& family) = 0;
    virtual QStringList allFamilies() = 0;
    virtual QStringList allFacesInFamily(const QString& family) = 0;
    virtual bool isSubstitutedFaceInFamily(const QString& face, const QString& family) = 0;
};

class VXFontManagerInternal_Classic : public VXFontManagerInternal {
public:
    VXFontManagerInternal_Classic();
    QString postscriptNameWithFamilyFace(const QString& family, const QString& face) override;
    void addSubstitutedFontToSystemFontListFacePostscriptName(const QString& family, const QString& face,
                                                              const QString& postscriptName, bool* didAddFamily) override;
    bool addSubstitutedFamilyWithFacesOfFamily(const QString& family, const QString& standIn) override;
    bool fontFamilyWithPostscriptNameFace(const QString& postscriptName, QString* family, QString* face) override;
    QString nameOfDefaultFaceInFamily(const QString& family) override;
    bool isSubstitutedFamily(const QString& family) override;
    QStringList allFamilies() override;
    QStringList allFacesInFamily(const QString& family) override;
    bool isSubstitutedFaceInFamily(const QString& face, const QString& family) override;

    VXFontDirectory* systemFontDirectory() const { return systemFontDirectory_.get(); }
    // The default face of a family's faces (see the source for the order).
    static VXFontFace* determineDefaultFace(const std::vector<pf::Ref<VXFontFace>>& faces);

private:
    void buildSystemFontList();
    pf::Ref<VXFontDirectory> systemFontDirectory_;
};

class VXFontManager : public pf::Object {
public:
    static VXFontManager* fontManager();
    static uint64_t fontSubstitutionGeneration() { return 1; }

    // The shared font of a PostScript name; none for "LastResort" and for
    // a font that is not installed.
    VXFont* getFontWithPostscriptName(const QString& postscriptName);
    VXFont* getFontWithFamilyFace(const QString& family, const QString& face);
    QString getPostscriptNameWithFamilyFace(const QString& family, const QString& face);
    QString nameOfDefaultFaceInFamily(const QString& family);
    bool isSubstitutedFamily(const QString& family);
    bool isSubstitutedFaceInFamily(const QString& face, const QString& family);
    QStringList allFamilies();
    QStringList allFacesInFamily(const QString& family);
    bool getFontFamilyFaceWithPostscriptName(QString* family, QString* face, const QString& postscriptName);
    pf::Ref<VXCharacterFont> characterFontWithPostscriptName(const QString& postscriptName);

    // The font "Helvetica", else "LucidaGrande", else the installed font
    // fontconfig finds best for "Helvetica": never none while any font is
    // installed.
    VXFont* getDefaultFont();
    QString nameOfSystemFont();
    // The platform font of a name, kept for the last name asked.
    pf::Ref<VXPlatformFont> platformFontWithName(const QString& postscriptName);
    uint32_t traitsOfFontWithPostscriptName(const QString& postscriptName);
    QString convertFontWithPostscriptNameToFamily(const QString& postscriptName, const QString& family);
    QString convertFontWithPostscriptNameToHaveTrait(const QString& postscriptName, uint32_t trait);
    QString convertFontWithPostscriptNameToNotHaveTrait(const QString& postscriptName, uint32_t trait);
    // The first face of the family whose generic name is the given one,
    // else the family's default face.
    QString convertGenericFaceNameToFaceNameInFamily(const QString& genericFace, const QString& family);

    // A font for a family and face this machine lacks, entered in the
    // directory as a substituted face.
    VXFont* makeSubstituteForFamilyFace(const QString& family, const QString& face);
    // A font that has the character, for a font that lacks it; none when no
    // installed font has it.
    VXFont* substituteFontToFontWithCharacter(VXFont* font, uint32_t character);
    // The PostScript name of the platform's fallback font for the character
    // from the base font, with the script preferences applied.
    QString substituteFontToFontWithNameWithCharacterScript(const QString& postscriptName, uint32_t character,
                                                            int32_t script);

    static QString longestMatchForNameInArray(const QString& name, const QStringList& names);
    QString fontFamilyWithFullMSNameFace(const QString& fullName, QString* face);
    bool matchMSStyleFontNameFamilyFace(const QString& fullName, QString* family, QString* face);
    bool getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(QString* family, QString* face,
                                                                     const QString& rtfFontName, int rtfFontType,
                                                                     bool tryPostscriptName);
    pf::Ref<VXCharacterFont> getCharacterFontWithDOCXFontName(const QString& docxFontName);

    VXFontManagerInternal* platformManager() const { return platformManager_.get(); }
    const char* className() const override { return "VXFontManager"; }

private:
    VXFontManager();
    std::unique_ptr<VXFontManagerInternal> platformManager_;
    QHash<QString, pf::Ref<VXFont>> fonts_;
    pf::Ref<VXSubstituteFontCache> substituteFontCache_;
    QString cacheSystemFontName_;
    pf::Ref<VXPlatformFont> cachePlatformFont_;
    QString cachePostscriptName_;
};
