#pragma once

// What a choice row shows for its current value: a text and an icon.

#include <QString>

#include <optional>

namespace orvane::fields {

class SelectFieldParam
{
public:
    SelectFieldParam() = default;
    SelectFieldParam(std::optional<QString> value, std::optional<QString> imageUrl)
        : m_value(std::move(value)), m_imageUrl(std::move(imageUrl))
    {
    }

    const std::optional<QString> &value() const { return m_value; }
    // Absent or empty: no icon.
    const std::optional<QString> &imageUrl() const { return m_imageUrl; }
    bool hasImage() const { return m_imageUrl && !m_imageUrl->isEmpty(); }

    // "Name : " and the value ("null" when it is absent).
    QString toString() const;

    bool operator==(const SelectFieldParam &) const = default;

private:
    std::optional<QString> m_value;
    std::optional<QString> m_imageUrl;
};

} // namespace orvane::fields
