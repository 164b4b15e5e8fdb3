/*
 * Builds the general tab of a tree node and runs the actions started from it: uploading a logo,
 * resetting the password and entering a site's PBX. An edit goes from a field's changed signal
 * through TreeDataEdit into the details held for the node's sandbox, and a listener on the tree
 * data controller has refresh() write held values back into the widgets. The network work sits in
 * free coroutines that take the container and a copy of the sandbox rather than the tab. They turn
 * a failure into a console line and a notification, except for the logo loader, which leaves its
 * box empty.
 */
#include "pages/company/tabs/TreeGeneralTab.h"

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/WidgetUtils.h"
#include "controllers/LoginController.h"
#include "controllers/SessionApi.h"
#include "controllers/company/CompanyRequests.h"
#include "controllers/company/TreeChildImagesController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/company/TreePageSandboxController.h"
#include "controllers/company/TreeRefreshController.h"
#include "pages/company/TreeDataEdit.h"
#include "pages/company/TreePage.h"
#include "state/Container.h"
#include "utils/ApiUtils.h"
#include "utils/ChosenFileUtils.h"
#include "utils/Console.h"
#include "utils/FileDialogs.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/tree/TreeNodeRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace halix::ui {

namespace {

// Both columns of the tab.
constexpr int kColumnWidth = 348;

// Throws the exception again to get at its text, since an exception_ptr gives no direct access to
// what it holds. The pointer must not be null; the callers ensure that by passing
// std::current_exception() from inside a catch block.
QString generalTabFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The label may be deleted while the image loads. The QPointer then reads null and the picture is
// dropped, and the sandbox, taken by value, lives in the coroutine frame across the wait.
QCoro::Task<> showLogo(state::Container* ref, QString sandbox, QPointer<QLabel> logo)
{
    QByteArray bytes;
    try {
        bytes = co_await ref->get(treeChildImagesControllerProvider).loadImage(sandbox);
    } catch (...) {
        co_return; // the box stays empty
    }
    QPixmap picture;
    // Bytes that cannot be decoded, an empty array included, leave the label as it was. Scaling
    // keeps the proportions within the label's 240 by 120, so a 480 by 480 picture is drawn at 120
    // by 120 and a 480 by 120 one at 240 by 60.
    if (logo && picture.loadFromData(bytes))
        logo->setPixmap(picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QCoro::Task<> resetPassword(state::Container* ref, QString sandbox)
{
    try {
        co_await ref->get(treeDataControllerProvider).resetPassword(sandbox);
        NotificationUtils::displaySuccess(*ref);
    } catch (...) {
        Console::write(QStringLiteral("Password reset error : ") + generalTabFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

// Picks, reads and uploads the file, then refreshes, each step needing the one before it. Leaving
// the dialog without a choice ends the task with no notification; the other ends short of success
// show an error.
QCoro::Task<> uploadNodeLogo(state::Container* ref, QString sandbox)
{
    try {
        const std::shared_ptr<FileDialogs> dialogs = ref->get(fileDialogsProvider).get();
        const QString title = translate(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.png)");
        auto picking = dialogs->openFile(title, QStringList{QStringLiteral("png")});
        const std::optional<QString> path = co_await std::move(picking);
        if (!path)
            co_return;
        QList<MultipartField> fields(1);
        fields[0].name = QStringLiteral("file");
        fields[0].filePath = *path;
        auto reading = ChosenFileUtils::read(*path, ChosenFilePurpose::logo);
        fields[0].fileContent = (co_await std::move(reading)).bytes;
        const QString target = CompanyRequests::sandboxPath(QStringLiteral("custom/setSandboxLogo/"), sandbox);
        auto upload = SessionApi::uploadWithFreshToken(*ref, target, fields);
        const MultipartResponse answer = co_await std::move(upload);
        // A refused upload arrives here as an ordinary answer, not as an exception, so the status
        // is tested by hand. It is logged before the body is examined, and so stays on record even
        // if reading the error value throws or finds nothing.
        if (answer.status != 200) {
            Console::write(QStringLiteral("Edit Image error : ") + QString::number(answer.status) +
                           QStringLiteral(" - ") + answer.reasonPhrase);
            auto errorReading = ApiUtils::replyValue(answer.body, QStringLiteral("error"));
            if (const std::optional<ReplyValue> error = co_await std::move(errorReading))
                Console::write(error->text);
            NotificationUtils::displayError(*ref);
            co_return;
        }
        // The sandbox's image is cleared before the refresh is toggled, so that whatever reloads
        // the logo in response asks after the clearing.
        ref->get(treeChildImagesControllerProvider).clear(sandbox);
        ref->get(treeRefreshControllerProvider).toggle();
        NotificationUtils::displaySuccess(*ref);
    } catch (const ChosenFileError& refused) {
        // This handler has to stand before the catch-all, which would otherwise take the exception
        // and lose the key and values that tell the user the reason.
        Console::write(QStringLiteral("Edit Image error ") + QString::fromUtf8(refused.what()));
        NotificationUtils::displayError(*ref, refused.key(), refused.values());
    } catch (...) {
        Console::write(QStringLiteral("Edit Image error ") + generalTabFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

// The token is read first, so if that throws, the sandbox controller is left untouched.
QCoro::Task<> openSite(state::Container* ref, QString sandbox)
{
    try {
        const QString token = CompanyRequests::companyToken(*ref);
        ref->get(treePageSandboxControllerProvider).set(sandbox);
        co_await ref->get(loginControllerProvider).pickSiteAndInitPbx(token, sandbox);
    } catch (...) {
        Console::write(QStringLiteral("TreePage.accessPbx error : ") + generalTabFailure(std::current_exception()));
        NotificationUtils::displayError(*ref);
    }
}

// Makes the field empty; refresh() supplies its text. The copy button goes before any other tail
// widget, so the password field ends with copy, then reset. Pass false for translated when the
// label is literal text and not a translation key.
OrvoTextField* readOnlyField(const QString& label, bool translated, bool masked, ClipboardButton* copy,
                             QList<QWidget*> tail = {})
{
    OrvoTextField::Options options;
    options.label = label;
    options.translateLabel = translated;
    options.readOnly = true;
    options.obscureText = masked;
    // The column's whole width: the value keeps its room beside the copy and reset buttons.
    options.width = kColumnWidth;
    tail.prepend(copy);
    options.tailWidgets = tail;
    return new OrvoTextField(QString(), options);
}

} // namespace

TreeGeneralTab::TreeGeneralTab(std::shared_ptr<const TreePage> page, const PageContext& context, const TreeChild& node,
                               QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_context(context), m_node(node)
{
    setObjectName(QStringLiteral("treeGeneralTab"));
    state::Container& ref = context.container();
    const TreeChildData data = TreeDataEdit::current(ref, node.sandbox).value_or(TreeChildData{});
    // The node's type decides whether this is a site. The type inside the details, tested further
    // down, is a separate value that picks the kind of limit field.
    const bool site = node.type == 4;
    const QString sandbox = node.sandbox;

    auto* left = new OrvoContainer({}, {}, kColumnWidth);
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("treeLogo"));
    m_logo->setFixedSize(240, 120);
    m_logo->setAlignment(Qt::AlignCenter);
    auto* logoArea = new QWidget;
    logoArea->setFixedWidth(300);
    auto* logoRow = new QHBoxLayout(logoArea);
    logoRow->addStretch(1);
    logoRow->addWidget(m_logo);
    logoRow->addStretch(1);
    left->addChild(logoArea);
    startDetached(showLogo(context.ref, sandbox, QPointer<QLabel>(m_logo)), m_logo);

    // The buttons wrap onto a second line rather than being cut in a narrow column.
    auto* buttons = new QWidget;
    auto* buttonRow = new FlowLayout(buttons, FlowLayout::Spread::SpaceAround, 2, 4);
    auto* edit =
        new LabeledActionButton(QStringLiteral("shared.edit"), true, Icon::picture, color(colors::primary), buttons);
    connect(edit, &LabeledActionButton::tapped, this, [this] { startDetached(uploadLogo(), this); });
    edit->setObjectName(QStringLiteral("editLogoButton"));
    buttonRow->addWidget(edit);
    if (site && TreeNodeRules::canAccessPbx(node, data)) {
        m_access = new LabeledActionButton(QStringLiteral("tree.access_pbx"), true, Icon::computer_folder,
                                           color(colors::success), buttons);
        connect(m_access, &LabeledActionButton::tapped, this, [this] { accessPbx(); });
        m_access->setObjectName(QStringLiteral("accessPbxButton"));
        buttonRow->addWidget(m_access);
    }
    left->addChild(buttons);

    OrvoIntegerField::Options usersOptions;
    usersOptions.readOnly = true;
    // The sum comes from the node given at construction and refresh() does not touch it, so a
    // changed sum needs a new tab.
    m_users = new OrvoIntegerField(TreeNodeRules::usersSum(node), QStringLiteral("users"), usersOptions);
    m_users->setObjectName(QStringLiteral("usersSumField"));
    left->addChild(m_users);
    state::Container* root = context.ref;
    if (site) {
        // A site gets exactly one of the two limit fields and other nodes get neither. The pointer
        // not set here stays null, which is why refresh() tests both.
        if (data.type == 4) {
            OrvoCombobox<qint64>::Values choices;
            for (qint64 choice : TreeNodeRules::channelChoices(data.maxUsers))
                choices.append({choice, ComboboxValue::Simple(QString::number(choice))});
            m_channels =
                OrvoCombobox<qint64>::Standard(choices, QStringLiteral("tree.max_channels"),
                                               TreeNodeRules::channelLimit(data.maxUsers), true, std::nullopt, false);
            connect(m_channels, &ComboboxField::changed, this, [this, root, sandbox] {
                if (const auto limit = m_channels->value())
                    TreeDataEdit::apply(*root, sandbox, [&](TreeChildData& d) { d.maxUsers = *limit; });
            });
            left->addChild(m_channels);
        } else {
            OrvoIntegerField::Options limitOptions;
            limitOptions.mandatory = true;
            m_userLimit = OrvoIntegerField::Standard(data.maxUsers, QStringLiteral("tree.max_users"), limitOptions);
            connect(m_userLimit, &OrvoFieldBase::changed, this, [root, sandbox](const QString& text) {
                // Text that is no whole number, such as an empty field, or one beyond 64 bits
                // leaves the held limit as it was; "25" stores 25.
                bool ok = false;
                const qint64 limit = text.toLongLong(&ok);
                if (ok)
                    TreeDataEdit::apply(*root, sandbox, [&](TreeChildData& d) { d.maxUsers = limit; });
            });
            left->addChild(m_userLimit);
        }
    }

    auto* right = new OrvoContainer({}, {}, kColumnWidth);
    OrvoTextField::Options nameOptions;
    nameOptions.mandatory = true;
    nameOptions.width = 300;
    m_name = OrvoTextField::Standard(data.label, QStringLiteral("shared.name"), nameOptions);
    connect(m_name, &OrvoFieldBase::changed, this, [root, sandbox](const QString& text) {
        TreeDataEdit::apply(*root, sandbox, [&](TreeChildData& d) { d.label = text; });
    });
    m_name->setObjectName(QStringLiteral("treeNameField"));
    right->addChild(m_name);
    m_sandboxCopy = new ClipboardButton(ref, false, data.sandbox.value_or(QString()));
    m_sandbox = readOnlyField(QStringLiteral("Sandbox"), false, false, m_sandboxCopy);
    right->addChild(m_sandbox);
    m_loginCopy = new ClipboardButton(ref, false, data.login);
    m_login = readOnlyField(QStringLiteral("shared.identifier"), true, false, m_loginCopy);
    right->addChild(m_login);
    m_passwordCopy = new ClipboardButton(ref, false, QString());
    auto* reset =
        new ActionWidget(Icon::lock_rotation, color(colors::primary), QStringLiteral("shared.reset"), nullptr, 32);
    connect(reset, &ActionWidget::tapped, this, [this] { confirmPasswordReset(); });
    reset->setObjectName(QStringLiteral("resetPasswordButton"));
    m_password = readOnlyField(QStringLiteral("shared.password"), true, true, m_passwordCopy, {reset});
    m_password->setObjectName(QStringLiteral("treePasswordField"));
    right->addChild(m_password);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({left, right}));

    // Comes last because refresh() dereferences the name, identifier and password widgets without
    // a test. The direct call then fills the read-only fields, which were made empty.
    m_subscription = ref.get(treeDataControllerProvider).listen([this] { refresh(); });
    refresh();
}

void TreeGeneralTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_node.sandbox);
    if (!data)
        return;
    m_name->setValue(data->label);
    m_sandbox->setValue(data->sandbox.value_or(QString()));
    m_sandboxCopy->setTextToCopy(data->sandbox.value_or(QString()));
    m_login->setValue(data->login);
    m_loginCopy->setTextToCopy(data->login);
    // A site shows userpass, any other node password. The field masks the value but the copy
    // button takes the same plain string, so the two must be updated together.
    const QString password = m_node.type == 4 ? data->userpass : data->password;
    m_password->setValue(password);
    m_passwordCopy->setTextToCopy(password);
    if (m_userLimit)
        m_userLimit->setValue(data->maxUsers);
    if (m_channels)
        m_channels->setValue(TreeNodeRules::channelLimit(data->maxUsers));
}

// Container and sandbox are read before the first wait and nothing of the tab is used after it, so
// the dialog and upload do not depend on the tab's members.
QCoro::Task<> TreeGeneralTab::uploadLogo()
{
    state::Container* ref = m_context.ref;
    const QString sandbox = m_node.sandbox;
    co_await uploadNodeLogo(ref, sandbox);
}

// The callback runs later, if the user confirms, and the tab may be gone by then. It therefore
// captures copies of the container pointer and the sandbox, not this.
void TreeGeneralTab::confirmPasswordReset()
{
    state::Container* ref = m_context.ref;
    const QString sandbox = m_node.sandbox;
    PasswordUtils::confirmRefresh(
        m_context.window, [ref, sandbox] { startDetached(resetPassword(ref, sandbox)); },
        translate(QStringLiteral("shared.password")));
}

// Hands openSite to the page as a continuation: the site is entered only when the page calls it,
// after dealing with pending changes.
void TreeGeneralTab::accessPbx()
{
    state::Container* ref = m_context.ref;
    const QString sandbox = m_node.sandbox;
    m_page->handleChangesBeforeLeave(m_context, [ref, sandbox] { startDetached(openSite(ref, sandbox)); });
}

} // namespace halix::ui
