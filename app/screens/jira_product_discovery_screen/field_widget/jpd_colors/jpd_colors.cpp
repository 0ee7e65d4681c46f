/*
 * Decides what the cells of a field's filter list show and which colours its chips get. For a
 * chip, an option's id selects a value decoration, whose background text is looked up in fixed
 * palettes that also supply the matching foreground. The cell functions test the field's kind
 * first and answer with a hidden cell when it is not theirs. Numbers typed into a filter are
 * written into the field by storeHardCodedValue and read from there by getFilterHardCodedOptions.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"

#include "app/app_util/common_functions.h"
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/theme_manager/theme_manager.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

QString colorToHex(const QColor &color)
{
    // Alpha is masked off and leading zeros are restored: 0x0C66E4 prints as "c66e4", is padded to
    // "0c66e4" and ends as "#0C66E4".
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    return u"#"_s + QString::number(rgb, 16).rightJustified(6, u'0').toUpper();
}

JPDColor::JPDColor(QColor s1, QColor s2, QColor s3, QColor s4, QColor s5)
    : shade1(s1), shade2(s2), shade3(s3), shade4(s4), shade5(s5), shade1Hex(colorToHex(s1)),
      shade2Hex(colorToHex(s2)), shade3Hex(colorToHex(s3)), shade4Hex(colorToHex(s4)), shade5Hex(colorToHex(s5))
{
}

// Pairs light with dark: shade 1 goes with 4, shades 2 and 3 take 5, and shade 5 takes 2. The
// comparison includes alpha, so a translucent version of a shade has no partner.
std::optional<QColor> JPDColor::getForegroundColor(const QColor &background) const
{
    const QRgb c = background.rgba();
    if (c == shade1.rgba())
        return shade4;
    if (c == shade2.rgba() || c == shade3.rgba())
        return shade5;
    if (c == shade4.rgba())
        return shade1;
    if (c == shade5.rgba())
        return shade2;
    return std::nullopt;
}

// Compares whole texts, so a match needs the form colorToHex writes: a "#" and six upper-case
// digits.
std::optional<QColor> JPDColor::containsColor(const QString &text) const
{
    if (text == shade1Hex)
        return shade1;
    if (text == shade2Hex)
        return shade2;
    if (text == shade3Hex)
        return shade3;
    if (text == shade4Hex)
        return shade4;
    if (text == shade5Hex)
        return shade5;
    return std::nullopt;
}

namespace {

JPDColor palette(QRgb a, QRgb b, QRgb c, QRgb d, QRgb e)
{
    // QColor::fromRgb ignores the alpha byte and makes opaque colours, so the shades compare equal
    // by rgba.
    return JPDColor(QColor::fromRgb(a), QColor::fromRgb(b), QColor::fromRgb(c), QColor::fromRgb(d),
                    QColor::fromRgb(e));
}

} // namespace

const QList<JPDColor> &JPDConstants::epicColors()
{
    // Built once, on the first call. paletteLookup reports a position in this list, so reordering
    // the rows changes the palette numbers it returns.
    static const QList<JPDColor> colors{
        palette(0xFFF1F2F4, 0xFFDCDFE4, 0xFFB3B9C4, 0xFF626F86, 0xFF2C3E5D), // grey
        palette(0xFFE9F2FF, 0xFFCCE0FF, 0xFF85B8FF, 0xFF0C66E4, 0xFF09326C), // blue
        palette(0xFFE3FAFC, 0xFFADEEF5, 0xFF74DBE7, 0xFF1D7F8C, 0xFF1D474C), // teal
        palette(0xFFDFFCF0, 0xFFAFF3D6, 0xFF76E0B4, 0xFF1F845A, 0xFF164B35), // green
        palette(0xFFFFF7D6, 0xFFFFE785, 0xFFFFD138, 0xFF946F00, 0xFF533F04), // yellow
        palette(0xFFFFF5EB, 0xFFFFDEB8, 0xFFFEC176, 0xFFB85C00, 0xFF5F3811), // orange
        palette(0xFFFFEDEB, 0xFFFFD2CC, 0xFFFF9A8F, 0xFFCE2E1C, 0xFF601D16), // red
        palette(0xFFFFECF8, 0xFFFDD0EC, 0xFFF797D2, 0xFFAE4787, 0xFF50253F), // magenta
        palette(0xFFF3F0FF, 0xFFDFD8FD, 0xFFB8ACF6, 0xFF6E5DC6, 0xFF352C63), // purple
    };
    return colors;
}

std::optional<JpdChipColors> paletteLookup(const std::optional<QString> &backgroundColor)
{
    if (!backgroundColor)
        return std::nullopt;
    const auto &palettes = JPDConstants::epicColors();
    for (int i = 0; i < palettes.size(); ++i) {
        // The first palette holding the colour wins: "#DCDFE4" is shade 2 of palette 0, so the
        // foreground is that palette's shade 5, 0x2C3E5D.
        if (auto shade = palettes.at(i).containsColor(*backgroundColor)) {
            JpdChipColors colors;
            colors.background = *shade;
            colors.foreground = palettes.at(i).getForegroundColor(*shade).value_or(QColor());
            colors.palette = i;
            return colors;
        }
    }
    return std::nullopt;
}

QString jsonText(const json::JsonValue &value)
{
    const json::Node n = value.node();
    // A JSON text gives its bare characters, without the quotes its serialized form has; any other
    // value gives its JSON form. Rules can thus be compared with plain option ids.
    if (n.isText())
        return n.toText();
    return QString::fromUtf8(value.serialize());
}

ideas::Option optionOfValue(const JiraProductDiscoveryField &field, const json::JsonValue &entry)
{
    if (!field.options)
        return {};
    // An entry is an option id or an option object carrying its "id".
    const auto wanted = optionIdOf(entry);
    if (!wanted)
        return {};
    for (const ideas::Option &option : *field.options)
        if (option.idText() == wanted)
            return option;
    return {};
}

// The first decoration whose rule equals the text wins. Without a match the result is a default
// decoration rather than an error, so callers can read its members directly.
ideas::ValueDecoration decorationMatching(const JiraProductDiscoveryField &field, const std::optional<QString> &text)
{
    if (!text || !field.configuration || !field.configuration->valueDecorations)
        return {};
    for (const ideas::ValueDecoration &d : *field.configuration->valueDecorations) {
        const auto rule = d.ruleValue();
        if (rule && jsonText(*rule) == *text)
            return d;
    }
    return {};
}

ideas::ValueDecoration decorationOfOption(const JiraProductDiscoveryField &field, const ideas::Option &option)
{
    return decorationMatching(field, option.idText());
}

QString emojiPrefix(const std::optional<QString> &emoji)
{
    bool ok = false;
    // The emoji is a hexadecimal code point: "1f600" becomes that character and a space. An absent
    // one reads as "0" and gives no prefix, as do surrogates, values above 0x10FFFF and texts that
    // are not one hex number, such as "1f468-200d".
    const uint cp = emoji.value_or(u"0"_s).toUInt(&ok, 16);
    if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {};
    const char32_t c = char32_t(cp);
    return QString::fromUcs4(&c, 1) + u' ';
}

// ---- cells ----

namespace {

QVariantMap hidden() { return {{u"visible"_s, false}}; }

Kind kindOf(const JiraProductDiscoveryField &field) { return jpdFieldfromStringToEnum(field.type); }

QList<ideas::ValueDecoration> jpdColorsDecorations(const JiraProductDiscoveryField &field)
{
    if (field.configuration && field.configuration->valueDecorations)
        return *field.configuration->valueDecorations;
    return {};
}

void putColours(QVariantMap &cell, const std::optional<JpdChipColors> &colours)
{
    // Without colours the two keys are left out of the map, not set to an invalid colour.
    if (!colours)
        return;
    cell.insert(u"background"_s, colours->background);
    cell.insert(u"foreground"_s, colours->foreground);
}

} // namespace

QVariantMap getFilterOption(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index,
                            const JpdCellTexts &texts)
{
    if (kindOf(field) == Kind::people) {
        // Replaced only by a user with a display name, so an index out of range or an empty user
        // entry reads as unassigned. People fields are handled before the operators, so they list
        // users even if they have operators too.
        QString text = texts.unassigned;
        if (index >= 0 && index < state.users.size() && state.users.at(index) && state.users.at(index)->displayName)
            text = *state.users.at(index)->displayName;
        return {{u"visible"_s, true}, {u"text"_s, text}, {u"maxWidth"_s, 170}, {u"maxWidthShare"_s, 0.7}};
    }
    if (field.filterOperators) {
        QString text;
        // operatorText may be unset; the cell is then still visible, with an empty text.
        if (index >= 0 && index < field.filterOperators->size() && texts.operatorText)
            text = texts.operatorText(field.filterOperators->at(index));
        return {{u"visible"_s, true}, {u"text"_s, text}, {u"maxWidth"_s, 200}, {u"maxWidthShare"_s, 0.7}};
    }
    return hidden();
}

QVariantMap getUserAvatar(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index)
{
    if (kindOf(field) != Kind::people)
        return hidden();
    QVariantMap cell{{u"visible"_s, true}};
    // Row 0 counts as unassigned whatever the user list holds there. A real user without an extra
    // large picture gets an empty address but no silhouette.
    const bool unassigned = index <= 0 || index >= state.users.size() || !state.users.at(index);
    cell.insert(u"silhouette"_s, unassigned);
    cell.insert(u"avatarUrl"_s, unassigned ? QString() : state.users.at(index)->avatarUrls.extraLarge.value_or(QString()));
    return cell;
}

QVariantMap getStatusDecoration(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index)
{
    if (kindOf(field) != Kind::status || index < 0 || index >= state.statuses.size())
        return hidden();
    const ideas::JPDStatus &status = state.statuses.at(index);
    // A status without a category, or whose category has no id, asks for the colour of -1.
    const qint64 category = status.statusCategory ? status.statusCategory->id.value_or(-1) : -1;
    const QColor background = CommonFunctions::getStatusColorBackground(int(category));
    return {{u"visible"_s, true},
            {u"text"_s, status.name.value_or(QString())},
            {u"background"_s, background},
            {u"light"_s, isLightColour(background.rgba())}};
}

QVariantMap getSelectDecoration(const JiraProductDiscoveryField &field, int index, const JpdCellTexts &texts)
{
    if (kindOf(field) != Kind::select)
        return hidden();
    QVariantMap cell{{u"visible"_s, true}};
    // Unlike a status out of range, which hides its cell, a missing option stays visible with the
    // error text.
    if (!field.options || index < 0 || index >= field.options->size()) {
        cell.insert(u"text"_s, texts.error);
        return cell;
    }
    const ideas::Option &option = field.options->at(index);
    cell.insert(u"text"_s, option.value.value_or(QString()));
    putColours(cell, paletteLookup(decorationOfOption(field, option).backgroundColor));
    return cell;
}

QVariantMap getMutlicheckboxesDecoration(const JiraProductDiscoveryField &field, int index, const JpdCellTexts &texts)
{
    const Kind kind = kindOf(field);
    if (kind == Kind::multicheckboxes) {
        QVariantMap cell{{u"visible"_s, true}};
        // Stays a default option when the index is out of range, and the cell then shows the
        // noValue text.
        ideas::Option option;
        if (field.options && index >= 0 && index < field.options->size())
            option = field.options->at(index);
        const ideas::ValueDecoration decoration = decorationOfOption(field, option);
        cell.insert(u"text"_s, QString(emojiPrefix(decoration.emoji) + option.value.value_or(texts.noValue)));
        const auto colours = paletteLookup(decoration.backgroundColor);
        putColours(cell, colours);
        // Without a palette match the cell has a grey foreground and no background key.
        if (!colours)
            cell.insert(u"foreground"_s, QColor::fromRgba(theme::ThemeManager::instance().getColor(theme::ColorKey::GrayText)));
        return cell;
    }
    if (kind == Kind::labels) {
        QVariantMap cell{{u"visible"_s, true}};
        // The rows of a labels field are its decorations, not its options, so the index counts
        // decorations and the text comes from the decoration's rule.
        const auto all = jpdColorsDecorations(field);
        ideas::ValueDecoration decoration;
        if (index >= 0 && index < all.size())
            decoration = all.at(index);
        const auto rule = decoration.ruleValue();
        cell.insert(u"text"_s, rule ? jsonText(*rule) : QString());
        putColours(cell, paletteLookup(decoration.backgroundColor));
        return cell;
    }
    return hidden();
}

QString numberBoxText(double value)
{
    QString text = QString::number(value, 'g', 17);
    // The shortest form that reads back as the same number.
    for (int precision = 1; precision <= 17; ++precision) {
        // For 12.5, one and two digits do not read back as the same number, so three digits give
        // "12.5".
        const QString candidate = QString::number(value, 'g', precision);
        if (candidate.toDouble() == value) {
            text = candidate;
            break;
        }
    }
    // Round numbers come through here too: 100 already reads back from "1e+02", and fixed notation
    // makes it "100.0".
    if (text.contains(u'e') || text.contains(u'E'))
        text = QString::number(value, 'f', 1);
    // A whole number such as 5 is shown as "5.0".
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QVariantMap getFilterHardCodedOptions(const JiraProductDiscoveryField &field, int index, const QList<bool> &chosen)
{
    const Kind kind = kindOf(field);
    const bool numeric = kind == Kind::rating || kind == Kind::slider;
    if (!numeric && kind != Kind::interval)
        return hidden();
    // Row 5 of a rating or slider has no box even when chosen; interval fields are not subject to
    // this.
    if (numeric && index == 5)
        return hidden();
    if (index < 0 || index >= chosen.size() || !chosen.at(index))
        return hidden();
    QStringList boxes{numberBoxText(kind == Kind::interval ? field.filterNumber : field.filterValue)};
    // Row 4 holds a range and gets a second box: a lower value of 2 and an upper one of 4 show as
    // "2.0" and "4.0".
    if (numeric && index == 4)
        boxes << numberBoxText(field.filterUpperValue);
    return {{u"visible"_s, true}, {u"boxes"_s, boxes}};
}

// Takes the text of one box, where box 1 is the upper end of a range and the target of the others
// depends on the kind, as in getFilterHardCodedOptions. A false result leaves the field as it was.
bool storeHardCodedValue(JiraProductDiscoveryField &field, int box, const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty() || !std::isfinite(value))
        return false;
    if (box == 1)
        field.filterUpperValue = value;
    else if (kindOf(field) == Kind::interval)
        field.filterNumber = value;
    else
        field.filterValue = value;
    return true;
}

} // namespace orvane::jpd_screen
