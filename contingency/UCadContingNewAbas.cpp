// The rule window's header and the two page controls: every tab and page, and the plain controls
// of the rule's settings, made from the column table.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "contingency/ColunasRegra.h"
#include "contingency/UCadContingNew.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/StringGrid.h"

using kdv::contingency::ColunaRegra;
using kdv::contingency::Controle;
using kdv::controls::DBCheckBox;
using kdv::controls::DBEdit;
using kdv::controls::DBLookupComboBox;
using kdv::controls::DBRadioGroup;

namespace {

QLabel* rotulo(const QString& texto, QWidget* pai) {
    return new QLabel(texto, pai);
}

// Hands the same pointer back after naming it, so a control can be created, named and stored in
// its member in one expression. The name is read as Latin-1, so it must be plain ASCII; accented
// text goes through QString elsewhere.
template <class W>
W* nomeado(W* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Digits and Backspace only, at most the given number of characters.
void soDigitos(QLineEdit* edit, int tamanho) {
    // QLineEdit cuts text already present to the new limit, so this belongs before a value is
    // loaded.
    edit->setMaxLength(tamanho);
    kdv::controls::KeyFilter::install(edit, kdv::controls::isDigitKey);
}

}  // namespace

// Fills the header as a grid: row 0 holds the customer, row 1 the choice of rule, row 2 the rule's
// name and value band, row 3 the grouped options. The controls that edit the rule itself are bound
// to QueryPri at the end, while the customer, date and filter controls get no data source here.
void TfrmCadContingencia::montaCabecalho(QWidget* painel) {
    auto* grade = new QGridLayout(painel);
    int col = 0;
    // Puts the caption at col and the control in the span columns after it, then moves col past
    // both. In row 0 the customer takes caption 0 and control 1 to 3, the CNPJ 4 and 5, the system
    // code 6 and 7, the date 8 and 9. As col is captured by reference, it has to be set back to 0
    // before each new row.
    const auto campo = [&](const QString& legenda, QWidget* w, int linha, int span = 1) {
        grade->addWidget(rotulo(legenda, painel), linha, col);
        grade->addWidget(w, linha, col + 1, 1, span);
        col += 1 + span;
    };

    cmbCli = nomeado(new DBLookupComboBox(painel), "cmbCli");
    dfCNPJ = nomeado(new QLineEdit(painel), "dfCNPJ");
    // With a mask set, text() keeps the separators and drops only the blanks, so an empty field
    // reads as "../-" and not as an empty string.
    dfCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99"));
    edCdCli = nomeado(new QLineEdit(painel), "edCdCli");
    edCdCli->setReadOnly(true);
    cmbData = nomeado(new QComboBox(painel), "cmbData");
    cmbData->setEditable(true);
    // The box is editable, and without this policy pressing Enter on a typed date would add it to
    // the list.
    cmbData->setInsertPolicy(QComboBox::NoInsert);
    col = 0;
    campo(QStringLiteral("Razão social"), cmbCli, 0, 3);
    campo(QStringLiteral("CNPJ"), dfCNPJ, 0);
    campo(QStringLiteral("Cód cliente sist."), edCdCli, 0);
    campo(QStringLiteral("Data vigência"), cmbData, 0);

    cmbRegrasDaVigencia = nomeado(new DBLookupComboBox(painel), "cmbRegrasDaVigencia");
    btnFiltrarRegrasOn =
        nomeado(new QPushButton(QStringLiteral("Filtrar"), painel), "btnFiltrarRegrasOn");
    btnFiltrarRegrasOn->setToolTip(QStringLiteral(
        "Re-aplicar o último filtro de acordo com a útlima pesquisa de Regras realizada."));
    btnFiltrarRegrasOff =
        nomeado(new QPushButton(QStringLiteral("Sem filtro"), painel), "btnFiltrarRegrasOff");
    btnFiltrarRegrasOff->setToolTip(QStringLiteral("Desfazer filtro"));
    // Both filter buttons start disabled and stay so until other code enables them.
    btnFiltrarRegrasOn->setEnabled(false);
    btnFiltrarRegrasOff->setEnabled(false);
    col = 0;
    campo(QStringLiteral("Regras da vigência selecionada"), cmbRegrasDaVigencia, 1, 3);
    // The buttons have no caption, so they bypass campo and advance col themselves: the rule box
    // ended at column 3, which puts them in columns 4 and 5.
    grade->addWidget(btnFiltrarRegrasOn, 1, col++);
    grade->addWidget(btnFiltrarRegrasOff, 1, col++);

    edtDsNomeRegra = nomeado(new DBEdit(painel), "edtDsNomeRegra");
    edtDsNomeRegra->setCharCase(kdv::controls::CharCase::Upper);
    edtDsNomeRegra->setMaxLength(50);
    cxDBMaskEdit1 = nomeado(new DBEdit(painel), "cxDBMaskEdit1");
    cxDBMaskEdit2 = nomeado(new DBEdit(painel), "cxDBMaskEdit2");
    edtCdGerRiscoCli = nomeado(new DBEdit(painel), "edtCdGerRiscoCli");
    edtCdGerRiscoCli->setReadOnly(true);
    col = 0;
    campo(QStringLiteral("Nome da regra"), edtDsNomeRegra, 2, 3);
    campo(QStringLiteral("Valor inicial"), cxDBMaskEdit1, 2);
    campo(QStringLiteral("Valor final"), cxDBMaskEdit2, 2);
    campo(QStringLiteral("Cód regra sist."), edtCdGerRiscoCli, 2);
    // Wide enough for the customer's name, the rule's name and its value band, and for a whole
    // CNPJ.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbCli, cmbRegrasDaVigencia, edtDsNomeRegra})
        w->setMinimumWidth(260);
    // The width is measured in the field's own font, so it follows the font in use, with 16 pixels
    // added to the text's width.
    dfCNPJ->setMinimumWidth(
        dfCNPJ->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999/9999-99")) + 16);

    rbFlSituacao = nomeado(new DBRadioGroup(painel), "rbFlSituacao");
    rbFlSituacao->setTitle(QStringLiteral("Situação da regra"));
    // Captions and stored values are paired by position: "Ativa" is written as "1" and "Inativa"
    // as "0". Reordering one list without the other would swap the meaning of saved rules.
    rbFlSituacao->setItems({QStringLiteral("Ativa"), QStringLiteral("Inativa")},
                           {QStringLiteral("1"), QStringLiteral("0")});
    ckRegraRetorno = nomeado(new DBCheckBox(painel), "ckRegraRetorno");
    ckRegraRetorno->setText(QStringLiteral("Regra de retorno"));
    dbrgTipoSeguro = nomeado(new DBRadioGroup(painel), "dbrgTipoSeguro");
    dbrgTipoSeguro->setTitle(QStringLiteral("Tipo Seguro"));
    // The values run the other way round from the status group above: here the first option,
    // "Apólice", is "0" and "DDR" is "1".
    dbrgTipoSeguro->setItems({QStringLiteral("Apólice"), QStringLiteral("DDR")},
                             {QStringLiteral("0"), QStringLiteral("1")});
    gbSelSeguRegra = nomeado(new QGroupBox(QStringLiteral("Selecione o Seguro da Regra"), painel),
                             "gbSelSeguRegra");
    cbSelSeguRegra = nomeado(new DBLookupComboBox(gbSelSeguRegra), "cbSelSeguRegra");
    (new QVBoxLayout(gbSelSeguRegra))->addWidget(cbSelSeguRegra);
    // Starts disabled, and gets neither a data source nor a list in this method.
    cbSelSeguRegra->setEnabled(false);
    grpFiltroSituacao =
        nomeado(new QGroupBox(QStringLiteral("Visualizar regras"), painel), "grpFiltroSituacao");
    chkAtivas = nomeado(new QCheckBox(QStringLiteral("Ativas"), grpFiltroSituacao), "chkAtivas");
    chkInativas =
        nomeado(new QCheckBox(QStringLiteral("Inativas"), grpFiltroSituacao), "chkInativas");
    // The window opens with only active rules ticked; chkInativas keeps the unticked default.
    chkAtivas->setChecked(true);
    auto* filtro = new QHBoxLayout(grpFiltroSituacao);
    filtro->addWidget(chkAtivas);
    filtro->addWidget(chkInativas);
    pbDuplicarRegras =
        nomeado(new QPushButton(QStringLiteral("Duplicar"), painel), "pbDuplicarRegras");
    auto* linha = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{rbFlSituacao, ckRegraRetorno, dbrgTipoSeguro,
                                         gbSelSeguRegra, grpFiltroSituacao, pbDuplicarRegras})
        linha->addWidget(w);
    // The options sit in a layout of their own, so their widths don't disturb the caption and
    // control columns above. Those rows use columns 0 to 9, so a span of 12 covers them.
    grade->addLayout(linha, 3, 0, 1, 12);

    edtDsNomeRegra->setDataSource(QueryPri, QStringLiteral("dsNomeRegra"));
    cxDBMaskEdit1->setDataSource(QueryPri, QStringLiteral("vlIni"));
    cxDBMaskEdit2->setDataSource(QueryPri, QStringLiteral("vlFim"));
    edtCdGerRiscoCli->setDataSource(QueryPri, QStringLiteral("cdGerRiscoCli"));
    rbFlSituacao->setDataSource(QueryPri, QStringLiteral("flSituacao"));
    ckRegraRetorno->setDataSource(QueryPri, QStringLiteral("flRegraRetorno"));
    ckRegraRetorno->setValueChecked(QStringLiteral("1"));
    ckRegraRetorno->setValueUnchecked(QStringLiteral("0"));
    dbrgTipoSeguro->setDataSource(QueryPri, QStringLiteral("flTipoSeguro"));
    // Keys of controles_ are written in lower case, as montaControlesColunas does with toLower();
    // a key in mixed case would not match that form. This is the only header control registered
    // here.
    controles_.insert(QStringLiteral("flregraretorno"), ckRegraRetorno);
}

// Adds one tab made of a hidden notice above a content widget, and records both in abas_ under the
// page's object name. The name must be unique across both page controls, since a second insert
// under it would replace the first entry while both tabs stayed visible. The returned reference
// points into abas_, so read it at once and don't keep it across another call.
TfrmCadContingencia::Aba& TfrmCadContingencia::novaAba(QTabWidget* paginas, const QString& objeto,
                                                       const QString& legenda) {
    auto* pagina = new QWidget(paginas);
    pagina->setObjectName(objeto);
    auto* layout = new QVBoxLayout(pagina);
    auto* aviso = new QLabel(pagina);
    // Dropping the two-letter prefix gives the related names: "tsRota" yields "lblAvisoRota" here
    // and "pnRota" for the content. A page name without such a prefix would lose two letters of
    // its own.
    aviso->setObjectName(QStringLiteral("lblAviso") + objeto.mid(2));
    aviso->setStyleSheet(QStringLiteral("background-color: yellow;"));
    // The notices are plain sentences: set on every move, they are not scanned for markup.
    aviso->setTextFormat(Qt::PlainText);
    // A hidden widget takes no room in the layout, so the content fills the page until a notice is
    // shown.
    aviso->hide();
    auto* conteudo = new QWidget(pagina);
    conteudo->setObjectName(QStringLiteral("pn") + objeto.mid(2));
    // The constructor installs the layout on the content widget. The methods that add controls
    // later reach it through layout() and rely on it being there.
    new QVBoxLayout(conteudo);
    layout->addWidget(aviso);
    layout->addWidget(conteudo, 1);
    paginas->addTab(pagina, legenda);
    return abas_.insert(objeto, Aba{conteudo, aviso}).value();
}

// Looks a tab's content up by object name, such as "tsServicos", and passes it through assenta
// before returning it. An unknown name gives nullptr; the montaXxx methods use the result
// unchecked, so the names they pass must match those given to novaAba.
QWidget* TfrmCadContingencia::conteudoAba(const QString& aba) const {
    const auto it = abas_.find(aba);
    return it == abas_.end() ? nullptr : assenta(it->conteudo);
}

QLabel* TfrmCadContingencia::avisoAba(const QString& aba) const {
    const auto it = abas_.find(aba);
    if (it == abas_.end())
        return nullptr;
    // While notices are deferred, they are brought up to date before the label is handed out, so a
    // caller does not get a stale one. The cast is needed because this getter is const and
    // mostraAvisos is not. The iterator found above is used again afterwards, so mostraAvisos must
    // not add or remove entries in abas_.
    if (avisosAdiados_)
        const_cast<TfrmCadContingencia*>(this)->mostraAvisos(false);
    return it->aviso;
}

// Builds the tabs first and their controls second. The panel must already have a QVBoxLayout,
// since the cast gives null for another kind of layout.
void TfrmCadContingencia::montaAbas(QWidget* painel) {
    auto* layout = qobject_cast<QVBoxLayout*>(painel->layout());
    pg = nomeado(new QTabWidget(painel), "pg");
    PCProdutos = nomeado(new QTabWidget(painel), "PCProdutos");
    // The stretch factors share the height 3 to 2 between the settings above and the lists below.
    layout->addWidget(pg, 3);
    layout->addWidget(PCProdutos, 2);

    novaAba(pg, QStringLiteral("tsServicos"), QStringLiteral("Serviços"));
    // Adds a tab whose content is a nested page control, with one page for each pair of object
    // name and title, and returns that page control for the caller's member. Captions are decoded
    // as UTF-8 because they carry accents.
    const auto subPaginas = [&](const char* aba, const char* legenda, const char* nome,
                                std::initializer_list<std::pair<const char*, const char*>> pags) {
        QWidget* conteudo = novaAba(pg, QLatin1String(aba), QString::fromUtf8(legenda)).conteudo;
        auto* sub = nomeado(new QTabWidget(conteudo), nome);
        conteudo->layout()->addWidget(sub);
        for (const auto& [objeto, titulo] : pags) {
            auto* p = nomeado(new QWidget(sub), objeto);
            // paginaColuna and the methods after it add controls through this layout, so each sub
            // page needs one from the start.
            new QVBoxLayout(p);
            sub->addTab(p, QString::fromUtf8(titulo));
            // The key has the form paginaColuna builds, tab/page/group, with the group left empty:
            // the second page of the first tab below is "Rastreamento/Tecnologia/". The trailing
            // slash is part of the key.
            paginas_.insert(QString::fromUtf8(legenda) + QLatin1Char('/') +
                                QString::fromUtf8(titulo) + QLatin1Char('/'),
                            p);
        }
        return sub;
    };
    // Tab and page captions also serve as lookup keys for the column table and for the
    // paginaColuna calls below, so changing a caption means changing it in those places too.
    pgRastreamento =
        subPaginas("tsRastreamento", "Rastreamento", "pgRastreamento",
                   {{"tsParamGerais", "Parâmetros gerais"}, {"tsTecnologia", "Tecnologia"}});
    novaAba(pg, QStringLiteral("tsTipoRastreador"),
            QStringLiteral("Tipo rastreador (Satelital e/ou GPRS)"));
    novaAba(pg, QStringLiteral("tsAlertas"), QStringLiteral("Alertas que não devem ser gerados"));
    novaAba(pg, QStringLiteral("tsAlertasTecnologia"), QStringLiteral("Alertas tecnologia"));
    pgParametros = subPaginas("tsParametros", "Parâmetros Adicionais", "pgParametros",
                              {{"tsPagina1", "Página 1"}, {"tsPagina2", "Página 2"}});
    novaAba(pg, QStringLiteral("tsRota"), QStringLiteral("Rota"));
    novaAba(pg, QStringLiteral("tsCheckList"), QStringLiteral("Check List"));
    pgVelocidade = subPaginas(
        "tsVelocidade", "Controle de Velocidade/PPA", "pgVelocidade",
        {{"tsExcessoVelocidade", "Excesso de Velocidade"}, {"tsHistorico", "Histórico"}});
    novaAba(pg, QStringLiteral("tsMonitoracao"), QStringLiteral("Monitoração"));
    novaAba(pg, QStringLiteral("tsEscolta"), QStringLiteral("Escolta"));
    novaAba(pg, QStringLiteral("tsComboio"), QStringLiteral("Comboio"));

    // These tabs go into PCProdutos, which paginaColuna does not search; their content is reached
    // by object name through conteudoAba.
    novaAba(PCProdutos, QStringLiteral("tsProdutos"), QStringLiteral("Produtos"));
    novaAba(PCProdutos, QStringLiteral("tsOrigem"), QStringLiteral("Origem"));
    novaAba(PCProdutos, QStringLiteral("tsDestino"), QStringLiteral("Destino"));
    novaAba(PCProdutos, QStringLiteral("tsTransportadora"), QStringLiteral("Transportadora"));
    novaAba(PCProdutos, QStringLiteral("tsEmbarcador"), QStringLiteral("Embarcador"));

    // The order matters. The tabs above must exist before paginaColuna can find them, and the
    // column table's controls come before the hand-made ones, which are appended below them or, in
    // montaRota, inserted above them. montaParametros also asks for a column's control by name, so
    // it has to run after the controls are made.
    montaControlesColunas();
    montaIntervaloRodar();
    montaServicos();
    montaRastreamento();
    montaParametros();
    montaRota();
    montaListasInferiores();
}

// The container of a column's control: the tab's content, or the page of its sub page control,
// and within it the group box of that title, made on first use.
QWidget* TfrmCadContingencia::paginaColuna(const char* aba, const char* pagina, const char* grupo) {
    // An empty page or group still leaves its slash, so different combinations keep distinct keys:
    // tab "Serviços" with no page and group "Serviços:" becomes "Serviços//Serviços:".
    const QString chave = QString::fromUtf8(aba) + QLatin1Char('/') + QString::fromUtf8(pagina) +
                          QLatin1Char('/') + QString::fromUtf8(grupo);
    // Later calls with the same three names get the same container, so hand-made controls share a
    // group box with the table's.
    if (QWidget* w = paginas_.value(chave))
        return w;
    QWidget* base = nullptr;
    // A named page was registered by montaAbas under an empty group. Without a page, the tab is
    // searched for by its caption in pg, and its object name then leads to the content in abas_.
    if (*pagina) {
        base = paginas_.value(QString::fromUtf8(aba) + QLatin1Char('/') +
                              QString::fromUtf8(pagina) + QLatin1Char('/'));
    } else {
        for (int i = 0; i < pg->count() && !base; ++i)
            if (pg->tabText(i) == QString::fromUtf8(aba))
                base = abas_.value(pg->widget(i)->objectName()).conteudo;
    }
    // Fires in debug builds when the tab or page text does not match a caption from montaAbas,
    // accents included.
    Q_ASSERT(base);
    // For valid names this is reached only by a tab without a page, as a sub page with no group
    // was already found by its key above. Caching it spares the caption search next time.
    if (!*grupo)
        return paginas_.insert(chave, base).value();
    // The box is appended to the page on first use, so group boxes appear in the order in which
    // the table first mentions them.
    auto* caixa = new QGroupBox(QString::fromUtf8(grupo), base);
    new QVBoxLayout(caixa);
    base->layout()->addWidget(caixa);
    return paginas_.insert(chave, caixa).value();
}

// Makes one control for each table row that asks for one, binds it to the column of the same name
// in QueryPri and registers it in controles_. Controls are appended as the table is read, so row
// order decides their order within a container.
void TfrmCadContingencia::montaControlesColunas() {
    for (const ColunaRegra& c : kdv::contingency::colunasRegra()) {
        // Skipping these rows here also guarantees that w is set after the switch, because the
        // other cases each assign it.
        if (c.controle == Controle::Nenhum)
            continue;
        QWidget* pai = paginaColuna(c.aba, c.pagina, c.grupo);
        const QString nome = QLatin1String(c.nome);
        // A row without an object name of its own gets "db" plus the column name.
        const QString objeto = *c.objeto ? QLatin1String(c.objeto) : QStringLiteral("db") + nome;
        // A '|' separates the text before the field from the text after it: "A cada|minutos" puts
        // "A cada" to the left and "minutos" to the right. value() returns an empty string for a
        // missing part, so captions without a '|' need no special case.
        const QStringList legenda = QString::fromUtf8(c.legenda).split(QLatin1Char('|'));
        QWidget* w = nullptr;
        switch (c.controle) {
            case Controle::Marca: {
                auto* ck = new DBCheckBox(pai);
                ck->setText(legenda.value(0));
                ck->setDataSource(QueryPri, nome);
                ck->setValueChecked(QStringLiteral("1"));
                ck->setValueUnchecked(QStringLiteral("0"));
                w = ck;
                pai->layout()->addWidget(ck);
                break;
            }
            case Controle::Digitos:
            // Digit fields and time fields differ only in the editor made; the row of caption,
            // editor and suffix is shared.
            case Controle::Hora: {
                QWidget* edit = nullptr;
                if (c.controle == Controle::Digitos) {
                    auto* e = new DBEdit(pai);
                    e->setDataSource(QueryPri, nome);
                    soDigitos(e, c.tamanho);
                    edit = e;
                } else {
                    auto* e = new kdv::contingency::EditHoraRodar(pai);
                    e->setDataSource(QueryPri, nome);
                    edit = e;
                }
                auto* linha = new QWidget(pai);
                auto* h = new QHBoxLayout(linha);
                h->setContentsMargins(0, 0, 0, 0);
                if (!legenda.value(0).isEmpty())
                    h->addWidget(rotulo(legenda.value(0), linha));
                // The editor was created under pai; from here the row owns it and destroys it.
                edit->setParent(linha);
                h->addWidget(edit);
                if (!legenda.value(1).isEmpty())
                    h->addWidget(rotulo(legenda.value(1), linha));
                // The stretch takes the spare width, keeping caption, editor and suffix together
                // at the left.
                h->addStretch();
                pai->layout()->addWidget(linha);
                // The editor is registered, not the row around it, so disabling or hiding the
                // control found in controles_ leaves its two labels as they are.
                w = edit;
                break;
            }
            case Controle::Opcoes: {
                auto* rg = new DBRadioGroup(pai);
                rg->setTitle(legenda.value(0));
                QStringList legendas, valores;
                // Both lists are filled from the same pair in the same pass, which keeps each
                // caption at the index of its stored value.
                for (const auto& [texto, valor] : kdv::contingency::itensColuna(c)) {
                    legendas << texto;
                    valores << valor;
                }
                rg->setItems(legendas, valores);
                rg->setDataSource(QueryPri, nome);
                pai->layout()->addWidget(rg);
                w = rg;
                break;
            }
            // Not reached, since such rows are skipped above; it keeps the switch complete over
            // the enumeration.
            case Controle::Nenhum:
                break;
        }
        w->setObjectName(objeto);
        // The lower-case key makes lookup independent of how the table spells the column. A second
        // row with the same column would replace the first in the map, though both controls would
        // stay on the page.
        controles_.insert(nome.toLower(), w);
    }
}

// Adds the lookup boxes that need a list query as well as a column, which the table loop does not
// provide. In each, setDataSource names the rule's column that holds the choice, and setListSource
// names the query with its key and display columns.
void TfrmCadContingencia::montaServicos() {
    QWidget* servicos = paginaColuna("Serviços", "", "Serviços:");
    lkpTipoRastreamento = nomeado(new DBLookupComboBox(servicos), "lkpTipoRastreamento");
    lkpTipoRastreamento->setDataSource(QueryPri, QStringLiteral("cdTipoRastreamento"));
    // The key column differs in name from the rule's own: the chosen row's CDCODIGO is what
    // belongs in cdTipoRastreamento.
    lkpTipoRastreamento->setListSource(qryTipoRastreamento, QStringLiteral("CDCODIGO"),
                                       QStringLiteral("DSDESC"));
    cmbOpRastr = nomeado(new DBLookupComboBox(servicos), "cmbOpRastr");
    cmbOpRastr->setDataSource(QueryPri, QStringLiteral("cdOpRastr"));
    cmbOpRastr->setListSource(qryOpRastr, QStringLiteral("cdOpRastr"),
                              QStringLiteral("dsRastreamento"));
    servicos->layout()->addWidget(lkpTipoRastreamento);
    servicos->layout()->addWidget(cmbOpRastr);
    controles_.insert(QStringLiteral("cdtiporastreamento"), lkpTipoRastreamento);
    controles_.insert(QStringLiteral("cdoprastr"), cmbOpRastr);

    // From here on controls go straight into the tab's content, below the group box, rather than
    // inside it.
    QWidget* aba = conteudoAba(QStringLiteral("tsServicos"));
    auto* linha = new QWidget(aba);
    auto* h = new QHBoxLayout(linha);
    h->addWidget(rotulo(QStringLiteral("Operação cliente"), linha));
    cmbOperacaoCli = nomeado(new DBLookupComboBox(linha), "cmbOperacaoCli");
    cmbOperacaoCli->setDataSource(QueryPri, QStringLiteral("cdOperacaoCli"));
    cmbOperacaoCli->setListSource(qryOperacoesCliente, QStringLiteral("cdOperacaoCli"),
                                  QStringLiteral("dsOperacaoCli"));
    h->addWidget(cmbOperacaoCli);
    aba->layout()->addWidget(linha);
    controles_.insert(QStringLiteral("cdoperacaocli"), cmbOperacaoCli);

    // The additional security measures; their rows come with the group's own part.
    gbSegAdicional = nomeado(new QGroupBox(QStringLiteral("Medidas de segurança adicionais:"), aba),
                             "gbSegAdicional");
    // A plain check box, neither bound to QueryPri nor registered in controles_, so its state has
    // to be read and set by code that knows this member.
    ckEscolta = nomeado(new QCheckBox(QStringLiteral("Escolta"), gbSegAdicional), "ckEscolta");
    (new QVBoxLayout(gbSegAdicional))->addWidget(ckEscolta);
    aba->layout()->addWidget(gbSegAdicional);
}

// Adds two fixed-choice boxes to the technology page. They are registered under their column names
// but are plain QComboBox controls with no data source, so moving values between them and the rule
// is left to other code.
void TfrmCadContingencia::montaRastreamento() {
    QWidget* tecnologia = paginaColuna("Rastreamento", "Tecnologia", "");
    cmbBloqueiaVeicPossuiIE = nomeado(new QComboBox(tecnologia), "cmbBloqueiaVeicPossuiIE");
    // Index 0 is a blank choice, 1 validates without blocking and 2 validates and blocks.
    cmbBloqueiaVeicPossuiIE->addItems({QString(),
                                       QStringLiteral("Validar e não bloquear emissão da AE"),
                                       QStringLiteral("Validar e bloquear emissão da AE")});
    cmbPermiteEnvioCMD = nomeado(new QComboBox(tecnologia), "cmbPermiteEnvioCMD");
    // The two texts are in the opposite order to the box above: here 1 blocks and 2 does not. An
    // index must therefore not be carried from one box to the other or translated by shared code.
    cmbPermiteEnvioCMD->addItems({QString(), QStringLiteral("Validar e bloquear emissão da AE"),
                                  QStringLiteral("Validar e não bloquear emissão da AE")});
    tecnologia->layout()->addWidget(cmbBloqueiaVeicPossuiIE);
    tecnologia->layout()->addWidget(
        rotulo(QStringLiteral("Permissão para envio de comando:"), tecnologia));
    tecnologia->layout()->addWidget(cmbPermiteEnvioCMD);
    controles_.insert(QStringLiteral("flbloqueiaveicpossuiie"), cmbBloqueiaVeicPossuiIE);
    controles_.insert(QStringLiteral("flpermiteenviocmd"), cmbPermiteEnvioCMD);
}

// Appends the risk manager lookup to the second page, under the controls the column table put
// there.
void TfrmCadContingencia::montaParametros() {
    QWidget* pagina = paginaColuna("Parâmetros Adicionais", "Página 2", "");
    auto* linha = new QWidget(pagina);
    auto* h = new QHBoxLayout(linha);
    h->addWidget(rotulo(QStringLiteral("Gerenciadora de risco"), linha));
    cmbGerenciadoraRisco = nomeado(new DBLookupComboBox(linha), "cmbGerenciadoraRisco");
    cmbGerenciadoraRisco->setDataSource(QueryPri, QStringLiteral("cdGerenciadoraRisco"));
    cmbGerenciadoraRisco->setListSource(qryGerenciadoras, QStringLiteral("cdGerenciadoraRisco"),
                                        QStringLiteral("dsnome"));
    h->addWidget(cmbGerenciadoraRisco);
    pagina->layout()->addWidget(linha);
    controles_.insert(QStringLiteral("cdgerenciadorarisco"), cmbGerenciadoraRisco);
    // This control comes from the column table, so montaControlesColunas must have run. It starts
    // disabled until other code enables it.
    controle(QStringLiteral("vlQtViagSimultaneas"))->setEnabled(false);
}

// Completes the route group with controls that have no column binding, and adds the button that
// clears the checklist settings. Neither the check box nor the buttons are entered in controles_.
void TfrmCadContingencia::montaRota() {
    QWidget* grupo = paginaColuna("Rota", "", "Rota dinâmica");
    ckbClienteUtilizaRotaDinam =
        nomeado(new QCheckBox(QStringLiteral("Cliente utiliza rota dinâmica."), grupo),
                "ckbClienteUtilizaRotaDinam");
    // Starts disabled, so the user cannot change it unless other code enables it.
    ckbClienteUtilizaRotaDinam->setEnabled(false);
    // Position 0 puts the check box above the settings the column table already added to this
    // group; addWidget would place it beneath them. The cast is valid because paginaColuna gives
    // group boxes a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(grupo->layout())->insertWidget(0, ckbClienteUtilizaRotaDinam);
    btnAreaRisco =
        nomeado(new QPushButton(QStringLiteral("  Áreas de risco"), grupo), "btnAreaRisco");
    grupo->layout()->addWidget(btnAreaRisco);

    QWidget* checkList = conteudoAba(QStringLiteral("tsCheckList"));
    btLimparChecklist = nomeado(
        new QPushButton(QStringLiteral("Limpar configuração de checklist da regra"), checkList),
        "btLimparChecklist");
    checkList->layout()->addWidget(btLimparChecklist);
}

// Fills only the products tab; the origin, destination, carrier and shipper tabs keep the empty
// content novaAba gave them. The grid is not bound to QueryPri, so its rows have to be written
// cell by cell.
void TfrmCadContingencia::montaListasInferiores() {
    // The products linked to the rule: name, code; an empty list is one empty row.
    QWidget* produtos = conteudoAba(QStringLiteral("tsProdutos"));
    sgDst = nomeado(new kdv::controls::StringGrid(2, produtos), "sgDst");
    sgDst->setCell(0, 0, QStringLiteral("Produtos vinculados à regra"));
    sgDst->setCell(1, 0, QString());
    sgDst->setColumnWidth(0, 360);
    produtos->layout()->addWidget(sgDst);
}
