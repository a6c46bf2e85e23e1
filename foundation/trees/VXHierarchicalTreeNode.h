#pragma once
// A generic tree of content objects (index records, bibliography and
// citation panes): walks, searches, filtering, mapping, pruning, sorting and
// insertion relative to a node. Its children are a mutable array of nodes
// that callers may edit directly.

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class VXHierarchicalTreeIterator;

// Content that has a name to show in a tree's description (otherwise its
// description is shown).
class VXNamedTreeContent {
public:
    virtual ~VXNamedTreeContent() = default;
    virtual QString name() const = 0;
};

// Where insertNodesRelativeToNodeRelation puts the nodes; any other value
// makes them the first children of the reference node's parent.
enum VXTreeInsertRelation : int64_t {
    VXTreeInsertBefore = 1,
    VXTreeInsertAsLastChild = 2,
    VXTreeInsertAfter = 3,
};

class VXHierarchicalTreeNode : public pf::Object {
public:
    explicit VXHierarchicalTreeNode(pf::Ref<pf::Object> content = nullptr);
    static pf::Ref<VXHierarchicalTreeNode> hierarchicalTreeNodeWithContent(const pf::Ref<pf::Object>& content);
    static pf::Ref<VXHierarchicalTreeNode> hierarchicalTreeNode() { return hierarchicalTreeNodeWithContent(nullptr); }
    static pf::Ref<VXHierarchicalTreeNode> initWithContent(const pf::Ref<pf::Object>& content)
    {
        return hierarchicalTreeNodeWithContent(content);
    }

    pf::Object* content() const { return content_.get(); }
    // The children themselves; every member is a VXHierarchicalTreeNode.
    pf::MutableArray* subnodes() const { return subnodes_.get(); }
    uint64_t childCount() const { return subnodes_->count(); }
    VXHierarchicalTreeNode* childAtIndex(uint64_t index) const;
    void addChild(const pf::Ref<VXHierarchicalTreeNode>& child) { subnodes_->addObject(child); }

    // Pre-order search: the first result the callback gives, or none.
    pf::Ref<pf::Object> scanWithBlock(const std::function<pf::Ref<pf::Object>(VXHierarchicalTreeNode*)>& block);
    // The first node, in pre-order, with a child equal to the node.
    VXHierarchicalTreeNode* parentNodeForNode(const VXHierarchicalTreeNode* node);
    // The first node with a direct child whose content equals the content.
    VXHierarchicalTreeNode* parentNodeOfNodeWithContent(const pf::Object* content);
    // Inserts the nodes, in order, relative to the reference node; logs and
    // changes nothing when the reference node has no parent here.
    void insertNodesRelativeToNodeRelation(const std::vector<pf::Ref<VXHierarchicalTreeNode>>& nodes,
                                           VXHierarchicalTreeNode* reference, int64_t relation);

    // Depth first, a node before its children. The callback sees this node
    // only when indent ≥ 0 (so −1 starts with the children at indent 0);
    // setting the flag ends the whole walk.
    void walkTreeWithIndentBlock(int64_t indent,
                                 const std::function<void(int64_t, VXHierarchicalTreeNode*, bool*)>& block);
    pf::Ref<pf::Object> iterateTreeWithBlock(const std::function<void(VXHierarchicalTreeIterator*)>& block);
    void iterateTreeWithIteratorBlock(VXHierarchicalTreeIterator* iterator,
                                      const std::function<void(VXHierarchicalTreeIterator*)>& block);

    // A new tree: the callback answers 0 (keep), 1 (keep only when a kept
    // node lies below) or 2 and more (drop with the subtree). None when the
    // root is dropped.
    pf::Ref<VXHierarchicalTreeNode> filterWithBlock(const std::function<int64_t(VXHierarchicalTreeNode*)>& block);
    // A new tree of mapped contents; a node mapped to none goes with its subtree.
    pf::Ref<VXHierarchicalTreeNode> mapWithBlock(const std::function<pf::Ref<pf::Object>(pf::Object*)>& block);
    // In place: each child whose content is rejected goes with its subtree.
    void pruneWithBlock(const std::function<bool(pf::Object*)>& block);
    // Sorts the children of every level.
    void sortUsingComparator(const std::function<bool(const VXHierarchicalTreeNode*, const VXHierarchicalTreeNode*)>& less);

    QString stringDescriptionWithBaseIndent(uint64_t indent) const;
    QString description() const override { return stringDescriptionWithBaseIndent(0); }
    const char* className() const override { return "VXHierarchicalTreeNode"; }

private:
    bool walk(int64_t indent, const std::function<void(int64_t, VXHierarchicalTreeNode*, bool*)>& block);

    pf::Ref<pf::Object> content_;
    pf::Ref<pf::MutableArray> subnodes_;
};

// The state of a controllable walk: the path from the walk's root to the
// current node, a stop flag and a result.
class VXHierarchicalTreeIterator : public pf::Object {
public:
    static pf::Ref<VXHierarchicalTreeIterator> create() { return pf::make<VXHierarchicalTreeIterator>(); }

    const std::vector<VXHierarchicalTreeNode*>& nodeStack() const { return nodeStack_; }
    void pushNode(VXHierarchicalTreeNode* node) { nodeStack_.push_back(node); }
    void popNode()
    {
        if (!nodeStack_.empty())
            nodeStack_.pop_back();
    }
    bool stop() const { return stop_; }
    void setStop(bool stop) { stop_ = stop; }
    pf::Object* resultObject() const { return resultObject_.get(); }
    void setResultObject(const pf::Ref<pf::Object>& result) { resultObject_ = result; }

    const char* className() const override { return "VXHierarchicalTreeIterator"; }

private:
    std::vector<VXHierarchicalTreeNode*> nodeStack_;   // the walked tree owns the nodes
    bool stop_ = false;
    pf::Ref<pf::Object> resultObject_;
};

// One row of a tree flattened into a list: its content, indent and the
// identity the pane gives the row.
class VXHierarchicalFlatListItem : public pf::Object {
public:
    VXHierarchicalFlatListItem(pf::Ref<pf::Object> content, uint64_t indentLevel, uint64_t hash)
        : content_(std::move(content)), indentLevel_(indentLevel), hash_(hash)
    {
    }
    static pf::Ref<VXHierarchicalFlatListItem> itemWithContentIndentLevelHash(const pf::Ref<pf::Object>& content,
                                                                              uint64_t indentLevel, uint64_t hash);

    pf::Object* content() const { return content_.get(); }
    void setContent(const pf::Ref<pf::Object>& content) { content_ = content; }
    uint64_t indentLevel() const { return indentLevel_; }
    void setIndentLevel(uint64_t level) { indentLevel_ = level; }
    size_t hash() const override { return hash_; }
    void setHash(uint64_t hash) { hash_ = hash; }

    bool isEqual(const pf::Object* other) const override;
    QString description() const override;
    const char* className() const override { return "VXHierarchicalFlatListItem"; }

private:
    pf::Ref<pf::Object> content_;
    uint64_t indentLevel_;
    uint64_t hash_;
};
