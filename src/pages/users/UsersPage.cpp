/*
 * Feeds the users table, checks the PBX quota and the numbering range before a user is added, and
 * keeps a usage counter in the footer. Rows come from the users controller and the selected row
 * from a separate selection controller, so adding and deleting touch both. The counter and the add
 * check share countedExtensions(), so the figure on screen and the limit applied rest on the same
 * sum. A refusal travels as a notification key and a failure as an exception; addAction() turns
 * either into a message.
 */
#include "pages/users/UsersPage.h"

#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "models/tree/TreeChildDataType.h"
#include "pages/users/UserDetailPanel.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QEvent>
#include <QLabel>

namespace halix::ui {

using models::User;

namespace {

// The footer counter; it follows the users, the hotel lines and the PBX parameters.
class UsageCounter : public QLabel
{
public:
    explicit UsageCounter(state::Container& ref) : m_ref(ref)
    {
        setObjectName(QStringLiteral("usersCounter"));
        setFont(appFont(16));
        // The text draws on both controllers, so a change in either one rebuilds it. The direct
        // refresh() below fills the label without waiting for a first change.
        m_store = ref.get(accountConfigControllerProvider).listen([this] { refresh(); });
        m_params = ref.get(adminConfigControllerProvider).listen([this] { refresh(); });
        refresh();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The text ends in a translated phrase that is fixed when the string is built, so a new
        // language needs a new string.
        if (event->type() == QEvent::LanguageChange)
            refresh();
        QLabel::changeEvent(event);
    }

private:
    void refresh()
    {
        const QString text = UsersPage::counterText(m_ref);
        setText(text);
        // An empty text means there is nothing to count for this PBX, and the label then leaves
        // the footer altogether.
        setVisible(!text.isEmpty());
    }

    // Kept by reference and read at each refresh, so the container must outlive the label.
    state::Container& m_ref;
    state::Subscription m_store;
    state::Subscription m_params;
};

} // namespace

QString UsersPage::pageId() const
{
    return QStringLiteral("UsersPage");
}

QString UsersPage::passwordMask()
{
    return QString(8, QChar(0x2022));
}

qint64 UsersPage::countedExtensions(qsizetype users, qsizetype rooms)
{
    // Adding one before the integer division rounds the half up: 5 users with 3 rooms give 5 + 4 /
    // 2 = 7, and with 4 rooms 5 + 5 / 2 = 7 as well.
    return qint64(users) + (qint64(rooms) + 1) / 2;
}

QString UsersPage::counterText(state::Container& ref)
{
    const auto& params = ref.get(adminConfigControllerProvider).get();
    // Without PBX parameters there is no limit to show, so the counter stays hidden until they
    // arrive.
    if (!params)
        return {};
    const auto type = TreeChildDataTypeExtension::fromInt(params->pbxType);
    if (type != TreeChildDataType::V2_USERS && type != TreeChildDataType::DEFAULT)
        return {};
    const auto& held = ref.get(accountConfigControllerProvider).get();
    // The controller may hold nothing, or hold a null document; both count as zero users and zero
    // rooms, and the counter still appears.
    const auto document = held ? *held : nullptr;
    const qsizetype users = document ? document->users.allUsers.size() : 0;
    const qsizetype rooms = document ? document->hotelRoom.allRooms.size() : 0;
    // With 7 users, 3 rooms and a limit of 10 the figures read "9 / 10".
    return QString::number(countedExtensions(users, rooms)) + QStringLiteral(" / ") +
           QString::number(params->extensionLimit) + QLatin1Char(' ') + translate(QStringLiteral("devices.in_use"));
}

// Both checks come before addNewUser(), so a refusal leaves the users and the selection as they
// were.
QString UsersPage::tryAddUser(state::Container& ref)
{
    const models::AdminConfig& params = ref.get(adminConfigControllerProvider).value();
    auto& users = ref.get(usersControllerProvider);
    const auto document = users.document();
    // A missing document is a failure rather than a refusal: addAction() catches the exception and
    // shows the general creation error.
    if (!document)
        throw std::runtime_error("no site document");
    const qsizetype count = users.users().size();
    const qsizetype rooms = document->hotelRoom.allRooms.size();
    // The count is taken before the addition, hence >=: with a limit of 10 and no rooms, 9 users
    // still allow one more and 10 do not. V2_CHANNELS skips this check.
    if (TreeChildDataTypeExtension::fromInt(params.pbxType) != TreeChildDataType::V2_CHANNELS &&
        countedExtensions(count, rooms) >= params.extensionLimit)
        return QStringLiteral("users.no_extension_available");
    // This check holds for every PBX type and compares users alone; hotel rooms do not enter into
    // it.
    if (quint64(count) >= params.internalNumberCount())
        return QStringLiteral("users.no_internal_number_available");
    const User added = users.addNewUser();
    // The new user becomes the selection, which is what getDetailImpl() reads to choose the user
    // to show.
    ref.get(usersSelectionControllerProvider).selectUser(added);
    return {};
}

QList<TableColumn<User>> UsersPage::getColumns(const PageContext&) const
{
    using Column = TableColumn<User>;
    // The painter ignores its user, so no password reaches the table. Since the cells are all
    // alike, sorting by them is turned off.
    auto masked = [](const QString& labelKey, double width) {
        Column column;
        column.label = translate(labelKey);
        column.width = width;
        column.sortable = false;
        column.cellPainter = [](const User&) {
            TableCell cell;
            cell.text = passwordMask();
            return cell;
        };
        return column;
    };
    return {
        Column::Text([](const User& u) { return u.internalNum; }, translate(QStringLiteral("shared.number")), true,
                     115),
        Column::Text([](const User& u) { return u.name; }, translate(QStringLiteral("shared.name")), false, 140),
        Column::Text([](const User& u) { return u.firstname; }, translate(QStringLiteral("shared.firstname")), false,
                     170),
        Column::Text([](const User& u) { return u.userLogin; }, translate(QStringLiteral("shared.identifier")), false,
                     230),
        masked(QStringLiteral("shared.password"), 185),
        Column::Text([](const User& u) { return u.sdaIn; }, translate(QStringLiteral("users.sda_in")), false, 175),
        Column::Text([](const User& u) { return u.sdaOut; }, translate(QStringLiteral("users.sda_out")), false, 175),
        masked(QStringLiteral("users.voicemail_password"), 0),
    };
}

QList<User> UsersPage::getData(state::Container& ref) const
{
    return ref.get(usersControllerProvider).users();
}

state::Subscription UsersPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    return ref.get(usersControllerProvider).listen(std::move(changed));
}

SelectionSource UsersPage::getSelectionProvider() const
{
    return SelectionSource::of(usersSelectionControllerProvider);
}

std::function<void(const PageContext&, const User&)> UsersPage::onSelectedImpl() const
{
    return [](const PageContext& context, const User& user) {
        context.container().get(usersSelectionControllerProvider).selectUser(user);
    };
}

QWidget* UsersPage::getDetailImpl(const PageContext& context) const
{
    // The selection holds a key, not a user; with nothing selected the panel receives an empty
    // string.
    const auto& selected = context.container().get(usersSelectionControllerProvider).get();
    return new UserDetailPanel(context, selected.value_or(QString()));
}

QCoro::Task<> UsersPage::addAction(const PageContext& context) const
{
    // Standard exceptions end here as a log line and a notification instead of leaving the
    // coroutine.
    try {
        const QString refusal = tryAddUser(context.container());
        if (refusal.isEmpty())
            NotificationUtils::displayCreateSuccess(context.container());
        else
            NotificationUtils::displayError(context.container(), refusal);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("UsersPage.addAction error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayCreateError(context.container());
    }
    co_return;
}

QCoro::Task<> UsersPage::deleteAction(const PageContext& context, User row) const
{
    // The selection goes first, so the detail no longer points at the user when the user is
    // removed. It is cleared whichever row is deleted.
    context.container().get(usersSelectionControllerProvider).selectUser(std::nullopt);
    context.container().get(usersControllerProvider).deleteUser(row);
    co_return;
}

QList<QWidget*> UsersPage::getFooterWidgets(const PageContext& context) const
{
    return {new UsageCounter(context.container())};
}

} // namespace halix::ui
