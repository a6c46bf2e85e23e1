#include "window/printing/VXStoredPrintChoices.h"

#include "pf/Dictionary.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

namespace {

const QString kPrinterNameKey = QStringLiteral("TarsinPrinterName");
const QString kCopiesKey = QStringLiteral("TarsinCopies");

// Print queues are named in a few dozen characters; a longer name, or one
// holding control characters, was not written by a print dialog.
constexpr qsizetype kLongestPrinterName = 255;
constexpr int kMostCopies = 999;

bool isPrinterName(const QString& name)
{
    return !name.isEmpty() && name.size() <= kLongestPrinterName &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

namespace VXStoredPrintChoices {

void presetJobSettings(const VXPrintSettings* stored, pf::ui::PrintJobSettings* settings)
{
    const pf::Dictionary* attributes = stored ? stored->attributes() : nullptr;
    if (!attributes || !settings)
        return;
    if (auto* name = pf::as<pf::String>(attributes->objectForKey(kPrinterNameKey)); name && isPrinterName(name->value()))
        settings->printerName = name->value();
    if (auto* copies = pf::as<pf::Number>(attributes->objectForKey(kCopiesKey))) {
        const int64_t count = copies->longLongValue();
        if (count >= 1 && count <= kMostCopies)
            settings->copies = int(count);
    }
}

pf::Ref<VXPrintSettings> settingsWithJob(const VXPrintSettings* stored, const pf::ui::PrintJobSettings& job)
{
    const auto choices = [&job](pf::MutableDictionary& into) {
        if (isPrinterName(job.printerName))
            into.setObjectForKey(pf::str(job.printerName), kPrinterNameKey);
        else
            into.removeObjectForKey(kPrinterNameKey);
        into.setObjectForKey(pf::Number::withInt(std::clamp(job.copies, 1, kMostCopies)), kCopiesKey);
    };
    pf::Ref<pf::MutableDictionary> attributes =
        stored && stored->attributes() ? stored->attributes()->mutableCopy() : pf::MutableDictionary::create();
    choices(*attributes);
    // Values of an older document that the writer cannot write would keep
    // the old bytes, and with them the old choices: those values go.
    if (pf::keyedArchiveWithRootObject(attributes.get(), nullptr).isNull()) {
        attributes = pf::MutableDictionary::create();
        choices(*attributes);
    }
    return VXPrintSettings::create(QByteArray(), QByteArray(), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

} // namespace VXStoredPrintChoices
