#pragma once

// The demo Jira sites of the end-to-end tests and of scripts/demo: the fake
// Jira server (tests/fake_jira) answering from the route sets in
// tests/e2e/demo_site/. Two shapes: Data Center (REST version 2, user names,
// version 9.12.2) reached at 127.0.0.1, and Cloud (REST version 3, account
// ids, "x-aaccountid") reached at localhost, so that a profile whose Cloud
// domain suffix is "localhost" tells them apart. Pictures the issues embed are
// served by a second origin.
//
// Bodies name their own site as {{site}} and the picture origin as
// {{pictures}}; both are filled in when a site starts, since its port is only
// known then.

#include "app/bloc/app_bloc.h"
#include "tests/e2e/support/printers.h"
#include "tests/fake_jira/fake_jira.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace orvane::e2e {

enum class DemoShape { DataCenter, Cloud };
inline void PrintTo(DemoShape shape, std::ostream *out) { *out << (shape == DemoShape::Cloud ? "Cloud" : "DataCenter"); }
// The name of a test's instance for each shape (".../Cloud", ".../DataCenter").
inline std::string shapeName(const ::testing::TestParamInfo<DemoShape> &info)
{
    return info.param == DemoShape::Cloud ? "Cloud" : "DataCenter";
}

// The folder holding the route sets, the bodies and credentials.json.
QString demoSiteFolder();

// What a person signs in with, from credentials.json.
struct DemoCredentials {
    QString dataCenterUser;
    QString dataCenterPassword;
    QString dataCenterToken; // a personal access token
    QString cloudEmail;
    QString cloudApiToken;
};
DemoCredentials demoCredentials();

// Serves the pictures the issues of both shapes embed.
class PictureOrigin
{
public:
    PictureOrigin();
    QString url() const { return m_jira.httpUrl(); }
    fake::FakeJira &jira() { return m_jira; }

private:
    fake::FakeJira m_jira;
};

// The switch file of a running demo: a person writes switches into it (failuresFrom's form) and the demo
// reads it again whenever its text changed, so switches are set and cleared without a restart.
class FailureSwitchFile
{
public:
    explicit FailureSwitchFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }
    // Writes `text` as the file's switches, under a comment that says how to use it.
    void write(const QString &text) const;
    // Whether the file's text differs from the last read; then `switches` holds what it names now and
    // `text` its switches on one line. Throws on a malformed switch (the text counts as read).
    bool changed(QList<fake::Route> &switches, QString &text);

private:
    QString m_path;
    std::optional<QByteArray> m_last;
};

class DemoSite
{
public:
    DemoSite(DemoShape shape, const PictureOrigin &pictures);

    DemoShape shape() const { return m_shape; }
    // "http://127.0.0.1:PORT" (Data Center) or "http://localhost:PORT" (Cloud).
    QString url() const;
    // The host part of url(): what the Cloud domain suffix must name.
    QString host() const;
    fake::FakeJira &jira() { return *m_jira; }
    const fake::FakeJira &jira() const { return *m_jira; }

    // The routes the site answers with (the placeholders filled in); a test
    // may add its own in front with jira().setRoutes(...).
    const QList<fake::Route> &routes() const { return m_routes; }

    // Error switches: from now on the named call (method, or "*" for any, and path) refuses with
    // `status` and Jira's error body naming `message`, never answers (the client's time-out ends it), or
    // has its connection dropped. A path with a query ("/rest/api/2/issue/DEMO-1?expand=changelog")
    // names the calls carrying each of those parameters with that value (others may be there too);
    // without one, every query. They answer ahead of the site's routes and its state, until
    // clearFailures().
    void refuse(const QString &method, const QString &path, int status, const QString &message);
    void neverAnswer(const QString &method, const QString &path);
    void dropConnection(const QString &method, const QString &path);
    // The site takes the write and keeps it, then closes the connection before its answer.
    void storeThenDrop(const QString &method, const QString &path);
    // The site takes the write and keeps it at once, and its answer comes `seconds` later.
    void storeThenWait(const QString &method, const QString &path, int seconds);
    void clearFailures();
    // The switches a text names, one per ";" or line (from "#" on a line is a comment):
    // "METHOD PATH[?QUERY]=STATUS[:message]", "...=timeout", "...=drop", "...=storeThenDrop" or
    // "...=storeThenWait[:SECONDS]" (the write kept at once, its answer SECONDS, else 30, later), and what a
    // proxy or a server that is not Jira answers: "...=busy[:SECONDS]" (429 with a Retry-After naming the
    // moment SECONDS, else an hour, after the switch is read), "...=gatewayTimeout" (504 with a gateway's
    // own page), "...=noVersion" (a server information naming no version) and "...=redirect:URL" (302 to
    // URL; an origin alone keeps the call's path). scripts/demo reads them from ORVANE_DEMO_FAIL and its
    // switch file. Throws on a malformed entry.
    static QList<fake::Route> failuresFrom(const QString &text);
    void addFailures(const QList<fake::Route> &failures);
    // The switches in force from now on are exactly these.
    void setFailures(const QList<fake::Route> &failures);

    // What the site holds at its start: its projects' keys and the keys of the issues its search lists.
    QStringList projectKeys() const;
    QStringList issueKeys() const;

    // The account a sign-in with the demo credentials stores: the values
    // GenerateTokenBloc hands to AppBloc (personal access token on Data
    // Center, e-mail address and API token on Cloud).
    NewAccountValues signedInAccount() const;
    // The Authorization header that account sends.
    QString authorization() const;
    // What the site answers a GET of `path` signed with the demo credentials,
    // as JSON (empty when no answer came within ten seconds).
    QJsonDocument read(const QString &path) const;
    // POSTs a JSON body as the demo user (a journey's setup: what another
    // client did on the site); the answer's body.
    QJsonDocument post(const QString &path, const QByteArray &body) const;

    // The route set of a shape, bodies read and placeholders filled in.
    static QList<fake::Route> loadRoutes(DemoShape shape, const QString &siteUrl, const QString &picturesUrl);

private:
    static fake::FakeJiraOptions stateOptions(DemoShape shape);

    static fake::Route failure(const QString &method, const QString &path);

    DemoShape m_shape;
    std::unique_ptr<fake::FakeJira> m_jira;
    QList<fake::Route> m_routes;
    QList<fake::Route> m_failures;
};

} // namespace orvane::e2e
