#pragma once
// The names under which a document's setup is stored: its keys in memory,
// its element names in the document XML, and the readers of the elements.
// The margins and the facing-pages flag come only from documents converted
// from older versions. Made once and kept.

#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"

inline const QString kDocumentSetupLeftMarginKey = QStringLiteral("dsLeftMargin");
inline const QString kDocumentSetupRightMarginKey = QStringLiteral("dsRightMargin");
inline const QString kDocumentSetupTopMarginKey = QStringLiteral("dsTopMargin");
inline const QString kDocumentSetupBottomMarginKey = QStringLiteral("dsBottomMargin");
inline const QString kDocumentSetupFacingPagesKey = QStringLiteral("dsFacingPages");
inline const QString kDocumentSetupBindingDirectionKey = QStringLiteral("dsBindingDirection");
inline const QString kDocumentSetupBackgroundColorOnKey = QStringLiteral("dsBackgroundColorOn");
inline const QString kDocumentSetupBackgroundColorKey = QStringLiteral("dsBackgroundColor");
inline const QString kDocumentSetupPaperSizeKey = QStringLiteral("paper-size");

// 9 rows, key to element name ("dsLeftMargin" is the "inner-margin").
const pf::Dictionary* document_setup_internalToXMLMaping();
const pf::Dictionary* document_setup_xmlToInternalMapping();
// By element name; the paper size is read from its "width" and "height".
const VXXMLBuilderMap& document_setup_attributeXMLBuilders();
