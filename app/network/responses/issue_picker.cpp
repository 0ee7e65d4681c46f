#include "app/network/responses/issue_picker.h"

namespace orvane::responses::issue_picker {

IssuePickerTicket IssuePickerTicket::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssuePickerTicket t;
    t.key = node.optText("key");
    t.keyHtml = node.optText("keyHtml");
    t.img = node.optText("img");
    t.summary = node.optText("summary");
    t.summaryText = node.optText("summaryText");
    return t;
}

IssuePickerTicket IssuePickerTicket::copyWith(std::optional<bool> newIsSelected,
                                              std::optional<bool> newIsUploadedSuccessfully) const
{
    IssuePickerTicket t = *this;
    if (newIsSelected)
        t.isSelected = *newIsSelected;
    if (newIsUploadedSuccessfully)
        t.isUploadedSuccessfully = newIsUploadedSuccessfully;
    return t;
}

IssuePickerSection IssuePickerSection::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssuePickerSection s;
    s.label = node.optText("label");
    s.sub = node.optText("sub");
    s.id = node.optText("id");
    s.issues = node.optList("issues", IssuePickerTicket::fromJson).value_or(QList<IssuePickerTicket>());
    return s;
}

IssuePicker IssuePicker::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssuePicker p;
    p.sections = node.optList("sections", IssuePickerSection::fromJson).value_or(QList<IssuePickerSection>());
    return p;
}

IssuePicker IssuePicker::copyWith(const IssuePickerSection &section) const
{
    IssuePicker p = *this;
    const qsizetype at = p.sections.indexOf(section);
    if (at < 0)
        return p;
    IssuePickerSection replaced = p.sections[at];
    replaced.issues = section.issues;
    p.sections[at] = std::move(replaced);
    return p;
}

QList<IssuePickerTicket> IssuePicker::selectedTickets() const
{
    QList<IssuePickerTicket> out;
    for (const auto &s : sections)
        for (const auto &t : s.issues)
            if (t.isSelected)
                out << t;
    return out;
}

} // namespace orvane::responses::issue_picker
