#pragma once
// A snapshot of the installed font families and their faces, with the faces
// the program invented for fonts that documents name but this machine lacks
// (substituted faces, which draw with another installed font).

#include "pf/Object.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class VXFontFace : public pf::Object {
public:
    static pf::Ref<VXFontFace> initWithNamePostscriptNameIsSubstituted(const QString& name, const QString& postscriptName,
                                                                       bool isSubstituted);
    const QString& name() const { return name_; }
    const QString& postscriptName() const { return postscriptName_; }
    bool isSubstituted() const { return isSubstituted_; }
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXFontFace"; }

private:
    VXFontFace(QString name, QString postscriptName, bool isSubstituted)
        : isSubstituted_(isSubstituted), name_(std::move(name)), postscriptName_(std::move(postscriptName)) {}
    bool isSubstituted_;
    QString name_;
    QString postscriptName_;
};

class VXFontFamily : public pf::Object {
public:
    static pf::Ref<VXFontFamily> initWithNameFacesDefaultFaceIsSubstituted(const QString& name,
                                                                           std::vector<pf::Ref<VXFontFace>> faces,
                                                                           pf::Ref<VXFontFace> defaultFace,
                                                                           bool isSubstituted);
    const QString& name() const { return name_; }
    const std::vector<pf::Ref<VXFontFace>>& faces() const { return faces_; }
    VXFontFace* defaultFace() const { return defaultFace_.get(); }
    bool isSubstituted() const { return isSubstituted_; }
    // The first face of that name.
    VXFontFace* faceWithFaceName(const QString& faceName) const;
    // Puts the face before the first face whose name sorts after it.
    void insertFace(pf::Ref<VXFontFace> face);
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXFontFamily"; }

private:
    VXFontFamily() = default;
    bool isSubstituted_ = false;
    QString name_;
    std::vector<pf::Ref<VXFontFace>> faces_;
    pf::Ref<VXFontFace> defaultFace_;
};

class VXFontDirectory : public pf::Object {
public:
    static pf::Ref<VXFontDirectory> init();
    static pf::Ref<VXFontDirectory> initWithFontList(std::vector<pf::Ref<VXFontFamily>> families);

    const std::vector<pf::Ref<VXFontFamily>>& allFamilies() const { return fontList_; }
    VXFontFamily* familyWithFamilyName(const QString& family) const;
    VXFontFace* faceWithFamilyNameFaceName(const QString& family, const QString& face) const;
    void addFontFamily(pf::Ref<VXFontFamily> family);
    // Puts a family the machine lacks in name order; answers false (and
    // adds nothing) when there is one of that name already.
    bool addSubstitutedFontFamily(pf::Ref<VXFontFamily> family);
    // Adds a face to a family, making a new substituted family when there is
    // none of that name; answers whether it made the family.
    bool insertFontFaceWithFamilyName(pf::Ref<VXFontFace> face, const QString& family);
    // The family and face of the first family (in directory order) that has
    // a face with that PostScript name which is not substituted; empty names
    // when there is none.
    std::pair<QString, QString> familyNameWithPostscriptNameFaceName(const QString& postscriptName) const;
    // The number of faces of all families.
    size_t count() const;
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXFontDirectory"; }

private:
    VXFontDirectory() = default;
    void indexFamily(VXFontFamily* family);
    // The installed families in name order, substituted ones inserted in place.
    std::vector<pf::Ref<VXFontFamily>> fontList_;
    mutable QHash<QString, std::pair<QString, QString>> postscriptNameToFamilyFaceNameCache_;
    // Every family by name, the first of each name: a document may name
    // thousands of families this machine lacks, each added as it is met, so
    // neither a lookup nor an insertion may walk the list.
    QHash<QString, VXFontFamily*> familiesByName_;
};

// The order of family and face names: case-insensitive, by the user's locale.
bool VXFontNameSortsBefore(const QString& a, const QString& b);
