#pragma once

// The rich-text editor's Qt Quick Test: a fake Jira site with a mention
// search, user avatars and a picture, and a Cloud account signed in to it.

#include <QObject>
#include <QStringList>

#include <memory>

class QQmlEngine;

namespace orvane::fake {
class FakeJira;
}

namespace orvane::test {

class EditorFixtures : public QObject
{
    Q_OBJECT

public:
    static void install(QQmlEngine *engine);
    ~EditorFixtures() override;

    // Makes the Cloud account on the fake site current.
    Q_INVOKABLE void signIn();
    // An address on the fake site.
    Q_INVOKABLE QString siteUrl(const QString &path) const;
    // "path?query" of every request the site received, in order.
    Q_INVOKABLE QStringList requests() const;
    Q_INVOKABLE void clearRequests();
    // A small PNG as Base64.
    Q_INVOKABLE QString pngBase64() const;
    // Where a test may save a picture; empty unless ORVANE_PNG_DIR is set.
    Q_INVOKABLE QString pngPath(const QString &name) const;

private:
    EditorFixtures();
    std::unique_ptr<fake::FakeJira> m_jira;
    QString m_folder;
};

} // namespace orvane::test
