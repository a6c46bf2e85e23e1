// Random edit scripts across the texts of a small flowed document (the main
// text, a footnote, the cells of a table): typing, deleting, Return and Tab,
// arrow keys, clicks into each text and past them, the table selected as an
// object or as cells, table commands, undo and redo; op bytes from 238 up
// drop text on the main text, drag the selection there, save or make the
// table's style from a cell and build the context menu. After
// every step the pane's editor and the model agree; a broken step aborts
// with its reason. Each input starts from a document made anew, since
// editing a note or a cell changes objects the text shares. The seed
// corpus/multipart_edit_scripts/parts is one step of each kind, two bytes a
// step, written by hand with printf; corpus/multipart_edit_scripts/tables
// works on the table: cell commands, cell selections, the table as an
// object and Return into it; corpus/multipart_edit_scripts/drops drops,
// drags and menus across the parts and styles the table from a cell.

#include "fuzz/OutsideLeaks.h"
#include "multipart-editing/testing/MultipartEditScript.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    multipartscript::MultipartEditScriptDocument document;
    const QString problem = document.run(data, size);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        std::abort();
    }
    return 0;
}
