#pragma once
// Everything this library provides to the layers below it, in one place: the
// flow layout and its note class, the finder of notes by their parts, the
// resolver of header and footer texts, the measuring of text boxes and the
// layout of the oldest documents while they are converted. A program calls
// install() once at start-up; a document model made after that flows on the
// real engine and edits its notes and headers through the real texts.

#include "document/model/VXDocumentServices.h"

class VXTarsinLayoutServices {
public:
    // Idempotent. A flow layout the program installed before stays, and so
    // does its note class; every other service is this library's.
    static void install();
    // Only the engines that lay out notes' chunks and tables' row groups
    // inside the lines, which stand above the classes that call them: for
    // a start-up that makes documents without installing the rest. Part of
    // install(); idempotent.
    static void installEngines();
    // What a program that makes documents (a converter, the sample's maker)
    // registers before it reads or builds one: the character database, the
    // fonts, the document format, the soup models, the editing note class
    // (notes are made as an editing session makes them), the engines and
    // the main text's note finder. Registered again on every call: a test
    // may have put back what an earlier call registered. The program sets
    // its own edit delegate.
    static void installDocumentMaking();

    // The services a document model made now would get with this library's
    // in place of whatever is installed; the rest (cross-reference services,
    // thumbnails, citations) as given. Nothing is installed: tests use this
    // with a note class of their choosing.
    static VXDocumentServices documentServices(VXDocumentServices others = VXDocumentServices::current());
};
