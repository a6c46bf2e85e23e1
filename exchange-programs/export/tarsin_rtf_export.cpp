// tarsin-rtf-export INPUT.tarsin OUTPUT.rtf [--text OUTPUT.txt] [--encoding N]
//                   [--pages]: writes a document as an RTF file, as the
// window's RTF export does, with the options the document keeps; with
// --text also its plain text (UTF-8, or the encoding number N, with notes);
// with --pages it prints the number of pages the document lays
// out into, for comparing with other programs' reading of the RTF.

#include "docx/formats/VXDocumentExports.h"
#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "plain-formats/writing/VXExportFileWriting.h"

#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"

#include "pf/Array.h"

#include <QString>

#include <cstdio>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s INPUT.tarsin OUTPUT.rtf [--text OUTPUT.txt] [--encoding N] [--pages]\n", program);
    return 2;
}

// Whether a cross-reference shows anything but free text: pages, titles and
// numbers are written as the flowed document's cross-reference map has them.
bool needsFlowedReferences(const pf::AttributedString* text)
{
    bool needed = false;
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineReferenceKey, pf::makeRange(0, text->length()), 0, [&](pf::Object* value, pf::Range, bool* stop) {
            auto* reference = pf::as<VXReference>(value);
            if (!reference || !reference->format())
                return;
            for (const pf::Ref<VXReferenceFormatElement>& element : reference->format()->elements())
                if (element->type() != VXReferenceFormatElement::FreeText)
                    needed = *stop = true;
        });
    return needed;
}

bool write(const QByteArray& data, const QString& path)
{
    pf::Ref<pf::Error> error;
    if (VXWriteExportedData(data, path, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error->localizedDescription()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage(argv[0]);
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QString textOutput;
    int32_t encoding = 20;
    bool pages = false;
    for (int i = 3; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QStringLiteral("--text") && i + 1 < argc) {
            textOutput = QString::fromLocal8Bit(argv[++i]);
        } else if (option == QStringLiteral("--encoding") && i + 1 < argc) {
            bool ok = false;
            encoding = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok)
                return usage(argv[0]);
        } else if (option == QStringLiteral("--pages")) {
            pages = true;
        } else {
            return usage(argv[0]);
        }
    }

    VXPreviewStartUp();
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(input, VXDocumentTypeIdentifierForPath(input));
    if (pf::Error* error = loader->loadingError()) {
        std::fprintf(stderr, "%s\n", qPrintable(error->localizedDescription()));
        return 1;
    }
    pf::Ref<pf::Error> error;
    if (!VXExportRTF(*loader, VXExportChoices{}, output, &error)) {
        std::fprintf(stderr, "%s\n", error ? qPrintable(error->localizedDescription()) : "not exported");
        return 1;
    }
    const pf::AttributedString* text = loader->documentAttributedString();
    if (!textOutput.isEmpty()) {
        pf::Ref<VXPlainTextExporter> plain = VXPlainTextExporter::initWithDocumentString(
            text, loader->autotitleConfiguration(), nullptr, loader->noteStreamContainer(), true, false, false);
        if (needsFlowedReferences(text))
            plain->setReferenceResolver(loader->xrefMap());
        if (!write(plain->producePlainText(loader.get(), nullptr, encoding, 2, true), textOutput))
            return 1;
    }
    if (pages)
        std::printf("pages: %llu\n", static_cast<unsigned long long>(loader->plannedPages()->count()));
    return 0;
}
