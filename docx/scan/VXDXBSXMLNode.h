#pragma once
// A small element tree of WordprocessingML for citation scanning: one
// paragraph at a time while a part streams through, or a whole small part
// (relationships, content types, custom properties). Names are kept as
// written ("w:p"), attributes in the order read. Trees are read from outside
// bytes, so their depth is bounded (kDXBSMaximumDepth): deeper markup is
// refused rather than followed.

#include "foundation/xml/VXXMLBuffer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

inline constexpr int kDXBSMaximumDepth = 256;

struct VXDXBSNode {
    QString name;                              // empty: a text node
    QList<QPair<QString, QString>> attributes;
    QString text;                              // a text node's characters
    std::vector<std::unique_ptr<VXDXBSNode>> children;

    bool isText() const { return name.isEmpty(); }
    bool is(const char* n) const { return name == QLatin1String(n); }
    QString attribute(const char* attributeName) const;
    void setAttribute(const QString& attributeName, const QString& value);
    // The first child element of that name, or none.
    VXDXBSNode* child(const char* childName) const;
    // The characters of every text node inside, in order.
    QString allText() const;
    std::unique_ptr<VXDXBSNode> clone() const;

    static std::unique_ptr<VXDXBSNode> element(const QString& elementName,
                                               QList<QPair<QString, QString>> elementAttributes = {});
    static std::unique_ptr<VXDXBSNode> textNode(const QString& characters);
    // A "w:t" holding the text, spaces kept.
    static std::unique_ptr<VXDXBSNode> textElement(const QString& characters);
    VXDXBSNode* append(std::unique_ptr<VXDXBSNode> node);
};

// The text without the characters XML 1.0 cannot hold (controls but tab,
// line feed and carriage return; lone surrogates; U+FFFE and U+FFFF).
QString VXDXBSTextForXML(const QString& text);

// Writes the node and what it holds.
void VXDXBSWriteNode(VXXMLBuffer* out, const VXDXBSNode& node);
// Writes the start tag of an element (left open for its content).
void VXDXBSWriteStart(VXXMLBuffer* out, const QString& name, const QList<QPair<QString, QString>>& attributes);

// Parses a whole small part into its root element; none when the bytes do
// not parse or nest deeper than the bound.
std::unique_ptr<VXDXBSNode> VXDXBSParseTree(const QByteArray& data);
// The part written back with an XML declaration.
QByteArray VXDXBSTreeData(const VXDXBSNode& root);
