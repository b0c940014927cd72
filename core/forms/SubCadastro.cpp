/*
 * Builds and runs an editable child list inside a parent widget from a description: a grid over a
 * data set with cached updates, its side buttons and, in the Controles style, entry controls below
 * it. abre reads the rows for a parent and keeps the parameters, which reabre and the duplicate
 * check use later. Edits come from the grid or from the entries through salva; each post passes
 * antesDoPost, and grava then applies the cached changes, reads the list again if so described and
 * looks for the row just saved. With ComODono a post or a delete stays cached, and prepara fills
 * the rows' empty keys. modo_ tells what the entries are doing, and gravando_ keeps one save from
 * writing twice.
 */
#include "core/forms/SubCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/UBuscaID.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/Values.h"
#include "platform/export/Exporter.h"
#include "platform/forms/FileServices.h"

namespace kdv::forms {

using data::DataSet;
using data::DataSetState;

namespace {

QPushButton* botao(QWidget* pai, const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // In a dialog an auto-default button can answer the Enter key, so Enter typed in another
    // control could add or remove a row.
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

// The list's question before it acts: an empty list's warning, then the Yes/No question.
bool confirmada(const PerguntaSubCadastro& p, bool vazia) {
    if (vazia) {
        // An empty list refuses the action even when the description has no warning for it; only
        // the message is optional.
        if (!p.vazia.isEmpty())
            ui::showMessage(ui::MsgIcon::Warning, p.titulo, p.vazia);
        return false;
    }
    // Without a question text the answer counts as yes. When the question is shown, No is the
    // default button, so a stray Enter changes nothing.
    return p.confirma.isEmpty() || ui::showMessage(ui::MsgIcon::Question, p.titulo, p.confirma,
                                                   ui::MsgButton::Yes | ui::MsgButton::No,
                                                   ui::MsgButton::No) == ui::MsgButton::Yes;
}

QString textoDe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

}  // namespace

SubCadastro::SubCadastro(DescricaoSubCadastro descricao, QWidget* pai,
                         std::function<int()> operador)
    : SubCadastro(std::move(descricao), pai, std::move(operador), nullptr) {}

// A data set handed in is used in place of an own one and is not reparented here, so its lifetime
// stays with whoever owns it. Its cached-updates setting and its three update statements are
// overwritten all the same.
SubCadastro::SubCadastro(DescricaoSubCadastro descricao, QWidget* pai,
                         std::function<int()> operador, data::DataSet* dados)
    : QObject(pai), descricao_(std::move(descricao)), operador_(std::move(operador)) {
    const QString& nome = descricao_.nome;
    dados_ = dados;
    if (!dados_) {
        dados_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        dados_->setObjectName(QStringLiteral("q") + nome);
    }
    dados_->setCachedUpdates(true);
    dados_->updateStatements().setInsertSql(descricao_.insert);
    dados_->updateStatements().setModifySql(descricao_.update);
    dados_->updateStatements().setDeleteSql(descricao_.exclusao);
    connect(dados_, &DataSet::beforePost, this, [this] { antesDoPost(); });
    // One lookup data set per choice list, created here without being opened; abreEscolhas or
    // abreEscolha reads it. For a list named "Itens" and a choice "Tipo" the object name is
    // "qItensTipo".
    for (const ListaEscolha& e : descricao_.escolhas) {
        auto* lista = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        lista->setObjectName(QStringLiteral("q") + nome + e.nome);
        escolhas_.append({e.nome, lista});
    }

    painel_ = new QWidget(pai);
    painel_->setObjectName(QStringLiteral("pn") + nome);
    // An existing layout is reused, so several lists given the same parent share it instead of
    // competing for the widget.
    if (!pai->layout())
        new QVBoxLayout(pai);
    pai->layout()->addWidget(painel_);
    corpo_ = new QVBoxLayout(painel_);
    corpo_->setContentsMargins(0, 0, 0, 0);
    auto* linha = new QHBoxLayout;
    corpo_->addLayout(linha, 1);
    grade_ = new controls::DBGrid(painel_);
    grade_->setObjectName(QStringLiteral("gr") + nome);
    grade_->setDataSet(dados_);
    linha->addWidget(grade_, 1);
    auto* botoes = new QVBoxLayout;
    pbAdiciona_ = botao(painel_, QStringLiteral("+"), QStringLiteral("pbAdiciona") + nome);
    pbRemove_ = botao(painel_, QStringLiteral("-"), QStringLiteral("pbRemove") + nome);
    botoes->addWidget(pbAdiciona_);
    botoes->addWidget(pbRemove_);
    const BotoesSubCadastro& dicas = descricao_.botoes;
    pbAdiciona_->setToolTip(dicas.adiciona);
    pbRemove_->setToolTip(dicas.remove);
    // The hint decides whether the button exists: an empty one yields nullptr. pbSalva_,
    // pbCancela_ and pbExporta_ can therefore be null, and code that touches them has to test
    // first.
    const auto extra = [&](const QString& dica, const QString& texto,
                           const QString& prefixo) -> QPushButton* {
        if (dica.isEmpty())
            return nullptr;
        auto* b = new QPushButton(texto, painel_);
        b->setObjectName(prefixo + nome);
        b->setAutoDefault(false);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    pbSalva_ = extra(dicas.salva, QStringLiteral("Salvar"), QStringLiteral("pbSalva"));
    pbCancela_ = extra(dicas.cancela, QStringLiteral("Cancelar"), QStringLiteral("pbCancela"));
    pbExporta_ = extra(dicas.exporta, QStringLiteral("Exportar"), QStringLiteral("pbExporta"));
    // Connects an optional button to a step of this class. The step's errors end in the control
    // error box, because an exception must not travel out of a slot into Qt's event loop.
    const auto liga = [this](QPushButton* b, void (SubCadastro::*passo)()) {
        if (b)
            connect(b, &QPushButton::clicked, this, [this, passo] {
                try {
                    (this->*passo)();
                } catch (const std::exception& e) {
                    controls::showControlError(e);
                }
            });
    };
    liga(pbSalva_, &SubCadastro::salvaBotao);
    liga(pbCancela_, &SubCadastro::cancela);
    liga(pbExporta_, &SubCadastro::exporta);
    botoes->addStretch();
    linha->addLayout(botoes);
    connect(pbAdiciona_, &QPushButton::clicked, this, [this] { adiciona(); });
    connect(pbRemove_, &QPushButton::clicked, this, [this] { remove(); });

    QList<controls::GridColumn> colunas;
    for (const ColunaSubCadastro& c : descricao_.colunas) {
        controls::GridColumn g;
        g.fieldName = c.campo;
        g.title = c.titulo;
        const QString chavePai = descricao_.chavePai;
        // The rules are built in layers, and their order matters. A soEmNovas column is open while
        // the row's parent key is null, that is, until prepara or a save has filled it.
        g.editable = [soEmNovas = c.soEmNovas, chavePai](const data::RecordView& r) {
            return !soEmNovas || r.value(chavePai).isNull();
        };
        if (c.calculada)
            g.calculated = [f = c.calculada](const data::RecordView& r) {
                return data::displayText(f(r));
            };
        // Replaces the rule above, so a read-only or calculated column stays closed in new rows
        // too.
        if (c.somenteLeitura || c.calculada)
            g.editable = [](const data::RecordView&) { return false; };
        // Narrows whatever rule was set before: both must agree, so editavelNaLinha can close a
        // cell but cannot open a read-only column.
        if (c.editavelNaLinha)
            g.editable = [antes = g.editable, na = c.editavelNaLinha](const data::RecordView& r) {
                return antes(r) && na(r);
            };
        g.checkBox = c.caixa;
        g.cellEdit = c.digitacao;
        // The three looks go through this object when a cell is asked for, so hooks assigned after
        // construction still take effect.
        g.bold = [this](const data::RecordView& r) { return negrito && negrito(r); };
        g.background = [this](const data::RecordView& r) { return fundo ? fundo(r) : QColor(); };
        g.foreground = [this](const data::RecordView& r) { return letra ? letra(r) : QColor(); };
        if (!c.escolha.isEmpty()) {
            for (const ListaEscolha& e : descricao_.escolhas)
                if (e.nome == c.escolha)
                    g.lookup = {escolha(e.nome), e.chave,    e.texto,
                                e.colunas,       e.mostrada, e.larguraLista};
            // Shows another field of the row in place of the stored key. It is set after the
            // editable rule was chosen, so, unlike a calculada column, this one can still be
            // edited.
            if (!c.mostra.isEmpty())
                g.calculated = [mostra = c.mostra](const data::RecordView& r) {
                    return data::displayText(r.value(mostra));
                };
            // A choice made in the cell goes through escolhe, which can refuse it and also fills
            // the fields copied from the list.
            g.assign = [this, c](data::Field& campo, const QString& valor) {
                return escolhe(c, campo, valor);
            };
        }
        colunas.append(g);
    }
    grade_->dataModel()->setColumns(colunas);
    grade_->setEditable(descricao_.edicao == EdicaoSubCadastro::Grade);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    if (descricao_.edicao == EdicaoSubCadastro::Controles)
        montaEntradas();
    // In this regime every post that gets through, including one made by the grid itself, leads on
    // to grava through depoisDoPost.
    if (descricao_.gravacao == GravacaoSubCadastro::ACadaPost)
        connect(dados_, &DataSet::afterPost, this, [this] { depoisDoPost(); });
    if (descricao_.gravacao != GravacaoSubCadastro::ComODono) {
        connect(dados_, &DataSet::stateChanged, this, [this] { atualizaBotoes(); });
        connect(dados_, &DataSet::afterOpen, this, [this] { atualizaBotoes(); });
        connect(dados_, &DataSet::afterClose, this, [this] { atualizaBotoes(); });
    }
    if (descricao_.gravacao == GravacaoSubCadastro::PropriaSalva &&
        descricao_.edicao == EdicaoSubCadastro::Grade)
        // A row being edited is saved or cancelled before the operator moves to another.
        grade_->setRowChangeVeto([this] { return !editando(); });
    // A double click copies the row into the entries and starts a change. It is ignored while a
    // new row or another change is under way, so text already typed is not overwritten.
    connect(grade_, &controls::DBGrid::recordDoubleClicked, this, [this] {
        if (!descricao_.alteraPorDuploClique || modo_ != 0 || (ativo && !ativo()) ||
            !dados_->isActive() || dados_->isEmpty())
            return;
        for (const auto& [campo, w] : entradas_) {
            const QVariant v = dados_->fieldByName(campo).value();
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(v.toString());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                c->setCurrentIndex(v.isNull() ? -1 : v.toInt() - 1);
            else if (auto* m = qobject_cast<QCheckBox*>(w))
                m->setChecked(v.toInt() == 1);
        }
        // Set directly and not through defineModo, which would clear the entries that were just
        // filled.
        modo_ = 2;
        atualizaBotoes();
        if (!entradas_.isEmpty())
            entradas_.first().second->setFocus();
    });
}

void SubCadastro::montaEntradas() {
    formEntradas_ = new QFormLayout;
    corpo_->addLayout(formEntradas_);
    for (const EntradaSubCadastro& e : descricao_.entradas) {
        QWidget* w = nullptr;
        const QString nome = e.campo;
        switch (e.tipo) {
            case EntradaSubCadastro::Tipo::Texto: {
                auto* edit = new QLineEdit(painel_);
                edit->setObjectName(QStringLiteral("ed") + nome);
                if (e.tamanho > 0)
                    edit->setMaxLength(e.tamanho);
                // Drops refused characters as they are typed or pasted. textEdited is not emitted
                // by setText, so the correction below does not call this again.
                if (!e.recusados.isEmpty())
                    connect(edit, &QLineEdit::textEdited, edit,
                            [edit, recusados = e.recusados](const QString& texto) {
                                QString limpo = texto;
                                for (const QChar c : recusados)
                                    limpo.remove(c);
                                if (limpo == texto)
                                    return;
                                // Moves the cursor back by the number of characters removed. With
                                // ";" refused, typing it inside "abc" gives "ab;c" with the cursor
                                // at 3; one character goes, and the cursor lands at 2, between "b"
                                // and "c".
                                const int cursor =
                                    edit->cursorPosition() - int(texto.size() - limpo.size());
                                edit->setText(limpo);
                                edit->setCursorPosition(std::max(0, cursor));
                            });
                formEntradas_->addRow(e.legenda, edit);
                w = edit;
                break;
            }
            case EntradaSubCadastro::Tipo::Lista: {
                auto* lista = new QComboBox(painel_);
                lista->setObjectName(QStringLiteral("cb") + nome);
                lista->addItems(e.itens);
                lista->setCurrentIndex(-1);
                formEntradas_->addRow(e.legenda, lista);
                w = lista;
                break;
            }
            case EntradaSubCadastro::Tipo::Marca: {
                auto* marca = new QCheckBox(e.legenda, painel_);
                marca->setObjectName(QStringLiteral("ck") + nome);
                formEntradas_->addRow(marca);
                w = marca;
                break;
            }
        }
        entradas_.append({e.campo, w});
    }
    // Needs entradas_ complete, since it clears and disables the controls found there.
    defineModo(0);
}

// Finds an entry by field name, ignoring case; nullptr when there is none, which is the normal
// answer in a grid-edited list, where no entries are built.
QWidget* SubCadastro::entrada(const QString& campo) const {
    for (const auto& [c, w] : entradas_)
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The value an entry writes to its field: empty text and a list without a choice become null, the
// first list item becomes 1, and a check box gives 1 or 0, not null.
QVariant SubCadastro::valorEntrada(const EntradaSubCadastro& e) const {
    QWidget* w = entrada(e.campo);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().isEmpty() ? QVariant() : QVariant(edit->text());
    if (auto* lista = qobject_cast<QComboBox*>(w))
        return lista->currentIndex() < 0 ? QVariant() : QVariant(lista->currentIndex() + 1);
    if (auto* marca = qobject_cast<QCheckBox*>(w))
        return marca->isChecked() ? 1 : 0;
    return {};
}

bool SubCadastro::editando() const {
    return dados_->state() == DataSetState::Edit || dados_->state() == DataSetState::Insert;
}

// Modes: 0 idle, 1 new row, 2 change of the current row. Every call empties the entries, and only
// mode 1 ticks the boxes marked novaMarcada. No record is touched here; that waits for salva.
void SubCadastro::defineModo(int modo) {
    modo_ = modo;
    for (const EntradaSubCadastro& e : descricao_.entradas) {
        QWidget* w = entrada(e.campo);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->clear();
        else if (auto* lista = qobject_cast<QComboBox*>(w))
            lista->setCurrentIndex(-1);
        else if (auto* marca = qobject_cast<QCheckBox*>(w))
            marca->setChecked(modo == 1 && e.novaMarcada);
    }
    // The entries must be enabled before the focus is set, because Qt does not focus a disabled
    // widget.
    atualizaBotoes();
    if (modo == 1 && !entradas_.isEmpty())
        entradas_.first().second->setFocus();
}

void SubCadastro::atualizaBotoes() {
    // Without an ativo hook the list counts as active.
    const bool pode = !ativo || ativo();
    if (descricao_.edicao == EdicaoSubCadastro::Controles) {
        const bool alterando = modo_ != 0;
        for (const auto& [campo, w] : entradas_)
            w->setEnabled(pode && alterando);
        for (QWidget* w : {static_cast<QWidget*>(pbSalva_), static_cast<QWidget*>(pbCancela_)})
            if (w)
                w->setEnabled(pode && alterando);
        // The grid is locked while the entries are in use. This also keeps the current row in
        // place, which matters in mode 2, where salva edits whichever row is current.
        for (QWidget* w : {static_cast<QWidget*>(pbAdiciona_), static_cast<QWidget*>(pbRemove_),
                           static_cast<QWidget*>(pbExporta_), static_cast<QWidget*>(grade_)})
            if (w)
                w->setEnabled(pode && !alterando);
    } else if (descricao_.gravacao != GravacaoSubCadastro::ComODono) {
        // In a grid-edited list the row's own state plays the part of the mode. A ComODono list
        // skips this branch, so its buttons are left as they are.
        const bool ed = editando();
        pbAdiciona_->setEnabled(pode && !ed);
        pbRemove_->setEnabled(pode && !ed);
        for (QPushButton* b : {pbSalva_, pbCancela_})
            if (b)
                b->setEnabled(pode && ed);
        if (pbExporta_)
            pbExporta_->setEnabled(pode && !ed);
    }
    // Called last, so the hook sees the buttons already updated.
    if (estadoMudou)
        estadoMudou();
}

// Runs before every post, whether it comes from the grid, escolhe, salva or prepara. The checks
// come first, so a refused row uses no number from the counter; data::Abort stops the post
// silently.
void SubCadastro::antesDoPost() {
    if (!descricao_.exigido.isEmpty() && dados_->fieldByName(descricao_.exigido).isNull()) {
        // Dropped without a message once the post has returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the call is queued: by the time it runs, the row may
                // already have been posted or cancelled.
                if (editando())
                    dados_->cancel();
            },
            Qt::QueuedConnection);
        throw data::Abort();
    }
    // Here the grid can post a row without going through salva, so the duplicate check has to sit
    // in the post. Entry-edited lists are checked in salva before a record is even started.
    if (descricao_.gravacao == GravacaoSubCadastro::ACadaPost &&
        descricao_.edicao == EdicaoSubCadastro::Grade && !semDuplicidade())
        throw data::Abort();
    // Runs before the key and the stamps are set, so a key the hook supplies is kept: the counter
    // below fills only a null one.
    if (antesDePostar)
        antesDePostar();
    if (!descricao_.contador.isEmpty() && dados_->state() == DataSetState::Insert) {
        data::Field& chave = dados_->fieldByName(descricao_.chave);
        if (chave.isNull()) {
            // A number below 1 counts as a failure and stops the post, so no row goes out with an
            // unusable key.
            const int cd = lib::BuscaID(QStringLiteral("CONTADOR"), descricao_.contador);
            if (cd < 1)
                throw data::Abort();
            chave.setValue(cd);
        }
    }
    // Stamped last, after the hook has made its changes; without an operator function the code is
    // 0.
    if (descricao_.carimbos.algum())
        Carimba(*dados_, descricao_.carimbos, operador_ ? operador_() : 0);
}

// The name must match exactly, unlike in entrada; nullptr when no such list was described.
DataSet* SubCadastro::escolha(const QString& nome) const {
    for (const auto& [n, ds] : escolhas_)
        if (n == nome)
            return ds;
    return nullptr;
}

// Passes the parent key as the parameter PAI. The duplicate check reads the same name from the
// kept parameters, so callers of the other overload must supply PAI when the list has duplicate
// rules.
void SubCadastro::abre(const QVariant& pai) {
    abre(db::Params{{QStringLiteral("PAI"), pai}});
}

void SubCadastro::abre(const db::Params& params) {
    params_ = params;
    // The list is read again: only changes not yet saved have anything to undo first.
    if (dados_->updatesPending() || dados_->state() == data::DataSetState::Edit ||
        dados_->state() == data::DataSetState::Insert)
        dados_->cancelUpdates();
    kdv::SelectSQL(*dados_, descricao_.select, params);
    // Reading another parent's rows drops whatever was being typed in the entries.
    if (descricao_.edicao == EdicaoSubCadastro::Controles)
        defineModo(0);
}

// Reads the list again with the parameters of the last abre. Anything unsaved is thrown away, so
// grava and remove call it only after applyUpdates has returned.
void SubCadastro::reabre() {
    if (editando())
        dados_->cancel();
    dados_->cancelUpdates();
    kdv::SelectSQL(*dados_, descricao_.select, params_);
}

void SubCadastro::filtra(bool ligado) {
    dados_->setFilter(descricao_.filtro);
    dados_->setFiltered(ligado);
}

// Opens the lists whose SQL has no parameter. A text with ":" waits for abreEscolha, which is
// given the values.
void SubCadastro::abreEscolhas() {
    for (const ListaEscolha& e : descricao_.escolhas)
        if (!e.sql.contains(QLatin1Char(':')))
            abreEscolha(e.nome);
}

void SubCadastro::abreEscolha(const QString& nome, const db::Params& params) {
    for (const ListaEscolha& e : descricao_.escolhas)
        if (e.nome == nome)
            kdv::SelectSQL(*escolha(nome), e.sql, params);
    // Lookup columns refer to this list, so the visible cells are redrawn once its rows have
    // changed.
    grade_->viewport()->update();
}

// The zero-based row of the first entry with this key, or -1 when the list is unknown, closed,
// lacks the key field or has no match. Reading by row index leaves the list's own position alone.
int SubCadastro::linhaDaEscolha(const QString& nome, const QVariant& valor) const {
    const DataSet* lista = escolha(nome);
    for (const ListaEscolha& e : descricao_.escolhas) {
        if (e.nome != nome || !lista || !lista->isActive())
            continue;
        const data::Field* chave = lista->findField(e.chave);
        for (int r = 0; chave && r < lista->rowCount(); ++r)
            if (data::compareValues(lista->valueAt(r, chave->index()), valor) == 0)
                return r;
    }
    return -1;
}

// Writes a choice and the fields that go with it. Returning false means aceita refused the value,
// and at that point nothing in the row has changed.
bool SubCadastro::escolhe(const ColunaSubCadastro& coluna, data::Field& campo,
                          const QString& texto) {
    const QVariant valor = texto.isEmpty() ? QVariant() : campo.convert(texto);
    if (aceita && !aceita(coluna.campo, valor))
        return false;
    campo.setValue(valor);
    const int linha = linhaDaEscolha(coluna.escolha, valor);
    const DataSet* lista = escolha(coluna.escolha);
    // With a pair NOME to NOME_ITEM, choosing the list's row 2 puts that row's NOME into
    // NOME_ITEM. When the value is not in the list the target becomes null, so no text from the
    // previous choice remains.
    for (const auto& [daLista, daLinha] : coluna.copia) {
        const data::Field* origem = lista ? lista->findField(daLista) : nullptr;
        dados_->fieldByName(daLinha).setValue(
            linha >= 0 && origem ? lista->valueAt(linha, origem->index()) : QVariant());
    }
    // Must follow the copies; posting earlier would send the row without them.
    if (coluna.postaAoEscolher)
        dados_->post();
    return true;
}

void SubCadastro::adiciona() {
    // With entry controls only the mode changes here; the record is appended in salva, so giving
    // up needs no undo in the data set.
    if (descricao_.edicao == EdicaoSubCadastro::Controles) {
        if (!ativo || ativo())
            defineModo(1);
        return;
    }
    // A list that writes itself may be opened by podeAdiciona.
    const bool propria = descricao_.gravacao != GravacaoSubCadastro::ComODono;
    // A ComODono list must be open already. For the others podeAdiciona is asked first, since it
    // may open the list, and the last test then checks that it did.
    if ((!propria && !dados_->isActive()) || (podeAdiciona && !podeAdiciona()) ||
        !dados_->isActive())
        return;
    try {
        dados_->append();
        if (aoAdicionar)
            aoAdicionar();
    } catch (const std::exception& e) {
        controls::showControlError(e);
        return;
    }
    grade_->setFocus();
    // recNo counts from 1 and the model's rows from 0: record 4 is row 3.
    grade_->setCurrentIndex(grade_->model()->index(dados_->recNo() - 1, 0));
}

// Two paths: a list that writes itself, or one with a question text, asks through confirmada and
// reports failures through erro; a ComODono list without a question removes the row at once.
void SubCadastro::remove() {
    const PerguntaSubCadastro& p = descricao_.perguntaExclusao;
    if (descricao_.gravacao != GravacaoSubCadastro::ComODono || !p.confirma.isEmpty()) {
        if (!dados_->isActive())
            return;
        if (!confirmada(p, dados_->rowCount() == 0))
            return;
        try {
            // A row never written leaves the list alone.
            if (dados_->state() == DataSetState::Insert) {
                dados_->cancel();
                return;
            }
            // A change in progress is undone first, so the delete acts on the row as it was last
            // posted.
            if (editando())
                dados_->cancel();
            dados_->deleteRecord();
            // For ComODono the delete stays in the cache, even when it was confirmed here.
            if (descricao_.gravacao != GravacaoSubCadastro::ComODono) {
                dados_->applyUpdates();
                if (descricao_.reabreAoGravar)
                    reabre();
            }
        } catch (const data::Abort&) {
        } catch (const std::exception& e) {
            // Undoes the cached delete, so the row that could not be deleted comes back into the
            // list.
            dados_->cancelUpdates();
            erro(p.falha, e);
        }
        return;
    }
    if (!dados_->isActive() || dados_->rowCount() == 0)
        return;
    try {
        if (dados_->state() == DataSetState::Insert)
            dados_->cancel();
        else
            dados_->deleteRecord();
    } catch (const std::exception& e) {
        controls::showControlError(e);
    }
}

// Completes the rows before they are written with their owner: the parent key, the fixed values
// and the numbering go into fields that are still null, and filled ones are kept. On a closed list
// it does nothing.
void SubCadastro::prepara(const QVariant& chave) {
    if (!dados_->isActive())
        return;
    // Settles a row still being edited before the loops below move through the list.
    dados_->checkBrowseMode();
    const QString& numeracao = descricao_.numeracao;
    qint64 numero = 0;
    // The highest number must be known before any is given out. With rows numbered 1, 2 and 5 and
    // two without a number, numero becomes 5 and the two receive 6 and 7; gaps are not reused.
    if (!numeracao.isEmpty())
        for (dados_->first(); !dados_->eof(); dados_->next())
            numero = std::max(numero, dados_->fieldByName(numeracao).asInteger());
    QList<std::pair<QString, QVariant>> valores = descricao_.fixos;
    if (!descricao_.chavePai.isEmpty())
        valores.prepend({descricao_.chavePai, chave});
    if (!numeracao.isEmpty())
        valores.append({numeracao, QVariant()});
    for (dados_->first(); !dados_->eof(); dados_->next())
        for (const auto& [campo, valor] : valores) {
            data::Field& f = dados_->fieldByName(campo);
            if (!f.isNull())
                continue;
            // Each empty field has its own edit and post, so antesDoPost and its hook run once per
            // field filled, not once per row.
            dados_->edit();
            f.setValue(campo == numeracao ? QVariant(++numero) : valor);
            dados_->post();
        }
}

}  // namespace kdv::forms

namespace kdv::forms {

// An erroGravacao hook replaces the message box and receives the prefix and the error text
// separately.
void SubCadastro::erro(const QString& prefixo, const std::exception& e) {
    if (erroGravacao) {
        erroGravacao(prefixo, textoDe(e));
        return;
    }
    ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro!"),
                    prefixo.isEmpty() ? textoDe(e) : prefixo + QStringLiteral("\r\n") + textoDe(e));
}

// Tells whether the value is already taken under the current parent. antes is the value before the
// change and stays invalid for a new row.
bool SubCadastro::duplicado(const DuplicidadeSubCadastro& d, const QVariant& valor,
                            const QVariant& antes) {
    // An unchanged value is not looked up: the query would find the row's own stored record and
    // refuse it.
    if (antes.isValid() && data::compareValues(antes, valor) == 0)
        return false;
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // When the query cannot be run the value counts as taken, so the save stops instead of going
    // ahead unchecked.
    if (!kdv::SelectSQL(q, d.sql,
                        db::Params{{QStringLiteral("PAI"), params_.value(QStringLiteral("PAI"))},
                                   {QStringLiteral("VALOR"), valor}}))
        return true;
    return !q.isEmpty();
}

// Checks the rules in order and stops at the first duplicate, with its message, clearing and
// focus. In a grid-edited list, a row that is not being edited has nothing to check.
bool SubCadastro::semDuplicidade() {
    const bool modos = descricao_.edicao == EdicaoSubCadastro::Controles;
    if (!modos && dados_->state() != DataSetState::Insert && dados_->state() != DataSetState::Edit)
        return true;
    for (const DuplicidadeSubCadastro& d : descricao_.duplicidades) {
        QVariant valor, antes;
        if (modos) {
            for (const EntradaSubCadastro& e : descricao_.entradas)
                if (e.campo.compare(d.campo, Qt::CaseInsensitive) == 0)
                    valor = valorEntrada(e);
            // salva has not called edit yet at this point, so the field still holds the old value;
            // in the grid branch the row is already in edit and oldValue is needed.
            if (modo_ == 2)
                antes = dados_->fieldByName(d.campo).value();
        } else {
            const data::Field& f = dados_->fieldByName(d.campo);
            valor = f.value();
            if (dados_->state() == DataSetState::Edit)
                antes = f.oldValue();
        }
        if (!duplicado(d, valor, antes))
            continue;
        ui::showMessage(d.icone, d.titulo, d.mensagem);
        QWidget* foco = entrada(d.campo);
        if (d.limpa) {
            if (auto* e = qobject_cast<QLineEdit*>(foco))
                e->clear();
            else if (!modos)
                dados_->fieldByName(d.campo).clear();
        }
        // A grid-edited list has no entry to focus, so the hook is told the field instead.
        if (foco)
            foco->setFocus();
        else if (focoDuplicidade)
            focoDuplicidade(d.campo);
        return false;
    }
    return true;
}

// salva posts and then calls grava itself. Without this test, an ACadaPost list would also apply
// from the post's signal, inside salva's own post.
void SubCadastro::depoisDoPost() {
    if (!gravando_)
        grava();
}

// Applies the cached changes; true also when there is nothing to apply. On failure they stay
// cached and the caller decides: salva discards them for entry controls and keeps them for a grid,
// where the next save tries again.
bool SubCadastro::grava() {
    if (!dados_->isActive() || !dados_->updatesPending())
        return true;
    // Taken before the apply and the reopening, while the saved row is still the current one.
    QVariantList valores;
    const QStringList campos = descricao_.localiza.isEmpty() && !descricao_.chave.isEmpty()
                                   ? QStringList{descricao_.chave}
                                   : descricao_.localiza;
    for (const QString& c : campos)
        valores.append(dados_->fieldByName(c).value());
    try {
        dados_->applyUpdates();
    } catch (const data::Abort&) {
        return false;
    } catch (const std::exception& e) {
        erro(descricao_.falhaGravacao, e);
        return false;
    }
    if (descricao_.reabreAoGravar) {
        reabre();
        // The row is searched for only when every search value is known; a key still null here
        // would not identify it.
        bool todos = !campos.isEmpty();
        for (const QVariant& v : valores)
            todos = todos && !v.isNull();
        if (todos)
            dados_->locate(campos, valores);
    }
    return true;
}

// True only when the changes were applied or none were pending. With entry controls the record is
// started, filled and posted here in one go; in a grid the row is already open and only needs its
// post.
bool SubCadastro::salva() {
    if (antesDeSalvar && !antesDeSalvar())
        return false;
    if (descricao_.edicao == EdicaoSubCadastro::Controles) {
        if (modo_ == 0)
            return false;
        for (const EntradaSubCadastro& e : descricao_.entradas) {
            if (e.vazia.isEmpty())
                continue;
            QWidget* w = entrada(e.campo);
            const auto* edit = qobject_cast<QLineEdit*>(w);
            const auto* lista = qobject_cast<QComboBox*>(w);
            // Text made only of spaces counts as empty. Check boxes match neither case, so a vazia
            // text on one has no effect.
            if ((edit && edit->text().trimmed().isEmpty()) ||
                (lista && lista->currentIndex() < 0)) {
                ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção"), e.vazia);
                w->setFocus();
                return false;
            }
        }
        // The row's own validation comes first, so the duplicate query is not run for a row
        // already refused.
        if ((validaLinha && !validaLinha()) || !semDuplicidade())
            return false;
        // Must be lowered on both ways out of the post; left raised, later grid posts would no
        // longer be written by depoisDoPost.
        gravando_ = true;
        try {
            if (modo_ == 1)
                dados_->append();
            else
                dados_->edit();
            for (const EntradaSubCadastro& e : descricao_.entradas)
                dados_->fieldByName(e.campo).setValue(valorEntrada(e));
            dados_->post();
            gravando_ = false;
        } catch (const std::exception& e) {
            gravando_ = false;
            // The half-filled record is dropped, but the mode and the entries stay, so the
            // operator can correct the text and save again.
            if (editando())
                dados_->cancel();
            if (!dynamic_cast<const data::Abort*>(&e))
                erro(descricao_.falhaGravacao, e);
            return false;
        }
        if (!grava()) {
            // The posted row is still in the cache. Kept there, the next attempt in mode 1 would
            // append a second copy beside it.
            dados_->cancelUpdates();
            return false;
        }
        defineModo(0);
        return true;
    }
    // With no row open, changes left pending by an earlier failed apply can still be written.
    if (!editando())
        return grava();
    if ((validaLinha && !validaLinha()) || !semDuplicidade())
        return false;
    gravando_ = true;
    try {
        dados_->post();
    } catch (const std::exception& e) {
        gravando_ = false;
        // An Abort comes from a check that has already shown its message or means to stay silent,
        // so only other errors are reported.
        if (!dynamic_cast<const data::Abort*>(&e))
            erro(descricao_.falhaGravacao, e);
        return false;
    }
    gravando_ = false;
    return grava();
}

// With entry controls no record has been started yet, so emptying them is enough; in a grid the
// open row is undone, and rows already posted stay.
void SubCadastro::cancela() {
    if (descricao_.edicao == EdicaoSubCadastro::Controles)
        defineModo(0);
    else if (editando())
        dados_->cancel();
}

void SubCadastro::exporta() {
    const PerguntaSubCadastro& p = descricao_.exportacao;
    // A closed list is treated like an empty one: at most the warning, and no file dialog.
    if (!confirmada(p, !dados_->isActive() || dados_->isEmpty()))
        return;
    ui::FileRequest pedido;
    pedido.mode = ui::FileDialogMode::Save;
    pedido.title = QStringLiteral("Salvar como");
    pedido.filters = ui::parseFileFilter(descricao_.filtroExportacao);
    pedido.defaultSuffix = descricao_.extensaoExportacao;
    const QString arquivo = ui::chooseFile(pedido);
    // An empty name means that no file was chosen, and the export ends without a message.
    if (arquivo.isEmpty())
        return;
    const exporting::Exporter exportador(exporting::Exporter::gridOptions());
    // The table is taken from the grid and not from the data set, with the same options the
    // exporter was created with.
    const exporting::ExportResult r =
        exportador.exportTable(exporting::tableFromGrid(*grade_, exportador.options()), arquivo);
    if (!r.written) {
        ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro!"),
                        p.falha + QStringLiteral("\r\n") + r.detail);
        return;
    }
    ui::showMessage(ui::MsgIcon::Information, p.titulo, p.sucesso);
}

}  // namespace kdv::forms
