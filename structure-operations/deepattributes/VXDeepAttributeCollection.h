#pragma once
// Which styles and attribute values a range of text uses, for the inspectors,
// palettes and menus. Collections are arrays used as ordered sets: a value is
// added only when no equal one is in the array yet. The runs of the range
// come first, in order; with digging, the texts that inline objects show (and
// with digInTables the cells of tables) follow in the order of their
// placeholders. Text boxes are never entered.

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

// Adds every distinct value of the key over the range's runs.
void collectGenericAttributeInRangeAttributeContainer(const pf::AttributedString* text, const QString& key,
                                                      pf::Range range, pf::MutableArray* container);
// Styles, the styles of runs that override them, and variations. With
// partialAttributes "no style" and "no variation" are collected as the null
// object; without it a run lacking a style is logged and adds nothing, and a
// run lacking a variation counts as the base variation.
void collectCharacterStylesInRangeCharacterStylesOverridenStylesVariationsPartialAttributes(
    const pf::AttributedString* text, pf::Range range, pf::MutableArray* styles, pf::MutableArray* overridden,
    pf::MutableArray* variations, bool partialAttributes);
// A run without "paragraph-style" adds nothing.
void collectParagraphStylesInRangeParagraphStylesOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                 pf::MutableArray* styles, pf::MutableArray* overridden);

using VXDeepCollectCode = int32_t;
enum : VXDeepCollectCode {
    VXDeepCollectGenericAttribute = 0,   // objectA key (pf::String), objectB values
    VXDeepCollectCharacterStyles = 1,    // objectA styles, objectB overridden, objectC variations
    VXDeepCollectParagraphStyles = 2,    // objectA styles, objectB overridden
};

// The collection of the code over the range; then, with dig and a non-empty
// range, the same inside cross-reference formats, autotitle titles, citation
// and hyperlink texts (generic values and character styles only) and, with
// digInTables, the cells of tables (every code; cells dig one level more).
void deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
    const pf::AttributedString* text, VXDeepCollectCode code, pf::Object* objectA, pf::MutableArray* objectB,
    pf::MutableArray* objectC, pf::Range range, bool dig, bool digInTables, bool partialAttributes);

pf::Ref<pf::MutableArray> deepCollectGenericAttributeRangeDigInTables(const pf::AttributedString* text,
                                                                      const QString& key, pf::Range range,
                                                                      bool digInTables);
// The outputs may be none.
pf::Ref<pf::MutableArray> deepCollectCharacterStylesInRangeOverridenStylesVariationsDigInTablesPartialAttributes(
    const pf::AttributedString* text, pf::Range range, pf::Ref<pf::MutableArray>* overridden,
    pf::Ref<pf::MutableArray>* variations, bool digInTables, bool partialAttributes);
pf::Ref<pf::MutableArray> deepCollectParagraphStylesInRangeOverridenStylesDigInTables(
    const pf::AttributedString* text, pf::Range range, pf::Ref<pf::MutableArray>* overridden, bool digInTables);

// The distinct styles of the range's runs, and through the output (may be
// none) those of runs that override them. List styles come from list
// paragraphs only. Runs without the style key add nothing.
pf::Ref<pf::MutableArray> collectPageStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectSectionStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                     pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectListStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden);
