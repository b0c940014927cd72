#pragma once
// Rich Text Format for the formatted texts the database keeps (messages, printed notes): reads
// an RTF text into a QTextDocument and writes a document back, for the subset those texts use.
//
// Read: font and colour tables; \b \i \ul, \f, \fs, \cf, \lang, \plain; \par, \pard, \tab, \line,
// \li, \sa, \sb, \sl with \slmult; \'xx in code page 1252; \uN with \ucN; \~ \{ \} \\; groups
// marked \* and the known non-text destinations (info, stylesheet, pictures, ...) are skipped.
// Anything else is ignored. Unbalanced braces, huge numbers and truncated escapes end or skip
// quietly. A text that does not start with "{\rtf" is read as plain text.
//
// Written: ANSI, code page 1252, one font and one colour table, a paragraph per block; what is
// written reads back to the same text, runs, fonts, sizes, colours and paragraph settings.

#include <QString>

class QTextDocument;

namespace kdv::text {

bool isRtf(const QString& text);

// Replaces the document's content with the text.
void readRtf(const QString& rtf, QTextDocument& document);

QString writeRtf(const QTextDocument& document);

}  // namespace kdv::text
