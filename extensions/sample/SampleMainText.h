#pragma once
// The main text of the sample document: a title, then a page of English
// with a table and a picture, a page of Hebrew and a page of Arabic, each
// under its heading and with a footnote.

#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/structures/autotitles/VXAutotitleConfiguration.h"
#include "model/structures/notes/VXNoteStream.h"

#include "pf/MutableAttributedString.h"

// Paragraphs in the attributes, ending in the end-of-text character: a
// text part of a note, a cell, a heading or a comment.
pf::Ref<pf::AttributedString> sampleParagraphs(const QString& text, const pf::Dictionary* attributes);

// Each heading's run is as long as its stream's main format predicts for
// its title, so that the number and the title both show.
pf::Ref<pf::MutableAttributedString> sampleMainText(const VXStyleSet* styleSet, VXNoteStream* footnotes,
                                                    const VXAutotitleConfiguration* headings);
