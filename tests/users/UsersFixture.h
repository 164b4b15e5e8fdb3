/*
 * Builds the starting data for the users tests: users and keys with just the fields a test names,
 * and a base fixture that can set the range of internal numbers.
 */
#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "i18n/Translation.h"
#include "models/AccountConfig.h"
#include "state/Container.h"
#include "support/SiteDocumentTest.h"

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
class UsersStoreTest : public SiteDocumentTest
{
protected:
    // Replaces the whole parameter set, so a limit or PBX type set earlier goes back to its
    // default.
    void setRange(qint64 min, qint64 max)
    {
        models::AdminConfig params;
        params.plageMin = min;
        params.plageMax = max;
        container.get(adminConfigControllerProvider).setValue(params);
    }
};

} // namespace halix::test
