// The sign-in settings sheet in the running root view: opened from the
// site-URL screen's settings button, it leads to the languages page, whose
// Update switches the interface language, and to the about page.
// The screens are drawn to $ORVANE_RENDER_DIR when it is set.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/date_time_manager/date_time_manager.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_app_controller.h"
#include "app/main/main_common.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/screens/settings_screen/bloc/language_bloc.h"
#include "app/theme_manager/theme_manager.h"
#include "app/window_manager/desktop_window_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/app/local_data/database_test_support.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using Prefs = local_data::SharedPreferenceWrapper;

namespace {

// Runs the real root view in a window, finds QML items by object name and clicks them, then reads
// the results from item properties, toasts, preferences and blocs. A second fixture drives the
// language bloc without a window. Nearly everything touched is app-wide: preferences,
// localization, registry, services and toasts, so each fixture puts it back and the order of the
// teardown matters. Changes arrive through the event loop, so tests wait for an item or value
// before using it and let a transition finish before clicking.
QQuickItem *settingsSheetFindItem(QQuickItem *item, const QString &name, bool visibleOnly = true)
{
    if (!item)
        return nullptr;
    // A parent is tested before its children, and the first match in depth-first order wins. Qt
    // reports an item as invisible when an ancestor is hidden, so anything on a hidden page counts
    // as absent by default.
    if (item->objectName() == name && (!visibleOnly || item->isVisible()))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = settingsSheetFindItem(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

// Lets a test decide whether the machine can open mail links, without starting a real program.
class MailLauncher final : public plugins::UrlLauncherService
{
public:
    bool mailHandler = false;
    // With mailHandler false, only mailto is refused; other schemes are always reported as
    // launchable.
    bool canLaunch(const QUrl &url) const override { return url.scheme() != u"mailto"_s || mailHandler; }
    bool launch(const QUrl &, plugins::LaunchMode) override { return true; }
};

// Its init completes at once, so startup code that awaits it goes straight on.
class OpenCertificatesManager : public CertificatesManager
{
public:
    QCoro::Task<> init() override { co_return; }
};

// Holds the database, the window and the launcher, while the app's statics merely point at the
// first and the last. TearDown therefore clears those pointers before the members are destroyed.
class SettingsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        BlocRegistry::instance()->resetForTests();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
        ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
            [] { return std::make_shared<OpenCertificatesManager>(); });
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        localization::AppLocalization::reload();
        // An empty function keeps the running root view from making an update check.
        MainAppController::setUpdateCheck([] {});
        // Carries a build number on purpose: the about page has to show only the part before the
        // plus sign.
        QCoreApplication::setApplicationVersion(u"1.4.0+57"_s);
        CommonFunctions::setUrlLauncher(&launcher);
    }
    void TearDown() override
    {
        // Toasts are app-wide: none may reach the next test.
        DelightToastBar::removeAll();
        // The window goes before the registry and the services, because its QML items are still
        // bound to them.
        view.reset();
        CommonFunctions::setUrlLauncher(nullptr);
        BlocRegistry::instance()->resetForTests();
        MainAppController::setUpdateCheck({});
        ServiceLocator::instance().unregister<CertificatesManager>();
        window_manager::DesktopWindowManager::setShutdownStep({});
        Prefs::setContext({});
        // The source is replaced before the reload, so the reload reads the default language
        // source and drops what the test had chosen.
        localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{}; });
        localization::AppLocalization::reload();
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
        QCoreApplication::setApplicationVersion(QString());
    }

    void load()
    {
        view = std::make_unique<QQuickView>();
        // The import path, the icon providers and the initial properties must be in place before
        // setSource, which creates the root object and resolves its imports and images.
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(420, 820);
        // The saved locale is English, so the English texts expected at the start do not depend on
        // the machine's language.
        view->setInitialProperties({{u"flavor"_s, u"desktop"_s}, {u"savedLocale"_s, u"en"_s}});
        view->setSource(QUrl(QString::fromLatin1(kRootViewUrl)));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
    }

    QQuickItem *item(const QString &name) const { return settingsSheetFindItem(view->contentItem(), name); }
    // Returns null after a timeout, so callers assert the result or hand it to press, which does.
    QQuickItem *waitFor(const QString &name) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = item(name)) != nullptr; });
        return found;
    }
    // Clicks the window at the item's centre instead of calling the item: one of 100 by 40 at (10,
    // 20) is hit at (60, 40). Whatever lies on top there gets the click, and an item still sliding
    // may be missed.
    void press(QQuickItem *target) const
    {
        ASSERT_TRUE(target);
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    }
    // Its 600 ms also let transitions settle, which is why tests can press an item straight after
    // a picture is taken.
    void shoot(const QString &name) const
    {
        spin(600); // the sheet's and the pages' transitions
        const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                           : testRoot() + u"/render"_s;
        QDir().mkpath(dir);
        view->grabWindow().save(dir + u'/' + name + u".png"_s);
    }
    // The newest toast's message.
    static QString toastText()
    {
        const auto bars = DelightToastBar::shownToastBars();
        return bars.isEmpty() ? QString() : bars.last()->contentProperties().value(u"message"_s).toString();
    }
    // A missing item reads as an empty string, so it can be polled inside a wait without a null
    // check.
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // Created with the fixture, before SetUp passes on its address. Members are destroyed in
    // reverse order, so it also outlives the view.
    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::unique_ptr<QQuickView> view;
    MailLauncher launcher;
};

} // namespace

TEST_F(SettingsSheetTest, choosingDeutschSwitchesTheInterface)
{
    load();
    ASSERT_TRUE(waitFor(u"validateUrlScreen"_s));
    spin(100);
    press(waitFor(u"settingsButton"_s));
    ASSERT_TRUE(waitFor(u"changeLanguageRow"_s));
    EXPECT_TRUE(item(u"contactSupportRow"_s));
    EXPECT_TRUE(item(u"aboutRow"_s));
    shoot(u"settings_sheet"_s);

    press(item(u"changeLanguageRow"_s));
    QQuickItem *page = waitFor(u"languagesScreen"_s);
    ASSERT_TRUE(page);
    // The sheet may still exist under the page; the lookup skips hidden items, so hiding it is
    // enough.
    EXPECT_TRUE(waitUntil([&] { return !item(u"changeLanguageRow"_s); })) << "the page covers the sheet";
    EXPECT_EQ(page->property("selectedId").toInt(), 1) << "English when nothing is stored";
    shoot(u"languages_page"_s);

    // Update with no choice.
    page->setProperty("selectedId", -1);
    // The selection was set to -1, which no language has. Update must then warn and leave the page
    // open instead of storing anything.
    press(item(u"pageAction"_s));
    EXPECT_TRUE(waitUntil([&] { return toastText() == u"No Language Selected"_s; })) << toastText().toStdString();
    EXPECT_TRUE(item(u"languagesScreen"_s)) << "the page stays";

    press(waitFor(u"language_de"_s));
    // Choosing a row changes only the page's own selectedId; the language is stored and switched
    // by Update.
    EXPECT_EQ(page->property("selectedId").toInt(), 3);
    press(item(u"pageAction"_s));
    ASSERT_TRUE(waitUntil([&] { return Prefs::getLocale() == u"de"_s; }));
    // The message is already German, so the switch has to happen before the toast's text is looked
    // up.
    EXPECT_TRUE(waitUntil([&] { return toastText() == u"Sprache geändert auf Deutsche"_s; }))
        << toastText().toStdString();
    // The page pointer belongs to the screen that has just closed and must not be used from here
    // on.
    ASSERT_TRUE(waitUntil([&] { return !item(u"languagesScreen"_s); })) << "Update closes the page";
    // Back on the sheet, now in German; a tap on the barrier closes it.
    ASSERT_TRUE(waitFor(u"changeLanguageRow"_s));
    EXPECT_EQ(item(u"changeLanguageRow"_s)->property("title").toString(), u"Sprache ändern"_s);
    shoot(u"settings_sheet_german"_s);
    press(item(u"sheetBarrier"_s));
    EXPECT_TRUE(waitUntil([&] { return !item(u"simpleSettingsSheet"_s); }));
    // A label of the screen underneath now speaks German.
    EXPECT_TRUE(waitUntil([&] { return text(u"validateUrlTitle"_s) == u"Anmelden"_s; }))
        << text(u"validateUrlTitle"_s).toStdString();
    // The bloc, the stored preference and the visible texts must agree on the language, so the
    // bloc is checked as well.
    EXPECT_EQ(BlocRegistry::instance()->languageBloc()->stateMap().value(u"locale"_s), u"de"_s);
    shoot(u"site_url_screen_german"_s);
}

TEST_F(SettingsSheetTest, aboutShowsTheVersionWithoutTheBuildNumber)
{
    load();
    ASSERT_TRUE(waitFor(u"validateUrlScreen"_s));
    spin(100);
    press(waitFor(u"settingsButton"_s));
    ASSERT_TRUE(waitFor(u"aboutRow"_s));
    // press computes its point once, so the row has to be at rest before it is clicked.
    spin(600); // the sheet slides in
    press(item(u"aboutRow"_s));
    ASSERT_TRUE(waitFor(u"aboutScreen"_s));
    // The row is looked up again on each pass and its label compared, since the version may be
    // filled in after the page appears. From 1.4.0+57 only 1.4.0 may remain.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *row = item(u"versionRow"_s);
        return row && row->property("label").toString() == u"1.4.0"_s;
    }));
    EXPECT_TRUE(item(u"documentationRow"_s));
    shoot(u"about_page"_s);

    press(item(u"backButton"_s));
    EXPECT_TRUE(waitUntil([&] { return !item(u"aboutScreen"_s); }));
}

TEST_F(SettingsSheetTest, contactSupportNeedsAMailHandler)
{
    load();
    ASSERT_TRUE(waitFor(u"validateUrlScreen"_s));
    spin(100);
    press(waitFor(u"settingsButton"_s));
    ASSERT_TRUE(waitFor(u"contactSupportRow"_s));
    spin(600);
    press(item(u"contactSupportRow"_s));
    EXPECT_TRUE(waitUntil([&] { return toastText() == u"Email app is not installed on the device."_s; }))
        << toastText().toStdString();
    // The refused tap shows a toast and opens nothing, which leaves the sheet in place for the
    // second tap.
    EXPECT_FALSE(item(u"contactSupportScreen"_s));

    // Flipped while the same sheet is open: the handler must be looked for at every tap and not
    // remembered from the first.
    launcher.mailHandler = true;
    press(item(u"contactSupportRow"_s));
    EXPECT_TRUE(waitFor(u"contactSupportScreen"_s)) << "the support dialog opens";
    shoot(u"contact_support_from_sheet"_s);
}

// ---- the language bloc ----

class LanguageBlocTest : public ::testing::Test
{
protected:
    // The bloc is a member and so is constructed before this runs. Its constructor must not rely
    // on the wiring or the asset root set here; both are needed once a language is loaded.
    void SetUp() override
    {
        local_data::PreferenceStore::reload();
        AppBlocValues::resetForTests();
        wireAppWideServices();
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    }
    void TearDown() override
    {
        window_manager::DesktopWindowManager::setShutdownStep({});
        Prefs::setContext({});
        localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{}; });
        localization::AppLocalization::reload();
        AppBlocValues::resetForTests();
        // The relative-time language sits in a singleton and would otherwise carry over, for
        // instance as Swedish, into later tests.
        DateTimeManager::instance().setRelativeTimeLocale(u"en"_s);
        local_data::PreferenceStore::reload();
    }
    // Empty until the bloc has a language, so waiting for a code cannot succeed too early.
    QString locale() const { return bloc.stateMap().value(u"locale"_s).toString(); }

    LanguageBloc bloc;
};

TEST_F(LanguageBlocTest, startsWithTheStoredLanguage)
{
    // Before any call the state has its initial kind and no locale, not even a default one.
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"LanguageInitialState"_s);
    EXPECT_FALSE(bloc.stateMap().value(u"locale"_s).isValid());
    Prefs::setLocale(u"ar"_s);
    bloc.initialLanguage();
    ASSERT_TRUE(waitUntil([&] { return locale() == u"ar"_s; }));
    // Restoring the stored language fills in the locale but keeps the initial kind. Only a choice
    // through loadLanguage gives LanguageState, so listeners can tell the two apart.
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"LanguageInitialState"_s);
    EXPECT_TRUE(AppBlocValues::isRightToLeft());
    EXPECT_EQ(localization::AppLocalization::current()->languageCode(), u"ar"_s);
}

TEST_F(LanguageBlocTest, rightToLeftFollowsArabicOnAndOff)
{
    bloc.loadLanguage(u"ar"_s);
    ASSERT_TRUE(waitUntil([&] { return locale() == u"ar"_s; }));
    EXPECT_TRUE(AppBlocValues::isRightToLeft());
    EXPECT_EQ(Prefs::getLocale(), u"ar"_s);
    // Loading Swedish after Arabic proves that the right-to-left flag is switched off again and
    // not merely set once.
    bloc.loadLanguage(u"sv"_s);
    ASSERT_TRUE(waitUntil([&] { return locale() == u"sv"_s; }));
    EXPECT_FALSE(AppBlocValues::isRightToLeft());
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"LanguageState"_s);
    EXPECT_EQ(DateTimeManager::instance().relativeTimeLocale(), u"sv"_s);
}

TEST_F(LanguageBlocTest, languagesWithoutRelativeTimeTextsStillSwitch)
{
    for (const QString &code : {u"ch"_s, u"lv"_s}) {
        SCOPED_TRACE(code.toStdString());
        bloc.loadLanguage(code);
        ASSERT_TRUE(waitUntil([&] { return locale() == code; }));
        EXPECT_EQ(Prefs::getLocale(), code);
        EXPECT_EQ(localization::AppLocalization::current()->languageCode(), code);
        // For these two codes relative times are in English, while the stored locale and the
        // interface texts take the new language.
        EXPECT_EQ(DateTimeManager::instance().relativeTimeLocale(), u"en"_s);
        EXPECT_FALSE(ImageEditorTranslations::current().value(u"done"_s).toString().isEmpty());
    }
    // A language without an image-editor table keeps the texts it had.
    const QVariantMap before = ImageEditorTranslations::current();
    // A failed load returns false and must not empty or partly overwrite the current texts, so the
    // whole map is compared with the copy taken before.
    EXPECT_FALSE(ImageEditorTranslations::load(u"xx"_s));
    EXPECT_EQ(ImageEditorTranslations::current(), before);
}

TEST_F(LanguageBlocTest, theLanguagesPageRows)
{
    const QVariantList rows = bloc.languageList();
    ASSERT_EQ(rows.size(), 13);
    // List positions and language ids are separate numbers: this is position 6 in the list, while
    // the lookups below use ids such as 3 and 13.
    EXPECT_EQ(rows.at(6).toMap().value(u"code"_s), u"ch"_s);
    EXPECT_EQ(rows.at(6).toMap().value(u"name"_s), u"中文"_s);
    // Compares the character itself, because a Cyrillic letter that looks the same would pass
    // unnoticed by eye.
    EXPECT_EQ(rows.at(4).toMap().value(u"name"_s).toString().at(0), u'P') << "Latin capital P";
    EXPECT_EQ(languageIdForCode(u"es"_s), 13);
    // An unknown code falls back to id 1, the one the languages page selects for English when
    // nothing is stored.
    EXPECT_EQ(languageIdForCode(u"xx"_s), 1);
    EXPECT_EQ(bloc.nameForId(3), u"Deutsche"_s);
}
