/*
 * Screen that keeps the support points linked to one customer: the list of links, the times of the
 * current link, and the customer's rules per point type. Choosing a customer sets CdCli and
 * rotaDinamica_ and runs abrePontos, which fills qryPontos; the grid, the navigator and the second
 * page share that dataset and follow its current row. Flags picked in grid cells wait in its
 * cached updates until pbSalvaClick writes them. Links, deletions, stop marks, times and type
 * rules go straight to the database, and the list they touch is then read again. aplicaDireitos
 * works out the state of the controls from the rights, the data and the edit flags, so it has to
 * run after a change to any of these.
 */
#include "maps/customer/UPApoioCliente.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/forms/Exportacao.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "maps/customer/PontosRotaCliente.h"
#include "maps/customer/UConPApoioCliente.h"
#include "maps/customer/UDuplicaPtoApoioCli.h"
#include "maps/places/Lugares.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/Forms.h"

using kdv::db::Params;

namespace {

// Types whose stop-restriction checks may not be switched on.
const QSet<int> kTiposSemRestricao{3, 4, 10, 11, 12, 14, 30};

// The inner join on PONTOAPOIO together with FLATIVO = 1 leaves links to inactive points out of
// the list, while the left joins keep a point whose type, city or operator is not found. CONCAT
// takes null as empty text in SQL Server, so a point with area code 11 and no phone gives "(11) "
// rather than null. PAC.* supplies the key and rule columns that the modify statement binds by
// name.
const QString kSqlPontos = QStringLiteral(
    "SELECT PAC.*, PA.DSFANTASIA, PA.CDTIPOAPOIO, T.DSTIPOAPOIO, C.DSNOMECID, E.DSSIGLAUF, "
    "dbo.GISConvLatFloatToStr(PA.VLLAT) AS LATITUDE, "
    "dbo.GISConvLongFloatToStr(PA.VLLONG) AS LONGITUDE, "
    "CONCAT('(', C.NRDDD, ') ', PA.NRFONE1) AS TELEFONE, "
    "OI.DSNOMEOP AS OPERADORINCLUSAO, OA.DSNOMEOP AS OPERADORALTERACAO "
    "FROM PONTOAPOIOCLIENTE PAC (NOLOCK) "
    "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = PAC.CDAPOIO "
    "LEFT JOIN TIPOPONTOAPOIO T (NOLOCK) ON T.CDTIPOAPOIO = PA.CDTIPOAPOIO "
    "LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID "
    "LEFT JOIN ESTADO E (NOLOCK) ON E.CDUF = C.CDUF "
    "LEFT JOIN OP OI (NOLOCK) ON OI.CDOP = PAC.CDOP "
    "LEFT JOIN OP OA (NOLOCK) ON OA.CDOP = PAC.CDOPALTER "
    "WHERE PAC.CDCLI = :CDCLI AND PA.FLATIVO = 1 "
    "ORDER BY PA.DSFANTASIA, T.DSTIPOAPOIO, C.DSNOMECID");

// The rule columns per type, in the grid's order.
const char* const kCamposRegra[] = {
    "HRTEMPOALIMENTACAO", "HRTEMPOABASTECIMENTO", "HRTEMPOENTREGA", "HRTEMPOCOLETA",
    "HRTEMPOPERNOITE",    "HRMAXPERMANENCIA",     "HRINIPERMITIDO", "HRFIMPERMITIDO"};
// Runs parallel to kCamposRegra: entry i titles column i. The loops over both arrays, and over
// edRegra, count to a fixed 8, so a new rule column means changing both arrays, those loops and
// the two statements in SalvaTipo. The titles hold accented letters, hence QString::fromUtf8 where
// they are used.
const char* const kTitulosRegra[] = {
    "Tempo Alimentação", "Tempo Abastecimento", "Tempo Entrega",        "Tempo Coleta",
    "Tempo Pernoite",    "Máx. Permanência",    "Hr. Início Permitido", "Hr. Fim Permitido"};

// A time field of a rule: "hh:mm" typed, null when left blank.
QVariant horaDoCampo(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    // The 99:99 input mask keeps its separator in text() even when nothing was typed, so a blank
    // field reads ":" and not an empty text. Without this test ":" would reach SalvaTipo as if it
    // were a time.
    if (t == QLatin1String(":") || t.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return t;
}

// Null converts to 0 here, so a flag that was never set shows "Não", just like a stored 0.
QString simNao(const QVariant& v) {
    return v.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Callers that open a transaction keep this reference and pass it on to the helpers, so that the
// helpers' writes fall inside the same transaction.
kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

}  // namespace

// Builds the three pages and wires them. qryPontos has to exist before the grid and the navigator
// bind to it, and the lookup queries before the columns that refer to them. The queries are only
// created here; their SQL comes later, from Inicializa, abrePontos and AbreTipos.
TfrmPApoioCliente::TfrmPApoioCliente(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmPApoioCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Pontos de Apoio do Cliente"));
    lTitulo->setText(QStringLiteral("Pontos de Apoio do Cliente"));
    qryPontos = kdv::maps::novaConsulta(this, "qryPontos");
    // With cached updates, the post() in AlteraColuna keeps the change in memory; it reaches the
    // table when pbSalvaClick applies the updates.
    qryPontos->setCachedUpdates(true);
    // The list is a join, so the dataset is told how to save a row: the link table alone is
    // updated, found by the key values as they were read (OLD_). CDOPALTER is bound from the row
    // itself, which is why pbSalvaClick fills it in before applying.
    qryPontos->updateStatements().setModifySql(QStringLiteral(
        "UPDATE PONTOAPOIOCLIENTE SET FLPARADA = :FLPARADA, HRMAXPERMANENCIA = :HRMAXPERMANENCIA, "
        "HRINIPERMITIDO = :HRINIPERMITIDO, HRFIMPERMITIDO = :HRFIMPERMITIDO, "
        "FLVALIDARESTRPARADAREGRA = :FLVALIDARESTRPARADAREGRA, "
        "FLRESTRPARADAAREARISCO = :FLRESTRPARADAAREARISCO, FLMATRIZFILIAL = :FLMATRIZFILIAL, "
        "FLPONTOAPOIOFIXO = :FLPONTOAPOIOFIXO, CDOPALTER = :CDOPALTER, DTALTER = GETDATE() "
        "WHERE CDCLI = :OLD_CDCLI AND CDAPOIO = :OLD_CDAPOIO"));

    auto* layout = new QVBoxLayout(Panel1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), Panel1));
    cbCliente = new QComboBox(Panel1);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(320);
    topo->addWidget(cbCliente, 1);
    topo->addWidget(new QLabel(QStringLiteral("CNPJ"), Panel1));
    edCNPJ = new QLineEdit(Panel1);
    edCNPJ->setObjectName(QStringLiteral("edCNPJ"));
    edCNPJ->setReadOnly(true);
    topo->addWidget(edCNPJ);
    topo->addWidget(new QLabel(QStringLiteral("Cód. Sistema"), Panel1));
    lbCodSistema = new QLabel(Panel1);
    lbCodSistema->setObjectName(QStringLiteral("lbCodSistema"));
    topo->addWidget(lbCodSistema);
    layout->addLayout(topo);

    pgPrincipal = new QTabWidget(Panel1);
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    layout->addWidget(pgPrincipal, 1);

    auto* pgPontos = new QWidget(pgPrincipal);
    auto* lp = new QVBoxLayout(pgPontos);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtrar cidades:"), pgPontos));
    edFiltroCidade = kdv::maps::novoEditMaiusculas(pgPontos, "edFiltroCidade", 60);
    filtro->addWidget(edFiltroCidade);
    btnFiltrar = kdv::forms::newButton(pgPontos, "btnFiltrar", QStringLiteral("Filtrar"),
                                       "Filtrar pela coluna cidade");
    btnDesfazFiltro = kdv::forms::newButton(pgPontos, "btnDesfazFiltro", QStringLiteral("Desfazer"),
                                            "Desfazer filtro");
    filtro->addWidget(btnFiltrar);
    filtro->addWidget(btnDesfazFiltro);
    filtro->addStretch();
    lp->addLayout(filtro);
    grPontos = new kdv::controls::DBGrid(pgPontos);
    grPontos->setObjectName(QStringLiteral("grPontos"));
    grPontos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grPontos->setDataSet(qryPontos);
    using kdv::controls::GridColumn;
    using kdv::data::RecordView;
    // The field names must match columns or aliases of kSqlPontos. The four flag columns carry a
    // function that turns the stored number into words; the others show the field as it is.
    kdv::maps::colunasDaPesquisa(
        grPontos,
        {{QStringLiteral("DSFANTASIA"), QStringLiteral("Ponto de Apoio")},
         {QStringLiteral("DSTIPOAPOIO"), QStringLiteral("Tipo")},
         {QStringLiteral("DSNOMECID"), QStringLiteral("Cidade")},
         {QStringLiteral("DSSIGLAUF"), QStringLiteral("UF")},
         {QStringLiteral("LATITUDE"), QStringLiteral("Latitude")},
         {QStringLiteral("LONGITUDE"), QStringLiteral("Longitude")},
         {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
         {QStringLiteral("HRMAXPERMANENCIA"), QStringLiteral("Tempo máx permanência")},
         {QStringLiteral("HRINIPERMITIDO"), QStringLiteral("Hr. Início")},
         {QStringLiteral("HRFIMPERMITIDO"), QStringLiteral("Hr. Fim")},
         {QStringLiteral("FLPONTOAPOIOFIXO"), QStringLiteral("Ponto fixo"),
          [](const RecordView& r) { return simNao(r.value(QStringLiteral("FLPONTOAPOIOFIXO"))); }},
         {QStringLiteral("FLVALIDARESTRPARADAREGRA"),
          QStringLiteral("Valida restrição de parada da regra"),
          [](const RecordView& r) {
              return simNao(r.value(QStringLiteral("FLVALIDARESTRPARADAREGRA")));
          }},
         {QStringLiteral("FLRESTRPARADAAREARISCO"),
          QStringLiteral("Valida restrição de parada da área de risco"),
          [](const RecordView& r) {
              return simNao(r.value(QStringLiteral("FLRESTRPARADAAREARISCO")));
          }},
         {QStringLiteral("FLMATRIZFILIAL"), QStringLiteral("Matriz/Filial"),
          [](const RecordView& r) {
              return r.value(QStringLiteral("FLMATRIZFILIAL")).toInt() == 1
                         ? QStringLiteral("Matriz")
                         : QStringLiteral("Filial");
          }},
         {QStringLiteral("OPERADORINCLUSAO"), QStringLiteral("Operador Inclusão")},
         {QStringLiteral("OPERADORALTERACAO"), QStringLiteral("Operador Alteração")}});
    {
        // Mandatory stops in red.
        QList<GridColumn> colunas = grPontos->dataModel()->columns();
        for (GridColumn& c : colunas)
            c.foreground = [](const RecordView& r) {
                // 2 is the FLPARADA value that MarcaParadaObrigatoria sets for a mandatory stop;
                // QColor() is an invalid colour, so other rows ask for no colour of their own.
                return r.value(QStringLiteral("FLPARADA")).toInt() == 2 ? QColor(Qt::red)
                                                                        : QColor();
            };
        // The four flags are chosen in their cells; every choice goes through the column rule.
        qrySimNao = kdv::maps::novaConsulta(this, "qrySimNao");
        qryMatrizFilial = kdv::maps::novaConsulta(this, "qryMatrizFilial");
        for (GridColumn& c : colunas) {
            const QString campo = c.fieldName.toUpper();
            // The fixed-point flag has a stricter condition than the other three, so it is
            // remembered apart and captured by value in the editable test below.
            const bool fixo = campo == QLatin1String("FLPONTOAPOIOFIXO");
            if (!fixo && campo != QLatin1String("FLVALIDARESTRPARADAREGRA") &&
                campo != QLatin1String("FLRESTRPARADAAREARISCO") &&
                campo != QLatin1String("FLMATRIZFILIAL"))
                continue;
            // The cell offers the rows of a small query: CODIGO is the stored number and TEXTO the
            // word shown. FLMATRIZFILIAL needs its own pair of words, the other flags share
            // Sim/Não.
            c.lookup = {campo == QLatin1String("FLMATRIZFILIAL") ? qryMatrizFilial : qrySimNao,
                        QStringLiteral("CODIGO"), QStringLiteral("TEXTO")};
            // Evaluated when a cell is about to be edited, not when the columns are built, so it
            // follows the rights and the rotaDinamica_ of the customer chosen at that moment.
            c.editable = [this, fixo](const RecordView&) {
                return direito("230007") && (!fixo || rotaDinamica_);
            };
            // The value is stored by AlteraColuna and not through f, because the rule there may
            // replace the choice: 1 picked in a restriction flag for a point of type 10 ends up as
            // 0.
            c.assign = [this](kdv::data::Field& f, const QString& valor) {
                AlteraColuna(f.fieldName(), valor.toInt());
                return true;
            };
        }
        // colunas is a copy of the model's list, so the colours, lookups and edit rules set above
        // take effect only once it is handed back.
        grPontos->dataModel()->setColumns(colunas);
        grPontos->setEditable(true);
        // Rows stay the unit of selection; a click on a cell of the current row edits it.
        grPontos->setSelectionBehavior(QAbstractItemView::SelectRows);
        grPontos->setEditTriggers(QAbstractItemView::SelectedClicked |
                                  QAbstractItemView::EditKeyPressed);
    }
    mnPontos = new QMenu(grPontos);
    mnPontos->setObjectName(QStringLiteral("mnPontos"));
    mnPontos->addAction(QStringLiteral("Marcar/Desmarcar Parada Obrigatória"), this,
                        &TfrmPApoioCliente::MarcaParadaObrigatoria);
    mnPontos->addAction(QStringLiteral("Selecionar Todos"), this,
                        &TfrmPApoioCliente::SelecionaTodos);
    grPontos->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the menu position in viewport coordinates, so it is mapped
    // through the viewport; mapping from the grid itself would shift the menu by the header and
    // the frame.
    connect(grPontos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnPontos->popup(grPontos->viewport()->mapToGlobal(p)); });
    lp->addWidget(grPontos, 1);
    auto* rodape = new QHBoxLayout;
    lbQuantidade = new QLabel(pgPontos);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    rodape->addWidget(lbQuantidade);
    auto* legenda = new QLabel(QStringLiteral("Ponto de Apoio com parada Obrigatória"), pgPontos);
    legenda->setStyleSheet(QStringLiteral("color: red"));
    rodape->addWidget(legenda);
    rodape->addStretch();
    btnIncluir =
        kdv::forms::newButton(pgPontos, "btnIncluir", QStringLiteral("Incluir Ponto de Apoio"), "");
    btnExcluir =
        kdv::forms::newButton(pgPontos, "btnExcluir", QStringLiteral("Excluir Ponto de Apoio"), "");
    btnDuplicar = kdv::forms::newButton(pgPontos, "btnDuplicar", QStringLiteral("Duplicar"),
                                        "Duplicar pontos de apoio do cliente para outro cliente");
    btnExportar = kdv::forms::newButton(pgPontos, "btnExportar", QStringLiteral("Exportar"),
                                        "Exporta os pontos de apoio do cliente para arquivo.");
    for (QPushButton* b : {btnIncluir, btnExcluir, btnDuplicar, btnExportar})
        rodape->addWidget(b);
    lp->addLayout(rodape);
    pgPrincipal->addTab(pgPontos, QStringLiteral("Pontos do Cliente"));

    auto* pgDados = new QWidget(pgPrincipal);
    auto* ld = new QGridLayout(pgDados);
    auto rotulo = [pgDados](const char* nome) {
        auto* l = new QLabel(pgDados);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lbNome = rotulo("lbNome");
    lbTipo = rotulo("lbTipo");
    lbCidade = rotulo("lbCidade");
    lbUF = rotulo("lbUF");
    lbLatitude = rotulo("lbLatitude");
    lbLongitude = rotulo("lbLongitude");
    lbTelefone = rotulo("lbTelefone");
    ld->addWidget(new QLabel(QStringLiteral("Nome"), pgDados), 0, 0);
    ld->addWidget(lbNome, 0, 1, 1, 3);
    ld->addWidget(new QLabel(QStringLiteral("Tipo"), pgDados), 1, 0);
    ld->addWidget(lbTipo, 1, 1, 1, 3);
    ld->addWidget(new QLabel(QStringLiteral("Cidade"), pgDados), 2, 0);
    ld->addWidget(lbCidade, 2, 1);
    ld->addWidget(new QLabel(QStringLiteral("UF"), pgDados), 2, 2);
    ld->addWidget(lbUF, 2, 3);
    ld->addWidget(new QLabel(QStringLiteral("Latitude"), pgDados), 3, 0);
    ld->addWidget(lbLatitude, 3, 1);
    ld->addWidget(new QLabel(QStringLiteral("Longitude"), pgDados), 3, 2);
    ld->addWidget(lbLongitude, 3, 3);
    ld->addWidget(new QLabel(QStringLiteral("Telefone"), pgDados), 4, 0);
    ld->addWidget(lbTelefone, 4, 1, 1, 3);
    navDados = new kdv::controls::DBNavigator(pgDados);
    navDados->setObjectName(QStringLiteral("navDados"));
    // Sharing qryPontos with the grid means that moving with the navigator also moves the list,
    // and afterScroll then refreshes the labels and times of this page.
    navDados->setDataSet(qryPontos);
    ld->addWidget(navDados, 5, 1, 1, 3);
    auto novoTempo = [pgDados](const char* nome) {
        auto* t = new QTimeEdit(pgDados);
        t->setObjectName(QLatin1String(nome));
        // Hours and minutes without seconds, the same form in which mostraDadosAdicionais parses
        // the stored text and IncluiDadosAdicionais writes it back.
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        return t;
    };
    tmMaxPermanencia = novoTempo("tmMaxPermanencia");
    tmIniPermitido = novoTempo("tmIniPermitido");
    tmFimPermitido = novoTempo("tmFimPermitido");
    ld->addWidget(new QLabel(QStringLiteral("Tempo máx permanência"), pgDados), 6, 0);
    ld->addWidget(tmMaxPermanencia, 6, 1);
    ld->addWidget(new QLabel(QStringLiteral("Faixa de horário permitido"), pgDados), 7, 0);
    ld->addWidget(tmIniPermitido, 7, 1);
    ld->addWidget(new QLabel(QStringLiteral("a"), pgDados), 7, 2);
    ld->addWidget(tmFimPermitido, 7, 3);
    btnIncluiDadosAdicionais = kdv::forms::newButton(pgDados, "btnIncluiDadosAdicionais",
                                                     QStringLiteral("Inclui dados adicionais"), "");
    ld->addWidget(btnIncluiDadosAdicionais, 8, 1);
    ld->setRowStretch(9, 1);
    ld->setColumnStretch(4, 1);
    pgPrincipal->addTab(pgDados, QStringLiteral("Dados Adicionais"));

    qryTipos = kdv::maps::novaConsulta(this, "qryTipos");
    auto* pgTipos = new QWidget(pgPrincipal);
    auto* lt = new QVBoxLayout(pgTipos);
    grTipos = new kdv::controls::DBGrid(pgTipos);
    grTipos->setObjectName(QStringLiteral("grTipos"));
    grTipos->setDataSet(qryTipos);
    {
        QList<GridColumn> colunas{{QStringLiteral("DSTIPOAPOIO"), QStringLiteral("Tipo")}};
        // The rule columns come from the same arrays as the edit fields below, so the grid and the
        // editor keep one order.
        for (int i = 0; i < 8; ++i)
            colunas.append({QLatin1String(kCamposRegra[i]), QString::fromUtf8(kTitulosRegra[i])});
        kdv::maps::colunasDaPesquisa(grTipos, colunas);
    }
    lt->addWidget(grTipos, 1);
    auto* editor = new QGridLayout;
    cbTipo = new QComboBox(pgTipos);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    editor->addWidget(new QLabel(QStringLiteral("Tipo"), pgTipos), 0, 0);
    editor->addWidget(cbTipo, 1, 0);
    for (int i = 0; i < 8; ++i) {
        auto* e = new QLineEdit(pgTipos);
        // The object name is built from the column name, for instance edHRTEMPOENTREGA for the
        // third field.
        e->setObjectName(QStringLiteral("ed") + QLatin1String(kCamposRegra[i]));
        // The mask forces digits but not a possible hour: 25:00 can be typed. SalvaTipo does the
        // range check.
        e->setInputMask(QStringLiteral("99:99"));
        e->setMaximumWidth(90);
        editor->addWidget(new QLabel(QString::fromUtf8(kTitulosRegra[i]), pgTipos), 0, i + 1);
        editor->addWidget(e, 1, i + 1);
        // The position in edRegra is the index into kCamposRegra; mostraRegra and SalvaTipo match
        // field and column by it alone.
        edRegra.append(e);
        // textEdited fires for typing but not for setText, so filling the fields in mostraRegra
        // does not count as an edit. With textChanged, every scroll through the rules would switch
        // on the save button and lock the page.
        connect(e, &QLineEdit::textEdited, this, [this] {
            editandoTipo_ = true;
            aplicaDireitos();
        });
    }
    lt->addLayout(editor);
    auto* botoesTipo = new QHBoxLayout;
    btnAdicionaTipo = kdv::forms::newButton(pgTipos, "btnAdicionaTipo", QStringLiteral("Adicionar"),
                                            "Adiciona Tipo de Ponto de Apoio");
    btnExcluiTipo = kdv::forms::newButton(pgTipos, "btnExcluiTipo", QStringLiteral("Excluir"),
                                          "Excluir Tipo de Ponto de Apoio");
    btnSalvaTipo = kdv::forms::newButton(pgTipos, "btnSalvaTipo", QStringLiteral("Salvar"),
                                         "Salva Tipo de Ponto de Apoio");
    botoesTipo->addStretch();
    for (QPushButton* b : {btnAdicionaTipo, btnExcluiTipo, btnSalvaTipo})
        botoesTipo->addWidget(b);
    lt->addLayout(botoesTipo);
    pgPrincipal->addTab(pgTipos, QStringLiteral("Tipo Ponto Apoio Cliente"));
    connect(btnAdicionaTipo, &QPushButton::clicked, this, &TfrmPApoioCliente::AdicionaTipo);
    connect(btnExcluiTipo, &QPushButton::clicked, this, &TfrmPApoioCliente::ExcluiTipo);
    connect(btnSalvaTipo, &QPushButton::clicked, this, &TfrmPApoioCliente::SalvaTipo);
    // activated is a choice made by the user; the setCurrentIndex calls in mostraRegra and
    // AdicionaTipo do not raise it and so do not mark the rule as edited.
    connect(cbTipo, &QComboBox::activated, this, [this] {
        editandoTipo_ = true;
        aplicaDireitos();
    });
    // Moving to another rule row loads it into the editor, unless a new type is being added.
    connect(qryTipos, &kdv::data::DataSet::afterScroll, this, &TfrmPApoioCliente::mostraRegra);

    // As activated ignores changes made in code, Inicializa has to call escolheCliente itself
    // after preselecting a customer.
    connect(cbCliente, &QComboBox::activated, this, &TfrmPApoioCliente::escolheCliente);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { AbrePesquisa(); });
    connect(btnDuplicar, &QPushButton::clicked, this, &TfrmPApoioCliente::Duplica);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmPApoioCliente::ExcluiPontos);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmPApoioCliente::Exporta);
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmPApoioCliente::FiltraCidade);
    connect(btnDesfazFiltro, &QPushButton::clicked, this, &TfrmPApoioCliente::DesfazFiltro);
    // Enter gets here even while btnFiltrar is disabled for an empty text, which is one reason why
    // FiltraCidade handles that case itself.
    connect(edFiltroCidade, &QLineEdit::returnPressed, this, &TfrmPApoioCliente::FiltraCidade);
    // Emptying the field by hand removes the filter at once. This matters because aplicaDireitos
    // disables both filter buttons when the text is empty, so the user could not undo it from
    // there.
    connect(edFiltroCidade, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            qryPontos->setFiltered(false);
        aplicaDireitos();
    });
    connect(btnIncluiDadosAdicionais, &QPushButton::clicked, this,
            &TfrmPApoioCliente::IncluiDadosAdicionais);
    // Switching the page raises currentChanged, and its handler fills the data of the row that was
    // double-clicked.
    connect(grPontos, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { pgPrincipal->setCurrentIndex(1); });
    connect(pgPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        // A rule being added or edited keeps its page.
        if (editandoTipo_ && paginaAtual_ == 2 && i != 2) {
            // The signal arrives after the page has already changed, so the handler moves it back.
            // Signals are blocked meanwhile, otherwise this would call the handler again;
            // paginaAtual_ stays at 2 because the function returns before updating it.
            const QSignalBlocker bloqueio(pgPrincipal);
            pgPrincipal->setCurrentIndex(2);
            if (novoTipo_ && cbTipo->currentIndex() < 0)
                Mensagem(QStringLiteral("O Tipo de Ponto de Apoio deve ser informado."), 1);
            return;
        }
        // currentChanged tells only the new page, so the one being left is remembered here for the
        // next change.
        paginaAtual_ = i;
        if (i == 1)
            mostraDadosAdicionais();
        else if (i == 2 && CdCli > 0)
            AbreTipos();
    });
    // Keeps the second page in step with the current row even while it is hidden, so the times
    // that IncluiDadosAdicionais reads belong to the row the user has moved to.
    connect(qryPontos, &kdv::data::DataSet::afterScroll, this,
            &TfrmPApoioCliente::mostraDadosAdicionais);
}

// Sets the two halves of the customer query before the base class runs; Inicializa joins them. The
// column order matters, since Inicializa reads code and name by position (0 and 1), while NRCGCCPF
// is read by name. Only customers with FLSITUACAO = 1 can be chosen.
void TfrmPApoioCliente::FormCreate() {
    SQLSelect = QStringLiteral(
        "SELECT P.CDPFJ, P.DSNOME, P.NRCGCCPF FROM CADASTROPFJ P (NOLOCK) "
        "JOIN CLIENTE C (NOLOCK) ON C.CDCLI = P.CDPFJ WHERE C.FLSITUACAO = 1");
    SQLWhere = QStringLiteral("ORDER BY P.DSNOME");
    TfrmCadBaseM1::FormCreate();
}

// Builds the full right code from a prefix for the module and the ending passed in: "230007"
// becomes "200230007" in module 20 and "300230007" in module 30. In another module familia is null
// and every right is refused without asking.
bool TfrmPApoioCliente::direito(const char* final) const {
    const char* familia = CodModulo == 20 ? "200" : CodModulo == 30 ? "300" : nullptr;
    return familia && kdv::PossuiDireitoAcesso(QLatin1String(familia) + QLatin1String(final));
}

void TfrmPApoioCliente::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    if (!QueryPri->isActive())
        return;  // the creation step: the customer list is read next
    // The two lookup lists are constants selected from no table, so one read serves for as long as
    // the queries stay open.
    if (!qrySimNao->isActive()) {
        kdv::SelectSQL(
            *qrySimNao,
            QStringLiteral("SELECT 1 AS CODIGO, 'Sim' AS TEXTO UNION ALL SELECT 0, 'Não'"));
        kdv::SelectSQL(*qryMatrizFilial, QStringLiteral("SELECT 1 AS CODIGO, 'Matriz' AS TEXTO "
                                                        "UNION ALL SELECT 0, 'Filial'"));
    }
    // Rereads the customers each time the window is initialised. The combo items are added in row
    // order, so item i stands for record i + 1, and escolheCliente depends on that.
    kdv::SelectSQL(*QueryPri, SQLSelect + QLatin1Char(' ') + SQLWhere);
    cbCliente->clear();
    for (int r = 0; r < QueryPri->rowCount(); ++r)
        cbCliente->addItem(QueryPri->valueAt(r, 1).toString(), QueryPri->valueAt(r, 0));
    // A combo box selects its first item by itself when items are added to an empty list; this
    // takes the selection back so that no customer looks chosen before one is.
    cbCliente->setCurrentIndex(-1);
    // A code set by the caller, or kept from an earlier use, is selected again. findData gives -1
    // for a customer outside the list, and escolheCliente ignores that index.
    if (CdCli > 0) {
        cbCliente->setCurrentIndex(cbCliente->findData(CdCli));
        escolheCliente(cbCliente->currentIndex());
    }
    pgPrincipal->setCurrentIndex(0);
    aplicaDireitos();
}

// Makes the item the current customer: CdCli first, since abrePontos and the later writes all take
// the customer from it, then the tax number, the dynamic-route flag and the list of points.
void TfrmPApoioCliente::escolheCliente(int indice) {
    if (indice < 0)
        return;
    CdCli = cbCliente->itemData(indice).toInt();
    // Combo indexes start at 0 and record numbers at 1, so index 0 is record 1. The tax number on
    // the next line comes from that record.
    QueryPri->setRecNo(indice + 1);
    edCNPJ->setText(QueryPri->fieldByName(QStringLiteral("NRCGCCPF")).asString());
    // Reset before the query, so that a failed read cannot leave the previous customer's
    // permission in force.
    rotaDinamica_ = false;
    try {
        const auto r = banco().execute(
            QStringLiteral("SELECT ISNULL(flUtilizaRotaDinamica, 0) FROM CLIENTE (NOLOCK) WHERE "
                           "CDCLI = :CDCLI"),
            {{QStringLiteral("CDCLI"), CdCli}});
        // True only for a returned row holding exactly 1; a customer without a row counts as not
        // using dynamic routes.
        rotaDinamica_ = !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty() &&
                        r.resultSets.first().rows.first().first().toInt() == 1;
    } catch (const std::exception&) {
        // Not readable: the fixed-point column stays closed.
    }
    abrePontos();
}

// Loads the links of CdCli and brings the screen to a known state. With a point code above 0 the
// cursor returns to that point, which callers use to keep the user's place after a write.
void TfrmPApoioCliente::abrePontos(int cdApoioAtual) {
    kdv::SelectSQL(*qryPontos, kSqlPontos, Params{{QStringLiteral("CDCLI"), CdCli}});
    if (cdApoioAtual > 0)
        qryPontos->locate({QStringLiteral("CDAPOIO")}, {cdApoioAtual});
    lbCodSistema->setText(QString::number(CdCli));
    // The rows were just read from the database, so nothing is waiting for pbSalvaClick, and the
    // old selection is dropped because its row numbers belonged to the previous list.
    temAlteracoes_ = false;
    grPontos->clearSelection();
    aplicaDireitos();
}

// Single place where buttons and fields are enabled, hidden or locked. It reads only current state
// and can be called as often as needed; after changing CdCli, temAlteracoes_, novoTipo_,
// editandoTipo_ or either dataset, call it last.
void TfrmPApoioCliente::aplicaDireitos() {
    for (QPushButton* b :
         {pbNovo, pbExclui, pbPesquisa, pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbImprime})
        b->hide();
    // comCliente is enough for adding; actions on existing links also need at least one visible
    // row.
    const bool comCliente = CdCli > 0;
    const bool comLinhas = qryPontos->isActive() && !qryPontos->isEmpty();
    const bool editar = direito("230007");
    // Shown to users with either right, but usable only with the edit right and once there are
    // cell changes waiting.
    pbSalva->setVisible(direito("230001") || editar);
    pbSalva->setEnabled(temAlteracoes_ && editar);
    cbCliente->setEnabled(direito("230008"));
    edFiltroCidade->setEnabled(direito("230008"));
    btnFiltrar->setEnabled(direito("230008") && !edFiltroCidade->text().isEmpty());
    btnDesfazFiltro->setEnabled(btnFiltrar->isEnabled());
    btnIncluir->setEnabled(comCliente && direito("230004"));
    btnExcluir->setEnabled(comLinhas && direito("230005"));
    btnDuplicar->setEnabled(comLinhas && direito("230006"));
    btnExportar->setEnabled(comLinhas && direito("230009"));
    btnIncluiDadosAdicionais->setEnabled(comLinhas && (direito("230001") || editar));
    const bool comTipos = qryTipos->isActive() && !qryTipos->isEmpty();
    // While a new type is being filled in, adding another or deleting one is closed, so the editor
    // belongs to one rule at a time.
    btnAdicionaTipo->setEnabled(comCliente && direito("230001") && !novoTipo_);
    btnExcluiTipo->setEnabled(comTipos && direito("230001") && !novoTipo_);
    btnSalvaTipo->setVisible(direito("230001") && editar);
    btnSalvaTipo->setEnabled(editandoTipo_ && (direito("230001") || editar));
    // The type can be chosen only for a new rule. For an existing one it is part of the key, and
    // SalvaTipo takes it from the row and not from the combo.
    cbTipo->setEnabled(novoTipo_);
    // A new rule can be typed into even when the list is empty; an existing one needs a current
    // row and the edit right.
    const bool editaRegra = novoTipo_ || (comTipos && editar);
    for (QLineEdit* e : edRegra)
        e->setReadOnly(!editaRegra);
    lbQuantidade->setText(
        QStringLiteral("Quantidade: %1").arg(qryPontos->isActive() ? qryPontos->rowCount() : 0));
}

namespace {

// The customer's link to the point, stop type 1.
void gravaVinculo(kdv::db::Connection& b, int cdCli, int cdApoio, int cdOp, const QVariant& hrMax,
                  const QVariant& hrIni, const QVariant& hrFim, const QVariant& restricao) {
    // FLPARADA is written as 1, an ordinary stop, and the single restriction value goes to both
    // restriction flags through two parameter names. The SET options are the ones SQL Server
    // demands when a write touches an indexed view, a filtered index or an index on a computed
    // column.
    b.execute(
        QStringLiteral(
            "SET NUMERIC_ROUNDABORT OFF; SET ANSI_PADDING, ANSI_WARNINGS, CONCAT_NULL_YIELDS_NULL, "
            "ARITHABORT, QUOTED_IDENTIFIER, ANSI_NULLS ON; "
            "INSERT INTO PONTOAPOIOCLIENTE (CDCLI, CDAPOIO, FLPARADA, HRMAXPERMANENCIA, "
            "HRINIPERMITIDO, HRFIMPERMITIDO, FLVALIDARESTRPARADAREGRA, FLRESTRPARADAAREARISCO, "
            "DTINCL, DTALTER, CDOP) VALUES (:CDCLI, :CDAPOIO, 1, :HRMAX, :HRINI, :HRFIM, "
            ":RESTR1, :RESTR2, GETDATE(), GETDATE(), :CDOP)"),
        {{QStringLiteral("CDCLI"), cdCli},
         {QStringLiteral("CDAPOIO"), cdApoio},
         {QStringLiteral("HRMAX"), hrMax},
         {QStringLiteral("HRINI"), hrIni},
         {QStringLiteral("HRFIM"), hrFim},
         {QStringLiteral("RESTR1"), restricao},
         {QStringLiteral("RESTR2"), restricao},
         {QStringLiteral("CDOP"), cdOp}});
}

}  // namespace

// Links one point to the customer and adds it to the routes. Returns 1 when a link was written and
// 0 when it already existed, so the caller knows whether the list needs reading again. With
// comRegra the times and the restriction flags come from the customer's rule for the point's type;
// without it they stay null.
int TfrmPApoioCliente::inserePonto(int cdApoio, bool comRegra) {
    auto& b = banco();
    const Params chave{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDAPOIO"), cdApoio}};
    const auto ja = b.execute(QStringLiteral("SELECT 1 FROM PONTOAPOIOCLIENTE (NOLOCK) WHERE "
                                             "CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
                              chave);
    if (!ja.resultSets.isEmpty() && !ja.resultSets.first().rows.isEmpty())
        return 0;
    // Typed nulls: an unset value would be stored as an empty text.
    QVariant hrMax{QMetaType(QMetaType::QString)}, hrIni = hrMax, hrFim = hrMax;
    // Typed as a number, unlike the times, because it goes into the two flag columns.
    QVariant restricao{QMetaType(QMetaType::Int)};
    if (comRegra) {
        const auto regra = b.execute(
            QStringLiteral("SELECT PA.CDTIPOAPOIO, T.HRMAXPERMANENCIA, T.HRINIPERMITIDO, "
                           "T.HRFIMPERMITIDO FROM PONTOAPOIO PA (NOLOCK) "
                           "LEFT JOIN TIPOPONTOAPOIOCLIENTE T (NOLOCK) ON T.CDCLI = :CDCLI "
                           "AND T.CDTIPOAPOIO = PA.CDTIPOAPOIO WHERE PA.CDAPOIO = :CDAPOIO"),
            chave);
        if (!regra.resultSets.isEmpty() && !regra.resultSets.first().rows.isEmpty()) {
            // Columns in the order of the SELECT: 0 is the point's type, 1 to 3 the maximum stay,
            // start and end from the rule. The left join returns the row even when the customer
            // has no rule for that type, so the type is still available for the restriction.
            const QVariantList& r = regra.resultSets.first().rows.first();
            // The flags start switched on, except for the listed types: type 10 gives 0, type 5
            // gives 1. This agrees with AlteraColuna, which refuses 1 in these flags for the
            // listed types.
            restricao = kTiposSemRestricao.contains(r.at(0).toInt()) ? 0 : 1;
            // No rule for the type: the times stay null.
            for (auto [de, para] : {std::pair{1, &hrMax}, {2, &hrIni}, {3, &hrFim}})
                if (!r.at(de).toString().isEmpty())
                    *para = r.at(de);
        }
    }
    // The link is written first and the route stops after it; an existing link ended the function
    // earlier, so the routes are not gone through again for it.
    gravaVinculo(b, CdCli, cdApoio, CodOperador, hrMax, hrIni, hrFim, restricao);
    kdv::maps::IncluiPontoNasRotas(b, CdCli, cdApoio, CodOperador, comRegra);
    return 1;
}

// Opens the search window for the current customer. Customer and operator are set before
// Inicializa runs, and the window is owned by this form. The pointer is returned for callers that
// need it; the button ignores it.
TfrmConPApoioCliente* TfrmPApoioCliente::AbrePesquisa() {
    auto* pesquisa = kdv::forms::Forms::create<TfrmConPApoioCliente>(this);
    pesquisa->CdCli = CdCli;
    pesquisa->CodOperador = CodOperador;
    pesquisa->Inicializa();
    return pesquisa;
}

// Adds one point with its type's rule and moves the cursor to it. When the point was linked
// already, the list is left as it is. After a database error it is read again, so the grid shows
// what is stored.
void TfrmPApoioCliente::IncluiPonto(int cdApoio) {
    try {
        if (inserePonto(cdApoio, true))
            abrePontos(cdApoio);
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
        abrePontos();
    }
}

// Adds many points in one go. Unlike IncluiPonto it does not look up the type rules: the times and
// the restriction flags of these links are written as null.
void TfrmPApoioCliente::IncluiTodos(const QList<int>& cdApoios) {
    auto& b = banco();
    try {
        // Read first, keys next, then every link and stop in one transaction: all or none.
        QSet<int> ligados;
        const auto ja = b.execute(
            QStringLiteral("SELECT CDAPOIO FROM PONTOAPOIOCLIENTE (NOLOCK) WHERE CDCLI = :CDCLI"),
            {{QStringLiteral("CDCLI"), CdCli}});
        if (!ja.resultSets.isEmpty())
            for (const QVariantList& r : ja.resultSets.first().rows)
                ligados.insert(r.first().toInt());
        QList<int> novos;
        for (int cdApoio : cdApoios) {
            if (ligados.contains(cdApoio))
                continue;
            // Adding the code to the set also removes repeats in the request: with 9 already
            // linked, a list of 7, 7, 9 leaves only one 7 to insert.
            ligados.insert(cdApoio);
            novos << cdApoio;
        }
        const QSet<int> novosPontos(novos.cbegin(), novos.cend());
        // ParadasQueFaltam is asked about the customer as a whole, so its answer is narrowed to
        // the points being added now; stops of other points are not written here.
        QList<kdv::maps::NovaParada> paradas;
        for (const kdv::maps::NovaParada& p :
             kdv::maps::ParadasQueFaltam(b, CdCli, {}, CodOperador))
            if (novosPontos.contains(p.cdApoio.toInt()))
                paradas << p;
        kdv::maps::ReservaChaves(paradas);
        // Nulls that carry a type, for the reason given in inserePonto: an unset value would be
        // stored as empty text.
        const QVariant semHora{QMetaType(QMetaType::QString)};
        const QVariant semRestricao{QMetaType(QMetaType::Int)};
        b.beginTransaction();
        // Links go in before the stops of the same points, all on the connection that holds the
        // transaction.
        for (int cdApoio : novos)
            gravaVinculo(b, CdCli, cdApoio, CodOperador, semHora, semHora, semHora, semRestricao);
        for (const kdv::maps::NovaParada& p : paradas)
            kdv::maps::GravaParada(b, p);
        b.commit();
    } catch (const kdv::db::DatabaseError& e) {
        // The error may come from the reads or from the key reservation, before the transaction
        // was opened, and then there is nothing to roll back.
        if (b.inTransaction())
            b.rollback();
        kdv::MostraErroBanco(e);
    }
    abrePontos();
}

// Zero-based row numbers for the actions that work on a selection. With nothing selected the
// current record stands in, so a menu or button action still has a target; an empty result means
// an empty list.
QList<int> TfrmPApoioCliente::linhasSelecionadas() const {
    QList<int> linhas;
    for (const QModelIndex& i : grPontos->selectionModel()->selectedRows())
        linhas << i.row();
    // recNo counts from 1 and valueAt from 0, so record 1 becomes row 0.
    if (linhas.isEmpty() && !qryPontos->isEmpty())
        linhas << qryPontos->recNo() - 1;
    // The selection model gives the rows in no fixed order; sorting makes the statements follow
    // the order of the grid.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Removes the selected points from the customer and from the customer's routes. The question names
// the routes because the stops in PONTOSROTACLI go as well as the links.
void TfrmPApoioCliente::ExcluiPontos() {
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty())
        return;
    const QString pergunta =
        linhas.size() > 1
            ? QStringLiteral(
                  "Confirma a exclusão de todos os Pontos de Apoio Selecionados em "
                  "Todas as Rotas do Cliente?")
            : QStringLiteral(
                  "Confirma a exclusão deste Ponto de Apoio em Todas as Rotas do Cliente?");
    if (ConfirmaSimNao(pergunta, QStringLiteral("Aviso")) != kdv::ui::MsgButton::Yes)
        return;
    const int colApoio = qryPontos->fieldByName(QStringLiteral("CDAPOIO")).index();
    // Row numbers are turned into point codes before anything is written, so the statements depend
    // on keys and not on positions in the grid.
    QList<int> pontos;
    for (int l : linhas)
        pontos << qryPontos->valueAt(l, colApoio).toInt();
    try {
        auto& b = banco();
        // The operator is stamped on the stops and links of every selected point before the first
        // delete, so that each row already carries who removed it when it goes.
        for (int cdApoio : pontos) {
            const Params p{{QStringLiteral("CDCLI"), CdCli},
                           {QStringLiteral("CDAPOIO"), cdApoio},
                           {QStringLiteral("CDOP"), CodOperador}};
            b.execute(QStringLiteral("UPDATE PONTOSROTACLI SET CDOP = :CDOP, DTALTER = GETDATE() "
                                     "WHERE CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
                      p);
            b.execute(QStringLiteral("UPDATE PONTOAPOIOCLIENTE SET CDOPALTER = :CDOP, "
                                     "DTALTER = GETDATE() WHERE CDCLI = :CDCLI AND "
                                     "CDAPOIO = :CDAPOIO"),
                      p);
        }
        // For each point the route stops are deleted before the link they belong to.
        for (int cdApoio : pontos) {
            const Params p{{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDAPOIO"), cdApoio}};
            b.execute(QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDCLI = :CDCLI AND "
                                     "CDAPOIO = :CDAPOIO"),
                      p);
            b.execute(QStringLiteral(
                          "SET ANSI_NULLS, QUOTED_IDENTIFIER, CONCAT_NULL_YIELDS_NULL, "
                          "ANSI_WARNINGS, ANSI_PADDING ON; DELETE FROM PONTOAPOIOCLIENTE WHERE "
                          "CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO; SET ANSI_NULLS, "
                          "QUOTED_IDENTIFIER, CONCAT_NULL_YIELDS_NULL, ANSI_WARNINGS, "
                          "ANSI_PADDING OFF"),
                      p);
        }
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
    }
    // Runs after success and after an error alike, so the grid shows what the tables hold.
    abrePontos();
}

// Flips the selected points between ordinary (1) and mandatory (2) stop, on the link and on the
// route stops. This writes directly and does not wait for pbSalvaClick.
void TfrmPApoioCliente::MarcaParadaObrigatoria() {
    const QList<int> linhas = linhasSelecionadas();
    if (linhas.isEmpty() ||
        ConfirmaSimNao(QStringLiteral("Marcar/Desmarcar este Ponto de Apoio como parada "
                                      "Obrigatória em Todas as rotas do Cliente?"),
                       QStringLiteral("Aviso")) != kdv::ui::MsgButton::Yes)
        return;
    const int colApoio = qryPontos->fieldByName(QStringLiteral("CDAPOIO")).index();
    const int colParada = qryPontos->fieldByName(QStringLiteral("FLPARADA")).index();
    try {
        auto& b = banco();
        for (int l : linhas) {
            // Each row is switched from its own value, so a mixed selection stays mixed: 2, 1, 1
            // becomes 1, 2, 2. Null counts as not mandatory and becomes 2.
            const int nova = qryPontos->valueAt(l, colParada).toInt() == 2 ? 1 : 2;
            const Params p{{QStringLiteral("CDCLI"), CdCli},
                           {QStringLiteral("CDAPOIO"), qryPontos->valueAt(l, colApoio)},
                           {QStringLiteral("FLPARADA"), nova},
                           {QStringLiteral("CDOP"), CodOperador}};
            b.execute(QStringLiteral("UPDATE PONTOAPOIOCLIENTE SET FLPARADA = :FLPARADA, "
                                     "CDOPALTER = :CDOP, DTALTER = GETDATE() WHERE CDCLI = :CDCLI "
                                     "AND CDAPOIO = :CDAPOIO"),
                      p);
            // The copies on the routes receive the same new value as the link, instead of being
            // flipped from whatever they hold.
            b.execute(QStringLiteral("UPDATE PONTOSROTACLI SET FLPARADA = :FLPARADA WHERE "
                                     "CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
                      p);
        }
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
    }
    abrePontos();
}

// Gatekeeper for the flag cells of the grid. It checks the right again, applies the rule for point
// types and stores the value in the current row's cached update; nothing is sent to the database
// yet.
void TfrmPApoioCliente::AlteraColuna(const QString& campo, int valor) {
    if (qryPontos->isEmpty() || !direito("230007"))
        return;
    const QString c = campo.toUpper();
    if (c == QLatin1String("FLPONTOAPOIOFIXO") && !rotaDinamica_)
        return;
    // The type rule concerns switching on, and only the two restriction flags: for a listed type
    // they get a warning and fall to 0, while FLMATRIZFILIAL and FLPONTOAPOIOFIXO go through with
    // the chosen value. Setting 0 is accepted for any type.
    if (valor == 1 && kTiposSemRestricao.contains(
                          qryPontos->fieldByName(QStringLiteral("CDTIPOAPOIO")).value().toInt())) {
        const auto recusa = [](const QString& texto) {
            kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção"), texto);
        };
        if (c == QLatin1String("FLVALIDARESTRPARADAREGRA")) {
            recusa(
                QStringLiteral("Para este tipo de ponto de apoio não é permitido validar a "
                               "restrição de parada da regra!"));
            valor = 0;
        } else if (c == QLatin1String("FLRESTRPARADAAREARISCO")) {
            recusa(
                QStringLiteral("Para este tipo de ponto de apoio não é permitido validar a "
                               "restrição de parada da área de risco!"));
            valor = 0;
        }
    }
    qryPontos->edit();
    qryPontos->fieldByName(c).setValue(valor);
    qryPontos->post();
    // Asks the dataset instead of assuming a change, so the save button follows what is really
    // pending.
    temAlteracoes_ = qryPontos->updatesPending();
    aplicaDireitos();
}

void TfrmPApoioCliente::pbSalvaClick() {
    if (!qryPontos->updatesPending())
        return;
    // Every pending row is stamped with the operator of the change.
    const int atual = qryPontos->recNo();
    // Record numbers run from 1 to rowCount. Each row has to be made current, because updateStatus
    // and edit work on the current record; the user's row is restored afterwards.
    for (int r = 1; r <= qryPontos->rowCount(); ++r) {
        qryPontos->setRecNo(r);
        if (qryPontos->updateStatus() == kdv::data::UpdateStatus::Modified) {
            qryPontos->edit();
            qryPontos->fieldByName(QStringLiteral("CDOPALTER")).setValue(CodOperador);
            qryPontos->post();
        }
    }
    qryPontos->setRecNo(atual);
    try {
        // Two steps: applyUpdates sends the cached rows, commitUpdates then clears the cache. If
        // the first throws, the function returns with the changes and temAlteracoes_ untouched, so
        // the user can try saving again.
        qryPontos->applyUpdates();
        qryPontos->commitUpdates();
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return;
    }
    temAlteracoes_ = false;
    Modificado = false;
    aplicaDireitos();
}

// Copies the current link into the second page. It runs on every scroll of qryPontos and when the
// page is opened, so it has to accept a closed or empty dataset.
void TfrmPApoioCliente::mostraDadosAdicionais() {
    if (!qryPontos->isActive() || qryPontos->isEmpty())
        return;
    lbNome->setText(qryPontos->fieldByName(QStringLiteral("DSFANTASIA")).asString());
    lbTipo->setText(qryPontos->fieldByName(QStringLiteral("DSTIPOAPOIO")).asString());
    lbCidade->setText(qryPontos->fieldByName(QStringLiteral("DSNOMECID")).asString());
    lbUF->setText(qryPontos->fieldByName(QStringLiteral("DSSIGLAUF")).asString());
    lbLatitude->setText(qryPontos->fieldByName(QStringLiteral("LATITUDE")).asString());
    lbLongitude->setText(qryPontos->fieldByName(QStringLiteral("LONGITUDE")).asString());
    lbTelefone->setText(qryPontos->fieldByName(QStringLiteral("TELEFONE")).asString());
    auto hora = [this](const char* campo) {
        return QTime::fromString(qryPontos->fieldByName(QLatin1String(campo)).asString(),
                                 QStringLiteral("HH:mm"));
    };
    tmMaxPermanencia->setTime(hora("HRMAXPERMANENCIA"));
    tmIniPermitido->setTime(hora("HRINIPERMITIDO"));
    tmFimPermitido->setTime(hora("HRFIMPERMITIDO"));
}

// Link and route stops change together or not at all.
void TfrmPApoioCliente::IncluiDadosAdicionais() {
    if (qryPontos->isEmpty())
        return;
    const int cdApoio = qryPontos->fieldByName(QStringLiteral("CDAPOIO")).value().toInt();
    // One set of values serves both statements, so link and stops cannot receive different times;
    // each statement takes the names it mentions.
    const Params p{{QStringLiteral("HRMAX"), tmMaxPermanencia->time().toString(u"HH:mm")},
                   {QStringLiteral("HRINI"), tmIniPermitido->time().toString(u"HH:mm")},
                   {QStringLiteral("HRFIM"), tmFimPermitido->time().toString(u"HH:mm")},
                   {QStringLiteral("CDOP"), CodOperador},
                   {QStringLiteral("CDCLI"), CdCli},
                   {QStringLiteral("CDAPOIO"), cdApoio}};
    const QString sql[] = {
        QStringLiteral("UPDATE PONTOAPOIOCLIENTE SET HRMAXPERMANENCIA = :HRMAX, "
                       "HRINIPERMITIDO = :HRINI, HRFIMPERMITIDO = :HRFIM, CDOPALTER = :CDOP, "
                       "DTALTER = GETDATE() WHERE CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO"),
        QStringLiteral("UPDATE PONTOSROTACLI SET HRMAXPERMANENCIA = :HRMAX, "
                       "HRINIPERMITIDO = :HRINI, HRFIMPERMITIDO = :HRFIM "
                       "WHERE CDCLI = :CDCLI AND CDAPOIO = :CDAPOIO")};
    auto& b = banco();
    // Remembers the statement being run, so that the error message can quote the one that failed.
    QString corrente;
    try {
        b.beginTransaction();
        for (const QString& s : sql) {
            corrente = s;
            b.execute(s, p);
        }
        b.commit();
    } catch (const std::exception& e) {
        if (b.inTransaction())
            b.rollback();
        Mensagem(QStringLiteral("Ocorreu um erro e a atualização dos dados adicionais do ponto "
                                "selecionado não pode ser efetuada. Tente novamente ou encaminhe "
                                "um Print desta tela para o setor de Desenvolvimento.\n\n") +
                     QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + corrente,
                 2);
        return;
    }
    // The times were written past the dataset, so the list is read again, returning to the same
    // point, before success is reported.
    abrePontos(cdApoio);
    Mensagem(QStringLiteral("Atualização dos dados adicionais no ponto efetuada com sucesso."), 0);
}

// Shows only the points whose city begins with the typed text, ignoring case: "camp" keeps
// CAMPINAS but not SANTO ANTONIO DO CAMPO. The filter works on the rows already loaded, without a
// new query; an empty text or one of blanks shows them all.
void TfrmPApoioCliente::FiltraCidade() {
    const QString texto = edFiltroCidade->text().trimmed().toUpper();
    if (texto.isEmpty()) {
        qryPontos->setFiltered(false);
    } else {
        // The text is captured by value, so typing on in the field does not change the active
        // filter until it is applied again.
        qryPontos->setFilterPredicate([texto](const kdv::data::RecordView& r) {
            return r.value(QStringLiteral("DSNOMECID")).toString().toUpper().startsWith(texto);
        });
        qryPontos->setFiltered(true);
    }
    aplicaDireitos();
}

void TfrmPApoioCliente::DesfazFiltro() {
    qryPontos->setFiltered(false);
    edFiltroCidade->clear();
    edFiltroCidade->setFocus();
    aplicaDireitos();
}

// Opens the copy window with this customer as the source and waits for it to close. It was created
// here and is deleted here; afterwards the list is read again, since that window changes links by
// itself.
void TfrmPApoioCliente::Duplica() {
    auto* janela = kdv::forms::Forms::create<TfrmDuplicaPtoApoioCli>(this);
    janela->Inicializa(CdCli);
    kdv::ui::ModalRunner::current().run(*janela);
    delete janela;
    abrePontos();
}

void TfrmPApoioCliente::Exporta() {
    kdv::ExportaDataSet(*qryPontos);
}

// Feeds linhasSelecionadas, so a following delete or stop mark covers every row shown.
void TfrmPApoioCliente::SelecionaTodos() {
    grPontos->selectAll();
}

// Loads the customer's type rules and leaves edit mode. A type code above 0 puts the cursor back
// on that rule, as SalvaTipo does after saving.
void TfrmPApoioCliente::AbreTipos(int cdTipoAtual) {
    kdv::SelectSQL(
        *qryTipos,
        QStringLiteral("SELECT T.*, TP.DSTIPOAPOIO FROM TIPOPONTOAPOIOCLIENTE T (NOLOCK) "
                       "LEFT JOIN TIPOPONTOAPOIO TP (NOLOCK) ON TP.CDTIPOAPOIO = "
                       "T.CDTIPOAPOIO WHERE T.CDCLI = :CDCLI ORDER BY T.CDTIPOAPOIO"),
        Params{{QStringLiteral("CDCLI"), CdCli}});
    if (cdTipoAtual > 0)
        qryTipos->locate({QStringLiteral("CDTIPOAPOIO")}, {cdTipoAtual});
    // The list of types does not depend on the customer, so it is filled once and kept.
    if (cbTipo->count() == 0) {
        const auto tipos =
            banco().execute(QStringLiteral("SELECT CDTIPOAPOIO, DSTIPOAPOIO FROM TIPOPONTOAPOIO "
                                           "(NOLOCK) ORDER BY DSTIPOAPOIO"));
        if (!tipos.resultSets.isEmpty())
            for (const QVariantList& r : tipos.resultSets.first().rows)
                cbTipo->addItem(r.at(1).toString(), r.at(0));
    }
    // The flags are cleared before mostraRegra, which does nothing while novoTipo_ is set. The
    // explicit call is needed even though scrolling triggers it too: at that moment cbTipo may
    // still have been empty and could not show the type.
    novoTipo_ = editandoTipo_ = false;
    mostraRegra();
    aplicaDireitos();
}

// Puts the current rule into the combo and the eight fields, or clears them when the customer has
// no rules.
void TfrmPApoioCliente::mostraRegra() {
    // A scroll of the list must not overwrite the new rule being typed.
    if (novoTipo_)
        return;
    const bool comLinha = qryTipos->isActive() && !qryTipos->isEmpty();
    cbTipo->setCurrentIndex(
        comLinha ? cbTipo->findData(qryTipos->fieldByName(QStringLiteral("CDTIPOAPOIO")).value())
                 : -1);
    for (int i = 0; i < 8; ++i)
        edRegra[i]->setText(comLinha
                                ? qryTipos->fieldByName(QLatin1String(kCamposRegra[i])).asString()
                                : QString());
    // What is shown now equals the stored row, so there is nothing to save and the page may be
    // left.
    editandoTipo_ = false;
}

void TfrmPApoioCliente::AdicionaTipo() {
    if (CdCli <= 0)
        return;
    // Both flags are needed: novoTipo_ opens the combo and makes SalvaTipo insert instead of
    // update, editandoTipo_ enables saving and holds the page. They are set before aplicaDireitos,
    // because a disabled combo could not take the focus.
    novoTipo_ = editandoTipo_ = true;
    cbTipo->setCurrentIndex(-1);
    for (QLineEdit* e : edRegra)
        e->clear();
    aplicaDireitos();
    cbTipo->setFocus();
}

void TfrmPApoioCliente::cancelaTipo() {
    // Must come first, otherwise mostraRegra would return at once and the abandoned input would
    // remain. mostraRegra itself clears editandoTipo_.
    novoTipo_ = false;
    mostraRegra();
    aplicaDireitos();
}

// Deletes the rule of the current row for this customer. The times already copied to the links of
// that type are not touched. The list is read again whether or not the delete succeeded.
void TfrmPApoioCliente::ExcluiTipo() {
    if (qryTipos->isEmpty() ||
        ConfirmaSimNao(QStringLiteral("Deseja excluir o item selecionado?"),
                       QStringLiteral("Confirmação")) != kdv::ui::MsgButton::Yes)
        return;
    try {
        banco().execute(QStringLiteral("DELETE FROM TIPOPONTOAPOIOCLIENTE WHERE CDCLI = :CDCLI AND "
                                       "CDTIPOAPOIO = :TIPO"),
                        {{QStringLiteral("CDCLI"), CdCli},
                         {QStringLiteral("TIPO"),
                          qryTipos->fieldByName(QStringLiteral("CDTIPOAPOIO")).value()}});
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
    }
    AbreTipos();
}

// The rule and the times of the customer's links of that type change together or not at all.
void TfrmPApoioCliente::SalvaTipo() {
    if (!editandoTipo_)
        return;
    // For a new rule the type comes from the combo, where no selection gives an invalid value; for
    // an existing one it comes from the row, so an update cannot move to another type.
    const QVariant tipo = novoTipo_ ? cbTipo->currentData()
                                    : qryTipos->fieldByName(QStringLiteral("CDTIPOAPOIO")).value();
    if (tipo.isNull() || tipo.toInt() <= 0) {
        Mensagem(QStringLiteral("O Tipo de Ponto de Apoio deve ser informado."), 1);
        return;
    }
    // A half-typed or impossible time would go to every link of the type.
    for (int i = 0; i < 8; ++i) {
        // A blank field is null and passes, as it means no time. A typed one must be a real time:
        // 25:00 fits the mask but is refused, and the focus goes to that field with the input
        // kept.
        const QVariant hora = horaDoCampo(edRegra[i]);
        if (!hora.isNull() &&
            !QTime::fromString(hora.toString(), QStringLiteral("hh:mm")).isValid()) {
            Mensagem(QStringLiteral("Hora inválida em \"%1\": informe hh:mm, de 00:00 a 23:59.")
                         .arg(QString::fromUtf8(kTitulosRegra[i])),
                     1);
            edRegra[i]->setFocus();
            return;
        }
    }
    if (ConfirmaSimNao(QStringLiteral("As alterações irão modificar os \"Dados Adicionais\" dos "
                                      "pontos de apoio deste cliente onde o tipo do ponto de apoio "
                                      "seja igual ao que esta sendo alterado. Deseja continuar?"),
                       QStringLiteral("Confirmação")) != kdv::ui::MsgButton::Yes) {
        // Answering no abandons the edit altogether: the editor goes back to the stored rule and
        // the page is free to be left.
        cancelaTipo();
        return;
    }
    auto& b = banco();
    Params p{{QStringLiteral("CDCLI"), CdCli},
             {QStringLiteral("TIPO"), tipo},
             {QStringLiteral("CDOP"), CodOperador}};
    // The parameter names are the column names, so the insert and the update below can share this
    // set. Blank fields are bound as null.
    for (int i = 0; i < 8; ++i)
        p.set(QLatin1String(kCamposRegra[i]), horaDoCampo(edRegra[i]));
    if (novoTipo_) {
        // Only a new rule can collide with an existing one. The function then returns with the
        // edit mode still on, so the user can pick another type without typing the times again.
        const auto ja = b.execute(QStringLiteral("SELECT 1 FROM TIPOPONTOAPOIOCLIENTE (NOLOCK) "
                                                 "WHERE CDCLI = :CDCLI AND CDTIPOAPOIO = :TIPO"),
                                  p);
        if (!ja.resultSets.isEmpty() && !ja.resultSets.first().rows.isEmpty()) {
            kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Tipo de Ponto de Apoio já cadastrado."));
            return;
        }
    }
    const QString grava =
        novoTipo_
            ? QStringLiteral(
                  "INSERT INTO TIPOPONTOAPOIOCLIENTE (CDCLI, CDTIPOAPOIO, HRTEMPOALIMENTACAO, "
                  "HRTEMPOABASTECIMENTO, HRTEMPOENTREGA, HRTEMPOCOLETA, HRTEMPOPERNOITE, "
                  "HRMAXPERMANENCIA, HRINIPERMITIDO, HRFIMPERMITIDO, DTINCL, CDOPINCL) VALUES "
                  "(:CDCLI, :TIPO, :HRTEMPOALIMENTACAO, :HRTEMPOABASTECIMENTO, :HRTEMPOENTREGA, "
                  ":HRTEMPOCOLETA, :HRTEMPOPERNOITE, :HRMAXPERMANENCIA, :HRINIPERMITIDO, "
                  ":HRFIMPERMITIDO, GETDATE(), :CDOP)")
            : QStringLiteral(
                  "UPDATE TIPOPONTOAPOIOCLIENTE SET HRTEMPOALIMENTACAO = :HRTEMPOALIMENTACAO, "
                  "HRTEMPOABASTECIMENTO = :HRTEMPOABASTECIMENTO, HRTEMPOENTREGA = :HRTEMPOENTREGA, "
                  "HRTEMPOCOLETA = :HRTEMPOCOLETA, HRTEMPOPERNOITE = :HRTEMPOPERNOITE, "
                  "HRMAXPERMANENCIA = :HRMAXPERMANENCIA, HRINIPERMITIDO = :HRINIPERMITIDO, "
                  "HRFIMPERMITIDO = :HRFIMPERMITIDO, DTALTER = GETDATE(), CDOPALTER = :CDOP "
                  "WHERE CDCLI = :CDCLI AND CDTIPOAPOIO = :TIPO");
    try {
        b.beginTransaction();
        b.execute(grava, p);
        // Of the eight times, only maximum stay, start and end exist on the links, so these three
        // are copied to every link of the customer whose point has this type. They replace times
        // set for single points, and a blank field replaces them with null.
        b.execute(QStringLiteral("UPDATE PONTOAPOIOCLIENTE SET HRFIMPERMITIDO = :HRFIMPERMITIDO, "
                                 "HRINIPERMITIDO = :HRINIPERMITIDO, HRMAXPERMANENCIA = "
                                 ":HRMAXPERMANENCIA WHERE CDCLI = :CDCLI AND CDAPOIO IN (SELECT "
                                 "CDAPOIO FROM PONTOAPOIO WHERE CDTIPOAPOIO = :TIPO)"),
                  p);
        b.commit();
    } catch (const std::exception& e) {
        if (b.inTransaction())
            b.rollback();
        kdv::MostraErroBanco(e);
        return;
    }
    // Both lists show data that has just changed, so both are read again. The current point's code
    // is taken as the argument before qryPontos is reloaded, so the cursor returns to it; 0 means
    // there was no row to return to.
    AbreTipos(tipo.toInt());
    abrePontos(qryPontos->isEmpty()
                   ? 0
                   : qryPontos->fieldByName(QStringLiteral("CDAPOIO")).value().toInt());
}
