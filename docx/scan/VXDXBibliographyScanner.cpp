/*
 * Holds the parts it works on as bytes in one map keyed by part path, so each step reads what the
 * step before left there and the source file stays as it was. open fills the map with the main
 * text and the notes and comes first, since the citation steps and the language lookup go by the
 * paths it finds. unscan rewrites those bytes, listCitations numbers what they contain, and scan
 * uses that numbering to bring each formatted citation to its part and position. Custom properties
 * pass through the same map. writeToFile then adds the untouched parts from the source and writes
 * everything to another path.
 */
#include "docx/scan/VXDXBibliographyScanner.h"

#include "docx/scan/VXDXBSXMLNode.h"

#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/zip/VXZipAccessor.h"
#include "foundation/zip/VXZipWriter.h"

#include "pf/WholeFileWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// The place for a part made here; one the package already has is found through its relationship
// and may lie elsewhere.
const QString kDXBSCustomPropertiesPath = QStringLiteral("docProps/custom.xml");
const QString kCustomPropertiesNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/custom-properties");
const QString kVariantTypesNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");

// The pid must be free in the part, so the caller picks it: 2 in a new part, one above the highest
// in an existing one. customProperty reads the value back from the vt:lpwstr child, so another
// value type here would not be found again.
std::unique_ptr<VXDXBSNode> customPropertyElement(const QString& name, const QString& value, uint64_t pid)
{
    auto property = VXDXBSNode::element(QStringLiteral("property"), {{QStringLiteral("fmtid"), kDXBSUserDefinedPropertyFormat},
                                                                    {QStringLiteral("pid"), QString::number(pid)},
                                                                    {QStringLiteral("name"), VXDXBSTextForXML(name)}});
    property->append(VXDXBSNode::element(QStringLiteral("vt:lpwstr")))->append(VXDXBSNode::textNode(VXDXBSTextForXML(value)));
    return property;
}

} // namespace

// package_ is built from the member documentPath_, since the parameter has been moved from by
// then. This holds because documentPath_ is declared before package_ in the class.
VXDXBibliographyScanner::VXDXBibliographyScanner(QString documentPath, VXDXBSScanOptions options)
    : documentPath_(std::move(documentPath)), options_(std::move(options)),
      package_(VXDXIPackageAccessor::initWithPackagePath(documentPath_))
{
}

// Finds a part by its relationship. The main document and the custom properties hang from the
// package root (an empty source), the others from the main part, so mainPath_ must be set before
// notes or styles are asked for.
std::optional<QString> VXDXBibliographyScanner::partPath(const QString& relationship)
{
    // package_ still reads the source file, which has no relationship to a part made here. Without
    // this a property just set could not be read back, and a second one would start another new
    // part.
    if (relationship == kDXBSCustomPropertiesRelationship && !customPropertiesPath_.isEmpty())
        return customPropertiesPath_;
    const QString source = relationship == dxrel::kOfficeDocument || relationship == kDXBSCustomPropertiesRelationship
                               ? QString()
                               : mainPath_;
    pf::Ref<pf::Error> error;
    bool external = false;
    std::optional<QString> path = package_->partPathForRelationshipOf(source, relationship, QString(), &error, &external);
    // A target outside the package counts as no part at all: for the main document open then
    // fails, for notes they are taken as absent.
    if (!path || external)
        return std::nullopt;
    return path;
}

// Held bytes win over the package's, so a changed part is seen changed. A part read here is kept
// for next time; a failed read is not remembered and is tried again on the next call.
std::optional<QByteArray> VXDXBibliographyScanner::dataForPath(const QString& path)
{
    if (auto it = held_.constFind(path); it != held_.constEnd())
        return *it;
    pf::Ref<pf::Error> error;
    std::optional<QByteArray> data = package_->partDataAtPath(path, &error);
    if (data)
        held_.insert(path, *data);
    return data;
}

// Only the main part is required; a missing footnotes or endnotes relationship leaves an empty
// path, which later loops skip. A note part that is named but cannot be read does fail. The bytes
// come straight from the package, so a second call would replace held changes to these parts.
bool VXDXBibliographyScanner::open(QString* reason)
{
    const QString name = QFileInfo(documentPath_).fileName();
    const std::optional<QString> main = partPath(dxrel::kOfficeDocument);
    if (!main) {
        *reason = QStringLiteral("“%1” is not a Word document (it has no main document part).").arg(name);
        return false;
    }
    // Must come before the two lookups below, which resolve their relationships from this path.
    mainPath_ = *main;
    footnotesPath_ = partPath(dxrel::kFootnotes).value_or(QString());
    endnotesPath_ = partPath(dxrel::kEndnotes).value_or(QString());
    for (const QString& path : {mainPath_, footnotesPath_, endnotesPath_}) {
        if (path.isEmpty())
            continue;
        pf::Ref<pf::Error> error;
        std::optional<QByteArray> data = package_->partDataAtPath(path, &error);
        if (!data) {
            *reason = QStringLiteral("“%1” cannot be read: %2.")
                          .arg(name, error ? error->localizedDescription() : QStringLiteral("%1 is missing").arg(path));
            return false;
        }
        held_.insert(path, *data);
    }
    return true;
}

// Each part is replaced as soon as it is converted. If the endnotes fail, the main text is already
// changed in memory, so after a false result the scanner should not be written out.
bool VXDXBibliographyScanner::unscan(QString* reason)
{
    for (const QString& path : {mainPath_, footnotesPath_, endnotesPath_}) {
        if (path.isEmpty())
            continue;
        QString why;
        std::optional<QByteArray> data = VXDXBSPartScanner::unscan(held_.value(path), &why);
        if (!data) {
            *reason = QStringLiteral("%1 cannot be read: %2.").arg(path, why);
            return false;
        }
        held_.insert(path, *data);
    }
    // The list described the bytes before this step, so it is dropped; listCitations has to run
    // again before scan.
    citations_.clear();
    breakOffsets_.clear();
    return true;
}

// Lists each part on its own, then walks the main text and puts a note's citations in at its
// reference. With #a, a reference to a footnote holding #b, #c, a section break and #d, the
// numbers are 1, 2, 3, 4 for the break and 5, and breakOffsets_ becomes {4, 6}.
bool VXDXBibliographyScanner::listCitations(QString* reason)
{
    std::vector<VXDXBSItem> main, footnotes, endnotes;
    const struct {
        const QString& path;
        int32_t parent;
        std::vector<VXDXBSItem>* items;
    } parts[] = {{mainPath_, VXDXBSInMainText, &main},
                 {footnotesPath_, VXDXBSInFootnotes, &footnotes},
                 {endnotesPath_, VXDXBSInEndnotes, &endnotes}};
    for (const auto& part : parts) {
        if (part.path.isEmpty())
            continue;
        QString why;
        if (!VXDXBSPartScanner::listItems(held_.value(part.path), part.parent, options_, part.items, &why)) {
            *reason = QStringLiteral("%1 cannot be read: %2.").arg(part.path, why);
            return false;
        }
    }
    // A note's citations stand at its reference; notes nobody refers to
    // are not listed.
    std::vector<VXDXBSItem> merged;
    for (const VXDXBSItem& item : main) {
        if (item.type == VXDXBSItem::Citation || item.type == VXDXBSItem::SectionBreak) {
            merged.push_back(item);
            continue;
        }
        // What is neither citation nor break is treated as a note reference. The ID is looked up
        // within its own kind, as a footnote 2 and an endnote 2 are different notes.
        const std::vector<VXDXBSItem>& notes = item.type == VXDXBSItem::FootnoteReference ? footnotes : endnotes;
        for (const VXDXBSItem& note : notes)
            if (note.type == VXDXBSItem::Citation && note.noteID == item.noteID)
                merged.push_back(note);
    }
    citations_.clear();
    breakOffsets_.clear();
    // Citations and breaks share one counter, so no two have the same number and breakOffsets_
    // comes out ascending, which the binary search in sectionOfEachCitation needs.
    uint64_t counter = 1;
    for (VXDXBSItem& item : merged) {
        if (item.type == VXDXBSItem::Citation) {
            item.referenceOffset = counter;
            citations_.push_back(item);
        } else {
            breakOffsets_.push_back(counter);
        }
        ++counter;
    }
    // Closes the last section with a number above every citation. A document without breaks or
    // citations gets {1}.
    breakOffsets_.push_back(counter);
    return true;
}

// The section is the index of the first break above the citation's number. With breaks {4, 6},
// citations 1, 2 and 3 fall in section 0 and citation 5 in section 1.
QList<int> VXDXBibliographyScanner::sectionOfEachCitation() const
{
    QList<int> sections;
    for (const VXDXBSItem& item : citations_)
        sections.append(int(std::upper_bound(breakOffsets_.begin(), breakOffsets_.end(), item.referenceOffset) -
                            breakOffsets_.begin()));
    return sections;
}

// Sorts the formatted citations, which come in reading order, back into the parts they belong to
// and embeds them part by part. Parts done before a failure stay changed in memory.
bool VXDXBibliographyScanner::scan(const QStringList& finalCitations, const QList<QByteArray>& sectionBibliographiesRTF,
                                   const QByteArray& masterBibliographyRTF, char16_t bracketCharacter, bool superscript,
                                   QString* reason)
{
    // The same index is used below for both lists, so unequal counts would pair citations wrongly
    // or read past the end.
    if (size_t(finalCitations.size()) != citations_.size()) {
        *reason = QStringLiteral("mismatching number of final (%1) and temp (%2) citations")
                      .arg(finalCitations.size())
                      .arg(citations_.size());
        return false;
    }
    const struct {
        const QString& path;
        int32_t parent;
    } parts[] = {{mainPath_, VXDXBSInMainText}, {footnotesPath_, VXDXBSInFootnotes}, {endnotesPath_, VXDXBSInEndnotes}};
    for (const auto& part : parts) {
        if (part.path.isEmpty())
            continue;
        VXDXBSEmbedding embedding;
        embedding.bracketCharacter = bracketCharacter;
        embedding.superscript = superscript;
        for (size_t i = 0; i < citations_.size(); ++i) {
            const VXDXBSItem& item = citations_[i];
            if (item.parentType != part.parent || item.indexInPart < 0)
                continue;
            // Slots go by the item's index in its part, not by reading order, because notes can be
            // referred to in another order than they are stored. An item with index 1 makes the
            // list two long, and slot 0 stays empty unless an item fills it.
            if (embedding.finalCitations.size() <= size_t(item.indexInPart))
                embedding.finalCitations.resize(size_t(item.indexInPart) + 1);
            embedding.finalCitations[size_t(item.indexInPart)] = finalCitations.at(qsizetype(i));
        }
        // Bibliographies go into the main text alone; the note parts get an embedding without
        // them.
        if (part.parent == VXDXBSInMainText) {
            embedding.masterBibliographyRTF = masterBibliographyRTF;
            embedding.sectionBibliographiesRTF.assign(sectionBibliographiesRTF.begin(), sectionBibliographiesRTF.end());
        }
        QString why;
        std::optional<QByteArray> data = VXDXBSPartScanner::embed(held_.value(part.path), part.parent, options_, embedding, &why);
        if (!data) {
            *reason = QStringLiteral("%1 cannot be read: %2.").arg(part.path, why);
            return false;
        }
        held_.insert(part.path, *data);
    }
    return true;
}

// Looks through held bytes first, so a value set but not yet written is found. Name and format
// must both match: a property of the same name under another format is passed over.
std::optional<QString> VXDXBibliographyScanner::customProperty(const QString& name)
{
    const std::optional<QString> path = partPath(kDXBSCustomPropertiesRelationship);
    if (!path)
        return std::nullopt;
    const std::optional<QByteArray> data = dataForPath(*path);
    std::unique_ptr<VXDXBSNode> root = data ? VXDXBSParseTree(*data) : nullptr;
    if (!root)
        return std::nullopt;
    for (const auto& property : root->children)
        if (property->is("property") && property->attribute("fmtid") == kDXBSUserDefinedPropertyFormat &&
            property->attribute("name") == name) {
            // The first match decides. If its value is of another type, such as vt:i4, the answer
            // is none.
            if (const VXDXBSNode* value = property->child("vt:lpwstr"))
                return value->allText();
            return std::nullopt;
        }
    return std::nullopt;
}

// Follows the styles part down from w:docDefaults to w:lang. The value is trimmed but not checked
// to be a language tag, so the caller may get any text the file has there.
std::optional<QString> VXDXBibliographyScanner::defaultLanguage()
{
    const std::optional<QString> path = partPath(dxrel::kStyles);
    const std::optional<QByteArray> data = path ? dataForPath(*path) : std::nullopt;
    std::unique_ptr<VXDXBSNode> root = data ? VXDXBSParseTree(*data) : nullptr;
    const VXDXBSNode* node = root ? root->child("w:docDefaults") : nullptr;
    // A missing step leaves node null, and the null is carried to the end instead of being
    // followed.
    for (const char* name : {"w:rPrDefault", "w:rPr", "w:lang"})
        node = node ? node->child(name) : nullptr;
    const QString language = node ? node->attribute("w:val").trimmed() : QString();
    if (language.isEmpty())
        return std::nullopt;
    return language;
}

// Changes the held bytes only; writeToFile puts them on disk. A property found is replaced, one
// not found is added, and a package without the part gets a new one.
void VXDXBibliographyScanner::setCustomProperty(const QString& name, const QString& value)
{
    const std::optional<QString> path = partPath(kDXBSCustomPropertiesRelationship);
    const std::optional<QByteArray> data = path ? dataForPath(*path) : std::nullopt;
    std::unique_ptr<VXDXBSNode> root = data ? VXDXBSParseTree(*data) : nullptr;
    if (path && data && root) {
        // Starting at 1 makes 2 the lowest pid given out. With pids 5, 3 and 4 the next is 6; a
        // pid that is no number reads as 0 and does not count.
        uint64_t highest = 1;
        VXDXBSNode* found = nullptr;
        for (const auto& property : root->children) {
            if (!property->is("property"))
                continue;
            highest = std::max<uint64_t>(highest, property->attribute("pid").toULongLong());
            if (!found && property->attribute("fmtid") == kDXBSUserDefinedPropertyFormat && property->attribute("name") == name)
                found = property.get();
        }
        if (found) {
            // The element keeps its pid and place. Clearing the children first also removes a
            // value of another type, which would otherwise stand beside the new text.
            found->children.clear();
            found->append(VXDXBSNode::element(QStringLiteral("vt:lpwstr")))->append(VXDXBSNode::textNode(VXDXBSTextForXML(value)));
        } else {
            root->append(customPropertyElement(name, value, highest + 1));
        }
        setDataForPath(*path, VXDXBSTreeData(*root));
        return;
    }
    if (path && data)
        return;   // a part that does not parse is left as it is
    // A new part, its relationship from the root and its content type.
    auto properties = VXDXBSNode::element(QStringLiteral("Properties"), {{QStringLiteral("xmlns"), kCustomPropertiesNamespace},
                                                                        {QStringLiteral("xmlns:vt"), kVariantTypesNamespace}});
    properties->append(customPropertyElement(name, value, 2));
    setDataForPath(kDXBSCustomPropertiesPath, VXDXBSTreeData(*properties));
    additionalParts_.append(kDXBSCustomPropertiesPath);
    // From here partPath finds the new part, so the next call adds to it: a second property gets
    // pid 3 in the same part.
    customPropertiesPath_ = kDXBSCustomPropertiesPath;
    if (std::optional<QByteArray> rels = dataForPath(VXDXIPackageAccessor::rootRelsPath()))
        if (std::unique_ptr<VXDXBSNode> tree = VXDXBSParseTree(*rels)) {
            QStringList taken;
            for (const auto& c : tree->children)
                if (!c->isText())
                    taken.append(c->attribute("Id"));
            // Takes the lowest free number: with rId1 and rId3 in use it is rId2.
            uint64_t n = 1;
            while (taken.contains(QStringLiteral("rId%1").arg(n)))
                ++n;
            tree->append(VXDXBSNode::element(QStringLiteral("Relationship"), {{QStringLiteral("Id"), QStringLiteral("rId%1").arg(n)},
                                                                             {QStringLiteral("Type"), kDXBSCustomPropertiesRelationship},
                                                                             {QStringLiteral("Target"), kDXBSCustomPropertiesPath}}));
            setDataForPath(VXDXIPackageAccessor::rootRelsPath(), VXDXBSTreeData(*tree));
        }
    if (std::optional<QByteArray> types = dataForPath(VXDXIPackageAccessor::contentTypesPath()))
        if (std::unique_ptr<VXDXBSNode> tree = VXDXBSParseTree(*types)) {
            // Part names in the content types start with a slash, while the paths used as keys
            // here do not.
            tree->append(VXDXBSNode::element(QStringLiteral("Override"),
                                             {{QStringLiteral("PartName"), QLatin1Char('/') + kDXBSCustomPropertiesPath},
                                              {QStringLiteral("ContentType"), VXDXIPackageAccessor::customPropertiesContentType()}}));
            setDataForPath(VXDXIPackageAccessor::contentTypesPath(), VXDXBSTreeData(*tree));
        }
}

bool VXDXBibliographyScanner::writeToFile(const QString& path, pf::Ref<pf::Error>* outError)
{
    const auto fail = [&](const QString& why) {
        pf::setError(outError, pf::Error::make(QStringLiteral("VXDXBibliographyScanner"), 1,
                                               QStringLiteral("“%1” cannot be written: %2.").arg(QFileInfo(path).fileName(), why)));
        return false;
    };
    // Canonical paths also match a link or another spelling of the same file. They are empty for
    // files that do not exist, so the existence check keeps two empty paths from counting as
    // equal.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(documentPath_).canonicalFilePath() && QFileInfo::exists(path))
        return fail(QStringLiteral("it is the file being read"));
    auto listing = VXZipAccessor::initWithZipArchivePath(documentPath_);
    pf::Ref<pf::Error> error;
    std::optional<QStringList> entries = listing->fileList(&error);
    if (!entries)
        return fail(error ? error->localizedDescription() : QStringLiteral("the original cannot be listed"));
    // Puts the content types first and the rest by name, so the order does not depend on how the
    // source archive was laid out.
    std::sort(entries->begin(), entries->end(), [](const QString& a, const QString& b) {
        const bool typesA = a == VXDXIPackageAccessor::contentTypesPath(), typesB = b == VXDXIPackageAccessor::contentTypesPath();
        return typesA != typesB ? typesA : a < b;
    });
    // Everything is read before anything is written: a part over the
    // package's budget fails the copy, not half of it.
    std::vector<std::pair<QString, QByteArray>> written;
    for (const QString& entry : *entries) {
        // Folder entries hold no data and are not carried over.
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        std::optional<QByteArray> data = dataForPath(entry);
        if (!data)
            return fail(QStringLiteral("its part %1 cannot be read").arg(entry));
        written.push_back({entry, *data});
    }
    // A made part whose path the source already lists went in above with its held bytes; adding it
    // again would give the archive two entries of one name.
    for (const QString& entry : additionalParts_)
        if (!entries->contains(entry))
            written.push_back({entry, held_.value(entry)});
    pf::WholeFileWriter file(path);
    pf::Ref<pf::Error> fileError;
    if (!file.open(&fileError))
        return fail(QString::fromLocal8Bit(std::strerror(int(fileError->code()))));
    pf::Ref<VXZipWriter> zip = VXZipWriter::zipWriterWithDestFilePath(file.temporaryPath());
    // A failed add just ends the loop; the status after close tells success from failure for
    // adding and closing alike.
    for (const auto& [name, data] : written)
        if (!zip->addFileDataCompress(name, data, true))
            break;
    zip->close();
    if (zip->status() != VXZipWriter::Closed)
        return fail(zip->error() ? zip->error()->localizedDescription() : QStringLiteral("the archive could not be written"));
    // Comes after close, which writes the archive's directory; until then the temporary file is no
    // complete archive.
    if (!file.commit(&fileError))
        return fail(QString::fromLocal8Bit(std::strerror(int(fileError->code()))));
    return true;
}
