/*
 * Looks up and edits name=value lines in place by a linear search; the lookups and edits by name
 * share indexOfName, so they agree on which line counts.
 */
#include "core/lib/Parametros.h"

namespace kdv {

int NameValueList::indexOfName(const QString& name) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NameValueList::value(const QString& name) const {
    const int i = indexOfName(name);
    // Cut at the first "=", so "A=b=c" gives "b=c".
    return i < 0 ? QString() : lines_[i].mid(lines_[i].indexOf(QLatin1Char('=')) + 1);
}

void NameValueList::setValue(const QString& name, const QString& value) {
    const int i = indexOfName(name);
    if (i < 0) {
        lines_.append(name + QLatin1Char('=') + value);
        return;
    }
    const int eq = lines_[i].indexOf(QLatin1Char('='));
    // The name keeps the spelling it already has in the line, whatever case the caller used.
    lines_[i] = lines_[i].left(eq + 1) + value;
}

void NameValueList::remove(const QString& name) {
    const int i = indexOfName(name);
    if (i >= 0)
        lines_.removeAt(i);
}

NameValueList& Parametros() {
    static NameValueList store;
    return store;
}

}  // namespace kdv
