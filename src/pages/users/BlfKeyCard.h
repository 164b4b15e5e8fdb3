#pragma once

#include "models/AccountConfig.h"
#include "models/User.h"

#include <QFrame>

class QLabel;

namespace halix::ui {

class OrvoTextField;
class UserSupervisionFields;
template <class T> class OrvoCombobox;

// One supervision key: its position, a delete button, the kind, the action control of the
// kind and the label. Built for one kind; updated in place while the kind stays.
class BlfKeyCard : public QFrame
{
public:
    BlfKeyCard(UserSupervisionFields& tab, int index, const models::BlfKey& key, const models::AccountConfig& document,
               QWidget* parent = nullptr);

    models::BlfKeyTypeEnum kind() const { return m_kind; }
    int index() const { return m_index; }
    void refresh(const models::BlfKey& key, const models::AccountConfig& document);

    QLabel* positionLabel() const { return m_position; }
    OrvoCombobox<int>* kindField() const { return m_kindField; }
    // The action control: a combobox for Internal, Advanced and Internal_Code, else a text field.
    OrvoCombobox<QString>* actionChoice() const { return m_actionChoice; }
    OrvoTextField* actionText() const { return m_actionText; }
    OrvoTextField* labelField() const { return m_label; }

private:
    void refreshChoices(const models::AccountConfig& document);
    QString shownAction(const models::BlfKey& key, const models::AccountConfig& document) const;

    UserSupervisionFields& m_tab;
    int m_index;
    models::BlfKeyTypeEnum m_kind;
    QLabel* m_position;
    OrvoCombobox<int>* m_kindField;
    OrvoCombobox<QString>* m_actionChoice = nullptr;
    OrvoTextField* m_actionText = nullptr;
    OrvoTextField* m_label;
};

} // namespace halix::ui
