/*
 * Builds two semicolon-separated texts of a record's fields, one pair for each field written. For
 * changes, primeiro covers the fields broadly and segundo keeps those that changed; for inserts
 * and deletions the two texts are equal. The value rules look at the first character of a field's
 * text to decide whether the old value, the new value or the name alone is written. Secret fields
 * are taken out before any value rule runs, and the last separator is cut at the end.
 */
#include "core/lib/UDumpLog.h"

#include "core/lib/NumberText.h"

namespace kdv::lib {

namespace {

// A conversion the dump rules cannot make: the pair then reads "=null".
struct FalhaConversao {};

bool vazio(const QVariant& v) {
    return v.isNull() || !v.isValid();
}

bool comecaDe1a9(const QString& t) {
    // A leading zero, minus sign or blank fails this test, so "0", "0,5" and "-5" fall through to
    // the rules that follow it.
    return !t.isEmpty() && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('9');
}

bool comecaComDigito(const QString& t) {
    return !t.isEmpty() && isAsciiDigit(t[0]);
}

// Letters, accented characters and "[", "\", "]", "^", "_", "`", "{", "|", "}", "~".
bool comecaAcimaDaArroba(const QString& t) {
    return !t.isEmpty() && t[0].unicode() > '@';
}

int paraInteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Text such as "2,5" is not an integer; the exception makes acrescentaPar write the null mark
    // for the whole pair.
    if (!ok)
        throw FalhaConversao{};
    return n;
}

// The old value compared with 0: texts must read as a number, other kinds always compare.
bool diferenteDeZero(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        QString t = v.toString().trimmed();
        double d = t.toDouble(&ok);
        // The point is tried first, then the comma as decimal mark, so "1,5" reads as 1.5.
        if (!ok)
            d = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            throw FalhaConversao{};
        return d != 0;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value with no numeric form counts as different from zero.
    return !ok || d != 0;
}

bool diferem(const CampoLog& c) {
    // Null against a value is a change; null against null is not, as the next test requires an old
    // value.
    if (vazio(c.antigo) != vazio(c.atual))
        return true;
    return !vazio(c.antigo) && c.antigo != c.atual;
}

QString booleano(const QVariant& v) {
    return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

// The value as the dump writes it: Booleans as "1"/"0".
QString escrito(const CampoLog& c, const QVariant& valor, const QString& texto) {
    // A Boolean's text is "True" or "False", which passes the letter test, so the callers come
    // here to write 1 or 0 instead.
    return c.tipo == CampoLog::Tipo::Booleano ? booleano(valor) : texto;
}

bool binarioOuMemo(const CampoLog& c) {
    return c.tipo == CampoLog::Tipo::BinarioOuMemo;
}

// name + what the rule gives, or name + "=null" when a conversion fails; then ";".
template <typename Regra>
void acrescentaPar(QString& dump, const CampoLog& c, const QString& nulo, Regra regra) {
    QString valor;
    try {
        valor = regra();
    } catch (const FalhaConversao&) {
        valor = nulo;
    }
    dump += c.nome + valor + QLatin1Char(';');
}

void tiraUltimo(QString& dump) {
    // Removes the separator after the last pair; chopping an empty text leaves it empty.
    dump.chop(1);
}

const QString kNuloQuery = QStringLiteral("=null");
const QString kNuloCDS = QStringLiteral("= NULL");
const QString kIgual = QStringLiteral("=");

// Case-sensitive on purpose: "cdrowid" is left out, "NROWS" stays.
bool nomeComRow(const CampoLog& c) {
    return c.nome.contains(QStringLiteral("row"));
}

QString primeiroDaAlteracao(const CampoLog& c) {
    if (binarioOuMemo(c))
        return {};
    if (vazio(c.atual))
        return kNuloQuery;
    if (vazio(c.antigo))
        return {};
    // An old value that starts with 1 to 9 or above "@" wins even when the field changed: old "15"
    // and new "20" give "=15". Old "0" fails this test and goes on to the new value, so "0"
    // changed to "7" gives "=7".
    if (comecaDe1a9(c.textoAntigo) || comecaAcimaDaArroba(c.textoAntigo))
        return kIgual + escrito(c, c.antigo, c.textoAntigo);
    if (!c.textoAtual.isEmpty() && diferem(c)) {
        if (c.tipo == CampoLog::Tipo::Booleano)
            return kIgual + booleano(c.atual);
        // The new value is written as an integer here, so old "0" and new "2,5" give "=null" in
        // the first dump.
        return kIgual + QString::number(paraInteiro(c.textoAtual));
    }
    return {};
}

QString segundoDaAlteracao(const CampoLog& c) {
    // Blank text counts as null here, while the first dump's rule looks only at the value.
    if (vazio(c.atual) || c.textoAtual.trimmed().isEmpty())
        return kNuloQuery;
    if (vazio(c.antigo))
        return {};
    // A string value that starts with a digit must also read as a number: old "12AB" throws and
    // gives "=null", although the first dump writes "=12AB".
    if ((comecaDe1a9(c.textoAntigo) && diferenteDeZero(c.antigo)) ||
        comecaAcimaDaArroba(c.textoAntigo))
        return kIgual + escrito(c, c.antigo, c.textoAntigo);
    // No integer conversion on this path, so old "0" and new "2,5" give "=2,5".
    if (!c.textoAtual.isEmpty() && diferem(c))
        return kIgual + escrito(c, c.atual, c.textoAtual);
    return {};
}

QString daExclusao(const CampoLog& c) {
    if (binarioOuMemo(c) || c.textoAtual.isEmpty() || vazio(c.antigo))
        return {};
    // Zero is accepted as a first digit, and the integer conversion drops leading zeros: "007" is
    // written "=7".
    if (comecaComDigito(c.textoAntigo)) {
        if (c.tipo == CampoLog::Tipo::Booleano)
            return kIgual + booleano(c.antigo);
        return kIgual + QString::number(paraInteiro(c.textoAntigo));
    }
    if (comecaAcimaDaArroba(c.textoAntigo))
        return kIgual + escrito(c, c.antigo, c.textoAntigo);
    return {};
}

QString textoOuVazio(const QVariant& v, const QString& texto) {
    return vazio(v) ? QString() : texto;
}

QString doClientDataSet(const CampoLog& c, OperacaoLog operacao) {
    const QString atual = textoOuVazio(c.atual, c.textoAtual);
    // An insert has no old value to show, so the current one is written; changes and deletions
    // show the old one.
    const QString valor =
        operacao == OperacaoLog::Inclusao ? atual : textoOuVazio(c.antigo, c.textoAntigo);
    // An empty current value gives the name alone, even when an old value exists.
    if (binarioOuMemo(c) || atual.isEmpty())
        return {};
    if (valor.isEmpty())
        return kNuloCDS;
    // The text is written as the field gives it, so Booleans stay "True" or "False" in these
    // dumps. A value such as "-5" meets neither test and leaves the name alone.
    if (comecaComDigito(valor) || comecaAcimaDaArroba(valor))
        return kIgual + valor;
    return {};
}

}  // namespace

bool campoSecreto(const QString& nome) {
    return nome.startsWith(QLatin1String("dsSenha"), Qt::CaseInsensitive);
}

namespace {

// A secret is written by its name alone, in the changes only when it changed: the audit shows
// that a password was set, never the password.
bool acrescentaSecreto(DumpsLog& d, const CampoLog& c, OperacaoLog operacao) {
    // Answering false hands the field on to the ordinary rules; true tells the caller that it has
    // been dealt with and must be skipped.
    if (!campoSecreto(c.nome))
        return false;
    const QString par = c.nome + QLatin1Char(';');
    d.primeiro += par;
    if (operacao != OperacaoLog::Alteracao || diferem(c))
        d.segundo += par;
    return true;
}

}  // namespace

DumpsLog dumpsDeQuery(const QList<CampoLog>& campos, OperacaoLog operacao) {
    DumpsLog d;
    for (const CampoLog& c : campos) {
        // Runs before the secret test, so in a change a field with "row" in its name is left out
        // of both dumps.
        if (operacao == OperacaoLog::Alteracao && nomeComRow(c))
            continue;
        if (acrescentaSecreto(d, c, operacao))
            continue;
        switch (operacao) {
            case OperacaoLog::Inclusao:
                acrescentaPar(d.segundo, c, kNuloQuery,
                              [&] { return binarioOuMemo(c) ? QString() : kNuloQuery; });
                break;
            case OperacaoLog::Alteracao:
                if (nomeComRow(c))
                    break;
                acrescentaPar(d.primeiro, c, kNuloQuery, [&] { return primeiroDaAlteracao(c); });
                // Binary and memo fields appear by name in the first dump but stay out of the
                // second, changed or not.
                if (!binarioOuMemo(c) && diferem(c))
                    acrescentaPar(d.segundo, c, kNuloQuery, [&] { return segundoDaAlteracao(c); });
                break;
            case OperacaoLog::Exclusao:
                acrescentaPar(d.segundo, c, kNuloQuery, [&] { return daExclusao(c); });
                break;
        }
    }
    // Inserts and deletions filled only the second dump with ordinary fields, so the first is
    // overwritten rather than extended.
    if (operacao != OperacaoLog::Alteracao)
        d.primeiro = d.segundo;  // the secrets are in both already
    tiraUltimo(d.primeiro);
    tiraUltimo(d.segundo);
    return d;
}

DumpsLog dumpsDeClientDataSet(const QList<CampoLog>& campos, OperacaoLog operacao) {
    DumpsLog d;
    for (const CampoLog& c : campos) {
        if (acrescentaSecreto(d, c, operacao))
            continue;
        const QString par = c.nome + doClientDataSet(c, operacao) + QLatin1Char(';');
        d.primeiro += par;
        // Both dumps receive the same pair; for a change, the second differs only by leaving out
        // unchanged, binary and memo fields.
        if (operacao != OperacaoLog::Alteracao || (!binarioOuMemo(c) && diferem(c)))
            d.segundo += par;
    }
    tiraUltimo(d.primeiro);
    tiraUltimo(d.segundo);
    return d;
}

}  // namespace kdv::lib
