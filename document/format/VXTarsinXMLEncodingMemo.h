#pragma once
// What the text writer made of the attribute sets it met before in one
// archive. Texts share their attribute sets (the cells of a table, the
// paragraphs of one style, the spans of one language), so a set's span
// attributes and override collections are worked out once per archive
// rather than once per run. Sets are known by address; the memo holds every
// set it has seen, so no address is taken by another set while it lasts,
// and a text's sets never change once they are in the text.
//
// Many sets are met once only (the rendered copies of cells with overrides
// of their own): each set has one entry holding all its answers, and start
// tags are recorded only when a set is met again, so such sets cost one
// entry and no copy of their attributes.

#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "document/format/VXTarsinXMLStartTag.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// A span's attributes as written on "c"; spans continue while all are the same.
struct VXTarsinXMLSpan {
    pf::Object* style = nullptr;
    pf::Object* variation = nullptr;
    pf::Object* language = nullptr;
    pf::Object* marker = nullptr;
    pf::Object* attributesChange = nullptr;
    pf::Object* insertion = nullptr;
    pf::Object* deletion = nullptr;
    pf::Ref<VXTarsinXMLCharacterOverrideCollection> overrides;
    VXTarsinXMLStartTag* tag = nullptr;   // the attributes of its "c", kept in the memo
    bool continues(const VXTarsinXMLSpan& open) const;
};

class VXTarsinXMLEncodingMemo {
public:
    // The span of the set under the writer's flags, made by `make` the first
    // time the pair is met.
    const VXTarsinXMLSpan& spanOf(const pf::Dictionary* attributes, int32_t flags,
                                  const std::function<VXTarsinXMLSpan()>& make);

    // The attributes of the start tag of a paragraph of the set under the
    // writer's flags, in or out of a list; empty and not recorded the first
    // time.
    VXTarsinXMLStartTag& paragraphTagOf(const pf::Dictionary* attributes, int32_t flags, bool listed);

    // Whether the set holds a hidden tracked insertion or deletion that still
    // carries its characters (the writer expands those), worked out once.
    bool holdsHiddenChangeCharacters(const pf::Dictionary* attributes);

    // The set's override collection of the kind, made the first time.
    template <class Kind>
    const Kind& overridesOf(const pf::Dictionary* attributes)
    {
        pf::Ref<VXTarsinXMLOverrideCollection>& collection =
            collectionSlot(attributes, reinterpret_cast<uintptr_t>(&Kind::overrideCollectionClass()));
        if (!collection)
            collection = pf::make<Kind>(attributes);
        return static_cast<const Kind&>(*collection);
    }

private:
    struct SpanAnswer {
        int32_t flags = 0;
        VXTarsinXMLSpan span;
        VXTarsinXMLStartTag tag;
    };
    struct ParagraphAnswer {
        int32_t flags = 0;
        bool listed = false;
        VXTarsinXMLStartTag tag;
    };
    struct CollectionAnswer {
        uintptr_t kind;   // the collection class
        pf::Ref<VXTarsinXMLOverrideCollection> collection;
    };
    // Answers under other flags than the first ones asked for, which few
    // sets meet; a deque keeps each where it was made.
    struct OtherAnswers {
        std::deque<SpanAnswer> spans;
        std::deque<ParagraphAnswer> paragraphs;
    };
    struct Entry {
        pf::Ref<pf::Dictionary> attributes;   // held, so that its address stays its own
        int8_t hiddenChange = -1;             // unknown, no, yes
        bool hasSpan = false;
        bool hasParagraph = false;
        SpanAnswer span;
        ParagraphAnswer paragraph;
        std::vector<CollectionAnswer> collections;
        std::unique_ptr<OtherAnswers> others;
    };
    Entry& entryOf(const pf::Dictionary* attributes);
    pf::Ref<VXTarsinXMLOverrideCollection>& collectionSlot(const pf::Dictionary* attributes, uintptr_t kind);
    static OtherAnswers& othersOf(Entry& entry);

    std::unordered_map<const pf::Dictionary*, Entry> entries_;
    // A text asks about one set several times in a row (its hidden changes,
    // its paragraph, its span, their overrides).
    const pf::Dictionary* lastAttributes_ = nullptr;
    Entry* lastEntry_ = nullptr;
    // And its runs take turns among a few sets (a paragraph's, each
    // language's, a note's): those asked for lately are found without
    // hashing. Entries stay where they are made, and none is removed.
    static constexpr size_t kRecent = 8;
    std::pair<const pf::Dictionary*, Entry*> recent_[kRecent]{};
    size_t nextRecent_ = 0;
};
