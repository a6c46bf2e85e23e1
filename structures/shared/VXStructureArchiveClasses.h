#pragma once
// The classes of the text's structures that older binary documents held,
// for the readers of such archives: notes, note streams and their
// container, citations, the oldest autotitles, their formats and setups,
// inline images, the older tables and the text models that held them all,
// beside every value and style class.

#include "pf/ArchiveDecoder.h"

pf::ArchiveClassList VXStructureArchiveClasses();
