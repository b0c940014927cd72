/*
 * Table model over a list of research rows, refilled in three steps: comeca() empties it,
 * acrescenta() adds rows and termina() ends the refill. Two flags carry the state between the
 * steps: refazendo_ while a refill is under way, reiniciando_ while a beginResetModel() still
 * waits for its endResetModel(). The views get display text by column, and the customer's code
 * through a role of its own.
 */
#include "registers/ResearchList.h"

#include <utility>

namespace kdv::registers {

namespace {

QString textoData(const QDateTime& valor) {
    return valor.isValid() ? valor.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

// The views are reset when the refill changes something: an empty list refilled with no rows
// (a record without linked customers, read after another) leaves them as they are.
void ResearchListModel::comeca() {
    refazendo_ = true;
    if (linhas_.isEmpty())
        return;
    beginResetModel();
    reiniciando_ = true;
    linhas_.clear();
}

void ResearchListModel::acrescenta(const LinhaPesquisa& linha) {
    // The first row of a refill that began empty opens the reset here. With 3 old rows comeca()
    // has already opened it, and a second beginResetModel() would be left without its end.
    if (refazendo_ && !reiniciando_) {
        beginResetModel();
        reiniciando_ = true;
    }
    linhas_.append(linha);
}

void ResearchListModel::termina() {
    if (!refazendo_)
        return;
    refazendo_ = false;
    // Both flags are down before the views hear of the end, since they read the model again during
    // endResetModel().
    if (std::exchange(reiniciando_, false))
        endResetModel();
}

int ResearchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ResearchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NumColunas;
}

QVariant ResearchListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LinhaPesquisa& l = linhas_.at(index.row());
    // Answered whatever the column, so a view can ask any cell of the row for the code.
    if (role == kCodigoCliente)
        return l.cdCli;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case Cliente:
            return l.dsNome;
        case Vinculo:
            return l.dsVinculo;
        case Situacao:
            return l.dsSituacao;
        case DataPesquisa:
            return textoData(l.dtPesquisa);
        case DataExpiracao:
            return textoData(l.dtExpiracao);
        case Senha:
            return l.dsSenha;
        default:
            return {};
    }
}

QVariant ResearchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QString kTitulos[NumColunas] = {
        QStringLiteral("Cliente"),        QStringLiteral("Vínculo"),
        QStringLiteral("Situação"),       QStringLiteral("Data Pesquisa"),
        QStringLiteral("Data Expiração"), QStringLiteral("Senha")};
    return section >= 0 && section < NumColunas ? kTitulos[section] : QVariant();
}

}  // namespace kdv::registers
