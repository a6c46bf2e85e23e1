#include "libraries/tags/VXTagInfo.h"

#include "libraries/tags/VXTagManager.h"

#include "pf/Error.h"
#include "pf/NotificationCenter.h"

pf::Ref<VXTagInfo> VXTagInfo::initWithIdentificationTagValueBuiltIn(const QString& identification, const QString& value,
                                                                     bool builtIn)
{
    return pf::make<VXTagInfo>(identification, value, builtIn);
}

void VXTagInfo::setTagValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    valueChanged_ = true;
}

VXImage* VXTagInfo::tagImage()
{
    if (!imageLoaded_) {
        image_ = builtIn_ ? VXTagManager::builtInTagImageForTagValue(value_)
                          : VXTagManager::sharedManager()->customTagImageForTagIdentification(identification_);
        imageLoaded_ = true;
    }
    return image_.get();
}

bool VXTagInfo::hasValidImage() const
{
    return builtIn_ || VXTagManager::sharedManager()->hasCustomTagImageForTagIdentification(identification_);
}

void VXTagInfo::setNewImagePNGData(const QByteArray& png)
{
    newImage_ = png;
    imageLoaded_ = false;
}

void VXTagInfo::save()
{
    if (builtIn_)
        throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"), QStringLiteral("Trying to save built in extension"));
    VXTagManager* store = VXTagManager::sharedManager();
    if (!newImage_.isEmpty()) {
        store->setCustomTagImageForTagIdentification(newImage_, identification_);
        newImage_.clear();
    }
    if (valueChanged_) {
        store->setCustomTagValueForTagIdentification(value_, identification_);
        valueChanged_ = false;
    }
    pf::NotificationCenter::defaultCenter().postNotification(VXTagManager::tagListChangedNotificationName(), this);
}

void VXTagInfo::deleteTag()
{
    if (builtIn_)
        throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"), QStringLiteral("Trying to delete built in extension"));
    VXTagManager::sharedManager()->deleteCustomTagWithIdentification(identification_);
}
