/*
 * Turns colour codes, epic label classes, colour names and status categories into QColor values.
 * Codes are parsed as numbers and labels index a fixed table, while names are looked up in a hash
 * built on first use, part of which darkened() computes. Status colours are asked of the theme
 * manager on each call. Unusable codes and unknown names give nullopt, whereas unknown labels and
 * categories still get a default colour.
 */
#include "app/app_util/issue_actions/color_helper.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/active_account.h"
#include "app/theme_manager/theme_manager.h"

#include <QHash>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would ignore it and make
// the colour opaque.
QColor fromArgb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// The HSL round trip with the lightness set to 0.15, rounded channel by
// channel the way the palette's dark shades were made.
QColor darkened(quint32 rgb)
{
    // Worked through for 0x4CAF50: hue is about 122.4, saturation 0.394 and chroma 0.118, which
    // ends as (23, 53, 24). A grey has no chroma, so 0x9E9E9E becomes (38, 38, 38), since 0.15 *
    // 255 is 38.25.
    const double r = ((rgb >> 16) & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = (rgb & 0xFF) / 255.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    double hue = 0;
    if (maxC != 0 && delta != 0) {
        if (maxC == r)
            hue = 60 * std::fmod((g - b) / delta, 6.0);
        else if (maxC == g)
            hue = 60 * ((b - r) / delta + 2);
        else
            hue = 60 * ((r - g) / delta + 4);
    }
    if (std::isnan(hue))
        hue = 0;
    // std::fmod keeps the sign of its first operand, so a red maximum with more blue than green
    // gives a negative angle: 0xFF0080 gives about -30, which becomes 330. The sector tests below
    // need 0 to 360.
    if (hue < 0)
        hue += 360;
    const double lightness = (maxC + minC) / 2;
    // White has lightness 1, which would make the divisor zero.
    const double saturation =
        lightness == 1.0 ? 0.0 : std::clamp(delta / (1 - std::abs(2 * lightness - 1)), 0.0, 1.0);

    const double l = 0.15;
    const double chroma = (1 - std::abs(2 * l - 1)) * saturation;
    double sector = std::fmod(hue / 60, 2.0);
    const double secondary = chroma * (1 - std::abs(sector - 1));
    // Added to each channel so that the largest and smallest average to l again: (chroma + 2 *
    // match) / 2 equals l.
    const double match = l - chroma / 2;
    double rr = 0, gg = 0, bb = 0;
    if (hue < 60) {
        rr = chroma, gg = secondary;
    } else if (hue < 120) {
        rr = secondary, gg = chroma;
    } else if (hue < 180) {
        gg = chroma, bb = secondary;
    } else if (hue < 240) {
        gg = secondary, bb = chroma;
    } else if (hue < 300) {
        rr = secondary, bb = chroma;
    } else {
        rr = chroma, bb = secondary;
    }
    auto channel = [match](double v) { return int(std::lround((v + match) * 255)); };
    return QColor(channel(rr), channel(gg), channel(bb));
}

const QHash<QString, QColor> &namedColors()
{
    // The lambda runs once, on the first call; later calls share the same table by reference.
    static const QHash<QString, QColor> table = [] {
        QHash<QString, QColor> t;
        const std::pair<const char *, quint32> plain[] = {
            {"red", 0xFFEF9A9A}, // shade 200
            {"pink", 0xFFF8BBD0},        {"purple", 0xFFE1BEE7},      {"deepPurple", 0xFFD1C4E9},
            {"indigo", 0xFFC5CAE9},      {"blue", 0xFFBBDEFB},        {"lightBlue", 0xFFB3E5FC},
            {"cyan", 0xFFB2EBF2},        {"teal", 0xFFB2DFDB},        {"green", 0xFFC8E6C9},
            {"lightGreen", 0xFFDCEDC8},  {"lime", 0xFFF0F4C3},        {"yellow", 0xFFFFF9C4},
            {"amber", 0xFFFFECB3},       {"orange", 0xFFFFE0B2},      {"deepOrange", 0xFFFFCCBC},
            {"brown", 0xFFD7CCC8},       {"grey", 0xFFF5F5F5},        {"blueGrey", 0xFFCFD8DC},
            {"redAccent", 0xFFFF8A80},   {"pinkAccent", 0xFFFF80AB},  {"purpleAccent", 0xFFEA80FC},
            {"deepPurpleAccent", 0xFFB388FF}, {"indigoAccent", 0xFF8C9EFF}, {"blueAccent", 0xFF82B1FF},
            {"lightBlueAccent", 0xFF80D8FF},  {"cyanAccent", 0xFF84FFFF},   {"tealAccent", 0xFFA7FFEB},
            {"greenAccent", 0xFFB9F6CA},      {"lightGreenAccent", 0xFFCCFF90}, {"limeAccent", 0xFFF4FF81},
            {"yellowAccent", 0xFFFFFF8D},     {"amberAccent", 0xFFFFE57F},  {"orangeAccent", 0xFFFFD180},
            {"deepOrangeAccent", 0xFFFF9E80}, {"black", 0xFF000000},        {"white", 0xFFFFFFFF},
        };
        for (const auto &[name, argb] : plain)
            t.insert(QString::fromLatin1(name), fromArgb(argb));
        // The primary shades, darkened.
        const std::pair<const char *, quint32> dark[] = {
            {"dark_teal", 0x009688},   {"dark_green", 0x4CAF50}, {"dark_purple", 0x9C27B0},
            {"dark_grey", 0x9E9E9E},   {"dark_orange", 0xFF9800}, {"dark_blue", 0x2196F3},
            {"dark_yellow", 0xFFEB3B},
        };
        // These values carry no alpha byte; darkened() reads the low 24 bits and returns an opaque
        // colour.
        for (const auto &[name, rgb] : dark)
            t.insert(QString::fromLatin1(name), darkened(rgb));
        return t;
    }();
    return table;
}

} // namespace

std::optional<QColor> ColorHelper::parseColor(const QString &code)
{
    QString digits = code;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    // The prefix goes on before parsing and its effect depends on the length. "#1A2B3C" becomes
    // FF1A2B3C, opaque; "801A2B3C" becomes FF801A2B3C, whose low 32 bits start with alpha 80;
    // "abc" becomes FFABC, that is 0x000FFABC with alpha 0. Sixteen digits are the most that fit
    // the 64-bit parse below.
    const QString text = u"FF"_s + digits;
    // Longer texts keep only their low 32 bits, as the integer they spell would.
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(quint32(value & 0xFFFFFFFFu));
}

QColor ColorHelper::getEpicColorFromCode(const QString &code)
{
    const auto account = network::CurrentAccount::get();
    // Without a current account the non-cloud palette is used.
    return getEpicColorFromCode(code, account && account->isCloud);
}

QColor ColorHelper::getEpicColorFromCode(const QString &code, bool cloud)
{
    // Each pair holds the cloud colour first and the other one second; the position is the label
    // number minus one, so the order must not change.
    static const std::array<std::pair<quint32, quint32>, 14> labels = {{
        {0xFF8C9BAA, 0xFF8D542E}, {0xFFFEA363, 0xFFFF8B00}, {0xFF7F5F02, 0xFFFFAB01}, {0xFF579DFF, 0xFF0052CC},
        {0xFF6CC3E0, 0xFF505F79}, {0xFF206E4E, 0xFF5FA321}, {0xFF5E4DB2, 0xFFCD4288}, {0xFF9F8FEF, 0xFF5143AA},
        {0xFFAE2E24, 0xFFFF8F73}, {0xFF0055CC, 0xFF2584FF}, {0xFF1F6A83, 0xFF018DA6}, {0xFF596773, 0xFF6B778C},
        {0xFF4CCE97, 0xFF03875A}, {0xFFF87168, 0xFFDE350A},
    }};
    static const QString prefix = u"ghx-label-"_s;
    if (code.startsWith(prefix)) {
        bool ok = false;
        const int n = code.mid(prefix.size()).toInt(&ok);
        // Only the plain spelling ("ghx-label-7", not "ghx-label-07").
        if (ok && n >= 1 && n <= 14 && code == prefix + QString::number(n)) {
            // "ghx-label-2" reads index 1: 0xFFFEA363 for cloud, 0xFFFF8B00 otherwise.
            const auto &[cloudColor, dcColor] = labels[n - 1];
            return fromArgb(cloud ? cloudColor : dcColor);
        }
    }
    // Reached for a foreign prefix, a number outside 1 to 14 or an unusual spelling. The non-cloud
    // default equals that palette's label 1.
    return fromArgb(cloud ? 0xFF243859 : 0xFF8D542E);
}

std::optional<QColor> ColorHelper::getColorFromName(const QString &name)
{
    const auto &table = namedColors();
    const auto it = table.constFind(name);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QColor CommonFunctions::getStatusColorBackground(int statusCategoryId)
{
    using theme::ColorKey;
    // Category 2 takes the third colour and 3 the second, so the numbers do not follow the key
    // names; any other id takes the first. getStatusColorForeground() uses the same mapping, and
    // both must change together to keep text and fill paired.
    const ColorKey key = statusCategoryId == 2   ? ColorKey::ThirdStatusCategoryBackground
                         : statusCategoryId == 3 ? ColorKey::SecondStatusCategoryBackground
                                                 : ColorKey::FirstStatusCategoryBackground;
    return QColor::fromRgba(theme::ThemeManager::instance().getColor(key));
}

QColor CommonFunctions::getStatusColorForeground(int statusCategoryId)
{
    using theme::ColorKey;
    const ColorKey key = statusCategoryId == 2   ? ColorKey::ThirdStatusCategoryForeground
                         : statusCategoryId == 3 ? ColorKey::SecondStatusCategoryForeground
                                                 : ColorKey::FirstStatusCategoryForeground;
    return QColor::fromRgba(theme::ThemeManager::instance().getColor(key));
}

} // namespace orvane
