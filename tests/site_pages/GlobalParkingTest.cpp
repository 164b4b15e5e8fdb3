// The parking time of the global settings page, in the console signed in to the sample site.
#include "shell/ShellFixture.h"

#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "controllers/site/global/GlobalConfigController.h"

#include <QListWidget>

namespace halix::test {
namespace {

QString seconds(qint64 n, const char* key)
{
    return QString::number(n) + QLatin1Char(' ') + getTranslation(QString::fromLatin1(key));
}

// The duration picker of the forms: its own range (0 and 1 second, short form), then the
// parking entries in the long form; 0 is both and keeps its place with the long text.
TEST_F(ShellTest, TheParkingTimeIsTheFormsDurationPicker)
{
    start();
    signInAsSite();
    ASSERT_TRUE(tapMenuLine(QStringLiteral("global")));
    auto* parking = find<ui::OrvoCombobox<qint64>>(QStringLiteral("parkingDuration"));
    ASSERT_TRUE(parking);
    EXPECT_EQ(parking->shownText(), seconds(2, "shared.minutes") + QLatin1Char(' ')); // the sample's 120

    ASSERT_EQ(parking->popup()->list()->count(), 26);
    auto& global = container.get(globalConfigControllerProvider);
    struct Case
    {
        int index;
        qint64 stored;
        QString shown;
    };
    for (const Case& c : {Case{0, 0, seconds(0, "shared.second")}, Case{1, 1, seconds(1, "shared.second.short")},
                          Case{2, 10, seconds(10, "shared.seconds")}, Case{7, 45, seconds(45, "shared.seconds")},
                          Case{25, 1200, seconds(20, "shared.minutes") + QLatin1Char(' ')}}) {
        parking->popup()->choose(c.index);
        EXPECT_EQ(global.get().maxParkingTime, c.stored) << c.index;
        EXPECT_EQ(parking->shownText(), c.shown) << c.index;
    }
}

} // namespace
} // namespace halix::test
