/*
 * Walks the insertion marks of a text from start to end and then its deletion marks, gathering the
 * authors into one array that both passes share.
 */
#include "structures/changes/VXTextChangeAuthors.h"

#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/AttributedString.h"

pf::Ref<pf::Array> VXTextChangeAuthors(const pf::AttributedString* text)
{
    auto authors = pf::MutableArray::create();
    // A null text gives an empty array, not a null one.
    if (!text)
        return authors;
    for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
        text->enumerateAttributeInRangeOptionsUsingBlock(key, pf::makeRange(0, text->length()), 0,
                                                         [&](pf::Object* value, pf::Range, bool*) {
                                                             auto* change = pf::as<VXCharacterInsertionDeletion>(value);
                                                             VXChangeAuthor* author = change ? change->author() : nullptr;
                                                             // Insertions by A and B followed by deletions by B
                                                             // and C give A, B, C, since the second pass finds B
                                                             // already there.
                                                             if (author && !authors->containsObject(author))
                                                                 authors->addObject(pf::Ref<pf::Object>(author));
                                                         });
    return authors;
}
