/*
 * Numbers annotations as they are registered and later writes one w:comment for each, whose w:id
 * is the number that registration returned.
 */
#include "docx/export/VXDXECommentGenerator.h"

#include "docx/export/VXDXETextContentGenerator.h"
#include "docx/export/VXDXETextContext.h"

#include "structures/changes/VXChangeAuthor.h"

QString VXDXECommentGenerator::registerAnnotation(VXAnnotation* annotation)
{
    // The lookup is by address, so registering the same annotation again returns its first number;
    // the reference held in annotations_ keeps that address from being reused.
    if (auto found = places_.find(annotation); found != places_.end())
        return QString::number(found.value());
    places_.insert(annotation, annotations_.size());
    annotations_.emplace_back(annotation);
    return QString::number(annotations_.size() - 1);
}

pf::Ref<VXXMLWriterElement> VXDXECommentGenerator::element(VXDXETextContext& context)
{
    VXDXEElementList comments;
    // The size is read afresh on each pass, so an annotation registered while a comment's content
    // is being built still gets its element.
    for (size_t i = 0; i < annotations_.size(); ++i) {
        VXAnnotation* annotation = annotations_[i].get();
        VXDXEElementList content = VXDXETextContentGenerator::elementsForNestedText(annotation->content(), context);
        if (content.empty())
            content.push_back(VXDXEElements::element(QStringLiteral("w:p")));
        const QString author = annotation->author() ? annotation->author()->name() : QString();
        comments.push_back(VXDXEElements::element(
            QStringLiteral("w:comment"),
            {{QStringLiteral("w:id"), QString::number(i)},
             {QStringLiteral("w:author"), author.isEmpty() ? QStringLiteral("Unknown") : author},
             {QStringLiteral("w:date"), VXDXETextContext::dateTimeOfTimeStamp(annotation->timeStamp())}},
            std::move(content)));
    }
    return VXDXEElements::root(QStringLiteral("w:comments"), {}, std::move(comments));
}
