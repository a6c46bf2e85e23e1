#pragma once
// What one document package may expand to, all its parts together: the files
// a zipped package expands to and the main document that "main.xml.gz"
// expands to share one budget. With a bound for each part alone, a small
// hostile package could take the sum of them (a zip of a large image beside
// a main document that inflates to the bound).

#include <QString>

#include <cstdint>

inline constexpr uint64_t VXDefaultPackageExpansionBudget = uint64_t(1) << 30;

// The budget in force: the default, unless a test set a smaller one.
uint64_t VXPackageExpansionBudget();

// The budget in words for messages ("1 GB", "64 KB").
QString VXPackageExpansionBudgetDescription();

// Sets the budget while it lives, so that tests can try the bound with
// kilobytes instead of gigabytes. Not for use from several threads at once.
class VXScopedPackageExpansionBudget {
public:
    explicit VXScopedPackageExpansionBudget(uint64_t budget);
    ~VXScopedPackageExpansionBudget();
    VXScopedPackageExpansionBudget(const VXScopedPackageExpansionBudget&) = delete;
    VXScopedPackageExpansionBudget& operator=(const VXScopedPackageExpansionBudget&) = delete;

private:
    uint64_t previous_;
};
