#pragma once

// What the app keeps under the user's folders (the database and its key, the
// settings files, certificates, caches, logs) is the user's alone: files
// 0600, folders 0700. New files get it from the process's file-creation mask
// (the host sets it); these helpers give it to what an earlier version or
// another tool left readable, and to files written by a library that
// chooses its own mode (a re-keyed database, a settings file).

#include <QString>
#include <QStringList>

namespace orvane::private_files {

// Creates `folder` (and its missing parents) when needed and makes it, and
// every folder it had to create, 0700.
bool ensureFolder(const QString &folder);
// Makes an existing file 0600 (a missing one is no fault).
void restrictFile(const QString &filePath);
// Makes `folder` 0700 and everything under it 0600 (files) or 0700 (folders).
void restrictTree(const QString &folder);

// The application's own folders under the user's: configuration, data and
// cache, each with the organisation's folder above it (~/.config/Orvane,
// ~/.config/Orvane/Orvane, …). The settings files QSettings keeps beside the
// application's folder (Orvane.conf, Orvane.ini) live in the organisation's.
QStringList applicationFolders();
// restrictTree of every application folder that exists.
void restrictProfile();

} // namespace orvane::private_files
