#pragma once
// One exception word: its letters and where it may be hyphenated, made from
// the word written with "-" at each permitted break ("ta-ble").

#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class VXHyphenationException : public pf::Object, public VXUnicharStatePattern {
public:
    static pf::Ref<VXHyphenationException> initWithString(const QString& word);

    // Number of letters (the units of the word other than "-").
    size_t length() const { return letters_.size(); }
    size_t breakpointsCount() const { return breakpoints_.size(); }
    const char16_t* pattern() const override { return letters_.c_str(); }
    // For each hyphen, the number of letters before it.
    const std::vector<uint8_t>& breakpoints() const { return breakpoints_; }

    // By letters only: code-unit order, a prefix before the longer word.
    int compareWithException(const VXHyphenationException* other) const;

    const char* className() const override { return "VXHyphenationException"; }

private:
    std::u16string letters_;
    std::vector<uint8_t> breakpoints_;
};

// Exception words are 2 to 255 UTF-16 units long, hyphens included.
bool VerifyExceptionString(const QString& word);
