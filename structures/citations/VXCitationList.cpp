/*
 * Flattens citations into single references by splitting each temporary citation at its
 * semicolons. One function collects a text's citation runs in order; the list's constructor takes
 * citations and stores each one's index in its items, so an item leads back to its run only while
 * both lists keep the same order. The alphabetical form reduces members to a canonical text, drops
 * repeats and sorts; the other keeps every member and notes its place in the group.
 */
#include "structures/citations/VXCitationList.h"

#include "structures/citations/VXCitationStrings.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include <QCollator>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// The record named after "#" in a member ("Smith, 2001 #smith2001@45"):
// a record number or a library key, up to white space or "@".
QString recordNamedInMember(const QString& member)
{
    const qsizetype hash = member.indexOf(QLatin1Char('#'));
    // No "#" and a "#" with nothing after it both end in an empty result, which means no record.
    if (hash < 0)
        return QString();
    qsizetype end = hash + 1;
    while (end < member.size() && !member.at(end).isSpace() && member.at(end) != QLatin1Char('@'))
        ++end;
    return member.mid(hash + 1, end - hash - 1);
}

QStringList recordIDsMatching(const VXExternalCitation* citation, qsizetype members)
{
    // IDs are paired with members by position, so they count only when the numbers agree. Three
    // members with "12;15" leave open which one lacks its ID, so all are dropped and later lookups
    // give empty strings.
    const QString joined = citation->recordIDs();
    QStringList ids = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(';'));
    return ids.size() == members ? ids : QStringList();
}

// The desktop's order of names: letters without regard to case, numbers by
// their value ("Item 2" before "Item 10").
int compareAsNames(const QCollator& collator, const QString& a, const QString& b)
{
    // Both names are walked in step, one stretch of digits or of other characters at a time, until
    // two stretches differ.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit(), digitB = b.at(j).isDigit();
        qsizetype endA = i, endB = j;
        while (endA < a.size() && a.at(endA).isDigit() == digitA)
            ++endA;
        while (endB < b.size() && b.at(endB).isDigit() == digitB)
            ++endB;
        int order = 0;
        if (digitA && digitB) {
            QStringView numberA = QStringView(a).mid(i, endA - i), numberB = QStringView(b).mid(j, endB - j);
            // Leading zeros go but one digit stays, so "007" equals "7" and "0" remains "0".
            while (numberA.size() > 1 && numberA.front() == QLatin1Char('0'))
                numberA = numberA.mid(1);
            while (numberB.size() > 1 && numberB.front() == QLatin1Char('0'))
                numberB = numberB.mid(1);
            // With the zeros gone the longer number is the larger, so 10 follows 2 without any
            // conversion that could overflow.
            order = numberA.size() != numberB.size() ? (numberA.size() < numberB.size() ? -1 : 1)
                                                     : numberA.compare(numberB);
        } else {
            order = collator.compare(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j));
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    // All shared stretches were equal, so the name with text left over comes later: "Vol2" against
    // "Vol2b" gives 0 - 1 = -1.
    return (a.size() - i > 0) - (b.size() - j > 0);
}

} // namespace

QString VXCitationListItem::presentationString() const { return stringByStrippingCitationForDisplay(tempCitation, false); }

VXCitationList::VXCitationList(const std::vector<const VXExternalCitation*>& citations, bool sortAlphabetically)
    : alphabetical_(sortAlphabetically)
{
    QSet<QString> taken;
    for (size_t k = 0; k < citations.size(); ++k) {
        const VXExternalCitation* citation = citations[k];
        // A skipped citation still uses up its k, which keeps mapLocation an index into the
        // caller's vector.
        if (!citation || !citation->tempCitation())
            continue;
        if (sortAlphabetically) {
            // Each member in its canonical form, without what follows its
            // "@" (pages, a chapter): the same reference is one item.
            QStringList members;
            for (const QString& part : citation->tempCitation()->string().split(QLatin1Char(';')))
                members.append(stringByStrippingCitationToCanonical(stripCitationExtras(part)).trimmed());
            const QStringList ids = recordIDsMatching(citation, members.size());
            for (qsizetype i = 0; i < members.size(); ++i) {
                const QString& member = members.at(i);
                // Empty members are passed over here and not at the split, so that i still matches
                // the IDs and the raw parts. For a repeated reference the first citation supplies
                // the item's ID and index.
                if (member.isEmpty() || taken.contains(member))
                    continue;
                taken.insert(member);
                QString id = ids.value(i).trimmed();
                if (id.isEmpty())
                    id = recordNamedInMember(citation->tempCitation()->string().split(QLatin1Char(';')).value(i));
                items_.push_back({member, id, uint64_t(k), 0});
            }
            continue;
        }
        const QStringList members = citation->tempCitation()->string().split(QLatin1Char(';'));
        const QStringList ids = recordIDsMatching(citation, members.size());
        for (qsizetype i = 0; i < members.size(); ++i) {
            // One member gives 0, two give 1 and 3, three give 1, 2 and 3. Empty members count
            // here, so "A;" is a group of two.
            const int32_t position = members.size() == 1 ? 0 : i == 0 ? 1 : i + 1 == members.size() ? 3 : 2;
            items_.push_back({members.at(i).trimmed(), ids.value(i).trimmed(), uint64_t(k), position});
        }
    }
    if (sortAlphabetically) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Members differing only in case are separate items but compare equal; the stable sort
        // leaves them in text order.
        std::stable_sort(items_.begin(), items_.end(), [&collator](const VXCitationListItem& a, const VXCitationListItem& b) {
            return compareAsNames(collator, a.tempCitation, b.tempCitation) < 0;
        });
    }
}

std::vector<VXTextCitation> VXCitationsOfText(const pf::AttributedString* text)
{
    std::vector<VXTextCitation> found;
    const uint64_t length = text ? text->length() : 0;
    for (uint64_t i = 0; i < length;) {
        pf::Range run;
        auto* citation = pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, i, &run));
        if (citation)
            found.push_back({pf::Ref<VXExternalCitation>(citation), run});
        // Jumps to the end of the run, but by at least one character, so the loop ends even on an
        // empty run.
        i = std::max(i + 1, pf::maxRange(run));
    }
    return found;
}
