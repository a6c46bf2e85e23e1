#pragma once
// Finds the note a note part names by the note's placeholder in the main
// text: the cached location when it still holds the note, else a search of
// the text for the note's runtime identifier. Programs register it at
// start-up, so that walks over the document's texts enter the notes.

#include "text/parts/VXDocumentPart.h"

class VXMainTextNoteFinder : public VXDocumentPartNoteFinder {
public:
    pf::Object* noteObjectWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part) override;

    // The one finder a program registers.
    static VXMainTextNoteFinder* shared();
};
