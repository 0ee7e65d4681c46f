/*
 * Runs a D-Bus session bus and a gnome-keyring-daemon of its own under a private home directory,
 * so that tests can use the Secret Service apart from the user's keyring. start() launches the
 * bus, reads its address and exports it to this process, then starts the keyring on it.
 * environment() hands the same directories and address to each child process. Locking and
 * unlocking go over D-Bus from this process, while secretTool() and lookup() run the command-line
 * client. Methods that return false for a failure leave the reason in m_error.
 */
#include "tests/support/private_keyring.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Secret Service's secret: (session, parameters, value, content type).
struct ServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// The order of the fields is the wire format: it gives the D-Bus structure its signature,
// (oayays), and the reading operator must take them in the same order.
QDBusArgument &operator<<(QDBusArgument &out, const ServiceSecret &s)
{
    out.beginStructure();
    out << s.session << s.parameters << s.value << s.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, ServiceSecret &s)
{
    in.beginStructure();
    in >> s.session >> s.parameters >> s.value >> s.contentType;
    in.endStructure();
    return in;
}

} // namespace

// Stands outside the namespaces because the macro specialises a template of Qt's global namespace.
// QVariant::fromValue in unlock() relies on it.
Q_DECLARE_METATYPE(ServiceSecret)

namespace orvane::test {

namespace {

// Milliseconds allowed for each wait separately, so a start() that runs through several of them
// can take longer than this in total.
constexpr int kStartMs = 15000;

const QString kCollection = u"/org/freedesktop/secrets/collection/login"_s;

} // namespace

// Returns the first program not found on the PATH, or an empty string when all three are there.
QString PrivateKeyring::missingProgram()
{
    for (const QString &program : {u"dbus-daemon"_s, u"gnome-keyring-daemon"_s, u"secret-tool"_s}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return {};
}

PrivateKeyring::PrivateKeyring()
{
    QDir(m_home.path()).mkpath(u"data"_s);
    QDir(m_home.path()).mkpath(u"runtime"_s);
    // The XDG base directory rules want the runtime directory open to its owner only.
    QFile::setPermissions(m_home.path() + u"/runtime"_s,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

PrivateKeyring::~PrivateKeyring() { stop(); }

// The result depends on when it is called. Until the bus has given its address, the variable is
// removed instead, so that a child cannot reach the bus of the surrounding desktop session.
QProcessEnvironment PrivateKeyring::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_home.path());
    env.insert(u"XDG_DATA_HOME"_s, m_home.path() + u"/data"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, m_home.path() + u"/runtime"_s);
    env.remove(u"DISPLAY"_s); // no prompt window: a locked keyring stays locked
    if (!m_address.isEmpty())
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    else
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    return env;
}

bool PrivateKeyring::start()
{
    if (const QString missing = missingProgram(); !missing.isEmpty()) {
        m_error = missing + u" is not installed"_s;
        return false;
    }
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessEnvironment(environment());
    m_bus->start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
    QDeadlineTimer deadline(kStartMs);
    // Waits in slices of 200 ms until a whole line has arrived, and gives up early if the daemon
    // exits. Without a line the address stays empty, which is the failure tested below.
    while (!m_bus->canReadLine() && !deadline.hasExpired() && m_bus->state() != QProcess::NotRunning)
        m_bus->waitForReadyRead(200);
    m_address = QString::fromUtf8(m_bus->readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = u"dbus-daemon gave no address: "_s + QString::fromUtf8(m_bus->readAllStandardError());
        return false;
    }
    // Before anything in this process connects to a session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return startKeyring(true);
}

// Needs the bus to be running and its address exported, because both the daemon and the wait for
// its service connect there. With unlocked false the daemon gets no password and its input is
// closed at once.
bool PrivateKeyring::startKeyring(bool unlocked)
{
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(environment());
    m_keyring->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{u"--foreground"_s, u"--components=secrets"_s};
    if (unlocked)
        args << u"--unlock"_s;
    m_keyring->start(u"gnome-keyring-daemon"_s, args);
    if (!m_keyring->waitForStarted(kStartMs)) {
        m_error = u"gnome-keyring-daemon did not start"_s;
        return false;
    }
    // --unlock reads the login keyring's password from standard input.
    if (unlocked)
        m_keyring->write(kPassword);
    // The end of input tells the daemon that the password is complete; data already written is
    // still delivered first.
    m_keyring->closeWriteChannel();
    // A started process is not yet a usable service, so success waits until the name appears on
    // the bus.
    if (!waitForSecretService(true)) {
        m_error = u"gnome-keyring-daemon did not offer the Secret Service"_s;
        return false;
    }
    return true;
}

// Polls until the service name's presence on the bus equals the argument: true waits for it to
// appear, false for it to go. A missing bus connection counts as neither, so the wait then runs to
// its deadline.
bool PrivateKeyring::waitForSecretService(bool registered)
{
    QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()
            && bus.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s).value() == registered) {
            return true;
        }
        // Keeps this process's event loop running between polls, which a plain sleep would not.
        QTest::qWait(50);
    }
    return false;
}

bool PrivateKeyring::restartKeyring(bool unlocked)
{
    stopKeyring();
    // The old name must be gone first; otherwise the wait in startKeyring() could be satisfied by
    // the daemon that is just leaving.
    if (!waitForSecretService(false)) {
        m_error = u"the Secret Service stayed on the bus"_s;
        return false;
    }
    return startKeyring(unlocked);
}

bool PrivateKeyring::lock()
{
    QDBusInterface service(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                           u"org.freedesktop.Secret.Service"_s, QDBusConnection::sessionBus());
    const QDBusMessage reply =
        service.call(u"Lock"_s, QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kCollection)}));
    if (reply.type() == QDBusMessage::ErrorMessage)
        m_error = reply.errorMessage();
    return reply.type() != QDBusMessage::ErrorMessage;
}

bool PrivateKeyring::unlock()
{
    // QtDBus can marshal the structure only after its operators are registered; repeating the
    // registration on later calls does no harm.
    qDBusRegisterMetaType<ServiceSecret>();
    QDBusInterface service(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                           u"org.freedesktop.Secret.Service"_s, QDBusConnection::sessionBus());
    // A plain session carries the password as it is (the bus is private).
    const QDBusMessage opened = service.call(u"OpenSession"_s, u"plain"_s, QVariant::fromValue(QDBusVariant(QString())));
    if (opened.type() == QDBusMessage::ErrorMessage || opened.arguments().size() < 2) {
        m_error = opened.errorMessage();
        return false;
    }
    // OpenSession returns the algorithm's output first and the session's path second, hence index
    // 1. The parameters stay empty because a plain session has no cipher to set up.
    const ServiceSecret secret{opened.arguments().at(1).value<QDBusObjectPath>(), {}, QByteArray(kPassword),
                               u"text/plain"_s};
    // gnome-keyring's own way to unlock without a prompt.
    QDBusInterface internal(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                            u"org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"_s,
                            QDBusConnection::sessionBus());
    const QDBusMessage reply = internal.call(u"UnlockWithMasterPassword"_s,
                                             QVariant::fromValue(QDBusObjectPath(kCollection)),
                                             QVariant::fromValue(secret));
    if (reply.type() == QDBusMessage::ErrorMessage)
        m_error = reply.errorMessage();
    return reply.type() != QDBusMessage::ErrorMessage;
}

// Asks the daemon to end and kills it if it is still running after five seconds. Does nothing when
// no keyring is held, so restartKeyring(), stop() and the destructor can call it freely.
void PrivateKeyring::stopKeyring()
{
    if (!m_keyring)
        return;
    m_keyring->terminate();
    if (!m_keyring->waitForFinished(5000)) {
        m_keyring->kill();
        m_keyring->waitForFinished(5000);
    }
    m_keyring.reset();
}

void PrivateKeyring::stop()
{
    // The keyring goes before the bus, as it is a client of that bus.
    stopKeyring();
    if (m_bus) {
        m_bus->terminate();
        if (!m_bus->waitForFinished(5000)) {
            m_bus->kill();
            m_bus->waitForFinished(5000);
        }
        m_bus.reset();
    }
}

// Returns standard output followed by standard error, so a caller sees the tool's complaint as
// well as its result. The exit code is not reported.
QString PrivateKeyring::secretTool(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(u"secret-tool"_s, arguments);
    tool.closeWriteChannel();
    tool.waitForFinished(kStartMs);
    return QString::fromUtf8(tool.readAllStandardOutput()) + QString::fromUtf8(tool.readAllStandardError());
}

// Finds the secret by its "server" and "user" attributes, so it must have been stored under those
// names. Only standard output is returned, and trimming also strips whitespace at either end of
// the secret itself.
QByteArray PrivateKeyring::lookup(const QString &service, const QString &key) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(u"secret-tool"_s, {u"lookup"_s, u"server"_s, service, u"user"_s, key});
    tool.closeWriteChannel();
    tool.waitForFinished(kStartMs);
    return tool.readAllStandardOutput().trimmed();
}

} // namespace orvane::test
