// The customer's URA settings: the group's list and buttons, the change check of "Salvar" with
// its reason dialog, the log row written inside the save, and the change-log window.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/lib/USQL.h"
#include "customers/ColunasCliente.h"
#include "customers/ItensUra.h"
#include "customers/UCadCli.h"
#include "customers/ULogAlteracaoUra.h"
#include "customers/UMotivoAlteracaoUra.h"
#include "customers/UraCliente.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"

using kdv::customers::ItemUra;
using kdv::customers::itensUra;
using kdv::customers::TipoItemUra;
using kdv::data::DataSet;
using kdv::data::DataSetState;

namespace {

// Returns null when there is no current record to read: the dataset is closed, or it is empty and
// no insert is under way. An insert counts even on an empty dataset, so a first new customer's
// fields can still be read. Callers must test the result before using it.
const kdv::data::Field* campoCli(const DataSet& ds, const char* coluna) {
    if (!ds.isActive() || (ds.isEmpty() && ds.state() != DataSetState::Insert))
        return nullptr;
    return ds.findField(QLatin1String(coluna));
}

// The stored password kind as a list position: -1 for none (null, read as -1).
int posicaoSenha(const QVariant& valor) {
    // The stored kinds 1 to 4 become positions 0 to 3, so 3 gives 2. Null and any number outside
    // that range, such as 0 or 7, give -1, which is also how QComboBox says that nothing is
    // selected.
    const int v = valor.isNull() ? -1 : valor.toInt();
    return v >= 1 && v <= 4 ? v - 1 : -1;
}

// The digit in OLDn and NEWn is the item number that VerificaAlteracaoUra appends, so the numbers
// in itensUra() must follow this column order. It does not follow the column names: 1 is
// nrGrupoTelefoniaUra2, 2 is nrGrupoTelefoniaUra and 3 is nrGrupoTelefoniaUra3.
const QString kInsereLog = QStringLiteral(
    "INSERT INTO LogUra (cdCli, cdOp, dsMotivo, old_nrGrupoTelefoniaUra2, "
    "old_nrGrupoTelefoniaUra, old_nrGrupoTelefoniaUra3, old_UtilizaUraAutomatizada, "
    "old_UtilizaUraAutomatizadaCli, old_SenhaPadraoURA, new_nrGrupoTelefoniaUra2, "
    "new_nrGrupoTelefoniaUra, new_nrGrupoTelefoniaUra3, new_UtilizaUraAutomatizada, "
    "new_UtilizaUraAutomatizadaCli, new_SenhaPadraoURA) VALUES (:CDCLI, :CDOP, :DSMOTIVO, :OLD1, "
    ":OLD2, :OLD3, :OLD4, :OLD5, :OLD6, :NEW1, :NEW2, :NEW3, :NEW4, :NEW5, :NEW6)");

}  // namespace

// --- the window's operations

QVariant TfrmCadCliente::ValorCampoUra(const QString& campo, bool antes) const {
    // With antes set this reads the value from before the edit, otherwise the current one. A field
    // that cannot be read and a null both come back as an invalid QVariant, so callers cannot tell
    // them apart.
    const kdv::data::Field* f = campoCli(*QueryCli, campo.toLatin1().constData());
    if (!f)
        return {};
    const QVariant v = antes ? f->oldValue() : f->value();
    // Every other value becomes a 64-bit integer, so old and new are compared and logged as
    // numbers whatever type the field holds. Text that is not a number becomes 0.
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

void TfrmCadCliente::MarcaValorAnterior(QWidget* controle, const QString& campo, bool caixa) {
    const TipoItemUra tipo = kdv::customers::tipoItemUra(campo, caixa);
    kdv::customers::marcaItemUra(
        controle, kdv::customers::dicaValorAnteriorUra(tipo, ValorCampoUra(campo, true)));
}

// The list is not bound to the dataset, so it has to be refreshed by hand whenever the record
// changes under it: after a load, on a new customer and after a cancel. Its signals are held back
// while the position is set.
void TfrmCadCliente::MostraSenhaPadraoUra() {
    const kdv::data::Field* f = campoCli(*QueryCli, "SenhaPadraoURA");
    const QSignalBlocker b(cmbSenhaPadraoUra);
    cmbSenhaPadraoUra->setCurrentIndex(f ? posicaoSenha(f->value()) : -1);
}

// Choosing a kind does not write the field here. It only puts a browsed record into edit, because
// VerificaAlteracaoUra skips a dataset that is not in Edit and the choice would then go unnoticed.
// A record already in Edit or Insert is left as it is.
void TfrmCadCliente::cmbSenhaPadraoUraSelect() {
    if (QueryCli->isActive() && QueryCli->state() != DataSetState::Edit &&
        QueryCli->state() != DataSetState::Insert && !QueryCli->isEmpty())
        QueryCli->edit();
}

// Returns false only when the reason dialog is not accepted, which makes salvar refuse its step.
// True means either that there is nothing to log, with ValoresLogUra left empty, or that the
// reason was given and the map is filled for grava.
bool TfrmCadCliente::VerificaAlteracaoUra() {
    // Only a stored customer being changed: a new one leaves no log.
    if (!QueryCli->isActive() || QueryCli->state() != DataSetState::Edit)
        return true;
    // The password is compared by list position, old field value against what the list shows now.
    // A stored 3 gives 2, so a list standing at 0 counts as a change. A stored null or 0 gives -1
    // and equals an empty list.
    const int anterior = posicaoSenha(ValorCampoUra(QStringLiteral("SenhaPadraoURA"), true));
    const int atual = cmbSenhaPadraoUra->currentIndex();
    // Holds addresses of the table's own elements, and the contains test further down compares
    // those addresses. This relies on itensUra() handing out the same elements on each call.
    QList<const ItemUra*> alterados;
    for (const ItemUra& item : itensUra()) {
        const QString coluna = QLatin1String(item.coluna);
        const bool mudou = item.tipo == TipoItemUra::Senha
                               ? anterior != atual
                               : kdv::customers::valorUraDiferente(ValorCampoUra(coluna, true),
                                                                   ValorCampoUra(coluna, false));
        if (mudou)
            alterados << &item;
    }
    if (alterados.isEmpty())
        return true;

    // The group's controls, found before the dialog's namesakes exist.
    QHash<int, QWidget*> controles;
    // The dialog is created as a child of this window and findChild searches all descendants, so a
    // lookup made after that could return the dialog's control of the same name.
    for (const ItemUra& item : itensUra())
        controles.insert(item.item, findChild<QWidget*>(QLatin1String(item.controle)));
    std::unique_ptr<TfrmMotivoAlteracaoUra> dialogo(
        kdv::forms::Forms::create<TfrmMotivoAlteracaoUra>(this));
    for (const ItemUra& item : itensUra()) {
        QWidget* daqui = controles.value(item.item);
        QWidget* dali = dialogo->findChild<QWidget*>(QLatin1String(item.controle));
        // The dialog shows the values as they stand on screen. The password list is copied into a
        // line edit as its text, or as empty text when nothing is selected.
        if (auto* e = qobject_cast<QLineEdit*>(dali)) {
            if (auto* lista = qobject_cast<QComboBox*>(daqui))
                e->setText(lista->currentIndex() < 0 ? QString() : lista->currentText());
            else if (auto* ed = qobject_cast<QLineEdit*>(daqui))
                e->setText(ed->text());
        } else if (auto* ck = qobject_cast<QCheckBox*>(dali)) {
            const QSignalBlocker b(ck);
            auto* marca = qobject_cast<QCheckBox*>(daqui);
            ck->setChecked(marca && marca->isChecked());
        }
        // Only the changed items get the mark with their previous value; the others just show
        // their current one.
        if (alterados.contains(&item))
            MarcaValorAnterior(dali, QLatin1String(item.coluna), item.tipo == TipoItemUra::Marca);
    }
    const int cdCli = QueryCli->fieldByName(QStringLiteral("cdcli")).asInteger();
    dialogo->CarregaOperador(CodOperador);
    dialogo->CarregaCliente(cdCli);
    dialogo->Timer1->start();
    if (kdv::ui::ModalRunner::current().run(*dialogo) != QDialog::Accepted)
        return false;

    // Everything the log row needs is copied now, while the old values and the dialog's text are
    // at hand. grava later reads only this map.
    ValoresLogUra.clear();
    ValoresLogUra.insert(QStringLiteral("CDCLI"), cdCli);
    ValoresLogUra.insert(QStringLiteral("CDOP"), CodOperador);
    ValoresLogUra.insert(QStringLiteral("DSMOTIVO"), dialogo->edMotivo->text().trimmed());
    for (const ItemUra& item : itensUra()) {
        const QString coluna = QLatin1String(item.coluna);
        const QString n = QString::number(item.item);
        if (item.tipo == TipoItemUra::Senha) {
            // Positions go back to stored kinds, so 2 is logged as 3. No selection is logged as 0,
            // whereas the other items log an invalid value when their field is null.
            ValoresLogUra.insert(QStringLiteral("OLD") + n, anterior + 1);
            ValoresLogUra.insert(QStringLiteral("NEW") + n, atual + 1);
        } else {
            ValoresLogUra.insert(QStringLiteral("OLD") + n, ValorCampoUra(coluna, true));
            ValoresLogUra.insert(QStringLiteral("NEW") + n, ValorCampoUra(coluna, false));
        }
    }
    return true;
}

void TfrmCadCliente::btConsultaLogURAClick() {
    const kdv::data::Field* f = campoCli(*QueryCli, "cdcli");
    // A customer without a code yet has no log to look up, so the click does nothing.
    if (!f || f->isNull())
        return;
    const int cdCli = f->asInteger();
    DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    // Counting first lets the user get a message instead of an empty window. If the query fails,
    // the click ends here.
    if (!kdv::AdoSelectSQL(q, QStringLiteral("SELECT COUNT(*) FROM LogUra WHERE cdCli = :CD"),
                           kdv::db::Params{{QStringLiteral("CD"), cdCli}}))
        return;
    if (q.isEmpty() || q.field(0)->asInteger() == 0) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(),
                             QStringLiteral("[INFORMAÇÃO] Não existe registro de alteração URA."));
        return;
    }
    std::unique_ptr<TfrmLogAlteracaoUra> log(kdv::forms::Forms::create<TfrmLogAlteracaoUra>(this));
    log->CarregaLog(cdCli);
    kdv::ui::ModalRunner::current().run(*log);
}

// --- the group's part of the window

namespace kdv::customers {

namespace {

// Ties the URA group to the window's life cycle. During a save, salvar clears ValoresLogUra and
// lets VerificaAlteracaoUra fill it, grava turns it into a log row, and gravado or naoGravado
// empties it again. The map lives in the window and is the only thing passed between these steps.
class AbaUra : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        QWidget* grupo = j.container(QString::fromUtf8(kAbaCadastro) + QStringLiteral("#URA"));
        auto* form = qobject_cast<QFormLayout*>(grupo->layout());
        auto* automatizada = new QGroupBox(QStringLiteral("URA Automatizada"), grupo);
        automatizada->setObjectName(QStringLiteral("gbUraAutomatizada"));
        auto* fa = new QFormLayout(automatizada);
        // The object names given in this loop are the ones VerificaAlteracaoUra searches for, both
        // here and in the dialog, so they must come from the same table entry.
        for (const ItemUra& item : itensUra()) {
            const QString coluna = QLatin1String(item.coluna);
            switch (item.tipo) {
                case TipoItemUra::Grupo: {
                    // The group fields already exist in the window and are found by column. They
                    // are only renamed and limited to six characters, while the check boxes and
                    // the password list are created here.
                    auto* ed = qobject_cast<QLineEdit*>(j.controle(coluna));
                    ed->setObjectName(QLatin1String(item.controle));
                    ed->setMaxLength(6);
                    break;
                }
                case TipoItemUra::Marca: {
                    auto* ck = new controls::DBCheckBox(automatizada);
                    ck->setObjectName(QLatin1String(item.controle));
                    ck->setText(QString::fromUtf8(item.legenda));
                    ck->setDataSource(j.QueryCli, coluna);
                    ck->setValueChecked(QStringLiteral("1"));
                    ck->setValueUnchecked(QStringLiteral("0"));
                    fa->addRow(ck);
                    break;
                }
                case TipoItemUra::Senha: {
                    j.cmbSenhaPadraoUra = new QComboBox(automatizada);
                    j.cmbSenhaPadraoUra->setObjectName(QLatin1String(item.controle));
                    j.cmbSenhaPadraoUra->addItems(listaSenhaUra());
                    // Filling an empty QComboBox selects its first entry, which would read as kind
                    // 1. The entries must stand in the order of kinds 1 to 4, since only the
                    // position is used.
                    j.cmbSenhaPadraoUra->setCurrentIndex(-1);
                    fa->addRow(QString::fromUtf8(item.legenda), j.cmbSenhaPadraoUra);
                    break;
                }
            }
        }
        form->addRow(automatizada);
        j.btConsultaLogURA = new QPushButton(QStringLiteral("Registro de Alterações URA"), grupo);
        j.btConsultaLogURA->setObjectName(QStringLiteral("btConsultaLogURA"));
        form->addRow(j.btConsultaLogURA);

        // QComboBox emits activated only for a choice made by the user, so showing a stored kind
        // from code never starts an edit. The list must exist by now, which needs a Senha item in
        // the table.
        QObject::connect(j.cmbSenhaPadraoUra, &QComboBox::activated, &j,
                         [&j] { forms::guarded([&j] { j.cmbSenhaPadraoUraSelect(); }); });
        QObject::connect(j.btConsultaLogURA, &QPushButton::clicked, &j,
                         [&j] { forms::guarded([&j] { j.btConsultaLogURAClick(); }); });
        // Changes cancelled: the list shows the stored kind again.
        QObject::connect(j.QueryCli, &data::DataSet::afterCancel, &j,
                         [&j] { j.MostraSenhaPadraoUra(); });
    }

    // Values collected for the previous customer are dropped, so they cannot end up in a log row
    // after another one is loaded.
    void clienteCarregado(TfrmCadCliente& j, int) override {
        j.MostraSenhaPadraoUra();
        j.ValoresLogUra.clear();
    }

    void novoCliente(TfrmCadCliente& j) override { j.MostraSenhaPadraoUra(); }

    bool salvar(PassoSalvar passo, TfrmCadCliente& j) override {
        if (passo != PassoSalvar::VerificaUra)
            return true;
        // Cleared before the check, because VerificaAlteracaoUra returns early without touching
        // the map when nothing changed, and values of an earlier attempt would then be logged.
        j.ValoresLogUra.clear();
        return j.VerificaAlteracaoUra();
    }

    // The log row goes with the save: a failing insert (shown by the helper) undoes it all.
    void grava(PassoGravacao passo, TfrmCadCliente& j, db::Connection&) override {
        // An empty map means that no URA change was confirmed, as with a new customer, and the
        // save goes on without a log row.
        if (passo != PassoGravacao::LogUra || j.ValoresLogUra.isEmpty())
            return;
        db::Params valores;
        // The map's keys are the statement's parameter names without the colon. Six items give
        // twelve values, which with CDCLI, CDOP and DSMOTIVO fill its fifteen parameters.
        for (auto it = j.ValoresLogUra.cbegin(); it != j.ValoresLogUra.cend(); ++it)
            valores.set(it.key(), it.value());
        data::DataSet aux(data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (!ExecuteSQL(aux, kInsereLog, valores))
            throw data::Abort();
    }

    // Saved or not, the collected values belong to one attempt only; the next one has to go
    // through the check and ask for a reason again.
    void gravado(TfrmCadCliente& j) override { limpa(j); }
    void naoGravado(TfrmCadCliente& j) override { limpa(j); }

private:
    static void limpa(TfrmCadCliente& j) { j.ValoresLogUra.clear(); }

    TfrmCadCliente* janela_ = nullptr;
};

}  // namespace

void registraUra() {
    // What is registered is a factory, so each call of it yields a separate AbaUra owned by the
    // caller.
    registraAba({20, [] { return std::make_unique<AbaUra>(); }});
}

}  // namespace kdv::customers
