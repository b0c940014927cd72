// The command groups of tracking companies linked to the rule, on the page "Tecnologia": one
// group shown at a time with a navigator, the commands it requires loaded in the on-board unit
// and those it forbids, the removal of the rule's link to it and its "Exige embarcado" flag.
// Both changes are written at once, whatever becomes of the rule's own edit.

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "contingency/ListasPicker.h"
#include "contingency/TecnologiaRegra.h"
#include "contingency/UCadContingNew.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

namespace {

using controls::StringGrid;

// One dataset of linked groups is the state of the part: its current row is the group on show, and
// the two fields, the flag and the writes all take their group from it. The fields and the flag
// follow the dataset's scroll signal, but the two command grids come from a second query and are
// refilled by a call to CarregaComandosGrupo after a move.
class ParteGruposComando : public ParteListaRegra {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        // Both datasets get the window as parent; the part only holds plain pointers to them and
        // frees neither.
        qryGrupoMacrosCliente_ =
            new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
        qryGrupoMacrosCliente_->setObjectName(QStringLiteral("qryGrupoMacrosCliente"));
        comandos_ = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
        comandos_->setObjectName(QStringLiteral("qryComandosGrupo"));
        // With the window as context object, the connection ends when the window is destroyed.
        QObject::connect(qryGrupoMacrosCliente_, &data::DataSet::afterScroll, &janela,
                         [this] { qryGrupoMacrosClienteAfterScroll(); });

        // The page must already exist and have a layout when monta runs, because the finished box
        // is added to that layout.
        auto* pagina = janela.findChild<QWidget*>(QStringLiteral("tsTecnologia"));
        auto* caixa = new QGroupBox(
            QStringLiteral("Configuração de comandos permitidos por empresa de rastreamento"),
            pagina);
        caixa->setObjectName(QStringLiteral("gbGrupoComandos"));
        auto* v = new QVBoxLayout(caixa);
        auto* linha = new QHBoxLayout;
        // A width of 0 makes a field that takes the spare room of the row (stretch 1); a width
        // such as 70 is fixed and gets no stretch.
        const auto edit = [&](const char* legenda, const char* nome, int largura) {
            linha->addWidget(new QLabel(QString::fromUtf8(legenda), caixa));
            auto* e = new QLineEdit(caixa);
            e->setObjectName(QLatin1String(nome));
            e->setReadOnly(true);
            if (largura > 0)
                e->setFixedWidth(largura);
            linha->addWidget(e, largura > 0 ? 0 : 1);
            return e;
        };
        edtDsGrupo_ = edit("Descrição do grupo", "edtDsNomeGrCmdEmpRastr", 0);
        edtCdGrupo_ = edit("Cód grupo sistema", "edtCdGrupoCmdEmpRastr", 70);
        // mover points to one of the dataset's cursor methods, so the four buttons share
        // navegaGrupo. The click handler copies it, since the locals captured by reference are
        // gone by the time of a click.
        const auto navega = [&](const char* nome, const char* texto, const char* dica,
                                void (data::DataSet::*mover)()) {
            auto* b = new QPushButton(QLatin1String(texto), caixa);
            b->setObjectName(QLatin1String(nome));
            b->setToolTip(QString::fromUtf8(dica));
            b->setFixedWidth(32);
            linha->addWidget(b);
            forms::connectGuarded(b, &janela, [this, mover] { navegaGrupo(mover); });
        };
        navega("btnPrimeiroGrupo", "|<", "Primeiro grupo de comandos", &data::DataSet::first);
        navega("btnGrupoAnterior", "<", "Grupo de comandos anterior", &data::DataSet::prior);
        navega("btnProximoGrupo", ">", "Próximo grupo de comandos", &data::DataSet::next);
        navega("btnUltimoGrupo", ">|", "Último grupo de comandos", &data::DataSet::last);
        cbxExigeEmbarcado_ = new QCheckBox(QStringLiteral("Exige embarcado"), caixa);
        cbxExigeEmbarcado_->setObjectName(QStringLiteral("cbxExigeEmbarcado"));
        cbxExigeEmbarcado_->setEnabled(false);
        linha->addWidget(cbxExigeEmbarcado_);
        btnExclui_ = new QPushButton(QStringLiteral("Excluir vínculo"), caixa);
        btnExclui_->setObjectName(QStringLiteral("btnExcluiVinculoRegraGrupo"));
        btnExclui_->setToolTip(QStringLiteral(
            "Remove o vínculo da regra de contingência atual com o grupo selecionado."));
        btnExclui_->setEnabled(false);
        linha->addWidget(btnExclui_);
        v->addLayout(linha);

        auto* listas = new QHBoxLayout;
        const auto lista = [&](const char* titulo, const char* nome) {
            auto* box = new QVBoxLayout;
            box->addWidget(new QLabel(QString::fromUtf8(titulo), caixa));
            auto* g = new StringGrid(3, caixa);
            g->setObjectName(QLatin1String(nome));
            // Row 0 holds the titles; CarregaComandosGrupo builds its rows in this same column
            // order.
            g->setCell(0, 0, QStringLiteral("SEQ"));
            g->setCell(1, 0, QStringLiteral("COMANDO"));
            g->setCell(2, 0, QStringLiteral("EMPRESA TECNOLOGIA"));
            g->setColumnWidth(0, 40);
            g->setColumnWidth(1, 200);
            g->horizontalHeader()->setStretchLastSection(true);
            g->setEnabled(false);
            box->addWidget(g);
            listas->addLayout(box);
            return g;
        };
        sgDevem_ = lista("Comandos que DEVEM estar carregados", "sgCmdDevemCarregados");
        sgNaoDevem_ = lista("Comandos que NÃO DEVEM estar carregados", "sgCmdNaoDevemCarregados");
        v->addLayout(listas, 1);
        pagina->layout()->addWidget(caixa);

        forms::connectGuarded(btnExclui_, &janela, [this] { btnExcluiVinculoRegraGrupoClick(); });
        // The signal is clicked, which setChecked does not raise. Showing another group's flag
        // therefore does not write it back to the database.
        QObject::connect(cbxExigeEmbarcado_, &QCheckBox::clicked, &janela,
                         [this] { forms::guarded([this] { cbxExigeEmbarcadoClick(); }); });
        aoMostrar(pagina, [this] { tabTecnologiaRastrShow(); });
    }

    // The groups are read when the page is shown.
    void carrega(TfrmCadContingencia&, int) override {}

    // The right decides whether the button is visible, while the presence of a group decides
    // whether it is enabled. The window's on/off is ignored, so the button does not depend on the
    // rule being in edit.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool) override {
        btnExclui_->setVisible(direitos[Direito::GrupoComandos]);
    }

    void reinicia(TfrmCadContingencia&) override {}

private:
    // An empty or non-numeric text gives 0, which CarregaComandosGrupo takes as no customer.
    int cdCli() const { return janela_->edCdCli->text().trimmed().toInt(); }
    // A dataset not yet opened and one without rows both count as no group.
    bool temGrupo() const {
        return qryGrupoMacrosCliente_->isActive() && !qryGrupoMacrosCliente_->isEmpty();
    }
    // No group is a null variant, so callers can test it with isNull or convert it to 0 without
    // touching the dataset.
    QVariant grupoAtual() const {
        return temGrupo()
                   ? qryGrupoMacrosCliente_->fieldByName(QStringLiteral("cdGrupoCmdEmpRastr"))
                         .value()
                   : QVariant();
    }

    void tabTecnologiaRastrShow() {
        CarregaGruposComando();
        btnExclui_->setEnabled(temGrupo());
    }

    // Runs when the page is shown and again after each write, so that the screen shows what the
    // database holds. A successful read leaves the cursor on the first group; a caller that wants
    // to stay on another one has to locate it again.
    void CarregaGruposComando() {
        const QString cliente = janela_->edCdCli->text().trimmed();
        const QString regra = janela_->edtCdGerRiscoCli->text().trimmed();
        // The text tests come first and stop the condition, so the procedure is not called with a
        // 0 made from an empty customer or rule code.
        if (!cliente.isEmpty() && !regra.isEmpty() &&
            SelectSQL(*qryGrupoMacrosCliente_,
                      QStringLiteral("EXEC TabSPGrupoCMDGRVinculados :CDCLI, NULL, :CDGERRISCOCLI"),
                      db::Params{{QStringLiteral("CDCLI"), cliente.toInt()},
                                 {QStringLiteral("CDGERRISCOCLI"), regra.toInt()}})) {
            qryGrupoMacrosCliente_->first();
            // The direct call fills the fields whether or not first raises the scroll signal; a
            // second run only sets the same values again.
            qryGrupoMacrosClienteAfterScroll();
            CarregaComandosGrupo(cdCli());
        }
        sgDevem_->setEnabled(temGrupo());
        sgNaoDevem_->setEnabled(temGrupo());
    }

    // The customer code is only a gate here. The procedure receives the group under the cursor and
    // nothing else, so the cursor must be in place before the call.
    void CarregaComandosGrupo(int cliente) {
        if (cliente <= 0)
            return;
        if (!SelectSQL(*comandos_, QStringLiteral("EXEC TabSPListaEmpRastrCfgGrupoCMD :GRUPO"),
                       db::Params{{QStringLiteral("GRUPO"), grupoAtual()}}))
            return;
        QList<QStringList> devem, naoDevem;
        for (comandos_->first(); !comandos_->eof(); comandos_->next()) {
            // The type is trimmed because a padded "P " would match neither letter below.
            const QString tipo =
                comandos_->fieldByName(QStringLiteral("FLTPGRUPOCONFIGURADO")).asString().trimmed();
            const QStringList linha{
                comandos_->fieldByName(QStringLiteral("CDSEQCMD")).asString(),
                semBrancosADireita(comandos_->fieldByName(QStringLiteral("DSCMD")).asString()),
                semBrancosADireita(
                    comandos_->fieldByName(QStringLiteral("DSEMPRASTREA")).asString())};
            // P rows go to the commands that must be loaded and N rows to those that must not; a
            // row of another type is left out. Rows P, N, P give two lines in the first grid and
            // one in the second.
            if (tipo == QLatin1String("P"))
                devem.append(linha);
            else if (tipo == QLatin1String("N"))
                naoDevem.append(linha);
        }
        preencheLista(*sgDevem_, devem);
        preencheLista(*sgNaoDevem_, naoDevem);
    }

    // The move has to come before the command query, which binds the group under the cursor; in
    // the other order the grids would list the commands of the group just left.
    void navegaGrupo(void (data::DataSet::*mover)()) {
        if (!temGrupo())
            return;
        (qryGrupoMacrosCliente_->*mover)();
        CarregaComandosGrupo(janela_->CdCliente);
    }

    // Without a group both texts are emptied, and the check box goes off because the null code
    // converts to 0.
    void qryGrupoMacrosClienteAfterScroll() {
        const QVariant grupo = grupoAtual();
        edtCdGrupo_->setText(grupo.isNull() ? QString() : grupo.toString());
        edtDsGrupo_->setText(
            temGrupo() ? semBrancosADireita(qryGrupoMacrosCliente_
                                                ->fieldByName(QStringLiteral("dsNomeGrCmdEmpRastr"))
                                                .asString())
                             .toUpper()
                       : QString());
        if (!edtCdGrupo_->text().isEmpty())
            cbxExigeEmbarcado_->setChecked(
                qryGrupoMacrosCliente_->fieldByName(QStringLiteral("dsExigeMacroEmbViag"))
                    .asString() != QLatin1String("N?o"));
        cbxExigeEmbarcado_->setEnabled(grupo.toInt() > 0);
    }

    void btnExcluiVinculoRegraGrupoClick() {
        if (!temGrupo())
            return;
        const QString grupo = semBrancosADireita(
            qryGrupoMacrosCliente_->fieldByName(QStringLiteral("dsNomeGrCmdEmpRastr")).asString());
        // The two-argument arg fills both markers in one pass, so a rule name that itself contains
        // "%2" is not replaced by the group name.
        const QString texto = QStringLiteral(
                                  "Confirma a exclusão do vínculo da regra \"%1\" com o "
                                  "grupo de macros \"%2\"?")
                                  .arg(janela_->edtDsNomeRegra->text(), grupo);
        // An answer other than Yes leaves the link untouched.
        if (janela_->ConfirmaSimNao(texto, QStringLiteral("Confirmação")) != ui::MsgButton::Yes)
            return;
        // The flag text NULL asks the procedure to remove the link.
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        ExecuteSQL(q,
                   QStringLiteral("EXEC TabSPGerRiscoGrupoCMDInsereAltera :GRUPO, :CDCLI, :FLAG, "
                                  ":CDOP, :CDGERRISCOCLI"),
                   db::Params{{QStringLiteral("GRUPO"), grupoAtual()},
                              {QStringLiteral("CDCLI"), cdCli()},
                              {QStringLiteral("FLAG"), QStringLiteral("null")},
                              {QStringLiteral("CDOP"), CodigoUsuario()},
                              {QStringLiteral("CDGERRISCOCLI"),
                               janela_->edtCdGerRiscoCli->text().trimmed().toInt()}});
        // The button's state is set after the reread, so it goes off once the last linked group is
        // gone.
        CarregaGruposComando();
        btnExclui_->setEnabled(temGrupo());
    }

    // The click has already changed the box, so isChecked gives the new state, written as 1 or 0.
    // The group code is copied first because the reload moves the cursor.
    void cbxExigeEmbarcadoClick() {
        const QVariant grupo = grupoAtual();
        if (grupo.isNull())
            return;
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        ExecuteSQL(q,
                   QStringLiteral("UPDATE GERRISCOCLIEMPRAST SET FLEXIGEMACROEMBVIAG = :FL WHERE "
                                  "CDGRUPOCMDEMPRASTR = :GRUPO AND CDGERRISCOCLI = :CDGERRISCOCLI "
                                  "AND CDCLI = :CDCLI"),
                   db::Params{{QStringLiteral("FL"), cbxExigeEmbarcado_->isChecked() ? 1 : 0},
                              {QStringLiteral("GRUPO"), grupo},
                              {QStringLiteral("CDGERRISCOCLI"),
                               janela_->edtCdGerRiscoCli->text().trimmed().toInt()},
                              {QStringLiteral("CDCLI"), cdCli()}});
        // The reload goes back to the first group. With groups 5, 8 and 9 and a click on 8, the
        // cursor then stands on 5, so locate moves it to 8 and the commands are read again; after
        // a click on 5 no second read is needed.
        CarregaGruposComando();
        // Back on the group clicked, with its own commands listed.
        if (temGrupo() && grupoAtual() != grupo &&
            qryGrupoMacrosCliente_->locate({QStringLiteral("cdGrupoCmdEmpRastr")}, {grupo}))
            CarregaComandosGrupo(cdCli());
        controls::FocaControle(edtDsGrupo_);
    }

    // Set at the start of monta, before a handler that uses it is connected.
    TfrmCadContingencia* janela_ = nullptr;
    data::DataSet* qryGrupoMacrosCliente_ = nullptr;
    data::DataSet* comandos_ = nullptr;
    QLineEdit* edtDsGrupo_ = nullptr;
    QLineEdit* edtCdGrupo_ = nullptr;
    QCheckBox* cbxExigeEmbarcado_ = nullptr;
    QPushButton* btnExclui_ = nullptr;
    StringGrid* sgDevem_ = nullptr;
    StringGrid* sgNaoDevem_ = nullptr;
};

}  // namespace

// The empty set of moments keeps this part out of the runs on rule moves, choices and navigation,
// which fits a carrega that does nothing. The factory makes a new object at each call, so windows
// do not share a cursor.
void registraGruposComandoRegra() {
    registraParteLista({.ordem = 60, .momentos = {}, .fabrica = [] {
                            return std::make_unique<ParteGruposComando>();
                        }});
}

}  // namespace kdv::contingency
