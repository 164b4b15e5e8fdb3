// Rules of the device detail tabs: driver change, mobile numbers, VLAN and provisioning link.
#include "DevicesFixture.h"

#include "utils/devices/DeviceFormUtils.h"

namespace halix::test {
namespace {

using models::Device;

// In the table a driver other than "SoftPhone VM" turns a leading SIPS_ into SIP_, and "SoftPhone
// VM" turns SIP_ into SIPS_. A sip already in the right form stays, as does one holding neither
// prefix: ctx_7 and SIPM_ctx_1 come back unchanged.
TEST(DeviceDriverChange, SwapsTheFirstSipPrefixAndKeepsTheMobileNumberOnlyForUnifiedCommunication)
{
    struct Case
    {
        const char* sip;
        const char* driver;
        const char* expectedSip;
        bool keepsMsisdn;
    };
    const Case cases[] = {
        {"SIPS_ctx_3", "Yealink T46", "SIP_ctx_3", false},
        {"SIPS_ctx_3", "SoftPhone VD", "SIP_ctx_3", false},
        {"SIP_ctx_3", "SoftPhone VM", "SIPS_ctx_3", false},
        {"SIP_ctx_3", "SoftPhone VD", "SIP_ctx_3", false},
        {"SIP_ctx_3", "comunifié", "SIP_ctx_3", true},
        {"SIPS_ctx_SIPS_3", "", "SIP_ctx_SIPS_3", false}, // the first occurrence only
        {"SIP_a_SIP_b", "SoftPhone VM", "SIPS_a_SIP_b", false},
        {"ctx_7", "SoftPhone VM", "ctx_7", false},
        {"SIPM_ctx_1", "SoftPhone VD", "SIPM_ctx_1", false},
    };
    for (const auto& c : cases) {
        Device device = makeDevice("Device1", c.sip);
        // Each case starts with a number set, so an empty optional afterwards can only come from
        // the driver change.
        device.msisdn = QStringLiteral("0612345678");
        const Device changed = DeviceFormUtils::withDriver(device, c.driver);
        EXPECT_EQ(changed.driver, c.driver);
        EXPECT_EQ(changed.sip, c.expectedSip) << c.sip << " -> " << c.driver;
        EXPECT_EQ(changed.msisdn.has_value(), c.keepsMsisdn) << c.driver;
        if (c.keepsMsisdn) {
            EXPECT_EQ(changed.msisdn, "0612345678");
        }
    }
}

// The edited device keeps its own 0611111111 among the choices, while 0633333333 goes because
// Device2 holds it. No device holds 0145000000 or +33612345678, yet both are left out for their
// form: only the 06 and 07 spellings come through, in the order of the account's list.
TEST(DeviceMsisdnChoices, MobileNumbersNotHeldByAnotherDevice)
{
    models::AdminConfig params;
    for (const char* number : {"0145000000", "0611111111", "0722222222", "0633333333", "+33612345678"})
        params.allSda.append(models::SDA{number});
    Device edited = makeDevice("Device1");
    edited.msisdn = QStringLiteral("0611111111");
    Device other = makeDevice("Device2");
    other.msisdn = QStringLiteral("0633333333");
    const QStringList choices = DeviceFormUtils::msisdnChoices(params, {edited, other}, "Device1");
    EXPECT_EQ(choices, (QStringList{"0611111111", "0722222222"}));
}

// The upper bound is that of 802.1Q, where the 12-bit id 4095 is reserved. The twenty-digit row
// exceeds 64 bits and must be refused, not wrapped into the range.
TEST(DeviceVlan, AnEmptyValueOrAWholeNumberFromZeroTo4094)
{
    struct Case
    {
        const char* text;
        bool accepted;
        const char* stored;
    };
    const Case cases[] = {
        {"", true, ""},      {"0", true, "0"},
        {"10", true, "10"},  {"4094", true, "4094"},
        {"010", true, "10"}, {"4095", false, ""},
        {"-1", false, ""},   {"10.0.0.1", false, ""},
        {"abc", false, ""},  {"99999999999999999999", false, ""},
    };
    for (const auto& c : cases) {
        const auto error = DeviceFormUtils::vlanError(c.text);
        EXPECT_EQ(!error.has_value(), c.accepted) << c.text;
        // The stored form matters only for accepted text, so the last column of a refused row is
        // never compared. Storing normalises the number: "010" becomes "10", while an empty value
        // stays empty and does not become 0.
        if (c.accepted) {
            EXPECT_EQ(DeviceFormUtils::vlanText(c.text), c.stored) << c.text;
        }
    }
}

// The order of the label checks shows in "Polycom and Panasonic": it gets the Polycom form, ending
// in the bare MAC, not Configm.cfg. Context and MAC are encoded for the place they take: a slash
// in a path becomes %2F, so that "x/../y" stays one segment, and "a&b=c" in a query becomes
// a%26b%3Dc, so that it adds no parameter. Colons stay as they are.
TEST(DeviceProvisioningLink, FormByDriverLabelWithTheContextAndMacEncoded)
{
    const QUrl base(QStringLiteral("https://api.example.com/api/v1"));
    struct Case
    {
        const char* label;
        const char* context;
        const char* mac;
        const char* expected;
    };
    const Case cases[] = {
        {"Polycom VVX", "ctx", "0004f2aabbcc",
         "https://api.example.com/api/v1/provisionning/get/panasonic/ctx/0004f2aabbcc"},
        {"Polycom and Panasonic", "ctx", "m", "https://api.example.com/api/v1/provisionning/get/panasonic/ctx/m"},
        {"AASTRA 6867i", "ctx", "m", "https://api.example.com/api/v1/provisionning/get?file=aastra/m&entreprise=ctx"},
        {"Panasonic KX", "ctx", "m", "https://api.example.com/api/v1/provisionning/get/panasonic/ctx/Configm.cfg"},
        {"Alcatel 8008", "ctx", "m", "https://api.example.com/api/v1/provisionning/get/alcatel/ctx/config.m.xml"},
        {"", "ctx", "m", "https://api.example.com/api/v1/provisionning/get?file=m&entreprise=ctx"},
        {"Yealink", "a&b=c", "00:11:22:aa:bb:cc",
         "https://api.example.com/api/v1/provisionning/get?file=00:11:22:aa:bb:cc&entreprise=a%26b%3Dc"},
        {"Polycom", "a/b", "x/../y", "https://api.example.com/api/v1/provisionning/get/panasonic/a%2Fb/x%2F..%2Fy"},
    };
    // The label goes last here but comes first in the table; all three are plain text, so swapped
    // arguments would still compile.
    for (const auto& c : cases)
        EXPECT_EQ(DeviceFormUtils::provisioningLink(base, c.context, c.mac, c.label), c.expected) << c.label;
}

// Device1 is in both phone lists and gets "20" from the first user, though "10" is lower: the
// order of users decides, not the number. A device in no list has no entry at all.
TEST(DeviceNumberIndex, TheFirstUserListingADeviceGivesItsNumber)
{
    models::User a;
    a.internalNum = QStringLiteral("20");
    a.telRes = {"Device2", "Device1"};
    models::User b;
    b.internalNum = QStringLiteral("10");
    b.telRes = {"Device1", "Device3"};
    const auto index = DeviceFormUtils::numberIndex({a, b});
    EXPECT_EQ(index.value("Device1"), "20");
    EXPECT_EQ(index.value("Device3"), "10");
    EXPECT_FALSE(index.contains("Device4"));
}

} // namespace
} // namespace halix::test
