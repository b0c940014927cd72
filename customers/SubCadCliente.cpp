/*
 * Common base of the customer's sub-register windows: a customer box and CNPJ on top, an editable
 * grid below, all shaped by a DescricaoSubCliente. The window opens either for a customer already
 * given in CdCliente or with an empty grid until one is chosen by name or CNPJ; both ways of
 * choosing end in escolheCliente, which loads the rows. Edits stay pending in QueryPri, with
 * Modificado telling so, until PostRegistro posts the current row, looks for repeated values and
 * applies everything in one go. QueryPriBeforePost fills the key, customer and stamps of each row
 * as it is posted.
 */
#include "customers/SubCadCliente.h"
#include "customers/GravaTudoOuNada.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QVBoxLayout>

#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/UTexto.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/WheelAsArrowKeys.h"
#include "platform/db/Connection.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kClientes = QStringLiteral(
    "SELECT CDPFJ, NRCGCCPF, DSNOME FROM CADASTROPFJ (NOLOCK) WHERE CDPFJ IN (SELECT cdcli FROM "
    "CLIENTE (NOLOCK)) ORDER BY DSNOME");
// Unlike the full list, this one does not require the person to be in CLIENTE.
const QString kCliente =
    QStringLiteral("SELECT CDPFJ, NRCGCCPF, DSNOME FROM CADASTROPFJ (NOLOCK) WHERE CDPFJ = :CDCLI");

}  // namespace

namespace kdv::customers {

forms::ColunaSubCadastro colunaSub(const QString& campo, const QString& titulo,
                                   controls::GridCellEdit digitacao) {
    forms::ColunaSubCadastro c;
    c.campo = campo;
    c.titulo = titulo;
    c.digitacao = std::move(digitacao);
    return c;
}

// Builds a SELECT of constants, so fixed items work as a list like one read from a table. Only the
// first SELECT names the columns, as a UNION takes them from there: items 1 Sim and 2 Não give
// SELECT 1 AS chave, 'Sim' AS texto UNION ALL SELECT 2, 'Não'. An empty item list gives an empty
// text.
forms::ListaEscolha listaFixa(const QString& nome,
                              const QList<std::pair<QVariant, QString>>& itens) {
    // Literals of the program's own items, quotes doubled.
    const auto literal = [](QString t) {
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    QStringList partes;
    for (const auto& [chave, rotulo] : itens) {
        // A key that is not a QString is written as a whole number, so one that does not convert
        // becomes 0.
        const QString valor = chave.typeId() == QMetaType::QString
                                  ? literal(chave.toString())
                                  : QString::number(chave.toLongLong());
        // Both values go into one arg call below, which replaces in a single pass: a %1 inside a
        // label stays as text.
        const QString texto = literal(rotulo);
        partes << (partes.isEmpty()
                       ? QStringLiteral("SELECT %1 AS chave, %2 AS texto").arg(valor, texto)
                       : QStringLiteral("SELECT %1, %2").arg(valor, texto));
    }
    return {nome, partes.join(QStringLiteral(" UNION ALL ")), QStringLiteral("chave"),
            QStringLiteral("texto")};
}

// A failed query and an unknown document both give nullopt, so the caller cannot tell them apart.
// The document is compared as given and must already have the form stored in NRCGCCPF.
std::optional<PessoaDocumento> pessoaPorDocumento(const QString& documento) {
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!SelectSQL(q,
                   QStringLiteral("SELECT CDPFJ, DSNOME FROM CADASTROPFJ (NOLOCK) WHERE NRCGCCPF "
                                  "= :DOC"),
                   Params{{QStringLiteral("DOC"), documento}}) ||
        q.isEmpty())
        return std::nullopt;
    return PessoaDocumento{int(q.fieldByName(QStringLiteral("CDPFJ")).asInteger()),
                           q.fieldByName(QStringLiteral("DSNOME")).asString()};
}

}  // namespace kdv::customers

TfrmCadSubCliente::TfrmCadSubCliente(QWidget* owner, kdv::customers::DescricaoSubCliente d)
    : TfrmCadBaseIP1(owner), descricao_(std::move(d)) {
    setObjectName(descricao_.objeto);
    setWindowTitle(descricao_.legenda);
    NomeTela = descricao_.legenda;
    lTitulo->setText(descricao_.titulo);
    // Hidden by default, but AplicaDireitosAcesso may show pbNovo, pbExclui and pbPesquisa again
    // in windows that declare rights.
    for (QPushButton* b :
         {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbNovo, pbExclui})
        b->hide();

    QueryCli = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCli->setObjectName(QStringLiteral("QueryCli"));

    auto* vertical = new QVBoxLayout(Panel1);
    auto* topo = new QWidget(Panel1);
    auto* grade = new QGridLayout(topo);
    grade->setContentsMargins(0, 0, 0, 0);
    lRazaoSocial = new QLabel(QStringLiteral("Razão Social"), topo);
    cmbCli = new kdv::controls::DBLookupComboBox(topo);
    cmbCli->setObjectName(QStringLiteral("cmbCli"));
    cmbCli->setListSource(QueryCli, QStringLiteral("CDPFJ"), QStringLiteral("DSNOME"));
    cmbCli->setMinimumWidth(360);
    lCNPJ = new QLabel(QStringLiteral("CNPJ"), topo);
    dfCNPJ = new QLineEdit(topo);
    dfCNPJ->setObjectName(QStringLiteral("dfCNPJ"));
    dfCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    dfCNPJ->setMaxLength(18);
    dfCNPJ->setMinimumWidth(160);
    grade->addWidget(lRazaoSocial, 0, 0);
    grade->addWidget(lCNPJ, 0, 1);
    grade->addWidget(cmbCli, 1, 0);
    grade->addWidget(dfCNPJ, 1, 1);
    if (!descricao_.nota.isEmpty())
        grade->addWidget(new QLabel(descricao_.nota, topo), 1, 2);
    grade->setColumnStretch(2, 1);
    vertical->addWidget(topo);
    auto* corpo = new QWidget(Panel1);
    vertical->addWidget(corpo, 1);

    // The list works on the inherited QueryPri, so its edits are the ones PostRegistro saves. The
    // operator is passed as a function, to be read when needed and not fixed at construction.
    lista_ = new kdv::forms::SubCadastro(
        descricao_.lista, corpo, [this] { return CodOperador; }, QueryPri);
    grdPri = lista_->grade();
    grdPri->setObjectName(QStringLiteral("grdPri"));
    pbMais = lista_->pbAdiciona();
    pbMais->setObjectName(QStringLiteral("pbMais"));
    pbMenos = lista_->pbRemove();
    pbMenos->setObjectName(QStringLiteral("pbMenos"));
    lista_->podeAdiciona = [this] { return podeAdicionar(); };
    // The window's own steps replace the list's plain add and remove.
    disconnect(pbMais, &QPushButton::clicked, lista_, nullptr);
    disconnect(pbMenos, &QPushButton::clicked, lista_, nullptr);
    kdv::forms::connectGuarded(pbMais, this, [this] { pbMaisClick(); });
    kdv::forms::connectGuarded(pbMenos, this, [this] { pbMenosClick(); });

    // Rows posted in the grid stay pending until the save: the window stays modified.
    const auto pendente = [this] {
        // Only ever raises the flag, so scrolling or posting cannot hide an earlier change;
        // loading, saving and removing are what lower it.
        Modificado = Modificado || QueryPri->updatesPending();
        atualizaBotoesLinha();
    };
    connect(QueryPri, &DataSet::afterPost, this, pendente);
    connect(QueryPri, &DataSet::afterDelete, this, pendente);
    connect(QueryPri, &DataSet::afterScroll, this, [this] { atualizaBotoesLinha(); });
    connect(QueryPri, &DataSet::afterOpen, this, [this] { atualizaBotoesLinha(); });

    connect(cmbCli, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { cmbCliExit(); }); });
    connect(dfCNPJ, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { dfCNPJExit(); }); });
    if (descricao_.rodaNaGrade)
        grdPri->viewport()->installEventFilter(this);
}

void TfrmCadSubCliente::Inicializa() {
    TfrmCadBaseIP1::Inicializa();
    // Decided before the boxes are filled: cmbCliExit and dfCNPJExit ignore changes while a
    // customer is given, so filling them below does not load the rows again.
    clienteDado_ = CdCliente >= 1;
    if (clienteDado_) {
        kdv::SelectSQL(*QueryCli, kCliente, Params{{QStringLiteral("CDCLI"), CdCliente}});
        abreListas();
        carregaLinhas(CdCliente);
        if (!QueryCli->isEmpty()) {
            cmbCli->setKeyValue(CdCliente);
            cmbCli->setEnabled(false);
            dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("NRCGCCPF")).asString());
            dfCNPJ->setReadOnly(true);
        }
        pbMais->setEnabled(true);
        if (descricao_.novaLinhaAoAbrir)
            lista_->adiciona();
    } else {
        kdv::SelectSQL(*QueryCli, kClientes);
        abreListas();
        // Customer codes start at 1 here, so -1 stands for none: the grid opens with its columns
        // and waits for a choice.
        carregaLinhas(-1);
        kdv::controls::FocaControle(cmbCli);
        pbMais->setEnabled(false);
        pbMenos->setEnabled(false);
    }
    AplicaDireitosAcesso();
}

void TfrmCadSubCliente::abreListas() {
    lista_->abreEscolhas();
}

// Reads the rights only in modules 20 and 30; in others the Permite flags keep the values they
// had. A right's code is the module's prefix plus the item in three digits, so item 1 is looked up
// as prefix followed by 001.
void TfrmCadSubCliente::AplicaDireitosAcesso() {
    if (descricao_.direitos20 && (CodModulo == 20 || CodModulo == 30)) {
        const QString prefixo =
            QLatin1String(CodModulo == 20 ? descricao_.direitos20 : descricao_.direitos30);
        const auto tem = [&prefixo](int item) {
            return kdv::PossuiDireitoAcesso(
                prefixo + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0')));
        };
        PermiteAlterar = tem(1);
        PermiteIncluir = tem(2);
        PermiteExcluir = tem(3);
        PermitePesquisar = tem(4);
        PermiteImprimir = tem(5);
    }
    // Windows without declared rights keep their buttons and grid as the constructor and base
    // class left them.
    if (!descricao_.direitos20)
        return;
    grdPri->setEditable(PermiteAlterar);
    pbSalva->setVisible(PermiteAlterar);
    pbNovo->setVisible(PermiteIncluir);
    pbExclui->setVisible(PermiteExcluir);
    // Below 5, search and print are left alone even though their rights were read above.
    if (descricao_.botoesPorDireito < 5)
        return;
    pbPesquisa->setVisible(PermitePesquisar);
    pbImprime->setVisible(PermiteImprimir);
}

bool TfrmCadSubCliente::clienteEscolhido() const {
    return cmbCli->keyValue().isValid() && !cmbCli->keyValue().isNull();
}

// Works on a copy of the columns and hands the whole list back, as changing the copy alone would
// not reach the grid. The name is compared without regard to case, and a name that matches no
// column changes nothing.
void TfrmCadSubCliente::validaColuna(
    const QString& campo, std::function<bool(kdv::data::Field&, const QString&)> valida) {
    QList<kdv::controls::GridColumn> colunas = grdPri->dataModel()->columns();
    for (kdv::controls::GridColumn& c : colunas)
        if (c.fieldName.compare(campo, Qt::CaseInsensitive) == 0)
            c.assign = valida;
    grdPri->dataModel()->setColumns(colunas);
}

void TfrmCadSubCliente::carregaLinhas(int cdCli) {
    lista_->abre(Params{{QStringLiteral("CDCLI"), cdCli}});
    // The rows were just read, so nothing is pending; callers must deal with unsaved edits before
    // loading.
    Modificado = false;
    atualizaBotoesLinha();
}

void TfrmCadSubCliente::atualizaBotoesLinha() {
    pbMenos->setEnabled(QueryPri->isActive() && QueryPri->rowCount() > 0 &&
                        (clienteDado_ || clienteEscolhido()));
}

// CdCliente is set first because the steps below and every later post read it. The locate puts
// QueryCli on the customer's row, from which the CNPJ is taken; the window's own lists are then
// refreshed before the rows load.
void TfrmCadSubCliente::escolheCliente(int cdCli) {
    CdCliente = cdCli;
    QueryCli->locate({QStringLiteral("CDPFJ")}, {cdCli});
    dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("NRCGCCPF")).asString());
    clienteEscolhidoProprio();
    carregaLinhas(cdCli);
    pbMais->setEnabled(true);
}

void TfrmCadSubCliente::cmbCliExit() {
    if (clienteDado_ || !clienteEscolhido())
        return;
    escolheCliente(cmbCli->keyValue().toInt());
}

void TfrmCadSubCliente::dfCNPJExit() {
    // The mask's punctuation is part of the text, so an untouched box is not empty until reduced
    // to digits: 11.222.333/4444-55 becomes 11222333444455, the form searched for in NRCGCCPF.
    const QString documento = kdv::SoDigitos(dfCNPJ->text());
    // The focus sent back to the customer box leaves this box once more: that is no new exit.
    if (clienteDado_ || documento.isEmpty() || verificandoCnpj_)
        return;
    // Restores the flag on every way out of the method, an exception included, so the next real
    // exit is handled.
    const QScopedValueRollback verificando(verificandoCnpj_, true);
    if (QueryCli->locate({QStringLiteral("NRCGCCPF")}, {documento})) {
        const int cd = QueryCli->fieldByName(QStringLiteral("CDPFJ")).asInteger();
        cmbCli->setKeyValue(cd);
        escolheCliente(cd);
        return;
    }
    kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Contato Cliente"),
                         QStringLiteral("Cliente não Localizado"));
    pbMais->setEnabled(false);
    kdv::controls::FocaControle(cmbCli);
}

void TfrmCadSubCliente::pbMaisClick() {
    lista_->adiciona();
}

void TfrmCadSubCliente::pbMenosClick() {
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0)
        return;
    // An empty question means that this window removes without asking.
    if (!descricao_.perguntaExclusao.isEmpty() &&
        kdv::ui::showMessage(MsgIcon::Question, kdv::forms::kConfirmacao,
                             descricao_.perguntaExclusao,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    lista_->remove();
    // Worked out afresh, not only raised: taking out a row that was added and never saved may
    // leave nothing to save.
    Modificado = QueryPri->updatesPending();
    atualizaBotoesLinha();
}

void TfrmCadSubCliente::pbNovoClick() {
    if (!podeAdicionar())
        return;
    TfrmCadBaseIP1::pbNovoClick();
}

void TfrmCadSubCliente::pbSalvaClick() {
    // Drops a second save that arrives while the first is running, for example through the event
    // loop of a message box it shows.
    if (salvando_)
        return;
    salvando_ = true;
    pbSalva->setEnabled(false);
    TfrmCadBaseIP1::pbSalvaClick();
    pbSalva->setEnabled(true);
    salvando_ = false;
}

// Runs for each row on its way to being posted. The window's own step comes first, so it can still
// change fields before the key, customer and stamps are set; depoisDosCarimbos comes last and sees
// the finished row.
void TfrmCadSubCliente::QueryPriBeforePost() {
    antesDoPostProprio();
    if (descricao_.chave == kdv::customers::ChaveSubCliente::Contador &&
        QueryPri->state() == DataSetState::Insert) {
        kdv::data::Field& chave = QueryPri->fieldByName(descricao_.campoChave);
        // A number is taken only for a new row without a key, so editing uses up none and a key
        // set beforehand is respected.
        if (chave.isNull()) {
            const int cd = kdv::lib::BuscaID(QStringLiteral("CONTADOR"), descricao_.contador);
            if (cd < 1) {
                kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção!"),
                                     QStringLiteral("Não foi possível gerar o código para gravar "
                                                    "o registro. \rPor favor, tente novamente."));
                // Abort stops the post; PostRegistro catches it without another message, as the
                // user has just seen this one.
                throw kdv::data::Abort();
            }
            chave.setValue(cd);
        }
    }
    if (descricao_.auditoria)
        TfrmCadBaseIP1::QueryPriBeforePost();
    // Overwrites whatever the row held, so it belongs to the customer shown.
    if (!descricao_.campoCliente.isEmpty())
        QueryPri->fieldByName(descricao_.campoCliente).setValue(CdCliente);
    kdv::forms::Carimba(*QueryPri, descricao_.carimbos, CodOperador);
    depoisDosCarimbos();
}

// Compares the rows held in the grid only, as text and with case mattering; nulls may repeat. With
// 4, 7, 4 the third insert leaves the set at 2 values, so row index 2 is the repeat and the cursor
// goes to record 3, records being counted from 1.
bool TfrmCadSubCliente::VerificaRepetidos() {
    if (descricao_.campoRepetido.isEmpty() || !QueryPri->isActive())
        return true;
    const kdv::data::Field* campo = QueryPri->findField(descricao_.campoRepetido);
    if (!campo)
        return true;
    QSet<QString> vistos;
    for (int r = 0; r < QueryPri->rowCount(); ++r) {
        const QVariant v = QueryPri->valueAt(r, campo->index());
        if (v.isNull())
            continue;
        const qsizetype antes = vistos.size();
        vistos.insert(v.toString());
        if (vistos.size() > antes)
            continue;
        QueryPri->setRecNo(r + 1);
        kdv::ui::showMessage(MsgIcon::None, descricao_.legendaRepetido,
                             descricao_.textoRepetido(*QueryPri));
        return false;
    }
    return true;
}

bool TfrmCadSubCliente::PostRegistro() {
    // Has to be read before the post below, which ends the Insert state; the audit needs to know
    // which it was.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    try {
        QueryPri->checkBrowseMode();
    } catch (const kdv::data::Abort&) {
        return false;
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return false;
    }
    // Checked after the post, so the row being typed is compared too, and before anything is
    // written to the database.
    if (!VerificaRepetidos())
        return false;
    if (!aplicaEmTransacao()) {
        // The rows are still pending, so the window stays modified and the user can save again.
        Modificado = true;
        return false;
    }
    // The pending changes are let go only now that the write has succeeded; doing it earlier would
    // lose them on a failure.
    QueryPri->commitUpdates();
    if (descricao_.auditoria)
        GravaAuditoriaAplicada(inserindo);
    Modificado = false;
    return true;
}

bool TfrmCadSubCliente::aplicaEmTransacao() {
    // Applies the rows without clearing them as pending; that is left to the commitUpdates in
    // PostRegistro.
    return kdv::customers::GravaTudoOuNada([this] { QueryPri->applyUpdatesKept(); });
}

// Gets the grid viewport's events only if rodaNaGrade had the filter installed; answering true
// keeps a wheel turn handled as an arrow key from scrolling the grid as well.
bool TfrmCadSubCliente::eventFilter(QObject* watched, QEvent* event) {
    if (kdv::controls::wheelAsArrowKey(grdPri, watched, event))
        return true;
    return TfrmCadBaseIP1::eventFilter(watched, event);
}
