#pragma once
// Glyphers for objects under "custom-inline" whose class stands below this
// layer and so cannot adopt VXCustomInlineGlypherSource (a tag of the
// attribute values): a maker registered under the object's class name.

#include "typesetting/glyphs/VXGlypher.h"

#include "pf/Object.h"

using VXCustomInlineGlypherFactory = pf::Ref<VXGlypher> (*)(pf::Object* object);

// Replaces what was registered for the class name; none removes it.
void VXRegisterCustomInlineGlypherFactory(const char* className, VXCustomInlineGlypherFactory factory);
// The object's own copy when it is a VXCustomInlineGlypherSource, else the
// registered maker's glypher; none when neither knows the object.
pf::Ref<VXGlypher> VXCustomInlineGlypherForObject(pf::Object* object);
