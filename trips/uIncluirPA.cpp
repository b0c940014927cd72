/*
 * Shows a route's stops as a check list and turns the ticks into two lists for the caller.
 * CarregaPontos must run first: it fills paradas_, with every stop read, and the visible list,
 * with the named ones only. Ticks, by hand or from the menu, update QtdeMarcados. On OK,
 * btnOKClick walks paradas_ and the visible list side by side, compares them with the points the
 * trip has in the database, and closes with 1; Cancela closes with 2.
 */
#include "trips/uIncluirPA.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

TfrmIncluirPA::TfrmIncluirPA(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmIncluirPA"));
    setWindowTitle(QStringLiteral("Incluir Ponto de Apoio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::OwnerFormCenter);
    lbSelecione = new QLabel(QStringLiteral("Selecione os Pontos de Apoio:"), client());
    clbPapoio = new QListWidget(client());
    clbPapoio->setObjectName(QStringLiteral("clbPapoio"));
    clbPapoio->setContextMenuPolicy(Qt::CustomContextMenu);
    pmPapoio = new QMenu(clbPapoio);
    pmPapoio->setObjectName(QStringLiteral("pmPapoio"));
    const QStringList acoes = {QStringLiteral("Selecionar Todos..."),
                               QStringLiteral("Limpar Selecionados..."),
                               QStringLiteral("Inverter Seleção...")};
    // The position in acoes is the mode marcaTodos receives, so reordering the texts changes what
    // each action does.
    for (int modo = 0; modo < acoes.size(); ++modo)
        connect(pmPapoio->addAction(acoes.at(modo)), &QAction::triggered, this,
                [this, modo] { kdv::forms::guarded([this, modo] { marcaTodos(modo); }); });
    connect(clbPapoio, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmPapoio->popup(clbPapoio->viewport()->mapToGlobal(p)); });
    connect(clbPapoio, &QListWidget::itemChanged, this, [this] { clbPapoioClickCheck(); });
    btnOK = kdv::forms::newButton(client(), "btnOK", QStringLiteral("&OK"), "OK");
    btnOK->setDefault(true);
    btnCancela =
        kdv::forms::newButton(client(), "btnCancela", QStringLiteral("&Cancela"), "Cancela");
    setCancelButton(btnCancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(lbSelecione);
    vertical->addWidget(clbPapoio, 1);
    vertical->addLayout(botoes);
    resize(420, 420);
    kdv::forms::connectGuarded(btnOK, this, [this] { btnOKClick(); });
    kdv::forms::connectGuarded(btnCancela, this, [this] { done(2); });
}

void TfrmIncluirPA::CarregaPontos(int cdCli, int cdRota) {
    // The results and the count are emptied before the query, so a failed load leaves nothing from
    // an earlier route.
    paradas_.clear();
    cdsPontos.clear();
    renumeracoes.clear();
    clbPapoio->clear();
    QtdeMarcados = 0;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("EXEC sp_GetPAsParadaRotaCli :CDCLI, :CDROTA, 0, 0"),
                        {{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("CDROTA"), cdRota}}))
        return;
    // Setting a check state emits itemChanged, which would recount the list for each item added.
    // The count is already zero and new items are unticked.
    const QSignalBlocker sem(clbPapoio);
    for (q.first(); !q.eof(); q.next()) {
        Parada p{q.fieldByName(QStringLiteral("cdponto")).value(),
                 q.fieldByName(QStringLiteral("cdApoio")).value(),
                 q.fieldByName(QStringLiteral("vlDist")).value(),
                 q.fieldByName(QStringLiteral("cdtrecho")).value(),
                 q.fieldByName(QStringLiteral("DSFANTASIA")).asString()};
        // Blank names are kept here although they get no item: such a point may already be on the
        // trip and need its new sequence.
        paradas_.append(p);
        if (p.nome.trimmed().isEmpty())
            continue;
        auto* item = new QListWidgetItem(p.nome, clbPapoio);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmIncluirPA::clbPapoioClickCheck() {
    int n = 0;
    for (int i = 0; i < clbPapoio->count(); ++i)
        if (clbPapoio->item(i)->checkState() == Qt::Checked)
            ++n;
    QtdeMarcados = n;
}

void TfrmIncluirPA::marcaTodos(int modo) {
    {
        // The signals are blocked only inside this inner block; the single recount follows once it
        // ends. Without that call QtdeMarcados would keep its old value.
        const QSignalBlocker sem(clbPapoio);
        for (int i = 0; i < clbPapoio->count(); ++i) {
            QListWidgetItem* item = clbPapoio->item(i);
            const bool marca = modo == 0 || (modo == 2 && item->checkState() != Qt::Checked);
            item->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
        }
    }
    clbPapoioClickCheck();
}

void TfrmIncluirPA::btnOKClick() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT cdApoio FROM PontosApoioViagem WHERE cdViag = "
                                       ":CDVIAG"),
                        {{QStringLiteral("CDVIAG"), CdViag}}))
        return;
    QSet<int> naViagem;
    for (q.first(); !q.eof(); q.next())
        naViagem.insert(q.field(0)->asInteger());
    // At least one tick is required, so OK cannot be used just to renumber the points the trip
    // already has.
    if (QtdeMarcados == 0) {
        Mensagem(QStringLiteral("Deve ser selecionado um ponto de apoio!"), 2);
        return;
    }
    cdsPontos.clear();
    renumeracoes.clear();
    // rows with a blank name have no list item: the item index moves only on named rows
    int item = 0, seq = 0;
    QSet<int> incluidos;
    for (const Parada& p : paradas_) {
        bool marcado = false;
        if (!p.nome.trimmed().isEmpty()) {
            // The index must advance before any continue below, or later stops would be matched
            // with the wrong items.
            const QListWidgetItem* it = clbPapoio->item(item++);
            marcado = it && it->text() == p.nome && it->checkState() == Qt::Checked;
        }
        if (p.cdApoio.isNull())
            continue;
        const int cdApoio = p.cdApoio.toInt();
        const bool existe = naViagem.contains(cdApoio);
        if (!marcado && !existe)
            continue;
        // a point the route stops at twice keeps its first place on the trip
        if (incluidos.contains(cdApoio))
            continue;
        incluidos.insert(cdApoio);
        // Only stops that are kept use up a number. With A already on the trip, B ticked, C
        // unticked, A again and D ticked, A is renumbered 1 while B and D are added as 2 and 3. A
        // point of the trip that is not among the route's stops gets no entry.
        ++seq;
        if (existe)
            renumeracoes.append({cdApoio, seq});
        else
            cdsPontos.append({p.cdPonto, cdApoio, p.vlDist, p.cdTrecho, seq});
    }
    done(1);
}
