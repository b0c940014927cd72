#pragma once
// What a register holds pending until its save: the main query and its child lists, each a data
// set of cached changes whose rows take the main row's key and their stamps, written after the
// main row in the register's order, in one transaction. Modificado and the states of the New,
// Save and Cancel buttons follow the whole group.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/forms/Carimbos.h"
#include "core/forms/RegisterCommon.h"
#include "platform/data/DataSet.h"

class QPushButton;

namespace kdv::db {
class Connection;
}

namespace kdv::registers {

using forms::Carimbos;

class PendingGroup : public QObject {
    Q_OBJECT
public:
    // When a list is written.
    enum class Escrita {
        NaTransacao,     // with the main row, in the save's transaction
        DepoisDoCommit,  // once the rest is committed (the register writes it itself)
        Propria,         // never by statements: the register writes what it holds
    };

    struct Lista {
        // A list written with the main row, whose rows take its key in chavePai.
        static Lista filha(const QString& nome, data::DataSet* dados, const QString& chavePai,
                           const Carimbos& carimbos = {}) {
            Lista l;
            l.nome = nome;
            l.dados = dados;
            l.chavePai = chavePai;
            l.carimbos = carimbos;
            return l;
        }
        QString nome;
        data::DataSet* dados = nullptr;
        // The field that takes the main row's key in every row where it is empty ("": none).
        QString chavePai;
        Escrita escrita = Escrita::NaTransacao;
        Carimbos carimbos;
        // Run after the keys are given: what the list adds or fills before it is written.
        std::function<void(data::DataSet&, const QVariant& chave)> prepara;
        // Opens the list for a main row's code.
        std::function<void(int codigo)> abre;
        // The list's checks at the Save button, after the register's own; False stops the save
        // (after the check's message).
        std::function<bool()> valida;
    };

    // principal: the register's main query. modificado: the register's flag. The buttons follow
    // the group: New when nothing is pending, Save and Cancel when something is.
    PendingGroup(data::DataSet* principal, bool* modificado, QPushButton* novo, QPushButton* salva,
                 QPushButton* cancela, std::function<int()> operador, QObject* parent = nullptr);

    // Lists are written in the order they are added.
    void adiciona(const Lista& lista);
    const QList<Lista>& listas() const { return listas_; }
    data::DataSet* dados(const QString& nome) const;

    // Posted changes not yet written, or an edit with a change in it.
    static bool pendente(const data::DataSet& ds);
    bool pendente() const;
    bool pendente(const QString& nome) const;

    // Modificado := Modificado or something pending; then the buttons.
    void atualiza();
    // Modificado := False (after a save, a discard or a load); then the buttons.
    void limpa();

    // Every list row without the main row's key gets it; then each list's own preparation.
    void preparaChaves(const QVariant& chave);
    // Writes the lists of that kind in their order, keeping their changes pending (see
    // DataSet::applyUpdatesKept). A failure reaches the caller after the list's error step.
    void grava(Escrita escrita);
    // The changes written in the committed transaction are settled (the main query's too).
    void aceita(Escrita escrita);
    // Every pending change of the group is dropped.
    void cancela();
    // Opens every list for the code (as one reading, see Leitura).
    void abre(int codigo);
    // Reading a list sends the group a handful of notices. While a record's lists are read, they
    // wait: Modificado and the buttons follow once, when the reading ends (also by an error).
    class Leitura {
    public:
        explicit Leitura(PendingGroup& grupo);
        ~Leitura();
        Leitura(const Leitura&) = delete;
        Leitura& operator=(const Leitura&) = delete;

    private:
        PendingGroup& grupo_;
    };
    // Every list's checks in their order; False at the first that refuses.
    bool valida() const;

private:
    data::DataSet* principal_;
    bool* modificado_;
    QPointer<QPushButton> novo_;
    QPointer<QPushButton> salva_;
    QPointer<QPushButton> cancela_;
    std::function<int()> operador_;
    QList<Lista> listas_;
    int lendo_ = 0;  // readings under way: notices wait for their end
};

// The current record is a new one: being inserted, or inserted and posted but not yet written
// (a save that failed writes it as an insert again).
bool registroNovo(const data::DataSet& ds);

// The audit row of a post of the main record: the base's stamp, or an insert row for a new record
// that a save which failed had already posted (the base then sees an edit).
forms::AuditRow linhaAuditoria(const data::DataSet& ds, forms::AuditRow carimbo);

// The writing of a save as one unit on a connection. With a transaction already open (a caller
// that writes more in the same unit), it joins it and leaves its end to that caller; otherwise
// it opens its own, which commit() commits and which is rolled back when left without it.
class SaveTransaction {
public:
    explicit SaveTransaction(db::Connection& banco);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    void commit();
    bool propria() const { return propria_; }

private:
    db::Connection& banco_;
    bool propria_;
    bool terminada_ = false;
};

}  // namespace kdv::registers
