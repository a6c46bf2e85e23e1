#pragma once
// A document as an EPUB 3 book: a zip archive holding the fixed entries,
// one XHTML file per page range of the text in the setup's reading order,
// an optional cover page, endnotes files, the navigation document, one
// style sheet, the package document and the pictures. When a
// cross-reference met its target only later, the book is written a second
// time, with every target known. Every write is checked, and the finished
// book replaces the target only when whole.
//
// Progress goes to a notifier in two phases, the pages ("Exporting Unites",
// a slice of it for each part of the reading order) and the pictures
// ("Generating Images"), each from 0 to 100; a second writing repeats them.
// Another thread may cancel the export at any time: it then stops at the
// next report, fails with VXEPUBExportCancelled and writes nothing.

#include "attributes/values/VXEPUBSetup.h"

#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class VXAutotitleConfiguration;
class VXAutotitleMap;
class VXNoteStreamContainer;
class VXOffsetMappedArray;
class VXOperationProgressNotifier;
class VXStyleSet;
class VXTextVariableProvider;
class VXXMLWriterElement;
class VXZipWriter;

struct VXEPUBExportInput {
    const VXEPUBSetup* setup = nullptr;   // prepared: every field filled
    const pf::AttributedString* documentText = nullptr;
    const VXStyleSet* styleSet = nullptr;
    pf::Size referencePaperSize{};
    VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    VXAutotitleMap* autotitleMap = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXNoteStreamContainer* noteStreamContainer = nullptr;
    // The floating pictures and text boxes of the main text, by the offset
    // of the paragraph each goes before (arrays of floating elements).
    const VXOffsetMappedArray* floatingElementsMap = nullptr;
};

// The error code of an export the user cancelled.
inline constexpr int VXEPUBExportCancelled = 3;

class VXEPUBExporter {
public:
    explicit VXEPUBExporter(VXEPUBExportInput input) : input_(input) {}

    // Where progress goes; none by default. Set before the export.
    void setProgressNotifier(VXOperationProgressNotifier* notifier) { notifier_ = notifier; }
    // Asks a running export to stop; safe from any thread.
    void cancel() { cancelled_ = true; }

    // Writes the book to the path; false with the error when it could not,
    // leaving what stood there.
    [[nodiscard]] bool exportToPath(const QString& path, pf::Ref<pf::Error>* outError);
    // The book's bytes.
    [[nodiscard]] bool exportedData(QByteArray* data, pf::Ref<pf::Error>* outError);

    // The ranges of the text's page styles, in order.
    static std::vector<pf::Range> pageRangesRanges(const pf::AttributedString* text);
    // A page range cut into the files a reader loads one at a time: a file
    // starts at each heading of the range's top structure level, and a file
    // that grows past the cap ends at the next paragraph outside a list.
    static constexpr uint64_t kUnitCharacterCap = 100000;
    static std::vector<pf::Range> unitRangesOfPageRange(pf::Range range, const pf::AttributedString* text,
                                                        VXAutotitleConfiguration* configuration,
                                                        uint64_t cap = kUnitCharacterCap);
    // "image/png" and the others of the book's files; empty for the rest.
    static QString mediaTypeForExtension(const QString& extension);
    // An XHTML document holding the elements, with the style sheet.
    static QByteArray xhtmlDataWithContentElements(const pf::Array* elements, const QString& cssPath, const QString& title,
                                                   const QString& language, bool rightToLeft);

    struct ContentUnit;

private:
    class Pass;
    class Progress;

    VXEPUBExportInput input_;
    VXOperationProgressNotifier* notifier_ = nullptr;
    std::atomic<bool> cancelled_{false};
};
