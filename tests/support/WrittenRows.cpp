/*
 * Reads table rows into comparable texts and explains how two sets of them differ. A RowKind
 * supplies the select, which readRows() runs along with a query for the database's clock;
 * rowText() renders the values against that clock, and sameRows() splits the texts again to name
 * the columns. The bar that joins the fields is not escaped, so a value containing one shifts the
 * fields after it in the explanation, though equal texts still match.
 */
#include "tests/support/WrittenRows.h"

#include <QCryptographicHash>
#include <QDateTime>

#include "tests/support/FreshDatabase.h"

namespace kdv::test {

namespace {

QString rendered(const QVariant& v, const QDateTime& now) {
    // Tested before the types, so a NULL date or blob also reads "~".
    if (v.isNull())
        return QStringLiteral("~");
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        // Counts on both sides of the clock: 120 s off still reads "agora", 121 s gives the full
        // time.
        if (qAbs(t.secsTo(now)) <= 120)
            return QStringLiteral("agora");
        return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    if (v.metaType().id() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        return QStringLiteral("%1 bytes %2")
            .arg(b.size())
            .arg(QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()));
    }
    return v.toString();
}

QStringList columnNames(const RowKind& kind) {
    QStringList names;
    // Names are cut at each comma, so an expression such as RTRIM(DSFLUXO) works as a column, but
    // one with a comma inside would count as two.
    for (const QString& c : QString::fromLatin1(kind.columns).split(QLatin1Char(',')))
        names << c.trimmed();
    return names;
}

}  // namespace

QString rowText(const QVariantList& values, const QDateTime& now) {
    QStringList fields;
    for (const QVariant& v : values)
        fields << rendered(v, now);
    return fields.join(QLatin1Char('|'));
}

namespace {

// The condition is pasted in as text and cannot be empty, as WHERE needs one; its values travel
// separately as params.
QString selectOf(const RowKind& kind, const QString& where) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(QLatin1String(kind.columns), QLatin1String(kind.table), where,
             QLatin1String(kind.order));
}

// "Now" is the database's clock, which a test may have set.
QStringList texts(const db::ExecResult& result, const db::ExecResult& clock) {
    QStringList list;
    const QDateTime now = clock.resultSets.value(0).rows.value(0).value(0).toDateTime();
    for (const QVariantList& r : result.resultSets.value(0).rows)
        list << rowText(r, now);
    return list;
}

}  // namespace

QStringList readRows(const RowKind& kind, const QString& where, const db::Params& params) {
    db::Connection& c = db::Connection::named(QStringLiteral("db"));
    return texts(c.execute(selectOf(kind, where), params),
                 c.execute(QStringLiteral("SELECT GETDATE()")));
}

QStringList readRows(const FreshDatabase& db, const RowKind& kind, const QString& where,
                     const db::Params& params) {
    return texts(db.exec(selectOf(kind, where), params),
                 db.exec(QStringLiteral("SELECT GETDATE()")));
}

bool sameRows(const RowKind& kind, const QStringList& actual, const QStringList& expected,
              QString* why) {
    if (actual == expected)
        return true;
    const QStringList names = columnNames(kind);
    QStringList lines;
    lines << QStringLiteral("%1: %2 rows read, %3 expected")
                 .arg(QLatin1String(kind.table))
                 .arg(actual.size())
                 .arg(expected.size());
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        // An empty list means there is no such row, because splitting even an empty text gives one
        // element.
        const QStringList a = i < actual.size() ? actual[i].split(QLatin1Char('|')) : QStringList();
        const QStringList e =
            i < expected.size() ? expected[i].split(QLatin1Char('|')) : QStringList();
        if (a.isEmpty() || e.isEmpty()) {
            lines << QStringLiteral("row %1: read \"%2\", expected \"%3\"")
                         .arg(i)
                         .arg(actual.value(i), expected.value(i));
            continue;
        }
        // Tells a miscounted expectation from a wrong value.
        if (e.size() != names.size())
            lines << QStringLiteral("row %1: %2 values expected for %3 columns")
                         .arg(i)
                         .arg(e.size())
                         .arg(names.size());
        // For Cooperado, "7|9|agora|~|3" read against "7|8|agora|~|3" reports CdCooperado, read 9,
        // expected 8; a field past the last column is named "?".
        for (qsizetype c = 0; c < qMax(a.size(), e.size()); ++c)
            if (a.value(c) != e.value(c))
                lines << QStringLiteral("row %1 %2: read \"%3\", expected \"%4\"")
                             .arg(i)
                             .arg(names.value(c, QStringLiteral("?")), a.value(c), e.value(c));
    }
    *why = lines.join(QLatin1Char('\n'));
    return false;
}

}  // namespace kdv::test
