#include "app/screens/issue_history_screen/bloc/history_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/app_clock.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/screens/comments_screen/view/comment_list_design_controller.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHistory, "orvane.history")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_history {

namespace {

// A present, non-null member as text; none when absent or null.
std::optional<QString> textOf(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.cend() || !it->isValid() || it->isNull())
        return std::nullopt;
    if (it->typeId() == QMetaType::Double) {
        const double d = it->toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return it->toString();
}

QString orDashes(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : u"--"_s;
}

} // namespace

// ---- the list model ----

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryEntry &e = m_entries.at(index.row());
    switch (role) {
    case AuthorNameRole:
        return e.authorName;
    case AvatarUrlRole:
        return e.avatarUrl;
    case AgeRole:
        return e.age;
    case ItemsRole: {
        QVariantList items;
        for (const HistoryItem &i : e.items)
            items.push_back(QVariantMap{{u"label"_s, i.label}, {u"from"_s, i.from}, {u"to"_s, i.to}});
        return items;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {{AuthorNameRole, "authorName"}, {AvatarUrlRole, "avatarUrl"}, {AgeRole, "age"}, {ItemsRole, "items"}};
}

void HistoryListModel::setEntries(QList<HistoryEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    Q_EMIT countChanged();
}

void HistoryListModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

// ---- the bloc ----

HistoryBloc::HistoryBloc(QObject *parent) : Bloc(HistoryInitial{}, parent)
{
    on<LoadHistory>(&HistoryBloc::onLoad, bloc::Transformer::Restartable);
    publishInitial();
}

QVariantMap HistoryBloc::toMap(const HistoryState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, HistoryInitial>)
                return {{u"kind"_s, u"initial"_s}};
            else if constexpr (std::is_same_v<S, HistoryLoaded>)
                return {{u"kind"_s, u"loaded"_s}, {u"count"_s, s.count}};
            else
                return {{u"kind"_s, u"error"_s}, {u"message"_s, s.message}};
        },
        state);
}

QCoro::Task<> HistoryBloc::onLoad(LoadHistory event, bloc::Emitter<HistoryState> emitter)
{
    if (!event.refresh) {
        m_entries.setEntries({});
        emitter(HistoryInitial{});
    }
    m_entries.setLoading(true);
    auto self = guard(this);
    auto result = co_await network::IssuesApiCalls::getHistoryOfIssueResult(event.issueKey);
    if (!self || emitter.isDone())
        co_return;
    m_entries.setLoading(false);
    if (result.isLeft()) {
        const network::ErrorDataModel &error = result.leftValue();
        qCInfo(lcHistory) << "the history did not load:" << error.statusCode << error.message;
        // A pull that fails keeps nothing stale on screen either: the error
        // with its Retry replaces the list.
        m_entries.setEntries({});
        QString message = network::failureWords(error.message);
        emitter(HistoryError{message, ++m_serial});
        co_return;
    }
    const QVariant changelog = result.rightValue().changelog.toVariant();
    QList<HistoryEntry> entries = entriesOf(changelog.toMap(), AppClock::now());
    const int count = int(entries.size());
    m_entries.setEntries(std::move(entries));
    emitter(HistoryLoaded{count, ++m_serial});
}

// ---- the rules ----

QString HistoryBloc::ageText(const QDateTime &created, const QDateTime &now)
{
    // A time a little ahead of this clock reads as just now.
    const qint64 seconds = std::max<qint64>(0, created.secsTo(now));
    const auto texts = localization::AppLocalization::current();
    const auto say = [&texts](const QString &key, const QString &english, qint64 n) {
        return (texts ? texts->text(key, english) : english).arg(n);
    };
    const qint64 days = seconds / 86400;
    if (days == 1)
        return say(u"nDayAgo"_s, u"%1 day ago"_s, days);
    if (days > 1)
        return say(u"nDaysAgo"_s, u"%1 days ago"_s, days);
    const qint64 hours = seconds / 3600;
    if (hours > 1)
        return say(u"nHoursAgo"_s, u"%1 hours ago"_s, hours);
    return say(u"nHourAgo"_s, u"%1 hour ago"_s, hours);
}

QString HistoryBloc::convertFromSecondsToTime(qint64 seconds)
{
    qint64 s = std::max<qint64>(0, seconds);
    const qint64 weeks = s / 604800;
    s %= 604800;
    const qint64 days = s / 86400;
    s %= 86400;
    const qint64 hours = s / 3600;
    s %= 3600;
    const qint64 minutes = s / 60;
    const auto slot = [](qint64 count, QStringView unit) -> QString {
        if (count == 0)
            return QString();
        return QString::number(count) + unit;
    };
    QString text = slot(weeks, u"w");
    text += u' ';
    text += slot(days, u"d");
    text += u' ';
    text += slot(hours, u"h");
    text += u' ';
    text += slot(minutes, u"m");
    return text;
}

HistoryItem HistoryBloc::itemTexts(const QVariantMap &item)
{
    HistoryItem out;
    const QString field = item.value(u"field"_s).toString();
    out.label = field + u":"_s;
    const std::optional<QString> from = textOf(item, u"from"_s);
    const std::optional<QString> to = textOf(item, u"to"_s);
    if (field == u"timespent"_s || field == u"timeestimate"_s) {
        bool fromOk = true, toOk = true;
        const qint64 fromSeconds = from ? from->toLongLong(&fromOk) : 0;
        const qint64 toSeconds = to ? to->toLongLong(&toOk) : 0;
        QString fromDuration, toDuration;
        if (fromOk && toOk) {
            fromDuration = convertFromSecondsToTime(fromSeconds);
            toDuration = convertFromSecondsToTime(toSeconds);
        } else {
            qCWarning(lcHistory) << "a duration is not a whole number of seconds:" << from.value_or(QString())
                                 << to.value_or(QString());
        }
        out.from = fromDuration + u" ["_s + from.value_or(u"--"_s) + u"]"_s;
        out.to = toDuration + u" ["_s + to.value_or(u"--"_s) + u"]"_s;
        return out;
    }
    out.from = orDashes(textOf(item, u"fromString"_s)) + u" ["_s + orDashes(from) + u"]"_s;
    out.to = orDashes(textOf(item, u"toString"_s)) + u" ["_s + orDashes(to) + u"]"_s;
    return out;
}

QList<HistoryEntry> HistoryBloc::entriesOf(const QVariantMap &changelog, const QDateTime &now)
{
    QList<HistoryEntry> out;
    const QVariantList histories = changelog.value(u"histories"_s).toList();
    for (auto it = histories.crbegin(); it != histories.crend(); ++it) {
        const QVariantMap entry = it->toMap();
        const QVariantMap author = entry.value(u"author"_s).toMap();
        HistoryEntry e;
        e.authorName = author.value(u"displayName"_s).toString();
        const QString avatar = author.value(u"avatarUrls"_s).toMap().value(u"48x48"_s).toString();
        e.avatarUrl = avatar.isEmpty() ? QString() : CommonFunctions::getImageUrl(avatar);
        const QDateTime created =
            comments::CommentListDesignController::parseCreated(entry.value(u"created"_s).toString());
        e.age = created.isValid() ? ageText(created, now) : QString();
        // Only a list holds changes: anything else in "items" shows an entry without them.
        const QVariant items = entry.value(u"items"_s);
        if (items.typeId() == QMetaType::QVariantList) {
            for (const QVariant &item : items.toList())
                e.items.push_back(itemTexts(item.toMap()));
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace orvane::issue_history

#include "moc_history_bloc.cpp"

template class orvane::bloc::Bloc<orvane::issue_history::HistoryBloc::EventType, orvane::issue_history::HistoryBloc::StateType>;
