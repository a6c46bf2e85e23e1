#pragma once
// The readers of pooled override collections: each reads the collection's
// element into a plain attribute dictionary under internal keys. Made once.

#include "VXXMLObjectBuilding.h"

pf::Ref<VXXMLObjectBuilding> VXCharacterOverridesXMLBuilder();
pf::Ref<VXXMLObjectBuilding> VXParagraphOverridesXMLBuilder();
pf::Ref<VXXMLObjectBuilding> VXListOverridesXMLBuilder();
