#pragma once
// Small documents made from a seed, the same for the same seed: paragraphs of
// Latin, Hebrew and Arabic words in either direction and several sizes, with
// keep rules, page, column, section and page-style breaks, sections of one
// to three columns, page ranges that start on odd or even pages, notes of
// every place (foot of the column, below the text, end of section, end of
// document), tables of a few rows with a repeated header row and at times a
// note in a cell, and at times a floating box on the first page. Asked for,
// objects on later pages too: pictures in paragraphs that the text wraps
// around, and floating boxes on later pages of the first range. Pages are A4 with
// deep top and bottom margins, so that a column holds some twenty lines and
// a few paragraphs fill several pages.
//
// A document is kept as its parts, so that an edit changes one paragraph and
// the text is made again with the range that paragraph took before and after.

#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"

#include "pf/MutableAttributedString.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace gendoc {

inline constexpr double kTopAndBottomMargin = 260;   // content 451 × 322 on A4

// Where a stream sets its notes (the note position values).
enum NotePlace : int32_t { kFootOfColumn = 0, kBelowText = 1, kEndOfDocument = 2, kEndOfSection = 3 };

struct Note {
    pf::Ref<VXNoteLayoutImp> note;
    size_t afterWord = 0;
};

struct Paragraph {
    QStringList words;
    bool rtl = false;
    double fontSize = 12;
    uint32_t keepFirst = 0, keepLast = 0;   // both 0: no keep of lines
    bool keepWhole = false;
    uint32_t keepNext = 0;
    QChar end = QChar(u'\r');
    std::vector<Note> notes;
    // A table standing before the paragraph's words, of this many rows (0:
    // none); the notes of its cells, `afterWord` naming the row.
    uint64_t tableRows = 0;
    std::vector<Note> cellNotes;
    // A picture after the word of this index that the text wraps around;
    // none when none. The same object from edit to edit, as in a document.
    pf::Ref<VXGraphicObject> picture;
    size_t pictureAfterWord = 0;
};

// A run of paragraphs in one section of one page range.
struct Section {
    int64_t columns = 1;
    bool balance = true;
    int32_t startOn = -1;       // the section's start rule; -1: none
    int32_t rangeStartsOn = 0;  // of a page range begun by this section (after a page-style break)
    bool startsRange = false;
    std::vector<Paragraph> paragraphs;
};

struct Document {
    uint32_t seed = 0;
    std::vector<Section> sections;
    pf::Ref<VXNoteStreamContainer> noteStreams;
    std::vector<pf::Ref<VXNoteStream>> streams;   // indexed by NotePlace
    bool hasFloatingBox = false;
    pf::Rect floatingBox{};   // bottom-up page coordinates
    // Floating boxes the text wraps around on later pages of the first
    // range: their page index in the range, their frame.
    std::vector<std::pair<uint64_t, pf::Rect>> laterBoxes;
    uint64_t nextNoteID = 1;
    // The attributes the text is made with, made once: a text made again
    // after an edit holds the same styles, as a document's text does, so
    // that its page ranges are those of the flow before.
    mutable std::map<std::pair<size_t, int32_t>, pf::Ref<pf::MutableDictionary>> rangeAttributesMade;
    mutable std::map<std::pair<bool, double>, pf::Ref<pf::Dictionary>> paragraphAttributesMade;
    // The page style's sides and margins (the top margin still grows by
    // the range's index); the default when none.
    std::optional<pagetest::StyleSpec> pageStyle;
    // Later ranges (by index, 1 the second) with a page style of their own,
    // or numbering their pages again from a number.
    std::map<size_t, pagetest::StyleSpec> rangePageStyles;
    std::map<size_t, int64_t> rangeNumberingRestarts;
};

inline const QStringList& wordsOfScript(int script)
{
    static const QStringList latin = QStringLiteral(
        "the of and to in chapter manuscript footnote reference edition volume commentary translation scripture page")
                                         .split(QLatin1Char(' '));
    static const QStringList hebrew = QString::fromUtf8("בראשית ברא אלהים את השמים ואת הארץ ספר פרק מאמר הערה תרגום פירוש")
                                          .split(QLatin1Char(' '));
    static const QStringList arabic = QString::fromUtf8("في البدء خلق الله السماوات والأرض كتاب فصل مقالة حاشية ترجمة شرح")
                                          .split(QLatin1Char(' '));
    return script == 0 ? latin : script == 1 ? hebrew : arabic;
}

class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    QStringList words(int count, int mainScript)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const QStringList& list = wordsOfScript(chance(0.2) ? pick(0, 2) : mainScript);
            out << list[pick(0, int(list.size()) - 1)];
        }
        return out;
    }

    pf::Ref<VXNoteLayoutImp> note(Document& document, NotePlace place)
    {
        const int script = pick(0, 2);
        linetest::ParagraphSpec spec;
        spec.rtl = script != 0;
        spec.fontSize = 10;
        const QString text = words(pick(1, 14), script).join(QLatin1Char(' '));
        return VXNoteLayoutImp::initWithTextStreamRuntimeID(
            pf::AttributedString::create(text, linetest::paragraphAttributes(spec)).get(), document.streams[place].get(),
            document.nextNoteID++);
    }

    // A document without end notes sets the notes that would wait for an
    // end at the foot of their column.
    NotePlace notePlace(const Document& document)
    {
        const int r = pick(0, 9);
        const NotePlace place = r < 6 ? kFootOfColumn : r < 7 ? kBelowText : r < 8 ? kEndOfSection : kEndOfDocument;
        return size_t(place) < document.streams.size() ? place : kFootOfColumn;
    }

    Paragraph paragraph(Document& document)
    {
        Paragraph p;
        const int script = pick(0, 2);
        p.rtl = chance(0.1) ? script == 0 : script != 0;
        p.words = words(chance(0.2) ? pick(1, 3) : pick(4, 90), script);
        p.fontSize = std::vector<double>{10, 11, 12, 14, 18}[size_t(pick(0, 4))];
        if (chance(0.15)) {
            p.keepFirst = uint32_t(pick(1, 3));
            p.keepLast = uint32_t(pick(1, 3));
        }
        p.keepWhole = chance(0.08);
        if (chance(0.1))
            p.keepNext = uint32_t(pick(1, 2));
        const int notes = chance(0.3) ? pick(1, 2) : 0;
        for (int i = 0; i < notes; ++i)
            p.notes.push_back({note(document, notePlace(document)), size_t(pick(0, int(p.words.size()) - 1))});
        return p;
    }

    // A table of 2 to 6 rows, at times with a note in a cell.
    void addTable(Document& document, Paragraph& p)
    {
        p.tableRows = uint64_t(pick(2, 6));
        if (chance(0.3))
            p.cellNotes.push_back({note(document, notePlace(document)), size_t(pick(0, int(p.tableRows) - 1))});
    }

    Document document(uint32_t seed, bool endNotes = true)
    {
        Document d;
        d.seed = seed;
        const int32_t splitting = pick(0, 2);
        const char* names[] = {"Foot", "Below", "End", "Section"};
        auto streams = pf::MutableArray::create();
        for (int32_t place = 0; place < (endNotes ? 4 : 2); ++place) {
            d.streams.push_back(stream(QString::fromLatin1(names[place]), place, splitting));
            streams->addObject(pf::Ref<pf::Object>(d.streams.back()));
        }
        d.noteStreams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            streams.get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr, nullptr);
        if (chance(0.3)) {
            d.hasFloatingBox = true;
            d.floatingBox = pf::makeRect(72 + pick(0, 300), kTopAndBottomMargin + pick(0, 200), pick(40, 150), pick(30, 100));
        }
        d.sections.push_back(section());
        // Tables are drawn from a stream of their own, so that the rest of a
        // seed's document does not change with them.
        Generator tables(seed * 7919u + 3);
        const int paragraphs = pick(3, 16);
        for (int i = 0; i < paragraphs; ++i) {
            d.sections.back().paragraphs.push_back(paragraph(d));
            if (i + 1 == paragraphs)
                break;
            const int r = pick(0, 99);
            Paragraph& last = d.sections.back().paragraphs.back();
            if (tables.chance(0.08))
                tables.addTable(d, last);
            if (r < 5) {
                last.end = QChar(0x000C);
            } else if (r < 11) {
                last.end = QChar(0xF503);
            } else if (r < 17) {
                last.end = QChar(0xF502);
                d.sections.push_back(section());
            } else if (r < 21) {
                last.end = QChar(0xF501);
                d.sections.push_back(section());
                // The range's rule decides its side; the section asks for none.
                d.sections.back().startsRange = true;
                d.sections.back().rangeStartsOn = pick(0, 2);
                d.sections.back().startOn = -1;
            }
        }
        return d;
    }

private:
    Section section()
    {
        Section s;
        s.columns = chance(0.5) ? 1 : pick(2, 3);
        s.balance = chance(0.7);
        s.startOn = chance(0.5) ? -1 : pick(0, 3);
        return s;
    }

    static pf::Ref<VXNoteStream> stream(const QString& name, int32_t place, int32_t splitting)
    {
        auto paragraph = VXParagraphStyle::initWithParagraphStyleName(name);
        auto character = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 10, VXColor::colorWithWhite(0).get());
        auto style = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(name, character.get(), paragraph.get());
        auto s = VXNoteStream::initWithNameNoteStyle(name, style.get());
        s->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(place)), kNotePositionTypeOverride);
        s->setAttributeForKey(pf::Ref<pf::Object>(VXNoteSplittingPermission::noteSplittingPermissionWithValue(splitting)),
                              kNoteSplittingPermission);
        return s;
    }

    std::mt19937 random_;
};

// Pictures in about every fourth paragraph and floating boxes on some
// later pages of the first range, drawn from a stream of their own.
inline void addObjectsOnLaterPages(Document& d)
{
    Generator objects(d.seed * 104729u + 11);
    for (Section& s : d.sections)
        for (Paragraph& p : s.paragraphs)
            if (objects.chance(0.25)) {
                VXGraphicObject::Values frame;
                frame.frameSize = pf::makeSize(objects.pick(30, 160), objects.pick(20, 120));
                frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(objects.pick(1, 3)));
                p.picture = pf::Ref<VXGraphicObject>(VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0));
                p.pictureAfterWord = size_t(objects.pick(0, int(p.words.size()) - 1));
            }
    for (uint64_t index = 1; index < 24; ++index)
        if (objects.chance(0.3))
            d.laterBoxes.emplace_back(index, pf::makeRect(72 + objects.pick(0, 300), kTopAndBottomMargin + objects.pick(0, 200),
                                                          objects.pick(40, 150), objects.pick(30, 100)));
}

// Without end notes: no stream sets its notes at the end of a section or
// of the document (such streams hold back what a flow after an edit may
// keep of the last flow's pages).
inline Document generate(uint32_t seed, bool endNotes = true, bool objectsOnLaterPages = false)
{
    Generator generator(seed * 2654435761u + 1);
    Document d = generator.document(seed, endNotes);
    if (objectsOnLaterPages)
        addObjectsOnLaterPages(d);
    return d;
}

// ---------------------------------------------------------------- the text

// Page-range attributes, one set per range (the first holds the floating
// box); ranges differ in their top margin so that no two are taken for one.
inline pf::Ref<pf::MutableDictionary> makeRangeAttributes(const Document& d, size_t rangeIndex, int32_t startsOn)
{
    const auto own = d.rangePageStyles.find(rangeIndex);
    pagetest::StyleSpec style = own != d.rangePageStyles.end() ? own->second : d.pageStyle.value_or(pagetest::StyleSpec{});
    style.top = kTopAndBottomMargin + double(rangeIndex);
    style.bottom = kTopAndBottomMargin;
    const auto restart = d.rangeNumberingRestarts.find(rangeIndex);
    auto attributes = pagetest::rangeAttributes(style, restart != d.rangeNumberingRestarts.end() ? restart->second : 0,
                                                startsOn);
    std::vector<pf::Ref<VXFloatingElement>> elements;
    if (rangeIndex == 0 && d.hasFloatingBox) {
        pf::Ref<VXGraphicObject> box(VXTextBox::initWithTextFrameSize(nullptr, d.floatingBox.size));
        elements.push_back(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            box, QStringLiteral("box"), 0, d.floatingBox.origin));
    }
    for (size_t i = 0; rangeIndex == 0 && i < d.laterBoxes.size(); ++i) {
        pf::Ref<VXGraphicObject> box(VXTextBox::initWithTextFrameSize(nullptr, d.laterBoxes[i].second.size));
        box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(3));
        box->setWrapAroundExtraSpace(4);
        elements.push_back(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            box, QStringLiteral("box%1").arg(i + 1), d.laterBoxes[i].first, d.laterBoxes[i].second.origin));
    }
    if (!elements.empty())
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloatingElementsContainer::initWithAllElements(elements)),
                                    kFloatingElementsKey);
    return attributes;
}

inline pf::Ref<pf::MutableDictionary> rangeAttributesOf(const Document& d, size_t rangeIndex, int32_t startsOn)
{
    pf::Ref<pf::MutableDictionary>& made = d.rangeAttributesMade[{rangeIndex, startsOn}];
    if (!made)
        made = makeRangeAttributes(d, rangeIndex, startsOn);
    return made;
}

inline pf::Ref<pf::MutableDictionary> paragraphAttributesOf(const Document& document, const Paragraph& p, const Section& s,
                                                            const pf::Dictionary* range)
{
    linetest::ParagraphSpec spec;
    spec.rtl = p.rtl;
    spec.fontSize = p.fontSize;
    pf::Ref<pf::Dictionary>& base = document.paragraphAttributesMade[{p.rtl, p.fontSize}];
    if (!base)
        base = linetest::paragraphAttributes(spec);
    auto attributes = base->mutableCopy();
    attributes->addEntriesFromDictionary(range);
    if (p.keepWhole || p.keepFirst || p.keepLast) {
        attributes->setObjectForKey(pf::num(1), xml_keep_lines_together);
        attributes->setObjectForKey(pf::num(p.keepWhole ? 0 : 1), xml_keep_line_together_type);
        attributes->setObjectForKey(pf::num(int32_t(std::max(p.keepFirst, 1u))), xml_keep_first_lines_count);
        attributes->setObjectForKey(pf::num(int32_t(std::max(p.keepLast, 1u))), xml_keep_last_lines_count);
    }
    if (p.keepNext)
        attributes->setObjectForKey(pf::num(int32_t(p.keepNext)), xml_keep_next_lines_count);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    attributes->setObjectForKey(pf::numLongLong(s.columns), kColumnCountOverride);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(11)), kColumnGutterWidthOverride);
    attributes->setObjectForKey(pf::num(s.balance ? 1 : 0), kBalanceColumnOverride);
    if (s.startOn >= 0)
        attributes->setObjectForKey(pf::num(s.startOn), kSectionStartOnKey);
    return attributes;
}

// A table of two columns of 60 points (narrow enough for three columns on
// the page) and one header row repeated on later pages; cell texts name
// their row and column.
inline pf::Ref<pf::AttributedString> tableText(const Paragraph& p, const pf::Dictionary* attributes)
{
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            p.rtl ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight(), 1, 0, 0, 0,
            VXNewTableRepeatingHeaderMode::all());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({60, 60}).get(), 0, 0, 0);
    auto cellAttributes = linetest::paragraphAttributes({});
    VXTableRowGroupArray groups;
    for (uint64_t row = 0; row < p.tableRows; ++row) {
        auto cells = pf::MutableArray::create();
        for (int64_t column = 0; column < 2; ++column) {
            auto contents = pf::MutableAttributedString::create();
            contents->appendAttributedString(
                pf::AttributedString::create(QStringLiteral("r%1c%2").arg(row).arg(column), cellAttributes).get());
            for (const Note& n : p.cellNotes)
                if (n.afterWord == row && column == 0) {
                    auto withNote = cellAttributes->mutableCopy();
                    withNote->setObjectForKey(pf::Ref<pf::Object>(n.note), kInlineNoteKey);
                    contents->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
                }
            contents->appendAttributedString(pf::AttributedString::create(eotString(), cellAttributes).get());
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(column, 0, 1, 1),
                                                                              contents.get(), nullptr));
        }
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, p.tableRows));
    }
    return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(groups, attributes);
}

// The text, and where each paragraph starts (one entry more: the end).
struct Text {
    pf::Ref<pf::MutableAttributedString> text;
    std::vector<uint64_t> paragraphStarts;
    // Where a section or page range that must begin on an odd (1) or even
    // (2) page starts.
    std::vector<std::pair<uint64_t, int>> sidedStarts;
};

inline Text makeText(const Document& d)
{
    Text out{pf::MutableAttributedString::create(), {}, {}};
    pf::Ref<pf::MutableDictionary> range = rangeAttributesOf(d, 0, 0);
    size_t rangeIndex = 0;
    for (size_t si = 0; si < d.sections.size(); ++si) {
        const Section& s = d.sections[si];
        if (s.startsRange)
            range = rangeAttributesOf(d, ++rangeIndex, s.rangeStartsOn);
        int side = s.startsRange ? s.rangeStartsOn : 0;
        if (si > 0 && s.startOn == 3)
            side = 1;
        else if (si > 0 && s.startOn == 2)
            side = 2;
        if (side)
            out.sidedStarts.emplace_back(out.text->length(), side);
        for (const Paragraph& p : s.paragraphs) {
            out.paragraphStarts.push_back(out.text->length());
            auto attributes = paragraphAttributesOf(d, p, s, range.get());
            if (p.tableRows)
                out.text->appendAttributedString(tableText(p, attributes.get()).get());
            QString run;
            auto flush = [&] {
                if (!run.isEmpty())
                    out.text->appendAttributedString(pf::AttributedString::create(run, attributes).get());
                run.clear();
            };
            for (qsizetype w = 0; w < p.words.size(); ++w) {
                run += (w ? QStringLiteral(" ") : QString()) + p.words[w];
                if (p.picture && p.pictureAfterWord == size_t(w)) {
                    flush();
                    out.text->appendAttributedString(p.picture->modelString(attributes.get()).get());
                }
                for (const Note& n : p.notes)
                    if (n.afterWord == size_t(w)) {
                        flush();
                        auto withNote = attributes->mutableCopy();
                        withNote->setObjectForKey(pf::Ref<pf::Object>(n.note), kInlineNoteKey);
                        out.text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
                    }
            }
            run += p.end;
            flush();
        }
    }
    out.paragraphStarts.push_back(out.text->length());
    return out;
}

// Every paragraph of the document in text order, for edits.
inline std::vector<Paragraph*> paragraphsOf(Document& d)
{
    std::vector<Paragraph*> out;
    for (Section& s : d.sections)
        for (Paragraph& p : s.paragraphs)
            out.push_back(&p);
    return out;
}

} // namespace gendoc
