#pragma once

// The Assets object page's Qt Quick Tests: a fake Jira Cloud site on
// 127.0.0.1 made the current account, serving object 88 of workspace "ws-1"
// (its details, no references or issues) with 45 activities in pages of 20,
// and the comment endpoint, which accepts or refuses with two messages.

#include <QObject>
#include <QStringList>

#include <memory>

class QQmlEngine;

namespace orvane::fake {
class FakeJira;
}

namespace orvane::test {

class AssetsObjectFixtures : public QObject
{
    Q_OBJECT

public:
    static void install(QQmlEngine *engine);
    ~AssetsObjectFixtures() override;

    // Starts serving; `refuseComments`: the comment endpoint answers 400.
    Q_INVOKABLE void start(bool refuseComments = false);
    // The start indexes of the activity pages asked for, in order.
    Q_INVOKABLE QStringList activityStarts() const;
    Q_INVOKABLE int commentPosts() const;
    Q_INVOKABLE void clearRequests();
    // The object's JSON text as the objects list hands it on.
    Q_INVOKABLE QString objectJson() const;
    Q_INVOKABLE QString pngPath(const QString &name) const;

private:
    AssetsObjectFixtures();
    std::unique_ptr<fake::FakeJira> m_jira;
};

} // namespace orvane::test
