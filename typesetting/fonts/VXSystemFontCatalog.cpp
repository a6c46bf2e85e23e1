/*
 * Lists the scalable TrueType and CFF faces that fontconfig knows and answers questions about them
 * by PostScript name or family. The constructor sets up fontconfig, turns each listed pattern into
 * an entry, and indexes the entries by name and by family; lookups and conversions then work on
 * those indexes. Searches for a missing family or character go back to fontconfig, and a font it
 * proposes counts only if the catalog holds it too. Choosing a face within a family ends in one
 * distance measure over slant, width and weight.
 */
#include "typesetting/fonts/VXSystemFontCatalog.h"

#include "pf/FontFace.h"

#include <fontconfig/fontconfig.h>

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <tuple>

namespace {

// Releases a pattern with fontconfig's own function when the smart pointer goes out of scope, so
// that early returns need no clean-up.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// The sets that FcFontList and FcFontSort return belong to the caller. Strings and character sets
// read from their patterns live no longer than the set, so text is copied out before the set goes.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Reads the first value of a property. The bytes belong to the pattern, so they are copied into a
// QString; a missing property gives an empty string, which addEntry later uses to turn incomplete
// fonts away.
QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The result code can be ignored because fontconfig leaves the variable untouched when the
// property is missing, and the default set beforehand then stands.
int patternInteger(FcPattern* pattern, const char* object, int otherwise)
{
    int value = otherwise;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// What the system's configuration file says on Debian, for a process that
// cannot read it: the desktop's thumbnail factory runs thumbnailers in a
// sandbox that holds /usr but not /etc/fonts, where fontconfig alone finds
// no font folder and no rule, and would set every text in whatever face it
// met first. The rules are those the system enables, from the copies under
// /usr, in the system's order; a missing one is passed over. They include the
// font packages' own rules, which make their faces the metric twins of the
// families documents from other programs name (URW's Nimbus Roman for Times
// and Times New Roman, Nimbus Sans for Helvetica and Arial). The rules that
// live only under /etc (DejaVu's place among the generic families) are
// missing there, which the Latin rules' own order of preference makes up for.
constexpr const char* kFallbackConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/10-hinting-slight.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/10-yes-antialias.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/11-lcdfilter-default.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/20-unhint-small-vera.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/30-metric-aliases.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/30-opensymbol.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/40-nonlatin.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/45-generic.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/45-latin.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/48-spacing.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/49-sansserif.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/60-generic.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/60-latin.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-bookman.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-c059.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-d050000l.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-fallback-backwards.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-fallback-generics.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-gothic.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-nimbus-mono-ps.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-nimbus-roman.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-nimbus-sans.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-p052.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-standard-symbols-ps.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/urw-z003.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/65-fonts-persian.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/65-nonlatin.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/69-unifont.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/70-no-bitmaps.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/80-delicious.conf</include>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/90-synthetic.conf</include>
</fontconfig>
)";

// Whether fontconfig would find a configuration file: the one
// FONTCONFIG_FILE names, or fonts.conf in a folder of FONTCONFIG_PATH or in
// /etc/fonts. Asked of fontconfig itself, the question would load the
// configuration and complain on the way when there is none.
bool systemConfigurationExists()
{
    // Follows the same variables as fontconfig but only tests whether a file can be read; nothing
    // is parsed here.
    const QString named = qEnvironmentVariable("FONTCONFIG_FILE");
    QStringList folders = qEnvironmentVariable("FONTCONFIG_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders.append(QStringLiteral("/etc/fonts"));
    // An absolute name settles the question alone: the folders are not tried, even when that file
    // cannot be read.
    if (!named.isEmpty() && QFileInfo(named).isAbsolute())
        return QFileInfo(named).isReadable();
    // A relative name takes the place of fonts.conf in each folder. With FONTCONFIG_FILE=my.conf
    // and FONTCONFIG_PATH=/a:/b, the files tried are /a/my.conf, /b/my.conf and
    // /etc/fonts/my.conf.
    for (const QString& folder : folders)
        if (QFileInfo(folder + QLatin1Char('/') + (named.isEmpty() ? QStringLiteral("fonts.conf") : named)).isReadable())
            return true;
    return false;
}

// fontconfig is configured once per process: by the system's file, or where
// there is none by the same folders and rules built in.
FcConfig* fontConfiguration()
{
    // The static initializer runs once, on the first call, even when several threads arrive
    // together; later calls return the stored pointer.
    static FcConfig* config = [] {
        if (!systemConfigurationExists()) {
            FcConfig* fallback = FcConfigCreate();
            // The steps depend on each other in this order: the rules name the font folders,
            // building scans those folders, and only a configuration that has been built is made
            // current. The first failure stops the chain.
            if (fallback &&
                FcConfigParseAndLoadFromMemory(fallback, reinterpret_cast<const FcChar8*>(kFallbackConfiguration),
                                               FcTrue) &&
                FcConfigBuildFonts(fallback) && FcConfigSetCurrent(fallback)) {
                FcConfigDestroy(fallback);   // the current configuration holds it
                return FcConfigGetCurrent();
            }
            // Some step failed, so the half-made configuration is dropped and fontconfig's
            // ordinary start-up below takes over.
            if (fallback)
                FcConfigDestroy(fallback);
        }
        FcInit();
        return FcConfigGetCurrent();
    }();
    return config;
}

// Whether a font file marks its face bold (OS/2 fsSelection bit 5, or bit 0
// of the head table's macStyle), whatever its weight class says.
bool fileMarksBold(const VXSystemFontEntry& entry)
{
    // Opens the font file, which is costly next to a catalog lookup, so the caller asks only about
    // faces it cannot tell apart otherwise. A file that cannot be opened counts as not bold.
    pf::Ref<pf::FontFace> face = pf::FontFace::open(entry.file, entry.index);
    if (!face)
        return false;
    const QByteArray os2 = face->copyTable(0x4F532F32);    // 'OS/2'
    // fsSelection is a big-endian 16-bit field at offset 62, so its low eight bits are in byte 63
    // and bit 5 is 0x20. The table must hold at least 64 bytes for that byte to exist.
    if (os2.size() >= 64 && (uint8_t(os2[63]) & 0x20))
        return true;
    const QByteArray head = face->copyTable(0x68656164);   // 'head'
    // macStyle is at offset 44, big-endian, so bit 0 is in byte 45 and 46 bytes are needed.
    return head.size() >= 46 && (uint8_t(head[45]) & 0x01);
}

// Trait bits know two weights and two slants, so a request built from them aims at exactly regular
// or bold, and at upright or italic.
int traitWeight(uint32_t traits) { return (traits & VXFontTraitBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }
int traitSlant(uint32_t traits) { return (traits & VXFontTraitItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN; }

} // namespace

// The limit is fontconfig's bold, 200. Heavier faces, such as black at 210, count as bold too,
// while a semibold at 180 does not.
bool VXSystemFontEntry::isBold() const
{
    return weight >= FC_WEIGHT_BOLD;
}

// Oblique faces count as italic, since anything that is not upright does.
bool VXSystemFontEntry::isItalic() const
{
    return slant != FC_SLANT_ROMAN;
}

bool VXSystemFontEntry::hasSymbolicTraits() const
{
    return isBold() || isItalic() || width != FC_WIDTH_NORMAL || monospace;
}

// Built on the first call, which therefore bears the cost of starting fontconfig and listing the
// fonts.
VXSystemFontCatalog& VXSystemFontCatalog::shared()
{
    static VXSystemFontCatalog catalog;
    return catalog;
}

VXSystemFontCatalog::VXSystemFontCatalog()
{
    FcConfig* config = fontConfiguration();
    PatternPtr all(FcPatternCreate());
    FcPatternAddBool(all.get(), FC_SCALABLE, FcTrue);
    // The patterns that come back carry the properties named here and no others. A property read
    // in the loop below has to be in this list, or the helpers would return their defaults for
    // each font.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT,
                                            FC_SLANT, FC_WIDTH, FC_SPACING, FC_FONTFORMAT, FC_VARIABLE, nullptr);
    FontSetPtr set(FcFontList(config, all.get(), objects));
    FcObjectSetDestroy(objects);
    if (!set)
        return;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        const QString format = patternString(font, FC_FONTFORMAT);
        // Other formats, such as Type 1, are left out, so a name fontconfig proposes later may be
        // unknown to the catalog.
        if (format != QLatin1String("TrueType") && format != QLatin1String("CFF"))
            continue;
        FcBool variable = FcFalse;
        if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
            continue;   // the whole variable font; its named instances are listed on their own
        VXSystemFontEntry entry;
        entry.postscriptName = patternString(font, FC_POSTSCRIPT_NAME);
        entry.family = patternString(font, FC_FAMILY);
        entry.face = patternString(font, FC_STYLE);
        entry.file = patternString(font, FC_FILE).toUtf8();
        entry.index = patternInteger(font, FC_INDEX, 0);
        entry.weight = patternInteger(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        entry.slant = patternInteger(font, FC_SLANT, FC_SLANT_ROMAN);
        entry.width = patternInteger(font, FC_WIDTH, FC_WIDTH_NORMAL);
        // Only the exact spacing value for monospace counts; dual-width and character-cell fonts
        // are not marked.
        entry.monospace = patternInteger(font, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
        addEntry(std::move(entry));
    }
    // Comes after the loop because it compares the faces of a family with each other and so needs
    // complete families.
    weighFacesAlike();
}

// Faces of a family that fontconfig cannot tell apart by weight, slant and
// width (a bold face that gives a regular weight class) are told apart by
// the bold flags of their files.
void VXSystemFontCatalog::weighFacesAlike()
{
    for (const auto& familyMembers : byFamily_) {
        const std::vector<size_t>& members = familyMembers.second;
        for (size_t a = 0; a < members.size(); ++a) {
            VXSystemFontEntry& entry = entries_[members[a]];
            if (entry.isBold())
                continue;
            // Looks for another member with the same weight, slant and width, using weights
            // already corrected in this pass. If two faces both say 80 and the bold one comes
            // first, it becomes 200, and the second then has no twin and keeps its weight without
            // its file being opened.
            const bool alike = std::any_of(members.begin(), members.end(), [&](size_t other) {
                const VXSystemFontEntry& o = entries_[other];
                return other != members[a] && o.weight == entry.weight && o.slant == entry.slant && o.width == entry.width;
            });
            // The twin test comes first so that font files are opened just for faces that need it.
            if (alike && fileMarksBold(entry))
                entry.weight = FC_WEIGHT_BOLD;
        }
    }
}

// Takes the entries as given: neither fontconfig nor any font file is consulted, and weights are
// not corrected. Incomplete entries and repeated names are still dropped by addEntry.
VXSystemFontCatalog::VXSystemFontCatalog(std::vector<VXSystemFontEntry> entries)
{
    for (VXSystemFontEntry& entry : entries)
        addEntry(std::move(entry));
}

// Adds to the list and both indexes together, so that each stored index refers to a real entry.
// The name, family and file must all be present.
void VXSystemFontCatalog::addEntry(VXSystemFontEntry entry)
{
    if (entry.postscriptName.isEmpty() || entry.family.isEmpty() || entry.file.isEmpty())
        return;
    if (byPostscriptName_.count(entry.postscriptName))
        return;   // the same font installed twice: the first one counts
    // The present size is the index the entry will have once it is appended. Both indexes are
    // therefore filled before the push, which also moves the strings out of the entry.
    byPostscriptName_.emplace(entry.postscriptName, entries_.size());
    if (!byFamily_.count(entry.family))
        families_.append(entry.family);
    byFamily_[entry.family].push_back(entries_.size());
    entries_.push_back(std::move(entry));
}

// The pointer leads into the catalog's own vector. Entries are added only during construction, so
// it stays good while the catalog lives.
const VXSystemFontEntry* VXSystemFontCatalog::entryForPostscriptName(const QString& postscriptName) const
{
    const auto found = byPostscriptName_.find(postscriptName);
    return found == byPostscriptName_.end() ? nullptr : &entries_[found->second];
}

QStringList VXSystemFontCatalog::families() const
{
    return families_;
}

// Family names are compared exactly; there is no case folding and no substitution here.
std::vector<const VXSystemFontEntry*> VXSystemFontCatalog::membersOfFamily(const QString& family) const
{
    std::vector<const VXSystemFontEntry*> members;
    const auto found = byFamily_.find(family);
    if (found != byFamily_.end()) {
        for (size_t index : found->second)
            members.push_back(&entries_[index]);
    }
    return members;
}

std::vector<const VXSystemFontEntry*> VXSystemFontCatalog::membersOfFamilyInStyleOrder(const QString& family) const
{
    std::vector<const VXSystemFontEntry*> members = membersOfFamily(family);
    // The stable sort keeps fontconfig's order for faces that compare equal.
    std::stable_sort(members.begin(), members.end(),
                     [](const VXSystemFontEntry* a, const VXSystemFontEntry* b) { return VXFontStyleSortsBefore(*a, *b); });
    return members;
}

bool VXFontStyleSortsBefore(const VXSystemFontEntry& a, const VXSystemFontEntry& b)
{
    // False sorts before true, so normal width comes first and the remaining widths follow in
    // ascending order: 75, 100 and 125 are listed as 100, 75, 125.
    const auto key = [](const VXSystemFontEntry& e) {
        return std::make_tuple(e.width != FC_WIDTH_NORMAL, e.width, e.weight, e.slant);
    };
    if (key(a) != key(b))
        return key(a) < key(b);
    return a.face < b.face;
}

// An unknown font gives 0, the same answer as a plain upright regular face.
uint32_t VXSystemFontCatalog::traitsOfFont(const QString& postscriptName) const
{
    const VXSystemFontEntry* entry = entryForPostscriptName(postscriptName);
    if (!entry)
        return 0;
    return (entry->isItalic() ? VXFontTraitItalic : 0) | (entry->isBold() ? VXFontTraitBold : 0);
}

QString VXSystemFontCatalog::nearestMember(const std::vector<const VXSystemFontEntry*>& members, int weight, int slant,
                                           int width, const QString& otherwise) const
{
    // Slant matters most, then width, then weight: a family may hold condensed
    // and expanded faces of every weight (listed in no useful order), and a
    // change of weight or slant must not make the text narrower or wider.
    // Width steps are 12 or more on fontconfig's scale and weights differ by
    // at most 215, so any change of width weighs more than any of weight.
    const auto distance = [&](const VXSystemFontEntry* member) {
        // Example: for a font of weight 200, slant 0 and width 100, the regular face of the same
        // width is 120 away and a condensed bold of width 75 is 25000 away, so the regular wins.
        // The last term is small and separates italic from oblique: wanting 100 and finding 110
        // costs 1.
        return (member->isItalic() != (slant != 0) ? 1000000 : 0) + std::abs(member->width - width) * 1000
            + std::abs(member->weight - weight) + std::abs(member->slant - slant) / 10;
    };
    const VXSystemFontEntry* best = nullptr;
    int bestDistance = 0;
    for (const VXSystemFontEntry* member : members) {
        const int d = distance(member);
        // The strict comparison leaves the earlier member in place when two are equally near, so
        // the order of the list decides ties.
        if (!best || d < bestDistance) {
            best = member;
            bestDistance = d;
        }
    }
    return best ? best->postscriptName : otherwise;
}

// An unknown font has no style to carry over, so its name comes back unchanged. An unknown family
// gives an empty member list, which leads to the same result through the last argument.
QString VXSystemFontCatalog::convertFontToFamily(const QString& postscriptName, const QString& family) const
{
    const VXSystemFontEntry* entry = entryForPostscriptName(postscriptName);
    if (!entry)
        return postscriptName;
    return nearestMember(membersOfFamily(family), entry->weight, entry->slant, entry->width, postscriptName);
}

QString VXSystemFontCatalog::convertFontTrait(const QString& postscriptName, uint32_t trait, bool have) const
{
    const VXSystemFontEntry* entry = entryForPostscriptName(postscriptName);
    if (!entry)
        return postscriptName;
    // The trait changes as asked; the other one stays as the font has it.
    const auto fits = [&](uint32_t bit, bool memberHas, bool fontHas) {
        // For a bold italic font asked to lose bold, members must be italic, as the font is, and
        // not bold. When both bits are set in the trait, both styles must equal the wanted state.
        return (trait & bit) ? memberHas == have : memberHas == fontHas;
    };
    std::vector<const VXSystemFontEntry*> candidates;
    for (const VXSystemFontEntry* member : membersOfFamily(entry->family)) {
        if (fits(VXFontTraitItalic, member->isItalic(), entry->isItalic()) &&
            fits(VXFontTraitBold, member->isBold(), entry->isBold()))
            candidates.push_back(member);
    }
    // The target starts from the font's own style and moves only along the trait asked for. Adding
    // bold aims at 200, so a bold face is preferred to a black one; removing it aims at 80, so a
    // regular face is preferred to a light one.
    int weight = entry->weight;
    int slant = entry->slant;
    if (trait & VXFontTraitBold)
        weight = have ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    if (trait & VXFontTraitItalic)
        slant = have ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    // With no candidates the font's own name is returned, so a caller can detect failure by
    // comparing names.
    return nearestMember(candidates, weight, slant, entry->width, postscriptName);
}

QString VXSystemFontCatalog::convertFontToHaveTrait(const QString& postscriptName, uint32_t trait) const
{
    return convertFontTrait(postscriptName, trait, true);
}

QString VXSystemFontCatalog::convertFontToNotHaveTrait(const QString& postscriptName, uint32_t trait) const
{
    return convertFontTrait(postscriptName, trait, false);
}

QString VXSystemFontCatalog::bestMatchForFamily(const QString& family, uint32_t traits) const
{
    FcConfig* config = fontConfiguration();
    PatternPtr pattern(FcPatternCreate());
    // The pattern copies the string, so the temporary UTF-8 buffer need only last for this call.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, traitWeight(traits));
    FcPatternAddInteger(pattern.get(), FC_SLANT, traitSlant(traits));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Configuration rules run first, then the defaults fill in what is still unset. Both must come
    // before the sort, or aliases and generic families would have no effect on it.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: the full list is kept, so there are further fonts to try when
    // the first ones are not in the catalog.
    FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            const QString name = patternString(sorted->fonts[i], FC_POSTSCRIPT_NAME);
            // fontconfig chooses the family (or its stand-in); the face of
            // the traits asked is chosen among the family's own, by the
            // weights the catalog knows.
            if (const VXSystemFontEntry* entry = entryForPostscriptName(name))
                return nearestMember(membersOfFamily(entry->family), traitWeight(traits), traitSlant(traits),
                                     entry->width, name);
        }
    }
    // Nothing fontconfig sorted is in the catalog, so its first font has to serve, and an empty
    // catalog gives an empty name.
    return entries_.empty() ? QString() : entries_.front().postscriptName;
}

QString VXSystemFontCatalog::systemFontPostscriptName() const
{
    // Searched once and then kept, because each search has fontconfig sort its whole font list.
    static const QString name = bestMatchForFamily(QStringLiteral("sans-serif"), 0);
    return name;
}

QString VXSystemFontCatalog::fallbackForCharacter(const QString& basePostscriptName, uint32_t codePoint) const
{
    // Shared with fallbackOfDesignForCharacter, so the two character searches of one catalog run
    // one at a time.
    std::lock_guard<std::mutex> guard(fallbackLock_);
    FcConfig* config = fontConfiguration();
    PatternPtr pattern(FcPatternCreate());
    // Without a known base font the pattern names no family or style, and fontconfig's defaults
    // alone decide the order.
    if (const VXSystemFontEntry* base = entryForPostscriptName(basePostscriptName)) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(base->family.toUtf8().constData()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, base->weight);
        FcPatternAddInteger(pattern.get(), FC_SLANT, base->slant);
    }
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    // The pattern holds its own reference to the set, so ours is given up here.
    FcCharSetDestroy(wanted);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        FcCharSet* charset = nullptr;
        // The character in the pattern only influences the order; fonts without it are still in
        // the list, so each one's own coverage is tested.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, codePoint))
            continue;
        const QString name = patternString(sorted->fonts[i], FC_POSTSCRIPT_NAME);
        // The name is useful only if the catalog can resolve it, so proposals it does not hold are
        // passed over and the search goes on.
        if (entryForPostscriptName(name))
            return name;
    }
    return {};
}

QString VXSystemFontCatalog::fallbackOfDesignForCharacter(const QString& basePostscriptName, uint32_t codePoint,
                                                          const QString& language) const
{
    // Without a base font there is no design to compare, and without a language nothing to
    // restrict the search by.
    const VXSystemFontEntry* base = entryForPostscriptName(basePostscriptName);
    if (!base || language.isEmpty())
        return {};
    const QStringList baseWords = base->family.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool serif = baseWords.contains(QLatin1String("Serif"), Qt::CaseInsensitive);
    const QByteArray lang = language.toLatin1();
    const VXSystemFontEntry* best = nullptr;
    {
        // The lock covers the fontconfig search and the reading of its results. The block ends
        // before the final conversion, which uses the catalog's own data.
        std::lock_guard<std::mutex> guard(fallbackLock_);
        FcConfig* config = fontConfiguration();
        PatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang.constData()));
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codePoint);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
        FcCharSetDestroy(wanted);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
        int bestScore = 0;
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcPattern* font = sorted->fonts[i];
            FcCharSet* charset = nullptr;
            FcLangSet* languages = nullptr;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, codePoint))
                continue;
            // Rejects only fonts that lack the language itself; one that supports it for another
            // territory is accepted.
            if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch ||
                FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(lang.constData())) == FcLangDifferentLang)
                continue;
            const VXSystemFontEntry* entry = entryForPostscriptName(patternString(font, FC_POSTSCRIPT_NAME));
            if (!entry)
                continue;
            const QStringList words = entry->family.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Counts equal words from the start, ignoring case. Against "Noto Sans", the family
            // "Noto Sans Hebrew" shares two words and "Noto Serif Hebrew" one.
            int shared = 0;
            while (shared < words.size() && shared < baseWords.size() &&
                   words[shared].compare(baseWords[shared], Qt::CaseInsensitive) == 0)
                ++shared;
            // A shared word counts 2 and the Naskh bonus 1, so the bonus can break a tie but not
            // outweigh a word. For the base "Noto Serif" and "ar", "Noto Naskh Arabic" gets 3 and
            // "Noto Sans Arabic" gets 2.
            const int score = shared * 2 +
                              (serif && language == QLatin1String("ar") && words.contains(QLatin1String("Naskh")) ? 1 : 0);
            // The bonus alone is not enough: at least one word must be shared. On equal scores the
            // font earlier in fontconfig's order stays.
            if (shared > 0 && score > bestScore) {
                best = entry;
                bestScore = score;
            }
        }
    }
    // The search settles only the family; the face is then picked from all its members by the base
    // font's style.
    return best ? convertFontToFamily(basePostscriptName, best->family) : QString();
}
