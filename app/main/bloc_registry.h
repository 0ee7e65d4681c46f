#pragma once

// The app-wide blocs the root view provides to every screen. Each is created
// at its first look-up and then lives for the rest of the process.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class AppBloc;
namespace create_screen {
class CreateScreenBloc;
}
class LanguageBloc;

class BlocRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::AppBloc *appBloc READ appBloc CONSTANT)
    Q_PROPERTY(orvane::LanguageBloc *languageBloc READ languageBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/settings_screen/bloc/language_bloc.h")

public:
    static BlocRegistry *instance();
    static BlocRegistry *create(QQmlEngine *, QJSEngine *);

    AppBloc *appBloc();
    // The create form of the home screen's create button; the issue and card
    // actions make a fresh one per screen instead.
    create_screen::CreateScreenBloc *createScreenBloc();
    LanguageBloc *languageBloc();
    // Whether the app bloc has been looked up yet.
    bool hasAppBloc() const { return m_appBloc != nullptr; }

    // Drops every bloc, so the next look-up creates a fresh one (tests).
    void resetForTests();

private:
    explicit BlocRegistry(QObject *parent = nullptr) : QObject(parent) {}
    QPointer<AppBloc> m_appBloc;
    QPointer<create_screen::CreateScreenBloc> m_createScreenBloc;
    QPointer<LanguageBloc> m_languageBloc;
};

} // namespace orvane
