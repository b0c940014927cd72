#include "registers/PendingGroup.h"

#include <QPushButton>

#include "platform/controls/PageEnabling.h"
#include "platform/db/Connection.h"

namespace kdv::registers {

using data::DataSet;
using data::DataSetState;

namespace {

bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// Run on every notice of every list, tens of times a record: a button already so is left alone.
void habilita(QPushButton* botao, bool ligado) {
    if (botao)
        controls::setEnabledIfChanged(botao, ligado);
}

}  // namespace

PendingGroup::PendingGroup(DataSet* principal, bool* modificado, QPushButton* novo,
                           QPushButton* salva, QPushButton* cancela, std::function<int()> operador,
                           QObject* parent)
    : QObject(parent),
      principal_(principal),
      modificado_(modificado),
      novo_(novo),
      salva_(salva),
      cancela_(cancela),
      operador_(std::move(operador)) {
    Lista propria = Lista::filha(QString(), principal, QString());
    propria.escrita = Escrita::Propria;
    adiciona(propria);
}

void PendingGroup::adiciona(const Lista& lista) {
    DataSet* ds = lista.dados;
    // Connected after the register's own handlers, so the group has the last word. Only the
    // notices that can leave something pending: a post or a delete logs a change, a field set
    // modifies an edit (told by dataChanged, or by stateChanged and dataChanged when the controls
    // are enabled again). An open, a close, a scroll or a cancel only ever ends pending work, and
    // Modificado stays as it was until the register clears it (limpa), so they are not heard:
    // a record's reading sends dozens of them.
    for (auto sinal : {&DataSet::afterInsert, &DataSet::afterPost, &DataSet::afterDelete,
                       &DataSet::stateChanged})
        connect(ds, sinal, this, &PendingGroup::atualiza);
    connect(ds, &DataSet::dataChanged, this, &PendingGroup::atualiza);
    if (lista.carimbos.algum()) {
        const Carimbos c = lista.carimbos;
        connect(ds, &DataSet::beforePost, this,
                [this, ds, c] { forms::Carimba(*ds, c, operador_ ? operador_() : 0); });
    }
    // The main query comes first in the list: it is written by the register before the rest.
    if (ds == principal_ && !listas_.isEmpty())
        return;
    listas_.append(lista);
}

DataSet* PendingGroup::dados(const QString& nome) const {
    for (const Lista& l : listas_)
        if (l.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return l.dados;
    return nullptr;
}

bool PendingGroup::pendente(const DataSet& ds) {
    return ds.isActive() && (ds.updatesPending() || (editando(ds) && ds.modified()));
}

bool PendingGroup::pendente() const {
    for (const Lista& l : listas_)
        if (pendente(*l.dados))
            return true;
    return false;
}

bool PendingGroup::pendente(const QString& nome) const {
    const DataSet* ds = dados(nome);
    return ds && pendente(*ds);
}

void PendingGroup::atualiza() {
    if (lendo_ > 0)
        return;
    *modificado_ = *modificado_ || pendente();
    const bool algo = *modificado_;
    habilita(novo_, !algo);
    habilita(salva_, algo);
    habilita(cancela_, algo);
}

void PendingGroup::limpa() {
    *modificado_ = false;
    atualiza();
}

void PendingGroup::preparaChaves(const QVariant& chave) {
    for (const Lista& l : listas_) {
        if (l.dados == principal_ || l.escrita == Escrita::Propria || !l.dados->isActive())
            continue;
        DataSet& ds = *l.dados;
        if (!l.chavePai.isEmpty()) {
            ds.checkBrowseMode();
            for (ds.first(); !ds.eof(); ds.next()) {
                if (!ds.fieldByName(l.chavePai).isNull())
                    continue;
                ds.edit();
                ds.fieldByName(l.chavePai).setValue(chave);
                ds.post();
            }
        }
        if (l.prepara)
            l.prepara(ds, chave);
    }
}

void PendingGroup::grava(Escrita escrita) {
    for (const Lista& l : listas_)
        if (l.escrita == escrita && l.dados != principal_ && l.dados->isActive())
            l.dados->applyUpdatesKept();
}

void PendingGroup::aceita(Escrita escrita) {
    for (const Lista& l : listas_)
        if ((l.escrita == escrita || l.dados == principal_) && l.dados->isActive())
            l.dados->commitUpdates();
}

void PendingGroup::cancela() {
    for (const Lista& l : listas_)
        l.dados->cancelUpdates();
    limpa();
}

void PendingGroup::abre(int codigo) {
    const Leitura leitura(*this);
    for (const Lista& l : listas_)
        if (l.abre)
            l.abre(codigo);
}

PendingGroup::Leitura::Leitura(PendingGroup& grupo) : grupo_(grupo) {
    ++grupo_.lendo_;
}

PendingGroup::Leitura::~Leitura() {
    --grupo_.lendo_;
    grupo_.atualiza();
}

bool PendingGroup::valida() const {
    for (const Lista& l : listas_)
        if (l.valida && !l.valida())
            return false;
    return true;
}

bool registroNovo(const DataSet& ds) {
    return ds.state() == DataSetState::Insert ||
           (ds.rowCount() > 0 && ds.updateStatus() == data::UpdateStatus::Inserted);
}

forms::AuditRow linhaAuditoria(const data::DataSet& ds, forms::AuditRow carimbo) {
    if (registroNovo(ds) && carimbo.letra != QLatin1String("I"))
        return forms::insertAudit(ds);
    return carimbo;
}

SaveTransaction::SaveTransaction(db::Connection& banco)
    : banco_(banco), propria_(!banco.inTransaction()) {
    if (propria_)
        banco_.beginTransaction();
}

SaveTransaction::~SaveTransaction() {
    if (!propria_ || terminada_)
        return;
    try {
        if (banco_.inTransaction())
            banco_.rollback();
    } catch (const std::exception&) {
        // the failure that left the unit unfinished has been shown
    }
}

void SaveTransaction::commit() {
    if (propria_ && !terminada_)
        banco_.commit();
    terminada_ = true;
}

}  // namespace kdv::registers
