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
    // Asks for the PNG file to upload; an empty path means cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title)>;

    explicit PreferencesManager(state::Container& container, QWidget* parent = nullptr);
    ~PreferencesManager() override;

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    LanguagePicker* languagePicker() const { return m_picker; }
    QWidget* logoView() const { return m_logoSlot; }
    // Starts the logo upload as the edit button does.
    void editImage();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildContent();
    void refreshLanguage();
    void refreshLogo();
    QCoro::Task<> upload(QString path);

    state::Container& m_container;
    LanguagePicker* m_picker = nullptr;
    QWidget* m_logoSlot = nullptr;
    OutlinedField* m_logoBox = nullptr;
    FileChooser m_chooseFile;
    std::vector<state::Subscription> m_subscriptions;
};

// The default company logo: the cloud_check icon in a box 160 high, painted through the
// title gradient.
QWidget* defaultLogoView(QWidget* parent = nullptr);

} // namespace halix::ui
