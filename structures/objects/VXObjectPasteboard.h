#pragma once
// The private pasteboard form of inline images and text boxes: a document
// archive whose root dictionary holds the object under one key. It travels
// as a zipped package, like a zipped document, so that an image's bytes
// (a side file in "Images") come along.

#include "attributes/values/VXImageData.h"

#include "pf/Object.h"

class VXXMLObjectBuilding;

// The object under the key of the archive the pasteboard offers under the
// type; none when it offers no such type or the archive cannot be read.
pf::Ref<pf::Object> VXUnarchivedPasteboardObject(const VXImagePasteboardReading* pasteboard, const QString& type,
                                                 const QString& key, const pf::Ref<VXXMLObjectBuilding>& builder);
// The pasteboard data of an object: the zipped archive of {key: object}.
QByteArray VXArchivedPasteboardData(const pf::Object* object, const QString& key);
