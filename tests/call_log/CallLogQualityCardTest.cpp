// The quality card of the selected call, on the call log page as wide as the main window shows
// it at 1280 x 800: the level reads whole in every language and at every level.
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/site/CallLogController.h"
#include "models/CallLog.h"
#include "pages/utilities/CallLogPage.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/ScopedTheme.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

// A call of quality level 0, 1 or 2: its received jitter decides.
models::CallLog callOfLevel(int level)
{
    models::CallLog log;
    log.callDate = QStringLiteral("2025-03-01 15:42:07");
    log.callerID = QStringLiteral("201");
    log.destinationID = QStringLiteral("202");
    log.rxCount = 1000;
    log.txCount = 1000;
    log.rxJitter = level == 0 ? 0.005 : level == 1 ? 0.025 : 0.05;
    return log;
}

struct CardCase
{
    const char* language;
    int level;
};

class QualityCard : public testing::TestWithParam<CardCase>
{
};

TEST_P(QualityCard, ShowsTheWholeLevel)
{
    ScopedTheme theme;
    LanguageTable table(GetParam().language);
    const models::CallLog log = callOfLevel(GetParam().level);
    ASSERT_EQ(log.getAlertLevel(), GetParam().level);

    state::Container container;
    container.get(callLogControllerProvider).setValue(QList<models::CallLog>{log});
    container.get(callLogSelectionControllerProvider).selectCallLog(log);
    ui::PageContext context;
    context.ref = &container;
    auto page = std::make_shared<ui::CallLogPage>();
    std::unique_ptr<QWidget> host(page->getContent(context));
    // The page slot of the main window at 1280 x 800, beside the 300-wide menu.
    host->resize(1280 - 300, 800 - 57);
    host->show();
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = host->findChild<QWidget*>(QStringLiteral("qualityCard"))); }));
    processEvents(5);

    EXPECT_GE(card->width(), 250);
    const auto labels = card->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 2);
    for (QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_TRUE(card->rect().contains(label->geometry())) << label->text().toStdString();
    }
    auto* level = card->findChild<QLabel*>(QStringLiteral("qualityLabel"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text(), ui::translate(models::CallLog::getLabel(GetParam().level)));
    // The card itself is whole in the panel that shows it.
    const QRect inPanel(card->mapTo(card->parentWidget(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(card->parentWidget()->rect().contains(inPanel));
}

std::vector<CardCase> everyLanguageAndLevel()
{
    std::vector<CardCase> cases;
    for (const char* language : {"fr", "en", "de", "es", "nl", "it"})
        for (int level = 0; level < 3; ++level)
            cases.push_back({language, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, QualityCard, testing::ValuesIn(everyLanguageAndLevel()), [](const auto& info) {
    return std::string(info.param.language) + "_level" + std::to_string(info.param.level);
});

} // namespace
} // namespace halix::test
