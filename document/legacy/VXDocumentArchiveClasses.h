#pragma once
// The classes an older binary document may hold, for the reader of such
// documents: every value, style and structure class (text models too), the
// old page models, and the document's setup and info.

#include "pf/ArchiveDecoder.h"

pf::ArchiveClassList VXDocumentArchiveClasses();
