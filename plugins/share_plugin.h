#pragma once

#include "plugins/share_service.h"

#include <functional>

namespace orvane::plugins {

// This desktop has no system share sheet: the files go onto the clipboard
// (as file URLs, and a single picture also as an image, so it pastes into
// chats and mails) and their folder opens in the file manager, from where they
// can be dragged on.
class SharePlugin final : public ShareService
{
public:
    using FolderOpener = std::function<bool(const QString &folder)>;
    explicit SharePlugin(FolderOpener opener = {});

    bool shareFiles(const QStringList &paths, const QString &text) override;

private:
    FolderOpener m_opener;
};

void registerSharePlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
