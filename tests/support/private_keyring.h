#pragma once

// A desktop key store of the test's own: a private D-Bus session bus with
// gnome-keyring-daemon's Secret Service on it, its keyring in a temporary
// folder and unlocked with a known password. The user's own session is never
// reached: the bus address this process uses is the private one, set before
// anything connects. Skip the test when available() is false.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

class PrivateKeyring
{
public:
    static constexpr const char *kPassword = "orvane-test-keyring";

    // The programs the key store needs, or the first one missing.
    static QString missingProgram();

    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    // Starts the bus and an unlocked keyring; false (with error()) when they did not come up.
    bool start();
    const QString &error() const { return m_error; }
    const QString &busAddress() const { return m_address; }

    // Restarts the keyring daemon over the same keyring file: unlocked with
    // the password, or locked (as after a login without it).
    bool restartKeyring(bool unlocked);
    // Locks the login keyring, or unlocks it with the password, as the
    // desktop does, while the daemon runs on.
    bool lock();
    bool unlock();
    void stop();

    // Runs secret-tool against the private bus; its output (both channels).
    QString secretTool(const QStringList &arguments) const;
    // The secret of the entry (as QtKeychain keeps it: base64 text), through secret-tool.
    QByteArray lookup(const QString &service, const QString &key) const;
    // The environment of a program that is to use this key store.
    QProcessEnvironment environment() const;

private:
    bool startKeyring(bool unlocked);
    void stopKeyring();
    bool waitForSecretService(bool registered);

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    QString m_address;
    QString m_error;
};

} // namespace orvane::test
