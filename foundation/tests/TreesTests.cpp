/*
 * Builds small trees of string content, runs one tree operation and compares the result with a
 * one-line drawing such as "root(A(A1 A2) B(B1))". Nodes are made bottom-up, and the helper that
 * looks a node up uses the tree's own search, so a broken search also upsets the insertion test.
 * Insertion, pruning and sorting change the tree they are called on, while filtering and mapping
 * give a new tree and leave the source as it was. Flat list items are checked separately at the
 * end.
 */
#include "foundation/testing/LogCapture.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"

#include "pf/String.h"

#include <gtest/gtest.h>

using pf::Ref;
using Node = VXHierarchicalTreeNode;

namespace {

struct Record : pf::String, VXNamedTreeContent {
    // The base is initialised before n_, so n is still whole when the string is made. String value
    // and name differ on purpose, "record Index" against "Index", so a test can tell which one was
    // used.
    explicit Record(QString n) : pf::String(QStringLiteral("record ") + n), n_(std::move(n)) {}
    QString name() const override { return n_; }
    QString n_;
};

Ref<Node> node(const char* content, std::initializer_list<Ref<Node>> children = {})
{
    auto n = Node::hierarchicalTreeNodeWithContent(pf::str(content));
    // Children are added in the order listed, each already carrying its own subtree.
    for (const auto& c : children)
        n->addChild(c);
    return n;
}

// root → (A → (A1, A2), B → (B1))
Ref<Node> sampleTree() { return node("root", {node("A", {node("A1"), node("A2")}), node("B", {node("B1")})}); }

QString contentOf(const Node* n) { return pf::stringValue(n->content()); }

// "root(A(A1 A2) B(B1))"
QString shape(const Node* n)
{
    // A leaf is written without brackets; otherwise the children follow in order, each drawn by
    // the same function.
    QString out = contentOf(n);
    if (n->childCount() == 0)
        return out;
    QStringList children;
    for (uint64_t i = 0; i < n->childCount(); ++i)
        children << shape(n->childAtIndex(i));
    return out + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Returns the first match in pre-order, or null. The pointer is not owned by the caller and is
// good only while the tree keeps the node.
Node* find(Node* root, const char* content)
{
    // The block hands back nothing but nodes, which is what makes the downcast valid.
    return static_cast<Node*>(root->scanWithBlock([&](Node* n) -> Ref<pf::Object> {
        return contentOf(n) == QLatin1String(content) ? Ref<pf::Object>(n) : nullptr;
    }).get());
}

} // namespace

TEST(Trees, SearchesArePreOrder)
{
    auto tree = sampleTree();
    // Both A1 and B would match. A1 comes first in pre-order although B is nearer the root, so a
    // level-by-level search would fail here.
    Ref<pf::Object> first = tree->scanWithBlock([](Node* n) -> Ref<pf::Object> {
        QString c = contentOf(n);
        return (c == QLatin1String("A1") || c == QLatin1String("B")) ? n->content() : nullptr;
    });
    EXPECT_EQ(pf::stringValue(first), QStringLiteral("A1"));

    EXPECT_EQ(tree->parentNodeForNode(find(tree.get(), "A2")), find(tree.get(), "A"));
    // A null answer stands for the root, which has no parent, and also for content found nowhere,
    // as with "Z" below.
    EXPECT_EQ(tree->parentNodeForNode(tree.get()), nullptr);
    EXPECT_EQ(tree->parentNodeOfNodeWithContent(pf::str("B1").get()), find(tree.get(), "B"));
    EXPECT_EQ(tree->parentNodeOfNodeWithContent(pf::str("A").get()), tree.get());
    EXPECT_EQ(tree->parentNodeOfNodeWithContent(pf::str("Z").get()), nullptr);
}

TEST(Trees, InsertionRelativeToANode)
{
    struct Case { const char* reference; int64_t relation; const char* shape; };
    // x and y keep their order wherever they land. Relation 0 behaves like none of the three named
    // relations: it puts the nodes at the front of the reference node's parent.
    const Case cases[] = {
        {"A2", VXTreeInsertBefore, "root(A(A1 x y A2) B(B1))"},
        {"A", VXTreeInsertAfter, "root(A(A1 A2) x y B(B1))"},
        {"B", VXTreeInsertAsLastChild, "root(A(A1 A2) B(B1 x y))"},
        {"A2", 0, "root(A(x y A1 A2) B(B1))"},
        {"root", VXTreeInsertAsLastChild, "root(A(A1 A2) B(B1) x y)"},
    };
    for (const Case& c : cases) {
        // Insertion changes the tree, so each case needs a new one.
        auto tree = sampleTree();
        tree->insertNodesRelativeToNodeRelation({node("x"), node("y")}, find(tree.get(), c.reference), c.relation);
        EXPECT_EQ(shape(tree.get()), QString::fromLatin1(c.shape)) << c.reference << " " << c.relation;
    }

    // Must exist before the insertion, whose message it is to catch.
    LogCapture log;
    auto tree = sampleTree();
    // The root has no parent to hold a sibling, so the call logs an error, leaves the tree
    // unchanged and does not throw.
    tree->insertNodesRelativeToNodeRelation({node("x")}, tree.get(), VXTreeInsertBefore);
    EXPECT_EQ(shape(tree.get()), QStringLiteral("root(A(A1 A2) B(B1))"));
    QStringList lines = log.lines();   // the node's description spans several lines
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(
        "(E) -[VXHierarchicalTreeNode insertNodes:relativeToNode:relation:] can't find parent node for node root")))
        << lines[0].toStdString();
}

TEST(Trees, WalksVisitInOrderAndStop)
{
    auto tree = sampleTree();
    QStringList visited;
    // A start of -1 leaves the root out and puts its children at indent 0; the walk below starts
    // at 0 and does visit the root.
    tree->walkTreeWithIndentBlock(-1, [&](int64_t indent, Node* n, bool*) {
        visited << QStringLiteral("%1%2").arg(indent).arg(contentOf(n));
    });
    EXPECT_EQ(visited, (QStringList{"0A", "1A1", "1A2", "0B", "1B1"}));

    visited.clear();
    tree->walkTreeWithIndentBlock(0, [&](int64_t, Node* n, bool* stop) {
        // The flag is set during the second visit, so the walk ends before A1.
        visited << contentOf(n);
        *stop = visited.size() == 2;
    });
    EXPECT_EQ(visited, (QStringList{"root", "A"}));

    // A controllable walk sees the path to each node and can stop with a result.
    QStringList path;
    Ref<pf::Object> result = tree->iterateTreeWithBlock([&](VXHierarchicalTreeIterator* it) {
        // The stack runs from the root to the current node, which is last.
        Node* current = it->nodeStack().back();
        if (contentOf(current) == QLatin1String("A2")) {
            for (Node* n : it->nodeStack())
                path << contentOf(n);
            // The object set here becomes the return value of iterateTreeWithBlock().
            it->setResultObject(current->content());
            it->setStop(true);
        }
    });
    EXPECT_EQ(path, (QStringList{"root", "A", "A2"}));
    EXPECT_EQ(pf::stringValue(result), QStringLiteral("A2"));
}

TEST(Trees, FilterMapPruneAndSortMakeTheExpectedTrees)
{
    auto tree = sampleTree();
    // The block's answer decides a node's fate: 0 keeps it, 1 keeps it only if a child is kept, 2
    // drops it with its subtree. With 1 everywhere no leaf can hold on, so nothing is left and the
    // result is null.
    EXPECT_FALSE(tree->filterWithBlock([](Node*) { return int64_t(1); }));
    auto copy = tree->filterWithBlock([](Node* n) { return int64_t(n->childCount() == 0 ? 0 : 1); });
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), tree.get());
    EXPECT_EQ(shape(copy.get()), shape(tree.get()));
    auto withoutA = tree->filterWithBlock([](Node* n) { return int64_t(contentOf(n) == QLatin1String("A") ? 2 : 0); });
    EXPECT_EQ(shape(withoutA.get()), QStringLiteral("root(B(B1))"));
    // Only the branch that leads to B1 survives when inner nodes need a kept child.
    auto toB1 = tree->filterWithBlock([](Node* n) {
        QString c = contentOf(n);
        return int64_t(c == QLatin1String("B1") ? 0 : (c.size() == 2 ? 2 : 1));
    });
    EXPECT_EQ(shape(toB1.get()), QStringLiteral("root(B(B1))"));

    // A null result drops the node and its subtree: A1 and A2 vanish although the block would have
    // mapped them.
    auto mapped = tree->mapWithBlock([](pf::Object* content) -> Ref<pf::Object> {
        QString c = pf::stringValue(content);
        return c == QLatin1String("A") ? nullptr : pf::str(c.toLower());
    });
    EXPECT_EQ(shape(mapped.get()), QStringLiteral("root(b(b1))"));

    // True means keep, and the tree itself is changed.
    tree->pruneWithBlock([](pf::Object* content) { return pf::stringValue(content) != QLatin1String("A2"); });
    EXPECT_EQ(shape(tree.get()), QStringLiteral("root(A(A1) B(B1))"));

    auto unsorted = node("r", {node("b", {node("z"), node("y")}), node("a", {node("d", {node("f"), node("e")})})});
    // Sorts the children at each level, and a node takes its subtree along when it moves.
    unsorted->sortUsingComparator([](const Node* x, const Node* y) { return contentOf(x) < contentOf(y); });
    EXPECT_EQ(shape(unsorted.get()), QStringLiteral("r(a(d(e f)) b(y z))"));
}

TEST(Trees, DescriptionsUseNamesWhereContentHasThem)
{
    auto tree = Node::hierarchicalTreeNodeWithContent(pf::make<Record>(QStringLiteral("Index")));
    tree->addChild(node("plain"));
    tree->childAtIndex(0)->addChild(Node::hierarchicalTreeNodeWithContent(pf::make<Record>(QStringLiteral("leaf"))));
    // One line per node, with one hyphen for each level below the start. Named content shows its
    // name, so "record Index" must not appear.
    EXPECT_EQ(tree->description(), QStringLiteral("Index\n-plain\n--leaf\n"));
    EXPECT_EQ(Node::hierarchicalTreeNode()->description(), QStringLiteral("(null)\n"));
}

TEST(Trees, FlatListItemsCompareByHashIndentAndContent)
{
    // Each unequal item below differs from this one in a single field: hash, then indent, then
    // content.
    auto a = VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::str("x"), 2, 0x2a);
    EXPECT_TRUE(a->isEqual(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::str("x"), 2, 0x2a).get()));
    EXPECT_FALSE(a->isEqual(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::str("x"), 2, 0x2b).get()));
    EXPECT_FALSE(a->isEqual(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::str("x"), 1, 0x2a).get()));
    EXPECT_FALSE(a->isEqual(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::str("y"), 2, 0x2a).get()));
    // The hash is the number passed in, not one worked out from the content.
    EXPECT_EQ(a->hash(), 0x2au);
    EXPECT_EQ(a->description(), QStringLiteral("indent: 2, hash = 2a, content: x"));
}
