/*
 * Builds the page (customer choice, request options, grid) and runs its two flows.
 * CarregaListaPesquisa() reads the record's rows into origem_, filters and completes them, and
 * refills lista_, which the grid shows directly and the combo box through a proxy sorted by name.
 * The button's flow checks the customer, the code, open requests and the owner, asks for
 * confirmation, takes a key and writes the request as one unit; on success it reloads the list
 * with the same customers. perfil_ supplies the SQL, column names and messages that depend on the
 * record's type, host_ the record's own data and the person's save.
 */
#include "registers/ResearchPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/data/StoredProcedure.h"
#include "registers/uFaturamento.h"

namespace kdv::registers {

namespace {

using data::ConnectionFamily;
using ui::MsgButton;

const QString kBanco = QStringLiteral("db");

// An empty caption in the profile's box falls back to the application's title.
MsgButton mostra(const CaixaPasso& caixa) {
    return ui::showMessage(caixa.icon,
                           caixa.caption.isEmpty() ? ui::applicationTitle() : caixa.caption,
                           caixa.text, caixa.buttons, caixa.padrao);
}

// A date the classic date type counts as set: after its zero, 30/12/1899.
bool depoisDataZero(const QDateTime& data) {
    // Strictly later: 30/12/1899 itself counts as empty, 31/12/1899 as set.
    return data.isValid() && data.date() > QDate(1899, 12, 30);
}

int operador() {
    return CodigoUsuario().toInt();
}

// The request and what follows it are one unit on the register's database: a transaction of
// its own, or the register's open one, which then ends as the register's own step ends it and
// starts again. Left without grava(), everything is rolled back.
class UnidadePesquisa {
public:
    // Whether a transaction is open is read before one is begun; read afterwards it would be true
    // in both cases, and the unit would end its own transaction as if it were the register's.
    explicit UnidadePesquisa(db::Connection& banco)
        : banco_(banco), daJanela_(banco.inTransaction()) {
        if (!daJanela_)
            banco_.beginTransaction();
    }
    ~UnidadePesquisa() {
        if (gravada_)
            return;
        // Reached when grava() was not called or threw. Nothing may leave a destructor, because an
        // exception thrown while another unwinds the stack ends the program.
        try {
            termina(false);
        } catch (const std::exception&) {
            // the failure that brought us here has been shown
        }
    }
    UnidadePesquisa(const UnidadePesquisa&) = delete;
    UnidadePesquisa& operator=(const UnidadePesquisa&) = delete;

    void grava() {
        termina(true);
        // Set only once the commit has returned, so a commit that throws still leads the
        // destructor to the rollback.
        gravada_ = true;
    }

private:
    void termina(bool grava) {
        // In the register's transaction, what the register had already written there is committed
        // or rolled back together with the request. In the unit's own, nothing is done when the
        // transaction is already gone.
        if (daJanela_) {
            forms::endTransaction(true, &banco_, grava);
        } else if (banco_.inTransaction()) {
            if (grava)
                banco_.commit();
            else
                banco_.rollback();
        }
    }

    // Held by reference: the connection must outlive the unit.
    db::Connection& banco_;
    // Fixed at construction: the transaction belonged to the register before the unit began, which
    // decides how termina() ends it.
    bool daJanela_;
    bool gravada_ = false;
};

}  // namespace

// The host is only stored here, not called, so a register may pass itself while it is still being
// built.
ResearchPage::ResearchPage(int tipo, ResearchHost* host, QWidget* parent)
    : QWidget(parent), perfil_(perfilPesquisa(tipo)), host_(host) {
    setObjectName(QStringLiteral("tbPesquisa"));
    lista_ = new ResearchListModel(this);
    origem_ = new data::DataSet(ConnectionFamily::Bde, kBanco, this);
    porNome_ = new QSortFilterProxyModel(this);
    // The proxy sorts the combo box's rows by name while the grid keeps the order of lista_, so an
    // index of the combo box is not a row number of lista_.
    porNome_->setSourceModel(lista_);
    porNome_->setSortCaseSensitivity(Qt::CaseInsensitive);
    porNome_->sort(ResearchListModel::Cliente);

    gbPesquisaAutomatica = new QGroupBox(QStringLiteral("Pesquisa Automática "), this);
    gbPesquisaAutomatica->setObjectName(QStringLiteral("gbPesquisaAutomatica"));
    cbCliente = new QComboBox(gbPesquisaAutomatica);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setModel(porNome_);
    cbCliente->setModelColumn(ResearchListModel::Cliente);
    cbCliente->setMinimumContentsLength(30);
    // No customer is chosen at first; clienteEscolhido() turns the -1 into null.
    cbCliente->setCurrentIndex(-1);
    auto* lbCliente = new QLabel(QStringLiteral("Cliente:"), gbPesquisaAutomatica);
    lbCliente->setBuddy(cbCliente);

    auto* gbPAS = new QGroupBox(QStringLiteral("PAS"), gbPesquisaAutomatica);
    gbPAS->setObjectName(QStringLiteral("rgPAS"));
    rbTarvello = new QRadioButton(QStringLiteral("Tarvello"), gbPAS);
    rbTarvello->setObjectName(QStringLiteral("rbTarvello"));
    rbWelkand = new QRadioButton(QStringLiteral("Welkand"), gbPAS);
    rbWelkand->setObjectName(QStringLiteral("rbWelkand"));
    rbTarvello->setChecked(true);
    auto* gbVia = new QGroupBox(QStringLiteral("Cadastro Via"), gbPesquisaAutomatica);
    gbVia->setObjectName(QStringLiteral("rgCadastroVia"));
    rbEmail = new QRadioButton(QStringLiteral("Email"), gbVia);
    rbEmail->setObjectName(QStringLiteral("rbEmail"));
    rbFax = new QRadioButton(QStringLiteral("Fax"), gbVia);
    rbFax->setObjectName(QStringLiteral("rbFax"));
    // Each group keeps one choice; "Cadastro Via" starts with none.
    for (auto [grupo, a, b] :
         {std::tuple{gbPAS, rbTarvello, rbWelkand}, std::tuple{gbVia, rbEmail, rbFax}}) {
        auto* botoes = new QButtonGroup(grupo);
        botoes->addButton(a);
        botoes->addButton(b);
        auto* linha = new QHBoxLayout(grupo);
        linha->addWidget(a);
        linha->addWidget(b);
    }

    pbPesquisaAutomatica =
        new QPushButton(QStringLiteral("Pesquisa Automática"), gbPesquisaAutomatica);
    pbPesquisaAutomatica->setObjectName(QStringLiteral("pbPesquisaAutomatica"));
    forms::connectGuarded(pbPesquisaAutomatica, this, [this] { pbPesquisaAutomaticaClick(); });

    auto* topo = new QHBoxLayout(gbPesquisaAutomatica);
    topo->addWidget(lbCliente);
    topo->addWidget(cbCliente, 1);
    topo->addWidget(gbPAS);
    topo->addWidget(gbVia);
    topo->addWidget(pbPesquisaAutomatica);

    grdPesquisa = new QTableView(this);
    grdPesquisa->setObjectName(QStringLiteral("grdPesquisa"));
    grdPesquisa->setModel(lista_);
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPesquisa->verticalHeader()->hide();
    QHeaderView* cabecalho = grdPesquisa->horizontalHeader();
    cabecalho->setSectionResizeMode(ResearchListModel::Cliente, QHeaderView::Stretch);
    for (int c = ResearchListModel::Vinculo; c < ResearchListModel::NumColunas; ++c)
        cabecalho->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbPesquisaAutomatica);
    layout->addWidget(grdPesquisa, 1);
}

QVariant ResearchPage::clienteEscolhido() const {
    const int linha = cbCliente->currentIndex();
    // The combo box asks the proxy, which passes the role on to the source row, so the code
    // belongs to the name shown whatever the sort order.
    return linha < 0 ? QVariant() : cbCliente->itemData(linha, ResearchListModel::kCodigoCliente);
}

void ResearchPage::LimpaCliente() {
    cbCliente->setCurrentIndex(-1);
}

void ResearchPage::escolheCliente(const QVariant& cdCli) {
    // findData() gives -1 for a code the list does not hold, which clears the choice just as a
    // null code does.
    cbCliente->setCurrentIndex(
        cdCli.isNull() ? -1 : cbCliente->findData(cdCli, ResearchListModel::kCodigoCliente));
}

// Each row read passes one filter, then gets its link, date and situation and, when approved, its
// expiry and code before it joins the list. With manterLista and customers 10 and 20 held, a row
// for 30 is skipped even if it has the contract, and no contract is looked up.
void ResearchPage::CarregaListaPesquisa(int codigo, bool manterLista) {
    // Collected before comeca() empties the list these codes come from.
    QSet<int> mantidos;
    if (manterLista)
        for (const LinhaPesquisa& l : lista_->linhas())
            mantidos.insert(l.cdCli);
    // The choice stays only on a customer the new list still holds.
    const QVariant escolhido = clienteEscolhido();
    // A grid on a page not shown paints nothing meanwhile; turning its updates off and on again
    // would only walk its children twice.
    const bool aVista = grdPesquisa->isVisible();
    if (aVista)
        grdPesquisa->setUpdatesEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    lista_->comeca();
    // Runs on every way out from here, the early return and exceptions included. termina() comes
    // first, because the choice and the selected row can only be set on the finished rows.
    const auto fim = qScopeGuard([&] {
        lista_->termina();
        escolheCliente(escolhido);
        if (lista_->rowCount() > 0)
            grdPesquisa->selectRow(0);
        if (aVista)
            grdPesquisa->setUpdatesEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    });

    data::DataSet& origem = *origem_;
    // A query that reports failure leaves the list empty: comeca() has already dropped the old
    // rows.
    if (!SelectSQL(origem, perfil_.sqlOrigem, {{QStringLiteral("codigo"), codigo}}))
        return;
    QDate hoje;  // asked of the clock for the first approved research only
    for (origem.first(); !origem.eof(); origem.next()) {
        const int cdCli = int(origem.fieldByName(QStringLiteral("CDCLI")).asInteger());
        const bool incluido = manterLista ? mantidos.contains(cdCli)
                                          : VerificaServicoContratado(cdCli, kProdutoPesquisa);
        if (!incluido)
            continue;
        LinhaPesquisa l;
        l.cdCli = cdCli;
        l.dsNome = origem.fieldByName(QStringLiteral("DSNOME")).asString();
        const data::Field& vinculo = origem.fieldByName(QStringLiteral("FLVINCULO"));
        if (!vinculo.isNull()) {
            l.flVinculo = vinculo.asString();
            // A link code missing from the profile keeps its value in flVinculo, with an empty
            // text in the grid.
            for (const auto& [codigoVinculo, texto] : perfil_.vinculos)
                if (codigoVinculo == vinculo.asString())
                    l.dsVinculo = texto;
        }
        const QDateTime dtPesquisa =
            origem.fieldByName(QStringLiteral("DTPESQUISA")).value().toDateTime();
        // A zero date stays invalid in the row: the grid shows a blank, and completaAprovada() is
        // not called for it.
        if (depoisDataZero(dtPesquisa))
            l.dtPesquisa = dtPesquisa;
        const data::Field& situacao = origem.fieldByName(QStringLiteral("FLSITUACAO"));
        const bool aprovada = !situacao.isNull() && situacao.asInteger() == kSitIndicado;
        if (!situacao.isNull()) {
            l.flSituacao = int(situacao.asInteger());
            l.dsSituacao = TextoSituacaoPesquisa(l.flSituacao.toInt());
        }
        // A licence that expires today still counts as valid; a missing date counts as expired.
        // Only the text changes, flSituacao stays approved. If completaAprovada() then finds the
        // research itself expired, its text replaces this one, suffix included.
        if (aprovada && perfil_.marcaCNHVencida) {
            const QDate cnh = host_->vencimentoCNH();
            if (!hoje.isValid())
                hoje = QDate::currentDate();
            if (!cnh.isValid() || cnh < hoje)
                l.dsSituacao += QStringLiteral(" (CNH VENCIDA)");
        }
        // The research code is looked up by this date, so an approved row without one gets neither
        // code nor expiry.
        if (aprovada && l.dtPesquisa.isValid())
            completaAprovada(l, codigo);
        l.flContrato = 1;
        lista_->acrescenta(l);
    }
}

// An approved research: its expiry (past it, the row reads expired) and the research code of
// the concluded request of the customer's research group at the research date.
void ResearchPage::completaAprovada(LinhaPesquisa& l, int codigo) const {
    data::StoredProcedure sp(ConnectionFamily::Bde, kBanco);
    sp.setProcedureName(perfil_.procedimentoExpiracao);
    // Parameters are set in the profile's order. A name that is none of the three known here is
    // still set, with a null value.
    for (const QString& nome : perfil_.parametrosExpiracao) {
        QVariant valor;
        if (nome == perfil_.parametroCodigo)
            valor = codigo;
        else if (nome == QLatin1String("cdCli"))
            valor = l.cdCli;
        else if (nome == QLatin1String("cdOp"))
            valor = operador();
        sp.setParam(nome, valor);
    }
    sp.open();
    QVariant expiracao;
    // The column position wins when it lies within the result; otherwise the field name is tried.
    // Position 3 in a result of 3 columns (0 to 2) thus falls back to the name. With no row or no
    // such field, expiracao stays null and the row keeps its situation.
    if (!sp.isEmpty()) {
        if (perfil_.colunaExpiracao >= 0 && perfil_.colunaExpiracao < sp.fieldCount())
            expiracao = sp.field(perfil_.colunaExpiracao)->value();
        else if (const data::Field* f = sp.findField(perfil_.campoExpiracao))
            expiracao = f->value();
    }
    const QDateTime expira = expiracao.toDateTime();
    if (depoisDataZero(expira)) {
        l.dtExpiracao = expira;
        // Whole days are compared: a research that expires today at 08:00 stays approved until
        // midnight and reads expired tomorrow.
        if (QDate::currentDate() > expira.date()) {
            l.flSituacao = kSitExpirado;
            l.dsSituacao = TextoSituacaoPesquisa(kSitExpirado);
        }
    }

    data::DataSet senha(ConnectionFamily::Bde, kBanco);
    // The request must have been concluded at exactly the row's research date, by this customer or
    // one sharing a research group with it: with 10 and 20 in one group, a request made for 20
    // also gives its code to the row of 10. Among several, the latest dtConclPesq is taken. The
    // column name comes from the profile through arg(), as a name cannot be a bound parameter.
    const QString sql = QStringLiteral(
                            "SELECT TOP 1 S.dsSenha FROM SolicitacaoPesquisa S (NOLOCK) "
                            "WHERE S.%1 = :codigo AND S.dhConc = :dhConc AND (S.CdCli = :cdCli "
                            "OR S.CdCli IN (SELECT G2.CDCLI FROM GrupoPesquisaCli G1 (NOLOCK) "
                            "INNER JOIN GrupoPesquisaCli G2 (NOLOCK) "
                            "ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA WHERE G1.CDCLI = :cdCli)) "
                            "ORDER BY S.dtConclPesq DESC")
                            .arg(perfil_.colunaCodigo);
    // No matching request, or a query that reports failure, leaves dsSenha empty.
    if (SelectSQL(senha, sql,
                  {{QStringLiteral("codigo"), codigo},
                   {QStringLiteral("dhConc"), l.dtPesquisa},
                   {QStringLiteral("cdCli"), l.cdCli}}) &&
        !senha.isEmpty())
        l.dsSenha = senha.field(0)->asString();
}

// Each check ends the request with nothing written. The list is reloaded only after
// gravaSolicitacao() succeeds, so a failure leaves it as shown.
void ResearchPage::pbPesquisaAutomaticaClick() {
    const QVariant cliente = clienteEscolhido();
    if (cliente.isNull()) {
        mostra(perfil_.semCliente);
        cbCliente->setFocus();
        return;
    }
    const int codigo = host_->codigoPesquisa();
    if (codigo <= 0) {
        mostra(perfil_.semCodigo);
        return;
    }
    if (!semPesquisaAberta(codigo))
        return;
    // An empty colunaProprietario means the request has no owner column; the host is then not
    // asked for one.
    if (!perfil_.colunaProprietario.isEmpty() && host_->proprietario().isNull()) {
        mostra(perfil_.semProprietario);
        return;
    }
    // Asked before BuscaID(), so a refusal takes no number from the counter.
    if (mostra(perfil_.confirmacao) != MsgButton::Yes)
        return;
    // Any answer below 1 is no key: the generator's failures (-2) as well as its -1.
    const int chave = lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDSOLPESQ"));
    if (chave < 1) {
        mostra(perfil_.erroCodigo);
        return;
    }
    // manterLista keeps the customers listed without looking up their contracts again, while their
    // situation, dates and codes are read anew.
    if (gravaSolicitacao(chave, codigo, cliente.toInt()))
        CarregaListaPesquisa(codigo, true);
}

// Counts the record's requests for any customer, not just the chosen one. One with stSolPesq 5
// blocks a new request, one with 6 does not, and a null state is not counted.
bool ResearchPage::semPesquisaAberta(int codigo) const {
    data::DataSet q(ConnectionFamily::Bde, kBanco);
    if (!SelectSQL(q,
                   QStringLiteral("SELECT COUNT(*) FROM SolicitacaoPesquisa (NOLOCK) "
                                  "WHERE %1 = :codigo AND stSolPesq < 6")
                       .arg(perfil_.colunaCodigo),
                   {{QStringLiteral("codigo"), codigo}}))
        return false;
    if (q.field(0)->asInteger() == 0)
        return true;
    mostra(perfil_.pesquisaAberta);
    return false;
}

bool ResearchPage::gravaSolicitacao(int chave, int codigo, int cdCli) {
    // One reading of the clock serves the request's three dates and the person's DTULTPESQ, so
    // they agree exactly.
    const QDateTime agora = QDateTime::currentDateTime();
    const int cdOp = operador();
    db::Params valores{
        {QStringLiteral("cdCli"), cdCli},
        {QStringLiteral("cdsolpesq"), chave},
        {QStringLiteral("cdpas"), rbWelkand->isChecked() ? kPasWelkand : kPasTarvello},
        {perfil_.colunaCodigo, codigo}};
    QStringList colunas{QStringLiteral("cdCli"), QStringLiteral("cdsolpesq"),
                        QStringLiteral("cdpas"), perfil_.colunaCodigo};
    // The owner's column and its value are added together; a name in colunas without a value in
    // valores would leave a parameter of the INSERT unfilled.
    if (!perfil_.colunaProprietario.isEmpty()) {
        colunas << perfil_.colunaProprietario;
        valores.set(perfil_.colunaProprietario, host_->proprietario());
    }
    colunas << QStringLiteral("stsolpesq") << QStringLiteral("dhsolpesq")
            << QStringLiteral("dtincl") << QStringLiteral("dtalter") << QStringLiteral("cdop")
            << QStringLiteral("flTipoCad");
    // State 0 is below the limit of 6 in semPesquisaAberta(), so the new request counts as open at
    // once. flTipoCad is 1 for Email, 2 for Fax and 0 when neither is chosen.
    valores.set(QStringLiteral("stsolpesq"), 0)
        .set(QStringLiteral("dhsolpesq"), agora)
        .set(QStringLiteral("dtincl"), agora)
        .set(QStringLiteral("dtalter"), agora)
        .set(QStringLiteral("cdop"), cdOp)
        .set(QStringLiteral("flTipoCad"), rbEmail->isChecked() ? 1
                                          : rbFax->isChecked() ? 2
                                                               : 0);
    // Column names double as parameter names: cdCli and cdsolpesq become "(cdCli, cdsolpesq)
    // VALUES (:cdCli, :cdsolpesq)". The ":" before %2 serves the first name, the separator the
    // others.
    const QString sql =
        QStringLiteral("INSERT INTO SolicitacaoPesquisa (%1) VALUES (:%2)")
            .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));

    // The unit lives inside the lambda, so an exception that leaves it has already rolled the
    // transaction back before runShowingError() can show its box.
    return runShowingError([&] {
        UnidadePesquisa unidade(db::Connection::named(kBanco));
        data::DataSet q(ConnectionFamily::Bde, kBanco);
        if (!ExecuteSQL(q, sql, true, valores))
            return false;
        // The person is saved after the request row and in the same transaction: when the host
        // refuses, the return skips grava() and the unit's destructor takes the inserted request
        // back too.
        if (perfil_.salvaPessoa && !host_->salvaPessoa({{QStringLiteral("FLSITPF"), 0},
                                                        {QStringLiteral("DTULTPESQ"), agora},
                                                        {QStringLiteral("CDOP"), cdOp}}))
            return false;
        unidade.grava();
        return true;
    });
}

}  // namespace kdv::registers
