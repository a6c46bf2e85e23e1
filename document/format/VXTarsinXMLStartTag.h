#pragma once
// The attributes of one start tag as the text writer worked them out, in the
// order written, so that the next element of the same attribute set is
// given them again without looking each one up: a table's cells and a
// book's paragraphs repeat a few sets hundreds of thousands of times.
// Giving them again writes the same bytes, for each is replayed through the
// same call of the encoder that first wrote it; the pooled objects they name
// were added to the archive the first time. A set met once has no use for
// a record: its tag is written as it is worked out, and recorded when the
// set is met again.

#include "foundation/xml/VXXMLCoding.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class VXTarsinXMLStartTag {
public:
    VXTarsinXMLStartTag() = default;
    // A tag that adds each attribute to the element the encoder has open as
    // it is given, keeping none.
    explicit VXTarsinXMLStartTag(VXXMLEncoder* direct) : direct_(direct) {}

    void addString(const QString& name, const QString& value);
    void addInteger(const QString& name, int64_t value);
    void addFloat(const QString& name, double value);

    // Set once the attributes are all in, by whoever gives them again.
    bool isRecorded() const { return recorded_; }
    void setRecorded() { recorded_ = true; }
    // Whether the tag was asked for before; this asking counts.
    bool wasMetBefore() { return std::exchange(met_, true); }

    // Writes the tag to the encoder's open element: kept tags record it on
    // their second writing and replay it from then on; `record` adds the
    // attributes to the tag it is given.
    template <class Record>
    static void write(VXTarsinXMLStartTag* kept, VXXMLEncoder* encoder, const Record& record)
    {
        if (kept && !kept->isRecorded() && kept->wasMetBefore()) {
            record(*kept);
            kept->setRecorded();
        }
        if (kept && kept->isRecorded()) {
            kept->writeTo(encoder);
            return;
        }
        VXTarsinXMLStartTag direct(encoder);
        record(direct);
    }

    // Adds them to the element the encoder has just opened. The bytes the
    // encoder wrote for them the first time are written again from then on,
    // instead of each attribute's name and value being escaped once more.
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
    mutable QByteArray written_;   // the bytes of the first writing; null until then
    VXXMLEncoder* direct_ = nullptr;
    bool recorded_ = false;
    bool met_ = false;
};
