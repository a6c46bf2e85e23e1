// Reads arbitrary bytes as the main file of a style-set package from the
// library, as the store reads files others made: a set within the style
// bound whose file name, when it has one, stays in its folder, or a refusal;
// never a crash or a hang.

#include "libraries/stylesets/VXStyleSetFileBounds.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"

#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>

namespace {

const bool styleSetFilesReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    return true;
}();

size_t styleSetFilesStyleCount(const VXStyleSet* set)
{
    size_t count = 0;
    for (VXStyleKind kind : VXAllStyleKinds)
        count += set->styleArrayForKind(kind)->count();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)styleSetFilesReady;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto package = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(bytes)}});
    auto set = VXStyleSetManager::unarchiveStyleSetWithFileWrapper(package.get());
    if (!set)
        return 0;
    // Reading may add one default style to each kind the file lacks.
    if (styleSetFilesStyleCount(set.get()) > size_t(VXStyleSetMaximumStyles + VXStyleKindCount))
        std::abort();
    // A name the set gives its file never leaves the folder.
    const QString name = set->filename();
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String("..") || name == QLatin1String("."))
        std::abort();
    return 0;
}
