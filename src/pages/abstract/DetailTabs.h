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

} // namespace halix::ui
