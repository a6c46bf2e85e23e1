#pragma once
// A long document for measuring: the mixed English, Hebrew and Arabic book
// that the benchmarks share, as the JSON of its chapters, made into a
// document through the document model the way the sample is made. Each
// chapter starts a page under a numbered heading; its paragraphs carry their
// footnotes, and its tables are tables of three columns.

#include "structures/notes/VXNoteStream.h"
#include "structures/tables/VXNewTableRowGroup.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

#include <QByteArray>
#include <QString>

#include <vector>

class VXTarsinDocumentModel;
class VXTarsinDocumentModelOwner;

// {"chapters": [{"title": str, "blocks": [{"p": str, "note": str|null} |
// {"table": [[str, str, str], ...]}]}]}. False with the reason when the JSON
// is not of that form or the document cannot be saved.
[[nodiscard]]
bool bookDocumentWriteToPath(const QByteArray& bookJSON, const QString& path, pf::Ref<pf::Error>* outError);

// The pieces other builders of the book share. Whether a paragraph runs
// right to left: its first strong letter is Hebrew or Arabic.
bool bookParagraphStartsRightToLeft(const QString& paragraph);
// A table of the book: one row group a row, every row as wide as the
// widest, columns of 140 points, the cells' text in the given characters.
VXTableRowGroupArray bookTableRowGroups(const std::vector<std::vector<QString>>& rows, const pf::Dictionary* characters);

// What a program that lays documents out registers before it opens one:
// the sample's program set-up, layout's services and the strikes' glypher
// maker. Safe to call more than once (it registers again).
void bookDocumentPrepareLayoutProgram();
// Opens a saved package as a document window does: the package read into a
// dictionary and loaded by a model made with layout's services, owned by
// the owner given (not retained), in a program prepared as above. Not
// flowed yet; none with the reason when the package or its text does not
// load.
pf::Ref<VXTarsinDocumentModel> bookDocumentOpen(const QString& path, VXTarsinDocumentModelOwner* owner,
                                                pf::Ref<pf::Error>* outError);

// Edits of the main text as the editor makes them: one bracketed change,
// whose end flows the document. The characters take the attributes at the
// range's start.
void bookDocumentReplaceText(VXTarsinDocumentModel* model, pf::Range range, const QString& characters);
// An edit of a note's own text as the editor makes it, through the note's
// text part, and the flow it sets off: the characters replace the range of
// the text of the note whose reference stands at `reference` in the main
// text. False, and nothing done, when no note's reference stands there or
// the range is not in its text.
bool bookDocumentReplaceNoteText(VXTarsinDocumentModel* model, uint64_t reference, pf::Range range, const QString& characters);
// Headers on every page of the document, each page type's holding the
// words, of a height of their own (points), and the flow that follows.
void bookDocumentShowHeaders(VXTarsinDocumentModel* model, const QString& words, double height);
// The header of the page (an index) made the one edited where it stands,
// as the window's header editor makes it; false when the page shows none.
bool bookDocumentEditHeaderOfPage(VXTarsinDocumentModel* model, uint64_t pageIndex);
// An edit of the header being edited, as its editor makes it, and the flow
// it sets off. False, and nothing done, when no header is being edited or
// the range is not in its text.
bool bookDocumentReplaceEditedHeaderText(VXTarsinDocumentModel* model, pf::Range range, const QString& characters);
// An edit of the text of one cell of the table row standing at `rowGroup`
// in the main text, as the cell's editor makes it, and the flow it sets
// off. False, and nothing done, when no table row stands there or the
// range is not in the cell's text.
bool bookDocumentReplaceCellText(VXTarsinDocumentModel* model, uint64_t rowGroup, uint64_t cellIndex, pf::Range range,
                                 const QString& characters);
// A text box of the size holding the words, floating at the origin on the
// page of the first page range (an index) under the identification given
// (a floating element's, "FE-" and letters), as Insert Text Box puts one on
// the page shown, and the flow that follows.
void bookDocumentAddFloatingTextBox(VXTarsinDocumentModel* model, const QString& identification, uint64_t pageIndex,
                                    const QString& words, pf::Size size, pf::Point origin);
// An edit of the text of the floating text box, as its editor makes it, and
// the flow it sets off. False, and nothing done, when no such box floats
// in the first page range or the range is not in its text.
bool bookDocumentReplaceFloatingTextBoxText(VXTarsinDocumentModel* model, const QString& identification, pf::Range range,
                                            const QString& characters);
// A note stream added after the document's others whose notes stand at the
// end of the document, in the first stream's style, with no note in it
// yet, and the flow that follows; none when the document has no stream.
pf::Ref<VXNoteStream> bookDocumentAddEndNoteStream(VXTarsinDocumentModel* model);
// The notes of the document's first stream set at the end of the document
// (endnotes, as a book imported with endnotes has them), and the flow that
// follows; false when the document has no stream.
bool bookDocumentPlaceNotesAtTheEnd(VXTarsinDocumentModel* model);
// The space above the paragraphs the range touches, in points.
void bookDocumentSetSpaceAbove(VXTarsinDocumentModel* model, pf::Range range, double points);
// In one edit: a picture of the size that the text wraps around on both
// sides at each offset of `pictures`, and the paragraph break at each
// offset of `rangeBreaks` made a page-style break (a page range of its
// own begins after it, in the same page style).
void bookDocumentInsertWrappedPicturesAndRangeBreaks(VXTarsinDocumentModel* model, const std::vector<uint64_t>& pictures,
                                                     pf::Size pictureSize, const std::vector<uint64_t>& rangeBreaks);
