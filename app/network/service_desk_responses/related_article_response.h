/*
 * Reads the list of suggested articles and keeps the id, title and url of each. The other keys go
 * to the visitor as Check placeholders, so their types are tested and their values dropped.
 */
#pragma once

// Knowledge-base articles the service desk suggests for a request.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

struct RelatedArticle {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> url;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("title", s.title);
        v("url", s.url);
        // From here on nothing is stored in s. Keeping one of these values takes a new member as
        // well as a change to its line.
        v("appLinkUrl", Check<QString>{});
        v("shareable", Check<bool>{});
        v("bodyTextHighlights", Check<QString>{});
        v("portalName", Check<QString>{});
        v("spaceKey", Check<QString>{});
        v("appLinkId", Check<QString>{});
    }
    static RelatedArticle fromJson(const json::Node &node) { return field_io::readFields<RelatedArticle>(node); }
};

struct RelatedArticlesResponse {
    QList<RelatedArticle> results; // empty when absent

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("results", s.results);
    }
    static RelatedArticlesResponse fromJson(const json::Node &node)
    {
        return field_io::readFields<RelatedArticlesResponse>(node);
    }
};

} // namespace orvane::models::service_desk
