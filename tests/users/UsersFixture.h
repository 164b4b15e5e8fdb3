#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "i18n/Translation.h"
#include "models/AccountConfig.h"
#include "state/Container.h"

#include <gtest/gtest.h>

#include <memory>

namespace halix::test {

inline models::User makeUser(const QString& username, const QString& internalNum = {})
{
    models::User u;
    u.username = username;
    u.internalNum = internalNum;
    return u;
}

inline models::BlfKey key(qint64 type, const QString& action, const QString& label = {})
{
    return models::BlfKey{type, action, label};
}

// A container holding a document and PBX parameters, in English.
class UsersStoreTest : public testing::Test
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
    const models::AccountConfig& document() { return **container.get(accountConfigControllerProvider).get(); }
    void setRange(qint64 min, qint64 max)
    {
        models::AdminConfig params;
        params.plageMin = min;
        params.plageMax = max;
        container.get(adminConfigControllerProvider).setValue(params);
    }

    state::Container container;
};

} // namespace halix::test
