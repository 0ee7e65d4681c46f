#pragma once

// Ways of reading texts that hold on one thread while an object of this file
// is open there; each applies to the reads made during its lifetime only. They
// change what texts are made, never which values are accepted or refused.

namespace orvane::json {

// Texts read while one is open are checked for their type as usual but come
// back empty instead of being built: for members a reader checks and drops.
// The reader inside must not look at the texts it reads.
class TypesOnly
{
public:
    TypesOnly();
    ~TypesOnly();
    TypesOnly(const TypesOnly &) = delete;
    TypesOnly &operator=(const TypesOnly &) = delete;
};

// The table of shared texts: open one around the read of a whole page. The
// last one closed on the thread forgets the texts.
class SharedTextsPage
{
public:
    SharedTextsPage();
    ~SharedTextsPage();
    SharedTextsPage(const SharedTextsPage &) = delete;
    SharedTextsPage &operator=(const SharedTextsPage &) = delete;
};

// While one is open inside a SharedTextsPage, a text of a parsed document read
// again gives back the text made the first time, so that records repeating
// across a page (statuses, users, priorities) hold one copy of each text.
class ShareTexts
{
public:
    ShareTexts();
    ~ShareTexts();
    ShareTexts(const ShareTexts &) = delete;
    ShareTexts &operator=(const ShareTexts &) = delete;
};

// Texts of a parsed document read while one is open are laid side by side in
// blocks of a few kilobytes: one allocation for many short texts instead of
// one each. Every text holds its block, so a text kept alone keeps the whole
// block alive: open one around the read of records that are kept together
// (a page of issues). Long texts and texts beyond ASCII are made as usual.
class PackTexts
{
public:
    PackTexts();
    ~PackTexts();
    PackTexts(const PackTexts &) = delete;
    PackTexts &operator=(const PackTexts &) = delete;
};

} // namespace orvane::json
