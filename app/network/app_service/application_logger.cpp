#include "app/network/app_service/application_logger.h"

#include "app/network/app_service/active_account.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

struct Settings {
    QString folder;
    QString appName;
    std::function<QDateTime()> now;
    std::optional<LogPreferences> preferences;
};

Settings &settings()
{
    static Settings s;
    return s;
}

QMutex &fileMutex()
{
    static QMutex m;
    return m;
}

QDateTime now()
{
    const auto &s = settings();
    return s.now ? s.now() : QDateTime::currentDateTime();
}

std::optional<QString> readCreationTime()
{
    const auto &s = settings();
    if (s.preferences)
        return s.preferences->read();
    QSettings store;
    const QVariant v = store.value(QString::fromLatin1(ApplicationLogger::creationTimeKey));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void writeCreationTime(const QString &text)
{
    const auto &s = settings();
    if (s.preferences) {
        s.preferences->write(text);
        return;
    }
    QSettings store;
    store.setValue(QString::fromLatin1(ApplicationLogger::creationTimeKey), text);
}

bool isSecretKey(std::string_view key)
{
    return key == "password" || key == "currentPassword" || key == "token" || key == "mediaJwtToken";
}

// Indents compact JSON text by two blanks per level, ": " after keys.
QString indentJson(const QByteArray &compact)
{
    QString out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    bool inString = false;
    const QString text = QString::fromUtf8(compact);
    auto newline = [&](int d) {
        out += u'\n';
        out += QString(d * 2, u' ');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            out += c;
            if (c == u'\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == u'"')
                inString = false;
            continue;
        }
        switch (c.unicode()) {
        case '"':
            inString = true;
            out += c;
            break;
        case '{':
        case '[': {
            const QChar closing = c == u'{' ? u'}' : u']';
            if (i + 1 < text.size() && text[i + 1] == closing) {
                out += c;
                out += closing;
                ++i;
                break;
            }
            out += c;
            newline(++depth);
            break;
        }
        case '}':
        case ']':
            newline(--depth);
            out += c;
            break;
        case ',':
            out += c;
            newline(depth);
            break;
        case ':':
            out += u": "_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString realText(double d)
{
    QString t = QString::number(d, 'g', 17);
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'n') && !t.contains(u'i'))
        t += u".0"_s;
    return t;
}

// The plain nested text form: maps as {key: value}, lists as [a, b], texts
// without quotes, null as "null".
QString plainText(const json::Node &node)
{
    switch (node.kind()) {
    case json::Kind::Null:
        return u"null"_s;
    case json::Kind::Flag:
        return node.toFlag() ? u"true"_s : u"false"_s;
    case json::Kind::Integer:
        return QString::number(node.toInt());
    case json::Kind::Real:
        return realText(node.toReal());
    case json::Kind::Text:
        return node.toText();
    case json::Kind::List: {
        QStringList parts;
        node.items([&](const json::Node &item) {
            parts.push_back(plainText(item));
            return 0;
        });
        return u"["_s + parts.join(u", "_s) + u"]"_s;
    }
    case json::Kind::Object: {
        QStringList parts;
        node.forEachMember([&](std::string_view key, const json::Node &value) {
            parts.push_back(QString::fromUtf8(key.data(), qsizetype(key.size())) + u": "_s + plainText(value));
        });
        return u"{"_s + parts.join(u", "_s) + u"}"_s;
    }
    }
    return QString();
}

json::JsonValue payloadValue(const RequestBody &payload)
{
    if (const auto *j = std::get_if<json::JsonValue>(&payload))
        return ApplicationLogger::maskSecrets(*j);
    if (const auto *t = std::get_if<QString>(&payload))
        return json::JsonValue::fromText(*t);
    return json::JsonValue::fromText(QString());
}

// A response's text form with its secret members masked.
QString responseText(const ApiResponse &response)
{
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft())
        return response.toText();
    const json::JsonValue masked = ApplicationLogger::maskSecrets(parsed.rightValue());
    if (masked == parsed.rightValue())
        return response.toText();
    return QString::fromUtf8(masked.serialize());
}

bool carriesResponse(int status)
{
    return status == 400 || status == 401 || status == 403 || status == 404 || status == 406 || status == 500;
}

} // namespace

json::JsonValue ApplicationLogger::maskSecrets(const json::JsonValue &value)
{
    const json::Node node = value.node();
    if (node.isObject()) {
        json::ObjectWriter out;
        node.forEachMember([&](std::string_view key, const json::Node &member) {
            if (isSecretKey(key) && !member.isNull())
                out.add(key, u"***"_s);
            else
                out.add(key, maskSecrets(member.toValue()));
        });
        return std::move(out).build();
    }
    if (node.isList()) {
        json::ArrayWriter out;
        node.items([&](const json::Node &item) {
            out.push(maskSecrets(item.toValue()));
            return 0;
        });
        return std::move(out).build();
    }
    return value;
}

ApplicationLogger ApplicationLogger::getLogger(QString functionName, QString endpoint, RequestBody payload,
                                               int statusCode, std::optional<ApiResponse> response)
{
    ApplicationLogger l;
    l.m_functionName = std::move(functionName);
    l.m_endpoint = std::move(endpoint);
    l.m_payload = std::move(payload);
    l.m_statusCode = statusCode;
    l.m_response = std::move(response);
    return l;
}

void ApplicationLogger::info(const QString &) const { write(LogLevel::info); }
void ApplicationLogger::error(const QString &) const { write(LogLevel::error); }

QString ApplicationLogger::format(LogLevel level) const
{
    const auto account = CurrentAccount::get();
    const QDateTime at = now();

    json::ObjectWriter general;
    general.add("payload", payloadValue(m_payload));
    general.add("statusCode", qint64(m_statusCode));
    general.add("endpoint", m_endpoint);
    const bool withResponse = carriesResponse(m_statusCode);
    if (withResponse) {
        if (m_response)
            general.add("response", responseText(*m_response));
        else
            general.addNull("response");
    }

    json::ObjectWriter jira;
    jira.add("jiraVersion", account && account->jiraVersion ? *account->jiraVersion : u"null"_s);
    jira.add("jiraType", account && account->isCloud ? u"CLOUD"_s : u"DC"_s);

    json::ObjectWriter data;
    data.add("functionName", m_functionName);
    data.add("jiraDetails", std::move(jira));
    data.add("generalDetails", std::move(general));

    json::ObjectWriter record;
    record.add("level", level == LogLevel::info ? u"Level.info"_s : u"Level.error"_s);
    record.add("timestamp", at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
    record.add("host", account ? account->baseUrl : u"null"_s);
    record.add("environment", u"PROD"_s);
    record.add("data", std::move(data));
    const json::JsonValue value = std::move(record).build();

    // A record that holds a response is written in the plain nested form.
    const QString body = withResponse && m_response ? plainText(value.node()) : indentJson(value.serialize());
    const QString prefix = level == LogLevel::info ? u"   INFO "_s : u"  ERROR "_s;
    return prefix + body;
}

void ApplicationLogger::write(LogLevel level) const
{
    const QString text = format(level);
    QMutexLocker lock(&fileMutex());

    const QDateTime at = now();
    const QString stamp = at.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) + u"000"_s;
    const QString path = logFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());

    bool empty = false;
    const auto stored = readCreationTime();
    if (!stored) {
        writeCreationTime(stamp);
    } else {
        const QDateTime created = QDateTime::fromString(stored->left(23), u"yyyy-MM-dd HH:mm:ss.zzz"_s);
        if (!created.isValid()) {
            // An unreadable time starts a new period without dropping records.
            writeCreationTime(stamp);
        } else if (created.secsTo(at) / 3600 > 23) {
            writeCreationTime(stamp);
            empty = true;
        }
    }

    QFile file(path);
    const QFile::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (empty ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode, ownerOnly)) {
        qCWarning(lcHttp).noquote() << "cannot write the log file" << path << ":" << file.errorString();
        return;
    }
    if (file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
        file.setPermissions(ownerOnly);
    file.write((text + u"\n\n"_s).toUtf8());
}

QString ApplicationLogger::logFilePath()
{
    const auto &s = settings();
    const QString folder =
        s.folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : s.folder;
    const QString name = s.appName.isEmpty() ? QCoreApplication::applicationName() : s.appName;
    return folder + u'/' + name + u"_logs.txt"_s;
}

void ApplicationLogger::setLogFolder(const QString &folder) { settings().folder = folder; }
void ApplicationLogger::setAppName(const QString &name) { settings().appName = name; }
void ApplicationLogger::setClock(std::function<QDateTime()> clock) { settings().now = std::move(clock); }
void ApplicationLogger::setPreferences(LogPreferences p) { settings().preferences = std::move(p); }
void ApplicationLogger::resetSettings() { settings() = Settings{}; }

} // namespace orvane::network
