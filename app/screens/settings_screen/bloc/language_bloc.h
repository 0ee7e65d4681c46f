#pragma once

// LanguageBloc: the app-wide interface language. The root view sends
// InitialLanguage at start; the languages page sends LoadLanguage with the
// chosen code, which is stored as the preference "locale", sets the
// right-to-left flag, the relative-time locale and the image editor's texts,
// and loads the translation table so every `L.text` binding follows.

#include "app/core/bloc/bloc.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane {

struct InitialLanguage {};
struct LoadLanguage {
    QString code; // the language code; the locale has no country
};
using LanguageEvent = std::variant<InitialLanguage, LoadLanguage>;

// The first state carries no locale; after InitialLanguage the stored one.
struct LanguageInitialState {
    std::optional<QString> locale;
    friend bool operator==(const LanguageInitialState &, const LanguageInitialState &) = default;
};
struct LanguageState {
    QString locale;
    friend bool operator==(const LanguageState &, const LanguageState &) = default;
};
using LanguageBlocState = std::variant<LanguageInitialState, LanguageState>;

// One language of the interface: its own name, its place on the languages
// page (1 to 13) and the code stored in the preferences.
struct LanguageModel {
    QString name;
    int id = 0;
    QString code;
    friend bool operator==(const LanguageModel &, const LanguageModel &) = default;
};

// The 13 languages in the order of the languages page.
const QList<LanguageModel> &languageModels();
// The id of the row a stored code selects; English (1) for an unknown code.
int languageIdForCode(const QString &code);

// The texts the image editor shows, by key; empty until a table was loaded.
class ImageEditorTranslations
{
public:
    static const QVariantMap &current();
    // Loads "image_editor_translations/<code>_translations.json" from the
    // assets; a missing or unreadable table leaves the texts as they were.
    static bool load(const QString &code);
    static void reset();
};

class LanguageBloc : public bloc::Bloc<LanguageEvent, LanguageBlocState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LanguageBloc is created by the bloc registry")

public:
    explicit LanguageBloc(QObject *parent = nullptr);

    Q_INVOKABLE void initialLanguage() { add(InitialLanguage{}); }
    Q_INVOKABLE void loadLanguage(const QString &code) { add(LoadLanguage{code}); }

    // For the languages page: the rows ({name, id, code}), the row the stored
    // language selects, and a row's code and name by id.
    Q_INVOKABLE QVariantList languageList() const;
    Q_INVOKABLE int storedLanguageId() const;
    Q_INVOKABLE QString codeForId(int id) const;
    Q_INVOKABLE QString nameForId(int id) const;

protected:
    QVariantMap toMap(const LanguageBlocState &state) const override;

private:
    QCoro::Task<> onInitialLanguage(InitialLanguage event, bloc::Emitter<LanguageBlocState> emitter);
    QCoro::Task<> onLoadLanguage(LoadLanguage event, bloc::Emitter<LanguageBlocState> emitter);
    static QCoro::Task<> applyLanguage(QString code);
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::LanguageBloc::EventType, orvane::LanguageBloc::StateType>;
