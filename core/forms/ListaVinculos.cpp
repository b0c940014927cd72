/*
 * Runs a two-list picker that links records to one owner: the source shows what is available, the
 * targets what is linked. Moves asked of the picker arrive in move, which either shifts rows on
 * screen until the save or has executa choose the rows and grava write them in one transaction.
 * After a write the lists are read again or the rows shifted, as the movement says. The owner is
 * asked of dono_ each time it is needed, so the window must call carrega when it changes.
 */
#include "core/forms/ListaVinculos.h"

#include <QBrush>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QWidget>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/GridHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::forms {

using controls::PickerMove;
using controls::StringGrid;
using controls::TwoListPicker;

ListaVinculos::ListaVinculos(DescricaoVinculos descricao, std::function<int()> dono,
                             QWidget* parent)
    : QObject(parent), d_(std::move(descricao)), dono_(std::move(dono)) {
    // A copy takes the handler, so d_.picker stays as the window described it.
    controls::PickerDescriptor p = d_.picker;
    // The lists show the database: a move writes and reads back, or moves the rows itself.
    p.before = [this](const PickerMove& m) {
        guarded([this, m] { move(m); });
        return false;
    };
    picker_ = new TwoListPicker(std::move(p), parent);
    // The handler above captures this object; as a child of the picker, it is destroyed together
    // with it.
    setParent(picker_);
    habilitaBotoes();
}

void ListaVinculos::limpa() {
    TwoListPicker::clear(*picker_->source());
    // Every target, also those the window fills itself.
    for (int t = 0; StringGrid* alvo = picker_->target(t); ++t)
        TwoListPicker::clear(*alvo);
    picker_->updateCounters();
}

void ListaVinculos::carrega() {
    const int dono = dono_();
    // Without an owner there is nothing to query, so lists left from the previous owner are
    // emptied.
    if (dono <= 0) {
        limpa();
        habilitaBotoes();
        return;
    }
    db::Params valores = d_.valores;
    valores.set(d_.nomeDono, dono);
    // Reads one list. Without d_.campos the cells follow the query's field order, otherwise the
    // named fields; either way they stop at the grid's width, so five fields in a three-column
    // grid give three cells. When SelectSQL returns false the list is filled with no rows, which
    // clears it.
    const auto le = [&](StringGrid& grade, const QString& sql) {
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        QList<QStringList> linhas;
        if (SelectSQL(q, sql, valores))
            for (q.first(); !q.eof(); q.next()) {
                QStringList celulas;
                const int n = d_.campos.isEmpty() ? q.fieldCount() : int(d_.campos.size());
                for (int c = 0; c < n && c < grade.cols(); ++c)
                    celulas << (d_.campos.isEmpty() ? q.field(c)->asString()
                                                    : q.fieldByName(d_.campos[c]).asString())
                                   .trimmed();
                linhas << celulas;
            }
        preencheLista(grade, linhas);
    };
    le(*picker_->source(), d_.sqlDisponiveis);
    // Targets beyond the last statement are left untouched here, for the window to fill.
    for (int t = 0; t < d_.sqlVinculados.size(); ++t)
        le(*picker_->target(t), d_.sqlVinculados[t]);
    pintaSugeridos();
    picker_->updateCounters();
    habilitaBotoes();
}

void ListaVinculos::pintaSugeridos() {
    if (d_.colunaSugerido < 0)
        return;
    // Grid rows count from 1 below the titles while items count from 0, so grid row 1 is item row
    // 0. The plain brush matters too: it takes the green off items whose row is no longer
    // suggested.
    const auto pinta = [this](StringGrid& grade) {
        for (int r = 1; r < grade.rows(); ++r) {
            const bool sugerido = grade.cell(d_.colunaSugerido, r).trimmed() == QLatin1String("1");
            for (int c = 0; c < grade.cols(); ++c)
                if (QTableWidgetItem* item = grade.item(r - 1, c))
                    item->setForeground(sugerido ? QBrush(Qt::darkGreen) : QBrush());
        }
    };
    pinta(*picker_->source());
    for (int t = 0; t < d_.picker.targets.size(); ++t)
        pinta(*picker_->target(t));
}

// Inward buttons depend only on the owner and d_.habilita. Outward ones also need a filled target
// when removeSoComLinhas is set: with an owner and an empty target, rows can go in but not out.
void ListaVinculos::habilitaBotoes() {
    const bool ligado = dono_() > 0 && (!d_.habilita || d_.habilita());
    for (int t = 0; t < d_.picker.targets.size(); ++t) {
        const bool comLinhas =
            !d_.removeSoComLinhas || TwoListPicker::dataRows(*picker_->target(t)) > 0;
        for (bool dentro : {true, false})
            for (bool todas : {false, true})
                if (QPushButton* b = picker_->button(t, dentro, todas))
                    b->setEnabled(ligado && (dentro || comLinhas));
    }
}

void ListaVinculos::move(const PickerMove& m) {
    // The window's veto comes first and covers both ways of keeping the links.
    if (d_.podeMover && !d_.podeMover())
        return;
    if (d_.gravacao == Gravacao::AteSalvar) {
        moveNaTela(m);
        return;
    }
    if (m.target < 0 || m.target >= d_.movimentos.size())
        return;
    // Direction and extent select one of the target's four movements; one without SQL does
    // nothing.
    const MovimentosAlvo& alvo = d_.movimentos[m.target];
    const MovimentoVinculos& mov = m.inward ? (m.all ? alvo.todosDentro : alvo.umDentro)
                                            : (m.all ? alvo.todosFora : alvo.umFora);
    if (mov.sql.isEmpty())
        return;
    StringGrid& origem = m.inward ? *picker_->source() : *picker_->target(m.target);
    // On false, executa has already reloaded or reported whatever was needed.
    if (!executa(m, mov, origem))
        return;
    if (mov.apos == AposMover::MoveNaTela) {
        StringGrid& destino = m.inward ? *picker_->target(m.target) : *picker_->source();
        QList<int> colunas;
        for (int c = 0; c < origem.cols(); ++c)
            colunas << c;
        // The argument for all rows is false even when m.all is set, because executa has selected
        // every row by then.
        controls::MoveLinhasGrid(origem, destino, colunas, d_.colunaChave, false, true);
        picker_->updateCounters();
        habilitaBotoes();
    } else {
        carrega();
    }
}

// A list kept until the save: the current row (or every row) leaves the source for the other
// list, keeping all its cells; an empty source does nothing.
void ListaVinculos::moveNaTela(const PickerMove& m) {
    if (m.target < 0 || m.target >= d_.picker.targets.size())
        return;
    StringGrid& origem = m.inward ? *picker_->source() : *picker_->target(m.target);
    StringGrid& destino = m.inward ? *picker_->target(m.target) : *picker_->source();
    if (TwoListPicker::dataRows(origem) == 0)
        return;
    if (!m.all) {
        // currentRow counts from 0 and cells from 1, so current row 2 is read as grid row 3. A
        // blank key means no record there.
        const int atual = origem.currentRow();
        if (atual < 0 || origem.cell(d_.colunaChave, atual + 1).trimmed().isEmpty())
            return;
        // Earlier selections are dropped so that just the current row moves.
        origem.unselectAllRows();
        origem.setRowSelected(atual + 1, true);
    }
    QList<int> colunas;
    for (int c = 0; c < origem.cols(); ++c)
        colunas << c;
    controls::MoveLinhasGrid(origem, destino, colunas, d_.colunaChave, m.all, true);
    // Colours are set again because the rows now sit in other items.
    pintaSugeridos();
    picker_->updateCounters();
    habilitaBotoes();
    // Called last, when lists, counters and buttons already show the result.
    if (d_.aoMover)
        d_.aoMover();
}

// Picks the rows, asks, writes; false when nothing more is to be done (the lists were reloaded
// where the move reloads, or a failure read them again).
bool ListaVinculos::executa(const PickerMove& m, const MovimentoVinculos& mov, StringGrid& origem) {
    const bool recarrega = mov.apos == AposMover::Recarrega;
    const bool vazia = TwoListPicker::dataRows(origem) == 0;
    // An empty list may be out of date, so a reloading movement reads it again before giving up.
    if (vazia && mov.exigeLinhas) {
        if (recarrega)
            carrega();
        return false;
    }
    if (!vazia) {
        if (m.all) {
            // The selection is painted before the question appears; user input is held back
            // meanwhile, so a click cannot start a second move.
            origem.selectAllRows();
            origem.viewport()->update();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else if (mov.linhas == LinhasMovidas::SelecionadasEAtual && origem.currentRow() >= 0) {
            origem.setRowSelected(origem.currentRow() + 1, true);
        }
    }
    // Only Yes goes on. Any other answer reloads the lists, which also undoes the selection made
    // above.
    if (!d_.pergunta.isEmpty() &&
        ui::showMessage(ui::MsgIcon::Question, d_.tituloPergunta, d_.pergunta,
                        ui::MsgButton::Yes | ui::MsgButton::No,
                        ui::MsgButton::No) != ui::MsgButton::Yes) {
        carrega();
        return false;
    }
    QList<int> linhas;
    // SoAtual ignores other selected rows; a move of all rows takes the selection made above.
    if (!m.all && mov.linhas == LinhasMovidas::SoAtual) {
        if (origem.currentRow() >= 0)
            linhas << origem.currentRow() + 1;
    } else {
        linhas = origem.selectedRowNumbers();
    }
    // Rows with a blank key, such as the empty line of an empty list, yield no code.
    QStringList codigos;
    for (int r : linhas)
        if (!origem.cell(d_.colunaChave, r).trimmed().isEmpty())
            codigos << origem.cell(d_.colunaChave, r).trimmed();
    // DoDono statements work on the owner alone and run even without codes.
    if (codigos.isEmpty() && mov.exigeLinhas && mov.modo != ModoEscrita::DoDono) {
        if (recarrega)
            carrega();
        return false;
    }
    try {
        grava(mov, codigos);
    } catch (const std::exception& e) {
        if (d_.mostraErro)
            d_.mostraErro(e);
        else
            MostraErroBanco(e);
        // The lists are read again so that they show what the database holds after the failure.
        carrega();
        return false;
    }
    return true;
}

// Runs the movement's statements with the description's values, the movement's own, the owner, the
// operator and the time. An error undoes the whole move and reaches executa.
void ListaVinculos::grava(const MovimentoVinculos& mov, const QStringList& codigos) {
    db::Params p = d_.valores;
    for (const auto& [nome, valor] : mov.valores.named())
        p.set(nome, valor);
    p.set(d_.nomeDono, dono_());
    p.set(QStringLiteral("CDOP"), CodigoUsuario().toInt());
    const QDateTime agora = base::now();
    // Milliseconds are cut off: 10:15:30.750 becomes 10:15:30.000. Taken once, the time is the
    // same for all rows of the move.
    p.set(QStringLiteral("AGORA"), agora.addMSecs(-agora.time().msec()));
    db::Connection& banco = lib::conexaoDb();
    const auto roda = [&] {
        for (const QString& sql : mov.sql)
            banco.execute(sql, p);
    };
    banco.beginTransaction();
    try {
        switch (mov.modo) {
            // With codes 4 and 7 and two statements, both run for 4, then both for 7.
            case ModoEscrita::PorLinha:
                for (const QString& codigo : codigos) {
                    p.set(QStringLiteral("CODIGO"), codigo.toInt());
                    roda();
                }
                break;
            // The statements run once, with codes 4 and 7 given as the text "4,7".
            case ModoEscrita::UmaChamada:
                p.set(QStringLiteral("CODIGOS"), codigos.join(QLatin1Char(',')));
                roda();
                break;
            case ModoEscrita::DoDono:
                roda();
                break;
        }
        banco.commit();
    } catch (...) {
        // The failure may have ended the transaction already, so it is checked before rolling
        // back.
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
}

void preencheLista(StringGrid& grade, const QList<QStringList>& linhas) {
    grade.unselectAllRows();
    // Row 0 holds the titles: three records need four rows, and record 0 goes to row 1.
    grade.setRows(int(linhas.size()) + 1);
    if (linhas.isEmpty()) {
        grade.clearRow(1);
        return;
    }
    for (int r = 0; r < linhas.size(); ++r) {
        // Clearing first removes old cells that a shorter record would not overwrite.
        grade.clearRow(r + 1);
        for (int c = 0; c < linhas[r].size() && c < grade.cols(); ++c)
            grade.setCell(c, r + 1, linhas[r][c]);
    }
}

namespace {

// Runs the action whenever the page is shown, before the page handles the event itself, and lets
// the event go on. Being the page's child, the filter is destroyed with it.
class FiltroMostrar : public QObject {
public:
    FiltroMostrar(QWidget* pagina, std::function<void()> acao)
        : QObject(pagina), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::Show && alvo == parent())
            guarded(acao_);
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> acao_;
};

}  // namespace

// A second call on the same page adds another filter; both actions then run, the newest first.
void aoMostrar(QWidget* pagina, std::function<void()> acao) {
    pagina->installEventFilter(new FiltroMostrar(pagina, std::move(acao)));
}

}  // namespace kdv::forms
