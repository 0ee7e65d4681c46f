// Board cards without a site: what a card shows (summary cut, extra-field
// text, epic lozenge, tints), the drop arithmetic (rank neighbours and the
// auto-scroll steps), and what each entry of the card menu does.

#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/board_screen/bloc/board_drag.h"
#include "app/screens/board_screen/cards/board_card.h"
#include "app/screens/board_screen/cards/board_card_actions.h"
#include "app/screens/board_screen/cards/board_card_look.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace board_cards_test {

using namespace orvane;
using namespace orvane::board;
using namespace Qt::Literals::StringLiterals;

namespace {

models::board_data::Issue card(const QString &key, const QString &summary)
{
    models::board_data::Issue i;
    i.id = 10001;
    i.key = key;
    i.summary = summary;
    i.statusId = u"1"_s;
    return i;
}

} // namespace

TEST(BoardCards, summaryIsCutAfterEightyCharacters)
{
    const BoardCardBuilder builder(true, {}, {});
    const QString eighty(80, u'a');
    EXPECT_EQ(builder.build(card(u"A-1"_s, eighty)).shownSummary, eighty);
    const QString shown = builder.build(card(u"A-1"_s, eighty + u"b"_s)).shownSummary;
    EXPECT_EQ(shown.size(), 80);
    EXPECT_EQ(shown, QString(79, u'a') + u"…"_s);
    EXPECT_EQ(builder.build(card(u"A-1"_s, QString())).shownSummary, u""_s);
}

TEST(BoardCards, extraFieldsShowTheirDecodedTextAndSkipEmptyOnes)
{
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {u""_s, std::nullopt},
        {u"null"_s, std::nullopt},
        {u"plain words"_s, u"plain words"_s},
        {u"<b>bold</b> &amp; <i>it</i>"_s, u"bold & it"_s},
        {u"<span>1 &lt; 2</span>"_s, u"1 < 2"_s},
    };
    for (const auto &[fragment, shown] : cases)
        EXPECT_EQ(BoardCardBuilder::extraFieldText(fragment), shown) << fragment.toStdString();

    models::board_data::Issue i = card(u"A-1"_s, u"s"_s);
    i.extraFields = QList<models::board_data::ExtraFields>{};
    for (const QString &html : {u"one&nbsp;two"_s, u"null"_s, u"three"_s, u"four"_s}) {
        models::board_data::ExtraFields f;
        f.html = html;
        i.extraFields->append(f);
    }
    models::board_data::ExtraFields withText;
    withText.text = u"text wins"_s;
    withText.html = u"html"_s;
    i.extraFields->prepend(withText);
    // The first three entries, "text" before "html"; "null" gives no line.
    EXPECT_EQ(BoardCardBuilder(true, {}, {}).build(i).extraFields, (QStringList{u"text wins"_s, u"onetwo"_s}));
}

TEST(BoardCards, epicLozengeIsUpperCasedOnCloudOnlyAndNeedsAText)
{
    models::board_data::Issue i = card(u"A-1"_s, u"s"_s);
    i.epic = u"A-90"_s;
    i.epicField = models::board_data::EpicField{};
    i.epicField->text = u"Checkout"_s;
    i.epicField->epicColor = u"ghx-label-3"_s;
    EXPECT_EQ(BoardCardBuilder(true, {}, {}).build(i).epicLabel, u"CHECKOUT"_s);
    i.epicField->text = u""_s;
    EXPECT_EQ(BoardCardBuilder(true, {}, {}).build(i).epicLabel, u""_s);
    i.epicField.reset();
    EXPECT_EQ(BoardCardBuilder(true, {}, {}).build(i).epicLabel, u""_s);

    i.epicId = u"90"_s;
    const QVariantMap entity{{u"epics"_s, QVariantMap{{u"90"_s, QVariantMap{{u"epicField"_s, QVariantMap{{u"text"_s, u"Checkout"_s}, {u"epicKey"_s, u"A-90"_s}}}}}}}};
    EXPECT_EQ(BoardCardBuilder(false, entity, {}).build(i).epicLabel, u"Checkout"_s);
}

TEST(BoardCards, tintsFollowFlagSelectionAndHover)
{
    theme::ThemeManager::instance().configure(FlavorType::desktop);
    const QColor selectedFill = QColor::fromRgba(theme::ThemeManager::instance().getColor(theme::ColorKey::SelectedIssueTablet));
    EXPECT_EQ(BoardCardLook::cardFill(true, false, false).rgba(), 0x47F08686u);
    EXPECT_EQ(BoardCardLook::cardFill(true, true, false).rgba(), 0x75F08686u);
    EXPECT_EQ(BoardCardLook::cardFill(true, true, true).rgba(), 0x25F08686u);
    EXPECT_EQ(BoardCardLook::cardFill(false, false, false), QColor(Qt::white));
    EXPECT_EQ(BoardCardLook::cardFill(false, true, false), selectedFill);
    EXPECT_NEAR(BoardCardLook::cardFill(false, false, true).alphaF(), selectedFill.alphaF() * 0.5, 0.01);
    EXPECT_EQ(BoardCardLook::subTaskFill(true).rgba(), 0x47F08686u);
}

TEST(BoardDrag, rankNeighboursOfADrop)
{
    const QStringList five{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    struct Case {
        QStringList keys;
        int from;
        int to;
        std::optional<RankKeys> expected;
    };
    const QList<Case> cases{
        {five, 2, 4, RankKeys{u"E"_s, u""_s}},
        {five, 2, 0, RankKeys{u""_s, u"A"_s}},
        {five, 0, 2, RankKeys{u"C"_s, u"D"_s}},
        {five.mid(0, 3), 0, 2, RankKeys{u"C"_s, u""_s}},
        {five, 4, 2, RankKeys{u"B"_s, u"C"_s}},
        {five, 2, 2, std::nullopt},
        {five, -1, 2, std::nullopt},
        {five, 1, 7, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rankKeysForDrop(c.keys, c.from, c.to), c.expected) << c.from << "→" << c.to;
}

TEST(BoardDrag, autoScrollSteps)
{
    struct H {
        double x;
        double offset;
        bool rtl;
        bool backlog;
        double expected;
    };
    // The list spans 100..1100, scroll range 0..500.
    const QList<H> horizontal{
        {150, 100, false, false, 93},   // near the left edge: back 7
        {150, 3, false, false, 0},      // never below 0
        {1050, 100, false, false, 107}, // near the right edge: forward 7
        {1050, 497, false, false, 500}, // never past the end
        {600, 100, false, false, 100},  // in the middle: still
        {1050, 100, true, false, 93},   // right to left: the right edge goes back
        {150, 100, true, false, 107},
        {150, 100, false, true, 95},    // backlog: 5 pixels
        {1050, 100, true, true, 105},   // the backlog has no right-to-left case
    };
    for (const H &h : horizontal)
        EXPECT_DOUBLE_EQ(horizontalAutoScroll(h.x, 100, 1000, h.offset, 500, h.rtl, h.backlog), h.expected)
            << h.x << " " << h.offset << " " << h.rtl << " " << h.backlog;

    struct V {
        double y;
        double offset;
        VerticalStep expected;
    };
    // The list spans 200..600, scroll range 0..300.
    const QList<V> vertical{
        {220, 120, {70, false}},
        {220, 30, {0, false}},
        {220, 0, {0, false}},   // resting at the top
        {580, 120, {170, true}},
        {580, 280, {300, true}},
        {580, 300, {300, false}}, // resting at the bottom
        {400, 120, {120, false}},
    };
    for (const V &v : vertical)
        EXPECT_EQ(verticalAutoScroll(v.y, 200, 400, v.offset, 300), v.expected) << v.y << " " << v.offset;
}

namespace {

class RecordingHost : public QObject, public BoardCardHost
{
public:
    QStringList calls;
    void hostAddOrRemoveFlag(const QString &k, bool add) override { calls << u"flag:"_s + k + (add ? u":1"_s : u":0"_s); }
    void hostApplyRanking(const QString &after, const QString &before, const QString &k) override
    {
        calls << u"rank:"_s + k + u":"_s + after + u":"_s + before;
    }
    void hostDeleteIssue(const QString &k) override { calls << u"delete:"_s + k; }
    void hostShowInSecondPane(const QString &k, const QString &id) override { calls << u"pane:"_s + k + u":"_s + id; }
    void hostReload() override { calls << u"reload"_s; }
};

class FakeNavigator : public CardActionNavigator
{
public:
    QStringList calls;
    QCoro::Task<QVariant> openDialog(QUrl page, QVariantMap properties) override
    {
        calls << u"dialog:"_s + page.fileName() + u":"_s + QStringList(properties.keys()).join(u',');
        co_return QVariant();
    }
    void pushPage(const QUrl &page, const QVariantMap &properties) override
    {
        calls << u"page:"_s + page.fileName() + u":"_s + QStringList(properties.keys()).join(u',');
        lastProperties = properties;
    }
    bool copy(const QString &text) override
    {
        calls << u"copy:"_s + text;
        return true;
    }
    void toast(const QString &text) override { calls << u"toast:"_s + text; }
    void launch(const QUrl &url) override { calls << u"launch:"_s + url.toString(); }
    void attach(const QString &key) override { calls << u"attach:"_s + key; }
    QCoro::Task<std::optional<responses::jira_user::JiraUser>> pickAssignee(QString key, QString project) override
    {
        calls << u"pick:"_s + key + u":"_s + project;
        responses::jira_user::JiraUser u;
        u.name = u"ann"_s;
        co_return u;
    }
    QCoro::Task<std::optional<QString>> assign(responses::jira_user::JiraUser user, QString key,
                                               std::shared_ptr<lost_answer::WriteWait>) override
    {
        calls << u"assign:"_s + user.name.value_or(QString()) + u":"_s + key;
        co_return std::nullopt;
    }
    quint64 openIndicator() override
    {
        calls << u"indicator"_s;
        return 1;
    }
    quint64 openCancellableIndicator(std::function<void()>) override
    {
        calls << u"indicator"_s;
        return 1;
    }
    void closeIndicator(quint64) override { calls << u"close"_s; }
    QVariantMap lastProperties;
};

} // namespace

TEST(BoardCardActionsTest, eachMenuEntryReachesItsEventOrPage)
{
    FakeNavigator nav;
    BoardCardActions::setNavigatorForTests(&nav);
    RecordingHost host;
    BoardCardActions actions;
    actions.setHost(&host);
    CardActionContext c;
    c.issueKey = u"SHOP-2"_s;
    c.issueId = u"10002"_s;
    c.typeId = u"10001"_s;
    c.projectId = u"10000"_s;
    c.columnKeys = {u"SHOP-1"_s, u"SHOP-2"_s, u"SHOP-3"_s};
    c.baseUrl = u"https://jira.example.test"_s;

    struct Case {
        QString result;
        QStringList host;
        QStringList nav;
    };
    const QList<Case> cases{
        {u"addFlag"_s, {u"flag:SHOP-2:1"_s}, {}},
        {u"removeFlag"_s, {u"flag:SHOP-2:0"_s}, {}},
        {u"topOfColumn"_s, {u"rank:SHOP-2::SHOP-1"_s}, {}},
        {u"bottomOfColumn"_s, {u"rank:SHOP-2:SHOP-3:"_s}, {}},
        {u"edit"_s, {u"reload"_s}, {u"dialog:EditScreen.qml:issueKey,issueTypeId,projectId"_s}},
        {u"createSubtask"_s, {u"reload"_s}, {u"dialog:CreateScreenHome.qml:isSubTask,subTaskIssueId,subTaskIssueKey,subTaskProjectId"_s}},
        {u"createNewIssue"_s, {u"reload"_s}, {u"dialog:CreateScreenHome.qml:selectedIssueTypeId,selectedProjectId"_s}},
        {u"logwork"_s, {}, {u"dialog:LogWorkScreen.qml:issueKey"_s}},
        {u"addWatchers"_s, {}, {u"dialog:WatchersScreen.qml:issueKey"_s}},
        {u"linkIssue"_s, {}, {u"dialog:IssueLinkScreen.qml:issueKey,projectTypeKey"_s}},
        {u"logWorkHistory"_s, {}, {u"page:LogWorkHistoryScreen.qml:fromBoard,issueKey"_s}},
        {u"history"_s, {}, {u"page:HistoryScreen.qml:issueKey"_s}},
        {u"addRemoteLink"_s, {}, {u"page:RemoteLinkScreen.qml:issueKey,projectTypeKey"_s}},
        {u"qrCode"_s, {}, {u"page:ShakeScreen.qml:link,title"_s}},
        {u"attach"_s, {}, {u"attach:SHOP-2"_s}},
        {u"copyKey"_s, {}, {u"copy:SHOP-2"_s, u"toast:Issue key copied to clipboard"_s}},
        {u"desktopView"_s, {}, {u"launch:https://jira.example.test/browse/SHOP-2"_s}},
        {u"share"_s, {}, {u"launch:mailto:?subject=SHOP-2&body=https://jira.example.test/browse/SHOP-2"_s}},
        {u"assign"_s, {u"reload"_s}, {u"pick:SHOP-2:SHOP"_s, u"indicator"_s, u"assign:ann:SHOP-2"_s, u"close"_s}},
        {u"deleteIssue"_s, {u"delete:SHOP-2"_s}, {}},
        {u"unknown"_s, {}, {}},
    };
    for (const Case &k : cases) {
        host.calls.clear();
        nav.calls.clear();
        test::runTask(actions.dispatch(k.result, c), std::chrono::seconds(5));
        EXPECT_EQ(host.calls, k.host) << k.result.toStdString();
        EXPECT_EQ(nav.calls, k.nav) << k.result.toStdString();
    }

    // A click: the second pane when wide, else the issue page.
    host.calls.clear();
    nav.calls.clear();
    actions.openIssue(u"SHOP-2"_s, u"10002"_s, true);
    actions.openIssue(u"SHOP-2"_s, u"10002"_s, false);
    EXPECT_EQ(host.calls, QStringList{u"pane:SHOP-2:10002"_s});
    EXPECT_EQ(nav.calls, QStringList{u"page:IssueDetailsScreen.qml:issue"_s});
    BoardCardActions::setNavigatorForTests(nullptr);
}

TEST(BoardCardActionsTest, theDesktopMenuHasNoTempoEntries)
{
    const ConfigModel desktop = DesktopConfigType::instance().getConfiguration();
    EXPECT_FALSE(desktop.isTempoEnabled);
    for (const bool flagged : {false, true}) {
        QStringList results;
        for (const SingleIssueAction &a : IssueActionLists::boardCardActions(flagged, u"SHOP-2"_s, desktop.isTempoEnabled))
            results << (a.result ? a.result->value(u"result"_s).toString() : u"<none>"_s);
        EXPECT_FALSE(results.contains(u"logTimeTempo"_s));
        EXPECT_FALSE(results.contains(u"<none>"_s));
        EXPECT_EQ(results.first(), flagged ? u"removeFlag"_s : u"addFlag"_s);
    }
}

} // namespace board_cards_test
