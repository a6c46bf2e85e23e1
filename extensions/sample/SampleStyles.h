#pragma once
// The styles of the sample document: one default style of each kind, a
// footnote style and the default table style, and two numbered heading
// streams whose entries the table of contents lists with their pages.

#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

pf::Ref<VXStyleSet> sampleStyleSet();
// Chapters numbered "1", sections "1.1" (streams "chapter" and "section").
pf::Ref<VXAutotitleConfiguration> sampleHeadings();
