#pragma once
// Turns one DOCX file into the pieces of a new document: the main text as
// one attributed text (page, section, paragraph and character attributes,
// notes, tables, pictures, text boxes, hyperlinks, fields and comments in
// it), the note streams its notes belong to, the page size, and whether it
// carries comments. One streaming parse of the main document runs with the
// readers attached; every other part (settings, styles, numbering, notes,
// comments, headers, footers, pictures) is read the first time a reader
// asks for something it holds, each with a parser of its own.
//
// Bad input gives an error or the document without the bad piece, never a
// crash: parts are read from the archive only and within the package's
// budgets, block content nests at most kDXIMaximumBlockNesting deep, style
// bases and notes inside notes cannot loop.

#include "docx/import/VXDXIBuilderContext.h"
#include "structures/autotitles/VXImportedHeadings.h"
#include "docx/package/VXDXIPackageAccessor.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

class VXListStyle;
class VXPageStyle;
class VXParagraphDirection;
class VXParagraphStyle;
class VXCharacterStyle;
class VXXMLParserImp;

inline const QString VXDXIImporterErrorDomain = QStringLiteral("VXDXIImporterErrorDomain");
inline constexpr int kDXIMaximumBlockNesting = 32;

class VXDXIImporter : public pf::Object, public VXDXIBuilderContext {
public:
    enum ErrorCode : int32_t {
        NoError = 0,
        CantFindOfficeDocument = 1,
        CantReadHooter = 2,
        CantParseHooter = 3,
        CantReadNotes = 4,
        CantParseNotes = 5,
        CantReadNumbering = 6,
        CantParseNumbering = 7,
        CantParseSettings = 8,
        CantReadSettings = 9,
        CantLoadImage = 10,
        CantFindImagePath = 11,
        CantParseStyles = 12,
        CantReadStyles = 13,
        StylesGuardHit = 14,
        CantFindHyperlink = 15,
        CantReadComments = 16,
        CantParseComments = 17,
        TooLargeToOpen = 18,   // a paragraph or the text beyond what a document may show
    };

    VXDXIImporter(const QString& packagePath, VXStyleSet* styleSet, const pf::Array* noteStreams,
                  VXParagraphDirection* defaultParagraphDirection);
    static pf::Ref<VXDXIImporter> initWithPackagePathStyleSetNoteStreamsDefaultParagraphDirection(
        const QString& packagePath, VXStyleSet* styleSet, const pf::Array* noteStreams,
        VXParagraphDirection* defaultParagraphDirection)
    {
        return pf::make<VXDXIImporter>(packagePath, styleSet, noteStreams, defaultParagraphDirection);
    }

    // The configuration of the document the text goes into: headings of
    // the main text become its structure streams' autotitles. Without one
    // they stay paragraphs of their heading styles.
    void setAutotitleConfiguration(VXAutotitleConfiguration* configuration);
    bool runImport();
    pf::AttributedString* documentString() const { return documentString_.get(); }
    // The text read, handed over: whoever makes the document of it holds it
    // alone, and may let it go once the document has its own.
    pf::Ref<pf::AttributedString> takeDocumentString() { return std::exchange(documentString_, nullptr); }
    pf::Array* noteStreams() const { return noteStreams_.get(); }
    pf::Size pageSize() const { return pageSize_; }
    bool hasAnnotations() const { return hasAnnotations_; }
    // Whether the file shows its insertions and deletions as changes; not
    // when its settings ask for them unmarked (w:revisionView with w:insDel
    // off), which shows the text as if they were accepted.
    bool showsChanges();
    // The authors of the comments and tracked changes read, in the order met.
    pf::Ref<pf::Array> changeAuthors() const;
    pf::Error* error() const { return error_.get(); }
    VXDXIPackageAccessor* packageAccessor() const { return packageAccessor_.get(); }

    static QString errorStringFromErrorCode(int32_t code);
    void setErrorCodeAdditionalDetails(int32_t code, const QString& details = {});
    // An error "Delegate aborted" keeps the cause recorded before it.
    void setError(const pf::Ref<pf::Error>& error);
    QString fallbackHyperlinkAddress() const { return QStringLiteral("about:blank"); }

    // VXDXIBuilderContext
    pf::Ref<pf::Dictionary> defaultParagraphAttributes() override;
    pf::Ref<pf::Dictionary> defaultCharacterAttributes() override;
    pf::Ref<pf::Dictionary> defaultSectionAttributes() override;
    pf::Ref<pf::Dictionary> defaultPageAttributes() override;
    pf::Ref<pf::Object> hooterStringWithID(const QString& identification) override;
    pf::Ref<pf::AttributedString> footnoteTextForID(const QString& identification) override;
    pf::Ref<pf::AttributedString> endnoteTextForID(const QString& identification) override;
    VXNoteStream* footnoteStream() override;
    VXNoteStream* endnoteStream() override;
    pf::Ref<pf::Dictionary> listAttributesForNumberingID(const QString& identification) override;
    VXListStyle* defaultListStyle() override;
    pf::Ref<VXImageData> imageDataWithID(const QString& identification) override;
    VXStyle* styleForID(const QString& identification) override;
    QString themeFontFamily(const QString& themeFont) override;
    pf::Ref<pf::Dictionary> styleListAttributesForID(const QString& identification) override;
    int32_t styleOutlineLevelForID(const QString& identification) override;
    bool stylePageBreakBeforeForID(const QString& identification) override;
    VXAutotitleStream* headingStreamForLevel(int32_t level) override;
    pf::Ref<pf::Dictionary> tableStyleForID(const QString& identification) override;
    int64_t listNumberForNumberingIDLevel(const QString& identification, int32_t level) override;
    int64_t lastListNumberForNumberingIDLevel(const QString& identification, int32_t level) override;
    QString hyperlinkURLWithID(const QString& identification) override;
    VXAnnotation* annotationForCommentID(const QString& identification) override;
    VXChangeAuthor* changeAuthorWithID(const QString& name) override;
    VXStyleSet* styleSet() override { return styleSet_.get(); }
    bool isReadingNotes() const override { return readingNotes_ > 0; }
    bool isReadingComments() const override { return readingComments_ > 0; }
    bool enterNestedBlock() override;
    void leaveNestedBlock() override { --blockNesting_; }
    void noteImportCut(const QString& what) override;
    void holdPageOffset(uint64_t runtimeID, const VXDXIHeldPageOffset& offset) override { pageOffsets_[runtimeID] = offset; }
    std::optional<VXDXIHeldPageOffset> takePageOffset(uint64_t runtimeID) override;
    bool holdsPageOffsets() const override { return !pageOffsets_.empty(); }
    // What the import cut or read in another form, each once with its part
    // ("word/document.xml: ..."), in the order met.
    const QStringList& importCuts() const { return importCuts_; }

    VXParagraphStyle* defaultParagraphStyle();
    VXCharacterStyle* defaultCharacterStyle();
    VXPageStyle* defaultPageStyle();
    pf::Dictionary* settingsDict();
    pf::Dictionary* documentStylesDict();
    int32_t positionForFootnotes();
    int32_t positionForEndnotes();
    QString mainDocumentPath();
    QString currentPartPath() const { return currentPathStack_.isEmpty() ? QString() : currentPathStack_.last(); }

    const char* className() const override { return "VXDXIImporter"; }

private:
    std::optional<VXImportedHeadingStreams> headingStreams_;
    std::map<uint64_t, VXDXIHeldPageOffset> pageOffsets_;   // of objects whose section is not read yet
    enum class NotesKind { Footnotes, Endnotes };
    // Reads a part of the main document by relationship type with the reader
    // under the root element's name; none when missing or malformed (the
    // error recorded with the codes given).
    pf::Ref<pf::Object> readPartOfType(const QString& type, const QString& rootName, const pf::Ref<class VXDXIReader>& reader,
                                       int32_t readCode, int32_t parseCode, bool pushPath, bool recordMissing);
    pf::Dictionary* notes(NotesKind kind);
    VXNoteStream* noteStream(NotesKind kind);
    void adjustHooterHeights();
    void recordImportCut(const QString& line);
    void abortMainParser();

    pf::Ref<VXDXIPackageAccessor> packageAccessor_;
    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXParagraphDirection> defaultParagraphDirection_;
    pf::Ref<pf::Error> error_;
    // Per numbering instance, the number its last item of each level showed.
    // The counters of each abstract numbering (or of an instance without
    // one), and the instance levels that have restarted theirs.
    std::map<QString, std::array<std::optional<int64_t>, 10>> listCounters_;
    std::set<std::pair<QString, int32_t>> restartedLevels_;
    static QString listCounterKey(const QString& identification, const pf::Dictionary* starts);
    pf::Ref<pf::Dictionary> documentStylesDict_;
    // The default paragraph and character attributes, with the style they
    // were made with (held, so that its address names it) and the styles
    // it was found in: once read, the styles never change, so the set made
    // from them is given without looking the style up again.
    struct DefaultAttributes {
        pf::Ref<VXStyle> style;
        pf::Ref<pf::Dictionary> set;
        pf::Ref<pf::Dictionary> styles;
    };
    DefaultAttributes defaultParagraphAttributes_, defaultCharacterAttributes_;
    int64_t documentStylesDictGuard_ = 0;
    pf::Ref<VXPageStyle> defaultPageStyle_;
    pf::Ref<pf::Dictionary> settingsDict_;
    // The theme's fonts by theme font name, read at the first one asked for.
    std::optional<QHash<QString, QString>> themeFonts_;
    VXXMLParserImp* mainParser_ = nullptr;
    pf::Ref<VXNoteStream> footnoteStream_, endnoteStream_;
    pf::Ref<VXListStyle> defaultListStyle_;
    pf::Ref<pf::Dictionary> footnotes_, endnotes_;
    pf::Ref<pf::Dictionary> listAttributes_;
    bool numberingRead_ = false;
    pf::Size pageSize_{595, 842};
    QStringList currentPathStack_;
    pf::Ref<pf::MutableArray> noteStreams_;
    pf::Ref<pf::Dictionary> annotations_;
    bool commentsRead_ = false;
    bool hasAnnotations_ = false;
    pf::Ref<pf::MutableDictionary> authorsTable_;
    pf::Ref<pf::AttributedString> documentString_;
    QString mainDocumentPath_;
    int readingNotes_ = 0;
    int readingComments_ = 0;
    int readingParts_ = 0;   // nested part parses (headers inside notes...)
    int blockNesting_ = 0;
    QStringList importCuts_;
};
