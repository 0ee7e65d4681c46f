#include "app/screens/jira_product_discovery_screen/view/jpd_theme.h"

#include "app/theme_manager/theme_manager.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

QVariantMap style(int weight, double size, const QColor &color)
{
    return {{u"family"_s, u"Montserrat"_s}, {u"weight"_s, weight}, {u"size"_s, size}, {u"color"_s, color}};
}

QColor themed(theme::ColorKey key) { return QColor::fromRgba(theme::ThemeManager::instance().getColor(key)); }

qreal shortest(qreal w, qreal h) { return std::min(w, h); }

} // namespace

JPDTheme::JPDTheme(QObject *parent) : QObject(parent)
{
    using theme::ColorKey;
    m_values = style(500, 0, themed(ColorKey::GrayText));
    m_valuesDark = style(500, 0, QColor(Qt::white));
    m_sheetText = style(600, 13, themed(ColorKey::PrimaryColor));
    m_sheetSubText = style(500, 12, themed(ColorKey::LightGrayText));
    m_sheet = style(400, 16, themed(ColorKey::GrayText));
    m_chosenSorters = style(400, 0, themed(ColorKey::GrayText));
    m_overlayTitle = style(600, 16, themed(ColorKey::LightGrayText));
    m_switchActive = QColor::fromRgba(0xFF1F845A);
}

bool JPDTheme::isWideLayout(qreal width, qreal height)
{
    // A size that cannot be compared counts as wide.
    return std::isnan(width) || std::isnan(height) || !(shortest(width, height) < 600);
}

bool JPDTheme::isWideForm(qreal width, qreal height) { return shortest(width, height) > 600; }

qreal JPDTheme::getJpdFieldsWidth(bool grouped, qreal width, qreal height)
{
    return grouped && isWideForm(width, height) ? 150 : -1;
}

qreal JPDTheme::fieldLabelWidth(bool details, qreal width, qreal height)
{
    const bool wide = isWideForm(width, height);
    if (wide && !details)
        return 0;
    return width * (wide ? 0.15 : 0.3);
}

int JPDTheme::fieldLabelWeight(qreal width, qreal height) { return isWideForm(width, height) ? 600 : 400; }

qreal JPDTheme::cardColumnWidth(qreal width, qreal height)
{
    if (!isWideForm(width, height))
        return width * 0.75;
    return width * (width > height ? 0.3 : 0.32);
}

qreal JPDTheme::summaryTextWidth(bool grouped, qreal width, qreal height)
{
    if (!(shortest(width, height) < 600))
        return grouped ? 240 : -1;
    return width * 0.74;
}

int JPDTheme::summaryMaxLines(qreal width, qreal height) { return isWideForm(width, height) ? 1 : 5; }

qreal JPDTheme::chipMaxWidthShare(const QString &kind, int values, bool grouped, qreal width, qreal height)
{
    const bool wide = isWideForm(width, height);
    if (kind == u"labels") {
        if (!grouped)
            return 1;
        return values > 1 ? 0.2 : 0.3;
    }
    if (kind == u"multicheckboxes") {
        if (values > 1) {
            if (grouped)
                return wide ? (width > height ? 0.07 : 0.1) : 0.2;
            return wide ? 1 : 0.25;
        }
        if (grouped)
            return wide ? 0.11 : 0.3;
        return wide ? 1 : 0.35;
    }
    // select
    if (grouped)
        return wide ? 0.11 : 0.3;
    return wide ? 1 : 0.42;
}

qreal JPDTheme::statusChipMaxWidth(qreal width, qreal height)
{
    return !(shortest(width, height) < 600) ? 140 : width / 2;
}

qreal JPDTheme::groupContentWidth(qreal width, qreal height) { return isWideForm(width, height) ? 210 : width * 0.8; }

} // namespace orvane::jpd_screen

#include "moc_jpd_theme.cpp"
