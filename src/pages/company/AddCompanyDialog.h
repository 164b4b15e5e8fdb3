#pragma once

#include "components/OrvoDialog.h"
#include "controllers/company/AddCompanyForm.h"
#include "pages/abstract/PageInterface.h"

#include <functional>

namespace halix::ui {

class LabeledActionButton;
class OrvoIntegerField;
class OrvoTextField;
template <class T> class OrvoCombobox;

// Creates a node one level below `parent`: a company node, or a site (with its sales model
// and limit) under a client. The new node is added to the tree and given to `select`.
class AddCompanyDialog : public OrvoDialog
{
    Q_OBJECT

public:
    using Select = std::function<void(const TreeChild&)>;

    AddCompanyDialog(const PageContext& context, const TreeChild& parent, Select select, QWidget* window);

    // Opens the dialog over the window and returns at once.
    static AddCompanyDialog* openFor(const PageContext& context, const TreeChild& parent, Select select);

    AddCompanyForm* form() const { return m_form; }
    OrvoTextField* labelField() const { return m_label; }
    OrvoCombobox<qint64>* salesModelField() const { return m_salesModel; }
    OrvoCombobox<qint64>* channelField() const { return m_channels; }
    OrvoIntegerField* userLimitField() const { return m_users; }
    LabeledActionButton* validateButton() const { return m_validate; }

    // The buttons and fields as the user runs them.
    void validate();

protected:
    // Enter outside the fields that take it themselves validates when the form allows it; it
    // never closes the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    // Validate follows the label as shown, at each keystroke.
    void updateValidate();
    void run(QString label, bool site, qint64 model, qint64 limit);

    AddCompanyForm* m_form;
    OrvoTextField* m_label;
    OrvoCombobox<qint64>* m_salesModel = nullptr;
    OrvoCombobox<qint64>* m_channels = nullptr;
    OrvoIntegerField* m_users = nullptr;
    LabeledActionButton* m_validate;
};

} // namespace halix::ui
