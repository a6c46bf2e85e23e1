#pragma once
// What the writing of one DOCX export knows of the document as a whole:
// run and paragraph properties (through the attributes and style
// generators), numbering definitions, revisions, section properties with
// their header and footer parts, and the relationships of every part. At
// the end it writes the parts only the whole document completes: numbering,
// styles, settings and every relationships part.

#include "docx/export/VXDXECommentGenerator.h"
#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXENoteGenerator.h"
#include "docx/export/VXDXEOptions.h"
#include "docx/export/VXDXERelsGenerator.h"
#include "docx/export/VXDXEStyleGenerator.h"
#include "docx/export/VXDXETextState.h"

#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/crossrefs/VXXRefMap.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class VXAutotitleConfiguration;
class VXAutotitleMap;
class VXImageData;
class VXCharacterInsertionDeletion;
class VXTarsinDocumentSetup;
class VXTextModel;
class VXTextVariableProvider;

class VXDXETextContext {
public:
    // Adds a finished part: its bytes, file name, folder ("" for "word/"
    // itself), content type ("" for none) and whether the type is an
    // override for the part (else the default of its extension).
    using FileOutput = std::function<void(const QByteArray& data, const QString& fileName, const QString& folder,
                                          const QString& contentType, bool override)>;

    // Adds a part of "word/" with an override content type whose bytes are
    // written piece by piece: `fill` hands them in order to the writer it is
    // given, which answers false once they cannot be written.
    using PartWriter = std::function<bool(const char* bytes, qsizetype length)>;
    using StreamedOutput = std::function<void(const QString& fileName, const QString& contentType,
                                              const std::function<void(const PartWriter& write)>& fill)>;

    VXDXETextContext(VXTextModel* textModel, VXTarsinDocumentSetup* documentSetup,
                     VXTextVariableProvider* variableProvider, const VXDXEOptions& options, FileOutput fileOutput);
    ~VXDXETextContext();

    // Without one, such parts are gathered whole and added as any other.
    void setStreamedOutput(StreamedOutput output) { streamedOutput_ = std::move(output); }

    const VXDXEOptions& options() const { return options_; }
    VXDXEStyleGenerator& styleGenerator();
    // The relationships of the part being written.
    VXDXERelsGenerator& relationshipGenerator();

    pf::Ref<VXXMLWriterElement> runProperties(const pf::Dictionary* characterAttributes, const VXDXETextState& state);
    pf::Ref<VXXMLWriterElement> paragraphProperties(const pf::Dictionary* paragraphAttributes,
                                                    VXXMLWriterElement* listProperties, VXXMLWriterElement* sectionProperties,
                                                    VXXMLWriterElement* breakProperties, int64_t outlineLevel = -1);
    // The outline level (0 the outermost) of a structure stream's
    // autotitles, which readers take for headings; -1 for other streams.
    int64_t outlineLevelOfStream(const QString& identification) const;
    // The paragraph mark's own revision, from its character's attributes.
    pf::Ref<VXXMLWriterElement> paragraphBreakProperties(const pf::Dictionary* attributes);
    // A new numbering definition for a run of list paragraphs.
    QString numberingIDForListAttributes(const pf::Dictionary* attributes);
    // w:ins or w:del around the elements; identifiers unique in the package.
    pf::Ref<VXXMLWriterElement> revisionElement(const VXCharacterInsertionDeletion* change, VXDXEElementList contents);
    QString stringForDocumentVariable(uint64_t index) const;

    // The reference of a note: notes of every stream of one kind go to the
    // generator of the first stream of that kind.
    VXDXEElementList elementsForNoteReference(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                              const VXDXETextState& state);
    QString commentIDForAnnotation(VXAnnotation* annotation);
    // The external relationship of a link's address in the current part.
    QString hyperlinkRelationship(const QString& address);
    // w:bookmarkStart and w:bookmarkEnd of a target: its name legal for
    // readers (at most 40 characters) and unique in the package.
    VXDXEElementList bookmarkElements(const QString& targetID);
    // The relationship of the image's media part from the current part;
    // the part is written when the image is first met. Empty when the
    // image has no bytes to write.
    QString registerImageData(VXImageData* data);
    // Drawing identifiers, unique in the package.
    QString nextDrawingID() { return QString::number(++drawingID_); }
    // Autotitles numbered afresh along the text.
    VXAutotitleMap* autotitleMap();
    VXTextVariableProvider* variableProvider() const { return variableProvider_; }
    // The bookmark name a target has, or will have, in this package.
    QString bookmarkName(const QString& targetID);
    // What the last flow learnt of targets and references; none: references
    // show what they show when nothing is known.
    void setReferenceResolver(VXXRefMap* resolver) { referenceResolver_ = pf::Ref<VXXRefMap>(resolver); }
    VXXRefMap* referenceResolver() const { return referenceResolver_.get(); }
    VXAutotitleConfiguration* autotitleConfiguration() const;
    // Seconds from the model's reference date as a W3C date-time.
    static QString dateTimeOfTimeStamp(double seconds);

    // One section's w:sectPr, from the attributes of its first character;
    // the instruction of a field that must hold the whole section (the
    // bibliography's) comes back through the last argument, else empty.
    pf::Ref<VXXMLWriterElement> sectionProperties(const pf::Dictionary* attributes, bool firstOfPageRange,
                                                  bool firstSection, bool lastSection, QString* fieldInstruction = nullptr);
    QString registerHeaderText(const pf::AttributedString* text);
    QString registerFooterText(const pf::AttributedString* text);

    // The floating elements of the main text by the offset of the
    // paragraph they go with (arrays of elements); none: no floating
    // elements leave.
    void setFloatingElementsMap(VXOffsetMappedArray* map) { floatingElementsMap_ = pf::Ref<VXOffsetMappedArray>(map); }
    const VXOffsetMappedArray* floatingElementsMap() const { return floatingElementsMap_.get(); }
    // The height of the pages of the section whose properties were made
    // last, turned as its page style turns them.
    double currentPageHeight() const { return currentPageHeight_; }

    // Writes notes, numbering, styles, settings and relationships parts.
    void finalizeExport();

    // The numbering part's root; none without lists.
    pf::Ref<VXXMLWriterElement> numberingElement() const;

private:
    // A legal name no bookmark of this package has yet, taken.
    QString freeBookmarkName(const QString& legal);

    struct Hooter {
        QString identifier;
        pf::Ref<pf::AttributedString> text;
    };
    void writeNotesPart(VXDXENoteGenerator* notes, const QString& fileName, VXDXEElementList& settings);
    QString registerHooterText(const pf::AttributedString* text, const QString& rootName, std::vector<Hooter>& existing,
                               const QString& baseName, const QString& relationshipType, const QString& contentType);
    void writePart(const QString& fileName, const VXXMLWriterElement* root, const QString& contentType);
    pf::Ref<VXXMLWriterElement> settingsElement(VXDXEElementList noteProperties) const;

    pf::Ref<VXTextModel> textModel_;
    pf::Ref<VXTarsinDocumentSetup> documentSetup_;
    VXTextVariableProvider* variableProvider_ = nullptr;
    VXDXEOptions options_;
    FileOutput fileOutput_;
    StreamedOutput streamedOutput_;
    std::unique_ptr<VXDXEStyleGenerator> styleGenerator_;
    std::unique_ptr<VXDXENoteGenerator> footnoteGenerator_;
    std::unique_ptr<VXDXENoteGenerator> endnoteGenerator_;
    VXDXECommentGenerator commentGenerator_;
    // By part file name, in order of first use.
    std::vector<std::pair<QString, std::unique_ptr<VXDXERelsGenerator>>> relationshipGenerators_;
    std::vector<Hooter> headers_;
    std::vector<Hooter> footers_;
    std::vector<pf::Ref<pf::Dictionary>> listAttributes_;
    uint64_t changeID_ = 0;
    pf::Ref<VXAutotitleMap> autotitleMap_;
    pf::Ref<VXXRefMap> referenceResolver_;
    pf::Ref<VXOffsetMappedArray> floatingElementsMap_;
    double currentPageHeight_ = 792;
    QHash<QString, QString> bookmarkNames_;      // target identifier to name
    QSet<QString> usedBookmarkNames_;
    QSet<QString> placedBookmarkNames_;         // names a bookmark start was written with
    uint64_t bookmarkID_ = 0;
    uint64_t drawingID_ = 0;
    uint64_t mediaCount_ = 0;
    // By part, the relationship of each image already given one there.
    QHash<QString, QHash<const VXImageData*, QString>> images_;
    std::vector<pf::Ref<VXImageData>> keptImages_;
    bool hasOddEvenSections_ = false;
    bool hasFacingPages_ = false;
    QString overridePartName_;   // empty: "document.xml"
    // The run properties last made, most recent first: runs alike share
    // one element (elements are immutable).
    struct MadeRunProperties {
        pf::Ref<pf::Dictionary> attributes;
        int32_t paragraphDirection = 0;
        pf::Ref<VXParagraphStyle> paragraphStyle;
        pf::Ref<VXXMLWriterElement> element;
    };
    std::vector<MadeRunProperties> recentRunProperties_;
    pf::Ref<VXXMLWriterElement> makeRunProperties(const pf::Dictionary* characterAttributes, const VXDXETextState& state);
};
