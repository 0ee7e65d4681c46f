#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include "tests/support/test_paths.h"

namespace app_localization_test {

using namespace orvane;
using namespace orvane::localization;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAssets = (orvane::test::sourceDir() + QStringLiteral("/assets"));

class AppLocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override { AssetBundle::setRoot(kAssets); }
    void TearDown() override
    {
        AppLocalization::setLanguageSource({});
        AssetBundle::setRoot(kAssets);
        AppLocalization::reload();
    }

    static AppLocalization loaded(LanguageSource source)
    {
        AppLocalization::setLanguageSource([source] { return source; });
        AppLocalization l{QLocale(QLocale::English)};
        l.loadJson();
        return l;
    }
};

QHash<QString, QString> readTable(const QString &code)
{
    QFile f(kAssets + u"/lang/"_s + code + u".json"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    auto table = AppLocalization::parseTable(f.readAll());
    return table.isRight() ? table.rightValue() : QHash<QString, QString>{};
}

} // namespace

TEST_F(AppLocalizationTest, LoadsTheTableOfTheSavedLanguage)
{
    struct Case {
        std::optional<QString> saved, configured;
        const char *code;
        const char *doneText;
    } cases[] = {
        {std::nullopt, std::nullopt, "en", "Done"},
        {u"ch"_s, std::nullopt, "ch", "完成"},
        {u"DE"_s, std::nullopt, "de", "Fertig"},
        {std::nullopt, u"fr"_s, "fr", "Terminé"},
        {u"sv"_s, u"fr"_s, "sv", "Klar"},
        {u"../../etc/x"_s, std::nullopt, "en", "Done"}, // not a shipped table
        {u"zh"_s, std::nullopt, "en", "Done"},
    };
    for (const Case &c : cases) {
        const AppLocalization l = loaded({c.saved, c.configured});
        SCOPED_TRACE(c.code);
        EXPECT_EQ(l.languageCode(), QString::fromLatin1(c.code));
        EXPECT_EQ(l.getTranslatedValues(u"done"_s), QString::fromUtf8(c.doneText));
    }
}

TEST_F(AppLocalizationTest, MissingKeyShowsTheCallSitesLiteral)
{
    const AppLocalization l = loaded({u"ch"_s, std::nullopt});
    EXPECT_EQ(l.getTranslatedValues(u"noSuchKey"_s), std::nullopt);
    EXPECT_EQ(l.text(u"noSuchKey"_s, u"Literal"_s), u"Literal"_s);
    // Keys are case-sensitive.
    EXPECT_EQ(l.text(u"Done"_s, u"Literal"_s), u"Literal"_s);
}

TEST_F(AppLocalizationTest, TableValuesBecomeText)
{
    const auto table = AppLocalization::parseTable(R"({"a":5,"b":true,"c":null,"d":2.5,"e":"x","f":-12,"g":5.0,"h":[1,"y"]})");
    ASSERT_TRUE(table.isRight()) << table.leftValue().toStdString();
    const QHash<QString, QString> expected{{u"a"_s, u"5"_s},   {u"b"_s, u"true"_s}, {u"c"_s, u"null"_s},
                                           {u"d"_s, u"2.5"_s}, {u"e"_s, u"x"_s},    {u"f"_s, u"-12"_s},
                                           {u"g"_s, u"5.0"_s}, {u"h"_s, u"[1,\"y\"]"_s}};
    EXPECT_EQ(table.rightValue(), expected);

    for (const char *bad : {"[1,2]", "\"text\"", "{\"a\":", ""})
        EXPECT_TRUE(AppLocalization::parseTable(bad).isLeft()) << bad;
}

TEST_F(AppLocalizationTest, BrokenOrMissingTableLeavesEveryLiteral)
{
    const QString root = orvane::test::testRoot() + u"/assets"_s;
    QDir().mkpath(root + u"/lang"_s);
    QFile f(root + u"/lang/de.json"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[\"not\", \"an object\"]");
    f.close();
    AssetBundle::setRoot(root);
    for (const char *code : {"de", "fr"}) { // broken, missing
        const AppLocalization l = loaded({QString::fromLatin1(code), std::nullopt});
        EXPECT_TRUE(l.translations().isEmpty()) << code;
        EXPECT_EQ(l.text(u"done"_s, u"Done"_s), u"Done"_s);
    }
}

TEST_F(AppLocalizationTest, SupportedLocales)
{
    EXPECT_EQ(AppLocalization::supportedLanguageCodes().size(), 13);
    EXPECT_TRUE(AppLocalization::isSupported(QLocale(u"de_DE"_s)));
    EXPECT_TRUE(AppLocalization::isSupported(QLocale(u"ar_EG"_s)));
    EXPECT_TRUE(AppLocalization::isSupported(QLocale(u"lv"_s)));
    EXPECT_FALSE(AppLocalization::isSupported(QLocale(u"zh_CN"_s)));
    EXPECT_FALSE(AppLocalization::isSupported(QLocale(u"ja_JP"_s)));
}

TEST_F(AppLocalizationTest, EveryShippedTableHasTheEnglishKeys)
{
    const auto english = readTable(u"en"_s);
    ASSERT_FALSE(english.isEmpty());
    const QList<QString> englishKeys = english.keys();
    const QSet<QString> keys(englishKeys.begin(), englishKeys.end());
    for (const QString &code : AppLocalization::supportedLanguageCodes()) {
        const auto table = readTable(code);
        const QList<QString> tableKeys = table.keys();
        EXPECT_EQ(QSet<QString>(tableKeys.begin(), tableKeys.end()), keys) << code.toStdString();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << code.toStdString() << " " << it.key().toStdString();
    }
}

TEST_F(AppLocalizationTest, QmlBindingsFollowAReload)
{
    AppLocalization::setLanguageSource([] { return LanguageSource{u"en"_s, std::nullopt}; });
    AppLocalization::reload();

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Orvane
        QtObject {
            property string done: L.text("done", "Done literal")
            property string missing: L.text("noSuchKey", "Literal")
            property string inherited: L.text("constructor", "Not a key")
            property string code: L.languageCode
        })",
                      QUrl(u"qrc:/test.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("done").toString(), u"Done"_s);
    EXPECT_EQ(object->property("missing").toString(), u"Literal"_s);
    EXPECT_EQ(object->property("inherited").toString(), u"Not a key"_s);

    AppLocalization::setLanguageSource([] { return LanguageSource{u"de"_s, std::nullopt}; });
    AppLocalization::reload(QLocale(QLocale::German));
    EXPECT_EQ(object->property("done").toString(), u"Fertig"_s);
    EXPECT_EQ(object->property("code").toString(), u"de"_s);
    EXPECT_EQ(object->property("missing").toString(), u"Literal"_s);
}

TEST(AssetBundleTest, RefusesPathsOutsideTheAssetFolder)
{
    AssetBundle::setRoot(kAssets);
    EXPECT_TRUE(AssetBundle::load(u"lang/en.json"_s).has_value());
    for (const QString &p : {u"../CMakeLists.txt"_s, u"lang/../../CMakeLists.txt"_s, u"/etc/hostname"_s, u""_s})
        EXPECT_FALSE(AssetBundle::load(p).has_value()) << p.toStdString();
}

} // namespace app_localization_test
