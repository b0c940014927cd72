/*
 * Maintains companies by the role they play, broker or insurer. Each is stored as a person row in
 * CADASTROPFJ, a PJ row and a row in the role's own table, all under one code. The register and
 * the search are written once against a PapelPJ description, and the small classes at the end
 * choose the role. When QueryPri opens or moves, mostraRegistro() sets the locks, loads the two
 * side rows and picks the document mask. PostRegistro() later fills keys and stamps and writes the
 * three rows together.
 */
#include "customers/CadPapelPJ.h"
#include "customers/GravaTudoOuNada.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include "core/forms/MontaLogCampos.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UEstacao.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/GridHelpers.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::DireitoJanela;
using kdv::forms::Permissao;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace kdv::customers {

namespace {

const DireitoJanela kDireitosCorretora[] = {
    {Permissao::Novo, "200013001", ""},     {Permissao::Salvar, "200013002", ""},
    {Permissao::Excluir, "200013003", ""},  {Permissao::Pesquisar, "200013004", ""},
    {Permissao::Imprimir, "200013005", ""},
};
// Novo and Salvar take their last digits the other way round from the broker's table, so one table
// cannot be derived from the other by changing the prefix.
const DireitoJanela kDireitosSeguradora[] = {
    {Permissao::Salvar, "200012001", ""},   {Permissao::Novo, "200012002", ""},
    {Permissao::Excluir, "200012003", ""},  {Permissao::Pesquisar, "200012004", ""},
    {Permissao::Imprimir, "200012005", ""},
};

}  // namespace

// The table and key names are placed into SQL text, so they must be exact identifiers. The two
// closing flags hold opposite values for the two roles; swapping them would compile without a
// warning.
const PapelPJ kCorretora{"Cadastro de Corretora",
                         "Corretora",
                         "Consulta de Corretora",
                         "CORRETORA",
                         "CdCorret",
                         kDireitosCorretora,
                         false,
                         true};
const PapelPJ kSeguradora{"Cadastro de Seguradora",
                          "Seguradora",
                          "Consulta de Seguradora",
                          "SEGURADORA",
                          "CdSeg",
                          kDireitosSeguradora,
                          true,
                          false};

}  // namespace kdv::customers

namespace {

const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
const QString kMascaraCPF = QStringLiteral("999.999.999-99;0; ");

// The state is joined in for its abbreviation, which the list shows, and nrDDD feeds the area-code
// label. Sorting by name and then state puts cities of the same name side by side.
const QString kSqlCidades = QStringLiteral(
    "SELECT C.cdCid, C.dsNomeCid, E.dsSiglaUf, C.nrDDD FROM cidade C (NOLOCK) INNER JOIN Estado "
    "E (NOLOCK) ON E.cdUF = C.cdUF ORDER BY C.dsNomeCid, E.dsSiglaUf");

// Returns the dataset still closed; each window fills it in its FormCreate(). The owner frees it.
kdv::data::DataSet* listaCidades(QObject* dono) {
    auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), dono);
    q->setObjectName(QStringLiteral("qryCid"));
    return q;
}

// City names repeat between states, so the text shown adds the state, as in "Santos - SP", while
// the value stored is the cdCid key.
void mostraCidades(kdv::controls::DBLookupComboBox* c, DataSet* lista) {
    c->setListSource(lista, QStringLiteral("cdCid"), QStringLiteral("dsNomeCid"));
    c->setListText([](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("dsNomeCid")).toString() + QStringLiteral(" - ") +
               r.value(QStringLiteral("dsSiglaUf")).toString();
    });
}

// Turns masked text into the stored form: "99.999.999/9999-99" becomes fourteen nines. The count
// of digits then tells a CNPJ (14) from a CPF.
QString soDigitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c.isDigit())
            d += c;
    return d;
}

}  // namespace

// Builds the boxes and wires the handlers; the person's SQL and the city list follow in
// FormCreate().
TfrmCadPapelPJ::TfrmCadPapelPJ(QWidget* owner, const kdv::customers::PapelPJ& papel)
    : TfrmCadBaseM1(owner), papel_(papel) {
    setWindowTitle(QString::fromUtf8(papel.legenda));
    NomeTela = windowTitle();
    lTitulo->setText(QString::fromUtf8(papel.titulo));
    PermiteImprimir = false;
    InclusaoContinua = false;

    qryCid = listaCidades(this);
    const auto lateral = [this](const char* nome) {
        auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        q->setObjectName(QLatin1String(nome));
        // With cached updates a post() stays in memory until the updates are applied, which lets
        // PostRegistro() hold both side rows back until the person row is ready too.
        q->setCachedUpdates(true);
        return q;
    };
    qryPJ = lateral("qryPJ");
    qryPJ->updateStatements().setInsertSql(QStringLiteral(
        "INSERT INTO PJ (cdpfj, cdcid, dtincl, dtalter, cdop, dsnomefantasia, nrinscrest) VALUES "
        "(:cdpfj, :cdcid, :dtincl, :dtalter, :cdop, :dsnomefantasia, :nrinscrest)"));
    // OLD_cdpfj is the key as it was read. PostRegistro() assigns the key on each save, so the row
    // is looked up by its former value and not by the one being written.
    qryPJ->updateStatements().setModifySql(QStringLiteral(
        "UPDATE PJ SET cdpfj = :cdpfj, cdcid = :cdcid, dtincl = :dtincl, dtalter = :dtalter, "
        "cdop = :cdop, dsnomefantasia = :dsnomefantasia, nrinscrest = :nrinscrest WHERE cdpfj = "
        ":OLD_cdpfj"));
    qryPJ->updateStatements().setDeleteSql(
        QStringLiteral("DELETE FROM PJ WHERE cdpfj = :OLD_cdpfj"));
    qryPapel = lateral("qryPapel");
    const QString tabela = QLatin1String(papel.tabela);
    const QString chave = QLatin1String(papel.chave);
    qryPapel->updateStatements().setInsertSql(
        QStringLiteral("INSERT INTO %1 (%2, dtAlter, dtIncl, CdOp) VALUES (:%2, :dtAlter, "
                       ":dtIncl, :CdOp)")
            .arg(tabela, chave));
    // %1 is the role's table and %2 its key column. For the broker this reads UPDATE CORRETORA SET
    // CdCorret = :CdCorret and ends in WHERE CdCorret = :OLD_CdCorret.
    qryPapel->updateStatements().setModifySql(
        QStringLiteral("UPDATE %1 SET %2 = :%2, dtAlter = :dtAlter, dtIncl = :dtIncl, CdOp = "
                       ":CdOp WHERE %2 = :OLD_%2")
            .arg(tabela, chave));
    qryPapel->updateStatements().setDeleteSql(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(tabela, chave));
    // The role row's own stamp of the operator.
    connect(qryPapel, &DataSet::beforePost, this,
            [this] { qryPapel->fieldByName(QStringLiteral("CdOp")).setValue(CodOperador); });

    auto* grade = new QGridLayout(Panel1);
    int linha = 0;
    // A box of the form; one made beforehand (a masked one) is placed as it is.
    const auto campo = [&](kdv::controls::DBEdit*& e, const char* nome, DataSet* ds,
                           const char* coluna, const char* rotulo, int tamanho, bool maiusculas,
                           int coluna0 = 0, int largura = 3) {
        if (!e)
            e = new kdv::controls::DBEdit(Panel1);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(ds, QLatin1String(coluna));
        e->setMaxLength(tamanho);
        if (maiusculas)
            e->setCharCase(kdv::controls::CharCase::Upper);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), Panel1), linha, coluna0);
        grade->addWidget(e, linha, coluna0 + 1, 1, largura);
        // The grid has four columns: label, box, label, box. A full-width box gives 0 + 1 + 3 = 4
        // and ends the row; a left half gives 0 + 1 + 1 = 2 and stays; a right half gives 2 + 1 +
        // 1 = 4 and ends it. A left half must therefore be followed by a right half, or the next
        // box lands on top of it.
        if (coluna0 + 1 + largura >= 4)
            ++linha;
    };
    campo(dfNome, "dfNome", QueryPri, "dsnome", "Razão Social", 50, true);
    campo(dfFantasia, "dfFantasia", qryPJ, "dsnomefantasia", "Nome Fantasia", 40, true);
    dfCNPJ = new kdv::controls::DBMaskEdit(Panel1);
    // campo() takes a reference to a DBEdit pointer, to which a DBMaskEdit pointer cannot bind.
    // This local has the right type, and being set already it keeps campo() from making a plain
    // box.
    kdv::controls::DBEdit* cnpj = dfCNPJ;
    campo(cnpj, "dfCNPJ", QueryPri, "nrcgccpf", "CNPJ", 16, true, 0, 1);
    campo(dfIE, "dfIE", qryPJ, "nrinscrest", "Inscrição Estadual", 20, true, 2, 1);
    cmbCid = new kdv::controls::DBLookupComboBox(Panel1);
    cmbCid->setObjectName(QStringLiteral("cmbCid"));
    cmbCid->setDataSource(QueryPri, QStringLiteral("cdcid"));
    mostraCidades(cmbCid, qryCid);
    lDDD = new QLabel(Panel1);
    lDDD->setObjectName(QStringLiteral("lDDD"));
    grade->addWidget(new QLabel(QStringLiteral("Cidade"), Panel1), linha, 0);
    grade->addWidget(cmbCid, linha, 1, 1, 2);
    grade->addWidget(lDDD, linha, 3);
    ++linha;
    campo(dfRua, "dfRua", QueryPri, "dsrua", "Rua", 50, true, 0, 1);
    campo(dfNumero, "dfNumero", QueryPri, "nrrua", "Número", 6, true, 2, 1);
    campo(dfComplemento, "dfComplemento", QueryPri, "dscomplrua", "Complemento", 40, true, 0, 1);
    campo(dfBairro, "dfBairro", QueryPri, "dsbairro", "Bairro", 50, true, 2, 1);
    campo(dfCEP, "dfCEP", QueryPri, "nrcep", "CEP", 8, true, 0, 1);
    campo(dfFone1, "dfFone1", QueryPri, "nrfone1", "(1º)", 12, true, 2, 1);
    campo(dfFone2, "dfFone2", QueryPri, "nrfone2", "(2º)", 12, true, 0, 1);
    campo(dfFax, "dfFax", QueryPri, "nrfax", "Fax", 12, true, 2, 1);
    campo(dfEmail, "dfEmail", QueryPri, "dsemail", "Email", 50, false);
    campo(dfObs, "dfObs", QueryPri, "dsobs", "Observação:", 254, false);
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    PrimeiroCampo = dfNome;

    kdv::controls::ExitCheck::install(dfCNPJ, [this](QWidget*&) { return saiDoCnpj(); });
    kdv::controls::ExitCheck::install(dfNome, [this](QWidget*&) { return saiDoNome(); });
    dfCNPJ->installEventFilter(this);
    // Moving and opening both refresh the locks, side rows and mask, so these follow whichever
    // person is current.
    connect(QueryPri, &DataSet::afterScroll, this, &TfrmCadPapelPJ::mostraRegistro);
    connect(QueryPri, &DataSet::afterOpen, this, &TfrmCadPapelPJ::mostraRegistro);
    connect(QueryPri, &DataSet::dataChanged, this, [this] {
        // Cleared first, so that a person without a city, or with one not in the list, does not
        // keep the previous area code. An nrDDD of 11 shows as "(0xx11)".
        lDDD->setText(QString());
        const QVariant cid = QueryPri->isActive()
                                 ? QueryPri->fieldByName(QStringLiteral("cdcid")).value()
                                 : QVariant();
        if (!cid.isNull() && qryCid->isActive() && qryCid->locate({QStringLiteral("cdCid")}, {cid}))
            lDDD->setText(QStringLiteral("(0xx") +
                          qryCid->fieldByName(QStringLiteral("nrDDD")).asString() +
                          QLatin1Char(')'));
    });
    // Side rows with changes make the window modified too.
    for (DataSet* lado : {qryPJ, qryPapel})
        connect(lado, &DataSet::dataChanged, this, [this](kdv::data::Field* campo) {
            // A notice without a field, or one raised while CarregaLinhasComplementares() is
            // loading, does not count as the operator's edit and must not enable saving.
            if (campo && !carregando_)
                marcaModificado();
        });
}

void TfrmCadPapelPJ::FormCreate() {
    SQLSelect = QStringLiteral(
        "SELECT cdpfj, fltipopessoa, nrcgccpf, dsnome, cdcid, dsrua, nrrua, dscomplrua, "
        "dsbairro, nrcep, nrfone1, nrfone2, nrfax, dsemail, dsobs, dtincl, dtalter, cdop "
        "FROM CADASTROPFJ");
    // PostRegistro() gives each person a code, so this condition matches none of the people saved
    // here and the window starts out empty.
    SQLWhere = QStringLiteral(" WHERE CDPFJ IS NULL");
    auto& u = QueryPri->updateStatements();
    u.setInsertSql(QStringLiteral(
        "INSERT INTO CADASTROPFJ (cdpfj, fltipopessoa, nrcgccpf, dsnome, cdcid, dsrua, nrrua, "
        "dscomplrua, dsbairro, nrcep, nrfone1, nrfone2, nrfax, dsemail, dsobs, dtincl, dtalter, "
        "cdop) VALUES (:cdpfj, :fltipopessoa, :nrcgccpf, :dsnome, :cdcid, :dsrua, :nrrua, "
        ":dscomplrua, :dsbairro, :nrcep, :nrfone1, :nrfone2, :nrfax, :dsemail, :dsobs, :dtincl, "
        ":dtalter, :cdop)"));
    // cdpfj is absent from the SET list: the person's code does not change after the insert, and
    // the PJ and role rows rely on it.
    u.setModifySql(QStringLiteral(
        "UPDATE CADASTROPFJ SET fltipopessoa = :fltipopessoa, nrcgccpf = :nrcgccpf, dsnome = "
        ":dsnome, cdcid = :cdcid, dsrua = :dsrua, nrrua = :nrrua, dscomplrua = :dscomplrua, "
        "dsbairro = :dsbairro, nrcep = :nrcep, nrfone1 = :nrfone1, nrfone2 = :nrfone2, nrfax = "
        ":nrfax, dsemail = :dsemail, dsobs = :dsobs, dtincl = :dtincl, dtalter = :dtalter, cdop "
        "= :cdop WHERE cdpfj = :OLD_cdpfj"));
    u.setDeleteSql(QStringLiteral("DELETE FROM CADASTROPFJ WHERE cdpfj = :OLD_cdpfj"));
    TfrmCadBaseM1::FormCreate();
    // Set again after the base FormCreate(), so that these values hold whatever the base does with
    // them.
    InclusaoContinua = false;
    PermiteImprimir = false;
    kdv::SelectSQL(*qryCid, kSqlCidades);
}

// Modo and CdPapel must be set before this call: in mode 'C' it loads the person whose code
// CdPapel holds. The role's rights are applied under just one module code.
void TfrmCadPapelPJ::InicializaCadastro() {
    TfrmCadBaseM1::Inicializa();
    if (Modo == QLatin1Char('C'))
        leRegistro(QStringLiteral("CDPFJ"), CdPapel);
    if (CodModulo == 20)
        AplicaDireitosAcesso();
}

void TfrmCadPapelPJ::AplicaDireitosAcesso() {
    kdv::forms::AplicaDireitos(*this, papel_.direitos, CodModulo);
}

// The name box stands for all three, which works because bloqueia() switches them together.
bool TfrmCadPapelPJ::bloqueado() const {
    return dfNome->isReadOnly();
}

void TfrmCadPapelPJ::bloqueia(bool sim) {
    // The cast gives the braced list a single element type; with mixed pointer types it would not
    // compile. Locked boxes turn bold on the button colour, and unlocking restores plain text on
    // white.
    for (kdv::controls::DBEdit* e : {dfNome, static_cast<kdv::controls::DBEdit*>(dfCNPJ), dfIE}) {
        e->setReadOnly(sim);
        QFont f = e->font();
        f.setBold(sim);
        e->setFont(f);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, sim ? palette().color(QPalette::Button) : QColor(Qt::white));
        e->setPalette(p);
    }
}

void TfrmCadPapelPJ::mostraRegistro() {
    // Unlocked first, so that a lock from the previous person does not carry over to this one.
    bloqueia(false);
    const bool vazio =
        !QueryPri->isActive() || QueryPri->isEmpty() || QueryPri->state() == DataSetState::Insert;
    // -1 stands for no saved person: a closed or empty query, or an insert in progress.
    const int codigo = vazio ? -1 : QueryPri->fieldByName(QStringLiteral("cdpfj")).value().toInt();
    if (codigo > 0) {
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // Someone who is also a customer gets name, document and state registration locked here.
        // The role decides how the customer is recognised: by document, which also matches a
        // customer stored under another code, or by the person's own code.
        const bool cliente =
            papel_.bloqueiaPorDocumento
                ? kdv::SelectSQL(
                      q,
                      QStringLiteral("SELECT 1 FROM CLIENTE C (NOLOCK) INNER JOIN CADASTROPFJ P "
                                     "(NOLOCK) ON P.CDPFJ = C.CDCLI WHERE P.NRCGCCPF = :DOC"),
                      {{QStringLiteral("DOC"),
                        QueryPri->fieldByName(QStringLiteral("nrcgccpf")).value()}})
                : kdv::SelectSQL(q,
                                 QStringLiteral("SELECT 1 FROM CLIENTE (NOLOCK) WHERE CDCLI = :CD"),
                                 {{QStringLiteral("CD"), codigo}});
        bloqueia(cliente && !q.isEmpty());
    }
    // Runs for -1 as well. Generated codes start at 1, so nothing matches and both side datasets
    // end up empty, ready for PostRegistro() to append to.
    CarregaLinhasComplementares(codigo);
    mascaraDocumento();
}

void TfrmCadPapelPJ::mascaraDocumento() {
    if (!QueryPri->isActive())
        return;
    const QString doc = QueryPri->fieldByName(QStringLiteral("nrcgccpf")).asString();
    // The test relies on the document being stored as bare digits: 14 characters take the CNPJ
    // mask, and anything else, an empty document included, takes the CPF mask.
    dfCNPJ->setEditMask(doc.size() == 14 ? kMascaraCNPJ : kMascaraCPF);
}

void TfrmCadPapelPJ::CarregaLinhasComplementares(int codigo) {
    // Loading fills fields, and the dataChanged handlers would take that for typing. The rollback
    // puts the flag back to its former value on return, also when a query throws.
    const QScopedValueRollback<bool> carregando(carregando_, true);
    const kdv::db::Params p{{QStringLiteral("CD"), codigo}};
    kdv::SelectSQL(*qryPJ,
                   QStringLiteral("SELECT cdpfj, cdcid, dtincl, dtalter, cdop, dsnomefantasia, "
                                  "nrinscrest FROM PJ WHERE cdpfj = :CD"),
                   p);
    kdv::SelectSQL(*qryPapel,
                   QStringLiteral("SELECT %2, dtAlter, dtIncl, CdOp FROM %1 WHERE %2 = :CD")
                       .arg(QLatin1String(papel_.tabela), QLatin1String(papel_.chave)),
                   p);
}

// Keeps a person from being entered twice. If the value typed for a new person already exists, the
// insert is dropped and the stored person is loaded, so that saving adds the role to that person.
// It acts during an insert and returns true if it switched. campo becomes part of the SQL as a
// column name; valor is bound. With several matches the first row returned is taken.
bool TfrmCadPapelPJ::LocalizaCadastro(const QString& campo, const QString& valor) {
    if (QueryPri->state() != DataSetState::Insert || valor.trimmed().isEmpty())
        return false;
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            q,
            QStringLiteral("SELECT CDPFJ FROM CADASTROPFJ (NOLOCK) WHERE %1 = :VALOR").arg(campo),
            {{QStringLiteral("VALOR"), valor}}) ||
        q.isEmpty())
        return false;
    const int codigo = q.fieldByName(QStringLiteral("CDPFJ")).value().toInt();
    // The half-typed insert has to go before the stored row is read into the same dataset.
    QueryPri->cancel();
    leRegistro(QStringLiteral("CDPFJ"), codigo);
    CdPapel = codigo;
    // The person found may not have this role yet, and saving is what creates the role row, so it
    // must be possible without further typing.
    marcaModificado();
    return true;
}

// The save is offered even though the person row itself did not change.
void TfrmCadPapelPJ::marcaModificado() {
    Modificado = true;
    pbSalva->setEnabled(true);
}

bool TfrmCadPapelPJ::saiDoCnpj() {
    if (dfCNPJ->isReadOnly() || !QueryPri->isActive())
        return true;
    // The text may or may not carry mask characters, depending on whether the mask was taken off
    // on entry; the digits alone serve for the check and the search.
    const QString doc = soDigitos(dfCNPJ->text());
    if (doc.isEmpty())
        return true;
    // Fourteen digits are checked as a CNPJ and any other count as a CPF, so a CNPJ cut short to
    // 12 digits goes through the CPF check.
    if (doc.size() == 14 ? !kdv::ValidaCNPJ(doc) : !kdv::ValidaCPF(doc))
        return false;
    // Entry may have removed the mask, and the operator may have changed from one kind of document
    // to the other, so it is chosen again from what was typed.
    dfCNPJ->setEditMask(doc.size() == 14 ? kMascaraCNPJ : kMascaraCPF);
    LocalizaCadastro(QStringLiteral("NRCGCCPF"), doc);
    return true;
}

bool TfrmCadPapelPJ::saiDoNome() {
    // An operator leaving through pbRetorna is on the way out; a search now could replace the
    // record on screen.
    if (QApplication::focusWidget() == pbRetorna)
        return true;
    const QString nome = dfNome->text().trimmed();
    if (!nome.isEmpty())
        LocalizaCadastro(QStringLiteral("DSNOME"), nome);
    // The name is never refused; the search may just replace the new entry with a stored person.
    return true;
}

bool TfrmCadPapelPJ::eventFilter(QObject* watched, QEvent* event) {
    // The CPF mask has room for 11 digits, so a 14-digit CNPJ could not be typed while it is on.
    // For the role that asks for it the mask comes off on entry, and saiDoCnpj() puts the fitting
    // one back. A locked box keeps its mask.
    if (watched == dfCNPJ && event->type() == QEvent::FocusIn && papel_.removeMascaraAoEntrar &&
        !dfCNPJ->isReadOnly())
        dfCNPJ->setEditMask(QString());
    return TfrmCadBaseM1::eventFilter(watched, event);
}

void TfrmCadPapelPJ::pbNovoClick() {
    TfrmCadBaseM1::pbNovoClick();
    // The base click may not have started an insert, in which case the current person's lock must
    // stay.
    if (QueryPri->state() == DataSetState::Insert)
        bloqueia(false);
}

bool TfrmCadPapelPJ::pbPesquisaClick() {
    // The base may turn the search down; otherwise criaPesquisa() supplies the search window of
    // this role.
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    mostraPesquisa(criaPesquisa());
    return true;
}

bool TfrmCadPapelPJ::ValidaObrigatorios() {
    struct Obrigatorio {
        const char* campo;
        const char* nome;
        QWidget* caixa;
    };
    const Obrigatorio lista[] = {{"dsnome", "Razão Social", dfNome},
                                 {"nrcgccpf", "CNPJ", dfCNPJ},
                                 {"cdcid", "Cidade ", cmbCid}};
    // Stops at the first gap in list order and hands its box to the message. The fields of
    // QueryPri are tested, not the text on screen, and spaces alone count as empty.
    for (const Obrigatorio& o : lista)
        if (QueryPri->fieldByName(QLatin1String(o.campo)).asString().trimmed().isEmpty()) {
            MsgPreenchimentoObrigatorio(QString::fromUtf8(o.nome), o.caixa);
            return false;
        }
    return true;
}

void TfrmCadPapelPJ::CancelaPendencias() {
    TfrmCadBaseM1::CancelaPendencias();
    // The side datasets cache changes of their own; left in place, they could go out with a later
    // save.
    qryPJ->cancelUpdates();
    qryPapel->cancelUpdates();
}

// The person row, its PJ row and its role row go together: all or none.
bool TfrmCadPapelPJ::PostRegistro() {
    if (!QueryPri->isActive() || !ValidaObrigatorios())
        return false;
    // A row the operator has started typing into is already being inserted or edited.
    const auto emEdicao = [](DataSet* ds) {
        if (ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit)
            return;
        // An empty side dataset means that the person has no such row yet, as when
        // LocalizaCadastro() found someone known from elsewhere. The row is then inserted,
        // otherwise updated.
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
    };
    // Both rows must be in insert or edit state before the assignments below can set their fields.
    emEdicao(qryPJ);
    emEdicao(qryPapel);
    const QDateTime agora = QDateTime::currentDateTime();
    const bool novo = QueryPri->state() == DataSetState::Insert;
    int codigo = QueryPri->fieldByName(QStringLiteral("cdpfj")).value().toInt();
    if (!novo && codigo > 0) {
        qryPJ->fieldByName(QStringLiteral("dtalter")).setValue(agora);
        qryPapel->fieldByName(QStringLiteral("dtAlter")).setValue(agora);
    } else {
        const QString doc = soDigitos(QueryPri->fieldByName(QStringLiteral("nrcgccpf")).asString());
        // Derived from the document and set for new persons: 14 digits give "J", 11 give "F".
        QueryPri->fieldByName(QStringLiteral("fltipopessoa"))
            .setValue(doc.size() == 14 ? QStringLiteral("J") : QStringLiteral("F"));
        codigo = kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ"));
        // A code below 1 means that none was obtained. Saving stops here, before any row is sent
        // to the database.
        if (codigo < 1) {
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção!"),
                                 QStringLiteral("Não foi possível gerar o código para gravar o "
                                                "registro. \rPor favor, tente novamente."));
            return false;
        }
        QueryPri->fieldByName(QStringLiteral("cdpfj")).setValue(codigo);
        for (DataSet* lado : {qryPJ, qryPapel}) {
            lado->fieldByName(QStringLiteral("dtincl")).setValue(agora);
            lado->fieldByName(QStringLiteral("dtalter")).setValue(agora);
        }
    }
    // One code keys all three rows. It is assigned for an existing person too, because a side row
    // just appended has no key yet; on a row that was loaded it repeats the same value.
    qryPapel->fieldByName(QLatin1String(papel_.chave)).setValue(codigo);
    qryPapel->fieldByName(QStringLiteral("CdOp")).setValue(CodOperador);
    qryPJ->fieldByName(QStringLiteral("cdpfj")).setValue(codigo);
    qryPJ->fieldByName(QStringLiteral("cdop")).setValue(CodOperador);
    // The form has a single city box, bound to the person row, so the PJ row takes its city from
    // there.
    qryPJ->fieldByName(QStringLiteral("cdcid"))
        .setValue(QueryPri->fieldByName(QStringLiteral("cdcid")).value());

    // This first stage completes the pending edits; the cached side rows are not sent yet. An
    // error shows its message and ends the save before the database stage begins.
    const bool postou = kdv::runShowingError([this] {
        QueryPri->checkBrowseMode();
        qryPJ->post();
        qryPapel->post();
        return true;
    });
    // The person goes first, since the other two rows carry its code.
    if (!postou || !kdv::customers::GravaTudoOuNada([this] {
            QueryPri->applyUpdatesKept();
            qryPJ->applyUpdatesKept();
            qryPapel->applyUpdatesKept();
        }))
        return false;
    // Reached when all three writes have succeeded. Clearing the caches any earlier would lose the
    // operator's changes if a later write failed.
    for (DataSet* ds : {QueryPri, qryPJ, qryPapel})
        ds->commitUpdates();
    CdPapel = codigo;
    Modificado = false;
    return true;
}

// Removes just the role row. The person and PJ rows stay, because the same person may be a
// customer or hold the other role.
void TfrmCadPapelPJ::pbExcluiClick() {
    if (kdv::ui::showMessage(MsgIcon::None, QStringLiteral("Aviso"),
                             QStringLiteral("Confirma a exclusão deste registro?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    if (QueryPri->isActive() && !QueryPri->isEmpty()) {
        // The log text is built before the deletion, while the record's values can still be read.
        const kdv::lib::DumpsLog dumps =
            kdv::forms::MontaLogCampos(*QueryPri, kdv::lib::OperacaoLog::Exclusao);
        try {
            if (!qryPapel->isEmpty()) {
                qryPapel->deleteRecord();
                qryPapel->applyUpdates();
                qryPapel->commitUpdates();
            }
            // By now the deletion has been applied, so a log that cannot be written is reported
            // and does not undo it.
            if (!kdv::lib::GravaLogOperacao(NomeTela, dumps.primeiro, dumps.segundo,
                                            kdv::lib::UsuarioWindows(), kdv::lib::IPEstacao(),
                                            QStringLiteral("D"), CodOperador))
                kdv::ui::showMessage(MsgIcon::None, QString(),
                                     QStringLiteral("Não foi possível gravar log! "));
        } catch (const std::exception& e) {
            // Drops the pending deletion from the cache, so that it is not sent again with a later
            // save. An Abort ends the work quietly and gets no database message.
            qryPapel->cancelUpdates();
            if (!dynamic_cast<const kdv::data::Abort*>(&e))
                kdv::MostraErroBanco(e);
        }
    }
    // Reopening fires afterOpen, and mostraRegistro() then reloads the side rows, so the screen
    // shows what the database holds after a success or a failure.
    QueryPri->close();
    QueryPri->open();
    Modificado = false;
}

// --- the search

TfrmConPapelPJ::TfrmConPapelPJ(QWidget* owner, const kdv::customers::PapelPJ& papel)
    : TfrmPesqM2(owner), papel_(papel) {
    setWindowTitle(QString::fromUtf8(papel.legendaPesquisa));
    lNomeTela->setText(windowTitle());
    qryCid = listaCidades(this);
    auto* grade = new QGridLayout(pnCriterios);
    auto* nome = new kdv::controls::DBEdit(pnCriterios);
    nome->setObjectName(QStringLiteral("dfNome"));
    nome->setCharCase(kdv::controls::CharCase::Upper);
    dfNome = nome;
    cmbCid = new kdv::controls::DBLookupComboBox(pnCriterios);
    cmbCid->setObjectName(QStringLiteral("cmbCid"));
    mostraCidades(cmbCid, qryCid);
    dfCnpj = new QLineEdit(pnCriterios);
    dfCnpj->setObjectName(QStringLiteral("dfCnpj"));
    // Fourteen characters fit a CNPJ without punctuation, the form in which the document is
    // stored.
    dfCnpj->setMaxLength(14);
    grade->addWidget(new QLabel(QStringLiteral("Razao Social"), pnCriterios), 0, 0);
    grade->addWidget(dfNome, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Nome da Cidade"), pnCriterios), 1, 0);
    grade->addWidget(cmbCid, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("CNPJ"), pnCriterios), 2, 0);
    grade->addWidget(dfCnpj, 2, 1);
    grade->setColumnStretch(1, 1);
    // Any change to a criterion closes the result, so the grid does not show rows that belong to
    // earlier criteria.
    const auto fecha = [this] { QueryCons->close(); };
    connect(dfNome, &QLineEdit::textChanged, this, fecha);
    connect(dfCnpj, &QLineEdit::textChanged, this, fecha);
    connect(cmbCid, &kdv::controls::DBLookupComboBox::keyValueChanged, this, fecha);
    connect(pbPesq, &QPushButton::clicked, this, [this] { kdv::controls::FocaControle(dfNome); });
    DBGrid1->dataModel()->setColumns({{QStringLiteral("DSNOME"), QStringLiteral("Razão Social")},
                                      {QStringLiteral("NRCGCCPF"), QStringLiteral("CNPJ")},
                                      {QStringLiteral("DSNOMECID"), QStringLiteral("Cidade")},
                                      {QStringLiteral("DSSIGLAUF"), QStringLiteral("UF")},
                                      {QStringLiteral("NRDDD"), QStringLiteral("DDD")},
                                      {QStringLiteral("NRFONE1"), QStringLiteral("Telefone (1.o)")},
                                      {QStringLiteral("NRFONE2"), QStringLiteral("Telefone (2.o)")},
                                      {QStringLiteral("NRFAX"), QStringLiteral("Fax")}});
}

void TfrmConPapelPJ::FormCreate() {
    TfrmPesqM2::FormCreate();
    // The three tables are listed without join conditions; MontaCriterios() supplies them. Without
    // those, each person would be paired with every city and state.
    SQLSelect = QStringLiteral(
        "SELECT CADASTROPFJ.*, ESTADO.DSSIGLAUF, CIDADE.DSNOMECID, CIDADE.NRDDD FROM CADASTROPFJ "
        "(NOLOCK), CIDADE (NOLOCK), ESTADO (NOLOCK)");
    SQLOrder = QStringLiteral(" ORDER BY DSNOME ");
    SQLOrderRetorno = SQLOrder;
    kdv::SelectSQL(*qryCid, kSqlCidades);
}

// Builds two sets of conditions. SQLWhere serves this window's three-table query and includes the
// joins; SQLWhereRetorno leaves them out, since the register's own query reads CADASTROPFJ alone.
// The join lines bind nothing, so one set of values serves both.
void TfrmConPapelPJ::MontaCriterios() {
    kdv::Criterios comuns;
    // Limits the search to people who hold the role; for the broker it reads IN (SELECT CdCorret
    // FROM CORRETORA).
    comuns.linhas << QStringLiteral("CADASTROPFJ.CDPFJ IN (SELECT %1 FROM %2)")
                         .arg(QLatin1String(papel_.chave), QLatin1String(papel_.tabela));
    if (!dfNome->text().trimmed().isEmpty()) {
        comuns.linhas << QStringLiteral("CADASTROPFJ.DSNOME LIKE :DSNOME");
        comuns.valores.set(QStringLiteral("DSNOME"), dfNome->text() + QLatin1Char('%'));
    }
    if (!dfCnpj->text().trimmed().isEmpty()) {
        comuns.linhas << QStringLiteral("CADASTROPFJ.NRCGCCPF LIKE :NRCGCCPF");
        // Matches from the start, so the first eight digits of a CNPJ, which identify the company,
        // find all its branches.
        comuns.valores.set(QStringLiteral("NRCGCCPF"), dfCnpj->text().trimmed() + QLatin1Char('%'));
    }
    if (!cmbCid->keyValue().isNull()) {
        comuns.linhas << QStringLiteral("CADASTROPFJ.CDCID = :CDCID");
        comuns.valores.set(QStringLiteral("CDCID"), cmbCid->keyValue());
    }
    kdv::Criterios proprias{{QStringLiteral("CADASTROPFJ.CDCID = CIDADE.CDCID"),
                             QStringLiteral("CIDADE.CDUF = ESTADO.CDUF")},
                            {}};
    proprias.linhas += comuns.linhas;
    JuntaCriterios(proprias);
    // Taken from comuns, which is still as built above, and not from proprias, which already holds
    // the joins.
    kdv::Criterios retorno = comuns;
    JuntaCriterios(retorno);
    SQLWhere = proprias.linhas.join(QLatin1Char('\n'));
    SQLWhereRetorno = retorno.linhas.join(QLatin1Char('\n'));
    ValoresCriterios = comuns.valores;
}

void TfrmConPapelPJ::RetornaSelecao() {
    // CDPFJ is the key by which the register reads a person.
    DevolveChave(QStringLiteral("CDPFJ"));
}

void TfrmConPapelPJ::pbLimpaClick() {
    TfrmPesqM2::pbLimpaClick();
    // Clearing a filled box fires the change handlers set in the constructor, so an old result is
    // closed along with its criteria.
    dfNome->clear();
    dfCnpj->clear();
    cmbCid->setKeyValue(QVariant());
}

// --- the two roles

TfrmCadCorretora::TfrmCadCorretora(QWidget* owner)
    : TfrmCadPapelPJ(owner, kdv::customers::kCorretora) {
    setObjectName(QStringLiteral("frmCadCorretora"));
}

// The search has to be of the register's own role: an insurer search would return people who have
// no broker row.
TfrmPesqM2* TfrmCadCorretora::criaPesquisa() {
    return kdv::forms::Forms::create<TfrmConCorretora>(this);
}

TfrmCadSeguradora::TfrmCadSeguradora(QWidget* owner)
    : TfrmCadPapelPJ(owner, kdv::customers::kSeguradora) {
    setObjectName(QStringLiteral("frmCadSeguradora"));
}

TfrmPesqM2* TfrmCadSeguradora::criaPesquisa() {
    return kdv::forms::Forms::create<TfrmConSeguradora>(this);
}

TfrmConCorretora::TfrmConCorretora(QWidget* owner)
    : TfrmConPapelPJ(owner, kdv::customers::kCorretora) {
    setObjectName(QStringLiteral("frmConCorretora"));
}

TfrmConSeguradora::TfrmConSeguradora(QWidget* owner)
    : TfrmConPapelPJ(owner, kdv::customers::kSeguradora) {
    setObjectName(QStringLiteral("frmConSeguradora"));
}
