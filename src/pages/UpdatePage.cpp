/*
 * Lays out a fixed notice for the time of an update: a card on the gradient background with a
 * progress text, an icon and a restart text. It holds no state and starts nothing itself.
 */
#include "pages/UpdatePage.h"

#include "components/IconPainter.h"
#include "components/WidgetUtils.h"
#include "pages/OrientationSizing.h"
#include "pages/PageWidgets.h"

#include <QVBoxLayout>

namespace halix::ui {

namespace {

QLabel* boldCentred(const QString& key)
{
    auto* label = new TranslatedLabel(key);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(appFont(18, true));
    return label;
}

} // namespace

QWidget* UpdatePage::getContent(const PageContext&) const
{
    auto* background = new GradientBackground;
    auto* outer = new QVBoxLayout(background);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card;
    card->setObjectName(QStringLiteral("updateCard"));
    // The card has no parent yet, so it first takes the wide 400 by 400. Adding it to the outer
    // layout sends a parent change, from which the sizing begins to follow the background. In a
    // 600 by 900 window the card then fills the width and is 625 high.
    new OrientationSizing(card, QSize(400, 400), 625);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    auto* progress = boldCentred(QStringLiteral("update.in_progress"));
    progress->setObjectName(QStringLiteral("updateInProgress"));
    column->addWidget(progress);
    // Equal stretches above and below keep the icon midway between the two texts.
    column->addStretch(1);
    column->addWidget(new GradientIcon(SVGIcon::cloud_refresh, 160), 0, Qt::AlignCenter);
    column->addStretch(1);
    auto* restart = boldCentred(QStringLiteral("update.restart"));
    restart->setObjectName(QStringLiteral("updateRestart"));
    column->addWidget(restart);
    outer->addWidget(card, 0, Qt::AlignCenter);
    return BannerUtils::getWithBanner(background);
}

} // namespace halix::ui
