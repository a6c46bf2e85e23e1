#pragma once
// What the readers of a DOCX import ask of the import while they read:
// defaults, styles, list definitions, note texts, header and footer texts,
// pictures, hyperlink targets, comments and change authors. Parts that hold
// these are read the first time a reader asks.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXAutotitleStream;
class VXChangeAuthor;
class VXAnnotation;
class VXImageData;
class VXListStyle;
class VXNoteStream;
class VXStyle;
class VXStyleSet;

// Where an anchored object stands counted from edges of its page that its
// section's margins and paper settle. Points.
struct VXDXIHeldPageOffset {
    std::optional<double> rightOfPageLeft;   // from the page's left edge
    // Its place down the page, in a band of it ("page", "margin",
    // "topMargin" or "bottomMargin"; empty: none): at an offset below the
    // band's top, or aligned in it by its height (0 top, 0.5 centre, 1
    // bottom).
    QString downWithin;
    std::optional<double> belowBandTop;
    double alignedShare = 0;
    double height = 0;
};

class VXDXIBuilderContext {
public:
    virtual ~VXDXIBuilderContext() = default;

    virtual pf::Ref<pf::Dictionary> defaultParagraphAttributes() = 0;
    virtual pf::Ref<pf::Dictionary> defaultCharacterAttributes() = 0;
    virtual pf::Ref<pf::Dictionary> defaultSectionAttributes() = 0;
    virtual pf::Ref<pf::Dictionary> defaultPageAttributes() = 0;
    // The text of a header or footer part; the null object for a target
    // "null"; none when it cannot be read or parsed.
    virtual pf::Ref<pf::Object> hooterStringWithID(const QString& identification) = 0;
    virtual pf::Ref<pf::AttributedString> footnoteTextForID(const QString& identification) = 0;
    virtual pf::Ref<pf::AttributedString> endnoteTextForID(const QString& identification) = 0;
    virtual VXNoteStream* footnoteStream() = 0;
    virtual VXNoteStream* endnoteStream() = 0;
    virtual pf::Ref<pf::Dictionary> listAttributesForNumberingID(const QString& identification) = 0;
    virtual VXListStyle* defaultListStyle() = 0;
    // The picture of an image relationship of the part being read, or none.
    virtual pf::Ref<VXImageData> imageDataWithID(const QString& identification) = 0;
    virtual VXStyle* styleForID(const QString& identification) = 0;
    // The family the document's theme gives a theme font of "w:rFonts"
    // ("minorHAnsi", "majorBidi", ...); empty when the theme names none.
    virtual QString themeFontFamily(const QString& themeFont) = 0;
    // The list attributes a paragraph style's own numbering gives its
    // paragraphs, or none.
    virtual pf::Ref<pf::Dictionary> styleListAttributesForID(const QString& identification) = 0;
    // The outline level (0 to 8) a paragraph style gives its paragraphs,
    // else -1.
    virtual int32_t styleOutlineLevelForID(const QString& identification) = 0;
    // Whether paragraphs of the style start a page ("w:pageBreakBefore",
    // its own or the style it is based on).
    virtual bool stylePageBreakBeforeForID(const QString& identification) = 0;
    // The stream a heading of the main text at that outline level goes
    // into, or none (the heading then stays a paragraph).
    virtual VXAutotitleStream* headingStreamForLevel(int32_t level) = 0;
    // What the table style of that identifier sets (VXDXITableStyleReader.h),
    // or none.
    virtual pf::Ref<pf::Dictionary> tableStyleForID(const QString& identification) = 0;
    // The number the next item of that numbering instance and level shows,
    // as the file counts: from the level's start, on through the document
    // across other paragraphs, the levels below restarting at each item.
    virtual int64_t listNumberForNumberingIDLevel(const QString& identification, int32_t level) = 0;
    // The number the last item of that instance and level showed (its start
    // before any), which the labels of the levels below repeat ("1.2.").
    virtual int64_t lastListNumberForNumberingIDLevel(const QString& identification, int32_t level) = 0;
    // The relationship's target as it stands (an outside address is data,
    // never opened), or the fallback address.
    virtual QString hyperlinkURLWithID(const QString& identification) = 0;
    virtual VXAnnotation* annotationForCommentID(const QString& identification) = 0;
    virtual VXChangeAuthor* changeAuthorWithID(const QString& name) = 0;
    virtual VXStyleSet* styleSet() = 0;

    // Whether the part being read is a notes or comments part: their own
    // note references and comment markers are not resolved again.
    virtual bool isReadingNotes() const = 0;
    virtual bool isReadingComments() const = 0;
    // Block content nests (table cells, content controls, text boxes); each
    // level asks to enter and leaves again. Past the limit a level is
    // refused and its content left out, so nesting cannot exhaust the stack.
    virtual bool enterNestedBlock() = 0;
    virtual void leaveNestedBlock() = 0;
    // Says once, for whoever imports, that content of the part being read
    // was cut or read in another form than the file's.
    virtual void noteImportCut(const QString& what) = 0;
    // An anchored object (by its runtime identifier) whose offsets count
    // from edges only its section's margins and paper place: the section,
    // read after its text, turns them into the offsets the layout keeps
    // (takePageOffset answers them once).
    virtual void holdPageOffset(uint64_t runtimeID, const VXDXIHeldPageOffset& offset) = 0;
    virtual std::optional<VXDXIHeldPageOffset> takePageOffset(uint64_t runtimeID) = 0;
    virtual bool holdsPageOffsets() const = 0;
};
