/*
 * Keeps icon drawings as bare SVG path data and wraps them into a complete SVG text on request.
 * svg() builds that text anew on each call, and the IssueActionIconsQml methods hand it either one
 * of the constants or a path written in place. The drawings share one 24 by 24 box, so new path
 * data has to be laid out for that size.
 */
#include "app/app_util/issue_actions/issue_action_icons.h"

namespace orvane::issue_icons {

// The path data goes into a quoted attribute without escaping, so it must not contain a double
// quote, "&" or "<". It is read as Latin-1.
QString svg(const char *pathData)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"") +
           QString::fromLatin1(pathData) + QStringLiteral("\"/></svg>");
}

// The last subpath runs against the direction of the banner around it, so the default nonzero fill
// rule leaves it empty. flagFilled is the same path without that subpath.
const char *const flagOutline = "M5 3h2v18H5zM8 4h10l-2.5 4L18 12H8zm2 2v4h4.5l-1.3-2 1.3-2z";
const char *const flagFilled = "M5 3h2v18H5zM8 4h10l-2.5 4L18 12H8z";
const char *const arrowUp = "M11 20V7.8l-5.6 5.6L4 12l8-8 8 8-1.4 1.4L13 7.8V20z";
const char *const arrowDown = "M13 4v12.2l5.6-5.6L20 12l-8 8-8-8 1.4-1.4 5.6 5.6V4z";
// Adjacent literals are joined with nothing between them, so the space that ends the first piece
// separates two numbers and must stay.
const char *const pencil = "M3 17.25V21h3.75L17.8 9.94l-3.75-3.75zM20.7 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 "
                           "0l-1.83 1.83 3.75 3.75z";
const char *const personBadge = "M12 4a4 4 0 1 1 0 8 4 4 0 0 1 0-8zm0 10c4.4 0 8 1.8 8 4v2H4v-2c0-2.2 3.6-4 8-4z";
const char *const paperClipPlus = "M16.5 6v11.5a4 4 0 0 1-8 0V5a2.5 2.5 0 0 1 5 0v10.5a1 1 0 0 1-2 0V6H10v9.5a2.5 2.5 0 0 "
                                  "0 5 0V5a4 4 0 0 0-8 0v12.5a5.5 5.5 0 0 0 11 0V6zM19 1h2v3h3v2h-3v3h-2V6h-3V4h3z";
const char *const share = "M18 16a3 3 0 0 0-2 .8L8.9 12.7a3 3 0 0 0 0-1.4L16 7.2A3 3 0 1 0 15 5c0 .2 0 .5.1.7L8 9.8a3 3 "
                          "0 1 0 0 4.4l7.1 4.2-.1.6a3 3 0 1 0 3-3z";
// Two circles around (12, 12) with radii 10 and 8 are drawn in opposite directions, which leaves a
// ring; the hands follow as a third subpath.
const char *const clock = "M12 2a10 10 0 1 1 0 20 10 10 0 0 1 0-20zm0 2a8 8 0 1 0 0 16 8 8 0 0 0 0-16zm.5 3v5.2l4.5 "
                          "2.7-.8 1.2L11 13V7z";
const char *const workLogList = "M3 5h2v2H3zm4 0h14v2H7zM3 11h2v2H3zm4 0h14v2H7zM3 17h2v2H3zm4 0h14v2H7z";
const char *const chainLink = "M3.9 12a3.1 3.1 0 0 1 3.1-3.1h4V7H7a5 5 0 0 0 0 10h4v-1.9H7A3.1 3.1 0 0 1 3.9 12zM8 "
                              "13h8v-2H8zm9-6h-4v1.9h4a3.1 3.1 0 0 1 0 6.2h-4V17h4a5 5 0 0 0 0-10z";
const char *const subtasks = "M3 3h8v8H3zm2 2v4h4V5zm8 8h8v8h-8zm2 2v4h4v-4zM6 12h2v4h4v2H6z";
const char *const bubblePlus = "M20 2H4a2 2 0 0 0-2 2v18l4-4h14a2 2 0 0 0 2-2V4a2 2 0 0 0-2-2zm-3 9h-4v4h-2v-4H7V9h4V5h2v4h4z";
const char *const eyePlus = "M9 5C4.5 5 1.7 8.5 1 11c.7 2.5 3.5 6 8 6s7.3-3.5 8-6c-.7-2.5-3.5-6-8-6zm0 9a3 3 0 1 1 0-6 3 3 "
                            "0 0 1 0 6zm11-8V3h-2v3h-3v2h3v3h2V8h3V6z";
const char *const link = "M17 7h-4v2h4a3 3 0 0 1 0 6h-4v2h4a5 5 0 0 0 0-10zm-6 8H7a3 3 0 0 1 0-6h4V7H7a5 5 0 0 0 0 "
                         "10h4zm-3-4h8v2H8z";
const char *const copy = "M16 1H4a2 2 0 0 0-2 2v14h2V3h12zm3 4H8a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h11a2 2 0 0 0 2-2V7a2 2 0 "
                         "0 0-2-2zm0 16H8V7h11z";
const char *const monitor = "M21 2H3a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h7v2H8v2h8v-2h-2v-2h7a2 2 0 0 0 2-2V4a2 2 0 0 0-2-2zm0 "
                            "14H3V4h18z";
const char *const history = "M13 3a9 9 0 0 0-9 9H1l3.9 3.9L9 12H6a7 7 0 1 1 2.05 4.95l-1.42 1.42A9 9 0 1 0 13 3zm-1 "
                            "5v5l4.3 2.5.7-1.2-3.5-2.1V8z";
const char *const bin = "M6 19a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2V7H6zM19 4h-3.5l-1-1h-5l-1 1H5v2h14z";
const char *const qrScanner = "M9.5 6.5v3h-3v-3zM11 5H5v6h6zm-1.5 9.5v3h-3v-3zM11 13H5v6h6zm6.5-6.5v3h-3v-3zM19 "
                              "5h-6v6h6zm-6 8h1.5v1.5H13zm1.5 1.5H16V16h-1.5zM16 13h1.5v1.5H16zm-3 3h1.5v1.5H13zm1.5 "
                              "1.5H16V19h-1.5zM16 16h1.5v1.5H16zm1.5-1.5H19V16h-1.5zm0 3H19V19h-1.5zM22 7h-2V4h-3V2h5zm0 "
                              "15v-5h-2v3h-3v2zM2 22h5v-2H4v-3H2zM2 2v5h2V4h3V2z";
// Further coordinate pairs after M are straight lines, so this runs through (12, 13.2) and turns
// at (12, 16), a chevron pointing down.
const char *const expandMore = "M16.6 8.6 12 13.2 7.4 8.6 6 10l6 6 6-6z";

} // namespace orvane::issue_icons

#include "app/app_util/issue_actions/issue_action_icons_qml.h"

namespace orvane {

// The namespace qualifier is needed: inside this class a bare copy would name the method itself.
QString IssueActionIconsQml::copy() const { return issue_icons::svg(issue_icons::copy); }
QString IssueActionIconsQml::expandMore() const { return issue_icons::svg(issue_icons::expandMore); }
QString IssueActionIconsQml::arrowRight() const
{
    // The shaft starts at x = 4 and the tip lies at (20, 12).
    return issue_icons::svg("M4 11h12.2l-5.6-5.6L12 4l8 8-8 8-1.4-1.4 5.6-5.6H4z");
}
QString IssueActionIconsQml::cloudUpload() const
{
    // The second subpath is an upward arrow with its tip at (12, 8), wound against the cloud's
    // outline and so cut out of it.
    return issue_icons::svg("M19.35 10.04A7.49 7.49 0 0 0 12 4C9.11 4 6.6 5.64 5.35 8.04A6 6 0 0 0 6 20h13a5 5 0 0 0 "
                            ".35-9.96zM14 13v4h-4v-4H7l5-5 5 5z");
}

} // namespace orvane
