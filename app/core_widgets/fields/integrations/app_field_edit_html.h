#pragma once

// What the Assets and vLinks builders read from a field's edit HTML (the
// HTML of its editor on a Data Center site, from the screen's field order):
// configuration numbers, the default object key, the parent field and a few
// flags. Every reading of an absent or empty HTML is none or false.

#include <QString>

#include <optional>

namespace orvane::fields::integrations {

struct AppFieldEditHtml {
    std::optional<QString> html;

    // The digits (possibly none) between the double quotes of the first
    // `attribute="…"`, the quotes plain or backslash-escaped.
    std::optional<QString> configNumber(const QString &attribute) const;
    // The text of the first data-keys="…".
    std::optional<QString> defaultObjectKey() const;
    // "customfield_" and the text between the first pair of double quotes
    // after the first "data-parent-customfield".
    std::optional<QString> parentReference() const;
    // multiple="multiple".
    bool isMultiple() const;
    // &quot;multiple&quot;:true (the Cloud field's configuration).
    bool isCloudMultiple() const;
    // data-deprecated="true".
    bool isDeprecated() const;

private:
    bool has(const QString &text) const;
};

} // namespace orvane::fields::integrations
