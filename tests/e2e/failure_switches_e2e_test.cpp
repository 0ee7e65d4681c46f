// The central writes (a comment sent, an issue created or edited, its status
// changed from the issue view, work logged) meet each
// failure switch of the demo sites on both shapes: an outage (503 with Jira's
// text), a refusal of fields (400 with Jira's "errors"), a refusal for want of
// rights (403), no answer and a dropped connection. Each time the screen names
// what did not happen and the real cause (never a permission for an outage,
// never a general "try again" for a time-out), what was typed stays, and once
// the switch is cleared the same button succeeds and the site holds the write.
// Jira's texts for fields sit under their inputs (on the tab that holds them)
// with a toast that only counts them.

#include "app/network/app_service/api_service.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace failure_switches {

enum class Write { Comment, Create, Edit, Transition, LogWork };
// Kept: the site keeps the write, then closes the connection before its answer.
// Slow: the site keeps the write at once and answers long after.
enum class Fault { Outage, FieldErrors, Refusal, NoAnswer, Drop, Kept, Slow };

struct SwitchCase {
    const char *name;
    DemoShape shape;
    Write write;
    Fault fault;
    // The create form's field the refusal names (on the tabbed Data Center
    // form "customfield_10010" lies on the second tab).
    const char *field = "summary";
    // The window narrow enough for one pane (the issue view over the list).
    bool narrow = false;
};

void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.name; }

// The text of the first text input under `root` (itself included).
QString typedUnder(QQuickItem *root)
{
    if (!root || !root->isVisible())
        return {};
    if (root->inherits("QQuickTextInput") || root->inherits("QQuickTextEdit"))
        return root->property("text").toString();
    for (QQuickItem *child : root->childItems()) {
        const QString text = typedUnder(child);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// What the words must say for a fault, whatever the write (a pattern).
QString causeOf(Fault fault)
{
    switch (fault) {
    case Fault::Outage:
        return u"Down for maintenance"_s;
    case Fault::FieldErrors:
        return QString(); // told at the field, per write
    case Fault::Refusal:
        return u"not allowed|do not have permission"_s;
    case Fault::NoAnswer:
    case Fault::Drop:
        // The write may have reached the site: whether it was made is not known.
        return u"The site did not answer, so it is not known whether .+\\. Look again before you try again\\."_s;
    case Fault::Kept:
    case Fault::Slow:
        break; // told by what the site holds, per write
    }
    return {};
}

// A visible text (not an input) under `root` that holds `text`.
bool showsText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return false;
    const bool shownText = root->inherits("QQuickText") ||
                           (root->inherits("QQuickTextEdit") && root->property("readOnly").toBool());
    if (shownText && root->property("text").toString().contains(text))
        return true;
    for (QQuickItem *child : root->childItems())
        if (showsText(child, text))
            return true;
    return false;
}

// How late a slow site answers: long after the wait offers Cancel.
constexpr int kSlowAnswerSeconds = 45;

class FailureSwitchesE2eTest : public ::testing::TestWithParam<SwitchCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // A site that never answers is given up after a few seconds, not a minute.
        network::ApiService::setTimeouts(std::chrono::milliseconds(4000), std::chrono::milliseconds(4000));
    }

    bool cloud() const { return GetParam().shape == DemoShape::Cloud; }
    QString project() const { return cloud() ? u"EX"_s : u"DEMO"_s; }
    QString key() const { return project() + u"-2"_s; }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(GetParam().narrow ? 560 : 1280, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }

    // Clicks into the rich-text editor inside `holder` and types with key
    // events (the editor holds its text as rich text, so the driver's own
    // check of the typed text does not apply).
    void typeIntoEditor(E2eDriver &d, const QString &holder, const QString &text)
    {
        QQuickItem *edit = nullptr;
        ASSERT_TRUE(d.waitUntil([&] { return (edit = orvane::test::descendant(d.find(holder), u"quillTextEdit"_s)) != nullptr; }, 20000));
        const QPoint at = edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint();
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
        // A click that lands on the editor's frame: Tab reaches it as a person would.
        if (!d.waitUntil([&] { return edit->hasActiveFocus(); }, 2000))
            d.tabUntil(u"quillTextEdit"_s);
        ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 5000)) << "the editor takes the focus";
        for (const QChar c : text)
            QTest::keyClick(app.view(), char(c.unicode()));
        ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(text); }, 5000));
    }

    // The call the write makes.
    QString method() const { return GetParam().write == Write::Edit ? u"PUT"_s : u"POST"_s; }
    QString path() const
    {
        switch (GetParam().write) {
        case Write::Comment:
            return u"/rest/api/2/issue/"_s + key() + u"/comment"_s;
        case Write::Create:
            return u"/rest/api/2/issue"_s;
        case Write::Edit:
            return u"/rest/api/2/issue/"_s + key();
        case Write::Transition:
            return u"/rest/api/2/issue/"_s + key() + u"/transitions"_s;
        case Write::LogWork:
            return (cloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s) + key() + u"/worklog"_s;
        }
        return {};
    }
    // Jira's "errors" of a refused write, and what the screen must say of it.
    QPair<QByteArray, QString> fieldRefusal() const
    {
        switch (GetParam().write) {
        case Write::Comment:
            return {R"({"errorMessages":[],"errors":{"comment":"Comment body can not be empty!"}})",
                    u"Comment body can not be empty!"_s};
        case Write::Create: {
            const QString text = u"This value is not accepted here."_s;
            return {QJsonDocument(QJsonObject{{u"errorMessages"_s, QJsonArray{}},
                                              {u"errors"_s, QJsonObject{{QString::fromUtf8(GetParam().field), text}}}})
                        .toJson(QJsonDocument::Compact),
                    text};
        }
        case Write::Edit:
            return {R"({"errorMessages":[],"errors":{"summary":"The summary must not end with a space."}})",
                    u"The summary must not end with a space."_s};
        case Write::Transition:
            return {R"({"errorMessages":[],"errors":{"resolution":"Resolution is required."}})",
                    u"Resolution is required."_s};
        case Write::LogWork:
            return {R"({"errorMessages":[],"errors":{"timeLogged":"You must indicate the time spent working."}})",
                    u"You must indicate the time spent working."_s};
        }
        return {};
    }

    void switchOn(Fault fault)
    {
        switch (fault) {
        case Fault::Outage:
            site.refuse(method(), path(), 503, u"Down for maintenance"_s);
            break;
        case Fault::FieldErrors:
            site.addFailures({fake::Route::json(method(), path(), 400, fieldRefusal().first)});
            break;
        case Fault::Refusal:
            site.addFailures({fake::Route::json(method(), path(), 403, R"({"errorMessages":[],"errors":{}})")});
            break;
        case Fault::NoAnswer:
            site.neverAnswer(method(), path());
            break;
        case Fault::Drop:
            site.dropConnection(method(), path());
            break;
        case Fault::Kept:
            site.storeThenDrop(method(), path());
            break;
        case Fault::Slow:
            site.storeThenWait(method(), path(), kSlowAnswerSeconds);
            break;
        }
    }
    // How many copies of the write the site holds (a status: 1 when the issue has it).
    int heldCopies()
    {
        switch (GetParam().write) {
        case Write::Comment: {
            int n = 0;
            for (const auto &c : site.read(u"/rest/api/2/issue/"_s + key() + u"/comment"_s).object()[u"comments"_s].toArray())
                n += c.toObject()[u"body"_s].toString().contains(commentText);
            return n;
        }
        case Write::LogWork: {
            int n = 0;
            for (const auto &w : site.read(u"/rest/api/2/issue/"_s + key() + u"/worklog"_s).object()[u"worklogs"_s].toArray())
                n += QJsonDocument(w.toObject()).toJson().contains(workComment.toUtf8());
            return n;
        }
        case Write::Transition:
            return siteStatus() == targetStatus ? 1 : 0;
        case Write::Create:
        case Write::Edit:
            break;
        }
        return 0;
    }

    int calls() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method() && r.path == path();
        return n;
    }

    // ---- the writes, each by taps and typing ----

    const QString commentText = u"Badges ordered for the whole team"_s;
    const QString summary = u"Order new badges for the team"_s;
    const QString workComment = u"Counted the badges"_s;
    const QString summaryAddition = u" before Friday"_s;
    QString editedSummary;
    const QString targetStatus = u"In Progress"_s;

    // Taps the row of the open transition sheet that leads to `status`.
    void chooseTransitionTo(E2eDriver &d, const QString &status)
    {
        int row = -1;
        d.waitUntil([&] {
            for (int i = 0; i < 10; ++i)
                if (d.find(u"transitionStatus%1"_s.arg(i)) &&
                    d.text(u"transitionStatus%1"_s.arg(i)).replace(QChar(0x00a0), u' ').compare(status, Qt::CaseInsensitive) == 0)
                    row = i;
            return row >= 0;
        }, 15000);
        ASSERT_GE(row, 0) << "no transition leads to " << status.toStdString();
        d.click(u"transitionRowButton%1"_s.arg(row));
    }
    // The status the site holds for the issue now.
    QString siteStatus()
    {
        return site.read(u"/rest/api/2/issue/"_s + key() + u"?fields=status"_s).object()[u"fields"_s][u"status"_s]
            [u"name"_s].toString();
    }

    void prepare(E2eDriver &d)
    {
        switch (GetParam().write) {
        case Write::Comment: {
            openIssueByTaps(d, key());
            showIssueTab(d, 1);
            typeIntoEditor(d, u"commentComposer"_s, commentText);
            d.waitFor(u"toolbarSend"_s, 10000);
            break;
        }
        case Write::Create:
            d.waitFor(u"railCreate"_s, 20000);
            d.click(u"railCreate"_s);
            d.waitFor(u"createScreenHome"_s, 20000);
            d.waitFor(u"selectField_project"_s, 20000);
            ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
            d.waitFor(u"selectField_issueType"_s, 20000);
            ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
            d.waitFor(u"textInputField_summary"_s, 20000);
            d.waitGone(u"createStackLoader"_s, 20000);
            d.typeText(u"textInputField_summary"_s, summary);
            break;
        case Write::Edit: {
            openIssueByTaps(d, key());
            d.waitFor(u"editButton"_s, 20000);
            d.click(u"editButton"_s);
            d.waitFor(u"editScreen"_s, 15000);
            ASSERT_TRUE(d.waitUntil([&] { return d.find(u"editFormBar"_s) != nullptr; }, 20000));
            d.waitFor(u"textInputField_summary"_s, 20000);
            d.waitForScreen(u"editScreen"_s);
            const QString before = typedUnder(d.find(u"textInputField_summary"_s));
            ASSERT_FALSE(before.isEmpty()) << "the form shows the issue's summary";
            d.typeText(u"textInputField_summary"_s, summaryAddition);
            editedSummary = before + summaryAddition;
            ASSERT_EQ(typedUnder(d.find(u"textInputField_summary"_s)), editedSummary);
            break;
        }
        case Write::Transition:
            openIssueByTaps(d, key());
            d.waitFor(u"statusName"_s, 20000);
            ASSERT_EQ(d.text(u"statusName"_s), u"To Do"_s);
            break;
        case Write::LogWork:
            openIssueByTaps(d, key());
            tapIssueAction(d, u"Log time"_s);
            d.waitFor(u"logWorkForm"_s, 20000);
            d.typeText(u"timeSpentInput"_s, u"1h 30m"_s);
            d.typeText(u"descriptionInput"_s, workComment);
            break;
        }
    }

    void submit(E2eDriver &d)
    {
        switch (GetParam().write) {
        case Write::Comment:
            d.click(u"toolbarSend"_s);
            break;
        case Write::Create:
            d.click(u"appBarCreate"_s);
            break;
        case Write::Edit:
            d.click(u"editSaveButton"_s);
            break;
        case Write::Transition:
            d.click(u"statusChipTap"_s);
            chooseTransitionTo(d, targetStatus);
            break;
        case Write::LogWork:
            d.click(u"pageAction"_s);
            break;
        }
    }

    // Whether the write tells its failure in a toast (no form to keep it by).
    bool toldInToast() const { return GetParam().write == Write::Comment || GetParam().write == Write::Transition; }
    // Whether the site's texts per field show under the form's inputs.
    bool atFields(Fault fault) const { return fault == Fault::FieldErrors && !toldInToast(); }

    // The words the screen shows for the refused write: a toast for a
    // comment or a status change, a dialog for the forms, the field's own
    // line for field errors.
    QString shownFailure(E2eDriver &d, Fault fault)
    {
        QString shown;
        const bool atField = atFields(fault);
        const QString fieldLine = GetParam().write == Write::Create ? u"fieldError_"_s + QString::fromUtf8(GetParam().field)
                                  : GetParam().write == Write::Edit ? u"fieldError_summary"_s
                                                                    : u"timeSpentInputError"_s;
        const bool came = d.waitUntil([&] {
            if (atField) {
                QQuickItem *line = d.find(fieldLine);
                shown = line ? line->property("text").toString() : QString();
            } else if (toldInToast()) {
                shown = d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s) : QString();
            } else {
                shown = d.find(u"dialogMessage"_s) ? d.text(u"dialogMessage"_s) : QString();
            }
            return !shown.isEmpty();
        }, 30000);
        d.saveScreenshot(u"failure_shown"_s);
        EXPECT_TRUE(came) << "no failure shown";
        return shown;
    }

    // What was typed is still there.
    void expectInputKept(E2eDriver &d)
    {
        switch (GetParam().write) {
        case Write::Comment: {
            const QString typed = typedUnder(d.find(u"commentComposer"_s));
            EXPECT_TRUE(typed.contains(commentText)) << typed.toStdString();
            break;
        }
        case Write::Create:
            // The summary lies on the first tab of a tabbed form.
            if (!d.find(u"textInputField_summary"_s) && d.find(u"appBarTab_0"_s))
                d.click(u"appBarTab_0"_s);
            d.waitFor(u"textInputField_summary"_s, 5000);
            EXPECT_EQ(typedUnder(d.find(u"textInputField_summary"_s)), summary);
            break;
        case Write::Edit:
            ASSERT_TRUE(d.find(u"editScreen"_s)) << "the refused edit keeps its form";
            EXPECT_EQ(typedUnder(d.find(u"textInputField_summary"_s)), editedSummary);
            break;
        case Write::Transition:
            // Nothing typed: the issue keeps showing the status it has.
            EXPECT_EQ(d.text(u"statusName"_s), u"To Do"_s);
            EXPECT_EQ(siteStatus(), u"To Do"_s);
            break;
        case Write::LogWork:
            EXPECT_EQ(d.text(u"timeSpentInput"_s), u"1h 30m"_s);
            EXPECT_EQ(d.text(u"descriptionInput"_s), workComment);
            break;
        }
    }

    // Closes the dialog of a refused form; a toast goes by itself.
    void dismiss(E2eDriver &d)
    {
        if (d.find(u"alertDialog"_s)) {
            d.click(u"dialogSubmit"_s);
            ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
        }
    }

    // Whether the failure is told by reading the site back: a write whose
    // answer was lost (no answer, a dropped connection), but for the create
    // form, which tells it in words of its own.
    bool toldByReadBack() const
    {
        const SwitchCase &c = GetParam();
        return (c.fault == Fault::NoAnswer || c.fault == Fault::Drop) &&
               (c.write == Write::Comment || c.write == Write::Transition || c.write == Write::LogWork ||
                c.write == Write::Edit);
    }
    // What the screen says when the site, read back, does not hold the write.
    QString notHeldWords() const
    {
        switch (GetParam().write) {
        case Write::Comment:
            return u"^The site did not answer, and it does not hold your comment\\. Send it again\\.$"_s;
        case Write::LogWork:
            return u"^The site did not answer, and it does not hold your work log\\. Log it again\\.$"_s;
        case Write::Transition:
            return u"^The site did not answer, and the issue keeps its status\\. Change it again\\.$"_s;
        case Write::Edit:
            return u"^The site did not answer, and it does not hold your changes\\. Save them again\\.$"_s;
        case Write::Create:
            break;
        }
        return u"(no read-back for this write)"_s;
    }
    // Whether the site holds the write (read from the site itself).
    bool siteHoldsWrite()
    {
        switch (GetParam().write) {
        case Write::Comment: {
            const QJsonArray comments =
                site.read(u"/rest/api/2/issue/"_s + key() + u"/comment"_s).object()[u"comments"_s].toArray();
            for (const auto &c : comments)
                if (c.toObject()[u"body"_s].toString().contains(commentText))
                    return true;
            return false;
        }
        case Write::LogWork: {
            const QJsonArray logs =
                site.read(u"/rest/api/2/issue/"_s + key() + u"/worklog"_s).object()[u"worklogs"_s].toArray();
            // The form's words, whichever shape the site keeps them in.
            for (const auto &w : logs)
                if (QJsonDocument(w.toObject()).toJson().contains(workComment.toUtf8()))
                    return true;
            return false;
        }
        case Write::Transition:
            return siteStatus() == targetStatus;
        case Write::Edit:
            return site.read(u"/rest/api/2/issue/"_s + key()).object()[u"fields"_s].toObject()[u"summary"_s].toString() ==
                   editedSummary;
        case Write::Create:
            break;
        }
        return false;
    }

    // The write succeeded and the site holds it.
    void expectReadBack(E2eDriver &d)
    {
        switch (GetParam().write) {
        case Write::Comment: {
            const auto held = [&] {
                const QJsonArray comments =
                    site.read(u"/rest/api/2/issue/"_s + key() + u"/comment"_s).object()[u"comments"_s].toArray();
                for (const auto &c : comments)
                    if (c.toObject()[u"body"_s].toString().contains(commentText))
                        return true;
                return false;
            };
            EXPECT_TRUE(d.waitUntil(held, 20000)) << "the site holds the comment";
            break;
        }
        case Write::Create: {
            d.waitFor(u"createSuccessDialog"_s, 20000);
            const QString created = QRegularExpression(u"\\b"_s + project() + u"-\\d+"_s)
                                        .match(d.text(u"createSuccessTitle"_s))
                                        .captured();
            ASSERT_FALSE(created.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
            EXPECT_EQ(site.read(u"/rest/api/2/issue/"_s + created).object()[u"fields"_s][u"summary"_s].toString(),
                      summary);
            break;
        }
        case Write::Edit:
            EXPECT_TRUE(d.waitGone(u"editScreen"_s, 20000)) << "the saved form closes";
            EXPECT_EQ(site.read(u"/rest/api/2/issue/"_s + key()).object()[u"fields"_s][u"summary"_s].toString(),
                      editedSummary);
            break;
        case Write::Transition:
            EXPECT_TRUE(d.waitUntil([&] { return siteStatus() == targetStatus; }, 20000)) << siteStatus().toStdString();
            EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == targetStatus; }, 10000))
                << d.text(u"statusName"_s).toStdString();
            break;
        case Write::LogWork: {
            d.waitFor(u"dialogMessage"_s, 20000);
            EXPECT_TRUE(d.text(u"dialogMessage"_s).contains(u"added successfully"_s)) << d.text(u"dialogMessage"_s).toStdString();
            const QJsonArray logs =
                site.read(u"/rest/api/2/issue/"_s + key() + u"/worklog"_s).object()[u"worklogs"_s].toArray();
            bool held = false;
            for (const auto &w : logs)
                held = held || (w.toObject()[u"comment"_s].toString() == workComment &&
                                w.toObject()[u"timeSpentSeconds"_s].toInt() == 5400);
            EXPECT_TRUE(held) << QJsonDocument(logs).toJson().toStdString();
            break;
        }
        }
    }

    // What the screen says when the site, read back, holds the write.
    QString heldWords() const
    {
        switch (GetParam().write) {
        case Write::Comment:
            return u"The site did not answer, but it holds your comment."_s;
        case Write::LogWork:
            return u"The site did not answer, but it holds your work log."_s;
        case Write::Transition:
            return u"The site did not answer, but the issue has the new status."_s;
        case Write::Edit:
            return u"The site did not answer, but it holds your changes."_s;
        case Write::Create:
            break;
        }
        return u"(no read-back for this write)"_s;
    }

    // The issue's card in the list, on screen: beside the issue view on a
    // wide window, after leaving the issue view on a narrow one.
    QQuickItem *cardOnScreen(E2eDriver &d)
    {
        if (GetParam().narrow && d.find(u"editButton"_s))
            closeIssue(d);
        d.waitFor(u"issueCard_"_s + key(), 15000);
        return d.find(u"issueCard_"_s + key());
    }

    // After a write the site was found to hold: every view of the issue on
    // screen shows what the site now holds (the issue view first, then the
    // list's card), and the site holds the write once.
    void expectViewsShowHeldWrite(E2eDriver &d)
    {
        switch (GetParam().write) {
        case Write::Comment: {
            // The thread shows the comment; the draft is cleared.
            EXPECT_TRUE(d.waitUntil([&] { return showsText(d.find(u"commentsList"_s), commentText); }, 15000))
                << "the thread does not show the comment";
            EXPECT_TRUE(d.waitUntil([&] { return !typedUnder(d.find(u"commentComposer"_s)).contains(commentText); }, 10000))
                << "the draft is not cleared";
            d.saveScreenshot(u"held_comment_thread"_s);
            // The list's card counts what the site holds.
            const int held =
                int(site.read(u"/rest/api/2/issue/"_s + key() + u"/comment"_s).object()[u"comments"_s].toArray().size());
            QQuickItem *card = cardOnScreen(d);
            EXPECT_TRUE(d.waitUntil([&] { return card && card->property("commentCount") == QVariant(held); }, 15000))
                << "the card does not count " << held << " comments";
            break;
        }
        case Write::LogWork: {
            // The form is done: its dialog tells it, and closes as after any logged work.
            EXPECT_TRUE(d.waitUntil([&] { return d.find(u"dialogSubmit"_s) != nullptr; }, 10000));
            d.click(u"dialogSubmit"_s);
            EXPECT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
            // Its own back arrow (the issue view beneath has one too on a narrow window).
            if (QQuickItem *form = d.find(u"logWorkScreen"_s)) {
                QQuickItem *back = orvane::test::descendant(form, u"backButton"_s);
                ASSERT_NE(back, nullptr);
                d.click(back);
                EXPECT_TRUE(d.waitGone(u"logWorkScreen"_s, 10000));
            }
            // The issue view's time tracking shows what the site holds.
            const QString spent = site.read(u"/rest/api/2/issue/"_s + key() + u"?fields=timetracking"_s)
                                      .object()[u"fields"_s][u"timetracking"_s][u"timeSpent"_s]
                                      .toString();
            EXPECT_FALSE(spent.isEmpty());
            d.waitFor(u"section_timetracking"_s, 15000);
            d.scrollIntoView(u"section_timetracking"_s);
            EXPECT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"timetracking"_s).contains(spent); }, 15000))
                << "the time tracking shows " << shownSectionValue(d, u"timetracking"_s).toStdString()
                << "; the site holds " << spent.toStdString();
            d.saveScreenshot(u"held_work_log_issue"_s);
            break;
        }
        case Write::Transition:
            EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == targetStatus; }, 15000))
                << d.text(u"statusName"_s).toStdString();
            cardOnScreen(d);
            EXPECT_TRUE(d.waitUntil([&] { return shownCardStatus(d, key()).compare(targetStatus, Qt::CaseInsensitive) == 0; },
                                    15000))
                << shownCardStatus(d, key()).toStdString();
            break;
        case Write::Edit: {
            EXPECT_TRUE(d.waitGone(u"editScreen"_s, 15000)) << "the saved form closes";
            QQuickItem *card = cardOnScreen(d);
            EXPECT_TRUE(d.waitUntil([&] {
                QQuickItem *summaryText = card ? orvane::test::descendant(card, u"issueSummary"_s) : nullptr;
                return summaryText && summaryText->property("text").toString() == editedSummary;
            }, 15000)) << "the card does not show the saved summary";
            break;
        }
        case Write::Create:
            break;
        }
        d.saveScreenshot(u"held_write_views"_s);
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace failure_switches

using namespace failure_switches;

TEST_P(FailureSwitchesE2eTest, theScreenNamesTheCauseKeepsTheInputAndTheRetryIsHeldByTheSite)
{
    const SwitchCase &c = GetParam();
    E2eDriver &d = start();
    prepare(d);
    switchOn(c.fault);
    submit(d);

    const QString shown = shownFailure(d, c.fault);
    // A write whose answer never came is told by what the site was found to
    // hold: here it holds nothing, and the words say so.
    const bool readBack = toldByReadBack();
    const QString cause = c.fault == Fault::FieldErrors ? QRegularExpression::escape(fieldRefusal().second)
                          : readBack                    ? notHeldWords()
                                                        : causeOf(c.fault);
    EXPECT_TRUE(QRegularExpression(cause).match(shown).hasMatch()) << shown.toStdString();
    if (readBack) {
        EXPECT_FALSE(siteHoldsWrite()) << "the words match what the site holds";
        EXPECT_EQ(calls(), 1) << "one press, one write";
        EXPECT_FALSE(shown.contains(u"not sent"_s) || shown.contains(u"not logged"_s)) << shown.toStdString();
    }
    EXPECT_FALSE(shown.contains(u"request failed"_s) || shown.contains(u"Try Again"_s) || shown.contains(u"canceled"_s) ||
                 shown.contains(u'{') || shown.contains(u"status 500"_s))
        << shown.toStdString();
    // Outside a form a field's text is told alone or by the field's name, never by its id.
    if (c.fault == Fault::FieldErrors && c.write == Write::Transition) {
        EXPECT_FALSE(shown.contains(u"resolution:"_s)) << shown.toStdString();
    }
    if (c.fault != Fault::Refusal) {
        EXPECT_FALSE(shown.contains(u"not allowed"_s) || shown.contains(u"permission"_s)) << shown.toStdString();
    }
    if (atFields(c.fault)) {
        // At the field, with a toast that only counts them; no dialog over the form.
        EXPECT_EQ(d.find(u"alertDialog"_s), nullptr);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"toastMessage"_s) != nullptr; }, 10000));
        EXPECT_EQ(d.text(u"toastMessage"_s), u"1 field needs your attention."_s);
        // On a form with tabs the tab holding the field is the one shown.
        if (QQuickItem *tabs = d.find(u"createTabView"_s)) {
            QQuickItem *line = d.find(u"fieldError_"_s + QString::fromUtf8(c.field));
            ASSERT_NE(line, nullptr);
            const QString body = u"createBody_%1"_s.arg(tabs->property("currentIndex").toInt());
            bool inShownTab = false;
            for (QQuickItem *up = line; up && !inShownTab; up = up->parentItem())
                inShownTab = up->objectName() == body;
            EXPECT_TRUE(inShownTab) << "the field's tab is shown, not " << body.toStdString();
        }
    }
    EXPECT_GE(calls(), 1) << "the write reached the site";
    dismiss(d);
    expectInputKept(d);

    site.clearFailures();
    submit(d);
    expectReadBack(d);
    d.saveScreenshot(u"after_retry"_s);
}

// The site keeps the write and the answer is lost on the way: the screen says
// the site holds it and shows it, and the site holds exactly one.
class KeptWriteE2eTest : public FailureSwitchesE2eTest
{
};

TEST_P(KeptWriteE2eTest, aKeptWriteWhoseAnswerWasLostIsToldAsHeldAndShownOnce)
{
    const SwitchCase &c = GetParam();
    E2eDriver &d = start();
    prepare(d);
    switchOn(c.fault);
    submit(d);
    const QString shown = shownFailure(d, c.fault);
    EXPECT_EQ(shown, heldWords());
    EXPECT_EQ(calls(), 1) << "one press, one write";
    EXPECT_EQ(heldCopies(), 1) << "the site holds the write once";
    expectViewsShowHeldWrite(d);
    EXPECT_EQ(calls(), 1) << "nothing was sent again";
    EXPECT_EQ(heldCopies(), 1);
}


// The site keeps the write at once and answers long after: past 3 s the
// screen says it is still waiting and offers Cancel (a comment's thread and
// draft stay in view meanwhile); Cancel stops the wait, the site is read back
// and the screen says it holds the write, and shows it, with one write sent.
class WriteWaitE2eTest : public FailureSwitchesE2eTest
{
protected:
    void SetUp() override
    {
        FailureSwitchesE2eTest::SetUp();
        // The wait is stopped by the user, long before any time-out.
        network::ApiService::setTimeouts(std::chrono::milliseconds(60000), std::chrono::milliseconds(60000));
    }

    // The names of the write's wait notice: beside the thread or over the
    // work log form, else the indicator over the page.
    QString waitNotice() const
    {
        switch (GetParam().write) {
        case Write::Comment:
            return u"commentSend"_s;
        case Write::LogWork:
            return u"logWorkSave"_s;
        case Write::Transition:
        case Write::Edit:
        case Write::Create:
            break;
        }
        return u"loading"_s;
    }

    // The words told after the wait was stopped (a toast, or the form's dialog).
    QString shownOutcome(E2eDriver &d)
    {
        QString shown;
        const bool came = d.waitUntil([&] {
            shown = d.find(u"dialogMessage"_s)  ? d.text(u"dialogMessage"_s)
                    : d.find(u"toastMessage"_s) ? d.text(u"toastMessage"_s)
                                                : QString();
            return !shown.isEmpty();
        }, 20000);
        d.saveScreenshot(u"wait_stopped_told"_s);
        EXPECT_TRUE(came) << "nothing told after Cancel";
        return shown;
    }
};

TEST_P(WriteWaitE2eTest, aSlowWriteShowsItsWaitAndCancelTellsWhatTheSiteHolds)
{
    const SwitchCase &c = GetParam();
    E2eDriver &d = start();
    prepare(d);
    switchOn(c.fault);
    submit(d);

    const QString notice = waitNotice();
    if (!d.waitUntil([&] { return d.find(notice + u"Waiting"_s) != nullptr; }, 20000)) {
        d.saveScreenshot(u"no_wait_notice"_s);
        FAIL() << "no wait notice";
    }
    EXPECT_EQ(d.text(notice + u"WaitingText"_s), u"Still waiting for the site…"_s);
    if (c.write == Write::Comment) {
        // The thread and the draft stay while the send waits.
        EXPECT_TRUE(typedUnder(d.find(u"commentComposer"_s)).contains(commentText)) << "the draft is hidden";
        QQuickItem *shimmer = d.find(u"commentShimmer"_s);
        EXPECT_FALSE(shimmer && shimmer->isVisible()) << "the thread became a skeleton";
    }
    d.saveScreenshot(u"write_waiting"_s);
    EXPECT_EQ(calls(), 1);
    d.click(notice + u"WaitCancel"_s);
    EXPECT_TRUE(d.waitGone(notice + u"Waiting"_s, 10000));

    EXPECT_EQ(shownOutcome(d), heldWords());
    EXPECT_TRUE(siteHoldsWrite()) << "the words match what the site holds";
    if (c.write == Write::Comment || c.write == Write::LogWork) {
        EXPECT_EQ(heldCopies(), 1) << "the site holds the write once";
    }
    expectViewsShowHeldWrite(d);
    EXPECT_EQ(calls(), 1) << "one press, one write";
}

INSTANTIATE_TEST_SUITE_P(
    Slow, WriteWaitE2eTest,
    ::testing::Values(SwitchCase{"dc_comment_slow", DemoShape::DataCenter, Write::Comment, Fault::Slow},
                      SwitchCase{"cloud_comment_slow", DemoShape::Cloud, Write::Comment, Fault::Slow},
                      SwitchCase{"dc_log_work_slow", DemoShape::DataCenter, Write::LogWork, Fault::Slow},
                      SwitchCase{"cloud_log_work_slow", DemoShape::Cloud, Write::LogWork, Fault::Slow},
                      SwitchCase{"dc_transition_slow", DemoShape::DataCenter, Write::Transition, Fault::Slow},
                      SwitchCase{"cloud_transition_slow", DemoShape::Cloud, Write::Transition, Fault::Slow},
                      SwitchCase{"dc_edit_slow", DemoShape::DataCenter, Write::Edit, Fault::Slow},
                      SwitchCase{"cloud_edit_slow", DemoShape::Cloud, Write::Edit, Fault::Slow},
                      SwitchCase{"cloud_comment_slow_narrow", DemoShape::Cloud, Write::Comment, Fault::Slow, "summary",
                                 true},
                      SwitchCase{"dc_log_work_slow_narrow", DemoShape::DataCenter, Write::LogWork, Fault::Slow,
                                 "summary", true}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Kept, KeptWriteE2eTest,
    ::testing::Values(SwitchCase{"dc_comment_kept", DemoShape::DataCenter, Write::Comment, Fault::Kept},
                      SwitchCase{"cloud_comment_kept", DemoShape::Cloud, Write::Comment, Fault::Kept},
                      SwitchCase{"dc_log_work_kept", DemoShape::DataCenter, Write::LogWork, Fault::Kept},
                      SwitchCase{"cloud_log_work_kept", DemoShape::Cloud, Write::LogWork, Fault::Kept},
                      SwitchCase{"dc_transition_kept", DemoShape::DataCenter, Write::Transition, Fault::Kept},
                      SwitchCase{"cloud_transition_kept", DemoShape::Cloud, Write::Transition, Fault::Kept},
                      SwitchCase{"dc_comment_kept_narrow", DemoShape::DataCenter, Write::Comment, Fault::Kept, "summary", true},
                      SwitchCase{"cloud_comment_kept_narrow", DemoShape::Cloud, Write::Comment, Fault::Kept, "summary", true},
                      SwitchCase{"dc_log_work_kept_narrow", DemoShape::DataCenter, Write::LogWork, Fault::Kept, "summary", true},
                      SwitchCase{"cloud_log_work_kept_narrow", DemoShape::Cloud, Write::LogWork, Fault::Kept, "summary",
                                 true}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Switches, FailureSwitchesE2eTest,
    ::testing::Values(
        SwitchCase{"dc_comment_outage", DemoShape::DataCenter, Write::Comment, Fault::Outage},
        SwitchCase{"cloud_comment_no_answer", DemoShape::Cloud, Write::Comment, Fault::NoAnswer},
        SwitchCase{"dc_comment_drop", DemoShape::DataCenter, Write::Comment, Fault::Drop},
        SwitchCase{"cloud_comment_refusal", DemoShape::Cloud, Write::Comment, Fault::Refusal},
        SwitchCase{"dc_create_field_errors", DemoShape::DataCenter, Write::Create, Fault::FieldErrors},
        SwitchCase{"cloud_create_field_errors", DemoShape::Cloud, Write::Create, Fault::FieldErrors},
        SwitchCase{"dc_create_field_errors_on_the_second_tab", DemoShape::DataCenter, Write::Create, Fault::FieldErrors,
                   "customfield_10010"},
        SwitchCase{"cloud_create_outage", DemoShape::Cloud, Write::Create, Fault::Outage},
        SwitchCase{"dc_create_no_answer", DemoShape::DataCenter, Write::Create, Fault::NoAnswer},
        SwitchCase{"dc_log_work_refusal", DemoShape::DataCenter, Write::LogWork, Fault::Refusal},
        SwitchCase{"cloud_log_work_drop", DemoShape::Cloud, Write::LogWork, Fault::Drop},
        SwitchCase{"dc_log_work_field_errors", DemoShape::DataCenter, Write::LogWork, Fault::FieldErrors},
        SwitchCase{"cloud_log_work_outage", DemoShape::Cloud, Write::LogWork, Fault::Outage},
        SwitchCase{"dc_edit_field_errors", DemoShape::DataCenter, Write::Edit, Fault::FieldErrors},
        SwitchCase{"cloud_edit_field_errors", DemoShape::Cloud, Write::Edit, Fault::FieldErrors},
        SwitchCase{"cloud_edit_outage", DemoShape::Cloud, Write::Edit, Fault::Outage},
        SwitchCase{"dc_edit_refusal", DemoShape::DataCenter, Write::Edit, Fault::Refusal},
        SwitchCase{"cloud_edit_no_answer", DemoShape::Cloud, Write::Edit, Fault::NoAnswer},
        SwitchCase{"dc_edit_drop", DemoShape::DataCenter, Write::Edit, Fault::Drop},
        SwitchCase{"dc_transition_outage", DemoShape::DataCenter, Write::Transition, Fault::Outage},
        SwitchCase{"cloud_transition_refusal", DemoShape::Cloud, Write::Transition, Fault::Refusal},
        SwitchCase{"dc_transition_no_answer", DemoShape::DataCenter, Write::Transition, Fault::NoAnswer},
        SwitchCase{"cloud_transition_drop", DemoShape::Cloud, Write::Transition, Fault::Drop},
        SwitchCase{"cloud_transition_field_errors", DemoShape::Cloud, Write::Transition, Fault::FieldErrors}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

namespace failure_switches {

// Reads that hang: after a few seconds the page says it is still waiting and
// offers Cancel; Cancel stops the wait (beside a list, the details pane says
// there is no issue to show, and why, instead of loading), and Retry once the
// site answers again shows what was asked for.
class ListWaitE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        network::ApiService::setTimeouts(std::chrono::milliseconds(60000), std::chrono::milliseconds(60000));
    }

    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace failure_switches

TEST_P(ListWaitE2eTest, aHangingSearchOffersCancelAndRetryShowsTheIssues)
{
    const bool cloud = GetParam() == DemoShape::Cloud;
    const QString search = cloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s;
    site.neverAnswer(u"*"_s, search);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitFor(u"homeScreen"_s, 20000);

    if (!d.waitUntil([&] { return d.find(u"issueListWaiting"_s) != nullptr; }, 20000)) {
        d.saveScreenshot(u"no_wait_notice"_s);
        FAIL() << "no wait notice";
    }
    EXPECT_EQ(d.text(u"issueListWaitingText"_s), u"Still waiting for the site…"_s);
    d.saveScreenshot(u"waiting"_s);
    d.click(u"issueListWaitCancel"_s);
    d.waitFor(u"issueListError"_s, 10000);
    EXPECT_TRUE(d.waitGone(u"issueListWaiting"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"twoPaneDetailsFailed"_s) != nullptr; }, 10000))
        << "the pane beside the list says why instead of loading";
    EXPECT_EQ(d.find(u"twoPaneDetailsLoading"_s), nullptr);
    EXPECT_TRUE(d.text(u"twoPaneDetailsFailedMessage"_s).contains(u"Stopped waiting"_s))
        << d.text(u"twoPaneDetailsFailedMessage"_s).toStdString();
    d.saveScreenshot(u"stopped"_s);

    site.clearFailures();
    d.click(u"issueListErrorRetry"_s);
    const QString key = (cloud ? u"EX"_s : u"DEMO"_s) + u"-1"_s;
    d.waitFor(u"issueCard_"_s + key, 20000);
    EXPECT_EQ(d.find(u"issueListError"_s), nullptr);
    EXPECT_EQ(d.find(u"twoPaneDetailsFailed"_s), nullptr);
}

// The issue view's read hangs: it says it is still waiting and offers Cancel;
// Cancel leaves Retry, which shows the issue once the site answers again.
TEST_P(ListWaitE2eTest, aHangingIssueReadOffersCancelAndRetryShowsTheIssue)
{
    const QString key = (GetParam() == DemoShape::Cloud ? u"EX"_s : u"DEMO"_s) + u"-2"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueCard_"_s + key, 20000);
    site.neverAnswer(u"GET"_s, u"/rest/api/2/issue/"_s + key);
    site.neverAnswer(u"GET"_s, u"/rest/api/3/issue/"_s + key);
    d.click(u"issueCardTap_"_s + key);

    d.waitFor(u"detailsWaiting"_s, 20000);
    d.saveScreenshot(u"details_waiting"_s);
    d.click(u"detailsWaitCancel"_s);
    d.waitFor(u"detailsErrorMessage"_s, 10000);
    EXPECT_TRUE(d.text(u"detailsErrorMessage"_s).contains(u"Stopped waiting"_s))
        << d.text(u"detailsErrorMessage"_s).toStdString();
    EXPECT_TRUE(d.waitGone(u"detailsWaiting"_s, 5000));

    site.clearFailures();
    d.click(u"detailsRetryButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    d.waitFor(u"sectionList"_s, 20000);
    EXPECT_EQ(d.find(u"detailsError"_s), nullptr);
}

// Create while the site does not answer: after a few seconds the form says it
// is still waiting and offers Cancel. Cancel keeps the form and what was typed
// and says the site may still create the issue (the request may have reached
// it); once the site answers again the same Create makes the issue, and the
// site holds it once.
TEST_P(ListWaitE2eTest, aHangingCreateOffersCancelAndKeepsTheForm)
{
    const QString project = GetParam() == DemoShape::Cloud ? u"EX"_s : u"DEMO"_s;
    const QString summary = u"Order new badges for the team"_s;
    const auto heldWithSummary = [&] {
        const QString search = GetParam() == DemoShape::Cloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s;
        const QJsonArray issues = site.read(search + u"?jql=project%3D"_s + project + u"&fields=summary&maxResults=1000"_s)
                                      .object()[u"issues"_s]
                                      .toArray();
        int n = 0;
        for (const auto &issue : issues)
            n += issue.toObject()[u"fields"_s][u"summary"_s].toString() == summary;
        return n;
    };
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"railCreate"_s, 20000);
    d.click(u"railCreate"_s);
    d.waitFor(u"createScreenHome"_s, 20000);
    d.waitFor(u"selectField_project"_s, 20000);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    d.waitFor(u"selectField_issueType"_s, 20000);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitGone(u"createStackLoader"_s, 20000);
    d.typeText(u"textInputField_summary"_s, summary);

    site.neverAnswer(u"POST"_s, u"/rest/api/2/issue"_s);
    d.click(u"appBarCreate"_s);
    if (!d.waitUntil([&] { return d.find(u"loadingWaiting"_s) != nullptr; }, 20000)) {
        d.saveScreenshot(u"create_no_wait_notice"_s);
        FAIL() << "no wait notice";
    }
    EXPECT_EQ(d.text(u"loadingWaitingText"_s), u"Still waiting for the site…"_s);
    d.saveScreenshot(u"create_waiting"_s);
    d.click(u"loadingWaitCancel"_s);
    d.waitFor(u"dialogMessage"_s, 10000);
    EXPECT_EQ(d.text(u"dialogMessage"_s),
              u"Stopped waiting. The site may still create the issue: look for it before you create it again."_s);
    EXPECT_EQ(d.find(u"loadingIndicator"_s), nullptr);
    d.saveScreenshot(u"create_stopped"_s);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s, 10000));
    ASSERT_NE(d.find(u"createScreenHome"_s), nullptr) << "the form stays";
    if (!d.find(u"textInputField_summary"_s) && d.find(u"appBarTab_0"_s))
        d.click(u"appBarTab_0"_s);
    d.waitFor(u"textInputField_summary"_s, 5000);
    EXPECT_EQ(failure_switches::typedUnder(d.find(u"textInputField_summary"_s)), summary);
    EXPECT_EQ(heldWithSummary(), 0);

    site.clearFailures();
    d.click(u"appBarCreate"_s);
    d.waitFor(u"createSuccessDialog"_s, 20000);
    const QString created =
        QRegularExpression(u"\\b"_s + project + u"-\\d+"_s).match(d.text(u"createSuccessTitle"_s)).captured();
    ASSERT_FALSE(created.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
    EXPECT_EQ(site.read(u"/rest/api/2/issue/"_s + created).object()[u"fields"_s][u"summary"_s].toString(), summary);
    EXPECT_EQ(heldWithSummary(), 1) << "the site holds the issue once";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ListWaitE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         [](const ::testing::TestParamInfo<DemoShape> &info) {
                             return std::string(info.param == DemoShape::Cloud ? "Cloud" : "DataCenter");
                         });
