#pragma once
// What one document may hold to be laid out and shown: the window holds
// about 17 bytes a character of ordinary text laid out (a book of 36 M
// characters, 15,600 pages, peaks at 590 MB) and some 200 a character of
// one paragraph, held at once, so these keep a document within about a
// gigabyte and let in any document the program itself can hold. The preview and the thumbnailer refuse a package beyond them;
// every import refuses a file beyond them as it reads, so that nothing
// opens in the window that could not be shown or saved and previewed.

#include <QString>

#include <cstdint>
#include <stdexcept>

inline constexpr uint64_t VXShowingMaximumParagraphLength = 2'000'000;
inline constexpr uint64_t VXShowingMaximumTextLength = 64'000'000;

// The clause every reader reports for a text beyond a bound ("a paragraph
// of more than 2000000 characters"); readers stop at the bound, so they
// name it rather than a length they never reached.
QString VXTextLengthBeyondShowingBounds();
QString VXParagraphLengthBeyondShowingBounds();
// The first bound the text passes, or empty when it is within them; a
// paragraph ends at a carriage return.
QString VXTextBeyondShowingBounds(const QString& characters);
// The one message of a file refused for its size, with that clause.
QString VXTooLargeToOpenReason(const QString& clause);

// Thrown by a reader that stops at a bound; what() is the whole reason.
class VXBeyondShowingBounds : public std::runtime_error {
public:
    explicit VXBeyondShowingBounds(const QString& clause)
        : std::runtime_error(VXTooLargeToOpenReason(clause).toStdString())
    {
    }
};
