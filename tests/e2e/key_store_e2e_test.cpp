// The key-store screen: the desktop's key store held the key to the stored
// sign-ins and is locked now. The app opens nothing until Retry finds the key
// (the seeded account then opens on the home screen), or "Start with a new
// store" moves the unreadable file aside and begins at the site-URL screen.

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_key.h"
#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/preference_store.h"
#include "app/main/database_key_gate.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The desktop's key store as this test wants it; it answers later.
class TestKeyStore final : public plugins::KeyStoreService
{
public:
    bool locked = true;
    QByteArray secret;

    void readSecret(const QString &, const QString &, Done done) override
    {
        Result r;
        if (locked) {
            r.status = Status::Locked;
            r.reason = u"the key store is locked"_s;
        } else {
            r = {Status::Ok, secret, {}};
        }
        QTimer::singleShot(0, [done = std::move(done), r] { done(r); });
    }
    void writeSecret(const QString &, const QString &, const QByteArray &value, Done done) override
    {
        Result r;
        if (locked) {
            r.status = Status::Locked;
        } else {
            secret = value;
            r.status = Status::Ok;
        }
        QTimer::singleShot(0, [done = std::move(done), r] { done(r); });
    }
};

class KeyStoreE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // A profile whose database key lives in the (now locked) key store.
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        store.secret = QByteArray(32, '\x5a');
        local_data::rekeyFile(local_data::AppDatabase::defaultFilePath(), local_data::settingDatabaseKey(),
                              QString::fromLatin1(store.secret.toHex()));
        local_data::PreferenceStore::reload();
        local_data::PreferenceStore::instance().setBool(DatabaseKeyGate::keptInKeyStorePreference(), true);
        local_data::PreferenceStore::instance().flush();
        DatabaseKeyGate::resetForTests();
        DatabaseKeyGate::setKeyStoreForTests(&store);
    }
    void TearDown() override { DatabaseKeyGate::setKeyStoreForTests(nullptr); }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    TestKeyStore store;
    AppHarness app;
};

} // namespace

TEST_F(KeyStoreE2eTest, retryOpensTheStoredAccountOnceTheKeyStoreIsUnlocked)
{
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"keyStoreUnavailableScreen"_s);
    EXPECT_EQ(d.text(u"keyStore.problem"_s),
              u"The key store is locked. Unlock it, for example by signing in to your desktop again, then choose Retry."_s);
    // Still locked: Retry keeps the screen.
    d.click(u"keyStore.retryButton"_s);
    ASSERT_TRUE(d.waitUntil([] { return !DatabaseKeyGate::instance()->busy(); }));
    EXPECT_TRUE(d.find(u"keyStoreUnavailableScreen"_s));
    EXPECT_EQ(app.appStateKind(), u"AppStateInitial"_s) << "nothing read the accounts";

    store.locked = false;
    d.click(u"keyStore.retryButton"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);
    EXPECT_FALSE(d.find(u"keyStoreUnavailableScreen"_s));
}

TEST_F(KeyStoreE2eTest, startingWithANewStoreKeepsTheOldFileAndSignsInAgain)
{
    // The key the store gives does not open the file.
    store.locked = false;
    const QByteArray kept = store.secret;
    store.secret = QByteArray(32, '\x11');
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"keyStoreUnavailableScreen"_s);
    EXPECT_EQ(d.text(u"keyStore.problem"_s), u"The key from the key store does not open your stored sign-ins."_s);

    d.click(u"keyStore.startNewButton"_s);
    d.waitForScreen(u"validateUrlScreen"_s, 20000);
    const QString path = local_data::AppDatabase::defaultFilePath();
    const QStringList aside =
        QDir(QFileInfo(path).absolutePath()).entryList({u"kestrona_db.sqlite.unreadable-*"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The old file is whole: the old key still opens it.
    EXPECT_TRUE(local_data::fileOpensWith(QFileInfo(path).absolutePath() + u'/' + aside[0],
                                          QString::fromLatin1(kept.toHex())));
}
