// The common dialog frame, the alert dialogs, whole screens in dialogs, the
// loading indicator, documentation pages and the customer-app hand-off, on
// the navigator's view offscreen.

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "plugins/url_launcher_service.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives dialogs through CommonFunctions on a real navigator and checks what the user sees and
// what the caller gets back. A test builds a NavigatorHarness, opens something, waits for an item
// by its object name, measures it in scene coordinates and clicks. The popped value comes back
// through a Pending around the returned task or through the route's finished signal. The launcher
// here replaces the system one and records the links handed to it. Launchers and the language
// source are set process-wide, so the tests that set them put them back at their end.
class RecordingLauncher final : public plugins::UrlLauncherService
{
public:
    // Only launchAppLink() looks at this: Opened returns true, Refused returns false and Throws
    // raises. launch() reports success whatever is set.
    enum class Answer { Opened, Refused, Throws };
    Answer answer = Answer::Opened;
    QList<QUrl> launched;
    QList<QPair<QUrl, QString>> appLinks;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
    bool launchAppLink(const QUrl &url, const QString &scheme) override
    {
        // Recorded before the answer is chosen, so a refused or throwing call still counts as one
        // attempt.
        appLinks.append({url, scheme});
        if (answer == Answer::Throws)
            throw std::runtime_error("no handler");
        return answer == Answer::Opened;
    }
};

// An empty padding differs from a zero one: it leaves the margin to the dialog, which the padding
// test expects to be 20 on each side.
CommonFunctions::DialogOptions withPadding(bool scrollable, std::optional<QMarginsF> padding)
{
    CommonFunctions::DialogOptions o;
    o.isScrollable = scrollable;
    o.padding = padding;
    return o;
}

} // namespace

TEST(CommonFunctionsDialogs, theFrameIsCentredOnlyWhenBothSidesExceed600)
{
    // boxWidth is the full window width when not centred, otherwise the smaller of 640 and the
    // window width less 80: 1280 gives 640, 700 gives 620. The 600 by 900 row shows that exactly
    // 600 does not count as exceeding the limit.
    struct Case {
        QSize window;
        bool centred;
        qreal boxWidth;
    };
    const Case cases[] = {
        {{1000, 500}, false, 1000}, // the height is not over 600
        {{600, 900}, false, 600},
        {{1280, 720}, true, 640},
        {{700, 700}, true, 620}, // at most 640, and 40 from either side
    };
    for (const Case &c : cases) {
        // Packs both sides into one number for the failure message: 1280 by 720 reads 12800720.
        SCOPED_TRACE(c.window.width() * 10000 + c.window.height());
        NavigatorHarness h(c.window);
        // The decision is checked apart from the drawn geometry, so a failure tells a wrong choice
        // from a wrong layout.
        EXPECT_EQ(CommonFunctions::showsCentredDialog(c.window), c.centred);
        Pending<QVariant> closed(CommonFunctions::showDialogOrBottomsheet(
            testPage(u"AnswerContent.qml"_s), {}, u"Pick one"_s, CommonFunctions::DialogOptions{}));
        ASSERT_TRUE(h.waitForItem(u"dialogBox"_s));
        QQuickItem *box = h.item(u"dialogBox"_s);
        const QRectF rect = h.sceneRect(box);
        EXPECT_DOUBLE_EQ(rect.width(), c.boxWidth);
        if (c.centred) {
            EXPECT_DOUBLE_EQ(rect.center().x(), c.window.width() / 2.0);
            EXPECT_DOUBLE_EQ(rect.center().y(), c.window.height() / 2.0);
            EXPECT_GE(rect.height(), 300) << "at least dialogMinHeight";
            EXPECT_LT(rect.height(), c.window.height());
        } else {
            // Not centred means the box covers the window from corner to corner, with no margin.
            EXPECT_EQ(rect, QRectF(QPointF(0, 0), QSizeF(c.window)));
        }
        EXPECT_EQ(h.item(u"dialogTitle"_s)->property("text").toString(), u"Pick one"_s);
        if (c.window == QSize(1000, 500))
            h.save(u"dialog_full_window"_s);
        if (c.window == QSize(1280, 720))
            h.save(u"dialog_centred"_s);

        // The close button pops without a value.
        h.click(h.item(u"dialogClose"_s));
        ASSERT_TRUE(waitUntil([&] { return closed.done(); }));
        // An invalid QVariant is how the awaiting caller tells closing from a real answer.
        EXPECT_FALSE(closed.value().isValid());
        EXPECT_TRUE(h.waitForNoItem(u"dialogBox"_s));
    }
}

// The value makes a round trip: "answer" goes in as a property of the content, its button pops it,
// and the task returned by the call completes with it. Depth 0 shows the route has also left the
// navigator.
TEST(CommonFunctionsDialogs, theContentsPoppedValueReachesTheAwaitingTask)
{
    NavigatorHarness h;
    Pending<QVariant> picked(CommonFunctions::showDialogOrBottomsheet(
        testPage(u"AnswerContent.qml"_s), {{u"answer"_s, u"PROJ-7"_s}}, u"Issue"_s, CommonFunctions::DialogOptions{}));
    ASSERT_TRUE(h.waitForItem(u"answerButton"_s));
    h.click(h.item(u"answerButton"_s));
    ASSERT_TRUE(waitUntil([&] { return picked.done(); }));
    EXPECT_EQ(picked.value(), QVariant(u"PROJ-7"_s));
    EXPECT_EQ(h.navigator()->depth(), 0);
}

TEST(CommonFunctionsDialogs, scrollableContentIgnoresThePaddingAndFillsTheBox)
{
    // contentAt is the expected left and top margin. In the third row the same padding as in the
    // second is passed but 20 is still expected, which proves that scrollable content ignores it.
    struct Case {
        bool scrollable;
        std::optional<QMarginsF> padding;
        QPointF contentAt; // relative to the box
        bool fillsBox;
    };
    const Case cases[] = {
        {false, std::nullopt, {20, 20}, false},
        {false, QMarginsF(5, 6, 7, 8), {5, 6}, false},
        {true, QMarginsF(5, 6, 7, 8), {20, 20}, true},
    };
    for (const Case &c : cases) {
        // Gives 200, 50 and 201 for the three rows, so the first and last stay distinct although
        // their margins are equal.
        SCOPED_TRACE(c.contentAt.x() * 10 + c.scrollable);
        NavigatorHarness h;
        CommonFunctions::DialogOptions options = withPadding(c.scrollable, c.padding);
        options.showTitleBar = false;
        Pending<QVariant> shown(CommonFunctions::showDialogOrBottomsheet(testPage(u"AnswerContent.qml"_s), {},
                                                                         QString(), options));
        ASSERT_TRUE(h.waitForItem(u"answerContent"_s));
        const QRectF box = h.sceneRect(h.item(u"dialogBox"_s));
        const QRectF content = h.sceneRect(h.item(u"answerContent"_s));
        // Without a title bar the column starts with its 10-pixel gap.
        EXPECT_EQ(content.topLeft() - box.topLeft(), c.contentAt + QPointF(0, 10));
        // The padding is read only when it applies and is present. The second row has 7 on the
        // right, so the content is 5 + 7 = 12 narrower than the box.
        const qreal right = c.scrollable || !c.padding ? 20 : c.padding->right();
        EXPECT_DOUBLE_EQ(content.width(), box.width() - c.contentAt.x() - right);
        if (c.fillsBox) {
            // Scrollable content stretches the box to 48 less than the window height, here 672,
            // whatever the content's own height. The content then ends 20 above the bottom of the
            // box.
            EXPECT_DOUBLE_EQ(box.height(), 720 - 48);
            EXPECT_DOUBLE_EQ(content.bottom(), box.bottom() - 20);
        } else {
            // Without scrolling the content keeps its own height and the box does not stretch it.
            EXPECT_DOUBLE_EQ(content.height(), 120);
        }
        h.navigator()->pop();
    }
}

// An empty text leaves its button out. Submitting runs the callback once and pops the submit text
// exactly as the caller passed it, so "ok" and "Ok" pop differently though both buttons read the
// same. Cancelling or tapping outside pops an invalid value and runs nothing.
TEST(CommonFunctionsDialogs, alertDialogButtonsAndPoppedValues)
{
    enum Click { Cancel, Submit, Outside };
    struct Case {
        const char *name;
        QString cancelText, submitText;
        bool cancelShown, submitShown;
        Click click;
        QVariant popped;
        int callbacks;
    };
    const Case cases[] = {
        {"defaults, submit", u"cancel"_s, u"ok"_s, true, true, Submit, u"ok"_s, 1},
        {"defaults, cancel", u"cancel"_s, u"ok"_s, true, true, Cancel, QVariant(), 0},
        {"single button", QString(), u"Ok"_s, false, true, Submit, u"Ok"_s, 1},
        {"no buttons", QString(), QString(), false, false, Outside, QVariant(), 0},
        {"defaults, outside", u"cancel"_s, u"ok"_s, true, true, Outside, QVariant(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NavigatorHarness h;
        int callbacks = 0;
        CommonFunctions::alertDialog(u"Delete issue"_s, u"<b>PROJ-1</b> will be deleted."_s, [&] { ++callbacks; },
                                     c.cancelText, c.submitText);
        ASSERT_TRUE(h.waitForItem(u"alertDialog"_s));
        NavigatorRoute *route = h.navigator()->topRoute();
        ASSERT_NE(route, nullptr);
        // Starts as a marker rather than empty: the rows that expect an invalid value then pass
        // only if finished was really emitted with one.
        QVariant popped = u"unset"_s;
        // Connected before any click, because a signal emitted earlier would be missed.
        QObject::connect(route, &NavigatorRoute::finished, [&](const QVariant &v) { popped = v; });

        EXPECT_EQ(h.item(u"dialogMessage"_s)->property("text").toString(), u"<b>PROJ-1</b> will be deleted."_s);
        // Plain text keeps the tags in the message visible as typed instead of turning them into
        // bold type.
        EXPECT_EQ(h.item(u"dialogMessage"_s)->property("textFormat").toInt(), int(Qt::PlainText));
        QQuickItem *cancel = h.item(u"dialogCancel"_s);
        QQuickItem *submit = h.item(u"dialogSubmit"_s);
        // item() gives null for a button that is not there, so the pointer itself tells whether it
        // is shown, and the label checks below are guarded by it.
        EXPECT_EQ(cancel != nullptr, c.cancelShown);
        EXPECT_EQ(submit != nullptr, c.submitShown);
        if (cancel) {
            EXPECT_EQ(cancel->property("text").toString(), u"Cancel"_s);
        }
        if (submit) {
            EXPECT_EQ(submit->property("text").toString(), u"Ok"_s) << "\"ok\" and \"Ok\" both read the \"ok\" text";
        }
        // Compared as std::string because comparing two char pointers would compare addresses, not
        // letters.
        if (c.name == std::string("defaults, submit"))
            h.save(u"alert_dialog"_s);

        // The table asks for a click on a button only in rows that show it. The point (5, 5) lies
        // outside the dialog, and in the row without buttons it is the only way out.
        if (c.click == Cancel)
            h.click(cancel);
        else if (c.click == Submit)
            h.click(submit);
        else
            h.clickAt(QPoint(5, 5));
        ASSERT_TRUE(h.waitForNoItem(u"alertDialog"_s));
        EXPECT_EQ(popped, c.popped);
        EXPECT_EQ(callbacks, c.callbacks);
    }

    // The variant with a fixed single button gets a harness of its own. It takes no button texts,
    // and pops the lower-case "ok" while its button reads "Ok".
    NavigatorHarness h;
    int callbacks = 0;
    CommonFunctions::alertDialogForAdvanced(u"JQL"_s, u"The query is not valid."_s, [&] { ++callbacks; });
    ASSERT_TRUE(h.waitForItem(u"dialogSubmit"_s));
    EXPECT_EQ(h.item(u"dialogCancel"_s), nullptr);
    EXPECT_EQ(h.item(u"dialogSubmit"_s)->property("text").toString(), u"Ok"_s);
    QVariant popped;
    // The button has appeared by now, so the top route is the dialog's.
    QObject::connect(h.navigator()->topRoute(), &NavigatorRoute::finished, [&](const QVariant &v) { popped = v; });
    h.click(h.item(u"dialogSubmit"_s));
    ASSERT_TRUE(h.waitForNoItem(u"alertDialog"_s));
    EXPECT_EQ(popped, QVariant(u"ok"_s));
    EXPECT_EQ(callbacks, 1);
}

// The buttons each caller's dialog shows, in the English and the German
// table, and the value its confirming button pops with.
TEST(CommonFunctionsDialogs, eachCallersButtonsReadWhatTheyDo)
{
    // The texts are translation keys, and the fallbacks are what shows when no table has the key.
    // The last row therefore reads "Keep draft" in both languages, while the defaults row has
    // empty fallbacks and still finds its words in the tables.
    struct Case {
        const char *caller;
        QString cancelText, submitText, cancelFallback, submitFallback;
        QString englishCancel, englishSubmit, germanCancel, germanSubmit;
    };
    const Case cases[] = {
        {"invalid URL, captcha", u"ok"_s, u"help"_s, u"Ok"_s, u"Help"_s, u"Ok"_s, u"Help"_s, u"OK"_s, u"Hilfe"_s},
        {"delete a sprint", u"no"_s, u"yes"_s, u"No"_s, u"Yes"_s, u"No"_s, u"Yes"_s, u"Nein"_s, u"Ja"_s},
        {"delete a filter", u"no"_s, u"yes"_s, u"No"_s, u"Yes"_s, u"No"_s, u"Yes"_s, u"Nein"_s, u"Ja"_s},
        {"change the password", u"no"_s, u"yes"_s, u"No"_s, u"Yes"_s, u"No"_s, u"Yes"_s, u"Nein"_s, u"Ja"_s},
        {"delete a comment, a certificate, an account", u"cancel"_s, u"delete"_s, u"Cancel"_s, u"Delete"_s,
         u"Cancel"_s, u"Delete"_s, u"Abbrechen"_s, u"Löschen"_s},
        {"open a program file", u"cancel"_s, u"open"_s, u"Cancel"_s, u"Open"_s, u"Cancel"_s, u"Open"_s,
         u"Abbrechen"_s, u"Öffnen"_s},
        {"clear the chat", u"cancel"_s, u"clear"_s, u"Cancel"_s, u"Clear"_s, u"Cancel"_s, u"Clear"_s,
         u"Abbrechen"_s, u"Leeren"_s},
        {"object created", u"createAnotherOne"_s, u"openObject"_s, u"Create another"_s, u"Open Object"_s,
         u"Create another"_s, u"Open Object"_s, u"Weiteren erstellen"_s, u"Objekt öffnen"_s},
        {"defaults", u"cancel"_s, u"ok"_s, QString(), QString(), u"Cancel"_s, u"Ok"_s, u"Abbrechen"_s, u"OK"_s},
        {"a key no table has", u"keepDraft"_s, u"sendAnyway"_s, u"Keep draft"_s, u"Send anyway"_s, u"Keep draft"_s,
         u"Send anyway"_s, u"Keep draft"_s, u"Send anyway"_s},
    };
    for (const bool german : {false, true}) {
        NavigatorHarness h;
        if (german) {
            // Changing the source is followed by a reload, here and when it is put back, so that
            // the texts come from the right table before a dialog opens.
            localization::AppLocalization::setLanguageSource(
                [] { return localization::LanguageSource{u"de"_s, std::nullopt}; });
            localization::AppLocalization::reload(QLocale(QLocale::German));
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.caller) + (german ? " (de)" : " (en)"));
            int callbacks = 0;
            // This call returns the route itself, so finished can be connected without asking the
            // navigator for its top route.
            NavigatorRoute *route = labelledAlertDialog(u"Title"_s, u"Message"_s, [&] { ++callbacks; }, c.cancelText,
                                                        c.cancelFallback, c.submitText, c.submitFallback);
            ASSERT_NE(route, nullptr);
            ASSERT_TRUE(h.waitForItem(u"dialogSubmit"_s));
            QVariant popped;
            QObject::connect(route, &NavigatorRoute::finished, [&](const QVariant &v) { popped = v; });
            EXPECT_EQ(h.item(u"dialogCancel"_s)->property("text").toString(), german ? c.germanCancel : c.englishCancel);
            EXPECT_EQ(h.item(u"dialogSubmit"_s)->property("text").toString(), german ? c.germanSubmit : c.englishSubmit);
            if (german && c.caller == std::string("object created"))
                h.save(u"alert_dialog_object_created_de"_s);
            h.click(h.item(u"dialogSubmit"_s));
            // All rows of one language share a harness and the same item names, so a dialog must
            // be gone before the next opens, or a lookup could find the old one's button.
            ASSERT_TRUE(h.waitForNoItem(u"alertDialog"_s));
            // The key is popped, not the label: a button reading "Löschen" still returns "delete",
            // so callers can compare the value in any language.
            EXPECT_EQ(popped, QVariant(c.submitText));
            EXPECT_EQ(callbacks, 1);
        }
        // Later tests in the same process expect English words, so the source is cleared and the
        // English table loaded again.
        if (german) {
            localization::AppLocalization::setLanguageSource({});
            localization::AppLocalization::reload(QLocale(QLocale::English));
        }
    }
}

// Run with default ScreenOptions. The content gets 640 of width, its height follows the
// blockHeight property passed in, and the box surrounds it with an edge of 8 at the top and left.
TEST(CommonFunctionsDialogs, aScreenInADialogIs640WideAndOnlyClosedByItself)
{
    NavigatorHarness h;
    Pending<QVariant> screen(CommonFunctions::openScreen(testPage(u"AnswerContent.qml"_s),
                                                         {{u"answer"_s, u"saved"_s}, {u"blockHeight"_s, 500}},
                                                         CommonFunctions::ScreenOptions{}));
    ASSERT_TRUE(h.waitForItem(u"answerContent"_s));
    const QRectF content = h.sceneRect(h.item(u"answerContent"_s));
    const QRectF box = h.sceneRect(h.item(u"dialogBox"_s));
    EXPECT_DOUBLE_EQ(content.width(), 640);
    EXPECT_DOUBLE_EQ(content.height(), 500);
    EXPECT_EQ(content.topLeft() - box.topLeft(), QPointF(8, 8));

    h.clickAt(QPoint(5, 5));
    // There is no event to wait for when nothing should happen, so a short spin gives an unwanted
    // close time to show itself.
    spin(50);
    EXPECT_FALSE(screen.done()) << "the barrier does not close it by default";
    h.click(h.item(u"answerButton"_s));
    ASSERT_TRUE(waitUntil([&] { return screen.done(); }));
    EXPECT_EQ(screen.value(), QVariant(u"saved"_s));
}

TEST(CommonFunctionsDialogs, theLoadingIndicatorBlocksUntilPopped)
{
    NavigatorHarness h;
    // A page lies beneath the indicator so that the test can tell whether a tap, or the later pop,
    // gets through to it.
    Pending<QVariant> page(h.navigator()->push(testPage(u"AnswerContent.qml"_s)));
    CommonFunctions::showTransparentLoadingIndicator();
    ASSERT_TRUE(h.waitForItem(u"loadingIndicator"_s));
    const QRectF box = h.sceneRect(h.item(u"loadingIndicatorBox"_s));
    EXPECT_EQ(box.center(), QPointF(640, 360));
    // 40 is multiplied by the window width over 375: 40 * 1280 / 375 is about 136.5. The 375.0
    // keeps the division from dropping the fraction.
    EXPECT_DOUBLE_EQ(box.width(), 40 * 1280 / 375.0) << "40 scaled pixels";
    spin(400);
    h.save(u"loading_indicator"_s);

    // Taps the middle of the window, which is the middle of the indicator box itself and not just
    // the area around it.
    h.clickAt(QPoint(640, 360));
    spin(50);
    EXPECT_NE(h.item(u"loadingIndicator"_s), nullptr) << "taps neither close it nor reach the page";
    EXPECT_FALSE(page.done());
    // Whoever shows the indicator has to pop it. The pop removes only the top route, so the page's
    // task is still pending afterwards.
    ASSERT_TRUE(h.navigator()->pop());
    EXPECT_TRUE(h.waitForNoItem(u"loadingIndicator"_s));
    EXPECT_FALSE(page.done());
}

TEST(CommonFunctionsDialogs, documentationPagesAreHandedToTheBrowserAndLeave)
{
    RecordingLauncher launcher;
    // The singleton keeps a pointer to a local object, so it must be cleared before this test
    // returns.
    webview::WebLinkLauncher::instance()->setLauncher(&launcher);
    NavigatorHarness h;
    CommonFunctions::navigateToDocumentation(u"Help"_s, u"https://docs.orvane.example/ai"_s);
    // Both conditions are waited for together: the link must have been handed over and the page
    // must have popped itself, in whichever order they happen.
    ASSERT_TRUE(waitUntil([&] { return launcher.launched.size() == 1 && h.navigator()->depth() == 0; }));
    EXPECT_EQ(launcher.launched.value(0), QUrl(u"https://docs.orvane.example/ai"_s));

    // Takes the address first and the title second, the reverse of the call above. The launcher's
    // list is not cleared in between, so this link is the second entry.
    CommonFunctions().showWebView(u"https://docs.orvane.example/sheet"_s, u"Sheet"_s);
    ASSERT_TRUE(waitUntil([&] { return launcher.launched.size() == 2 && h.navigator()->depth() == 0; }));
    EXPECT_EQ(launcher.launched.value(1), QUrl(u"https://docs.orvane.example/sheet"_s));
    webview::WebLinkLauncher::instance()->setLauncher(nullptr);
}

TEST(CommonFunctionsDialogs, theCustomerAppPageShowsOnlyWhenItsLinkDoesNotOpen)
{
    RecordingLauncher launcher;
    // The app link goes through the launcher set on CommonFunctions, a different setting from the
    // WebLinkLauncher used for documentation pages.
    CommonFunctions::setUrlLauncher(&launcher);
    // The query carries a percent-encoded address. Comparing the whole link below shows that it is
    // handed over without being rewritten.
    const QUrl link(u"halvery://hlv_url_scheme/login?baseurl=https%3A%2F%2Fa.example&username=ann"_s);
    for (auto answer : {RecordingLauncher::Answer::Opened, RecordingLauncher::Answer::Refused,
                        RecordingLauncher::Answer::Throws}) {
        SCOPED_TRACE(int(answer));
        NavigatorHarness h(QSize(1024, 768));
        launcher.answer = answer;
        // One launcher serves all three rounds, so its list is emptied for the count of one to
        // mean this round's call alone.
        launcher.appLinks.clear();
        // The exception from the Throws round has to be handled inside the task, since that round
        // must end like a refusal, with the page shown.
        runTask(CommonFunctions().switchToHalveryDialog(link));
        ASSERT_EQ(launcher.appLinks.size(), 1);
        EXPECT_EQ(launcher.appLinks[0].first, link);
        EXPECT_EQ(launcher.appLinks[0].second, u"halvery"_s);
        // An opened link leaves nothing on the navigator; the other two answers leave exactly one
        // route, the page itself.
        if (answer == RecordingLauncher::Answer::Opened) {
            EXPECT_EQ(h.navigator()->depth(), 0);
        } else {
            ASSERT_TRUE(h.waitForItem(u"switchToHlvScreen"_s));
            EXPECT_EQ(h.navigator()->depth(), 1);
        }
    }
    CommonFunctions::setUrlLauncher(nullptr);
}
