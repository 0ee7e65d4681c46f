#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_localization/date_forms.h"
#include "tests/support/test_paths.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace date_forms_test {

using namespace orvane::localization;
using orvane::AssetBundle;
using namespace Qt::Literals::StringLiterals;

namespace {

class DateFormsTest : public ::testing::Test
{
protected:
    void SetUp() override { AssetBundle::setRoot(orvane::test::sourceDir() + u"/assets"_s); }
    void TearDown() override
    {
        AppLocalization::setLanguageSource({});
        AppLocalization::reload();
    }
    static void useLanguage(const QString &code)
    {
        AppLocalization::setLanguageSource([code] { return LanguageSource{code, std::nullopt}; });
        // The system's locale is another one on purpose: the app's language decides.
        AppLocalization::reload(QLocale(QLocale::Japanese));
    }
};

} // namespace

TEST_F(DateFormsTest, oneDateAndOneDateTimeFormPerLanguageWithTheWholeYear)
{
    struct Case {
        QString language;
        QString date;
        QString dateTime;
        QString weekdayDate;
        QString time;
    };
    const Case cases[] = {
        {u"en"_s, u"12/27/2026"_s, u"12/27/2026 2:05 PM"_s, u"Sun, 12/27/2026"_s, u"2:05 PM"_s},
        {u"de"_s, u"27.12.2026"_s, u"27.12.2026 14:05"_s, u"So., 27.12.2026"_s, u"14:05"_s},
        {u"fr"_s, u"27/12/2026"_s, u"27/12/2026 14:05"_s, u"dim., 27/12/2026"_s, u"14:05"_s},
        // A table the app does not ship reads English.
        {u"xx"_s, u"12/27/2026"_s, u"12/27/2026 2:05 PM"_s, u"Sun, 12/27/2026"_s, u"2:05 PM"_s},
    };
    const QDateTime moment(QDate(2026, 12, 27), QTime(14, 5));
    for (const Case &c : cases) {
        useLanguage(c.language);
        EXPECT_EQ(dateText(moment.date()), c.date) << c.language.toStdString();
        EXPECT_EQ(dateTimeText(moment), c.dateTime) << c.language.toStdString();
        EXPECT_EQ(weekdayDateText(moment.date()), c.weekdayDate) << c.language.toStdString();
        EXPECT_EQ(timeText(moment.time()), c.time) << c.language.toStdString();
        EXPECT_TRUE(datePattern(languageLocale()).contains(u"yyyy"_s)) << c.language.toStdString();
    }
    EXPECT_EQ(dateText(QDate()), QString());
    EXPECT_EQ(dateTimeText(QDateTime()), QString());
    EXPECT_EQ(timeText(QTime()), QString());
}

TEST_F(DateFormsTest, qmlReadsAJavaScriptDateInLocalTime)
{
    useLanguage(u"en"_s);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQml
import Orvane
QtObject {
    property string date: DateForms.date(new Date(2026, 11, 27, 23, 30))
    property string dateTime: DateForms.dateTime(new Date(2026, 11, 27, 23, 30))
    property string weekdayDate: DateForms.weekdayDate(new Date(2026, 0, 1))
    // A calendar's days and month names in the app's language.
    property string monthName: Qt.locale(DateForms.localeName).standaloneMonthName(11)
})",
                      QUrl(u"qrc:/date_forms_test.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("date").toString(), u"12/27/2026"_s);
    EXPECT_EQ(object->property("dateTime").toString(), u"12/27/2026 11:30 PM"_s);
    EXPECT_EQ(object->property("weekdayDate").toString(), u"Thu, 1/1/2026"_s);
    EXPECT_EQ(object->property("monthName").toString(), u"December"_s);
    useLanguage(u"de"_s);
    EXPECT_EQ(object->property("monthName").toString(), u"Dezember"_s) << "the binding follows a change of language";
}

} // namespace date_forms_test
