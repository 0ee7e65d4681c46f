#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_home_pages.h"

#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week_loader.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoUserKey)

namespace orvane::tempo {

namespace {

const QString kFolder = u"qrc:/Orvane/screens/tempo_time_sheets_screen/"_s;

QUrl urlOf(const QString &kind)
{
    if (kind == home::HomePageBuilder::tempoMenuKind())
        return QUrl(kFolder + u"timesheets/TempoScreen.qml"_s);
    if (kind == TempoHomePages::timesheetsKind())
        return QUrl(kFolder + u"timesheets/TempoTimeSheetsScreen.qml"_s);
    if (kind == TempoHomePages::mySheetKind())
        return QUrl(kFolder + u"timesheets/SubmitTempoTimesheetViewScreen.qml"_s);
    if (kind == TempoHomePages::trackerKind())
        return QUrl(kFolder + u"tracker/TrackerTempoScreen.qml"_s);
    return {};
}

} // namespace

home::HomePage TempoHomePages::build(const QString &kind)
{
    static quint64 count = 0;
    home::HomePage page;
    page.source = urlOf(kind);
    if (page.source.isEmpty())
        return {};
    page.kind = kind;
    page.key = kind + u'-' + QString::number(++count);
    return page;
}

void TempoHomePages::registerPages()
{
    for (const QString &kind : {home::HomePageBuilder::tempoMenuKind(), timesheetsKind(), mySheetKind(), trackerKind()})
        home::HomePageBuilder::registerKind(kind, [kind](const home::HomePageBuilder::Values &) { return build(kind); });
}

void TempoHomePages::recordHomePage() const
{
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(timesheetsKind());
    } catch (const std::exception &e) {
        qCWarning(lcTempoUserKey) << "the home page was not stored:" << e.what();
    }
}

QUrl TempoHomePages::screen(const QString &name) const
{
    return QUrl(kFolder + name);
}

void TempoHomePages::openInstallTempo() const { TimesheetWeekLoader::openInstallTempo(); }

} // namespace orvane::tempo

#include "moc_tempo_home_pages.cpp"
