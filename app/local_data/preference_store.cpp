#include "app/local_data/preference_store.h"

#include "app/core/private_files.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPreferences, "orvane.preferences")

namespace orvane::local_data {

namespace {

std::unique_ptr<PreferenceStore> &storeSlot()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

QString kindName(char kind)
{
    switch (kind) {
    case 'b':
        return u"flag"_s;
    case 'i':
        return u"integer"_s;
    case 'd':
        return u"double"_s;
    case 's':
        return u"text"_s;
    default:
        return u"unknown value"_s;
    }
}

} // namespace

PreferenceError::PreferenceError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

PreferenceStore &PreferenceStore::instance()
{
    auto &slot = storeSlot();
    if (!slot) {
        slot = std::make_unique<PreferenceStore>(
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/preferences.ini"_s);
        // Pending writes reach the file before the application quits, even
        // when the close path does not flush itself.
        if (auto *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                if (auto &store = storeSlot())
                    store->m_settings->sync();
            });
        }
    }
    return *slot;
}

void PreferenceStore::reload()
{
    auto &slot = storeSlot();
    if (slot)
        slot->flush();
    slot.reset();
}

PreferenceStore::PreferenceStore(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

PreferenceStore::~PreferenceStore()
{
    m_settings->sync();
    private_files::restrictFile(m_settings->fileName());
}

QString PreferenceStore::filePath() const
{
    return m_settings->fileName();
}

QString PreferenceStore::encodeKey(const QString &key)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = key.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (keptAsIs(c)) {
            out += QLatin1Char(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += u'~';
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xf]);
        }
    }
    return out;
}

QString PreferenceStore::decodeKey(const QString &encoded)
{
    QByteArray utf8;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == u'~' && i + 2 < encoded.size()) {
            bool ok = false;
            const int byte = encoded.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                utf8 += char(byte);
                i += 2;
                continue;
            }
        }
        utf8 += encoded[i].toLatin1();
    }
    return QString::fromUtf8(utf8);
}

std::optional<QString> PreferenceStore::raw(const QString &key, char kind) const
{
    const QVariant value = m_settings->value(encodeKey(key));
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 2 || text[1] != u':' || text[0] != QLatin1Char(kind)) {
        const char found = text.size() >= 2 && text[1] == u':' ? text[0].toLatin1() : '?';
        throw PreferenceError(u"preference \"%1\": expected %2, found %3"_s.arg(key, kindName(kind), kindName(found)));
    }
    return text.mid(2);
}

void PreferenceStore::put(const QString &key, char kind, const QString &value)
{
    m_settings->setValue(encodeKey(key), QString(QLatin1Char(kind) + u':' + value));
}

bool PreferenceStore::contains(const QString &key) const
{
    return m_settings->contains(encodeKey(key));
}

std::optional<bool> PreferenceStore::boolValue(const QString &key) const
{
    const auto text = raw(key, 'b');
    if (!text)
        return std::nullopt;
    if (*text == u"true"_s)
        return true;
    if (*text == u"false"_s)
        return false;
    throw PreferenceError(u"preference \"%1\": not a flag"_s.arg(key));
}

std::optional<qint64> PreferenceStore::intValue(const QString &key) const
{
    const auto text = raw(key, 'i');
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    if (!ok)
        throw PreferenceError(u"preference \"%1\": not an integer"_s.arg(key));
    return value;
}

std::optional<double> PreferenceStore::doubleValue(const QString &key) const
{
    const auto text = raw(key, 'd');
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok)
        throw PreferenceError(u"preference \"%1\": not a number"_s.arg(key));
    return value;
}

std::optional<QString> PreferenceStore::textValue(const QString &key) const
{
    return raw(key, 's');
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    put(key, 'b', value ? u"true"_s : u"false"_s);
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    put(key, 'i', QString::number(value));
}

void PreferenceStore::setDouble(const QString &key, double value)
{
    put(key, 'd', QString::number(value, 'g', 17));
}

void PreferenceStore::setText(const QString &key, const QString &value)
{
    put(key, 's', value);
}

void PreferenceStore::remove(const QString &key)
{
    m_settings->remove(encodeKey(key));
}

void PreferenceStore::flush()
{
    // The folder first: the file is made inside it, the user's alone.
    private_files::ensureFolder(QFileInfo(m_settings->fileName()).absolutePath());
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcPreferences) << "could not write the preference file" << m_settings->fileName();
        throw PreferenceError(u"could not write the preference file"_s);
    }
    // Later writes keep the mode of the file they replace.
    private_files::restrictFile(m_settings->fileName());
}

} // namespace orvane::local_data
