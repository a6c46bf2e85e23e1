#pragma once
// The five attribute facets of a text editor made for an owner other than
// the text editor (the pane's editor hands them to its sub-editors):
// working ones, or blockers that change nothing; and which kind a facet is.

#include "text-editing/typing/VXAttributesEditor.h"

class VXAttributesEditorOwner;
class VXListStyle;

enum class VXAttributeFacetKind { Character, Paragraph, List, Section, Page };

// With `blockStyles` (character, paragraph and list facets) the facet
// changes attributes but applies no styles.
pf::Ref<VXAttributesEditor> VXMakeAttributeFacet(VXAttributeFacetKind kind, VXAttributesEditorOwner* owner, bool working,
                                                bool blockStyles = false);
bool VXAttributeFacetIsOfKind(const pf::Object* facet, VXAttributeFacetKind kind);
// The list style a list facet shows where a text has none; other facets
// are left alone.
void VXSetPlaceholderListStyleOfListFacet(VXAttributesEditor* facet, VXListStyle* style);
