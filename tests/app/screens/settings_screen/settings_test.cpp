// The settings page and its pages: the bloc's header and second pane, the
// cached-files clean-up, sign-out, home settings, the profile change against
// the local fake Jira and the password change.

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_common.h"
#include "app/screens/settings_screen/bloc/edit_profile_bloc.h"
#include "app/screens/settings_screen/bloc/settings_actions.h"
#include "app/screens/settings_screen/bloc/settings_bloc.h"
#include "app/screens/settings_screen/bloc/sign_out_watch.h"
#include "app/update_manager/update_manager.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/app_service/rest_test_support.h"

#include <QDir>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace settings_test {

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using orvane::fake::Route;
using local_data::SharedPreferenceWrapper;

namespace {

// Ends in a slash because the tests append a path such as `settings_screen/view/AboutScreen.qml`,
// and some compare the result with a route's source as a whole URL.
const QString kScreens = u"qrc:/Orvane/screens/"_s;

// Returns void because a gtest `ASSERT_` needs that. A failed open ends this helper but not the
// calling test, which goes on with the failure already recorded.
void settingsWriteFile(const QString &path, const QByteArray &bytes = "x")
{
    // Opening a `QFile` for writing does not create folders, so a path such as `sub/deeper/b.pdf`
    // needs its parents made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds a row in memory with no `userId`; the id is filled in by `signIn`. The Basic value, the
// signature and the small avatar size are all set because later tests check whether they survive,
// vanish or get rewritten.
User accountRow(const QString &baseUrl, const QString &username, bool cloud = false)
{
    User row;
    row.baseUrl = baseUrl;
    row.username = username;
    row.displayName = u"Dana Mercer"_s;
    row.emailAddress = username + u"@example.com"_s;
    row.timeZone = u"Europe/Berlin"_s;
    row.avatarURL = baseUrl + u"/secure/useravatar?size=xsmall&avatarId=10"_s;
    row.authentication = u"Basic ZGFuYTpwdw=="_s;
    row.authenticationType = u"Basic"_s;
    row.signature = u"-- Dana"_s;
    row.isCloud = cloud;
    return row;
}

// A state map without a `kind` entry gives an empty string, so a comparison with a named state
// fails and a `waitUntil` on it keeps waiting.
QString stateKind(const bloc::BlocBase *bloc) { return bloc->stateMap().value(u"kind"_s).toString(); }

// Connects the process-wide state (current account, preferences, app database, blocs) to one
// test's own database and fake Jira, and disconnects it afterwards. gtest builds a new fixture for
// each test, so only the globals handled in `SetUp` and `TearDown` could carry over.
class SettingsTest : public RestTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first, and the app values are reset before the database is put
        // in, since a later reset could drop the pointer again.
        RestTest::SetUp();
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
        // Only a raw pointer is handed out; the fixture keeps ownership, so `TearDown` has to take
        // the pointer back before the member is destroyed.
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireAppWideServices();
    }
    void TearDown() override
    {
        // The blocs go first, while the database, the preferences and the base fixture's set-up
        // are still in place for whatever they do on the way out.
        BlocRegistry::instance()->resetForTests();
        SharedPreferenceWrapper::setContext({});
        // The release notes sit in a process-wide singleton. Left set, they would make the What's
        // new row appear in a later test that expects none.
        updates::UpdateManager::instance()->setReleaseNotes(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
        RestTest::TearDown();
    }
    // Stores the account and makes it the current one.
    User signIn(User row)
    {
        // The insert supplies the id, so it has to come before the two calls that make the account
        // current. The returned copy carries that id, which callers need for `storedRow`.
        row.userId = runDb(database->insertUser(row));
        AppBloc::setUser(row);
        AppBlocValues::setCurrentUserId(row.userId);
        return row;
    }
    // Opens a new watch on the account table and searches its first delivery, so the answer comes
    // from the database and not from the account held in memory. An empty result means either that
    // no delivery came or that no row has this id.
    std::optional<User> storedRow(qint64 id)
    {
        auto users = database->getAllUsers();
        if (!waitForDeliveries(*users, 1))
            return std::nullopt;
        for (const User &u : users->latest())
            if (u.userId == id)
                return u;
        return std::nullopt;
    }

    // Opened while the fixture is constructed, so it already exists when `SetUp` passes its
    // pointer on. It is destroyed after `TearDown` has cleared that pointer.
    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    fake::FakeJira jira;
};

} // namespace

// ---- the bloc ----

TEST_F(SettingsTest, BlocHeaderAndSecondPane)
{
    SettingsBloc bloc;
    QList<QVariantMap> states;
    // Copies the whole map at each signal, because the bloc shows just its latest state and the
    // intermediate ones are checked by position below.
    QObject::connect(&bloc, &bloc::BlocBase::stateChanged, [&] { states << bloc.stateMap(); });

    // No current account: the error state.
    bloc.refreshLocalDataBase();
    ASSERT_TRUE(waitUntil([&] { return !states.isEmpty() && states.last().value(u"kind"_s) == u"ErrorRefreshingSettings"_s; }));

    User row = accountRow(u"https://jira.example.test"_s, u"dana"_s);
    // Sets the account in memory without inserting a row, so the refresh below has to build its
    // header from the current user.
    AppBlocValues::setCurrentUser(std::make_shared<const User>(row));
    states.clear();
    bloc.refreshLocalDataBase();
    // A refresh gives two states, the initial one and then the filled one. Clearing the list
    // beforehand is what makes indexes 0 and 1 refer to this refresh and not to the earlier error.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_EQ(states.at(0).value(u"kind"_s), u"SettingsInitial"_s);
    QVariantMap done = states.at(1);
    EXPECT_EQ(done.value(u"site"_s), u"https://jira.example.test"_s);
    EXPECT_EQ(done.value(u"cloudCustomDomainUrl"_s), QString());
    // E-mail, site and time zone stand on one line each, and the trailing space after the time
    // zone is part of the expected text.
    EXPECT_EQ(done.value(u"profileText"_s), u"dana@example.com\nhttps://jira.example.test\nEurope/Berlin "_s);
    // The row stores the avatar with `size=xsmall`; the header asks for the same picture with
    // `size=xxxlarge`.
    EXPECT_TRUE(done.value(u"avatar"_s).toString().contains(u"size=xxxlarge"_s));
    // With no page in the pane, the entry is absent or an invalid variant, which is how hidden is
    // told from shown here and after `hideSecondPane`.
    EXPECT_FALSE(done.value(u"secondPane"_s).isValid());

    // A custom domain is the site shown.
    row.cloudCustomDomainUrl = u"https://tracker.example.com"_s;
    // No refresh follows this replacement. The first pane state below must already show the new
    // site, so the header is taken from the current account when a state is built.
    AppBlocValues::setCurrentUser(std::make_shared<const User>(row));
    const QUrl about(kScreens + u"settings_screen/view/AboutScreen.qml"_s);
    const QUrl languages(kScreens + u"settings_screen/view/LanguagesScreen.qml"_s);
    states.clear();
    bloc.setSecondPane(about, {{u"isSecondPane"_s, true}});
    bloc.setSecondPane(languages, {{u"isSecondPane"_s, true}});
    // The same page again is emitted again: no state compares equal.
    bloc.setSecondPane(languages, {{u"isSecondPane"_s, true}});
    bloc.hideSecondPane();
    // Three pages set and one hide make four states. If equal states were merged, the repeated
    // languages page would leave three and this wait would run out.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 4; }));
    EXPECT_EQ(states.at(0).value(u"site"_s), u"https://tracker.example.com"_s);
    EXPECT_EQ(states.at(0).value(u"secondPane"_s).toMap().value(u"source"_s).toUrl(), about);
    EXPECT_EQ(states.at(1).value(u"secondPane"_s).toMap().value(u"source"_s).toUrl(), languages);
    EXPECT_EQ(states.at(2).value(u"secondPane"_s).toMap().value(u"source"_s).toUrl(), languages);
    EXPECT_FALSE(states.at(3).value(u"secondPane"_s).isValid());
}

// ---- cached files ----

TEST(CachedFilesCleanUp, EmptiesTheFolderAndLeavesLinksAlone)
{
    QTemporaryDir root;
    const QString cached = root.filePath(u"Cached"_s);
    const QString outside = root.filePath(u"elsewhere"_s);
    // The folder holds a plain file, a hidden one and a nested one, plus links at the top and
    // inside a subfolder, so each kind of entry meets the clean-up once.
    settingsWriteFile(cached + u"/a.png"_s);
    settingsWriteFile(cached + u"/.hidden"_s);
    settingsWriteFile(cached + u"/sub/deeper/b.pdf"_s);
    settingsWriteFile(outside + u"/keep.txt"_s);
    settingsWriteFile(outside + u"/keep2.txt"_s);
    // `QFile::link` called on a path takes the target first and the new link second, so these
    // links sit in the cached folder and point out of it.
    ASSERT_TRUE(QFile::link(outside, cached + u"/folder-link"_s));
    ASSERT_TRUE(QFile::link(outside, cached + u"/sub/inner-link"_s));
    ASSERT_TRUE(QFile::link(outside + u"/keep2.txt"_s, cached + u"/file-link"_s));

    ASSERT_TRUE(emptyDirectory(cached));
    EXPECT_TRUE(QDir(cached).exists());
    // The Hidden flag matters: without it a leftover `.hidden` would not be listed and the check
    // would pass wrongly. The default sort is by name, which puts `file-link` before
    // `folder-link`.
    const QStringList left = QDir(cached).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Links at the top level stay, while `sub` is gone together with its `inner-link`. Removing
    // that link must not follow it into `elsewhere`.
    EXPECT_EQ(left, (QStringList{u"file-link"_s, u"folder-link"_s}));
    // Nothing behind a link was touched.
    EXPECT_TRUE(QFile::exists(outside + u"/keep.txt"_s));
    EXPECT_TRUE(QFile::exists(outside + u"/keep2.txt"_s));

    // A folder that does not exist is reported as a failure, not as one that is already empty.
    EXPECT_FALSE(emptyDirectory(root.filePath(u"missing"_s)));
}

TEST(CachedFilesCleanUp, AFailingDeletionStopsAtThatEntry)
{
    QTemporaryDir root;
    settingsWriteFile(root.filePath(u"1.txt"_s));
    settingsWriteFile(root.filePath(u"2.txt"_s));
    settingsWriteFile(root.filePath(u"3.txt"_s));
    QStringList tried;
    // The second argument takes over the deletion of each entry, which lets the test refuse one
    // file without depending on file permissions.
    const bool done = emptyDirectory(root.path(), [&](const QFileInfo &entry) {
        tried << entry.fileName();
        if (entry.fileName() == u"2.txt"_s)
            return false;
        return QFile::remove(entry.absoluteFilePath());
    });
    EXPECT_FALSE(done);
    // Entries come in the folder's own order: compare as sets what went and what stayed.
    ASSERT_TRUE(tried.contains(u"2.txt"_s));
    // The refused file must be the last one tried, whatever its place in the order, because a
    // false return ends the walk.
    EXPECT_EQ(tried.last(), u"2.txt"_s);
    // With the order 1, 2, 3, `tried` holds 1 and 2: the first file is gone, the second was tried
    // but refused, and the third was not reached. A file therefore exists if it was not tried or
    // if it is `2.txt`.
    for (const QString &name : {u"1.txt"_s, u"2.txt"_s, u"3.txt"_s})
        EXPECT_EQ(QFile::exists(root.filePath(name)), !tried.contains(name) || name == u"2.txt"_s) << name.toStdString();
}

// ---- checks ----

TEST(SettingsChecks, PasswordChangeAlertOrder)
{
    // The rows fix the precedence of the alerts: an empty field first, then a new password equal
    // to the old, then a confirmation that differs. `same/same/other` breaks the last two rules
    // and must report the earlier one.
    struct Case {
        const char *current, *next, *confirmation, *alert;
    } cases[] = {
        {"", "", "", "fillAllRequiredField"},
        {"old", "", "new", "fillAllRequiredField"},
        {"old", "new", "", "fillAllRequiredField"},
        {"same", "same", "same", "theOldPasswordSimilar"},
        {"same", "same", "other", "theOldPasswordSimilar"},
        {"old", "Secret1", "secret1", "theNewPassNotSameConfirmPass"},
        {"old", "new ", "new", "theNewPassNotSameConfirmPass"},
        {"old", "new", "new", "confirmChangePassword"},
    };
    // Comparison is exact: `Secret1` and `secret1` differ by case, and `new ` keeps its trailing
    // space. When nothing is wrong the result is the key of the confirmation question, not an
    // empty string.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.next + "/" + c.confirmation);
        EXPECT_EQ(passwordChangeCheck(QString::fromUtf8(c.current), QString::fromUtf8(c.next),
                                      QString::fromUtf8(c.confirmation))
                      .toStdString(),
                  c.alert);
    }
}

TEST(SettingsChecks, OnlyTheFieldsOnScreenAreRequired)
{
    // The arguments are name, e-mail, password and whether the account is on Cloud. Each of the
    // first three calls leaves out one field, so each is shown to be required by itself.
    EXPECT_TRUE(profileFieldMissing(u"Dana"_s, u"d@x.y"_s, QString(), false));
    EXPECT_TRUE(profileFieldMissing(QString(), u"d@x.y"_s, u"pw"_s, false));
    EXPECT_TRUE(profileFieldMissing(u"Dana"_s, QString(), u"pw"_s, false));
    EXPECT_FALSE(profileFieldMissing(u"Dana"_s, u"d@x.y"_s, u"pw"_s, false));
    // Cloud shows neither name nor e-mail: a row without an e-mail can still be saved.
    EXPECT_FALSE(profileFieldMissing(u"Mia"_s, QString(), u"pw"_s, true));
    // The password stays required on Cloud; the missing e-mail is accepted there, as the call
    // above shows.
    EXPECT_TRUE(profileFieldMissing(u"Mia"_s, QString(), QString(), true));
}

// ---- home settings ----

TEST_F(SettingsTest, ResolvedIssuesSwitchIsKeptPerAccount)
{
    User dana = signIn(accountRow(u"https://jira.example.test"_s, u"dana"_s));
    SettingsActions *actions = SettingsActions::instance();
    EXPECT_TRUE(actions->showResolvedIssues()); // never touched: on
    // The argument is the value shown now and the result is the new one: true gives false here,
    // and false gives true further down.
    EXPECT_FALSE(actions->toggleShowResolvedIssues(true));
    EXPECT_FALSE(actions->showResolvedIssues());

    // Same site, another user name: its own value.
    signIn(accountRow(u"https://jira.example.test"_s, u"omar"_s));
    // Both accounts share the base URL, so a preference stored by site alone would return dana's
    // false here.
    EXPECT_TRUE(actions->showResolvedIssues());
    // The returned row already has its id, so switching back needs no second insert, and dana's
    // stored false must show again.
    AppBloc::setUser(dana);
    EXPECT_FALSE(actions->showResolvedIssues());
    EXPECT_TRUE(actions->toggleShowResolvedIssues(false));
    // Reads the preference through the wrapper as well, to show that the toggle reached the store
    // and not just the value returned by `SettingsActions`.
    EXPECT_TRUE(SharedPreferenceWrapper::getAccountForShowResolvedIsses());
}

// ---- profile ----

TEST_F(SettingsTest, ProfileChangeSendsOnlyTheThreeValuesAndWaitsForTheSite)
{
    // The account's base URL is the fake Jira's address, which is what directs the bloc's request
    // there.
    User row = signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // The registry supplies this bloc and `TearDown` resets the registry, so the test does not
    // delete it.
    EditProfileBloc *bloc = BlocRegistry::instance()->editProfileBloc();

    // Refused: the account keeps its name and e-mail, and the error shows at once.
    jira.setRoutes({Route::json("PUT", "/rest/api/2/myself", 401, R"({"errorMessages":["no"]})")});
    // The signature is stored by its own call, apart from the request. That is why it survives a
    // refusal and must be missing from the body checked below.
    SettingsActions::instance()->storeSignature(u"-- D."_s);
    // The order is e-mail, name, password. All three are strings, so a swap would compile; the
    // body comparison below would catch it.
    bloc->requestEditProfile(u"new@example.com"_s, u"New Name"_s, u"hunter2-secret"_s);
    ASSERT_TRUE(waitUntil([&] { return stateKind(bloc) == u"UpdatedEditProfileError"_s; }));
    EXPECT_EQ(bloc->stateMap().value(u"error"_s), u"no"_s) << "Jira's own reason";
    EXPECT_EQ(AppBlocValues::currentUser()->displayName, u"Dana Mercer"_s);
    EXPECT_EQ(AppBlocValues::currentUser()->emailAddress, u"dana@example.com"_s);
    // The signature is stored whatever the site answers.
    EXPECT_EQ(AppBlocValues::currentUser()->signature, u"-- D."_s);
    const fake::RecordedRequest sent = jira.onlyRequest();
    const auto body = json::JsonValue::parse(sent.body);
    ASSERT_TRUE(body.isRight());
    // Both sides are parsed, so values are compared and not raw bytes. Comparing the whole object
    // also means that an extra value, such as the signature, would fail the test.
    EXPECT_EQ(body.rightValue(),
              json::JsonValue::parse(QByteArray(
                  R"({"emailAddress":"new@example.com","displayName":"New Name","password":"hunter2-secret"})"))
                  .rightValue());

    // Accepted: now the account takes them, and the row is stored; the password never is.
    jira.clearRequests();
    // The same values are sent again and just the answer differs, so the changes to the account
    // below can be put down to the acceptance.
    jira.setRoutes({Route::json("PUT", "/rest/api/2/myself", 200,
                                R"({"name":"dana","displayName":"New Name","emailAddress":"new@example.com"})")});
    bloc->requestEditProfile(u"new@example.com"_s, u"New Name"_s, u"hunter2-secret"_s);
    ASSERT_TRUE(waitUntil([&] { return stateKind(bloc) == u"UpdatedEditProfile"_s; }));
    EXPECT_EQ(AppBlocValues::currentUser()->displayName, u"New Name"_s);
    EXPECT_EQ(AppBlocValues::currentUser()->emailAddress, u"new@example.com"_s);
    // The state may be told before the row is written, so the table is polled until the new name
    // is there instead of being read once.
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedRow(*row.userId);
        return stored && stored->displayName == u"New Name"_s;
    }));
    const auto stored = storedRow(*row.userId);
    ASSERT_TRUE(stored);
    // The signature was stored before the refused attempt. Finding it here shows that writing the
    // new name did not put back an older copy of the row.
    EXPECT_EQ(stored->signature, u"-- D."_s);
    EXPECT_EQ(stored->authentication, row.authentication);
    // Searching for a part of the password in the row's text and in each log record also catches
    // it inside a longer string, such as a logged request body.
    EXPECT_FALSE(stored->toString().contains(u"hunter2"_s));
    for (const QString &record : logRecords())
        EXPECT_FALSE(record.contains(u"hunter2"_s)) << record.toStdString();
}

// A change whose answer was lost is told only once the site's user is read
// back: it holds the sent name and e-mail (done, the account takes them), it
// does not (refused, the account keeps its own), or it cannot be read (not
// known). One PUT each time.
TEST_F(SettingsTest, ProfileChangeWithoutAnAnswerIsReadBackBeforeItIsTold)
{
    // `readStatus` and `readBack` are the answer to the GET that follows the lost PUT. The last
    // three fields are what the user is then told and which name the account holds.
    struct Case {
        const char *name;
        int readStatus;
        QByteArray readBack;
        const char *state;
        bool unknown;
        const char *accountName;
    };
    // The held case last: from then on the account has the new name.
    const Case cases[] = {
        {"not held", 200, R"({"name":"dana","displayName":"Dana Mercer","emailAddress":"dana@example.com"})",
         "UpdatedEditProfileError", false, "Dana Mercer"},
        {"not read", 503, R"({"errorMessages":["Down"]})", "UpdatedEditProfileError", true, "Dana Mercer"},
        {"held", 200, R"({"name":"dana","displayName":"New Name","emailAddress":"new@example.com"})",
         "UpdatedEditProfile", false, "New Name"},
    };
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    EditProfileBloc *bloc = BlocRegistry::instance()->editProfileBloc();
    // Counts the reads of the site's user since the last `clearRequests`, so each case starts
    // again from zero.
    const auto readBacks = [&] {
        int gets = 0;
        for (const auto &r : jira.requests())
            gets += r.method == u"GET"_s && r.path == u"/rest/api/2/myself"_s;
        return gets;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake records this PUT but its answer is lost, so the bloc cannot tell from the
        // request whether the site took the change.
        Route dropped = Route::json("PUT", "/rest/api/2/myself", 200, R"({"name":"dana"})");
        dropped.drop = true;
        jira.setRoutes({dropped, Route::json("GET", "/rest/api/2/myself", c.readStatus, c.readBack)});
        jira.clearRequests();
        bloc->requestEditProfile(u"new@example.com"_s, u"New Name"_s, u"hunter2-secret"_s);
        // The state alone would not do: the bloc still holds the result of the previous case, and
        // the first two cases both end in the error state. Requiring this case's own read-back
        // prevents an early pass.
        ASSERT_TRUE(waitUntil([&] {
            const QString kind = stateKind(bloc);
            return readBacks() == 1 && (kind == u"UpdatedEditProfile"_s || kind == u"UpdatedEditProfileError"_s);
        }));
        EXPECT_EQ(stateKind(bloc), QString::fromUtf8(c.state));
        // A missing `unknown` entry converts to false, so the success case needs no entry of its
        // own.
        EXPECT_EQ(bloc->stateMap().value(u"unknown"_s).toBool(), c.unknown);
        if (c.unknown) {
            EXPECT_TRUE(bloc->stateMap().value(u"error"_s).toString().contains(u"could not be read"_s))
                << bloc->stateMap().value(u"error"_s).toString().toStdString();
        }
        EXPECT_EQ(AppBlocValues::currentUser()->displayName, QString::fromUtf8(c.accountName));
        // A lost answer must not lead to a second write, since the site may already have taken the
        // first. Only PUTs are counted because the read-back is a GET.
        int puts = 0;
        for (const auto &r : jira.requests())
            puts += r.method == u"PUT"_s;
        EXPECT_EQ(puts, 1) << "one press, one write";
    }
}

// Cancel on a change that waits: the site's user is read back and told as it
// is (one not holding the change yet may still take it: not known, not
// refused); the site's answer after the stop is taken by the account and told
// once, unless the read-back already found the change. One PUT each time.
TEST_F(SettingsTest, ProfileChangeWhoseWaitIsStoppedIsReadBackAndItsLateAnswerTaken)
{
    // The length of `states` matters as well as its content: two entries mean the late answer is
    // told, one means the read-back had already settled the change.
    struct Case {
        const char *name;
        QByteArray readBack;
        QStringList states; // after the stop, then after the late answer
        const char *accountAfterStop;
    };
    // The not-held case first: the account starts with its old name.
    const Case cases[] = {
        {"not yet held", R"({"name":"dana","displayName":"Dana Mercer","emailAddress":"dana@example.com"})",
         {u"UpdatedEditProfileError"_s, u"UpdatedEditProfile"_s}, "Dana Mercer"},
        {"held at once", R"({"name":"dana","displayName":"New Name","emailAddress":"new@example.com"})",
         {u"UpdatedEditProfile"_s}, "New Name"},
    };
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    EditProfileBloc *bloc = BlocRegistry::instance()->editProfileBloc();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Route slow = Route::json("PUT", "/rest/api/2/myself", 200, R"({"name":"dana"})");
        // The delay leaves time to stop the wait and finish the read-back before the site answers
        // the PUT.
        slow.delayMs = 1500;
        jira.setRoutes({slow, Route::json("GET", "/rest/api/2/myself", 200, c.readBack)});
        jira.clearRequests();
        QStringList states;
        // Intermediate states are left out, so the list holds final results alone. The lambda
        // refers to this round's `states`, which is why it is disconnected before the round ends.
        auto seen = QObject::connect(bloc, &bloc::BlocBase::stateChanged, bloc, [&] {
            const QString kind = stateKind(bloc);
            if (kind == u"UpdatedEditProfile"_s || kind == u"UpdatedEditProfileError"_s)
                states << kind;
        });
        bloc->requestEditProfile(u"new@example.com"_s, u"New Name"_s, u"hunter2-secret"_s);
        // Waits until the request has reached the fake. Stopping before that would test a change
        // that was not sent, with no late answer to follow.
        ASSERT_TRUE(waitUntil([&] { return bloc->waiting() && !jira.requests().isEmpty(); }));
        bloc->stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return !states.isEmpty(); }));
        EXPECT_FALSE(bloc->waiting());
        // Checked before the late answer is due: the old name must still stand if the site did not
        // hold the change, and the new one if it did.
        EXPECT_EQ(AppBlocValues::currentUser()->displayName, QString::fromUtf8(c.accountAfterStop));
        if (states.first() == u"UpdatedEditProfileError"_s) {
            EXPECT_TRUE(bloc->stateMap().value(u"unknown"_s).toBool()) << "not told as refused";
            EXPECT_TRUE(bloc->stateMap().value(u"error"_s).toString().startsWith(u"You stopped waiting"_s))
                << bloc->stateMap().value(u"error"_s).toString().toStdString();
        }
        ASSERT_TRUE(waitUntil([&] { return states.size() == c.states.size(); }, std::chrono::seconds(10)));
        // With one expected state, 1800 ms runs past the 1500 ms delay, so the late answer arrives
        // during the spin and a second state would be seen. With two, that answer is already in
        // and a short settle is enough.
        spin(c.states.size() == 1 ? 1800 : 100); // a late answer of a told change adds nothing
        QObject::disconnect(seen);
        EXPECT_EQ(states, c.states);
        // The last state carries `late` when it came from the site's answer after the stop, which
        // is the case with two states.
        EXPECT_EQ(bloc->stateMap().value(u"late"_s).toBool(), c.states.size() == 2);
        // The late answer holds just `"name":"dana"`, so in the first case the new name and e-mail
        // must come from the values that were sent.
        EXPECT_EQ(AppBlocValues::currentUser()->displayName, u"New Name"_s);
        EXPECT_EQ(AppBlocValues::currentUser()->emailAddress, u"new@example.com"_s);
        int puts = 0;
        for (const auto &r : jira.requests())
            puts += r.method == u"PUT"_s;
        EXPECT_EQ(puts, 1) << "one press, one write";
    }
}

// ---- pages ----

class SettingsPagesTest : public SettingsTest
{
protected:
    // A missing item gives an empty text, so a wrong page shows up as a failed comparison and not
    // as a null dereference.
    QString textOf(const QString &name) const
    {
        QQuickItem *item = h.item(name);
        return item ? item->property("text").toString() : QString();
    }
    // Needs an account signed in beforehand, as the callers do. It waits for the list and then for
    // the page to come to rest, so that a following click does not land on a moving page; null
    // means the page did not open.
    QQuickItem *openSettings()
    {
        NavigatorRoute *route = h.navigator()->pushRoute(QUrl(kScreens + u"settings_screen/view/SettingsScreen.qml"_s));
        if (!route || !h.waitForItem(u"settingsList"_s))
            return nullptr;
        h.waitIdle();
        return h.item(u"settingsScreen"_s);
    }
    // An empty URL stands for no route, so this can be polled while the navigator is replacing its
    // pages.
    QUrl topSource() const
    {
        NavigatorRoute *top = h.navigator()->topRoute();
        return top ? top->source() : QUrl();
    }
    // Being a member of the derived class, it is built after the base fixture's database and fake
    // Jira and destroyed before them. The width is the wide layout; the narrow tests resize the
    // view first.
    NavigatorHarness h{QSize(1200, 800)};
};

TEST_F(SettingsPagesTest, WidePageOpensRowsInTheSecondPane)
{
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    User row = accountRow(jira.httpUrl(), u"dana"_s);
    row.cloudCustomDomainUrl = u"https://tracker.example.com"_s;
    signIn(row);
    ASSERT_TRUE(openSettings());
    // Taken with the settings page open. The same depth at the end shows that none of the pages
    // opened below was left on the navigator.
    const int depth = h.navigator()->depth();
    EXPECT_EQ(textOf(u"settingsDisplayName"_s), u"Dana Mercer"_s);
    EXPECT_TRUE(textOf(u"settingsProfileText"_s).contains(u"https://tracker.example.com"_s));
    // No release notes: no What's new row; with them it appears.
    EXPECT_EQ(h.item(u"whatsNewRow"_s), nullptr);
    // Default-constructed notes are enough: the row depends on notes being set, not on what they
    // say.
    updates::UpdateManager::instance()->setReleaseNotes(updates::ReleaseNotes{});
    EXPECT_TRUE(h.waitForItem(u"whatsNewRow"_s));

    h.click(h.item(u"aboutRow"_s));
    ASSERT_TRUE(h.waitForItem(u"aboutScreen"_s));
    // Searching inside the pane item, not the whole window, tells a page opened in the pane from
    // one pushed over the settings page.
    EXPECT_NE(findVisibleItem(h.item(u"settingsSecondPane"_s), u"aboutScreen"_s), nullptr);
    h.save(u"settings_wide_about"_s);
    // Change language replaces About in the pane.
    h.click(h.item(u"changeLanguageRow"_s));
    ASSERT_TRUE(h.waitForItem(u"languagesScreen"_s));
    EXPECT_EQ(h.item(u"aboutScreen"_s), nullptr);
    // Update closes the pane (no route is popped); the divider goes with it.
    h.click(h.item(u"pageAction"_s));
    ASSERT_TRUE(h.waitForNoItem(u"languagesScreen"_s));
    EXPECT_NE(h.item(u"settingsScreen"_s), nullptr);
    EXPECT_EQ(h.item(u"divider"_s), nullptr);

    // A narrow window hides the pane and a wide one shows the same page again.
    h.click(h.item(u"aboutRow"_s));
    ASSERT_TRUE(h.waitForItem(u"aboutScreen"_s));
    h.view->resize(500, 800);
    ASSERT_TRUE(h.waitForNoItem(u"aboutScreen"_s));
    // Nothing is clicked between the two resizes, so the pane's page must have been remembered
    // while it was hidden.
    h.view->resize(1200, 800);
    ASSERT_TRUE(h.waitForItem(u"aboutScreen"_s));
    h.click(h.item(u"backButton"_s));
    ASSERT_TRUE(h.waitForNoItem(u"aboutScreen"_s));
    EXPECT_EQ(h.navigator()->depth(), depth);
}

TEST_F(SettingsPagesTest, NarrowPagePushesAboutAndLanguages)
{
    // Resized before the page opens, so the narrow layout is in force from the start and the rows
    // push routes.
    h.view->resize(420, 800);
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    ASSERT_TRUE(openSettings());
    const int depth = h.navigator()->depth();
    h.click(h.item(u"aboutRow"_s));
    ASSERT_TRUE(h.waitForItem(u"aboutScreen"_s));
    EXPECT_EQ(h.navigator()->depth(), depth + 1);
    // Lets the push finish first, so that the click meets the back button at its final place.
    h.waitIdle();
    h.click(h.item(u"backButton"_s));
    ASSERT_TRUE(waitUntil([&] { return h.navigator()->depth() == depth; }));
    h.waitIdle();
    h.click(h.item(u"changeLanguageRow"_s));
    ASSERT_TRUE(h.waitForItem(u"languagesScreen"_s));
    EXPECT_EQ(h.navigator()->depth(), depth + 1);
}

TEST_F(SettingsPagesTest, CleanUpEmptiesTheCachedFolderAndClosesTheDialog)
{
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // Takes the folder from the app's own directories model, so the files are put where the page's
    // clean-up will look.
    const QString cached = runTask(AppBlocValues::directoriesModel().cachedFilesDirectory());
    settingsWriteFile(cached + u"/picture.png"_s);
    settingsWriteFile(cached + u"/folder/doc.pdf"_s);
    ASSERT_TRUE(openSettings());
    h.click(h.item(u"deleteCachedFilesRow"_s));
    ASSERT_TRUE(h.waitForItem(u"settingsConfirmDialog"_s));
    // The barrier does not close it.
    h.clickAt(QPoint(5, 5));
    spin(100);
    ASSERT_NE(h.item(u"settingsConfirmDialog"_s), nullptr);
    h.click(h.item(u"confirmOk"_s));
    ASSERT_TRUE(h.waitForNoItem(u"settingsConfirmDialog"_s));
    EXPECT_TRUE(QDir(cached).exists());
    // The flags include hidden entries, and `doc.pdf` lay in a subfolder, so an empty result shows
    // that the whole tree went while the folder itself stayed.
    EXPECT_TRUE(QDir(cached).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(SettingsPagesTest, SignOutLeavesForTheSiteScreenOrTheAccountList)
{
    // `accounts` is the size of the account table at sign-out, including the account signing out:
    // with one the site-URL page follows, with two the account list.
    struct Case {
        int accounts;
        const char *screen;
    } cases[] = {{1, "login/view/ValidateURLScreen.qml"}, {2, "manage_accounts/view/ManageAccountsScreen.qml"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.accounts);
        // Adds the other accounts: none when `accounts` is 1, one named `u1` when it is 2. The
        // signed-in account makes up the total.
        for (int i = 1; i < c.accounts; ++i)
            runDb(database->insertUser(accountRow(u"https://other.example.test"_s, u"u"_s + QString::number(i))));
        User account = accountRow(jira.httpUrl(), u"dana"_s + QString::number(c.accounts));
        // Set before the row is stored, so that finding no token afterwards shows it was removed
        // and not merely absent from the start.
        account.tempoCloudAuthenticationToken = u"tempo-secret"_s;
        User row = signIn(account);
        SharedPreferenceWrapper::setIsLoggedIn(true);
        // A file opened from this account, and one of another account.
        const QString cached = runTask(AppBlocValues::directoriesModel().cachedFilesDirectory());
        // The folder belongs to the current account, so it can be asked for only after `signIn`
        // and must be kept in a variable before the sign-out.
        const QString ownFolder = runTask(AttachmentDownload::accountFolder());
        const QString otherFolder = cached + u"/other.example.test-0123456789ab"_s;
        for (const QString &folder : {ownFolder, otherFolder}) {
            ASSERT_TRUE(QDir().mkpath(folder + u"/10001"_s));
            QFile file(folder + u"/10001/report.pdf"_s);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("pdf");
        }
        SharedPreferenceWrapper::setLocationFields({QVariantMap{{u"id"_s, u"customfield_1"_s}}});
        ASSERT_TRUE(openSettings());
        h.click(h.item(u"signOutRow"_s));
        ASSERT_TRUE(h.waitForItem(u"confirmOk"_s));
        // Created after the settings page and the dialog are open, so it counts only the route
        // changes from the confirmation onwards.
        QSignalSpy routes(h.navigator(), &AppNavigator::routesChanged);
        h.click(h.item(u"confirmOk"_s));
        ASSERT_TRUE(waitUntil([&] { return topSource() == QUrl(kScreens + QString::fromUtf8(c.screen)); }, std::chrono::seconds(20)));
        // Gives a second, unwanted navigation time to arrive before the depth is read.
        spin(300);
        EXPECT_EQ(h.navigator()->depth(), 1);
        // Reads the raw preference, where a stored false differs from a value that was removed; an
        // empty optional would fail here.
        EXPECT_EQ(local_data::PreferenceStore::instance().boolValue(u"isLoggedIn"_s), std::optional<bool>(false));
        EXPECT_TRUE(SharedPreferenceWrapper::getLocationFields().isEmpty());
        const auto stored = storedRow(*row.userId);
        ASSERT_TRUE(stored);
        EXPECT_FALSE(stored->isLoggedIn);
        // The row stays for signing in again; the credentials and the account's files go.
        EXPECT_EQ(stored->baseUrl, row.baseUrl);
        EXPECT_FALSE(stored->authentication.has_value());
        EXPECT_FALSE(stored->tempoCloudAuthenticationToken.has_value());
        // Nor does this process keep them: a request sent now carries none.
        const auto active = network::CurrentAccount::get();
        // Either outcome will do: no active account at all, or one with both secrets empty.
        EXPECT_TRUE(!active || (active->authentication.isEmpty() && active->tempoToken.isEmpty()));
        for (const QString &value : network::ApiService::sharedClient().baseHeaders)
            EXPECT_TRUE(value.isEmpty()) << value.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ownFolder));
        EXPECT_TRUE(QFileInfo::exists(otherFolder + u"/10001/report.pdf"_s));
        // The sign-out rightly leaves the other account's folder, so the test removes it before
        // the next round.
        QDir(otherFolder).removeRecursively();
        // Later writes to the account table navigate no more.
        const int changes = routes.count();
        // The account list decides where sign-out leads, so this insert would cause another
        // navigation if the list were still being followed.
        runDb(database->insertUser(accountRow(u"https://third.example.test"_s, u"late"_s)));
        spin(300);
        EXPECT_EQ(routes.count(), changes);
        // Leave the account screens before their rows go.
        h.navigator()->pushAndRemoveAllRoute(testPage(u"TestPage.qml"_s));
        h.waitIdle();
        spin(200);
        // Empties the table so that the next round starts from zero. Rows left over would make its
        // count differ from `accounts`.
        auto users = database->getAllUsers();
        ASSERT_TRUE(waitForDeliveries(*users, 1));
        for (const User &u : QList<User>(users->latest())) // a copy: each delete refreshes the watch
            runDb(database->deleteUser(u));
    }
}

TEST_F(SettingsPagesTest, TheSignOutWatchFollowsTheAccountListUntilItGoes)
{
    const QUrl siteScreen(kScreens + u"login/view/ValidateURLScreen.qml"_s);
    const QUrl accountsScreen(kScreens + u"manage_accounts/view/ManageAccountsScreen.qml"_s);
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // Held by pointer so that the test can end its life halfway and then check that the navigation
    // ends with it.
    auto watch = std::make_unique<SignOutWatch>();
    watch->start();
    EXPECT_TRUE(watch->watching());
    // One account: the site-URL screen as the only page.
    ASSERT_TRUE(waitUntil([&] { return topSource() == siteScreen; }, std::chrono::seconds(20)));
    EXPECT_EQ(h.navigator()->depth(), 1);
    // A second account arriving while the watch lives: the account manager replaces it.
    runDb(database->insertUser(accountRow(u"https://other.example.test"_s, u"second"_s)));
    ASSERT_TRUE(waitUntil([&] { return topSource() == accountsScreen; }, std::chrono::seconds(20)));
    EXPECT_EQ(h.navigator()->depth(), 1);
    h.waitIdle();
    // Once the watch is gone, account changes navigate no more.
    watch.reset();
    // Created after the watch is gone, so the expected count is plainly zero and the two earlier
    // navigations are not in it.
    QSignalSpy routes(h.navigator(), &AppNavigator::routesChanged);
    runDb(database->insertUser(accountRow(u"https://third.example.test"_s, u"third"_s)));
    spin(300);
    EXPECT_EQ(routes.count(), 0);
    EXPECT_EQ(topSource(), accountsScreen);

    // Leaves the account list before `TearDown` detaches the database whose rows that page shows.
    h.navigator()->pushAndRemoveAllRoute(testPage(u"TestPage.qml"_s));
    h.waitIdle();
    spin(200);
}

TEST_F(SettingsPagesTest, HomeSettingsToggleAndBack)
{
    h.view->resize(420, 800);
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // Pushed directly with `isSecondPane` false, as a page of its own. This account has no stored
    // value yet, so the box must start checked.
    h.navigator()->pushRoute(QUrl(kScreens + u"settings_screen/view/HomePageSettings.qml"_s), {{u"isSecondPane"_s, false}});
    ASSERT_TRUE(h.waitForItem(u"showResolvedIssuesCheckbox"_s));
    h.waitIdle();
    EXPECT_TRUE(h.item(u"showResolvedIssuesCheckbox"_s)->property("checked").toBool());
    h.click(h.item(u"showResolvedIssuesCheckbox"_s));
    EXPECT_FALSE(h.item(u"showResolvedIssuesCheckbox"_s)->property("checked").toBool());
    // The box and the stored preference are checked separately, since a box that changes without
    // saving would pass the first check.
    EXPECT_FALSE(SharedPreferenceWrapper::getAccountForShowResolvedIsses());
    // A system back leaves the page where it is (Escape follows the
    // navigator's one rule, as on every page).
    const int depth = h.navigator()->depth();
    QTest::keyClick(h.view.get(), Qt::Key_Back);
    spin(100);
    // An ignored key is shown by an unchanged depth and by the page still being there, after a
    // short spin in which a pop could have happened.
    EXPECT_EQ(h.navigator()->depth(), depth);
    EXPECT_NE(h.item(u"homePageSettings"_s), nullptr);
    // The back arrow goes to the home screen's settings page as the only page.
    h.click(h.item(u"backButton"_s));
    ASSERT_TRUE(waitUntil([&] { return topSource() == QUrl(kScreens + u"home_screen/view/HomeScreen.qml"_s); }));
    // An ordinary pop would leave a different page on top, so both the source and the depth of one
    // are checked.
    EXPECT_EQ(h.navigator()->depth(), 1);
}

TEST_F(SettingsPagesTest, EditProfilePageReportsEachPressAtOnce)
{
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // If a PUT were sent, this refusal could bring up an alert as well. The alert alone therefore
    // proves little, and the request list is checked for the method too.
    jira.setRoutes({Route::json("PUT", "/rest/api/2/myself", 400, R"({"errorMessages":["bad"]})")});
    h.navigator()->pushRoute(QUrl(kScreens + u"settings_screen/view/EditProfile.qml"_s), {{u"isSecondPane"_s, true}});
    ASSERT_TRUE(h.waitForItem(u"profileNameField"_s));
    h.waitIdle();
    EXPECT_NE(h.item(u"changePasswordButton"_s), nullptr);
    // Without the password: the required-field alert, nothing sent.
    h.click(h.item(u"pageAction"_s));
    ASSERT_TRUE(h.waitForItem(u"alertDialog"_s)) << h.navigator()->depth() << " " << topSource().toString().toStdString();
    // Looks at methods instead of expecting an empty list, because the page may send other
    // requests, such as a GET.
    for (const auto &r : jira.requests())
        EXPECT_NE(r.method, u"PUT"_s) << r.path.toStdString();
    h.save(u"edit_profile_alert"_s);
}

// A change still waiting after 3 s offers Cancel on the page; a click on it
// reads the site's user back and the alert says the change may yet be taken,
// with the fields kept. One PUT.
TEST_F(SettingsPagesTest, EditProfileWaitOffersCancelAndTellsWhatTheSiteHolds)
{
    signIn(accountRow(jira.httpUrl(), u"dana"_s));
    // The test types nothing but the password, so the PUT carries the account's own name, `Dana
    // Mercer`. The read-back must differ from that, hence `Dana M.`; an equal name and e-mail
    // would count as the change being held.
    Route slow = Route::json("PUT", "/rest/api/2/myself", 200, R"({"name":"dana"})");
    // Longer than the 3 s after which Cancel appears, which leaves about 3 s to click it and read
    // the user back before the site answers.
    slow.delayMs = 6000;
    // The site's user read back does not carry the sent name yet.
    jira.setRoutes({slow, Route::json("GET", "/rest/api/2/myself", 200,
                                      R"({"name":"dana","displayName":"Dana M.","emailAddress":"dana@example.com"})")});
    h.navigator()->pushRoute(QUrl(kScreens + u"settings_screen/view/EditProfile.qml"_s), {{u"isSecondPane"_s, true}});
    ASSERT_TRUE(h.waitForItem(u"profilePasswordField"_s));
    h.waitIdle();
    // The named field wraps the actual text input, and it is the inner item that takes the focus
    // and the keys.
    QQuickItem *password = findVisibleItem(h.item(u"profilePasswordField"_s), u"input"_s);
    ASSERT_TRUE(password);
    h.click(password);
    // Keys go to the window and from there to the focused item, so typing before the focus arrives
    // would lose the first characters.
    ASSERT_TRUE(waitUntil([&] { return password->hasActiveFocus(); }));
    for (const QChar c : u"hunter2-secret"_s)
        QTest::keyClick(h.view.get(), char(c.unicode()));
    h.click(h.item(u"pageAction"_s));
    // The limit has to exceed the 3 s of waiting by a margin for slow machines.
    ASSERT_TRUE(waitUntil([&] { return h.item(u"editProfileWaiting"_s) != nullptr; }, std::chrono::seconds(8)))
        << "the wait is shown after 3 s";
    h.save(u"edit_profile_waiting"_s);
    ASSERT_TRUE(h.item(u"editProfileWaitCancel"_s));
    h.click(h.item(u"editProfileWaitCancel"_s));
    ASSERT_TRUE(h.waitForItem(u"alertDialog"_s));
    h.waitIdle();
    // The alert joins the page's own sentence and the reason given by the bloc, so its start and
    // the reason are checked separately.
    const QString message = textOf(u"dialogMessage"_s);
    EXPECT_TRUE(message.startsWith(u"The name and e-mail address may have changed"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"You stopped waiting, and the site does not hold the change yet."_s)) << message.toStdString();
    h.save(u"edit_profile_wait_stopped"_s);
    // Cancel gives up the wait and does not send the change again, so the count stays at one.
    int puts = 0;
    for (const auto &r : jira.requests())
        puts += r.method == u"PUT"_s;
    EXPECT_EQ(puts, 1) << "one press, one write";
}

} // namespace settings_test
