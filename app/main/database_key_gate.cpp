#include "app/main/database_key_gate.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/exception_text.h"
#include "app/core/host_engine.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/database_key.h"
#include "app/local_data/preference_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <chrono>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcDatabaseKey, "orvane.db.key")

namespace orvane {

using plugins::KeyStoreService;
using Status = KeyStoreService::Status;

namespace {

plugins::KeyStoreService *g_keyStoreOverride = nullptr;
bool g_keyStoreOverridden = false;

KeyStoreService *keyStore()
{
    return g_keyStoreOverridden ? g_keyStoreOverride : hostPlugin<KeyStoreService>();
}

// How long the key store may take to answer (it may be asking the user to
// unlock it); then the call counts as failed and the screen offers Retry.
std::chrono::milliseconds g_keyStoreTimeout{30000};

// Awaits one call of the key store, which answers through a callback, or
// fails it when no answer comes in time.
class KeyStoreCall
{
public:
    using Start = std::function<void(KeyStoreService::Done)>;
    explicit KeyStoreCall(Start start) : m_start(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        auto finish = [state = m_state](KeyStoreService::Result result) {
            if (state->answered)
                return;
            state->answered = true;
            state->result = std::move(result);
            if (state->suspended)
                state->handle.resume();
        };
        m_start(finish);
        if (!m_state->answered) {
            QTimer::singleShot(g_keyStoreTimeout, QCoreApplication::instance(), [finish] {
                KeyStoreService::Result late;
                late.status = Status::Failed;
                late.reason = u"the key store did not answer in time"_s;
                finish(std::move(late));
            });
        }
        // An answer given at once resumes without suspending.
        m_state->suspended = !m_state->answered;
        return m_state->suspended;
    }
    KeyStoreService::Result await_resume() { return std::move(m_state->result); }

private:
    struct State {
        bool answered = false;
        bool suspended = false;
        std::coroutine_handle<> handle;
        KeyStoreService::Result result;
    };
    Start m_start;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

constexpr int kKeyBytes = 32; // 256 bits

QByteArray newSecret()
{
    QByteArray secret(kKeyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(secret.data()),
                                         reinterpret_cast<quint32 *>(secret.data() + secret.size()));
    return secret;
}

bool keptInKeyStore()
{
    try {
        return local_data::PreferenceStore::instance()
            .boolValue(DatabaseKeyGate::keptInKeyStorePreference())
            .value_or(false);
    } catch (const std::exception &e) {
        qCWarning(lcDatabaseKey) << "the key store preference cannot be read:" << e.what();
        return false;
    }
}

void setKeptInKeyStore(bool kept)
{
    try {
        auto &store = local_data::PreferenceStore::instance();
        if (kept)
            store.setBool(DatabaseKeyGate::keptInKeyStorePreference(), true);
        else
            store.remove(DatabaseKeyGate::keptInKeyStorePreference());
        store.flush();
    } catch (const std::exception &e) {
        qCWarning(lcDatabaseKey) << "the key store preference cannot be written:" << e.what();
    }
}

QString problemOf(Status status)
{
    switch (status) {
    case Status::Locked:
        return u"locked"_s;
    case Status::NotFound:
        return u"missing"_s;
    default:
        return u"failed"_s;
    }
}

} // namespace

DatabaseKeyGate::DatabaseKeyGate(QObject *parent) : QObject(parent) {}

DatabaseKeyGate *DatabaseKeyGate::instance()
{
    static DatabaseKeyGate *gate = new DatabaseKeyGate;
    return gate;
}

DatabaseKeyGate *DatabaseKeyGate::create(QQmlEngine *, QJSEngine *)
{
    DatabaseKeyGate *gate = instance();
    QJSEngine::setObjectOwnership(gate, QJSEngine::CppOwnership);
    return gate;
}

QString DatabaseKeyGate::keyStoreService() { return QCoreApplication::applicationName(); }

QString DatabaseKeyGate::keyStoreEntry(const QString &filePath)
{
    return u"database "_s + QFileInfo(filePath).absoluteFilePath();
}

QString DatabaseKeyGate::keptInKeyStorePreference() { return u"databaseKeyInKeyStore"_s; }

QString DatabaseKeyGate::stateName() const
{
    switch (m_state) {
    case State::Unprepared:
        return u"unprepared"_s;
    case State::KeyStore:
        return u"keyStore"_s;
    case State::Setting:
        return u"setting"_s;
    case State::Unavailable:
        return u"unavailable"_s;
    }
    return {};
}

QCoro::Task<> DatabaseKeyGate::prepare()
{
    if (m_busy)
        co_return;
    setBusy(true);
    QPointer self(this);
    try {
        const QString path = local_data::AppDatabase::defaultFilePath();
        const QString service = keyStoreService();
        const QString entry = keyStoreEntry(path);
        const bool kept = keptInKeyStore();
        KeyStoreService *store = keyStore();

        KeyStoreService::Result read;
        if (store) {
            KeyStoreCall call([store, service, entry](KeyStoreService::Done done) {
                store->readSecret(service, entry, std::move(done));
            });
            read = co_await call;
            if (!self)
                co_return;
        } else {
            read.status = Status::Unavailable;
            read.reason = u"the host has no key store"_s;
        }

        if (read.status == Status::NotFound && !kept) {
            // The first start with a key store: a new key, kept there before
            // any file is keyed with it.
            const QByteArray secret = newSecret();
            KeyStoreCall call([store, service, entry, secret](KeyStoreService::Done done) {
                store->writeSecret(service, entry, secret, std::move(done));
            });
            KeyStoreService::Result written = co_await call;
            if (!self)
                co_return;
            if (written.status == Status::Ok) {
                qCInfo(lcDatabaseKey) << "a new database key was kept in the desktop's key store";
                read.status = Status::Ok;
                read.secret = secret;
            } else {
                read = std::move(written);
            }
        }

        if (read.status == Status::Ok && read.secret.size() != kKeyBytes) {
            read.status = Status::Failed;
            read.reason = u"the key store's entry is not a database key"_s;
        }

        if (read.status == Status::Ok) {
            co_await openWithStoreKey(read.secret);
            if (!self)
                co_return;
        } else if (kept) {
            becomeUnavailable(problemOf(read.status), read.reason);
        } else {
            useSetting(read.reason);
        }
    } catch (...) {
        if (!self)
            co_return;
        // Nothing was keyed: the earlier state (and its key) stays.
        qCWarning(lcDatabaseKey).noquote() << "the database key could not be prepared:"
                                           << exceptionText(std::current_exception());
        if (m_state == State::Unprepared)
            useSetting(u"the key could not be prepared"_s);
    }
    setBusy(false);
}

QCoro::Task<bool> DatabaseKeyGate::openWithStoreKey(QByteArray secret)
{
    QPointer self(this);
    // A database made before (with another key) goes, so the next one is keyed anew.
    AppBlocValues::closeAppDatabase();
    local_data::setDatabaseKey(QString::fromLatin1(secret.toHex()));
    // A file written before the key store kept the key is still under the setting.
    local_data::setPreviousDatabaseKey(local_data::settingDatabaseKey());
    try {
        co_await AppBlocValues::appDatabase().run<int>([](local_data::SqliteConnection &) { return 0; });
    } catch (const local_data::DatabaseError &e) {
        if (!self)
            co_return false;
        AppBlocValues::closeAppDatabase();
        becomeUnavailable(u"unreadable"_s, u"the database does not open with the key from the key store: "_s + e.message());
        co_return false;
    }
    if (!self)
        co_return false;
    setKeptInKeyStore(true);
    qCInfo(lcDatabaseKey) << "the database is keyed with the key in the desktop's key store";
    setState(State::KeyStore);
    co_return true;
}

void DatabaseKeyGate::useSetting(const QString &why)
{
    AppBlocValues::closeAppDatabase();
    local_data::setDatabaseKey({});
    local_data::setPreviousDatabaseKey({});
    qCWarning(lcDatabaseKey).noquote()
        << "sign-ins are stored without the desktop's key store, under the deployment's passphrase:" << why;
    setState(State::Setting);
}

void DatabaseKeyGate::becomeUnavailable(const QString &problem, const QString &why)
{
    qCWarning(lcDatabaseKey).noquote() << "the database key is not available from the desktop's key store:" << why;
    setState(State::Unavailable, problem);
}

void DatabaseKeyGate::retry()
{
    if (m_state != State::Unavailable || m_busy)
        return;
    runDetached(prepare(), u"retrying the database key"_s);
}

void DatabaseKeyGate::startWithNewStore()
{
    if (m_state != State::Unavailable || m_busy)
        return;
    runDetached(startAnew(), u"starting with a new store"_s);
}

QCoro::Task<> DatabaseKeyGate::startAnew()
{
    setBusy(true);
    AppBlocValues::closeAppDatabase();
    const QString path = local_data::AppDatabase::defaultFilePath();
    if (QFileInfo::exists(path)) {
        // Kept, never deleted: the key may come back and open it.
        const QString aside =
            path + u".unreadable-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
        if (!QFile::rename(path, aside)) {
            becomeUnavailable(u"moveFailed"_s, u"the database file could not be moved aside"_s);
            setBusy(false);
            co_return;
        }
        qCInfo(lcDatabaseKey).noquote() << "the unreadable database was moved aside to" << QFileInfo(aside).fileName();
    }
    setKeptInKeyStore(false);
    // prepare() refuses to start while busy.
    setBusy(false);
    co_await prepare();
}

void DatabaseKeyGate::setState(State state, const QString &problem)
{
    if (m_state == state && m_problem == problem)
        return;
    m_state = state;
    m_problem = problem;
    Q_EMIT stateChanged();
}

void DatabaseKeyGate::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void DatabaseKeyGate::setKeyStoreForTests(plugins::KeyStoreService *store)
{
    g_keyStoreOverride = store;
    g_keyStoreOverridden = true;
}

void DatabaseKeyGate::setKeyStoreTimeoutForTests(std::chrono::milliseconds timeout)
{
    g_keyStoreTimeout = timeout.count() > 0 ? timeout : std::chrono::milliseconds(30000);
}

void DatabaseKeyGate::resetForTests()
{
    local_data::setDatabaseKey({});
    local_data::setPreviousDatabaseKey({});
    g_keyStoreOverride = nullptr;
    g_keyStoreOverridden = false;
    instance()->setState(State::Unprepared);
    instance()->setBusy(false);
}

} // namespace orvane
