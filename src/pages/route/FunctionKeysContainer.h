#pragma once

#include "pages/route/CodesBox.h"
#include "state/Container.h"

#include <QPointer>

namespace halix::ui {

class OrvoTextField;

// The function codes box: one code field per key of the held map, in its order, and a reset
// to the default codes after confirmation.
class FunctionKeysContainer : public CodesBox
{
public:
    explicit FunctionKeysContainer(state::Container& ref, QWidget* parent = nullptr);

    QList<OrvoTextField*> fields() const { return m_fields; }
    // Opens the reset confirmation; returns the dialog.
    QWidget* confirmReset();

private:
    void refresh();

    state::Container& m_ref;
    state::Subscription m_subscription;
    QStringList m_keys;
    QList<OrvoTextField*> m_fields;
};

} // namespace halix::ui
