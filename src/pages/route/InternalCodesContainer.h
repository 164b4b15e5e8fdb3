#pragma once

#include "pages/route/CodesBox.h"
#include "state/Container.h"

namespace halix::ui {

class OrvoTextField;
template <class T> class OrvoCombobox;

// The additional codes box: per record a mandatory code field, a dialplan picker and a delete
// button, and an add button. Rows act on their position; a pending code edit is delivered
// before a row is added or removed.
class InternalCodesContainer : public CodesBox
{
public:
    explicit InternalCodesContainer(state::Container& ref, QWidget* parent = nullptr);

    QList<OrvoTextField*> codeFields() const { return m_codes; }
    QList<OrvoCombobox<QString>*> pickers() const { return m_pickers; }
    void add();
    // Opens the deletion confirmation of the row at `position`; returns the dialog.
    QWidget* confirmRemove(qsizetype position);

private:
    void refresh();
    void flushPending();

    state::Container& m_ref;
    std::vector<state::Subscription> m_subscriptions;
    QList<OrvoTextField*> m_codes;
    QList<OrvoCombobox<QString>*> m_pickers;
};

} // namespace halix::ui
