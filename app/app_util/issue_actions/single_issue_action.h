#pragma once

// One entry of the issue action menus and sheets, and the entry lists of the
// board card menu and the two header menus.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvane {

struct SingleIssueAction {
    QString title;
    // Inline SVG markup, or the name of a stock icon; at most one is set.
    QString svgIcon;
    QString stockIcon;
    // A code point of the application's icon font (0: none).
    int glyph = 0;
    // Absent: the theme's accent colour.
    std::optional<QColor> color;
    // The "coming soon" look: the icon at half opacity.
    bool dimmed = false;
    // {"result": action key}; absent for an entry that gives no result.
    std::optional<QVariantMap> result;
    // Run by sheets that show the entry as a row; menus leave it unused.
    std::function<void()> onTap;
    // The shorter side of the window is more than 600.
    bool isTablet = false;

    // The row the menu view draws: title, svg, stock, glyph, color (text,
    // empty for the accent colour), dimmed, hasResult.
    QVariantMap toViewMap() const;
};

class IssueActionLists
{
public:
    // The actions menu of a board card, in menu order: the flag entry that
    // fits `flagged`, and the Tempo entries only when `tempoEnabled`.
    static QList<SingleIssueAction> boardCardActions(bool flagged, const QString &issueKey, bool tempoEnabled,
                                                     bool isTablet = false);
    // The three-dots menu of a board or backlog header.
    static QList<SingleIssueAction> boardHeaderActions();
    // The three-dots menu of a list of issues shown by JQL.
    static QList<SingleIssueAction> issueListHeaderActions();
};

} // namespace orvane
