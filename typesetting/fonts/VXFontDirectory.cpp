/*
 * Keeps installed and substituted font families in one list and answers lookups by family, face
 * and PostScript name. The list owns the families, while a name index beside it holds plain
 * pointers into them, so whatever adds a family must update both. Substituted families are placed
 * by binary search, which needs the list to be in the order of VXFontNameSortsBefore already.
 * Copies are deep: faces, families and directory are rebuilt, so a later insertion into one
 * directory does not show in its copy.
 */
#include "typesetting/fonts/VXFontDirectory.h"

#include <algorithm>

bool VXFontNameSortsBefore(const QString& a, const QString& b)
{
    // Case is folded first, so "arial" and "Arial" tie here and stand next to each other in a
    // list.
    const int folded = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
    // The unfolded comparison decides such ties, so names that differ only in case still get a
    // steady order.
    return folded != 0 ? folded < 0 : QString::localeAwareCompare(a, b) < 0;
}

pf::Ref<VXFontFace> VXFontFace::initWithNamePostscriptNameIsSubstituted(const QString& name,
                                                                        const QString& postscriptName,
                                                                        bool isSubstituted)
{
    return pf::Ref<VXFontFace>(new VXFontFace(name, postscriptName, isSubstituted));
}

pf::Ref<pf::Object> VXFontFace::copy() const
{
    return initWithNamePostscriptNameIsSubstituted(name_, postscriptName_, isSubstituted_);
}

pf::Ref<VXFontFamily> VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted(const QString& name,
                                                                              std::vector<pf::Ref<VXFontFace>> faces,
                                                                              pf::Ref<VXFontFace> defaultFace,
                                                                              bool isSubstituted)
{
    pf::Ref<VXFontFamily> family(new VXFontFamily);
    family->name_ = name;
    family->faces_ = std::move(faces);
    family->defaultFace_ = std::move(defaultFace);
    family->isSubstituted_ = isSubstituted;
    return family;
}

VXFontFace* VXFontFamily::faceWithFaceName(const QString& faceName) const
{
    for (const auto& face : faces_) {
        if (face->name() == faceName)
            return face.get();
    }
    return nullptr;
}

void VXFontFamily::insertFace(pf::Ref<VXFontFace> face)
{
    const auto at = std::find_if(faces_.begin(), faces_.end(), [&](const pf::Ref<VXFontFace>& existing) {
        // A new face goes behind existing faces of an equal name, so faceWithFaceName keeps
        // answering the one that was there first. When no name sorts after it, the face goes at
        // the end.
        return VXFontNameSortsBefore(face->name(), existing->name());
    });
    faces_.insert(at, std::move(face));
}

pf::Ref<pf::Object> VXFontFamily::copy() const
{
    std::vector<pf::Ref<VXFontFace>> faces;
    pf::Ref<VXFontFace> defaultCopy;
    for (const auto& face : faces_) {
        auto copied = pf::dynamicCast<VXFontFace>(face->copy());
        // The default face is recognised by identity, so the copied family's default is one of its
        // own faces and not a face of the original. A family without a default gives a copy
        // without one.
        if (face == defaultFace_)
            defaultCopy = copied;
        faces.push_back(copied);
    }
    return initWithNameFacesDefaultFaceIsSubstituted(name_, std::move(faces), defaultCopy, isSubstituted_);
}

pf::Ref<VXFontDirectory> VXFontDirectory::init()
{
    return pf::Ref<VXFontDirectory>(new VXFontDirectory);
}

pf::Ref<VXFontDirectory> VXFontDirectory::initWithFontList(std::vector<pf::Ref<VXFontFamily>> families)
{
    pf::Ref<VXFontDirectory> directory(new VXFontDirectory);
    directory->fontList_ = std::move(families);
    for (const auto& family : directory->fontList_)
        directory->indexFamily(family.get());
    return directory;
}

void VXFontDirectory::indexFamily(VXFontFamily* family)
{
    // A second family of the same name stays in the list but does not take over the index entry.
    // The pointer is valid because fontList_ holds a reference to the family.
    if (!familiesByName_.contains(family->name()))
        familiesByName_.insert(family->name(), family);
}

VXFontFamily* VXFontDirectory::familyWithFamilyName(const QString& family) const
{
    // QHash::value answers a null pointer for an unknown name, which the callers test for.
    return familiesByName_.value(family);
}

VXFontFace* VXFontDirectory::faceWithFamilyNameFaceName(const QString& family, const QString& face) const
{
    VXFontFamily* found = familyWithFamilyName(family);
    return found ? found->faceWithFaceName(face) : nullptr;
}

void VXFontDirectory::addFontFamily(pf::Ref<VXFontFamily> family)
{
    // Indexed before the next line gives the reference away. The family is appended without
    // sorting, so a caller has to add families in name order for later substituted insertions to
    // land in the right place.
    indexFamily(family.get());
    fontList_.push_back(std::move(family));
}

bool VXFontDirectory::insertFontFaceWithFamilyName(pf::Ref<VXFontFace> face, const QString& family)
{
    if (VXFontFamily* existing = familyWithFamilyName(family)) {
        existing->insertFace(std::move(face));
        return false;
    }
    // The new family has this single face, which is also its default. The face is passed by copy
    // and not moved, because it is needed twice in the same call.
    return addSubstitutedFontFamily(VXFontFamily::initWithNameFacesDefaultFaceIsSubstituted(family, {face}, face, true));
}

bool VXFontDirectory::addSubstitutedFontFamily(pf::Ref<VXFontFamily> made)
{
    if (familyWithFamilyName(made->name()))
        return false;
    // Before the first family whose name sorts after it.
    const auto at = std::upper_bound(fontList_.begin(), fontList_.end(), made->name(),
                                     [](const QString& name, const pf::Ref<VXFontFamily>& existing) {
                                         return VXFontNameSortsBefore(name, existing->name());
                                     });
    // Only the hash changes here, so the list position found above is still valid for the
    // insertion.
    indexFamily(made.get());
    fontList_.insert(at, std::move(made));
    return true;
}

std::pair<QString, QString> VXFontDirectory::familyNameWithPostscriptNameFaceName(const QString& postscriptName) const
{
    // Only successful lookups are remembered. A name that no installed face has walks all families
    // again on each call.
    const auto cached = postscriptNameToFamilyFaceNameCache_.constFind(postscriptName);
    if (cached != postscriptNameToFamilyFaceNameCache_.constEnd())
        return cached.value();
    for (const auto& family : fontList_) {
        for (const auto& face : family->faces()) {
            // Skipping substituted faces matters because they carry the PostScript name of the
            // installed font they draw with; without the test a font could be reported under the
            // name of a family this machine lacks. It also means that adding substituted faces
            // cannot make a cached answer stale.
            if (!face->isSubstituted() && face->postscriptName() == postscriptName) {
                std::pair<QString, QString> names{family->name(), face->name()};
                postscriptNameToFamilyFaceNameCache_.insert(postscriptName, names);
                return names;
            }
        }
    }
    return {};
}

size_t VXFontDirectory::count() const
{
    size_t faces = 0;
    for (const auto& family : fontList_)
        faces += family->faces().size();
    return faces;
}

pf::Ref<pf::Object> VXFontDirectory::copy() const
{
    std::vector<pf::Ref<VXFontFamily>> families;
    for (const auto& family : fontList_)
        families.push_back(pf::dynamicCast<VXFontFamily>(family->copy()));
    // Going through initWithFontList builds a new index that points at the copied families. The
    // PostScript name cache starts empty and fills again on use.
    return initWithFontList(std::move(families));
}
