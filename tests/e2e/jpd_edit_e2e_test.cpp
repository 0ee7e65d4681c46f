// Editing ideas on the Product Discovery board of the Cloud demo site, as a
// person does it on a narrow window: a card's labels in the edit sheet and
// the board after the save, a new idea through the create form, the card
// options and the card configuration sheet, with what the site receives.

#include "app/app_util/app_clock.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJSValue>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class JpdEditE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    void openBoard(QSize window)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
        app.start();
        app.view()->resize(window);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openProjectByTaps(d, u"IDEA"_s);
        d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
        ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded() && controller()->projectLoaded(); }, 20000));
    }

    QQuickItem *screen() { return qobject_cast<QQuickItem *>(app.driver().find(u"jiraProductDiscoveryScreen"_s)); }
    jpd_screen::JpdScreenController *controller()
    {
        auto *s = screen();
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }
    jpd_screen::JiraProductDiscoveryBloc *bloc() { return controller() ? controller()->bloc() : nullptr; }

    // The header chip with that label or icon.
    QString chip(const QString &label, const QString &icon = {})
    {
        const QVariantList chips = controller()->chips();
        for (int i = 0; i < chips.size(); ++i) {
            const QVariantMap c = chips.at(i).toMap();
            if ((!label.isEmpty() && c.value(u"label"_s).toString().startsWith(label)) ||
                (!icon.isEmpty() && c.value(u"icon"_s).toString() == icon))
                return u"jpdChip_"_s + QString::number(i);
        }
        ADD_FAILURE() << "no chip " << label.toStdString() << icon.toStdString();
        return QString();
    }

    // Drags the chip bar sideways, as a finger does, until the chip of that
    // name lies wholly inside the window: on a narrow window the chips at the
    // end of the bar start out past its edge.
    void dragChipIntoView(const QString &name)
    {
        E2eDriver &d = app.driver();
        for (int attempt = 0; attempt < 8; ++attempt) {
            auto *target = qobject_cast<QQuickItem *>(d.waitFor(name, 5000));
            auto *bar = qobject_cast<QQuickItem *>(d.waitFor(u"jpdChipBar"_s, 5000));
            ASSERT_TRUE(target && bar);
            const qreal right = target->mapToScene(QPointF(target->width(), 0)).x();
            const qreal left = target->mapToScene(QPointF(0, 0)).x();
            const qreal edge = bar->mapToScene(QPointF(bar->width(), 0)).x();
            if (left >= bar->mapToScene(QPointF(0, 0)).x() && right <= edge - 2)
                return;
            const qreal step = std::min<qreal>(right - edge + 20, bar->width() / 2);
            const QPoint from = bar->mapToScene(QPointF(bar->width() - 20, bar->height() / 2)).toPoint();
            QTest::mousePress(app.view(), Qt::LeftButton, {}, from);
            for (int i = 1; i <= 12; ++i)
                QTest::mouseMove(app.view(), from - QPoint(int(step * i / 12), 0), 16);
            // Lifted a while after the last move: a drag, not a flick.
            QTest::mouseRelease(app.view(), Qt::LeftButton, {}, from - QPoint(int(step), 0), 300);
            d.waitUntil([&] { return !bar->property("moving").toBool(); }, 3000);
        }
        FAIL() << name.toStdString() << " stays outside the chip bar";
    }

    QList<fake::RecordedRequest> requests(const QString &method, const QString &pathStart) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.method == method && r.path.startsWith(pathStart))
                out << r;
        return out;
    }
    // The gateway requests of that operation.
    qsizetype gatewayCalls(const QString &operation) const { return gatewayBodies(operation).size(); }
    QList<QJsonObject> gatewayBodies(const QString &operation) const
    {
        QList<QJsonObject> out;
        for (const auto &r : requests(u"POST"_s, u"/gateway/api/graphql"_s)) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (body.value(u"operationName"_s).toString() == operation)
                out << body;
        }
        return out;
    }
    // Makes the view of that name current through the view picker; a view
    // inside a section is reached by opening the section first.
    void pickView(const QString &name, const QString &section = {})
    {
        E2eDriver &d = app.driver();
        d.click(u"jpdViewPickerButton"_s);
        d.waitFor(u"jpdViewPicker"_s, 10000);
        // The picker has opened once it keeps its place.
        d.centreOf(u"jpdViewPicker"_s);
        if (!section.isEmpty()) {
            d.waitFor(u"jpdViewRow_"_s + section, 5000);
            d.click(u"jpdViewRow_"_s + section);
            d.waitFor(u"jpdViewChild_"_s + name, 5000);
            // The section folds open: its child is tapped once all of it shows
            // inside every clipping item above it.
            ASSERT_TRUE(d.waitUntil([&] {
                QQuickItem *child = d.find(u"jpdViewChild_"_s + name);
                if (!child)
                    return false;
                const QRectF at = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
                for (QQuickItem *up = child->parentItem(); up; up = up->parentItem())
                    if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(at))
                        return false;
                return true;
            }, 5000)) << "the section did not fold open";
            d.click(u"jpdViewChild_"_s + name);
        } else {
            d.waitFor(u"jpdViewRow_"_s + name, 5000);
            d.click(u"jpdViewRow_"_s + name);
        }
        ASSERT_TRUE(d.waitGone(u"jpdViewPicker"_s, 5000));
        ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->viewName() == name; }, 5000));
    }

    // Every visible item under `root` in the item tree (items a Repeater or
    // a list view makes are not QObject children of their parent).
    static void visibleItems(QQuickItem *root, QList<QQuickItem *> &out)
    {
        for (QQuickItem *child : root->childItems())
            if (child->isVisible()) {
                out << child;
                visibleItems(child, out);
            }
    }
    // The topmost card on screen, or null.
    QQuickItem *firstCard()
    {
        QList<QQuickItem *> items;
        visibleItems(app.view()->contentItem(), items);
        QQuickItem *best = nullptr;
        for (QQuickItem *item : items)
            if (item->objectName().startsWith(u"jpdCard_"_s) && item->height() > 0 &&
                (!best || item->mapToScene(QPointF()).y() < best->mapToScene(QPointF()).y()))
                best = item;
        return best;
    }
    static QQuickItem *within(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> items;
        visibleItems(root, items);
        for (QQuickItem *item : items)
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
    static void tap(QQuickWindow *window, QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Unfolds the card of that idea (its "More" row) and waits until the
    // fields past the pinned ones have opened.
    void unfold(const QString &ideaKey)
    {
        E2eDriver &d = app.driver();
        QQuickItem *card = d.waitFor(u"jpdCard_"_s + ideaKey, 10000);
        QQuickItem *more = within(card, u"jpdCardMoreLess"_s);
        QQuickItem *moreText = within(card, u"jpdCardMoreLessText"_s);
        QQuickItem *further = within(card, u"jpdFurtherFields"_s);
        ASSERT_TRUE(more && moreText && further);
        if (moreText->property("text").toString().startsWith(u"More"_s))
            tap(app.view(), more);
        ASSERT_FALSE(further->childItems().isEmpty());
        QQuickItem *column = further->childItems().first();
        ASSERT_TRUE(d.waitUntil([&] { return further->height() > 0 && further->height() == column->height(); }, 5000))
            << "the card of " << ideaKey.toStdString() << " does not unfold";
    }
    QVariantMap cellIn(QQuickItem *widget)
    {
        QVariant v = widget->property("cell");
        if (v.metaType() == QMetaType::fromType<QJSValue>())
            v = v.value<QJSValue>().toVariant();
        return v.toMap();
    }

    // The cell a field view shows.
    QVariantMap cellOf(const QString &name) { return cellIn(app.driver().waitFor(name, 5000)); }


    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

// The demo's only view with labels is a board, which the picker lists as
// coming soon and does not open: the labels are switched on in the fields
// sheet of the table view and shown by unfolding the first card.
TEST_F(JpdEditE2eTest, aCardsLabelsAreEditedInTheSheetAndTheBoardShowsTheSavedValue)
{
    openBoard(QSize(430, 900));
    E2eDriver &d = app.driver();
    pickView(u"All ideas"_s);
    const QString fields = chip(u"Fields"_s);
    dragChipIntoView(fields);
    if (HasFatalFailure())
        return;
    d.click(fields);
    d.waitFor(u"jpdBottomSheet"_s, 5000);
    d.waitFor(u"jpdFieldsSheetBody"_s, 5000);
    d.typeText(u"jpdFieldsSearch"_s, u"lab"_s);
    d.waitFor(u"jpdFieldsAvailableRow_labels"_s, 5000);
    d.click(u"jpdFieldSwitch_labels"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        const auto &f = bloc()->board().viewFields;
        return !f.isEmpty() && f.last()->key == u"labels"_s;
    }, 5000));
    // A tap on the dimmed board above the sheet closes it.
    QTest::mouseClick(app.view(), Qt::LeftButton, {}, QPoint(app.view()->width() / 2, 60));
    ASSERT_TRUE(d.waitGone(u"jpdFieldsSheetBody"_s, 5000));
    // Switching a field on saves the view, and the board shows it again.
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && firstCard(); }, 10000));
    QQuickItem *card = firstCard();
    ASSERT_TRUE(card);
    const QString ideaKey = card->objectName().mid(int(qstrlen("jpdCard_")));
    unfold(ideaKey);
    if (HasFatalFailure())
        return;
    QQuickItem *labelsView = within(card, u"jpdFieldWidget_labels"_s);
    ASSERT_TRUE(labelsView);
    EXPECT_EQ(cellIn(labelsView).value(u"ideaKey"_s).toString(), ideaKey);
    const bool hasLabels = cellIn(labelsView).value(u"count"_s).toInt() > 0;
    QQuickItem *target = within(labelsView, hasLabels ? u"jpdFirstChip"_s : u"jpdEmptyValueArea"_s);
    ASSERT_TRUE(target);
    tap(app.view(), target);
    d.waitFor(u"jpdEditIssueSheet"_s, 5000);
    d.waitFor(u"jpdEditRow_payments"_s, 5000);
    EXPECT_EQ(d.text(u"jpdEditIssueTitle"_s), u"Update Labels for "_s + ideaKey);
    d.click(u"jpdEditRow_payments"_s);
    d.saveScreenshot(u"jpd_edit_labels_sheet"_s);
    // A choice not saved yet: a tap beside the sheet asks, and "cancel" keeps it.
    QTest::mouseClick(app.view(), Qt::LeftButton, {}, QPoint(app.view()->width() / 2, 20));
    d.waitFor(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    ASSERT_TRUE(d.find(u"jpdEditIssueSheet"_s));
    // Escape asks the same.
    d.pressKey(Qt::Key_Escape);
    d.waitFor(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    ASSERT_TRUE(d.find(u"jpdEditIssueSheet"_s));

    const int before = int(requests(u"PUT"_s, u"/rest/api/2/issue/"_s).size());
    d.click(u"jpdEditIssueDone"_s);
    ASSERT_TRUE(d.waitGone(u"jpdEditIssueSheet"_s, 10000));
    const auto puts = requests(u"PUT"_s, u"/rest/api/2/issue/"_s);
    ASSERT_EQ(int(puts.size()), before + 1);
    EXPECT_EQ(puts.last().path, u"/rest/api/2/issue/"_s + ideaKey);
    const QJsonObject sent = QJsonDocument::fromJson(puts.last().body).object();
    const QStringList labels = sent.value(u"fields"_s).toObject().value(u"labels"_s).toVariant().toStringList();
    EXPECT_TRUE(labels.contains(u"payments"_s)) << puts.last().body.toStdString();

    // The card shows the value the site took.
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &idea : bloc()->board().ideas)
            if (idea.key == ideaKey) {
                const auto v = idea.fieldValue("labels");
                return v && v->serialize().contains("payments");
            }
        return false;
    }, 5000));
    // The saved card is made anew, so it may show folded again.
    unfold(ideaKey);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *now = d.find(u"jpdCard_"_s + ideaKey);
        QQuickItem *view = now ? within(now, u"jpdFieldWidget_labels"_s) : nullptr;
        return view && cellIn(view).value(u"count"_s).toInt() == labels.size();
    }, 5000));
    d.saveScreenshot(u"jpd_board_after_save"_s);
}

TEST_F(JpdEditE2eTest, anIdeaIsCreatedAndTheCardOptionsAndConfigurationSheetsOpen)
{
    openBoard(QSize(430, 900));
    E2eDriver &d = app.driver();
    const int searches = int(requests(u"POST"_s, u"/rest/polaris/issues/search"_s).size());

    d.click(chip(u"Create"_s));
    d.waitFor(u"jpdCreateIdeaForm"_s, 5000);
    d.typeText(u"jpdCreateIdeaSummary"_s, u"Offline drafts"_s);
    d.saveScreenshot(u"jpd_create_idea"_s);
    d.click(u"jpdCreateIdeaCreate"_s);
    ASSERT_TRUE(d.waitGone(u"jpdCreateIdeaForm"_s, 10000));
    const auto posts = requests(u"POST"_s, u"/rest/api/3/issue"_s);
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject fields = QJsonDocument::fromJson(posts.first().body).object().value(u"fields"_s).toObject();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Offline drafts"_s);
    EXPECT_EQ(fields.value(u"project"_s).toObject().value(u"id"_s).toString(), u"10100"_s);
    EXPECT_TRUE(fields.value(u"issuetype"_s).toObject().value(u"id"_s).isDouble());
    ASSERT_TRUE(d.waitUntil([&] { return int(requests(u"POST"_s, u"/rest/polaris/issues/search"_s).size()) > searches; }, 10000))
        << "the board loads again";
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded(); }, 10000));

    // The card options of the first card.
    d.waitFor(u"jpdCardOptions"_s, 10000);
    d.click(u"jpdCardOptions"_s);
    d.waitFor(u"jpdCardOptionsSheet"_s, 5000);
    EXPECT_TRUE(d.find(u"jpdArchiveIdea"_s));
    d.saveScreenshot(u"jpd_card_options"_s);
    const int putsBefore = int(requests(u"PUT"_s, u"/rest/api/2/issue/"_s).size());
    // The sheet sits at the bottom, as high as its row, once it has slid in.
    d.centreOf(u"jpdCardOptionsRow"_s);
    auto *row = d.find(u"jpdCardOptionsRow"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->height(), 70);
    EXPECT_NEAR(row->mapToScene(QPointF(0, row->height())).y(), app.view()->height(), 2.0);
    const int cardsBefore = controller()->cards()->count();
    const int archivesBefore = int(gatewayCalls(u"jira_polaris_ArchivePolarisInsights"_s));
    d.click(u"jpdCardOptionsRow"_s);
    ASSERT_TRUE(d.waitGone(u"jpdCardOptionsSheet"_s, 5000));
    // Archiving marks the idea's archive fields, then archives it for
    // Product Discovery; only then does its card leave the board.
    ASSERT_TRUE(d.waitUntil([&] { return int(requests(u"PUT"_s, u"/rest/api/2/issue/"_s).size()) > putsBefore; }, 10000));
    const auto archivedPut = requests(u"PUT"_s, u"/rest/api/2/issue/"_s).last();
    EXPECT_TRUE(archivedPut.body.contains("customfield_10119"));
    const QString archivedKey = archivedPut.path.section(u'/', -1);
    ASSERT_TRUE(d.waitUntil([&] { return int(gatewayCalls(u"jira_polaris_ArchivePolarisInsights"_s)) > archivesBefore; }, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->cards()->count() == cardsBefore - 1; }, 10000));
    EXPECT_FALSE(d.find(u"jpdCard_"_s + archivedKey));
    d.saveScreenshot(u"jpd_archived"_s);

    // The card configuration: letters keep the sheet, 5 is saved. The
    // settings chip ends the bar, past the edge of a narrow window.
    const QString settings = chip(QString(), u"settings"_s);
    dragChipIntoView(settings);
    if (HasFatalFailure())
        return;
    d.click(settings);
    d.waitFor(u"jpdCardConfigurationSheet"_s, 5000);
    d.waitFor(u"jpdCardConfigurationInput"_s, 5000);
    d.saveScreenshot(u"jpd_card_configuration"_s);
    d.typeText(u"jpdCardConfigurationInput"_s, u"x"_s);
    d.click(u"jpdCardConfigurationDone"_s);
    EXPECT_TRUE(d.find(u"jpdCardConfigurationSheet"_s));
    d.pressKey(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        d.pressKey(Qt::Key_Backspace);
    d.typeText(u"jpdCardConfigurationInput"_s, u"5"_s);
    d.click(u"jpdCardConfigurationDone"_s);
    ASSERT_TRUE(d.waitGone(u"jpdCardConfigurationSheet"_s, 5000));
    EXPECT_TRUE(d.waitUntil([&] { return controller()->pinnedCount() == 5; }, 5000));
    EXPECT_EQ(bloc()->numberOfPinnedFields(), 5);
}

TEST_F(JpdEditE2eTest, aQuarterThenAMonthArePickedInTheIntervalDialogAndTheMonthIsSaved)
{
    openBoard(QSize(430, 900));
    E2eDriver &d = app.driver();
    pickView(u"Quarter plan"_s, u"Planning"_s);
    d.waitFor(u"jpdIntervalFieldText"_s, 10000);
    const QString ideaKey = cellOf(u"jpdFieldWidget_customfield_10106"_s).value(u"ideaKey"_s).toString();
    d.click(u"jpdIntervalFieldText"_s);
    d.waitFor(u"jpdIntervalDialog"_s, 5000);
    d.click(u"jpdIntervalOk"_s); // nothing chosen: the dialog stays
    EXPECT_TRUE(d.find(u"jpdIntervalDialog"_s));
    const QString year = QString::number(AppClock::today().year());
    d.click(u"jpdIntervalTab_2"_s);
    d.waitFor(u"jpdPeriodCell_3"_s, 5000);
    d.click(u"jpdPeriodNextYear"_s);
    d.click(u"jpdPeriodCell_1"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.property(u"jpdPeriodCell_1"_s, "chosen").toBool(); }, 5000));
    d.saveScreenshot(u"jpd_interval_quarter"_s);

    // The Month tab starts afresh: this year, no month chosen.
    d.click(u"jpdIntervalTab_1"_s);
    d.waitFor(u"jpdPeriodCell_11"_s, 5000);
    EXPECT_EQ(d.find(u"jpdPeriodYear"_s)->property("text").toString(), year);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(d.find(u"jpdPeriodCell_"_s + QString::number(i))->property("chosen").toBool()) << i;
    d.saveScreenshot(u"jpd_interval_month_fresh"_s);
    d.click(u"jpdPeriodCell_4"_s); // May
    d.saveScreenshot(u"jpd_interval_month"_s);
    const int before = int(requests(u"PUT"_s, u"/rest/api/2/issue/"_s).size());
    d.click(u"jpdIntervalOk"_s);
    ASSERT_TRUE(d.waitGone(u"jpdIntervalDialog"_s, 10000));
    const auto puts = requests(u"PUT"_s, u"/rest/api/2/issue/"_s);
    ASSERT_EQ(int(puts.size()), before + 1);
    EXPECT_EQ(puts.last().path, u"/rest/api/2/issue/"_s + ideaKey);
    const QString sent = QJsonDocument::fromJson(puts.last().body).object().value(u"fields"_s).toObject()
                             .value(u"customfield_10106"_s).toString();
    EXPECT_EQ(sent, u"{\"start\":\""_s + year + u"-05-01\",\"end\":\""_s + year + u"-05-31\"}"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &idea : bloc()->board().ideas)
            if (idea.key == ideaKey)
                return idea.fieldValue("customfield_10106") == json::JsonValue::fromText(sent);
        return false;
    }, 5000));
    d.saveScreenshot(u"jpd_interval_saved"_s);
}

// A person renames the view on screen and gives another view an emoji from
// the view picker's row menus; each edit saves that view on the site.
TEST_F(JpdEditE2eTest, aViewIsRenamedAndAnotherGetsAnEmojiFromThePickersMenu)
{
    openBoard(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewPicker"_s, 10000);
    d.waitFor(u"jpdViewMenu_All ideas"_s, 5000);
    d.click(u"jpdViewMenu_All ideas"_s);
    d.waitFor(u"jpdViewEdit_rename"_s, 5000);
    EXPECT_TRUE(d.find(u"jpdViewEdit_remove_emoji"_s)->isVisible()) << "the view has an emoji to remove";
    d.saveScreenshot(u"jpd_view_menu"_s);
    d.click(u"jpdViewEdit_rename"_s);
    ASSERT_TRUE(d.waitGone(u"jpdViewPicker"_s, 5000));
    d.waitFor(u"jpdRenameViewInput"_s, 5000);
    EXPECT_EQ(d.find(u"jpdRenameViewInput"_s)->property("text").toString(), u"All ideas"_s);
    d.typeText(u"jpdRenameViewInput"_s, u" Q3"_s);
    d.saveScreenshot(u"jpd_rename_view"_s);
    // The typed name is not lost to Escape: it asks, and "cancel" keeps it.
    d.pressKey(Qt::Key_Escape);
    d.waitFor(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardCancel"_s);
    ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
    ASSERT_TRUE(d.find(u"jpdRenameViewSheet"_s));
    const qsizetype updatesBefore = gatewayCalls(u"jira_polaris_UpdateView"_s);
    d.click(u"jpdRenameViewUpdate"_s);
    ASSERT_TRUE(d.waitGone(u"jpdRenameViewSheet"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return gatewayCalls(u"jira_polaris_UpdateView"_s) > updatesBefore; }, 10000));
    QJsonObject variables = gatewayBodies(u"jira_polaris_UpdateView"_s).last().value(u"variables"_s).toObject();
    EXPECT_TRUE(variables.value(u"id"_s).toString().endsWith(u"view/10100/101"_s));
    EXPECT_EQ(variables.value(u"update"_s).toObject().value(u"name"_s).toString(), u"All ideas Q3"_s);
    EXPECT_EQ(variables.value(u"update"_s).toObject().value(u"emoji"_s).toString(), u"1f4cb"_s);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->viewName() == u"All ideas Q3"_s; }, 5000));

    // The emoji of another view, from its row's menu.
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewMenu_Status board"_s, 10000);
    EXPECT_TRUE(d.find(u"jpdViewRow_All ideas Q3"_s)) << "the picker lists the new name";
    d.click(u"jpdViewMenu_Status board"_s);
    d.waitFor(u"jpdViewEdit_editEmoji"_s, 5000);
    d.click(u"jpdViewEdit_editEmoji"_s);
    d.waitFor(u"jpdEmojiDialog"_s, 5000);
    d.waitFor(u"jpdEmoji_0"_s, 5000);
    d.saveScreenshot(u"jpd_emoji_dialog"_s);
    const qsizetype updatesBeforeEmoji = gatewayCalls(u"jira_polaris_UpdateView"_s);
    d.click(u"jpdEmoji_0"_s);
    ASSERT_TRUE(d.waitGone(u"jpdEmojiDialog"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return gatewayCalls(u"jira_polaris_UpdateView"_s) > updatesBeforeEmoji; }, 10000));
    variables = gatewayBodies(u"jira_polaris_UpdateView"_s).last().value(u"variables"_s).toObject();
    EXPECT_TRUE(variables.value(u"id"_s).toString().endsWith(u"view/10100/103"_s));
    EXPECT_EQ(variables.value(u"update"_s).toObject().value(u"name"_s).toString(), u"Status board"_s);
    EXPECT_EQ(variables.value(u"update"_s).toObject().value(u"emoji"_s).toString(), u"1f600"_s);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded(); }, 5000));
    EXPECT_EQ(controller()->viewName(), u"All ideas Q3"_s) << "the view on screen stays";

    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewMenu_Status board"_s, 10000);
    d.saveScreenshot(u"jpd_view_picker_edited"_s);
}

// The site refuses a rename: the toast says why and the picker keeps the
// name the site holds.
TEST_F(JpdEditE2eTest, aRefusedRenameSaysWhyAndKeepsTheOldName)
{
    openBoard(QSize(1280, 800));
    E2eDriver &d = app.driver();
    fake::Route refused = fake::Route::json(u"POST"_s, u"/gateway/api/graphql"_s, 200,
                                            R"({"errors":[{"message":"You do not have permission to edit this view."}],"data":null})");
    refused.bodyMatch = QJsonObject{{u"operationName"_s, u"jira_polaris_UpdateView"_s}};
    cloud.jira().setRoutes(QList{refused} + cloud.routes());

    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewMenu_All ideas"_s, 10000);
    d.click(u"jpdViewMenu_All ideas"_s);
    d.waitFor(u"jpdViewEdit_rename"_s, 5000);
    d.click(u"jpdViewEdit_rename"_s);
    d.waitFor(u"jpdRenameViewInput"_s, 5000);
    d.typeText(u"jpdRenameViewInput"_s, u" Q3"_s);
    d.click(u"jpdRenameViewUpdate"_s);
    ASSERT_TRUE(d.waitGone(u"jpdRenameViewSheet"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *t = d.find(u"toastMessage"_s);
        return t && t->property("text").toString() ==
                        u"The name could not be changed: You do not have permission to edit this view."_s;
    }, 10000)) << "the refusal's reason as a toast";
    d.saveScreenshot(u"jpd_rename_refused"_s);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded(); }, 5000));
    EXPECT_EQ(controller()->viewName(), u"All ideas"_s) << "the site kept the old name";
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewMenu_All ideas"_s, 10000);
    EXPECT_TRUE(d.find(u"jpdViewRow_All ideas"_s)) << "the picker shows the name the site holds";
    EXPECT_FALSE(d.find(u"jpdViewRow_All ideas Q3"_s));
}
