#pragma once
// A document text written as one RTF document. The body is written first,
// into its own buffer, because only the body tells which fonts and colours
// are used and whether notes occur; the header (font table, colour table,
// paper and margins, note settings) is written after it and the body
// appended.
//
// Two flavours: the file flavour names fonts by family and writes bold and
// italic as words; the pasteboard flavour names each face by its PostScript
// name, which carries weight and slant, and writes no bold or italic word.
// The private word \tarsinrtf1 in the header marks RTF of our own writing.

#include "rtf/rtfexport/VXRTFBuffer.h"
#include "rtf/rtfexport/VXRTFExporterState.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"
#include "pf/Set.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/crossrefs/VXXRefMap.h"

#include <QByteArray>

#include <cstdint>

class VXAnnotation;
class VXFloatingElement;
class VXGraphicObject;
class VXOffsetMappedArray;
class VXInlineImage;
class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXAutotitleMap;
class VXCharacterFont;
class VXColor;
class VXNewTableRowGroup;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXTarsinDocumentSetup;
class VXTextVariableProvider;
class VXReference;

// One call of the body writer: where it writes and what it leaves out.
// Lengths in English Metric Units, and colours as shape colour values (red
// in the lowest byte).
uint64_t VXPointsToEMU(double points);
uint64_t VXColorToShapeColorValue(const VXColor* color);

struct VXRTFBodyCall {
    VXRTFExporterState* state = nullptr;   // none: a fresh state, and \plain first
    VXTextVariableProvider* variableProvider = nullptr;
    VXAutotitleMap* autotitleMap = nullptr;   // none: autotitles write no text
    VXRTFBuffer* buffer = nullptr;
    // What the last flow learnt of targets and references; none: cross-
    // references show what they show when nothing is known.
    VXXRefMap* referenceResolver = nullptr;
    bool* didAddFootnotes = nullptr;
    bool* didAddEndnotes = nullptr;
    VXOperationProgressNotifier* progress = nullptr;
    bool insideTable = false;
    bool ignoreParagraphAttributes = false;
    bool ignoreSectionAttributes = false;
    bool ignorePageAttributes = false;
    bool ignoreAnnotations = false;
};

class VXRTFExporter : public pf::Object {
public:
    // The encoding becomes a Windows code page 1250 to 1257 when it is one,
    // else Mac Roman (1).
    static pf::Ref<VXRTFExporter> initWithDocumentString(const pf::AttributedString* documentString,
                                                         VXAutotitleConfiguration* autotitleConfiguration,
                                                         VXNoteStreamContainer* noteStreamContainer,
                                                         VXTarsinDocumentSetup* documentSetup, bool produceCocoaRTF,
                                                         bool doListAttributes, bool exportMarkings,
                                                         bool expandStoryPointsInline, int32_t outputEncoding);

    QByteArray produceRTF(VXTextVariableProvider* variableProvider, VXOperationProgressNotifier* progress);

    // The pasteboard flavour in one call (Mac Roman, lists on).
    static QByteArray produceRTFDataWithString(const pf::AttributedString* text,
                                               VXAutotitleConfiguration* autotitleConfiguration,
                                               VXNoteStreamContainer* noteStreamContainer,
                                               VXTextVariableProvider* variableProvider, bool expandStoryPointsInline);

    // Writes [range) of the text into call.buffer.
    void processString(const pf::AttributedString* text, pf::Range range, const VXRTFBodyCall& call);

    // Revision authors: index + 1 is an author's RTF number, 0 "Unknown".
    // Revisions are written when there is at least one.
    void setAuthorTable(const pf::Array* authors);
    bool doTrackChanges() const { return doTrackChanges_; }
    // Arrays of floating elements keyed by the offset of the paragraph they
    // are anchored to; each is written as a page-positioned shape before it.
    void setFloaterMap(VXOffsetMappedArray* map);
    // The cross-reference map of the document's last flow, which renders
    // cross-references in the body, notes and cells.
    void setReferenceResolver(VXXRefMap* resolver);
    // Whether runs carry their language as \lang, \langfe and \langnp with
    // the edit delegate's language code (off unless set; a language without
    // a code writes nothing).
    void setExportLanguages(bool exportLanguages) { exportLanguages_ = exportLanguages; }
    bool exportLanguages() const { return exportLanguages_; }
    // Dots per inch of images that must be made bitmaps (300 unless set).
    void setRasterImageResolution(uint64_t dotsPerInch) { rasterImageResolution_ = dotsPerInch; }
    void writeTrackChangesInfo(VXRTFBuffer* buffer) const;

    int32_t getFontNumber(VXCharacterFont* font);
    int32_t getColorNumber(VXColor* color);
    void writeFontTable(VXRTFBuffer* buffer) const;
    void writeColorTable(VXRTFBuffer* buffer) const;

    bool footnotesBelowText() const;
    bool endnotesAtSectionEnd() const;
    int32_t outputEncoding() const { return outputEncoding_; }
    bool produceCocoaRTF() const { return produceCocoaRTF_; }

    const char* className() const override { return "VXRTFExporter"; }

    VXRTFExporter() = default;

private:
    struct RunContext;
    void writeLanguage(const RunContext& run, VXRTFBuffer* buffer, VXRTFExporterState* state) const;
    void writeParagraphGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeListSymbol(const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state,
                         pf::Ref<pf::Object> symbol);
    // `atStart`: the run starts the string being written, where no break
    // kind is written.
    void writeSectionGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state,
                           bool atStart);
    void writePageRangeGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call);
    void writeHooter(const pf::AttributedString* text, const char* tag, const VXRTFBodyCall& call);
    uint64_t writeInlineObject(const pf::AttributedString* text, uint64_t offset, pf::Range run,
                               const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeNote(const pf::AttributedString* text, uint64_t offset, const pf::Dictionary* attributes,
                   pf::Object* noteObject, const VXRTFBodyCall& call);
    void writeHyperlink(pf::Object* linkObject, const VXRTFBodyCall& call);
    // Each element of the reference's format; the page numbers as page
    // reference fields to the target's bookmark.
    void writeCrossReference(const VXReference* reference, const pf::Dictionary* attributes, const VXRTFBodyCall& call);
    // The consecutive row groups at the offset in one group; answers how
    // many characters they take.
    uint64_t writeTables(const pf::AttributedString* text, uint64_t offset, const VXRTFBodyCall& call);
    void writeTableRowGroup(VXNewTableRowGroup* group, const VXRTFBodyCall& call);
    void writeNestedText(const pf::AttributedString* text, const VXRTFBodyCall& caller, bool insideTable,
                         bool ignoreParagraphs, bool* footnotes, bool* endnotes);
    // Character formatting of the run, then its characters; answers how many
    // characters it consumed (a run may end after a break).
    uint64_t writeCharacters(const pf::AttributedString* text, pf::Range run, const pf::Dictionary* attributes,
                             const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeRunFormatting(const RunContext& run, const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeFontChange(const RunContext& run, char16_t c, const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeCharacter(char16_t c, const pf::Dictionary* attributes, const VXRTFBodyCall& call,
                        VXRTFExporterState* state);
    void writeNoteSettings(VXRTFBuffer* buffer, bool footnotes, bool endnotes) const;
    // Deleted text present again and marked, when revisions are written.
    pf::Ref<pf::AttributedString> expandedText(const pf::AttributedString* text) const;
    int32_t authorNumber(const VXChangeAuthor* author) const;
    // An insertion or deletion the state is not inside, as a revision group;
    // answers the characters it took (0: none starts here).
    uint64_t writeRevisionGroup(const pf::AttributedString* text, uint64_t offset, uint64_t end,
                                const pf::Dictionary* attributes, const VXRTFBodyCall& call, VXRTFExporterState* state);
    void writeAnnotationChange(const pf::Set* from, const pf::Set* to, VXRTFBuffer* buffer);
    void writeAnnotationEnd(VXAnnotation* annotation, VXRTFBuffer* buffer);
    void writeInlineGraphicObject(VXGraphicObject* object, const VXRTFBodyCall& call);
    void writePicture(VXInlineImage* image, VXRTFBuffer* buffer);
    void processFloatingElement(VXFloatingElement* element, VXRTFBuffer* buffer);
    void writeShapeProperties(VXGraphicObject* object, VXRTFBuffer* buffer);
    void writeShapeContent(VXGraphicObject* object, VXRTFBuffer* buffer);

    pf::Ref<pf::AttributedString> documentString_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    pf::Ref<VXNoteStreamContainer> noteStreamContainer_;
    pf::Ref<VXTarsinDocumentSetup> documentSetup_;
    pf::Ref<pf::MutableArray> fontTable_ = pf::MutableArray::create();
    pf::Ref<pf::MutableArray> colorTable_ = pf::MutableArray::create();
    pf::Ref<pf::MutableArray> authorTable_ = pf::MutableArray::create();
    bool doTrackChanges_ = false;
    // The width between the margins of the page range being written, where
    // a shape's side puts it (readers place shapes by their left edge).
    double textWidth_ = 468;
    uint64_t rasterImageResolution_ = 300;
    pf::Ref<VXOffsetMappedArray> floaterMap_;
    pf::Ref<VXXRefMap> referenceResolver_;
    int32_t outputEncoding_ = 1;
    bool produceCocoaRTF_ = false;
    bool doListAttributes_ = true;
    bool exportMarkers_ = false;
    bool exportLanguages_ = false;
    bool expandStoryPointsInline_ = false;
};
