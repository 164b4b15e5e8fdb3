#pragma once

#include "components/Kit.h"

#include <QWidget>

namespace halix::ui {

class IconButton;
class OrvoForm;

// Tab headers and tab contents.
namespace TabUtils {
// A header 43 high: the icon (16, light grey) and 8 to its right the text as given.
QWidget* getTab(const Icon& icon, const QString& text, QWidget* parent = nullptr);
// The children in a vertically scrolling form, spread evenly along each row.
QWidget* getTabContent(const QList<QWidget*>& children, QWidget* parent = nullptr);
} // namespace TabUtils

// The rounded icon button of the menu footer; it emits `tapped`.
namespace ButtonUtils {
IconButton* generateIconButton(const Icon& icon, const QString& labelKey, QWidget* parent = nullptr);
} // namespace ButtonUtils

// The child with the version banner at its bottom end.
namespace BannerUtils {
QString bannerText();
QWidget* getWithBanner(QWidget* child, QWidget* parent = nullptr);
} // namespace BannerUtils

} // namespace halix::ui
