/*
 * Checks a style set package before it is read, by finding its main.xml and counting the style
 * elements in the raw bytes against a fixed maximum. A refusal returns false and reports its
 * reason through outError.
 */
#include "libraries/stylesets/VXStyleSetFileBounds.h"

#include "attributes/styles/VXStyleKind.h"

#include "pf/Format.h"

namespace {

bool styleBoundsEndsElementName(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '/';
}

} // namespace

// Searches the text without parsing it, once per style kind. For a tag "item", "<item>" and
// "<item/>" count but "<items>" does not, since the next character must end the name. A tag cut
// off at the end of the data is not counted.
int VXStyleSetCountStyleElements(const QByteArray& xml)
{
    int count = 0;
    for (VXStyleKind kind : VXAllStyleKinds) {
        const QByteArray open = QByteArray("<") + VXStyleKindInfoFor(kind).pooledObjectTag;
        for (qsizetype at = xml.indexOf(open); at >= 0; at = xml.indexOf(open, at + open.size())) {
            const qsizetype end = at + open.size();
            if (end < xml.size() && styleBoundsEndsElementName(xml.at(end)))
                ++count;
        }
    }
    return count;
}

bool VXStyleSetFileIsWithinBounds(const pf::FileWrapper* package, pf::Ref<pf::Error>* outError)
{
    const pf::FileWrapper* main = nullptr;
    if (package && package->isDirectory()) {
        const auto& children = package->fileWrappers();
        auto it = children.find(QStringLiteral("main.xml"));
        if (it != children.end() && it->second && it->second->isRegularFile())
            main = it->second.get();
    }
    // Also reached for a null package, a plain file, or a main.xml that is itself a directory.
    if (!main) {
        pf::setError(outError, pf::Error::make(VXStyleSetFileErrorDomain, VXStyleSetFileNoMainFile,
                                               QStringLiteral("The style set package has no main file.")));
        return false;
    }
    const int count = VXStyleSetCountStyleElements(main->regularFileContents());
    // Exactly the maximum is still accepted; one more is refused.
    if (count > VXStyleSetMaximumStyles) {
        pf::setError(outError, pf::Error::make(VXStyleSetFileErrorDomain, VXStyleSetFileTooManyStyles,
                                               pf::stringWithFormat("The style set holds %ld styles; at most %ld are read.",
                                                                    long(count), long(VXStyleSetMaximumStyles))));
        return false;
    }
    return true;
}
