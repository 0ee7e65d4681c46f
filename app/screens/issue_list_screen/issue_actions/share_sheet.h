#pragma once

// The platform's share sheet. This desktop has none of its own, so a text is
// shared by handing it to the mail program (a mailto address with the text
// as the body) through the URL launcher; tests install a recorder.

#include <QString>

namespace orvane {

class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    // False when nothing took the text.
    virtual bool share(const QString &text) = 0;

    // The installed sheet; the mail hand-off when none is.
    static ShareSheet &current();
    // Installs a sheet (null: back to the default); not owned.
    static void install(ShareSheet *sheet);
};

} // namespace orvane
