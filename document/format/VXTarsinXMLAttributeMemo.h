#pragma once
// What reading one kind of text element's attributes made the last time,
// kept by the reader of one archive.
//
// Nearly every paragraph and span of a book names the same style, language
// and direction as the one before it, so working them out again (a pooled
// reference looked up per attribute, each optional attribute asked for) was
// a tenth of opening it. The element's attributes are compared as written,
// in order, together with what else the reading depends on (the decoder's
// flags, an enclosing list); any difference works them out again. The
// answer holds the pooled objects it names, which stay the same for the
// whole archive.

#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class VXTarsinXMLAttributeMemo {
public:
    // The attributes read from these the last time with the same
    // circumstances; none when they differ.
    const pf::Dictionary* answer(const pf::Dictionary* attributes, int64_t circumstances) const;
    void remember(const pf::Dictionary* attributes, int64_t circumstances, pf::Ref<pf::Dictionary> made);
    // What the last answer or remember gave (an immutable dictionary), held.
    const pf::Ref<pf::Dictionary>& made() const { return made_; }

private:
    // The element's attributes: values copied (the parser reuses their
    // strings), names shared when they have storage of their own.
    std::vector<std::pair<QString, QString>> given_;
    int64_t circumstances_ = 0;
    pf::Ref<pf::Dictionary> made_;
};
