#include "app/app_util/issue_actions/single_issue_action.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/issue_actions/issue_action_icons.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"
#include "app/theme_manager/theme_manager.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString tr(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

SingleIssueAction action(QString title, QString svg, std::optional<QString> resultKey, bool isTablet)
{
    SingleIssueAction a;
    a.title = std::move(title);
    a.svgIcon = std::move(svg);
    if (resultKey)
        a.result = QVariantMap{{u"result"_s, *resultKey}};
    a.isTablet = isTablet;
    return a;
}

} // namespace

QVariantMap SingleIssueAction::toViewMap() const
{
    return {{u"title"_s, title},
            {u"svg"_s, svgIcon},
            {u"stock"_s, stockIcon},
            {u"glyph"_s, glyph},
            {u"color"_s, color ? color->name(QColor::HexArgb) : QString()},
            {u"dimmed"_s, dimmed},
            {u"hasResult"_s, result.has_value()}};
}

QList<SingleIssueAction> IssueActionLists::boardCardActions(bool flagged, const QString &issueKey, bool tempoEnabled,
                                                            bool isTablet)
{
    using namespace issue_icons;
    QList<SingleIssueAction> out;
    auto add = [&](const QString &key, const QString &fallback, const char *icon, const QString &result) {
        out.append(action(tr(key, fallback), svg(icon), result, isTablet));
    };
    if (flagged)
        add(u"removeFlag"_s, u"Remove flag"_s, flagFilled, u"removeFlag"_s);
    else
        add(u"addFlag"_s, u"Add flag"_s, flagOutline, u"addFlag"_s);
    add(u"topOfTheColumn"_s, u"Top of the Column"_s, arrowUp, u"topOfColumn"_s);
    add(u"bottomOfTheColumn"_s, u"Bottom of the Column"_s, arrowDown, u"bottomOfColumn"_s);
    add(u"edit"_s, u"Edit"_s, pencil, u"edit"_s);
    add(u"assign"_s, u"Assign"_s, personBadge, u"assign"_s);
    add(u"attach"_s, u"Attach"_s, paperClipPlus, u"attach"_s);
    out.append(action(tr(u"share"_s, u"share"_s) + u' ' + issueKey, svg(share), u"share"_s, isTablet));
    // Whatever blank a table's words end in, exactly one stands before the key.
    SingleIssueAction qr = action(tr(u"shareQrCodeFor"_s, u"Share Qr Code For"_s).trimmed() + u' ' + issueKey,
                                  QString(), u"qrCode"_s, isTablet);
    qr.stockIcon = svg(qrScanner);
    out.append(qr);
    if (tempoEnabled) {
        const QString tempo = icons::KestronaSVGIcons::tempoSVGIcon();
        out.append(action(tr(u"logTimeTempo"_s, u"Log Time (Tempo)"_s), tempo, u"logTimeTempo"_s, isTablet));
        out.append(action(tr(u"planTimeTempo"_s, u"Plan Time (Tempo)"_s), tempo, u"planTimeTempo"_s, isTablet));
        SingleIssueAction soon =
            action(tr(u"startTrackerComingSoon"_s, u"Start Tracker (coming soon)"_s), tempo, std::nullopt, isTablet);
        soon.dimmed = true;
        soon.color = QColor::fromRgba(theme::ThemeManager::instance().getColor(theme::ColorKey::AccentColor));
        out.append(soon);
    }
    add(u"logWork"_s, u"Log time"_s, clock, u"logwork"_s);
    add(u"workLogHistory"_s, u"View work logs"_s, workLogList, u"logWorkHistory"_s);
    add(u"addRemoteLink"_s, u"Add remote link"_s, chainLink, u"addRemoteLink"_s);
    add(u"createSubtask"_s, u"Create sub-task"_s, subtasks, u"createSubtask"_s);
    add(u"createANewIssue"_s, u"Create a new issue"_s, bubblePlus, u"createNewIssue"_s);
    add(u"addWatchers"_s, u"Add watchers"_s, eyePlus, u"addWatchers"_s);
    add(u"link"_s, u"Link"_s, link, u"linkIssue"_s);
    add(u"copyKey"_s, u"Copy key"_s, copy, u"copyKey"_s);
    add(u"desktopView"_s, u"Desktop view"_s, monitor, u"desktopView"_s);
    add(u"history"_s, u"History"_s, history, u"history"_s);
    add(u"delete"_s, u"Delete"_s, bin, u"deleteIssue"_s);
    return out;
}

QList<SingleIssueAction> IssueActionLists::boardHeaderActions()
{
    SingleIssueAction qr = action(tr(u"generateQrCode"_s, u"Generate QR Code"_s), QString(), u"qrCode"_s, false);
    qr.stockIcon = issue_icons::svg(issue_icons::qrScanner);
    SingleIssueAction filter = action(tr(u"filters"_s, u"Filter"_s), QString(), u"filter"_s, false);
    filter.glyph = 60347;
    return {qr, filter};
}

QList<SingleIssueAction> IssueActionLists::issueListHeaderActions()
{
    using namespace issue_icons;
    SingleIssueAction qr = action(tr(u"generateQrCode"_s, u"Generate QR Code"_s), QString(), u"qrCode"_s, false);
    qr.stockIcon = svg(qrScanner);
    return {action(tr(u"copyJQL"_s, u"Copy JQL"_s), svg(copy), u"copy"_s, false),
            action(tr(u"shareJQL"_s, u"Share JQL"_s), svg(share), u"share"_s, false), qr};
}

} // namespace orvane
