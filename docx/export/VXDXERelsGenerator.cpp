/*
 * Collects relationship elements, hands back the identifier of each for use in the part's content,
 * and wraps them all in one root element.
 */
#include "docx/export/VXDXERelsGenerator.h"

#include "docx/export/VXDXEElements.h"

QString VXDXERelsGenerator::addRelationship(const QString& typeName, const QString& target, bool external)
{
    // The identifier comes from the count so far: with two stored, the next is "rId3". Equal
    // targets are not merged, so registering one twice gives two identifiers.
    const QString identifier = QStringLiteral("rId%1").arg(elements_.size() + 1);
    const QString type = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + typeName;
    if (external)
        elements_.push_back(VXDXEElements::element(QStringLiteral("Relationship"),
                                                   {{QStringLiteral("Id"), identifier},
                                                    {QStringLiteral("Type"), type},
                                                    {QStringLiteral("Target"), target},
                                                    {QStringLiteral("TargetMode"), QStringLiteral("External")}}));
    else
        elements_.push_back(VXDXEElements::element(
            QStringLiteral("Relationship"),
            {{QStringLiteral("Id"), identifier}, {QStringLiteral("Type"), type}, {QStringLiteral("Target"), target}}));
    return identifier;
}

pf::Ref<VXXMLWriterElement> VXDXERelsGenerator::element() const
{
    // The list is copied, so more relationships can be registered afterwards and the element made
    // again.
    return VXDXEElements::element(
        QStringLiteral("Relationships"),
        {{QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships")}},
        VXDXEElementList(elements_));
}
