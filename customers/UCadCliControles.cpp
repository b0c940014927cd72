// Tab "Macros/NCs/Velocidades/Controles" beyond plain binding: the mandatory control labels,
// average speeds and operation types, non-conformity sender, the running interval's "Limpar",
// the driving profile kept in a table of its own, and the parameter checks of the save.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>

#include "core/lib/PerfilConducao.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/ColunasCliente.h"
#include "customers/EditHoraMinuto.h"
#include "customers/NotaFiscal.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgIcon;

namespace {

// Edit and Insert are the two states in which the handlers below write to a row. A row that is
// merely shown fails this test and keeps its values.
bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// The closed dataset is ruled out first. A row being inserted counts as a row even while the
// dataset still reports itself empty.
bool temLinha(const DataSet& ds) {
    return ds.isActive() && (!ds.isEmpty() || ds.state() == DataSetState::Insert);
}

// The order carries meaning: index i stands for code i + 1 of flTpOpPadrao, so "flTpOpColeta" at
// index 1 is code 2. AtualizaOperacaoPadrao and rgOperacaoPadraoClick both rely on this, and it
// has to match the values "1" to "4" given to the radio group in montaControles.
const char* const kTiposOperacao[] = {"flTpOpTransf", "flTpOpColeta", "flTpOpEntrega",
                                      "flTpOpColetaEntrega"};
// Indexed by the same i as the member pointers and captions in montaControles, so the three lists
// must keep the same order.
const char* const kVelocidadesMedias[] = {"vlVMTransferencia", "vlVMColeta", "vlVMEntrega",
                                          "vlVMColetaEntrega"};

// Gives null when the group's layout is not a form layout. montaControles uses the result without
// a test, so the groups it asks for must be laid out as forms.
QFormLayout* formDe(QWidget* grupo) {
    return qobject_cast<QFormLayout*>(grupo->layout());
}

// One text shared by the exit check of the field, through erroConversao, and by the check in
// ValidaParametrosCliente.
const QString kMsgPPM = QStringLiteral("Valor PPM fora do intervalo permitdo!");

}  // namespace

// Adds the controls that need more than plain binding to groups found by tab and title. It has to
// run before ligaControles, which connects the members assigned here: the speed edits, the two
// profile edits, the "Limpar" button and the situation menu.
void TfrmCadCliente::montaControles() {
    const char* const tipoOp = "Tipo Operação/Vel. Média";
    QWidget* grupo = grupoDe(kdv::customers::kAbaMacros, "", tipoOp);
    // Addresses of the member pointers, so that the loop can fill the members themselves and not
    // copies of them.
    kdv::controls::DBEdit** velocidades[] = {&dfVMTransferencia, &dfVMColeta, &dfVMEntrega,
                                             &dfVMColetaEntrega};
    const char* const legendas[] = {"Vel. Média Transferência", "Vel. Média Coleta",
                                    "Vel. Média Entrega", "Vel. Média Coleta/Entrega"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new kdv::controls::DBEdit(grupo);
        e->setObjectName(QStringLiteral("df") + QLatin1String(kVelocidadesMedias[i]));
        // Limits the typed speed to three characters, so 999 is the largest number that fits.
        e->setMaxLength(3);
        e->setDataSource(QueryCli, QLatin1String(kVelocidadesMedias[i]));
        formDe(grupo)->addRow(QString::fromUtf8(legendas[i]), e);
        *velocidades[i] = e;
    }
    // The stored codes run from 1 to 4. The value -1, written when no single default can be
    // derived, matches none of the items, and salvaCliente refuses to save while it stands.
    rgOperacaoPadrao = new kdv::controls::DBRadioGroup(grupo);
    rgOperacaoPadrao->setObjectName(QStringLiteral("rgOperacaoPadrao"));
    rgOperacaoPadrao->setTitle(QStringLiteral("Operação Padrão"));
    rgOperacaoPadrao->setItems(
        {QStringLiteral("Transferência"), QStringLiteral("Coleta"), QStringLiteral("Entrega"),
         QStringLiteral("Coleta/Entrega")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    rgOperacaoPadrao->setDataSource(QueryCli, QStringLiteral("flTpOpPadrao"));
    formDe(grupo)->addRow(rgOperacaoPadrao);

    QWidget* nc = grupoDe(kdv::customers::kAbaMacros, "", "Não conformidades na viagem");
    // Codes 1 and 2 send something and 0 sends nothing; rgNConfViagClick opens or closes the
    // e-mail memo on that basis.
    rgNConfViag = new kdv::controls::DBRadioGroup(nc);
    rgNConfViag->setObjectName(QStringLiteral("rgNConfViag"));
    rgNConfViag->setItems({QStringLiteral("Não enviar"), QStringLiteral("Enviar na inclusão"),
                           QStringLiteral("Enviar no final da Viagem")},
                          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    rgNConfViag->setDataSource(QueryCli, QStringLiteral("flEnviaNconfViag"));
    // Inserted at row 0, above the rows the group may already hold; the macro list then goes to
    // row 1, directly beneath it.
    formDe(nc)->insertRow(0, rgNConfViag);
    // The macro that warns of a programming, kept by its code.
    auto* macro = new kdv::controls::DBLookupComboBox(nc);
    macro->setObjectName(QStringLiteral("cmbMacroProgramacao"));
    macro->setDataSource(QueryCli, QStringLiteral("nrMacroProgramacao"));
    // The row stores cdMacro while the operator sees dsMacro.
    macro->setListSource(qryMacro, QStringLiteral("cdMacro"), QStringLiteral("dsMacro"));
    formDe(nc)->insertRow(1, QStringLiteral("Macro de aviso de Programação"), macro);

    QWidget* intervalo = grupoDe(kdv::customers::kAbaMacros, "", "Intervalo para Rodar");
    btnLimparIntervalo = new QPushButton(QStringLiteral("Limpar"), intervalo);
    btnLimparIntervalo->setObjectName(QStringLiteral("btnLimparIntervalo"));
    formDe(intervalo)->addRow(btnLimparIntervalo);

    QWidget* perfil = grupoDe(kdv::customers::kAbaMacros, "", "Perfil de Condução");
    // These two edits have no data source, because their values live in another table.
    // CarregaPerfilConducao fills them, GravaPerfilConducao reads them, and perfilDigitado has to
    // signal their changes by hand.
    edJornadaTrabalho = new kdv::customers::EditHoraMinuto(perfil);
    edJornadaTrabalho->setObjectName(QStringLiteral("edJornadaTrabalho"));
    edTempoMinPernoite = new kdv::customers::EditHoraMinuto(perfil);
    edTempoMinPernoite->setObjectName(QStringLiteral("edTempoMinPernoite"));
    formDe(perfil)->addRow(QStringLiteral("Jornada de Trabalho:"), edJornadaTrabalho);
    formDe(perfil)->addRow(QStringLiteral("Tempo Mínimo de Pernoite:"), edTempoMinPernoite);

    // Stored 2 when checked.
    if (auto* calcula = qobject_cast<kdv::controls::DBCheckBox*>(
            controle(QStringLiteral("flCalculaVelocidadeMedia"))))
        calcula->setValueChecked(QStringLiteral("2"));

    // The menu belongs to rgSituacao and is destroyed with it. It is not shown by itself: the
    // custom policy set below makes the group emit a request signal, which ligaControles answers
    // by opening the menu.
    pmSituacao = new QMenu(rgSituacao);
    Reativarcliente1 = pmSituacao->addAction(QStringLiteral("Reativar cliente"));
    Reativarcliente1->setObjectName(QStringLiteral("Reativarcliente1"));
    rgSituacao->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Meant to run once, after montaControles. A second call would connect the handlers again, and one
// click would then run them twice.
void TfrmCadCliente::ligaControles() {
    // Uses clicked, which Qt emits for the operator's action and not for a setChecked made by
    // code. Refreshing the boxes from a newly loaded row therefore does not recompute the default
    // operation.
    for (const char* tipo : kTiposOperacao)
        if (auto* ck = qobject_cast<QCheckBox*>(controle(QLatin1String(tipo))))
            connect(ck, &QCheckBox::clicked, this,
                    [this] { kdv::forms::guarded([this] { AtualizaOperacaoPadrao(); }); });
    // Field changes are followed at the dataset, not at the radio groups. Three cases are skipped:
    // a notice without a field, a row being loaded (carregando_), and a write made by the handlers
    // themselves (ajustandoControles_), which would otherwise call them again.
    connect(QueryCli, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        if (!f || carregando_ || ajustandoControles_)
            return;
        if (f->fieldName().compare(QLatin1String("flTpOpPadrao"), Qt::CaseInsensitive) == 0)
            kdv::forms::guarded([this] { rgOperacaoPadraoClick(); });
        else if (f->fieldName().compare(QLatin1String("flEnviaNconfViag"), Qt::CaseInsensitive) ==
                 0)
            kdv::forms::guarded([this] { rgNConfViagClick(); });
    });
    // editingFinished comes on Enter or when the focus leaves, so the box is settled after the
    // whole number is typed and not at each digit.
    for (kdv::controls::DBEdit* e : {dfVMTransferencia, dfVMColeta, dfVMEntrega, dfVMColetaEntrega})
        connect(e, &QLineEdit::editingFinished, this, [this] { AtualizaVelocidadeMedia(); });
    // Coming to the macros tab settles the box again, which covers speeds that changed without
    // being typed, such as those of a newly loaded row. The tab is recognised by its caption, not
    // by its position.
    connect(PCCliente, &QTabWidget::currentChanged, this, [this](int i) {
        if (PCCliente->tabText(i) == QString::fromUtf8(kdv::customers::kAbaMacros))
            AtualizaVelocidadeMedia();
    });
    if (QWidget* remetente = controle(QStringLiteral("dsRemetenteEmailNConf")))
        kdv::controls::ExitCheck::install(remetente,
                                          [this](QWidget*&) { return dfRemetenteNConfExit(); });
    kdv::forms::connectGuarded(btnLimparIntervalo, this, [this] { btnLimparIntervaloClick(); });
    // Both edits share one handler, since a change in either one marks the whole profile for
    // writing.
    for (kdv::customers::EditHoraMinuto* e : {edJornadaTrabalho, edTempoMinPernoite})
        connect(e, &kdv::customers::EditHoraMinuto::alterado, this,
                [this] { kdv::forms::guarded([this] { perfilDigitado(); }); });
    // The role boxes: a click while the person may be edited puts it into edit and notes the
    // role row to create or remove.
    for (QCheckBox* ck : {ckEmbarcador, ckTransportadora})
        connect(ck, &QCheckBox::clicked, this, [this, ck](bool marcado) {
            kdv::forms::guarded([&] {
                // When the person may not be edited the click is undone: the box goes back to the
                // opposite of the new tick, with its signals blocked so that the restoration is
                // not taken for another change.
                if (!autoEdicao_ || !QueryPri->isActive()) {
                    const QSignalBlocker b(ck);
                    ck->setChecked(!marcado);
                    return;
                }
                const bool inserindo = QueryPri->state() == DataSetState::Insert;
                if (!editando(*QueryPri))
                    QueryPri->edit();
                // References to the members, chosen by the box that was clicked, so the
                // assignments below reach the right pair of flags.
                bool& cria = ck == ckEmbarcador ? CriaEmbarcador : CriaTransportadora;
                bool& remove = ck == ckEmbarcador ? RemoveEmbarcador : RemoveTransportadora;
                // The creation flag is raised here for a new person. For one already saved,
                // PostRegistro leaves it raised when the box was unticked, so ticking the box
                // later creates the row without further work here.
                if (marcado && inserindo)
                    cria = true;
                // Follows the last click. Unticking and ticking again ends with false, so the role
                // row is left alone; gravaPapeis also compares the flag with the final tick.
                remove = !marcado;
                Modificado = true;
            });
        });
    // The signal gives the point in the group's own coordinates, whereas popup expects screen
    // coordinates.
    connect(rgSituacao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmSituacao->popup(rgSituacao->mapToGlobal(p)); });
    connect(Reativarcliente1, &QAction::triggered, this,
            [this] { kdv::forms::guarded([this] { Reativarcliente1Click(); }); });

    // A small whole-number column takes -32768 to 32767: a text outside is a conversion error of
    // its field, refused before it reaches the row. The PPM's is told in the operator's terms.
    for (const kdv::customers::ColunaCliente& c : kdv::customers::colunasCliente()) {
        // Columns without a line edit on the form give null and are skipped. An edit that already
        // has an exit check keeps it, so checks installed earlier win over this general one.
        auto* edit = qobject_cast<QLineEdit*>(controle(QLatin1String(c.nome)));
        if (c.tipo != kdv::customers::TipoColuna::SmallInt || !edit ||
            kdv::controls::ExitCheck::of(edit))
            continue;
        const QString coluna = QLatin1String(c.nome);
        // The edit pointer and the column name are captured by value, because the lambda outlives
        // the loop variables.
        kdv::controls::ExitCheck::install(edit, [this, edit, coluna](QWidget*&) {
            // The text is read into 64 bits so that a number too large for the column can still be
            // compared. "40000" converts but is above 32767 and is refused; "12a" does not convert
            // and is refused; an empty text counts as 0 and passes.
            const QString texto = edit->text().trimmed();
            bool ok = true;
            const qint64 v = texto.isEmpty() ? 0 : texto.toLongLong(&ok);
            if (ok && v >= -32768 && v <= 32767)
                return true;
            erroConversao(coluna, texto);
            // The field keeps the value it had as read.
            if (QueryCli->isActive() && QueryCli->findField(coluna)) {
                // The field is written back only while the row is being edited, but the text is
                // restored in both cases, so the operator does not leave the rejected text on
                // screen.
                kdv::data::Field& f = QueryCli->fieldByName(coluna);
                if (editando(*QueryCli))
                    f.setValue(f.oldValue());
                edit->setText(f.asString());
            }
            return false;
        });
    }
}

// Only tells the operator. Restoring the old value and refusing the exit are left to the exit
// check that calls it.
void TfrmCadCliente::erroConversao(const QString& coluna, const QString& texto) {
    if (coluna.compare(QLatin1String("vlIntervMonitBloq"), Qt::CaseInsensitive) == 0)
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Atenção"), kMsgPPM);
    else
        kdv::ui::showMessage(
            MsgIcon::Error, QStringLiteral("Atenção"),
            QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(texto, coluna));
}

// --- mandatory labels

namespace {

// The first pair whose box is ticked and whose name is blank: its index, or -1.
int primeiroVazio(const DataSet& cli, const char* nome, const char* obrig, int n) {
    // Counts from 1 because the columns do. With n = 10 the names end in 1 to 10, as in
    // "dsControleViag3"; with n = 1 no suffix is added, so "dsControleCarga" is used as it stands
    // and a hit returns 1. A name made of spaces counts as blank.
    for (int i = 1; i <= n; ++i) {
        const QString sufixo = n == 1 ? QString() : QString::number(i);
        if (cli.fieldByName(QLatin1String(obrig) + sufixo).asInteger() == 1 &&
            cli.fieldByName(QLatin1String(nome) + sufixo).asString().trimmed().isEmpty())
            return i;
    }
    return -1;
}

}  // namespace

// Checks a row that is merely shown as well as one being edited, unlike ValidaControleBis, which
// needs an edit in progress. Without a row there is nothing to require and the answer is true.
bool TfrmCadCliente::ValidaControleViagem() {
    if (!temLinha(*QueryCli))
        return true;
    // Tells, brings the page of the field to the front and then focuses it, in that order, since a
    // control on a hidden page cannot take the focus. It returns false so that a check can end
    // with its result.
    const auto falha = [this](const QString& texto, const QString& coluna) {
        MsgAviso(texto, QStringLiteral("Avisos"));
        QWidget* edit = controle(coluna);
        kdv::controls::ShowPagesOf(edit);
        kdv::controls::FocaControle(edit);
        return false;
    };
    if (primeiroVazio(*QueryCli, "dsControleCarga", "flObrigControleCarga", 1) > 0)
        return falha(QStringLiteral("Campo Obrigatório não preenchido: Controle de Carga"),
                     QStringLiteral("dsControleCarga"));
    const int i = primeiroVazio(*QueryCli, "dsControleViag", "flObrigControleViag", 10);
    if (i > 0)
        return falha(QStringLiteral("Campo obrigatório não preenchido: Controle Viagem %1").arg(i),
                     QStringLiteral("dsControleViag%1").arg(i));
    return true;
}

// Runs twice in a normal save: once among the early checks of salvaCliente and again in
// PostRegistro, before anything is written.
bool TfrmCadCliente::ValidaControleBis() {
    if (!editando(*QueryCli))
        return true;
    const int i = primeiroVazio(*QueryCli, "dsControleBis", "flObrigControleBis", 10);
    if (i < 0)
        return true;
    MsgAviso(QStringLiteral("Campo obrigatório não preenchido: Controle BIS %1").arg(i),
             QStringLiteral("Avisos"));
    QWidget* edit = controle(QStringLiteral("dsControleBis%1").arg(i));
    kdv::controls::ShowPagesOf(edit);
    kdv::controls::FocaControle(edit);
    return false;
}

// --- speeds, operation types, non-conformities, running interval

void TfrmCadCliente::AtualizaVelocidadeMedia() {
    // One filled speed is enough to force the calculation on. With 60 in any of the four edits the
    // field becomes 2 and the box is ticked and disabled; with the four blank, a 2 goes back to 0,
    // the box is unticked and the operator may use it again.
    bool algum = false;
    for (kdv::controls::DBEdit* e : {dfVMTransferencia, dfVMColeta, dfVMEntrega, dfVMColetaEntrega})
        algum = algum || !e->text().trimmed().isEmpty();
    auto* calcula = qobject_cast<QCheckBox*>(controle(QStringLiteral("flCalculaVelocidadeMedia")));
    // The row follows the box while it is being edited; a row only shown keeps its value.
    if (editando(*QueryCli)) {
        // Written when the value really has to change, so the row is not marked as altered for
        // nothing. With no speed, a value other than 2 is left as it is.
        kdv::data::Field& f = QueryCli->fieldByName(QStringLiteral("flCalculaVelocidadeMedia"));
        if (algum && f.asInteger() != 2)
            f.setValue(2);
        else if (!algum && f.asInteger() == 2)
            f.setValue(0);
    }
    // With no speed and a row that is merely shown, the box keeps the state loaded from the row.
    // The blocker stops this tick from signalling, since the field was already dealt with above.
    if (algum || editando(*QueryCli)) {
        const QSignalBlocker b(calcula);
        calcula->setChecked(algum);
    }
    calcula->setEnabled(!algum);
}

void TfrmCadCliente::AtualizaOperacaoPadrao() {
    if (!editando(*QueryCli))
        return;
    // The default can be derived when exactly one type is ticked: with "flTpOpEntrega" alone, at
    // index 2, the code is 3. With none, or with two or more, -1 is stored and the operator has to
    // choose.
    int marcados = 0, codigo = -1;
    for (int i = 0; i < 4; ++i) {
        auto* ck = qobject_cast<QCheckBox*>(controle(QLatin1String(kTiposOperacao[i])));
        if (ck && ck->isChecked()) {
            ++marcados;
            codigo = i + 1;
        }
    }
    // Raised around the write so that the dataChanged handler does not call rgOperacaoPadraoClick
    // for a value set here.
    ajustandoControles_ = true;
    QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).setValue(marcados == 1 ? codigo : -1);
    ajustandoControles_ = false;
}

void TfrmCadCliente::rgOperacaoPadraoClick() {
    if (!editando(*QueryCli))
        return;
    // Accepts the chosen default if its own operation type is ticked. Otherwise the choice is
    // replaced by -1: choosing 2 while "flTpOpColeta" is not 1 leaves no default selected.
    const int escolhido = QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).asInteger();
    // The value -1 leaves here, and the test also keeps the index below within the four names.
    if (escolhido < 1 || escolhido > 4)
        return;
    if (QueryCli->fieldByName(QLatin1String(kTiposOperacao[escolhido - 1])).asInteger() == 1)
        return;
    ajustandoControles_ = true;
    QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).setValue(-1);
    ajustandoControles_ = false;
}

void TfrmCadCliente::rgNConfViagClick() {
    // Without a row the choice is taken as 0, which disables the memo.
    const int escolha = temLinha(*QueryCli)
                            ? QueryCli->fieldByName(QStringLiteral("flEnviaNconfViag")).asInteger()
                            : 0;
    if (QWidget* memo = controle(QStringLiteral("dsEmailNConf")))
        memo->setEnabled(escolha == 1 || escolha == 2);
    // Choosing not to send also erases the addresses, but only in a row being edited. The null
    // test avoids a change when there is nothing to erase.
    if (escolha == 0 && editando(*QueryCli) &&
        !QueryCli->fieldByName(QStringLiteral("dsEmailNConf")).isNull()) {
        ajustandoControles_ = true;
        QueryCli->fieldByName(QStringLiteral("dsEmailNConf")).clear();
        ajustandoControles_ = false;
    }
}

bool TfrmCadCliente::dfRemetenteNConfExit() {
    auto* edit = qobject_cast<QLineEdit*>(controle(QStringLiteral("dsRemetenteEmailNConf")));
    // A missing control is treated as an empty text and passes. Otherwise exactly one '@' is
    // required: none means it is not an address, two mean more than one sender. Nothing else about
    // the address is examined.
    const QString texto = edit ? edit->text() : QString();
    if (texto.trimmed().isEmpty() || texto.count(QLatin1Char('@')) == 1)
        return true;
    MsgAviso(QStringLiteral("E-mail inválido ou existe mais de um e-mail definido como "
                            "remetente.\r\n Verifique."),
             QStringLiteral("Atenção!"));
    return false;
}

void TfrmCadCliente::btnLimparIntervaloClick() {
    try {
        // A closed query is opened and the row put into edit before the two ends are cleared. The
        // change stays in the row until the customer is saved.
        if (!QueryCli->isActive())
            QueryCli->open();
        if (!editando(*QueryCli))
            QueryCli->edit();
        QueryCli->fieldByName(QStringLiteral("dtRodarIniCli")).clear();
        QueryCli->fieldByName(QStringLiteral("dtRodarFimCli")).clear();
    } catch (const std::exception&) {
        // Nothing to clear: the interval stays as shown.
    }
}

// --- driving profile

void TfrmCadCliente::CarregaPerfilConducao(int cdCli) {
    // Everything is reset before the first return, so a customer without a code, a failed query or
    // a missing profile shows two blank edits with no pending change, and not the values of the
    // previous customer.
    PerfilConducaoAlterado = false;
    CdPerfilConducao = 0;
    edJornadaTrabalho->mostra(std::nullopt);
    edTempoMinPernoite->mostra(std::nullopt);
    if (cdCli <= 0)
        return;
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT cdPerfilConducaoCli, vlJornadaTrabalho, "
                                       "vlTempoMinPernoite FROM PerfilConducaoCli (NOLOCK) WHERE "
                                       "cdCli = :CDCLI"),
                        Params{{QStringLiteral("CDCLI"), cdCli}}) ||
        q.isEmpty())
        return;
    CdPerfilConducao = q.fieldByName(QStringLiteral("cdPerfilConducaoCli")).asInteger();
    // A null stays an empty optional and is not turned into 0, so an unset duration is kept apart
    // from one of zero minutes.
    const auto minutos = [&q](const char* c) -> std::optional<int> {
        const kdv::data::Field& f = q.fieldByName(QLatin1String(c));
        return f.isNull() ? std::nullopt : std::optional<int>(int(f.asInteger()));
    };
    edJornadaTrabalho->mostra(minutos("vlJornadaTrabalho"));
    edTempoMinPernoite->mostra(minutos("vlTempoMinPernoite"));
}

void TfrmCadCliente::perfilDigitado() {
    PerfilConducaoAlterado = true;
    // The profile is not part of QueryCli, so typing in it alone would leave that row untouched
    // and haAlteracao would find nothing to save. Putting the row into edit, or inserting one when
    // there is none, lets the save go ahead.
    if (!editando(*QueryCli) && QueryCli->isActive()) {
        if (QueryCli->isEmpty())
            QueryCli->insert();
        else
            QueryCli->edit();
    }
    Modificado = true;
    pbSalva->setEnabled(podeEditar());
}

// Called by gravaCliente when the profile was changed, on the connection that already holds the
// transaction, so the profile is undone with the rest if a later step fails.
void TfrmCadCliente::GravaPerfilConducao(int cdCli, kdv::db::Connection& banco) {
    // A blank edit is written as null, matching how CarregaPerfilConducao reads it.
    const auto valor = [](const kdv::customers::EditHoraMinuto* e) -> QVariant {
        const std::optional<int> m = e->minutos();
        return m ? QVariant(*m) : QVariant();
    };
    try {
        CdPerfilConducao = kdv::GravaPerfilConducaoCli(
            banco, cdCli,
            {{QStringLiteral("vlJornadaTrabalho"), valor(edJornadaTrabalho)},
             {QStringLiteral("vlTempoMinPernoite"), valor(edTempoMinPernoite)}},
            kdv::CodigoUsuario().toInt(), QDateTime::currentDateTime());
    } catch (const std::exception&) {
        // The operator is told here, then Abort is thrown. PostRegistro rolls back on it and,
        // because it is an Abort, shows no second message.
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Problemas durante a tentativa de atualização das "
                                            "informações do Perfil de Condução!"));
        throw kdv::data::Abort();
    }
}

// --- the parameter checks of the save

bool TfrmCadCliente::ValidaParametrosCliente() {
    // Accepts null, so a control absent from the form costs the focus but not the check. The page
    // is shown first because a hidden control cannot be focused.
    const auto foca = [](QWidget* w) {
        if (!w)
            return;
        kdv::controls::ShowPagesOf(w);
        kdv::controls::FocaControle(w);
    };
    // The delivery days are settings of the invoice row.
    const auto valor = [this](const char* c) -> const kdv::data::Field* {
        // Gives null when the invoice dataset is absent, closed or empty, or lacks the column; the
        // check of delivery days is then skipped.
        const DataSet* nf = kdv::customers::queryNotaFiscal(*this);
        return nf && nf->isActive() && !nf->isEmpty() ? nf->findField(QLatin1String(c)) : nullptr;
    };
    // The checks run in a fixed order and stop at the first failure, so one message is shown per
    // attempt. A filled policy number makes both the broker and the insurer mandatory; a blank one
    // asks for neither.
    if (!QueryCli->fieldByName(QStringLiteral("dsApolice")).asString().trimmed().isEmpty()) {
        if (QueryCli->fieldByName(QStringLiteral("cdCorret")).isNull()) {
            foca(cmbCorret);
            MsgPreenchimentoObrigatorio(QStringLiteral("Corretora"), cmbCorret);
            return false;
        }
        if (QueryCli->fieldByName(QStringLiteral("cdSeg")).isNull()) {
            foca(cmbSeg);
            MsgPreenchimentoObrigatorio(QStringLiteral("Seguradora"), cmbSeg);
            return false;
        }
    }
    if (QueryCli->fieldByName(QStringLiteral("flNPermAEcomAE")).asInteger() == 1) {
        // With the flag on, a null or anything below 1 is refused, so 1 is the smallest number of
        // simultaneous trips accepted.
        const kdv::data::Field& qt = QueryCli->fieldByName(QStringLiteral("vlQtViagSimultaneas"));
        if (qt.isNull() || qt.asInteger() < 1) {
            QWidget* edit = controle(QStringLiteral("vlQtViagSimultaneas"));
            kdv::controls::ShowPagesOf(edit);
            kdv::ui::showMessage(MsgIcon::None, kdv::ui::applicationTitle(),
                                 QStringLiteral("Valor inválido!\r\nO valor deve ser igual ou "
                                                "maior que 1 (um)."));
            // A disabled edit cannot take the focus, so there its page is merely shown.
            if (edit->isEnabled())
                kdv::controls::FocaControle(edit);
            return false;
        }
    }
    if (ckRetirarVeiculo->isChecked()) {
        // Needed while the box is ticked. Blank has its own message; 0 and 365 are accepted, -1
        // and 366 are not.
        const kdv::data::Field& dias = QueryCli->fieldByName(QStringLiteral("qtDiasManterMonit"));
        QString texto;
        if (dias.isNull() || dias.asString().trimmed().isEmpty())
            texto = QStringLiteral("Informe o valor para o campo!");
        else if (dias.asInteger() > 365 || dias.asInteger() < 0)
            texto = QStringLiteral("O valor do campo deve ficar entre 0 e 365!");
        if (!texto.isEmpty()) {
            Mensagem(texto, 1);
            foca(controle(QStringLiteral("qtDiasManterMonit")));
            return false;
        }
    }
    // Where the form has no such list the check does not apply. Where it has one, a single ticked
    // item is enough.
    if (QComboBox* tipos = kdv::customers::listaTiposRastreamento(*this)) {
        bool marcado = false;
        if (auto* m = qobject_cast<QStandardItemModel*>(tipos->model()))
            for (int i = 0; i < m->rowCount(); ++i)
                marcado = marcado || m->item(i)->checkState() == Qt::Checked;
        if (!marcado) {
            Mensagem(QStringLiteral("Selecionar ao menos um Tipo de Rastreamento!"), 1);
            kdv::controls::ShowPagesOf(tipos);
            return false;
        }
    }
    const kdv::data::Field& ppm = QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq"));
    // Accepts 1 to 32767, the positive part of a small whole number. PostRegistro repeats the
    // range because this method runs only when the customer row is being edited.
    if (ppm.isNull() || ppm.asInteger() <= 0 || ppm.asInteger() >= 32768) {
        Mensagem(kMsgPPM, 1);
        PCCliente->setCurrentIndex(0);
        return false;
    }
    const kdv::data::Field* acresce = valor("flAcresceDiasDataPrevChegada");
    const kdv::data::Field* diasAcresce = valor("qtAcresceDiasDataPrevChegada");
    // Days are demanded when the option is on and both columns were found in the invoice row; 0
    // and negative numbers are refused.
    if (acresce && diasAcresce && acresce->asInteger() == 1 && diasAcresce->asInteger() <= 0) {
        Mensagem(QStringLiteral("Quantidade de dias a acrescentar na data de previsão da chegada "
                                "ao cliente deve ser maior que 0 (zero)!"),
                 1);
        // The tab is looked up by its caption, so its position may change without touching this
        // code.
        for (int i = 0; i < PCCliente->count(); ++i)
            if (PCCliente->tabText(i) == QLatin1String("Nota Fiscal / NFe"))
                PCCliente->setCurrentIndex(i);
        return false;
    }
    QWidget* distancia = controle(QStringLiteral("vlDistanciaPermiteMovimento"));
    if (distancia && distancia->isEnabled()) {
        const kdv::data::Field& d =
            QueryCli->fieldByName(QStringLiteral("vlDistanciaPermiteMovimento"));
        QString texto;
        // A blank distance is refused only when its flag is 1. A filled one has to be above 0
        // whatever the flag says. A disabled field skips both tests.
        if ((d.isNull() || d.asString().trimmed().isEmpty()) &&
            QueryCli->fieldByName(QStringLiteral("flDistanciaPermiteMovimento")).asInteger() == 1)
            texto = QStringLiteral(
                "Distância para não gerar alerta de movimento indevido deve ser preenchida!");
        else if (!d.isNull() && d.asInteger() <= 0)
            texto = QStringLiteral(
                "Distância para não gerar alerta de movimento indevido deve ser maior que 0 "
                "(zero)!");
        if (!texto.isEmpty()) {
            Mensagem(texto, 1);
            foca(distancia);
            return false;
        }
    }
    return true;
}
