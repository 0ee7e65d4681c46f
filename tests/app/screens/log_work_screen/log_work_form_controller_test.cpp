// The log-work form's submission rules and the changed-estimate flag.

#include "app/screens/log_work_screen/view/log_work_form_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap tracking()
{
    return {{u"originalEstimate"_s, u"1d"_s}, {u"remainingEstimate"_s, u"5h"_s}, {u"timeSpent"_s, u"3h"_s},
            {u"originalEstimateSeconds"_s, 28800}, {u"remainingEstimateSeconds"_s, 18000},
            {u"timeSpentSeconds"_s, 10800}};
}

TEST(LogWorkFormTest, submissionRules)
{
    struct Case {
        const char *name;
        const char *spent;
        std::optional<const char *> estimate; // typed into the field; none: untouched
        const char *description;
        bool valid;
        qint64 seconds;
        std::optional<QString> newEstimate;
        std::optional<QString> comment;
    };
    const Case cases[] = {
        {"full duration", "1w 2d 3h 30m", std::nullopt, "", true, 214200, std::nullopt, std::nullopt},
        {"joined tokens", "2h30m", std::nullopt, "", true, 9000, std::nullopt, std::nullopt},
        {"unknown unit", "1x", std::nullopt, "", false, 0, {}, {}},
        {"empty", "", std::nullopt, "", false, 0, {}, {}},
        {"trailing text", "2h abc", std::nullopt, "", false, 0, {}, {}},
        {"units out of order", "30m 2h", std::nullopt, "", false, 0, {}, {}},
        {"estimate typed back (blanks ignored)", "1h", " 5h ", "", true, 3600, std::nullopt, std::nullopt},
        {"changed estimate", "1h", "1d", "", true, 3600, u"1d"_s, std::nullopt},
        {"estimate emptied", "1h", "", "", true, 3600, u""_s, std::nullopt},
        {"bad estimate", "1h", "soon", "", false, 0, {}, {}},
        {"blank description", "1h", std::nullopt, "   ", true, 3600, std::nullopt, u""_s},
        {"description", "1h", std::nullopt, " Fixed ", true, 3600, std::nullopt, u"Fixed"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogWorkFormController form;
        form.setTimeTracking(tracking());
        EXPECT_EQ(form.remainingEstimate(), u"5h"_s);
        std::optional<AddLogWorkEvent> sent;
        form.setSink([&sent](AddLogWorkEvent e) { sent = e; });
        QSignalSpy invalid(&form, &LogWorkFormController::invalidData);
        form.setProperty("timeSpent", QString::fromUtf8(c.spent));
        if (c.estimate)
            form.setRemainingEstimate(QString::fromUtf8(*c.estimate));
        form.setProperty("description", QString::fromUtf8(c.description));
        form.submit();
        EXPECT_EQ(sent.has_value(), c.valid);
        EXPECT_EQ(invalid.size(), c.valid ? 0 : 1);
        if (!sent)
            continue;
        EXPECT_EQ(sent->timeSpentSeconds, c.seconds);
        EXPECT_EQ(sent->newEstimate, c.newEstimate);
        EXPECT_EQ(sent->comment, c.comment);
    }
}

TEST(LogWorkFormTest, headerAndEstimateWithoutTimeTracking)
{
    LogWorkFormController form;
    form.setTimeTracking(tracking());
    EXPECT_EQ(form.loggedText(), u"3h"_s);
    EXPECT_EQ(form.originalEstimateText(), u"1d"_s);
    EXPECT_EQ(form.clockIcon(), u"twentyfiveToFourtyPercentClock"_s);

    // Without a remaining estimate any edit counts as a change, the empty text too.
    form.setTimeTracking({});
    EXPECT_EQ(form.loggedText(), u""_s);
    EXPECT_EQ(form.clockIcon(), u"defaultClock"_s);
    EXPECT_FALSE(form.remainingEstimateChanged());
    form.setRemainingEstimate(u""_s);
    EXPECT_TRUE(form.remainingEstimateChanged());
}

} // namespace

namespace {

// The site's texts about a refused save sit at their inputs (the time spent's
// in place of the typing check) and each goes when that input changes.
TEST(LogWorkFormTest, theSitesFieldTextsStayAtTheirInputsUntilTheyChange)
{
    LogWorkFormController form;
    form.setTimeTracking(tracking());
    form.setTimeSpent(u"1h"_s);
    form.setDescription(u"Counted"_s);
    form.showSiteErrors({{u"timeSpent"_s, u"You must indicate the time spent working."_s},
                         {u"started"_s, u"The date is in the future."_s},
                         {u"comment"_s, u"Too long."_s}});
    EXPECT_EQ(form.timeSpentError(), u"You must indicate the time spent working."_s);
    EXPECT_EQ(form.dateError(), u"The date is in the future."_s);
    EXPECT_EQ(form.descriptionError(), u"Too long."_s);

    form.setTimeSpent(u"1h"_s); // the same text: nothing changed
    EXPECT_EQ(form.timeSpentError(), u"You must indicate the time spent working."_s);
    form.setTimeSpent(u"1h 30m"_s);
    EXPECT_TRUE(form.timeSpentError().isEmpty()) << "a valid duration typed anew has no error";
    form.setTimeSpent(u"1x"_s);
    EXPECT_TRUE(form.timeSpentError().startsWith(u"Invalid Data"_s)) << "the typing check is back";
    EXPECT_EQ(form.dateError(), u"The date is in the future."_s) << "the other inputs keep theirs";
    form.setDate(form.date().addDays(-1));
    EXPECT_TRUE(form.dateError().isEmpty());
    form.setDescription(u"Counted twice"_s);
    EXPECT_TRUE(form.descriptionError().isEmpty());
}

} // namespace
