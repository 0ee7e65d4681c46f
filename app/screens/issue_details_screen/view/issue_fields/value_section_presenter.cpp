#include "app/screens/issue_details_screen/view/issue_fields/value_section_presenter.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/asset/asset_api_calls.h"
#include "app/network/extensions/jql/jql.h"
#include "app/screens/home_screen/bloc/home_shell.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/view/issue_fields/common_ui.h"
#include "app/screens/issue_details_screen/view/issue_fields/text_field_controller.h"
#include "app/screens/issue_list_screen/assignee_picker/assignee_picker.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include <QJSValue>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcValueSections, "orvane.issue_details.sections")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

using responses::jira_user::JiraUser;
using responses::jira_user::Watcher;

const QString kNFeedKey = u"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type"_s;
const QUrl kWatchersPage(u"qrc:/Orvane/screens/issue_watchers_screen/view/WatchersScreen.qml"_s);
const QUrl kLogWorkPage(u"qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml"_s);
const QUrl kPreviewPage(u"qrc:/Orvane/screens/issue_details_screen/view/issue_fields/HtmlPreviewPage.qml"_s);

ValueSectionPresenter::EventSink &eventSink()
{
    static ValueSectionPresenter::EventSink sink;
    return sink;
}

ValueSectionPresenter::Dialog &testDialog()
{
    static ValueSectionPresenter::Dialog dialog;
    return dialog;
}

// A page in the dialog of openScreen; its closing value.
QCoro::Task<QVariant> openDialog(QUrl page, QVariantMap properties)
{
    if (testDialog())
        co_return co_await testDialog()(page, properties);
    if (!home::HomeShell::pageExists(page))
        co_return QVariant();
    const QVariant content(page);
    CommonFunctions::ScreenOptions options;
    co_return co_await CommonFunctions::openScreen(content, properties, options);
}

QString textFor(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// "Worked: 1h 30m", as the language writes a label before its value.
QString measureLabel(const QString &label, const QString &value)
{
    return textFor(u"labelledValue"_s, u"%1: %2"_s).arg(label, value);
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A page's closing value as plain lists and maps.
QVariant plain(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }

bool isList(const QVariant &v) { return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList; }

bool isMap(const QVariant &v) { return v.typeId() == QMetaType::QVariantMap; }

// A member as text: the empty text when absent or null; numbers in their
// decimal form.
QString textOf(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    if (isNull(v) || isMap(v) || isList(v))
        return {};
    return v.toString();
}

QString schemaText(const QVariantMap &field, const QString &key) { return textOf(field.value(u"schema"_s).toMap(), key); }

// The "48x48" avatar of a user map.
QString avatarOf(const QVariantMap &user) { return textOf(user.value(u"avatarUrls"_s).toMap(), u"48x48"_s); }

QVariantMap chip(const QString &title, bool opens, const QString &avatar = {}, const QString &subtitle = {})
{
    return {{u"title"_s, title}, {u"subtitle"_s, subtitle}, {u"avatar"_s, avatar}, {u"opens"_s, opens}};
}

QVariantMap userChip(const QVariantMap &user, bool withEmail)
{
    const QString name = textOf(user, u"displayName"_s);
    return chip(name, false, avatarOf(user), withEmail ? textOf(user, u"emailAddress"_s) : QString());
}

QVariantMap hiddenModel() { return {{u"hidden"_s, true}, {u"layout"_s, u"text"_s}, {u"chips"_s, QVariantList()}}; }

QVariantMap baseModel(const QVariantMap &field, const QString &layout)
{
    return {{u"hidden"_s, false},    {u"title"_s, textOf(field, u"name"_s)},
            {u"layout"_s, layout},   {u"chips"_s, QVariantList()},
            {u"spacing"_s, 8},       {u"text"_s, QString()}};
}

QVariantMap action(const QString &key, const QString &text) { return {{u"key"_s, key}, {u"text"_s, text}}; }

// The id a list opens by, unquoted when it is a number.
QString idLiteral(const QString &id)
{
    bool number = false;
    id.toLongLong(&number);
    return number ? id : network::Jql::quote(id);
}

QVariantMap list(const QString &title, const QString &jql) { return {{u"title"_s, title}, {u"jql"_s, jql}}; }

// The clause of a component or version by id, else by name.
QString byIdOrName(const QString &clause, const QVariantMap &item)
{
    const QString id = textOf(item, u"id"_s);
    if (!id.isEmpty())
        return clause + u" = "_s + idLiteral(id);
    return clause + u" = "_s + network::Jql::quote(textOf(item, u"name"_s));
}

// The items of a list value, or of a single object (the single-version kind).
QVariantList itemsOf(const QVariant &value)
{
    if (isList(value))
        return value.toList();
    if (isMap(value))
        return {value};
    return {};
}

bool isNFeed(const QVariantMap &field) { return schemaText(field, u"custom"_s) == kNFeedKey; }

QString wrappedHtml(const QVariantMap &field)
{
    const QVariant rendered = field.value(u"renderedValue"_s);
    QString body;
    if (isText(rendered))
        body = rendered.toString();
    else if (isList(rendered)) {
        QStringList parts;
        for (const QVariant &p : rendered.toList())
            parts << p.toString();
        body = parts.join(u", "_s);
    }
    return u"<!DOCTYPE html><html><body>"_s + body + u"</body></html>"_s;
}

QVariantMap timeTrackingModel(const QVariantMap &field, bool loading)
{
    const QVariant value = field.value(u"value"_s);
    QVariantMap out = baseModel(field, u"time"_s);
    if (!loading)
        out.insert(u"action"_s, action(u"logTime"_s, textFor(u"logTime"_s, u"Log time"_s)));
    const QVariantMap tt = value.toMap();
    if (isNull(value) || (isMap(value) && tt.isEmpty())) {
        out.insert(u"emptyText"_s, textFor(u"noTimeTracking"_s, u"No time tracking"_s));
        out.insert(u"measures"_s, QVariantList());
        return out;
    }
    if (!isMap(value))
        return hiddenModel();
    auto seconds = [&](const QString &key) -> std::optional<double> {
        const QVariant v = tt.value(key);
        if (isNull(v) || isText(v) || isMap(v) || isList(v))
            return std::nullopt;
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    const auto original = seconds(u"originalEstimateSeconds"_s);
    const auto remaining = seconds(u"remainingEstimateSeconds"_s);
    const auto spent = seconds(u"timeSpentSeconds"_s);
    if (!original && !remaining && !spent)
        return hiddenModel();
    const double divisor = original && *original != 0 ? *original : 1.0;
    auto fill = [](double f) { return std::clamp(f, 0.0, 1.0); };
    QVariantList measures;
    if (original)
        measures << QVariantMap{{u"label"_s, measureLabel(textFor(u"originalEstimate"_s, u"Original Estimate"_s), textOf(tt, u"originalEstimate"_s))},
                                {u"fill"_s, 1.0},
                                {u"color"_s, QVariant::fromValue(QColor(0xFF616161u))}};
    if (remaining)
        measures << QVariantMap{{u"label"_s, measureLabel(textFor(u"remainingEstimate"_s, u"Remaining Estimate"_s), textOf(tt, u"remainingEstimate"_s))},
                                {u"fill"_s, fill(*remaining / divisor)},
                                {u"color"_s, QVariant::fromValue(QColor(0xFF4CAF50u))}};
    if (spent)
        measures << QVariantMap{{u"label"_s, measureLabel(textFor(u"worked"_s, u"Worked"_s), textOf(tt, u"timeSpent"_s))},
                                {u"fill"_s, fill(*spent / divisor)},
                                {u"color"_s, QVariant::fromValue(QColor(0xFFFB8C00u))}};
    out.insert(u"measures"_s, measures);
    return out;
}

QVariantMap statusModel(const QVariantMap &field)
{
    const QVariant value = field.value(u"value"_s);
    if (!isMap(value))
        return hiddenModel();
    const QVariantMap status = value.toMap();
    int category = -1;
    const QVariant id = status.value(u"statusCategory"_s).toMap().value(u"id"_s);
    if (!isNull(id)) {
        bool ok = false;
        const int n = id.toInt(&ok);
        if (ok)
            category = n;
    }
    QVariantMap out = baseModel(field, u"status"_s);
    out.insert(u"status"_s, QVariantMap{{u"name"_s, textOf(status, u"name"_s)},
                                        {u"background"_s, CommonFunctions::getStatusColorBackground(category)},
                                        {u"foreground"_s, CommonFunctions::getStatusColorForeground(category)}});
    return out;
}

} // namespace

// ---- the account ----

ValueSectionPresenter::Account ValueSectionPresenter::currentAccount()
{
    Account a;
    if (const auto account = network::CurrentAccount::get()) {
        a.cloud = account->isCloud;
        a.accountId = account->accountId;
        a.username = account->username;
        a.baseUrl = account->baseUrl;
    }
    if (const auto &row = AppBlocValues::currentUser()) {
        a.key = row->key.value_or(QString());
        if (a.username.isEmpty())
            a.username = row->username.value_or(QString());
        if (a.accountId.isEmpty())
            a.accountId = row->accountId.value_or(QString());
        a.displayName = row->displayName.value_or(QString());
        a.email = row->emailAddress.value_or(QString());
        a.avatarUrl = row->avatarURL.value_or(QString());
    }
    return a;
}

QVariantMap ValueSectionPresenter::userOfAccount(const Account &a)
{
    return {{u"key"_s, a.key},
            {u"accountId"_s, a.accountId},
            {u"name"_s, a.username},
            {u"emailAddress"_s, a.email},
            {u"displayName"_s, a.displayName},
            {u"avatarUrls"_s, QVariantMap{{u"48x48"_s, a.avatarUrl}}}};
}

bool ValueSectionPresenter::offersAssignToMe(const QVariantMap &issue, const QVariant &sectionUser, const Account &a)
{
    // Unassigned: the section has no user, or the issue says so. The issue map
    // of the details state does not write the assignee, so only an assignee
    // member that is there and null counts.
    const QVariant fields = issue.value(u"fields"_s);
    if (!isMap(fields) || !isMap(sectionUser))
        return true;
    const QVariantMap fieldMap = fields.toMap();
    if (fieldMap.contains(u"assignee"_s) && isNull(fieldMap.value(u"assignee"_s)))
        return true;
    const QVariantMap user = sectionUser.toMap();
    // The signed-in user counts only by a non-empty id: Cloud bodies carry no
    // names, Data Center ones may carry no account ids.
    if (a.cloud)
        return a.accountId.isEmpty() || textOf(user, u"accountId"_s) != a.accountId;
    return a.username.isEmpty() || textOf(user, u"name"_s) != a.username;
}

// ---- openers ----

QVariantMap ValueSectionPresenter::reporterList(const QVariantMap &user, bool cloud)
{
    const QString name = textOf(user, u"displayName"_s);
    const QString id = textOf(user, cloud ? u"accountId"_s : u"name"_s);
    const QString who = id.isEmpty() ? u"reporter is EMPTY"_s : u"reporter = "_s + network::Jql::quote(id);
    return list(name, who + u" order by created DESC"_s);
}

QString ValueSectionPresenter::versionClause(const QVariantMap &field)
{
    const QString system = schemaText(field, u"system"_s);
    if (system == u"fixVersions"_s)
        return u"fixVersion"_s;
    if (system == u"versions"_s)
        return u"affectedVersion"_s;
    const QString customId = schemaText(field, u"customId"_s);
    if (!customId.isEmpty())
        return u"cf["_s + customId + u"]"_s;
    return u"fixVersion"_s;
}

std::optional<QVariantMap> ValueSectionPresenter::sprintOf(const QVariant &value, bool cloud)
{
    if (isNull(value))
        return std::nullopt;
    if (cloud) {
        if (!isList(value) || value.toList().isEmpty() || !isMap(value.toList().first()))
            return std::nullopt;
        const QVariantMap sprint = value.toList().first().toMap();
        QVariantMap out{{u"name"_s, textOf(sprint, u"name"_s)}};
        if (!textOf(sprint, u"id"_s).isEmpty())
            out.insert(u"id"_s, textOf(sprint, u"id"_s));
        return out;
    }
    // Data Center: "…Sprint@1f[id=3,rapidViewId=1,state=ACTIVE,name=Sprint 3,…]",
    // as a text or as the first text of a list.
    QString text;
    if (isText(value))
        text = value.toString();
    else if (isList(value) && !value.toList().isEmpty() && isText(value.toList().first()))
        text = value.toList().first().toString();
    else
        return std::nullopt;
    const qsizetype at = text.indexOf(u",name"_s);
    if (at < 0)
        return std::nullopt;
    QString rest = text.mid(at + 5);
    const qsizetype eq = rest.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    rest = rest.mid(eq + 1);
    const qsizetype comma = rest.indexOf(u',');
    QVariantMap out{{u"name"_s, comma >= 0 ? rest.left(comma) : rest}};
    const qsizetype idAt = text.indexOf(u"[id="_s);
    if (idAt >= 0) {
        const QString id = text.mid(idAt + 4).section(u',', 0, 0);
        bool number = false;
        id.toLongLong(&number);
        if (number)
            out.insert(u"id"_s, id);
    }
    return out;
}

QVariantMap ValueSectionPresenter::assetEntry(const QString &entry)
{
    const qsizetype open = entry.indexOf(u'(');
    if (open < 0)
        return {{u"title"_s, entry}, {u"key"_s, QString()}};
    const qsizetype close = entry.indexOf(u')', open);
    const QString key = close > open ? entry.mid(open + 1, close - open - 1) : QString();
    return {{u"title"_s, entry.left(open)}, {u"key"_s, key}};
}

std::optional<QVariantMap> ValueSectionPresenter::chipList(const QString &view, const QVariantMap &field, int index,
                                                           const Account &account)
{
    const QVariant value = field.value(u"value"_s);
    if (view == u"ProjectFieldWidget"_s) {
        const QVariantMap project = value.toMap();
        return list(textOf(project, u"name"_s), u"project = "_s + network::Jql::quote(textOf(project, u"key"_s)));
    }
    if (view == u"SprintFieldWidget"_s) {
        const auto sprint = sprintOf(value, account.cloud);
        if (!sprint)
            return std::nullopt;
        const QString name = sprint->value(u"name"_s).toString();
        const QString id = sprint->value(u"id"_s).toString();
        return list(name, id.isEmpty() ? u"sprint = "_s + network::Jql::quote(name) : u"sprint = "_s + id);
    }
    const QVariantList items = itemsOf(value);
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const QVariant item = items.at(index);
    if (view == u"LabelsFieldWidget"_s) {
        const QString text = isText(item) ? item.toString() : QString();
        return list(text, u"labels = "_s + network::Jql::quote(text));
    }
    if (view == u"ComponentsFieldWidget"_s)
        return list(textOf(item.toMap(), u"name"_s), byIdOrName(u"component"_s, item.toMap()));
    if (view == u"VersionsFieldWidget"_s)
        return list(textOf(item.toMap(), u"name"_s), byIdOrName(versionClause(field), item.toMap()));
    return std::nullopt;
}

// ---- the drawn map ----

QVariantMap ValueSectionPresenter::present(const QString &view, const QVariantMap &field, const QVariantMap &issue,
                                           bool loading, const Account &account)
{
    const QVariant value = field.value(u"value"_s);
    const QString system = schemaText(field, u"system"_s);

    if (view == u"TimetrackingFieldWidget"_s)
        return timeTrackingModel(field, loading);
    if (view == u"StatusFieldWidget"_s)
        return statusModel(field);

    if (view == u"VotesFieldWidget"_s) {
        const QVariantMap answer = value.toMap();
        QVariantMap out = baseModel(field, u"users"_s);
        const bool voted = answer.value(u"hasVoted"_s).toBool();
        out.insert(u"action"_s, voted ? action(u"removeVote"_s, textFor(u"removeVote"_s, u"Remove Vote"_s))
                                      : action(u"addVote"_s, textFor(u"addVote"_s, u"Add Vote"_s)));
        QVariantList chips;
        for (const QVariant &v : answer.value(u"voters"_s).toList())
            chips << userChip(v.toMap(), false);
        out.insert(u"chips"_s, chips);
        out.insert(u"emptyText"_s, textFor(u"noVoters"_s, u"No Voters"_s));
        return out;
    }
    if (view == u"WatchesFieldWidget"_s) {
        const QVariantMap answer = value.toMap();
        QVariantMap out = baseModel(field, u"users"_s);
        if (!loading)
            out.insert(u"action"_s, action(u"addWatchers"_s, textFor(u"addWatchers"_s, u"Add Watchers"_s)));
        QVariantList chips;
        for (const QVariant &v : answer.value(u"watchers"_s).toList())
            chips << userChip(v.toMap(), false);
        out.insert(u"chips"_s, chips);
        out.insert(u"spacing"_s, 4);
        out.insert(u"emptyText"_s, textFor(u"noWatchers"_s, u"No Watchers"_s));
        return out;
    }
    if (view == u"UserFieldWidget"_s) {
        const bool assignee = system == u"assignee"_s;
        const bool reporter = system == u"reporter"_s;
        if (!isMap(value) && !assignee)
            return hiddenModel();
        QVariantMap user = isMap(value) ? value.toMap()
                                        : QVariantMap{{u"accountId"_s, u"-1"_s},
                                                      {u"name"_s, u"-1"_s},
                                                      {u"displayName"_s, u"Unassigned"_s}};
        QVariantMap out = baseModel(field, u"users"_s);
        QVariantMap one = userChip(user, true);
        if (one.value(u"title"_s).toString().isEmpty())
            one.insert(u"title"_s, textFor(u"unassigned"_s, u"Unassigned"_s));
        out.insert(u"chips"_s, QVariantList{one});
        out.insert(u"userTap"_s, assignee || reporter);
        out.insert(u"arrow"_s, assignee || reporter);
        if (assignee && !loading && offersAssignToMe(issue, value, account))
            out.insert(u"action"_s, action(u"assignToMe"_s, textFor(u"assignToMe"_s, u"Assign to me"_s)));
        return out;
    }
    if (view == u"UsersFieldWidget"_s) {
        if (!isList(value) || value.toList().isEmpty())
            return hiddenModel();
        QVariantMap out = baseModel(field, u"users"_s);
        QVariantList chips;
        for (const QVariant &v : value.toList())
            chips << userChip(v.toMap(), true);
        out.insert(u"chips"_s, chips);
        return out;
    }
    if (view == u"DateFieldWidget"_s || view == u"DateTimeFieldWidget"_s) {
        if (!isText(value) || value.toString().isEmpty())
            return hiddenModel();
        const bool dateTime = view == u"DateTimeFieldWidget"_s;
        QVariantMap out = baseModel(field, u"date"_s);
        out.insert(u"text"_s, CommonUi::languageDateAt(dateTime, dateTime, value.toString(), AppClock::now()));
        out.insert(u"copyable"_s, !(dateTime && schemaText(field, u"type"_s) == u"DateTime"_s));
        return out;
    }
    if (view == u"CustomStringFieldWidget"_s) {
        if (!isText(value))
            return hiddenModel();
        QVariantMap out = baseModel(field, u"text"_s);
        out.insert(u"text"_s, value.toString());
        return out;
    }
    if (view == u"SingleSelectCustomFieldWidget"_s) {
        if (!isMap(value) || textOf(value.toMap(), u"value"_s) == u"No"_s)
            return hiddenModel();
        QVariantMap out = baseModel(field, u"text"_s);
        out.insert(u"text"_s, textOf(value.toMap(), u"value"_s));
        return out;
    }
    if (view == u"OptionWithChildFieldWidget"_s) {
        if (!isMap(value))
            return hiddenModel();
        const QVariantMap option = value.toMap();
        QString line = textOf(option, u"value"_s) + u" "_s;
        const QVariant child = option.value(u"child"_s);
        if (isMap(child))
            line += u" - "_s + textOf(child.toMap(), u"value"_s);
        QVariantMap out = baseModel(field, u"text"_s);
        out.insert(u"text"_s, line);
        return out;
    }
    if (view == u"ResolutionFieldWidget"_s || view == u"SecurityFieldWidget"_s) {
        if (!isMap(value))
            return hiddenModel();
        QVariantMap out = baseModel(field, u"text"_s);
        out.insert(u"text"_s, textOf(value.toMap(), u"name"_s));
        return out;
    }
    if (view == u"TempoAccountFieldWidget"_s) {
        if (!isMap(value))
            return hiddenModel();
        QVariantMap out = baseModel(field, u"text"_s);
        out.insert(u"text"_s, textOf(value.toMap(), u"name"_s));
        out.insert(u"light"_s, true);
        return out;
    }
    if (view == u"PriorityFieldWidget"_s || view == u"IssueTypeFieldWidget"_s) {
        if (!isMap(value))
            return hiddenModel();
        QVariantMap out = baseModel(field, u"icon"_s);
        out.insert(u"text"_s, textOf(value.toMap(), u"name"_s));
        out.insert(u"icon"_s, textOf(value.toMap(), u"iconUrl"_s));
        return out;
    }
    if (view == u"ProjectFieldWidget"_s) {
        if (!isMap(value))
            return hiddenModel();
        QVariantMap out = baseModel(field, u"icon"_s);
        out.insert(u"text"_s, textOf(value.toMap(), u"name"_s));
        out.insert(u"avatar"_s, avatarOf(value.toMap()));
        out.insert(u"opens"_s, true);
        return out;
    }
    if (view == u"SprintFieldWidget"_s) {
        const auto sprint = sprintOf(value, account.cloud);
        if (!sprint)
            return hiddenModel();
        QVariantMap out = baseModel(field, u"chips"_s);
        out.insert(u"chips"_s, QVariantList{chip(sprint->value(u"name"_s).toString(), true)});
        return out;
    }
    if (view == u"AssetFieldWidget"_s) {
        if (isNull(value))
            return hiddenModel();
        QVariantList chips;
        for (const QVariant &v : itemsOf(value.typeId() == QMetaType::QString ? QVariant(QVariantList{value}) : value)) {
            // A chip with an object key opens the object's Insight page.
            const QVariantMap entry = assetEntry(isText(v) ? v.toString() : textOf(v.toMap(), u"label"_s));
            const QString key = entry.value(u"key"_s).toString();
            QVariantMap c = chip(entry.value(u"title"_s).toString(), !key.isEmpty());
            c.insert(u"key"_s, key);
            chips << c;
        }
        if (chips.isEmpty())
            return hiddenModel();
        QVariantMap out = baseModel(field, u"chips"_s);
        out.insert(u"chips"_s, chips);
        return out;
    }

    // The chip lists.
    if (!isList(value) || value.toList().isEmpty()) {
        if (view == u"VersionsFieldWidget"_s && isMap(value)) {
            // a single-version picker shows as a one-chip list
        } else {
            return hiddenModel();
        }
    }
    const QVariantList items = itemsOf(value);
    QVariantList chips;
    if (view == u"LabelsFieldWidget"_s) {
        if (isNFeed(field)) {
            QVariantMap out = baseModel(field, items.size() < 3 ? u"html"_s : u"preview"_s);
            const QString html = wrappedHtml(field);
            out.insert(u"html"_s, html);
            out.insert(u"blocks"_s, TextFieldController::renderedBlocks(html, account.baseUrl));
            return out;
        }
        for (const QVariant &v : items)
            chips << chip(isText(v) ? v.toString() : QString(), true);
    } else if (view == u"ComponentsFieldWidget"_s || view == u"VersionsFieldWidget"_s) {
        for (const QVariant &v : items)
            chips << chip(textOf(v.toMap(), u"name"_s), true);
    } else if (view == u"MultiSelectCustomFieldWidget"_s) {
        for (const QVariant &v : items)
            chips << chip(textOf(v.toMap(), u"value"_s), false);
    } else if (view == u"GroupsFieldWidget"_s) {
        for (const QVariant &v : items) {
            // Jira sends a group's "name" as its first member; the field map's
            // objects sort their keys, so it is read by name, else the first key.
            const QVariantMap group = v.toMap();
            QString title = textOf(group, u"name"_s);
            if (title.isEmpty() && !group.isEmpty())
                title = group.first().toString();
            chips << chip(title, false);
        }
    } else {
        return hiddenModel();
    }
    QVariantMap out = baseModel(field, u"chips"_s);
    out.insert(u"chips"_s, chips);
    return out;
}

// ---- the QML object ----

ValueSectionPresenter::ValueSectionPresenter(QObject *parent) : QObject(parent)
{
    // The section's texts (its action, empty text, dates and relative times) are
    // written anew in the language the user switches to.
    connect(localization::LocalizationNotifier::instance(), &localization::LocalizationNotifier::tableChanged, this,
            &ValueSectionPresenter::update);
    update();
}

void ValueSectionPresenter::setView(const QString &view)
{
    if (view == m_view)
        return;
    m_view = view;
    update();
}

void ValueSectionPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    update();
}

void ValueSectionPresenter::setIssue(const QVariantMap &issue)
{
    m_issue = issue;
    update();
}

void ValueSectionPresenter::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    update();
}

void ValueSectionPresenter::setDetailsBloc(QObject *bloc)
{
    if (bloc == m_bloc)
        return;
    m_bloc = bloc;
    Q_EMIT detailsBlocChanged();
}

void ValueSectionPresenter::update()
{
    m_model = m_view.isEmpty() ? hiddenModel() : present(m_view, m_field, m_issue, m_loading, currentAccount());
    // Only the sections that take the loading flag show the spinner.
    static const QStringList busyViews{u"UserFieldWidget"_s, u"WatchesFieldWidget"_s, u"TimetrackingFieldWidget"_s,
                                       u"StatusFieldWidget"_s};
    m_model.insert(u"busy"_s, m_loading && busyViews.contains(m_view));
    Q_EMIT changed();
}

void ValueSectionPresenter::setEventSinkForTests(EventSink sink) { eventSink() = std::move(sink); }

void ValueSectionPresenter::setDialogForTests(Dialog dialog) { testDialog() = std::move(dialog); }

void ValueSectionPresenter::send(const QString &name, const QVariant &payload,
                                 const std::function<void(IssueDetailsScreenBloc *)> &post)
{
    if (eventSink()) {
        eventSink()(name, payload);
        return;
    }
    if (auto *bloc = qobject_cast<IssueDetailsScreenBloc *>(m_bloc.data()))
        post(bloc);
}

void ValueSectionPresenter::openList(const QVariantMap &listProperties)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return;
    const bool wide = CommonFunctions::isTablet(navigator->size().width(), navigator->size().height());
    QVariantMap properties = listProperties;
    properties.insert(u"skipHomePageSave"_s, false);
    const QVariantMap opened = issue_list::IssueListOpener::open(properties, wide);
    navigator->pushRoute(opened.value(u"source"_s).toUrl(), opened.value(u"properties"_s).toMap());
}

void ValueSectionPresenter::actionTapped()
{
    const QString key = m_model.value(u"action"_s).toMap().value(u"key"_s).toString();
    const QString issueKey = textOf(m_issue, u"key"_s);
    if (key == u"assignToMe"_s) {
        const QVariantMap me = userOfAccount(currentAccount());
        send(u"UpdateAssignee"_s, me, [me](IssueDetailsScreenBloc *bloc) {
            try {
                const json::JsonValue v = json::JsonValue::fromVariant(me);
                bloc->add(UpdateAssignee{JiraUser::fromJson(v.node())});
            } catch (const std::exception &e) {
                qCWarning(lcValueSections) << "the signed-in user could not be read:" << e.what();
            }
        });
    } else if (key == u"addVote"_s || key == u"removeVote"_s) {
        send(u"VoteFieldRequest"_s, {}, [](IssueDetailsScreenBloc *bloc) { bloc->add(VoteFieldRequest{}); });
    } else if (key == u"addWatchers"_s) {
        runDetached(openWatchers(issueKey), u"watchers dialog"_s);
    } else if (key == u"logTime"_s) {
        runDetached(logTime(issueKey), u"log work page"_s);
    }
}

void ValueSectionPresenter::userTapped()
{
    const QString system = schemaText(m_field, u"system"_s);
    if (system == u"assignee"_s) {
        const QVariantMap fields = m_issue.value(u"fields"_s).toMap();
        runDetached(pickAssignee(textOf(m_issue, u"key"_s), textOf(fields.value(u"project"_s).toMap(), u"key"_s)),
                    u"assignee picker"_s);
    } else if (system == u"reporter"_s && isMap(m_field.value(u"value"_s))) {
        openList(reporterList(m_field.value(u"value"_s).toMap(), currentAccount().cloud));
    }
}

void ValueSectionPresenter::chipTapped(int index)
{
    if (m_view == u"AssetFieldWidget"_s) {
        const QVariantList chips = m_model.value(u"chips"_s).toList();
        const QString key = index >= 0 && index < chips.size() ? chips.at(index).toMap().value(u"key"_s).toString()
                                                               : QString();
        if (key.isEmpty())
            return;
        // The Insight page serves Data Center only; Cloud objects open in the Assets browser's page.
        if (currentAccount().cloud) {
            runDetached(openCloudObject(key), u"Assets object page"_s);
            return;
        }
        if (AppNavigator *navigator = AppNavigator::instance())
            navigator->pushRoute(
                QUrl(u"qrc:/Orvane/screens/inisght_details_screen/view/InisghtDetailsScreen.qml"_s),
                {{u"objectKey"_s, key}, {u"second"_s, QString()}, {u"third"_s, QString()}});
        return;
    }
    if (const auto target = chipList(m_view, m_field, index, currentAccount()))
        openList(*target);
}

void ValueSectionPresenter::dateTapped(qreal x, qreal y)
{
    if (!m_model.value(u"copyable"_s).toBool())
        return;
    QString text = m_field.value(u"value"_s).toString();
    text.replace(u"\\T\\"_s, u"T"_s);
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid()) {
        // Jira writes offsets without a colon ("+0000").
        static const QRegularExpression offset(uR"(([+-]\d\d)(\d\d)$)"_s);
        QString fixed = text;
        fixed.replace(offset, u"\\1:\\2"_s);
        at = QDateTime::fromString(fixed, Qt::ISODateWithMs);
    }
    if (!at.isValid())
        return;
    runDetached(CommonFunctions::createEventFromDate(at, QPointF(x, y)), u"date copy menu"_s);
}

void ValueSectionPresenter::statusTapped()
{
    bool ok = false;
    qint64 id = textOf(m_issue, u"id"_s).toLongLong(&ok);
    if (!ok)
        id = -1;
    const QVariantMap fields = m_issue.value(u"fields"_s).toMap();
    runDetached(changeStatus(id, textOf(m_issue, u"key"_s),
                             textOf(fields.value(u"project"_s).toMap(), u"projectTypeKey"_s)),
                u"status change"_s);
}

void ValueSectionPresenter::previewTapped()
{
    if (AppNavigator *navigator = CommonFunctions::context())
        navigator->pushRoute(kPreviewPage, {{u"title"_s, textOf(m_field, u"name"_s)},
                                            {u"blocks"_s, m_model.value(u"blocks"_s)}});
}

QCoro::Task<> ValueSectionPresenter::pickAssignee(QString issueKey, QString projectKey)
{
    auto self = guard(this);
    const auto user = co_await issue_list::AssigneePicker::assigneeBottomSheet(issueKey, projectKey);
    if (!self || !user)
        co_return;
    const JiraUser chosen = *user;
    send(u"UpdateAssignee"_s, chosen.toJson().toVariant(),
         [chosen](IssueDetailsScreenBloc *bloc) { bloc->add(UpdateAssignee{chosen}); });
}

QCoro::Task<> ValueSectionPresenter::openWatchers(QString issueKey)
{
    auto self = guard(this);
    const QVariantMap properties{{u"issueKey"_s, issueKey}};
    const QVariant result = co_await openDialog(kWatchersPage, properties);
    const QVariant closedWith = plain(result);
    if (!self || !isList(closedWith))
        co_return; // closed without a list
    QList<Watcher> watchers;
    for (const QVariant &entry : closedWith.toList()) {
        QVariantMap user = entry.toMap();
        if (!user.contains(u"avatarUrls"_s))
            user.insert(u"avatarUrls"_s, QVariantMap()); // a user without pictures is still a watcher
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(user);
            watchers.push_back(Watcher::fromJson(v.node()));
        } catch (const std::exception &e) {
            qCWarning(lcValueSections) << "a watcher could not be read:" << e.what();
        }
    }
    send(u"UpdateWatchers"_s, closedWith, [watchers](IssueDetailsScreenBloc *bloc) { bloc->add(UpdateWatchers{watchers}); });
}

QCoro::Task<> ValueSectionPresenter::logTime(QString issueKey)
{
    if (!testDialog() && !home::HomeShell::pageExists(kLogWorkPage))
        co_return;
    auto self = guard(this);
    const QVariantMap properties{{u"issueKey"_s, issueKey}};
    const QVariant logged = plain(co_await openDialog(kLogWorkPage, properties));
    if (!self)
        co_return;
    std::optional<models::TimeTracking> tracking;
    if (isMap(logged) && !logged.toMap().isEmpty()) {
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(logged);
            tracking = models::TimeTracking::fromJson(v.node());
        } catch (const std::exception &e) {
            qCWarning(lcValueSections) << "the logged time could not be read:" << e.what();
        }
    }
    // Sent whether or not the page returned anything.
    send(u"UpdateLogwork"_s, logged, [tracking](IssueDetailsScreenBloc *bloc) { bloc->add(UpdateLogwork{tracking}); });
}

QString ValueSectionPresenter::objectKeyAql(const QString &objectKey)
{
    QString quoted = objectKey;
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u"Key = \""_s + quoted + u'"';
}

QCoro::Task<> ValueSectionPresenter::openCloudObject(QString objectKey)
{
    using network::AssetApiCalls;
    auto self = guard(this);
    std::optional<QString> workspaceId;
    std::optional<asset_management::object_model::AssetObject> object;
    QString failure;
    try {
        const auto workspace = co_await AssetApiCalls::getAssetsWorkspace();
        if (workspace && workspace->node().isObject()) {
            const auto values = workspace->node().optValue("values");
            if (values && values->node().isList() && values->node().size() > 0) {
                const json::JsonValue first = values->node().items([](const json::Node &n) { return n.toValue(); }).first();
                if (first.node().isObject())
                    workspaceId = first.node().optText("workspaceId");
            }
        }
        if (workspaceId) {
            const auto found = co_await AssetApiCalls::getObjectsByAql(objectKeyAql(objectKey), std::nullopt, *workspaceId);
            if (found)
                for (const auto &candidate : *found)
                    if (candidate.objectKey == objectKey) {
                        object = candidate;
                        break;
                    }
        }
    } catch (const std::exception &e) {
        qCWarning(lcValueSections) << "the Assets object did not load:" << e.what();
        failure = CommonFunctions::checkApiError(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (!object) {
        CommonFunctions::showToast(failure.isEmpty()
                                       ? textFor(u"assetsObjectNotFound"_s, u"This Assets object could not be found."_s)
                                       : failure);
        co_return;
    }
    if (AppNavigator *navigator = AppNavigator::instance())
        navigator->pushRoute(
            QUrl(u"qrc:/Orvane/screens/asset_management/object_details_screen/view/ObjectDetailsScreen.qml"_s),
            {{u"workspaceId"_s, *workspaceId}, {u"objectJson"_s, QString::fromUtf8(object->toJson().serialize())},
             {u"schemaJson"_s, QString()}});
}

QCoro::Task<> ValueSectionPresenter::changeStatus(qint64 issueId, QString issueKey, QString projectTypeKey)
{
    auto self = guard(this);
    std::function<void()> nothing = [] {};
    const auto chosen = co_await CommonFunctions::issueTransition(issueId, issueKey, nothing, projectTypeKey);
    if (!self || !chosen)
        co_return;
    // Only an applied transition (a 2xx answer) changes the section.
    const QVariant status = chosen->value(u"result"_s);
    bool ok = false;
    const int code = status.toInt(&ok);
    if (chosen->contains(u"result"_s) && (!ok || code < 200 || code > 299))
        co_return;
    QVariantMap map = *chosen;
    map.remove(u"result"_s);
    responses::issue_parts::Status newStatus;
    try {
        const json::JsonValue v = json::JsonValue::fromVariant(map);
        newStatus = responses::issue_parts::Status::fromJson(v.node());
    } catch (const std::exception &e) {
        qCWarning(lcValueSections) << "the new status could not be read:" << e.what();
        co_return;
    }
    send(u"UpdateStatus"_s, map, [newStatus](IssueDetailsScreenBloc *bloc) { bloc->add(UpdateStatus{newStatus}); });
}

} // namespace orvane::issue_details

#include "moc_value_section_presenter.cpp"
