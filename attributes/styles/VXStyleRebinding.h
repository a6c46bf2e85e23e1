#pragma once
// How a style re-binds the styles it refers to to another environment: the
// referring part is written into a small archive with the document archiver
// (the referred styles become pooled objects) and read back with the
// environment installed as style context, so each referred style comes back
// as the environment's matching style.

#include "attributes/styles/VXStyleContext.h"
#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"

// The part read back (a dictionary under the part's keys), or none when it
// cannot be read.
pf::Ref<pf::Dictionary> VXStyleRebindPart(const pf::Dictionary* part, const VXXMLBuilderMap& elementBuilders,
                                          const pf::Dictionary* tagMappings, VXStyleEnvironment* environment);
