/*
 * Adds and deletes a site's numbers, singly or as a range, and lists the numbers held. The two
 * range fields write into the held data, and the add and delete buttons read the range back from
 * there, which is why both flush pending reports first. Server calls go through the tree data
 * controller in coroutines that tell the user the outcome by a notification. The controller's own
 * notifications run refresh, which updates the list and sets which controls are enabled.
 */
#include "pages/company/tabs/TreeSdaTab.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/IconPainter.h"
#include "components/OrvoContainer.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "components/PlainScrollArea.h"
#include "components/WidgetUtils.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/company/TreeDataController.h"
#include "models/tree/TreeChildDataType.h"
#include "pages/company/TreeDataEdit.h"
#include "state/Container.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/tree/SdaIntervalUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

bool isEmpty(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

// The numbers a range names: the range, the first number alone, or none.
QStringList rangeNumbers(const std::optional<QString>& from, const std::optional<QString>& to)
{
    // The end is tested first, so a range with an end but no start still goes to the generator,
    // with an empty start. From 100 with no end gives the single number 100.
    if (!isEmpty(to))
        return SdaIntervalUtils::generatePhoneNumberInterval(from.value_or(QString()), *to);
    if (!isEmpty(from))
        return {*from};
    return {};
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait,
// where references could dangle. The container is a plain pointer and must outlive the call.
QCoro::Task<bool> deleteNumbers(state::Container* ref, QString sandbox, QStringList numbers)
{
    try {
        co_await ref->get(treeDataControllerProvider).deleteSdas(sandbox, numbers);
    } catch (const std::exception& e) {
        // The exception ends here: the caller learns of the failure through the false result, the
        // user through the notification.
        Console::write(QStringLiteral("TreeSdaTab.delete error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayDeleteError(*ref);
        co_return false;
    }
    NotificationUtils::displayDeleteSuccess(*ref);
    co_return true;
}

} // namespace

// Tests the bounds in the same order as rangeNumbers, so the text matches the numbers sent. From
// 100 to 105 asks about [100 - 105]; from 100 alone asks about 100. With neither bound it asks
// about the whole list, which the delete button supplies itself, as rangeNumbers would give none.
Message TreeSdaTab::deleteMessage(const std::optional<QString>& from, const std::optional<QString>& to)
{
    if (!isEmpty(to)) {
        Message range(translate(QStringLiteral("shared.confirm_delete")) + QStringLiteral(" ["));
        range.parts.append(
            {{from.value_or(QString()), true}, {QStringLiteral(" - "), false}, {*to, true}, {"]", false}});
        return range;
    }
    if (!isEmpty(from))
        return ConfirmDialog::deletionMessage(*from);
    return translate(QStringLiteral("tree.confirm_delete_all_sdas"));
}

TreeSdaTab::TreeSdaTab(const PageContext& context, const TreeChild& node, QWidget* parent)
    : QWidget(parent), m_context(context), m_sandbox(node.sandbox)
{
    setObjectName(QStringLiteral("treeSdaTab"));
    state::Container* ref = context.ref;
    const QString sandbox = node.sandbox;
    const TreeChildData data = TreeDataEdit::current(*ref, sandbox).value_or(TreeChildData{});
    auto* box = new OrvoContainer({}, {}, 450);

    auto* listFrame = new QWidget;
    listFrame->setObjectName(QStringLiteral("sdaList"));
    listFrame->setAttribute(Qt::WA_StyledBackground);
    listFrame->setFixedSize(420, 288);
    auto* frameLayout = new QVBoxLayout(listFrame);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, listFrame);
    auto* list = new QWidget(scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item and keeps the lines at the top; refresh inserts before it.
    m_list->addStretch(1);
    scroll->setWidget(list);
    frameLayout->addWidget(scroll);
    box->addChild(listFrame);

    auto rangeSetter = [ref, sandbox](std::optional<QString> TreeChildData::*member) {
        return [ref, sandbox, member](const QString& text) {
            TreeDataEdit::apply(
                *ref, sandbox, [&](TreeChildData& d) { d.*member = text; }, false);
        };
    };
    OrvoTextField::Options fromOptions;
    fromOptions.width = 200;
    m_from = OrvoTextField::Standard(data.minSda.value_or(QString()), QStringLiteral("shared.from"), fromOptions);
    connect(m_from, &OrvoFieldBase::changed, this, rangeSetter(&TreeChildData::minSda));
    m_from->setObjectName(QStringLiteral("sdaFromField"));
    OrvoTextField::Options toOptions = fromOptions;
    m_to = OrvoTextField::Standard(data.maxSda.value_or(QString()), QStringLiteral("shared.to"), toOptions);
    connect(m_to, &OrvoFieldBase::changed, this, rangeSetter(&TreeChildData::maxSda));
    m_to->setObjectName(QStringLiteral("sdaToField"));
    // The buttons follow the text being typed, which may not have reached the held data yet.
    for (OrvoTextField* field : {m_from, m_to})
        connect(field, &OrvoFieldBase::textEdited, this, [this] { updateButtons(); });
    box->addRow({m_from, m_to});

    m_add = new LabeledActionButton(QStringLiteral("shared.add"), true, Icon::add, color(colors::success));
    connect(m_add, &LabeledActionButton::tapped, this, [this] {
        // addRange reads the held range, so an edit still pending has to be reported first or the
        // older range would be added.
        flushAllPendingReports();
        startDetached(addRange(), this);
    });
    m_add->setObjectName(QStringLiteral("sdaAddButton"));
    m_delete = new LabeledActionButton(QStringLiteral("shared.delete"), true, Icon::trash, color(colors::error));
    connect(m_delete, &LabeledActionButton::tapped, this, [this] {
        flushAllPendingReports();
        const std::optional<TreeChildData> held = TreeDataEdit::current(m_context.container(), m_sandbox);
        if (!held)
            return;
        // With both bounds empty the button means the whole list; with either one filled, just
        // that range or number.
        const bool all = isEmpty(held->minSda) && isEmpty(held->maxSda);
        confirmDelete(all ? QStringList(held->sdas) : rangeNumbers(held->minSda, held->maxSda),
                      deleteMessage(held->minSda, held->maxSda));
    });
    m_delete->setObjectName(QStringLiteral("sdaDeleteButton"));
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_add);
    buttonRow->addWidget(m_delete);
    buttonRow->addStretch(1);
    box->addChild(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent({box}));
    m_subscription = context.container().get(treeDataControllerProvider).listen([this] { refresh(); });
    // The lines and the enabled state are set nowhere else in the constructor, so this first call
    // is what fills them in.
    refresh();
}

bool TreeSdaTab::editable() const
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    // Missing data counts as not editable, as does the DEFAULT type.
    return data && TreeChildDataTypeExtension::fromInt(data->type) != TreeChildDataType::DEFAULT;
}

void TreeSdaTab::refresh()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    if (!data)
        return;
    const bool canEdit = editable();
    m_from->setEnabled(canEdit);
    m_to->setEnabled(canEdit);
    m_from->setValue(data->minSda.value_or(QString()));
    m_to->setValue(data->maxSda.value_or(QString()));
    updateButtons();
    if (m_shown == data->sdas)
        return;
    m_shown = data->sdas;
    for (QWidget* line : std::as_const(m_lines))
        discardWidget(line);
    m_lines.clear();
    for (const QString& number : data->sdas) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("sdaLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(8, 0, 8, 0);
        row->addWidget(new IconLabel(Icon::phone, color(colors::primary), {20, 20}, line));
        auto* text = new QLabel(number, line);
        // Without this, QLabel guesses the format and could render a number containing markup as
        // rich text.
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
        auto* remove = new ActionWidget(Icon::delete_, canEdit ? color(colors::error) : color(colors::midGrey),
                                        QStringLiteral("shared.delete"), line);
        const QString shownNumber = number;
        connect(remove, &ActionWidget::tapped, this,
                [this, shownNumber] { confirmDelete({shownNumber}, ConfirmDialog::deletionMessage(shownNumber)); });
        remove->setEnabled(canEdit);
        row->addWidget(remove);
        // The position just before the stretch: with two lines present the count is 3 and the new
        // line goes in at index 2, keeping the order of the data.
        m_list->insertWidget(m_list->count() - 1, line);
        m_lines.append(line);
    }
}

void TreeSdaTab::updateButtons()
{
    const std::optional<TreeChildData> data = TreeDataEdit::current(m_context.container(), m_sandbox);
    const bool canEdit = data && editable();
    const QString from = m_from->text();
    const QString to = m_to->text();
    m_add->setEnabled(canEdit && SdaIntervalUtils::isValidAddInterval(from, to));
    // canEdit is tested first because it implies that data is present; otherwise data->sdas would
    // read an empty optional.
    m_delete->setEnabled(canEdit && !data->sdas.isEmpty() && SdaIntervalUtils::isValidDeleteInterval(from, to));
}

QCoro::Task<> TreeSdaTab::addRange()
{
    // Copied before the wait so that nothing after it touches the tab, which may be closed by
    // then.
    state::Container* ref = m_context.ref;
    const QString sandbox = m_sandbox;
    const std::optional<TreeChildData> data = TreeDataEdit::current(*ref, sandbox);
    // Checked again here because the button was enabled from the field text, and the method can
    // also be called directly.
    if (!data || !SdaIntervalUtils::isValidAddInterval(data->minSda, data->maxSda))
        co_return;
    const QStringList numbers = rangeNumbers(data->minSda, data->maxSda);
    try {
        co_await ref->get(treeDataControllerProvider).addSdas(sandbox, numbers);
        NotificationUtils::displayCreateSuccess(*ref);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("TreeSdaTab.add error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayCreateError(*ref);
    }
}

void TreeSdaTab::confirmDelete(QStringList numbers, const Message& message)
{
    ConfirmDialog::Options options = ConfirmDialog::deletion(message);
    options.objectName = QStringLiteral("sdaDeleteDialog");
    state::Container* ref = m_context.ref;
    const QString sandbox = m_sandbox;
    // The numbers and sandbox are captured by value, so the confirmed deletion covers what the
    // message named even if the range is edited while the dialog is open.
    ConfirmDialog::openAsync(options, m_context.window,
                             [ref, sandbox, numbers] { return deleteNumbers(ref, sandbox, numbers); });
}

} // namespace halix::ui
