#pragma once
// Model attribute dictionaries as WordprocessingML properties: the children
// of a w:rPr for character attributes, of a w:pPr for paragraph attributes,
// and the levels of a numbering definition for list attributes. Keys that
// DOCX cannot hold write nothing. Related keys are resolved through the
// dictionary itself (and the style it names), and a group of keys that
// makes one element (underline and strike, background, spacing, ligatures
// and number forms) is written once, by its first key present. Markers
// become shading and languages w:lang only when the options ask.

#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXEOptions.h"

#include "pf/Dictionary.h"

class VXColor;

class VXDXEAttributesGenerator {
public:
    static VXDXEElementList elementsForCharacterAttributes(const pf::Dictionary* attributes, const VXDXEOptions& options);
    static VXDXEElementList elementsForCharacterAttribute(const pf::Object* value, const QString& key,
                                                          const pf::Dictionary* context, const VXDXEOptions& options);
    static VXDXEElementList elementsForParagraphAttributes(const pf::Dictionary* attributes);
    static VXDXEElementList elementsForParagraphAttribute(const pf::Object* value, const QString& key,
                                                          const pf::Dictionary* context);
    // w:multiLevelType and nine w:lvl.
    static VXDXEElementList elementsForListAttributes(const pf::Dictionary* listAttributes, const VXDXEOptions& options);
    static pf::Ref<VXXMLWriterElement> shadingElementForColor(const VXColor* color);
    // The options whose bits are set (bit i names option i), joined with
    // each after the first capitalised ("standardContextual"); `all` when
    // every option's bit is set, `none` when none is.
    static QString composeValueString(uint32_t bits, const QStringList& options, const QString& all, const QString& none);
    // Whether the key is the first of its group present in the dictionary.
    static bool shouldHandleAttributeWithKey(const QString& key, const pf::Dictionary* context,
                                             const QStringList& group);
};
