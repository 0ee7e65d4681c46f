#pragma once

// The issue picker's suggestions, grouped in sections.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::issue_picker {

struct IssuePickerTicket {
    std::optional<QString> key;
    std::optional<QString> keyHtml;
    std::optional<QString> img;
    std::optional<QString> summary;
    std::optional<QString> summaryText;
    bool isSelected = false;                    // not read
    std::optional<bool> isUploadedSuccessfully; // set after linking was tried

    static IssuePickerTicket fromJson(const json::Node &node);
    // Same ticket; each flag given replaces the old one.
    IssuePickerTicket copyWith(std::optional<bool> newIsSelected = std::nullopt,
                               std::optional<bool> newIsUploadedSuccessfully = std::nullopt) const;
    bool operator==(const IssuePickerTicket &) const = default;
};

// Sections compare by id.
struct IssuePickerSection {
    std::optional<QString> label;
    std::optional<QString> sub;
    std::optional<QString> id;
    QList<IssuePickerTicket> issues; // empty when missing or null

    static IssuePickerSection fromJson(const json::Node &node);
    bool operator==(const IssuePickerSection &other) const { return id == other.id; }
};

struct IssuePicker {
    QList<IssuePickerSection> sections; // empty when missing or null

    static IssuePicker fromJson(const json::Node &node);
    // A picker whose section equal to `section` (same id) takes its tickets,
    // keeping its label, sub and place. A section of no such id changes nothing.
    IssuePicker copyWith(const IssuePickerSection &section) const;
    // Every selected ticket, over all sections in order.
    QList<IssuePickerTicket> selectedTickets() const;
    bool operator==(const IssuePicker &) const = default;
};

} // namespace orvane::responses::issue_picker
