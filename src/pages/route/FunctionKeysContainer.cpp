/*
 * Shows one row per function key, with a field for its code and a label, and sends each edit
 * straight to the function keys controller. The controller's changes come back through refresh(),
 * which rebuilds the rows only when the set or order of keys differs and otherwise just updates
 * the fields. The stored keys and fields run in parallel, so both are replaced together. The
 * floating button resets all codes after a confirmation.
 */
#include "pages/route/FunctionKeysContainer.h"

#include "components/Buttons.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "components/TranslatedLabel.h"
#include "components/dialogs/ConfirmDialog.h"
#include "constants/Validators.h"
#include "controllers/site/internal_codes/FunctionKeysController.h"
#include "i18n/Translation.h"
#include "models/FunctionKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

FunctionKeysContainer::FunctionKeysContainer(state::Container& ref, QWidget* parent)
    : CodesBox(SVGIcon::brackets, QStringLiteral("internal_codes.function_codes"), parent), m_ref(ref)
{
    auto* reset =
        new LabeledActionButton(QStringLiteral("shared.reset"), true, SVGIcon::refresh, color(colors::primary));
    QObject::connect(reset, &LabeledActionButton::tapped, reset, [this] { confirmReset(); });
    reset->setObjectName(QStringLiteral("resetButton"));
    setFloatingButton(reset);
    m_subscription = ref.get(functionKeysControllerProvider).listen([this] { refresh(); });
    // Listening only covers later changes, so the first rows are made here.
    refresh();
}

void FunctionKeysContainer::refresh()
{
    const json::OrderedTextMap& map = m_ref.get(functionKeysControllerProvider).get();
    const QStringList keys = map.keys();
    // Changing a code from 71 to 72 leaves the keys equal, so the field being typed in is kept and
    // not replaced under the user.
    if (keys != m_keys) {
        clearRows();
        // These pointers refer to fields inside the rows just discarded, so they must go at the
        // same time.
        m_fields.clear();
        m_keys = keys;
        for (const QString& key : keys) {
            OrvoTextField::Options options;
            options.width = 80;
            options.validators = {internalCodeValidator()};
            auto* field = new OrvoTextField(map.value(key).value_or(QString()), options);
            // Connected only after the field was built with its code, so the initial value is not
            // sent back as an edit. The key is captured by copy because the handler outlives this
            // loop.
            connect(field, &OrvoFieldBase::changed, field, [this, key](const QString& code) {
                m_ref.get(functionKeysControllerProvider).updateOne(key, code);
            });
            field->setObjectName(key);
            const auto member = models::FunctionKey::getFromName(key);
            // A key that names no function shows under its own name.
            auto* label = member ? new TranslatedLabel(models::FunctionKey::labelKey(*member)) : new QLabel(key);
            label->setFont(appFont(16));
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(field);
            line->addWidget(label, 1);
            rows()->addWidget(row);
            m_fields.append(field);
        }
        return;
    }
    // The field at i belongs to the key at i. A key without a value shows an empty field.
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setValue(map.value(m_keys[i]).value_or(QString()));
}

QWidget* FunctionKeysContainer::confirmReset()
{
    ConfirmDialog::Options options =
        ConfirmDialog::reset(getTranslation(QStringLiteral("internal_codes.function_codes")), SVGIcon::refresh);
    options.objectName = QStringLiteral("resetDialog");
    options.actionObjectName = QStringLiteral("validateButton");
    // The dialog is opened on the window and not on this box, so the box may be gone by the time
    // it is answered; the pointer is then null.
    QPointer<FunctionKeysContainer> self(this);
    return ConfirmDialog::open(options, window(), [self] {
        if (!self)
            return true;
        // Dropped before the reset, so that an edit still waiting to be reported cannot write its
        // code over the reset ones.
        dropPendingEdits(self);
        self->m_ref.get(functionKeysControllerProvider).reset();
        return true;
    });
}

} // namespace halix::ui
