#include "platform/db/StoredDate.h"

#include <QFile>
#include <array>

namespace kdv::db {

namespace {
// Value of `count` digits at p, or -1.
int digits(const char* p, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// While TZ is unset the C library reads the zone file again on every local-time conversion,
// which every stored date goes through; naming the system's own zone lets it keep what it read.
void fixaFusoDoSistema() {
    static const bool feito = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(feito);
}
}  // namespace

namespace {
// Writes n digits of v at out, zeros first.
void putDigits(char16_t* out, int v, int n) {
    for (int i = n - 1; i >= 0; --i, v /= 10)
        out[i] = char16_t(u'0' + v % 10);
}

// "yyyy-MM-dd" at out; false for a year that is not written with four digits.
bool putDate(char16_t* out, const QDate& d) {
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999)
        return false;
    putDigits(out, y, 4);
    out[4] = u'-';
    putDigits(out + 5, m, 2);
    out[7] = u'-';
    putDigits(out + 8, day, 2);
    return true;
}
}  // namespace

// Written by hand: a statement binds many dates, and a format string is read again each time.
QString storedDateText(const QDateTime& value) {
    QString text(23, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    if (!value.isValid() || !putDate(out, value.date()))
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QTime t = value.time();
    out[10] = u' ';
    putDigits(out + 11, t.hour(), 2);
    out[13] = u':';
    putDigits(out + 14, t.minute(), 2);
    out[16] = u':';
    putDigits(out + 17, t.second(), 2);
    out[19] = u'.';
    putDigits(out + 20, t.msec(), 3);
    return text;
}

QDateTime serverDateTime(const QDateTime& value) {
    const int ms = value.time().msec();
    const int ticks = (ms * 3 + 5) / 10;  // 1/300 s, half up
    const int rounded = (ticks * 10 + 1) / 3;
    return value.addMSecs(rounded - ms);
}

QString storedDateText(const QDate& value) {
    QString text = QStringLiteral("0000-00-00 00:00:00.000");
    if (!value.isValid() || !putDate(reinterpret_cast<char16_t*>(text.data()), value))
        return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
    return text;
}

bool looksLikeStoredDate(const char* t, int n) {
    return n == 23 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':' &&
           t[19] == '.' && digits(t, 4) >= 0 && digits(t + 5, 2) >= 0 && digits(t + 8, 2) >= 0 &&
           digits(t + 11, 2) >= 0 && digits(t + 14, 2) >= 0 && digits(t + 17, 2) >= 0 &&
           digits(t + 20, 3) >= 0;
}

QDateTime parseStoredDate(const char* t, int n) {
    while (n > 0 && t[n - 1] == ' ')
        --n;
    if (n < 10 || t[4] != '-' || t[7] != '-')
        return {};
    const int y = digits(t, 4), mo = digits(t + 5, 2), d = digits(t + 8, 2);
    const QDate date(y, mo, d);
    if (y < 0 || mo < 0 || d < 0 || !date.isValid())
        return {};
    int h = 0, mi = 0, s = 0, ms = 0;
    if (n > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || n < 16 || t[13] != ':')
            return {};
        h = digits(t + 11, 2);
        mi = digits(t + 14, 2);
        if (n >= 19) {
            if (t[16] != ':')
                return {};
            s = digits(t + 17, 2);
        }
        if (n > 19) {
            if (t[19] != '.' || n < 21)
                return {};
            // 1 to 3 digits of fraction; more are cut to milliseconds
            const int fraction = std::min(n - 20, 3);
            ms = digits(t + 20, fraction);
            for (int k = fraction; k < 3; ++k)
                ms *= 10;
            if (n - 20 > 3 && digits(t + 23, n - 23) < 0)
                return {};
        } else if (n != 16 && n != 19) {
            return {};
        }
    }
    const QTime time(h, mi, s, ms);
    if (h < 0 || mi < 0 || s < 0 || ms < 0 || !time.isValid())
        return {};
    // A row often holds one moment in several columns (inclusion and start, change and end):
    // the few last made are kept, as the local time's offset costs more than all the rest.
    struct Feito {
        qint64 dia = 0;
        int hora = -1;  // msecs since the start of the day
        QDateTime valor;
    };
    thread_local std::array<Feito, 8> feitos;
    thread_local size_t proximo = 0;
    const qint64 dia = date.toJulianDay();
    const int hora = time.msecsSinceStartOfDay();
    for (const Feito& f : feitos)
        if (f.hora == hora && f.dia == dia)
            return f.valor;
    fixaFusoDoSistema();
    Feito& novo = feitos[proximo];
    proximo = (proximo + 1) % feitos.size();
    novo = {dia, hora, QDateTime(date, time)};
    return novo.valor;
}

QDateTime parseStoredDate(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    return parseStoredDate(utf8.constData(), int(utf8.size()));
}

QDateTime parseDateText(const QString& raw) {
    const QString text = raw.trimmed();
    QDateTime dt = parseStoredDate(text);
    if (dt.isValid())
        return dt;
    if (text.size() == 8) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    static const char* const formats[] = {"d/M/yyyy H:m:s.zzz", "d/M/yyyy H:m:s", "d/M/yyyy H:m",
                                          "d/M/yyyy", "d/M/yy"};
    for (const char* f : formats) {
        dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid()) {
            // two-digit years as SQL Server's cut-off reads them (49 -> 2049, 50 -> 1950)
            if (QLatin1String(f) == QLatin1String("d/M/yy") && dt.date().year() < 1950)
                dt = dt.addYears(100);
            return dt;
        }
    }
    return {};
}

}  // namespace kdv::db
