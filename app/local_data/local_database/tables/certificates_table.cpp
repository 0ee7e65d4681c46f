#include "app/local_data/local_database/tables/certificates_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::certificatesTable()
{
    static const TableSchema table{
        u"certificates_table"_s,
        {
            autoKeyColumn(u"id"_s),
            textColumn(u"tag"_s),
            textColumn(u"path"_s),
            textColumn(u"password"_s),
            textColumn(u"base_urls_encoded"_s),
            textColumn(u"file_name"_s),
        },
        {},
    };
    return table;
}

ClientCertificate ClientCertificate::copyWith(const Changes &changes) const
{
    ClientCertificate copy = *this;
    copy.tag = changes.tag.valueOr(tag);
    copy.path = changes.path.valueOr(path);
    copy.password = changes.password.valueOr(password);
    copy.baseUrlsEncoded = changes.baseUrlsEncoded.valueOr(baseUrlsEncoded);
    copy.fileName = changes.fileName.valueOr(fileName);
    return copy;
}

QStringList ClientCertificate::baseUrls() const
{
    if (!baseUrlsEncoded || baseUrlsEncoded->isEmpty())
        return {};
    auto parsed = json::JsonValue::parse(baseUrlsEncoded->toUtf8());
    if (parsed.isLeft()) {
        qCWarning(lcDatabase) << "certificate" << id.value_or(-1)
                              << "has linked sites that are not JSON:" << parsed.leftValue().toString();
        return {};
    }
    const json::Node root = parsed.rightValue().node();
    if (!root.isList()) {
        qCWarning(lcDatabase) << "certificate" << id.value_or(-1) << "has linked sites that are not a JSON list";
        return {};
    }
    return root.items([](const json::Node &item) {
        return item.isText() ? item.toText() : QString::fromUtf8(item.toValue().serialize());
    });
}

json::JsonValue ClientCertificate::toJson() const
{
    json::ObjectWriter out;
    out.add("id", id);
    out.add("tag", tag);
    out.add("path", path);
    out.add("password", password ? std::optional(kSecretMask) : std::nullopt);
    out.add("baseUrlsEncoded", baseUrlsEncoded);
    if (fileName)
        out.add("fileName", fileName);
    return std::move(out).build();
}

QString ClientCertificate::toString() const
{
    RowText text("ClientCertificate");
    text.add("id", id).add("tag", tag).add("path", path).addSecret("password", password).add("baseUrlsEncoded", baseUrlsEncoded);
    if (fileName)
        text.add("fileName", fileName);
    return text.text();
}

ClientCertificate ClientCertificate::fromRow(const SqlRow &row)
{
    return {row.integer("id"), row.text("tag"), row.text("path"), row.text("password"),
            row.text("base_urls_encoded"), row.text("file_name")};
}

SqlAssignments ClientCertificate::columns(bool withAbsent) const
{
    AssignmentList out;
    if (withAbsent) {
        out.add("tag", tag)
            .add("path", path)
            .add("password", password)
            .add("base_urls_encoded", baseUrlsEncoded)
            .add("file_name", fileName);
    } else {
        out.addIfPresent("tag", tag)
            .addIfPresent("path", path)
            .addIfPresent("password", password)
            .addIfPresent("base_urls_encoded", baseUrlsEncoded)
            .addIfPresent("file_name", fileName);
    }
    return out.take();
}

size_t qHash(const ClientCertificate &c, size_t seed)
{
    return qHashMulti(seed, hashOptional(c.id), hashOptional(c.tag), hashOptional(c.path), hashOptional(c.password),
                      hashOptional(c.baseUrlsEncoded), hashOptional(c.fileName));
}

namespace {
const QString kCertificatesTable = u"certificates_table"_s;
}

QCoro::Task<QList<ClientCertificate>> AppDatabase::getAllCertificates()
{
    qCDebug(lcDatabase) << "Loading certificates...";
    return run<QList<ClientCertificate>>([](SqliteConnection &db) {
        return db.select(u"SELECT * FROM \"certificates_table\";"_s, {}, &ClientCertificate::fromRow);
    });
}

QCoro::Task<qint64> AppDatabase::insertClientCertificate(ClientCertificate row)
{
    return run<qint64>(
        [row](SqliteConnection &db) {
            SqlAssignments values;
            if (row.id)
                values.push_back({u"id"_s, QVariant(*row.id)});
            values += row.columns(false);
            return db.insertRow(certificatesTable(), values);
        },
        {kCertificatesTable});
}

QCoro::Task<bool> AppDatabase::updateClientCertificate(ClientCertificate row)
{
    return run<bool>(
        [row](SqliteConnection &db) {
            return db.updateRows(certificatesTable(), row.columns(true), u"\"id\" = ?"_s, {sqlValue(row.id)}) > 0;
        },
        {kCertificatesTable});
}

QCoro::Task<int> AppDatabase::deleteClientCertificate(ClientCertificate row)
{
    return run<int>(
        [id = sqlValue(row.id)](SqliteConnection &db) {
            return db.deleteRows(certificatesTable(), u"\"id\" = ?"_s, {id});
        },
        {kCertificatesTable});
}

} // namespace orvane::local_data
