#pragma once
// The reader of the document format: it registers the pooled builders of the
// format's classes (made once, shared by every read) and its binary folders,
// and states the format's writer version. Every archive the document
// archiver writes (documents, style-set files, the small archives through
// which styles re-bind) is read with it.

#include "document/format/VXStyleSetResolver.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLAttributeMemo.h"
#include "document/format/VXTarsinXMLRunAttributeMemo.h"
#include "foundation/xml/VXXMLUnarchiver.h"

class VXChangeAuthorList;
class VXDocumentStyleEnvironment;
class VXStyleEnvironment;
class VXStyleSet;

// The error code, beside the unarchiver's own, of a text whose objects nest
// too deep.
inline constexpr int32_t VXTarsinXMLUnarchiverNestedTooDeep = 100;
// The error code of a reference that names an object of another kind than
// its attribute takes (a paragraph style as a run's style).
inline constexpr int32_t VXTarsinXMLUnarchiverWrongKindOfReference = 101;

class VXTarsinXMLUnarchiver : public VXXMLUnarchiver {
public:
    const char* className() const override { return "VXTarsinXMLUnarchiver"; }
    // Reads the archive with this class; the environment (or none) is told
    // when the read starts and ends.
    static pf::Ref<pf::Object> unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        const pf::FileWrapper* fileWrapper, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, VXStyleEnvironment* environment);

    // The style-only resolutions the archive's tables share.
    VXTableStyleResolutions& tableResolutions() { return tableResolutions_; }
    // What the attributes of the archive's last paragraph and span made.
    VXTarsinXMLAttributeMemo& paragraphAttributeMemo() { return paragraphAttributeMemo_; }
    VXTarsinXMLAttributeMemo& spanAttributeMemo() { return spanAttributeMemo_; }
    // The run attributes the archive's texts appended last.
    VXTarsinXMLRunAttributeMemo& runAttributeMemo() { return runAttributeMemo_; }

    // How deep objects read inside texts may stand in one another (tables in
    // cells, text boxes in text boxes, a note's table in a cell): laying out
    // and freeing such a text recurses once a level, so a hostile document
    // of thousands of levels would overflow the stack. Real documents nest a
    // handful.
    static constexpr int32_t maximumObjectNesting = 64;
    // Enters one more level; false, with the error set, beyond the limit.
    bool enterNestedObject();
    void leaveNestedObject() { --objectNesting_; }
    // Sets the error of a reference, read from the attribute, that names an
    // object of the wrong kind.
    void setWrongKindOfReferenceError(const QString& reference, const QString& attribute);

protected:
    void registerBuildersAndFolders() override;
    uint64_t writerVersion() const override { return VXTarsinXMLWriterVersion; }

private:
    VXTableStyleResolutions tableResolutions_;
    VXTarsinXMLAttributeMemo paragraphAttributeMemo_;
    VXTarsinXMLAttributeMemo spanAttributeMemo_;
    VXTarsinXMLRunAttributeMemo runAttributeMemo_;
    int32_t objectNesting_ = 0;
};

// The user default that chooses how a document's stored styles meet the
// definitions of its style set: 1 lets the set's definition win over a
// differing stored copy with the same name and ID (method 0); any other
// value keeps the stored copy as a private style with a new ID (method 1).
inline const QString VXChangedStylesMatchingMethodPrefKey = QStringLiteral("VXChangedStylesMatchingMethodPrefKey");
int32_t VXDocumentStyleMatchingMethodFromUserDefaults();

// Reads documents: while the "archive" element is open, the environment of
// the style set that its "style-set-id" names is installed as the style
// context, so every style read is matched against that set.
class VXTarsinDocumentXMLUnarchiver : public VXTarsinXMLUnarchiver {
public:
    VXTarsinDocumentXMLUnarchiver();
    ~VXTarsinDocumentXMLUnarchiver() override;

    // Reads a document package into its document dictionary (none when the
    // read fails, with the reason in the error). Change authors read are
    // gathered into a new list; the style environment is the one the
    // archive's style set gave, or one made from the text model's set (or
    // the resolver's default set), without the set's own styles. An archive
    // that names no style set is written again with its text model's set and
    // read once more, so its styles are matched against that set.
    static pf::Ref<pf::Dictionary> unarchivedRootObjectWithFileWrapperMatchingMethodFormatVersionDeltaStyleEnvironmentChangeAuthorListStyleSetResolverError(
        const pf::FileWrapper* package, int32_t matchingMethod, int64_t* formatVersionDelta,
        pf::Ref<VXDocumentStyleEnvironment>* styleEnvironment, pf::Ref<VXChangeAuthorList>* changeAuthorList,
        VXStyleSetResolver* styleSetResolver, pf::Ref<pf::Error>* outError);
    // The builders of the document dictionary's entries.
    static VXXMLBuilderMap documentDictionaryBuildersDict();
    // The reader of the document dictionary, made once for the process and
    // shared by every read (each reads with its reading copy).
    static const VXXMLObjectBuilding& documentDictionaryBuilder();
    void setMatchingMethod(int32_t method) { matchingMethod_ = method; }
    void setStyleSetResolver(VXStyleSetResolver* resolver) { styleSetResolver_ = resolver; }
    // The environment made for the archive's style set, or none.
    VXDocumentStyleEnvironment* styleEnvironment() const;
    const char* className() const override { return "VXTarsinDocumentXMLUnarchiver"; }

protected:
    void archiveElementStart(pf::Dictionary* attributes) override;
    void archiveElementEnd() override;

private:
    pf::Ref<VXDocumentStyleEnvironment> styleEnvironment_;
    int32_t matchingMethod_ = 1;
    VXStyleSetResolver* styleSetResolver_ = nullptr;   // not owned
};
