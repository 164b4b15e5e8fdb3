// The record tables mark the fields that hold passwords, codes and tokens; the console masks
// exactly those.
#include "ConfigFixtures.h"

#include "models/AccountConfig.h"
#include "models/LoginPreferences.h"
#include "models/dialplan/module/only_out/conference/ConferenceModule.h"
#include "models/json/SecretKeys.h"
#include "models/tree/TreeChildData.h"

using namespace halix;

TEST(SecretFields, RecordTablesMarkTheirSecretKeysOnly)
{
    // building the tables marks their keys
    (void)models::AccountConfig::fromBytes(test::fixtureBytes(QStringLiteral("account_config.json")));
    (void)LoginPreferences::jsonFields();
    (void)TreeChildData::jsonFields();
    (void)ConferenceModule::jsonFields();

    for (const char* key : {"userPass", "passVoicemail", "emailPass", "pass", "password", "userpass",
                            "voiceMailPassword", "Pin", "token", "refreshToken"})
        EXPECT_TRUE(json::isSecretKey(key)) << key;
    for (const char* key : {"userName", "name", "label", "sip", "mac", "tokenType", "email", "context", ""})
        EXPECT_FALSE(json::isSecretKey(key)) << key;
}
