#pragma once

#include <QString>

namespace kdv::carto {

// The name a map table is known by: the case given is kept, the extension becomes ".cgf";
// a name of 4 characters or fewer is empty.
QString NormalizeCgfLocation(const QString& name);

// The existing file named `path`, matched without regard to case one path component at a
// time ("\" read as "/"); `path` itself when none exists.
QString FindFileNoCase(const QString& path);

// `cgfPath` with its extension replaced (".cgi", ".cgr").
QString WithExtension(const QString& cgfPath, const char* ext);

}  // namespace kdv::carto
