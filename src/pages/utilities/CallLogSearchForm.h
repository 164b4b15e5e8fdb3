#pragma once

#include "state/Subscription.h"

#include <QWidget>

namespace halix::state {
class Container;
}

namespace halix::ui {

class LabeledActionButton;
class OrvoDatePicker;
class OrvoTextField;
template <class T> class OrvoCombobox;

// The call log's query form: first and last day, filter, limit and the search button. The
// controls change the prepared query; only the button runs it.
class CallLogSearchForm : public QWidget
{
    Q_OBJECT

public:
    explicit CallLogSearchForm(state::Container& ref, QWidget* parent = nullptr);

    // The entries of the limit choice.
    static const QList<qint64>& limits();

    OrvoDatePicker* fromPicker() const { return m_from; }
    OrvoDatePicker* toPicker() const { return m_to; }
    OrvoTextField* filterField() const { return m_filter; }
    OrvoCombobox<qint64>* limitField() const { return m_limit; }
    LabeledActionButton* searchButton() const { return m_search; }

private:
    state::Container& m_ref;
    OrvoDatePicker* m_from;
    OrvoDatePicker* m_to;
    OrvoTextField* m_filter;
    OrvoCombobox<qint64>* m_limit;
    LabeledActionButton* m_search;
    state::Subscription m_subscription;
};

} // namespace halix::ui
