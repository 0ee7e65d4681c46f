#include "app/core_widgets/icons/kestrona_svg_icons.h"

#include "app/app_localization/asset_bundle.h"
#include "app/theme_manager/theme_manager.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcIcons, "orvane.icons")

namespace orvane::icons {

namespace {

QString build(const QString &name)
{
    const QString path = u"icons/svg/"_s + name + u".svg"_s;
    const auto bytes = AssetBundle::load(path);
    if (!bytes) {
        qCWarning(lcIcons).noquote() << u"icon file missing: "_s + path;
        return {};
    }
    return KestronaSVGIcons::fillSlots(QString::fromUtf8(*bytes));
}

// Built at the first read, then kept.
const QString &cached(const QString &name)
{
    static QHash<QString, QString> texts;
    auto it = texts.find(name);
    if (it == texts.end())
        it = texts.insert(name, build(name));
    return *it;
}

} // namespace

#define ORVANE_ICON(fn)                                                                                         \
    const QString &KestronaSVGIcons::fn() { return cached(QStringLiteral(#fn)); }
ORVANE_ICON(projectsSVG)
ORVANE_ICON(selectFieldRightIcon)
ORVANE_ICON(addSVG)
ORVANE_ICON(tempoSVGIcon)
ORVANE_ICON(bottomsheetAssets)
ORVANE_ICON(filtersSVG)
ORVANE_ICON(boardSVG)
ORVANE_ICON(dashboardSVG)
ORVANE_ICON(allIssuesFilterSVGIcon)
ORVANE_ICON(eyeSVGIcon)
ORVANE_ICON(actionBarArrowSVG)
ORVANE_ICON(defaultClock)
ORVANE_ICON(oneToFivePercentClock)
ORVANE_ICON(fiveToTenPercentClock)
ORVANE_ICON(tenToFifteenPercentClock)
ORVANE_ICON(fifteenToTwentyfivePercentClock)
ORVANE_ICON(twentyfiveToFourtyPercentClock)
ORVANE_ICON(fourtyToFiftyPercentClock)
ORVANE_ICON(fiftyToSeventyfivePercentClock)
ORVANE_ICON(seventyFiveToEightyfivePercentClock)
ORVANE_ICON(eightyFiveToHundredPercentClock)
ORVANE_ICON(defaultItemSVG)
ORVANE_ICON(defaultIssueTypeSVG)
#undef ORVANE_ICON

const QStringList &KestronaSVGIcons::names()
{
    static const QStringList list{
        u"projectsSVG"_s,
        u"selectFieldRightIcon"_s,
        u"addSVG"_s,
        u"tempoSVGIcon"_s,
        u"bottomsheetAssets"_s,
        u"filtersSVG"_s,
        u"boardSVG"_s,
        u"dashboardSVG"_s,
        u"allIssuesFilterSVGIcon"_s,
        u"eyeSVGIcon"_s,
        u"actionBarArrowSVG"_s,
        u"defaultClock"_s,
        u"oneToFivePercentClock"_s,
        u"fiveToTenPercentClock"_s,
        u"tenToFifteenPercentClock"_s,
        u"fifteenToTwentyfivePercentClock"_s,
        u"twentyfiveToFourtyPercentClock"_s,
        u"fourtyToFiftyPercentClock"_s,
        u"fiftyToSeventyfivePercentClock"_s,
        u"seventyFiveToEightyfivePercentClock"_s,
        u"eightyFiveToHundredPercentClock"_s,
        u"defaultItemSVG"_s,
        u"defaultIssueTypeSVG"_s,
    };
    return list;
}

QString KestronaSVGIcons::byName(const QString &name)
{
    if (!names().contains(name))
        return {};
    return cached(name);
}

QString KestronaSVGIcons::fillSlots(const QString &svgTemplate)
{
    static const QRegularExpression slot(u"\\{\\{([A-Za-z]+)\\}\\}"_s);
    const QMetaEnum keys = QMetaEnum::fromType<theme::ColorKey>();
    QString out;
    out.reserve(svgTemplate.size());
    qsizetype last = 0;
    for (auto it = slot.globalMatch(svgTemplate); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(svgTemplate).mid(last, m.capturedStart() - last);
        bool ok = false;
        const int value = keys.keyToValue(m.captured(1).toLatin1().constData(), &ok);
        if (ok) {
            out += theme::slotHex(theme::ThemeManager::instance().getColor(static_cast<theme::ColorKey>(value)));
        } else {
            qCWarning(lcIcons).noquote() << u"unknown colour slot "_s + m.captured(0);
            out += m.captured(0);
        }
        last = m.capturedEnd();
    }
    out += QStringView(svgTemplate).mid(last);
    return out;
}

} // namespace orvane::icons
