#include "app/update_manager/models/update_info.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace update_info_test {

using namespace orvane;
using namespace orvane::updates;

namespace {

// A document with the given members, or well-formed ones where null is given.
QByteArray document(const char *appVersion = nullptr, const char *addon = nullptr, const char *notes = nullptr)
{
    const QByteArray a = appVersion ? appVersion : R"({"windows_direct":{"minVersion":"4.0.0","latestVersion":"4.3.0+12"}})";
    const QByteArray d = addon ? addon : R"({"jira7":{"minVersion":"2.0.0","latestVersion":"2.1.0"},
                        "jira8":{"minVersion":"3.0.0","latestVersion":"3.5.0"},
                        "jira9":{"minVersion":"4.0.0","latestVersion":"4.1.0"}})";
    const QByteArray n = notes ? notes : R"({"windows_direct":{"version":"4.3.0+12"}})";
    return R"({"appVersion":)" + a + R"(,"releaseNotesByType":)" + n + R"(,"addonVersion":)" + d + "}";
}

} // namespace

TEST(UpdateInfo, ReadsTheRecordedDocument)
{
    const auto parsed = UpdateInfo::parse(test::readFixture(QStringLiteral("update_manager/orvd-update-info.json")));
    ASSERT_TRUE(parsed.isRight()) << parsed.leftValue().toString().toStdString();
    const UpdateInfo &info = parsed.rightValue();
    ASSERT_TRUE(info.appVersion.windowsDirect);
    EXPECT_EQ(info.appVersion.windowsDirect->minVersion, Version(1, 2, 0));
    EXPECT_EQ(info.appVersion.windowsDirect->latestVersion, Version(1, 5, 0, 31));
    EXPECT_TRUE(info.appVersion.android);
    EXPECT_FALSE(info.appVersion.windowsStore);
    EXPECT_EQ(info.addonVersion.jira8.latestVersion, Version(3, 5, 0));

    ASSERT_TRUE(info.releaseNotesByType.windowsDirect);
    const ReleaseNotes &notes = *info.releaseNotesByType.windowsDirect;
    EXPECT_EQ(notes.version, Version(1, 5, 0, 31));
    EXPECT_EQ(notes.url, QStringLiteral("https://docs.example.com/orvd/release-notes/1.5.0"));
    ASSERT_TRUE(notes.sections);
    ASSERT_EQ(notes.sections->size(), 4);
    const Section &features = notes.sections->at(0);
    EXPECT_EQ(features.type, SectionType::NewFeature);
    EXPECT_EQ(features.bgColor, 0xFF2E7D32u);
    ASSERT_TRUE(features.icon);
    EXPECT_EQ(features.icon->iconType, QStringLiteral("svgNetwork"));
    ASSERT_TRUE(features.notes);
    ASSERT_EQ(features.notes->size(), 2);
    ASSERT_TRUE(features.notes->at(0).action);
    EXPECT_EQ(features.notes->at(0).action->text, QStringLiteral("Read more"));
    EXPECT_FALSE(features.notes->at(1).action->text); // an action without a label keeps its address
    // "bug" and "bugFix" are bug fixes; a capitalised word is a new feature; a colour word gives no colour.
    EXPECT_EQ(notes.sections->at(1).type, SectionType::BugFix);
    EXPECT_EQ(notes.sections->at(2).type, SectionType::BugFix);
    EXPECT_EQ(notes.sections->at(3).type, SectionType::NewFeature);
    EXPECT_FALSE(notes.sections->at(3).bgColor);
    EXPECT_EQ(notes.sections->at(3).title, QStringLiteral("Announcements"));
    // An empty list stays a list, a missing one stays absent.
    EXPECT_EQ(notes.sections->at(2).notes, QList<Notes>{});
    EXPECT_FALSE(notes.sections->at(3).notes);
}

TEST(UpdateInfo, BrokenDocumentsCannotBeRead)
{
    struct Case {
        const char *name;
        QByteArray body;
        const char *path; // where the read fails
    };
    const Case cases[] = {
        {"no add-on versions", R"({"appVersion":{},"releaseNotesByType":{}})", "addonVersion"},
        {"add-on without jira9", document(nullptr, R"({"jira7":{"minVersion":"1.0.0","latestVersion":"1.0.0"},
            "jira8":{"minVersion":"1.0.0","latestVersion":"1.0.0"}})"), "addonVersion.jira9"},
        {"two-number version", document(R"({"windows_direct":{"minVersion":"4.2","latestVersion":"4.3.0"}})"),
         "appVersion.windows_direct.minVersion"},
        {"version as a number", document(R"({"windows_direct":{"minVersion":4,"latestVersion":"4.3.0"}})"),
         "appVersion.windows_direct.minVersion"},
        {"action without url",
         document(nullptr, nullptr, R"({"windows_direct":{"version":"1.0.0","sections":[{"notes":[{"action":{"text":"x"}}]}]}})"),
         "releaseNotesByType.windows_direct.sections[0].notes[0].action.url"},
        {"type not a text", document(nullptr, nullptr, R"({"windows_direct":{"version":"1.0.0","sections":[{"type":3}]}})"),
         "releaseNotesByType.windows_direct.sections[0].type"},
        {"not an object", "[1,2]", ""},
    };
    for (const auto &c : cases) {
        const auto parsed = UpdateInfo::parse(c.body);
        ASSERT_TRUE(parsed.isLeft()) << c.name;
        EXPECT_EQ(parsed.leftValue().path(), QString::fromUtf8(c.path)) << c.name << ": "
                                                                        << parsed.leftValue().toString().toStdString();
    }
    // A document without windows_direct is still readable.
    const auto noWindows = UpdateInfo::parse(document(R"({"android":{"minVersion":"1.0.0","latestVersion":"1.1.0"}})"));
    ASSERT_TRUE(noWindows.isRight());
    EXPECT_FALSE(noWindows.rightValue().appVersion.windowsDirect);
}

TEST(UpdateInfo, WritesBackInItsKeyOrder)
{
    const auto parsed = UpdateInfo::parse(test::readFixture(QStringLiteral("update_manager/orvd-update-info.json")));
    ASSERT_TRUE(parsed.isRight());
    const UpdateInfo &info = parsed.rightValue();

    // Pairs and editions read back as they were written.
    const auto app = json::parseWith(info.appVersion.toJson(), &AppVersion::fromMap);
    ASSERT_TRUE(app.isRight());
    EXPECT_EQ(app.rightValue(), info.appVersion);
    const auto addon = json::parseWith(info.addonVersion.toJson(), &AddonVersion::fromMap);
    ASSERT_TRUE(addon.isRight());
    EXPECT_EQ(addon.rightValue(), info.addonVersion);
    EXPECT_EQ(info.appVersion.toJson().left(40), QByteArray(R"({"android":{"minVersion":"1.0.0","latest)"));

    const json::JsonValue notes = info.releaseNotesByType.windowsDirect->toJson();
    QStringList keys;
    notes.node().forEachMember([&keys](std::string_view key, const json::Node &) {
        keys << QString::fromUtf8(key.data(), qsizetype(key.size()));
    });
    EXPECT_EQ(keys, (QStringList{"version", "sections", "url"}));
    EXPECT_EQ(info.releaseNotesByType.toJson().left(9), QByteArray(R"({"ios":nu)"));
    // The section writer leaves out the icon and the colour; notes write every key.
    const json::JsonValue section = info.releaseNotesByType.windowsDirect->sections->at(0).toJson();
    EXPECT_EQ(section.serialize(),
              QByteArray(R"({"title":"New features","notes":[{"title":"Boards","description":"Drag cards between columns.",)"
                         R"("recordUrl":null,"imageUrl":"https://docs.example.com/img/boards.png","action":)"
                         R"({"url":"https://docs.example.com/boards","text":"Read more"}},{"title":"Search","description":null,)"
                         R"("recordUrl":null,"imageUrl":null,"action":{"url":"https://docs.example.com/search","text":null}}],)"
                         R"("type":"newFeature"})"));
}

TEST(UpdateInfo, SectionColours)
{
    EXPECT_EQ(parseSectionColor(QStringLiteral("#1A2B3C")), 0xFF1A2B3Cu);
    EXPECT_EQ(parseSectionColor(QStringLiteral("1a2b3c")), 0xFF1A2B3Cu);
    EXPECT_FALSE(parseSectionColor(QStringLiteral("red")));
    EXPECT_FALSE(parseSectionColor(QStringLiteral("#12 45")));
}

} // namespace update_info_test
