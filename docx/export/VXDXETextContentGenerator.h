#pragma once
// A model text as WordprocessingML block content: paragraphs with their
// runs, tables, fields and revisions. The main text is written section by
// section with progress; notes, comments, headers, footers, text boxes and
// cells are nested texts written whole. Everything that depends on the
// document as a whole is asked of the text context.

#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXETextState.h"

#include "pf/AttributedString.h"

class VXDXEBlockSink;
class VXDXETextContext;
class VXOperationProgressNotifier;

class VXDXETextContentGenerator {
public:
    // The children of w:body: every section, then the last section's
    // properties. With a sink they go to it as they are made, tables row by
    // row, and none are answered.
    static VXDXEElementList elementsForDocument(const pf::AttributedString* text, VXDXETextContext& context,
                                                VXOperationProgressNotifier* progress, VXDXEBlockSink* sink = nullptr);
    // A nested text whole, outside the main flow, without sections.
    static VXDXEElementList elementsForNestedText(const pf::AttributedString* text, VXDXETextContext& context);

    // The text with its characters, for the walks below.
    struct Input {
        const pf::AttributedString* text = nullptr;
        QString characters;
    };
    // The paragraphs and tables of the range; with a field instruction, the
    // field holds them all.
    static VXDXEElementList elementsForSectionRange(const Input& input, pf::Range range,
                                                    VXXMLWriterElement* sectionProperties, const VXDXETextState& state,
                                                    VXDXETextContext& context, VXOperationProgressNotifier* progress,
                                                    const QString& fieldInstruction = QString(),
                                                    VXDXEBlockSink* sink = nullptr);
    static VXDXEElementList elementsForCharacterRange(const Input& input, pf::Range range, bool trimEnd,
                                                      const VXDXETextState& state, VXDXETextContext& context);
    // One w:r of the characters with the attributes' properties.
    static pf::Ref<VXXMLWriterElement> runElement(const QString& characters, const pf::Dictionary* attributes,
                                                  const VXDXETextState& state, VXDXETextContext& context);
    static pf::Ref<VXXMLWriterElement> runElementForSubrunElements(VXDXEElementList elements,
                                                                   const pf::Dictionary* attributes,
                                                                   const VXDXETextState& state, VXDXETextContext& context);
    // The elements inside one run for plain characters.
    static VXDXEElementList elementsForPlainString(const QString& characters, const VXDXETextState& state,
                                                   VXDXETextContext& context);
};
