/*
 * Draws a few PNG pictures into a temporary folder and serves them from a fake site, beside a
 * canned mention search whose avatar links lead back to that site. The constructor sets all of
 * this up once, but leaves the current account alone, so a test calls signIn before it needs one.
 * requests and clearRequests let it check what the editor fetched.
 */
#include "tests/qml/editor_fixtures.h"

#include "app/network/app_service/active_account.h"
#include "tests/fake_jira/fake_jira.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

QByteArray picture(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    // The white cross scales with the picture: the integer division gives a pen 3 wide at size 32
    // and 16 wide at size 160.
    painter.setPen(QPen(Qt::white, size / 10));
    painter.drawLine(0, 0, size, size);
    painter.drawLine(0, size, size, 0);
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

EditorFixtures::EditorFixtures()
{
    // Finished before the static fixture that is being constructed, and therefore destroyed after
    // it: the site stops before its picture files are removed.
    static QTemporaryDir folder;
    m_folder = folder.path();
    const QList<std::tuple<QString, QColor, int>> pictures{
        {u"a1.png"_s, QColor(u"#2196F3"_s), 32}, {u"a2.png"_s, QColor(u"#4CAF50"_s), 32},
        {u"chart.png"_s, QColor(u"#FF9800"_s), 160}};
    for (const auto &[name, colour, size] : pictures) {
        QFile f(QDir(m_folder).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(picture(colour, size));
    }
    m_jira = std::make_unique<fake::FakeJira>();
    const QString base = m_jira->httpUrl();
    // The site must already run, because its address with the port goes into the avatar links. One
    // arg call replaces both %1 markers.
    const QByteArray users = QStringLiteral(R"([
        {"accountId": "5b10a2844c20165700ede21g", "name": "mia", "displayName": "Mia Krüger",
         "emailAddress": "mia@example.com", "avatarUrls": {"32x32": "%1/avatars/a1.png"}},
        {"accountId": "5b10a2844c20165700ede22h", "name": "moe", "displayName": "Moe Szyslak",
         "emailAddress": "moe@example.com", "avatarUrls": {"32x32": "%1/avatars/a2.png"}}])").arg(base).toUtf8();
    QList<fake::Route> routes{fake::Route::json("GET", "/rest/internal/2/user/mention/search", 200, users)};
    for (const auto &[name, colour, size] : pictures) {
        Q_UNUSED(colour);
        Q_UNUSED(size);
        fake::Route r;
        // chart.png is served as /pictures/chart.png, the other two under /avatars/.
        r.path = (name == u"chart.png"_s ? u"/pictures/"_s : u"/avatars/"_s) + name;
        r.headers = {{u"Content-Type"_s, u"image/png"_s}};
        r.bodyFile = QDir(m_folder).filePath(name);
        routes.append(r);
    }
    m_jira->setRoutes(routes);
}

EditorFixtures::~EditorFixtures() = default;

void EditorFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    // Lives to the end of the process; its destructor stops the fake site.
    static std::unique_ptr<EditorFixtures> fixtures(new EditorFixtures());
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "EditorFixtures", fixtures.get());
}

void EditorFixtures::signIn()
{
    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.isCloud = true;
    account.accountId = u"5b10ac8d82e05b22cc7d4ef5"_s;
    // No method here puts the previous account back.
    network::CurrentAccount::set(account);
}

QString EditorFixtures::siteUrl(const QString &path) const
{
    return m_jira->httpUrl() + path;
}

QStringList EditorFixtures::requests() const
{
    QStringList out;
    // The question mark is added only when there is a query, so a plain request reads as its bare
    // path.
    for (const auto &r : m_jira->requests())
        out << r.path + (r.query.isEmpty() ? QString() : u"?"_s + r.query);
    return out;
}

void EditorFixtures::clearRequests()
{
    m_jira->clearRequests();
}

QString EditorFixtures::pngBase64() const
{
    // Bare Base64 without a data: prefix, drawn anew at each call.
    return QString::fromLatin1(picture(QColor(u"#9C27B0"_s), 120).toBase64());
}

QString EditorFixtures::pngPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

} // namespace orvane::test
