/*
 * Turns the operator's criteria into a WHERE clause with bound values and hands back the rule
 * chosen from the resulting grid. The constructor builds the criteria fields and FormCreate sets
 * the fixed SELECT. A search passes through pbPesqClick, which checks the amounts before the base
 * class goes on, and MontaCriterios, which leaves the clause, its values and the order in members
 * inherited from the base form. Typing in a name field closes the result through RedefinePesquisa,
 * and pbSelClick reads the open result to fill the members the caller takes.
 */
#include "contingency/uConContingencia.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/lib/USQL.h"
#include "platform/base/Decimal.h"
#include "platform/base/MessageService.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/data/DataSet.h"

namespace {

const QString kDicaPercentual = QStringLiteral(
    "Tecle Ctrl+Enter para inserir um sinal de % no local onde se encontra o "
    "cursor.");

// The services in the order of the check combo, with their flag columns.
const std::pair<const char*, const char*> kServicos[] = {
    {"Cadastro de motorista", "flCadMot"},
    {"Cadastro de ajudantes", "flCadAjud"},
    {"Cadastro de veículo", "flCadVeic"},
    {"Cadastro de agente", "flCadAgente"},
    {"Rastreamento", "flRastr"},
    {"Não requer carreta", "flNaoRequerCarreta"},
    {"Monitoração por telefone", "flMonitFone"},
    {"Rota", "flRota"},
    {"Cerca eletrônica", "flCerca"},
    {"Logística", "flViagemLogistica"},
    {"Comboio", "flComboio"},
    {"Escolta", "flEscolta"},
    {"Motorista Funcionário", "flMotFuncionario"},
    {"Motorista Agregado", "flMotAgregado"},
    {"Motorista Terceiro", "flMotTerceiro"},
};

// The order texts of "Ordenar resultado por".
const std::pair<const char*, const char*> kOrdens[] = {
    {"Nome da Regra", "DSNOMEREGRA"},
    {"Data da Vigência", "DTVIGENCIA, DSNOMEREGRA"},
    {"Valor Inicial", "VLINI, DSNOMEREGRA"},
    {"Valor Final", "VLFIM, DSNOMEREGRA"},
};

// The operator's text inside a LIKE pattern: its own "%" stays a wildcard, "_", "[" and "\" match
// themselves (the clause is written with ESCAPE '\').
QString padrao(const QString& texto) {
    // Puts a backslash before each character that LIKE would treat specially, except "%". The
    // backslash is in the set because it is the escape character itself: left alone it would
    // change the meaning of the character after it. For example "A_1%" becomes "A\_1%", which
    // finds "A_1" and whatever follows, but not "AB1".
    QString r;
    for (QChar ch : texto) {
        if (ch == u'_' || ch == u'[' || ch == u'\\')
            r += QLatin1Char('\\');
        r += ch;
    }
    return r;
}

// An amount typed with "," as the decimal point ("." grouping thousands, or standing for the
// decimal point when it does not group them); false when it is none.
bool valor(const QString& texto, kdv::base::Decimal& v) {
    // The first reader that accepts the text wins, so their order decides how a text that both
    // could read is understood. A DecimalError from one only passes the text on to the next.
    for (auto le : {&kdv::base::Decimal::parse, &kdv::base::Decimal::parseEngine}) {
        try {
            v = le(texto.trimmed());
            return true;
        } catch (const kdv::base::DecimalError&) {
        }
    }
    // Both readers threw before the assignment, so v still holds what the caller had in it.
    return false;
}

// The parent owns the field and deletes it. The object name lets the field be found by name.
QLineEdit* edit(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

}  // namespace

// Opened as modal, the window is not made an MDI child; pbSelClick then ends it with a dialog
// result for the caller to read.
TfrmConContingencia::TfrmConContingencia(QWidget* owner, bool modal) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConContingencia"));
    setMdiChild(!modal);
    setWindowTitle(QStringLiteral("Consulta Regras de Contingência do Cliente"));
    lNomeTela->setText(QStringLiteral("Consulta Regras de Contingência"));

    auto* caixa = new QGroupBox(QStringLiteral("Pesquisa: "), pnCriterios);
    auto* externo = new QVBoxLayout(pnCriterios);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(caixa);
    auto* g = new QGridLayout(caixa);
    const auto rotulo = [caixa](const QString& t) { return new QLabel(t, caixa); };

    edtNomeRegra = edit(caixa, "edtNomeRegra");
    edtNomeProduto = edit(caixa, "edtNomeProduto");
    edtNomeEmbarcador = edit(caixa, "edtNomeEmbarcador");
    int linha = 0;
    // The three name fields are built alike: hint, "%" button, event filter and change signal. A
    // field added to this list gets all of them, but still needs its own clause in MontaCriterios.
    for (auto [e, legenda] :
         {std::pair{edtNomeRegra, "Nome da Regra"}, std::pair{edtNomeProduto, "Produto"},
          std::pair{edtNomeEmbarcador, "Embarcador"}}) {
        e->setToolTip(kDicaPercentual);
        QAction* percentual = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        percentual->setText(QStringLiteral("%"));
        percentual->setToolTip(kDicaPercentual);
        // The init-capture copies the pointer. The loop's own variable is gone long before the
        // button is pressed, so a capture by reference would dangle.
        connect(percentual, &QAction::triggered, this, [e = e] { AjustaPercentualSelecao(e); });
        // The filter sees the key before the field does, which is what lets eventFilter take
        // Ctrl+Enter for itself.
        e->installEventFilter(this);
        // A changed text closes the result at once, so the grid cannot show rules that answer an
        // earlier text as if they answered this one.
        connect(e, &QLineEdit::textChanged, this, [this] { RedefinePesquisa(); });
        g->addWidget(rotulo(QString::fromUtf8(legenda)), linha, 0);
        // The row counter advances here, in the last call that uses the row. The same pattern
        // holds for the rows below, so a new widget must be added before the increment.
        g->addWidget(e, linha++, 1, 1, 3);
    }

    edtVlrInicial = edit(caixa, "edtVlrInicial");
    edtVlrFinal = edit(caixa, "edtVlrFinal");
    const QString dicaValores = QStringLiteral(
        "- Deve-se sempre informar o Valor Inicial e o Valor Final. Se escolha a busca EXATA, "
        "somente serão apresentadas as regras que tiverem Valor Inicial e Final EXATAMENTE IGUAIS "
        "aos informados nestes dois campos. Se escolhida a busca Entre, serão apresentadas as "
        "regras cujo Valor Inicial esteja ENTRE o Valor Inicial e Final informatos.");
    edtVlrInicial->setToolTip(dicaValores);
    edtVlrFinal->setToolTip(dicaValores);
    g->addWidget(rotulo(QStringLiteral("Valor Inicial")), linha, 0);
    g->addWidget(edtVlrInicial, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Valor Final")), linha, 2);
    g->addWidget(edtVlrFinal, linha++, 3);

    auto* busca = new QGroupBox(QStringLiteral("Busca"), caixa);
    busca->setObjectName(QStringLiteral("ckTipoBusca"));
    busca->setToolTip(QStringLiteral(
        "Selecione como os valores devem ser tratados na pesquisa:\r\n- Exata: retornará as "
        "regras cujos valores são exatamente os informados;\r\n- Entre: retornará as regras "
        "cujos valores estejam entre os informados, inclusive."));
    auto* buscaLayout = new QHBoxLayout(busca);
    rbExata = new QRadioButton(QStringLiteral("Exata"), busca);
    rbExata->setObjectName(QStringLiteral("rbExata"));
    rbEntre = new QRadioButton(QStringLiteral("Entre"), busca);
    rbEntre->setObjectName(QStringLiteral("rbEntre"));
    // The two buttons need no button group: radio buttons with the same parent exclude each other.
    // One is checked from the start, and MontaCriterios only asks whether rbEntre is checked.
    rbExata->setChecked(true);
    buscaLayout->addWidget(rbExata);
    buscaLayout->addWidget(rbEntre);
    g->addWidget(busca, linha++, 1, 1, 3);

    cmbServicos = new kdv::controls::CheckComboBox(caixa);
    cmbServicos->setObjectName(QStringLiteral("cmbServicos"));
    // Each item carries its flag column as data, and MontaCriterios writes that column straight
    // into the SQL. The names must therefore come from the constant table and never from typed
    // text.
    for (const auto& [nome, coluna] : kServicos)
        cmbServicos->addCheckItem(QString::fromUtf8(nome), QString::fromLatin1(coluna));
    btnLimparServicos = new QPushButton(QStringLiteral("Limpar"), caixa);
    btnLimparServicos->setObjectName(QStringLiteral("btnLimparServicos"));
    btnLimparServicos->setToolTip(QStringLiteral("Limpar campo Serviços"));
    connect(btnLimparServicos, &QPushButton::clicked, this,
            [this] { cmbServicos->setAllChecked(false); });
    cbxLogicaServicos = new QComboBox(caixa);
    cbxLogicaServicos->setObjectName(QStringLiteral("cbxLogicaServicos"));
    // The position matters: MontaCriterios takes index 1 as OR and any other index as AND, and
    // pbLimpaClick returns to index 0.
    cbxLogicaServicos->addItems({QStringLiteral("E"), QStringLiteral("Ou")});
    cbxLogicaServicos->setToolTip(QStringLiteral(
        "Defina o tipo de seleção dos serviços marcados. Se devem ser selecionadas as regras que "
        "conteverem TODOS os serviços marcados (E) ou algum deles (OU)."));
    g->addWidget(rotulo(QStringLiteral("Serviços a pesquisar")), linha, 0);
    g->addWidget(cmbServicos, linha, 1);
    g->addWidget(btnLimparServicos, linha, 2);
    auto* logica = new QHBoxLayout;
    logica->addWidget(rotulo(QStringLiteral("Lógica")));
    logica->addWidget(cbxLogicaServicos);
    g->addLayout(logica, linha++, 3);

    // Builds one group of country, state and city. The three pointers are taken by reference, so
    // the call itself sets the form's members, which must not be used before it. The lambda
    // captures locals by reference and is only good inside this constructor.
    const auto lugar = [&](const QString& titulo, const char* pais, const char* estado,
                           const char* cidade, QLineEdit*& ePais, QLineEdit*& eEstado,
                           QLineEdit*& eCidade) {
        auto* grupo = new QGroupBox(titulo, caixa);
        auto* l = new QHBoxLayout(grupo);
        ePais = edit(grupo, pais);
        eEstado = edit(grupo, estado);
        eCidade = edit(grupo, cidade);
        for (auto [e, legenda] : {std::pair{ePais, "País"}, std::pair{eEstado, "Estado"},
                                  std::pair{eCidade, "Cidade"}}) {
            l->addWidget(new QLabel(QString::fromUtf8(legenda), grupo));
            l->addWidget(e);
        }
        return grupo;
    };
    g->addWidget(lugar(QStringLiteral("Origem"), "edtPaisOrigem", "edtEstadoOrigem",
                       "edtCidadeOrigem", edtPaisOrigem, edtEstadoOrigem, edtCidadeOrigem),
                 linha, 0, 1, 2);
    // Origin and destination share one grid row, so the counter advances only with the second
    // group.
    g->addWidget(lugar(QStringLiteral("Destino"), "edtPaisDestino", "edtEstadoDestino",
                       "edtCidadeDestino", edtPaisDestino, edtEstadoDestino, edtCidadeDestino),
                 linha++, 2, 1, 2);

    edtVlIdadeMaxVeiculo = edit(caixa, "edtVlIdadeMaxVeiculo");
    auto* idade = new QHBoxLayout;
    idade->addWidget(edtVlIdadeMaxVeiculo);
    idade->addWidget(rotulo(QStringLiteral("anos")));
    g->addWidget(rotulo(QStringLiteral("Idade Máx Veic.")), linha, 0);
    g->addLayout(idade, linha, 1);
    cmbOrderBy = new QComboBox(caixa);
    cmbOrderBy->setObjectName(QStringLiteral("cmbOrderBy"));
    // The item data is the text that goes after ORDER BY, so the visible caption can change
    // without touching the query.
    for (const auto& [texto, ordem] : kOrdens)
        cmbOrderBy->addItem(QString::fromUtf8(texto), QString::fromLatin1(ordem));
    g->addWidget(rotulo(QStringLiteral("Ordenar resultado por")), linha, 2);
    g->addWidget(cmbOrderBy, linha++, 3);

    // Only digits, comma and point get through as keys, so no sign can be typed. A text such as
    // "1,2,3" still passes key by key, which is why criteriosValidos parses the whole text before
    // a search.
    for (QLineEdit* e : {edtVlrInicial, edtVlrFinal, edtVlIdadeMaxVeiculo})
        kdv::controls::KeyFilter::install(e, [](QChar c) {
            return kdv::controls::isDigitKey(c) || c == QLatin1Char(',') || c == QLatin1Char('.');
        });

    // Only the date has a formatter, which drops the time of day. A null date gives an invalid
    // QDateTime, whose text is empty, so the cell stays blank.
    DBGrid1->dataModel()->setColumns(
        {{QStringLiteral("DSNOMEREGRA"), QStringLiteral("Nome da Regra")},
         {QStringLiteral("DTVIGENCIA"), QStringLiteral("Data Vigência"),
          [](const kdv::data::RecordView& r) {
              return r.value(QStringLiteral("DTVIGENCIA"))
                  .toDateTime()
                  .toString(QStringLiteral("dd/MM/yyyy"));
          }},
         {QStringLiteral("VLINI"), QStringLiteral("Valor Inicial")},
         {QStringLiteral("VLFIM"), QStringLiteral("Valor Final")}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With a precision of 0 Qt measures only the visible rows when it fits the columns, so a long
    // result does not cost a pass over all its rows.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(0);
}

// The base runs first, so that the statement set here is the one that stays.
void TfrmConContingencia::FormCreate() {
    TfrmPesqM2::FormCreate();
    // The grid, RetornaSelecao and pbSelClick read these columns by name. SQL Server also demands
    // that the ORDER BY columns of a SELECT DISTINCT be in its list, so a new entry in kOrdens
    // needs its column here too.
    SQLSelect = QStringLiteral(
        "SELECT DISTINCT gr.cdGerRiscoCli, gr.dsNomeRegra, gr.cdcli, gr.dtVigencia, gr.vlIni, "
        "gr.vlFim FROM GerRiscoCli gr (NOLOCK)");
    // Holds until the first call of MontaCriterios, which replaces it with the order picked in the
    // combo.
    SQLOrder = QStringLiteral(" ORDER BY DSNOMEREGRA");
}

// Handles Ctrl+Enter in the watched name fields, from the main key (Key_Return) or the keypad
// (Key_Enter). Every other event goes on to the base class.
bool TfrmConContingencia::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & Qt::ControlModifier)) {
            if (auto* e = qobject_cast<QLineEdit*>(watched)) {
                AjustaPercentualSelecao(e);
                // Returning true consumes the key, so it does not also travel on and press the
                // dialog's default button.
                return true;
            }
        }
    }
    return TfrmPesqM2::eventFilter(watched, event);
}

// Works together with the "%" that MontaCriterios adds at the end: "SILVA" alone is searched as
// "SILVA%", and after this call as "%SILVA%". A text that already holds a "%" stays as it is, so
// repeated calls do not pile up signs. The setText fires textChanged, which closes an open result.
void TfrmConContingencia::AjustaPercentualSelecao(QLineEdit* edit) {
    if (!edit->text().contains(QLatin1Char('%')))
        edit->setText(QLatin1Char('%') + edit->text());
    edit->setCursorPosition(int(edit->text().size()));
}

void TfrmConContingencia::RedefinePesquisa() {
    QueryCons->close();
    // Enter in a field now searches again.
    setDefaultButton(pbPesq);
}

bool TfrmConContingencia::criteriosValidos() {
    const QString ini = edtVlrInicial->text().trimmed();
    const QString fim = edtVlrFinal->text().trimmed();
    // Two blank fields are equal as well, and they are allowed, so the test for an empty text has
    // to come first.
    if (!ini.isEmpty() && ini == fim) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"),
            QStringLiteral("Os campos de Valor Inicial e Final devem possuir valores diferentes."));
        kdv::controls::FocaControle(edtVlrInicial);
        return false;
    }
    // Only receives the parsed number; what counts here is whether parsing succeeds. Blank fields
    // are skipped because they add no criterion.
    kdv::base::Decimal v;
    for (QLineEdit* e : {edtVlrInicial, edtVlrFinal, edtVlIdadeMaxVeiculo})
        if (!e->text().trimmed().isEmpty() && !valor(e->text(), v)) {
            kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"),
                                 QStringLiteral("Valor inválido: %1").arg(e->text().trimmed()));
            kdv::controls::FocaControle(e);
            return false;
        }
    return true;
}

// The check has to come before the base's search, because MontaCriterios does not look at the
// outcome of its own parsing of the two amounts.
void TfrmConContingencia::pbPesqClick() {
    if (!criteriosValidos())
        return;
    TfrmPesqM2::pbPesqClick();
}

// Collects clauses in linhas and their parameters in valores. A blank field adds neither, so the
// two always match; a new criterion has to keep this, with the parameter name spelled alike in
// both.
void TfrmConContingencia::MontaCriterios() {
    kdv::Criterios c;
    // This criterion does not depend on any field, so the search stays within one customer and the
    // clause is never empty.
    c.linhas << QStringLiteral("gr.cdcli = :CDCLI");
    c.valores.set(QStringLiteral("CDCLI"), CdCliente);

    // Name, product and shipper start with the typed text.
    const auto comeca = [&c](QLineEdit* e, const char* nome, const QString& clausula) {
        // "ABC" is bound as "ABC%" and finds names that begin with it. A typed "%ABC" is bound as
        // "%ABC%" and finds it anywhere in the name.
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            return;
        c.linhas << clausula;
        c.valores.set(QLatin1String(nome), padrao(t) + QLatin1Char('%'));
    };
    comeca(edtNomeRegra, "NOMEREGRA", QStringLiteral("gr.dsNomeRegra LIKE :NOMEREGRA ESCAPE '\\'"));
    // EXISTS tests the linked products without joining them to the main SELECT, so a rule with
    // several matching products does not yield several rows.
    comeca(edtNomeProduto, "PRODUTO",
           QStringLiteral("EXISTS (SELECT 1 FROM gerRiscoCliProd grp (NOLOCK) INNER JOIN produtos "
                          "p (NOLOCK) ON p.cdprod = grp.cdprod WHERE grp.cdGerRiscoCli = "
                          "gr.cdGerRiscoCli AND p.dsprod LIKE :PRODUTO ESCAPE '\\')"));
    comeca(edtNomeEmbarcador, "EMBARCADOR",
           QStringLiteral("EXISTS (SELECT 1 FROM GerRiscoCliEmb gre (NOLOCK) INNER JOIN "
                          "CadastroPFJ pe (NOLOCK) ON pe.CdPFJ = gre.cdEmbarcador WHERE "
                          "gre.cdGerRiscoCli = gr.cdGerRiscoCli AND pe.dsNome LIKE :EMBARCADOR "
                          "ESCAPE '\\')"));

    const QString ini = edtVlrInicial->text().trimmed();
    const QString fim = edtVlrFinal->text().trimmed();
    // Amounts are bound as money, the engine's own exact form.
    kdv::base::Decimal vIni, vFim;
    // The results are ignored on purpose: a filled field has been parsed by criteriosValidos, and
    // the number of a blank one is not used, since the branches below test the texts.
    valor(ini, vIni);
    valor(fim, vFim);
    if (!ini.isEmpty() && !fim.isEmpty()) {
        // Both ends of the rule's band must lie within the typed one, limits included. With 1000
        // and 5000 typed, a rule from 1000 to 3000 is found and one from 2000 to 6000 is not. Each
        // parameter appears twice in the text but is bound once.
        if (rbEntre->isChecked())
            c.linhas << QStringLiteral(
                "gr.vlIni BETWEEN :VLINI AND :VLFIM AND gr.vlFim BETWEEN "
                ":VLINI AND :VLFIM");
        else
            c.linhas << QStringLiteral("gr.vlIni = :VLINI AND gr.vlFim = :VLFIM");
        c.valores.set(QStringLiteral("VLINI"), QVariant::fromValue(vIni));
        c.valores.set(QStringLiteral("VLFIM"), QVariant::fromValue(vFim));
    } else if (!ini.isEmpty()) {
        // With one amount alone there is no band, so it is matched exactly, whichever search type
        // is checked.
        c.linhas << QStringLiteral("gr.vlIni = :VLINI");
        c.valores.set(QStringLiteral("VLINI"), QVariant::fromValue(vIni));
    } else if (!fim.isEmpty()) {
        c.linhas << QStringLiteral("gr.vlFim = :VLFIM");
        c.valores.set(QStringLiteral("VLFIM"), QVariant::fromValue(vFim));
    }

    // Places: the rule has an origin (destination) row whose country, state or city name holds
    // the text.
    const struct {
        // One row for each place field. The join text relies on the alias l, which the clause
        // below gives to the place table, and itself sets the alias x that coluna uses. The
        // parameter names must differ, as all the values go into one set.
        QLineEdit* edit;
        const char* parametro;
        const char* tabelaLugar;
        const char* juncao;
        const char* coluna;
    } lugares[] = {
        {edtPaisOrigem, "PAISORIGEM", "gerRiscoCliOri", "pais x (NOLOCK) ON x.cdPais = l.CdPais",
         "x.dsNomePais"},
        {edtEstadoOrigem, "ESTADOORIGEM", "gerRiscoCliOri", "estado x (NOLOCK) ON x.cdUF = l.CdUF",
         "x.dsNomeUF"},
        {edtCidadeOrigem, "CIDADEORIGEM", "gerRiscoCliOri",
         "cidade x (NOLOCK) ON x.cdCid = l.CdCid", "x.dsNomeCid"},
        {edtPaisDestino, "PAISDESTINO", "gerRiscoCliDest", "pais x (NOLOCK) ON x.cdPais = l.CdPais",
         "x.dsNomePais"},
        {edtEstadoDestino, "ESTADODESTINO", "gerRiscoCliDest",
         "estado x (NOLOCK) ON x.cdUF = l.CdUF", "x.dsNomeUF"},
        {edtCidadeDestino, "CIDADEDESTINO", "gerRiscoCliDest",
         "cidade x (NOLOCK) ON x.cdCid = l.CdCid", "x.dsNomeCid"},
    };
    for (const auto& l : lugares) {
        const QString t = l.edit->text().trimmed();
        if (t.isEmpty())
            continue;
        // Each filled field gets its own EXISTS, so a state and a city may be met by two different
        // origin rows of the same rule. Only constants from the table above are placed in the
        // text; what the operator typed is bound.
        c.linhas << QStringLiteral(
                        "EXISTS (SELECT 1 FROM %1 l (NOLOCK) INNER JOIN %2 WHERE "
                        "l.cdGerRiscoCli = gr.cdGerRiscoCli AND %3 LIKE :%4 ESCAPE "
                        "'\\')")
                        .arg(QLatin1String(l.tabelaLugar), QLatin1String(l.juncao),
                             QLatin1String(l.coluna), QLatin1String(l.parametro));
        c.valores.set(QLatin1String(l.parametro), QLatin1Char('%') + padrao(t) + QLatin1Char('%'));
    }

    // Services: the ticked flags, all of them (E) or any (Ou), as one criterion. The column
    // names are the combo's own.
    QStringList servicos;
    // For the item "Rota" this gives "gr.flRota = 1".
    for (const QVariant& coluna : cmbServicos->checkedData())
        servicos << QStringLiteral("gr.%1 = 1").arg(coluna.toString());
    // The parentheses keep an OR list together when it is combined with the other criteria.
    // Ticking "Rota" and "Escolta" with "Ou" gives "(gr.flRota = 1 OR gr.flEscolta = 1)". With
    // nothing ticked there is no criterion, since empty parentheses would be invalid SQL.
    if (!servicos.isEmpty())
        c.linhas << QLatin1Char('(') +
                        servicos.join(cbxLogicaServicos->currentIndex() == 1
                                          ? QStringLiteral(" OR ")
                                          : QStringLiteral(" AND ")) +
                        QLatin1Char(')');

    kdv::base::Decimal idade;
    if (!edtVlIdadeMaxVeiculo->text().trimmed().isEmpty() &&
        valor(edtVlIdadeMaxVeiculo->text(), idade)) {
        // Finds rules whose age limit is at most the typed one: 10 finds limits of 5 and 10, but
        // not 15. A rule with a NULL limit is not found, because a comparison with NULL is never
        // true.
        c.linhas << QStringLiteral("gr.vlIdadeMaxVeiculo <= :IDADE");
        c.valores.set(QStringLiteral("IDADE"), idade.toDouble());
    }

    // Must come after the last clause has been added and before the join: the lines are joined
    // with no separator, so whatever connects them has to be in them by then.
    kdv::JuntaCriterios(c);
    SQLWhere = c.linhas.join(QString());
    SQLWhereRetorno = SQLWhere;
    // The values belong to the clause just stored; one must not be replaced without the other.
    ValoresCriterios = c.valores;
    SQLOrder = QStringLiteral(" ORDER BY ") + cmbOrderBy->currentData().toString();
}

// In mode "C" nothing is handed back. Otherwise it reads the current row, so an open result with a
// row must be there; pbSelClick checks this before it calls.
void TfrmConContingencia::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    CampoChave = QStringLiteral("CDGERRISCOCLI");
    ValorChave = QueryCons->fieldByName(CampoChave).value();
    Selecionou = true;
}

// Ends the window with the current rule, its date and the codes of the whole result. In mode "C"
// the button does nothing and the window stays open.
void TfrmConContingencia::pbSelClick() {
    if (Modo == QLatin1Char('C'))
        return;
    // With no row to choose, the window closes as rejected and Selecionou tells the caller that
    // there is no rule.
    if (!QueryCons->isActive() || QueryCons->isEmpty()) {
        Selecionou = false;
        done(QDialog::Rejected);
        return;
    }
    // The key and the date are read from the current row, so both must be taken before the loop
    // below moves the cursor.
    RetornaSelecao();
    DataVigencia = QueryCons->fieldByName(QStringLiteral("DTVIGENCIA"))
                       .value()
                       .toDateTime()
                       .toString(QStringLiteral("dd/MM/yyyy"));
    // Emptied first, so that a second selection in the same window does not add to the codes of
    // the first.
    RegrasListadas.clear();
    // The loop runs through the whole result, so the position is kept and restored. The controls
    // are detached meanwhile, and attached again only once the cursor is back, so the grid does
    // not follow each step.
    const int atual = QueryCons->recNo();
    QueryCons->disableControls();
    for (QueryCons->first(); !QueryCons->eof(); QueryCons->next())
        RegrasListadas << QueryCons->fieldByName(QStringLiteral("CDGERRISCOCLI")).value();
    QueryCons->setRecNo(atual);
    QueryCons->enableControls();
    Selecionou = true;
    done(QDialog::Accepted);
}

// Every criterion back to its start; the base's own clearing would empty the lists of choices.
void TfrmConContingencia::pbLimpaClick() {
    cmbServicos->setAllChecked(false);
    // The search goes through all levels of children, so the place fields inside their group boxes
    // are cleared too.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    cmbOrderBy->setCurrentIndex(0);
    cbxLogicaServicos->setCurrentIndex(0);
    rbExata->setChecked(true);
    // Closed here explicitly, because clearing a field that was already empty fires no
    // textChanged, and the amount and place fields are not wired to RedefinePesquisa.
    QueryCons->close();
    // Without a result there is no rule to select.
    pbSel->setEnabled(false);
    setDefaultButton(pbPesq);
    kdv::controls::FocaControle(edtNomeRegra);
}
