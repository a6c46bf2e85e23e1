// The characters the Insert menu offers, and the formulas of the Table
// menu, put at the selection of the text editor that has it.

#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXCommandTable.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/views/VXTextDocumentView.h"

bool VXDocumentAspect::validateInsertCharacter(VXInsertCharacterKind kind, char16_t character)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !editor->currentEditor() || !editingEnabled())
        return false;
    switch (kind) {
    case VXInsertCharacterKind::Break:
        return editor->canInsertBreak(QString(QChar(character)));
    case VXInsertCharacterKind::Variable:
        return editor->canInsertVariable();
    case VXInsertCharacterKind::Special:
    case VXInsertCharacterKind::Custom:
        break;
    }
    return true;
}

bool VXDocumentAspect::performInsertCharacter(VXInsertCharacterKind kind, char16_t character)
{
    if (!validateInsertCharacter(kind, character))
        return false;
    // What was typed before the command goes in first.
    if (documentView_)
        documentView_->flushKeyBuffer();
    VXTextEditor* editor = multipartEditor()->currentEditor();
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    if (kind == VXInsertCharacterKind::Break)
        editor->insertBreak(character);
    else if (kind == VXInsertCharacterKind::Custom && character == u'\r')
        editor->insertNewline();
    else if (kind == VXInsertCharacterKind::Custom && character == u'\t')
        editor->insertTab();
    else
        editor->insertStringAtSelection(QString(QChar(character)));
    return true;
}

bool VXDocumentAspect::validateInsertTableFormula()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editor->currentEditor() && editingEnabled() && editor->currentEditor()->allowTableFormulas();
}

bool VXDocumentAspect::performInsertTableFormula(const VXTableFormula* formula)
{
    if (!formula || !validateInsertTableFormula())
        return false;
    if (documentView_)
        documentView_->flushKeyBuffer();
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    multipartEditor()->currentEditor()->insertTableFormulaAtSelection(formula);
    return true;
}

// The header being edited on its page is the pane's current text, so the
// overlay's strip inserts there as the Insert menu would.
void VXDocumentAspect::performHooterInsertAction(const QString& action, const QString& argument)
{
    const std::optional<VXCommand> command = VXCommandNamed(action);
    if (command == VXCommand::InsertSpecialCharacter && argument.size() == 1)
        performInsertCharacter(VXInsertCharacterKind::Variable, argument.at(0).unicode());
    else if (command == VXCommand::InsertDate)
        performInsertDate();
}
