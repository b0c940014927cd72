#pragma once
// Lists of name=value lines, and the session store `Tdm.Parametros` shared by the whole program.

#include <QStringList>

namespace kdv {

// A list of text lines read as name=value pairs, like the classic string list: the name is the
// text before the first "=", compared without regard to case; the first line of a name counts;
// lines without "=" are kept but name nothing.
class NameValueList {
public:
    NameValueList() = default;
    explicit NameValueList(QStringList lines) : lines_(std::move(lines)) {}

    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines) { lines_ = lines; }
    void clear() { lines_.clear(); }

    int indexOfName(const QString& name) const;  // -1 when no line has that name
    bool contains(const QString& name) const { return indexOfName(name) >= 0; }
    QString value(const QString& name) const;  // empty when absent
    // Replaces the value of the first line of that name, or appends "name=value".
    void setValue(const QString& name, const QString& value);
    void remove(const QString& name);  // the first line of that name

private:
    QStringList lines_;
};

// The session store: every line of the settings file, then the login's and the hand-over's
// keys (CODUSR, NOMEUSR, NOMEOP, ...). Created empty; Tdm fills it at start-up.
NameValueList& Parametros();

}  // namespace kdv
