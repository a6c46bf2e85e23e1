// Opens one outside document as the window opens it (the same reading, into
// a document that no window shows) and ends: the benchmark runs it as a
// process of its own per input, so its peak resident size is that of the
// import alone. Prints "characters=N" for the main text read; exits 1 with
// the reason when the file did not open.

#include "app/startup/VXTarsinStartUp.h"
#include "window/document/VXTarsinDocument.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "document/model/VXTarsinDocumentModel.h"

#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/ui/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    pf::ui::Application::create(argc, argv);
    VXTarsinStartUp();
    const QString path = QString::fromLocal8Bit(argv[1]);
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    pf::Ref<pf::Error> error;
    if (!document->readFromURLOfTypeError(path, VXDocumentTypeForFileAtPath(path), &error)) {
        std::fprintf(stderr, "%s\n", error ? qPrintable(error->localizedDescription()) : "the file did not open");
        document->close();
        return 1;
    }
    std::printf("characters=%lld\n", static_cast<long long>(document->documentModel()->documentAttributedString()->length()));
    document->close();
    return 0;
}
