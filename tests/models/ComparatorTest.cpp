/*
 * Checks the order that compareTo gives to lists of records: by number, by plain text or by
 * several joined fields, depending on the type. For the types ordered by one field, sortedKeys
 * builds records that differ in that field alone, tests the comparison over all their pairs and
 * triples, then sorts them and hands back the field's values to compare with the expected order.
 * Routes are compared directly, since more than one of their fields takes part.
 */
#include "models/Contact.h"
#include "models/ContactGroup.h"
#include "models/Device.h"
#include "models/GlobalAccountConfig.h"
#include "models/Group.h"
#include "models/IncomingRoute.h"
#include "models/Room.h"
#include "models/SDA.h"
#include "models/User.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace halix::models;

namespace {

// Sorts records built from `keys` with compareTo and returns their keys in sorted order; also
// checks that compareTo is a strict weak ordering over them.
template <class R, class K> std::vector<K> sortedKeys(const std::vector<K>& keys, K R::*key)
{
    // Everything but the key keeps its default, so any difference between two records comes from
    // the key.
    std::vector<R> records;
    for (const auto& k : keys) {
        R r;
        r.*key = k;
        records.push_back(r);
    }
    auto less = [](const R& a, const R& b) { return a.compareTo(b) < 0; };
    // The sort requires these rules and has undefined behaviour without them. Only the sign of
    // compareTo is used, never its size. The last check asks that ties carry over: if a ties with
    // b and b with c, then a ties with c.
    for (const auto& a : records) {
        EXPECT_FALSE(less(a, a));
        for (const auto& b : records) {
            EXPECT_EQ(a.compareTo(b) < 0, b.compareTo(a) > 0);
            EXPECT_EQ(a.compareTo(b) == 0, b.compareTo(a) == 0);
            for (const auto& c : records) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                if (!less(a, b) && !less(b, a) && !less(b, c) && !less(c, b)) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
    // Stable, so that ties keep their input order and the expected lists are definite: "010" and
    // "10" tie, and "010" stays first because it was given first.
    std::stable_sort(records.begin(), records.end(), less);
    std::vector<K> out;
    for (const auto& r : records)
        out.push_back(r.*key);
    return out;
}

using Texts = std::vector<QString>;
using Numbers = std::vector<qint64>;

} // namespace

TEST(RecordOrder, UsersByIntegerValueOfTheirInternalNumber)
{
    // Digits compare by value at any length, even past 64 bits: the 20-digit number comes before
    // the 21-digit one, although text order would put "1000..." before "9999...". "-3" does not
    // count as plain digits and goes with the texts.
    const struct
    {
        Texts input, sorted;
    } cases[] = {
        {{"100", "9", "10"}, {"9", "10", "100"}},
        {{"010", "10", "9"}, {"9", "010", "10"}},
        // Values that are not plain digits come last, in text order.
        {{"abc", "12a", "", "7", "-3", "99999999999999999999999"},
         {"7", "99999999999999999999999", "", "-3", "12a", "abc"}},
        {{"100000000000000000000", "99999999999999999999"}, {"99999999999999999999", "100000000000000000000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortedKeys(c.input, &User::internalNum), c.sorted);

    User a, b;
    a.internalNum = QStringLiteral("010");
    b.internalNum = QStringLiteral("10");
    EXPECT_EQ(a.compareTo(b), 0);
}

TEST(RecordOrder, TextsCompareByCodeUnitNeverByLocale)
{
    // Upper case before lower case, accented letters after every ASCII letter, digits one by one.
    const Texts sips = {"SIP_x_9", "SIP_x_10", "sip_x_1", "SIP_é", "SIP_f"};
    // At the fifth character, f (0x66) comes before x (0x78) and x before é (0xE9). "SIP_x_10"
    // comes before "SIP_x_9" because 1 is less than 9.
    const Texts sorted = {"SIP_f", "SIP_x_10", "SIP_x_9", "SIP_é", "sip_x_1"};
    EXPECT_EQ(sortedKeys(sips, &Device::sip), sorted);
    EXPECT_EQ(sortedKeys(sips, &Room::sip), sorted);
    EXPECT_EQ(sortedKeys(Texts{"Group2", "Group10", "group1"}, &Group::groupName),
              (Texts{"Group10", "Group2", "group1"}));
    EXPECT_EQ(sortedKeys(Texts{"b", "B", "a"}, &ContactGroup::groupName), (Texts{"B", "a", "b"}));
    EXPECT_EQ(sortedKeys(Texts{"9", "10", "0123"}, &SDA::number), (Texts{"0123", "10", "9"}));
}

TEST(RecordOrder, IntegerKeys)
{
    // As texts, 10 would come before 2; here the values decide, with negatives first.
    EXPECT_EQ(sortedKeys(Numbers{10, 2, -1}, &ConferenceConfig::conferenceChannel), (Numbers{-1, 2, 10}));
    EXPECT_EQ(sortedKeys(Numbers{10, 9, 100}, &Contact::id), (Numbers{9, 10, 100}));
}

TEST(RecordOrder, RoutesByTheirJoinedText)
{
    IncomingRoute a, b, c;
    a.label = QStringLiteral("ab");
    a.language = QStringLiteral("c");
    b.label = QStringLiteral("a");
    b.language = QStringLiteral("bc");
    c.label = QStringLiteral("a");
    c.language = QStringLiteral("bd");
    // The same in all three, so that only label and language can make a difference. Joined, a and
    // b both read "abc" and tie although their fields differ, while c reads "abd" and comes after
    // them.
    a.type = b.type = c.type = QString();
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_LT(b.compareTo(c), 0);
    EXPECT_GT(c.compareTo(a), 0);
}
