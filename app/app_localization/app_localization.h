#pragma once

// Texts by key: the translation table of the saved language. Every call site
// carries its English text, shown when the table has no such key. QML reads
// the current table through the `L` singleton: `L.text("logTime", "Log time")`.

#include "app/core/either.h"

#include <QHash>
#include <QJSValue>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace orvane::localization {

// Where the language to load comes from. Integrator: `savedLocale` is
// `SharedPreferenceWrapper.getLocale` (the preference "locale"),
// `defaultLanguage` the active configuration's default language.
struct LanguageSource {
    std::optional<QString> savedLocale;
    std::optional<QString> defaultLanguage;
};

class AppLocalization
{
public:
    explicit AppLocalization(QLocale locale) : m_locale(std::move(locale)) {}

    // "en", "ar", "fr", "es", "ch", "cs", "hu", "lv", "pt", "ru", "sv", "tr", "de".
    static const QStringList &supportedLanguageCodes();
    // Whether the locale's language is one of the supported codes.
    static bool isSupported(const QLocale &locale);
    // The saved code, else the configured default, else "en"; in lower case.
    // A code that is not supported gives "en".
    static QString resolveLanguageCode(const LanguageSource &source);
    // A table: one JSON object; a member that is not a string stands for its
    // text form (5 → "5", true → "true", null → "null").
    static Either<QString, QHash<QString, QString>> parseTable(const QByteArray &json);

    static void setLanguageSource(std::function<LanguageSource()> source);
    static LanguageSource languageSource();

    const QLocale &locale() const { return m_locale; }
    QString languageCode() const { return m_languageCode; }
    const QHash<QString, QString> &translations() const { return m_translations; }

    // Reads the table of the saved language. A missing or broken table leaves
    // the table empty (every call site shows its English text) and is logged.
    void loadJson();

    std::optional<QString> getTranslatedValues(const QString &key) const;
    // The table's text, else `fallback`.
    QString text(const QString &key, const QString &fallback) const;

    // The table views read; an empty English one until the first reload.
    static std::shared_ptr<const AppLocalization> current();
    // Loads the table again for `locale` and makes it current (as after a
    // change of language).
    static void reload(const QLocale &locale = QLocale());

private:
    QLocale m_locale;
    QString m_languageCode;
    QHash<QString, QString> m_translations;
};

// Tells listeners that a newly loaded table became current.
class LocalizationNotifier : public QObject
{
    Q_OBJECT
public:
    static LocalizationNotifier *instance();
signals:
    void tableChanged();
};

// The QML face, one per engine. `text` is a property holding a function, so
// a binding `text: L.text("key", "Fallback")` is evaluated again when a new
// table becomes current.
class LocalizationQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(L)
    QML_SINGLETON
    Q_PROPERTY(QJSValue text READ text NOTIFY tableChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY tableChanged)

public:
    explicit LocalizationQml(QJSEngine *engine, QObject *parent = nullptr);
    static LocalizationQml *create(QQmlEngine *, QJSEngine *jsEngine);

    QJSValue text() const { return m_text; }
    QString languageCode() const { return AppLocalization::current()->languageCode(); }

signals:
    void tableChanged();

private:
    void rebuild();

    QJSEngine *m_engine;
    QJSValue m_factory;
    QJSValue m_text;
};

} // namespace orvane::localization
