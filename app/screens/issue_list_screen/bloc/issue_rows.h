#pragma once

// The issues of a list, kept as the pages they arrived in. A copy shares the
// pages, so the list's states and its model hold the same rows without copying
// them, and a page appended costs its own size (plus one pointer per page
// already held), never the size of the whole list. Changing a row copies only
// the page that holds it.

#include "app/network/responses/issue.h"

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace orvane::issue_list {

class IssueRows
{
public:
    using Issue = responses::issue::Issue;

    IssueRows() = default;
    IssueRows(const QList<Issue> &issues) { append(issues); } // NOLINT: a list is a list of rows
    IssueRows(std::initializer_list<Issue> issues) : IssueRows(QList<Issue>(issues)) {}

    qsizetype size() const { return m_ends.isEmpty() ? 0 : m_ends.last(); }
    bool isEmpty() const { return size() == 0; }

    const Issue &at(qsizetype row) const
    {
        const qsizetype page = pageOf(row);
        return m_pages.at(page)->at(row - startOf(page));
    }
    const Issue &operator[](qsizetype row) const { return at(row); }
    const Issue &first() const { return at(0); }

    // The row of the issue (by identity), or -1.
    qsizetype indexOf(const Issue &issue) const
    {
        qsizetype start = 0;
        for (const auto &page : m_pages) {
            const qsizetype at = page->indexOf(issue);
            if (at >= 0)
                return start + at;
            start += page->size();
        }
        return -1;
    }
    bool contains(const Issue &issue) const { return indexOf(issue) >= 0; }

    void append(const QList<Issue> &page)
    {
        if (page.isEmpty())
            return;
        const qsizetype end = size() + page.size();
        m_pages.push_back(std::make_shared<QList<Issue>>(page));
        m_ends.push_back(end);
    }

    // One issue ahead of every row (a created issue leads its list): a page of
    // its own, so the pages already shared stay as they are.
    void prepend(const Issue &issue)
    {
        m_pages.prepend(std::make_shared<QList<Issue>>(QList<Issue>{issue}));
        for (qsizetype &end : m_ends)
            ++end;
        m_ends.prepend(1);
    }

    void replace(qsizetype row, const Issue &issue) { change(row) = issue; }

    // The row to change in place: its page is copied first, so copies of
    // these rows keep what they held.
    Issue &change(qsizetype row)
    {
        const qsizetype page = pageOf(row);
        auto copy = std::make_shared<QList<Issue>>(*m_pages.at(page));
        Issue &issue = (*copy)[row - startOf(page)];
        m_pages[page] = std::move(copy);
        return issue;
    }

    Issue takeAt(qsizetype row)
    {
        const qsizetype page = pageOf(row);
        auto copy = std::make_shared<QList<Issue>>(*m_pages.at(page));
        const Issue taken = copy->takeAt(row - startOf(page));
        if (copy->isEmpty()) {
            m_pages.removeAt(page);
            m_ends.removeAt(page);
        } else {
            m_pages[page] = std::move(copy);
        }
        for (qsizetype i = page; i < m_ends.size(); ++i)
            --m_ends[i];
        return taken;
    }

    QList<Issue> toList() const
    {
        QList<Issue> out;
        out.reserve(size());
        for (const auto &page : m_pages)
            out += *page;
        return out;
    }

    // Same issues (by identity) in the same order; pages both hold are not
    // looked into.
    friend bool operator==(const IssueRows &a, const IssueRows &b)
    {
        if (a.size() != b.size())
            return false;
        if (a.m_pages == b.m_pages)
            return true;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!(a.at(i) == b.at(i)))
                return false;
        return true;
    }

private:
    qsizetype pageOf(qsizetype row) const
    {
        Q_ASSERT(row >= 0 && row < size());
        return std::upper_bound(m_ends.cbegin(), m_ends.cend(), row) - m_ends.cbegin();
    }
    qsizetype startOf(qsizetype page) const { return page == 0 ? 0 : m_ends.at(page - 1); }

    QList<std::shared_ptr<QList<Issue>>> m_pages; // never changed once shared: see change()
    QList<qsizetype> m_ends; // the row after each page's last
};

} // namespace orvane::issue_list
