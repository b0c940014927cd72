#include "platform/base/Decimal.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace kdv::base {

namespace {

using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void foraDoLimite() {
    throw DecimalError(QStringLiteral("O valor está fora do limite permitido."));
}

qint64 estreita(Wide v) {
    if (v > Wide(kMax) || v < Wide(kMin))
        foraDoLimite();
    return qint64(v);
}

// n / d rounded half away from zero (d > 0).
Wide divideArredondando(Wide n, Wide d) {
    const Wide q = n / d;
    const Wide r = n % d;
    const Wide dobro = (r < 0 ? -r : r) * 2;
    if (dobro >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

// Digits of the whole part and up to four decimals into the count; signo is the text's sign.
Decimal monta(QStringView inteiros, QStringView decimais, bool negativo) {
    Wide v = 0;
    for (const QChar c : inteiros) {
        v = v * 10 + (c.unicode() - u'0');
        if (v > Wide(kMax) + 1)
            foraDoLimite();
    }
    v *= Decimal::kScale;
    Wide frac = 0;
    for (int i = 0; i < 4; ++i)
        frac = frac * 10 + (i < decimais.size() ? decimais[i].unicode() - u'0' : 0);
    v += frac;
    return Decimal::fromRaw(estreita(negativo ? -v : v));
}

QString invalido(const QString& texto) {
    return QStringLiteral(
               "\"%1\" não é um valor válido. Informe o valor no formato 1.234,56, "
               "com até quatro casas decimais.")
        .arg(texto);
}

// "1234567" -> "1.234.567"
QString agrupa(const QString& digitos) {
    QString s;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            s += QLatin1Char('.');
        s += digitos[i];
    }
    return s;
}

// The whole part's digits and the four decimals of a non-negative count.
std::pair<QString, QString> partes(Wide absoluto) {
    const Wide inteiro = absoluto / Decimal::kScale;
    const int frac = int(absoluto % Decimal::kScale);
    QString digitos;
    Wide resto = inteiro;
    do {
        digitos.prepend(QChar(u'0' + int(resto % 10)));
        resto /= 10;
    } while (resto > 0);
    return {digitos, QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'))};
}

Wide absoluto(qint64 raw) {
    return raw < 0 ? -Wide(raw) : Wide(raw);
}

}  // namespace

Decimal Decimal::fromInt(qint64 whole) {
    return Decimal(estreita(Wide(whole) * kScale));
}

Decimal Decimal::parse(const QString& text) {
    static const QRegularExpression forma(
        QStringLiteral("^(-)?((?:\\d{1,3}(?:\\.\\d{3})+)|\\d+)(?:,(\\d{1,4}))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        throw DecimalError(invalido(text.trimmed()));
    return monta(m.captured(2).remove(QLatin1Char('.')), m.captured(3), !m.captured(1).isEmpty());
}

Decimal Decimal::parseEngine(const QString& text) {
    // An optional minus, digits, and optionally a point with up to four decimals and then only
    // zeros: read by hand, as every value an engine gives goes through here.
    const QStringView t = QStringView(text).trimmed();
    const auto digitos = [&t](qsizetype i) {
        while (i < t.size() && t[i].unicode() >= u'0' && t[i].unicode() <= u'9')
            ++i;
        return i;
    };
    const bool negativo = t.startsWith(u'-');
    const qsizetype inicio = negativo ? 1 : 0;
    const qsizetype ponto = digitos(inicio);
    qsizetype fim = ponto;
    bool valido = ponto > inicio;
    if (valido && ponto < t.size()) {
        fim = digitos(ponto + 1);
        valido = t[ponto] == u'.' && fim > ponto + 1 && fim == t.size();
        for (qsizetype i = ponto + 5; valido && i < fim; ++i)
            valido = t[i] == u'0';
    }
    if (!valido)
        throw DecimalError(invalido(t.toString()));
    const QStringView decimais =
        fim > ponto ? t.sliced(ponto + 1, std::min<qsizetype>(fim - ponto - 1, 4)) : QStringView();
    return monta(t.sliced(inicio, ponto - inicio), decimais, negativo);
}

Decimal Decimal::operator-() const {
    return Decimal(estreita(-Wide(raw_)));
}

Decimal Decimal::operator+(const Decimal& other) const {
    return Decimal(estreita(Wide(raw_) + other.raw_));
}

Decimal Decimal::operator-(const Decimal& other) const {
    return Decimal(estreita(Wide(raw_) - other.raw_));
}

Decimal Decimal::operator*(qint64 whole) const {
    return Decimal(estreita(Wide(raw_) * whole));
}

Decimal Decimal::operator*(const Decimal& other) const {
    return Decimal(estreita(divideArredondando(Wide(raw_) * other.raw_, kScale)));
}

Decimal Decimal::operator/(const Decimal& other) const {
    if (other.raw_ == 0)
        throw DecimalError(QStringLiteral("Divisão de valor por zero."));
    Wide n = Wide(raw_) * kScale;
    Wide d = other.raw_;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Decimal(estreita(divideArredondando(n, d)));
}

Decimal Decimal::rounded(int decimals) const {
    if (decimals < 0 || decimals > 4)
        throw DecimalError(QStringLiteral("Número de casas decimais inválido: %1.").arg(decimals));
    Wide passo = 1;
    for (int i = decimals; i < 4; ++i)
        passo *= 10;
    return Decimal(estreita(divideArredondando(raw_, passo) * passo));
}

// Written from the right into one buffer: a bound edit shows it on every move of its data set.
namespace {

// The value written from the right into one buffer: trailing zeros of the four decimals dropped
// down to `minCasas`, the decimal mark (none when no decimal is left), and the whole part with
// `milhar` between thousands (none when null). Lists write it for every row they fill.
QString textoDecimal(qint64 raw, int minCasas, char16_t marca, char16_t milhar) {
    const Wide a = absoluto(raw);
    auto inteiro = quint64(a / Decimal::kScale);
    int frac = int(a % Decimal::kScale);
    int casas = 4;
    while (casas > minCasas && frac % 10 == 0) {
        frac /= 10;
        --casas;
    }
    char16_t texto[48];
    int pos = int(std::size(texto));
    for (int i = 0; i < casas; ++i, frac /= 10)
        texto[--pos] = char16_t(u'0' + frac % 10);
    if (casas > 0)
        texto[--pos] = marca;
    for (int n = 0; n == 0 || inteiro > 0; ++n, inteiro /= 10) {
        if (milhar && n > 0 && n % 3 == 0)
            texto[--pos] = milhar;
        texto[--pos] = char16_t(u'0' + int(inteiro % 10));
    }
    if (raw < 0)
        texto[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(texto + pos), qsizetype(std::size(texto)) - pos);
}

}  // namespace

QString Decimal::toText() const {
    return textoDecimal(raw_, 2, u',', u'.');
}

// As the engine keeps an amount: point for decimals, no thousands, trailing zeros dropped.
QString Decimal::toEngineText() const {
    return textoDecimal(raw_, 0, u'.', 0);
}

QString Decimal::toText(int decimals, char16_t mark, char16_t thousands) const {
    return textoDecimal(raw_, decimals, mark, thousands);
}

QString Decimal::format(const QString& mask) const {
    const auto digito = [](QChar c) { return c == u'#' || c == u'0'; };
    int inicio = 0;
    while (inicio < mask.size() && !digito(mask[inicio]) && mask[inicio] != u',' &&
           mask[inicio] != u'.')
        ++inicio;
    const QString prefixo = mask.left(inicio);
    const QString padrao = mask.mid(inicio);
    // the decimal marker: "," when the mask is written the Brazilian way ("#.###,00"), else "."
    const int ultimaVirgula = int(padrao.lastIndexOf(u','));
    const int ultimoPonto = int(padrao.lastIndexOf(u'.'));
    const bool brasileiro = ultimaVirgula > ultimoPonto && ultimoPonto >= 0;
    const QChar marcador = brasileiro ? u',' : u'.';
    const QChar agrupador = brasileiro ? u'.' : u',';
    const int posMarcador = int(padrao.indexOf(marcador));
    int casas = 0;
    if (posMarcador >= 0)
        for (int i = posMarcador + 1; i < padrao.size() && digito(padrao[i]); ++i)
            ++casas;
    casas = qMin(casas, 4);
    const QString inteiraMascara = posMarcador >= 0 ? padrao.left(posMarcador) : padrao;
    const bool comGrupos = inteiraMascara.contains(agrupador);

    const Decimal r = rounded(casas);
    auto [inteiro, frac] = partes(absoluto(r.raw_));
    QString texto = comGrupos ? agrupa(inteiro) : inteiro;
    if (casas > 0)
        texto += QLatin1Char(',') + frac.left(casas);
    return (r.raw_ < 0 ? QStringLiteral("-") : QString()) + prefixo + texto;
}

void registerDecimalType() {
    static const bool registrado = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toEngineText);
        // a text that is no amount does not convert (the variant's conversion answers false)
        QMetaType::registerConverterFunction(
            [](const void* de, void* para) {
                try {
                    *static_cast<Decimal*>(para) =
                        Decimal::parseEngine(*static_cast<const QString*>(de));
                    return true;
                } catch (const DecimalError&) {
                    return false;
                }
            },
            QMetaType::fromType<QString>(), QMetaType::fromType<Decimal>());
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        return true;
    }();
    (void)registrado;
}

}  // namespace kdv::base
