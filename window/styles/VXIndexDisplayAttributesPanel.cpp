#include "window/styles/VXIndexDisplayAttributesPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXStaticTextView.h"

#include "structure-operations/conversions/VXIndexGenerator.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "structures/objects/VXInlineDate.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/soup/VXSoup.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"

#include <initializer_list>

namespace {

const QString kGroupOn = QStringLiteral("index-group-on");
const QString kGroupSeparateLine = QStringLiteral("index-group-heading-on-separate-line");
const QString kLayoutType = QStringLiteral("index-layout-type");
const QString kIndentMajor = QStringLiteral("index-layout-indent-major-records");
const QString kRunInFromLevel = QStringLiteral("index-layout-run-in-from-level");
const QString kAbbreviation = QStringLiteral("index-locator-range-abbreviation-type");
const QString kLocatorSeparator = QStringLiteral("index-locator-separator");
const QString kRangeSeparator = QStringLiteral("index-locator-range-separator");
const QString kCapitalizeMain = QStringLiteral("index-xref-from-main-capitalize");
const QString kCapitalizeSub = QStringLiteral("index-xref-from-sub-capitalize");

constexpr double kPreviewX = 330;
constexpr double kPreviewWidth = VXIndexDisplayAttributesPanel::kWidth - kPreviewX - 10;

pf::Ref<pf::AttributedString> sampleName(const QString& text)
{
    return pf::AttributedString::create(
        stringByAppendingEOT(text),
        pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
             {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}}));
}

pf::Ref<VXIndexLocator> samplePage(int64_t page, uint64_t count, int32_t mark)
{
    return VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        0, page, count, 0, 0, QString(), QString(), QStringLiteral("sample-%1").arg(mark));
}

} // namespace

// The sample: records with manual locators, sub-records, a record with a
// page range and a page, and one that refers to another.
pf::Ref<pf::AttributedString> VXIndexPreviewText(const pf::Dictionary* attributes, VXParagraphDirection* direction)
{
    pf::Ref<VXSoup> soup = VXSoup::create();
    pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup.get(), sampleName(VXLocalizedString("Index")).get(),
                                                                             attributes);
    auto locators = pf::MutableDictionary::create();
    const auto add = [&](VXIndexRecordContainer* parent, const QString& name, std::initializer_list<const char*> manual) {
        pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(soup.get());
        record->setName(sampleName(name).get());
        parent->addRecord(record.get());
        auto list = pf::MutableArray::create();
        for (const char* content : manual)
            list->addObject(VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(0), QString::fromLatin1(content)));
        if (list->count() > 0)
            record->setManualLocators(list.get());
        return record;
    };
    pf::Ref<VXIndexRecord> fruit = add(index.get(), VXLocalizedString("Fruit"), {});
    add(fruit.get(), VXLocalizedString("apple"), {"3"});
    add(fruit.get(), VXLocalizedString("pear"), {"5"});
    add(index.get(), VXLocalizedString("Fig"), {"12"});
    add(index.get(), VXLocalizedString("Banana"), {"8"});
    pf::Ref<VXIndexRecord> plum = add(index.get(), VXLocalizedString("Plum"), {});
    locators->setObjectForKey(pf::Array::withObjects({samplePage(101, 7, 1), samplePage(110, 0, 2)}), plum->soupKey());

    auto generator = VXIndexGenerator::create();
    generator->setIndex(index);
    generator->setLocatorsMap(locators);
    generator->setBaseParagraphDirection(direction ? direction : VXParagraphDirection::leftToRight());
    return generator->generateIndex();
}

QStringList VXIndexPreviewLines(const pf::AttributedString* text)
{
    QStringList lines;
    QString line;
    const QString characters = text ? text->string() : QString();
    const auto flush = [&] {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        line.clear();
    };
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        const char16_t u = c.unicode();
        // A locator stands as one object character per character it shows.
        if (u == VXLiveLocatorCharacter) {
            pf::Range run;
            if (auto* locator = pf::as<VXLiveLocator>(text->attributeAtIndexLongestEffectiveRangeInRange(
                    xml_live_locator, uint64_t(i), &run, pf::makeRange(0, text->length())))) {
                const qsizetype at = i - qsizetype(run.location);
                if (at >= 0 && at < locator->displayText().size())
                    line += locator->displayText()[at];
            }
        } else if (u == 0x0D || u == 0x0A || u == 0x2029 || u == 0x2028)
            flush();
        else if (u >= 0x20 && !(u >= 0xF000 && u <= 0xF8FF) && u != 0x200E && u != 0x200F)
            line += c;
        else if (u == 0x09)
            line += QLatin1Char(' ');
    }
    flush();
    return lines;
}

VXIndexDisplayAttributesPanel::VXIndexDisplayAttributesPanel(VXIndexDisplayAttributesPanelOwner* owner) : owner_(owner) {}

VXIndexDisplayAttributesPanel::~VXIndexDisplayAttributesPanel() = default;

std::unique_ptr<pf::ui::View> VXIndexDisplayAttributesPanel::makeView()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kWidth - x - w : x, y, w, h); };
    auto root = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, kWidth, kHeight));
    const auto label = [&](double y, const char* text, bool bold = false) {
        root->addSubview(std::make_unique<VXLabelView>(place(10, y, 300, 18), VXLocalizedString(text), 12, bold));
    };
    const auto checkbox = [&](double x, double y, const char* title, bool radio = false) {
        auto made = std::make_unique<VXCheckboxButton>(place(x, y, 310 - x, 22), VXLocalizedString(title));
        made->setRadio(radio);
        made->setAccessibleName(VXLocalizedString(title));
        return static_cast<VXCheckboxButton*>(root->addSubview(std::move(made)));
    };
    const auto field = [&](double y, const char* title, const QString& key) {
        root->addSubview(std::make_unique<VXLabelView>(place(20, y + 2, 140, 18), VXLocalizedString(title), 12, false));
        auto* made = static_cast<pf::ui::TextField*>(root->addSubview(std::make_unique<pf::ui::TextField>(place(170, y, 60, 22))));
        made->setAccessibleName(VXLocalizedString(title));
        made->textDidChange = [this, made, key] {
            blockAdjusting();
            setString(key, made->stringValue());
            unblockAdjusting();
        };
        return made;
    };

    label(278, "Grouping", true);
    group_ = checkbox(20, 254, "Group by initial letter");
    group_->setAction([this](VXBlockBasedButton&) { setFlag(kGroupOn, !flag(kGroupOn)); });
    separateLine_ = checkbox(20, 232, "Group heading on a line of its own");
    separateLine_->setAction([this](VXBlockBasedButton&) { setFlag(kGroupSeparateLine, !flag(kGroupSeparateLine)); });

    label(206, "Sub-records", true);
    indented_ = checkbox(20, 182, "Indented", true);
    indented_->setAction([this](VXBlockBasedButton&) {
        owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(0)), kLayoutType);
    });
    runIn_ = checkbox(100, 182, "Run-in", true);
    runIn_->setAction([this](VXBlockBasedButton&) {
        owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1)), kLayoutType);
    });
    // The two choices and the level side by side.
    indented_->setFrame(place(20, 182, 78, 22));
    runIn_->setFrame(place(100, 182, 78, 22));
    // Level n + 1 and below run in; 0 runs in the records of a group too.
    runInFromLevel_ = static_cast<pf::ui::PopUpButton*>(root->addSubview(std::make_unique<pf::ui::PopUpButton>(place(180, 181, 130, 24))));
    runInFromLevel_->setAccessibleName(VXLocalizedString("Run in from level"));
    for (int32_t level = 0; level <= 9; ++level)
        runInFromLevel_->menu().addItemWithTitle(level == 0 ? VXLocalizedString("All levels") : VXLocalizedStringWithFormat("From level %@", QString::number(level + 1)));
    runInFromLevel_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 9)
            owner_->setIndexDisplayAttributeForKey(pf::num(chosen), kRunInFromLevel);
    };
    indentMajor_ = checkbox(20, 160, "Indent run-in records below the first");
    indentMajor_->setAction([this](VXBlockBasedButton&) { setFlag(kIndentMajor, !flag(kIndentMajor)); });

    label(134, "Page locators", true);
    root->addSubview(std::make_unique<VXLabelView>(place(20, 112, 140, 18), VXLocalizedString("Page ranges:"), 12, false));
    abbreviation_ = static_cast<pf::ui::PopUpButton*>(root->addSubview(std::make_unique<pf::ui::PopUpButton>(place(170, 108, 140, 24))));
    abbreviation_->setAccessibleName(VXLocalizedString("Page ranges"));
    for (int32_t type = 0; type <= 3; ++type)
        abbreviation_->menu().addItemWithTitle(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(type)->stringDescription());
    abbreviation_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 3)
            owner_->setIndexDisplayAttributeForKey(
                pf::Ref<pf::Object>(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(chosen)), kAbbreviation);
    };
    separator_ = field(82, "Between locators:", kLocatorSeparator);
    rangeSeparator_ = field(56, "Within a range:", kRangeSeparator);

    label(32, "Cross-references", true);
    capitalizeMain_ = checkbox(20, 8, "Capitalize after a record");
    capitalizeMain_->setAction([this](VXBlockBasedButton&) { setFlag(kCapitalizeMain, !flag(kCapitalizeMain)); });
    capitalizeSub_ = checkbox(190, 8, "After a sub-record");
    capitalizeSub_->setAction([this](VXBlockBasedButton&) { setFlag(kCapitalizeSub, !flag(kCapitalizeSub)); });

    auto* scroll = static_cast<pf::ui::ScrollView*>(root->addSubview(std::make_unique<pf::ui::ScrollView>(place(kPreviewX, 8, kPreviewWidth, kHeight - 16))));
    preview_ = static_cast<VXStaticTextView*>(scroll->setDocumentView(std::make_unique<VXStaticTextView>(pf::makeRect(0, 0, kPreviewWidth, kHeight - 16))));
    preview_->observeEnclosingScrollView();
    adjust();
    return root;
}

bool VXIndexDisplayAttributesPanel::flag(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    auto* value = pf::as<VXEnum>(held.get());
    return value && value->value() != 0;
}

int32_t VXIndexDisplayAttributesPanel::enumValue(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    auto* value = pf::as<VXEnum>(held.get());
    return value ? value->value() : 0;
}

QString VXIndexDisplayAttributesPanel::string(const QString& key)
{
    return pf::stringValue(owner_->indexDisplayAttributeForKey(key).get());
}

void VXIndexDisplayAttributesPanel::setFlag(const QString& key, bool on)
{
    owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no()), key);
}

void VXIndexDisplayAttributesPanel::setString(const QString& key, const QString& text)
{
    owner_->setIndexDisplayAttributeForKey(pf::str(text), key);
}

void VXIndexDisplayAttributesPanel::adjust()
{
    if (!group_)
        return;
    if (adjustmentBlock_ <= 0) {
        const bool grouped = flag(kGroupOn);
        group_->setOn(grouped);
        separateLine_->setOn(flag(kGroupSeparateLine));
        separateLine_->setEnabled(grouped);
        const bool runIn = enumValue(kLayoutType) == 1;
        indented_->setOn(!runIn);
        runIn_->setOn(runIn);
        const int64_t from = pf::integerValue(owner_->indexDisplayAttributeForKey(kRunInFromLevel).get());
        runInFromLevel_->selectItemAtIndex(from >= 0 && from <= 9 ? int(from) : 0);
        runInFromLevel_->setEnabled(runIn);
        indentMajor_->setOn(flag(kIndentMajor));
        indentMajor_->setEnabled(runIn);
        abbreviation_->selectItemAtIndex(enumValue(kAbbreviation));
        separator_->setStringValue(string(kLocatorSeparator));
        rangeSeparator_->setStringValue(string(kRangeSeparator));
        capitalizeMain_->setOn(flag(kCapitalizeMain));
        capitalizeSub_->setOn(flag(kCapitalizeSub));
    }
    reloadPreview();
}

void VXIndexDisplayAttributesPanel::reloadPreview()
{
    pf::Ref<pf::Dictionary> attributes = owner_->allIndexDisplayAttributes();
    previewText_ = VXIndexPreviewText(attributes.get(), owner_->baseDirectionForIndexDisplayAttributes());
    previewLines_ = VXIndexPreviewLines(previewText_.get());
    if (preview_) {
        preview_->setTarsinAttributedString(previewText_.get());
        // What a screen reader reads of it: the lines as they show.
        preview_->setAccessibleName(previewLines_.join(QStringLiteral(" | ")));
    }
}
