#pragma once

#include "components/Kit.h"

#include <QList>
#include <QString>

#include <utility>

class QTabBar;
class QWidget;

namespace halix::ui {

// The tab bar above a detail panel: one expanding tab per (icon, title key), 48 px high,
// styled by the application style sheet as "detailTabs".
QTabBar* makeDetailTabs(QWidget* parent, const QList<std::pair<Icon, QString>>& tabs);

// The widest text a tab shows; a longer one is cut with "…" and whole in the tab's tooltip.
inline constexpr int kTabTextWidth = 400;
// Sets the text of tab `index`, as the tab shows it.
void setTabLabel(QTabBar* bar, int index, const QString& text);

} // namespace halix::ui
