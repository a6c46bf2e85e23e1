/*
 * Resolves a note part in two steps, first the placeholder's location and then the object there,
 * giving nullptr when the text is missing or either step finds nothing.
 */
#include "structure-operations/navigation/VXMainTextNoteFinder.h"

#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/locations/VXTextLocationAccess.h"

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
    // Lives until the program ends, so the pointer isn't the caller's to delete.
    static VXMainTextNoteFinder finder;
    return &finder;
}
