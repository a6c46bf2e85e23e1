#pragma once
// The sample document that ships with the sources: a few pages in English,
// Hebrew and Arabic with headings, a table of contents, footnotes, a table,
// a picture, a comment and a tracked change, built through the document
// model the way an editing session would build it. The program
// tarsin-make-sample saves it, so that it can be made again after a change.

#include "pf/Error.h"

#include <QString>

// The words the sample's texts are checked by: each is written once, so
// that a reader of the saved document can find it.
namespace sample {
inline const QString kEnglishSentence = QStringLiteral("This page is written in English.");
inline const QString kHebrewSentence = QStringLiteral("עמוד זה כתוב בעברית, וכותרתו מופיעה בתוכן העניינים.");
inline const QString kArabicSentence = QStringLiteral("هذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها.");
inline const QString kCommentedWords = QStringLiteral("these words");
inline const QString kCommentText = QStringLiteral("A comment on these words.");
inline const QString kTrackedInsertion = QStringLiteral(" This sentence was added with changes tracked.");
inline const QString kAuthorName = QStringLiteral("Sample Author");
} // namespace sample

// Registers what a program registers before it makes or reads a document
// (character database, fonts, notes, document format, soup models). Safe to
// call more than once.
void sampleDocumentPrepareProgram();

// Builds the sample document and saves it as a zipped package at the path;
// false with the reason in the error.
bool sampleDocumentWriteToPath(const QString& path, pf::Ref<pf::Error>* outError);
