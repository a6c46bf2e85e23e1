/*
 * Builds attribute dictionaries from tracked change elements, ready to be laid over text. A
 * wrapped insertion or deletion becomes one record under its own key, which the last function
 * spreads over the text appended since a start offset. Run properties take the other path: their
 * change and paragraph mark records are added to an already resolved set. Both paths find author
 * and time through the same two helpers, so a missing name or date falls back alike.
 */
#include "docx/import/VXDXIRevisions.h"

#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "docx/readers/VXDXIReader.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"

#include <QDateTime>
#include <QTimeZone>

VXChangeAuthor* VXDXIChangeAuthorOf(VXDXIBuilderContext* context, const pf::Dictionary* attributes)
{
    QString name = VXDXIAttribute(attributes, QStringLiteral("w:author"));
    if (name.isEmpty())
        name = QStringLiteral("Unknown Author");
    // Without a context there is nowhere to look an author up, and the record is made with a null
    // one.
    return context ? context->changeAuthorWithID(name) : nullptr;
}

double VXDXIChangeTimeStampOf(const pf::Dictionary* attributes)
{
    return VXDXITimeStampOfDate(VXDXIAttribute(attributes, QStringLiteral("w:date")));
}

double VXDXITimeStampOfDate(const QString& date)
{
    QDateTime parsed = QDateTime::fromString(date, Qt::ISODate);
    // Stands for empty and malformed dates alike; the reference moment itself also gives 0.
    if (!parsed.isValid())
        return 0;
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Milliseconds keep the fraction: 1500 ms after the reference gives 1.5. Earlier dates come
    // out negative.
    return double(reference.msecsTo(parsed)) / 1000.0;
}

bool VXDXIIsRevisionElement(const QString& name)
{
    return VXDXIIsName(name, "w:ins") || VXDXIIsName(name, "w:moveTo") || VXDXIIsDeletionElement(name);
}

bool VXDXIIsDeletionElement(const QString& name)
{
    return VXDXIIsName(name, "w:del") || VXDXIIsName(name, "w:moveFrom");
}

pf::Ref<pf::Dictionary> VXDXIRevisionAttributes(VXDXIBuilderContext* context, bool deletion,
                                                const pf::Dictionary* elementAttributes)
{
    auto record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
        deletion ? VXCharacterInsertionDeletionTypeDeletion : VXCharacterInsertionDeletionTypeInsertion, false,
        VXDXIChangeAuthorOf(context, elementAttributes), VXDXIChangeTimeStampOf(elementAttributes));
    return pf::Dictionary::withStringKeys({{deletion ? kCharacterDeletionKey : kCharacterInsertionKey, record}});
}

pf::Ref<pf::Dictionary> VXDXIAttributesWithChangesOfRead(VXDXIBuilderContext* context, const pf::Dictionary* resolved,
                                                        const pf::Dictionary* read, const pf::Dictionary* base)
{
    // The cast shares the caller's own dictionary instead of copying it, so the result must be
    // treated as read-only. A null resolved set comes back null.
    if (!read || !resolved)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(resolved));
    // Made at the first record added, so a set without changes is returned as the same object.
    pf::Ref<pf::MutableDictionary> result;
    auto add = [&](const pf::Dictionary* more) {
        if (!result)
            result = resolved->mutableCopy();
        result->addEntriesFromDictionary(more);
    };
    if (read->containsKey(kDXIPropertiesChangeAttributesKey)) {
        auto* changeAttributes = pf::as<pf::Dictionary>(read->objectForKey(kDXIPropertiesChangeAttributesKey));
        pf::Ref<pf::Dictionary> before = VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(
            pf::as<pf::Dictionary>(read->objectForKey(kDXIPropertiesChangeKey)), base);
        auto change = VXCharacterAttributesChange::initWithAuthorTimeStampOriginalFullAttributes(
            VXDXIChangeAuthorOf(context, changeAttributes), VXDXIChangeTimeStampOf(changeAttributes), before.get());
        add(pf::Dictionary::withStringKeys({{kCharacterAttributesChangeKey, change}}).get());
    }
    // The two marks have separate keys, so a paragraph mark both inserted and deleted keeps both
    // records.
    for (const QString& key : {kDXIMarkInsertionKey, kDXIMarkDeletionKey})
        if (auto* markAttributes = pf::as<pf::Dictionary>(read->objectForKey(key)))
            add(VXDXIRevisionAttributes(context, key == kDXIMarkDeletionKey, markAttributes).get());
    return result ? pf::dynamicCast<pf::Dictionary>(result->copy()) : pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(resolved));
}

void VXDXIAddRevisionAttributes(pf::MutableAttributedString* text, uint64_t start, const pf::Dictionary* revision)
{
    // With start 10 and length 14 the range is 10 to 14; a wrapper that appended nothing lays
    // nothing.
    if (revision && text->length() > start)
        text->addAttributesRange(revision, pf::makeRange(start, text->length() - start));
}
