#include "typesetting/fonts/VXFontManager.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "foundation/logging/VXLog.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "unicode/database/VXUDB.h"

#include "pf/NotificationCenter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// fontconfig's weight of a regular face.
constexpr int kRegularWeight = 80;

} // namespace

// --- the platform's directory ----------------------------------------------------

VXFontManagerInternal_Classic::VXFontManagerInternal_Classic()
{
    buildSystemFontList();
}

// Tries ever weaker rules in turn: a face named "regular", the plain face nearest the regular
// weight, a face without traits, then simply the first. The answer is null only for an empty list,
// and otherwise a pointer borrowed from the given faces.
VXFontFace* VXFontManagerInternal_Classic::determineDefaultFace(const std::vector<pf::Ref<VXFontFace>>& faces)
{
    if (faces.empty())
        return nullptr;
    if (faces.size() == 1)
        return faces.front().get();
    // The walk runs backwards, so if several faces are called "regular" in some spelling of upper
    // and lower case, the last one in style order wins.
    for (auto face = faces.rbegin(); face != faces.rend(); ++face) {
        if ((*face)->name().toLower() == QLatin1String("regular"))
            return face->get();
    }
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    // Of the plain faces, the one nearest the regular weight: the list is in
    // weight order, so the first plain face may be a light one.
    VXFontFace* plain = nullptr;
    int plainDistance = 0;
    for (const auto& face : faces) {
        const VXSystemFontEntry* entry = catalog.entryForPostscriptName(face->postscriptName());
        // Faces the catalog does not know have no weight to compare, and those with symbolic
        // traits are not plain, so neither can win on weight.
        if (!entry || entry->hasSymbolicTraits())
            continue;
        // With plain faces of weight 50 and 100 the distances from 80 are 30 and 20, so the second
        // is chosen although it comes later in the list. On equal distances the earlier face
        // stays, because the comparison below is strict.
        const int distance = std::abs(entry->weight - kRegularWeight);
        if (!plain || distance < plainDistance) {
            plain = face.get();
            plainDistance = distance;
        }
    }
    if (plain)
        return plain;
    for (const auto& face : faces) {
        if (catalog.traitsOfFont(face->postscriptName()) == 0)
            return face.get();
    }
    return faces.front().get();
}

void VXFontManagerInternal_Classic::buildSystemFontList()
{
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    QStringList families = catalog.families();
    // The directory places substituted families by binary search with this same comparison, so the
    // list has to start out sorted by it.
    std::stable_sort(families.begin(), families.end(), VXFontNameSortsBefore);
    std::vector<pf::Ref<VXFontFamily>> list;
    for (const QString& family : families) {
        // Families whose names begin with a dot are left out of the directory, so they appear in
        // no family list and cannot be found by family name.
        if (family.startsWith('.'))
            continue;
        std::vector<pf::Ref<VXFontFace>> faces;
        for (const VXSystemFontEntry* member : catalog.membersOfFamilyInStyleOrder(family))
            faces.push_back(VXFontFace::initWithNamePostscriptNameIsSubstituted(member->face, member->postscriptName, false));
        if (faces.empty()) {
            VXLog_imp(1, "%s: Font family %@ has no members", "buildSystemFontList", family);
            continue;
        }
        // The reference is taken while faces still holds its elements; the next line moves the
        // vector into the family.
        pf::Ref<VXFontFace> defaultFace(determineDefaultFace(faces));
        list.push_back(VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted(family, std::move(faces), defaultFace, false));
    }
    systemFontDirectory_ = VXFontDirectory::initWithFontList(std::move(list));
}

QString VXFontManagerInternal_Classic::postscriptNameWithFamilyFace(const QString& family, const QString& face)
{
    VXFontFace* found = systemFontDirectory_->faceWithFamilyNameFaceName(family, face);
    return found ? found->postscriptName() : QString();
}

void VXFontManagerInternal_Classic::addSubstitutedFontToSystemFontListFacePostscriptName(const QString& family,
                                                                                        const QString& face,
                                                                                        const QString& postscriptName,
                                                                                        bool* didAddFamily)
{
    // Cleared before any return, so the caller can read the flag on every path.
    if (didAddFamily)
        *didAddFamily = false;
    // A face already listed under that name is left as it is, whether installed or substituted, so
    // repeated calls add no duplicates.
    if (systemFontDirectory_->faceWithFamilyNameFaceName(family, face))
        return;
    // Adding to a family that exists, even an installed one, makes a substituted face in it but
    // leaves the family's own flag alone, and answers false.
    const bool made = systemFontDirectory_->insertFontFaceWithFamilyName(
        VXFontFace::initWithNamePostscriptNameIsSubstituted(face, postscriptName, true), family);
    if (didAddFamily)
        *didAddFamily = made;
}

bool VXFontManagerInternal_Classic::addSubstitutedFamilyWithFacesOfFamily(const QString& family, const QString& standIn)
{
    if (systemFontDirectory_->familyWithFamilyName(family))
        return false;
    std::vector<pf::Ref<VXFontFace>> faces;
    for (const VXSystemFontEntry* member : VXSystemFontCatalog::shared().membersOfFamilyInStyleOrder(standIn))
        faces.push_back(VXFontFace::initWithNamePostscriptNameIsSubstituted(member->face, member->postscriptName, true));
    if (faces.empty())
        return false;
    pf::Ref<VXFontFace> defaultFace(determineDefaultFace(faces));
    return systemFontDirectory_->addSubstitutedFontFamily(
        VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted(family, std::move(faces), defaultFace, true));
}

bool VXFontManagerInternal_Classic::fontFamilyWithPostscriptNameFace(const QString& postscriptName, QString* family,
                                                                    QString* face)
{
    // Substituted faces are not considered in this lookup, so a name resolves to the installed
    // family even when missing families borrow the same font. The two outputs are left untouched
    // when nothing is found.
    const auto names = systemFontDirectory_->familyNameWithPostscriptNameFaceName(postscriptName);
    if (names.first.isEmpty())
        return false;
    if (family)
        *family = names.first;
    if (face)
        *face = names.second;
    return true;
}

QString VXFontManagerInternal_Classic::nameOfDefaultFaceInFamily(const QString& family)
{
    VXFontFamily* found = systemFontDirectory_->familyWithFamilyName(family);
    if (!found)
        return {};
    if (!found->defaultFace()) {
        VXLog_imp(1, "%s default face not set for family: %@", "nameOfDefaultFaceInFamily", family);
        // Without a default face the first one serves instead. An empty answer means that the
        // family is unknown or has no faces.
        return found->faces().empty() ? QString() : found->faces().front()->name();
    }
    return found->defaultFace()->name();
}

bool VXFontManagerInternal_Classic::isSubstitutedFamily(const QString& family)
{
    VXFontFamily* found = systemFontDirectory_->familyWithFamilyName(family);
    // An unknown family answers false, so false alone does not show that a family is installed.
    return found && found->isSubstituted();
}

QStringList VXFontManagerInternal_Classic::allFamilies()
{
    QStringList names;
    for (const auto& family : systemFontDirectory_->allFamilies())
        names.append(family->name());
    return names;
}

QStringList VXFontManagerInternal_Classic::allFacesInFamily(const QString& family)
{
    QStringList names;
    if (VXFontFamily* found = systemFontDirectory_->familyWithFamilyName(family)) {
        for (const auto& face : found->faces())
            names.append(face->name());
    }
    return names;
}

bool VXFontManagerInternal_Classic::isSubstitutedFaceInFamily(const QString& face, const QString& family)
{
    VXFontFace* found = systemFontDirectory_->faceWithFamilyNameFaceName(family, face);
    return found && found->isSubstituted();
}

// --- the manager -------------------------------------------------------------------

VXFontManager* VXFontManager::fontManager()
{
    // Made once and kept for the process: fonts are never released.
    static VXFontManager* const manager = new VXFontManager;
    return manager;
}

VXFontManager::VXFontManager() : platformManager_(std::make_unique<VXFontManagerInternal_Classic>())
{
}

VXFont* VXFontManager::getFontWithPostscriptName(const QString& postscriptName)
{
    // These names are turned away before any lookup, so they are neither loaded nor cached.
    if (postscriptName.isEmpty() || postscriptName == QLatin1String("LastResort"))
        return nullptr;
    const auto cached = fonts_.constFind(postscriptName);
    if (cached != fonts_.constEnd())
        return cached.value().get();
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName(postscriptName);
    // A failed load is not remembered, so a later request for the same name tries again.
    if (!font)
        return nullptr;
    fonts_.insert(postscriptName, font);
    // The reference stays in fonts_, so the caller gets a borrowed pointer, and further requests
    // for this name answer the same object.
    return font.get();
}

VXFont* VXFontManager::getFontWithFamilyFace(const QString& family, const QString& face)
{
    const QString postscriptName = getPostscriptNameWithFamilyFace(family, face);
    // For a substituted face this name belongs to the installed font that stands in, so the font
    // returned has a different PostScript name from the one a document may have asked for.
    return postscriptName.isEmpty() ? nullptr : getFontWithPostscriptName(postscriptName);
}

QString VXFontManager::getPostscriptNameWithFamilyFace(const QString& family, const QString& face)
{
    return platformManager_->postscriptNameWithFamilyFace(family, face);
}

QString VXFontManager::nameOfDefaultFaceInFamily(const QString& family)
{
    return platformManager_->nameOfDefaultFaceInFamily(family);
}

bool VXFontManager::isSubstitutedFamily(const QString& family)
{
    return platformManager_->isSubstitutedFamily(family);
}

bool VXFontManager::isSubstitutedFaceInFamily(const QString& face, const QString& family)
{
    return platformManager_->isSubstitutedFaceInFamily(face, family);
}

QStringList VXFontManager::allFamilies()
{
    return platformManager_->allFamilies();
}

QStringList VXFontManager::allFacesInFamily(const QString& family)
{
    return platformManager_->allFacesInFamily(family);
}

bool VXFontManager::getFontFamilyFaceWithPostscriptName(QString* family, QString* face, const QString& postscriptName)
{
    return platformManager_->fontFamilyWithPostscriptNameFace(postscriptName, family, face);
}

pf::Ref<VXCharacterFont> VXFontManager::characterFontWithPostscriptName(const QString& postscriptName)
{
    QString family, face;
    if (!getFontFamilyFaceWithPostscriptName(&family, &face, postscriptName))
        return nullptr;
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

VXFont* VXFontManager::getDefaultFont()
{
    // The default family's default face, else the installed font fontconfig
    // finds best for it.
    if (VXFont* font = getFontWithFamilyFace(VXDefaultFontFamily, nameOfDefaultFaceInFamily(VXDefaultFontFamily));
        font && !isSubstitutedFamily(VXDefaultFontFamily))
        return font;
    // Also reached when the default family is in the directory only as a substituted entry: the
    // font found above is then passed over, and fontconfig's match without traits is used
    // directly.
    return getFontWithPostscriptName(VXSystemFontCatalog::shared().bestMatchForFamily(VXDefaultFontFamily, 0));
}

QString VXFontManager::nameOfSystemFont()
{
    // An empty name counts as not yet known, so the catalog is asked again until it gives one.
    if (cacheSystemFontName_.isEmpty())
        cacheSystemFontName_ = VXSystemFontCatalog::shared().systemFontPostscriptName();
    return cacheSystemFontName_;
}

pf::Ref<VXPlatformFont> VXFontManager::platformFontWithName(const QString& postscriptName)
{
    // Holds just the last font asked for, which serves repeated requests for one name. Alternating
    // between two names loads a font on each call, and a load that gave no font is retried even
    // for the same name.
    if (cachePostscriptName_ != postscriptName || !cachePlatformFont_) {
        cachePlatformFont_ = VXPlatformFont::initWithPostscriptName(postscriptName);
        cachePostscriptName_ = postscriptName;
    }
    return cachePlatformFont_;
}

uint32_t VXFontManager::traitsOfFontWithPostscriptName(const QString& postscriptName)
{
    return VXSystemFontCatalog::shared().traitsOfFont(postscriptName);
}

QString VXFontManager::convertFontWithPostscriptNameToFamily(const QString& postscriptName, const QString& family)
{
    // A name the catalog does not know gives an empty string here, so the conversion is only asked
    // about installed fonts. The two trait conversions below keep the same rule.
    if (!VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName))
        return {};
    return VXSystemFontCatalog::shared().convertFontToFamily(postscriptName, family);
}

QString VXFontManager::convertFontWithPostscriptNameToHaveTrait(const QString& postscriptName, uint32_t trait)
{
    if (!VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName))
        return {};
    return VXSystemFontCatalog::shared().convertFontToHaveTrait(postscriptName, trait);
}

QString VXFontManager::convertFontWithPostscriptNameToNotHaveTrait(const QString& postscriptName, uint32_t trait)
{
    if (!VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName))
        return {};
    return VXSystemFontCatalog::shared().convertFontToNotHaveTrait(postscriptName, trait);
}

QString VXFontManager::convertGenericFaceNameToFaceNameInFamily(const QString& genericFace, const QString& family)
{
    for (const QString& face : allFacesInFamily(family)) {
        // Several faces may reduce to the same generic name; the first in the family's face order
        // is taken. When none fits, the family's default face is answered, which is empty for an
        // unknown family.
        if (VXCharacterFont::faceNameToGenericFaceName(face) == genericFace)
            return face;
    }
    return nameOfDefaultFaceInFamily(family);
}

// Answers a font to draw with and records the choice in the directory, so that the next lookup of
// this family and face finds it without coming here. Null is possible only when the default font
// cannot be found either.
VXFont* VXFontManager::makeSubstituteForFamilyFace(const QString& family, const QString& face)
{
    // One rule for every face of a family this machine lacks, whichever
    // face is met first and in whichever program: the family is entered
    // with the faces of the installed family fontconfig finds best for it
    // (its metric twin where the font packages name one), so that a face of
    // the same name draws in that face and the face list offers them all;
    // a face the stand-in has no face of that name for draws in the
    // installed font fontconfig finds best in the face's traits.
    bool didAddFamily = false;
    // Having no faces is the sign of a family not yet entered. A family that is present, installed
    // or substituted, skips this step and can only gain the single face added further down.
    if (platformManager_->allFacesInFamily(family).isEmpty()) {
        const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
        // The best match is a PostScript name, and the catalog entry is needed to learn which
        // family it belongs to. Without an entry the family stays missing here and is made below
        // with just the one face.
        if (const VXSystemFontEntry* standIn = catalog.entryForPostscriptName(catalog.bestMatchForFamily(family, 0)))
            didAddFamily = platformManager_->addSubstitutedFamilyWithFacesOfFamily(family, standIn->family);
    }
    VXFont* substitute = getFontWithFamilyFace(family, face);
    if (!substitute) {
        const QString generic = VXCharacterFont::faceNameToGenericFaceName(face);
        uint32_t traits = 0;
        // The traits come from the generic form of the face name: the bold italic name passes both
        // tests and asks for both traits, while a name that is neither bold nor italic asks for
        // none.
        if (generic == VXGenericFaceBoldName || generic == VXGenericFaceBoldItalicName)
            traits |= VXFontTraitBold;
        if (generic == VXGenericFaceItalicName || generic == VXGenericFaceBoldItalicName)
            traits |= VXFontTraitItalic;
        substitute = getFontWithPostscriptName(VXSystemFontCatalog::shared().bestMatchForFamily(family, traits));
        if (!substitute)
            substitute = getDefaultFont();
        if (substitute) {
            bool made = false;
            // The face is recorded with the PostScript name of the substitute, not the one the
            // document named, because that is the font later lookups must load.
            platformManager_->addSubstitutedFontToSystemFontListFacePostscriptName(family, face,
                                                                                  substitute->postscriptName(), &made);
            // The family may have been made in either step, and a plain assignment here would lose
            // the result of the first.
            didAddFamily = didAddFamily || made;
        }
    }
    // Posted last, so observers that read the family list find the family and the wanted face
    // already in it. A face added to an existing family posts nothing.
    if (didAddFamily)
        pf::NotificationCenter::defaultCenter().postNotification(VXFontManagerAddedSubstitutedFontFamily, this);
    return substitute;
}

// Finds a font for a character that the given font lacks, trying first from that font's name and
// then from the default font's. The last candidate is returned even if it has no glyph for the
// character, so a caller that needs the glyph must check for it.
VXFont* VXFontManager::substituteFontToFontWithCharacter(VXFont* font, uint32_t character)
{
    if (!font) {
        VXLog_imp(1, "%s nil font parameter", "substituteFontToFont:withCharacter:");
        return nullptr;
    }
    const int32_t script = VXUDBGetCharacterScript(character);
    if (!substituteFontCache_)
        substituteFontCache_ = pf::make<VXSubstituteFontCache>();
    if (VXFont* cached = substituteFontCache_->lookupSubstituteForCharacterScriptForFontWithPostscriptName(
            character, script, font->postscriptName()))
        return cached;
    VXFont* substitute =
        getFontWithPostscriptName(substituteFontToFontWithNameWithCharacterScript(font->postscriptName(), character, script));
    // The second attempt starts from the default font and runs only when the first one gave a font
    // without the glyph. With no default font the search starts from an empty name.
    if (substitute && substitute->getGlyphID(character) == VXNoGlyph)
        substitute = getFontWithPostscriptName(
            substituteFontToFontWithNameWithCharacterScript(getDefaultFont() ? getDefaultFont()->postscriptName() : QString(),
                                                            character, script));
    if (!substitute)
        return nullptr;
    // Entries are filed under the font's name and script, and so can be met again for other
    // characters. A font that failed for this character is kept out, as it would otherwise be
    // offered again.
    if (substitute->getGlyphID(character) != VXNoGlyph)
        substituteFontCache_->addSubstituteFontForFontWithPostscriptNameAndScript(pf::Ref<VXFont>(substitute),
                                                                                 font->postscriptName(), script);
    return substitute;
}

QString VXFontManager::substituteFontToFontWithNameWithCharacterScript(const QString& postscriptName, uint32_t character,
                                                                       int32_t script)
{
    const VXSystemFontCatalog& catalog = VXSystemFontCatalog::shared();
    // Hebrew and Arabic text in a font without them takes the face of the
    // same design that fontconfig lists for the language (Noto Sans gives
    // Noto Sans Hebrew and Noto Sans Arabic, in the base font's weight),
    // not the first font that happens to hold the letters.
    const char* language = script == VXUDBScriptHebrew ? "he" : script == VXUDBScriptArabic ? "ar" : nullptr;
    // Other scripts have no language here and go straight to the general fallback, as do Hebrew
    // and Arabic when the design has no companion font for the character.
    if (language) {
        const QString ofDesign = catalog.fallbackOfDesignForCharacter(postscriptName, character, QLatin1String(language));
        if (!ofDesign.isEmpty())
            return ofDesign;
    }
    const QString fallback = catalog.fallbackForCharacter(postscriptName, character);
    // Swaps the general fallback for another font, but only when its name begins with the given
    // prefix. The replacement name is a starting point for a new catalog search, so the answer may
    // be yet another font. An empty result means that the general fallback stands.
    const auto replacedBy = [&](const char* prefix, const char* replacement) -> QString {
        if (!fallback.startsWith(QLatin1String(prefix)))
            return {};
        return catalog.fallbackForCharacter(QString::fromLatin1(replacement), character);
    };
    QString replaced;
    switch (script) {
    case VXUDBScriptSyriac: replaced = replacedBy("NotoSans", "SertoJerusalem"); break;
    // For Thaana, a fallback named "NotoSansThaana-Regular" begins with "NotoSans", so the catalog
    // is asked again starting from "FreeSerif". A fallback with any other beginning is kept.
    case VXUDBScriptThaana: replaced = replacedBy("NotoSans", "FreeSerif"); break;
    case VXUDBScriptEthiopic: replaced = replacedBy("NotoSans", "Kefa-Regular"); break;
    case VXUDBScriptGeorgian: replaced = replacedBy("NotoSans", "ArialUnicodeMS"); break;
    case VXUDBScriptThai: replaced = replacedBy("Thonburi", "ArialUnicodeMS"); break;
    case VXUDBScriptCoptic:
        if (fallback.startsWith(QLatin1String("NotoSans"))) {
            const QString athena = catalog.fallbackForCharacter(QStringLiteral("NewAthenaUnicode"), character);
            // The first choice counts only if the catalog answers that very name, since an answer
            // of some other font shows that the search went elsewhere. The second choice has no
            // such test: whatever the search from it finds is taken.
            replaced = athena == QLatin1String("NewAthenaUnicode")
                           ? athena
                           : catalog.fallbackForCharacter(QStringLiteral("Antinoou"), character);
        }
        break;
    default: break;
    }
    return replaced.isEmpty() ? fallback : replaced;
}

QString VXFontManager::longestMatchForNameInArray(const QString& name, const QStringList& names)
{
    QString best;
    for (const QString& candidate : names) {
        // For "Noto Sans Hebrew Bold", both "Noto Sans" and "Noto Sans Hebrew" are prefixes, and
        // the longer one wins whatever their order in the list. The comparison is case-sensitive,
        // and an empty candidate can never win because its size is not greater than zero.
        if (name.startsWith(candidate) && candidate.size() > best.size())
            best = candidate;
    }
    return best.isEmpty() ? QString() : best;
}

QString VXFontManager::fontFamilyWithFullMSNameFace(const QString& fullName, QString* face)
{
    // All families of the directory are candidates, including substituted ones;
    // matchMSStyleFontNameFamilyFace is what rejects those.
    const QString family = longestMatchForNameInArray(fullName, allFamilies());
    if (family.isEmpty())
        return {};
    const QString rest = fullName.mid(family.size());
    // A name that ends with the family name says nothing about the face, so the regular face is
    // taken if the family has one.
    QString matched = rest.isEmpty() ? (allFacesInFamily(family).contains(VXGenericFaceRegularName)
                                            ? VXGenericFaceRegularName
                                            : QString())
                                     : longestMatchForNameInArray(rest, allFacesInFamily(family));
    // Catches both a family without a regular face and a remainder that fits no face name, so a
    // matched family still gets a face if it has one to offer.
    if (matched.isEmpty())
        matched = nameOfDefaultFaceInFamily(family);
    if (face)
        *face = matched;
    return family;
}

bool VXFontManager::matchMSStyleFontNameFamilyFace(const QString& fullName, QString* family, QString* face)
{
    QString matchedFace;
    const QString matchedFamily = fontFamilyWithFullMSNameFace(fullName, &matchedFace);
    // A substituted family is refused because the name would only lead to a font invented for
    // another document's sake, not to one this machine has. Both outputs are written only on
    // success.
    if (matchedFamily.isEmpty() || isSubstitutedFamily(matchedFamily))
        return false;
    if (family)
        *family = matchedFamily;
    if (face)
        *face = matchedFace;
    return true;
}

// True means that the name itself was recognised. False can still come with a usable family and
// face, chosen by font type, so a caller has to look at the outputs as well as the result.
bool VXFontManager::getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(QString* family, QString* face,
                                                                                const QString& rtfFontName,
                                                                                int rtfFontType, bool tryPostscriptName)
{
    if (tryPostscriptName && getFontFamilyFaceWithPostscriptName(family, face, rtfFontName))
        return true;
    if (matchMSStyleFontNameFamilyFace(rtfFontName, family, face))
        return true;
    struct RTFFamily {
        const char* family;
        const char* face;
    };
    // Indexed by rtfFontType: type 1 gives Times New Roman and type 3 gives Courier New. The order
    // of the rows is therefore part of the meaning. The entries are plain names that are not
    // checked against the directory.
    static const RTFFamily kRTFFamilies[] = {
        {"Noto Sans", "Regular"},   {"Times New Roman", "Regular"}, {"Noto Sans", "Regular"},
        {"Courier New", "Regular"}, {"Zapfino", "Regular"},         {"Apple Chancery", "Chancery"},
        {"Symbol", "Regular"},      {"Noto Sans", "Regular"},
    };
    if (rtfFontType >= 0 && rtfFontType < int(std::size(kRTFFamilies))) {
        if (family)
            *family = QString::fromLatin1(kRTFFamilies[rtfFontType].family);
        if (face)
            *face = QString::fromLatin1(kRTFFamilies[rtfFontType].face);
    } else {
        // A type outside the table clears both outputs, so the caller does not go on with names
        // left from before.
        if (family)
            family->clear();
        if (face)
            face->clear();
    }
    return false;
}

pf::Ref<VXCharacterFont> VXFontManager::getCharacterFontWithDOCXFontName(const QString& docxFontName)
{
    QString family, face;
    // The PostScript lookup goes first because it needs an exact match, while the second test
    // accepts a mere prefix. A failed first lookup leaves both strings empty for the second to
    // fill, and null is answered when neither finds an installed font.
    if (getFontFamilyFaceWithPostscriptName(&family, &face, docxFontName) ||
        matchMSStyleFontNameFamilyFace(docxFontName, &family, &face))
        return VXCharacterFont::characterFontWithFamilyFace(family, face);
    return nullptr;
}
