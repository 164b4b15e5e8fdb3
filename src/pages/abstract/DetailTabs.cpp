#include "pages/abstract/DetailTabs.h"

#include "components/IconPainter.h"
#include "components/LanguageFollower.h"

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
    LanguageFollower::onChange(bar, [bar, tabs] {
        for (int i = 0; i < int(tabs.size()) && i < bar->count(); ++i)
            bar->setTabText(i, translate(tabs[i].second));
    });
    return bar;
}

} // namespace halix::ui
