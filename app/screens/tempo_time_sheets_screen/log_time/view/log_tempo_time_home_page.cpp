/*
 * Builds the home shell's page for the Tempo time form: registration hands the shell a factory
 * that returns a page with the form's QML address, its properties and a key.
 */
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_home_page.h"

#include "app/screens/home_screen/bloc/home_page.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

QUrl logTempoTimeScreenUrl()
{
    return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml"_s);
}

void registerLogTempoTimeHomePage()
{
    home::HomePageBuilder::registerKind(home::HomePageBuilder::logTempoTimeKind(), [](const auto &) {
        // Each pause shows a fresh form.
        static quint64 count = 0;
        home::HomePage page;
        page.kind = home::HomePageBuilder::logTempoTimeKind();
        page.source = logTempoTimeScreenUrl();
        page.properties = {{u"useAppWideBloc"_s, true}};
        // The counter is shared by all calls of the factory, so the keys run logTempoTime-1,
        // logTempoTime-2 and none repeats within a run.
        page.key = u"logTempoTime-"_s + QString::number(++count);
        return page;
    });
}

} // namespace orvane::tempo
