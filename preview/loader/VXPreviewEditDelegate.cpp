#include "preview/loader/VXPreviewEditDelegate.h"

#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"

VXPreviewEditDelegate* VXPreviewEditDelegate::shared()
{
    static VXPreviewEditDelegate delegate;
    return &delegate;
}

VXPreviewEditDelegate* VXPreviewEditDelegate::installShared()
{
    VXEditGlobalDelegateManager::setDelegate(shared());
    return shared();
}

void VXPreviewEditDelegate::setDocumentStyleSet(pf::Ref<VXStyleSet> styleSet)
{
    std::lock_guard<std::mutex> guard(lock_);
    styleSet_ = std::move(styleSet);
}

pf::Ref<VXStyleSet> VXPreviewEditDelegate::getDefaultStyleSet()
{
    std::lock_guard<std::mutex> guard(lock_);
    return styleSet_;
}

pf::Ref<VXTextLanguage> VXPreviewEditDelegate::defaultLanguage()
{
    return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage());
}

void VXPreviewEditDelegate::setLearnedWordListFolder(const QString& folder)
{
    std::lock_guard<std::mutex> guard(lock_);
    learnedWordListFolder_ = folder;
}

QString VXPreviewEditDelegate::learnedWordListFilePath(const QString& language)
{
    // A name that could leave the folder names no list.
    if (language.isEmpty() || language.startsWith(QLatin1Char('.')) || language.contains(QLatin1Char('/')) ||
        language.contains(QChar(0)))
        return QString();
    std::lock_guard<std::mutex> guard(lock_);
    if (learnedWordListFolder_.isEmpty())
        return QString();
    return learnedWordListFolder_ + QLatin1Char('/') + language + QStringLiteral(".txt");
}
