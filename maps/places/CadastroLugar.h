#pragma once
// The register base of the places (cities, reference points, support points): an opener may
// show one record (FlModo "C" and its code), the rights come from one table by module code, the
// lookup lists are read again on every activation, a new record draws its key from its counter,
// an edit stamps its change time, and "Pesquisar" opens the place's own search.

#include <QList>
#include <QString>
#include <span>

#include "core/forms/DireitosJanela.h"
#include "core/forms/UCadBaseM1.h"

class TfrmPesqM2;

class TfrmCadLugar : public TfrmCadBaseM1 {
    Q_OBJECT
    // Set by an opener that shows one record: "C".
    Q_PROPERTY(QString FlModo MEMBER FlModo)
public:
    QString FlModo;

    void FormCreate() override;
    void Inicializa() override;
    void FormActivate() override;
    void FormClose() override;
    bool PostRegistro() override;
    bool pbPesquisaClick() override;

protected:
    struct Definicao {
        const char* campoChave;  // key column, also the counter of BuscaID
        std::span<const kdv::forms::DireitoJanela> direitos;
    };
    TfrmCadLugar(QWidget* owner, Definicao definicao);

    // A lookup list read at creation and on every activation, closed with the window.
    kdv::data::DataSet* novaLista(const char* nome, const QString& sql);
    // The code mode "C" shows.
    virtual int codigoConsulta() const = 0;
    // Mode "C": reads the one record; the base reads it by its key.
    virtual void leConsulta(int codigo);
    // The place's own search window, made for this register.
    virtual TfrmPesqM2* criaPesquisa() = 0;
    void QueryPriBeforePost() override;

    // The key the last insert drew (0 before any).
    int codigoGerado() const { return codigoGerado_; }

private:
    struct Lista {
        kdv::data::DataSet* ds;
        QString sql;
    };
    void leListas();

    Definicao definicao_;
    QList<Lista> listas_;
    int codigoGerado_ = 0;
};
