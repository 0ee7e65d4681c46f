#include "app/update_manager/update_manager.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

#include <QColor>
#include <QScopeGuard>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace update_screen_test {

using namespace orvane;
using namespace orvane::updates;

namespace {

QString textOf(QObject *root, const char *path)
{
    // "appCard/cardTitle": a child of a named child.
    QObject *o = root;
    for (const QString &name : QString::fromLatin1(path).split(u'/'))
        o = o ? o->findChild<QObject *>(name) : nullptr;
    return o ? o->property("text").toString() : QStringLiteral("<missing>");
}

bool updateShown(QObject *root, const char *path)
{
    QObject *o = root;
    for (const QString &name : QString::fromLatin1(path).split(u'/'))
        o = o ? o->findChild<QObject *>(name) : nullptr;
    auto *item = qobject_cast<QQuickItem *>(o);
    return item && item->isVisible();
}

} // namespace

TEST(UpdateScreen, ShowsTheCardsItIsBuiltWith)
{
    struct Case {
        const char *name;
        bool isRequired, showApp, showAddon;
        const char *title;
    };
    const Case cases[] = {
        {"required client only", true, true, false, "Update Required"},
        {"required add-on only", true, false, true, "Update Required"},
        {"optional add-on pushed from the toast", false, false, true, "New Add-on Version"},
        {"optional add-on and client", false, true, true, "New Version"},
        {"nothing to show", false, false, false, "New Add-on Version"},
    };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvane/screens/update_screen/view/UpdateScreen.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateScreenRequest request;
        request.isRequired = c.isRequired;
        request.showAppUpdate = c.showApp;
        request.showAddonUpdate = c.showAddon;
        request.latestVersion = Version(4, 3, 0, 12);
        request.addonVersion = Version(3, 5, 0);
        std::unique_ptr<QObject> screen(component.createWithInitialProperties(request.toVariantMap()));
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(screen.get());
        item->setSize(QSizeF(375, 815));

        EXPECT_EQ(textOf(screen.get(), "titleText"), QString::fromUtf8(c.title));
        EXPECT_TRUE(updateShown(screen.get(), "whatsNewButton"));
        EXPECT_FALSE(updateShown(screen.get(), "backButton"));
        EXPECT_EQ(updateShown(screen.get(), "appCard"), c.showApp);
        EXPECT_EQ(updateShown(screen.get(), "addonCard"), c.showAddon);
        if (c.showApp) {
            EXPECT_EQ(textOf(screen.get(), "appCard/cardTitle"), QStringLiteral("Windows App"));
            EXPECT_EQ(textOf(screen.get(), "appCard/cardSubtitle"), QStringLiteral("New Version 4.3.0"));
            EXPECT_TRUE(updateShown(screen.get(), "appCard/updateButton"));
            EXPECT_FALSE(updateShown(screen.get(), "appCard/warningText"));
        }
        if (c.showAddon) {
            EXPECT_EQ(textOf(screen.get(), "addonCard/cardTitle"), QStringLiteral("ORVD Jira Addon"));
            EXPECT_EQ(textOf(screen.get(), "addonCard/cardSubtitle"), QStringLiteral("New Version 3.5.0"));
            EXPECT_FALSE(updateShown(screen.get(), "addonCard/updateButton"));
            EXPECT_EQ(textOf(screen.get(), "addonCard/warningText"),
                      QStringLiteral("You need to inform your Jira admin to update"));
            EXPECT_TRUE(updateShown(screen.get(), "addonCard/linkText"));
        }
    }
}

// Its texts come from the language's table and its colours from the theme.
TEST(UpdateScreen, SpeaksTheAppsLanguage)
{
    using localization::AppLocalization;
    AssetBundle::setRoot(orvane::test::sourceDir() + QStringLiteral("/assets"));
    theme::ThemeManager::instance().configure(FlavorType::desktop);
    AppLocalization::setLanguageSource([] { return localization::LanguageSource{QStringLiteral("de"), std::nullopt}; });
    AppLocalization::reload(QLocale(QLocale::German));
    const auto restore = qScopeGuard([] {
        AppLocalization::setLanguageSource({});
        AppLocalization::reload(QLocale(QLocale::English));
    });
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvane/screens/update_screen/view/UpdateScreen.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    UpdateScreenRequest request;
    request.isRequired = true;
    request.showAppUpdate = true;
    request.showAddonUpdate = true;
    request.latestVersion = Version(4, 3, 0, 12);
    request.addonVersion = Version(3, 5, 0);
    std::unique_ptr<QObject> screen(component.createWithInitialProperties(request.toVariantMap()));
    ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(textOf(screen.get(), "titleText"), QStringLiteral("Aktualisierung erforderlich"));
    EXPECT_EQ(textOf(screen.get(), "appCard/cardSubtitle"), QStringLiteral("Neue Version 4.3.0"));
    EXPECT_EQ(textOf(screen.get(), "appCard/updateButton"), QStringLiteral("Aktualisieren"));
    EXPECT_EQ(textOf(screen.get(), "addonCard/linkText"), QStringLiteral("Wie wird das Velmora-Add-on aktualisiert?"));
    EXPECT_EQ(screen->property("color").value<QColor>(),
              QColor::fromRgba(theme::ThemeManager::instance().getColor(theme::ColorKey::Background)));
}

TEST(UpdateScreen, ActionsReachThePage)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvane/screens/update_screen/view/UpdateScreen.qml")));
    UpdateScreenRequest request;
    request.showAppUpdate = true;
    request.showAddonUpdate = true;
    QVariantMap props = request.toVariantMap();
    props[QStringLiteral("canGoBack")] = true;
    std::unique_ptr<QObject> screen(component.createWithInitialProperties(props));
    ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
    EXPECT_TRUE(updateShown(screen.get(), "backButton"));

    QSignalSpy update(screen.get(), SIGNAL(updateRequested()));
    QSignalSpy guide(screen.get(), SIGNAL(addonUpdateGuideRequested(QString, QString)));
    QObject *appCard = screen->findChild<QObject *>(QStringLiteral("appCard"));
    QObject *addonCard = screen->findChild<QObject *>(QStringLiteral("addonCard"));
    QMetaObject::invokeMethod(appCard, "updateClicked");
    QMetaObject::invokeMethod(addonCard, "linkClicked");
    EXPECT_EQ(update.count(), 1);
    ASSERT_EQ(guide.count(), 1);
    EXPECT_EQ(guide.at(0).at(0).toString(), QString::fromLatin1(kAddonUpdateGuideUrl));
    EXPECT_EQ(guide.at(0).at(1).toString(), QStringLiteral("How to Update Velmora Add-on?"));
}

} // namespace update_screen_test
