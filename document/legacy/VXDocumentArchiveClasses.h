#pragma once
// The classes an older binary document may hold, for the reader of such
// documents: every value, style and structure class, and the old page models.

#include "pf/ArchiveDecoder.h"

pf::ArchiveClassList VXDocumentArchiveClasses();
