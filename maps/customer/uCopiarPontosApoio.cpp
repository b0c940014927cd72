/*
 * Copies support points between two routes of the same customer: the right list holds the stops of
 * a chosen source route, the left one those of the route being edited. CdCli, CdRota, DsRota and
 * CodOperador have to be set before Inicializa, which fills the route choices and the left list.
 * ListaPontos then fills the right list, which both add actions read, while both remove actions
 * work from the left list's current row. Changes go straight to PONTOSROTACLI, with no separate
 * save step, and the left list is read again after each attempt.
 */
#include "maps/customer/uCopiarPontosApoio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "maps/customer/PontosRotaCliente.h"
#include "maps/places/Lugares.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/db/Connection.h"

using kdv::db::Params;
using kdv::ui::MsgButton;

namespace {

// Reads and writes share this one named connection, so what AdicionaTodos runs between
// beginTransaction and commit belongs to its transaction.
kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

}  // namespace

TfrmCopiarPontosApoio::TfrmCopiarPontosApoio(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCopiarPontosApoio"));
    setWindowTitle(QStringLiteral("Copiar Pontos de Apoio"));
    lTitulo->setText(QStringLiteral("Copiar Pontos de Apoio"));
    qryAtuais = kdv::maps::novaConsulta(this, "qryAtuais");
    qryCopiar = kdv::maps::novaConsulta(this, "qryCopiar");
    auto* l = new QGridLayout(Panel1);
    l->addWidget(new QLabel(QStringLiteral("Nome da Rota"), Panel1), 0, 0);
    edNomeRota = new QLineEdit(Panel1);
    edNomeRota->setObjectName(QStringLiteral("edNomeRota"));
    edNomeRota->setReadOnly(true);
    l->addWidget(edNomeRota, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Copiar Pontos da Rota"), Panel1), 0, 2);
    cbRotaOrigem = new QComboBox(Panel1);
    cbRotaOrigem->setObjectName(QStringLiteral("cbRotaOrigem"));
    l->addWidget(cbRotaOrigem, 1, 2);
    btnListarPontosApoio = kdv::forms::newButton(
        Panel1, "btnListarPontosApoio", QStringLiteral("Listar"), "Listar Pontos de Apoio");
    l->addWidget(btnListarPontosApoio, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Pontos de Apoio Atuais"), Panel1), 2, 0);
    l->addWidget(new QLabel(QStringLiteral("Pontos de Apoio a Serem Copiados"), Panel1), 2, 2);
    // Both grids show just the DSPONTO text. The keys needed for copying and deleting stay in the
    // dataset behind each grid, so the handlers read them from there.
    auto grade = [this](const char* nome, kdv::data::DataSet* q) {
        auto* g = new kdv::controls::DBGrid(Panel1);
        g->setObjectName(QLatin1String(nome));
        g->setDataSet(q);
        g->dataModel()->setColumns({{QStringLiteral("DSPONTO"), QStringLiteral("Ponto de Apoio")}});
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    grAtuais = grade("grAtuais", qryAtuais);
    grCopiar = grade("grCopiar", qryCopiar);
    l->addWidget(grAtuais, 3, 0);
    l->addWidget(grCopiar, 3, 2, 1, 2);
    auto* meio = new QVBoxLayout;
    btnAddTodos = kdv::forms::newButton(Panel1, "btnAddTodos", QStringLiteral("<<"),
                                        "Adicionar Todos os Pontos a Rota");
    btnAddSelec = kdv::forms::newButton(Panel1, "btnAddSelec", QStringLiteral("<"),
                                        "Adicionar os Pontos Selecionados");
    btnRemSelec = kdv::forms::newButton(Panel1, "btnRemSelec", QStringLiteral(">"),
                                        "Remover os Pontos Selecionados");
    // The hint is the one the operators know.
    btnRemTodos = kdv::forms::newButton(Panel1, "btnRemTodos", QStringLiteral(">>"),
                                        "Adicionar Todos os Pontos a Rota");
    meio->addStretch();
    for (QPushButton* b : {btnAddTodos, btnAddSelec, btnRemSelec, btnRemTodos})
        meio->addWidget(b);
    meio->addStretch();
    l->addLayout(meio, 3, 1);
    l->setColumnStretch(0, 1);
    l->setColumnStretch(2, 1);
    connect(btnListarPontosApoio, &QPushButton::clicked, this, &TfrmCopiarPontosApoio::ListaPontos);
    connect(btnAddTodos, &QPushButton::clicked, this, &TfrmCopiarPontosApoio::AdicionaTodos);
    connect(btnAddSelec, &QPushButton::clicked, this, &TfrmCopiarPontosApoio::AdicionaSelecionado);
    connect(btnRemSelec, &QPushButton::clicked, this, &TfrmCopiarPontosApoio::RemoveSelecionado);
    connect(btnRemTodos, &QPushButton::clicked, this, &TfrmCopiarPontosApoio::RemoveDeTodas);
}

void TfrmCopiarPontosApoio::Inicializa() {
    // The caller's operator is kept across the base Inicializa and put back if it was positive;
    // otherwise whatever the base leaves in CodOperador stands. It is later written with each
    // copied stop.
    const int operador = CodOperador;
    TfrmCadBaseM1::Inicializa();
    if (operador > 0)
        CodOperador = operador;
    // The inherited record buttons have no role here, as the four arrow buttons write and delete
    // directly.
    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbNovo, pbSalva,
                           pbExclui, pbImprime})
        b->hide();
    edNomeRota->setText(DsRota);
    cbRotaOrigem->clear();
    if (CdCli > 0) {
        const auto r = banco().execute(
            QStringLiteral("SELECT cdRota, dsRota FROM Rota (NOLOCK) WHERE cdRota IN (SELECT "
                           "cdrota FROM RotaCli (NOLOCK) WHERE cdcli = :CDCLI) ORDER BY dsRota"),
            {{QStringLiteral("CDCLI"), CdCli}});
        if (!r.resultSets.isEmpty())
            for (const QVariantList& l : r.resultSets.first().rows)
                cbRotaOrigem->addItem(l.at(1).toString(), l.at(0));
        // Qt selects the first item added to an empty combo box. Resetting to -1 makes the
        // operator choose a source route, and ListaPontos relies on a negative index meaning that
        // none is chosen.
        cbRotaOrigem->setCurrentIndex(-1);
    }
    if (CdCli > 0 && CdRota > 0)
        carrega(qryAtuais, CdRota);
}

// Fills either list, always for CdCli, so only the route differs between source and target. The
// inner joins drop a stop whose point is no longer in its PONTOSTRECHO stretch, while the left
// joins keep a point without a city. CONCAT treats NULL as empty text, so such a point named Posto
// shows as "Posto (/) ".
void TfrmCopiarPontosApoio::carrega(kdv::data::DataSet* q, int cdRota) {
    kdv::SelectSQL(
        *q,
        QStringLiteral(
            "SELECT P.CDPONTOROTACLI, P.CDAPOIO, P.CDTRECHO, P.CDPONTO, P.VLSEQ, P.FLPARADA, "
            "CONCAT(RTRIM(PA.DSFANTASIA), ' (', RTRIM(C.DSNOMECID), '/', E.DSSIGLAUF, ') ') "
            "AS DSPONTO FROM PONTOSROTACLI P (NOLOCK) "
            "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = P.CDTRECHO AND PT.CDAPOIO = "
            "P.CDAPOIO JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = P.CDAPOIO "
            "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
            "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
            "WHERE P.CDCLI = :CDCLI AND P.CDROTA = :CDROTA AND P.FLPARADA IN (1, 2) "
            "ORDER BY P.VLSEQ"),
        Params{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDROTA"), cdRota}});
}

void TfrmCopiarPontosApoio::ListaPontos() {
    if (cbRotaOrigem->currentIndex() >= 0)
        carrega(qryCopiar, cbRotaOrigem->currentData().toInt());
}

// Looks for the point alone, whatever its stretch or FLPARADA. A point stored with a flag other
// than 1 or 2 therefore counts as present and is not copied, although carrega does not list it.
bool TfrmCopiarPontosApoio::jaNaRota(int cdApoio) {
    const auto r = banco().execute(
        QStringLiteral("SELECT 1 FROM PONTOSROTACLI (NOLOCK) WHERE CDCLI = :CDCLI AND CDROTA = "
                       ":CDROTA AND CDAPOIO = :CDAPOIO"),
        {{QStringLiteral("CDCLI"), CdCli},
         {QStringLiteral("CDROTA"), CdRota},
         {QStringLiteral("CDAPOIO"), cdApoio}});
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

// Every source stop not yet on this route, in one transaction (keys drawn before it); a failure
// leaves none written.
void TfrmCopiarPontosApoio::AdicionaTodos() {
    if (!qryCopiar->isActive())
        return;
    auto& b = banco();
    // Reads by row number, so the loop does not depend on the grid's current row.
    auto v = [this](int linha, const char* campo) {
        return qryCopiar->valueAt(linha, qryCopiar->fieldByName(QLatin1String(campo)).index());
    };
    try {
        QList<kdv::maps::NovaParada> paradas;
        QSet<int> apoios;
        for (int l = 0; l < qryCopiar->rowCount(); ++l) {
            const int cdApoio = v(l, "CDAPOIO").toInt();
            // Nothing is written until the loop ends, so jaNaRota cannot see a point repeated
            // within the source; the set catches that. With source points 7, 9, 7 and 9 already on
            // the route, a single stop for 7 is queued.
            if (apoios.contains(cdApoio) || jaNaRota(cdApoio))
                continue;
            apoios.insert(cdApoio);
            paradas.append({.cdCli = CdCli,
                            .cdRota = CdRota,
                            .cdTrecho = v(l, "CDTRECHO"),
                            .cdPonto = v(l, "CDPONTO"),
                            .cdApoio = cdApoio,
                            .cdOp = CodOperador});
        }
        kdv::maps::ReservaChaves(paradas);
        b.beginTransaction();
        for (const auto& p : paradas) {
            // The limit is in milliseconds: a lock wait beyond two minutes becomes an error, which
            // undoes the whole copy. The -1 after a written stop returns to waiting without limit.
            b.execute(QStringLiteral("SET LOCK_TIMEOUT 120000"));
            kdv::maps::GravaParada(b, p);
            b.execute(QStringLiteral("SET LOCK_TIMEOUT -1"));
        }
        b.commit();
    } catch (const std::exception& e) {
        // The failure may come from jaNaRota or ReservaChaves, before the transaction has begun,
        // and then there is nothing to roll back.
        if (b.inTransaction())
            b.rollback();
        kdv::MostraErroBanco(e);
    }
    carrega(qryAtuais, CdRota);
}

// Copies the current row of the right list only. Unlike AdicionaTodos it passes its own sequence
// and time: VLSEQ times 10000, so a source stop at 3 is written with 30000. A point already on the
// route is skipped without a message.
void TfrmCopiarPontosApoio::AdicionaSelecionado() {
    if (!qryCopiar->isActive() || qryCopiar->isEmpty())
        return;
    auto campo = [this](const char* c) { return qryCopiar->fieldByName(QLatin1String(c)).value(); };
    try {
        if (!jaNaRota(campo("CDAPOIO").toInt()))
            kdv::maps::GravaParada(banco(), {.cdCli = CdCli,
                                             .cdRota = CdRota,
                                             .cdTrecho = campo("CDTRECHO"),
                                             .cdPonto = campo("CDPONTO"),
                                             .cdApoio = campo("CDAPOIO"),
                                             .vlSeq = campo("VLSEQ").toInt() * 10000,
                                             .cdOp = CodOperador,
                                             .momento = kdv::base::now()});
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
    }
    carrega(qryAtuais, CdRota);
}

// Deletes by point, not by CDPONTOROTACLI, so if the point occurs several times on this route, all
// its rows go together, including those carrega filters out by FLPARADA.
void TfrmCopiarPontosApoio::RemoveSelecionado() {
    if (!qryAtuais->isActive() || qryAtuais->isEmpty())
        return;
    try {
        banco().execute(
            QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDCLI = :CDCLI AND CDROTA = :CDROTA "
                           "AND CDAPOIO = :CDAPOIO"),
            {{QStringLiteral("CDCLI"), CdCli},
             {QStringLiteral("CDROTA"), CdRota},
             {QStringLiteral("CDAPOIO"),
              qryAtuais->fieldByName(QStringLiteral("CDAPOIO")).value()}});
    } catch (const std::exception&) {
        // The list is read again: the operator sees what is there.
    }
    carrega(qryAtuais, CdRota);
}

// Removes one point, the left list's current one, from all of this customer's routes rather than
// emptying the current route. The other points of the list stay.
void TfrmCopiarPontosApoio::RemoveDeTodas() {
    // The tests run left to right, so the question appears only when there is a row to delete. Any
    // answer but Yes leaves everything as it was.
    if (!qryAtuais->isActive() || qryAtuais->isEmpty() ||
        ConfirmaSimNaoCancela(
            QStringLiteral("Deseja Excluir o Ponto de Apoio de Todas as Rotas do Cliente?"),
            QStringLiteral("Aviso")) != MsgButton::Yes)
        return;
    try {
        // Leaving CDROTA out of the condition is what widens the deletion to the other routes;
        // CDCLI still keeps other customers' stops at the same point.
        banco().execute(
            QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
            {{QStringLiteral("CDCLI"), CdCli},
             {QStringLiteral("CDAPOIO"),
              qryAtuais->fieldByName(QStringLiteral("CDAPOIO")).value()}});
    } catch (const std::exception&) {
        // As above: the reloaded list shows the result.
    }
    carrega(qryAtuais, CdRota);
}
