/*
 * Keeps one process-wide atomic byte budget, which readers load and a scoped object swaps out and
 * later puts back, and words it for messages.
 */
#include "foundation/codec/VXPackageExpansionBudget.h"

#include <atomic>

namespace {
std::atomic<uint64_t> budget{VXDefaultPackageExpansionBudget};
}

uint64_t VXPackageExpansionBudget()
{
    return budget.load(std::memory_order_relaxed);
}

QString VXPackageExpansionBudgetDescription()
{
    const uint64_t bytes = VXPackageExpansionBudget();
    constexpr uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    // Gigabytes are named for exact multiples alone, so 1.5 GB reads "1536 MB". The smaller units
    // round down: 1536 bytes give "1 KB".
    if (bytes >= GB && bytes % GB == 0)
        return QStringLiteral("%1 GB").arg(bytes / GB);
    if (bytes >= MB)
        return QStringLiteral("%1 MB").arg(bytes / MB);
    if (bytes >= KB)
        return QStringLiteral("%1 KB").arg(bytes / KB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

VXScopedPackageExpansionBudget::VXScopedPackageExpansionBudget(uint64_t newBudget)
    : previous_(budget.exchange(newBudget))
{
}

VXScopedPackageExpansionBudget::~VXScopedPackageExpansionBudget()
{
    budget.store(previous_);
}
