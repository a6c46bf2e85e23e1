#pragma once
// A paragraph's text read as it is displayed: in given ranges the text of
// inline elements (autotitles, references, fields) stands in place of their
// placeholder characters. The hyphenator reads words through it, so that
// words beside or inside inline text break as they are shown.
//
// The length is always the paragraph's: an inline text shorter than its
// range reads U+0000 for the rest of the range, a longer one is cut at the
// range's end, so every index of the paragraph keeps its meaning. Characters
// are read through a 64-unit buffer; the substituted text is never built.
//
// The main text is a string, or an attributed string read in place (a long
// edited text would otherwise be copied whole for the one paragraph a flow
// sets); the attributed string must outlive this and stay unchanged while
// it is read.

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXInlineAccessString : public pf::Object {
public:
    static pf::Ref<VXInlineAccessString> initWithMainString(const QString& mainString);
    static pf::Ref<VXInlineAccessString> initWithMainText(const pf::AttributedString* mainText);
    // Forgets every inline text.
    void clear();
    bool hasInlines() const { return !ranges_.empty(); }
    // Ranges come in increasing order and do not overlap; a range that
    // breaks this, or reaches past the paragraph, is logged and ignored.
    void addInlineWithRangeString(pf::Range range, const QString& string);

    uint64_t length() const { return mainText_ ? mainText_->length() : uint64_t(mainString_.size()); }
    // An index past the end is logged and reads U+0000.
    char16_t characterAtIndex(uint64_t index);
    // Units past the end are logged and read U+0000.
    void getCharactersRange(char16_t* buffer, pf::Range range);
    // Fills the buffer from the index on (up to 64 units, never across the
    // edge of an inline range).
    void ensureBufferAt(uint64_t index);

    const char* className() const override { return "VXInlineAccessString"; }

    // Use initWithMainString; public only for pf::make.
    explicit VXInlineAccessString(const QString& mainString) : mainString_(mainString) {}
    explicit VXInlineAccessString(const pf::AttributedString* mainText) : mainText_(mainText) {}

private:
    struct InlineRange {
        uint64_t location;
        uint64_t length;
        QString string;
        uint64_t stringLength;
    };
    static constexpr uint64_t kBufferCapacity = 64;

    bool bufferHolds(uint64_t index) const { return index >= bufferOffset_ && index - bufferOffset_ < bufferSize_; }
    void fillFromMainString(uint64_t index, uint64_t count);
    void copyMainUnits(char16_t* to, uint64_t index, uint64_t count) const;
    void fillFromInline(const InlineRange& range, uint64_t index);

    QString mainString_;
    const pf::AttributedString* mainText_ = nullptr;   // read in place of mainString_ when set
    std::vector<InlineRange> ranges_;
    char16_t buffer_[kBufferCapacity] = {};
    uint64_t bufferOffset_ = 0;
    uint64_t bufferSize_ = 0;
};
