#pragma once
// What the program registers before it reads a document: the start-up the
// preview programs share, the importers of the formats it opens, with notes that can be edited in place of those
// layout only shows.

void VXTarsinStartUp();
