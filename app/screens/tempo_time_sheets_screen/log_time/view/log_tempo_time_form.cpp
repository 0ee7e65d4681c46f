/*
 * Holds the values of one Tempo log-time form from prefill to save. setUp fills them from an
 * issue, a plan allocation or a worklog, and takeLoaded adds the configuration and work attributes
 * the bloc loaded. Editing the worked time or choosing From moves To, while choosing To recomputes
 * the worked time. save checks the values, builds the body for Cloud or Data Center and sends it;
 * when the answer is lost, it reads Tempo back to tell the user what is held there. The save is a
 * coroutine that may outlive the form, so it checks for the form after each suspension.
 */
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_form.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/board_mode/timesheet_board_drop.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"
#include "app/screens/tempo_time_sheets_screen/log_time/tempo_time_conversions.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_user_key.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QJSEngine>
#include <QDateTime>
#include <QLoggingCategory>

#include <functional>
#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoForm, "orvane.tempo.form")

namespace orvane::tempo {

namespace {

// The C locale keeps Western digits whatever the user's language, as this text is also written
// into the save body.
QString dayText(const QDate &day) { return QLocale::c().toString(day, u"yyyy-MM-dd"_s); }

// The first key whose value is present and not null wins, so the order of the keys is a priority.
// An empty text under an earlier key still ends the search.
QString logTempoTimeFormText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant v = map.value(QString::fromLatin1(key));
        if (v.isValid() && !v.isNull())
            return v.toString();
    }
    return QString();
}

// Numbers and numeric texts both count, so 42 and "42" give 42, and a fraction is cut off. A value
// that does not read as a number passes the search on to the next key. Going through a double
// keeps whole numbers exact up to 2^53.
std::optional<qint64> number(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant v = map.value(QString::fromLatin1(key));
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (v.isValid() && !v.isNull() && ok)
            return qint64(d);
    }
    return std::nullopt;
}

// A start date as ISO 8601 (a day or a date and time).
QDate isoDay(const QString &logTempoTimeFormText)
{
    // Only the first ten characters are read, so "2024-01-17T23:30:00" gives 17 January as
    // written, with no time zone shift. A text that does not start with a day gives an invalid
    // date, which the callers check.
    QDate day = QDate::fromString(logTempoTimeFormText.left(10), Qt::ISODate);
    return day;
}

// With an empty fallback the key itself serves as the fallback text.
QString translated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback.isEmpty() ? key : fallback);
}

// The user name stands in while the key is not known. On Data Center the save awaits
// TempoUserKey::ensure before it relies on this.
QString currentUserKey()
{
    if (const auto &user = AppBlocValues::currentUser(); user && user->key && !user->key->isEmpty())
        return *user->key;
    const auto account = network::CurrentAccount::get();
    return account ? account->username : QString();
}

QString currentAccountId()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->accountId : QString();
}

// Without a current account this is false, so callers then take the Data Center branch.
bool logTempoTimeFormCurrentIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

QString logTempoTimeFormBaseUrl()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

// Cuts one blank at most: "2h ", as convertToHoursAndMinutes writes whole hours, becomes "2h" and
// passes isStrictDuration. A text with two trailing blanks keeps one and fails there.
std::optional<QString> trimmedOne(const std::optional<QString> &value)
{
    if (value && !value->isEmpty() && value->endsWith(u' '))
        return value->chopped(1);
    return value;
}

} // namespace

LogTempoTimeForm::LogTempoTimeForm(QObject *parent) : QObject(parent), m_locale(localization::languageLocale())
{
    m_date = dayText(AppClock::today());
    const QTime now = AppClock::currentTime();
    // Seconds are dropped so that the start and end agree with the minutes shown. Both begin
    // equal, as no time is worked yet.
    m_start = QTime(now.hour(), now.minute());
    m_end = m_start;
}

bool LogTempoTimeForm::flag(QStringView key) const
{
    // A setting counts only as a real boolean. A missing one, or a text such as "true", reads as
    // off.
    const QVariant v = m_configuration.value(key.toString());
    return v.typeId() == QMetaType::Bool && v.toBool();
}

QString LogTempoTimeForm::timeText(const QTime &time) const { return localization::timeText(time, m_locale); }

// Until a time text has been set, the formatted start is shown; the same goes for the end below.
QString LogTempoTimeForm::fromText() const { return m_fromText.value_or(timeText(m_start)); }
QString LogTempoTimeForm::toText() const { return m_toText.value_or(timeText(m_end)); }

QVariantMap LogTempoTimeForm::selectedIssue() const { return m_issue.value_or(QVariantMap()); }

void LogTempoTimeForm::setStartFrom(const QTime &time, qint64 seconds)
{
    m_start = QTime(time.hour(), time.minute());
    // The fixed day is only a base that lets the sum run past midnight: 23:30 plus 3600 seconds
    // ends at 00:30. The day of the result is dropped.
    const QDateTime end = QDateTime(QDate(2023, 1, 1), m_start).addSecs(seconds);
    m_end = QTime(end.time().hour(), end.time().minute());
    m_fromText = timeText(m_start);
    m_toText = timeText(m_end);
}

// The sources rank in the order of the parameters: a readable issue wins over an allocation, and
// an allocation over a worklog. The given day is applied first, so an allocation or a worklog with
// its own date replaces it. The result is the key of the picked or logged issue; the allocation
// path returns an empty text.
QString LogTempoTimeForm::setUp(const QVariantMap &issue, const QVariantMap &allocation, const QVariantMap &workLog,
                                const QString &day)
{
    QString issueKey;
    if (!day.isEmpty()) {
        const QDate d = isoDay(day);
        if (d.isValid())
            m_date = dayText(d);
    }
    if (const auto picked = TempoLogTimeIssue::fromMap(issue)) {
        m_issue = picked->toMap();
        issueKey = *picked->key;
    } else if (!allocation.isEmpty()) {
        m_fromPlan = true;
        const QVariantMap planItem = allocation.value(u"planItem"_s).toMap();
        QString type = logTempoTimeFormText(allocation, {"planItemType"});
        if (type.isEmpty())
            type = logTempoTimeFormText(planItem, {"type"});
        const QVariantMap info = allocation.value(u"planItemInfo"_s).toMap();
        // Only a plan for an issue fills the issue. For another kind of plan the user has to
        // choose one, since the save stops without it.
        if (type == u"ISSUE"_s && !info.isEmpty()) {
            QVariantMap chosen;
            chosen.insert(u"key"_s, logTempoTimeFormText(info, {"key"}));
            if (const auto id = number(info, {"id"}))
                chosen.insert(u"id"_s, QString::number(*id));
            chosen.insert(u"summary"_s, logTempoTimeFormText(info, {"summary"}));
            const QString icon = logTempoTimeFormText(info, {"iconUrl"});
            const QString base = logTempoTimeFormBaseUrl();
            // A path such as "/images/bug.png" gets the site's base address in front, and a text
            // that already contains that address is kept. With no base known the icon stays as it
            // came.
            chosen.insert(u"iconUrl"_s, icon.contains(base) && !base.isEmpty() ? icon : base + icon);
            m_issue = chosen;
        }
        // This is the time planned for one day, not for the whole plan, and it sets the worked
        // time, the billable time and the end.
        const qint64 perDay = number(allocation, {"secondsPerDay"}).value_or(0);
        const QString startText = logTempoTimeFormText(allocation, {"startTime", "planStartTime"});
        // A missing start time means midnight, while one that does not read as HH:mm falls back to
        // the current time.
        QTime start = QTime::fromString(startText.isEmpty() ? u"00:00"_s : startText, u"HH:mm"_s);
        if (!start.isValid())
            start = AppClock::currentTime();
        setStartFrom(start, perDay);
        const QString startDay = logTempoTimeFormText(allocation, {"startDate", "planStart", "start"});
        const QDate d = startDay.isEmpty() ? AppClock::today() : isoDay(startDay);
        // Unlike the worklog path, a missing or unreadable day becomes today here, even when a day
        // was passed in.
        m_date = dayText(d.isValid() ? d : AppClock::today());
        m_description = logTempoTimeFormText(allocation, {"description", "planDescription"});
        // 27000 seconds are 7.5 hours and read "7h 30m".
        m_worked = convertToHoursAndMinutes(double(perDay) / 3600.0);
        m_billable = m_worked;
    } else if (!workLog.isEmpty()) {
        // Keeping the worklog is what makes this form an edit: runSave takes its id from here, and
        // takeLoaded its attribute values.
        m_workLog = workLog;
        const QVariantMap logIssue = workLog.value(u"issue"_s).toMap();
        QVariantMap chosen;
        chosen.insert(u"key"_s, logTempoTimeFormText(logIssue, {"key"}));
        chosen.insert(u"summary"_s, logTempoTimeFormText(logIssue, {"summary"}));
        QString icon = logIssue.value(u"issueType"_s).toMap().value(u"iconUrl"_s).toString();
        if (icon.isEmpty())
            icon = logTempoTimeFormText(logIssue, {"iconUrl"});
        chosen.insert(u"iconUrl"_s, icon);
        if (const auto id = number(logIssue, {"id"}))
            chosen.insert(u"id"_s, QString::number(*id));
        // An issue without a key is not taken, so the form then starts with no issue.
        if (!logTempoTimeFormText(logIssue, {"key"}).isEmpty()) {
            m_issue = chosen;
            issueKey = logTempoTimeFormText(logIssue, {"key"});
        }
        const qint64 spent = number(workLog, {"timeSpentSeconds"}).value_or(0);
        const QString startText = logTempoTimeFormText(workLog, {"startTime"});
        // Worklogs carry seconds in the start time, unlike plans, so the format differs from the
        // one above. setStartFrom drops the seconds again.
        QTime start = QTime::fromString(startText.isEmpty() ? u"00:00:00"_s : startText, u"HH:mm:ss"_s);
        if (!start.isValid()) {
            qCDebug(lcTempoForm) << "e 1 : the worklog's start time does not read:" << startText;
            start = AppClock::currentTime();
        }
        setStartFrom(start, spent);
        const QDate d = isoDay(logTempoTimeFormText(workLog, {"startDate", "dateStarted", "started"}));
        // An unreadable date leaves the day passed in, or today as set by the constructor.
        if (d.isValid())
            m_date = dayText(d);
        m_description = logTempoTimeFormText(workLog, {"description", "comment"});
        m_worked = convertToHoursAndMinutes(double(spent) / 3600.0);
        // Billable time is read on its own, since it may differ from the time spent. When neither
        // name is present it shows as zero hours.
        m_billable = convertToHoursAndMinutes(double(number(workLog, {"billableSeconds", "billedSeconds"}).value_or(0)) / 3600.0);
    }
    Q_EMIT changed();
    return issueKey;
}

void LogTempoTimeForm::takeLoaded(const QVariantMap &state)
{
    // Loading and error states carry no values, so what was taken before stays.
    if (state.value(u"kind"_s).toString() != u"loaded"_s)
        return;
    m_configuration = state.value(u"configuration"_s).toMap();
    m_groups = qobject_cast<TempoIssueGroups *>(state.value(u"groups"_s).value<QObject *>());
    // The attributes are taken from the first loaded state only. A later load would otherwise wipe
    // the values chosen in this form, while the configuration and groups above are renewed each
    // time.
    if (!m_attributesTaken) {
        m_attributesTaken = true;
        m_attributes = state.value(u"workAttributes"_s).toList();
        if (m_workLog) {
            // Preselect the worklog's own attribute values.
            QList<QPair<QString, QVariant>> values;
            // Cloud lists key and value pairs under "attributes.values"; Data Center nests the key
            // one level deeper, under "workAttribute". Both end up as the same pairs for the
            // matching below.
            if (logTempoTimeFormCurrentIsCloud()) {
                for (const QVariant &entry : m_workLog->value(u"attributes"_s).toMap().value(u"values"_s).toList())
                    values.push_back({entry.toMap().value(u"key"_s).toString(), entry.toMap().value(u"value"_s)});
            } else {
                for (const QVariant &entry : m_workLog->value(u"workAttributeValues"_s).toList()) {
                    const QVariantMap e = entry.toMap();
                    values.push_back({e.value(u"workAttribute"_s).toMap().value(u"key"_s).toString(), e.value(u"value"_s)});
                }
            }
            for (const auto &[key, value] : std::as_const(values)) {
                for (QVariant &attribute : m_attributes) {
                    QVariantMap a = attribute.toMap();
                    if (a.value(u"key"_s).toString() == key) {
                        a.insert(u"chosenValue"_s, value);
                        // toMap returned a copy, so the changed map has to be stored back into the
                        // list.
                        attribute = a;
                    }
                }
            }
        }
        Q_EMIT changed();
    }
    if (showUser())
        selectType();
    Q_EMIT loadedChanged();
}

void LogTempoTimeForm::chooseIssue(const QVariantMap &issue)
{
    // A map that does not read as an issue leaves the present choice alone.
    if (!TempoLogTimeIssue::fromMap(issue))
        return;
    // The map is kept as given and may lack an id; runSave then looks it up by the key.
    m_issue = issue;
    Q_EMIT changed();
}

void LogTempoTimeForm::clearIssue()
{
    m_issue.reset();
    Q_EMIT changed();
}

void LogTempoTimeForm::editDescription(const QString &t)
{
    m_description = t;
    Q_EMIT changed();
}
void LogTempoTimeForm::clearDescription()
{
    m_description.reset();
    Q_EMIT changed();
}
void LogTempoTimeForm::editDate(const QString &t)
{
    m_date = t;
    Q_EMIT changed();
}
void LogTempoTimeForm::clearDate()
{
    m_date.reset();
    Q_EMIT changed();
}
void LogTempoTimeForm::editEndDate(const QString &t)
{
    m_endDate = t;
    Q_EMIT changed();
}
void LogTempoTimeForm::clearEndDate()
{
    m_endDate.reset();
    Q_EMIT changed();
}

// Puts the end at the start plus the worked time. It emits nothing, so callers emit changed once
// the fields agree. With no worked time the end equals the start. A half-typed "1h 3" counts as
// one hour, because "3" has no unit yet.
void LogTempoTimeForm::moveEndTime()
{
    const QString worked = m_worked.value_or(u"0h"_s);
    const QDateTime end = QDateTime(QDate(2023, 1, 1), m_start).addSecs(convertTimeStringToSeconds(worked));
    m_end = QTime(end.time().hour(), end.time().minute());
    m_toText = timeText(m_end);
}

// Keeps the text as typed, so that it is not rewritten under the cursor; commitWorked does the
// conversion. The billable time follows each change of the worked time, replacing a value entered
// there before.
void LogTempoTimeForm::editWorked(const QString &t)
{
    m_worked = t;
    m_billable = t;
    moveEndTime();
    Q_EMIT changed();
}

void LogTempoTimeForm::commitWorked(const QString &t)
{
    QString value = t;
    // "1.5" becomes "1h 30m". Any other text is kept as it is, and its shape is checked in
    // runSave.
    if (const auto hours = tryParseDouble(value))
        value = convertToHoursAndMinutes(*hours);
    m_worked = value;
    m_billable = value;
    moveEndTime();
    Q_EMIT changed();
}

void LogTempoTimeForm::clearWorked()
{
    // Only the worked time goes; the billable time and To keep their values.
    m_worked.reset();
    Q_EMIT changed();
}

void LogTempoTimeForm::editBillable(const QString &t)
{
    // Changes the billable time alone; the link runs from worked to billable, not back.
    m_billable = t;
    Q_EMIT changed();
}
void LogTempoTimeForm::commitBillable(const QString &t)
{
    const auto hours = tryParseDouble(t);
    // A bare number is rewritten as hours and minutes, while other text waits for the check in
    // runSave.
    m_billable = hours ? convertToHoursAndMinutes(*hours) : t;
    Q_EMIT changed();
}
void LogTempoTimeForm::clearBillable()
{
    m_billable.reset();
    Q_EMIT changed();
}
void LogTempoTimeForm::editRemaining(const QString &t)
{
    m_remaining = t;
    Q_EMIT changed();
}
void LogTempoTimeForm::commitRemaining(const QString &t)
{
    const auto hours = tryParseDouble(t);
    m_remaining = hours ? convertToHoursAndMinutes(*hours) : t;
    Q_EMIT changed();
}
void LogTempoTimeForm::clearRemaining()
{
    // None means that no estimate was given, which buildBody keeps apart from an estimate of zero
    // in the bodies that use optionalSeconds.
    m_remaining.reset();
    Q_EMIT changed();
}

void LogTempoTimeForm::chooseFrom(const QString &t)
{
    // The text has to be in the short time format of the form's locale. Anything else is ignored
    // and the old times stay.
    const QTime time = m_locale.toTime(t, QLocale::ShortFormat);
    if (!time.isValid())
        return;
    // The chosen From is the start; To moves by Worked.
    m_start = QTime(time.hour(), time.minute());
    m_fromText = timeText(m_start);
    moveEndTime();
    Q_EMIT changed();
}

void LogTempoTimeForm::chooseTo(const QString &t)
{
    const QTime time = m_locale.toTime(t, QLocale::ShortFormat);
    if (!time.isValid())
        return;
    m_end = QTime(time.hour(), time.minute());
    m_toText = timeText(m_end);
    const int startMinutes = m_start.hour() * 60 + m_start.minute();
    const int endMinutes = m_end.hour() * 60 + m_end.minute();
    // From 09:00 to 10:30 is 540 to 630 minutes, so 90 minutes or 1.5 hours, written "1h 30m". The
    // billable time is not touched here.
    if (startMinutes < endMinutes) {
        m_worked = convertToHoursAndMinutes(double(endMinutes - startMinutes) / 60.0);
    } else {
        // An end at or before the start is not read as the next day. The start moves to the end
        // and the worked time becomes zero, so the two times never stand in reverse order after
        // this choice.
        m_worked = u"0h"_s;
        m_start = m_end;
        m_fromText = m_toText;
    }
    Q_EMIT changed();
}

void LogTempoTimeForm::clearFrom()
{
    // A cleared From goes back to the current time instead of being empty, as the start always
    // needs a value for the save. Worked and To stay as they are.
    const QTime now = AppClock::currentTime();
    m_start = QTime(now.hour(), now.minute());
    m_fromText = timeText(m_start);
    Q_EMIT changed();
}

void LogTempoTimeForm::clearTo()
{
    // As with From, clearing means the current time; the worked time is not recomputed.
    const QTime now = AppClock::currentTime();
    m_end = QTime(now.hour(), now.minute());
    m_toText = timeText(m_end);
    Q_EMIT changed();
}

void LogTempoTimeForm::togglePeriod()
{
    m_period = !m_period;
    Q_EMIT changed();
}

void LogTempoTimeForm::editAttribute(int index, const QVariant &value)
{
    // An index outside the list is ignored, which also covers calls made before the attributes are
    // loaded.
    if (index < 0 || index >= m_attributes.size())
        return;
    QVariantMap a = m_attributes.at(index).toMap();
    // buildBody sends exactly the attributes that have this entry.
    a.insert(u"chosenValue"_s, value);
    m_attributes[index] = a;
    Q_EMIT changed();
}

void LogTempoTimeForm::clearAttribute(int index)
{
    if (index < 0 || index >= m_attributes.size())
        return;
    QVariantMap a = m_attributes.at(index).toMap();
    // The entry is removed, not set to an empty value, because buildBody goes by its presence.
    a.remove(u"chosenValue"_s);
    m_attributes[index] = a;
    Q_EMIT changed();
}

// Builds a new user picker field that starts with the chosen user, or the signed-in one when none
// is chosen. takeLoaded calls it for each loaded state while showUser holds.
void LogTempoTimeForm::selectType()
{
    using namespace fields;
    const bool cloud = logTempoTimeFormCurrentIsCloud();
    SelectFieldSettings s;
    s.labelText = translated(u"user"_s, u"User"_s);
    s.isRequired = true;
    s.isLocalSearch = false;
    s.apiType = FieldApiTypeEnum::TempoUserPicker;
    s.valueType = FieldValueTypeEnum::TempoUser;
    s.showClearButton = false;
    s.fieldType = FieldType::SelectField;
    s.autoCompleteUrl = logTempoTimeFormBaseUrl() + u"/rest/api/2/user/picker?showAvatar=true&query="_s;
    s.defaultSelectFieldParam = SelectFieldParam(translated(u"selectValue"_s, u"Select a Value"_s), QString());
    s.selectFieldParam = SelectFieldParam(userName(), userAvatar());
    auto model = std::make_shared<SelectFieldModel>(u"userPicker"_s, std::move(s));
    // The starting value has the shape setUserSelectedData reads back: "accountId" on Cloud, and
    // on Data Center "name", which here holds the user key.
    json::ObjectWriter value;
    if (cloud)
        value.add("accountId", m_userAccountId.isEmpty() ? currentAccountId() : m_userAccountId);
    else
        value.add("name", m_userKey.isEmpty() ? currentUserKey() : m_userKey);
    // The starting value is set before the callback is attached, so it does not come back as a
    // choice made by the user.
    model->setServerValue(std::move(value).build());
    // The model stores this callback, so a shared pointer inside it would keep the model alive
    // forever. The form is held weakly too, since the model may outlive it.
    std::weak_ptr<SelectFieldModel> weak = model;
    QPointer<LogTempoTimeForm> self(this);
    model->onSetServerValue = [weak, self](const ServerValue &chosen) {
        const auto field = weak.lock();
        if (field && self)
            self->setUserSelectedData(*field, chosen);
    };
    // The old handle goes only when control is back in the event loop, as a view may still be
    // using it during this call.
    if (m_userField)
        m_userField->deleteLater();
    m_userField = new FieldModelHandle(model, this);
    // The form owns the handle as its parent; this keeps the QML engine's garbage collector from
    // deleting it.
    QJSEngine::setObjectOwnership(m_userField, QJSEngine::CppOwnership);
    Q_EMIT userFieldChanged();
}

void LogTempoTimeForm::setUserSelectedData(const fields::SelectFieldModel &model, const fields::ServerValue &value)
{
    if (!value || !value->node().isObject())
        return;
    const QVariantMap entries = value->toVariant().toMap();
    // "name" is stored as the user key, matching what selectType writes for Data Center.
    const QString key = entries.value(u"name"_s).toString();
    const QString accountId = entries.value(u"accountId"_s).toString();
    if (key.isEmpty() && accountId.isEmpty())
        return; // a cleared value keeps the chosen user
    // The value supplies only the ids here; the name and picture come from what the field
    // displays.
    const auto shown = model.getDisplayValue();
    m_userName = shown ? shown->value().value_or(QString()) : QString();
    m_userAvatar = shown ? shown->imageUrl().value_or(QString()) : QString();
    m_userKey = key;
    m_userAccountId = accountId;
    Q_EMIT changed();
}

// Takes the user as given, without a check. An empty map therefore leads back to the signed-in
// user, because userName, userAvatar and runSave all fall back on empty values.
void LogTempoTimeForm::chooseUser(const QVariantMap &user)
{
    m_userName = user.value(u"displayName"_s).toString();
    m_userAvatar = user.value(u"avatarUrl"_s).toString();
    m_userKey = user.value(u"key"_s).toString();
    m_userAccountId = user.value(u"accountId"_s).toString();
    Q_EMIT changed();
}

QString LogTempoTimeForm::userName() const
{
    if (!m_userName.isEmpty())
        return m_userName;
    const auto &user = AppBlocValues::currentUser();
    return user ? user->displayName.value_or(QString()) : QString();
}

QString LogTempoTimeForm::userAvatar() const
{
    // The test is on the name, not the picture: a chosen user without a picture shows none,
    // instead of the signed-in user's picture beside another name.
    if (!m_userName.isEmpty())
        return m_userAvatar;
    const auto &user = AppBlocValues::currentUser();
    return user ? user->avatarURL.value_or(QString()) : QString();
}

namespace {

// Whether the worklog Tempo holds (read from Tempo itself, with its own token
// on Cloud) carries an edit's time, day and words; a read that fails throws.
QCoro::Task<bool> tempoWorklogHoldsEdit(QString worklogId, QByteArray sentBody, bool cloud)
{
    const network::TempoApiCalls::Reply read = co_await network::TempoApiCalls::getTempoLogTime(worklogId);
    // A failed read throws instead of returning false, because false would claim that Tempo does
    // not hold the edit.
    if (!read || read->statusCode != 200)
        throw std::runtime_error(read ? "Tempo answered the worklog's read with status " + std::to_string(read->statusCode)
                                      : std::string("Tempo did not answer the worklog's read"));
    const QJsonObject held = QJsonDocument::fromJson(read->body).object();
    const QJsonObject sent = QJsonDocument::fromJson(sentBody).object();
    // The names follow the edit bodies of buildBody. Data Center's "started" is missing from the
    // list because the stored text also has a time; its day is compared on its own at the end.
    const QStringList compared = cloud ? QStringList{u"description"_s, u"startDate"_s, u"startTime"_s, u"timeSpentSeconds"_s}
                                       : QStringList{u"comment"_s, u"timeSpentSeconds"_s};
    for (const QString &name : compared) {
        // What was not sent cannot be expected back.
        if (!sent.contains(name))
            continue;
        const QJsonValue want = sent.value(name);
        const QJsonValue have = held.value(name);
        // Tempo may leave an empty text out.
        if (want.isString() && want.toString().isEmpty() && (have.isUndefined() || have.isNull()))
            continue;
        if (!lost_answer::carries(have, want))
            co_return false;
    }
    // Data Center names the day in "started" ("2024-01-17 09:00:00.000").
    if (!cloud && sent.contains(u"started"_s) &&
        !held.value(u"started"_s).toString().startsWith(sent.value(u"started"_s).toString().left(10)))
        co_return false;
    co_return true;
}

// The worklogs Tempo holds for the signed-in user on the days `from` to `to`
// (Cloud answers a page of "results", Data Center a list).
QCoro::Task<QJsonArray> tempoOwnWorklogs(QString from, QString to)
{
    const network::TempoApiCalls::Reply read = co_await network::TempoApiCalls::getTempoTimeSheets(from, to);
    if (!read || read->statusCode != 200)
        throw std::runtime_error(read ? "Tempo answered the worklogs' read with status " + std::to_string(read->statusCode)
                                      : std::string("Tempo did not answer the worklogs' read"));
    const QJsonDocument doc = QJsonDocument::fromJson(read->body);
    co_return doc.isArray() ? doc.array() : doc.object().value(u"results"_s).toArray();
}

QString tempoWorklogIdOf(const QJsonValue &worklog)
{
    const QJsonObject o = worklog.toObject();
    // The Tempo id is preferred where both are present. Numbers and texts both become text, so ids
    // from two reads can be compared.
    const QJsonValue id = o.contains(u"tempoWorklogId"_s) ? o.value(u"tempoWorklogId"_s) : o.value(u"id"_s);
    return id.toVariant().toString();
}

// The ids of those worklogs, none when they could not be read.
QCoro::Task<std::optional<QSet<QString>>> tempoOwnWorklogIds(QString from, QString to)
{
    QSet<QString> ids;
    try {
        auto reading = tempoOwnWorklogs(from, to); // named first, as below
        const QJsonArray list = co_await std::move(reading);
        for (const auto &w : list)
            ids.insert(tempoWorklogIdOf(w));
    } catch (const std::exception &e) {
        // A failure here does not stop the save. None differs from an empty set: an empty set says
        // the user had no worklogs on those days, while none makes tempoHoldsNewWorklog refuse to
        // judge.
        qCDebug(lcTempoForm) << "the worklogs before the new one could not be read:" << e.what();
        co_return std::nullopt;
    }
    co_return ids;
}

// Whether Tempo now holds a worklog of the user on the issue that was not
// among `known` (the ids before the new one was sent). Throws when that is
// not to be told: `known` is none, or the read fails.
QCoro::Task<bool> tempoHoldsNewWorklog(QString from, QString to, QString issueId, std::optional<QSet<QString>> known)
{
    if (!known)
        throw std::runtime_error("the worklogs before the new one are not known");
    auto reading = tempoOwnWorklogs(from, to); // named first, as below
    const QJsonArray list = co_await std::move(reading);
    for (const auto &w : list) {
        const QJsonObject o = w.toObject();
        const QJsonObject issue = o.value(u"issue"_s).toObject();
        // The issue id sits inside "issue" or, failing that, in "originTaskId". It is made text
        // because runSave keeps the issue id as text.
        const QString onIssue = issue.contains(u"id"_s) ? issue.value(u"id"_s).toVariant().toString()
                                                        : o.value(u"originTaskId"_s).toVariant().toString();
        // Both tests are needed. With 11 and 12 known, a 13 on the issue is the new worklog, while
        // a 13 on another issue was logged elsewhere meanwhile.
        if (onIssue == issueId && !known->contains(tempoWorklogIdOf(w)))
            co_return true;
    }
    co_return false;
}

} // namespace

void LogTempoTimeForm::showMessage(const QString &key, const QString &fallback)
{
    const QString shown = translated(key, fallback);
    // The text goes out both as a signal for the form's view and as a toast.
    Q_EMIT message(shown);
    CommonFunctions::showToast(shown);
}

void LogTempoTimeForm::save()
{
    // One save at a time. A QCoro task starts running at once, and the checks in runSave do not
    // suspend, so by the time save returns m_busy is set or a check has ended the save.
    if (m_busy)
        return;
    runDetached(runSave(), u"Tempo log-time save"_s);
}

void LogTempoTimeForm::stopWaiting()
{
    // Ends the wait, not the request: runSave goes on to read back what Tempo holds, and an answer
    // that still arrives reaches its late callback. Outside a wait there is nothing to stop.
    if (m_wait)
        m_wait->stop();
}

QCoro::Task<> LogTempoTimeForm::runSave()
{
    // 1. An issue.
    if (!m_issue) {
        showMessage(u"pleaseChooseATicket"_s, u"Please choose an issue"_s);
        co_return;
    }
    // 2. A whole number of hours ends with a blank.
    m_worked = trimmedOne(m_worked);
    m_billable = trimmedOne(m_billable);
    m_remaining = trimmedOne(m_remaining);
    // 3. The strict duration shape; none reads as "0h".
    for (const auto *value : {&m_worked, &m_billable, &m_remaining}) {
        // Only none reads as "0h". An empty text is a value and fails the shape, as does a blank
        // left by trimmedOne.
        if (!isStrictDuration(value->value_or(u"0h"_s))) {
            showMessage(u"invalidTimeSpentLogWorkWarning"_s, u"Invalid time spent. Use the format 3w 4d 12h 30m"_s);
            // The trimming above may have changed the values, so views are told even though the
            // save stops.
            Q_EMIT changed();
            co_return;
        }
    }
    // 4. Some time worked.
    if (!m_worked || m_worked->isEmpty() || convertTimeStringToSeconds(*m_worked) == 0) {
        // "0h" has a valid shape but gives zero seconds, so it is caught here and not above.
        showMessage(u"chooseAValidTimeWorked"_s, u"Please enter a valid time worked"_s);
        Q_EMIT changed();
        co_return;
    }
    // 5. A day.
    if (!m_date || m_date->isEmpty()) {
        showMessage(u"pleaseSelectADate"_s, u"Please select a date"_s);
        co_return;
    }
    // 6.
    m_busy = true;
    Q_EMIT changed();
    // The form may be destroyed while the coroutine is suspended. After each co_await this has to
    // be tested before a member is touched.
    auto self = guard(this);

    // 7. The issue id, looked up by key when the issue came without one.
    QString issueId = m_issue->value(u"id"_s).toString();
    const QString issueKey = m_issue->value(u"key"_s).toString();
    if (issueId.isEmpty()) {
        try {
            const QVariant raw = co_await network::IssuesApiCalls::getIssueId(issueKey);
            if (!self)
                co_return;
            const auto response = network::mapping::responseIn(raw);
            if (response && response->statusCode == 200) {
                const json::JsonValue body = network::mapping::bodyJson(*response);
                const QVariant id = body.toVariant().toMap().value(u"id"_s);
                // A missing or null id leaves issueId empty, which stops the save below before
                // anything is sent.
                if (id.isValid() && !id.isNull())
                    issueId = id.toString();
            }
        } catch (const std::exception &e) {
            qCDebug(lcTempoForm) << "the issue id could not be read:" << e.what();
        }
        // The check inside the try is skipped when the lookup throws, so the form is tested again
        // here for that path.
        if (!self)
            co_return;
        if (issueId.isEmpty()) {
            m_busy = false;
            Q_EMIT changed();
            showMessage(u"tempoIssueIdNotFound"_s, u"The issue could not be found. Nothing was logged."_s);
            co_return;
        }
        // The user may have chosen another issue during the lookup, so the id is stored only if
        // the key is still the same. This save goes on with the issue it started with.
        if (m_issue && m_issue->value(u"key"_s).toString() == issueKey) {
            m_issue->insert(u"id"_s, issueId);
            Q_EMIT changed();
        }
    }

    // Data Center's Tempo names the worker by the Jira user key. A form opened
    // before the timesheets ever loaded (the tracker, an issue's actions) may
    // not know the key yet; the user name in its place would file the worklog
    // under no one, out of the user's own week.
    if (!logTempoTimeFormCurrentIsCloud()) {
        co_await TempoUserKey::ensure();
        if (!self)
            co_return;
    }

    // 8. The body.
    TempoLogTimeSaveInputs in;
    // From here on the body, the read-back and the choice of messages work from these copies, so
    // edits made while the request runs do not change what is compared.
    in.cloud = logTempoTimeFormCurrentIsCloud();
    in.edit = m_workLog.has_value();
    in.issueId = issueId;
    in.description = m_description;
    in.worked = m_worked;
    in.billable = m_billable;
    in.remainingEstimate = m_remaining;
    in.date = *m_date;
    in.endDate = m_endDate;
    in.start = m_start;
    in.workAttributes = m_attributes;
    in.billableConfigured = showBillable();
    // A chosen user counts only while the user field is shown; otherwise the worklog is filed
    // under the signed-in user. The same rule holds for the key below.
    in.accountId = (showUser() && !m_userAccountId.isEmpty()) ? m_userAccountId : currentAccountId();
    in.workerKey = (showUser() && !m_userKey.isEmpty()) ? m_userKey : currentUserKey();
    const json::JsonValue body = buildBody(in);

    // 9. New or edit.
    network::TempoApiCalls::Reply reply;
    const QString editedId = in.edit ? TimesheetBoardDrop::worklogId(*m_workLog) : QString();
    // A new worklog whose answer is lost is told apart from the user's others
    // by the ids Tempo held before it (none for another user's worklog: its
    // outcome is then not to be told).
    const QString lastDay = in.endDate && !in.endDate->isEmpty() ? *in.endDate : in.date;
    // The worklogs are compared by the id that the site's kind uses: the account id on Cloud, the
    // user key on Data Center.
    const bool ownWorklog = in.cloud ? in.accountId == currentAccountId() : in.workerKey == currentUserKey();
    std::optional<QSet<QString>> knownBefore;
    // This read has to finish before the new worklog is sent. Afterwards its id could already be
    // among the known ones, and tempoHoldsNewWorklog would not see it as new. An edit needs no
    // such list, as its id is known.
    if (!in.edit && ownWorklog) {
        auto reading = tempoOwnWorklogIds(in.date, lastDay); // named first, as below
        knownBefore = co_await std::move(reading);
        if (!self)
            co_return;
    }
    lost_answer::WriteWatch watch(in.edit ? u"/worklogs/"_s + editedId : u"/4/worklogs"_s);
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    // The member lets stopWaiting reach this wait, and the local pointer keeps it alive for this
    // save.
    m_wait = wait;
    Q_EMIT changed();
    // Set once the user was told that Tempo holds the worklog.
    const auto told = std::make_shared<bool>(false);
    try {
        // A save that Tempo answers after the user stopped waiting: a taken
        // worklog is told (unless the read-back told it already), and the
        // form's values are then the site's.
        std::function<void(const network::TempoApiCalls::Reply *)> late =
            [self, told](const network::TempoApiCalls::Reply *answer) {
                // The late answer and the read-back share `told`, so the user hears of a success
                // once, from whichever comes first. A late answer other than 200 stays silent.
                if (!self || *told || !answer || !*answer || (*answer)->statusCode != 200)
                    return;
                *told = true;
                self->showMessage(u"lateAnswerChangeHeld"_s, u"The site has answered now: it holds your change."_s);
                Q_EMIT self->saved();
            };
        std::optional<network::TempoApiCalls::Reply> answered;
        if (in.edit) {
            // Tempo's worklog resource is addressed by the Tempo worklog id on both shapes, as the
            // timesheet's drop, move and delete do; the Jira worklog id a worklog also carries names
            // no Tempo worklog ("The worklog cannot be found").
            // Named first: gcc 12 destroys a temporary made inside a co_await expression twice.
            auto call = network::TempoApiCalls::editTempoLogTime(body, editedId);
            auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
            answered = co_await std::move(answering);
        } else {
            // Named first: gcc 12 destroys a temporary made inside a co_await expression twice.
            auto call = network::TempoApiCalls::addTempoTimeSheetLogWork(body);
            auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
            answered = co_await std::move(answering);
        }
        // An empty result means that the user stopped waiting. The reply then stays empty, which
        // sends the flow to the read-back in step 10 if the watch counts the answer as lost.
        if (answered)
            reply = std::move(*answered);
        else
            watch.waitStopped(); // what Tempo holds is read back below
    } catch (const std::exception &e) {
        qCDebug(lcTempoForm) << "the Tempo worklog request failed:" << e.what();
        // An exception is handled like a missing answer: the watch decides between the read-back
        // and the general failure message.
        reply.reset();
    }
    if (!self)
        co_return;
    // Clears the member only if it still points to this save's wait.
    if (m_wait == wait)
        m_wait.reset();
    Q_EMIT changed();

    // 10. The answer. A worklog whose answer was lost is told by what Tempo
    // then holds: the edited worklog, or a new one on the issue among the
    // user's worklogs of its days.
    if (!reply && watch.answerLost()) {
        // The lambdas are not coroutines themselves. They pass copies of their captures to a
        // coroutine that takes its parameters by value, so the task stays valid after the lambda
        // is gone.
        std::function<QCoro::Task<bool>()> holds;
        if (in.edit)
            holds = [editedId, sentBody = body.serialize(), cloud = in.cloud] {
                return tempoWorklogHoldsEdit(editedId, sentBody, cloud);
            };
        else
            holds = [from = in.date, lastDay, issueId, knownBefore] {
                return tempoHoldsNewWorklog(from, lastDay, issueId, knownBefore);
            };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto reading = lost_answer::readBack(std::move(holds));
        const lost_answer::Verdict verdict = co_await std::move(reading);
        if (!self)
            co_return;
        // The form is released before `told` is looked at, so it is usable again on both paths.
        m_busy = false;
        Q_EMIT changed();
        if (*told)
            co_return; // Tempo's late answer told it meanwhile
        const QString words = lost_answer::words(in.edit ? lost_answer::Write::WorklogEdit : lost_answer::Write::WorklogAdd,
                                                 verdict, watch.waitWasStopped());
        Q_EMIT message(words);
        CommonFunctions::showToast(words);
        // Only a worklog actually found in Tempo counts as saved; with another verdict the user
        // gets the words alone.
        if (verdict == lost_answer::Verdict::Held) {
            *told = true;
            Q_EMIT saved();
        }
        co_return;
    }
    m_busy = false;
    Q_EMIT changed();
    const QString failed = u"worklogCannotBeUpdatedForSomeReasonError"_s;
    const QString failedText = u"The worklog cannot be saved for some reason"_s;
    // Without a reply, or with status 401 or 0, the body is not searched for errors and the
    // general message is shown.
    if (!reply || reply->statusCode == 401 || reply->statusCode == 0) {
        showMessage(failed, failedText);
        co_return;
    }
    const int status = reply->statusCode;
    // Success is 200 alone; any other status goes on to the failure messages below.
    if (status == 200) {
        if (in.edit)
            showMessage(u"logTimeEditedSuccessfully"_s, u"Log time edited successfully"_s);
        else
            showMessage(u"logTimeAddedSuccessfully"_s, u"Log time added successfully"_s);
        Q_EMIT saved();
        co_return;
    }
    // This message fits edits only. A 404 for a new worklog goes on to the errors in the body.
    if (in.edit && status == 404) {
        showMessage(u"worklogCannotBeFoundInSystemError"_s, u"The worklog cannot be found"_s);
        co_return;
    }
    if (in.edit && status == 400) {
        showMessage(failed, failedText);
        co_return;
    }
    // For the remaining failures Tempo's own words are shown when the body has some, otherwise the
    // general message.
    const QString errors = errorsText(reply->body);
    if (!errors.isEmpty()) {
        Q_EMIT message(errors);
        CommonFunctions::showToast(errors);
    } else {
        showMessage(failed, failedText);
    }
}

// Works from its inputs alone, without the form's members. There are four shapes, new and edit for
// Cloud and for Data Center, with different field names, so a new field has to be considered in
// each branch. tempoWorklogHoldsEdit compares some of these names with what Tempo returns and has
// to follow a renaming.
json::JsonValue LogTempoTimeForm::buildBody(const TempoLogTimeSaveInputs &in)
{
    // None counts as zero here, while optionalSeconds below keeps none apart from an entered zero.
    const auto seconds = [](const std::optional<QString> &v) { return convertTimeStringToSeconds(v.value_or(u"0h"_s)); };
    const auto optionalSeconds = [](const std::optional<QString> &v) -> std::optional<qint64> {
        if (!v)
            return std::nullopt;
        return convertTimeStringToSeconds(*v);
    };
    // The day has to be in the yyyy-MM-dd form that dayText writes.
    const QDate day = QDate::fromString(in.date, u"yyyy-MM-dd"_s);
    const QDateTime start(day, QTime(in.start.hour(), in.start.minute()));
    const QString dayString = dayText(day);

    // The chosen work-attribute values, in both shapes.
    json::ArrayWriter cloudAttributes;
    json::ObjectWriter serverAttributes;
    for (const QVariant &entry : in.workAttributes) {
        const QVariantMap a = entry.toMap();
        // An attribute with no chosen value is left out of both shapes.
        if (!a.contains(u"chosenValue"_s))
            continue;
        const json::JsonValue value = json::JsonValue::fromVariant(a.value(u"chosenValue"_s));
        json::ObjectWriter cloudOne;
        cloudOne.add("key", a.value(u"key"_s).toString()).add("value", value);
        cloudAttributes.push(std::move(cloudOne));
        // Data Center takes an object keyed by the attribute's key, where Cloud takes a list of
        // key and value pairs.
        json::ObjectWriter serverOne;
        serverOne.add("name", a.value(u"name"_s).toString())
            .add("value", value)
            .add("workAttributeId", json::JsonValue::fromVariant(a.value(u"id"_s)));
        // The string view below points into this array, so it needs a name and has to live until
        // add returns.
        const QByteArray key = a.value(u"key"_s).toString().toUtf8();
        serverAttributes.add(std::string_view(key.constData(), size_t(key.size())), std::move(serverOne));
    }

    json::ObjectWriter w;
    if (in.cloud && !in.edit) {
        std::optional<qint64> remaining;
        // For a new Cloud worklog "0h" counts as no estimate, while "1h 30m" sends 5400. The other
        // three shapes send a zero for "0h".
        if (in.remainingEstimate && *in.remainingEstimate != u"0h"_s)
            remaining = convertTimeStringToSeconds(*in.remainingEstimate);
        w.add("attributes", std::move(cloudAttributes))
            .add("authorAccountId", in.accountId)
            .add("description", in.description)
            .add("issueId", in.issueId)
            .add("remainingEstimateSeconds", remaining)
            .add("startDate", dayString)
            .add("startTime", start.time().toString(u"HH:mm:ss"_s))
            .add("timeSpentSeconds", seconds(in.worked));
    } else if (!in.cloud && !in.edit) {
        std::optional<QString> endDate;
        if (in.endDate && !in.endDate->isEmpty()) {
            const QDate end = QDate::fromString(*in.endDate, u"yyyy-MM-dd"_s);
            // The end day is written as midnight in the same form as "started": "2024-01-17"
            // becomes "2024-01-17T00:00:00.000".
            endDate = QLocale::c().toString(QDateTime(end, QTime(0, 0)), u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
        }
        w.add("attributes", std::move(serverAttributes))
            .add("originId", qint64(-1))
            .add("originTaskId", in.issueId)
            .add("worker", in.workerKey)
            .add("comment", in.description)
            .add("started", QLocale::c().toString(start, u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s))
            .add("timeSpentSeconds", seconds(in.worked))
            .add("remainingEstimate", optionalSeconds(in.remainingEstimate))
            .add("endDate", endDate);
    } else if (!in.cloud) {
        // An edit differs from a new worklog here: the worker goes under "workerId", and "started"
        // is the bare day without a time.
        w.add("attributes", std::move(serverAttributes))
            .add("workerId", in.workerKey)
            .add("comment", in.description)
            .add("started", dayString)
            .add("timeSpentSeconds", seconds(in.worked))
            .add("remainingEstimate", optionalSeconds(in.remainingEstimate))
            .add("endDate", in.endDate);
    } else {
        // Cloud's edit names the same fields as a new worklog except the issue, which is not sent.
        w.add("attributes", std::move(cloudAttributes))
            .add("description", in.description)
            .add("authorAccountId", in.accountId)
            .add("remainingEstimateSeconds", optionalSeconds(in.remainingEstimate))
            .add("startDate", dayString)
            .add("timeSpentSeconds", seconds(in.worked))
            .add("startTime", start.time().toString(u"HH:mm:ss"_s));
    }
    // Billable time is sent only where it is configured. There, a cleared field sends 0.
    if (in.billableConfigured)
        w.add("billableSeconds", seconds(in.billable));
    return std::move(w).build();
}

// Collects the texts under "errors", which may be a text, a list or an object. An empty result
// covers a body that is not JSON as well as one without errors, and the caller then shows its
// general message.
QString LogTempoTimeForm::errorsText(const QByteArray &body)
{
    const auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return QString();
    const QVariant errors = parsed.rightValue().toVariant().toMap().value(u"errors"_s);
    if (!errors.isValid() || errors.isNull())
        return QString();
    if (errors.typeId() == QMetaType::QString)
        return errors.toString();
    QStringList parts;
    const auto add = [&parts](const QVariant &v) {
        if (v.typeId() == QMetaType::QVariantMap) {
            const QVariantMap m = v.toMap();
            // An object gives its "message", or its whole JSON when it has none, so no entry is
            // dropped.
            parts << (m.contains(u"message"_s) ? m.value(u"message"_s).toString() : QString::fromUtf8(
                                                                                         json::JsonValue::fromVariant(v).serialize()));
        } else {
            parts << v.toString();
        }
    };
    if (errors.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : errors.toList())
            add(v);
    } else if (errors.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = errors.toMap();
        // Only the values are shown, in the sorted order of their keys; the keys themselves are
        // left out.
        for (auto it = m.begin(); it != m.end(); ++it)
            add(it.value());
    } else {
        parts << errors.toString();
    }
    // Two entries with the messages "A" and "B" become two lines of one text.
    return parts.join(u'\n');
}

} // namespace orvane::tempo

#include "moc_log_tempo_time_form.cpp"
