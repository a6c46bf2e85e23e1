/*
 * Holds a small XML tree in which elements own their children and text sits in nodes of its own,
 * and converts it from and to bytes. Parsing runs the event parser with a delegate that keeps a
 * stack of the open elements and hangs new nodes below the top one; the result is a whole tree or
 * null. Writing walks the tree recursively into an XML buffer, with the start tag split off so
 * that it can be written by itself.
 */
#include "docx/scan/VXDXBSXMLNode.h"

#include "docx/package/VXDXIDoctypeStripping.h"

#include "foundation/xml/VXXMLParser.h"
#include "foundation/xml/VXXMLParserImp.h"

#include "pf/String.h"

// A missing attribute and one with an empty value both give an empty string, so callers cannot
// tell them apart.
QString VXDXBSNode::attribute(const char* attributeName) const
{
    for (const auto& [key, value] : attributes)
        if (key == QLatin1String(attributeName))
            return value;
    return {};
}

// An existing entry is changed in place, which keeps the attribute order and avoids a duplicate
// name, which XML forbids.
void VXDXBSNode::setAttribute(const QString& attributeName, const QString& value)
{
    for (auto& entry : attributes)
        if (entry.first == attributeName) {
            entry.second = value;
            return;
        }
    attributes.append({attributeName, value});
}

// Looks at direct children and gives the first match. The pointer stays owned by this node.
VXDXBSNode* VXDXBSNode::child(const char* childName) const
{
    for (const auto& c : children)
        if (c->is(childName))
            return c.get();
    return nullptr;
}

QString VXDXBSNode::allText() const
{
    if (isText())
        return text;
    QString all;
    for (const auto& c : children)
        all += c->allText();
    return all;
}

// A deep copy without ties to the source, so one set of base properties can be put into many runs.
std::unique_ptr<VXDXBSNode> VXDXBSNode::clone() const
{
    auto copy = std::make_unique<VXDXBSNode>();
    copy->name = name;
    copy->attributes = attributes;
    copy->text = text;
    for (const auto& c : children)
        copy->children.push_back(c->clone());
    return copy;
}

std::unique_ptr<VXDXBSNode> VXDXBSNode::element(const QString& elementName, QList<QPair<QString, QString>> elementAttributes)
{
    auto node = std::make_unique<VXDXBSNode>();
    node->name = elementName;
    node->attributes = std::move(elementAttributes);
    return node;
}

std::unique_ptr<VXDXBSNode> VXDXBSNode::textNode(const QString& characters)
{
    auto node = std::make_unique<VXDXBSNode>();
    node->text = characters;
    return node;
}

std::unique_ptr<VXDXBSNode> VXDXBSNode::textElement(const QString& characters)
{
    // Without "preserve", a word processor may drop spaces at the edges of the text, and words of
    // neighbouring runs would grow together.
    auto t = element(QStringLiteral("w:t"), {{QStringLiteral("xml:space"), QStringLiteral("preserve")}});
    t->append(textNode(characters));
    return t;
}

// The returned pointer stays valid while this node keeps the child, even as further children are
// added, because the list moves the owning pointers and not the nodes.
VXDXBSNode* VXDXBSNode::append(std::unique_ptr<VXDXBSNode> node)
{
    children.push_back(std::move(node));
    return children.back().get();
}

QString VXDXBSTextForXML(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A proper pair is kept as a unit and the index steps over its second half. A half on its
        // own falls through to the test below and is dropped, since XML cannot hold it.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            kept += text.at(i);
            kept += text.at(++i);
            continue;
        }
        if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        kept += QChar(u);
    }
    return kept;
}

void VXDXBSWriteStart(VXXMLBuffer* out, const QString& name, const QList<QPair<QString, QString>>& attributes)
{
    out->openElement(QStringView(name));
    for (const auto& [key, value] : attributes)
        out->addStringAttributeValue(QStringView(key), QStringView(value));
}

void VXDXBSWriteNode(VXXMLBuffer* out, const VXDXBSNode& node)
{
    if (node.isText()) {
        out->pushString(node.text);
        return;
    }
    VXDXBSWriteStart(out, node.name, node.attributes);
    for (const auto& c : node.children)
        VXDXBSWriteNode(out, *c);
    out->closeElement(QStringView(node.name));
}

namespace {

class TreeBuilder : public VXEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
    {
        // Checked before the push, so exactly kDXBSMaximumDepth nested elements are accepted. The
        // limit also bounds the recursion of clone, allText and the writer on parsed trees. The
        // flag makes take refuse the tree whatever the parser reports.
        if (int(stack_.size()) >= kDXBSMaximumDepth) {
            tooDeep_ = true;
            return false;
        }
        auto node = VXDXBSNode::element(name);
        if (attributes)
            for (const auto& entry : *attributes)
                node->attributes.append({pf::stringValue(entry.key), pf::stringValue(entry.value)});
        VXDXBSNode* added = nullptr;
        if (stack_.empty()) {
            // A second root element is refused, as XML allows one.
            if (root_)
                return false;
            root_ = std::move(node);
            added = root_.get();
        } else {
            added = stack_.back()->append(std::move(node));
        }
        stack_.push_back(added);
        return true;
    }
    bool parserDidEndElement(VXXMLParser*, const QString&) override
    {
        if (!stack_.empty())
            stack_.pop_back();
        return true;
    }
    bool parserFoundCharacters(VXXMLParser*, const QString& characters) override
    {
        if (stack_.empty())
            return true;
        VXDXBSNode* top = stack_.back();
        // The parser may deliver one text in several calls; joining them keeps a stretch of text
        // in one node.
        if (!top->children.empty() && top->children.back()->isText())
            top->children.back()->text += characters;
        else
            top->append(VXDXBSNode::textNode(characters));
        return true;
    }
    std::unique_ptr<VXDXBSNode> take(bool parsed)
    {
        // Open elements left on the stack mean an incomplete tree, which is refused like a failed
        // parse.
        if (!parsed || tooDeep_ || !stack_.empty())
            return nullptr;
        return std::move(root_);
    }

private:
    std::unique_ptr<VXDXBSNode> root_;
    // The open elements, outermost first; they point into the tree that root_ owns.
    std::vector<VXDXBSNode*> stack_;
    bool tooDeep_ = false;
};

} // namespace

std::unique_ptr<VXDXBSNode> VXDXBSParseTree(const QByteArray& data)
{
    TreeBuilder builder;
    auto parser = VXXMLParserImp::initWithData(VXDXIDataWithoutDoctype(data));
    // Set before parsing, because white space in document text is content that has to come back
    // out.
    parser->setKeepsLineWhitespace(true);
    // The parser gets a plain pointer, so the builder has to outlive the parse.
    parser->setDelegate(&builder);
    const bool parsed = parser->parse();
    return builder.take(parsed);
}

QByteArray VXDXBSTreeData(const VXDXBSNode& root)
{
    auto out = VXXMLBuffer::create();
    // The declaration has to be the very first thing in the data, so it is written before the
    // tree.
    out->pushCString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    VXDXBSWriteNode(out.get(), root);
    return out->detacheData();
}
