/*
 * Keeps one row of widgets per additional code in step with the controller's list. Edits go from a
 * row to the controller by position; the controller's notice comes back through refresh(), which
 * updates the rows in place while the count is the same and builds them anew when it differs.
 * Adding and removing first push out edits that a field has not reported yet, since both change
 * the list those positions refer to.
 */
#include "pages/route/InternalCodesContainer.h"

#include "components/Buttons.h"
#include "components/LanguageFollower.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "components/dialogs/ConfirmDialog.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/internal_codes/AdditionalCodesController.h"
#include "i18n/Translation.h"
#include "pages/site/SiteChoices.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

using models::InternalCode;

InternalCodesContainer::InternalCodesContainer(state::Container& ref, QWidget* parent)
    : CodesBox(SVGIcon::add, QStringLiteral("internal_codes.additional_codes"), parent), m_ref(ref)
{
    auto* add = new LabeledActionButton(QStringLiteral("shared.add"), true, SVGIcon::add, color(colors::success));
    QObject::connect(add, &LabeledActionButton::tapped, add, [this] { this->add(); });
    add->setObjectName(QStringLiteral("addButton"));
    setFloatingButton(add);
    m_subscriptions.push_back(ref.get(additionalCodesControllerProvider).listen([this] { refresh(); }));
    m_subscriptions.push_back(ref.get(dialplansControllerProvider).listen([this] { refresh(); }));
    refresh();
    LanguageFollower::onChange(this, [this] { refresh(); });
}

// The list must keep its length while this loop runs, because a refresh() that finds a different
// count clears m_codes. The edits delivered here replace a record at its position, so they are not
// meant to change the count.
void InternalCodesContainer::flushPending()
{
    for (OrvoTextField* field : m_codes)
        field->flushPendingReport();
}

void InternalCodesContainer::add()
{
    flushPending();
    m_ref.get(additionalCodesControllerProvider).addOne();
}

// Compares the counts only. Rows hold their position, so going from 3 codes to 2 rebuilds the rows
// with positions 0 and 1. With equal counts the widgets stay and just take new values, so an edit
// does not destroy the field it comes from.
void InternalCodesContainer::refresh()
{
    auto& holder = m_ref.get(additionalCodesControllerProvider);
    const QList<InternalCode>& codes = holder.codes();
    if (codes.size() != m_codes.size()) {
        clearRows();
        m_codes.clear();
        m_pickers.clear();
        for (qsizetype position = 0; position < codes.size(); ++position) {
            // Each edit applies to the record at this position as it is held now.
            auto change = [this, position](auto edit) {
                auto& codesHolder = m_ref.get(additionalCodesControllerProvider);
                // A report from a row whose record is gone is dropped: position 2 is past the end
                // once two codes are left.
                if (position >= codesHolder.codes().size())
                    return;
                InternalCode record = codesHolder.codes().at(position);
                edit(record);
                codesHolder.updateOne(position, record);
            };
            OrvoTextField::Options options;
            options.width = 80;
            options.mandatory = true;
            auto* field = new OrvoTextField(codes[position].code, options);
            QObject::connect(field, &OrvoFieldBase::changed, field, [change](const QString& code) {
                // An emptied field is not stored, so the record keeps its last code until a new
                // one is typed.
                if (!code.isEmpty())
                    change([&](InternalCode& r) { r.code = code; });
            });
            field->setObjectName(QStringLiteral("additionalCode%1").arg(position));
            auto* picker =
                SiteChoices::dialplanPicker(m_ref, QStringLiteral("shared.dialplan"), codes[position].dialplan);
            QObject::connect(picker, &ComboboxField::changed, picker, [picker, change] {
                const QString name = picker->value().value_or(QString());
                change([&](InternalCode& r) { r.dialplan = name; });
            });
            auto* remove = new ActionWidget(SVGIcon::trash, color(colors::error), QStringLiteral("shared.delete"));
            QObject::connect(remove, &ActionWidget::tapped, remove, [this, position] { confirmRemove(position); });
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(field);
            line->addWidget(picker, 1);
            line->addWidget(remove);
            rows()->addWidget(row);
            m_codes.append(field);
            m_pickers.append(picker);
        }
        return;
    }
    for (qsizetype i = 0; i < codes.size(); ++i) {
        m_codes[i]->setValue(codes[i].code);
        m_pickers[i]->setValues(SiteChoices::dialplans(m_ref));
        m_pickers[i]->setValue(codes[i].dialplan);
    }
}

QWidget* InternalCodesContainer::confirmRemove(qsizetype position)
{
    ConfirmDialog::Options options = ConfirmDialog::deletion(getTranslation(QStringLiteral("shared.confirm_delete")));
    options.objectName = QStringLiteral("deleteCodeDialog");
    options.actionObjectName = QStringLiteral("confirmDeleteButton");
    // The dialog is opened on the window and not on this box, so the box may be gone when the user
    // confirms; self is then null and nothing is removed.
    QPointer<InternalCodesContainer> self(this);
    return ConfirmDialog::open(options, window(), [self, position] {
        if (self) {
            // Has to come before the removal: after it, a pending edit of the row at position 2
            // could reach the record that has moved up from position 3.
            self->flushPending();
            self->m_ref.get(additionalCodesControllerProvider).removeOne(position);
        }
        return true;
    });
}

} // namespace halix::ui
