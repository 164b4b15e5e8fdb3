/*
 * Shows the dialog that creates a node under a given parent in the tree. `AddCompanyForm` holds
 * the entered values and decides what may be submitted; the fields write into it, and `refresh`
 * copies its state back to the button and the site fields. The button, Enter in a field and Enter
 * elsewhere all end in `run`, which starts the form's task without waiting for it. The form
 * answers by signals: one hands the created node to the caller's `select`, the other closes the
 * dialog.
 */
#include "pages/company/AddCompanyDialog.h"

#include "components/Buttons.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "controllers/company/TreeController.h"
#include "state/Container.h"
#include "utils/Tasks.h"
#include "utils/tree/TreeNodeRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

QWidget* makeBody()
{
    auto* body = new QWidget;
    body->setFixedWidth(450);
    return body;
}

// A new node is at least a provider.
QString newLevelKey(qint64 level)
{
    // The level is the parent's type plus one: a parent of type 0 gives level 1 and its key, a
    // parent of type -1 gives 0 and the no-data text.
    return level > 0 ? TreeNodeRules::levelKey(level) : QStringLiteral("shared.no_data");
}

Icon levelIcon(qint64 level)
{
    // A throwaway node, made just to ask which icon its type has; an icon name that is not
    // recognised falls back to the minus circle.
    TreeChild node;
    node.type = level;
    return iconFromName(node.getIcon()).value_or(Icon::minus_circle);
}

} // namespace

AddCompanyDialog::AddCompanyDialog(const PageContext& context, const TreeChild& parent, Select select, QWidget* window)
    : OrvoDialog(makeBody(),
                 translate(QStringLiteral("shared.new")) + QStringLiteral(" : ") +
                     translate(newLevelKey(parent.type + 1)),
                 levelIcon(parent.type + 1), true, window)
{
    setObjectName(QStringLiteral("addCompanyDialog"));
    m_form = new AddCompanyForm(context.container(), parent, this);
    // The handler below keeps this pointer and not `context`, which is a reference that may end
    // before the dialog does. The container itself must still be there when the node is created.
    state::Container* ref = context.ref;
    // Hidden at once but deleted later from the event loop, because the form is still emitting
    // this signal and code further up the call may still use the dialog.
    QObject::connect(m_form, &AddCompanyForm::closeRequested, this, [this] {
        hide();
        deleteLater();
    });
    QObject::connect(m_form, &AddCompanyForm::created, this, [ref, select](const QString& sandbox) {
        // `select` runs when the tree already holds the new node; otherwise nothing is selected.
        if (const std::optional<TreeChild> node = ref->get(treeControllerProvider).find(sandbox))
            select(*node);
    });

    // The dialog is as high as what it shows: a field that appears or goes resizes it, and no
    // field stretches.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(16, 16, 16, 16);
    OrvoTextField::Options labelOptions;
    labelOptions.mandatory = true;
    m_label = OrvoTextField::Standard(QString(), QStringLiteral("shared.label"), labelOptions);
    m_label->setObjectName(QStringLiteral("addLabelField"));
    connect(m_label, &OrvoFieldBase::changed, this, [this](const QString& text) {
        m_form->setLabel(text);
        refresh();
    });
    // Edits update the button straight away from the raw text, while `changed` above is what
    // stores the label in the form.
    connect(m_label, &OrvoFieldBase::textEdited, this, [this] { updateValidate(); });
    connect(m_label, &OrvoFieldBase::submitted, this, [this](const QString& text) {
        // Submits the text the signal carries, not the form's stored label, and passes false for
        // `site`.
        if (m_form->enterInLabelValidates() && !text.isEmpty())
            run(text, false, m_form->salesModel(), m_form->limit());
    });
    column->addWidget(m_label);

    if (m_form->createsSite()) {
        // The keys 3 and 4 are the form's sales model values; `refresh` shows the channel choice
        // for 4 and the user limit otherwise.
        OrvoCombobox<qint64>::Values models{{3, ComboboxValue::Simple(translate(QStringLiteral("users")))},
                                            {4, ComboboxValue::Simple(translate(QStringLiteral("tree.channels")))}};
        m_salesModel = OrvoCombobox<qint64>::Standard(models, QStringLiteral("tree.sales_model"), m_form->salesModel(),
                                                      true, std::nullopt, false);
        connect(m_salesModel, &ComboboxField::changed, this, [this] {
            if (const auto model = m_salesModel->value()) {
                m_form->setSalesModel(*model);
                refresh();
            }
        });
        OrvoCombobox<qint64>::Values channels;
        for (qint64 choice : AddCompanyForm::channelChoices())
            channels.append({choice, ComboboxValue::Simple(QString::number(choice))});
        m_channels = OrvoCombobox<qint64>::Standard(channels, QStringLiteral("tree.max_channels"),
                                                    m_form->shownChannelLimit(), true, std::nullopt, false);
        connect(m_channels, &ComboboxField::changed, this, [this] {
            if (const auto limit = m_channels->value()) {
                m_form->setLimit(*limit);
                refresh();
            }
        });
        OrvoIntegerField::Options limitOptions;
        limitOptions.minValue = 0;
        limitOptions.withUnlimited = true;
        m_users = OrvoIntegerField::Standard(m_form->limit(), QStringLiteral("tree.max_users"), limitOptions);
        // Text that is not a whole number, such as an empty field, leaves the form's last limit in
        // place; "12" sets it to 12. The channel choice writes to the same limit.
        connect(m_users, &OrvoFieldBase::changed, this, [this](const QString& text) {
            bool ok = false;
            const qint64 limit = text.toLongLong(&ok);
            if (ok) {
                m_form->setLimit(limit);
                refresh();
            }
        });
        connect(m_users, &OrvoFieldBase::submitted, this, [this](const QString& text) {
            bool ok = false;
            const qint64 limit = text.toLongLong(&ok);
            if (ok && m_form->enterInLimitValidates())
                run(m_form->label(), true, m_form->salesModel(), limit);
        });
        column->addWidget(m_salesModel);
        column->addWidget(m_channels);
        column->addWidget(m_users);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_validate = new LabeledActionButton(QStringLiteral("shared.validate"), true, Icon::check, color(colors::success),
                                         content());
    connect(m_validate, &LabeledActionButton::tapped, this, [this] { validate(); });
    m_validate->setObjectName(QStringLiteral("addValidateButton"));
    row->addWidget(m_validate);
    column->addLayout(row);
    // Gives the button and the site fields their first state, including which of the two limit
    // fields is visible.
    refresh();
}

// Returns at once, with the dialog open as window modal. The dialog deletes itself when closed, so
// the returned pointer must not be used after that.
AddCompanyDialog* AddCompanyDialog::openFor(const PageContext& context, const TreeChild& parent, Select select)
{
    auto* dialog = new AddCompanyDialog(context, parent, std::move(select), context.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    dialog->m_label->lineEdit()->setFocus();
    return dialog;
}

void AddCompanyDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        OrvoDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // What was just typed counts, quiet period or not.
    flushAllPendingReports();
    QWidget* focused = focusWidget();
    // The focus is normally on a widget within the field, hence the ancestor test. The null test
    // covers `m_users`, which is created just for a site.
    const auto inside = [focused](QWidget* field) { return field && focused && field->isAncestorOf(focused); };
    if (inside(m_label) || inside(m_users))
        return; // their own Enter rules ran
    if (m_form->canValidate())
        validate();
    else
        m_label->lineEdit()->setFocus();
}

void AddCompanyDialog::validate()
{
    // Pending text has to reach the form first, since both the check and the values passed on are
    // read from it.
    flushAllPendingReports();
    if (!m_form->canValidate())
        return;
    run(m_form->label(), m_form->createsSite(), m_form->salesModel(), m_form->limit());
}

void AddCompanyDialog::run(QString label, bool site, qint64 model, qint64 limit)
{
    // The form is passed along with its own task. A close request raised while the task starts
    // merely schedules the deletion, so the refresh that follows still has a live dialog.
    startDetached(m_form->validate(label, site, model, limit), m_form);
    refresh();
}

void AddCompanyDialog::updateValidate()
{
    // Asks about the text now in the field, which can be ahead of the label stored in the form.
    m_validate->setEnabled(m_form->canValidate(m_label->text()));
}

void AddCompanyDialog::refresh()
{
    updateValidate();
    // Without a site the three widgets used below were never created, so this return must stay
    // ahead of them.
    if (!m_form->createsSite())
        return;
    const bool channels = m_form->salesModel() == 4;
    m_salesModel->setValue(m_form->salesModel());
    m_channels->setVisible(channels);
    m_channels->setValue(m_form->shownChannelLimit());
    m_users->setVisible(!channels);
    m_users->setValue(m_form->limit());
}

} // namespace halix::ui
