#pragma once

#include "components/OrvoDialog.h"

#include <QCoroTask>

#include <functional>

#include "state/Subscription.h"

namespace halix::state {
class Container;
} // namespace halix::state

namespace halix::ui {

class LanguagePicker;
class OutlinedField;

// The preferences dialog: the interface language and the company logo with its upload.
class PreferencesManager : public OrvoDialog
{
    Q_OBJECT

public:
    explicit PreferencesManager(state::Container& container, QWidget* parent = nullptr);
    ~PreferencesManager() override;

    LanguagePicker* languagePicker() const { return m_picker; }
    QWidget* logoView() const { return m_logoSlot; }
    QWidget* editButton() const { return m_edit; }
    // Asks for a PNG file and uploads it, as the edit button does; nothing while that runs.
    void editImage();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildContent();
    void refreshLanguage();
    void refreshLogo();
    QCoro::Task<> chooseAndUpload();

    state::Container& m_container;
    LanguagePicker* m_picker = nullptr;
    QWidget* m_logoSlot = nullptr;
    QWidget* m_edit = nullptr;
    OutlinedField* m_logoBox = nullptr;
    std::vector<state::Subscription> m_subscriptions;
};

// The default company logo: the cloud_check icon in a box 160 high, painted through the
// title gradient.
QWidget* defaultLogoView(QWidget* parent = nullptr);

} // namespace halix::ui
