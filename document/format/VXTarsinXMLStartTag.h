#pragma once
// The attributes of one start tag as the text writer worked them out, in the
// order written, so that the next element of the same attribute set is
// given them again without looking each one up: a table's cells and a
// book's paragraphs repeat a few sets hundreds of thousands of times.
// Giving them again writes the same bytes, for each is replayed through the
// same call of the encoder that first wrote it; the pooled objects they name
// were added to the archive the first time.

#include "foundation/xml/VXXMLCoding.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXTarsinXMLStartTag {
public:
    void addString(const QString& name, const QString& value) { attributes_.push_back({name, value, Kind::Text}); }
    void addInteger(const QString& name, int64_t value) { attributes_.push_back({name, {}, Kind::Integer, value}); }
    void addFloat(const QString& name, double value) { attributes_.push_back({name, {}, Kind::Float, 0, value}); }

    // Set once the attributes are all in, by whoever gives them again.
    bool isRecorded() const { return recorded_; }
    void setRecorded() { recorded_ = true; }

    // Adds them to the element the encoder has just opened.
    void writeTo(VXXMLEncoder* encoder) const;

private:
    enum class Kind : uint8_t { Text, Integer, Float };
    struct Attribute {
        QString name;
        QString text;
        Kind kind = Kind::Text;
        int64_t integer = 0;
        double number = 0;
    };
    std::vector<Attribute> attributes_;
    bool recorded_ = false;
};
