#include "app/main/bloc_registry.h"

#include "app/bloc/app_bloc.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"
#include "app/screens/settings_screen/bloc/language_bloc.h"

#include <QJSEngine>

namespace orvane {

BlocRegistry *BlocRegistry::instance()
{
    static BlocRegistry *registry = new BlocRegistry;
    return registry;
}

BlocRegistry *BlocRegistry::create(QQmlEngine *, QJSEngine *)
{
    BlocRegistry *registry = instance();
    QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    return registry;
}

AppBloc *BlocRegistry::appBloc()
{
    if (!m_appBloc) {
        m_appBloc = new AppBloc(this);
        QJSEngine::setObjectOwnership(m_appBloc, QJSEngine::CppOwnership);
    }
    return m_appBloc;
}

create_screen::CreateScreenBloc *BlocRegistry::createScreenBloc()
{
    if (!m_createScreenBloc) {
        m_createScreenBloc = new create_screen::CreateScreenBloc({}, this);
        QJSEngine::setObjectOwnership(m_createScreenBloc, QJSEngine::CppOwnership);
    }
    return m_createScreenBloc;
}

LanguageBloc *BlocRegistry::languageBloc()
{
    if (!m_languageBloc) {
        m_languageBloc = new LanguageBloc(this);
        QJSEngine::setObjectOwnership(m_languageBloc, QJSEngine::CppOwnership);
    }
    return m_languageBloc;
}

void BlocRegistry::resetForTests()
{
    if (m_createScreenBloc) {
        m_createScreenBloc->close();
        m_createScreenBloc->deleteLater();
    }
    m_createScreenBloc = nullptr;
    if (m_languageBloc) {
        m_languageBloc->close();
        m_languageBloc->deleteLater();
    }
    m_languageBloc = nullptr;
    if (m_appBloc) {
        m_appBloc->close();
        m_appBloc->deleteLater();
    }
    m_appBloc = nullptr;
}

} // namespace orvane
