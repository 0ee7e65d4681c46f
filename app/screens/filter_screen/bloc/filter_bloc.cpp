#include "app/screens/filter_screen/bloc/filter_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"

#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFilters, "orvane.filters")

using namespace Qt::Literals::StringLiterals;

namespace orvane::filters {

namespace {

bool accepted(int status) { return status == 200 || status == 201 || status == 204; }

// A 25 by 25 icon: a filled circle under a white glyph.
QString roundIcon(const QString &fill, const QString &glyph)
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\" viewBox=\"0 0 25 25\">"
           "<circle cx=\"12.5\" cy=\"12.5\" r=\"12.5\" fill=\""_s
           + fill + u"\"/><g fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
                    "stroke-linejoin=\"round\">"_s
           + glyph + u"</g></svg>"_s;
}

const QString kFolder = u"<path d=\"M7 9h4l1.5 1.5H18v6.5H7z\"/>"_s;
const QString kCheck = u"<circle cx=\"12.5\" cy=\"12.5\" r=\"5.5\"/><path d=\"M10 12.6l1.8 1.8 3.3-3.4\"/>"_s;
const QString kClock = u"<circle cx=\"12.5\" cy=\"12.5\" r=\"5.5\"/><path d=\"M12.5 9.5v3.2l2.2 1.4\"/>"_s;
const QString kPencil = u"<path d=\"M8.5 16.5l.6-2.6 6-6 2 2-6 6z\"/><path d=\"M14 9l2 2\"/>"_s;
const QString kKey = u"<circle cx=\"10\" cy=\"12.5\" r=\"2.6\"/><path d=\"M12.6 12.5H18v2M16 12.5v1.6\"/>"_s;
const QString kArrows =
    u"<path d=\"M8 11.5a4.6 4.6 0 0 1 8.3-2\"/><path d=\"M16.6 7.4v2.3h-2.3\"/>"
    "<path d=\"M17 13.5a4.6 4.6 0 0 1-8.3 2\"/><path d=\"M8.4 17.6v-2.3h2.3\"/>"_s;

QString allIssuesIcon() { return icons::KestronaSVGIcons::allIssuesFilterSVGIcon(); }

QList<SingleFilter> parseList(const json::Node &node)
{
    return node.items(&SingleFilter::fromJson);
}

void dedupe(QList<SingleFilter> &list)
{
    QList<SingleFilter> kept;
    for (const SingleFilter &f : std::as_const(list))
        if (!kept.contains(f))
            kept.push_back(f);
    list = kept;
}

QList<SingleFilter> matching(const QList<SingleFilter> &list, const QString &text)
{
    QList<SingleFilter> out;
    const QString needle = text.toLower();
    for (const SingleFilter &f : list)
        if (f.name && f.name->toLower().contains(needle))
            out.push_back(f);
    return out;
}

QCoro::Task<int> boolAsInt(QCoro::Task<bool> task) { co_return (co_await std::move(task)) ? 1 : 0; }

QString failureText(const std::exception &e) { return network::failureWords(QString::fromUtf8(e.what())); }

// A list call the site refused: its reason in words.
class Refused : public std::runtime_error
{
public:
    explicit Refused(const network::ApiResponse &response)
        : std::runtime_error("refused"), words(network::failureWords(QVariant::fromValue(response)))
    {
    }
    QString words;
};

} // namespace

const QList<BuiltInFilter> &builtInFilters()
{
    static const QList<BuiltInFilter> filters{
        {u"myOpenIssues"_s, u"assignee = currentUser() AND resolution = Unresolved order by updated DESC"_s,
         roundIcon(u"#cf0fd6"_s, kFolder)},
        {u"allIssues"_s, u"order by created DESC"_s, QString()},
        {u"openIssues"_s, u"resolution = Unresolved order by priority DESC,updated DESC"_s,
         roundIcon(u"#cf0fd6"_s, kFolder)},
        {u"doneIssues"_s, u"statusCategory = Done order by updated DESC"_s, roundIcon(u"#36c46b"_s, kCheck)},
        {u"viewedRecently"_s, u"issuekey in issueHistory() order by lastViewed DESC"_s, roundIcon(u"#4c6166"_s, kClock)},
        {u"createdRecently"_s, u"created >= -1w order by created DESC"_s, roundIcon(u"#e1842a"_s, kPencil)},
        {u"resolvedRecently"_s, u"resolutiondate >= -1w order by updated DESC"_s, roundIcon(u"#f61515"_s, kKey)},
        {u"updatedRecently"_s, u"updated >= -1w order by updated DESC"_s, roundIcon(u"#c43674"_s, kArrows)},
    };
    return filters;
}

// ---- FilterRowsModel ----

QVariant FilterRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = rows().at(index.row());
    switch (role) {
    case SectionRole: return r.section;
    case NameRole: return r.name;
    case JqlRole: return r.jql;
    case FilterIdRole: return r.filterId;
    case SvgIconRole: return r.svgIcon;
    case IconPathRole: return r.iconPath;
    case OwnerAvatarRole: return r.ownerAvatar;
    case IsEditableRole: return r.isEditable;
    case IsFavRole: return r.isFav;
    case IsFavEnabledRole: return r.isFavEnabled;
    case IsLoadingRole: return r.isLoading;
    default: return {};
    }
}

QHash<int, QByteArray> FilterRowsModel::roleNames() const
{
    return {{SectionRole, "section"},         {NameRole, "name"},           {JqlRole, "jql"},
            {FilterIdRole, "filterId"},       {SvgIconRole, "svgIcon"},     {IconPathRole, "iconPath"},
            {OwnerAvatarRole, "ownerAvatar"}, {IsEditableRole, "isEditable"}, {IsFavRole, "isFav"},
            {IsFavEnabledRole, "isFavEnabled"}, {IsLoadingRole, "isLoading"}};
}

// ---- FilterBloc ----

FilterBloc::FilterBloc(QObject *parent) : Bloc(FilterLoading{}, parent), m_rows(new FilterRowsModel(this))
{
    on<RequestFilter>(&FilterBloc::onRequest);
    on<FavorizeFilter>(&FilterBloc::onFavorize);
    on<SearchFilterList>(&FilterBloc::onSearch);
    on<DeleteFilter>(&FilterBloc::onDelete);
    on<EditFilter>(&FilterBloc::onEdit);
    connect(this, &BlocBase::stateChanged, this, [this] {
        m_rows->setLoading(std::holds_alternative<FilterLoading>(state()));
        m_rows->setRows(rowsFor(state()));
    });
    publishInitial();
}

QList<FilterRowsModel::Row> FilterBloc::rowsFor(const FilterState &state)
{
    using Row = FilterRowsModel::Row;
    QList<Row> rows;
    const QList<SingleFilter> *others = nullptr;
    const QList<SingleFilter> *favourites = nullptr;
    bool showDefault = false;
    const QString *busyId = nullptr;
    if (const auto *s = std::get_if<FilterLoaded>(&state)) {
        // Both lists empty: the no-results view, the built-in section included.
        if (s->others.isEmpty() && s->favourites.isEmpty())
            return rows;
        others = &s->others;
        favourites = &s->favourites;
        showDefault = s->showDefault;
    } else if (const auto *s = std::get_if<FilterAddRemoveFavorite>(&state)) {
        others = &s->others;
        favourites = &s->favourites;
        showDefault = s->showDefault;
        busyId = &s->filterId;
    } else {
        return rows;
    }
    if (showDefault) {
        for (const BuiltInFilter &b : builtInFilters()) {
            Row r;
            r.section = u"default"_s;
            r.name = b.key;
            r.jql = b.jql;
            r.svgIcon = b.svgIcon.isEmpty() ? allIssuesIcon() : b.svgIcon;
            rows.push_back(r);
        }
    }
    for (const SingleFilter &f : *favourites) {
        Row r;
        r.section = u"favorites"_s;
        r.name = f.name.value_or(QString());
        r.filterId = f.id.value_or(QString());
        r.jql = f.jql ? *f.jql : u"filter = "_s + r.filterId;
        r.iconPath = u"filterDefault.png"_s;
        r.isFavEnabled = true;
        r.isFav = true;
        if (busyId) {
            r.isEditable = true;
            r.isLoading = r.filterId == *busyId;
        } else {
            r.isEditable = f.editable.value_or(true);
            if (!r.isEditable && f.owner && f.owner->avatarUrls && f.owner->avatarUrls->avatar48)
                r.ownerAvatar = CommonFunctions::getImageUrl(f.owner->avatarUrls->avatar48);
        }
        rows.push_back(r);
    }
    for (const SingleFilter &f : *others) {
        Row r;
        r.section = u"others"_s;
        r.name = f.name.value_or(QString());
        r.filterId = f.id.value_or(QString());
        r.jql = u"filter = "_s + r.filterId;
        r.iconPath = u"filterDefault.png"_s;
        r.isEditable = true;
        r.isFavEnabled = true;
        r.isLoading = busyId && r.filterId == *busyId;
        rows.push_back(r);
    }
    return rows;
}

void FilterBloc::toast(const QString &message)
{
    CommonFunctions::showToast(message);
    Q_EMIT toastShown(message);
}

void FilterBloc::recomputeSearch()
{
    m_searchedOthers = matching(m_others, m_searchText);
    m_searchedFavourites = matching(m_favourites, m_searchText);
}

QCoro::Task<> FilterBloc::onRequest(RequestFilter, Emit emitter)
{
    emitter(FilterLoading{});
    auto self = guard(this);
    try {
        m_searchText.clear();
        m_others.clear();
        m_favourites.clear();
        m_othersFailure.reset();
        const auto filters = co_await network::FiltersApiCalls::getFilters();
        if (!self)
            co_return;
        // A refused or lost picker list empties only "Others": the built-in
        // and favourite filters still show, with the reason where the others were.
        if (!filters)
            m_othersFailure = network::failureWords(QString());
        else if (!accepted(filters->statusCode))
            m_othersFailure = Refused(*filters).words;
        if (filters && !m_othersFailure) {
            const json::JsonValue body = network::mapping::bodyJson(*filters);
            if (body.node().has("filters")) {
                if (const auto list = body.node().optList("filters", &SingleFilter::fromJson))
                    m_others += *list;
            }
        }
        const auto favourites = co_await network::FiltersApiCalls::getFavFilters();
        if (!self)
            co_return;
        if (!favourites)
            throw std::runtime_error("");
        // A site without favourites for the user may refuse the list: none then.
        if (accepted(favourites->statusCode))
            m_favourites += parseList(network::mapping::bodyJson(*favourites).node());
        m_others.removeIf([this](const SingleFilter &f) { return m_favourites.contains(f); });
        dedupe(m_others);
        dedupe(m_favourites);
        emitter(FilterLoaded{m_others, m_favourites, true});
    } catch (const Refused &e) {
        if (self)
            emitter(FilterError{e.words});
    } catch (const std::exception &e) {
        if (self)
            emitter(FilterError{failureText(e)});
    }
}

QCoro::Task<> FilterBloc::onSearch(SearchFilterList event, Emit emitter)
{
    // An empty text ends the search: the full lists with the built-in section.
    if (event.text.isEmpty()) {
        m_searchText.clear();
        emitter(FilterLoading{});
        emitter(FilterLoaded{m_others, m_favourites, true});
        co_return;
    }
    m_searchText = event.text;
    emitter(FilterLoading{});
    recomputeSearch();
    emitter(FilterLoaded{m_searchedOthers, m_searchedFavourites, false});
}

QCoro::Task<> FilterBloc::onFavorize(FavorizeFilter event, Emit emitter)
{
    emitter(FilterAddRemoveFavorite{event.filterId, shownOthers(), shownFavourites(), m_searchText.isEmpty()});
    auto self = guard(this);
    const lost_answer::WriteWatch watch(u"/favourite"_s);
    try {
        const auto response = co_await network::FiltersApiCalls::addRemoveFilterToFavFilter(event.favourite, event.filterId);
        if (!self)
            co_return;
        if (!response)
            throw std::runtime_error("the favourite change got no response");
        if (!accepted(response->statusCode))
            toast(network::favouriteNotChanged(network::failureWords(QVariant::fromValue(*response))));
        if (accepted(response->statusCode)) {
            SingleFilter key;
            key.id = event.filterId;
            QList<SingleFilter> &from = event.favourite ? m_others : m_favourites;
            QList<SingleFilter> &to = event.favourite ? m_favourites : m_others;
            // A filter no longer in its list (a reload took it) has nothing to move.
            const qsizetype at = from.indexOf(key);
            if (at >= 0) {
                const SingleFilter taken = from.at(at);
                from.removeAll(key);
                to.prepend(taken);
                if (!event.favourite) {
                    dedupe(m_others);
                    dedupe(m_favourites);
                }
            }
        }
        if (m_searchText.isEmpty()) {
            emitter(FilterLoaded{m_others, m_favourites, true});
        } else {
            recomputeSearch();
            emitter(FilterLoaded{m_searchedOthers, m_searchedFavourites, false});
        }
    } catch (const std::exception &e) {
        qCDebug(lcFilters) << "the favourite change failed:" << e.what();
        if (self) {
            // No answer: the lists stay as the site last showed them. A
            // request that may have reached the site is told as not known.
            toast(network::favouriteNotChanged(network::noAnswerWords(watch.answerLost())));
            emitter(FilterLoaded{m_others, m_favourites, true});
        }
    }
}

QCoro::Task<> FilterBloc::onDelete(DeleteFilter event, Emit emitter)
{
    if (event.filterId == u"-1"_s)
        co_return;
    emitter(FilterAddRemoveFavorite{event.filterId, shownOthers(), shownFavourites(), m_searchText.isEmpty()});
    auto self = guard(this);
    const lost_answer::WriteWatch watch(u"/filter/"_s + event.filterId);
    const auto response = co_await network::FiltersApiCalls::deleteFilter(event.filterId);
    if (!self)
        co_return;
    if (response && response->statusCode == 204) {
        SingleFilter key;
        key.id = event.filterId;
        if (m_favourites.contains(key))
            m_favourites.removeOne(key);
        else
            m_others.removeOne(key);
        toast(u"Filter has been deleted successfully"_s);
    } else {
        // The filter stays in its list; the toast says why.
        toast(network::filterNotDeleted(response ? network::failureWords(QVariant::fromValue(*response)) : network::noAnswerWords(watch.answerLost())));
    }
    if (!m_searchText.isEmpty())
        recomputeSearch();
    emitter(FilterLoaded{shownOthers(), shownFavourites(), true});
}

void FilterBloc::editFilter(const QString &id, const QVariantMap &fields)
{
    EditFilter e;
    if (!id.isEmpty())
        e.filterId = id;
    e.fields = fields;
    add(e);
}

QCoro::Task<> FilterBloc::onEdit(EditFilter event, Emit emitter)
{
    const QString id = event.filterId.value_or(QString());
    emitter(FilterAddRemoveFavorite{id, shownOthers(), shownFavourites(), true});
    if (id == u"-1"_s)
        co_return;
    auto self = guard(this);
    const lost_answer::WriteWatch watch(u"/filter/"_s + id);
    const auto response = co_await network::FiltersApiCalls::editFilter(id, event.fields);
    if (!self)
        co_return;
    if (!response) {
        // No answer: the lists stay and the row's progress mark goes.
        toast(network::filterNotUpdated(network::noAnswerWords(watch.answerLost())));
        emitter(FilterLoaded{shownOthers(), shownFavourites(), true});
        co_return;
    }
    if (accepted(response->statusCode)) {
        try {
            const SingleFilter edited = SingleFilter::fromJson(network::mapping::bodyJson(*response).node());
            SingleFilter key;
            key.id = id;
            QList<SingleFilter> &list = m_favourites.contains(key) ? m_favourites : m_others;
            const qsizetype at = list.indexOf(key);
            if (at >= 0)
                list[at] = edited;
            if (!m_searchText.isEmpty())
                recomputeSearch();
        } catch (const std::exception &e) {
            qCDebug(lcFilters) << "the edited filter could not be read:" << e.what();
        }
    } else {
        toast(network::filterNotUpdated(network::failureWords(QVariant::fromValue(*response))));
    }
    emitter(FilterLoaded{shownOthers(), shownFavourites(), true});
}

void FilterBloc::openFilter(const QString &name, const QString &jql)
{
    local_data::FavoriteFilters record;
    record.currentClickTimesStamp = QDateTime::currentMSecsSinceEpoch();
    record.filterURL = name;
    record.filterName = name;
    record.userID = AppBlocValues::currentUserId();
    // Not awaited: the list opens whatever the store does.
    runDetached(local_data::discardResult(boolAsInt(AppBlocValues::appDatabase().updateFavoriteFilter(record))),
                u"refreshing a favourite-filter record"_s);
    const auto page = home::HomePageBuilder::issueList(name, jql, jql);
    if (auto *registry = BlocRegistry::instance())
        registry->homeScreenBloc()->add(home::SetHomeScreen{page});
}

QVariantMap FilterBloc::toMap(const FilterState &state) const
{
    if (std::holds_alternative<FilterLoading>(state))
        return {{u"kind"_s, u"FilterLoading"_s}};
    if (const auto *s = std::get_if<FilterLoaded>(&state))
        return {{u"kind"_s, u"FilterLoaded"_s},
                {u"othersFailure"_s, m_othersFailure ? QVariant(*m_othersFailure) : QVariant()},
                {u"showDefault"_s, s->showDefault},
                {u"othersCount"_s, s->others.size()},
                {u"favouritesCount"_s, s->favourites.size()}};
    if (const auto *s = std::get_if<FilterAddRemoveFavorite>(&state))
        return {{u"kind"_s, u"AddRemoveFavorite"_s},
                {u"othersFailure"_s, m_othersFailure ? QVariant(*m_othersFailure) : QVariant()},
                {u"filterId"_s, s->filterId},
                {u"showDefault"_s, s->showDefault},
                {u"othersCount"_s, s->others.size()},
                {u"favouritesCount"_s, s->favourites.size()}};
    return {{u"kind"_s, u"FilterError"_s}, {u"message"_s, std::get<FilterError>(state).message}};
}

} // namespace orvane::filters

#include "moc_filter_bloc.cpp"

template class orvane::bloc::Bloc<orvane::filters::FilterBloc::EventType, orvane::filters::FilterBloc::StateType>;
