#include "app/main/database_key_gate.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/exception_text.h"
#include "app/core/host_engine.h"
#include "app/core/private_files.h"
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
#include <optional>
#include <stdexcept>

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
    case State::KeyFile:
        return u"keyFile"_s;
    case State::Unavailable:
        return u"unavailable"_s;
    }
    return {};
}

QString DatabaseKeyGate::keyFilePath(const QString &filePath) { return QFileInfo(filePath).absoluteFilePath() + u".key"_s; }

namespace {

// The key file's key: absent when there is no file; throws when the file is
// there but holds no key.
std::optional<QByteArray> readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    private_files::restrictFile(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the key file cannot be read");
    const QByteArray secret = QByteArray::fromHex(file.read(4 * kKeyBytes).trimmed());
    if (secret.size() != kKeyBytes)
        throw std::runtime_error("the key file holds no database key");
    return secret;
}

// Writes a new key file, readable and writable by the user only from its
// first byte on; never replaces one.
bool writeKeyFile(const QString &path, const QByteArray &secret)
{
    if (!private_files::ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray text = secret.toHex() + '\n';
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace

QCoro::Task<KeyStoreService::Result> DatabaseKeyGate::callKeyStore(std::function<void(KeyStoreService::Done)> start)
{
    QPointer self(this);
    // An answer given at once clears this before anything is drawn; one that
    // waits (an unlock prompt) leaves the waiting screen up meanwhile.
    setWaiting(true);
    KeyStoreCall call(std::move(start));
    KeyStoreService::Result result = co_await call;
    if (self)
        setWaiting(false);
    co_return result;
}

QCoro::Task<> DatabaseKeyGate::prepare()
{
    if (m_busy)
        co_return;
    setBusy(true);
    QPointer self(this);
    try {
        // What earlier versions left readable by others becomes the user's alone.
        private_files::restrictProfile();
        const QString path = local_data::AppDatabase::defaultFilePath();
        const QString service = keyStoreService();
        const QString entry = keyStoreEntry(path);
        const bool kept = keptInKeyStore();
        KeyStoreService *store = keyStore();

        KeyStoreService::Result read;
        if (store) {
            // Named first: a capturing temporary inside the co_await
            // expression corrupts the frame under GCC 12.
            std::function<void(KeyStoreService::Done)> startRead = [store, service, entry](KeyStoreService::Done done) {
                store->readSecret(service, entry, std::move(done));
            };
            QCoro::Task<KeyStoreService::Result> reading = callKeyStore(std::move(startRead));
            read = co_await std::move(reading);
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
            std::function<void(KeyStoreService::Done)> startWrite =
                [store, service, entry, secret](KeyStoreService::Done done) {
                    store->writeSecret(service, entry, secret, std::move(done));
                };
            QCoro::Task<KeyStoreService::Result> writing = callKeyStore(std::move(startWrite));
            KeyStoreService::Result written = co_await std::move(writing);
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
            co_await openWith(read.secret, State::KeyStore);
            if (!self)
                co_return;
        } else if (kept) {
            becomeUnavailable(problemOf(read.status), read.reason);
        } else {
            co_await useKeyFile(read.reason);
            if (!self)
                co_return;
        }
    } catch (...) {
        if (!self)
            co_return;
        // Nothing was keyed: the earlier state (and its key) stays.
        qCWarning(lcDatabaseKey).noquote() << "the database key could not be prepared:"
                                           << exceptionText(std::current_exception());
        if (m_state == State::Unprepared)
            becomeUnavailable(u"failed"_s, u"the key could not be prepared"_s);
    }
    setWaiting(false);
    setBusy(false);
}

QCoro::Task<> DatabaseKeyGate::useKeyFile(QString why)
{
    QPointer self(this);
    qCWarning(lcDatabaseKey).noquote() << "sign-ins are stored without the desktop's key store, under a key file:"
                                       << why;
    const QString keyFile = keyFilePath(local_data::AppDatabase::defaultFilePath());
    std::optional<QByteArray> secret;
    try {
        secret = readKeyFile(keyFile);
    } catch (const std::exception &e) {
        becomeUnavailable(u"keyFileUnreadable"_s, QString::fromUtf8(e.what()));
        co_return;
    }
    if (!secret) {
        secret = newSecret();
        if (!writeKeyFile(keyFile, *secret)) {
            becomeUnavailable(u"failed"_s, u"the key file could not be written"_s);
            co_return;
        }
        qCInfo(lcDatabaseKey) << "a new database key was kept in a key file readable by the user only";
    }
    co_await openWith(*secret, State::KeyFile);
}

QCoro::Task<bool> DatabaseKeyGate::openWith(QByteArray secret, State target)
{
    QPointer self(this);
    const QString path = local_data::AppDatabase::defaultFilePath();
    const QString keyFile = keyFilePath(path);
    // A database made before (with another key) goes, so the next one is keyed anew.
    AppBlocValues::closeAppDatabase();
    // The key is random: SQLCipher takes it raw and derives nothing from it.
    local_data::setDatabaseKey(local_data::rawDatabaseKey(secret));
    // A file may still be under an earlier key: this one as earlier versions
    // gave it (its hex digits as a passphrase), the key file's (before the
    // key store could be used) in either form, or the deployment's old
    // passphrase. Such a file is re-keyed to the raw key once.
    QStringList previous{local_data::passphraseDatabaseKey(secret)};
    if (target == State::KeyStore) {
        try {
            if (const auto fileSecret = readKeyFile(keyFile)) {
                previous << local_data::rawDatabaseKey(*fileSecret)
                         << local_data::passphraseDatabaseKey(*fileSecret);
            }
        } catch (const std::exception &e) {
            qCWarning(lcDatabaseKey).noquote() << "the old key file is not used:" << e.what();
        }
    }
    if (const QString old = local_data::settingDatabaseKey(); !old.isEmpty())
        previous << old;
    local_data::setPreviousDatabaseKeys(previous);
    try {
        // The work and its arguments named first: temporaries inside the
        // co_await expression corrupt the frame under GCC 12.
        std::function<int(local_data::SqliteConnection &)> probe = [](local_data::SqliteConnection &) { return 0; };
        QCoro::Task<int> opening = AppBlocValues::appDatabase().run<int>(std::move(probe), QStringList());
        co_await std::move(opening);
    } catch (const local_data::DatabaseError &e) {
        if (!self)
            co_return false;
        AppBlocValues::closeAppDatabase();
        const bool store = target == State::KeyStore;
        becomeUnavailable(store ? u"unreadable"_s : u"keyFileUnreadable"_s,
                          (store ? u"the database does not open with the key from the key store: "_s
                                 : u"the database does not open with the key file's key: "_s)
                              + e.message());
        co_return false;
    }
    if (!self)
        co_return false;
    if (target == State::KeyStore) {
        setKeptInKeyStore(true);
        // The file is under the key store's key now: the key file has no use left.
        if (QFileInfo::exists(keyFile) && QFile::remove(keyFile))
            qCInfo(lcDatabaseKey) << "the key file was removed: the key store keeps the key";
        qCInfo(lcDatabaseKey) << "the database is keyed with the key in the desktop's key store";
    } else {
        qCInfo(lcDatabaseKey) << "the database is keyed with the key in the user's key file";
    }
    setState(target);
    co_return true;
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

void DatabaseKeyGate::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged();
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
    local_data::setPreviousDatabaseKeys({});
    g_keyStoreOverride = nullptr;
    g_keyStoreOverridden = false;
    instance()->setState(State::Unprepared);
    instance()->setBusy(false);
    instance()->setWaiting(false);
}

} // namespace orvane
