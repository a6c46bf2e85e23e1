#pragma once
// Headings of an imported document (DOCX, RTF): a paragraph the file gives
// an outline level becomes an autotitle of the structure stream of that
// depth, its text the title, so the outline, the contents and the exports
// know it as a heading. The streams of the levels used show the title
// alone, as the file does; a number the file gives a heading comes from
// its list, as before.

#include "pf/MutableAttributedString.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

class VXAutotitleConfiguration;
class VXAutotitleStream;

class VXImportedHeadingStreams {
public:
    explicit VXImportedHeadingStreams(VXAutotitleConfiguration* configuration);
    ~VXImportedHeadingStreams();
    // The stream of a level (0 the outermost; a level past the deepest
    // stream takes the deepest), its main format made the title alone the
    // first time it is asked for; none without a configuration.
    VXAutotitleStream* streamForLevel(int32_t level);

private:
    pf::Ref<VXAutotitleConfiguration> configuration_;
    QStringList levels_;
    QStringList formatted_;
};

// Makes the paragraph of the range (its mark last) a heading in the
// stream: its characters before the mark become the autotitle's title (a
// break that opens it stays before, its bookmarks come after). A paragraph with no text, or holding
// an object or break (a note, link, field, picture, table), stays as it
// is, logged. Whether it became one.
bool VXMakeHeadingOfParagraph(pf::MutableAttributedString* text, pf::Range paragraph, VXAutotitleStream* stream);
