#pragma once

// The sample operator account served by the local operator service. Test data, not secrets.
namespace halix::test::sample {

inline constexpr const char* kDomain = "demo.local";

// Signs in as the sample site (token type 4).
inline constexpr const char* kSiteUser = "admin";
inline constexpr const char* kSitePassword = "demo";

// Signs in as the administrator of the sample company tree (token type 0).
inline constexpr const char* kCompanyUser = "company";
inline constexpr const char* kCompanyPassword = "demo";

// Sandboxes of the sample tree (tests/fixtures/sample-site/tree.json).
inline constexpr const char* kCompanySandbox = "sbx-admin";
inline constexpr const char* kSiteSandbox = "sbx-site-paris";
inline constexpr const char* kSecondSiteSandbox = "sbx-site-lyon";

// The two fixed caller numbers of the groups page (HALIX_GROUP_CALLER_NUMBERS) that scripts/run
// sets for the sample site: two of its numbers, the second one a group's caller number.
inline constexpr const char* kGroupCallerNumbers = "0140000001,0140000002";

// The release the provisioning service announces: the console's own version.
inline constexpr const char* kReleaseVersion = "5.03.26";

} // namespace halix::test::sample
