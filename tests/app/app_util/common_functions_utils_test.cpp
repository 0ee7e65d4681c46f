// The shared utilities: time-spent text, the Tempo locale of the saved
// language, translations outside a view, field submission values, the
// wide-window test and the certificate preferences.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/common_functions.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"

#include "tests/support/test_support.h"

#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

// Checks small shared helpers that turn plain values into texts, locales, submission values and
// yes/no answers, mostly through tables. The tests do not depend on each other, but some go
// through process-wide state: the saved language, the loaded translation table and the preference
// store. The translation test puts the language source back and reloads, and the certificate test
// removes its entries. The translation and keyboard tests also need real Qt Quick items, because
// those helpers look at the window an item belongs to.
TEST(CommonFunctionsUtilsTest, timeSpentUsesTheLocalesUnits)
{
    struct Case {
        qint64 seconds;
        const char *locale;
        QString text;
    };
    // Hours are whole and are not turned into days, so 90000 s is 25h. The rest is cut to minutes:
    // 4500 s is 1 h and 900 s, thus 15 minutes. Zero is written as 0h whatever the locale, but 59
    // s has neither a whole hour nor a whole minute and gives an empty text. For -60 s, counting
    // forward within the hour gives 3540 s, or 59 minutes. An unknown locale uses the English
    // units.
    const Case cases[] = {
        {3600, "hu_HU", u"1ó"_s},
        {60, "hu_HU", u"1p"_s},
        {3660, "ru_RU", u"1ч 1мин"_s},
        {5400, "en_US", u"1h 30m"_s},
        {5400, "de_DE", u"1h 30min"_s},
        {5400, "cs_CZ", u"1h 30min"_s},
        {7200, "zh_CN", u"2小时"_s},
        {4500, "lv_LV", u"1st 15min"_s},
        {4500, "tr_TR", u"1sa 15dk"_s},
        {4500, "xx", u"1h 15m"_s},
        {0, "ru_RU", u"0h"_s},
        {59, "en_US", QString()},
        {90000, "en_US", u"25h"_s},
        // A negative duration keeps its hours and counts its minutes forward.
        {-60, "en_US", u"59m"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " " + c.locale);
        EXPECT_EQ(CommonFunctions::calculateTimeSpent(c.seconds, QString::fromLatin1(c.locale)), c.text);
    }
}

TEST(CommonFunctionsUtilsTest, savedLanguageMapsToTheTempoLocale)
{
    // The stored code for Chinese here is "ch", not "zh". Codes without an entry fall back to
    // en_US, and that includes "cs", although the time texts above do know cs_CZ.
    const std::pair<const char *, const char *> cases[] = {
        {"ch", "zh_CN"}, {"de", "de_DE"}, {"fr", "fr_FR"}, {"es", "es_ES"}, {"hu", "hu_HU"}, {"lv", "lv_LV"},
        {"pt", "pt_PT"}, {"ru", "ru_RU"}, {"sv", "sv_SE"}, {"tr", "tr_TR"}, {"en", "en_US"}, {"cs", "en_US"},
        {"ar", "en_US"},
    };
    for (const auto &[code, locale] : cases)
        EXPECT_EQ(CommonFunctions::tempoLocaleForLanguage(QString::fromLatin1(code)), QString::fromLatin1(locale)) << code;

    // Goes through the saved preference instead of a parameter, once with a language that falls
    // back and once with one that is mapped.
    local_data::SharedPreferenceWrapper::setLocale(u"cs"_s);
    EXPECT_EQ(CommonFunctions::getLanguageSelected(), u"en_US"_s);
    local_data::SharedPreferenceWrapper::setLocale(u"hu"_s);
    EXPECT_EQ(CommonFunctions::getLanguageSelected(), u"hu_HU"_s);
}

TEST(CommonFunctionsUtilsTest, fieldServerValues)
{
    const QVariant own(u"own"_s);
    struct Case {
        const char *what;
        bool textModel, number, decimal;
        QVariant value, expected;
    };
    // A number is converted only if the whole text fits: "12.5" in a field that is not decimal
    // stays text instead of becoming 12. The decimal flag converts even without the number flag.
    // Input that cannot be converted, such as "abc" or an empty text, comes back unchanged.
    const Case cases[] = {
        {"another model gives its own value", false, true, true, QVariant(u"5"_s), own},
        {"a whole number", true, true, false, QVariant(u"12"_s), QVariant(qint64(12))},
        {"12.5, not decimal, stays text", true, true, false, QVariant(u"12.5"_s), QVariant(u"12.5"_s)},
        {"a decimal number", true, true, true, QVariant(u"12.5"_s), QVariant(12.5)},
        {"a decimal that is no number stays", true, true, true, QVariant(u"abc"_s), QVariant(u"abc"_s)},
        {"a decimal text field", true, false, true, QVariant(u"3.25"_s), QVariant(3.25)},
        {"a plain text field keeps digits as text", true, false, false, QVariant(u"42"_s), QVariant(u"42"_s)},
        {"an empty number stays empty", true, true, false, QVariant(QString()), QVariant(QString())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant got = CommonFunctions::getOtherSeverValueData(c.textModel, c.number, c.decimal, c.value, own);
        EXPECT_EQ(got, c.expected);
        // QVariant compares numbers of different types by value, so 12 as a double would equal 12
        // as a qint64. The type is checked separately because it decides how the value is written
        // out.
        EXPECT_EQ(got.metaType(), c.expected.metaType());
    }
}

TEST(CommonFunctionsUtilsTest, wideWindowNeedsBothSidesOver600)
{
    // The limit itself is excluded: 600 on either side is still narrow and 601 on both is wide.
    EXPECT_FALSE(CommonFunctions::isTablet(1280, 600));
    EXPECT_TRUE(CommonFunctions::isTablet(1280, 601));
    EXPECT_FALSE(CommonFunctions::isTablet(600, 1280));
    EXPECT_TRUE(CommonFunctions::isTablet(601, 601));
}

TEST(CommonFunctionsUtilsTest, translationFallsBackWhenTheViewIsGone)
{
    // The asset root has to be set before the reload, which reads the language table.
    AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{u"de"_s, {}}; });
    localization::AppLocalization::reload();
    const QString german = localization::AppLocalization::current()->text(u"update"_s, u"Update"_s);
    // If the table lacked the key, the text would be the English fallback and the checks below
    // could not tell a translation from a fallback.
    ASSERT_NE(german, u"Update"_s) << "the German table has the key";

    QQuickWindow window;
    auto *item = new QQuickItem(window.contentItem());
    EXPECT_EQ(CommonFunctions::getTranslation(item, u"Update"_s, u"update"_s), german);
    EXPECT_EQ(CommonFunctions::getTranslation(item, u"Fallback"_s, u"noSuchKey"_s), u"Fallback"_s);
    // Taking the item out of the visual tree removes its window, although the item still exists.
    // German is still loaded at this point, so the English text comes from the missing view.
    item->setParentItem(nullptr);
    EXPECT_EQ(CommonFunctions::getTranslation(item, u"Update"_s, u"update"_s), u"Update"_s);
    delete item;
    EXPECT_EQ(CommonFunctions::getTranslation(nullptr, u"Update"_s, u"update"_s), u"Update"_s);

    localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{}; });
    localization::AppLocalization::reload();
}

TEST(CommonFunctionsUtilsTest, certificateInfoNeverCarriesThePassword)
{
    auto &store = local_data::PreferenceStore::instance();
    // Expects the defaults, so none of the three entries may be in the store yet. An unset path is
    // an invalid QVariant and not an empty text.
    EXPECT_EQ(CertificateHelper::getCertificateInfo(),
              (QVariantMap{{u"path"_s, QVariant()}, {u"password"_s, QString()}, {u"enabled"_s, false}}));
    store.setText(u"cert_path"_s, u"/home/u/cert.p12"_s);
    store.setText(u"cert_password"_s, u"secret"_s);
    store.setBool(u"cert_enabled"_s, true);
    // The password was stored as "secret" above, but the map still shows an empty text for it.
    EXPECT_EQ(CertificateHelper::getCertificateInfo(),
              (QVariantMap{{u"path"_s, u"/home/u/cert.p12"_s}, {u"password"_s, QString()}, {u"enabled"_s, true}}));
    // The store is shared by the whole process; entries left behind would spoil the defaults
    // expected above.
    store.remove(u"cert_path"_s);
    store.remove(u"cert_password"_s);
    store.remove(u"cert_enabled"_s);
}

TEST(CommonFunctionsUtilsTest, closeKeyboardTakesTheFocusFromTheField)
{
    QQuickView view;
    auto *field = new QQuickItem(view.contentItem());
    field->setFlag(QQuickItem::ItemAcceptsInputMethod);
    field->setActiveFocusOnTab(true);
    view.show();
    field->forceActiveFocus();
    // Focus becomes active only once the window itself is active, which happens through the event
    // loop. Without this wait the check after closeKeyboard could pass with a field that had no
    // focus to lose.
    ASSERT_TRUE(test::waitUntil([&] { return field->hasActiveFocus(); }));
    CommonFunctions::closeKeyboard(field);
    EXPECT_FALSE(field->hasActiveFocus());
    CommonFunctions::closeKeyboard(nullptr); // no view: nothing happens
}
