/*
 * Holds the two ways of writing a record against each other: writeBytes, which gives the bytes
 * directly, and write followed by dump, which builds a JSON tree first. The expected bytes are
 * never spelled out; each path is the measure for the other.
 */
#include "ConfigFixtures.h"

#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/Contact.h"

using namespace halix;
using namespace halix::models;
using halix::json::Json;

// The text writer must give the bytes of the tree writer exactly: a save may go through either.
TEST(TextWriter, SameBytesAsTheTreeWriter)
{
    const AccountConfig config = json::read<AccountConfig>(test::fixture(QStringLiteral("account_config.json")));
    EXPECT_EQ(json::writeBytes(config), json::dump(json::write(config)));

    const AdminConfig admin = json::read<AdminConfig>(test::fixture(QStringLiteral("admin_config.json")));
    EXPECT_EQ(json::writeBytes(admin), json::dump(json::write(admin)));
    // A default record covers the fields that the fixture fills in.
    EXPECT_EQ(json::writeBytes(AdminConfig{}), json::dump(json::write(AdminConfig{})));
}

TEST(TextWriter, EscapesTextsAsTheTreeWriterDoes)
{
    // Covers control characters, an emoji that takes two UTF-16 units, and lone surrogates, which
    // have no valid UTF-8 form.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("quote \" backslash \\ slash /"),
        QStringLiteral("\b\f\n\r\t"),
        QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F),
        QStringLiteral("é ü ß 日本 €"),
        QString::fromUcs4(U"emoji \U0001F600 end"),
        QString(QChar(0xD800)) + QStringLiteral("lone high"),
        QStringLiteral("lone low") + QChar(0xDC00),
    };
    for (const auto& t : texts) {
        Contact c;
        c.name = t;
        c.phones = QStringList{t, t};
        EXPECT_EQ(json::writeBytes(c), json::dump(json::write(c))) << t.toStdString();
    }
}

TEST(TextWriter, IntegerLimits)
{
    // The minimum matters most: its positive counterpart does not fit in a qint64.
    for (qint64 i : {qint64(0), qint64(-1), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        Contact c;
        c.id = i;
        EXPECT_EQ(json::writeBytes(c), json::dump(json::write(c))) << i;
    }
}
