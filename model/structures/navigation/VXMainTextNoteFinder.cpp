/*
 * Finds a document part's note in two steps, first its location in the main text, then the object
 * there; a missing text or location gives null.
 */
#include "model/structures/navigation/VXMainTextNoteFinder.h"

#include "model/structures/navigation/VXNoteTextLocation.h"
#include "model/text/locations/VXTextLocationAccess.h"

pf::Object* VXMainTextNoteFinder::noteObjectWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part)
{
    if (!mainText)
        return nullptr;
    const VXTextLocation location = findNoteTextLocationWithDocumentPart(mainText, part);
    if (VXTextLocationNotFound(location))
        return nullptr;
    return noteAtTextLocation(mainText, location);
}

VXMainTextNoteFinder* VXMainTextNoteFinder::shared()
{
    // Built on the first call; callers must not delete it.
    static VXMainTextNoteFinder finder;
    return &finder;
}
