#pragma once

// The application's own vector icons: SVG documents shipped under
// assets/icons/svg with colour slots ("{{AccentColor}}") that are filled
// with the theme's colours ("#2F81BB") when an icon is first read, and kept
// for the life of the process. QML draws them through the image provider
// "kestronasvg" (`KestronaSvgIcon { name: "addSVG" }`).

#include <QString>
#include <QStringList>

namespace orvane::icons {

class KestronaSVGIcons
{
public:
    static const QString &projectsSVG();
    static const QString &selectFieldRightIcon();
    static const QString &addSVG();
    static const QString &tempoSVGIcon();
    static const QString &bottomsheetAssets();
    static const QString &filtersSVG();
    static const QString &boardSVG();
    static const QString &dashboardSVG();
    static const QString &allIssuesFilterSVGIcon();
    static const QString &eyeSVGIcon();
    static const QString &actionBarArrowSVG();
    static const QString &defaultClock();
    static const QString &oneToFivePercentClock();
    static const QString &fiveToTenPercentClock();
    static const QString &tenToFifteenPercentClock();
    static const QString &fifteenToTwentyfivePercentClock();
    static const QString &twentyfiveToFourtyPercentClock();
    static const QString &fourtyToFiftyPercentClock();
    static const QString &fiftyToSeventyfivePercentClock();
    static const QString &seventyFiveToEightyfivePercentClock();
    static const QString &eightyFiveToHundredPercentClock();
    // The pictures a picker row shows while its icon loads or when it cannot
    // be loaded: Assets items, and issue types.
    static const QString &defaultItemSVG();
    static const QString &defaultIssueTypeSVG();

    // Every icon's name, as the accessors above are called.
    static const QStringList &names();
    // The text of an icon by name; empty for an unknown name or an icon whose
    // file is missing (logged).
    static QString byName(const QString &name);

    // Fills each "{{ColorKey}}" slot with the theme colour of that key; an
    // unknown slot name stays as it is and is logged.
    static QString fillSlots(const QString &svgTemplate);
};

} // namespace orvane::icons
