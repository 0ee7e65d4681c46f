/*
 * Tests how the time tracking editor turns two typed estimates into the JSON value sent to the
 * server. Each test signs in to a kind of site, builds a model, wraps it in a handle and passes
 * that to setModel, which also fills in the defaults. Edits then go through the editor, and the
 * results are read back from the model. The site kind is process-wide account state, so it must be
 * set before the editor writes a value.
 */
#include "app/core_widgets/fields/configs/time_tracking_field_editor.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/network/app_service/active_account.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;
using json::JsonValue;

namespace {

JsonValue timeTrackingFieldEditorParse(const char *text)
{
    // The texts are literals of well-formed JSON, so the success side of the result is taken
    // without looking for an error.
    return JsonValue::parse(QByteArray(text)).rightValue();
}

class TimeTrackingFieldEditorTest : public ::testing::Test
{
protected:
    // The account outlives the fixture, so it is cleared here; otherwise the next test would
    // inherit the site kind of this one.
    void TearDown() override { network::CurrentAccount::set(std::nullopt); }

    static void signIn(bool cloud)
    {
        network::ActiveAccount account;
        account.isCloud = cloud;
        network::CurrentAccount::set(account);
    }
    // Passing std::nullopt means that the server sent no default at all, which is not the same as
    // an empty object.
    static std::shared_ptr<TimeTrackingModel> model(ServerValue defaults)
    {
        return std::make_shared<TimeTrackingModel>(std::move(defaults), u"timetracking"_s, u"Time Tracking"_s);
    }
};

} // namespace

TEST_F(TimeTrackingFieldEditorTest, PrefillBySiteKind)
{
    struct Case {
        const char *name;
        bool cloud;
        const char *defaults;
        const char *expected;
        bool showsRemaining;
    };
    // Cloud drops the remaining key altogether, while data center writes both keys and uses an
    // empty string for a missing estimate: {"originalEstimate":"2d"} gains "remainingEstimate":"".
    // The first row also shows that other keys of the default, here timeSpent, are not sent back.
    const Case cases[] = {
        {"data center, both estimates", false, R"({"originalEstimate":"2d","remainingEstimate":"1d 4h","timeSpent":"1h"})",
         R"({"originalEstimate":"2d","remainingEstimate":"1d 4h"})", true},
        {"cloud sends the original only", true, R"({"originalEstimate":"2d","remainingEstimate":"1d 4h"})",
         R"({"originalEstimate":"2d"})", false},
        {"data center without a remaining estimate", false, R"({"originalEstimate":"2d"})",
         R"({"originalEstimate":"2d","remainingEstimate":""})", true},
        {"data center with only a remaining estimate", false, R"({"remainingEstimate":"3h"})",
         R"({"originalEstimate":"","remainingEstimate":"3h"})", true},
        {"no default", false, nullptr, R"({"originalEstimate":"","remainingEstimate":""})", true},
    };
    for (const Case &c : cases) {
        signIn(c.cloud);
        auto m = model(c.defaults ? ServerValue(timeTrackingFieldEditorParse(c.defaults)) : std::nullopt);
        FieldModelHandle handle(m);
        TimeTrackingFieldEditor editor;
        editor.setModel(&handle);
        EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(c.expected)) << c.name;
        EXPECT_EQ(editor.showsRemaining(), c.showsRemaining) << c.name;
        // The clear button follows the text in the input, so it is expected to be off in the last
        // two rows, where the original estimate is empty.
        EXPECT_EQ(editor.originalClear(), !m->originalEstimateController->text().isEmpty()) << c.name;
    }
}

TEST_F(TimeTrackingFieldEditorTest, TypingAndCrossesKeepBothKeys)
{
    signIn(false);
    auto m = model(std::nullopt);
    FieldModelHandle handle(m);
    TimeTrackingFieldEditor editor;
    editor.setModel(&handle);

    // The test leaves the text controllers alone here, so the value has to come from the text
    // handed to the editor.
    editor.remainingEdited(u"3h"_s);
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":"","remainingEstimate":"3h"})"));
    editor.originalEdited(u"1w"_s);
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":"1w","remainingEstimate":"3h"})"));
    // An empty edit blanks its own key but neither removes it nor disturbs the other estimate,
    // which stays at 3h.
    editor.originalEdited(QString());
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":"","remainingEstimate":"3h"})"));

    // The input is filled first; on an empty one the text check below would pass even if clearing
    // did nothing.
    m->remainingEstimateController->setText(u"3h"_s);
    editor.clearRemaining();
    EXPECT_EQ(m->remainingEstimateController->text(), QString());
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":"","remainingEstimate":""})"));

    // The site kind is read again on each change.
    signIn(true);
    m->originalEstimateController->setText(u"5m"_s);
    editor.clearOriginal();
    EXPECT_EQ(m->originalEstimateController->text(), QString());
    // The same editor and model wrote both keys a moment ago. After the switch to cloud the
    // remaining key is gone, not merely empty.
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":""})"));
}

TEST_F(TimeTrackingFieldEditorTest, ARowBuiltAgainKeepsWhatWasTyped)
{
    signIn(false);
    auto m = model(timeTrackingFieldEditorParse(R"({"originalEstimate":"2d","remainingEstimate":"1d"})"));
    FieldModelHandle handle(m);
    {
        // The inner scope destroys the first editor while the model and its handle live on, so
        // what the second editor shows can only come from the model.
        TimeTrackingFieldEditor first;
        first.setModel(&handle);
        // Typing changes the input's text and also reports the edit. Both steps are done by hand
        // here, because the next editor looks at the text left in the controllers.
        m->originalEstimateController->setText(u"3h"_s);
        first.originalEdited(u"3h"_s);
        m->remainingEstimateController->setText(QString());
        first.remainingEdited(QString());
    }
    TimeTrackingFieldEditor again;
    again.setModel(&handle);
    // setModel fills only inputs that are empty. The original still holds 3h and keeps it over the
    // default 2d, while the emptied remaining estimate takes its default 1d again.
    EXPECT_EQ(m->originalEstimateController->text(), u"3h"_s);
    EXPECT_EQ(m->remainingEstimateController->text(), u"1d"_s) << "an empty input is filled again";
    EXPECT_EQ(m->getServerValue(), timeTrackingFieldEditorParse(R"({"originalEstimate":"3h","remainingEstimate":"1d"})"));
    EXPECT_TRUE(again.originalClear());
    EXPECT_TRUE(again.remainingClear());
}

TEST_F(TimeTrackingFieldEditorTest, AnEstimateThatIsNoDurationShowsTheExpectedForm)
{
    struct Case {
        const char *text;
        bool duration;
    };
    // A duration is a run of numbers each followed by a known unit. Blanks around or between the
    // parts are optional and fractions are allowed, but a bare number, a unit without a number, an
    // unknown unit or a comma is refused.
    const Case cases[] = {
        {"2w 4d 6h 45m", true}, {"1.5h", true}, {" 3h ", true}, {"1d4h", true}, {"45m", true},
        {"xyz", false},         {"3", false},   {"3x", false},  {"h", false},   {"2w, 4d", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDuration(QString::fromUtf8(c.text)), c.duration) << c.text;

    signIn(false);
    auto m = model(std::nullopt);
    FieldModelHandle handle(m);
    TimeTrackingFieldEditor editor;
    editor.setModel(&handle);
    int changes = 0;
    QObject::connect(&editor, &TimeTrackingFieldEditor::errorsChanged, [&changes] { ++changes; });

    editor.originalEdited(u"xyz"_s);
    EXPECT_EQ(editor.originalError(), u"Enter a duration such as 2w 4d 6h 45m"_s);
    EXPECT_EQ(editor.remainingError(), QString());
    // Only the model is passed in, so the editor must have left its error there. The message is
    // prefixed with the title given to the model, not with the name of the single input.
    EXPECT_EQ(unreadableInputs({m}), QStringList{u"Time Tracking: Enter a duration such as 2w 4d 6h 45m"_s});
    EXPECT_GE(changes, 1);

    // Mending one input while spoiling the other shows that errors are kept per input; the model
    // still reports a single entry.
    editor.originalEdited(u"2h"_s);
    editor.remainingEdited(u"soon"_s);
    EXPECT_EQ(editor.originalError(), QString());
    EXPECT_FALSE(editor.remainingError().isEmpty());
    EXPECT_EQ(unreadableInputs({m}).size(), 1);

    // An empty estimate is not an error, so clearing the input is enough to make the field
    // readable again.
    editor.clearRemaining();
    EXPECT_EQ(editor.remainingError(), QString());
    EXPECT_TRUE(unreadableInputs({m}).isEmpty());
}
