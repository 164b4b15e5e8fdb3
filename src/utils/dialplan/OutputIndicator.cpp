/*
 * Builds ready-made output badges as plain values. The true and false badges go through one helper
 * that scales the measures of an icon badge, and differ only in icon and fill. The digit badge
 * keeps the struct's default measures apart from its text size.
 */
#include "utils/dialplan/OutputIndicator.h"

namespace halix {

namespace {
OutputIndicator trueFalse(ModuleIcon icon, QRgb fill, std::optional<double> size, double multiplier,
                          std::optional<double> borderWidth)
{
    OutputIndicator out;
    out.childKind = OutputIndicator::ChildKind::Icon;
    out.icon = icon;
    out.childSize = 16 * multiplier;
    out.borderWidth = borderWidth.value_or(multiplier);
    out.fillColor = fill;
    // An explicit size changes the box alone, as the other measures still follow the multiplier:
    // 1.5 gives a box of 36, an icon of 24.
    out.size = size.value_or(24 * multiplier);
    out.inset = 4 * multiplier;
    out.cornerRadius = 5 * multiplier;
    return out;
}
} // namespace

OutputIndicator OutputIndicator::OnTrue(std::optional<double> size, double multiplier,
                                        std::optional<double> borderWidth)
{
    return trueFalse(ModuleIcons::check, ModuleColors::kPositive, size, multiplier, borderWidth);
}

OutputIndicator OutputIndicator::OnFalse(std::optional<double> size, double multiplier,
                                         std::optional<double> borderWidth)
{
    return trueFalse(ModuleIcons::delete_, ModuleColors::kNegative, size, multiplier, borderWidth);
}

OutputIndicator OutputIndicator::Digit(const QString& text)
{
    OutputIndicator out;
    out.childKind = ChildKind::Text;
    out.text = text;
    out.childSize = 11.2;
    out.childBold = true;
    out.fillColor = ModuleColors::kSmartRai;
    return out;
}

} // namespace halix
