#pragma once
// Dates of the embedded engine: text 'YYYY-MM-DD HH:MM:SS.zzz' in the workstation's local time.

#include <QDateTime>
#include <QString>

namespace kdv::db {

QString storedDateText(const QDateTime& value);
// The moment as the server's datetime keeps it: its milliseconds in steps of 1/300 s, written
// .000, .003 or .007 (a moment of .999 goes to the next second).
QDateTime serverDateTime(const QDateTime& value);
QString storedDateText(const QDate& value);
// The date a stored text stands for; also reads 'YYYY-MM-DD', 'YYYY-MM-DDTHH:MM:SS' and the
// time without milliseconds. Invalid when the text is no such date.
QDateTime parseStoredDate(const char* text, int length);
QDateTime parseStoredDate(const QString& text);
// A date written as SQL Server reads a date literal under the Portuguese date format: the stored
// form, 'yyyymmdd' or 'dd/mm/yyyy' with an optional time. Invalid when it is none of them.
QDateTime parseDateText(const QString& text);
// True when the text has exactly the stored form (how an expression's date is recognised).
bool looksLikeStoredDate(const char* text, int length);

}  // namespace kdv::db
