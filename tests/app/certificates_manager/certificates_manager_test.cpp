// The client-certificate store over a real database: links (a move, no
// duplicate, "[]", an absent URL), the normalised look-up, records and their
// private copies, and the TLS connections it builds against fake sites that
// ask for a client certificate: the linked origin alone receives it, an
// account switch presents the new account's certificate, a deleted one is
// presented no more.

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslConfiguration>

namespace certificates_manager_test {

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using network::ApiService;

namespace {

void openssl(const QStringList &args)
{
    QProcess p;
    p.start(u"openssl"_s, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + p.readAllStandardError().toStdString());
}

// The fake sites' CA, and PKCS#12 files of client certificates it signed.
struct CertificateFiles {
    fake::TestCertificates ca;

    // A client certificate "name" as a .p12 (the legacy RC2/3DES form when asked).
    QString p12(const QString &name, const QString &password, bool legacy = false) const
    {
        const QString d = QFileInfo(ca.path(u"ca.pem"_s)).absolutePath();
        const QString base = d + u"/"_s + name;
        if (!QFile::exists(base + u".pem"_s)) {
            openssl({u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, base + u".key"_s, u"-out"_s,
                     base + u".csr"_s, u"-subj"_s, u"/CN="_s + name});
            openssl({u"x509"_s, u"-req"_s, u"-in"_s, base + u".csr"_s, u"-CA"_s, ca.path(u"ca.pem"_s), u"-CAkey"_s,
                     ca.path(u"ca.key"_s), u"-CAcreateserial"_s, u"-out"_s, base + u".pem"_s, u"-days"_s, u"2"_s,
                     u"-extfile"_s, ca.path(u"client.ext"_s)});
        }
        const QString out = base + (legacy ? u"-legacy.p12"_s : u".p12"_s);
        QStringList args{u"pkcs12"_s, u"-export"_s, u"-in"_s, base + u".pem"_s, u"-inkey"_s, base + u".key"_s,
                         u"-out"_s, out, u"-passout"_s, u"pass:"_s + password};
        if (legacy)
            args << u"-legacy"_s;
        openssl(args);
        return out;
    }
};

ClientCertificate certificatesManagerRecord(const QString &tag, const QString &path = {}, const QString &password = {})
{
    ClientCertificate c;
    c.tag = tag;
    c.path = path;
    c.password = password;
    c.baseUrlsEncoded = QString();
    return c;
}

User account(const QString &baseUrl, const QString &name)
{
    User u;
    u.baseUrl = baseUrl;
    u.username = name;
    u.authentication = u"Basic "_s + name;
    u.authenticationType = u"Basic"_s;
    return u;
}

class CertificatesManagerTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        AppBlocValues::resetForTests();
        database = openTestDatabase();
        AppBlocValues::setAppDatabaseForTests(database.get());
        CertificatesManager::registerInstance();
        manager = CertificatesManager::registered();
    }
    void TearDown() override
    {
        ServiceLocator::instance().unregister<CertificatesManager>();
        manager.reset();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        database.reset();
        RestTest::TearDown();
    }

    ClientCertificate add(ClientCertificate c) { return runTask(manager->addCertificate(std::move(c)), kDbWait); }
    ClientCertificate stored(qint64 id)
    {
        for (const auto &c : runTask(database->getAllCertificates(), kDbWait))
            if (c.id == id)
                return c;
        throw std::runtime_error("no such record");
    }

    static constexpr std::chrono::seconds kDbWait{20};
    std::unique_ptr<local_data::AppDatabase> database;
    std::shared_ptr<CertificatesManager> manager;
};

TEST_F(CertificatesManagerTest, LinksMoveBetweenCertificatesAndAreStoredAsNormalisedJsonLists)
{
    const ClientCertificate a = add(certificatesManagerRecord(u"a"_s));
    const ClientCertificate b = add(certificatesManagerRecord(u"b"_s));
    EXPECT_EQ(stored(*a.id).baseUrlsEncoded, QString()); // a new record links nothing

    struct Step {
        const char *what;
        bool link;
        ClientCertificate certificate;
        QString url;
        QString expectA;
        QString expectB;
    };
    const QList<Step> steps{
        {"link", true, a, u"HTTPS://Jira.Example.com:443/"_s, uR"(["https://jira.example.com"])"_s, QString()},
        {"again, another spelling: no duplicate", true, a, u"jira.example.com"_s, uR"(["https://jira.example.com"])"_s,
         QString()},
        {"a second site", true, a, u"http://dc.example:8080/jira/"_s,
         uR"(["https://jira.example.com","http://dc.example:8080/jira"])"_s, QString()},
        {"moved to b", true, b, u"https://jira.example.com"_s, uR"(["http://dc.example:8080/jira"])"_s,
         uR"(["https://jira.example.com"])"_s},
        {"an absent URL", false, a, u"https://nowhere.example"_s, uR"(["http://dc.example:8080/jira"])"_s,
         uR"(["https://jira.example.com"])"_s},
        {"the last URL", false, b, u"https://jira.example.com/"_s, uR"(["http://dc.example:8080/jira"])"_s, u"[]"_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.link)
            runTask(manager->linkCertificate(s.url, s.certificate), kDbWait);
        else
            runTask(manager->unLinkCertificate(s.url, s.certificate), kDbWait);
        EXPECT_EQ(stored(*a.id).baseUrlsEncoded.value_or(u"<null>"_s), s.expectA);
        EXPECT_EQ(stored(*b.id).baseUrlsEncoded.value_or(u"<null>"_s), s.expectB);
        // The loaded list follows the table.
        runTask(manager->init(), kDbWait);
    }
}

TEST_F(CertificatesManagerTest, LookUpNormalisesTheUrl)
{
    ClientCertificate c = add(certificatesManagerRecord(u"site"_s));
    runTask(manager->linkCertificate(u"https://jira.example.com"_s, c), kDbWait);
    runTask(manager->linkCertificate(u"http://dc.example:8080/jira"_s, c), kDbWait);
    // A record written before links were normalised still matches.
    ClientCertificate old = add(certificatesManagerRecord(u"old"_s));
    ClientCertificate::Changes legacy;
    legacy.baseUrlsEncoded = uR"(["https://Legacy.Example/"])"_s;
    runTask(manager->editCertificate(old.copyWith(legacy)), kDbWait);

    const QList<std::pair<QString, std::optional<QString>>> cases{
        {u"https://jira.example.com"_s, u"site"_s},
        {u"jira.example.com"_s, u"site"_s},               // no scheme: https
        {u"https://JIRA.example.com:443/"_s, u"site"_s},   // case, default port, slash
        {u"http://jira.example.com"_s, std::nullopt},      // another scheme is another origin
        {u"https://jira.example.com:8443"_s, std::nullopt},
        {u"https://jira.example.com.evil.test"_s, std::nullopt},
        {u"http://dc.example:8080/jira/"_s, u"site"_s},
        {u"http://dc.example:8080"_s, std::nullopt},       // the path is part of the site
        {u"https://legacy.example"_s, u"old"_s},
        {QString(), std::nullopt},
    };
    for (const auto &[url, tag] : cases) {
        SCOPED_TRACE(url.toStdString());
        const auto found = manager->getCertificateFromUrl(url);
        EXPECT_EQ(found ? found->tag : std::nullopt, tag);
    }
    EXPECT_FALSE(manager->getCertificateFromUrl(std::nullopt));
    // No current account: nothing selected, a plain connection.
    EXPECT_FALSE(manager->getSelectedCertificate());
    EXPECT_TRUE(manager->getHttpClientAdapter().sslConfiguration->localCertificate().isNull());
}

TEST_F(CertificatesManagerTest, RecordsTheirCopiesAndLoading)
{
    CertificateFiles files;
    // Adding gives the inserted row, not an older one with the same tag.
    const ClientCertificate first = add(certificatesManagerRecord(u"same"_s));
    const ClientCertificate second = add(certificatesManagerRecord(u"same"_s, u"/x.p12"_s));
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(second.path, u"/x.p12"_s);

    // Imported copies: 0600 files in a 0700 folder.
    QFile source(files.p12(u"importer"_s, u"pw"_s));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString path = runTask(manager->importCertificate(source.readAll()), kDbWait);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"cert_"_s));
    EXPECT_EQ(QFileInfo(path).dir().dirName(), u"client_certs"_s);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & (others | QFileDevice::ExeOwner), QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(QFileInfo(path).absolutePath())
                    .testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // A wrong password is reported; a missing file counts as no certificate.
    const ClientCertificate wrong = certificatesManagerRecord(u"w"_s, path, u"nope"_s);
    EXPECT_THROW(CertificatesManager::getHttpClientAdapterFromCertificate(wrong, u"https://a.example"_s),
                 CertificateLoadError);
    const ClientCertificate right = certificatesManagerRecord(u"r"_s, path, u"pw"_s);
    EXPECT_FALSE(CertificatesManager::getHttpClientAdapterFromCertificate(right, u"https://a.example"_s)
                     .sslConfiguration->localCertificate()
                     .isNull());
    const ClientCertificate missing = certificatesManagerRecord(u"m"_s, path + u".gone"_s, u"pw"_s);
    EXPECT_TRUE(CertificatesManager::getHttpClientAdapterFromCertificate(missing, u"https://a.example"_s)
                    .sslConfiguration->localCertificate()
                    .isNull());

    // A copy goes when its record is edited to another file or deleted.
    ClientCertificate kept = add(certificatesManagerRecord(u"kept"_s, path, u"pw"_s));
    const QString other = runTask(manager->importCertificate("other"), kDbWait);
    ClientCertificate::Changes change;
    change.path = other;
    runTask(manager->editCertificate(kept.copyWith(change)), kDbWait);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(stored(*kept.id).path, other);
    runTask(manager->deleteCertificate(kept.copyWith(change)), kDbWait);
    EXPECT_FALSE(QFile::exists(other));
    // A file the store did not make is never removed.
    CertificatesManager::removeCopy(source.fileName());
    EXPECT_TRUE(QFile::exists(source.fileName()));
}

// Two sites that ask for a client certificate (and record which one came);
// the fake CA is trusted as a root for the test.
class CertificateTlsTest : public CertificatesManagerTest
{
protected:
    void SetUp() override
    {
        CertificatesManagerTest::SetUp();
        savedDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = savedDefault;
        trusting.addCaCertificate(files.ca.ca());
        QSslConfiguration::setDefaultConfiguration(trusting);
        for (auto *site : {&one, &two})
            site->setRoutes({fake::Route::json("GET", "/rest/api/2/myself", 200, R"({"name":"me"})")});
    }
    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(savedDefault);
        CertificatesManagerTest::TearDown();
    }

    // Status of a GET on the shared client, or 0 for a failure.
    static int get(const QString &site)
    {
        network::RequestOptions request;
        request.url = site + u"/rest/api/2/myself"_s;
        const auto result = runTask(ApiService::send(ApiService::sharedClient(), request), std::chrono::seconds(30));
        const auto *response = std::get_if<network::ApiResponse>(&result);
        return response ? response->statusCode : 0;
    }
    static QString presented(fake::FakeJira &site)
    {
        const auto requests = site.requests();
        return requests.isEmpty() ? u"<no request>"_s : requests.last().clientCertificate;
    }

    CertificateFiles files;
    QSslConfiguration savedDefault;
    fake::FakeJira demanding{{true, true, &files.ca, true}};
    fake::FakeJira one{{true, false, &files.ca, false, true}};
    fake::FakeJira two{{true, false, &files.ca, false, true}};
};

TEST_F(CertificateTlsTest, OnlyTheLinkedOriginReceivesTheCertificate)
{
    demanding.setRoutes({fake::Route::json("GET", "/rest/api/2/myself", 200, R"({"name":"me"})")});
    const ClientCertificate modern = add(certificatesManagerRecord(u"modern"_s, files.p12(u"alice"_s, u"s3cret"_s), u"s3cret"_s));
    const ClientCertificate legacy =
        add(certificatesManagerRecord(u"legacy"_s, files.p12(u"bob"_s, u"0ld"_s, true), u"0ld"_s));

    // Unlinked, the demanding site refuses the connection.
    AppBloc::setUser(account(demanding.httpsUrl(), u"ann"_s));
    EXPECT_EQ(get(demanding.httpsUrl()), 0);

    // Linked, it opens; the legacy file loads as well as the modern one.
    for (const ClientCertificate &c : {modern, legacy}) {
        SCOPED_TRACE(c.tag->toStdString());
        runTask(manager->linkCertificate(demanding.httpsUrl(), c), kDbWait);
        EXPECT_EQ(get(demanding.httpsUrl()), 200);
    }

    // Linked to site one, the shared client presents it there and nowhere else.
    runTask(manager->linkCertificate(one.httpsUrl(), modern), kDbWait);
    AppBloc::setUser(account(one.httpsUrl(), u"ann"_s));
    EXPECT_EQ(get(one.httpsUrl()), 200);
    EXPECT_EQ(presented(one), u"alice"_s);
    EXPECT_EQ(get(two.httpsUrl()), 200);
    EXPECT_EQ(presented(two), QString());

    // After a switch to the account of site two, its own certificate is presented.
    runTask(manager->linkCertificate(two.httpsUrl(), legacy), kDbWait);
    AppBloc::setUser(account(two.httpsUrl(), u"bea"_s));
    EXPECT_EQ(get(two.httpsUrl()), 200);
    EXPECT_EQ(presented(two), u"bob"_s);
    EXPECT_EQ(get(one.httpsUrl()), 200);
    EXPECT_EQ(presented(one), QString());

    // After a delete none is.
    runTask(manager->deleteCertificate(manager->getSelectedCertificate().value()), kDbWait);
    EXPECT_EQ(get(two.httpsUrl()), 200);
    EXPECT_EQ(presented(two), QString());
}

TEST_F(CertificateTlsTest, TheSiteProbePresentsTheChosenCertificateAndLinksIt)
{
    demanding.setRoutes(
        {fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"baseUrl":"x","version":"9.12.2"})")});
    const ClientCertificate chosen = add(certificatesManagerRecord(u"probe"_s, files.p12(u"carol"_s, u"pw"_s), u"pw"_s));
    const auto probe = manager->getClientFromCertificate(chosen, demanding.httpsUrl());
    ASSERT_TRUE(probe);
    runTask(network::AuthenticateUser::validateURLServerInfo(demanding.httpsUrl(), QString(), *probe),
            std::chrono::seconds(30));
    ASSERT_TRUE(waitUntil([&] { return manager->getCertificateFromUrl(demanding.httpsUrl()).has_value(); },
                          std::chrono::seconds(20)));
    EXPECT_EQ(manager->getCertificateFromUrl(demanding.httpsUrl())->tag, u"probe"_s);
    EXPECT_FALSE(manager->getClientFromCertificate(std::nullopt, demanding.httpsUrl()));
}

} // namespace

} // namespace certificates_manager_test
