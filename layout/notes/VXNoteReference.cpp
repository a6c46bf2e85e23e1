#include "layout/notes/VXNoteReference.h"

#include "model/structures/notes/VXNote.h"

VXNote* VXNoteOfReference(const pf::Object* reference)
{
    if (auto* symbol = dynamic_cast<const VXNoteReference*>(reference))
        return symbol->note();
    return const_cast<VXNote*>(dynamic_cast<const VXNote*>(reference));
}
