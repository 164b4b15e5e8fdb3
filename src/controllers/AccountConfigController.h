#pragma once

#include "models/AccountConfig.h"
#include "models/SaveFeedback.h"
#include "state/Container.h"
#include "state/LateHolder.h"

#include <QCoroTask>

#include <memory>

namespace halix {

// The configuration store: the site's document while it is edited. No value before a site
// sign-in; every change sets a complete new document. Saving never changes it.
class AccountConfigController : public state::LateHolder<std::shared_ptr<const models::AccountConfig>>
{
public:
    explicit AccountConfigController(state::Container& container)
        : LateHolder("AccountConfigController"), m_root(container)
    {}

    // Sets a document read from the server: the one last loaded, with no unsaved edits.
    void load(std::shared_ptr<const models::AccountConfig> document);
    // True when the document differs from the one last loaded or saved. A save marks as
    // saved the document it sent, so edits made while it was in flight stay unsaved.
    bool hasUnsavedChanges() const;

    // Posts the whole document through the refresh wrapper and reads the save feedback.
    // The document is encoded when the request is sent (a repeat sends it as it is then).
    QCoro::Task<SaveFeedback> save(QString token);
    QCoro::Task<SaveFeedback> saveAndApply(QString token);

private:
    QCoro::Task<SaveFeedback> send(QString path, QString token);

    state::Container& m_root;
    // The document last loaded or accepted by a save (result 200).
    std::shared_ptr<const models::AccountConfig> m_saved;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const state::Provider<AccountConfigController> accountConfigControllerProvider{
    .name = "accountConfigController",
    .create = [](state::Container& c) { return std::make_unique<AccountConfigController>(c); },
    .keepAlive = true};

} // namespace halix
