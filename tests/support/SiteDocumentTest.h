#pragma once

#include "controllers/AccountConfigController.h"
#include "models/AccountConfig.h"
#include "state/Container.h"
#include "support/EnglishTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace halix::test {

// A fresh container holding the site document the test gives it, in English.
class SiteDocumentTest : public testing::Test
{
protected:
    void setDocument(models::AccountConfig document)
    {
        container.get(accountConfigControllerProvider)
            .setValue(std::make_shared<const models::AccountConfig>(std::move(document)));
    }
    const models::AccountConfig& document() { return **container.get(accountConfigControllerProvider).get(); }

    EnglishTable english;
    state::Container container;
};

} // namespace halix::test
