/*
 * Checks the icon lookups, the driver name tests, the SIP address builder and the warning colour
 * against fixed expectations. The icon tests walk allIcons() and tie the enumerator to its name,
 * its resource path and the lookup back from the name. The cases share no state, so they can run
 * in any order.
 */
#include "constants/Constants.h"
#include "constants/SVGIcon.h"
#include "constants/Theme.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QSet>

namespace halix {
namespace {

TEST(Icons, EveryIconHasItsFileInTheResources)
{
    // The count is pinned here and again on the set of names below: 94 icons giving 94 distinct
    // names means that no two icons share one.
    ASSERT_EQ(allIcons().size(), 94);
    QSet<QString> names;
    for (SVGIcon icon : allIcons()) {
        names.insert(iconName(icon));
        EXPECT_TRUE(test::readFileBytes(iconResourcePath(icon)).contains("<svg"))
            << iconResourcePath(icon).toStdString();
    }
    EXPECT_EQ(names.size(), 94);
}

TEST(Icons, FileNameReplacesUnderscoresWithHyphens)
{
    struct Case
    {
        SVGIcon icon;
        const char* name;
        const char* path;
    };
    // The last row covers a C++ keyword: the enumerator needs a trailing underscore, while its
    // name and file do without it.
    const Case cases[] = {
        {SVGIcon::zzz, "zzz", ":/resources/icons/zzz.svg"},
        {SVGIcon::cloud_check, "cloud_check", ":/resources/icons/cloud-check.svg"},
        {SVGIcon::recording_tape_bubble_circle, "recording_tape_bubble_circle",
         ":/resources/icons/recording-tape-bubble-circle.svg"},
        {SVGIcon::delete_, "delete", ":/resources/icons/delete.svg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iconName(c.icon), QLatin1String(c.name));
        EXPECT_EQ(iconResourcePath(c.icon), QLatin1String(c.path));
        EXPECT_EQ(iconFromName(QLatin1String(c.name)), c.icon);
    }
    // The lookup knows the underscore form only; the hyphenated file name finds nothing.
    EXPECT_EQ(iconFromName(QStringLiteral("cloud-check")), std::nullopt);
}

TEST(Icons, NamesAreInAlphabeticalOrder)
{
    QStringList names;
    for (SVGIcon icon : allIcons())
        names.append(iconName(icon));
    QStringList sorted = names;
    // The default sort compares UTF-16 code units, so an underscore comes before the lowercase
    // letters.
    sorted.sort();
    EXPECT_EQ(names, sorted);
}

TEST(Constants, DriverNamesCompareExactly)
{
    struct Case
    {
        QString driver;
        bool softphone;
        bool comUnififee;
    };
    // A change of case, a trailing blank or a missing accent is enough to break the match, and a
    // null name matches neither driver.
    const Case cases[] = {
        {QStringLiteral("SoftPhone VM"), true, false},  {QStringLiteral("SoftPhone VD"), true, false},
        {QStringLiteral("softphone vm"), false, false}, {QStringLiteral("SoftPhone VM "), false, false},
        {QStringLiteral("comunifié"), false, true},     {QStringLiteral("comunifie"), false, false},
        {QStringLiteral("Comunifié"), false, false},    {QString(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSoftphone(c.driver), c.softphone) << c.driver.toStdString();
        EXPECT_EQ(isComUnififee(c.driver), c.comUnififee) << c.driver.toStdString();
    }
}

TEST(Constants, SipAddress)
{
    EXPECT_EQ(kSipUrl(QStringLiteral("example.com")), QStringLiteral("https://sip.example.com"));
}

TEST(Theme, WarningColourIsAmberAtHalfLightness)
{
    const QColor amber = QColor::fromRgba(kColorAmber);
    EXPECT_NEAR(kWarningColor.lightnessF(), 0.5, 0.01);
    EXPECT_NEAR(kWarningColor.hslHueF(), amber.hslHueF(), 0.01);
    EXPECT_NEAR(kWarningColor.hslSaturationF(), amber.hslSaturationF(), 0.02);
    EXPECT_EQ(kWarningColor.alpha(), 255);
    EXPECT_EQ(kWarningColor, kColorPostalDark);
}

} // namespace
} // namespace halix
