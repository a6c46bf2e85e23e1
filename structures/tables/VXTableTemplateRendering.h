#pragma once
// Rendering the cell texts of table templates: a template's texts are stored
// with every attribute their table style gives a cell of that place, and kept
// in memory with only what differs. The styles that hold templates stand
// below the table model, so the model installs the operation; the document
// format does so when it is registered.

#include "attributes/styles/table/VXTableTemplate.h"

// The texts of the template rendered (or unrendered) for the style, by key:
// each as a cell of a table made from the template (left to right, the
// template's counts and repeating header) resolves its attributes without
// overrides.
pf::Ref<pf::Dictionary> VXTableTemplateCellTextsByProcessingRendering(const VXTableTemplate* tableTemplate,
                                                                     const VXTableStyle* style, bool render);
// Installs it behind VXTableTemplate (safe to call more than once).
void VXInstallTableTemplateCellRendering();
