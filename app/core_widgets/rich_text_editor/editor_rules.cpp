#include "app/core_widgets/rich_text_editor/editor_rules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text::editor {

// ---- mentions ----

std::optional<MentionTrigger> mentionTrigger(const QString &plainText, int caret)
{
    if (caret < 1)
        return std::nullopt;
    const QString before = plainText.left(caret);
    const qsizetype at = before.lastIndexOf(u'@');
    if (at < 0)
        return std::nullopt;
    const QString query = before.mid(at + 1);
    for (const QChar c : query) {
        // U+2029 is how a document writes a line break inside its plain text.
        if (c.isSpace() || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return std::nullopt;
    }
    return MentionTrigger{int(at), query};
}

double placementFactor(double y)
{
    struct Row {
        double from, to, factor;
    };
    static const Row rows[] = {
        {0, 0, 0.05},       {15, 31, 0.075},    {31, 47, 0.1},      {47, 63, 0.125},    {63, 79, 0.15},
        {79, 95, 0.175},    {95, 111, -0.2},    {111, 127, -0.175}, {127, 143, -0.15},  {143, 159, -0.125},
    };
    for (const Row &row : rows) {
        if (row.from <= y && y <= row.to)
            return row.factor;
    }
    return 0;
}

QPointF suggestionOffset(double caretX, double caretY, double editorHeight, bool rightToLeft)
{
    return {caretX + (rightToLeft ? 115 : 15), caretY + 40 + editorHeight * placementFactor(caretY)};
}

QString mentionSubtitle(const QVariantMap &user, bool isCloud)
{
    return u"@ "_s + user.value(isCloud ? u"emailAddress"_s : u"name"_s).toString();
}

QString mentionChipLabel(const QVariantMap &user, bool isCloud)
{
    return u"@"_s + user.value(isCloud ? u"displayName"_s : u"name"_s).toString();
}

// ---- link dialog ----

namespace {

bool hasWhiteSpace(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

bool isIpv4(const QString &host)
{
    static const QRegularExpression pattern(u"^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"_s);
    const auto match = pattern.match(host);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

bool isDomainName(const QString &host)
{
    const QStringList labels = host.split(u'.');
    if (labels.size() < 2)
        return false;
    static const QRegularExpression topLevel(u"^[a-z]{2,}$"_s);
    static const QRegularExpression label(u"^[A-Za-z0-9-]+$"_s);
    if (!topLevel.match(labels.last()).hasMatch())
        return false;
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        const QString &part = labels[i];
        if (!label.match(part).hasMatch() || part.startsWith(u'-') || part.endsWith(u'-') || part.contains(u"---"_s))
            return false;
    }
    return true;
}

} // namespace

bool isValidLinkUrl(const QString &url)
{
    if (url.isEmpty() || url.size() > 2083 || url.startsWith(u"mailto:"_s))
        return false;
    QString rest = url;
    const qsizetype schemeEnd = rest.indexOf(u"://"_s);
    if (schemeEnd >= 0) {
        const QString scheme = rest.left(schemeEnd);
        if (scheme != u"http"_s && scheme != u"https"_s && scheme != u"ftp"_s)
            return false;
        rest = rest.mid(schemeEnd + 3);
    }
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
        if (hasWhiteSpace(QStringView(rest).mid(hash + 1)))
            return false;
        rest.truncate(hash);
    }
    if (const qsizetype question = rest.indexOf(u'?'); question >= 0) {
        if (hasWhiteSpace(QStringView(rest).mid(question + 1)))
            return false;
        rest.truncate(question);
    }
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        if (hasWhiteSpace(QStringView(rest).mid(slash + 1)))
            return false;
        rest.truncate(slash);
    }
    if (rest.isEmpty())
        return false;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        const QString user = rest.left(at);
        if (const qsizetype colon = user.indexOf(u':'); colon >= 0) {
            const QString name = user.left(colon);
            if (name.isEmpty() || hasWhiteSpace(name))
                return false;
        }
        rest = rest.mid(at + 1);
    }
    QString host = rest;
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        host = rest.left(colon);
        const QString port = rest.mid(colon + 1);
        static const QRegularExpression digits(u"^[0-9]+$"_s);
        if (!digits.match(port).hasMatch())
            return false;
        bool ok = false;
        const qlonglong value = port.toLongLong(&ok);
        if (!ok || value < 1 || value > 65535)
            return false;
    }
    if (host.isEmpty())
        return false;
    return isIpv4(host) || host == u"localhost"_s || isDomainName(host);
}

QString prefixedLink(const QString &link)
{
    if (link.startsWith(u"https://"_s) || link.startsWith(u"http://"_s))
        return link;
    return u"https://"_s + link;
}

bool canSubmitLink(const QString &text, const QString &link)
{
    if (text.isEmpty() || link.isEmpty())
        return false;
    return isValidLinkUrl(prefixedLink(link));
}

// ---- colour palette ----

const QStringList &paletteValues()
{
    static const QStringList values{
        u"#FF000000"_s, u"#FF505F79"_s, u"#FFC1C7D0"_s, u"#FF2196F3"_s, u"#FF03A9F4"_s, u"#FF4CAF50"_s,
        u"#FF8BC34A"_s, u"#DEDE350B"_s, u"#FFFF9800"_s, u"#FFFFAB40"_s, u"#FF9C27B0"_s, u"#DEFFBDAD"_s,
    };
    return values;
}

QString colorToHex(const QColor &color)
{
    return u"%1"_s.arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> parseEditorColor(const QString &value)
{
    static const QRegularExpression hex(u"^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"_s);
    const auto match = hex.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(1);
    if (digits.size() == 8) {
        bool ok = false;
        const uint argb = digits.toUInt(&ok, 16);
        return QColor::fromRgba(argb);
    }
    QString six = digits;
    if (digits.size() == 3)
        six = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    return QColor(u"#"_s + six);
}

std::optional<QColor> paletteIconTint(const std::optional<QString> &selectionColor)
{
    if (!selectionColor || *selectionColor == u"#ffffff"_s)
        return std::nullopt;
    return parseEditorColor(*selectionColor);
}

// ---- header dropdown ----

QList<int> headerLevels()
{
    return {0, 1, 2, 3, 4, 5, 6};
}

int headerMenuFontSize(int level)
{
    if (level >= 1 && level <= 5)
        return 24 - 2 * (level - 1);
    return 14;
}

// ---- visibility menu ----

QList<VisibilityRow> visibilityMenuRows(const QList<VisibilityRole> &roles)
{
    QList<VisibilityRow> rows{{VisibilityRow::AllUsers, u"All Users"_s}, {VisibilityRow::Divider, {}}};
    bool heading = false;
    for (const VisibilityRole &role : roles) {
        if (!role.hasUsers)
            continue;
        if (!heading)
            rows.append(VisibilityRow{VisibilityRow::Heading, u"projectRoles"_s});
        heading = true;
        rows.append(VisibilityRow{VisibilityRow::Role, role.name});
    }
    rows.append(VisibilityRow{VisibilityRow::Divider, {}});
    heading = false;
    for (const VisibilityRole &role : roles) {
        if (!role.hasGroups)
            continue;
        if (!heading)
            rows.append(VisibilityRow{VisibilityRow::Heading, u"groups"_s});
        heading = true;
        rows.append(VisibilityRow{VisibilityRow::Role, role.name});
    }
    return rows;
}

// ---- embed views ----

QMap<QString, QString> parseCssString(const QString &text)
{
    QMap<QString, QString> out;
    for (const QString &declaration : text.split(u';')) {
        const QStringList parts = declaration.split(u':');
        if (parts.size() == 2)
            out.insert(parts[0].trimmed(), parts[1].trimmed());
    }
    return out;
}

namespace {

std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseCssPropertyAsDouble(const QString &value, const CssContext &context)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto number = readNumber(trimmed))
        return number;
    enum class Unit { Px, Percentage, ViewportWidth, ViewportHeight, Em, Rem, Invalid };
    struct Suffix {
        Unit unit;
        QString text;
    };
    static const Suffix suffixes[] = {
        {Unit::Px, u"px"_s},  {Unit::Percentage, u"%"_s}, {Unit::ViewportWidth, u"vw"_s}, {Unit::ViewportHeight, u"vh"_s},
        {Unit::Em, u"em"_s},  {Unit::Rem, u"rem"_s},      {Unit::Invalid, u"invalid"_s},
    };
    // The first unit of the list that ends the value, so "em" before "rem":
    // "1.5rem" leaves "1.5r", which is no number.
    const Suffix *found = nullptr;
    for (const Suffix &suffix : suffixes) {
        if (trimmed.endsWith(suffix.text)) {
            found = &suffix;
            break;
        }
    }
    if (!found)
        return std::nullopt;
    QString rest = trimmed;
    rest.remove(rest.indexOf(found->text), found->text.size());
    const auto number = readNumber(rest);
    if (!number)
        return std::nullopt;
    switch (found->unit) {
    case Unit::Px:
        return *number;
    case Unit::Percentage:
        return std::nullopt;
    case Unit::ViewportWidth:
        return *number / 100 * context.windowWidth;
    case Unit::ViewportHeight:
        return *number / 100 * context.windowHeight;
    case Unit::Em:
    case Unit::Rem:
        return *number * context.textScaleFactor;
    case Unit::Invalid:
        return std::nullopt;
    }
    return std::nullopt;
}

QString getAlignment(const std::optional<QString> &name)
{
    static const QStringList names{u"topLeft"_s,    u"topCenter"_s,  u"topRight"_s,     u"centerLeft"_s, u"center"_s,
                                   u"centerRight"_s, u"bottomLeft"_s, u"bottomCenter"_s, u"bottomRight"_s};
    if (name && names.contains(*name))
        return *name;
    return u"center"_s;
}

QPointF alignmentFractions(const QString &alignment)
{
    const QString a = getAlignment(alignment);
    double x = 0.5;
    double y = 0.5;
    if (a.endsWith(u"Left"_s))
        x = 0;
    else if (a.endsWith(u"Right"_s))
        x = 1;
    if (a.startsWith(u"top"_s))
        y = 0;
    else if (a.startsWith(u"bottom"_s))
        y = 1;
    return {x, y};
}

ElementAttributes getElementAttributes(const QVariantMap &attributes, const CssContext &context)
{
    ElementAttributes out;
    if (auto h = parseCssPropertyAsDouble(attributes.value(u"height"_s).toString(), context))
        out.height = h;
    if (auto w = parseCssPropertyAsDouble(attributes.value(u"width"_s).toString(), context))
        out.width = w;
    if (attributes.contains(u"style"_s)) {
        const auto css = parseCssString(attributes.value(u"style"_s).toString());
        if (auto h = parseCssPropertyAsDouble(css.value(u"height"_s), context))
            out.height = h;
        if (auto w = parseCssPropertyAsDouble(css.value(u"width"_s), context))
            out.width = w;
        out.alignment = getAlignment(css.contains(u"alignment"_s) ? std::optional(css.value(u"alignment"_s))
                                                                   : std::nullopt);
        if (css.contains(u"margin"_s)) {
            if (auto m = readNumber(css.value(u"margin"_s)))
                out.margin = m;
        }
    }
    return out;
}

QString standardizeImageUrl(const QString &source)
{
    if (!source.contains(u"base64"_s))
        return source;
    const qsizetype first = source.indexOf(u',');
    if (first < 0)
        return source;
    const qsizetype second = source.indexOf(u',', first + 1);
    return second < 0 ? source.mid(first + 1) : source.mid(first + 1, second - first - 1);
}

namespace {

std::optional<QUrl> readAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

bool isYouTubeUrl(const QString &text)
{
    const auto url = readAddress(text);
    if (!url)
        return false;
    static const QStringList hosts{u"youtube.com"_s, u"www.youtube.com"_s, u"youtu.be"_s, u"www.youtu.be"_s};
    return hosts.contains(url->host());
}

QString youTubeVideoId(const QString &text)
{
    if (!isYouTubeUrl(text))
        return {};
    const QUrl url(text.trimmed());
    static const QRegularExpression idPattern(u"^[A-Za-z0-9_-]{11}$"_s);
    const QStringList path = url.path().split(u'/', Qt::SkipEmptyParts);
    QString candidate;
    if (url.host().endsWith(u"youtu.be"_s)) {
        candidate = path.value(0);
    } else if (path.value(0) == u"watch"_s) {
        candidate = QUrlQuery(url).queryItemValue(u"v"_s);
    } else if (path.size() >= 2
               && (path[0] == u"embed"_s || path[0] == u"shorts"_s || path[0] == u"v"_s || path[0] == u"live"_s)) {
        candidate = path[1];
    }
    return idPattern.match(candidate).hasMatch() ? candidate : QString();
}

QUrl videoOpenTarget(const QString &source)
{
    const QString trimmed = source.trimmed();
    if (const auto url = readAddress(trimmed)) {
        const QString scheme = url->scheme().toLower();
        if (scheme == u"http"_s || scheme == u"https"_s)
            return *url;
    }
    const QFileInfo file(trimmed);
    if (file.isAbsolute() && file.isFile())
        return QUrl::fromLocalFile(file.absoluteFilePath());
    return {};
}

QString videoLinkText(const QString &source)
{
    return source.mid(source.lastIndexOf(u'/') + 1);
}

QString docxIcon(const QString &path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(u".pdf"_s))
        return u"assets/Icons/pdf.png"_s;
    if (lower.endsWith(u".docs"_s) || lower.endsWith(u".docx"_s) || lower.endsWith(u".doc"_s))
        return u"assets/Icons/word.png"_s;
    if (lower.endsWith(u".pptx"_s) || lower.endsWith(u".ppt"_s))
        return u"assets/Icons/powerpoint.png"_s;
    if (lower.endsWith(u".xlsx"_s) || lower.endsWith(u".xls"_s))
        return u"assets/Icons/excel.png"_s;
    return {};
}

int waveformMarks(double windowWidth, double windowHeight)
{
    return windowWidth > windowHeight ? 22 : 14;
}

} // namespace orvane::rich_text::editor
