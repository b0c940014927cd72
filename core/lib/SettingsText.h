#pragma once
// How the bytes of the settings file read as lines of text; shared by the file's loader and the
// single-key reader so both see the same lines.

#include <QByteArray>
#include <QStringList>

namespace kdv {

struct SettingsText {
    QStringList lines;  // split at CR LF, LF or CR
    bool utf8 = false;  // else the 8-bit code page, one character per byte
    bool bom = false;   // the file starts with a UTF-8 byte-order mark
};

// The file is written by hand on Windows workstations: UTF-8 when it decodes as such, otherwise
// the 8-bit code page. A byte-order mark at the start is the file's own; anything after it,
// another mark included, is text, so the lines give the same bytes back.
SettingsText readSettingsText(const QByteArray& bytes);

}  // namespace kdv
