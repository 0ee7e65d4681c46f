/*
 * Loads the translation table of one language from the bundle and serves texts by key to C++ and
 * QML. reload() picks the language, parses its file, such as lang/fr.json, into a new
 * AppLocalization, puts that in the shared state and then signals tableChanged. Each
 * LocalizationQml answers the signal by copying the table into a JavaScript lookup function for
 * views. The language source has to be set before reload(), since the code is read from it at that
 * moment. A missing or unreadable file leaves an empty table, so lookups return their fallbacks.
 */
#include "app/app_localization/app_localization.h"

#include "app/app_localization/asset_bundle.h"
#include "app/core/json/json.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcLocalization, "orvane.l10n")

namespace orvane::localization {

namespace {

struct LocalizationState {
    std::function<LanguageSource()> source;
    // Starts as an English object with no table loaded, so current() is not null even before the
    // first reload().
    std::shared_ptr<const AppLocalization> current = std::make_shared<AppLocalization>(QLocale(QLocale::English));
};

LocalizationState &state()
{
    static LocalizationState s;
    return s;
}

// The text a non-text member stands for: 5 → "5", 2.5 → "2.5", 5.0 → "5.0",
// true → "true", null → "null"; lists and objects as compact JSON.
QString textForm(const json::Node &value)
{
    // A text member is returned as it is; serializing it would add JSON quotes.
    if (value.isText())
        return value.toText();
    if (value.kind() == json::Kind::Real) {
        QString text = QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest);
        // The shortest form writes 5.0 as "5", so ".0" is added back; 1e+20, inf and nan are left
        // as they are.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf"_s) && !text.contains(u"nan"_s))
            text += u".0"_s;
        return text;
    }
    return QString::fromUtf8(value.toValue().serialize());
}

} // namespace

const QStringList &AppLocalization::supportedLanguageCodes()
{
    static const QStringList codes{u"en"_s, u"ar"_s, u"fr"_s, u"es"_s, u"ch"_s, u"cs"_s, u"hu"_s,
                                   u"lv"_s, u"pt"_s, u"ru"_s, u"sv"_s, u"tr"_s, u"de"_s};
    return codes;
}

bool AppLocalization::isSupported(const QLocale &locale)
{
    // QLocale reports the current ISO 639 code of the language.
    const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    return supportedLanguageCodes().contains(code);
}

QString AppLocalization::resolveLanguageCode(const LanguageSource &source)
{
    QString code = u"en"_s;
    if (source.savedLocale && !source.savedLocale->isEmpty())
        code = *source.savedLocale;
    else if (source.defaultLanguage && !source.defaultLanguage->isEmpty())
        code = *source.defaultLanguage;
    // "FR" becomes "fr" and matches; "en-US" becomes "en-us", is not in the list and ends as "en".
    code = code.toLower();
    // Only the shipped tables are ever read; this also keeps the code out of the path.
    if (!supportedLanguageCodes().contains(code))
        return u"en"_s;
    return code;
}

Either<QString, QHash<QString, QString>> AppLocalization::parseTable(const QByteArray &bytes)
{
    auto parsed = json::parseWith(bytes, [](const json::Node &root) {
        if (!root.isObject())
            root.fail(u"a translation table must be one JSON object, found "_s + json::kindName(root.kind()));
        QHash<QString, QString> table;
        root.forEachMember([&](std::string_view key, const json::Node &value) {
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            table.insert(name, textForm(value));
        });
        return table;
    });
    if (parsed.isLeft())
        return Left(parsed.leftValue().toString());
    return Right(std::move(parsed).rightValue());
}

void AppLocalization::setLanguageSource(std::function<LanguageSource()> source)
{
    state().source = std::move(source);
}

LanguageSource AppLocalization::languageSource()
{
    return state().source ? state().source() : LanguageSource{};
}

void AppLocalization::loadJson()
{
    // The table follows the language source; the locale given to the constructor plays no part in
    // the choice.
    m_languageCode = resolveLanguageCode(languageSource());
    qCDebug(lcLocalization).noquote() << u"lang : "_s + m_languageCode;
    const QString path = u"lang/"_s + m_languageCode + u".json"_s;
    const auto bytes = AssetBundle::load(path);
    if (!bytes) {
        qCWarning(lcLocalization).noquote() << u"translation table missing: "_s + path;
        // Clearing keeps an earlier language's texts from surviving a failed load.
        m_translations.clear();
        return;
    }
    auto table = parseTable(*bytes);
    if (table.isLeft()) {
        qCWarning(lcLocalization).noquote() << path + u": "_s + table.leftValue();
        m_translations.clear();
        return;
    }
    m_translations = std::move(table).rightValue();
}

std::optional<QString> AppLocalization::getTranslatedValues(const QString &key) const
{
    if (auto it = m_translations.constFind(key); it != m_translations.constEnd())
        return *it;
    return std::nullopt;
}

QString AppLocalization::text(const QString &key, const QString &fallback) const
{
    // A key present with an empty text returns that empty text, not the fallback.
    return getTranslatedValues(key).value_or(fallback);
}

std::shared_ptr<const AppLocalization> AppLocalization::current() { return state().current; }

void AppLocalization::reload(const QLocale &locale)
{
    auto next = std::make_shared<AppLocalization>(locale);
    next->loadJson();
    // Swapped in only once loaded; holders of the old pointer keep their table. The signal must
    // follow, since rebuild() reads current().
    state().current = std::move(next);
    emit LocalizationNotifier::instance()->tableChanged();
}

LocalizationNotifier *LocalizationNotifier::instance()
{
    static LocalizationNotifier theInstance;
    return &theInstance;
}

LocalizationQml::LocalizationQml(QJSEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    // The outer function binds one table to the lookup it returns. hasOwnProperty keeps keys such
    // as "toString" from finding members that objects inherit.
    m_factory = m_engine->evaluate(uR"((function (table) {
        return function (key, fallback) {
            return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : fallback;
        };
    }))"_s);
    rebuild();
    connect(LocalizationNotifier::instance(), &LocalizationNotifier::tableChanged, this, [this] {
        // Rebuilt before the signal, so bindings that run on it find the new lookup.
        rebuild();
        emit tableChanged();
    });
}

LocalizationQml *LocalizationQml::create(QQmlEngine *, QJSEngine *jsEngine)
{
    return new LocalizationQml(jsEngine); // owned by the engine that asked for it
}

void LocalizationQml::rebuild()
{
    QJSValue table = m_engine->newObject();
    const auto &translations = AppLocalization::current()->translations();
    for (auto it = translations.cbegin(); it != translations.cend(); ++it)
        table.setProperty(it.key(), it.value());
    // A new function each time; one handed out earlier keeps answering from its old table.
    m_text = m_factory.call({table});
}

} // namespace orvane::localization

#include "moc_app_localization.cpp"
