#pragma once

// What every endpoint enumeration shares: its text form, the current base URL
// and the way arguments are spliced into a path.
//
// An area's enumeration (IssuesEndpoints, CommentsEndpoints, ...) keeps its
// values in a fixed order and a path function `getStringPresentation(value,
// baseUrl, args...)` that returns the base URL followed by the value's path
// text. Arguments from outside (keys, ids, typed text) go through `pathArg` or
// `withQuery`, so each is percent-encoded as one segment or value; the path
// texts themselves stay as they are written.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::network {

// "IssuesEndpoints.updateIssue".
QString endpointName(QStringView enumName, QStringView valueName);

// The current account's base URL, or the empty text without one.
QString currentBaseUrl();

// One path segment from outside, percent-encoded ("/" and "?" included);
// absent → "null". Unreserved characters (letters, digits, "-", ".", "_", "~") stay.
QString pathArg(const std::optional<QString> &value);
inline QString pathArg(const QString &value) { return pathArg(std::optional<QString>(value)); }

// Replaces "{0}", "{1}", ... of `pathText` in one pass (an argument that holds
// "{1}" is not replaced again) and puts the base URL in front.
QString endpointUrl(const QString &baseUrl, const QString &pathText, const QStringList &args = {});

// Appends query items to a URL text, each name and value percent-encoded
// ("+", "&", "=" and "#" included); joined to an existing query with "&".
QString withQuery(const QString &url, const QList<QPair<QString, QString>> &items);

} // namespace orvane::network
