// SPDX-License-Identifier: MIT
#pragma once
// The address scheme through which the view reads page files: the same files, served with the
// narrow code page declared, so the engine never guesses how to decode them.

#include <QString>
#include <QUrl>

namespace vorlanta {

// The scheme's name, without the colon.
inline constexpr char kPageScheme[] = "vorlanta-page";

// Makes the scheme known to the engine. Must run before the toolkit's application object exists.
void RegisterPageScheme();

// The address of a local file through the scheme, and back. The file's path is carried as the
// file system's own bytes, so a folder whose name is no valid UTF-8 is still that folder. An
// address of another scheme gives an empty path.
QUrl PageUrl(const QByteArray& native_path);
QUrl PageUrl(const QString& local_path);
QByteArray PageFileNativePath(const QUrl& url);
QString PageFilePath(const QUrl& url);

bool IsPageUrl(const QUrl& url);

}  // namespace vorlanta
