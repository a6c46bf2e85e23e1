#pragma once
// The style-only resolutions of table cells, shared by all the tables of one
// archive read or written that take their look from their style alone.
//
// A book holds hundreds of tables of one style; resolving the style again
// for each table cost more than a tenth of saving it and as much of reading
// it. A definition whose own attributes name only its style resolves every
// kind of place as any other definition of that style, direction and header
// row count does, so those tables share one set of resolutions (and the
// sharing of their cells' run sets, so that the unrendering memos meet the
// same sets); so do definitions whose styles are distinct objects holding
// equal attributes and templates. A definition with overrides of its own
// keeps resolutions of its own. The archiver and the unarchiver of one archive each own one: no
// style changes while an archive is read or written, and the resolutions go
// with it, so they never meet a style changed later.

#include "structures/tables/VXTableCellResolutionCache.h"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

class VXTableStyleResolutions {
public:
    // The resolutions that tables alike to this definition share; none when
    // its own attributes could make its cells resolve otherwise.
    std::shared_ptr<VXTableCellResolutionCache::Resolutions> resolutionsFor(const VXNewTableDefinition* definition);

    // How many kinds of table share resolutions.
    size_t kindCount() const { return kinds_.size(); }

private:
    using Signature = std::tuple<const void*, const void*, uint64_t>;   // style, direction, header rows
    struct Kind {
        // Held, so that neither address can be given to another object
        // while the kind is known by it.
        pf::Ref<pf::Object> style;
        pf::Ref<pf::Object> direction;
        std::shared_ptr<VXTableCellResolutionCache::Resolutions> resolutions;
    };
    std::map<Signature, Kind> kinds_;
    // The resolutions by what the style holds: a book's tables may each
    // hold a copy of one style of their own (another name or identifier
    // changes nothing a cell reads), and resolving each copy anew cost more
    // than a tenth of writing the book. Keyed by the hash of the style's
    // attributes and templates; the candidates are compared in full.
    struct Look {
        pf::Ref<pf::Object> style;
        pf::Ref<pf::Object> direction;
        uint64_t headerRows = 0;
        std::shared_ptr<VXTableCellResolutionCache::Resolutions> resolutions;
    };
    std::unordered_multimap<size_t, Look> looks_;
    std::shared_ptr<VXTableCellResolutionCache::Resolutions> resolutionsOfLook(const VXNewTableDefinition* definition);
};
