// The What's new page: the shortened descriptions, the section colours, the
// video ids of note links, and the page with its cards, detail dialog and
// second-pane back arrow.

#include "app/core/json/json.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/settings_screen/bloc/settings_bloc.h"
#include "app/screens/settings_screen/view/whats_new_screen/whats_new_format.h"
#include "app/update_manager/update_manager.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "app/app_util/common_functions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace whats_new_test {

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kWhatsNewPage(u"qrc:/Orvane/screens/settings_screen/view/whats_new_screen/WhatsNewScreen.qml"_s);

// A parse failure arrives as the left side of the result and is turned into an exception, so a
// broken fixture ends the test instead of handing empty notes to the checks.
updates::ReleaseNotes notesFrom(const QByteArray &json)
{
    auto parsed = json::parseWith(json, [](const json::Node &n) { return updates::ReleaseNotes::fromJson(n); });
    if (parsed.isLeft())
        throw std::runtime_error("bad release notes fixture");
    return parsed.rightValue();
}

// Three sections: a coloured new-feature card, an announcement with an
// unreadable colour, and a section without a type.
QByteArray releaseNotesJson()
{
    // The descriptions are built from this string so that they sit on both sides of the cut:
    // "Exactly" has 100 characters and "Longer" has 101, the last one a "b" that must not show up
    // in the shortened text.
    const QString hundred(100, u'a');
    return (uR"({"version":"4.2.1+57","url":"https://docs.example.com/release/4.2.1","sections":[
      {"title":"New features","type":"newFeature","bgColor":"2F81BB","notes":[
        {"title":"Exactly","description":")"_s + hundred + uR"("},
        {"title":"Longer","description":")"_s + hundred + uR"(b","imageUrl":"http://127.0.0.1:9/missing.png"}]},
      {"title":"News","type":"announcement","bgColor":"not a colour","notes":[
        {"description":"No title, no picture","action":{"url":"https://example.com/more"}}]},
      {"title":"Fixes","notes":[{"title":"Video","recordUrl":"https://youtu.be/dQw4w9WgXcQ"}]}]})"_s)
        .toUtf8();
}

} // namespace

TEST(WhatsNewFormat, DescriptionIsCutAfterHundredCharacters)
{
    // The limit itself is not cut: 100 characters come back whole and isNotePreviewCut is false.
    // With 101 the preview is the first 100 and the cut is reported.
    const QString hundred(100, u'x');
    EXPECT_EQ(notePreview(hundred), hundred);
    EXPECT_FALSE(isNotePreviewCut(hundred));
    EXPECT_EQ(notePreview(QString(hundred + u"y"_s)), hundred);
    EXPECT_TRUE(isNotePreviewCut(QString(hundred + u"y"_s)));
    // A character outside the basic plane is never split in half.
    const QString pair = QString(99, u'x') + QString::fromUcs4(U"\U0001F600") + u"z"_s;
    // The emoji takes two UTF-16 units, at positions 99 and 100 counted from zero. A plain cut
    // after 100 units would keep only its first half, so the preview stops one unit earlier, at
    // 99.
    EXPECT_EQ(notePreview(pair), QString(99, u'x'));
}

TEST(WhatsNewFormat, VideoIdOfEachLinkForm)
{
    // An empty id means that the input has to be refused. A bare id is accepted as well as a link,
    // with blanks around it trimmed.
    struct Case {
        const char *link;
        const char *id;
    } cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://m.youtube.com/watch?feature=share&v=dQw4w9WgXcQ&t=4", "dQw4w9WgXcQ"},
        {"https://youtube.com/shorts/abc_DEF-123?feature=share", "abc_DEF-123"},
        {"https://www.youtube.com/embed/dQw4w9WgXcQ?start=3", "dQw4w9WgXcQ"},
        {"https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://youtu.be/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"  dQw4w9WgXcQ ", "dQw4w9WgXcQ"},
        {"dQw4w9WgXc!", ""},                         // 11 characters, not an id
        {"dQw4w9WgXc", ""},                          // too short
        {"http://youtu.be/dQw4w9WgXcQ", ""},         // https only
        {"https://example.com/watch?v=dQw4w9WgXcQ", ""},
        {"https://youtu.be/short", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        // Both sides are compared as std::string, which gtest prints as readable text when they
        // differ.
        EXPECT_EQ(youtubeVideoId(QString::fromUtf8(c.link)).toStdString(), c.id);
    }
    // embedUrl checks the id before building an address: "bad id" contains a space and is too
    // short, so the result is empty rather than a link with the bad text in it.
    EXPECT_TRUE(WhatsNewFormat::create(nullptr, nullptr)->embedUrl(u"bad id"_s).isEmpty());
    const QString embed = WhatsNewFormat::create(nullptr, nullptr)->embedUrl(u"dQw4w9WgXcQ"_s);
    EXPECT_TRUE(embed.contains(u"/embed/dQw4w9WgXcQ?"_s));
    EXPECT_TRUE(embed.contains(u"autoplay=0"_s));
    EXPECT_TRUE(embed.contains(u"cc_lang_pref=en"_s));
}

TEST(WhatsNewFormat, SectionColoursAndLinks)
{
    // The manager is one shared instance, so the notes set here would be seen by later tests. The
    // last line of this test sets them back to nothing.
    updates::UpdateManager *manager = updates::UpdateManager::instance();
    manager->setReleaseNotes(notesFrom(releaseNotesJson()));
    const QVariantList sections = manager->releaseNotesMap().value(u"sections"_s).toList();
    ASSERT_EQ(sections.size(), 3);
    WhatsNewFormat *format = WhatsNewFormat::create(nullptr, nullptr);
    // The raw variant is passed on, not a string. A section without bgColor therefore reaches
    // headerColor as an invalid QVariant, the same value the comparisons below pass by hand.
    const auto header = [&](int i) {
        const QVariantMap s = sections.at(i).toMap();
        return format->headerColor(s.value(u"bgColor"_s), s.value(u"type"_s).toString());
    };
    const auto icon = [&](int i) { return format->iconColor(sections.at(i).toMap().value(u"type"_s).toString()); };
    // "2F81BB" without "#" is the section's own colour.
    EXPECT_EQ(header(0), QColor(0x2F, 0x81, 0xBB));
    // The icon colour is looked up from the type alone. It matches the header here because the
    // fixture's bgColor equals the icon colour of newFeature.
    EXPECT_EQ(icon(0), QColor(u"#2F81BB"_s));
    // An unreadable colour gives the type's colour.
    EXPECT_EQ(header(1), format->headerColor(QVariant(), u"announcement"_s));
    // Rules out that the colour of the section before it is carried over when this one cannot be
    // read.
    EXPECT_NE(header(1), QColor(0x2F, 0x81, 0xBB));
    EXPECT_EQ(icon(1), QColor(u"#66BB6A"_s));
    // A section without a type looks like a bug fix.
    EXPECT_EQ(format->look(sections.at(2).toMap().value(u"type"_s).toString()), u"bugFix"_s);
    // The third section has neither a colour nor a type, so both fallbacks apply in turn: the
    // empty type counts as bugFix, and the missing colour then gives the header colour of bugFix.
    EXPECT_EQ(header(2), format->headerColor(QVariant(), u"bugFix"_s));
    EXPECT_EQ(icon(2), QColor(u"#FFA500"_s));

    // Only http and https count as web links. Other schemes are refused, and openLink returns
    // false for such a link, as the file address below shows.
    EXPECT_TRUE(isWebLink(u"https://example.com/a"_s));
    EXPECT_TRUE(isWebLink(u"http://example.com"_s));
    EXPECT_FALSE(isWebLink(u"javascript:alert(1)"_s));
    EXPECT_FALSE(isWebLink(u"file:///etc/passwd"_s));
    EXPECT_FALSE(isWebLink(u"mailto:a@b.c"_s));
    EXPECT_FALSE(format->openLink(u"file:///etc/passwd"_s));
    manager->setReleaseNotes(std::nullopt);
}

// The harness is a member, so its window exists before SetUp loads the notes and is still there
// when TearDown clears them and resets the blocs. A page opened in a test body always finds the
// notes already set.
class WhatsNewPageTest : public ::testing::Test
{
protected:
    void SetUp() override { updates::UpdateManager::instance()->setReleaseNotes(notesFrom(releaseNotesJson())); }
    void TearDown() override
    {
        updates::UpdateManager::instance()->setReleaseNotes(std::nullopt);
        BlocRegistry::instance()->resetForTests();
    }
    // A missing item and an item with empty text both give an empty string, so a comparison with
    // empty text does not show that the item exists.
    QString textOf(const QString &name) const
    {
        QQuickItem *item = h.item(name);
        return item ? item->property("text").toString() : QString();
    }
    NavigatorHarness h{QSize(1000, 760)};
};

TEST_F(WhatsNewPageTest, CardsRowsAndTheDetailDialog)
{
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    // With isSecondPane false the page is a dialog of its own, and its back button closes it at
    // the end of this test. The other test passes true and gets a different reaction from the same
    // button.
    Pending<QVariant> dialog(CommonFunctions::openScreen(QVariant(kWhatsNewPage), {{u"isSecondPane"_s, false}}, {}));
    ASSERT_TRUE(h.waitForItem(u"whatsNewScreen"_s));
    // Row names carry the section and the note, both counted from zero. This is the only note of
    // the third section, the last row in the fixture.
    ASSERT_TRUE(h.waitForItem(u"note_2_0"_s));
    // The fixture's version is 4.2.1+57; the part from the plus sign on is not shown.
    EXPECT_EQ(textOf(u"pageAction"_s), u"v.4.2.1"_s);
    EXPECT_EQ(textOf(u"sectionTitle_0"_s), u"New features"_s);

    QQuickItem *exact = h.item(u"note_0_0"_s);
    QQuickItem *longer = h.item(u"note_0_1"_s);
    ASSERT_TRUE(exact && longer);
    // The name noteDescription is the same in each row, so the search starts at the row and not at
    // the window. The result is used without a null check: the row passed in must have a visible
    // description.
    const auto descriptionOf = [](QQuickItem *row) {
        return findVisibleItem(row, u"noteDescription"_s)->property("text").toString();
    };
    EXPECT_FALSE(descriptionOf(exact).contains(u"Read More"_s));
    EXPECT_TRUE(descriptionOf(longer).contains(QString(QString(100, u'a') + u"... "_s)));
    EXPECT_TRUE(descriptionOf(longer).contains(u"Read More"_s));
    // The 101st character must not follow the hundred kept ones; the dots and "Read More" stand in
    // its place.
    EXPECT_FALSE(descriptionOf(longer).contains(QString(QString(100, u'a') + u"b"_s)));
    // The video row shows its veil; a picture row has its box; a plain row neither.
    EXPECT_NE(findVisibleItem(h.item(u"note_2_0"_s), u"notePlayVeil"_s), nullptr);
    // Only the box is looked for, so the check does not depend on the picture being loaded.
    EXPECT_NE(findVisibleItem(longer, u"noteMedia"_s), nullptr);
    EXPECT_EQ(findVisibleItem(h.item(u"note_1_0"_s), u"noteMedia"_s), nullptr);
    h.save(u"whats_new_dialog"_s);

    // The page's dialog stays when the barrier is tapped.
    h.clickAt(QPoint(10, 10));
    // Nothing is expected to change, so there is no item to wait for. The event loop runs for a
    // moment instead, to give a wrongly started closing time to show.
    spin(100);
    EXPECT_NE(h.item(u"whatsNewScreen"_s), nullptr);

    // A note without title and picture: an empty title after the blank strip.
    h.click(findVisibleItem(h.item(u"note_1_0"_s), u"noteTapArea"_s));
    ASSERT_TRUE(h.waitForItem(u"noteDetails"_s));
    EXPECT_NE(h.item(u"noteBlankStrip"_s), nullptr);
    EXPECT_EQ(h.item(u"noteDetailsPicture"_s), nullptr);
    EXPECT_EQ(textOf(u"noteDetailsTitle"_s), QString());
    EXPECT_EQ(textOf(u"noteDetailsDescription"_s), u"No title, no picture"_s);
    // This note has an action with an address in the fixture, and that is what the button stands
    // for.
    ASSERT_NE(h.item(u"noteActionButton"_s), nullptr);
    h.save(u"whats_new_note"_s);
    // The detail dialog closes with a tap outside it; the page stays.
    h.clickAt(QPoint(5, 5));
    ASSERT_TRUE(h.waitForNoItem(u"noteDetails"_s));
    EXPECT_NE(h.item(u"whatsNewScreen"_s), nullptr);

    h.click(h.item(u"backButton"_s));
    EXPECT_TRUE(h.waitForNoItem(u"whatsNewScreen"_s));
}

TEST_F(WhatsNewPageTest, TheSecondPaneBackArrowHidesThePane)
{
    settings::SettingsBloc *bloc = BlocRegistry::instance()->settingsBloc();
    // The pane is set in the bloc and the page is pushed on the navigator separately. That way the
    // arrow's effect on the bloc can be told apart from a pop of the route.
    bloc->setSecondPane(kWhatsNewPage, {{u"isSecondPane"_s, true}});
    // The bloc handles the request later, not within the call. Without this wait its first state
    // change could reach the spy below and be taken for the effect of the click.
    ASSERT_TRUE(waitUntil([&] { return bloc->stateMap().value(u"kind"_s).toString() != u"SettingsInitial"_s; }));
    h.navigator()->pushRoute(kWhatsNewPage, {{u"isSecondPane"_s, true}});
    ASSERT_TRUE(h.waitForItem(u"whatsNewScreen"_s));
    h.waitIdle();
    // Created only once the page is idle, so that the count starts at zero right before the click.
    QSignalSpy states(bloc, &bloc::BlocBase::stateChanged);
    h.click(h.item(u"backButton"_s));
    ASSERT_TRUE(waitUntil([&] { return states.count() > 0; }));
    // HideSecondPane: the page is not popped, the bloc empties the pane.
    EXPECT_NE(h.item(u"whatsNewScreen"_s), nullptr);
    EXPECT_FALSE(bloc->stateMap().value(u"secondPane"_s).isValid());
}

} // namespace whats_new_test
