#pragma once

// Where the local database's key comes from, decided once at start-up before
// anything opens the database:
//  - the desktop's key store (KeyStore): a random 256-bit key kept there under
//    this database file's name, made at the first start; a file still keyed
//    with the key file's key or the deployment's old passphrase is re-keyed
//    to it when it opens, and the key file goes;
//  - a key file beside the database (KeyFile), readable by the user only,
//    where the session offers no key store and the key has never been kept
//    there: a random 256-bit key made at the first start; a file still keyed
//    with the deployment's old passphrase is re-keyed to it. The accounts
//    page says that sign-ins are stored without the key store;
//  - none (Unavailable): the key store held the key and cannot give it now
//    (locked, gone, refused, no answer within 30 s, or its key does not open
//    the file). Nothing opens
//    the database until Retry brings the key, or "Start with a new store"
//    moves the file aside (it is kept) and starts an empty one.
// Why a key store could not be used goes to the log; no key ever does.

#include "plugins/key_store_service.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class DatabaseKeyGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // "unprepared", "keyStore", "keyFile" or "unavailable".
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    // True while the start-up waits for the key store to answer (it may be
    // asking the user to unlock it).
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    // True while the accounts page is to say that sign-ins are stored without the key store.
    Q_PROPERTY(bool withoutKeyStore READ withoutKeyStore NOTIFY stateChanged)
    // Why the key is unavailable: "locked", "missing", "unreadable",
    // "keyFileUnreadable", "moveFailed" or "failed".
    Q_PROPERTY(QString problem READ problem NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class State { Unprepared, KeyStore, KeyFile, Unavailable };

    static DatabaseKeyGate *instance();
    static DatabaseKeyGate *create(QQmlEngine *, QJSEngine *);

    // The key store's service name for this application's entries.
    static QString keyStoreService();
    // The entry that holds the key of the database file at `filePath`.
    static QString keyStoreEntry(const QString &filePath);
    // The preference that records that the key lives in the key store.
    static QString keptInKeyStorePreference();
    // The key file of the database file at `filePath` (used without a key store).
    static QString keyFilePath(const QString &filePath);

    State state() const { return m_state; }
    QString stateName() const;
    bool withoutKeyStore() const { return m_state == State::KeyFile; }
    bool waiting() const { return m_waiting; }
    QString problem() const { return m_problem; }
    bool busy() const { return m_busy; }

    // Takes the key (see above) and settles the state. Never throws.
    QCoro::Task<> prepare();

    // From the key-store screen.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void startWithNewStore();

    // The key store asked (the host's plug-in unless set); null: none.
    static void setKeyStoreForTests(plugins::KeyStoreService *store);
    // How long a key store call may take (30 s; zero restores it).
    static void setKeyStoreTimeoutForTests(std::chrono::milliseconds timeout);
    // Back to Unprepared with no key configured.
    static void resetForTests();

Q_SIGNALS:
    void stateChanged();
    void busyChanged();
    void waitingChanged();

private:
    explicit DatabaseKeyGate(QObject *parent = nullptr);
    QCoro::Task<> startAnew();
    // Keys the database with `secret` and opens it (re-keying a file under
    // one of the earlier keys), then settles in `target`; false (and
    // Unavailable) when the file does not open.
    QCoro::Task<bool> openWith(QByteArray secret, State target);
    // Without the key store: the key file's key, made at the first start.
    QCoro::Task<> useKeyFile(QString why);
    QCoro::Task<plugins::KeyStoreService::Result> callKeyStore(std::function<void(plugins::KeyStoreService::Done)> start);
    void becomeUnavailable(const QString &problem, const QString &why);
    void setState(State state, const QString &problem = {});
    void setBusy(bool busy);
    void setWaiting(bool waiting);

    State m_state = State::Unprepared;
    QString m_problem;
    bool m_busy = false;
    bool m_waiting = false;
};

} // namespace orvane
