// The speed limits of a rule per vehicle type, with their history. A limit is never deleted:
// its removal deactivates the row. Every inclusion, change and removal written by the rule's
// save leaves a history row. The same table holds the limits of other owners, whose rows carry
// no rule.

#include "contingency/VelocidadesRegra.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "contingency/ListasSubRegra.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/forms/VelocidadesTipoVeic.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

// Works in tenths with whole numbers: speed times 11 is the speed plus 10% counted in tenths, so
// no floating-point rounding shows. 85 gives 935, written as "93,5"; 80 gives 880, written as "88"
// without a decimal. Null or blank input gives an empty text, while a speed of 0 gives "0".
QString ToleranciaPadrao(const QVariant& velocidade) {
    if (velocidade.isNull() || velocidade.toString().trimmed().isEmpty())
        return {};
    const qlonglong dez = velocidade.toLongLong() * 11;
    QString texto = QString::number(std::abs(dez) / 10);
    if (dez % 10 != 0)
        texto += QLatin1Char(',') + QString::number(std::abs(dez % 10));
    // The sign is added last because both parts were taken as absolute values. -5 gives -55, whose
    // parts are 5 and 5, and so "-5,5"; without this the sign of a value between -1 and 0 would be
    // lost.
    return dez < 0 ? QLatin1Char('-') + texto : texto;
}

namespace {

const QString kTipo = QStringLiteral("CDTPVEIC");
// Names a column in two places: the limit in each row of the list, and the default speed of the
// rule itself in QueryPri.
const QString kVelocidade = QStringLiteral("VLVELOCEXCESSO");
const QString kChave = QStringLiteral("CDCONTROLEVELTIPOVEIC");
// Not a stored column of the limit: the select supplies it from the :OP parameter so that the
// history rows have an operator to write.
const QString kOperador = QStringLiteral("CDOP");

// Describes the list to the generic sub-list code: how to read it, the three write batches and the
// lookup of vehicle types. The FLACAO numbers written here, 0 for an inclusion, 1 for a change and
// 2 for a removal, must match the CASE in CarregaHistoricoVelocidade.
forms::DescricaoSubCadastro descricaoVelocidades() {
    forms::DescricaoSubCadastro d;
    d.nome = QStringLiteral("Velocidades");
    d.select = QStringLiteral(
        "SELECT CDCONTROLEVELTIPOVEIC, CDOPERACAO, cdgerriscocli, CDTPVEIC, VLVELOCEXCESSO, "
        "CAST(:OP AS INT) AS CDOP FROM ControleVelTipoVeic (NOLOCK) WHERE cdgerriscocli = :PAI "
        "AND FLATIVO = 1");
    // Each write carries its history row in the same batch: an inclusion keyed by the row the
    // database has just generated, a change with both speeds, a removal with the speed it had
    // and the operator it was read with.
    const QString historico = QStringLiteral(
        "; INSERT INTO HISTCONTROLEVELTIPOVEIC (CDCONTROLEVELTIPOVEIC, CDOP, FLACAO, DTACAO, "
        "VLVELNOVA, VLVELANTERIOR) VALUES ");
    // SCOPE_IDENTITY() returns the key generated in the same scope, so the history insert must
    // stay in this batch and directly after the limit's insert. A new row has no earlier speed,
    // hence the NULL.
    d.insert = QStringLiteral(
                   "INSERT INTO ControleVelTipoVeic (cdgerriscocli, CDTPVEIC, VLVELOCEXCESSO, "
                   "FLATIVO) VALUES (:cdgerriscocli, :CDTPVEIC, :VLVELOCEXCESSO, 1)") +
               historico +
               QStringLiteral("(SCOPE_IDENTITY(), :CDOP, 0, GETDATE(), :VLVELOCEXCESSO, NULL)");
    // The :OLD_ values are those the row was read with. Changing a limit from 80 to 90 writes 90
    // as VLVELNOVA and 80 as VLVELANTERIOR.
    d.update = QStringLiteral(
                   "UPDATE ControleVelTipoVeic SET VLVELOCEXCESSO = :VLVELOCEXCESSO WHERE "
                   "cdgerriscocli = :OLD_cdgerriscocli AND CDCONTROLEVELTIPOVEIC = "
                   ":OLD_CDCONTROLEVELTIPOVEIC") +
               historico +
               QStringLiteral(
                   "(:OLD_CDCONTROLEVELTIPOVEIC, :CDOP, 1, GETDATE(), "
                   ":VLVELOCEXCESSO, :OLD_VLVELOCEXCESSO)");
    // With FLATIVO at 0 the row drops out of the select above, but it stays in the table, so its
    // history rows can still be joined to it.
    d.exclusao = QStringLiteral(
                     "UPDATE ControleVelTipoVeic SET FLATIVO = 0 WHERE cdgerriscocli = "
                     ":OLD_cdgerriscocli AND CDCONTROLEVELTIPOVEIC = :OLD_CDCONTROLEVELTIPOVEIC") +
                 historico +
                 QStringLiteral(
                     "(:OLD_CDCONTROLEVELTIPOVEIC, :OLD_CDOP, 2, GETDATE(), NULL, "
                     ":OLD_VLVELOCEXCESSO)");
    d.chavePai = QStringLiteral("cdgerriscocli");
    d.chave = kChave;
    d.colunas = forms::colunasVelocidadesTipoVeic();
    d.escolhas = {{QStringLiteral("TipoVeic"),
                   QStringLiteral(" SELECT\tcdTpVeic ,dsTpVeic  FROM  TipoVeic (NOLOCK) "),
                   QStringLiteral("cdTpVeic"), QStringLiteral("dsTpVeic")}};
    return d;
}

// The part of the rule window that shows the limits and their history. It keeps usados_ in step
// with the rows of the list, so a vehicle type can be refused without asking the database.
class ParteVelocidades : public ParteListaRegra {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        QWidget* pagina = janela.findChild<QWidget*>(QStringLiteral("tsExcessoVelocidade"));
        lista_ = montaListaRegra(janela, descricaoVelocidades(), pagina);
        lista_->pbAdiciona()->setObjectName(QStringLiteral("btnAdicionarExcessoVeloc"));
        lista_->pbRemove()->setObjectName(QStringLiteral("btnExcluirExcessoVeloc"));
        // The list's own removal handler is disconnected because the type must leave usados_
        // before the row goes. btnExcluirExcessoVelocClick does that and then calls the list's
        // removal itself; with both handlers connected, one click would remove twice.
        QObject::disconnect(lista_->pbRemove(), &QPushButton::clicked, lista_, nullptr);
        QObject::connect(lista_->pbRemove(), &QPushButton::clicked, &contexto_,
                         [this] { btnExcluirExcessoVelocClick(); });
        salvar_ = new QPushButton(QStringLiteral("Salvar"), lista_->painel());
        salvar_->setObjectName(QStringLiteral("btnSalvarExcessoVeloc"));
        // In a dialog a push button is auto-default, so Enter in a field could otherwise press it.
        salvar_->setAutoDefault(false);
        lista_->corpo()->addWidget(salvar_);
        QObject::connect(salvar_, &QPushButton::clicked, &contexto_,
                         [this] { btnSalvarExcessoVelocClick(); });
        // Lets escolheTipo judge a value before the list takes it; false refuses the value.
        lista_->aceita = [this](const QString& campo, const QVariant& valor) {
            return escolheTipo(campo, valor);
        };

        // "Tolerância" beside "Velocidade padrão".
        if (QWidget* padrao = janela.controle(kVelocidade)) {
            tolerancia_ = new QLineEdit(padrao->parentWidget());
            tolerancia_->setObjectName(QStringLiteral("edtToleranciaPadrao"));
            tolerancia_->setReadOnly(true);
            padrao->parentWidget()->layout()->addWidget(
                new QLabel(QStringLiteral("Tolerância"), padrao->parentWidget()));
            padrao->parentWidget()->layout()->addWidget(tolerancia_);
        }
        // A signal without a field is treated as a change of the whole record and also recomputes
        // the tolerance; a signal for another field is ignored.
        QObject::connect(
            janela.QueryPri, &data::DataSet::dataChanged, &contexto_, [this](data::Field* campo) {
                if (!campo || campo->fieldName().compare(kVelocidade, Qt::CaseInsensitive) == 0)
                    mostraToleranciaPadrao();
            });

        // "Histórico": the history of the current row's vehicle type.
        QWidget* historico = janela.findChild<QWidget*>(QStringLiteral("tsHistorico"));
        // Belongs to the history tab and stays closed until that tab is selected, so browsing
        // rules doesn't cost a history query.
        qryHistorico_ =
            new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), historico);
        qryHistorico_->setObjectName(QStringLiteral("qryHistoricoVelocidade"));
        auto* grade = new controls::DBGrid(historico);
        grade->setObjectName(QStringLiteral("grdHistoricoVelocidade"));
        grade->setDataSet(qryHistorico_);
        grade->setEditable(false);
        grade->dataModel()->setColumns(
            {{.fieldName = QStringLiteral("DSACAO"), .title = QStringLiteral("Operação Efetuada")},
             {.fieldName = QStringLiteral("DTACAO"), .title = QStringLiteral("Data")},
             {.fieldName = QStringLiteral("DSNOMEOP"), .title = QStringLiteral("Operador")},
             {.fieldName = QStringLiteral("VLVELNOVA"), .title = QStringLiteral("Vel. Nova")},
             {.fieldName = QStringLiteral("VLVELANTERIOR"),
              .title = QStringLiteral("Vel. Anterior")}});
        historico->layout()->addWidget(grade);
        // The history is read again on every switch to the tab, because the current row, and with
        // it the vehicle type, may have changed in the meantime.
        QObject::connect(janela.pgVelocidade, &QTabWidget::currentChanged, &contexto_,
                         [this, historico](int) {
                             if (janela_->pgVelocidade->currentWidget() == historico)
                                 CarregaHistoricoVelocidade();
                         });
    }

    void carrega(TfrmCadContingencia&, int cd) override { CarregaExcessoVelocidade(cd); }

    // Each button needs both the window's enabled state and its own right, so a user may, for
    // example, be able to add limits but not remove them.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        lista_->pbAdiciona()->setEnabled(ligado && direitos[Direito::IncluirVelocidade]);
        lista_->pbRemove()->setEnabled(ligado && direitos[Direito::ExcluirVelocidade]);
        salvar_->setEnabled(ligado && direitos[Direito::SalvarVelocidade]);
    }

    void reinicia(TfrmCadContingencia&) override { CarregaExcessoVelocidade(-999); }

private:
    // Loads the limits of one rule. A number of zero or less is replaced by -999, so 0 and -999
    // give the same query while 12 is passed as it is. The order matters: usados_ and the
    // tolerance are derived from what is open by then.
    void CarregaExcessoVelocidade(int cd) {
        // Closed first so that the history of the previous rule doesn't stay in the grid.
        qryHistorico_->close();
        // The vehicle types change seldom: read once per window.
        if (!lista_->escolha(QStringLiteral("TipoVeic"))->isActive())
            lista_->abreEscolhas();
        lista_->abre(db::Params{{QStringLiteral("PAI"), cd > 0 ? cd : -999},
                                {QStringLiteral("OP"), CodigoUsuario()}});
        AtualizaTiposVeicUsados();
        mostraToleranciaPadrao();
    }

    // Rebuilds usados_ from the rows, reading them by index rather than by moving through the
    // list. Rows without a type are skipped, and a closed list leaves usados_ empty.
    void AtualizaTiposVeicUsados() {
        usados_.clear();
        const data::DataSet& q = *lista_->dados();
        if (!q.isActive())
            return;
        const int coluna = q.fieldByName(kTipo).index();
        for (int r = 0; r < q.rowCount(); ++r)
            if (const QVariant v = q.valueAt(r, coluna); !v.isNull())
                usados_ << v.toInt();
    }

    // A type another row has is refused, and every unwritten change of the list goes with it.
    bool escolheTipo(const QString& campo, const QVariant& valor) {
        if (campo.compare(kTipo, Qt::CaseInsensitive) != 0)
            return true;
        data::DataSet& q = *lista_->dados();
        const QVariant atual = q.fieldByName(kTipo).value();
        // Choosing the type the row already has is accepted early; otherwise the row would be
        // refused because of its own entry in usados_.
        if (!valor.isNull() && !atual.isNull() && valor.toInt() == atual.toInt())
            return true;
        if (!valor.isNull() && usados_.contains(valor.toInt())) {
            janela_->Mensagem(QStringLiteral("Registro já está no grid."), 1);
            // The discarded changes may include types already noted in usados_, so it is rebuilt
            // from the remaining rows straight after.
            q.cancelUpdates();
            AtualizaTiposVeicUsados();
            return false;
        }
        // The fields below can be set only while the row is being edited or inserted; a row just
        // being browsed is put into edit first.
        if (q.state() == data::DataSetState::Browse)
            q.edit();
        // A new row has no operator or rule from the select, and the insert batch needs both. A
        // change of speed alone doesn't pass here and keeps the operator the list was opened with.
        q.fieldByName(kOperador).setValue(CodigoUsuario());
        q.fieldByName(QStringLiteral("cdgerriscocli")).setValue(janela_->regraAtual());
        // Swaps the entry of this row: changing type 3 to 7 removes one 3 and adds one 7. Just one
        // occurrence is removed, so another row that also has 3 keeps its entry.
        if (!atual.isNull())
            usados_.removeOne(atual.toInt());
        if (!valor.isNull())
            usados_ << valor.toInt();
        return true;
    }

    // The type has to be read before the removal, since afterwards the current row may be a
    // different one.
    void btnExcluirExcessoVelocClick() {
        data::DataSet& q = *lista_->dados();
        if (q.isActive() && q.rowCount() > 0)
            if (const QVariant v = q.fieldByName(kTipo).value(); !v.isNull())
                usados_.removeOne(v.toInt());
        lista_->remove();
    }

    // Only warns: the list is written by the rule's save.
    void btnSalvarExcessoVelocClick() {
        if (janela_->regraAtual() <= 0) {
            janela_->Mensagem(QStringLiteral("Regra de Contigência inválido"), 1);
            return;
        }
        const data::DataSet& q = *lista_->dados();
        if (!q.isActive() || q.rowCount() == 0)
            return;
        // Looks at the current row alone and gives one message at a time, the missing type before
        // the missing speed.
        if (q.fieldByName(kTipo).isNull())
            janela_->Mensagem(QStringLiteral("Tipo de veículo não selecionado."), 1);
        else if (q.fieldByName(kVelocidade).isNull())
            janela_->Mensagem(QStringLiteral("Velocidade não informada."), 1);
    }

    void CarregaHistoricoVelocidade() {
        const data::DataSet& q = *lista_->dados();
        // Without a current row the type is null, and a comparison with NULL matches nothing in
        // SQL, so the history comes out empty.
        const QVariant tipo =
            q.isActive() && q.rowCount() > 0 ? q.fieldByName(kTipo).value() : QVariant();
        // There is no test of FLATIVO, so the history of removed limits of the same type is listed
        // too. The outer join keeps entries whose operator isn't found in OP, and the history key
        // settles the order of entries with the same time.
        SelectSQL(*qryHistorico_,
                  QStringLiteral(
                      "SELECT CASE H.FLACAO WHEN 0 THEN 'INCLUS?O' WHEN 1 THEN 'ALTERA??O' WHEN 2 "
                      "THEN 'EXCLUS?O' END AS DSACAO, H.VLVELNOVA, H.VLVELANTERIOR, H.DTACAO, "
                      "H.CDOP, O.DSNOMEOP FROM HISTCONTROLEVELTIPOVEIC H (NOLOCK) INNER JOIN "
                      "ControleVelTipoVeic C (NOLOCK) ON C.CDCONTROLEVELTIPOVEIC = "
                      "H.CDCONTROLEVELTIPOVEIC LEFT OUTER JOIN OP O (NOLOCK) ON O.CDOP = H.CDOP "
                      "WHERE C.cdgerriscocli = :CD AND C.CDTPVEIC = :TIPO ORDER BY H.DTACAO, "
                      "H.CDHISTCONTROLEVELTIPOVEIC"),
                  db::Params{{QStringLiteral("CD"), janela_->regraAtual()},
                             {QStringLiteral("TIPO"), tipo}});
    }

    void mostraToleranciaPadrao() {
        if (!tolerancia_)
            return;
        const data::DataSet& regra = *janela_->QueryPri;
        const QString texto = regra.isActive() && regra.rowCount() > 0
                                  ? ToleranciaPadrao(regra.fieldByName(kVelocidade).value())
                                  : QString();
        // Setting an unchanged text would still reset the cursor and selection of the field.
        if (tolerancia_->text() != texto)
            tolerancia_->setText(texto);
    }

    // Context of the connections: they end when it is destroyed with this part, so no lambda runs
    // with a dangling this.
    QObject contexto_;
    TfrmCadContingencia* janela_ = nullptr;
    forms::SubCadastro* lista_ = nullptr;
    QPushButton* salvar_ = nullptr;
    // Stays null when the window has no control for the default speed, which
    // mostraToleranciaPadrao checks.
    QLineEdit* tolerancia_ = nullptr;
    data::DataSet* qryHistorico_ = nullptr;
    // One entry per row that has a type, including rows not yet saved. It is a list and not a set,
    // so equal types in two rows count twice.
    QList<int> usados_;
};

}  // namespace

// The static flag makes repeated calls harmless; without it a second call would register the part
// and its write step again.
void registraVelocidadesRegra() {
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    // The factory makes a new part on each call, so the state of one window, such as usados_,
    // isn't shared with another.
    registraParteLista({.ordem = 45,
                        .momentos = Momento::Movimento | Momento::EscolhaRegra | Momento::Navegacao,
                        .fabrica = [] { return std::make_unique<ParteVelocidades>(); }});
    // Uses the same name as the list's description in descricaoVelocidades; OrdemGravacao gives
    // the place of this write within the rule's save.
    registraGravacaoLista(QStringLiteral("Velocidades"), OrdemGravacao::Velocidades);
}

}  // namespace kdv::contingency
