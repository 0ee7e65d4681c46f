/*
 * Feeds the view picker and the project menu, and turns what the user chooses there into bloc
 * events or menu actions. The board's view sets are flattened into sorted entries, which the
 * picker object keeps and converts to QML rows on each opening. Every row carries a number into a
 * list of views built in the same pass, and the dialog's answer is resolved through that list.
 * Both sheets run as coroutines, so they check after the wait that the picker object still exists.
 * The entries are a snapshot: they change only when they are filled again from the board.
 */
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_picker.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/jql/jql.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

const QUrl kPicker(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdViewPickerSheet.qml"_s);
const QUrl kQrPage(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s);

qint64 rankOf(const ViewWidgetEntry &e) { return e.view && e.view->rank ? *e.view->rank : 0; }

// `choice` must be the position the view gets in the caller's list of choices. Kinds other than
// table and section are marked as coming soon.
QVariantMap viewRow(const polaris::Views &view, JiraProductDiscoveryViewEnum kind, const QString &name, int choice)
{
    return {{u"kind"_s, viewKindName(kind)},
            {u"name"_s, name},
            {u"emoji"_s, emojiFromHex(view.emoji.value_or(QString()))},
            {u"comingSoon"_s, kind != JiraProductDiscoveryViewEnum::table && kind != JiraProductDiscoveryViewEnum::section},
            {u"choice"_s, choice},
            {u"id"_s, view.id.value_or(QString())}};
}

} // namespace

QList<QList<ViewWidgetEntry>> fillViewWidgets(const JpdBoardState &state)
{
    QList<QList<ViewWidgetEntry>> out;
    // The cast is needed because viewSets() is called on a non-const state; the sets are only read
    // here, and as_const in the loop keeps the QList from detaching.
    auto *sets = const_cast<JpdBoardState &>(state).viewSets();
    if (!sets)
        return out;
    for (const polaris::Viewsets &set : std::as_const(*sets)) {
        QList<ViewWidgetEntry> entries;
        for (const auto &view : set.views.value_or(QList<std::shared_ptr<polaris::Views>>())) {
            ViewWidgetEntry e;
            // A null view is replaced by an empty one, because the sort and pickerSets rely on an
            // entry having a view.
            e.view = view ? view : std::make_shared<polaris::Views>();
            e.viewType = fromStringToJiraProductDiscoveryViewEnum(e.view->visualizationType.value_or(u"TABLE"_s));
            e.name = e.view->name.value_or(u"View name"_s);
            e.emojiHex = e.view->emoji.value_or(QString());
            e.viewSetType = set.type.value_or(QString());
            entries.push_back(e);
        }
        for (const polaris::ViewSetsViewsets &nested : set.viewsets.value_or(QList<polaris::ViewSetsViewsets>())) {
            ViewWidgetEntry e;
            e.viewType = JiraProductDiscoveryViewEnum::section;
            e.name = nested.name.value_or(u"View name"_s);
            e.childViews = nested.views.value_or(QList<std::shared_ptr<polaris::Views>>());
            e.view = std::make_shared<polaris::Views>();
            e.view->id = nested.id;
            e.view->rank = nested.rank;
            e.viewSetType = set.type.value_or(QString());
            entries.push_back(e);
        }
        // The sort has to be stable: entries of equal rank keep the order they were added in,
        // views before sections. Views ranked 0 and 200 with a section ranked 100 come out as
        // view, section, view.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ViewWidgetEntry &a, const ViewWidgetEntry &b) { return rankOf(a) < rankOf(b); });
        out.push_back(entries);
    }
    return out;
}

QString projectJql(const QString &projectTitle) { return u"project = "_s + network::Jql::quote(projectTitle); }

// Any value that is not matched here, "list" included, falls through to a table.
JiraProductDiscoveryViewEnum newViewKind(const QString &value)
{
    if (value == u"board")
        return JiraProductDiscoveryViewEnum::board;
    if (value == u"matrix")
        return JiraProductDiscoveryViewEnum::matrix;
    if (value == u"timeline")
        return JiraProductDiscoveryViewEnum::timeline;
    return JiraProductDiscoveryViewEnum::table;
}

// The bloc is both the QObject parent, which deletes the picker, and a guarded pointer, which the
// methods test before use.
JpdViewPicker::JpdViewPicker(JiraProductDiscoveryBloc *bloc) : QObject(bloc), m_bloc(bloc) {}

void JpdViewPicker::fillViewWidgets()
{
    if (!m_bloc)
        return;
    // The namespace qualifier is required: inside the class the plain name finds the member
    // function, which takes no state.
    m_entries = jpd_screen::fillViewWidgets(m_bloc->board());
    m_filled = true;
    Q_EMIT changed();
}

// Rows are numbered by reading the size of `choices` just before the matching view is appended, so
// the two steps must stay paired. Starting from an empty list, a plain view followed by a section
// with two children gets 0, then 1 for the section and 2 and 3 for its children. The numbering
// runs on across view sets.
QVariantList JpdViewPicker::pickerSets(QList<std::shared_ptr<polaris::Views>> &choices) const
{
    QVariantList sets;
    for (const auto &entries : m_entries) {
        QVariantList rows;
        QString type;
        for (const ViewWidgetEntry &e : entries) {
            // The set's type is taken from its entries, so a view set without entries yields an
            // empty type and no rows.
            type = e.viewSetType;
            QVariantMap row = viewRow(*e.view, e.viewType, e.name, int(choices.size()));
            choices.push_back(e.view);
            row.insert(u"emoji"_s, emojiFromHex(e.emojiHex));
            row.insert(u"section"_s, e.viewType == JiraProductDiscoveryViewEnum::section);
            row.insert(u"sectionId"_s, e.view->id.value_or(QString()));
            QVariantList children;
            for (const auto &child : e.childViews) {
                const auto view = child ? child : std::make_shared<polaris::Views>();
                const auto kind = fromStringToJiraProductDiscoveryViewEnum(view->visualizationType.value_or(u"TABLE"_s));
                children.push_back(viewRow(*view, kind, view->name.value_or(QString()), int(choices.size())));
                choices.push_back(view);
            }
            row.insert(u"children"_s, children);
            rows.push_back(row);
        }
        sets.push_back(QVariantMap{{u"type"_s, type}, {u"rows"_s, rows}});
    }
    return sets;
}

void JpdViewPicker::openPicker() { runDetached(showPicker(), u"Product Discovery view picker"_s); }

QCoro::Task<> JpdViewPicker::showPicker()
{
    QPointer<JpdViewPicker> self(this);
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdViews);
    // The opening keeps the entries it was opened with.
    QList<std::shared_ptr<polaris::Views>> choices;
    // `choices` lives in the coroutine frame for as long as the dialog is open, so a refill of
    // m_entries meanwhile cannot shift what a returned number means.
    const QVariantList sets = pickerSets(choices);
    CommonFunctions::DialogOptions options;
    options.isScrollable = true;
    options.showTitleBar = false;
    const QVariantMap properties{{u"sets"_s, sets},
                                 {u"viewPicker"_s, QVariant::fromValue<QObject *>(this)},
                                 {u"canEdit"_s, m_bloc && m_bloc->canManageViews()}};
    const QVariant content(kPicker);
    const QString noTitle;
    const QVariant chosen = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, noTitle, options);
    // `self` has to be tested first, since m_bloc is a member and may not be read once the picker
    // is gone.
    if (!self || !m_bloc)
        co_return;
    const QVariantMap result = chosen.toMap();
    // An edit answer is handled before a view choice and ends the call; without an id it is
    // dropped.
    if (result.contains(u"edit"_s)) {
        EditView edit;
        edit.action = result.value(u"edit"_s).toString();
        edit.id = result.value(u"id"_s).toString();
        if (!edit.id.isEmpty())
            m_bloc->add(edit);
        co_return;
    }
    if (!result.contains(u"view"_s))
        co_return;
    // toInt gives 0 when the value does not convert, which would pick the first view, so `ok` is
    // tested as well as the range.
    bool ok = false;
    const int at = result.value(u"view"_s).toInt(&ok);
    if (!ok || at < 0 || at >= choices.size())
        co_return;
    m_bloc->add(ChangeView{choices.at(at)});
}

void JpdViewPicker::createNewView(const QString &value, const QString &viewSetId)
{
    if (!m_bloc)
        return;
    CreateNewView e;
    e.viewKind = newViewKind(value);
    e.viewSetId = viewSetId;
    // Without an id the first view set is used. If the board has no sets, or the first has no id,
    // the event goes out with an empty id. newViewKind yields no section, so this path asks for
    // views only.
    if (e.viewSetId.isEmpty()) {
        const auto *sets = m_bloc->board().viewSets();
        if (sets && !sets->isEmpty())
            e.viewSetId = sets->first().id.value_or(QString());
    }
    m_bloc->add(e);
}

void JpdViewPicker::openProjectMenu(qreal x, qreal y)
{
    runDetached(showProjectMenu(QPointF(x, y)), u"Product Discovery project menu"_s);
}

QCoro::Task<> JpdViewPicker::showProjectMenu(QPointF position)
{
    QPointer<JpdViewPicker> self(this);
    const auto chosen = co_await CommonFunctions::issueListThreeDotsHeader(position);
    if (!self || !chosen)
        co_return;
    projectMenuAction(chosen->value(u"result"_s).toString());
}

// An action other than the three named here does nothing. Sharing and copying use the bare JQL,
// while the QR code page gets it with a "jql=" prefix.
void JpdViewPicker::projectMenuAction(const QString &action)
{
    if (!m_bloc)
        return;
    const QString jql = projectJql(m_bloc->projectTitle());
    if (action == u"share") {
        ShareSheet::current().share(jql);
    } else if (action == u"qrCode") {
        if (AppNavigator *navigator = CommonFunctions::context())
            navigator->pushRoute(kQrPage, QVariantMap{{u"link"_s, QString(u"jql="_s + jql)}});
    } else if (action == u"copy") {
        // The toast depends on the clipboard write reporting success, and is left out when no
        // translated text is found.
        if (ClipboardWriter::current().setText(jql)) {
            const auto l = localization::AppLocalization::current();
            if (const auto text = l ? l->getTranslatedValues(u"jqlCopiedToClipboard"_s) : std::nullopt)
                CommonFunctions::showToast(*text);
        }
    }
}

} // namespace orvane::jpd_screen

#include "moc_view_picker.cpp"
