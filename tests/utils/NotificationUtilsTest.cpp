/*
 * Checks what each NotificationUtils call shows and which container's presenter receives it. The
 * display functions take a state::Container and reach the presenter through its
 * notificationPresenterProvider. A NotificationRecorder built on a container stands in for that
 * presenter and keeps the notifications, so the tests can read them back. The later tests are
 * about lifetimes: the recorder and its container may go in either order.
 */
#include "constants/Theme.h"
#include "i18n/Translation.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <optional>

namespace halix {
namespace {

TEST(NotificationUtils, EachKindShowsItsColourIconAndTranslatedKey)
{
    // Held until the end of the test, because the last check expects an English text.
    const test::EnglishTable english;

    state::Container container;
    test::NotificationRecorder recorder(container);
    const QColor success = QColor::fromRgba(kColorSuccess);
    const QColor error = QColor::fromRgba(kColorError);
    struct Case
    {
        // A function rather than a value, since the rows call different functions and some pass a
        // key of their own.
        std::function<void(state::Container&)> show;
        QColor color;
        SVGIcon icon;
        QString key;
    };
    const Case cases[] = {
        {[](state::Container& c) { NotificationUtils::displaySuccess(c); }, success, SVGIcon::check_computer,
         "notifications.success"},
        {[](state::Container& c) {
             // A key passed by the caller replaces the default one; colour and icon stay those of
             // the kind.
             NotificationUtils::displaySuccess(c, QStringLiteral("notifications.success.save"));
         },
         success, SVGIcon::check_computer, "notifications.success.save"},
        {[](state::Container& c) { NotificationUtils::displayError(c); }, error, SVGIcon::cross_computer,
         "notifications.error"},
        {[](state::Container& c) {
             NotificationUtils::displayError(c, QStringLiteral("notifications.error.authentication"));
         },
         error, SVGIcon::cross_computer, "notifications.error.authentication"},
        {[](state::Container& c) { NotificationUtils::displayWarning(c); }, kWarningColor, SVGIcon::warning,
         "dialplans.editor.invalid_placement"},
        {[](state::Container& c) { NotificationUtils::displayCreateSuccess(c); }, success, SVGIcon::check_computer,
         "notifications.success.create"},
        {[](state::Container& c) { NotificationUtils::displayCreateError(c); }, error, SVGIcon::cross_computer,
         "notifications.error.create"},
        {[](state::Container& c) { NotificationUtils::displayUpdateSuccess(c); }, success, SVGIcon::check_computer,
         "notifications.success.update"},
        {[](state::Container& c) { NotificationUtils::displayUpdateError(c); }, error, SVGIcon::cross_computer,
         "notifications.error.update"},
        {[](state::Container& c) { NotificationUtils::displayDeleteSuccess(c); }, success, SVGIcon::check_computer,
         "notifications.success.delete"},
        {[](state::Container& c) { NotificationUtils::displayDeleteError(c); }, error, SVGIcon::cross_computer,
         "notifications.error.delete"},
    };
    for (const auto& c : cases) {
        // Starting each row empty lets the size check below prove that one call shows exactly one
        // notification.
        recorder.clear();
        c.show(container);
        ASSERT_EQ(recorder.notifications().size(), 1) << c.key.toStdString();
        const Notification& shown = recorder.notifications().first();
        EXPECT_EQ(shown.key, c.key);
        EXPECT_EQ(shown.color, c.color) << c.key.toStdString();
        EXPECT_EQ(shown.icon, c.icon) << c.key.toStdString();
        EXPECT_EQ(shown.text(), getTranslation(c.key));
    }
    // Nothing clears the recorder after the loop, so this still reads the last row,
    // displayDeleteError. The literal text shows that the key was really translated; a row added
    // at the end of the table changes what is expected here.
    EXPECT_EQ(recorder.notifications().first().text(), QStringLiteral("Deletion failed"));
}

// By default a container drops its notifications; a recorder sees only those of its own
// container, and puts the presenter it replaced back when it goes.
TEST(NotificationUtils, EachContainerHasItsOwnPresenter)
{
    state::Container plain;
    // Kept only to compare identity after the recorder has gone; it is never dereferenced.
    const auto dropping = plain.get(notificationPresenterProvider).get();
    ASSERT_NE(dropping, nullptr);
    NotificationUtils::displayError(plain);

    state::Container other;
    // Stays in place for the whole test, so that a notification sent to the wrong container would
    // show up in it.
    test::NotificationRecorder otherRecorder(other);
    {
        // The inner scope ends this recorder while its container lives on, which is when the
        // earlier presenter must return.
        test::NotificationRecorder recorder(plain);
        NotificationUtils::displaySuccess(plain);
        EXPECT_EQ(recorder.keys(), QStringList{QStringLiteral("notifications.success")});
        EXPECT_TRUE(otherRecorder.keys().isEmpty());
    }
    EXPECT_EQ(plain.get(notificationPresenterProvider).get(), dropping);
    NotificationUtils::displayError(plain);
    EXPECT_TRUE(otherRecorder.keys().isEmpty());
}

// A recorder that outlives its container does not touch it when it goes.
TEST(NotificationUtils, ARecorderMayOutliveItsContainer)
{
    // The optional lets the recorder be built inside the container's scope and destroyed outside
    // it.
    std::optional<test::NotificationRecorder> recorder;
    {
        state::Container container;
        recorder.emplace(container);
        NotificationUtils::displayDeleteError(container);
    }
    EXPECT_EQ(recorder->keys(), QStringList{QStringLiteral("notifications.error.delete")});
    // Destroyed explicitly, with the container already gone: this step is what the test is about.
    recorder.reset();
}

} // namespace
} // namespace halix
