// The routes a rule's trips follow, chosen among the customer's routes, and for the current
// route the stretches between two of its support points that need an escort or travel in
// convoy. The stretch lists follow the route list: a move to another route reads them again,
// and their tabs are open only while the rule has routes.

#include "contingency/RotasRegra.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include "contingency/ListasSubRegra.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UGRSelRotasCli.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

namespace {

using forms::ColunaSubCadastro;
using forms::DescricaoSubCadastro;

// Column that ties a stretch to its route. It is read from the route list to find the current
// route and written into each new stretch, so both tables have to carry it under this name.
const QString kRota = QStringLiteral("cdRota");

// dsRota comes from the join with Rota and is in neither the INSERT nor the UPDATE, so it is there
// for display and its column is read-only. Both key columns can be rewritten by the UPDATE, which
// is why its WHERE looks for the old values.
forms::DescricaoSubCadastro descricaoRotas() {
    DescricaoSubCadastro d;
    d.nome = QStringLiteral("Rotas");
    d.select = QStringLiteral(
        "select rc.cdGerRiscoCli, rc.cdRota, rc.dtIncl, rc.dtAlter, rc.cdOp, r.dsRota from "
        "RotaGerRiscoCli rc (nolock) inner join Rota r (nolock) on r.cdRota = rc.cdRota where "
        "rc.cdgerriscocli = :PAI order by rc.cdgerriscocli");
    d.insert = QStringLiteral(
        "INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota, dtIncl, CdOp, dtAlter) VALUES "
        "(:cdGerRiscoCli, :cdRota, :dtIncl, :CdOp, :dtAlter)");
    d.update = QStringLiteral(
        "UPDATE RotaGerRiscoCli SET cdGerRiscoCli = :cdGerRiscoCli, cdRota = :cdRota, dtIncl = "
        ":dtIncl, CdOp = :CdOp, dtAlter = :dtAlter WHERE cdGerRiscoCli = :OLD_cdGerRiscoCli AND "
        "cdRota = :OLD_cdRota");
    d.exclusao = QStringLiteral(
        "DELETE FROM RotaGerRiscoCli WHERE cdGerRiscoCli = :OLD_cdGerRiscoCli AND cdRota = "
        ":OLD_cdRota");
    d.chavePai = QStringLiteral("cdGerRiscoCli");
    d.carimbos = carimbosRegra();
    ColunaSubCadastro c;
    c.campo = QStringLiteral("dsRota");
    c.titulo = QStringLiteral("Descrição da Rota");
    c.somenteLeitura = true;
    d.colunas = {c};
    return d;
}

// The support points of a route: those of its stretches' points of type 1, in route order.
const QString kPontosRota = QStringLiteral(
    "SELECT P.CDAPOIO, P.DSFANTASIA FROM TRECHOSROTA T (NOLOCK) INNER JOIN PONTOSTRECHO PT "
    "(NOLOCK) ON PT.CDTRECHO = T.CDTRECHO INNER JOIN PONTOAPOIO P (NOLOCK) ON P.CDAPOIO = "
    "PT.CDAPOIO WHERE T.CDROTA = :ROTA AND PT.FLTIPOPONTO = 1 ORDER BY T.VLSEQ, PT.VLSEQ");

// One count column and its caption. The captions have accents and are read as UTF-8, while the
// column names are plain Latin-1.
struct Contagem {
    const char* campo;
    const char* titulo;
};

// A stretch list: table, key and counter, its count fields and the two point captions.
struct Trecho {
    // Besides naming the list, this builds the tab name ("ts" + "Escolta"), the name of the route
    // edit, the ends of the count edits' names and the names of the two lookups, so changing it
    // renames them all.
    const char* nome;
    // Upper-cased for the SELECT and used as written in the INSERT, UPDATE and DELETE.
    const char* tabela;
    const char* chave;
    const char* contador;
    QList<Contagem> contagens;
    // When true it brings three things together: the column flArmada in the statements, the check
    // box on the tab and the value 0 on a new row.
    bool armada;  // "Agente armado"
    const char* inicio;
    const char* fim;
};

// The order of the counts sets both their place in the generated statements and the order of the
// edits on the tab.
const Trecho kEscolta{"Escolta",
                      "PontosEscolta",
                      "cdPontoEscolta",
                      "CDPONTOESCOLTA",
                      {{"vlQtdeMinVeic", "Número mínimo de veiculos"},
                       {"vlQtdeMaxVeic", "Número máximo de veiculos"},
                       {"vlQtdeVeicApoio", "Número de veiculos de apoio"},
                       {"vlQtdeMinAgente", "Número de agentes/veiculos"}},
                      true,
                      "Ponto Inicial",
                      "Ponto Final"};
const Trecho kComboio{"Comboio",
                      "PontosComboio",
                      "cdPontoComboio",
                      "CDPONTOCOMBOIO",
                      {{"vlQtdeMinVeic", "Número mínimo de veiculos"},
                       {"vlQtdeMaxVeic", "Número máximo de veiculos"},
                       {"vlQtdeRast", "Número de véiculos rastreados."}},
                      false,
                      "Ponto Apoio Inicial",
                      "Ponto de Apoio Final"};

// Builds a stretch list's statements from a single column list, so that INSERT and UPDATE cannot
// drift apart. For kComboio it holds eleven columns: the key, cdGerRiscoCli, cdRota, three counts,
// the two points and the three stamps; kEscolta has thirteen, with four counts and flArmada.
DescricaoSubCadastro descricaoTrecho(const Trecho& t) {
    DescricaoSubCadastro d;
    d.nome = QLatin1String(t.nome);
    const QString tabela = QLatin1String(t.tabela);
    const QString chave = QLatin1String(t.chave);
    // Filters by rule and route together, so this list is opened with the two parameters REGRA and
    // ROTA, as rotaAtual does, and not with the parent's code alone.
    d.select = QStringLiteral(
                   "SELECT * FROM %1 (NOLOCK) WHERE CDGERRISCOCLI = :REGRA AND CDROTA "
                   "= :ROTA")
                   .arg(tabela.toUpper());
    // The key has to stay first: the UPDATE leaves it out of its SET part by skipping the first
    // entry.
    QStringList colunas{chave, QStringLiteral("cdGerRiscoCli"), kRota};
    for (const Contagem& c : t.contagens)
        colunas << QLatin1String(c.campo);
    if (t.armada)
        colunas << QStringLiteral("flArmada");
    colunas << QStringLiteral("cdApoioIni") << QStringLiteral("cdApoioFim")
            << QStringLiteral("CdOp") << QStringLiteral("dtIncl") << QStringLiteral("dtAlter");
    QStringList valores, atribuicoes;
    // Each column gives a value and an assignment: cdRota becomes ":cdRota" for the INSERT and
    // "cdRota = :cdRota" for the UPDATE.
    for (const QString& c : colunas) {
        valores << QLatin1Char(':') + c;
        atribuicoes << c + QStringLiteral(" = :") + c;
    }
    d.insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    // mid(1) drops the key's assignment, and %3 is filled in both places. For the convoy this
    // gives "UPDATE PontosComboio SET cdGerRiscoCli = :cdGerRiscoCli, ... WHERE cdPontoComboio =
    // :OLD_cdPontoComboio".
    d.update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3")
                   .arg(tabela, atribuicoes.mid(1).join(QStringLiteral(", ")), chave);
    d.exclusao = QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(tabela, chave);
    d.chavePai = QStringLiteral("cdGerRiscoCli");
    d.chave = chave;
    d.contador = QLatin1String(t.contador);
    d.carimbos = carimbosRegra();
    // The start and end columns each get a lookup of their own, named for example "IniEscolta" and
    // "FimEscolta". Both run the same query, so they offer the same points of the route and need
    // the parameter ROTA before they can open.
    for (const auto& [campo, titulo, lista] :
         {std::tuple{"cdApoioIni", t.inicio, "Ini"}, std::tuple{"cdApoioFim", t.fim, "Fim"}}) {
        ColunaSubCadastro c;
        c.campo = QLatin1String(campo);
        c.titulo = QString::fromUtf8(titulo);
        c.escolha = QLatin1String(lista) + d.nome;
        d.colunas.append(c);
        d.escolhas.append(
            {c.escolha, kPontosRota, QStringLiteral("CDAPOIO"), QStringLiteral("DSFANTASIA")});
    }
    return d;
}

// Leaving a stretch grid for another control posts the row being edited or inserted.
class PostaAoSair : public QObject {
public:
    // The filter is a child of the list it watches and is destroyed with it, so whoever creates it
    // keeps no pointer.
    explicit PostaAoSair(forms::SubCadastro* lista) : QObject(lista), lista_(lista) {
        lista->grade()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        // Focus that passes to a widget inside the grid, such as a cell editor, is not leaving:
        // posting then would end the edit that is just beginning.
        if (evento->type() != QEvent::FocusOut ||
            lista_->grade()->isAncestorOf(QApplication::focusWidget()))
            return false;
        // Nothing may be thrown out of a Qt event handler. An Abort ends the post without a
        // message, and other errors are shown here.
        try {
            if (lista_->dados()->isActive())
                lista_->dados()->checkBrowseMode();
        } catch (const data::Abort&) {
        } catch (const std::exception& e) {
            controls::showControlError(e);
        }
        // The event is watched and not consumed, so the grid still does its own focus handling.
        return false;
    }

private:
    forms::SubCadastro* lista_;
};

// The code of the route under the cursor, or a null QVariant when the list is closed or empty.
// Callers test isNull() for "no route", so a closed list and an empty one are treated alike.
QVariant rotaCorrente(const forms::SubCadastro& rotas) {
    const data::DataSet& q = *rotas.dados();
    if (!q.isActive() || q.rowCount() == 0)
        return {};
    return q.fieldByName(kRota).value();
}

// Holds the three lists of one window. Whatever changes the route list ends in rotaAtual, which
// brings the stretch lists, their lookups, the route names and the tabs into line. lida_ and
// pontosDe_ keep it from reading again what is already shown, and relendo_ holds it back while the
// route list is being reopened.
class ParteRotas : public ParteListaRegra {
public:
    // The order matters: montaTrecho copies the rotas_ pointer into a hook, so the route list
    // comes first, and rotaAtual uses both stretch lists, so they exist before the signals are
    // connected.
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        rotas_ =
            montaListaRegra(janela, descricaoRotas(), janela.conteudoAba(QStringLiteral("tsRota")));
        // Route rows are not typed: they come from the selection dialog, through escolheRotas.
        rotas_->grade()->setEditable(false);
        rotas_->pbAdiciona()->setObjectName(QStringLiteral("pbRotaMais"));
        rotas_->pbRemove()->setObjectName(QStringLiteral("pbRotaMenos"));
        // The list's own reaction to its add button is taken off, or a click would insert a blank
        // row besides opening the dialog. escolheRotas calls adiciona() itself for each route it
        // needs.
        QObject::disconnect(rotas_->pbAdiciona(), &QPushButton::clicked, rotas_, nullptr);
        QObject::connect(rotas_->pbAdiciona(), &QPushButton::clicked, &contexto_,
                         [this] { escolheRotas(); });
        escolta_ = montaTrecho(kEscolta, "pbEscMais", "pbEscMenos");
        comboio_ = montaTrecho(kComboio, "pbCombMais", "pbCombMenos");
        data::DataSet* rotas = rotas_->dados();
        // A route can become current by a move, an open or a close, and also by a post, a delete
        // or a cancel, so all six signals lead to the same method.
        for (auto sinal :
             {&data::DataSet::afterScroll, &data::DataSet::afterOpen, &data::DataSet::afterClose,
              &data::DataSet::afterPost, &data::DataSet::afterDelete, &data::DataSet::afterCancel})
            QObject::connect(rotas, sinal, &contexto_, [this] { rotaAtual(); });
        // Puts the tabs and names in their starting state, before the first signal arrives.
        rotaAtual();
    }

    // CarregaRotas: only a rule with a code has routes.
    void carrega(TfrmCadContingencia&, int cd) override { abreRotas(cd > 0 ? cd : -999); }

    // Each list has a right of its own: a user with Rota but without Escolta can change the routes
    // while the escort's two buttons stay off.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        for (auto [lista, direito] :
             {std::pair{rotas_, Direito::Rota}, std::pair{escolta_, Direito::Escolta},
              std::pair{comboio_, Direito::Comboio}}) {
            lista->pbAdiciona()->setEnabled(ligado && direitos[direito]);
            lista->pbRemove()->setEnabled(ligado && direitos[direito]);
        }
    }

    // A new rule has no routes yet; the list opens empty so that routes can be chosen.
    void reinicia(TfrmCadContingencia&) override { abreRotas(-999); }

private:
    // The list read again answers once, for the rows read: its close before the read would turn
    // the stretch tabs off for a moment (moving the operator off the one shown) and drop the
    // support points of a route the next rule uses too.
    void abreRotas(int cd) {
        // Forgetting the pair makes rotaAtual read the stretches again even when the rule reopened
        // has the same code and the same current route as before.
        lida_ = {};
        {
            // The flag goes back at the end of this block, also when abre throws. The block has to
            // close before the call to rotaAtual, which would otherwise return at once.
            const QScopedValueRollback relendo(relendo_, true);
            rotas_->abre(cd);
        }
        rotaAtual();
    }

    // Builds one stretch tab: the route's name on top, then the list, then the edits of its
    // counts. rotas_ must already be set.
    forms::SubCadastro* montaTrecho(const Trecho& t, const char* mais, const char* menos) {
        const QString aba = QStringLiteral("ts") + QLatin1String(t.nome);
        QWidget* conteudo = janela_->conteudoAba(aba);
        auto* rota = new QLineEdit(conteudo);
        rota->setObjectName(QStringLiteral("edtRota") + QLatin1String(t.nome));
        rota->setReadOnly(true);
        auto* linha = new QFormLayout;
        linha->addRow(QStringLiteral("Rota"), rota);
        // The tab's content must have a QVBoxLayout, because the result of the cast is used
        // directly.
        qobject_cast<QVBoxLayout*>(conteudo->layout())->addLayout(linha);
        // The tab widget knows the page and not the content inside it, so the parent is kept:
        // rotaAtual looks up the tab's index by it.
        nomesRota_.append({rota, conteudo->parentWidget()});
        forms::SubCadastro* lista = montaListaRegra(*janela_, descricaoTrecho(t), conteudo);
        lista->pbAdiciona()->setObjectName(QLatin1String(mais));
        lista->pbRemove()->setObjectName(QLatin1String(menos));
        data::DataSet* q = lista->dados();
        // "Parâmetros": the counts of the current stretch.
        auto* parametros = new QFormLayout;
        for (const Contagem& c : t.contagens) {
            auto* e = new controls::DBEdit(lista->painel());
            // The list's name at the end keeps the two tabs apart, as both have vlQtdeMinVeic:
            // here it gives "edtvlQtdeMinVeicEscolta" and "edtvlQtdeMinVeicComboio".
            e->setObjectName(QStringLiteral("edt") + QLatin1String(c.campo) +
                             QLatin1String(t.nome));
            e->setDataSource(q, QLatin1String(c.campo));
            parametros->addRow(QString::fromUtf8(c.titulo), e);
        }
        if (t.armada) {
            auto* ck = new controls::DBCheckBox(lista->painel());
            ck->setObjectName(QStringLiteral("ckArmada"));
            ck->setText(QStringLiteral("Agente armado"));
            ck->setDataSource(q, QStringLiteral("flArmada"));
            ck->setValueChecked(QStringLiteral("1"));
            ck->setValueUnchecked(QStringLiteral("0"));
            parametros->addRow(QString(), ck);
            // A new row starts at 0, the unticked value, so a box that is left alone is stored as
            // 0 and not as null.
            QObject::connect(q, &data::DataSet::newRecord, lista,
                             [q] { q->fieldByName(QStringLiteral("flArmada")).setValue(0); });
        }
        lista->corpo()->addLayout(parametros);
        new PostaAoSair(lista);
        // A new stretch belongs to the current route.
        lista->antesDePostar = [rotas = rotas_, lista, anterior = lista->antesDePostar] {
            // The hook that montaListaRegra left on the list was captured before being replaced.
            // It runs first, and without this call its work would be lost.
            anterior();
            data::DataSet& d = *lista->dados();
            // An edited stretch keeps the route it was read with; a row being inserted takes the
            // current one.
            if (d.state() == data::DataSetState::Insert)
                d.fieldByName(kRota).setValue(rotaCorrente(*rotas));
        };
        return lista;
    }

    // The route list moved or changed: the stretches of the route now current, its points, the
    // route's name on both tabs and whether the tabs open.
    void rotaAtual() {
        if (relendo_)
            return;
        const QVariant rota = rotaCorrente(*rotas_);
        const int regra = janela_->regraAtual();
        // Route and rule are compared together, since two rules can use the same route and still
        // have different stretches.
        const std::pair<QVariant, int> agora{rota, regra};
        // A signal that leaves both unchanged, such as the post of an edited row, skips the
        // reading but still refreshes the name and the tabs below.
        if (!(agora == lida_)) {
            lida_ = agora;
            for (forms::SubCadastro* lista : {escolta_, comboio_}) {
                // Stretches are read for a route of a rule that has a code; with either missing,
                // both lists are emptied instead.
                if (!rota.isNull() && regra > 0) {
                    lista->abre(db::Params{{QStringLiteral("REGRA"), regra},
                                           {QStringLiteral("ROTA"), rota}});
                } else {
                    // Pending changes are dropped before the close, as there is no route and rule
                    // pair left for them to belong to.
                    lista->dados()->cancelUpdates();
                    lista->dados()->close();
                }
                // The points depend on the route alone. Going from rule 10 to rule 11 with route 7
                // current in both reads the stretches again and keeps the lookups.
                if (rota == pontosDe_)
                    continue;
                for (const forms::ListaEscolha& e : lista->descricao().escolhas) {
                    if (rota.isNull())
                        lista->escolha(e.nome)->close();
                    else
                        lista->abreEscolha(e.nome, db::Params{{QStringLiteral("ROTA"), rota}});
                }
            }
            // Set after the loop, because both lists have to be compared with the former route.
            // Set inside it, the second list would keep the old points.
            pontosDe_ = rota;
        }
        const QString nome =
            rota.isNull() ? QString()
                          : rotas_->dados()->fieldByName(QStringLiteral("dsRota")).asString();
        const bool temRotas = rotas_->dados()->isActive() && rotas_->dados()->rowCount() > 0;
        for (const auto& [campo, pagina] : nomesRota_) {
            // Text and tab state are touched when they differ, so scrolling through the routes
            // does not set the same values again and again.
            if (campo->text() != nome)
                campo->setText(nome);
            const int i = janela_->pg->indexOf(pagina);
            if (janela_->pg->isTabEnabled(i) != temRotas)
                janela_->pg->setTabEnabled(i, temRotas);
        }
    }

    // Reads the codes by row and column without moving the cursor. A move would raise afterScroll
    // and make rotaAtual read the stretches of every route passed.
    QStringList codigosDaLista() const {
        QStringList codigos;
        const data::DataSet& q = *rotas_->dados();
        if (!q.isActive())
            return codigos;
        const int coluna = q.fieldByName(kRota).index();
        for (int r = 0; r < q.rowCount(); ++r)
            codigos << q.valueAt(r, coluna).toString();
        return codigos;
    }

    // The chosen routes missing from the list are added; the routes not chosen are removed.
    void escolheRotas() {
        if (janela_->CdCliente < 0) {
            janela_->Mensagem(QStringLiteral("Código do Cliente é inválido."), 0);
            return;
        }
        try {
            auto dialogo = std::make_unique<TfrmGRSelRotasCli>(janela_);
            // The dialog gets the present codes as text, such as "3,7,12". The routes and the
            // client are set before Inicializa is called.
            dialogo->RotasAtuais = codigosDaLista().join(QLatin1Char(','));
            dialogo->CdCliente = janela_->CdCliente;
            dialogo->Inicializa();
            ui::ModalRunner::current().run(*dialogo);
            if (!dialogo->Confirmou)
                return;
            data::DataSet& q = *rotas_->dados();
            QSet<int> escolhidas;
            // With 3 and 7 in the list and 7 and 12 chosen, 7 is skipped, 12 is added here and 3
            // is deleted by the loop below.
            for (const auto& [nome, codigo] : dialogo->RotasEscolhidas) {
                escolhidas.insert(codigo);
                // The list is read anew for each chosen route, so a code added a moment ago counts
                // as present and a repeated choice adds no second row.
                if (codigosDaLista().contains(QString::number(codigo)))
                    continue;
                rotas_->adiciona();
                // If adiciona did not start a new row there is nothing to fill, and the method
                // ends before the removals, leaving the existing routes in place.
                if (q.state() != data::DataSetState::Insert)
                    return;
                q.fieldByName(kRota).setValue(codigo);
                // The name normally comes from the join. A new row has not been read from the
                // database, so it is filled from the dialog for the grid and the tabs.
                q.fieldByName(QStringLiteral("dsRota")).setValue(nome);
                q.post();
            }
            // Goes from the last row to the first, because a deletion shifts the rows after it and
            // a forward walk would skip one. Record numbers start at 1.
            for (int r = q.rowCount(); r >= 1 && q.isActive(); --r) {
                q.setRecNo(r);
                if (!escolhidas.contains(int(q.fieldByName(kRota).asInteger())))
                    q.deleteRecord();
            }
        } catch (const std::exception& e) {
            // The half-filled row is cancelled so that it cannot be posted later. Routes posted
            // before the failure stay in the list.
            if (rotas_->dados()->state() == data::DataSetState::Insert)
                rotas_->dados()->cancel();
            janela_->Mensagem(QStringLiteral("Falha durante a tentativa de adição de rota\r\n") +
                                  QString::fromUtf8(e.what()),
                              2);
        }
    }

    // The receiver of the part's connections: they end with the part.
    QObject contexto_;
    TfrmCadContingencia* janela_ = nullptr;
    forms::SubCadastro* rotas_ = nullptr;
    forms::SubCadastro* escolta_ = nullptr;
    forms::SubCadastro* comboio_ = nullptr;
    std::pair<QVariant, int> lida_;  // the route and rule the stretches were read for
    QVariant pontosDe_;              // the route whose support points the lookups hold
    bool relendo_ = false;           // the route list is being read again
    // Each stretch tab's route name and its page.
    QList<std::pair<QLineEdit*, QWidget*>> nomesRota_;
};

}  // namespace

void registraRotasRegra() {
    // Later calls return at once, so the part and the save steps are not registered twice.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 15, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteRotas>();
                        }});
    // The three names are the ones the lists carry in nome; a list renamed there has to be renamed
    // here too.
    registraGravacaoLista(QStringLiteral("Rotas"), OrdemGravacao::Rotas);
    registraGravacaoLista(QStringLiteral("Escolta"), OrdemGravacao::Escolta);
    registraGravacaoLista(QStringLiteral("Comboio"), OrdemGravacao::Comboio);
}

}  // namespace kdv::contingency
