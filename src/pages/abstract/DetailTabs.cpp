#include "pages/abstract/DetailTabs.h"

#include "components/IconPainter.h"

#include <QTabBar>

namespace halix::ui {

QTabBar* makeDetailTabs(QWidget* parent, const QList<std::pair<Icon, QString>>& tabs)
{
    auto* bar = new QTabBar(parent);
    bar->setObjectName(QStringLiteral("detailTabs"));
    bar->setExpanding(true);
    bar->setDrawBase(false);
    bar->setFixedHeight(48);
    bar->setIconSize({16, 16});
    for (const auto& [icon, key] : tabs)
        bar->addTab(tintedIcon(icon, color(colors::primary), {16, 16}), translate(key));
    return bar;
}

} // namespace halix::ui
