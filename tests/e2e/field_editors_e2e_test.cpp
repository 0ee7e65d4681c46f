// The text, number, date, date-time, time-tracking and rich-text rows of the
// create form on the Data Center demo site: each is filled in as a person
// fills it in, and the create request carries every value in the shape Jira
// reads (a number as a number, the day, the date-time with the offset of the
// time shown, both estimates, the description as wiki markup).

#include "app/app_util/app_clock.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::descendant;

QByteArray fieldEditorsBody(const QString &file)
{
    QFile f(demoSiteFolder() + u"/datacenter/"_s + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

QString shownText(E2eDriver &d, const QString &row)
{
    QQuickItem *text = descendant(d.find(row), u"fieldRowText"_s);
    return text ? text->property("shownText").toString() : QString();
}

// Turns a wheel of the time picker to `index` with the arrow keys, as a person
// does once Tab has brought the focus to it.
void turnTumblerTo(E2eDriver &d, const QString &name, int index)
{
    QQuickItem *tumbler = d.tabUntil(name, 10);
    ASSERT_NE(tumbler, nullptr);
    for (int turn = 0; turn < 60 && tumbler->property("currentIndex").toInt() != index; ++turn) {
        const int before = tumbler->property("currentIndex").toInt();
        d.pressKey(before < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(d.waitUntil([&] { return tumbler->property("currentIndex").toInt() != before; }, 2000));
    }
    ASSERT_EQ(tumbler->property("currentIndex").toInt(), index);
}

QString dayName(const QDate &day)
{
    return u"datePickerDay_%1_%2_%3"_s.arg(day.year()).arg(day.month()).arg(day.day());
}

// "+0100", "-0530": the offset a local wall-clock time is sent with.
QString offsetText(const QDateTime &local)
{
    const int seconds = local.offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    return (seconds < 0 ? u"-"_s : u"+"_s) + u"%1%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

class FieldEditorsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"localhost"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // Project DEMO's Task with one row of each kind, in one tab.
        auto order = fake::Route::json(u"GET"_s, u"/secure/QuickCreateIssue!default.jspa"_s, 200,
                                       fieldEditorsBody(u"fields_field_order.json"_s));
        order.queryMatch = {{u"pid"_s, u"10000"_s}};
        auto meta = fake::Route::json(u"GET"_s, u"/rest/api/2/issue/createmeta/DEMO/issuetypes/10001"_s, 200,
                                      fieldEditorsBody(u"fields_create_meta.json"_s));
        site.jira().setRoutes(QList<fake::Route>{order, meta} + site.routes());
    }

    QJsonObject createdFields() const
    {
        QJsonObject out;
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s)
                out = QJsonDocument::fromJson(r.body).object().value(u"fields"_s).toObject();
        return out;
    }

    void pick(E2eDriver &d, const QString &selector, int row)
    {
        d.click(selector);
        const QString name = sheetRow(d, row);
        ASSERT_FALSE(name.isEmpty()) << "row " << row << " of the sheet " << selector.toStdString();
        d.click(name);
        d.waitGone(u"baseSearchBottomSheet"_s);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(FieldEditorsE2eTest, createFormSendsEachRowsValueInJirasShape)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1100, 1400);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"railCreate"_s);
    d.click(u"railCreate"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    pick(d, u"selectField_project"_s, 0);
    // The form shows the project once its issue types have reached the selector.
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Demo Project"_s, u"selectField_project"_s); }, 20000));
    pick(d, u"selectField_issueType"_s, 0);
    d.waitFor(u"markdownField_description"_s, 20000);
    d.waitGone(u"createStackLoader"_s);

    // Summary and a number.
    d.typeText(u"textInputField_summary"_s, u"Order new badges"_s);
    // Letters in the number field: the row says what it expects.
    d.typeText(u"textInputField_customfield_10010"_s, u"abc"_s);
    auto numberError = [&] { return descendant(d.find(u"textInputField_customfield_10010"_s), u"textInputError"_s); };
    ASSERT_TRUE(d.waitUntil([&] { return numberError() && !numberError()->property("text").toString().isEmpty(); }, 2000));
    EXPECT_EQ(numberError()->property("text").toString(), u"Enter a number, for example 2.5"_s);
    d.saveScreenshot(u"text-number-refused"_s);

    // The due date: the 17th of the month shown.
    const QDate today = AppClock::today();
    const QDate day(today.year(), today.month(), 17);
    d.click(u"createDateTimeField_duedate"_s);
    d.waitFor(u"datePickerGrid"_s);
    d.click(dayName(day));
    d.saveScreenshot(u"date-picker"_s);
    d.click(u"datePickerOk"_s);
    d.waitGone(u"datePickerGrid"_s);
    EXPECT_TRUE(d.waitUntil([&] { return shownText(d, u"createDateTimeField_duedate"_s) == day.toString(u"M/d/yyyy"_s); }, 5000))
        << shownText(d, u"createDateTimeField_duedate"_s).toStdString();

    // A date-time: the same day at 14:30.
    d.click(u"createDateTimeField_customfield_10040"_s);
    d.waitFor(u"datePickerGrid"_s);
    d.click(dayName(day));
    d.click(u"datePickerOk"_s);
    d.waitFor(u"timePickerOk"_s);
    turnTumblerTo(d, u"timePickerHours"_s, 14);
    if (HasFatalFailure())
        return;
    turnTumblerTo(d, u"timePickerMinutes"_s, 30);
    if (HasFatalFailure())
        return;
    d.click(u"timePickerOk"_s);
    d.waitGone(u"timePickerOk"_s);
    const QString shown = day.toString(u"M/d/yyyy"_s) + u" 2:30 PM"_s;
    EXPECT_TRUE(d.waitUntil([&] { return shownText(d, u"createDateTimeField_customfield_10040"_s) == shown; }, 5000))
        << shownText(d, u"createDateTimeField_customfield_10040"_s).toStdString();

    // Both estimates on Data Center.
    ASSERT_NE(d.find(u"remainingEstimateInput"_s), nullptr) << "Data Center shows the remaining estimate";
    d.typeText(u"originalEstimateInput"_s, u"xyz"_s);
    d.typeText(u"remainingEstimateInput"_s, u"1h 30m"_s);
    d.waitFor(u"originalEstimateError"_s, 2000);
    EXPECT_EQ(d.text(u"originalEstimateError"_s), u"Enter a duration such as 2w 4d 6h 45m"_s);
    EXPECT_EQ(d.find(u"remainingEstimateError"_s), nullptr);
    d.saveScreenshot(u"time-tracking-refused"_s);

    // Create refuses both and sends nothing; the form keeps what was typed.
    d.click(u"appBarCreate"_s);
    d.waitFor(u"alertDialog"_s, 10000);
    EXPECT_EQ(d.text(u"dialogMessage"_s), u"Story points: Enter a number, for example 2.5\n"
                                          u"Time tracking: Enter a duration such as 2w 4d 6h 45m"_s)
        << d.text(u"dialogMessage"_s).toStdString();
    d.saveScreenshot(u"create-refused"_s);
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    EXPECT_TRUE(createdFields().isEmpty());

    auto eraseThree = [&](const QString &row) {
        d.typeText(row, QString());
        for (int i = 0; i < 3; ++i)
            d.pressKey(Qt::Key_Backspace);
    };
    eraseThree(u"textInputField_customfield_10010"_s);
    d.typeText(u"textInputField_customfield_10010"_s, u"5.5"_s);
    // The form's rows keep an empty error line of their own; the hint is gone.
    EXPECT_TRUE(!numberError() || numberError()->property("text").toString().isEmpty());
    d.saveScreenshot(u"text-number"_s);
    eraseThree(u"originalEstimateInput"_s);
    d.typeText(u"originalEstimateInput"_s, u"2h"_s);
    EXPECT_EQ(d.find(u"originalEstimateError"_s), nullptr);
    d.saveScreenshot(u"time-tracking"_s);

    // The description in the rich-text panel, with a bold word.
    QQuickItem *edit = descendant(d.find(u"markdownField_description"_s), u"quillTextEdit"_s);
    ASSERT_NE(edit, nullptr);
    edit->forceActiveFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 2000));
    for (const char c : QByteArrayLiteral("Badges for "))
        if (c)
            QTest::keyClick(app.view(), c);
    // The bold toggle of this field's own toolbar.
    QQuickItem *bold = descendant(d.find(u"markdownField_description"_s), u"toggle_bold"_s);
    ASSERT_NE(bold, nullptr);
    QTest::mouseClick(app.view(), Qt::LeftButton, {},
                      bold->mapToScene(QPointF(bold->width() / 2, bold->height() / 2)).toPoint());
    if (!edit->hasActiveFocus())
        edit->forceActiveFocus(Qt::MouseFocusReason);
    for (const char c : QByteArrayLiteral("everyone"))
        if (c)
            QTest::keyClick(app.view(), c);
    // Create writes back what the panel still holds after its pause.
    d.saveScreenshot(u"rich-text"_s);

    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    const QJsonObject fields = createdFields();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Order new badges"_s);
    EXPECT_TRUE(fields.value(u"customfield_10010"_s).isDouble());
    EXPECT_EQ(fields.value(u"customfield_10010"_s).toDouble(), 5.5);
    EXPECT_EQ(fields.value(u"duedate"_s).toString(), day.toString(u"yyyy-MM-dd"_s));
    const QDateTime picked(day, QTime(14, 30), Qt::LocalTime);
    EXPECT_EQ(fields.value(u"customfield_10040"_s).toString(),
              day.toString(u"yyyy-MM-dd"_s) + u"T14:30:00.000"_s + offsetText(picked));
    const QJsonObject estimates = fields.value(u"timetracking"_s).toObject();
    EXPECT_EQ(estimates.value(u"originalEstimate"_s).toString(), u"2h"_s);
    EXPECT_EQ(estimates.value(u"remainingEstimate"_s).toString(), u"1h 30m"_s);
    EXPECT_EQ(fields.value(u"description"_s).toString(),
              u"Badges for {*}{color:#172b4d}everyone{color}{*}"_s);

    // The dialog names the new issue; the site holds it with these values.
    const QString key = QRegularExpression(u"\\bDEMO-\\d+"_s).match(d.text(u"createSuccessTitle"_s)).captured(0);
    ASSERT_FALSE(key.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
    const QJsonObject held = site.read(u"/rest/api/2/issue/"_s + key).object().value(u"fields"_s).toObject();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Order new badges"_s);
    EXPECT_EQ(held.value(u"customfield_10010"_s).toDouble(), 5.5);
    EXPECT_EQ(held.value(u"duedate"_s).toString(), day.toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(held.value(u"description"_s).toString(), u"Badges for {*}{color:#172b4d}everyone{color}{*}"_s);
}
