#pragma once
// The classes of the text's structures that older binary documents held,
// for the readers of such archives: notes, note streams and their
// container, citations, the oldest autotitles, their formats and setups,
// and the objects in the text, beside every value and style class.

#include "pf/ArchiveDecoder.h"

pf::ArchiveClassList VXStructureArchiveClasses();
