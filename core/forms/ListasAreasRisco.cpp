/*
 * Builds the filter group and the two lists of a risk-area window, fills the available list, and
 * supplies the pages, history grid and closing question around them. monta has to run first,
 * because the non-static members use the controls it creates. A search goes from the filter
 * controls through condicoes, which turns them into SQL conditions and bound values, to a
 * statement that carregaDisponiveis runs and checks against the linked list on screen. The linked
 * list must therefore be filled before the available one.
 */
#include "core/forms/ListasAreasRisco.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

#include "core/forms/UFrmBase.h"
#include "core/lib/USQL.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/data/StoredProcedure.h"
#include "platform/forms/Form.h"

namespace kdv::forms {

using controls::PickerMove;
using controls::StringGrid;
using controls::TwoListPicker;

// Creates the widgets but connects neither filter button, so their clicks are left to the caller.
// The Qt parents own the widgets; the members only point at them.
void ListasAreasRisco::monta(QWidget* aba, QVBoxLayout* layout,
                             std::function<bool(const PickerMove&)> antes,
                             std::function<void(const PickerMove&)> depois) {
    auto* filtros = new QGroupBox(QStringLiteral(" Filtros pesquisa "), aba);
    filtros->setObjectName(QStringLiteral("gbFiltros"));
    auto* g = new QHBoxLayout(filtros);
    g->addWidget(new QLabel(QStringLiteral("Área de risco"), filtros));
    edtAreaRisco = new QLineEdit(filtros);
    edtAreaRisco->setObjectName(QStringLiteral("edtAreaRisco"));
    g->addWidget(edtAreaRisco, 2);
    g->addWidget(new QLabel(QStringLiteral("Embarcador"), filtros));
    cbEmbarcador = new controls::CheckComboBox(filtros);
    cbEmbarcador->setObjectName(QStringLiteral("cbEmbarcador"));
    g->addWidget(cbEmbarcador, 2);
    BtnPesquisar = newButton(filtros, "BtnPesquisar", QStringLiteral("    Filtrar"), "");
    btnLimpar = newButton(filtros, "btnLimpar", QStringLiteral("  Limpar"), "");
    g->addWidget(BtnPesquisar);
    g->addWidget(btnLimpar);
    layout->addWidget(filtros);

    controls::PickerDescriptor d;
    d.headers = {QStringLiteral("Código"), QStringLiteral("Marca"), QStringLiteral("Padrão")};
    d.widths = {540};
    // Positions follow linha(): name 0, code 1, marker 2, Padrão 3. The hidden code still travels
    // with its row, and codigos() reads it from there.
    d.hidden = {kCodigo, 2};
    d.source = {QStringLiteral("sgDisponiveis"),
                QStringLiteral("Área de risco disponíveis"),
                {},
                QStringLiteral("Registros: ")};
    controls::PickerTarget alvo;
    alvo.list = {QStringLiteral("sgVinculadas"),
                 QStringLiteral("Áreas de risco vinculadas"),
                 {},
                 QStringLiteral("Registros: ")};
    // Names judge "already there"; unlinking all judges by code.
    alvo.keyIn = alvo.keyOut = kNome;
    alvo.keyAllOut = kCodigo;
    alvo.oneIn = {QStringLiteral("Btnright"), {}};
    alvo.allIn = {QStringLiteral("BtnAllright"), {}};
    alvo.oneOut = {QStringLiteral("btnLeft"), {}};
    alvo.allOut = {QStringLiteral("BtnAllLeft"), {}};
    // With one target, the linked list is target(0), the index carregaDisponiveis reads.
    d.targets = {alvo};
    d.before = std::move(antes);
    d.after = std::move(depois);
    picker = new TwoListPicker(std::move(d), aba);
    picker->setObjectName(QStringLiteral("pkAreas"));
    layout->addWidget(picker, 1);
}

// Each item shows the name and carries the code, which condicoes later binds. Clearing first means
// a reload also drops the checks, and a failed or empty query leaves the combo empty and disabled.
void ListasAreasRisco::carregaEmbarcadores() {
    cbEmbarcador->clear();
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (SelectSQL(q, QStringLiteral("SELECT E.cdEmbarcador, P.dsNome FROM Embarcador E (NOLOCK) "
                                    "INNER JOIN CadastroPFJ P (NOLOCK) ON P.cdPFJ = "
                                    "E.cdEmbarcador WHERE LTRIM(RTRIM(ISNULL(P.dsNome, ''))) <> "
                                    "'' ORDER BY P.dsNome")))
        for (q.first(); !q.eof(); q.next())
            cbEmbarcador->addCheckItem(q.field(1)->asString().trimmed(), q.field(0)->value());
    cbEmbarcador->setEnabled(cbEmbarcador->count() > 0);
}

// The two texts are rewritten on each call, while valores is only added to. The caller's statement
// must use the alias A for the area table and place the texts after an existing WHERE condition,
// since both begin with AND.
void ListasAreasRisco::condicoes(db::Params& valores, QString& porNome,
                                 QString& porEmbarcador) const {
    porNome.clear();
    porEmbarcador.clear();
    if (const QString nome = edtAreaRisco->text().trimmed(); !nome.isEmpty()) {
        porNome = QStringLiteral(" AND A.dsNomeAreaRisco LIKE :NOME ESCAPE '\\'");
        // Porto is bound as %Porto%, so it matches anywhere in the area's name.
        valores.set(QStringLiteral("NOME"),
                    QStringLiteral("%") + EscapaLike(nome) + QStringLiteral("%"));
    }
    QStringList marcados;
    for (const QVariant& v : cbEmbarcador->checkedData())
        marcados << v.toString();
    if (!marcados.isEmpty()) {
        // Shippers 12 and 40 travel as the single value 12,40 and are split on the server, so one
        // placeholder serves however many are checked. EXISTS, unlike a join, does not repeat an
        // area that belongs to both.
        porEmbarcador = QStringLiteral(
            " AND EXISTS (SELECT 1 FROM AreaRiscoEmbarcador M WHERE M.cdAreaRisco = "
            "A.cdAreaRisco AND M.cdEmbarcador IN (SELECT * FROM dbo.f_SplitChar(:MARCADOS, ',')))");
        valores.set(QStringLiteral("MARCADOS"), marcados.join(QLatin1Char(',')));
    }
}

void ListasAreasRisco::limpaFiltros() {
    edtAreaRisco->clear();
    cbEmbarcador->setAllChecked(false);
}

// Applies the same tests as condicoes, so true means at least one condition will be produced; a
// name made of blanks counts as empty.
bool ListasAreasRisco::temFiltro() const {
    return !edtAreaRisco->text().trimmed().isEmpty() || cbEmbarcador->checkedCount() > 0;
}

// With 7 already noted, unlinking 7 and 9 gives 7, 9, and linking 7 again leaves 9. Codes are
// compared as exact text, so movidas needs the trimmed form that codigos() returns.
void ListasAreasRisco::anotaDesvinculadas(QStringList& desvinculadas, const QStringList& movidas,
                                          bool vinculando) {
    for (const QString& c : movidas) {
        if (vinculando)
            desvinculadas.removeAll(c);
        else if (!desvinculadas.contains(c))
            desvinculadas.append(c);
    }
}

void ListasAreasRisco::carregaDisponiveis(const QString& sql, const db::Params& valores) {
    StringGrid& disponiveis = *picker->source();
    const StringGrid& vinculadas = *picker->target(0);
    QSet<QString> mostradas;
    // Row 0 is the header, so the data starts at row 1.
    for (int r = 1; r < vinculadas.rows(); ++r)
        mostradas.insert(vinculadas.cell(kCodigo, r).trimmed());
    QList<QStringList> linhas;
    QSet<QString> vistas;
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (SelectSQL(q, sql, valores))
        for (q.first(); !q.eof(); q.next()) {
            // With area 5 in the linked list, a row for 5 from source 1 is skipped, but a later
            // one from source 3 is kept. For area 8, not linked, the first row is kept and later
            // ones are dropped as repeats.
            const QStringList l = linha(q);
            if (l[kNome].isEmpty() || vistas.contains(l[kCodigo]) ||
                (q.field(3)->asInteger() != 3 && mostradas.contains(l[kCodigo])))
                continue;
            // Noted only once the row is kept; noting skipped rows too would block the later
            // source 3 row of the same area.
            vistas.insert(l[kCodigo]);
            linhas.append(l);
        }
    // The grid is emptied even when the statement failed, so rows from an earlier search do not
    // remain under new filters.
    TwoListPicker::clear(disponiveis);
    for (const QStringList& l : linhas)
        TwoListPicker::append(disponiveis, l);
    // clear and append are given just the grid, so the picker's counters are refreshed here.
    picker->updateCounters();
}

// Walks the grid from the top, so the codes come out in list order, not in the order of selection.
// Rows with a blank code are left out, which covers a blank row in an empty grid.
QStringList ListasAreasRisco::codigos(const StringGrid& g, bool todas) {
    QStringList l;
    const QList<int> linhas = todas ? QList<int>() : g.selectedRowNumbers();
    for (int r = 1; r < g.rows(); ++r)
        if ((todas || linhas.contains(r)) && !g.cell(kCodigo, r).trimmed().isEmpty())
            l << g.cell(kCodigo, r).trimmed();
    return l;
}

// Fields are read by position and reordered for the grid: 12, Centro, 1 becomes Centro, 12, 1,
// Sim. The third cell is a fixed marker. The order must stay in step with kNome, kCodigo and
// kPadrao.
QStringList ListasAreasRisco::linha(data::DataSet& q) {
    return {q.field(1)->asString().trimmed(), q.field(0)->asString().trimmed(), QStringLiteral("1"),
            q.field(2)->asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")};
}

PaginasAreasRisco montaPaginasAreasRisco(TfrmBase& janela, QVBoxLayout* layout) {
    PaginasAreasRisco p;
    QWidget* pai = janela.client();
    p.pgAreas = new QTabWidget(pai);
    p.pgAreas->setObjectName(QStringLiteral("pgAreas"));
    p.abaAreas = new QWidget(p.pgAreas);
    p.abaAreas->setObjectName(QStringLiteral("tsAreas"));
    p.abaHistorico = new QWidget(p.pgAreas);
    p.abaHistorico->setObjectName(QStringLiteral("tsHistorico"));
    p.pgAreas->addTab(p.abaAreas, QStringLiteral("Áreas de risco"));
    p.pgAreas->addTab(p.abaHistorico, QStringLiteral("Histórico de Alterações"));
    layout->addWidget(p.pgAreas, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    p.pbSalva = newButton(pai, "pbSalva", QStringLiteral("&Salvar"), "");
    p.pbRetorna = newButton(pai, "pbRetorna", QStringLiteral("&Retornar"), "");
    botoes->addWidget(p.pbSalva);
    botoes->addWidget(p.pbRetorna);
    layout->addLayout(botoes);
    // The window is also the connection's context, so the captured reference is not used once the
    // window is destroyed.
    QObject::connect(p.pbRetorna, &QPushButton::clicked, &janela,
                     [&janela] { janela.closeForm(); });
    janela.setCancelButton(p.pbRetorna);
    return p;
}

controls::DBGrid* montaGradeHistoricoAreas(QWidget* aba, data::StoredProcedure* historico) {
    auto* grade = new controls::DBGrid(aba);
    grade->setObjectName(QStringLiteral("grdHistorico"));
    grade->setDataSet(historico);
    grade->dataModel()->setColumns(
        {{QStringLiteral("dsAcao"), QStringLiteral("Ação")},
         {QStringLiteral("dsNomeAreaRisco"), QStringLiteral("Área de risco")},
         {QStringLiteral("dtIncl"), QStringLiteral("Data")},
         {QStringLiteral("dsNomeOpIncl"), QStringLiteral("Operador")}});
    // The operator column takes the width left over, so abreHistoricoAreas sets only columns 0 to
    // 2.
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

void abreHistoricoAreas(data::StoredProcedure& historico, controls::DBGrid& grade,
                        const QList<std::pair<QString, QVariant>>& parametros) {
    try {
        // Closed first so that the new parameters apply to a fresh run; if the opening then fails,
        // the data set is not left showing the earlier rows.
        historico.close();
        for (const auto& [nome, valor] : parametros)
            historico.setParam(nome, valor);
        historico.open();
        // The grid lays its columns out when the rows arrive.
        grade.setColumnWidth(0, 180);
        grade.setColumnWidth(1, 420);
        grade.setColumnWidth(2, 150);
    } catch (const std::exception& e) {
        ui::showMessage(
            ui::MsgIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral(
                "Não foi possível carregar o histórico de alterações!\r\n\r\nExceção: ") +
                QString::fromUtf8(e.what()));
    }
}

// alterado has to stay a reference: salva() is expected to clear the caller's flag, which is read
// again afterwards. A copy would still be true after a good save and keep the window open.
bool podeFecharAreas(TfrmBase& janela, bool permiteSalvar, const bool& alterado,
                     const std::function<void()>& salva) {
    if (!permiteSalvar || !alterado)
        return true;
    switch (janela.ConfirmaSimNaoCancela(QStringLiteral("Deseja salvar as modificações efetuadas?"),
                                         QStringLiteral("Confirmação"))) {
        case ui::MsgButton::Yes:
            salva();
            return !alterado;
        case ui::MsgButton::No:
            return true;
        // Cancel lands here, as does any answer other than Yes or No, so the window stays open.
        default:
            return false;
    }
}

}  // namespace kdv::forms
