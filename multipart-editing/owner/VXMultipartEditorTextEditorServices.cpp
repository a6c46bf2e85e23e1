// What the sub-editors ask of the multipart editor as their owner: passed on
// to its own owner with the multipart editor as argument, so every
// sub-editor gets the same document-level answers; and the one rule decided
// here, that comments are never edited with changes tracked.

#include "multipart-editing/editor/VXMultipartEditor.h"

void VXMultipartEditor::willPerformEditForTextEditor(VXTextEditor*)
{
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
}

VXTrackChangesInfoProvider* VXMultipartEditor::trackChangesInfoProviderForTextEditor(VXTextEditor* editor)
{
    if (editor && editor == annotationEditor_.get())
        return nullptr;
    return this;
}

const VXTrackChangesDisplayMode* VXMultipartEditor::trackChangesDisplayModeForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->trackChangesDisplayModeForMultipartEditor(this) : nullptr;
}

const VXAutotitleConfiguration* VXMultipartEditor::autotitleConfigurationForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
}

void VXMultipartEditor::adjustStatusForTextEditor(VXTextEditor*)
{
    if (owner_)
        owner_->adjustToStatusForMultipartEditor(this);
}

void VXMultipartEditor::selectionChangedForTextEditor(VXTextEditor* editor)
{
    // An editor that is not current moves a selection nobody sees.
    if (owner_ && editor && editor == currentEditor_)
        owner_->selectionChangedForMultipartEditor(this);
}

void VXMultipartEditor::selectionDidChangeForTextEditor(VXTextEditor* editor)
{
    if (owner_ && editor && editor == currentEditor_)
        owner_->selectionDidChangeForMultipartEditor(this);
}

bool VXMultipartEditor::editingEnabledForTextEditor(VXTextEditor*)
{
    return !owner_ || owner_->editingEnabledForMultipartEditor(this);
}

bool VXMultipartEditor::markerEditingEnabledForTextEditor(VXTextEditor*)
{
    return !owner_ || owner_->markerEditingEnabledForMultipartEditor(this);
}

VXSpellChecker* VXMultipartEditor::spellCheckerForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->spellCheckerForMultipartEditor(this) : nullptr;
}

VXSnippetExpander* VXMultipartEditor::snippetExpanderForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->snippetExpanderForMultipartEditor(this) : nullptr;
}

void VXMultipartEditor::lookupSelectedWordInDictionaryForTextEditor(VXTextEditor*)
{
    if (owner_)
        owner_->lookupSelectedWordInDictionaryForMultipartEditor(this);
}
