/*
 * Gives tests of the site's state a container of their own, with the English texts installed, and
 * short ways to fill it. The setters write straight into the controllers' holders, and the
 * accessors read the document back from the same holder. Call setDocument before either accessor,
 * since both dereference the held value. The free functions build small users and rooms to put in
 * such a document.
 */
#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/LanguageController.h"
#include "i18n/Translation.h"
#include "models/AccountConfig.h"
#include "state/Container.h"
#include "support/ConsoleCapture.h"
#include "support/FakeSecretStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace halix::test {

// A container holding a site document and PBX parameters, in English.
class SiteStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AppLocalizations english(QStringLiteral("en"));
        ASSERT_TRUE(english.load());
        AppLocalizations::install(english);
    }

    void setDocument(models::AccountConfig document)
    {
        container.get(accountConfigControllerProvider)
            .setValue(std::make_shared<const models::AccountConfig>(std::move(document)));
    }
    // The reference lasts while the holder keeps this document; take documentPointer to hold on to
    // one across a change.
    const models::AccountConfig& document() { return **container.get(accountConfigControllerProvider).get(); }
    std::shared_ptr<const models::AccountConfig> documentPointer()
    {
        return *container.get(accountConfigControllerProvider).get();
    }
    void setParams(qint64 extensionLimit, QStringList sdas = {})
    {
        models::AdminConfig params;
        params.extensionLimit = extensionLimit;
        for (const QString& number : sdas)
            params.allSda.append(models::SDA{number, 0});
        container.get(adminConfigControllerProvider).setValue(params);
    }

    // The language holder, settled and then set to `state` (loading, a code or an error).
    void setLanguage(state::AsyncValue<QString> value)
    {
        auto& language = container.get(languageControllerProvider);
        // The first call waits for the holder's own load to end, so its late result cannot replace
        // the value set below.
        if (!m_keepLanguage.active()) {
            m_keepLanguage = language.listen([] {});
            ASSERT_TRUE(waitUntil([&] { return !language.get().loading; }));
        }
        language.set(std::move(value));
    }

    FakeSecureStorage storage;
    state::Container container;

private:
    // Declared after the container, so it is destroyed before the holder it listens to.
    state::Subscription m_keepLanguage;
};

inline models::User userNamed(const QString& username, const QString& sdaIn = {})
{
    models::User user;
    user.username = username;
    user.sdaIn = sdaIn;
    return user;
}

inline models::Room roomNumbered(qint64 number, const QString& sda = {})
{
    models::Room room;
    room.number = number;
    room.sip = QStringLiteral("SIPH_ctx_%1").arg(number);
    room.sda = sda;
    return room;
}

} // namespace halix::test
