// Every page that can hold input the user has not saved is listed here, and
// each answers the navigator's close rule: it tells `holdsChanges`, its own
// back and close buttons leave through `AppNavigator.requestClose` (never by
// popping itself), and it handles no Escape of its own, so Escape, the X,
// the back arrow and a dialog's barrier all ask before its input is dropped.
// A new input page joins the list; the journeys in tests/e2e drive the pages
// themselves.

#include "tests/support/test_paths.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct InputPage {
    const char *file;       // under app/
    const char *backButton; // the objectName of its back or close button, or "" when the frame's X is its way
};

const InputPage kInputPages[] = {
    {"screens/create_screen/view/CreateScreenHome.qml", "createCloseButton"},
    {"screens/edit_screen/view/EditScreen.qml", "editBackButton"},
    {"screens/transition_screen/view/TransitionScreen.qml", "transitionCloseButton"},
    {"screens/issue_details_screen/view/RemoteLinkScreen.qml", "remoteLinkBack"},
    {"screens/issue_link_screen/view/IssueLinkScreen.qml", "issueLinkBack"},
    {"screens/log_work_screen/view/LogWorkScreen.qml", ""},
    {"screens/log_work_history_screen/view/UpdateWorkLogHistoryScreen.qml", ""},
    {"screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml", ""},
    {"screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml", ""},
    {"screens/tempo_time_sheets_screen/move_worklog/TempoMoveWorklogScreen.qml", ""},
    {"screens/backlog_screen/view/CreateSprintScreen.qml", "sprintFormBack"},
    {"screens/asset_management/object_create_screen/view/ObjectCreateScreen.qml", "objectCreateBack"},
    {"screens/issue_details_screen/view/IssueDetailsScreen.qml", "backButton"},
};

QString source(const QString &path)
{
    QFile file(orvane::test::sourceDir() + u"/app/"_s + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of the QML object that sets `objectName: "<name>"`, from its
// opening brace to the matching closing one.
QString objectBlock(const QString &text, const QString &name)
{
    const qsizetype at = text.indexOf(u"objectName: \""_s + name + u'"');
    if (at < 0)
        return {};
    qsizetype open = text.lastIndexOf(u'{', at);
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    return {};
}

} // namespace

TEST(InputPagesCloseRule, everyInputPageAnswersTheNavigatorsCloseRule)
{
    for (const InputPage &page : kInputPages) {
        SCOPED_TRACE(page.file);
        const QString text = source(QString::fromLatin1(page.file));
        ASSERT_FALSE(text.isEmpty()) << "the page is not where the list says";
        EXPECT_TRUE(text.contains(u"function holdsChanges()"_s)) << "it tells whether it holds unsaved input";
        EXPECT_FALSE(text.contains(u"Keys.onEscapePressed"_s)) << "Escape is the navigator's";
        if (*page.backButton) {
            const QString button = objectBlock(text, QString::fromLatin1(page.backButton));
            ASSERT_FALSE(button.isEmpty()) << "no " << page.backButton;
            EXPECT_TRUE(button.contains(u"AppNavigator.requestClose("_s)) << button.toStdString();
            EXPECT_FALSE(button.contains(u"popRoute("_s)) << "the back button pops nothing itself";
        } else {
            // The form's bar reports its back arrow; the page leaves through the rule.
            static const QRegularExpression onBack(u"onBack:[^\\n]*AppNavigator\\.requestClose\\("_s);
            EXPECT_TRUE(onBack.match(text).hasMatch()) << "the back arrow asks through the navigator";
        }
    }
}

// The dialog frames every form opens in take their X and barrier through the
// same rule.
TEST(InputPagesCloseRule, theDialogFramesCloseThroughTheRule)
{
    for (const char *frame : {"app_util/dialogs/DialogOrBottomsheetFrame.qml", "app_util/dialogs/OpenScreenFrame.qml"}) {
        SCOPED_TRACE(frame);
        const QString text = source(QString::fromLatin1(frame));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(u"AppNavigator.requestClose(frame)"_s));
        EXPECT_FALSE(text.contains(u"AppNavigator.popRoute(frame)"_s));
    }
}
