#pragma once
// The attribute set of one table cell as a pooled object ("cell-attributes",
// references "ca-n"): a table's cells are written rendered, each with the
// full set of its resolved attributes, and most cells of a table share one
// set, which the archive then holds once.
//
// It keeps the whole dictionary it is given. Six keys have XML names of their
// own ("inner_padding" is "padding", "cell-background-color"
// "background-color", the four "cell-border-…" sides "top-border" and so on);
// the other keys are their own names. Reading gives back a plain attribute
// dictionary under internal keys.

#include "VXTarsinXMLOverrideCollection.h"

#include "VXXMLObjectBuilding.h"

class VXTarsinXMLTableCellAttributeCollection : public VXTarsinXMLOverrideCollection {
public:
    static inline const QString kPooledObjectTag = QStringLiteral("cell-attributes");
    static inline const QString kPooledObjectPrefix = QStringLiteral("ca");

    explicit VXTarsinXMLTableCellAttributeCollection(const pf::Dictionary* attributes);
    const QStringList& allOverrides() const override { return keys_; }
    const pf::Dictionary* internalToXMLMapping() const override { return cellInternalToXMLMapping(); }
    QString pooledObjectTag() const override { return kPooledObjectTag; }
    const char* className() const override { return "VXTarsinXMLTableCellAttributeCollection"; }

    static const pf::Dictionary* cellInternalToXMLMapping();
    static const pf::Dictionary* cellXMLToInternalMapping();
    // Reads a pooled set into an attribute dictionary (made once per thread).
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();

private:
    QStringList keys_;
};
