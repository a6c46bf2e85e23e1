#pragma once
// A long document for measuring: the mixed English, Hebrew and Arabic book
// that the benchmarks share, as the JSON of its chapters, made into a
// document through the document model the way the sample is made. Each
// chapter starts a page under a numbered heading; its paragraphs carry their
// footnotes, and its tables are tables of three columns.

#include "model/structures/tables/VXNewTableRowGroup.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"

#include <QByteArray>
#include <QString>

#include <vector>

// {"chapters": [{"title": str, "blocks": [{"p": str, "note": str|null} |
// {"table": [[str, str, str], ...]}]}]}. False with the reason when the JSON
// is not of that form or the document cannot be saved.
bool bookDocumentWriteToPath(const QByteArray& bookJSON, const QString& path, pf::Ref<pf::Error>* outError);

// The pieces other builders of the book share. Whether a paragraph runs
// right to left: its first strong letter is Hebrew or Arabic.
bool bookParagraphStartsRightToLeft(const QString& paragraph);
// A table of the book: one row group a row, every row as wide as the
// widest, columns of 140 points, the cells' text in the given characters.
VXTableRowGroupArray bookTableRowGroups(const std::vector<std::vector<QString>>& rows, const pf::Dictionary* characters);
