// The REST base address: the company domain check and the HALIX_API_URL setting.
#include "constants/Api.h"
#include "support/ScopedEnv.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace halix;

namespace {

// Sets HALIX_API_URL (or, with no value, unsets it) for one test.
struct ApiUrlSetting : halix::test::ScopedEnv
{
    // A null pointer becomes nullopt, which unsets the variable; an empty string would set it to
    // empty text instead.
    explicit ApiUrlSetting(const char* value)
        : ScopedEnv("HALIX_API_URL", value ? std::optional<QByteArray>(value) : std::nullopt)
    {}
};

struct DomainCase
{
    const char* domain;
    bool valid;
};

class CompanyDomain : public testing::TestWithParam<DomainCase>
{
};

} // namespace

TEST_P(CompanyDomain, OnlyHostNamesBuildAnAddress)
{
    // Unset while the test runs, so that a value in the surrounding environment cannot replace the
    // address built from the domain.
    ApiUrlSetting none(nullptr);
    const QString domain = QString::fromUtf8(GetParam().domain);
    EXPECT_EQ(isValidCompanyDomain(domain), GetParam().valid);
    if (GetParam().valid)
        EXPECT_EQ(kApiUrl(domain).toString(), "https://api." + domain.toLower() + "/api/v1");
    else
        EXPECT_THROW(kApiUrl(domain), std::invalid_argument);
}

// Hyphens may stand inside a label, even doubled, but not at either end, and no label may be
// empty. A user, port, path or query is refused, as it would change where the address leads. The
// case with a final line break matters because a pattern ending in $ can match just before one.
// The two long labels lie on either side of the DNS limit of 63 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, CompanyDomain,
    testing::Values(DomainCase{"demo.local", true}, DomainCase{"my-company.example.com", true},
                    DomainCase{"ACME9", true}, DomainCase{"", false}, DomainCase{"evil.com/steal?x=", false},
                    DomainCase{"user@host.com", false}, DomainCase{"host.com:8080", false}, DomainCase{"a..b", false},
                    DomainCase{".lead", false}, DomainCase{"trail.", false}, DomainCase{"sp ace.com", false},
                    DomainCase{"caf\xc3\xa9.fr", false}, DomainCase{"demo.local\n", false},
                    DomainCase{"-lead.com", false}, DomainCase{"lead-.com", false}, DomainCase{"lead.-com", false},
                    DomainCase{"lead.com-", false}, DomainCase{"-", false}, DomainCase{"x--y.lead-1.com", true},
                    DomainCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com", true},
                    DomainCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com", false}));

TEST(ApiAddress, PathFollowsBaseAddressUnchanged)
{
    ApiUrlSetting none(nullptr);
    EXPECT_EQ(apiUrlFor("demo.local", "pbx/getPbxParams").toString(), "https://api.demo.local/api/v1/pbx/getPbxParams");
    // Compared in encoded form: the %20 must come through neither decoded to a space nor encoded
    // again as %2520.
    EXPECT_EQ(apiUrlFor("demo.local", "pbx/getCdr?filter=a%20b").toString(QUrl::FullyEncoded),
              "https://api.demo.local/api/v1/pbx/getCdr?filter=a%20b");
}

struct SettingCase
{
    const char* setting;
    const char* expected; // nullptr: refused
};

class ApiUrlOverride : public testing::TestWithParam<SettingCase>
{
};

TEST_P(ApiUrlOverride, ReplacesTheBaseAddressHttpOnlyOnLoopback)
{
    ApiUrlSetting setting(GetParam().setting);
    // demo.local is a valid domain, so a throw here is due to the setting alone.
    if (GetParam().expected)
        EXPECT_EQ(apiUrlFor("demo.local", "public/getToken").toString(), GetParam().expected);
    else
        EXPECT_THROW(kApiUrl("demo.local"), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApiUrlOverride,
    testing::Values(SettingCase{"http://127.0.0.1:8080/api/v1", "http://127.0.0.1:8080/api/v1/public/getToken"},
                    SettingCase{"http://localhost:9/base/", "http://localhost:9/base/public/getToken"},
                    SettingCase{"http://[::1]:9/api/v1", "http://[::1]:9/api/v1/public/getToken"},
                    SettingCase{"https://staging.example.com/api/v1",
                                "https://staging.example.com/api/v1/public/getToken"},
                    SettingCase{"http://staging.example.com/api/v1", nullptr},
                    SettingCase{"http://10.0.0.1/api/v1", nullptr}, SettingCase{"ftp://127.0.0.1/api", nullptr},
                    SettingCase{"not an address", nullptr}));

TEST(ApiAddress, SettingDoesNotExcuseABadDomain)
{
    // This setting is accepted in the table above, so the refusal comes from the domain, which is
    // checked even though the setting replaces the address built from it.
    ApiUrlSetting setting("http://127.0.0.1:8080/api/v1");
    EXPECT_THROW(kApiUrl("bad/domain"), std::invalid_argument);
}
