/*
 * Picks a calendar range as one day, a month or a quarter, saves it to an idea and turns it into
 * text and back. A tap on the field reaches JpdIntervalField::open, which starts
 * openIntervalDialog: it makes a JpdIntervalDialog, shows it as an overlay and waits for the
 * route's result. Taps in the dialog fill m_range; ok() runs okTask(), which sends that range
 * through save() and emits saved if the edit held. The overlay's result then decides whether the
 * range is also written into the board.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_interval.h"
#include "app/app_util/app_clock.h"
#include "app/app_localization/date_forms.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/idea_edit/idea_edit_write.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

const QUrl kIntervalDialog(u"qrc:/Orvane/screens/jira_product_discovery_screen/field_widget/JPDIntervalDialog.qml"_s);

// Month names in the user's language.
QString monthAbbreviation(int month) { return localization::languageLocale().monthName(month, QLocale::ShortFormat); }

} // namespace

// Going through a real date rejects a bad index: 12 would be month 13, which no date has, so the
// text is empty.
QString getMonth(int monthIndex, int year)
{
    const QDate d(year, monthIndex + 1, 1);
    return d.isValid() ? monthAbbreviation(d.month()) : QString();
}

JpdInterval getMonthRange(int year, int monthIndex)
{
    const QDate first(year, monthIndex + 1, 1);
    // One month on and one day back finds the last day without a table of lengths: 2024 with index
    // 1 goes from 2024-02-01 to 2024-03-01 to 2024-02-29.
    return {first, first.addMonths(1).addDays(-1)};
}

std::optional<JpdInterval> getQuarterOfYear(int quarterIndex, int year)
{
    if (quarterIndex < 0 || quarterIndex > 3)
        return std::nullopt;
    // A quarter spans three months, so index 1 starts at month 4: from 2024-04-01, three months on
    // is 2024-07-01 and one day back 2024-06-30.
    const QDate first(year, quarterIndex * 3 + 1, 1);
    return JpdInterval{first, first.addMonths(3).addDays(-1)};
}

QString quarterText(int quarterIndex)
{
    if (quarterIndex < 0 || quarterIndex > 3)
        return QString();
    return monthAbbreviation(quarterIndex * 3 + 1) + u'-' + monthAbbreviation(quarterIndex * 3 + 3);
}

std::optional<JpdInterval> parseInterval(const QString &json)
{
    if (json.isEmpty())
        return std::nullopt;
    // Text that is not a JSON object gives an empty object here, so both dates fail below and the
    // result is none rather than an error.
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    // The first ten characters hold the date, so a value with a time, such as "2024-03-05T10:00",
    // still reads as 2024-03-05 and no time zone is applied.
    const QDate start = QDate::fromString(o.value(u"start"_s).toString().left(10), Qt::ISODate);
    const QDate end = QDate::fromString(o.value(u"end"_s).toString().left(10), Qt::ISODate);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return JpdInterval{start, end};
}

QString intervalJson(const JpdInterval &interval)
{
    // Putting the text together by hand fixes the order of the keys; ISO dates hold no character
    // that JSON needs escaped.
    return u"{\"start\":\""_s + interval.start.toString(Qt::ISODate) + u"\",\"end\":\""_s +
           interval.end.toString(Qt::ISODate) + u"\"}"_s;
}

QString intervalDisplayText(const JpdInterval &i)
{
    if (i.start == i.end)
        return monthAbbreviation(i.start.month()) + u' ' + QString::number(i.start.day()).rightJustified(2, u'0') +
               u", "_s + QString::number(i.start.year());
    // The year is compared too, since February 2024 to February 2025 has equal months but is not
    // one month.
    if (i.start.month() == i.end.month() && i.start.year() == i.end.year())
        return monthAbbreviation(i.start.month()) + u", "_s + QString::number(i.start.year());
    return monthAbbreviation(i.start.month()) + u'-' + monthAbbreviation(i.end.month()) + u", "_s +
           QString::number(i.start.year());
}

// ---- the dialog ----

JpdIntervalDialog::JpdIntervalDialog(QString ideaKey, ProjectField field, QDate today, QObject *parent)
    : QObject(parent), m_ideaKey(std::move(ideaKey)), m_field(std::move(field)), m_today(today), m_year(today.year()),
      m_selectedDay(today)
{
    m_showFailure = [](QString text) { CommonFunctions::showToast(text); };
}

void JpdIntervalDialog::setMode(int mode)
{
    if (mode < 0 || mode > 2 || mode == m_mode)
        return;
    m_mode = mode;
    // A tab's picker starts afresh: the current year, nothing chosen. The
    // range last chosen on any tab stays what OK saves.
    m_year = m_today.year();
    m_selectedCell = -1;
    m_pickerRange.reset();
    Q_EMIT changed();
}

QStringList JpdIntervalDialog::monthNames() const
{
    QStringList out;
    for (int i = 0; i < 12; ++i)
        out << getMonth(i, m_year);
    return out;
}

QStringList JpdIntervalDialog::quarterNames() const
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << quarterText(i);
    return out;
}

// A day goes into m_range alone. changeYear moves only what was chosen through m_pickerRange, so a
// chosen day keeps its year.
void JpdIntervalDialog::tapDay(const QDate &day)
{
    if (!day.isValid())
        return;
    m_selectedDay = day;
    m_range = JpdInterval{day, day};
    Q_EMIT changed();
}

void JpdIntervalDialog::tapMonth(int index)
{
    if (index < 0 || index > 11)
        return;
    m_selectedCell = index;
    m_pickerRange = getMonthRange(m_year, index);
    m_range = m_pickerRange;
    Q_EMIT changed();
}

void JpdIntervalDialog::tapQuarter(int index)
{
    const auto q = getQuarterOfYear(index, m_year);
    if (!q)
        return;
    m_selectedCell = index;
    m_pickerRange = q;
    m_range = q;
    Q_EMIT changed();
}

void JpdIntervalDialog::changeYear(int delta)
{
    m_year += delta;
    // Only a range chosen on this tab moves with the year.
    if (m_pickerRange && m_mode == 1 && m_selectedCell >= 0) {
        // The range is worked out anew instead of shifted, so its last day fits the year: February
        // 2024 ends on the 29th, one year on it ends on the 28th.
        m_pickerRange = getMonthRange(m_year, m_selectedCell);
        m_range = m_pickerRange;
    } else if (m_pickerRange && m_mode == 2) {
        const QDate start(m_year, m_pickerRange->start.month(), 1);
        const QDate end(m_year, m_pickerRange->end.month(), 1);
        // `end` stands on the first of the quarter's last month and is carried to that month's
        // last day, as from 2025-03-01 to 2025-03-31.
        m_pickerRange = JpdInterval{start, end.addMonths(1).addDays(-1)};
        m_range = m_pickerRange;
    }
    Q_EMIT changed();
}

void JpdIntervalDialog::ok()
{
    if (m_saving)
        return;
    runDetached(okTask(), u"saving an interval"_s);
}

void JpdIntervalDialog::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

QCoro::Task<> JpdIntervalDialog::okTask()
{
    auto self = guard(this);
    const bool ok = co_await save();
    // save() returns true only with a range set, and nothing in the dialog clears m_range, so it
    // can be read here.
    if (self && ok)
        Q_EMIT saved(intervalJson(*m_range));
}

QCoro::Task<bool> JpdIntervalDialog::save()
{
    if (m_saving || !m_range || !m_field || !m_field->key)
        co_return false;
    auto self = guard(this);
    // Set before the first co_await, so a second ok() is turned away while the request is out.
    m_saving = true;
    Q_EMIT changed();
    json::ObjectWriter fields;
    // The range goes in as its JSON text under the field's key, which makes the body {"fields":
    // {key: text}}.
    fields.add(m_field->key->toStdString(), intervalJson(*m_range));
    json::ObjectWriter body;
    body.add("fields", std::move(fields));
    const json::JsonValue update = std::move(body).build();
    const QString label = u"Edit Jira Product Discovery Ticket"_s;
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    m_wait = std::make_shared<lost_answer::WriteWait>();
    auto sending = sendIdeaEdit(m_ideaKey, update, label, std::nullopt, m_wait);
    const IdeaEditOutcome outcome = co_await std::move(sending);
    // This has to come before a member is touched: the dialog may have been deleted during the
    // wait.
    if (!self)
        co_return false;
    m_wait.reset();
    m_saving = false;
    Q_EMIT changed();
    if (outcome.held) {
        // After a lost answer the words say the idea holds the range.
        if (outcome.told && m_showFailure)
            m_showFailure(*outcome.told);
        co_return true;
    }
    // The dialog stays with the chosen range; the toast says why.
    if (m_showFailure)
        m_showFailure(outcome.told ? *outcome.told : network::ideaFieldNotChanged(outcome.reason.isEmpty() ? network::failureWords(QVariant()) : outcome.reason));
    co_return false;
}

QCoro::Task<> openIntervalDialog(QPointer<JiraProductDiscoveryBloc> bloc, QString ideaKey, QString fieldKey)
{
    if (!bloc || bloc->isIdeaDetailsOpen())
        co_return;
    AppNavigator *navigator = CommonFunctions::context();
    const ProjectField field = fieldWithKey(bloc->board().projectFields, fieldKey);
    if (!navigator || !field)
        co_return;
    // The bloc owns the dialog, so a bloc that goes takes the dialog with it; the QPointer tells
    // so after the wait.
    QPointer<JpdIntervalDialog> dialog = new JpdIntervalDialog(ideaKey, field, AppClock::today(), bloc);
    const QVariantMap properties{{u"dialog"_s, QVariant::fromValue<QObject *>(dialog.data())}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kIntervalDialog, properties);
    const QVariant result = co_await NavigatorRoute::awaitResult(route);
    if (!dialog)
        co_return;
    // A copy, so the range does not depend on the dialog, which is given up for deletion next.
    const auto range = dialog->range();
    dialog->deleteLater();
    // A chosen range alone is not enough: unless the result carries "update" as true, the board
    // keeps its old value.
    if (!bloc || !range || !result.toMap().value(u"update"_s).toBool())
        co_return;
    applySavedValue(*bloc, ideaKey, field, json::JsonValue::fromText(intervalJson(*range)));
}

QString JpdIntervalField::displayText(const QVariant &value)
{
    const auto interval = parseInterval(value.toString());
    return interval ? intervalDisplayText(*interval) : QString();
}

void JpdIntervalField::open(QObject *bloc, const QString &ideaKey, const QString &fieldKey)
{
    QPointer<JiraProductDiscoveryBloc> b = qobject_cast<JiraProductDiscoveryBloc *>(bloc);
    runDetached(openIntervalDialog(b, ideaKey, fieldKey), u"the interval dialog"_s);
}

} // namespace orvane::jpd_screen

#include "moc_jpd_interval.cpp"
