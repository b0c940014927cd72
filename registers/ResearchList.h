#pragma once
// The per-customer research list of a vehicle or person: one row per linked customer that may
// be researched, with the state of its last research, its expiry and the code handed to the
// customer; the grid shows it, and a name-ordered view of the same rows feeds the customer list.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace kdv::registers {

struct LinhaPesquisa {
    int cdCli = 0;
    QString dsNome;
    QVariant flVinculo;     // the link code; null when the link has none
    QString dsVinculo;      // "Vínculo"
    QVariant flSituacao;    // the research situation; null when none was read
    QString dsSituacao;     // "Situação"
    QDateTime dtPesquisa;   // "Data Pesquisa"; invalid when none
    QDateTime dtExpiracao;  // "Data Expiração"; invalid when none
    QString dsSenha;        // "Senha": the research code handed to the customer
    int flContrato = 0;     // 1 for every row shown
};

class ResearchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns.
    enum Coluna { Cliente, Vinculo, Situacao, DataPesquisa, DataExpiracao, Senha, NumColunas };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<LinhaPesquisa>& linhas() const { return linhas_; }

    // A refill: the views see nothing until it ends.
    void comeca();
    void acrescenta(const LinhaPesquisa& linha);
    void termina();
    bool refazendo() const { return refazendo_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The customer's code of a row, for the views' Qt::UserRole.
    static constexpr int kCodigoCliente = Qt::UserRole;

private:
    QList<LinhaPesquisa> linhas_;
    bool refazendo_ = false;
    bool reiniciando_ = false;  // the views were told of a reset that termina() ends
};

}  // namespace kdv::registers
