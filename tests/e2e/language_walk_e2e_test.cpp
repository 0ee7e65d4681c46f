// A walk through the main pages after a person has switched the app to German
// in Settings: the settings rows, the home list, an issue with its history and
// its work logs, and the create form. Every text the pages show is compared
// with the language tables: no English text the German table translates may
// be left, and no date or time may be written the US way.

#include "app/app_localization/app_localization.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/layouts.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

QHash<QString, QString> table(const QString &code)
{
    QFile file(QCoreApplication::applicationDirPath() + u"/data/assets/lang/"_s + code + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no language table " + code.toStdString() + " beside the program");
    const auto parsed = localization::AppLocalization::parseTable(file.readAll());
    if (!parsed.isRight())
        throw std::runtime_error("the language table " + code.toStdString() + " does not read");
    return parsed.rightValue();
}

// The English texts a German page must not show: those the German table
// writes otherwise ("Status" reads the same in both and may stay). A text
// with a placeholder ("%1 minutes ago") is matched with any value in its place.
struct EnglishTexts {
    QSet<QString> whole;
    QList<QRegularExpression> patterns;
};

EnglishTexts englishLeftovers()
{
    const QHash<QString, QString> en = table(u"en"_s);
    const QHash<QString, QString> de = table(u"de"_s);
    static const QRegularExpression letters(u"[A-Za-z]{2,}"_s);
    static const QRegularExpression placeholder(u"%\\d|\\{\\w+\\}"_s);
    EnglishTexts out;
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const QString english = it.value().trimmed();
        const QString german = de.value(it.key()).trimmed();
        if (german.isEmpty() || german.compare(english, Qt::CaseInsensitive) == 0 || !letters.match(english).hasMatch())
            continue;
        if (!placeholder.match(english).hasMatch()) {
            out.whole.insert(english.toCaseFolded());
            continue;
        }
        // Only the words around the placeholders: "%1 minutes ago" → "^.+ minutes ago$".
        QString pattern;
        qsizetype at = 0;
        for (auto m = placeholder.globalMatch(english); m.hasNext();) {
            const auto hit = m.next();
            pattern += QRegularExpression::escape(english.mid(at, hit.capturedStart() - at)) + u".+"_s;
            at = hit.capturedEnd();
        }
        pattern += QRegularExpression::escape(english.mid(at));
        // A placeholder alone with a word or two ("%1 h") is too loose to tell.
        if (QString(english).remove(placeholder).trimmed().size() < 6)
            continue;
        out.patterns.append(QRegularExpression(u"^"_s + pattern + u"$"_s, QRegularExpression::CaseInsensitiveOption));
    }
    return out;
}

// Every text the site holds (names of fields, statuses, projects, people;
// summaries and comments): a site's own words are shown as the site wrote
// them, in whatever language that is.
QSet<QString> siteTexts(const DemoSite &site)
{
    QSet<QString> out;
    const std::function<void(const QJsonValue &)> collect = [&](const QJsonValue &value) {
        if (value.isString())
            out.insert(value.toString().trimmed().toCaseFolded());
        else if (value.isArray())
            for (const QJsonValue &v : value.toArray())
                collect(v);
        else if (value.isObject())
            for (const QJsonValue &v : value.toObject())
                collect(v);
    };
    for (const fake::Route &route : site.routes()) {
        const QJsonDocument body = QJsonDocument::fromJson(route.body);
        collect(body.isArray() ? QJsonValue(body.array()) : QJsonValue(body.object()));
    }
    return out;
}

// A date or time in the US form: "3/1/2024", "9:00 AM" (any space before AM), "Mar 1, 2024".
bool usDateForm(const QString &text)
{
    static const QRegularExpression us(
        u"\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b|\\b\\d{1,2}:\\d{2}[\\s\\x{00A0}\\x{202F}]?(?:AM|PM)\\b|"
        u"\\b(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* \\d{1,2}, \\d{4}\\b"_s);
    return us.match(text).hasMatch();
}

// Shown, or shown once scrolled to: a faded-out item (a toast gone, a hint put away) is not.
bool shown(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0.01)
            return false;
    }
    return true;
}

// The flickable the item lies in, or null.
QQuickItem *flickableOf(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (i->property("atYEnd").isValid())
            return i;
    return nullptr;
}

// The texts the window shows now that break the rule, one line each: where
// (the item's name, else its type) and what it reads.
QStringList englishOrUsShown(QQuickWindow *window, const EnglishTexts &english, const QSet<QString> &site)
{
    QStringList found;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            for (const char *property : {"text", "placeholderText"}) {
                const QVariant value = child->property(property);
                if (value.typeId() != QMetaType::QString || !shown(child))
                    continue;
                const QString text = value.toString().trimmed();
                if (text.isEmpty())
                    continue;
                bool left = english.whole.contains(text.toCaseFolded()) && !site.contains(text.toCaseFolded());
                for (qsizetype i = 0; !left && i < english.patterns.size(); ++i)
                    left = english.patterns.at(i).match(text).hasMatch();
                const QString where = child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                                    : child->objectName();
                if (left)
                    found.append(u"English: "_s + where + u": \""_s + text + u'"');
                if (usDateForm(text))
                    found.append(u"US date: "_s + where + u": \""_s + text + u'"');
            }
            walk(child);
        }
    };
    walk(window->contentItem());
    found.removeDuplicates();
    return found;
}

class LanguageWalkE2eTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // The app's clock and the sites': the work log below is days old, its history entry new.
    static void SetUpTestSuite() { qputenv("ORVANE_NOW", "2026-03-04T10:00:00Z"); }
    static void TearDownTestSuite() { qunsetenv("ORVANE_NOW"); }

    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    DemoSite &site() { return GetParam().shape == DemoShape::Cloud ? cloud : dataCenter; }
    QString issueKey() { return GetParam().shape == DemoShape::Cloud ? u"EX-1"_s : u"DEMO-1"_s; }
    bool narrow() const { return GetParam().layout == WindowLayout::Narrow; }
    QString shellButton(const QString &name) const { return (narrow() ? u"bottomBar"_s : u"rail"_s) + name; }

    // Turns the wheel over the list the item lies in, a screenful at a time, and
    // checks each screenful, until the list's end shows.
    void expectGermanScrolled(E2eDriver &d, const QString &inside, const QString &page)
    {
        QQuickItem *list = flickableOf(d.waitFor(inside));
        ASSERT_TRUE(list) << inside.toStdString() << " lies in no list";
        const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        for (int screen = 0; screen < 12; ++screen) {
            expectGerman(d, page + u'_' + QString::number(screen));
            if (list->property("atYEnd").toBool())
                return;
            d.wheelAt(centre, 6);
        }
        ADD_FAILURE() << page.toStdString() << ": the end did not come after 12 screens";
    }

    // Checks the window as it stands, once it is still, and saves its PNG.
    void expectGerman(E2eDriver &d, const QString &page)
    {
        d.waitUntilStill();
        d.saveScreenshot(u"german_"_s + page);
        const QStringList found = englishOrUsShown(app.view(), english, siteTexts(site()));
        EXPECT_TRUE(found.isEmpty()) << page.toStdString() << " shows:\n  " << found.join(u"\n  "_s).toStdString();
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    const EnglishTexts english = englishLeftovers();
};

} // namespace

TEST_P(LanguageWalkE2eTest, theMainPagesSpeakGermanAfterTheSwitchInSettings)
{
    // The issue holds a work log of a few days ago, so its work logs and its history have an entry each.
    const QString key = issueKey();
    const QString api = GetParam().shape == DemoShape::Cloud ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s;
    const QJsonDocument logged = site().post(api + key + u"/worklog"_s, R"({"timeSpent":"1h 30m","started":"2026-03-01T09:00:00.000+0000"})");
    ASSERT_TRUE(logged.object().contains(u"id"_s)) << logged.toJson().toStdString();
    profile.seedAccount(QCoreApplication::applicationFilePath(), site().signedInAccount());
    app.start();
    resizeFor(app.view(), GetParam().layout);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_"_s + key, 20000);

    // Settings → Change language → Deutsch → Update.
    d.waitFor(shellButton(u"Settings"_s));
    d.click(shellButton(u"Settings"_s));
    d.waitFor(u"settingsList"_s);
    d.click(u"changeLanguageRow"_s);
    d.waitForScreen(u"languagesScreen"_s);
    d.click(u"language_de"_s);
    // Frame by frame, while the toast comes, stays and fades, its whole icon lies inside the card and the window.
    QString cut;
    QRectF last;
    int same = 0;
    const auto iconShown = [&] {
        QQuickItem *icon = d.find(u"toastIcon"_s);
        QQuickItem *card = d.find(u"toastSurface"_s);
        if (!icon || !card)
            return false;
        const QRectF iconRect = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        const QRectF window(0, 0, app.view()->width(), app.view()->height());
        if (cut.isEmpty() && (!cardRect.contains(iconRect) || !window.contains(iconRect))) {
            cut = u"icon %1..%2, card %3..%4"_s.arg(iconRect.left()).arg(iconRect.right()).arg(cardRect.left()).arg(cardRect.right());
            d.saveScreenshot(u"german_language_toast_cut"_s);
        }
        same = iconRect == last ? same + 1 : 0;
        last = iconRect;
        return true;
    };
    d.click(u"pageAction"_s);
    // It comes: until the icon has stood still for a few frames.
    ASSERT_TRUE(d.waitUntil([&] { return iconShown() && same >= 5; }, 8000)) << "the language toast shows";
    EXPECT_FALSE(d.find(u"languagesScreen"_s)) << "the languages page closes";
    ASSERT_TRUE(d.waitUntil([] { return localization::AppLocalization::current()->languageCode() == u"de"_s; }));
    const auto german = [](const char *key) { return localization::AppLocalization::current()->text(QString::fromLatin1(key), {}); };

    // The toast names the language in German; the settings rows under it speak German too.
    QQuickItem *toast = d.waitFor(u"standardToast"_s, 5000);
    EXPECT_TRUE(test::showsTextPart(toast, german("languageChangedTo")));
    d.waitUntilStill(3000);
    d.saveScreenshot(u"german_language_toast"_s);
    expectGerman(d, u"settings"_s);
    // It stays and fades: until it is gone.
    EXPECT_TRUE(d.waitUntil([&] { return !iconShown(); }, 12000)) << "the toast goes by itself";
    EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();

    // Home: the list of issues.
    d.click(shellButton(u"Home"_s));
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_"_s + key, 20000);
    expectGerman(d, u"home"_s);

    // The issue, then its history and its work logs.
    ASSERT_TRUE(showIssueIn(d, GetParam().layout, key));
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);
    expectGermanScrolled(d, u"section_summary"_s, u"issue"_s);
    // Its comments, with their ages.
    showIssueTab(d, 1);
    d.waitFor(u"commentsPage"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return !shownComments(d.find(u"commentsPage"_s)).isEmpty(); }, 20000));
    expectGerman(d, u"comments"_s);
    showIssueTab(d, 0);
    tapIssueAction(d, german("history"));
    d.waitFor(u"historyCard"_s, 20000);
    d.waitForScreen(u"historyScreen"_s);
    expectGerman(d, u"history"_s);
    d.click(u"historyBack"_s);
    ASSERT_TRUE(d.waitGone(u"historyScreen"_s));

    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    tapIssueAction(d, german("workLogHistory"));
    d.waitFor(u"logWorkHistoryScreen"_s, 20000);
    d.waitFor(u"worklogTimeSpent"_s, 20000);
    // The first visit's tip comes with the rows; put it away to read them.
    if (QQuickItem *tip = d.find(u"worklogSpotlight"_s)) {
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitUntil([&] { return !tip->isVisible(); }, 5000));
    }
    expectGerman(d, u"work_logs"_s);
    d.click(test::descendant(d.find(u"logWorkHistoryScreen"_s), u"backButton"_s));
    ASSERT_TRUE(d.waitGone(u"logWorkHistoryScreen"_s));

    // The create form, once its project's fields are in.
    if (narrow() && d.find(u"issueDetailsScreen"_s))
        closeIssue(d);
    d.waitFor(shellButton(u"Create"_s));
    d.click(shellButton(u"Create"_s));
    d.waitFor(u"createScreenHome"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    expectGerman(d, u"create_start"_s);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    d.waitFor(u"selectField_issueType"_s, 20000);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"textInputField_summary"_s, 20000);
    ASSERT_TRUE(d.waitGone(u"createStackLoader"_s));
    expectGermanScrolled(d, u"textInputField_summary"_s, u"create"_s);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LanguageWalkE2eTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::Narrow}),
                         layoutCaseName);
