#pragma once
// The streams of a document's autotitles as an ordered list of entries
// ("identification", "level", "is-structure"): a stream's parent is the
// nearest entry above it with a lower level; structure streams (chapters,
// sections) nest, caption streams (figures, tables) number the captions at
// their level. The base tree is the autotitle style's; the document's own
// version (the override) is made at its first change and written with the
// document. Indexes are indexes into the current tree.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The keys of a tree entry.
inline const QString VXAutotitleTreeEntryIdentification = QStringLiteral("identification");
inline const QString VXAutotitleTreeEntryLevel = QStringLiteral("level");
inline const QString VXAutotitleTreeEntryIsStructure = QStringLiteral("is-structure");

pf::Ref<pf::Dictionary> VXAutotitleTreeEntryMake(const QString& identification, int64_t level, bool isStructure);

class VXAutotitleStreamTree : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    static pf::Ref<VXAutotitleStreamTree> initWithBaseTree(const pf::Array* baseTree);
    // The override (kept as a mutable copy) or none; the base tree comes later.
    static pf::Ref<VXAutotitleStreamTree> initWithOverrideStreamTree(const pf::Array* overrideTree);

    pf::Array* baseTree() const { return baseTree_.get(); }
    void setBaseTree(const pf::Array* baseTree);
    // The current tree: the override, else the base tree. Raises the
    // internal-inconsistency exception "base tree not set for stream tree"
    // until a base tree is set (also when an override exists).
    pf::Array* streamTreeArray() const;
    // The override, made from the base tree on first use.
    pf::MutableArray* mutableStreamTreeArray();

    uint64_t streamCount() const;
    // None (a null QString) at or past the end.
    QString streamIdentificationForStreamIndex(uint64_t index) const;
    // pf::NotFound when no entry has the identification.
    uint64_t streamIndexForStreamIdentification(const QString& identification) const;
    int64_t streamLevelForStreamIndex(uint64_t index) const;
    bool streamIsStructureForStreamIndex(uint64_t index) const;
    uint64_t streamParentForStreamIndex(uint64_t index) const;
    // Only a structure stream has a child: the structure entry right below
    // it when that entry is deeper.
    uint64_t streamChildForStreamIndex(uint64_t index) const;
    // A caption stream alone; a structure stream with every deeper entry
    // that follows it.
    pf::Range subtreeRangeForStreamIndex(uint64_t index) const;

    // Moves the streams, keeping the subtree's shape, so that the first
    // stands at the destination with the new level; validates the tree and
    // answers where the streams now stand. std::out_of_range for a range
    // outside the tree.
    pf::Range moveStreamsInRangeToIndexLevel(pf::Range range, uint64_t destination, int64_t level);
    void deleteStreamsInRange(pf::Range range);
    // Inserts an entry, validates the tree, answers the entry's new index.
    uint64_t addStreamWithIdentificationLevelIsStructureAtIndex(const QString& identification, int64_t level,
                                                               bool isStructure, uint64_t index);
    void setStreamIdentificationForStreamIndex(const QString& identification, uint64_t index);
    // Within every run of one level, captions follow the structure streams
    // and their subtrees. Nothing without an override.
    void validateTree();
    void clear() { overrideStreamTree_ = nullptr; }
    bool treeIsModified() const { return overrideStreamTree_ != nullptr; }
    pf::Ref<pf::Array> resolvedTree() const;

    // The overrides deeply equal or both absent; base trees not compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A copy of the override, without base tree.
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXAutotitleStreamTree"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Dictionary* entryAtIndex(uint64_t index) const;
    void checkRange(pf::Range range) const;

    pf::Ref<pf::MutableArray> overrideStreamTree_;
    pf::Ref<pf::Array> baseTree_;
};
