#pragma once

// The decisions of the rich-text editor and its controls that do not need a
// view: the mention trigger and where its list goes, the link dialog's URL
// check, the colour palette, the header labels, the visibility menu, and the
// size, alignment and source rules of the embed views.

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace orvane::rich_text::editor {

// ---- mentions ----

// What typing asks of the suggestion list.
struct MentionTrigger {
    int atPosition = -1; // the "@" before the caret
    QString query;       // the text between that "@" and the caret
};

// Runs the trigger on the document's plain text (embeds as U+FFFC) with the
// caret at `caret`: absent when the list must close (caret at the start, no
// "@" before the caret, white space in a non-empty query).
std::optional<MentionTrigger> mentionTrigger(const QString &plainText, int caret);

// The factor of the caret's height in the editor that shifts the list; the
// first row of the table whose range (both ends included) holds `y`, else 0.
double placementFactor(double y);
// The list's offset from the editor's top-left corner for a caret at
// (caretX, caretY) in the laid-out plain text.
QPointF suggestionOffset(double caretX, double caretY, double editorHeight, bool rightToLeft);

// "@ " and the e-mail address on Cloud, the user name on Data Center.
QString mentionSubtitle(const QVariantMap &user, bool isCloud);
// The chip's label: "@" and the display name on Cloud, the user name otherwise.
QString mentionChipLabel(const QVariantMap &user, bool isCloud);

// At most four suggestion rows are shown.
inline constexpr int kSuggestionRows = 4;

// ---- link dialog ----

// The URL check of the link dialog (default validator options).
bool isValidLinkUrl(const QString &url);
// What the dialog stores for a typed link: "https://" in front unless it
// starts with "https://" or "http://" (exact case).
QString prefixedLink(const QString &link);
// OK may be pressed: both texts filled and the prefixed link passes the check.
bool canSubmitLink(const QString &text, const QString &link);

// ---- colour palette ----

// "#" and the eight upper-case hexadecimal ARGB digits of each swatch, in display order.
const QStringList &paletteValues();
// Eight upper-case hexadecimal digits, alpha first.
QString colorToHex(const QColor &color);
// The colour a "color" value stands for: "#AARRGGBB", "#RRGGBB" or "#RGB".
std::optional<QColor> parseEditorColor(const QString &value);
// The palette icon's tint for the selection's "color" attribute (absent when
// none): that colour unless it is exactly "#ffffff" or unreadable, else absent
// (the theme's default).
std::optional<QColor> paletteIconTint(const std::optional<QString> &selectionColor);

// ---- header dropdown ----

// 0 for normal text, 1–6 for the headings, in menu order.
QList<int> headerLevels();
// The menu entry's font size: heading 1 at 24 down to heading 5 at 16, heading 6 and normal text 14.
int headerMenuFontSize(int level);

// ---- visibility menu ----

// One row of the visibility menu.
struct VisibilityRow {
    enum Kind { AllUsers, Divider, Heading, Role };
    Kind kind = Role;
    QString text; // the heading's key or the role's name
    friend bool operator==(const VisibilityRow &, const VisibilityRow &) = default;
};
// The role's name, and whether it has users and groups (absent lists count as empty).
struct VisibilityRole {
    QString name;
    bool hasUsers = false;
    bool hasGroups = false;
};
QList<VisibilityRow> visibilityMenuRows(const QList<VisibilityRole> &roles);

// ---- embed views ----

// The environment CSS values are read in.
struct CssContext {
    double windowWidth = 0;
    double windowHeight = 0;
    double textScaleFactor = 1;
};

// "a: b; c: d" → {a: b, c: d}; a declaration that is not exactly one name and one
// value is skipped, a later name replaces an earlier one.
QMap<QString, QString> parseCssString(const QString &text);
// A CSS length in logical pixels: a bare number, or px, vw, vh, em, rem (the
// longest matching unit wins); "%" and anything else give nothing.
std::optional<double> parseCssPropertyAsDouble(const QString &value, const CssContext &context);
// One of the nine alignment names; anything else is "center".
QString getAlignment(const std::optional<QString> &name);
// Where an alignment puts a box in its line: x and y from 0 (start) to 1 (end).
QPointF alignmentFractions(const QString &alignment);

struct ElementAttributes {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> margin;
    QString alignment = QStringLiteral("center");
};
// Size from "width" / "height", then overridden by the "style" text's
// entries; alignment and margin from the style.
ElementAttributes getElementAttributes(const QVariantMap &attributes, const CssContext &context);

// The text between the first and second comma of a source mentioning
// "base64" (up to the end when there is no second comma; the source itself
// when there is no comma); other sources unchanged.
QString standardizeImageUrl(const QString &source);

// Exactly youtube.com, www.youtube.com, youtu.be or www.youtu.be.
bool isYouTubeUrl(const QString &text);
// The eleven-character video id of a YouTube address; empty when it names none.
QString youTubeVideoId(const QString &text);
// What a tap on a video link opens: an http(s) address, or the local file
// when the source is an absolute path of an existing file; empty otherwise.
QUrl videoOpenTarget(const QString &source);
// The link text of a non-YouTube video: the part after the last "/".
QString videoLinkText(const QString &source);

// The picture of a document tile by the path's lower-cased ending; empty for
// the generic document icon.
QString docxIcon(const QString &path);
// 22 waveform marks when the window is wider than high, else 14.
int waveformMarks(double windowWidth, double windowHeight);

} // namespace orvane::rich_text::editor
