#pragma once
// The text of a paragraph, written straight into the shared text of the
// block being read: runs and their characters, tabs and breaks, notes,
// field and comment markers, and the placeholders of hyperlinks, simple
// fields and graphics. Each run lays its character attributes over what it
// appended, each paragraph its paragraph attributes over the paragraph.

#include "docx/import/VXDXIAttributeSharing.h"
#include "docx/readers/VXDXIGenericReaders.h"

#include "pf/MutableAttributedString.h"

#include <array>
#include <vector>

class VXCharacterStyle;
class VXDXIAlternateContentReader;
class VXDXIDrawingReader;
class VXDXIHyperlinkReader;
class VXDXIParagraphAttributesReader;
class VXDXIPictReader;
class VXDXIRunAttributesReader;
class VXDXISimpleFieldReader;

class VXDXIRunReader;

class VXDXITextElementReader : public VXDXIReader {
public:
    // `run`: the run whose text it reads, which appends it; none appends
    // it with no attributes.
    void attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output, VXDXIRunReader* run = nullptr);
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    void finish() {}
    const char* className() const override { return "VXDXITextElementReader"; }

private:
    // Throws VXBeyondShowingBounds when the characters would take their
    // paragraph or the text past what a document may show.
    void refuseBeyondShowingBounds(uint64_t adding);

    void append(const QString& text);

    pf::MutableAttributedString* output_ = nullptr;
    VXDXIRunReader* run_ = nullptr;
    bool loggedReplacement_ = false;
    pf::Ref<pf::MutableAttributedString> scannedOutput_;   // kept, so that its address is not reused
    uint64_t scannedTo_ = 0;
    uint64_t paragraphStart_ = 0;
};

class VXDXIRunReader : public VXDXIReader {
public:
    void attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output);
    // Lays the run's character attributes over what it appended.
    void finishCharacterStyle(VXDXIBuilderContext* context, VXCharacterStyle* characterStyle);
    // The attributes finishCharacterStyle lays over the run, and where:
    // none when the run appended nothing.
    pf::Ref<pf::Dictionary> characterAttributes(VXDXIBuilderContext* context, VXCharacterStyle* characterStyle,
                                                pf::Range* range);
    // The sets its runs are given, shared.
    VXDXIAttributeSharing& sharing() { return sharing_; }

    // The run's text goes in with `guess` (the set its paragraph reader's
    // last run ended with) instead of none, while the run holds only text:
    // when the run ends with that set again, its text has joined the run
    // before it as it came and nothing is restyled. Anything else in the
    // run gives its text no attributes again, as it would have had.
    void guessAttributes(const pf::Ref<pf::Dictionary>& guess);
    void appendText(const QString& text);
    // At the run's end: the guess when all the run appended is text that
    // took it; otherwise none, the text that took it having none again.
    // Guesses no more.
    pf::Ref<pf::Dictionary> settleGuess();
    void pushUnicode(char16_t character);
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIRunReader"; }

private:
    bool readNoteReference(VXXMLParser* parser, pf::Dictionary* attributes, bool footnote);
    void appendObject(const pf::Ref<pf::Object>& placeholder);

    // Gives the text that took the guess no attributes and guesses no more.
    void dropGuess();

    pf::MutableAttributedString* output_ = nullptr;
    uint64_t runStartOffset_ = 0;
    bool readProperties_ = false;
    pf::Ref<pf::Dictionary> guess_;
    uint64_t guessedEnd_ = 0;   // the run's characters up to here took the guess
    pf::Ref<VXDXIRunAttributesReader> runAttributesReader_;
    pf::Ref<VXDXITextElementReader> textReader_;
    pf::Ref<VXDXIDrawingReader> drawingReader_;
    pf::Ref<VXDXIPictReader> pictReader_;
    pf::Ref<VXDXIAlternateContentReader> alternateContentReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    VXDXIAttributeSharing sharing_;
    struct StyledBase {
        pf::Ref<pf::Dictionary> base;
        pf::Ref<VXCharacterStyle> style;
        pf::Ref<pf::Dictionary> styled;
    } styledBase_;
};

class VXDXIParagraphReader : public VXDXIReader {
public:
    void attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output);
    // The list attributes of the paragraph before, or none.
    pf::Ref<pf::Dictionary> lastListAttributes() const;
    void finish(VXDXIBuilderContext* context);
    VXDXIParagraphAttributesReader* paragraphAttributesReader();
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIParagraphReader"; }
    // Whether a paragraph that starts a page ("w:pageBreakBefore") ends the
    // paragraph before it with a page break: in the body only, as the
    // office suite breaks no page inside a cell, note or header.
    void setBreaksPagesBefore(bool breaks) { breaksPagesBefore_ = breaks; }

private:
    // The paragraph's attributes, with the start its list item needs to
    // show the number the file gives it.
    pf::Ref<pf::Dictionary> numberedAsTheFileCounts(VXDXIBuilderContext* context, const pf::Ref<pf::Dictionary>& attributes);
    // Ends the paragraph before with a page break when this one starts a page.
    void breakPageBefore();
    // Lays the last run's character attributes over it, if they wait.
    void layPendingRun();

    pf::MutableAttributedString* output_ = nullptr;
    uint64_t startOffset_ = 0;
    uint64_t childStart_ = 0;   // where the child element being read began
    // The layout's count of the list items that follow one another, by
    // level, up to the last paragraph ended, in the text counted.
    std::array<int64_t, 10> layoutCounters_{};
    uint64_t lastParagraphEnd_ = 0;
    const pf::MutableAttributedString* countedOutput_ = nullptr;
    QString lastNumberingID_;   // of the last list paragraph of that text
    // The records of the insertions and deletions being read, outermost first.
    std::vector<pf::Ref<pf::Dictionary>> revisions_;
    pf::Ref<VXDXIParagraphAttributesReader> paragraphAttributesReader_;
    bool breaksPagesBefore_ = false;
    pf::Ref<VXDXIRunReader> runReader_;
    pf::Ref<VXDXISimpleFieldReader> simpleFieldReader_;
    pf::Ref<VXDXIHyperlinkReader> hyperlinkReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    VXDXIAttributeSharing sharing_;
    // The character attributes of the run just ended and its range, while
    // they wait to be laid over it: when nothing else comes before the
    // paragraph ends, they are laid with the paragraph's in one pass (each
    // run of the text restyled once, not twice). Anything else the
    // paragraph reads lays them first.
    pf::Ref<pf::Dictionary> pendingRunAttributes_;
    pf::Range pendingRunRange_{0, 0};
    // The set the waiting run's text took in place of none, if it did.
    pf::Ref<pf::Dictionary> pendingRunGuess_;
    // The set the last paragraph's last run ended with: the guess for the
    // runs of the next.
    pf::Ref<pf::Dictionary> lastRunSet_;
    const pf::Ref<pf::Dictionary> noAttributes_ = pf::Dictionary::create();
    // The last sets found without a list level and to be no numbered item's
    // (sets of the text are frozen, so they stay so): paragraphs outside
    // lists mostly share theirs with the one before.
    mutable pf::Ref<pf::Dictionary> levelless_;
    pf::Ref<pf::Dictionary> unnumbered_;
};

// A "w:hyperlink": its runs become the display text of a hyperlink whose
// address is the relationship's target, kept as data.
class VXDXIHyperlinkReader : public VXDXIReader {
public:
    void setCharacterStyle(VXCharacterStyle* style);
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIHyperlinkReader"; }

private:
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<VXDXIRunReader> runReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    pf::Ref<pf::MutableAttributedString> output_;
    QString linkID_;
    QString anchor_;
};

// A "w:fldSimple": a recognised instruction becomes its object, any other
// keeps its result.
class VXDXISimpleFieldReader : public VXDXIReader {
public:
    void setCharacterStyle(VXCharacterStyle* style);
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXISimpleFieldReader"; }

private:
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<VXDXIRunReader> runReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    pf::Ref<pf::MutableAttributedString> output_;
    QString fieldCode_;
};
