#include <algorithm>

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The fourteen columns of a candidate, in the order the address search reads them.
const QStringList kColunas{QStringLiteral("dsEnderecoCompleto"),
                           QStringLiteral("dsRua"),
                           QStringLiteral("nrRua"),
                           QStringLiteral("dsBairro"),
                           QStringLiteral("dsCidade"),
                           QStringLiteral("dsSubRegiao"),
                           QStringLiteral("dsRegiao"),
                           QStringLiteral("dsEstado"),
                           QStringLiteral("dsSiglaEstado"),
                           QStringLiteral("dsPais"),
                           QStringLiteral("dsSiglaPais"),
                           QStringLiteral("dsCep"),
                           QStringLiteral("vlLatitude"),
                           QStringLiteral("vlLongitude")};
constexpr int kLatitude = 12;

// The words of a text, compared without regard to case or accents: letters and digits only.
QStringList palavras(const QString& texto) {
    QString plano;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plano += c.isLetterOrNumber() ? c.toUpper() : QChar(u' ');
    }
    return plano.split(u' ', Qt::SkipEmptyParts);
}

bool numerica(const QString& palavra) {
    return std::all_of(palavra.begin(), palavra.end(), [](QChar c) { return c.isDigit(); });
}

// Whether the words hold the sequence, in order and side by side.
bool contemSequencia(const QStringList& palavras, const QStringList& sequencia) {
    if (sequencia.isEmpty())
        return false;
    for (qsizetype i = 0; i + sequencia.size() <= palavras.size(); ++i)
        if (palavras.mid(i, sequencia.size()) == sequencia)
            return true;
    return false;
}

struct Candidato {
    QVariantList linha;
    int acertos = 0;  // words of the text found in the candidate
    int tamanho = 0;  // words of the candidate: fewer is closer
    int grupo = 0;    // 0 a known address, 1 a city
};

// Known addresses: every word of the text that is not a number names the street, district,
// city, state or country; the house number, when it matches, puts the address first.
void enderecos(ProcedureContext& context, const QStringList& texto, QList<Candidato>& saida) {
    const ExecResult r =
        context.execute(QStringLiteral("SELECT %1 FROM EnderecoConhecido ORDER BY cdEndereco")
                            .arg(kColunas.join(QStringLiteral(", "))));
    if (r.resultSets.isEmpty())
        return;
    for (const QVariantList& linha : r.resultSets.first().rows) {
        if (linha.value(kLatitude).isNull() || linha.value(kLatitude + 1).isNull())
            continue;
        QStringList partes;
        for (int i = 0; i < kLatitude; ++i)
            partes << linha.value(i).toString();
        const QStringList proprias = palavras(partes.join(u' '));
        Candidato c{linha, 0, int(proprias.size()), 0};
        bool todas = true;
        for (const QString& p : texto) {
            if (proprias.contains(p))
                ++c.acertos;
            else if (!numerica(p))
                todas = false;
        }
        if (todas && c.acertos > 0)
            saida.append(c);
    }
}

// Cities whose whole name appears in the text, at the city's own coordinates.
void cidades(ProcedureContext& context, const QStringList& texto, QList<Candidato>& saida) {
    const ExecResult r = context.execute(QStringLiteral(
        "SELECT C.DSNOMECID, E.dsNomeUF, E.dsSiglaUF, P.dsNomePais, C.vlLat, C.vlLong "
        "FROM CIDADE C LEFT JOIN estado E ON E.cdUF = C.CDUF "
        "LEFT JOIN pais P ON P.cdPais = E.cdPais "
        "WHERE C.vlLat IS NOT NULL AND C.vlLong IS NOT NULL ORDER BY C.DSNOMECID, C.cdCid"));
    if (r.resultSets.isEmpty())
        return;
    for (const QVariantList& c : r.resultSets.first().rows) {
        const QString nome = c.value(0).toString();
        const QStringList proprias = palavras(nome);
        if (!contemSequencia(texto, proprias))
            continue;
        const QString uf = c.value(2).toString();
        QString completo = nome;
        if (!uf.isEmpty())
            completo += QStringLiteral(" - ") + uf;
        if (!c.value(3).toString().isEmpty())
            completo += QStringLiteral(", ") + c.value(3).toString();
        const QVariantList linha{completo,  QString(), QString(),  QString(), nome,
                                 QString(), QString(), c.value(1), uf,        c.value(3),
                                 QString(), QString(), c.value(4), c.value(5)};
        // A longer name found in the text is the more precise city.
        saida.append(Candidato{linha, int(proprias.size()), 0, 1});
    }
}

// CLRRetornaEndereco (text): candidate addresses for the text, best first; none for a text
// without words.
ProcResult retornaEndereco(ProcedureContext& context, QList<ProcParam>& params) {
    const QStringList texto = palavras(procParam(params, QStringLiteral("Endereco")).toString());
    ResultSet rs;
    for (int i = 0; i < kColunas.size(); ++i)
        rs.columns.append(i < kLatitude
                              ? Column{kColunas[i], QStringLiteral("varchar"), QMetaType::QString}
                              : Column{kColunas[i], QStringLiteral("float"), QMetaType::Double});
    QList<Candidato> candidatos;
    if (!texto.isEmpty()) {
        enderecos(context, texto, candidatos);
        cidades(context, texto, candidatos);
    }
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const Candidato& a, const Candidato& b) {
                         if (a.grupo != b.grupo)
                             return a.grupo < b.grupo;
                         if (a.acertos != b.acertos)
                             return a.acertos > b.acertos;
                         return a.tamanho < b.tamanho;
                     });
    for (const Candidato& c : candidatos)
        rs.rows.append(c.linha);
    ProcResult result;
    result.resultSets.append(rs);
    return result;
}

}  // namespace

void registerAddressProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("CLRRetornaEndereco"), {QStringLiteral("Endereco")},
                 retornaEndereco);
}

}  // namespace kdv::db
