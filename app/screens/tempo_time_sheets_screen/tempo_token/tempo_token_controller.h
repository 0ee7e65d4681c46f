#pragma once

// The C++ side of the Tempo Cloud token page: the entered token, the check
// against Tempo Cloud and the storing of an accepted token in the current
// account's row. The token is a secret: it reaches no log line, and the
// page shows it masked.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::tempo {

class TempoTokenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY changed)
    Q_PROPERTY(bool hasToken READ hasToken NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit TempoTokenController(QObject *parent = nullptr) : QObject(parent) {}

    QString token() const { return m_token; }
    void setToken(const QString &token);
    bool hasToken() const { return !m_token.isEmpty(); }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void clearToken() { setToken(QString()); }
    // Checks the entered token with Tempo; an accepted one is stored and
    // `saved` follows. Nothing happens without a token or while a check runs.
    Q_INVOKABLE void save();

    // Tempo's API-integration page on the account's Cloud custom domain when
    // it has one, else on its base URL.
    Q_INVOKABLE QString generateTokenUrl() const;

Q_SIGNALS:
    void changed();
    // The token was accepted and stored: the token pages close.
    void saved();

private:
    QCoro::Task<> runCheck(QString token);

    QString m_token;
    bool m_busy = false;
};

} // namespace orvane::tempo
