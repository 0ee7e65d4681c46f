/*
 * Reads and writes secrets through QtKeychain jobs that finish later. Each request first asks
 * whyUnavailable; a reason found there is queued to the caller by answerLater, and no job is made.
 * Otherwise startJob runs the job, and resultOf turns its outcome into the Result that done
 * receives. Nothing is kept between requests, so the session is examined afresh for each one.
 */
#include "plugins/key_store_plugin.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcKeyStore, "orvane.keystore")

namespace orvane::plugins {

namespace {

const QString kSecretService = u"org.freedesktop.secrets"_s;

// Why the session cannot offer a Secret Service, or empty when it can.
QString whyUnavailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const QString error = bus.lastError().message();
        return u"there is no session bus"_s + (error.isEmpty() ? QString() : u" ("_s + error + u")"_s);
    }
    QDBusConnectionInterface *names = bus.interface();
    // Without the bus's own interface neither of the name lists below can be asked for.
    if (!names)
        return u"the session bus does not answer"_s;
    if (names->isServiceRegistered(kSecretService))
        return {};
    // A service that is not running yet still counts as available when the bus can start it on
    // demand.
    const QDBusReply<QStringList> activatable = names->call(u"ListActivatableNames"_s);
    if (activatable.isValid() && activatable.value().contains(kSecretService))
        return {};
    return u"no Secret Service runs on the session bus"_s;
}

// The Secret Service answers a read from a locked collection as if the entry
// were absent; the default collection's Locked property tells the two apart.
bool defaultCollectionLocked()
{
    QDBusInterface collection(kSecretService, u"/org/freedesktop/secrets/aliases/default"_s,
                              u"org.freedesktop.Secret.Collection"_s, QDBusConnection::sessionBus());
    // An unreachable collection or an unreadable property counts as unlocked, so callers then keep
    // the status they would have given without this check.
    if (!collection.isValid())
        return false;
    const QVariant locked = collection.property("Locked");
    return locked.isValid() && locked.toBool();
}

// Must run while the job is alive, because it reads the error, its text and the secret from it. An
// entry reported missing or an unspecific error costs a further bus query for the lock state.
KeyStoreService::Result resultOf(QKeychain::Job *job)
{
    KeyStoreService::Result result;
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = KeyStoreService::Status::Ok;
        // A write job lands here too; its Ok result carries an empty secret.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            result.secret = read->binaryData();
        return result;
    case QKeychain::EntryNotFound:
        if (defaultCollectionLocked()) {
            result.status = KeyStoreService::Status::Locked;
            result.reason = u"the key store is locked"_s;
        } else {
            result.status = KeyStoreService::Status::NotFound;
            result.reason = u"the key store holds no such entry"_s;
        }
        return result;
    // A refused unlock reads as Locked, not Failed, so the caller can tell that the entry may
    // exist.
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        result.status = KeyStoreService::Status::Locked;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        result.status = KeyStoreService::Status::Unavailable;
        break;
    default:
        result.status = KeyStoreService::Status::Failed;
        break;
    }
    // Reached only by the cases that break, since the earlier ones return with a reason of their
    // own or, on success, none.
    result.reason = job->errorString();
    // A locked collection can also surface as an unspecific error. Only the status changes then;
    // the reason keeps QtKeychain's text. More specific errors stay Failed.
    if (result.status == KeyStoreService::Status::Failed && job->error() == QKeychain::OtherError
        && defaultCollectionLocked()) {
        result.status = KeyStoreService::Status::Locked;
    }
    return result;
}

void startJob(QKeychain::Job *job, KeyStoreService::Done done)
{
    // The job deletes itself after finished has been delivered, so the callers keep no pointer to
    // it, and resultOf still finds it alive.
    job->setAutoDelete(true);
    // Never QtKeychain's plain-text fallback: a secret the store cannot take stays unwritten.
    job->setInsecureFallback(false);
    // Connected before the start, so no outcome can be missed. The job is also the context object,
    // which ties the stored done to its lifetime.
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [done = std::move(done)](QKeychain::Job *finished) { done(resultOf(finished)); });
    job->start();
}

// Queues the answer so that done never runs inside the request itself; callers see the same order
// of events as with a real job.
void answerLater(KeyStoreService::Done done, KeyStoreService::Result result)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
}

} // namespace

void KeyStorePlugin::readSecret(const QString &service, const QString &key, Done done)
{
    if (const QString why = whyUnavailable(); !why.isEmpty()) {
        answerLater(std::move(done), {Status::Unavailable, {}, why});
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    startJob(job, std::move(done));
}

void KeyStorePlugin::writeSecret(const QString &service, const QString &key, const QByteArray &secret, Done done)
{
    if (const QString why = whyUnavailable(); !why.isEmpty()) {
        answerLater(std::move(done), {Status::Unavailable, {}, why});
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    // The secret is passed as raw bytes, matching binaryData on the reading side, so no text
    // conversion can alter it.
    job->setBinaryData(secret);
    startJob(job, std::move(done));
}

void registerKeyStorePlugin(engine::PluginRegistrar *registrar)
{
    registrar->publish(std::make_shared<KeyStorePlugin>());
}

} // namespace orvane::plugins
