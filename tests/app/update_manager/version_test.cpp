#include "app/update_manager/models/version.h"

#include <QSet>

#include <gtest/gtest.h>

namespace version_test {

using namespace orvane::updates;

TEST(Version, ReadsAndRefusesTexts)
{
    using Kind = VersionFormatError::Kind;
    struct Case {
        const char *text;
        std::optional<Version> expected;
        std::optional<Kind> error;
    };
    const Case cases[] = {
        {"4.2.1", Version(4, 2, 1), {}},
        {"4.2.1+57", Version(4, 2, 1, 57), {}},
        {"4.2.1.9", Version(4, 2, 1), {}},          // parts after the third are ignored
        {"4.2.1+57+3", Version(4, 2, 1, 57), {}},   // pieces after the build number too
        {" 4. 2 .1 + 7 ", Version(4, 2, 1, 7), {}}, // white space around numbers
        {"-1.2.0", Version(-1, 2, 0), {}},          // a sign is part of an integer
        {"4.2", {}, Kind::Range},
        {"", {}, Kind::Format},       // the one part is empty
        {"4.2.1+", {}, Kind::Format},
        {"4.2.x", {}, Kind::Format},
        {"4.2.1a", {}, Kind::Format},
        {"4..1", {}, Kind::Format},
        {"4.2.1+b7", {}, Kind::Format},
        {"99999999999999999999.0.0", {}, Kind::Format},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.expected) {
            const Version v = Version::fromString(text);
            EXPECT_EQ(v, *c.expected) << c.text;
            EXPECT_EQ(Version::fromString(v.toString()), v) << c.text; // reads back equal
        } else {
            try {
                Version::fromString(text);
                ADD_FAILURE() << c.text << " was read";
            } catch (const VersionFormatError &e) {
                EXPECT_EQ(e.kind(), *c.error) << c.text;
            }
            EXPECT_FALSE(Version::tryFromString(text)) << c.text;
        }
    }
}

TEST(Version, OrderingDiffersFromEquality)
{
    struct Case {
        const char *a;
        const char *b;
        int order; // sign of a.compareTo(b)
        bool equal;
    };
    const Case cases[] = {
        {"4.2.1", "4.2.1+57", 0, false},   // level, yet not equal
        {"4.2.1+57", "4.2.1+57", 0, true},
        {"4.2.1", "4.2.1", 0, true},
        {"4.2.1+57", "4.2.1+58", -1, false},
        {"4.2.2+1", "4.2.1+90", 1, false}, // the patch decides across patches
        {"5.0.0", "4.99.99", 1, false},
        {"4.3.0", "4.2.9+100", 1, false},
        {"4.2.0", "4.10.0", -1, false},    // numbers, not texts
    };
    for (const auto &c : cases) {
        const Version a = Version::fromString(QString::fromUtf8(c.a));
        const Version b = Version::fromString(QString::fromUtf8(c.b));
        const int sign = (a.compareTo(b) > 0) - (a.compareTo(b) < 0);
        EXPECT_EQ(sign, c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(-((b.compareTo(a) > 0) - (b.compareTo(a) < 0)), c.order) << c.b << " vs " << c.a;
        EXPECT_EQ(a < b, c.order < 0) << c.a << " < " << c.b;
        EXPECT_EQ(a > b, c.order > 0) << c.a << " > " << c.b;
        EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
        if (c.equal) {
            EXPECT_EQ(a.hashCode(), b.hashCode());
        }
    }
}

TEST(Version, PrintsWithAndWithoutBuildNumber)
{
    EXPECT_EQ(Version(4, 2, 1, 57).toString(), QStringLiteral("4.2.1+57"));
    EXPECT_EQ(Version(4, 2, 1).toString(), QStringLiteral("4.2.1"));
    EXPECT_EQ(Version(4, 2, 1, 57).toStringWithNoBuildNumber(), QStringLiteral("4.2.1"));
    // Usable as a hash key: equal versions meet, level ones stay apart.
    const QSet<Version> set{Version(4, 2, 1), Version(4, 2, 1, 57), Version::fromString(QStringLiteral("4.2.1"))};
    EXPECT_EQ(set.size(), 2);
}

} // namespace version_test
