#pragma once
// What a table's style alone gives its cells, resolved once for every kind of
// place a cell can stand in and shared by all cells that stand alike.
//
// Unrendering a cell compares its text and attributes with the style-only
// resolution of its place; in a table read from a file most cells stand
// alike (a body cell between body cells, a header cell beside the corner),
// and resolving the style anew for each of them was most of the cost of
// reading tables. A resolution depends on the cell's type, the types around
// it, its inverse padding hints and, for body rows, whether the row takes
// the alternate colour; everything else it reads comes from the definition
// and its table style. The cache therefore belongs to one definition and
// lives only while nothing can change that definition or its style: the
// span of one table's reading or writing. It is never kept on a table in memory, so no
// later edit of the style or definition can meet a stale entry. Its
// resolutions may come from those the tables of one archive share
// (VXTableStyleResolutions), which live as long as that archive's reading or
// writing.

#include "foundation/strings/VXRunAttributeSharing.h"
#include "structures/tables/VXCellRenderingMemo.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXUnrenderingMemo.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class VXTableStyleResolutions;

class VXTableCellResolutionCache {
public:
    // With `shared`, the resolutions come from those the tables of the
    // archive that read their style alike share, where this definition is
    // one of them.
    explicit VXTableCellResolutionCache(const VXNewTableDefinition* definition, VXTableStyleResolutions* shared = nullptr);

    struct Entry {
        pf::Ref<VXResolvedTableCellAttributes> resolved;
        pf::Ref<pf::Dictionary> attributes;   // resolved->attributes()
        // The attributes, immutable, that rendered copies of cells without
        // overrides share as theirs.
        pf::Ref<pf::Dictionary> renderedOverrides;
        // What unrendering with this resolution made of each run set met.
        std::shared_ptr<VXUnrenderingMemo> unrendering;
        // What rendering with it makes of each run set met, for writing.
        std::shared_ptr<VXCellRenderingMemo> rendering;
    };
    // The style-only resolution of a cell of that record with those hints,
    // made on first request.
    const Entry& styleOnlyResolution(const VXTableCellTypeRecord& record, uint8_t inverseOuterPadding);
    // The resolution of a cell of that record with that override set, for
    // an immutable set that cells share (an import gives a table's cells a
    // few); none for a mutable set or past kOverrideSets sets, whose cells
    // are resolved each on its own.
    const Entry* resolutionWithOverrides(const VXTableCellTypeRecord& record, const pf::Dictionary* overrides,
                                         uint8_t inverseOuterPadding);

    // Makes each run of a cell's text take the attribute set equal to its
    // own that an earlier cell of the table used, so that cells standing
    // alike share their text attributes instead of holding a copy each.
    void shareRunAttributes(pf::MutableAttributedString* text);

    const VXNewTableDefinition* definition() const { return definition_; }
    // How many distinct resolutions it holds.
    size_t resolutionCount() const { return resolutions_->entries.size(); }

    // A cell's override set read from a file without the outer paddings
    // that only repeat what the style gives a cell of that type. The style
    // alone decides, so tables that share resolutions share these too.
    struct StylePaddingCut {
        pf::Ref<pf::Dictionary> read;   // held, so that its address names it
        pf::Ref<pf::Dictionary> cut;    // the read set itself when nothing goes
    };
    using StylePaddingCuts = std::map<std::pair<const pf::Dictionary*, VXTableCellType>, StylePaddingCut>;
    StylePaddingCuts& stylePaddingCuts() { return resolutions_->stylePaddingCuts; }

    // The outer paddings that row groups found in an immutable override
    // set, kept from one row group to the next: a row's cells alternate
    // between a few sets, each met again in every row.
    struct OuterPaddingsOfSet {
        pf::Ref<pf::Dictionary> overrides;   // held, so that its address names it
        pf::Ref<pf::MutableDictionary> paddings;
    };
    std::vector<OuterPaddingsOfSet>& outerPaddingsOfSets() { return outerPaddingsOfSets_; }

    // What a cache holds that tables alike can share.
    struct Resolutions {
        using Key = std::tuple<VXTableCellType, VXTableCellType, VXTableCellType, VXTableCellType, VXTableCellType, uint8_t, bool>;
        std::map<Key, Entry> entries;
        VXRunAttributeSharing runAttributes;
        StylePaddingCuts stylePaddingCuts;
    };

private:
    const VXNewTableDefinition* definition_;
    bool takesAlternateRowColor(const VXTableCellTypeRecord& record);

    std::optional<double> alternateRowCount_;
    std::shared_ptr<Resolutions> resolutions_;
    // The entry answered last (entries of a map stay where they are), and
    // a few answered before it: a row's cells stand in a few kinds of place
    // in turn (the first column, the body, the last column).
    Resolutions::Key lastKey_{};
    const Entry* last_ = nullptr;
    static constexpr size_t kRecent = 4;
    std::pair<Resolutions::Key, const Entry*> recent_[kRecent]{};
    size_t nextRecent_ = 0;
    const Entry& answered(const Resolutions::Key& key, const Entry& entry);
    Resolutions::Key keyOf(const VXTableCellTypeRecord& record, uint8_t inverseOuterPadding);
    Entry resolve(const VXTableCellTypeRecord& record, const pf::Dictionary* overrides, uint8_t inverseOuterPadding);

    // The resolutions with shared override sets, each set held so that its
    // address names no other while the cache lives.
    struct WithOverrides {
        pf::Ref<pf::Dictionary> overrides;
        std::map<Resolutions::Key, Entry> entries;
    };
    static constexpr size_t kOverrideSets = 64;
    std::vector<WithOverrides> withOverrides_;
    WithOverrides* lastWithOverrides_ = nullptr;
    std::vector<OuterPaddingsOfSet> outerPaddingsOfSets_;
};
