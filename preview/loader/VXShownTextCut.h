#pragma once
// Reading for showing only the first pages: the main document's bytes as
// the parser gets them, with the main text cut short. Once the main text
// has gone on for the budget, it ends after the next paragraph of a
// section (an element "p" right inside a section, inside a page range), the
// open section and page range are closed, and what follows the main text
// (the notes' streams, the setup, the style set, ...) is read as it stands.
// The bytes skipped are never parsed, so the document read holds the first
// paragraphs of its text and everything else.
//
// A document whose main text ends within the budget reads whole, and so
// does one with a tag or comment of more than 4 MiB before the cut (held
// whole here, it would cost what the parser saves by reading it a piece at
// a time). One that
// is not laid out as expected (no main text, a paragraph cut that cannot
// be closed, no end of the main text after the cut) reads as far as its
// bytes say and fails, or whole: the loader then reads it again without a
// cut, so that its reading and its errors are those of a whole read.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXShownTextCut {
public:
    using PieceReader = std::function<int64_t(char* into, int64_t capacity)>;

    explicit VXShownTextCut(uint64_t budget) : budget_(budget) {}

    // A reader of the source's bytes with the main text cut; this object
    // must outlive it.
    PieceReader reader(PieceReader source);
    // Whether the text was cut: the document read lacks the rest of it.
    bool cut() const { return phase_ == Phase::Skipping || (phase_ == Phase::After && wasCut_); }

private:
    enum class Phase { Before, InText, Skipping, After };

    int64_t read(const PieceReader& source, char* into, int64_t capacity);
    void take(const char* bytes, qsizetype count);
    void findText();
    void walkText();
    void skipText();
    void flushAtEnd();
    // Where the markup at `at` (a '<') ends, past its '>'; -1 when the bytes
    // held do not reach its end yet.
    qsizetype markupEnd(qsizetype at);

    uint64_t budget_;
    Phase phase_ = Phase::Before;
    bool wasCut_ = false;
    QByteArray held_;      // read, not yet passed on or dropped
    QByteArray pending_;   // passed on, not yet read out
    qsizetype pendingAt_ = 0;
    uint64_t textBytes_ = 0;
    std::vector<QByteArray> open_;   // elements open inside the main text
    // How far the markup at the start of held_, not ended yet, was looked
    // at (0: not at all), and the quote open there.
    qsizetype scannedTo_ = 0;
    char scannedQuote_ = 0;
    bool sourceEnded_ = false;
    int64_t ending_ = 0;
    std::vector<char> piece_;
};
