/*
 * Fills the database with alert types, action types and an operator, adds alerts and actions on
 * request, and opens the alert window on them. Tests insert their alerts first, then call
 * abreAlertas(), and read the window's list back with listados().
 */
#include "tests/trips/AlertasFixture.h"

#include "core/lib/UDireitosAcesso.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "trips/UAlertaMonit.h"

namespace kdv::test {

AlertasFixture::AlertasFixture() {
    db.exec(
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
        "(2, 'PARADA', 0, 2), (5, 'PORTA ABERTA', 0, 3), (8, 'VIAGEM NAO INICIADA', 0, 1), "
        "(1012, 'POSICAO EM ATRASO', 0, 1), (1310, 'NIVEL SEGURANCA', 0, 4), (150, "
        "'NC QUALIDADE', 150, 5)");
    db.exec("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES (101, 5)");
    db.exec(
        "INSERT INTO tipoacao (cdtpacao, dstpacao, dstextopadrao) VALUES (1, 'CONTATO', "
        "'LIGUEI PARA: '), (2, 'MAPA', NULL)");
    db.exec("INSERT INTO OPPAS (CDOP, CDPAS) VALUES (7, 1)");
}

// Hides the base fixture's alerta() and, unlike it, also gives the alert a date and an operator.
void AlertasFixture::alerta(int cdNConf, int cdViag, int tipo, const QVariant& situacao,
                            const QVariantHash& colunas) const {
    QVariantHash c{{"cdNConf", cdNConf},
                   {"cdTpNConf", tipo},
                   {"flSituacao", situacao},
                   {"dtnconf", kAgora.addSecs(-3600)},
                   {"cdOpIncl", 0}};
    // Given columns replace the defaults, but in NConf alone: a flSituacao passed here leaves the
    // link with situacao.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        c.insert(it.key(), it.value());
    insereComIdentidade(QStringLiteral("NConf"), c);
    // Trip 0 is stored as NULL, which makes an alert of the monitoring without a trip.
    db.exec(
        "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES (900, :v, :n, :s)",
        {{"v", cdViag == 0 ? QVariant() : QVariant(cdViag)}, {"n", cdNConf}, {"s", situacao}});
}

void AlertasFixture::acao(int cdNConf, const QDateTime& dtAcao, const QString& texto,
                          int tipo) const {
    // One date fills the action, inclusion and change columns.
    db.exec(
        "INSERT INTO NConfAcao (cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, cdTpAcao) VALUES "
        "(:n, :d, :d, 7, :d, :t, :tp)",
        {{"n", cdNConf}, {"d", dtAcao}, {"t", texto}, {"tp", tipo}});
}

TfrmAlerta* AlertasFixture::abreAlertas(const QStringList& direitos, int cdMonit,
                                        const QString& cdViag) {
    // The rights list is shared state, not the window's: it is set before the window exists and
    // stays set after this call.
    ListaDireitosAcesso() = direitos;
    auto* w = forms::Forms::create<TfrmAlerta>(nullptr);
    w->CdMonit = cdMonit;
    w->NrPlaca = QStringLiteral("AAA1111");
    w->CdEndRastr = QStringLiteral("777");
    w->FlMonitAndamento = true;
    w->CdCli = QStringLiteral("101");
    w->CdViag = cdViag;
    w->CdMot = QStringLiteral("1");
    w->StrCdMotoristas = QStringLiteral("1");
    // Comes last, since the window must have its monitoring, trip and customer by then.
    w->Inicializa();
    return w;
}

// Gives an empty list when the query is not open, so an empty result does not prove that the query
// ran.
QList<int> AlertasFixture::listados(const TfrmAlerta& w) {
    QList<int> r;
    const data::DataSet& q = *w.QueryNConf;
    if (!q.isActive())
        return r;
    const int coluna = q.fieldByName(QStringLiteral("cdNConf")).index();
    for (int i = 0; i < q.rowCount(); ++i)
        r << q.valueAt(i, coluna).toInt();
    return r;
}

}  // namespace kdv::test
