/*
 * Shows and edits which other customers are linked to the one open in the customer window, and
 * lists the history of those links. Loading a customer fills three data sets: the choices for the
 * combo box, the current links and the log. Adding or removing changes only the in-memory link set
 * and the list of pending entries, and marks the window as modified. The save then runs one stored
 * procedure per pending entry, and after it the links are read again from the database. Loading or
 * closing a customer discards whatever is still pending.
 */
#include "customers/VinculosPesquisa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "customers/AbaCliente.h"
#include "customers/UCadCli.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using data::DataSetState;

constexpr const char* kPagina = "Seguros/Pesquisa";

// monta has to run before the other methods, which use the data sets, the combo box and the
// buttons without testing them for null.
class AbaVinculosPesquisa : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        QWidget* pagina = j.aba(QString::fromUtf8(kPagina));
        auto* grupo = new QGroupBox(QStringLiteral("Clientes Vinculados"), pagina);
        grupo->setObjectName(QStringLiteral("gbClientesVinculados"));
        auto* lg = new QVBoxLayout(grupo);
        abas_ = new QTabWidget(grupo);
        abas_->setObjectName(QStringLiteral("pcVinculosPesquisa"));
        lg->addWidget(abas_);

        auto* vinc = new QWidget;
        auto* lv = new QVBoxLayout(vinc);
        lv->addWidget(new QLabel(
            QStringLiteral("Profissional deverá ser vinculado automaticamente ao cliente:")));
        auto* linha = new QHBoxLayout;
        cbCliente_ = new QComboBox(vinc);
        cbCliente_->setObjectName(QStringLiteral("cmbClienteVinculo"));
        cbCliente_->setMinimumWidth(320);
        pbAdiciona_ = new QPushButton(QStringLiteral("+"), vinc);
        pbAdiciona_->setObjectName(QStringLiteral("pbAdicionaVinculo"));
        pbRemove_ = new QPushButton(QStringLiteral("-"), vinc);
        pbRemove_->setObjectName(QStringLiteral("pbRemoveVinculo"));
        linha->addWidget(cbCliente_, 1);
        linha->addWidget(pbAdiciona_);
        linha->addWidget(pbRemove_);
        lv->addLayout(linha);

        escolha_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), grupo);
        vinculos_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), grupo);
        vinculos_->setObjectName(QStringLiteral("qVinculosPesquisa"));
        // The current links live in memory: nothing of this set is ever applied.
        vinculos_->setCachedUpdates(true);
        historico_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), grupo);
        historico_->setObjectName(QStringLiteral("qHistVinculosPesquisa"));

        auto* grade = new controls::DBGrid(vinc);
        grade->setObjectName(QStringLiteral("grVinculosPesquisa"));
        grade->setDataSet(vinculos_);
        grade->dataModel()->setColumns({{QStringLiteral("dsnome"), QStringLiteral("Cliente")},
                                        {QStringLiteral("nrcgccpf"), QStringLiteral("CNPJ/CPF")}});
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        lv->addWidget(grade);
        abas_->addTab(vinc, QStringLiteral("Clientes Vinculados"));

        auto* hist = new controls::DBGrid;
        hist->setObjectName(QStringLiteral("grHistVinculosPesquisa"));
        hist->setDataSet(historico_);
        hist->dataModel()->setColumns({{QStringLiteral("Vinculo"), QStringLiteral("Vínculo")},
                                       {QStringLiteral("DTINCL"), QStringLiteral("Data")},
                                       {QStringLiteral("Operacao"), QStringLiteral("Operação")},
                                       {QStringLiteral("dsnomeop"), QStringLiteral("Operador")}});
        hist->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        abas_->addTab(hist, QStringLiteral("Histórico"));

        // In a grid page the group takes a new row below the last one, across two columns: with
        // rowCount() 5 it goes to row index 5. In any other layout it is added at the end.
        if (auto* g = qobject_cast<QGridLayout*>(pagina->layout()))
            g->addWidget(grupo, g->rowCount(), 0, 1, 2);
        else if (pagina->layout())
            pagina->layout()->addWidget(grupo);
        grupo->setMinimumSize(600, 240);

        // With grupo as context object these connections end when the group is destroyed. Until
        // then the lambdas use this, so the tab object must live as long as the group.
        QObject::connect(pbAdiciona_, &QPushButton::clicked, grupo, [this] { adiciona(); });
        QObject::connect(pbRemove_, &QPushButton::clicked, grupo, [this] { remove(); });

        // The specific expiry time is typed only while its box is ticked.
        if (auto* ck =
                qobject_cast<QCheckBox*>(j.controle(QStringLiteral("flUtilizaHrEspecVencPesq"))))
            QObject::connect(ck, &QCheckBox::toggled, grupo, [this] { horaVencimento(); });
        // The combo box is still empty and no link set is open, so both buttons start disabled.
        atualizaBotoes();
    }

    // A code of 0 or less means no customer and empties the tab. The time field is adjusted in
    // both cases, because toggled is emitted only when the box changes, which need not happen on a
    // load.
    void clienteCarregado(TfrmCadCliente& j, int cdCli) override {
        if (cdCli > 0)
            carrega(cdCli);
        else
            fecha(j);
        horaVencimento();
    }
    void novoCliente(TfrmCadCliente& j) override { fecha(j); }
    void fechaListas(TfrmCadCliente& j) override { fecha(j); }
    void direitosAplicados(TfrmCadCliente&) override { atualizaBotoes(); }

    // Acts only at its own step of the save, and only when modificado has raised the window's
    // flag.
    void grava(PassoGravacao passo, TfrmCadCliente& j, db::Connection& banco) override {
        if (passo != PassoGravacao::VinculosPesquisa || !j.VinculosPesquisaAlterados)
            return;
        // Inside the save's transaction: a failing call rolls the whole save back and the
        // changes stay pending.
        for (const VinculoPendente& v : pendentes_) {
            // The handlers queue only 0 to 1 (insert) and 1 to 0 (delete); an equal pair would
            // mean nothing to write.
            if (v.vinculoAnterior == v.vinculoModificado)
                continue;
            banco.execute(v.vinculoModificado == 1
                              ? QStringLiteral("exec TABSPVinculoPesquisaInsere @CDOP = :CDOP, "
                                               "@CDCLI = :CDCLI, @CDVINC = :CDVINC")
                              : QStringLiteral("exec TABSPVinculoPesquisaDeleta @CDOP = :CDOP, "
                                               "@CDCLI = :CDCLI, @CDVINC = :CDVINC"),
                          db::Params{{QStringLiteral("CDOP"), j.CodOperador},
                                     {QStringLiteral("CDCLI"), j.codigoAtual()},
                                     {QStringLiteral("CDVINC"), v.cdcli}});
        }
        // Also set when the list is empty, as after an add that was removed again: the window's
        // flag is still up then, and the reload in gravado lowers it.
        escritos_ = true;
    }

    void gravado(TfrmCadCliente& j) override {
        if (!escritos_)
            return;
        escritos_ = false;
        // The reload gives new links vinculoAnterior 1 and empties pendentes_; without it the next
        // save would run the same procedures again.
        carrega(j.codigoAtual());
    }

    // pendentes_ and the window's flag are kept, so the next save attempts the same changes again.
    void naoGravado(TfrmCadCliente&) override { escritos_ = false; }

private:
    void carrega(int cdCli) {
        const db::Params p{{QStringLiteral("CLI"), cdCli}};
        // Customers without a link survive the outer join with a NULL CDVINC, so flVinculado is 0
        // and they sort ahead of the linked ones. Linked customers remain in the choice, which is
        // why adiciona tests for duplicates.
        kdv::SelectSQL(
            *escolha_,
            QStringLiteral(
                "SELECT C.cdcli, P.nrcgccpf, P.dsnome, C.cdOpGerConta, CASE WHEN V.CDVINC IS NULL "
                "THEN 0 ELSE 1 END AS flVinculado FROM CLIENTE C (NOLOCK) JOIN CADASTROPFJ P "
                "(NOLOCK) ON P.cdpfj = C.cdcli LEFT OUTER JOIN CLIVINCULOPESQUISA V (NOLOCK) ON "
                "V.CDCLI = :CLI AND V.CDVINC = C.cdcli WHERE C.flsituacao = 1 ORDER BY "
                "flVinculado, P.dsnome"),
            p);
        // The constant 1 marks these rows as stored in the database; remove copies it into the
        // pending entry. Links to customers whose flsituacao is not 1 are not listed.
        kdv::SelectSQL(
            *vinculos_,
            QStringLiteral("SELECT C.cdcli, P.nrcgccpf, P.dsnome, C.cdOpGerConta, 1 AS "
                           "vinculoAnterior FROM CLIVINCULOPESQUISA V (NOLOCK) JOIN CLIENTE C "
                           "(NOLOCK) ON C.cdcli = V.CDVINC JOIN CADASTROPFJ P (NOLOCK) ON P.cdpfj "
                           "= C.cdcli WHERE V.CDCLI = :CLI AND C.flsituacao = 1 ORDER BY "
                           "P.dsnome"),
            p);
        // Any operation other than 'I' is shown as an exclusion. The outer joins keep log rows
        // whose customer or operator has no record, and the log key orders entries with the same
        // date, newest first.
        kdv::SelectSQL(
            *historico_,
            QStringLiteral("SELECT P.dsnome AS Vinculo, L.DTINCL, CASE L.FLOPERACAO WHEN 'I' THEN "
                           "'INSERÇÃO' ELSE 'EXCLUSÃO' END AS Operacao, O.DSNOMEOP AS dsnomeop "
                           "FROM CLIVINCULOPESQUISALOG L (NOLOCK) LEFT OUTER JOIN CADASTROPFJ P "
                           "(NOLOCK) ON P.cdpfj = L.CDVINC LEFT OUTER JOIN OP O (NOLOCK) ON O.CDOP "
                           "= L.CDOP WHERE L.CDCLI = :CLI ORDER BY L.DTINCL DESC, "
                           "L.CDCLIVINCULOPESQUISALOG DESC"),
            p);
        cbCliente_->clear();
        if (escolha_->isActive())
            for (int i = 0; i < escolha_->recordCount(); ++i)
                cbCliente_->addItem(escolha_->valueAt(i, indice(*escolha_, "dsnome")).toString(),
                                    escolha_->valueAt(i, indice(*escolha_, "cdcli")));
        // A combo box selects the first item added to it. Index -1 takes that back, so "+" does
        // nothing until the operator has chosen a customer.
        cbCliente_->setCurrentIndex(-1);
        pendentes_.clear();
        if (janela_)
            janela_->VinculosPesquisaAlterados = false;
        atualizaBotoes();
    }

    void fecha(TfrmCadCliente& j) {
        escolha_->close();
        vinculos_->close();
        historico_->close();
        cbCliente_->clear();
        pendentes_.clear();
        j.VinculosPesquisaAlterados = false;
        atualizaBotoes();
    }

    // Finds a column by name, ignoring case, because valueAt takes a position. Returns -1 when the
    // set has no such field.
    static int indice(const DataSet& ds, const char* campo) {
        const QStringList nomes = ds.fieldNames();
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes.at(i).compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool editavel() const { return janela_ && janela_->podeEditar() && janela_->codigoAtual() > 0; }

    void atualizaBotoes() {
        // A filled list is enough to enable "+"; whether a customer is actually chosen is checked
        // in adiciona.
        pbAdiciona_->setEnabled(editavel() && cbCliente_->count() > 0);
        pbRemove_->setEnabled(editavel() && vinculos_->isActive() && !vinculos_->isEmpty());
    }

    void horaVencimento() {
        if (!janela_)
            return;
        auto* ck =
            qobject_cast<QCheckBox*>(janela_->controle(QStringLiteral("flUtilizaHrEspecVencPesq")));
        if (QWidget* hora = janela_->controle(QStringLiteral("hrEspecVencPesq")); ck && hora)
            hora->setEnabled(ck->isChecked());
    }

    // The stored state tells the two kinds of entry apart: anterior 1 finds the pending removal of
    // a stored link, 0 finds a link added but not saved. Returns -1 if there is none.
    int pendente(int cdcli, int anterior) const {
        for (int i = 0; i < pendentes_.size(); ++i)
            if (pendentes_.at(i).cdcli == cdcli && pendentes_.at(i).vinculoAnterior == anterior)
                return i;
        return -1;
    }

    void adiciona() {
        const int linha = cbCliente_->currentIndex();
        // locate also moves escolha_ to the chosen customer, and the fields copied below are read
        // from that row.
        if (linha < 0 || !vinculos_->isActive() ||
            !escolha_->locate({QStringLiteral("cdcli")}, {cbCliente_->itemData(linha)}))
            return;
        const int cd = escolha_->fieldByName(QStringLiteral("cdcli")).asInteger();
        if (vinculos_->locate({QStringLiteral("cdcli")}, {cd})) {
            ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Aviso"),
                            QStringLiteral("Já existe um vínculo para este cliente."));
            return;
        }
        // A removal of a stored link undone: the link stays as stored (a later removal is
        // written again).
        const int removido = pendente(cd, 1);
        vinculos_->append();
        for (const char* campo : {"cdcli", "nrcgccpf", "dsnome", "cdOpGerConta"})
            vinculos_->fieldByName(QLatin1String(campo))
                .setValue(escolha_->fieldByName(QLatin1String(campo)).value());
        // The row must remember whether the database has the link. With 0 on a stored link, a
        // later removal would be queued as 0 to 0, and grava would skip it.
        vinculos_->fieldByName(QStringLiteral("vinculoAnterior")).setValue(removido >= 0 ? 1 : 0);
        vinculos_->post();
        if (removido >= 0)
            pendentes_.removeAt(removido);
        else
            pendentes_.append({cd, 0, 1});
        modificado();
    }

    void remove() {
        if (!vinculos_->isActive() || vinculos_->isEmpty())
            return;
        // Code and stored state are read before deleteRecord, since afterwards this row is no
        // longer the current one.
        const int cd = vinculos_->fieldByName(QStringLiteral("cdcli")).asInteger();
        // A link added and removed before saving leaves nothing to write: for customer 7 the entry
        // {7, 0, 1} is dropped. If the link was stored there is no such entry, and {7, 1, 0} is
        // queued.
        const int incluido = pendente(cd, 0);
        if (incluido >= 0)
            pendentes_.removeAt(incluido);
        else
            pendentes_.append(
                {cd, int(vinculos_->fieldByName(QStringLiteral("vinculoAnterior")).asInteger()),
                 0});
        vinculos_->deleteRecord();
        modificado();
    }

    void modificado() {
        DataSet& cli = *janela_->QueryCli;
        // Only a set that is being browsed is switched to edit; one already in another state is
        // left as it is.
        if (cli.isActive() && cli.state() == DataSetState::Browse)
            cli.edit();
        janela_->Modificado = true;
        janela_->VinculosPesquisaAlterados = true;
        atualizaBotoes();
    }

    TfrmCadCliente* janela_ = nullptr;
    QTabWidget* abas_ = nullptr;
    QComboBox* cbCliente_ = nullptr;
    QPushButton* pbAdiciona_ = nullptr;
    QPushButton* pbRemove_ = nullptr;
    DataSet* escolha_ = nullptr;
    DataSet* vinculos_ = nullptr;
    DataSet* historico_ = nullptr;
    // Opposite changes cancel each other, so a customer has at most one entry.
    QList<VinculoPendente> pendentes_;
    // True between a grava that ran its step and the gravado or naoGravado that follows.
    bool escritos_ = false;
};

}  // namespace

void registraVinculosPesquisa() {
    // The factory makes a new object on each call, so pending links are not shared between the
    // objects.
    registraAba({80, [] { return std::make_unique<AbaVinculosPesquisa>(); }});
}

}  // namespace kdv::customers
