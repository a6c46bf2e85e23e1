/*
 * Builds the log text of an editing state, with "(null)" for a missing range or selection state.
 */
#include "multipart-editing/editor/VXEditingState.h"

QString VXEditingState::description() const
{
    return QStringLiteral("editing state: dtr: %1 ss: %2")
        .arg(documentTextRange_ ? documentTextRange_->description() : QStringLiteral("(null)"),
             selectionState_ ? selectionState_->description() : QStringLiteral("(null)"));
}
