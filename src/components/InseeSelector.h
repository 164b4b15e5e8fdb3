#pragma once

#include "components/OrvoDialog.h"
#include "models/InseeData.h"
#include "state/Subscription.h"

class QLabel;
class QListWidget;

namespace halix::state {
class Container;
}

namespace halix::ui {

class LabeledActionButton;
class OrvoTextField;
template <class T> class OrvoCombobox;

// The commune selector: a name and an optional department are looked up on the geographic
// service; choosing a result emits `chosen` and closes the dialog.
class InseeSelector : public OrvoDialog
{
    Q_OBJECT

public:
    explicit InseeSelector(state::Container& container, QWidget* parent = nullptr);

    // Runs the search with the text and department shown (nothing under three characters).
    void search();

    OrvoTextField* searchField() const { return m_text; }
    OrvoCombobox<QString>* departmentField() const { return m_department; }
    LabeledActionButton* searchButton() const { return m_button; }
    QListWidget* resultList() const { return m_list; }
    const models::InseeDataList& results() const { return m_results; }
    // Chooses the result at `row`, as a tap on its line does.
    void choose(int row);

Q_SIGNALS:
    void chosen(const halix::models::InseeData& commune);

private:
    static QWidget* makeContent();
    void showResults(models::InseeDataList results);

    state::Container& m_root;
    state::Subscription m_keepController;
    OrvoTextField* m_text = nullptr;
    OrvoCombobox<QString>* m_department = nullptr;
    LabeledActionButton* m_button = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QString m_searchText;
    QString m_departmentCode;
    models::InseeDataList m_results;
};

} // namespace halix::ui
