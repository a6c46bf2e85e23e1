#pragma once
// Counting what the reader sees in a text: characters, words and paragraphs,
// descending into the texts that inline objects carry (notes, table cells,
// text boxes, citations, hyperlinks, autotitle titles, floating text boxes),
// and counting the objects themselves.
//
// A word is a maximal run of letters or digits of one kind (Latin and other
// letters, Hebrew, Greek, Cyrillic, ASCII digits, Arabic-Indic digits),
// joined across apostrophes and soft hyphens, and inside Hebrew words across
// the quotation mark of acronyms; a number keeps its separators ("1,000",
// "3.14"). Every CJK ideograph and every ampersand is a word by itself.
//
// The operations are additions to attributed text: the text is the first
// parameter. Each count reads its text through a slice buffer of its own, so
// nested counts never disturb the walk of the text around them.

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXAutotitleFormat;
class VXAutotitleFormatElement;

// The counters of a count, in their stored order. Counts only ever add to
// them: the caller zeroes the record. Lines and the selection counters are
// filled by the document pane and the editor, never here.
struct VXDocumentStatistics {
    uint64_t characters = 0;
    uint64_t words = 0;
    uint64_t lines = 0;
    uint64_t paragraphs = 0;
    uint64_t selectionCharacters = 0;
    uint64_t selectionWords = 0;
    uint64_t selectionParagraphs = 0;
    uint64_t noteCount = 0;
    uint64_t noteCharacters = 0;
    uint64_t noteWords = 0;
    uint64_t tables = 0;
    uint64_t images = 0;
    uint64_t citations = 0;
    uint64_t hyperlinks = 0;
    uint64_t autotitles = 0;

    bool operator==(const VXDocumentStatistics&) const = default;
};

// Option bits of a count.
enum VXStatisticsOptions : uint32_t {
    // Spaces and control characters count as characters.
    VXStatisticsIncludeBlanks = 1,
    // Paragraph breaks count as characters (the end-of-text mark never does).
    VXStatisticsIncludeBreaks = 2,
    // Punctuation, brackets, quotation marks and joiners count as characters.
    VXStatisticsIncludePunctuation = 4,
    // Note placeholders are passed over (selection counts).
    VXStatisticsSkipNotes = 8,
};

// The slice buffer: 1024 units and a terminating 0.
constexpr uint64_t VXStatisticsSliceLength = 1024;

// Copies the units from the offset up to the smaller of offset + 1024 and the
// limit into the buffer (which holds VXStatisticsSliceLength + 1 units),
// writes a 0 after them and answers the slice's end. A slice that ends on a
// high surrogate before the limit gives it back to the next slice, so a pair
// is never split.
uint64_t fillStatBufferAtOffsetBufferEndLimit(const pf::AttributedString* s, char16_t* buffer, uint64_t offset,
                                              uint64_t limit);

// Counts a range into the record. The autotitle configuration (none: the
// texts of autotitles are not counted) gives the formats of autotitle
// streams; with scanPageRanges the floating elements of every page range the
// range meets are counted too.
void collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(const pf::AttributedString* s,
                                                                                VXDocumentStatistics* statistics,
                                                                                pf::Range range,
                                                                                const VXAutotitleConfiguration* configuration,
                                                                                uint32_t options, bool scanPageRanges);

// The counts of the objects standing at an offset; each answers the offset
// where the walk goes on.
uint64_t collectGeneralStatisticsInNoteStartingAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                        uint64_t offset, uint32_t options);
uint64_t collectGeneralStatisticsInTableStartingAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                         uint64_t offset, uint32_t options);
uint64_t collectGeneralStatisticsInAutotitleStartingAtAutotitleConfigurationOptions(
    const pf::AttributedString* s, VXDocumentStatistics* statistics, uint64_t offset,
    const VXAutotitleConfiguration* configuration, uint32_t options);
uint64_t collectGeneralStatisticsInCitationStartingAtOptions(const pf::AttributedString* s,
                                                            VXDocumentStatistics* statistics, uint64_t offset,
                                                            uint32_t options);
uint64_t collectGeneralStatisticsInHyperlinkStartingAtOptions(const pf::AttributedString* s,
                                                             VXDocumentStatistics* statistics, uint64_t offset,
                                                             uint32_t options);
uint64_t collectGeneralStatisticsInInlineElementStartingAtOptions(const pf::AttributedString* s,
                                                                 VXDocumentStatistics* statistics, uint64_t offset,
                                                                 uint32_t options);
// The floating elements of the page range at the offset.
void collectGeneralStatisticsInPageRangeAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                  uint64_t offset, uint32_t options);

// What an autotitle shows with a title (ending in U+0003 or not), counted
// as words and characters; it adds no paragraph.
void collectGeneralStatisticsTitleOptions(const VXAutotitleFormat* format, VXDocumentStatistics* statistics,
                                          const QString& title, uint32_t options);
// The text that stands for a format element when counting: numbers and
// variables are one digit, the title is the title.
QString plainStringForStats(const VXAutotitleFormatElement* element, const QString& title);
