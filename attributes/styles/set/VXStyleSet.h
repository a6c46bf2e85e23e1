#pragma once
// A named collection of styles of all nine kinds. Every document is bound to
// one; the user's library keeps each set as a style-set file, an archive
// package named by the set's ID with the extension "styleset".
//
// Changes to which styles a kind holds are announced once per batch: inside
// an outermost startModification/endModification pair each changed kind
// posts its containment notification once, with the set as object.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/VXStyleKind.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Error.h"

#include <array>

namespace pf {
class FileWrapper;
}

class VXXMLDecoder;
class VXXMLObjectBuilding;

using VXStyleLists = std::array<pf::Ref<pf::Array>, VXStyleKindCount>;

inline const QString VXStyleSetErrorDomain = QStringLiteral("VXStyleSetErrorDomain");
enum VXStyleSetErrorCode : int32_t {
    VXStyleSetUnsafeIdentifier = 1,   // the ID cannot name a file
    VXStyleSetUnreadable = 2,         // the file holds no style set
};

class VXAttributeReplaceItemArray;

class VXStyleSet : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // Copies name and ID, keeps the locking state, makes the nine arrays
    // (absent lists stay absent), then upgrades and repairs duplicates.
    VXStyleSet(const QString& name, const QString& stylesetID, VXStyleSetLockingState* lockingState,
               const VXStyleLists& styles);
    static pf::Ref<VXStyleSet> initWithStyleSetNameStylesetIDLockingStateStyles(const QString& name,
                                                                               const QString& stylesetID,
                                                                               VXStyleSetLockingState* lockingState,
                                                                               const VXStyleLists& styles);
    // A new unlocked set with a new ID and nine empty lists.
    static pf::Ref<VXStyleSet> initWithName(const QString& name);

    static QString generateUniqueStyleSetID();
    static QString filenameExtension() { return QStringLiteral("styleset"); }
    // Whether an ID can safely name a file: not empty, no "/", no "..", no
    // control characters. IDs come from files, so they are checked before use.
    static bool isPlainStyleSetIdentifier(const QString& stylesetID);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QString& stylesetID() const { return stylesetID_; }
    void setStylesetID(const QString& stylesetID) { stylesetID_ = stylesetID; }
    VXStyleSetLockingState* lockingState() const { return lockingState_.get(); }
    void setLockingState(VXStyleSetLockingState* lockingState) { lockingState_ = pf::Ref<VXStyleSetLockingState>(lockingState); }
    bool isLocked() const;
    // "<ID>.styleset"; an empty string, with an error, for an ID that is not
    // a plain identifier.
    QString filename(pf::Ref<pf::Error>* outError = nullptr) const;

    VXStyleSetStyleArray* styleArrayForKind(VXStyleKind kind) const { return styles_[size_t(VXStyleKindIndex(kind))].get(); }
    // The array of the style's kind; none for an object that is no style.
    VXStyleSetStyleArray* styleArrayForStyle(const pf::Object* style) const;
    VXStyleSetStyleArray* characterStylesArray() const { return styleArrayForKind(VXStyleKind::Character); }
    VXStyleSetStyleArray* paragraphStylesArray() const { return styleArrayForKind(VXStyleKind::Paragraph); }
    VXStyleSetStyleArray* listStylesArray() const { return styleArrayForKind(VXStyleKind::List); }
    VXStyleSetStyleArray* sectionStylesArray() const { return styleArrayForKind(VXStyleKind::Section); }
    VXStyleSetStyleArray* pageStylesArray() const { return styleArrayForKind(VXStyleKind::Page); }
    VXStyleSetStyleArray* noteStylesArray() const { return styleArrayForKind(VXStyleKind::Note); }
    VXStyleSetStyleArray* indexStylesArray() const { return styleArrayForKind(VXStyleKind::Index); }
    VXStyleSetStyleArray* tableStylesArray() const { return styleArrayForKind(VXStyleKind::Table); }
    VXStyleSetStyleArray* autotitleStylesArray() const { return styleArrayForKind(VXStyleKind::Autotitle); }

    // Every kind holds at least one style.
    bool isValidStyleSet() const;

    void startModification();
    // At the outermost end, posts each changed kind's notification once. An
    // end without a start is reported on the console and posts nothing; the
    // depth stays at zero so that later batches still announce.
    void endModification();

    // Names, IDs (always, whatever the flag) and locking states equal, and
    // every kind's list deeply equal under the flag.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A new set holding this set's styles and every style they refer to.
    pf::Ref<VXStyleSet> allRelatedStyles() const;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) const;
    // Gives the kinds that older sets lack one default style each.
    void upgradeStyleSet();
    void fixDuplicateReferences();

    QString description() const override;
    const char* className() const override { return "VXStyleSet"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // None when the element has no "name".
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXStyleSet" (current 3).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // The style-set file: an archive package whose root object is the set.
    pf::Ref<pf::FileWrapper> styleSetFileWrapper() const;
    // Writes "<folder>/<ID>.styleset", replacing an older file of that name;
    // refuses an ID that is not a plain identifier.
    [[nodiscard]] bool writeToFolder(const QString& folder, pf::Ref<pf::Error>* outError) const;
    // Reads a style-set file with one non-duplicating mapping context per
    // style class installed, so that equal styles of the file become one.
    static pf::Ref<VXStyleSet> styleSetWithFileWrapper(const pf::FileWrapper* fileWrapper, pf::Ref<pf::Error>* outError);
    static pf::Ref<VXStyleSet> styleSetWithContentsOfFile(const QString& path, pf::Ref<pf::Error>* outError);

    // A copy of a factory set in which the set and every style carry new IDs;
    // styles equal in name and attributes are copied once and shared. A
    // package that is not a folder is unzipped first.
    static pf::Ref<VXStyleSet> makeUniqueFromDefaultFileWrapper(const pf::FileWrapper* fileWrapper);
    // The same from data: an older sequential archive of a style set, or of
    // a package read as above.
    static pf::Ref<VXStyleSet> makeUniqueFromDefaultData(const QByteArray& data);

    // ---- style replacement (defined with the replace items) ----
    // Every paragraph, list, page, note, index, table and autotitle style of
    // the set, in that order, collects what it keeps that is not the set's
    // own style; then replaces it in place.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArray(VXAttributeReplaceItemArray* characterItems,
                                                                     VXAttributeReplaceItemArray* paragraphItems);
    void replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                       VXAttributeReplaceItemArray* paragraphItems);

private:
    QString name_;
    QString stylesetID_;
    pf::Ref<VXStyleSetLockingState> lockingState_;
    std::array<pf::Ref<VXStyleSetStyleArray>, VXStyleKindCount> styles_;
    int64_t modificationNestingLevel_ = 0;
};
