#include "app/screens/settings_screen/bloc/language_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/bloc/app_bloc.h"
#include "app/date_time_manager/date_time_manager.h"
#include "app/local_data/shared_preference_wrapper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcLanguage, "orvane.language")

namespace orvane {

using local_data::SharedPreferenceWrapper;

namespace {
QVariantMap &editorTexts()
{
    static QVariantMap texts;
    return texts;
}
} // namespace

const QList<LanguageModel> &languageModels()
{
    static const QList<LanguageModel> list{
        {u"English"_s, 1, u"en"_s},     {u"العربية"_s, 2, u"ar"_s},   {u"Deutsche"_s, 3, u"de"_s},
        {u"Français"_s, 4, u"fr"_s},    {u"Pусский"_s, 5, u"ru"_s},   {u"Svenska"_s, 6, u"sv"_s},
        {u"中文"_s, 7, u"ch"_s},         {u"Português"_s, 8, u"pt"_s}, {u"Türk"_s, 9, u"tr"_s},
        {u"Magyar"_s, 10, u"hu"_s},     {u"čeština"_s, 11, u"cs"_s},  {u"Latviešu"_s, 12, u"lv"_s},
        {u"Español"_s, 13, u"es"_s},
    };
    return list;
}

int languageIdForCode(const QString &code)
{
    for (const auto &language : languageModels())
        if (language.code == code)
            return language.id;
    return 1;
}

QVariantList LanguageBloc::languageList() const
{
    QVariantList rows;
    for (const auto &language : languageModels())
        rows.append(QVariantMap{{u"name"_s, language.name}, {u"id"_s, language.id}, {u"code"_s, language.code}});
    return rows;
}

int LanguageBloc::storedLanguageId() const { return languageIdForCode(SharedPreferenceWrapper::getLocale()); }

QString LanguageBloc::codeForId(int id) const
{
    for (const auto &language : languageModels())
        if (language.id == id)
            return language.code;
    return QString();
}

QString LanguageBloc::nameForId(int id) const
{
    for (const auto &language : languageModels())
        if (language.id == id)
            return language.name;
    return QString();
}

const QVariantMap &ImageEditorTranslations::current() { return editorTexts(); }

bool ImageEditorTranslations::load(const QString &code)
{
    const auto bytes = AssetBundle::load(u"image_editor_translations/"_s + code + u"_translations.json"_s);
    if (!bytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    QVariantMap texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        texts.insert(it.key(), it.value().toString());
    }
    editorTexts() = std::move(texts);
    return true;
}

void ImageEditorTranslations::reset() { editorTexts().clear(); }

LanguageBloc::LanguageBloc(QObject *parent) : Bloc(LanguageInitialState{}, parent)
{
    on<InitialLanguage>(&LanguageBloc::onInitialLanguage, bloc::Transformer::Sequential);
    on<LoadLanguage>(&LanguageBloc::onLoadLanguage, bloc::Transformer::Sequential);
    publishInitial();
}

QVariantMap LanguageBloc::toMap(const LanguageBlocState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, LanguageInitialState>)
                return {{u"kind"_s, u"LanguageInitialState"_s}, {u"locale"_s, s.locale ? QVariant(*s.locale) : QVariant()}};
            else
                return {{u"kind"_s, u"LanguageState"_s}, {u"locale"_s, s.locale}};
        },
        state);
}

QCoro::Task<> LanguageBloc::applyLanguage(QString code)
{
    co_await AppBloc::appIsRtl();
    // The relative-time texts lack some of the interface's languages; those
    // fall back to English and the switch goes on.
    try {
        DateTimeManager::instance().setRelativeTimeLocale(code);
    } catch (const std::exception &e) {
        qCInfo(lcLanguage).noquote() << u"relative times stay in English: "_s + QString::fromUtf8(e.what());
        DateTimeManager::instance().setRelativeTimeLocale(u"en"_s);
    }
    if (!ImageEditorTranslations::load(code))
        qCDebug(lcLanguage).noquote() << u"no image-editor texts for "_s + code;
    localization::AppLocalization::reload();
}

QCoro::Task<> LanguageBloc::onInitialLanguage(InitialLanguage, bloc::Emitter<LanguageBlocState> emitter)
{
    const QString code = SharedPreferenceWrapper::getLocale();
    co_await applyLanguage(code);
    emitter(LanguageInitialState{code});
}

QCoro::Task<> LanguageBloc::onLoadLanguage(LoadLanguage event, bloc::Emitter<LanguageBlocState> emitter)
{
    SharedPreferenceWrapper::setLocale(event.code);
    co_await applyLanguage(event.code);
    emitter(LanguageState{event.code});
}

} // namespace orvane

#include "moc_language_bloc.cpp"

template class orvane::bloc::Bloc<orvane::LanguageBloc::EventType, orvane::LanguageBloc::StateType>;
