#include "constants/Theme.h"
#include "i18n/Translation.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace halix {
namespace {

TEST(NotificationUtils, EachKindShowsItsColourIconAndTranslatedKey)
{
    const test::EnglishTable english;

    test::NotificationRecorder recorder;
    const QColor success = QColor::fromRgba(kColorSuccess);
    const QColor error = QColor::fromRgba(kColorError);
    struct Case
    {
        std::function<void()> show;
        QColor color;
        SVGIcon icon;
        QString key;
    };
    const Case cases[] = {
        {[] { NotificationUtils::displaySuccess(); }, success, SVGIcon::check_computer, "notifications.success"},
        {[] { NotificationUtils::displaySuccess(QStringLiteral("notifications.success.save")); }, success,
         SVGIcon::check_computer, "notifications.success.save"},
        {[] { NotificationUtils::displayError(); }, error, SVGIcon::cross_computer, "notifications.error"},
        {[] { NotificationUtils::displayError(QStringLiteral("notifications.error.authentication")); }, error,
         SVGIcon::cross_computer, "notifications.error.authentication"},
        {[] { NotificationUtils::displayWarning(); }, kWarningColor, SVGIcon::warning,
         "dialplans.editor.invalid_placement"},
        {[] { NotificationUtils::displayCreateSuccess(); }, success, SVGIcon::check_computer,
         "notifications.success.create"},
        {[] { NotificationUtils::displayCreateError(); }, error, SVGIcon::cross_computer, "notifications.error.create"},
        {[] { NotificationUtils::displayUpdateSuccess(); }, success, SVGIcon::check_computer,
         "notifications.success.update"},
        {[] { NotificationUtils::displayUpdateError(); }, error, SVGIcon::cross_computer, "notifications.error.update"},
        {[] { NotificationUtils::displayDeleteSuccess(); }, success, SVGIcon::check_computer,
         "notifications.success.delete"},
        {[] { NotificationUtils::displayDeleteError(); }, error, SVGIcon::cross_computer, "notifications.error.delete"},
    };
    for (const auto& c : cases) {
        recorder.clear();
        c.show();
        ASSERT_EQ(recorder.notifications().size(), 1) << c.key.toStdString();
        const Notification& shown = recorder.notifications().first();
        EXPECT_EQ(shown.key, c.key);
        EXPECT_EQ(shown.color, c.color) << c.key.toStdString();
        EXPECT_EQ(shown.icon, c.icon) << c.key.toStdString();
        EXPECT_EQ(shown.text, getTranslation(c.key));
    }
    EXPECT_EQ(recorder.notifications().first().text, QStringLiteral("Deletion failed"));
}

TEST(NotificationUtils, NothingBreaksWithoutAPresenter)
{
    auto previous = NotificationUtils::setPresenter(nullptr);
    NotificationUtils::displayError();
    // The notification was dropped: showing it installed no presenter.
    EXPECT_EQ(NotificationUtils::setPresenter(previous), nullptr);
}

} // namespace
} // namespace halix
