/*
 * Shares one inert client whose style query yields only null arrays.
 */
#include "text-editing/attributes/VXDummyBlockerEditor.h"

VXDummyBlockerEditor* VXDummyBlockerEditor::dummyBlockerEditor()
{
    // This static reference keeps the returned raw pointer valid between calls.
    static pf::Ref<VXDummyBlockerEditor> shared = pf::make<VXDummyBlockerEditor>();
    return shared.get();
}

pf::Ref<pf::Array> VXDummyBlockerEditor::getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                                              pf::Ref<pf::Array>* variations)
{
    // Either output may be null; a supplied one is cleared of stale arrays.
    if (overridden)
        *overridden = nullptr;
    if (variations)
        *variations = nullptr;
    return nullptr;
}
