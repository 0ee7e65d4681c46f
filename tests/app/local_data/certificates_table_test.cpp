#include "tests/app/local_data/database_test_support.h"

#include <gtest/gtest.h>

namespace certificates_table_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::local_data;
using namespace orvane::test;

namespace {

ClientCertificate certificate(const QString &tag, std::optional<QString> baseUrls = u""_s)
{
    ClientCertificate c;
    c.tag = tag;
    c.path = u"/certs/cert_1.p12"_s;
    c.password = u"p12-secret"_s;
    c.baseUrlsEncoded = std::move(baseUrls);
    return c;
}

} // namespace

TEST(CertificatesTable, InsertUpdateDeleteKeepIdsAndOrder)
{
    auto db = openTestDatabase();
    EXPECT_TRUE(runDb(db->getAllCertificates()).isEmpty());

    const qint64 a = runDb(db->insertClientCertificate(certificate(u"a"_s)));
    const qint64 b = runDb(db->insertClientCertificate(certificate(u"b"_s)));
    const qint64 c = runDb(db->insertClientCertificate(certificate(u"c"_s)));
    QList<ClientCertificate> all = runDb(db->getAllCertificates());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].id, a);
    EXPECT_EQ(all[0].tag, u"a"_s);
    EXPECT_EQ(all[0].password, u"p12-secret"_s);
    EXPECT_TRUE(all[0].baseUrls().isEmpty());

    EXPECT_EQ(runDb(db->deleteClientCertificate(all[1])), 1);
    all = runDb(db->getAllCertificates());
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, a);
    EXPECT_EQ(all[1].id, c);
    EXPECT_GT(runDb(db->insertClientCertificate(certificate(u"d"_s))), c); // b is not reused
    (void)b;

    // Update writes every column, absent ones as NULL.
    ClientCertificate linked = all[0].copyWith({.password = std::nullopt,
                                                .baseUrlsEncoded = u"[\"https://a.example\"]"_s});
    EXPECT_TRUE(runDb(db->updateClientCertificate(linked)));
    all = runDb(db->getAllCertificates());
    EXPECT_EQ(all[0], linked);
    EXPECT_EQ(all[0].password, std::nullopt);
    EXPECT_EQ(all[0].baseUrls(), QStringList{u"https://a.example"_s});

    ClientCertificate gone = linked;
    gone.id = 999;
    EXPECT_FALSE(runDb(db->updateClientCertificate(gone)));
    EXPECT_EQ(runDb(db->deleteClientCertificate(gone)), 0);
}

TEST(CertificatesTable, BaseUrlsDecoding)
{
    struct Case {
        std::optional<QString> encoded;
        QStringList urls;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {u""_s, {}},
        {u"[]"_s, {}},
        {u"[\"https://a.example\",\"https://b.example/jira\"]"_s, {u"https://a.example"_s, u"https://b.example/jira"_s}},
        {u"[5,true]"_s, {u"5"_s, u"true"_s}},
        // Not a JSON list: read as no sites, so other records still match.
        {u"https://a.example"_s, {}},
        {u"[\"https://a.example\""_s, {}},
        {u"{\"url\":\"https://a.example\"}"_s, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(certificate(u"t"_s, c.encoded).baseUrls(), c.urls) << c.encoded.value_or(u"<absent>"_s).toStdString();
}

TEST(CertificatesTable, TextAndJsonFormsMaskThePassword)
{
    ClientCertificate c = certificate(u"work"_s, u"[]"_s);
    c.id = 3;
    EXPECT_EQ(c.toString(),
              u"ClientCertificate(id: 3, tag: work, path: /certs/cert_1.p12, password: ******, baseUrlsEncoded: [])"_s);
    EXPECT_EQ(c.toJson().serialize(),
              QByteArray(R"({"id":3,"tag":"work","path":"/certs/cert_1.p12","password":"******","baseUrlsEncoded":"[]"})"));
    c.password.reset();
    EXPECT_TRUE(c.toString().contains(u"password: null"_s));
    EXPECT_EQ(c.copyWith({}), c);
    EXPECT_EQ(c.copyWith({.tag = std::nullopt}).tag, std::nullopt);
}

} // namespace certificates_table_test
