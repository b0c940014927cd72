/*
 * Searches customers by name, document, city, billing code and situation, and hands the chosen one
 * back to the window that opened the search. MontaCriterios turns the controls into SQL fragments
 * and bound values; the result lands in QueryCons, whose open, close and scroll signals keep the
 * counter, the system code and the export button in step. RetornaSelecao lets only persons with a
 * customer situation from 1 to 4 be returned. The document box shows bare digits while it has the
 * focus and a CPF or CNPJ mask once it is left.
 */
#include "customers/UConCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UMascara.h"
#include "core/lib/USQL.h"
#include "core/lib/UTexto.h"
#include "customers/Legenda.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/EditMask.h"
#include "platform/forms/ApplicationHint.h"

using kdv::data::RecordView;

namespace {

// The parts after the semicolons belong to the edit mask notation, which is not that of QLineEdit.
// Both masks therefore pass through translateEditMask before they reach setInputMask.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;0; ");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");

// The customer row is joined by an inner join; with "não inclusos" ticked, by an outer join, so
// persons who are not customers come too (no situation).
QString selectPessoas(bool comNaoClientes) {
    // %1 becomes LEFT or INNER. With LEFT, a person without a customer row has a null flSituacao,
    // so the CASE falls through to 'Não é cliente'; corSituacao gives the same null its own
    // colour.
    return QStringLiteral(
               "SELECT C.*, E.DSSIGLAUF, D.DSNOMECID, D.NRDDD, CL.flSituacao, "
               "CASE CL.flSituacao WHEN 1 THEN 'Ativo' WHEN 2 THEN 'Suspenso' "
               "WHEN 3 THEN 'Cancelado' WHEN 4 THEN 'Encerrado' ELSE 'Não é cliente' END "
               "AS dsFlSituacao FROM CADASTROPFJ C (NOLOCK) %1 JOIN CLIENTE CL (NOLOCK) "
               "ON CL.CDCLI = C.CDPFJ LEFT JOIN CIDADE D (NOLOCK) ON D.CDCID = C.CDCID "
               "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = D.CDUF ")
        .arg(comNaoClientes ? QStringLiteral("LEFT") : QStringLiteral("INNER"));
}

QCheckBox* novaSituacao(QWidget* pai, const char* nome, const QString& texto, int codigo) {
    QCheckBox* caixa = kdv::customers::caixaLegenda(pai, QLatin1String(nome), texto,
                                                    TfrmConCliente::corSituacao(codigo));
    // MontaCriterios reads this code back from the ticked boxes, so it must be the value stored in
    // flSituacao.
    caixa->setProperty("situacao", codigo);
    return caixa;
}

kdv::controls::DBEdit* novoEditMaiusculas(QWidget* pai, const char* nome) {
    auto* edit = new kdv::controls::DBEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setCharCase(kdv::controls::CharCase::Upper);
    return edit;
}

}  // namespace

// Shared by the boxes and the grid rows, so that the boxes serve as the legend of the colours.
// Null means the person is not a customer and gets red; a code outside 1 to 4 gets white.
QColor TfrmConCliente::corSituacao(const QVariant& flSituacao) {
    if (flSituacao.isNull() || !flSituacao.isValid())
        return QColor(255, 113, 113);
    switch (flSituacao.toInt()) {
        case 1:
            return QColor(128, 255, 128);
        case 2:
            return QColor(197, 208, 157);
        case 3:
            return QColor(191, 202, 189);
        case 4:
            return QColor(167, 158, 101);
        default:
            return QColor(Qt::white);
    }
}

// Builds the criteria panel, the grid columns and the signal links. Loading the cities and setting
// the first criteria are left to FormCreate.
TfrmConCliente::TfrmConCliente(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConCliente"));
    setWindowTitle(QStringLiteral("Consulta de Cliente"));
    lNomeTela->setText(QStringLiteral("Consulta de Cliente"));

    auto* corpo = new QHBoxLayout(pnCriterios);
    corpo->setContentsMargins(0, 0, 0, 0);
    gbPesquisa = new QGroupBox(QStringLiteral("Pesquisa: "), pnCriterios);
    gbPesquisa->setObjectName(QStringLiteral("gbPesquisa"));
    corpo->addWidget(gbPesquisa, 1);
    auto* grade = new QGridLayout(gbPesquisa);
    const auto rotulo = [&](const char* texto, QWidget* controle, int linha, int coluna) {
        auto* l = new QLabel(QString::fromUtf8(texto), gbPesquisa);
        l->setBuddy(controle);
        grade->addWidget(l, linha, coluna);
    };

    dfNome = novoEditMaiusculas(gbPesquisa, "dfNome");
    dfNome->setMaxLength(50);
    rotulo("Razao Social/Nome", dfNome, 0, 0);
    grade->addWidget(dfNome, 1, 0, 1, 3);
    dfCnpj = new QLineEdit(gbPesquisa);
    dfCnpj->setObjectName(QStringLiteral("dfCnpj"));
    dfCnpj->setMaxLength(14);
    // The filter is what tells the window when this box gains or loses the focus, the two moments
    // at which its mask changes.
    dfCnpj->installEventFilter(this);
    rotulo("CNPJ/CPF", dfCnpj, 0, 3);
    grade->addWidget(dfCnpj, 1, 3);

    cmbCid = new QComboBox(gbPesquisa);
    cmbCid->setObjectName(QStringLiteral("cmbCid"));
    cmbCid->setMinimumWidth(260);
    rotulo("Nome da Cidade", cmbCid, 2, 0);
    grade->addWidget(cmbCid, 3, 0, 1, 2);
    btnLimpaCidade = kdv::forms::newButton(gbPesquisa, "btnLimpaCidade",
                                           QStringLiteral("Limpar campo Cidade"), "");
    grade->addWidget(btnLimpaCidade, 3, 2);
    dfFaturamento = novoEditMaiusculas(gbPesquisa, "dfFaturamento");
    dfFaturamento->setMaxLength(20);
    rotulo("Código Faturamento", dfFaturamento, 2, 3);
    grade->addWidget(dfFaturamento, 3, 3);

    gbSituacao = new QGroupBox(QStringLiteral("Situação"), gbPesquisa);
    gbSituacao->setObjectName(QStringLiteral("gbSituacao"));
    auto* linhaSituacao = new QHBoxLayout(gbSituacao);
    cbAtivos = novaSituacao(gbSituacao, "cbAtivos", QStringLiteral("Ativos"), 1);
    cbSuspensos = novaSituacao(gbSituacao, "cbSuspensos", QStringLiteral("Suspensos"), 2);
    cbCancelados = novaSituacao(gbSituacao, "cbCancelados", QStringLiteral("Cancelados"), 3);
    cbEncerrados = novaSituacao(gbSituacao, "cbEncerrados", QStringLiteral("Encerrados"), 4);
    for (QCheckBox* c : {cbAtivos, cbSuspensos, cbCancelados, cbEncerrados})
        linhaSituacao->addWidget(c);
    grade->addWidget(gbSituacao, 4, 0, 1, 2);
    cbClientesNaoInclusos =
        new QCheckBox(QStringLiteral("Pesquisar clientes ainda não inclusos"), gbPesquisa);
    cbClientesNaoInclusos->setObjectName(QStringLiteral("cbClientesNaoInclusos"));
    kdv::forms::setHint(cbClientesNaoInclusos,
                        QStringLiteral("Marque esta opção para pesquisar no Cadastro de Pessoas "
                                       "Físicas e Jurídicas e localizar aquelas que ainda não "
                                       "estão inclusas como Clientes no sistema."));
    grade->addWidget(cbClientesNaoInclusos, 4, 2, 1, 2);

    cdPfj = new QLineEdit(gbPesquisa);
    cdPfj->setObjectName(QStringLiteral("cdPfj"));
    cdPfj->setReadOnly(true);
    cdPfj->setMaximumWidth(100);
    rotulo("Cód. Sistema", cdPfj, 5, 0);
    grade->addWidget(cdPfj, 5, 1);
    lbQtClientes = new QLabel(QStringLiteral("0 cadastros localizados"), gbPesquisa);
    lbQtClientes->setObjectName(QStringLiteral("lbQtClientes"));
    grade->addWidget(lbQtClientes, 5, 2);
    btnExportar =
        kdv::forms::newButton(gbPesquisa, "btnExportar", QStringLiteral("Exportar para arquivo"),
                              "Exportar conteúdo do Grid para arquivo (diversos formatos).");
    // Stays disabled until resultadoMudou finds rows in an open result.
    btnExportar->setEnabled(false);
    grade->addWidget(btnExportar, 5, 3);
    grade->setColumnStretch(1, 1);

    QueryCid = new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryCid->setObjectName(QStringLiteral("QueryCid"));

    // Every cell wears its row's situation colour.
    const auto cor = [](const RecordView& r) {
        return corSituacao(r.value(QStringLiteral("flSituacao")));
    };
    const auto fone = [](const char* campo) {
        // The field name is captured by value, since the column goes on calling this function
        // after the constructor has ended. An empty number gives an empty cell instead of a
        // formatted blank.
        return [nome = QLatin1String(campo)](const RecordView& r) {
            const QString numero = r.value(nome).toString();
            return numero.isEmpty() ? QString()
                                    : kdv::FormataMascara(QStringLiteral("##99-9999"), numero);
        };
    };
    QList<kdv::controls::GridColumn> colunas{
        {QStringLiteral("dsnome"), QStringLiteral("Razão Social")},
        {QStringLiteral("nrcgccpf"), QStringLiteral("CNPJ/CPF"),
         [](const RecordView& r) {
             const QVariant doc = r.value(QStringLiteral("nrcgccpf"));
             if (doc.isNull())
                 return QString();
             const QString texto = doc.toString();
             // Eleven characters are taken as a CPF; every other length gets the CNPJ mask. A null
             // document gives an empty cell.
             return kdv::FormataMascara(texto.size() == 11 ? QStringLiteral("999.999.999-99")
                                                           : QStringLiteral("99.999.999/9999-99"),
                                        texto);
         }},
        {QStringLiteral("DsFlSituacao"), QStringLiteral("Situação")},
        {QStringLiteral("dsnomecid"), QStringLiteral("Cidade")},
        {QStringLiteral("dssiglauf"), QStringLiteral("UF")},
        {QStringLiteral("nrddd"), QStringLiteral("DDD")},
        {QStringLiteral("nrfone1"), QStringLiteral("Telefone (1.o)"), fone("nrfone1")},
        {QStringLiteral("nrfone2"), QStringLiteral("Telefone (2.o)"), fone("nrfone2")},
        {QStringLiteral("nrfax"), QStringLiteral("Fax")},
        {QStringLiteral("cdpfj"), QStringLiteral("Cód Sistema")}};
    for (auto& c : colunas)
        c.background = cor;
    DBGrid1->dataModel()->setColumns(colunas);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // A changed name or billing code, or a city clicked, makes the result stale.
    const auto fechaResultado = [this] { QueryCons->close(); };
    // textEdited and activated are sent for the user's own actions, not for changes made in code.
    // Clearing the boxes or reloading the cities therefore does not close the result by this
    // route.
    connect(dfNome, &QLineEdit::textEdited, this, fechaResultado);
    connect(dfFaturamento, &QLineEdit::textEdited, this, fechaResultado);
    connect(cmbCid, &QComboBox::activated, this, fechaResultado);
    // Opening and closing run the same update, so the counter and the export button cannot keep
    // the values of a previous search.
    for (auto sinal : {&kdv::data::DataSet::afterOpen, &kdv::data::DataSet::afterClose})
        connect(QueryCons, sinal, this, [this] { resultadoMudou(); });
    // Follows the selected row. The test comes first because the dataset can be closed or empty,
    // and then there is no cdpfj to read.
    connect(QueryCons, &kdv::data::DataSet::afterScroll, this, [this] {
        cdPfj->setText(QueryCons->isActive() && !QueryCons->isEmpty()
                           ? QueryCons->fieldByName(QStringLiteral("cdpfj")).asString()
                           : QString());
    });
    connect(pbLimpa, &QPushButton::clicked, this, [this] { limpa(); });
    using kdv::forms::connectGuarded;
    connectGuarded(btnLimpaCidade, this, [this] { btnLimpaCidadeClick(); });
    connectGuarded(btnExportar, this, [this] { btnExportarClick(); });
}

// Sets the starting point: customers only, ordered by name, with "Ativos" ticked. MontaCriterios
// builds SQLSelect again for each search, according to the box for persons not yet included.
void TfrmConCliente::FormCreate() {
    TfrmPesqM2::FormCreate();
    SQLSelect = selectPessoas(false);
    SQLOrder = QStringLiteral(" ORDER BY DSNOME ");
    cbAtivos->setChecked(true);
    carregaCidades();
}

// Each item shows the city with its state, as in "Campinas - SP", which tells cities of the same
// name apart. The item data holds cdCid, the value that MontaCriterios binds.
void TfrmConCliente::carregaCidades() {
    cmbCid->clear();
    if (kdv::SelectSQL(*QueryCid, QStringLiteral("SELECT cidade.cdCid, dsNomeCid, dsSiglaUf, nrDDD "
                                                 "FROM CIDADE (NOLOCK) INNER JOIN ESTADO (NOLOCK) "
                                                 "ON ESTADO.CDUF = CIDADE.CDUF "
                                                 "ORDER BY dsNomeCid, dsSiglaUf"))) {
        for (QueryCid->first(); !QueryCid->eof(); QueryCid->next())
            cmbCid->addItem(QueryCid->fieldByName(QStringLiteral("dsNomeCid")).asString() +
                                QStringLiteral(" - ") +
                                QueryCid->fieldByName(QStringLiteral("dsSiglaUf")).asString(),
                            QueryCid->fieldByName(QStringLiteral("cdCid")).value());
    }
    // Qt selects the first item added to an empty combo box. Without this reset the first city
    // would act as a criterion nobody chose.
    cmbCid->setCurrentIndex(-1);
    btnLimpaCidade->setEnabled(cmbCid->count() > 0);
}

// Gives the same digits whether the box is masked or not: both "123.456.789-09" and "12345678909"
// give "12345678909". Searches and mask changes rely on this.
QString TfrmConCliente::documentoDigitado() const {
    return kdv::SoDigitos(dfCnpj->text());
}

// The digits are read before the mask is removed, because changing the mask can alter the text.
// Without a mask the user can type a document of either kind, or just its beginning.
void TfrmConCliente::dfCnpjEnter() {
    const QString digitos = documentoDigitado();
    dfCnpj->setInputMask(QString());
    dfCnpj->setText(digitos);
}

// Eleven digits get the CPF mask and every other count the CNPJ mask, even a partial number. An
// empty box is left without a mask, so that no bare punctuation is shown.
void TfrmConCliente::dfCnpjExit() {
    const QString digitos = documentoDigitado();
    if (digitos.isEmpty()) {
        dfCnpj->setInputMask(QString());
        dfCnpj->clear();
        return;
    }
    dfCnpj->setInputMask(
        kdv::controls::translateEditMask(digitos.size() == 11 ? kMascaraCPF : kMascaraCNPJ)
            .inputMask);
    dfCnpj->setText(digitos);
}

// The focus events are only observed. They still go on to the base class and the box, which needs
// them for its cursor and selection.
bool TfrmConCliente::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dfCnpj) {
        if (event->type() == QEvent::FocusIn)
            dfCnpjEnter();
        else if (event->type() == QEvent::FocusOut)
            dfCnpjExit();
    }
    return TfrmPesqM2::eventFilter(watched, event);
}

// Two lists of fragments over the person row C, with one set of bound values: the search's own
// (with the situations) and the one handed back to the customer window, whose own statement
// reads CADASTROPFJ as C too. Typed text matches from its beginning and only as itself.
void TfrmConCliente::MontaCriterios() {
    const bool naoInclusos = cbClientesNaoInclusos->isChecked();
    // Chosen anew for each search, since the kind of join must agree with the situation criterion
    // built below.
    SQLSelect = selectPessoas(naoInclusos);
    QStringList proprios;
    QStringList retorno;
    kdv::db::Params valores;

    QStringList situacoes;
    for (QCheckBox* c : {cbAtivos, cbSuspensos, cbCancelados, cbEncerrados})
        if (c->isChecked()) {
            // Every ticked box adds its own parameter. With "Ativos" and "Cancelados" ticked, the
            // list becomes ":SIT1, :SIT3", bound to 1 and 3.
            const QString nome = QStringLiteral("SIT%1").arg(c->property("situacao").toInt());
            situacoes << QLatin1Char(':') + nome;
            valores.set(nome, c->property("situacao").toInt());
        }
    // The situation of the joined customer row: the name index can then drive the search.
    if (!situacoes.isEmpty() && !naoInclusos)
        proprios
            << QStringLiteral("CL.FLSITUACAO IN (%1)").arg(situacoes.join(QStringLiteral(", ")));
    else
        proprios << QStringLiteral("1 = 1");
    // The receiving statement has no CL row to rely on, so being a customer is expressed as a
    // subquery on C. The situations are not passed on.
    if (!naoInclusos)
        retorno << QStringLiteral("C.CDPFJ IN (SELECT CDCLI FROM CLIENTE (NOLOCK))");

    // Criteria on C or on a subquery, with no mention of CL, so the same text fits both
    // statements. Boxes left empty add nothing.
    QStringList comuns;
    if (const QString nome = dfNome->text(); !nome.isEmpty()) {
        comuns << QStringLiteral("C.DSNOME LIKE :DSNOME ESCAPE '\\'");
        valores.set(QStringLiteral("DSNOME"), kdv::EscapaLike(nome) + QLatin1Char('%'));
    }
    // Only digits are left here, so there is nothing to escape for LIKE. A partial document works:
    // "123" finds every document that begins with 123, whether CPF or CNPJ.
    if (const QString doc = documentoDigitado(); !doc.isEmpty()) {
        comuns << QStringLiteral("C.NRCGCCPF LIKE :NRCGCCPF ESCAPE '\\'");
        valores.set(QStringLiteral("NRCGCCPF"), doc + QLatin1Char('%'));
    }
    if (cmbCid->currentIndex() >= 0) {
        comuns << QStringLiteral("C.CDCID = :CDCID");
        valores.set(QStringLiteral("CDCID"), cmbCid->currentData());
    }
    // The code must match in full, unlike name and document. It is compared as text, so letters
    // typed here find nothing instead of causing a conversion error.
    if (const QString fat = dfFaturamento->text(); !fat.isEmpty()) {
        comuns << QStringLiteral(
            "C.CDPFJ IN (SELECT CDCLI FROM CLIENTE (NOLOCK) "
            "WHERE CAST(cdCliFat AS VARCHAR(20)) = :CDCLIFAT)");
        valores.set(QStringLiteral("CDCLIFAT"), fat);
    }
    proprios << comuns;
    retorno << comuns;
    // The fragments carry no connectives of their own and are joined below with just a space, so
    // each list must go through JuntaCriterios first.
    kdv::JuntaCriterios(proprios);
    kdv::JuntaCriterios(retorno);
    SQLWhere = proprios.join(QLatin1Char(' '));
    SQLWhereRetorno = retorno.join(QLatin1Char(' '));
    SQLOrderRetorno = QStringLiteral(" ORDER BY DSNOME ");
    ValoresCriterios = valores;
}

// In mode 'C' nothing is handed back. In the other modes the row must be a customer in one of the
// four known situations.
void TfrmConCliente::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    // Null becomes 0, which lies outside 1 to 4, so a person brought in by the outer join is
    // refused in the same way as an unknown code.
    const int situacao = QueryCons->fieldByName(QStringLiteral("flSituacao")).isNull()
                             ? 0
                             : QueryCons->fieldByName(QStringLiteral("flSituacao")).asInteger();
    if (situacao < 1 || situacao > 4) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::None, QStringLiteral("Atenção!"),
            QStringLiteral(
                "O cadastro que você selecionou não está Ativo como Cliente. Para que seja "
                "efetivado como Cliente, informe o CPF/CNPJ no campo apropriado, na tela de "
                "Cadastro do CLiente que ao sair do campo, o sistema trará as informações "
                "básicas e permitirá concluir o cadastro."),
            kdv::ui::MsgButton::Ok);
        // The window stays open and nothing is handed back.
        throw kdv::data::Abort();
    }
    DevolveChave(QStringLiteral("CDPFJ"));
}

// The mask goes before the text, so that the box ends up truly empty and ready for either kind of
// document. carregaCidades reads the cities again and leaves none chosen.
void TfrmConCliente::limpa() {
    dfNome->clear();
    dfCnpj->setInputMask(QString());
    dfCnpj->clear();
    carregaCidades();
}

void TfrmConCliente::btnLimpaCidadeClick() {
    cmbCid->setCurrentIndex(-1);
}

// Treats a closed result like an empty one. The system code is cleared here as well, so that it
// does not go on showing a row that is no longer listed.
void TfrmConCliente::resultadoMudou() {
    const bool linhas = QueryCons->isActive() && !QueryCons->isEmpty();
    lbQtClientes->setText(linhas ? QString::number(QueryCons->recordCount()) +
                                       QStringLiteral(" cadastros localizados")
                                 : QStringLiteral("Nenhum cliente localizado"));
    btnExportar->setEnabled(linhas);
    if (!linhas)
        cdPfj->clear();
}

void TfrmConCliente::btnExportarClick() {
    // Repeats the condition that enables the button, so the method is also correct when called in
    // another way.
    if (!QueryCons->isActive() || QueryCons->isEmpty()) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(),
            QStringLiteral("Não há clientes selecionados. Não há nada para ser exportado."));
        return;
    }
    kdv::ExportaGrade(*DBGrid1);
}
