#pragma once

// An edit of a stored wiki text changes only the lines the user changed.
//
// The editor reads a text from the site's rendering of it, and writes the
// whole document back: lines the user never touched come out in the
// editor's own form, and the empty lines between blocks (which a rendering
// does not show) are lost. Given the stored text, the markup of the document
// as it was read and the markup of the document as edited, keepStoredForm
// gives the stored text with only the edited lines replaced.
//
// Lines the user left alone that read as stored lines do (marks aside) are
// written as stored, with the empty lines the stored text has between them
// and whatever stored lines the reader did not show; edited lines are
// written as the editor writes them; only where the
// edit changes how lines are set apart does it give the empty lines.

#include <QString>

namespace orvane::rich_text {

QString keepStoredForm(const QString &stored, const QString &asRead, const QString &edited);

} // namespace orvane::rich_text
