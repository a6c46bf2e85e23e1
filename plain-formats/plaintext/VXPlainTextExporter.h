#pragma once
// A document text as plain text: every inline object replaced by the text
// it stands for (note markers, autotitle numbers, citations, links, dates,
// variables, list symbols, tables as tab-separated rows), the notes after
// the main text, and the whole encoded in one of the plain-text encodings.

#include "plain-formats/plaintext/VXPlainTextBuffer.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <vector>

class VXAutotitleConfiguration;
class VXAutotitleMap;
class VXListStatus;
class VXNewTableRowGroup;
class VXNote;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXPageMap;
class VXTextVariableProvider;
class VXTrackChangesDisplayMode;
class VXXRefMap;

// The user default of the paragraph break, and the names of its values.
inline const QString kPlainTextDefaultParagraphBreakKey = QStringLiteral("plain-text-default-paragraph-break");

// What the plain-text export of a document asks: the choices of its
// options panel, kept in the user defaults.
inline const QString kDefaultExportEncodingKey = QStringLiteral("VXDefaultExportEncoding");
inline const QString kDefaultExportNoMappingBehaviourKey = QStringLiteral("VXDefaultExportNoMappingBehaviour");
inline const QString kDefaultPlainTextExportNotesKey = QStringLiteral("VXDefaultPlainTextExportNotes");
struct VXPlainTextExportOptions {
    int32_t encoding = VXEncodingUTF8;   // VXEncoding value; UTF-8 without a byte-order mark, as Linux tools read it
    int32_t noMappingBehaviour = 2;
    bool exportNotes = true;
    bool includeURLWithHyperlinks = false;
    // The user's last choices (the defaults above when none was stored).
    static VXPlainTextExportOptions fromUserDefaults();
    // Keeps encoding, behaviour and notes; the hyperlink choice is not kept.
    void storeInUserDefaults() const;
};

class VXPlainTextExporter : public pf::Object {
public:
    static pf::Ref<VXPlainTextExporter> initWithDocumentString(const pf::AttributedString* documentString,
                                                               VXAutotitleConfiguration* autotitleConfiguration,
                                                               VXTrackChangesDisplayMode* trackChangesDisplayMode,
                                                               VXNoteStreamContainer* noteStreamContainer,
                                                               bool doListAttributes, bool includeURLWithHyperlinks,
                                                               bool expandStoryPointsInline);

    QByteArray producePlainText(VXTextVariableProvider* variableProvider, VXOperationProgressNotifier* progress,
                                int32_t encoding, int32_t noMappingBehaviour, bool truncateLastCharacter);
    pf::Ref<VXPlainTextBuffer> producePlainTextBuffer(VXTextVariableProvider* variableProvider,
                                                      VXOperationProgressNotifier* progress, bool truncateLastCharacter);

    static QString convertTarsinStringToPlainString(const pf::AttributedString* text,
                                                    VXTextVariableProvider* variableProvider,
                                                    VXAutotitleConfiguration* autotitleConfiguration,
                                                    VXTrackChangesDisplayMode* trackChangesDisplayMode,
                                                    VXNoteStreamContainer* noteStreamContainer,
                                                    bool expandStoryPointsInline);

    // The cross-reference map of the last flow, from which references show
    // their targets' pages, titles and numbers as the pages do; without one
    // they show as an unresolved reference does.
    void setReferenceResolver(VXXRefMap* resolver);
    // The pages of the last flow, from which the page number and page count
    // placeholders show their numbers (a placeholder outside the main text
    // shows the page of the main text around it); without them they show
    // nothing.
    void setPageMapPageCount(VXPageMap* pageMap, uint64_t pageCount);

    static QString stringFromPlainTextBufferParagraphBreakType(int32_t type);
    static int32_t plainTextBufferParagraphBreakTypeFromString(const QString& name);
    static int32_t plainTextDefaultParagraphBreak();

    const char* className() const override { return "VXPlainTextExporter"; }

    VXPlainTextExporter() = default;

private:
    struct Pass;
    void processString(const pf::AttributedString* text, VXTextVariableProvider* variableProvider,
                       VXAutotitleMap* autotitleMap, VXPlainTextBuffer* buffer, VXOperationProgressNotifier* progress,
                       bool isInline, bool containingIsRTL, bool insideTable, bool truncateLastCharacter);
    uint64_t writeInlineObject(Pass& pass, uint64_t offset, pf::Range run, const pf::Dictionary* attributes);
    void writeListPrefix(Pass& pass, const pf::Dictionary* attributes);
    void copyRun(Pass& pass, pf::Range run, const pf::Dictionary* attributes, uint64_t* consumed);
    void writeTableRowGroup(VXNewTableRowGroup* group, VXTextVariableProvider* variableProvider,
                            VXPlainTextBuffer* buffer, bool isRTL, int32_t paragraphBreakType);
    void writeNotes(VXPlainTextBuffer* buffer, VXTextVariableProvider* variableProvider);
    // The note's place in its stream's list (0-based) and the stream's index;
    // -1 for both when its stream is not among the container's.
    int64_t addNote(VXNote* note, int64_t* streamIndex);

    pf::Ref<pf::AttributedString> documentString_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    pf::Ref<VXTrackChangesDisplayMode> trackChangesDisplayMode_;
    pf::Ref<VXNoteStreamContainer> noteStreamContainer_;
    std::vector<std::vector<pf::Ref<VXNote>>> notes_;
    pf::Ref<VXXRefMap> referenceResolver_;
    pf::Ref<VXPageMap> pageMap_;
    uint64_t pageCount_ = 0;
    uint64_t lastMainTextOffset_ = 0;   // of the main text written last
    bool doListAttributes_ = true;
    bool includeURLWithHyperlinks_ = false;
    bool expandStoryPointsInline_ = false;
    int32_t defaultParagraphBreakType_ = VXPlainTextBreakLF;
};
