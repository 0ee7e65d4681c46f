// The action menus at a click point, the date copy menu and the home-sheet marker.

#include "app/app_util/common_functions.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/bloc/app_bloc_values.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcIssueMenus, "orvane.menus")

namespace orvane {

namespace {

const QUrl kActionMenu(u"qrc:/Orvane/app_util/issue_actions/ActionMenuOverlay.qml"_s);
const QUrl kDateCopyMenu(u"qrc:/Orvane/app_util/issue_actions/DateCopyMenu.qml"_s);
const QUrl kHomeMarker(u"qrc:/Orvane/app_util/issue_actions/HomeBottomSheetIcon.qml"_s);

class SystemClipboard final : public ClipboardWriter
{
public:
    bool setText(const QString &text) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(text);
        // QClipboard::setText reports no result, so the text is read back to learn whether the
        // clipboard took it.
        return clipboard->text() == text;
    }
};

// A plain pointer that owns nothing: an installed writer has to outlive its use, or be replaced
// through install(nullptr) before it is destroyed.
ClipboardWriter *g_clipboard = nullptr;

bool wideWindow()
{
    // With no navigator there is no size to judge, and the window counts as narrow.
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return false;
    const QSizeF size = navigator->size();
    return CommonFunctions::isTablet(size.width(), size.height());
}

} // namespace

ClipboardWriter &ClipboardWriter::current()
{
    // A function static lives until the program ends, so the returned reference stays valid when
    // no writer is installed.
    static SystemClipboard system;
    return g_clipboard ? *g_clipboard : system;
}

void ClipboardWriter::install(ClipboardWriter *writer)
{
    g_clipboard = writer;
}

// Shows the entries as an overlay and waits for it to close. The overlay answers with a position
// in the list, which is turned back into that entry's result map. The parameters are taken by
// value because the coroutine still reads entries after it resumes, when a caller's own list could
// be gone.
QCoro::Task<std::optional<QVariantMap>> CommonFunctions::showActionMenu(QList<SingleIssueAction> entries,
                                                                        QPointF globalPosition, QString titleStyle)
{
    AppNavigator *navigator = context();
    if (!navigator) {
        qCWarning(lcIssueMenus) << "no navigator yet to show a menu on";
        co_return std::nullopt;
    }
    QVariantList rows;
    // Rows keep the order of entries; the index that comes back relies on it.
    for (const SingleIssueAction &entry : std::as_const(entries))
        rows.append(entry.toViewMap());
    const QVariantMap properties{{u"entries"_s, rows},
                                 {u"clickX"_s, globalPosition.x()},
                                 {u"clickY"_s, globalPosition.y()},
                                 {u"titleStyle"_s, titleStyle}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kActionMenu, properties);
    const QVariant chosen = co_await NavigatorRoute::awaitResult(route);
    // An invalid result means that nothing was chosen. It has to be tested before toInt(), which
    // would turn it into 0, the first entry.
    if (!chosen.isValid())
        co_return std::nullopt;
    const qsizetype index = chosen.toInt();
    if (index < 0 || index >= entries.size())
        co_return std::nullopt;
    co_return entries.at(index).result;
}

QCoro::Task<std::optional<QVariantMap>> CommonFunctions::issueBottomSheetActions(QPointF globalPosition, bool flagged,
                                                                                 QString issueKey)
{
    // With no active configuration the Tempo flag is off.
    const bool tempo = AppBlocValues::activeConfig() && AppBlocValues::activeConfig()->isTempoEnabled;
    QList<SingleIssueAction> entries = IssueActionLists::boardCardActions(flagged, issueKey, tempo, wideWindow());
    co_return co_await showActionMenu(std::move(entries), globalPosition, u"wrap"_s);
}

QCoro::Task<std::optional<QVariantMap>> CommonFunctions::boardThreeDotsHeader(QPointF globalPosition)
{
    QList<SingleIssueAction> entries = IssueActionLists::boardHeaderActions();
    co_return co_await showActionMenu(std::move(entries), globalPosition, u"wrap"_s);
}

QCoro::Task<std::optional<QVariantMap>> CommonFunctions::issueListThreeDotsHeader(QPointF globalPosition)
{
    QList<SingleIssueAction> entries = IssueActionLists::issueListHeaderActions();
    co_return co_await showActionMenu(std::move(entries), globalPosition, u"line"_s);
}

QString CommonFunctions::dateCopyText(const QDateTime &value)
{
    // Capital MM is the month, as mm would mean minutes: 5 March 2031 gives "03-05-2031". The time
    // of day is dropped, and an invalid date gives an empty string.
    return value.date().toString(u"MM-dd-yyyy"_s);
}

// Opens the date copy menu at the click point and copies the date as text once the menu returns a
// result. Any valid result will do; its content is not read.
QCoro::Task<> CommonFunctions::createEventFromDate(QDateTime value, QPointF globalPosition)
{
    AppNavigator *navigator = context();
    if (!navigator) {
        qCWarning(lcIssueMenus) << "no navigator yet to show a menu on";
        co_return;
    }
    const QVariantMap properties{{u"clickX"_s, globalPosition.x()}, {u"clickY"_s, globalPosition.y()}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kDateCopyMenu, properties);
    const QVariant chosen = co_await NavigatorRoute::awaitResult(route);
    if (!chosen.isValid())
        co_return;
    // The toast depends on the writer's confirmation, so a failed copy shows no message.
    if (ClipboardWriter::current().setText(dateCopyText(value))) {
        showToast(localization::AppLocalization::current()->text(u"dateCopiedToClipboard"_s,
                                                                 u"dateCopiedToClipboard"_s));
    }
}

// Only returns the address of the marker's QML component; loading and showing it is left to the
// caller.
QUrl CommonFunctions::showHomeBottomSheetIcon()
{
    return kHomeMarker;
}

} // namespace orvane
