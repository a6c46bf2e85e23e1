// Random edit scripts (typing, deleting, moving, selecting, undo and redo,
// and misuses of the editor) on a small flowed document of a left-to-right
// and a right-to-left paragraph. After every step the text keeps its end,
// the selection lies inside it, the document flows into pages that cover
// it and the caret's frame is found; a broken step aborts with its reason.
// The seed corpus/edit_scripts/mixed-steps is one step of each kind, two
// bytes a step, written by hand with printf.

#include "fuzz/OutsideLeaks.h"
#include "text-editing/testing/EditScript.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One document for the run, kept to the end (never destroyed after the
    // services it uses); each input starts from it as made.
    static editingtest::EditScriptDocument* const document = new editingtest::EditScriptDocument;
    document->reset();
    const QString problem = document->run(data, size);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        std::abort();
    }
    return 0;
}
