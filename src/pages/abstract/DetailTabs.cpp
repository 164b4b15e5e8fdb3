/*
 * Builds a detail panel's tab bar from icons and translation keys, fits the titles to a fixed
 * width, and rewrites them in place when the language changes.
 */
#include "pages/abstract/DetailTabs.h"

#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"

#include <QFontMetricsF>
#include <QTabBar>

namespace halix::ui {

void setTabLabel(QTabBar* bar, int index, const QString& text)
{
    const QString shown = shownText(text, QFontMetricsF(bar->font()), kTabTextWidth);
    bar->setTabText(index, shown);
    bar->setTabToolTip(index, shown == text ? QString() : tooltipText(text));
}

QTabBar* makeDetailTabs(QWidget* parent, const QList<std::pair<Icon, QString>>& tabs)
{
    auto* bar = new QTabBar(parent);
    bar->setObjectName(QStringLiteral("detailTabs"));
    bar->setExpanding(true);
    bar->setDrawBase(false);
    bar->setFixedHeight(48);
    bar->setIconSize({16, 16});
    // addTab() runs first, as an argument, and returns the index that setTabLabel() then fills.
    for (const auto& [icon, key] : tabs)
        setTabLabel(bar, bar->addTab(tintedIcon(icon, color(colors::primary), {16, 16}), QString()), translate(key));
    LanguageFollower::onChange(bar, [bar, tabs] {
        // Stops at the shorter of the two, so a bar with fewer tabs than keys is never indexed
        // past its end.
        for (int i = 0; i < int(tabs.size()) && i < bar->count(); ++i)
            setTabLabel(bar, i, translate(tabs[i].second));
    });
    return bar;
}

} // namespace halix::ui
