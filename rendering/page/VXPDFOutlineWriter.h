#pragma once
// Writes a document's outline into the PDF its pages were drawn into: one
// entry per heading, nested by level (a heading goes under the nearest
// heading before it of a lower level), captions and, when asked, bookmarks
// under the heading they follow. Each entry opens the named destination its
// item set when its page was drawn: a heading or caption the autotitle's
// unique identification, a bookmark its cross-reference target.
//
// With the tag streams apart, the headings stand under one "Structure"
// entry, and each caption stream's captions under an entry named after the
// stream, in the streams' order, then the bookmarks under "Bookmarks"; each
// such group entry opens its first entry's place.

#include "pf/GraphicsContext.h"

#include <QString>

class VXAutotitleMap;
class VXOutlineMap;
class VXTextVariableProvider;

class VXPDFOutlineWriter {
public:
    // Answers how many entries were written; none when the context is not a
    // PDF or the outline is empty.
    static int writeOutlineToContext(const VXOutlineMap* outline, const VXAutotitleMap* autotitles,
                                     VXTextVariableProvider* variableProvider, bool includeBookmarks,
                                     pf::GraphicsContext* context, bool separateTagStreams = false);

    // The caption as an entry shows it: control characters (the tab after a
    // number, the end of an autotitle's text) read as spaces, and runs of
    // spaces as one.
    static QString entryTitle(const QString& caption);
};
