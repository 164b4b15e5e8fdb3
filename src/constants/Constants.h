#pragma once

#include <QString>

namespace halix {

// The SIP address shown on the site home page: "https://sip." + domain.
QString kSipUrl(const QString& domain);

// The console has no phone or tablet layout: every control takes its desktop branch.
inline constexpr bool isVerticalMobile()
{
    return false;
}
inline constexpr bool isHorizontalMobile()
{
    return false;
}

// Driver names, compared exactly.
bool isSoftphone(const QString& driverName);
bool isComUnififee(const QString& driverName);

} // namespace halix
