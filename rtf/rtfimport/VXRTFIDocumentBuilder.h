#pragma once
// The sink of the RTF reader that builds the system's attributed text:
// placeholder characters for breaks and inline objects, character and
// paragraph attributes, notes in note streams, tables as row groups,
// sections and page ranges with their headers and footers, pictures,
// comments and tracked changes. Used to open RTF files as documents and to
// turn pasted or stored RTF into text.

#include "rtf/rtfimport/VXRTFFontManager.h"
#include "rtf/rtfimport/VXRTFIBuilderState.h"
#include "rtf/rtfimport/VXRTFIListTable.h"
#include "rtf/rtfimport/VXRTFIStyleSheet.h"
#include "rtf/rtfimport/VXRTFKeyword.h"
#include "rtf/rtfimport/VXRTFParser.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/changes/VXChangeAuthor.h"

#include "pf/MutableAttributedString.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class VXArrayBasedStyleEnvironment;
class VXCharacterStyle;
class VXGraphicObject;
class VXNoteStream;
class VXNoteStreamContext;
class VXOperationProgressNotifier;
class VXPageStyle;
class VXParagraphStyle;
class VXSectionStyle;
class VXStyleContext;
class VXTextLanguage;

// A field instruction keeps at most this much of a link's address.
inline constexpr qsizetype VXRTFMaxHyperlinkLength = 2048;

class VXAutotitleConfiguration;
class VXRTFIDocumentBuilder : public VXRTFParserOutput {
public:
    // Without a context the builder matches its styles in a list of its own.
    VXRTFIDocumentBuilder(VXStyleContext* styleContext, VXTextLanguage* languageOverride);
    ~VXRTFIDocumentBuilder() override;

    void setNoteStreamContextForceMatchNoteStreams(VXNoteStreamContext* context, bool forceMatch);
    void setDefaultAuthorNameColor(const QString& name, VXAuthorColor* color);
    void setCheckPostscriptNamesIfTarsinRTF(bool check) { checkPostscriptNamesIfTarsinRTF_ = check; }
    void setForcedEncoding(int32_t encoding) { forcedEncoding_ = encoding; }
    void setBlockFontMatchingPanel(bool block) { blockFontMatchingPanel_ = block; }

    // The reader's events.
    void pushRTFCharactersLength(const char* bytes, size_t length) override;
    void pushGroup() override;
    void popGroup() override;
    void keywordDispatchParameterParameterUsed(const char* word, int32_t parameter, bool parameterUsed) override;
    void finishedParsing() override;
    void setBinaryBufferLength(const char* bytes, size_t length) override;
    bool ignoringInput() const override { return currState_.outputType == 0; }

    // After parsing: gives the runs character styles and removes overrides
    // that repeat their styles.
    void buildStyles(VXOperationProgressNotifier* notifier);
    // After the parse: the main text's paragraphs of a heading style (an
    // "outlinelevel" of their own or of their style) become autotitles of
    // the configuration's structure streams of their levels.
    void makeHeadingsAutotitles(VXAutotitleConfiguration* configuration);

    pf::MutableAttributedString* text() { return mainOutput_->text(); }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    // Whether the file named its paper (\paperw or \paperh).
    bool paperSizeGiven() const { return paperSizeGiven_; }
    bool trackChangesOn() const { return hasTrackChanges_; }
    const std::vector<pf::Ref<VXChangeAuthor>>& changeAuthors() const { return tableOfAuthors_; }
    // The footnote stream and, when it differs, the endnote stream.
    std::vector<pf::Ref<VXNoteStream>> noteStreams() const;
    bool checkPostscriptNames() const;
    VXStyleContext* styleContext() const { return styleContext_; }

private:
    struct Margins {
        bool facingPages = false;
        double top = 72, innerOrLeft = 90, bottom = 72, outerOrRight = 90;
    };

    // groups and characters
    void pushState();
    void popState();
    void closedGroup(VXRTFIBuilderState& closed);
    void pushUnicode(char16_t character, const QString* inlineKey, const pf::Ref<pf::Object>& inlineValue,
                     bool symbolConversion, const pf::AttributedString* raw = nullptr);
    void pushCharacter(char16_t character) { pushUnicode(character, nullptr, nullptr, true); }
    void pushRaw(const pf::AttributedString* raw) { pushUnicode(u'\xFFFF', nullptr, nullptr, false, raw); }
    void flushPendingStuff();
    // The unit of a "\\u" word: a high surrogate waits for its low half;
    // noncharacters and unpaired halves become U+FFFD, with a log line.
    void pushUnicodeWordUnit(char16_t unit);
    void pushReplacementCharacter();
    // Raises, with the one message of a file too large to open, when the
    // character takes its paragraph or the text past what a document may show.
    void countAgainstShowingBounds(char16_t character);
    pf::Ref<pf::Dictionary> resolvedAttributes();
    void decodeBytes(const char* bytes, size_t length);

    // words
    void destinationWord(int16_t value);
    void characterFormatWord(const VXRTFKeyword& row, int32_t n, bool used);
    // The application's language of an RTF language code, or none.
    pf::Ref<VXTextLanguage> languageForRTFCode(int32_t code) const;
    void paragraphFormatWord(const VXRTFKeyword& row, int32_t n, bool used);
    void tableWord(const VXRTFKeyword& row, int32_t n);
    void pageWord(int16_t value, int32_t n);
    void sectionWord(const VXRTFKeyword& row, int32_t n, bool used);
    void noteWord(const VXRTFKeyword& row, int32_t n);
    void revisionWord(int16_t value, int32_t n);
    void pictureWord(const VXRTFKeyword& row, int32_t n);
    void resetFormatting();
    pf::Ref<VXColor> colorAt(int32_t index) const;

    // tables
    void flushTable();
    void endTableIfNeeded();

    // sections and page ranges
    void recomputeColumnWidth();
    void terminateSection(bool final);
    void flushPageRange(bool final);
    // Puts into a page range's attributes the text as its header or footer
    // of one page family ("odd", "even", "firstPage"), with at least the
    // given room.
    void setHooterText(pf::MutableDictionary* target, const pf::AttributedString* text, const QString& part, bool header,
                       double leastRoom);

    // notes, fields, bookmarks, pictures, comments
    VXNoteStream* noteStream(bool endnote);
    void closeNote(VXRTFIBuilderState& closed);
    void closeFieldInstruction(const QString& instruction);
    void closeField();
    void closePicture(VXRTFIBuilderState& closed);
    void placePendingPicture();
    // Whether the group being read lies inside a shape-picture or shape
    // group, which place the picture themselves when they close.
    bool insidePictureWrapper() const;
    void placeShape();
    // A wrapped picture's place from its shape's edges where they count
    // from its column and line rather than an alignment.
    void placeAtShapeEdges(VXGraphicObject* object) const;
    void closeAnnotation(VXRTFIBuilderState& closed);
    VXChangeAuthor* authorAt(int32_t index);
    void addAuthorWithName(const QString& name);
    VXChangeAuthor* authorWithName(const QString& name);
    pf::Ref<pf::AttributedString> terminatedText(VXRTFIBuilderState& state, bool removeTerminatingParagraphBreak);

    // default styles
    void makeDefaultStyles();
    pf::Ref<pf::Dictionary> defaultCharacterAttributes() const;
    pf::Ref<pf::Dictionary> defaultParagraphAttributes() const;
    pf::Ref<pf::Dictionary> defaultAttributes() const;

    VXStyleContext* styleContext_ = nullptr;
    pf::Ref<VXArrayBasedStyleEnvironment> ownEnvironment_;
    VXNoteStreamContext* noteStreamContext_ = nullptr;
    bool forceMatchNoteStreams_ = false;
    std::shared_ptr<VXRTFIOutput> mainOutput_;
    std::vector<VXRTFIBuilderState> stateStack_;
    VXRTFIBuilderState currState_;
    int32_t remainingCharactersToSkip_ = 0;
    char16_t highSurrogate_ = 0;   // of a "\\u" word, waiting for its pair
    bool loggedReplacement_ = false;
    uint64_t paragraphCharacters_ = 0;
    uint64_t textCharacters_ = 0;
    bool ignoreNextGroup_ = false;
    bool waitingForDestination_ = false;
    pf::Ref<VXNoteStream> footnoteStream_;
    pf::Ref<VXNoteStream> endnoteStream_;
    bool footnotesBelow_ = false;
    bool endnotesAtSectionEnd_ = false;
    std::vector<pf::Ref<VXChangeAuthor>> tableOfAuthors_;
    QString defaultAuthorName_;
    pf::Ref<VXAuthorColor> defaultAuthorColor_;
    struct Annotation {
        bool hasStart = false, hasEnd = false;
        uint64_t start = 0, end = 0;
        pf::Ref<VXChangeAuthor> author;
        bool hasDate = false;
        double date = 0;
    };
    std::map<QString, Annotation> annotations_;
    QString lastAnnotationID_;
    bool hasLastAnnotation_ = false;
    VXRTIFFontTable tableOfFonts_;
    std::vector<pf::Ref<VXColor>> colorTable_;
    double pageWidth_ = 612, pageHeight_ = 792;
    bool paperSizeGiven_ = false;
    Margins documentMargins_;
    double originalPageWidth_ = 432, columnWidth_ = 432;
    int32_t forcedEncoding_ = 0xFFFF;
    uint32_t encoding_ = 3;
    bool cocoaRTFFlag_ = false, tarsinRTFFlag_ = false, checkPostscriptNamesIfTarsinRTF_ = false;
    bool hasTrackChanges_ = false, blockFontMatchingPanel_ = false;
    bool documentHasFacingPages_ = false;
    pf::Ref<VXCharacterFont> defaultFont_;
    uint32_t defaultFontEncoding_ = 3;
    pf::Ref<VXTextLanguage> defaultTextLanguage_;   // "deflang" may change it
    pf::Ref<VXTextLanguage> languageOverride_;
    double red_ = 0, green_ = 0, blue_ = 0;
    int32_t defaultFontNumber_ = 0, tabType_ = 2, tabLeaderType_ = 0;
    uint64_t lastSectionStart_ = 0;
    int32_t numberOfColumns_ = 1, gutterWidth_ = 720;
    bool gutterLineOn_ = false;
    int32_t columnOrder_ = 0, lineNumberingIncrement_ = 0, lineNumberingStart_ = 1, lineNumberingRestartMode_ = 0;
    double lineNumberingDistance_ = 18;
    bool differentFirstPage_ = false;
    Margins pageRangeMargins_;
    // Which of the section's left, right, top and bottom margins it gave.
    std::array<bool, 4> pageRangeMarginsGiven_{};
    bool pageRangeIsLandscape_ = false;
    // The section's paper ("pgwsxn", "pghsxn", twips; 0 until given): a
    // section wider than high is turned.
    int32_t sectionPaperWidth_ = 0;
    int32_t sectionPaperHeight_ = 0;
    int32_t pageRangeStartOn_ = 0;
    int32_t pictureType_ = 0, pictureXScale_ = 100, pictureYScale_ = 100;
    int32_t pictureTopCrop_ = 0, pictureBottomCrop_ = 0, pictureLeftCrop_ = 0, pictureRightCrop_ = 0;
    int32_t pictureGoalWidth_ = 0, pictureGoalHeight_ = 0;   // twips, 0 when not given
    int32_t fieldInstruction_ = 0;
    char16_t fieldSymbolCharacter_ = 0;
    QString fieldSymbolFont_;
    QString fieldHyperlinkURL_;
    pf::Ref<pf::AttributedString> fieldResult_;
    pf::Ref<pf::Object> pendingPict_;
    QString shapePropertyName_, shapePropertyValue_;
    std::map<QString, QString> shapeProperties_;
    bool hasShapeName_ = false, hasShapeValue_ = false;
    bool isParsing_ = false;
    pf::Ref<VXCharacterStyle> defaultCharacterStyle_;
    pf::Ref<VXParagraphStyle> defaultParagraphStyle_;
    pf::Ref<VXSectionStyle> defaultSectionStyle_;
    pf::Ref<VXPageStyle> defaultPageStyle_;
    uint64_t lastPageRangeStart_ = 0;
    pf::Ref<pf::AttributedString> hooters_[8];   // main, first, left, right; header then footer
    pf::Ref<pf::MutableAttributedString> pendingListText_;
    // Set by "pagebb": the main text's next character starts a new page.
    bool pageBreakBeforeParagraph_ = false;
    // "headery", "footery": how far the header and footer stand from the
    // page's edge, in twips.
    int32_t headerDistance_ = 720;
    int32_t footerDistance_ = 720;
    // The merge words of the cell whose edge comes next.
    struct CellMerge {
        bool left = false, above = false;
    } pendingCellMerge_;
    // The file's lists, and the list ("ls") and level ("ilvl") of the
    // paragraph being read; its label is made at its first character.
    VXRTFIListTable listTable_;
    QString levelText_;
    int32_t paragraphListOverride_ = 0;
    int32_t paragraphListLevel_ = 0;
    bool atParagraphStart_ = true;
    bool listTableWord(const char* word, int32_t n);
    // The style sheet's headings, the paragraph's style ("s") and outline
    // level, and the paragraph styles made for heading levels 1 to 9.
    VXRTFIStyleSheet styleSheet_;
    int32_t paragraphStyleNumber_ = 0;
    int32_t paragraphOutlineLevel_ = -1;
    std::array<pf::Ref<VXParagraphStyle>, 9> headingStyles_;
    bool styleSheetWord(const char* word, int32_t n);
    void applyParagraphOutlineLevel();
    pf::Ref<pf::AttributedString> textBoxText_;
    QString fontName_;
    bool didProcessFootnotes_ = false, didProcessEndnotes_ = false;
};
