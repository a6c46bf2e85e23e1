#pragma once
// Walks a text scalar by scalar, joining surrogate pairs.

#include "foundation/strings/VXStringAdditions.h"

#include "pf/Object.h"

#include <QString>

class VXUnilongStringIterator : public pf::Object {
public:
    explicit VXUnilongStringIterator(QString string);
    static pf::Ref<VXUnilongStringIterator> unilongIteratorWithString(const QString& string);
    static pf::Ref<VXUnilongStringIterator> initWithString(const QString& string) { return unilongIteratorWithString(string); }

    // The next scalar and the units it took (1 or 2). A high surrogate that is
    // not followed by a low one comes back alone. At the end the count is 0
    // and the answer is VXNoMoreUnilongs.
    unilong nextUnilong(uint64_t* count);

    const char* className() const override { return "VXUnilongStringIterator"; }

private:
    // QString gives direct access to its units, so no copying buffer is kept.
    QString string_;
    uint64_t stringPosition_ = 0;
    uint64_t stringLength_ = 0;
};
