/*
 * Builds and works on trees of nodes, each holding one content object and an array of child nodes.
 * Almost every operation handles one node and then calls itself on the children. Searches and
 * walks hand a result or stop signal back up through the recursion, filtering and mapping build
 * new nodes around the results, and pruning, sorting and insertion change the child arrays in
 * place. Nodes hold no link to their parent, so finding one means searching down from a node above
 * it.
 */
#include "foundation/trees/VXHierarchicalTreeNode.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

namespace {
// The cast is unchecked, so code that edits a child array directly must put only tree nodes in it.
VXHierarchicalTreeNode* asNode(const pf::Ref<pf::Object>& o) { return static_cast<VXHierarchicalTreeNode*>(o.get()); }
}

// The child array is created even for a leaf, which is why the other methods use it without a null
// check.
VXHierarchicalTreeNode::VXHierarchicalTreeNode(pf::Ref<pf::Object> content)
    : content_(std::move(content)), subnodes_(pf::MutableArray::create())
{
}

pf::Ref<VXHierarchicalTreeNode> VXHierarchicalTreeNode::hierarchicalTreeNodeWithContent(const pf::Ref<pf::Object>& content)
{
    return pf::make<VXHierarchicalTreeNode>(content);
}

VXHierarchicalTreeNode* VXHierarchicalTreeNode::childAtIndex(uint64_t index) const
{
    return static_cast<VXHierarchicalTreeNode*>(subnodes_->objectAtIndex(index));
}

pf::Ref<pf::Object> VXHierarchicalTreeNode::scanWithBlock(
    const std::function<pf::Ref<pf::Object>(VXHierarchicalTreeNode*)>& block)
{
    if (pf::Ref<pf::Object> found = block(this))
        return found;
    for (const auto& child : subnodes_->objects())
        if (pf::Ref<pf::Object> found = asNode(child)->scanWithBlock(block))
            return found;
    return nullptr;
}

VXHierarchicalTreeNode* VXHierarchicalTreeNode::parentNodeForNode(const VXHierarchicalTreeNode* node)
{
    // The whole child list is tested before descending, so a direct child wins over a match deeper
    // down. This node itself is never matched, so asking a root for its own parent gives null.
    if (subnodes_->containsObject(node))
        return this;
    for (const auto& child : subnodes_->objects())
        if (VXHierarchicalTreeNode* parent = asNode(child)->parentNodeForNode(node))
            return parent;
    return nullptr;
}

VXHierarchicalTreeNode* VXHierarchicalTreeNode::parentNodeOfNodeWithContent(const pf::Object* content)
{
    // Two passes are needed: a single loop that also descended could return a deeper match under
    // the first child before looking at the second.
    for (const auto& child : subnodes_->objects())
        if (pf::isEqual(asNode(child)->content(), content))
            return this;
    for (const auto& child : subnodes_->objects())
        if (VXHierarchicalTreeNode* parent = asNode(child)->parentNodeOfNodeWithContent(content))
            return parent;
    return nullptr;
}

void VXHierarchicalTreeNode::insertNodesRelativeToNodeRelation(const std::vector<pf::Ref<VXHierarchicalTreeNode>>& nodes,
                                                               VXHierarchicalTreeNode* reference, int64_t relation)
{
    // For a last-child insert the reference is itself the parent, so it need not lie below this
    // node. The other relations search from here.
    VXHierarchicalTreeNode* parent = relation == VXTreeInsertAsLastChild ? reference : parentNodeForNode(reference);
    if (!parent) {
        VXLog_imp(1, "%s can't find parent node for node %@",
                  "-[VXHierarchicalTreeNode insertNodes:relativeToNode:relation:]", reference);
        return;
    }
    uint64_t index = 0;
    switch (relation) {
    case VXTreeInsertBefore: index = parent->subnodes_->indexOfObject(reference); break;
    case VXTreeInsertAfter: index = parent->subnodes_->indexOfObject(reference) + 1; break;
    case VXTreeInsertAsLastChild: index = parent->subnodes_->count(); break;
    default: index = 0; break;
    }
    // Advancing the index keeps the given order: with children A, B, C and reference B, inserting
    // X, Y before starts at 1 and gives A, X, Y, B, C, while after starts at 2 and gives A, B, X,
    // Y, C. Nodes are not taken out of any parent they already have.
    for (const auto& node : nodes)
        parent->subnodes_->insertObjectAtIndex(node, index++);
}

bool VXHierarchicalTreeNode::walk(int64_t indent, const std::function<void(int64_t, VXHierarchicalTreeNode*, bool*)>& block)
{
    bool stop = false;
    // A negative indent hides levels until it reaches 0: starting at -2 skips this node and its
    // children, and the grandchildren are shown at 0.
    if (indent >= 0) {
        block(indent, this, &stop);
        if (stop)
            return true;
    }
    // A snapshot, so a callback may edit the children it is shown.
    const std::vector<pf::Ref<pf::Object>> children = subnodes_->objects();
    for (const auto& child : children)
        if (asNode(child)->walk(indent + 1, block))
            return true;
    return false;
}

void VXHierarchicalTreeNode::walkTreeWithIndentBlock(int64_t indent,
                                                     const std::function<void(int64_t, VXHierarchicalTreeNode*, bool*)>& block)
{
    walk(indent, block);
}

pf::Ref<pf::Object> VXHierarchicalTreeNode::iterateTreeWithBlock(const std::function<void(VXHierarchicalTreeIterator*)>& block)
{
    // One iterator serves the whole walk, so a stop or result set at any depth is seen by every
    // level.
    auto iterator = VXHierarchicalTreeIterator::create();
    iterateTreeWithIteratorBlock(iterator.get(), block);
    return iterator->resultObject();
}

void VXHierarchicalTreeNode::iterateTreeWithIteratorBlock(VXHierarchicalTreeIterator* iterator,
                                                          const std::function<void(VXHierarchicalTreeIterator*)>& block)
{
    // During the callback the stack runs from the walk's root to this node, which is last.
    iterator->pushNode(this);
    block(iterator);
    if (!iterator->stop()) {
        // Copied after the callback, so children it adds to this node are still visited.
        const std::vector<pf::Ref<pf::Object>> children = subnodes_->objects();
        for (const auto& child : children) {
            asNode(child)->iterateTreeWithIteratorBlock(iterator, block);
            if (iterator->stop())
                break;
        }
    }
    // Runs after a stop too, so each call leaves the stack as it found it.
    iterator->popNode();
}

pf::Ref<VXHierarchicalTreeNode> VXHierarchicalTreeNode::filterWithBlock(
    const std::function<int64_t(VXHierarchicalTreeNode*)>& block)
{
    int64_t verdict = block(this);
    // Returning before the recursion means the callback is never asked about nodes below a dropped
    // one.
    if (verdict >= 2)
        return nullptr;
    auto copy = hierarchicalTreeNodeWithContent(content_);
    for (const auto& child : subnodes_->objects())
        if (pf::Ref<VXHierarchicalTreeNode> kept = asNode(child)->filterWithBlock(block))
            copy->addChild(kept);
    // Tested once the children are filtered: a node answering 1 stays if a child answered 0, but a
    // leaf answering 1 goes, and so does a chain in which every node answers 1.
    if (verdict == 1 && copy->childCount() == 0)
        return nullptr;
    return copy;
}

pf::Ref<VXHierarchicalTreeNode> VXHierarchicalTreeNode::mapWithBlock(
    const std::function<pf::Ref<pf::Object>(pf::Object*)>& block)
{
    // The callback receives null for a node without content, as a bare root may be.
    pf::Ref<pf::Object> mapped = block(content_.get());
    if (!mapped)
        return nullptr;
    auto copy = hierarchicalTreeNodeWithContent(mapped);
    for (const auto& child : subnodes_->objects())
        if (pf::Ref<VXHierarchicalTreeNode> kept = asNode(child)->mapWithBlock(block))
            copy->addChild(kept);
    return copy;
}

void VXHierarchicalTreeNode::pruneWithBlock(const std::function<bool(pf::Object*)>& block)
{
    auto& children = subnodes_->mutableObjects();
    // True from the callback means keep. Erasing first spares the removed subtrees the recursion,
    // and this node's own content is never tested.
    std::erase_if(children, [&](const pf::Ref<pf::Object>& child) { return !block(asNode(child)->content()); });
    for (const auto& child : children)
        asNode(child)->pruneWithBlock(block);
}

void VXHierarchicalTreeNode::sortUsingComparator(
    const std::function<bool(const VXHierarchicalTreeNode*, const VXHierarchicalTreeNode*)>& less)
{
    auto& children = subnodes_->mutableObjects();
    // Stable, so siblings that compare equal keep their order. The comparator must be a strict
    // weak ordering, giving false for equal nodes.
    std::stable_sort(children.begin(), children.end(),
                     [&](const pf::Ref<pf::Object>& a, const pf::Ref<pf::Object>& b) { return less(asNode(a), asNode(b)); });
    for (const auto& child : children)
        asNode(child)->sortUsingComparator(less);
}

QString VXHierarchicalTreeNode::stringDescriptionWithBaseIndent(uint64_t indent) const
{
    auto named = dynamic_cast<const VXNamedTreeContent*>(content_.get());
    QString text = named ? named->name() : pf::describe(content_.get());
    // One dash per level, one line per node: root A with child B and grandchild C gives "A", "-B",
    // "--C".
    QString out = QString(static_cast<qsizetype>(indent), QLatin1Char('-')) + text + QLatin1Char('\n');
    for (const auto& child : subnodes_->objects())
        out += asNode(child)->stringDescriptionWithBaseIndent(indent + 1);
    return out;
}

pf::Ref<VXHierarchicalFlatListItem> VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(
    const pf::Ref<pf::Object>& content, uint64_t indentLevel, uint64_t hash)
{
    return pf::make<VXHierarchicalFlatListItem>(content, indentLevel, hash);
}

bool VXHierarchicalFlatListItem::isEqual(const pf::Object* other) const
{
    auto item = dynamic_cast<const VXHierarchicalFlatListItem*>(other);
    // The exact type must match, so an item never equals one of a derived class, whichever side is
    // asked.
    return item && typeid(*item) == typeid(*this) && item->hash_ == hash_ && item->indentLevel_ == indentLevel_
           && pf::isEqual(item->content_.get(), content_.get());
}

QString VXHierarchicalFlatListItem::description() const
{
    return pf::stringWithFormat("indent: %lu, hash = %lx, content: %@", indentLevel_, hash_, content_);
}
