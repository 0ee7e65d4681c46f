/*
 * Models the description as one type per level, so nesting is bounded by the types themselves and
 * not by a counter. Reading starts at PolarisDescription and goes down through the "content"
 * lists, each level's fromJson calling that of the next; writing takes the same path. A bullet
 * list fits exactly: document, list, list item, paragraph, text. Marks hang off the third and
 * fifth levels through separate types, and just the third-level ones carry attributes.
 */
#pragma once

// A view's description document, read to a fixed depth of five levels:
// document, block, inline node, nested node, text node. What a level does not
// model is dropped on reading. Writers emit scalars always (absent as null)
// and nested objects and lists only when present.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace orvane::responses::polaris_description {

using jpd::member;

// A mark of a fifth-level text node.
struct Marks {
    std::optional<QString> type;

    // Spares only nested objects and lists from being written as null, so it changes nothing for
    // this type, whose one member is a scalar: an absent type still gives {"type":null}.
    static constexpr bool skipsAbsentParts = true;
    static Marks fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Marks &) const = default;
    static auto members() { return std::tuple{member("type", &Marks::type)}; }
};

// A text node at the fifth level.
struct Content {
    std::optional<QString> text;
    std::optional<QString> type;
    // An optional list keeps missing and empty apart: no "marks" key reads as absent and is left
    // out again, while "marks": [] reads as a present empty list and is written as [].
    std::optional<QList<Marks>> marks;

    static constexpr bool skipsAbsentParts = true;
    static Content fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Content &) const = default;
    static auto members()
    {
        return std::tuple{member("text", &Content::text), member("type", &Content::type),
                          member("marks", &Content::marks)};
    }
};

// A node at the fourth level.
struct PolarisDescriptionContentContentContent {
    std::optional<QString> type;
    // The last step down: the items are Content, which has no content list of its own, so children
    // of a fifth-level node are not read.
    std::optional<QList<Content>> content;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionContentContentContent fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionContentContentContent &) const = default;
    static auto members()
    {
        using I = PolarisDescriptionContentContentContent;
        return std::tuple{member("type", &I::type), member("content", &I::content)};
    }
};

// Link attributes of a mark. Both are scalars, so a link with just an href is written with
// "title": null as well.
struct PolarisDescriptionContentContentMarksAttrs {
    std::optional<QString> href;
    std::optional<QString> title;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionContentContentMarksAttrs fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionContentContentMarksAttrs &) const = default;
    static auto members()
    {
        using I = PolarisDescriptionContentContentMarksAttrs;
        return std::tuple{member("href", &I::href), member("title", &I::title)};
    }
};

// A mark of a third-level node (a link carries href and title).
struct PolarisDescriptionContentContentMarks {
    std::optional<QString> type;
    // A mark without attributes, such as bold, leaves this absent, and the "attrs" key is then not
    // written at all.
    std::optional<PolarisDescriptionContentContentMarksAttrs> attrs;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionContentContentMarks fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionContentContentMarks &) const = default;
    static auto members()
    {
        using I = PolarisDescriptionContentContentMarks;
        return std::tuple{member("type", &I::type), member("attrs", &I::attrs)};
    }
};

// An inline or nested node at the third level.
struct PolarisDescriptionContentContent {
    // Set for text nodes. For a node that holds children instead it stays absent but is still
    // written: a bare list item gives {"text":null,"type":"listItem"}.
    std::optional<QString> text;
    std::optional<QString> type;
    std::optional<QList<PolarisDescriptionContentContentMarks>> marks;
    // Used when this node is itself a container, such as a list item; for plain text it is absent
    // and its key is left out.
    std::optional<QList<PolarisDescriptionContentContentContent>> content;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionContentContent fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionContentContent &) const = default;
    static auto members()
    {
        using I = PolarisDescriptionContentContent;
        return std::tuple{member("text", &I::text), member("type", &I::type), member("marks", &I::marks),
                          member("content", &I::content)};
    }
};

struct PolarisDescriptionAttrs {
    // Any other attribute is dropped, yet the object stays present: "attrs": {"layout":"wide"}
    // reads with no level and is written as {"level":null}.
    std::optional<qint64> level; // a heading's level

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionAttrs fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionAttrs &) const = default;
    static auto members() { return std::tuple{member("level", &PolarisDescriptionAttrs::level)}; }
};

// A block node (paragraph, heading, list, table, ...).
struct PolarisDescriptionContent {
    std::optional<QString> type;
    std::optional<PolarisDescriptionAttrs> attrs;
    // Items must be objects, since the item type does not declare buildsFromNull; one null item
    // fails the read of the whole document.
    std::optional<QList<PolarisDescriptionContentContent>> content;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescriptionContent fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescriptionContent &) const = default;
    static auto members()
    {
        using I = PolarisDescriptionContent;
        return std::tuple{member("type", &I::type), member("attrs", &I::attrs), member("content", &I::content)};
    }
};

// The document.
struct PolarisDescription {
    std::optional<QString> type;
    // An absent list means the document had no "content" key or a null one, so check the optional
    // before looping.
    std::optional<QList<PolarisDescriptionContent>> content;
    std::optional<qint64> version;

    static constexpr bool skipsAbsentParts = true;
    static PolarisDescription fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const PolarisDescription &) const = default;
    static auto members()
    {
        using I = PolarisDescription;
        // This order is the written order. An empty document object {} reads with nothing set and
        // is written as {"type":null,"version":null}, the content key being skipped.
        return std::tuple{member("type", &I::type), member("content", &I::content), member("version", &I::version)};
    }
};

} // namespace orvane::responses::polaris_description
