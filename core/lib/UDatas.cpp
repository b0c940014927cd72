/*
 * Converts dates to SQL text, builds period conditions and converts between hour texts and
 * numbers. The text forms read dates through LeDataHora, whose invalid result ends as empty text
 * in FormataDataSQL. Both MontaFiltroPeriodo overloads share condicaoPeriodo, which takes the
 * period's ends as ready SQL expressions: one passes quoted literals, the other placeholders with
 * bound values. The hour functions stand apart from the dates and do not call each other.
 */
#include "core/lib/UDatas.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/lib/NumberText.h"
#include "platform/base/MessageService.h"

namespace kdv {

namespace {

QDateTime fromWorkstationText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {};
    // The groups are day, month, year, so they are passed in reverse. Time groups that did not
    // take part read as empty and convert to 0: "05/03/2024" means midnight, "05/03/2024 8:30"
    // means 08:30:00.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the shape; a date such as 31/02/2024 or an hour of 25 gets through
    // it and is refused here.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString sqlDate(const QVariant& value) {
    return FormataDataSQL(value, QStringLiteral("S"), QStringLiteral("N"));
}

}  // namespace

QDateTime LeDataHora(const QVariant& valor) {
    switch (valor.typeId()) {
        case QMetaType::QDateTime:
            return valor.toDateTime();
        case QMetaType::QDate:
            return valor.toDate().startOfDay();
        case QMetaType::QString:
            return fromWorkstationText(valor.toString());
        default:
            return {};
    }
}

QString FormataDataSQL(const QVariant& valor, const QString& precisao, const QString& aspas) {
    QString text;
    const QDateTime when = LeDataHora(valor);
    if (when.isValid()) {
        const QString p = precisao.toUpper();
        const char* format = p == u"D"   ? "yyyy-MM-dd"
                             : p == u"H" ? "yyyy-MM-dd HH"
                             : p == u"M" ? "yyyy-MM-dd HH:mm"
                             : p == u"S" ? "yyyy-MM-dd HH:mm:ss"
                                         : nullptr;
        // An unknown precision leaves the text empty, just as an unreadable date does, so callers
        // cannot tell the two apart.
        if (format)
            text = when.toString(QLatin1String(format));
    }
    return aspas == u"S" ? u'\'' + text + u'\'' : text;
}

namespace {

// The condition of a period kind over the columns, the period's ends given as SQL expressions
// (quoted literals or placeholders).
QString condicaoPeriodo(const QString& tipo, const QString& campo1, const QString& campo2,
                        const QString& ini, const QString& end) {
    if (tipo == "I")
        return u' ' + campo1 + " between " + ini + " and " + end + u' ';
    // The stretch from campo1 to campo2 must touch the period. With a period of 10 to 20, a row of
    // 5 to 12 matches because 12 >= 10 and 5 <= 20; a row of 1 to 9 does not.
    if (tipo == "VI")
        return u' ' + campo2 + " >= " + ini + " and " + campo1 + " <= " + end + u' ';
    // A null campo2 counts as still running, so such a row needs only to start by the end of the
    // period.
    if (tipo == "VE")
        return " ((" + campo2 + " is null or " + campo2 + " >= " + ini + ") and " + campo1 +
               " <= " + end + ") ";
    if (tipo == "ME")
        return " ((" + campo1 + " <= " + end + " and " + campo2 + " >= " + ini + ") or (" + ini +
               " between " + campo1 + " and " + campo2 + " or " + end + " between " + campo1 +
               " and " + campo2 + ")) ";
    return {};
}

}  // namespace

QString MontaFiltroPeriodo(const QString& tipo, const QString& campo1, const QString& campo2,
                           const QVariant& inicio, const QVariant& fim) {
    // A value that is not a date becomes a pair of quotes with nothing between them; the condition
    // is still built.
    return condicaoPeriodo(tipo, campo1, campo2, u'\'' + sqlDate(inicio) + u'\'',
                           u'\'' + sqlDate(fim) + u'\'');
}

Criterios MontaFiltroPeriodo(const QString& tipo, const QString& campo1, const QString& campo2,
                             const QDateTime& inicio, const QDateTime& fim, const QString& nome) {
    Criterios c;
    const QString ini = nome + QStringLiteral("Ini");
    const QString end = nome + QStringLiteral("Fim");
    const QString linha = condicaoPeriodo(tipo, campo1, campo2, u':' + ini, u':' + end);
    // Returning before the values are set keeps the result free of bound values that no line
    // names.
    if (linha.isEmpty())
        return c;
    // to the second, as the text form writes them
    auto segundos = [](const QDateTime& d) {
        // Rebuilding the time from hour, minute and second drops the milliseconds, so both
        // overloads compare the same instants.
        return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
    };
    c.linhas.append(linha);
    c.valores.set(ini, segundos(inicio));
    c.valores.set(end, segundos(fim));
    return c;
}

bool ValidaIntervaloHora(const QString& texto, double& valor) {
    if (texto.isEmpty())
        return true;
    QLocale workstation;
    workstation.setNumberOptions(QLocale::RejectGroupSeparator);
    QString text = texto;
    text.remove(u' ');
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        const QStringView minutesText = QStringView(text).mid(colon + 1, 2);
        const auto minutes =
            minutesText.isEmpty() ? std::optional<int>(0) : parseIntegerText(minutesText);
        // Minutes that are not a number fail without a message, unlike minutes above 59.
        if (!minutes)
            return false;
        if (*minutes > 59) {
            ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Consiste Hora"),
                            QStringLiteral("Intervalo de Hora Invalido"));
            return false;
        }
        // The colon becomes the locale's own decimal mark, because the same locale reads the text
        // back just below.
        text.replace(colon, 1, workstation.decimalPoint());
    }
    bool ok = false;
    const double value = workstation.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    valor = value;
    return true;
}

QString MinutosParaHora(int minutos) {
    // Widened before taking the size, since the smallest int has no positive counterpart in int.
    const long long magnitude = std::llabs(static_cast<long long>(minutos));
    // The sign is written separately because the hour part may be zero: -5 gives "-00:05".
    return QStringLiteral("%1%2:%3")
        .arg(minutos < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60, 2, 10, QChar(u'0'))
        .arg(magnitude % 60, 2, 10, QChar(u'0'));
}

int HoraParaMinutos(const QString& hora) {
    const QString trimmed = hora.trimmed();
    if (trimmed.isEmpty() || trimmed == u":")
        return 0;
    auto field = [&](qsizetype from) {
        // Fields are cut at fixed positions from the untrimmed text, so leading blanks shift them.
        // "02:05" gives 2 * 60 + 5 = 125; the character between the fields is not checked.
        const QStringView text = QStringView(hora).mid(from, 2);
        const auto value = parseIntegerText(text);
        if (!value)
            throw std::invalid_argument(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
        return *value;
    };
    return field(0) * 60 + field(3);
}

}  // namespace kdv
