/*
 * Keeps the table of driving profile events, works out the speed tolerance and saves a client's
 * driving profile. Saving looks for the client's row first, then updates it or inserts a new one,
 * and returns the row's key either way.
 */
#include "core/lib/PerfilConducao.h"

#include <QStringList>
#include <cstdlib>

#include "platform/db/Connection.h"

namespace kdv {

const std::array<EventoPerfilConducao, 10>& EventosPerfilConducao() {
    static const std::array<EventoPerfilConducao, 10> eventos{{
        {"TEMPO MÁXIMO DIREÇÃO CONTÍNUA", "Direcao", "vlTempoDirecao"},
        {"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA", "PosExcessoDirecao", "vlTempoPosExcessoDirecao"},
        {"TEMPO MÍNIMO DE DESCANSO", "Descanso", "vlTempoDescanso"},
        {"TEMPO MÍNIMO DE ALIMENTAÇÃO", "Alimentacao", "vlTempoAlimentacao"},
        {"TEMPO MÁXIMO DE PERNOITE", "MaxPernoite", "vlTempoMaxPernoite"},
        {"POSSÍVEL EXCESSO DE PERNOITE", "PosExcessoPernoite", "vlTempoPosExcessoPernoite"},
        {"TEMPO MÍNIMO DE PERNOITE", "MinPernoite", "vlTempoMinPernoite"},
        {"JORNADA DE TRABALHO", "JornadaTrabalho", "vlJornadaTrabalho"},
        {"POSSÍVEL EXCESSO DE JORNADA", "PosExcessoJornada", "vlTempoPosExcessoJornada"},
        {"DESCANSO MÍNIMO ENTRE VIAGENS", "MinDescanso", "vlTempoMinDescanso"},
    }};
    return eventos;
}

const EventoPerfilConducao* EventoPorDescricao(const QString& descricao) {
    // Blanks around the text are ignored, but case and accents must match. The pointer leads into
    // the static table, so it stays valid and must not be deleted.
    const QString d = descricao.trimmed();
    for (const EventoPerfilConducao& e : EventosPerfilConducao())
        if (d == QString::fromUtf8(e.descricao))
            return &e;
    return nullptr;
}

int ToleranciaVelocidade(int velocidade) {
    // The speed plus ten percent, worked out in whole tenths to avoid floating-point error; an
    // exact half goes to the even number. 85 gives 935, so 93 and a rest of 5: 93 is odd and
    // becomes 94. 75 gives 825 and stays at 82. For negative speeds sinal moves the result away
    // from zero.
    const int onze = velocidade * 11;
    int inteiro = onze / 10;
    const int resto = std::abs(onze % 10);
    const int sinal = onze < 0 ? -1 : 1;
    if (resto > 5 || (resto == 5 && inteiro % 2 != 0))
        inteiro += sinal;
    return inteiro;
}

namespace {

int primeiroInteiro(const db::ExecResult& r) {
    // No result set, no row and a null value all read as 0, which the caller takes as "no key".
    return r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty()
               ? 0
               : r.resultSets.first().rows.first().value(0).toInt();
}

}  // namespace

int GravaPerfilConducaoCli(db::Connection& banco, int cdCli,
                           const QList<std::pair<QString, QVariant>>& colunas, int operador,
                           const QDateTime& agora) {
    db::Params p{{QStringLiteral("CDCLI"), cdCli},
                 {QStringLiteral("CDOP"), operador},
                 {QStringLiteral("AGORA"), agora}};
    QStringList nomes, valores, sets;
    // Each name goes into the statement text and also serves as its parameter name, while the
    // value travels only as a parameter. A column must therefore not be called CDCLI, CDOP, AGORA
    // or CD.
    for (const auto& [nome, valor] : colunas) {
        p.set(nome, valor);
        nomes << nome;
        valores << QLatin1Char(':') + nome;
        sets << nome + QStringLiteral(" = :") + nome;
    }
    const int chave = primeiroInteiro(
        banco.execute(QStringLiteral("SELECT cdPerfilConducaoCli FROM PerfilConducaoCli WHERE "
                                     "cdCli = :CDCLI"),
                      db::Params{{QStringLiteral("CDCLI"), cdCli}}));
    // Only the given columns and the change stamp are written; the other columns and the inclusion
    // stamp keep their values.
    if (chave > 0) {
        p.set(QStringLiteral("CD"), chave);
        sets << QStringLiteral("cdOpAlter = :CDOP") << QStringLiteral("dtAlter = :AGORA");
        banco.execute(QStringLiteral("UPDATE PerfilConducaoCli SET ") +
                          sets.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE cdPerfilConducaoCli = :CD"),
                      p);
        return chave;
    }
    // Names and values are matched by position, so whatever is added to one list must be added at
    // the same place in the other. A new row gets the same operator and time as both its inclusion
    // and its change.
    nomes.prepend(QStringLiteral("cdCli"));
    valores.prepend(QStringLiteral(":CDCLI"));
    nomes << QStringLiteral("cdOpIncl") << QStringLiteral("dtIncl") << QStringLiteral("cdOpAlter")
          << QStringLiteral("dtAlter");
    valores << QStringLiteral(":CDOP") << QStringLiteral(":AGORA") << QStringLiteral(":CDOP")
            << QStringLiteral(":AGORA");
    // SCOPE_IDENTITY sees only keys generated in its own scope, so it has to be read in the same
    // batch as the INSERT.
    return primeiroInteiro(banco.execute(
        QStringLiteral("INSERT INTO PerfilConducaoCli (") + nomes.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) +
            QStringLiteral(")\nSELECT SCOPE_IDENTITY() AS cdPerfilConducaoCli"),
        p));
}

}  // namespace kdv
