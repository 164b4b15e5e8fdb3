/*
 * Shows the selected dialplan in editable fields and lists where it is used. Edits go from a field
 * through applyLabel() or applyUsers() to the selection controller, while refresh() carries data
 * the other way, from the selection and the account document into the widgets. It runs once at
 * construction, then whenever either source reports a change or the language changes. Both sources
 * are needed because the usages and the user choices come from the document, not from the
 * dialplan.
 */
#include "pages/route/DialplanDetailView.h"

#include "components/FlowLayout.h"
#include "components/LanguageFollower.h"
#include "components/OrvoContainer.h"
#include "components/OrvoTextField.h"
#include "controllers/AccountConfigController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "pages/route/DialplanUsageTable.h"
#include "utils/dialplan/DialplanUsages.h"

#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Pairs each username, which is what a dialplan stores, with the text shown for that user. A null
// document gives an empty list, so the field can be built before there is a document.
OrvoMultiCombobox<QString>::Values userValues(const std::shared_ptr<const models::AccountConfig>& document)
{
    OrvoMultiCombobox<QString>::Values values;
    if (!document)
        return values;
    for (const models::User& user : document->users.allUsers)
        values.append({user.username, ComboboxValue::Simple(user.toString())});
    return values;
}

} // namespace

DialplanDetailView::DialplanDetailView(state::Container& ref, QWidget* parent)
    : QWidget(parent),
      m_selection(ref.get(dialplansSelectionControllerProvider)),
      m_store(ref.get(accountConfigControllerProvider))
{
    setObjectName(QStringLiteral("dialplanDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* fields = new QWidget(this);
    auto* flow = new FlowLayout(fields, FlowLayout::Spread::SpaceAround, 8, 16);
    // There may be no selection yet; the fields then start empty.
    const auto selected = m_selection.selectedDialplan();
    OrvoTextField::Options options;
    options.mandatory = true;
    m_name = OrvoTextField::Standard(selected ? selected->label : QString(), QStringLiteral("shared.name"), options);
    connect(m_name, &OrvoFieldBase::changed, this, &DialplanDetailView::applyLabel);
    m_name->setObjectName(QStringLiteral("dialplanName"));
    flow->addWidget(new OrvoContainer({m_name}, QStringLiteral("shared.name")));
    m_users = new OrvoMultiCombobox<QString>(QStringLiteral("dialplans.allowed_users"),
                                             userValues(m_store.hasValue() ? m_store.value() : nullptr),
                                             selected ? selected->allowedUsers : QList<QString>{});
    connect(m_users, &ComboboxField::changed, this, [this] { applyUsers(m_users->selected()); });
    m_users->setObjectName(QStringLiteral("allowedUsers"));
    flow->addWidget(new OrvoContainer({m_users}, QStringLiteral("dialplans.allowed_users")));
    column->addWidget(fields);

    m_usages = new DialplanUsageTable(this);
    connect(m_usages, &DialplanUsageTable::pageRequested, this, &DialplanDetailView::usageOpened);
    column->addWidget(m_usages);
    column->addStretch(1);

    m_selectionSubscription = m_selection.listen([this] { refresh(); });
    m_storeSubscription = m_store.listen([this] { refresh(); });
    refresh();
    // Usage labels can hold text already put into words, so they are scanned again in the new
    // language.
    LanguageFollower::onChange(this, [this] { refresh(); });
}

void DialplanDetailView::refresh()
{
    const auto selected = m_selection.selectedDialplan();
    const auto document = m_store.hasValue() ? m_store.value() : nullptr;
    // With nothing selected only the usages are emptied. An edit made in this state goes nowhere,
    // since applyLabel() and applyUsers() find no dialplan to change.
    if (!selected) {
        m_usages->setUsages({});
        return;
    }
    m_name->setValue(selected->label);
    // The choices go in before the selection, which refers to them by username.
    m_users->setValues(userValues(document));
    m_users->setSelected(selected->allowedUsers);
    // Usages are found by the dialplan's name, not its label, so editing the label does not affect
    // which ones are found.
    m_usages->setUsages(document ? DialplanUsages::scan(*document, selected->name) : QList<DialplanUsage>{});
}

void DialplanDetailView::applyLabel(const QString& label)
{
    auto current = m_selection.selectedDialplan();
    // An unchanged label is not written, so a value that refresh() has just put in the field
    // cannot start another update.
    if (!current || current->label == label)
        return;
    current->label = label;
    m_selection.updateState(*current);
}

void DialplanDetailView::applyUsers(const QList<QString>& users)
{
    // The selection is read again at each edit, so a label changed a moment earlier is carried
    // along instead of being overwritten by an older one.
    auto current = m_selection.selectedDialplan();
    if (!current)
        return;
    current->allowedUsers = users;
    m_selection.updateState(*current);
}

} // namespace halix::ui
