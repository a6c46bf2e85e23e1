#pragma once
// What the text writer made of the attribute sets it met before in one
// archive. Texts share their attribute sets (the cells of a table, the
// paragraphs of one style, the spans of one language), so a set's span
// attributes and override collections are worked out once per archive
// rather than once per run. Sets are known by address; the memo holds every
// set it has seen, so no address is taken by another set while it lasts,
// and a text's sets never change once they are in the text.

#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "document/format/VXTarsinXMLStartTag.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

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
            entry(attributes, Use::Collection, reinterpret_cast<uintptr_t>(&Kind::overrideCollectionClass())).collection;
        if (!collection)
            collection = pf::make<Kind>(attributes);
        return static_cast<const Kind&>(*collection);
    }

private:
    enum class Use : uint8_t { Collection, Span, Paragraph, ListParagraph, HiddenChange };
    struct Key {
        const pf::Dictionary* attributes;
        Use use;
        uintptr_t kind;   // a collection class, or the writer's flags
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return (std::hash<const void*>()(key.attributes) * 31 + std::hash<uintptr_t>()(key.kind)) * 7 + size_t(key.use);
        }
    };
    struct Entry {
        pf::Ref<pf::Dictionary> attributes;   // held, so that its address stays its own
        pf::Ref<VXTarsinXMLOverrideCollection> collection;
        VXTarsinXMLSpan span;
        bool hasSpan = false;
        VXTarsinXMLStartTag tag;   // of the span or the paragraph
        int8_t hiddenChange = -1;  // unknown, no, yes
    };
    Entry& entry(const pf::Dictionary* attributes, Use use, uintptr_t kind);

    std::unordered_map<Key, Entry, KeyHash> entries_;
};
