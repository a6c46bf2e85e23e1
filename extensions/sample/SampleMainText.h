#pragma once
// The main text of the sample document: a title, then a page of English
// with a table and a picture, a page of Hebrew and a page of Arabic, each
// under its heading and with a footnote.

#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStream.h"

#include "pf/MutableAttributedString.h"

// Paragraphs in the attributes, ending in the end-of-text character: a
// text part of a note, a cell, a heading or a comment.
pf::Ref<pf::AttributedString> sampleParagraphs(const QString& text, const pf::Dictionary* attributes);

// A numbered heading of the stream ("chapter" or "section") with its title
// in the character attributes. Its run is as long as the stream's main
// format predicts for the title, so that the number and the title both show.
pf::Ref<VXAutotitle> sampleHeading(const QString& stream, const QString& title, const pf::Dictionary* characters,
                                   const VXAutotitleConfiguration* headings);

pf::Ref<pf::MutableAttributedString> sampleMainText(const VXStyleSet* styleSet, VXNoteStream* footnotes,
                                                    const VXAutotitleConfiguration* headings);
