#pragma once
// An index's record tree as indented plain text, out and back: one record
// name a line, one tab a level, lines ended by carriage returns. Reading
// takes line feeds and CR LF pairs as line ends too, skips empty lines and
// lines of tabs only, and adds only the records the index does not hold
// already (names are matched among a parent's direct records).

#include "pf/Array.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class VXIndexRecordContainer;
class VXSoup;

// What an import takes at most: lines that name records, levels below the
// index, characters of one name. A text past the first or the last is
// refused whole; a line deeper than the levels is kept at the deepest.
inline constexpr uint64_t kVXIndexRecordTextMaximumRecords = 100000;
inline constexpr uint64_t kVXIndexRecordTextMaximumDepth = 32;
inline constexpr uint64_t kVXIndexRecordTextMaximumNameLength = 1000;

// The records below the container (not the container itself), sorted
// among siblings: named records by the locale's case-insensitive order,
// records without a name last (they are not written; their records are,
// a level deeper). Tabs and line ends inside a name become spaces, so
// that every name reads back as one line.
QString VXIndexRecordsAsIndentedText(const VXIndexRecordContainer* container);

struct VXIndexRecordTextLine {
    uint64_t level = 0;  // 0 for a record at the top, below the index
    QString name;        // without the end-of-text character
};

struct VXIndexRecordTextParse {
    std::vector<VXIndexRecordTextLine> lines;
    // Why the text cannot be read ("a line is longer than …"); empty when
    // it can. Nothing is added from a text with a failure.
    QString failure;
    // One sentence for each line that was not kept at its own indent: it
    // stood deeper than one level below the line before it, or deeper than
    // the levels taken, and went to the deepest level there was.
    QStringList adjustments;
};

// Reads the text. A line's level is its tabs, counted against the lines
// above it: a line with more tabs than the line before it has is that
// line's child, whatever the difference. Tabs and line separators within a
// name become spaces, as they are written.
VXIndexRecordTextParse VXParseIndexRecordText(const QString& text);

// Adds the lines' records below the container, making them in the soup;
// answers how many it made.
uint64_t VXAddIndexRecordTextLines(VXIndexRecordContainer* container, VXSoup* soup,
                                   const std::vector<VXIndexRecordTextLine>& lines);
