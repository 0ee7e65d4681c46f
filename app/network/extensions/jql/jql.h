#pragma once

// JQL texts built by the client: every literal goes through Jql::quote.

#include <QString>

namespace orvane::network {

class Jql
{
public:
    // The literal as a JQL string: in double quotes, with backslash and double
    // quote escaped by a backslash ("a \"b\"" for a "b").
    static QString quote(const QString &literal);
};

} // namespace orvane::network
